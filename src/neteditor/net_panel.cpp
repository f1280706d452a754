#include "neteditor/net_panel.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/controller/inter_field.h"
#include "shared/user_interaction.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

namespace {

constexpr std::size_t LogoTermLength = 12;

TMenuItem Item(std::string caption, std::string name = {}) {
    TMenuItem item;
    item.Caption = std::move(caption);
    item.Name = std::move(name);
    return item;
}

TMenuItem Separator() { return Item("-"); }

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

class TNetPanel::TPrintHost final : public INetPrintHost {
public:
    explicit TPrintHost(TNetPanel& panel) : FPanel(panel) {}
    void DoOnStatusInformation(TGraphFlags kind, const std::string& text) override {
        FPanel.FDocument.DoOnStatusInformation(kind, text);
    }
    void ShowPrintPreView(TPrintPreView& preview) override {
        if (FPanel.FView) FPanel.FView->ShowPrintPreView(preview);
    }

private:
    TNetPanel& FPanel;
};

TNetPanel::TNetPanel()
    : FPrintHost(std::make_unique<TPrintHost>(*this)),
      FPrinting(std::make_unique<TNetPrinting>(FNetView, *FPrintHost)),
      FMarking([this]() -> TNetDrawing& { return Drawing(); }, FGraphPanel.PaintBox,
               [this](const TRect& rect) { FNetView.PaintMarked(rect); }),
      FToolsHost(NewToolsHost(*this)),
      FTools(std::make_unique<TNetTools>(*FToolsHost, FDocument, FGraphPanel)),
      FModelHost(NewModelHost(*this)),
      FModelLink(std::make_unique<TNetModelLink>(*FModelHost, FDocument, FTools->EditState)),
      FLayoutHost(NewLayoutHost(*this)),
      FLayout(std::make_unique<TNetLayout>(*FLayoutHost, FNetView, FDocument, *FModelLink)) {
    FNetView.OnShowZoom = [this] { ShowZoom(); };
    FNetView.OnPaintPageLines = [this](const TRect& rect) {
        if (FPrinting->PrinterAvailable()) FPrinting->PaintPageLines(rect);
    };
    FNetView.OnRebuildEdges = [this] { FLayout->RebuildEdges(); };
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

    FStatusPanels = {{{"X:0", 60}, {"Y:0", 60}, {"Zoom:", 60}, {"", 80}, {"Sel.:", 40},
                      {"", 60}, {"Name:", 100}}};
    CreatePopupMenus();

    PaintBox().Zoom = 1.0;
    FTools->EditState.SavedPaintGrid = FNetView.PaintGrid();
    ShowZoom();
}

TNetPanel::~TNetPanel() {
    // The model keeps no handler that leads to a freed panel.
    if (TNetDataFieldGraph* model = FDocument.Model()) model->OnBuild = nullptr;
    FView = nullptr;
    Drawing().ClearAll();
}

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
                                TNetTransition* t =
                                    Drawing().Transitions.GetItem(FTools->EditState.LastTransition);
                                if (t) FModelLink->SetObjectAdjective(t->GetAncestor());
                            }),
                       Separator(),
                       Item("Object Information", [this] { FModelLink->GetOperationInfo(); })});
}

// --- Binding -----------------------------------------------------------------------

void TNetPanel::SetNetInterface(TNetInterface* value) {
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
    model->OnBuild = [this](void* sender, TGraphFlags flag) { DoOnBuildEvent(sender, flag); };
    model->SetKindOfNet(FDocument.NetKind());
}

void TNetPanel::Loaded() {
    if (!FDocument.GetNetInterface()) MessageBox("Datainterface not loaded!", "Error", mtError, mbOKOnly());
}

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
    if (!bound) return;
    // The drawing draws fields of the model that is about to change.
    FDocument.ClearAll();
    if (model) {
        bound->Assign(model->Lines());
        bound->ReadInterface(FDocument.NetKind());
    } else {
        bound->Clear();
    }
    BuildFromModel();
    View().Repaint();
}

// --- Model access ------------------------------------------------------------------

TInterField* TNetPanel::GetInterFieldAtPosition() const {
    if (FTools->EditState.LastConnector >= 0) return nullptr;
    if (FTools->EditState.LastTransition >= 0)
        return FDocument.FieldOf(esTransitionDetect, FTools->EditState.LastTransition);
    return FDocument.FieldOf(esPlaceDetect, FTools->EditState.LastPlace);
}

// --- Drawing and file ----------------------------------------------------------------

