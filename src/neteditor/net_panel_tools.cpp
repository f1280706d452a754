// The panel's side of its tools, its model link and its layout: what they
// ask of the panel, and the update of the drawing from the model.

#include "neteditor/net_panel.h"

#include <memory>

namespace zelk {

// Passes the tools' requests on to the panel. It looks up the panel's members at each call instead
// of keeping them, so a view attached or removed later is noticed. Requests that need the view do
// nothing while there is none.
class TNetPanel::TToolsHost final : public INetToolsHost {
public:
    explicit TToolsHost(TNetPanel& panel) : FPanel(panel) {}

    void SetCursor(TPanelCursor cursor) override {
        if (FPanel.FView) FPanel.FView->SetCursor(cursor);
    }
    TPoint ClientOrigin() const override {
        // Without a view the origin is (0,0), so positions computed from it stay unshifted.
        return FPanel.FView ? FPanel.FView->ClientOrigin() : TPoint{0, 0};
    }
    void ShowPopupMenu(const TPopupMenu& menu, TPoint screenPos) override {
        if (FPanel.FView) FPanel.FView->ShowPopupMenu(menu, screenPos);
    }
    void ShowKonfiEditor(int zoomIndex, const TChooseEvent& onChoose) override {
        if (FPanel.FView) FPanel.FView->ShowKonfiEditor(zoomIndex, onChoose);
    }
    void ShowConnverb(const TChoiceList& connectors, const TChooseEvent& onChoose) override {
        if (FPanel.FView) FPanel.FView->ShowConnverb(connectors, onChoose);
    }
    void FocusGraphPanel() override { FPanel.FocusGraphPanel(); }

    // The three menus are given out by reference, so what the tools change in them changes the
    // panel's own menus.
    TPopupMenu& PopUpMenu1() override { return FPanel.PopUpMenu1; }
    TPopupMenu& PopUpMenu2() override { return FPanel.PopUpMenu2; }
    TPopupMenu& PopUpMenu3() override { return FPanel.PopUpMenu3; }
    // Also a reference to the panel's own event: a handler assigned later is seen without telling
    // the tools.
    const TRightButtonDownEvent& RightButtonDownEvent() const override {
        return FPanel.OnRightButtonDown;
    }
    const TOnHintInformation& HintInformationEvent() const override {
        return FPanel.OnHintInformation;
    }
    void GraphIsChanged() override { FPanel.GraphIsChanged(); }

    void SetStatusText(int index, const std::string& text) override {
        FPanel.SetStatusText(index, text);
    }
    void SetHint(const std::string& text) override { FPanel.SetHint(text); }
    void ShowZoom() override { FPanel.ShowZoom(); }
    TGetPictureEvent PictureEvent() const override { return FPanel.PictureEvent(); }
    void WriteDrawingToModel() override { FPanel.FModelLink->WriteDrawingToModel(); }
    void ModelDataUpdated() override {
        // The panel is passed along as the sender of the update; without a net interface the call
        // is dropped.
        if (TNetInterface* model = FPanel.GetNetInterface()) model->DoOnUpDateData(&FPanel);
    }

private:
    TNetPanel& FPanel;
};

// The single place where a change of the drawing is reported, used by the edge commands and by the
// tools through their host. Handlers run at once, inside the command that made the change.
void TNetPanel::GraphIsChanged() {
    if (OnGraphIsChanged) OnGraphIsChanged(this);
}

// The host keeps a reference to the panel, so the panel must outlive it; the same holds for the
// model and layout hosts below.
std::unique_ptr<INetToolsHost> TNetPanel::NewToolsHost(TNetPanel& panel) {
    return std::make_unique<TToolsHost>(panel);
}

// Passes the model link's news on to the panel's event, view and tools. The tools are reached
// through the panel at call time, so they need not exist yet when this host is made.
class TNetPanel::TModelHost final : public INetModelHost {
public:
    explicit TModelHost(TNetPanel& panel) : FPanel(panel) {}
    void FindingsRenewed() override {
        if (FPanel.OnFindingsRenewed) FPanel.OnFindingsRenewed(&FPanel);
    }
    void Repaint() override { FPanel.View().Repaint(); }
    void ShowSelectionCount() override { FPanel.FTools->ShowSelectionCount(); }

private:
    TNetPanel& FPanel;
};

std::unique_ptr<INetModelHost> TNetPanel::NewModelHost(TNetPanel& panel) {
    return std::make_unique<TModelHost>(panel);
}

// Gives the layout access to the edit state, which the tools own, and to the panel's storing and
// pictures.
class TNetPanel::TLayoutHost final : public INetLayoutHost {
public:
    explicit TLayoutHost(TNetPanel& panel) : FPanel(panel) {}
    // Drops whatever refers to single elements: indexes go to -1 for none, and the move list is
    // emptied because its entries point at edges that may be about to disappear.
    void ForgetEditState() override {
        TPanelEditState& s = FPanel.FTools->EditState;
        s.SelectionCount = 0;
        s.SelectedEdge = s.ChosenEdge = s.ChosenWayPoint = -1;
        s.LastPlace = s.LastTransition = s.LastConnector = -1;
        FPanel.FTools->MoveList().clear();
        FPanel.PaintBox().RemoveOverlay(nullptr);
    }
    void SetCheckError(bool value) override { FPanel.FTools->EditState.CheckError = value; }
    void StoreData() override { FPanel.StoreData(); }
    TGetPictureEvent PictureEvent() const override { return FPanel.PictureEvent(); }

private:
    TNetPanel& FPanel;
};

std::unique_ptr<INetLayoutHost> TNetPanel::NewLayoutHost(TNetPanel& panel) {
    return std::make_unique<TLayoutHost>(panel);
}

// Petri nets are refreshed through the layout, while PRAP nets are read again from the graph file,
// which does nothing when no file is held. Other kinds are left alone.
void TNetPanel::UpDateData() {
    if (FDocument.NetKind() == knPetri) FLayout->UpdateStaProData();
    else if (FDocument.NetKind() == knPRAP) RetrieveData();
}

}  // namespace zelk
