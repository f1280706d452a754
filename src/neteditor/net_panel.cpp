/*
 * Wires the net editor's surface, view, tools, layout, printing and model link together and passes
 * events between them. The constructor installs callbacks that capture the panel, so input and
 * paint requests from the drawing surface reach the tools and the view through it. Notifications
 * of the bound model arrive in DoOnBuildEvent, which chooses a layout or a reload by the net kind.
 * Before a bound model is emptied, refilled or exchanged, the drawing is cleared, because its
 * elements draw fields of that model. The window pointer may be null; texts are then kept in the
 * panel and simply not announced.
 */
#include "neteditor/net_panel.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

namespace {

constexpr std::size_t LogoTermLength = 12;

// The later Item overload and Submenu build on this one; an item made by it alone has no click
// handler and no children.
TMenuItem Item(std::string caption, std::string name = {}) {
    TMenuItem item;
    item.Caption = std::move(caption);
    item.Name = std::move(name);
    return item;
}

TMenuItem Separator() { return Item("-"); }

// Inside, the call with two strings selects the overload above, so this does not call itself.
TMenuItem Item(std::string caption, std::function<void()> onClick, std::string name = {}) {
    TMenuItem item = Item(std::move(caption), std::move(name));
    item.OnClick = std::move(onClick);
    return item;
}

TMenuItem Submenu(std::string caption, std::vector<TMenuItem> items) {
    TMenuItem item = Item(std::move(caption));
    item.Items = std::move(items);
    return item;
}

}  // namespace

// Being nested, it may reach the private document and window of the panel. It stores only a
// reference, so it can be created while the panel is still under construction, but it must not
// outlive it.
class TNetPanel::TPrintHost final : public INetPrintHost {
public:
    explicit TPrintHost(TNetPanel& panel) : FPanel(panel) {}
    void DoOnStatusInformation(TGraphFlags kind, const std::string& text) override {
        FPanel.FDocument.DoOnStatusInformation(kind, text);
    }
    void ShowPrintPreView(TPrintPreView& preview) override {
        // The window is looked up at each call, since it can be set, changed or removed long after
        // the printing part was made.
        if (FPanel.FView) FPanel.FView->ShowPrintPreView(preview);
    }

private:
    TNetPanel& FPanel;
};

// The parts are initialised in the order the header declares them, and that order matters: each
// host comes before the part that holds it, the tools come before the model link, which takes
// their EditState, and the model link comes before the layout. Moving a member in the class could
// hand out a part that does not exist yet. The callbacks are installed only in the body, when all
// parts stand.
TNetPanel::TNetPanel()
    : FPrintHost(std::make_unique<TPrintHost>(*this)),
      FPrinting(std::make_unique<TNetPrinting>(FNetView, *FPrintHost)),
      FMarking([this]() -> TNetDrawing& { return Drawing(); }, FGraphPanel.PaintBox,
               [this](const TRect& rect) { FNetView.PaintMarked(rect); }),
      FToolsHost(NewToolsHost(*this)),
      FTools(std::make_unique<TNetTools>(*FToolsHost, FDocument, FNetView)),
      FModelHost(NewModelHost(*this)),
      FModelLink(std::make_unique<TNetModelLink>(*FModelHost, FDocument, FTools->EditState)),
      FLayoutHost(NewLayoutHost(*this)),
      FLayout(std::make_unique<TNetLayout>(*FLayoutHost, FNetView, FDocument, *FModelLink)) {
    FNetView.OnShowZoom = [this] { ShowZoom(); };
    FNetView.OnPaintPageLines = [this](const TRect& rect) {
        if (FPrinting->PrinterAvailable()) FPrinting->PaintPageLines(rect);
    };
    FNetView.OnRebuildEdges = [this] { FLayout->RebuildEdges(); };
    // Keeps the tools' saved grid setting in step with the view; the assignment near the end of
    // the constructor supplies its starting value.
    FNetView.OnPaintGridSet = [this](bool value) { FTools->EditState.SavedPaintGrid = value; };
    FGraphPanel.OnExtent = [this](std::int32_t& x, std::int32_t& y) {
        FNetView.CalculateMaxPos(x, y);
    };
    FGraphPanel.OnPaint = [this] { FNetView.DoOnPaint(); };
    FGraphPanel.OnBeforeScroll = [this] { FNetView.RemoveMarks(); };
    FGraphPanel.OnAfterScroll = [this] { FNetView.RestoreMarks(); };
    FGraphPanel.OnFocusRequest = [this] { FocusGraphPanel(); };
    PaintBox().OnViewRect = [this](TGraphPaintBox*) { return FNetView.DoOnViewRect(); };
    // Elements that erase themselves repair the grid under them, while the
    // grid is shown.
    PaintBox().OnPaintGrid = [this](const TRect& rect) {
        if (FNetView.PaintGrid()) FNetView.DoOnPaintGrid(rect);
    };
    FGraphPanel.OnMouseDown = [this](TMouseButton b, TShiftState s, std::int32_t x,
                                     std::int32_t y) { FTools->DoOnMouseDown(b, s, x, y); };
    FGraphPanel.OnMouseMove = [this](TShiftState s, std::int32_t x, std::int32_t y) {
        FTools->DoOnMouseMove(s, x, y);
    };
    FGraphPanel.OnMouseUp = [this](TMouseButton b, TShiftState s, std::int32_t x,
                                   std::int32_t y) { FTools->DoOnMouseUp(b, s, x, y); };
    FGraphPanel.OnDblClick = [this] { FTools->DoOnDblClick(); };

    // Must come before ShowZoom, which writes into one of these panels; assigned later, the array
    // would wipe out the zoom text.
    FStatusPanels = {{{"X:0", 60}, {"Y:0", 60}, {"Zoom:", 60}, {"", 80}, {"Sel.:", 40},
                      {"", 60}, {"Name:", 100}}};
    CreatePopupMenus();

    PaintBox().Zoom = 1.0;
    FTools->EditState.SavedPaintGrid = FNetView.PaintGrid();
    // Needs the zoom of 1.0 set just above, as the text is computed from the paint box.
    ShowZoom();
}

