// The panel's side of its tools, its model link and its layout: what they
// ask of the panel, and the update of the drawing from the model.

#include "neteditor/net_panel.h"

#include <memory>

namespace zelk {

class TNetPanel::TToolsHost final : public INetToolsHost {
public:
    explicit TToolsHost(TNetPanel& panel) : FPanel(panel) {}

    void SetCursor(TPanelCursor cursor) override {
        if (FPanel.FView) FPanel.FView->SetCursor(cursor);
    }
    TPoint ClientOrigin() const override {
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

    TPopupMenu& PopUpMenu1() override { return FPanel.PopUpMenu1; }
    TPopupMenu& PopUpMenu2() override { return FPanel.PopUpMenu2; }
    TPopupMenu& PopUpMenu3() override { return FPanel.PopUpMenu3; }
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
    std::int32_t GetRasterAsInteger() const override { return FPanel.View().GetRasterAsInteger(); }
    std::uint8_t ObjectSize() const override { return FPanel.View().ObjectSize(); }
    bool PaintGrid() const override { return FPanel.View().PaintGrid(); }
    bool FitOnGrid() const override { return FPanel.View().FitOnGrid(); }
    std::uint8_t ArrowSize() const override { return FPanel.View().ArrowSize(); }
    const TNetColorsRect& PlaceColors() const override {
        return FPanel.View().Colors().PlaceColors();
    }
    const TNetColorsRect& TransitionColors() const override {
        return FPanel.View().Colors().TransitionColors();
    }
    const TNetColorsRect& ConnectorColors() const override {
        return FPanel.View().Colors().ConnectorColors();
    }
    const TNetColorsRect& EdgeColors() const override {
        return FPanel.View().Colors().EdgeColors();
    }
    TGetPictureEvent PictureEvent() const override { return FPanel.PictureEvent(); }
    TOnDetectFitNodes FitNodesEvent() const override { return FPanel.FitNodesEvent(); }
    void SetGridShown(bool shown) override { FPanel.View().SwitchPaintGrid(shown); }
    TInterField* GetInterFieldAtPosition() const override {
        return FPanel.GetInterFieldAtPosition();
    }
    void WriteDrawingToModel() override { FPanel.FModelLink->WriteDrawingToModel(); }
    void ModelDataUpdated() override {
        if (TNetInterface* model = FPanel.GetNetInterface()) model->DoOnUpDateData(&FPanel);
    }

    void IsAssigned(std::int32_t X, std::int32_t Y, TIsNetObject& Hit) override {
        FPanel.IsAssigned(X, Y, Hit);
    }
    TNetObject* HitElement(const TIsNetObject& Hit) const override {
        return FPanel.HitElement(Hit);
    }
    TIsNetObject IsNextEdge(std::int32_t X, std::int32_t Y, int Start) const override {
        return FPanel.IsNextEdge(X, Y, Start);
    }
    void Repaint() override { FPanel.View().Repaint(); }
    TRect DoOnViewRect() const override { return FPanel.View().DoOnViewRect(); }
    void MakeLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
        FPanel.MakeLine(X1, Y1, X2, Y2);
    }
    void RemoveMarks() override { FPanel.View().RemoveMarks(); }
    void RestoreMarks() override { FPanel.View().RestoreMarks(); }
    void PaintARect(const TRect& Rect, std::int32_t ObjectNr) override {
        FPanel.View().PaintARect(Rect, ObjectNr);
    }
    int PaintBlackBox(std::int32_t X, std::int32_t Y) override {
        return FPanel.PaintBlackBox(X, Y);
    }
    void PaintMoveBox(std::int32_t X, std::int32_t Y, std::int32_t Number) override {
        FPanel.PaintMoveBox(X, Y, Number);
    }
    bool PaintMaskRectangle(std::int32_t X, std::int32_t Y, bool Highlight) override {
        return FPanel.PaintMaskRectangle(X, Y, Highlight);
    }
    void PaintText(std::int32_t Number, bool Highlighted) override {
        FPanel.PaintText(Number, Highlighted);
    }
    void DeliverTextRect(std::int32_t Number, TRect& Rect) override {
        FPanel.DeliverTextRect(Number, Rect);
    }
    void ChangeRelatives(std::int32_t Number, std::int32_t DX, std::int32_t DY) override {
        FPanel.ChangeRelatives(Number, DX, DY);
    }
    void RemoveFeedbackShapes() override { FPanel.PaintBox().RemoveOverlay(&FPanel); }


private:
    TNetPanel& FPanel;
};

void TNetPanel::GraphIsChanged() {
    if (OnGraphIsChanged) OnGraphIsChanged(this);
}

std::unique_ptr<INetToolsHost> TNetPanel::NewToolsHost(TNetPanel& panel) {
    return std::make_unique<TToolsHost>(panel);
}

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

class TNetPanel::TLayoutHost final : public INetLayoutHost {
public:
    explicit TLayoutHost(TNetPanel& panel) : FPanel(panel) {}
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
    TOnDetectFitNodes FitNodesEvent() const override { return FPanel.FitNodesEvent(); }

private:
    TNetPanel& FPanel;
};

std::unique_ptr<INetLayoutHost> TNetPanel::NewLayoutHost(TNetPanel& panel) {
    return std::make_unique<TLayoutHost>(panel);
}

void TNetPanel::UpDateData() {
    if (FDocument.NetKind() == knPetri) FLayout->UpdateStaProData();
    else if (FDocument.NetKind() == knPRAP) RetrieveData();
}

}  // namespace zelk