void TNetPanel::ClearGraphicPanel() {
    // The elements go first: they draw fields of the model.
    FDocument.ClearAll();
    if (TNetDataFieldGraph* model = FDocument.Model()) model->Clear();
    View().Repaint();
}

void TNetPanel::SetLogoTerm(const std::string& text) { FLogoTerm = text.substr(0, LogoTermLength); }

const TPicture* TNetPanel::GetPicture(TFieldTypes typeOf) const {
    return FNetImages ? FNetImages->PictureOf(typeOf) : nullptr;
}

TGetPictureEvent TNetPanel::PictureEvent() const {
    return [this](TFieldTypes typeOf) { return GetPicture(typeOf); };
}

// --- Status, hint, keys ----------------------------------------------------------------

void TNetPanel::SetStatusText(int index, const std::string& text) {
    FStatusPanels.at(index).Text = text;
    if (FView) FView->StatusTextChanged(index);
}

void TNetPanel::ShowZoom() {
    SetStatusText(spZoom, std::to_string(PaintBox().InZoom(100)) + "%");
}

void TNetPanel::SetHint(const std::string& text) {
    FHint = text;
    if (FView) FView->HintChanged();
}


// --- Hit tests -----------------------------------------------------------------------

namespace {

TIsNetObject HitOf(TEditSelection kind, int index, const TNetObject& element) {
    return {kind, index, element.GetWidth(), element.GetHeight()};
}

// The first element of the list meeting the world rectangle.
TIsNetObject FirstIn(const TGraphicItemList& list, TEditSelection kind, const TRect& rect) {
    const int index = list.IsAssigned(rect);
    return index < 0 ? NoObject : HitOf(kind, index, *list.GetItem(index));
}

// The element of the list at the world point; with index other than -1
// only that element counts.
TIsNetObject FirstAt(const TGraphicItemList& list, TEditSelection kind, const TPoint& point,
                     int index) {
    const int found = list.IsAssigned(point);
    if (found < 0 || (index != -1 && found != index)) return NoObject;
    return HitOf(kind, found, *list.GetItem(found));
}

}  // namespace

void TNetPanel::IsPosition(const TPoint& Point, int Index, TIsNetObject& Hit) const {
    Hit = FirstAt(Drawing().Places, esPlaceDetect, Point, Index);
}

void TNetPanel::IsTransition(const TPoint& Point, int Index, TIsNetObject& Hit) const {
    Hit = FirstAt(Drawing().Transitions, esTransitionDetect, Point, Index);
}

void TNetPanel::IsConnector(const TPoint& Point, int Index, TIsNetObject& Hit) const {
    Hit = FirstAt(Drawing().Connectors, esConnectorDetect, Point, Index);
}

void TNetPanel::IsEdge(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Edges, esEdgeDetect, Rect);
}

void TNetPanel::IsPosition(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Places, esPlaceDetect, Rect);
}

void TNetPanel::IsTransition(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Transitions, esTransitionDetect, Rect);
}

void TNetPanel::IsConnector(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Connectors, esConnectorDetect, Rect);
}

void TNetPanel::HitAt(std::int32_t X, std::int32_t Y, TIsNetObject& Hit,
                      const TNetObject* Element) {
    TRect probe;
    View().RectInWorld(X, Y, probe, Element);
    IsPosition(probe, Hit);
    if (Hit.Kind == esNothing) IsTransition(probe, Hit);
    if (Hit.Kind == esNothing) IsConnector(probe, Hit);
    if (Hit.Kind == esNothing) IsTextField(probe, Hit);
    if (Hit.Kind == esNothing) Hit = IsNextEdge(X, Y, 0);
    if (Element && HitElement(Hit) == Element) Hit = NoObject;
}

void TNetPanel::IsAssigned(std::int32_t X, std::int32_t Y, TIsNetObject& Hit) {
    HitAt(X, Y, Hit, nullptr);
}

void TNetPanel::IsAssigned(std::int32_t X, std::int32_t Y, TIsNetObject& Hit,
                           TNetObject* Element) {
    if (Element) HitAt(X, Y, Hit, Element);
}

void TNetPanel::IsTextField(const TRect& Rect, TIsNetObject& Hit) {
    Hit = NoObject;
    for (TGraphicItemList* list : {static_cast<TGraphicItemList*>(&Drawing().Places),
                                   static_cast<TGraphicItemList*>(&Drawing().Connectors),
                                   static_cast<TGraphicItemList*>(&Drawing().Transitions)}) {
        for (int i = 0; i < list->Count(); ++i) {
            TNetObject& element = *list->GetItem(i);
            if (element.IsMyText(Rect)) {
                Hit = HitOf(esTextFieldDetect, element.GetObjNr(), element);
                return;
            }
        }
    }
}