TNetPanel::~TNetPanel() {
    // The model keeps no handler that leads to a freed panel.
    if (TNetDataFieldGraph* model = FDocument.Model()) model->OnBuild = nullptr;
    // Dropped before the drawing is cleared, so a status text or hint set during the clearing no
    // longer reaches the window.
    FView = nullptr;
    Drawing().ClearAll();
}

// The handlers look up parts such as FLayout and FPrinting when an item is clicked, not while the
// menus are built.
void TNetPanel::CreatePopupMenus() {
    PopUpMenu1 = TPopupMenu(
        "PopUpMenu1",
        {Item("Elemente-Info"), Separator(), Item("Check Graph", [this] { FModelLink->CheckGraph(); }),
         Item("Save Interface", [this] { FModelLink->StoreInterface(); }),
         Item("Save Graph", [this] { StoreData(); }), Separator(),
         Submenu("Refresh", {Item("Load from Memory", [this] { View().Repaint(); }),
                             Item("Load from file", [this] { RetrieveData(); }),
                             Item("Get Import file", [this] { FLayout->GetStaProData(); })}),
         Separator(), Item("Editor", [this] { FTools->ElementEditor(); }, "Editorfenster1"),
         Submenu("Tools", {Submenu("Zoom", {Item("25%", [this] { FTools->Resize25(); }),
                                            Item("50%", [this] { FTools->Resize50(); }),
                                            Item("75%", [this] { FTools->Resize75(); }),
                                            Item("100%", [this] { FTools->Resize100(); }),
                                            Item("150%", [this] { FTools->Resize150(); }),
                                            Item("200%", [this] { FTools->Resize200(); })})}),
         Item("Configuration", [this] { FTools->KonfiEdit(); }), Separator(),
         Item("Printer", [this] { FPrinting->PrintIt(&FPrinting->getfxPrinter().Canvas()); })});
    // Capturing this reference by reference binds the handlers to the edits object itself, so they
    // stay valid after this function has returned.
    TNetEdits& edits = FTools->Edits();
    PopUpMenu2 = TPopupMenu("PopUpMenu2", {Item("Delete Node", [&edits] { edits.KillNode(); }),
                                           Item("Insert Node", [&edits] { edits.InsertNode(); }),
                                           Separator(),
                                           Item("Delete Edge", [&edits] { edits.KillLine(); }),
                                           Item("Change Edge Properties",
                                                [&edits] { edits.ChangeKindOfEdge(); })});
    PopUpMenu3 = TPopupMenu(
        "PopUpMenu3", {Item("Delete Object", [&edits] { edits.KillObject(); }),
                       Item("Link Connectors", [&edits] { edits.ConnectConnector(); }),
                       Item("Unlink Connectors", [&edits] { edits.KillConnection(); }), Separator(),
                       Item("Data base Access"),
                       Item("Launch Operation",
                            [this] {
                                // Resolved at the click, so the item acts on the transition
                                // recorded last; without one nothing happens.
                                TNetTransition* t =
                                    Drawing().Transitions.GetItem(FTools->EditState.LastTransition);
                                if (t) FModelLink->SetObjectAdjective(t->GetAncestor());
                            }),
                       Separator(),
                       Item("Object Information", [this] { FModelLink->GetOperationInfo(); })});
}

// --- Binding -----------------------------------------------------------------------

void TNetPanel::SetNetInterface(TNetInterface* value) {
    // Giving the same interface again skips the clearing and keeps the drawing, but still sets the
    // handler and the net kind once more.
    TNetInterface* bound = FDocument.GetNetInterface();
    if (bound && bound != value) {
        // The drawing's fields belong to the model bound so far.
        if (TNetDataFieldGraph* old = FDocument.Model()) old->OnBuild = nullptr;
        FDocument.ClearAll();
    }
    FDocument.SetNetInterface(value);
    if (!value) {
        BuildFromModel();
        return;
    }
    TNetDataFieldGraph* model = FDocument.Model();
    // Set before the net kind, so a build notification raised by SetKindOfNet already finds its
    // way to the panel.
    model->OnBuild = [this](void* sender, TGraphFlags flag) { DoOnBuildEvent(sender, flag); };
    model->SetKindOfNet(FDocument.NetKind());
}

void TNetPanel::Loaded() {
    if (!FDocument.GetNetInterface()) MessageBox("Datainterface not loaded!", "Error", mtError, mbOKOnly());
}

// The single place where the net kind picks the layout; a kind that is neither Petri nor PRAP
// leaves an empty drawing.
void TNetPanel::BuildFromModel() {
    if (FDocument.NetKind() == knPetri) FLayout->GetStaProData();
    else if (FDocument.NetKind() == knPRAP) FLayout->GetPrapData();
    else FDocument.ClearAll();
}

void TNetPanel::FocusGraphPanel() {
    IGraphPanelView* view = FGraphPanel.View();
    if (view && view->GraphPanelVisible()) view->FocusGraphPanel();
}

void TNetPanel::DoOnBuildEvent(void* /*sender*/, TGraphFlags flag) {
    switch (flag) {
        case flBuild:
            BuildFromModel();
            FocusGraphPanel();
            break;
        case flRedraw:
            if (FDocument.NetKind() == knPetri) FLayout->UpdateStaProData();
            else if (FDocument.NetKind() == knPRAP) RetrieveData();
            FocusGraphPanel();
            break;
        case flClear:
            FDocument.ClearAll();
            View().Repaint();
            break;
        default: break;
    }
}

void TNetPanel::LoadInterfaceList(const TNetDataFieldGraph* model) {
    TNetDataFieldGraph* bound = FDocument.Model();
    // Without a bound model there is nothing to fill, so even the drawing stays as it is.
    if (!bound) return;
    // The drawing draws fields of the model that is about to change.
    FDocument.ClearAll();
    if (model) {
        bound->Assign(model->Lines());
        // Reads the lines assigned just before, so the two calls cannot change places;
        // BuildFromModel then lays out the result.
        bound->ReadInterface(FDocument.NetKind());
    } else {
        bound->Clear();
    }
    BuildFromModel();
    View().Repaint();
}

// --- Drawing and file ----------------------------------------------------------------

void TNetPanel::ClearGraphicPanel() {
    // The elements go first: they draw fields of the model.
    FDocument.ClearAll();
    if (TNetDataFieldGraph* model = FDocument.Model()) model->Clear();
    View().Repaint();
}

// A shorter text is kept whole, since substr stops at its end: 5 characters stay 5, while 20 are
// cut to 12.
void TNetPanel::SetLogoTerm(const std::string& text) { FLogoTerm = text.substr(0, LogoTermLength); }

const TPicture* TNetPanel::GetPicture(TFieldTypes typeOf) const {
    return FNetImages ? FNetImages->PictureOf(typeOf) : nullptr;
}

TGetPictureEvent TNetPanel::PictureEvent() const {
    // The images are looked up at each call, so pictures set later with SetNetImages are found
    // without handing out a new event. It captures the panel and must not be called after the
    // panel is gone.
    return [this](TFieldTypes typeOf) { return GetPicture(typeOf); };
}

// --- Status, hint, keys ----------------------------------------------------------------

void TNetPanel::SetStatusText(int index, const std::string& text) {
    // An index out of range throws std::out_of_range before the window hears of a change; a
    // negative one turns into a huge unsigned value and throws as well.
    FStatusPanels.at(index).Text = text;
    if (FView) FView->StatusTextChanged(index);
}

void TNetPanel::ShowZoom() {
    // Taking 100 through the zoom gives the percentage directly.
    SetStatusText(spZoom, std::to_string(PaintBox().InZoom(100)) + "%");
}

// The text is stored before the window is told, because HintChanged carries no text and the window
// has to read it from Hint().
void TNetPanel::SetHint(const std::string& text) {
    FHint = text;
    if (FView) FView->HintChanged();
}


}  // namespace zelk