TIsNetObject TNetPanel::IsNextEdge(std::int32_t X, std::int32_t Y, int Start) const {
    const TGraphPaintBox& box = PaintBox();
    const std::int32_t x = box.XLogic2World(X), y = box.YLogic2World(Y);
    for (int i = std::max(Start, 0); i < Drawing().Edges.Count(); ++i) {
        const TNetEdge& edge = *Drawing().Edges.GetItem(i);
        if (edge.PointOnKante(x, y)) return HitOf(esEdgeDetect, i, edge);
    }
    return NoObject;
}

TNetObject* TNetPanel::HitElement(const TIsNetObject& Hit) const {
    switch (Hit.Kind) {
        case esPlaceDetect: return Drawing().Places.GetItem(Hit.Index);
        case esTransitionDetect: return Drawing().Transitions.GetItem(Hit.Index);
        case esConnectorDetect: return Drawing().Connectors.GetItem(Hit.Index);
        case esTextFieldDetect:
            if (TNetObject* place = Drawing().Places.FindObject(Hit.Index)) return place;
            if (TNetObject* connector = Drawing().Connectors.FindObject(Hit.Index))
                return connector;
            return Drawing().Transitions.FindObject(Hit.Index);
        default: return nullptr;
    }
}

// --- Feedback shapes -----------------------------------------------------------------

void TNetPanel::ToggleShape(TOverlayKind kind, const TRect& bounds, TColor penColor,
                            TPenStyle style, TColor brushColor) {
    TOverlayShape shape;
    shape.Kind = kind;
    shape.Bounds = bounds;
    shape.Pen = {penColor, 1, style, pmNotXor};
    shape.Brush = {brushColor, bsSolid};
    shape.Owner = this;
    PaintBox().ToggleOverlay(shape);
}

void TNetPanel::MakeLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    if (X1 == -1 || Y1 == -1 || X2 == -1 || Y2 == -1) return;
    ToggleShape(okLine, {X1, Y1, X2, Y2}, RubberLinePenColor, psSolid, RubberLineBrushColor);
}

int TNetPanel::PaintOneBox(std::int32_t cx, std::int32_t cy, std::int32_t halfWidth,
                           std::int32_t halfHeight, const TIsNetObject& target,
                           const TNetObject* moved) {
    const TRect box{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
    const TGraphPaintBox& view = PaintBox();
    if (view.XLogic2World(box.Left) < 0 || view.YLogic2World(box.Top) < 0) return BoxOccupied;
    const TNetObject* element = HitElement(target);
    // Connectors never block a position.
    const bool occupied = (target.Kind == esPlaceDetect || target.Kind == esTransitionDetect) &&
                          element && !element->GetSelected() && element != moved;
    if (occupied)
        ToggleShape(okRectangle, box, OccupiedBoxPenColor, psDot, OccupiedBoxBrushColor);
    else
        ToggleShape(okRectangle, box, FreeBoxPenColor, psDot, FreeBoxBrushColor);
    return occupied ? BoxOccupied : BoxFree;
}

int TNetPanel::PaintBlackBox(std::int32_t X, std::int32_t Y) {
    const TEditSelection mode = FTools->EditState.Mode;
    if (mode != esObjectMove && mode != esTextFieldMove && mode != esMultiSelect) return BoxFree;
    if (X < 0 || Y < 0) return BoxFree;
    X -= FTools->EditState.GrabOffset.X;
    Y -= FTools->EditState.GrabOffset.Y;
    const TGraphPaintBox& box = PaintBox();
    // The mouse-down point is kept in world units.
    const TPoint down{box.XWorld2Logic(FTools->EditState.MouseDown.X),
                      box.YWorld2Logic(FTools->EditState.MouseDown.Y)};
    if (mode == esMultiSelect) {
        int result = BoxFree;
        const bool shifted =
            FTools->EditState.LastPoint.X != -1 || FTools->EditState.LastPoint.Y != -1;
        const std::int32_t dx = shifted ? X - down.X : 0, dy = shifted ? Y - down.Y : 0;
        for (TGraphicItemList* list : {static_cast<TGraphicItemList*>(&Drawing().Places),
                                       static_cast<TGraphicItemList*>(&Drawing().Transitions),
                                       static_cast<TGraphicItemList*>(&Drawing().Connectors)}) {
            for (int i = 0; i < list->Count(); ++i) {
                TNetObject& element = *list->GetItem(i);
                if (!element.GetSelected()) continue;
                const std::int32_t cx = element.Position().rX() + dx;
                const std::int32_t cy = element.Position().rY() + dy;
                TIsNetObject target;
                IsAssigned(cx, cy, target, &element);
                if (PaintOneBox(cx, cy, element.GetWidth() / 2, element.GetHeight() / 2, target,
                                &element) == BoxOccupied)
                    result = BoxOccupied;
            }
        }
        return result;
    }
    TIsNetObject movedHit;
    IsAssigned(down.X, down.Y, movedHit);
    TNetObject* moved = HitElement(movedHit);
    TIsNetObject target;
    IsAssigned(X, Y, target, moved);
    // The painting size is in pixels already, at every zoom.
    return PaintOneBox(X, Y, movedHit.Width / 2, movedHit.Height / 2, target, moved);
}

bool TNetPanel::PaintBlackBox(const TRect& Rect) {
    if (FTools->EditState.Mode != esMultiSelect) return false;
    ToggleShape(okRectangle, Rect, FreeBoxPenColor, psDot, OccupiedBoxBrushColor);
    FTools->EditState.SelectionBoxDrawn = !FTools->EditState.SelectionBoxDrawn;
    return true;
}

void TNetPanel::PaintMoveBox(std::int32_t X, std::int32_t Y, std::int32_t Number) {
    if (X == -1 || Y == -1) return;
    TRect rect;
    DeliverTextRect(Number, rect);
    ToggleShape(okRectangle, rect, MoveBoxPenColor, psDot, MoveBoxBrushColor);
    FTools->EditState.MoveBoxDrawn = !FTools->EditState.MoveBoxDrawn;
}

bool TNetPanel::PaintMaskRectangle(std::int32_t X, std::int32_t Y, bool Highlight) {
    if (FTools->EditState.Mode != esMask || X == -1 || Y == -1) return false;
    const TGraphPaintBox& box = PaintBox();
    const TRect rect{box.XWorld2Logic(FTools->EditState.MouseDown.X),
                     box.YWorld2Logic(FTools->EditState.MouseDown.Y), X, Y};
    if (Highlight)
        ToggleShape(okRectangle, rect, OccupiedBoxPenColor, psDot, FreeBoxBrushColor);
    else
        ToggleShape(okRectangle, rect, FreeBoxPenColor, psDot, OccupiedBoxBrushColor);
    FTools->EditState.RubberRectangleDrawn = !FTools->EditState.RubberRectangleDrawn;
    return FTools->EditState.RubberRectangleDrawn;
}

// --- Text fields -----------------------------------------------------------------------

template <class F>
void TNetPanel::ForTextOwners(std::int32_t number, F action) {
    if (TNetObject* place = Drawing().Places.FindObject(number)) action(*place);
    if (TNetObject* connector = Drawing().Connectors.FindObject(number)) action(*connector);
    if (TNetObject* transition = Drawing().Transitions.FindObject(number)) action(*transition);
}

void TNetPanel::DeliverTextRect(std::int32_t Number, TRect& Rect) {
    Rect = {};
    const TGraphPaintBox& box = PaintBox();
    ForTextOwners(Number, [&](TNetObject& element) {
        TRect text;
        element.OwnText(text);
        const std::int32_t dx = element.Position().rX() + box.InZoom(element.RelTextPosition().X());
        const std::int32_t dy = element.Position().rY() + box.InZoom(element.RelTextPosition().Y());
        Rect = {text.Left + dx, text.Top + dy, text.Right + dx, text.Bottom + dy};
    });
}

void TNetPanel::PaintText(std::int32_t Number, bool Highlighted) {
    ForTextOwners(Number, [&](TNetObject& element) { element.PaintTextOnly(Highlighted); });
}

void TNetPanel::ChangeRelatives(std::int32_t Number, std::int32_t DX, std::int32_t DY) {
    const TGraphPaintBox& box = PaintBox();
    ForTextOwners(Number, [&](TNetObject& element) {
        TWayPoint& offset = element.RelTextPosition();
        offset.SetX(offset.X() + box.ZoomSplit(DX));
        offset.SetY(offset.Y() + box.ZoomSplit(DY));
    });
}

}  // namespace zelk
