// The tools' mouse: what the pointer rests on, selecting (a click, a rubber
// rectangle, several elements), dragging elements and text fields, inserting
// with the tools, the pop-up menus of the right button and the double click.

#include "neteditor/tools/net_tools.h"

#include "shared/controller/inter_field.h"
#include "shared/format.h"

#include <cstdlib>

namespace zelk {

namespace {

// Distances from the paint area's edges within which the pointer announces
// nothing.
constexpr std::int32_t LeftTopMargin = 6;
// Counted inward from the scroll bar's width: with a panel 400 wide and a scroll bar of 16, the
// margin begins where X exceeds 379.
constexpr std::int32_t RightBottomMargin = 5;

}  // namespace

// --- Selection -----------------------------------------------------------------------

void TNetTools::ClearSelection() {
    // The count and the selected edge are kept apart from the elements' own selected flags, so all
    // of them have to be reset together.
    Drawing().Places.UnSelect();
    Drawing().Transitions.UnSelect();
    Drawing().Connectors.UnSelect();
    Drawing().Edges.UnSelect();
    EditState.SelectionCount = 0;
    EditState.SelectedEdge = -1;
}

void TNetTools::ShowSelectionCount() {
    FHost.SetStatusText(spSelection, IntToStr(EditState.SelectionCount));
}

TPoint TNetTools::PanelOrigin() const { return FHost.ClientOrigin(); }

TPoint TNetTools::ScreenPoint(std::int32_t X, std::int32_t Y) const {
    const TPoint origin = PanelOrigin();
    return {origin.X + X, origin.Y + Y};
}

// --- Mouse down ----------------------------------------------------------------------

void TNetTools::DoOnMouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X,
                              std::int32_t Y) {
    TPanelEditState& s = EditState;
    if (Button == mbLeft) {
        s.LeftPressed = true;
        FHost.FocusGraphPanel();
    }
    // Pop-up menus and the element editor window open at this point.
    s.MouseDownScreen = ScreenPoint(X, Y);
    // The hit is taken once, before any mode or selection changes, and both button handlers work
    // from this one record.
    TIsNetObject hit;
    FHits.IsAssigned(X, Y, hit);
    s.TextFieldNumber = -1;
    s.GrabOffset = {0, 0};
    const TGraphPaintBox& box = PaintBox();
    // The point is kept in world coordinates, for matching way points; DoOnMouseUp converts it
    // back to pixels.
    s.MouseDown = {box.XLogic2World(X), box.YLogic2World(Y)};
    const bool shift = Shift.Contains(ssShift);
    // Edge mode held over from a click with Shift ends at the first click without it. If the edge
    // tool itself is chosen, SetBS_Mode leads back to esEdgeStart. The comparison needs the old
    // ShiftAtMouseDown, so that is updated afterwards.
    if (s.ShiftAtMouseDown && !shift && s.Mode == esEdgeStart) SetBS_Mode(esArrow);
    s.ShiftAtMouseDown = shift;

    if (Button == mbLeft) {
        // This may change both the selection count and the mode, so the count is shown and the
        // mode tested after it. A mode still esNothing starts a rubber rectangle.
        LeftButtonDown(hit, X, Y);
        ShowSelectionCount();
        if (s.Mode == esNothing) {
            SetBS_Mode(esMask);
            FFeedback.PaintMaskRectangle(X, Y, false);
        } else if (s.Mode == esMultiSelect) {
            FFeedback.PaintBlackBox(X, Y);
        } else if (s.Mode == esEdgeStart || s.Mode == esEdgeContinue) {
            FEdits.EdgeClick(hit, X, Y, shift);
        }
    } else {
        RightButtonDown(hit, X, Y);
    }
    // For a node drag LastPoint already holds the point that NodeMovePrepare returned, which the
    // raw pointer position must not replace.
    if (s.Mode != esMoveNode && s.Mode != esMoveEndNode) s.LastPoint = {X, Y};
}

namespace {

// Both edges have a way point under the world point.
bool SharedWayPoint(const TNetEdge* a, const TNetEdge* b, std::int32_t x, std::int32_t y) {
    // Matches gives the way point's index, and 0 is a valid one, so the test is for not negative.
    // A missing edge counts as no match.
    return a && b && a->Matches(x, y) >= 0 && b->Matches(x, y) >= 0;
}

}  // namespace

// Works in two stages: first the old selection is kept, cleared or turned into a group move, then
// the element hit is handled by its kind. The second stage relies on the count and mode that the
// first one leaves.
void TNetTools::LeftButtonDown(const TIsNetObject& hit, std::int32_t X, std::int32_t Y) {
    TPanelEditState& s = EditState;
    TEdgeList& edges = Drawing().Edges;
    const std::int32_t wx = s.MouseDown.X, wy = s.MouseDown.Y;
    TNetObject* element = FHits.HitElement(hit);

    // While an edge is drawn a click means its start or end, never a move
    // of what was left selected.
    if (s.SelectionCount > 1 && hit.Kind != esNothing &&
        !IsOneOf(s.Mode, {esEdgeStart, esEdgeContinue})) {
        // A click into a selection of several elements moves them together.
        for (int i = 0; i < edges.Count(); ++i)
            if (edges.GetItem(i)->GetSelected()) {
                // Edges are dropped from the group, and the count has to follow each one: two
                // places and one edge selected leave a count of 2.
                edges.GetItem(i)->UnSelect();
                --s.SelectionCount;
            }
        SetBS_Mode(esMultiSelect);
        s.SelectedEdge = -1;
        s.LastPoint = {-1, -1};
        if ((hit.Kind == esPlaceDetect || hit.Kind == esTransitionDetect) && element &&
            !element->GetSelected()) {
            // A click on an unselected place or transition gives up the group. The count falls to
            // 0 and the mode becomes the detect mode, so the switch below selects this element
            // alone and starts esObjectMove. If the element belongs to the group, the mode stays
            // esMultiSelect and the switch leaves its selection untouched.
            ClearSelection();
            s.Mode = hit.Kind;
        }
    } else {
        bool keep = false;
        // The selection survives a click on the selected edge itself, or on another edge that has
        // a way point at the same spot; otherwise a node where several edges meet could not be
        // grabbed when the hit test finds a different edge first.
        if (hit.Kind == esEdgeDetect && s.SelectedEdge >= 0)
            keep = hit.Index == s.SelectedEdge ||
                   SharedWayPoint(edges.GetItem(hit.Index), edges.GetItem(s.SelectedEdge), wx, wy);
        if (!keep) ClearSelection();
    }

    switch (hit.Kind) {
        case esEdgeDetect: {
            // While an edge is drawn, DoOnMouseDown passes the hit on to EdgeClick, so it must not
            // be selected here.
            if (IsOneOf(s.Mode, {esEdgeStart, esEdgeContinue, esMoveNode})) break;
            TNetEdge* edge = edges.GetItem(hit.Index);
            if (!edge) break;
            if (s.SelectedEdge >= 0 &&
                SharedWayPoint(edge, edges.GetItem(s.SelectedEdge), wx, wy)) {
                // A node of the selected edge: it is dragged with every edge
                // meeting there.
                s.SelectionCount = 1;
                s.LastPoint = FEdits.NodeMovePrepare(X, Y);
            } else if (!edge->GetSelected()) {
                // The first click on an edge selects it and does not move it. The next click finds
                // it selected and prepares a node move, whether or not it lands on an existing way
                // point.
                edge->Select();
                ++s.SelectionCount;
                s.SelectedEdge = hit.Index;
            } else if (s.SelectionCount >= 1) {
                s.LastPoint = FEdits.NodeMovePrepare(X, Y);
            }
            break;
        }
        case esTextFieldDetect: {
            // The number is stored even when no move follows; DoOnMouseDown has reset it to -1 for
            // other hits.
            s.TextFieldNumber = hit.Index;
            if (IsOneOf(s.Mode, {esEdgeStart, esEdgeContinue, esMoveEndNode, esMultiSelect}) ||
                s.SelectionCount != 0)
                break;
            // The text leaves its place; a box shows where it goes.
            FFeedback.PaintText(hit.Index, true);
            TRect text;
            FFeedback.DeliverTextRect(hit.Index, text);
            const TGraphPaintBox& box = PaintBox();
            // The repainted area is the text's rectangle widened by a margin in world units and
            // cut off at 0 on the left and top. A left side at 10 with a margin of 16 gives 0, not
            // -6.
            const std::int32_t margin = FView.GetRasterAsInteger() * FView.ObjectSize();
            const TRect area{std::max(box.XLogic2World(text.Left) - margin, 0),
                             std::max(box.YLogic2World(text.Top) - margin, 0),
                             box.XLogic2World(text.Right) + margin,
                             box.YLogic2World(text.Bottom) + margin};
            FView.PaintARect(area, hit.Index);
            FFeedback.PaintMoveBox(X, Y, hit.Index);
            SetBS_Mode(esTextFieldMove);
            break;
        }
        case esPlaceDetect:
        case esTransitionDetect:
        case esConnectorDetect: {
            if (!element ||
                IsOneOf(s.Mode, {esEdgeStart, esEdgeContinue, esMoveEndNode, esMultiSelect}))
                break;
            if (element->GetSelected()) {
                element->UnSelect();
                --s.SelectionCount;
            } else {
                element->Select();
                ++s.SelectionCount;
            }
            // The distance from the element's own position to the pointer records where it was
            // grabbed. DoOnMouseDown sets it to zero for each new click, so a value from an
            // earlier element cannot linger.
            s.GrabOffset = {X - element->Position().rX(), Y - element->Position().rY()};
            if (s.SelectionCount == 1) SetBS_Mode(esObjectMove);
            break;
        }
        default: break;
    }
}

// Aborts an edge in progress, or else prepares the state the menu commands work on and asks the
// host's event what to do. The Last... indices, the chosen edge and way point and the move list
// have to be set before the event or a menu runs, since those may act on them.
void TNetTools::RightButtonDown(const TIsNetObject& hit, std::int32_t X, std::int32_t Y) {
    TPanelEditState& s = EditState;
    if (s.Mode == esEdgeContinue) {
        // The edge being drawn is abandoned, nothing else happens.
        SetBS_Mode(esEdgeStart);
        s.Dragging = false;
        FEdits.AbandonEdge();
        return;
    }
    // Edges gathered for an earlier node must not remain, because the edge case below adds to this
    // list.
    FMoveList.clear();
    const TPoint click = ScreenPoint(X, Y);
    // A hit clears all three indices, so the one set below is the only one left. A click on the
    // background keeps the earlier ones.
    if (hit.Kind != esNothing) s.LastPlace = s.LastTransition = s.LastConnector = -1;
    // The third menu must contain both entries under exactly these names, as the pointers are used
    // without a test.
    TMenuItem* link = FHost.PopUpMenu3().Find("Link Connectors");
    TMenuItem* unlink = FHost.PopUpMenu3().Find("Unlink Connectors");
    if (!FHost.RightButtonDownEvent()) {
        // Without a host to ask, the object menu shows at once.
        link->Enabled = false;
        unlink->Enabled = false;
        FHost.PopUpMenu3().Tag = GetInterFieldAtPosition();
        FHost.ShowPopupMenu(FHost.PopUpMenu3(), click);
    }
    // Without a handler the answer is no. The closing false marks an ordinary request, where the
    // double click passes true.
    const auto ask = [&](TInterField* field, TGraphicNodeType type) {
        bool accept = false;
        if (const TRightButtonDownEvent& onRightButtonDown = FHost.RightButtonDownEvent())
            onRightButtonDown(field, click, TGraphicTypes{type}, accept, false);
        return accept;
    };
    // An element already selected is not counted again, so repeated right clicks leave the count
    // right.
    const auto selectHit = [&](TNetObject& element) {
        if (element.GetSelected()) return;
        element.Select();
        ++s.SelectionCount;
    };
    switch (hit.Kind) {
        case esNothing: HandlePopupMenu(click); break;
        case esEdgeDetect: {
            const TNetEdge* edge = Drawing().Edges.GetItem(hit.Index);
            // On a way point the node can be deleted; between way points one can be inserted. Thus
            // exactly one of the two menu entries is enabled, and ChosenWayPoint stays negative in
            // the second case.
            s.ChosenWayPoint = edge->Matches(s.MouseDown.X, s.MouseDown.Y);
            if (s.ChosenWayPoint >= 0)
                for (int i : FEdits.NodeCheck(s.MouseDown.X, s.MouseDown.Y)) {
                    FMoveList.Add(TMoveNode(Drawing().Edges.GetItem(i), X, Y));
                }
            FHost.PopUpMenu2().Find("Delete Node")->Enabled = s.ChosenWayPoint >= 0;
            FHost.PopUpMenu2().Find("Insert Node")->Enabled = s.ChosenWayPoint < 0;
            s.ChosenEdge = hit.Index;
            // The edge's commands act on the edge under the pointer: it
            // becomes the one selected edge.
            ClearSelection();
            Drawing().Edges.GetItem(hit.Index)->Select();
            s.SelectionCount = 1;
            s.SelectedEdge = hit.Index;
            if (ask(nullptr, gntEdge)) FHost.ShowPopupMenu(FHost.PopUpMenu2(), click);
            break;
        }
        case esPlaceDetect:
        case esTransitionDetect: {
            const bool place = hit.Kind == esPlaceDetect;
            (place ? s.LastPlace : s.LastTransition) = hit.Index;
            // The element joins whatever is already selected; unlike the edge case, nothing is
            // cleared first. The answer to the request opens no menu here.
            selectHit(*FHits.HitElement(hit));
            ask(FDocument.FieldOf(hit.Kind, hit.Index), place ? gntStep : gntTransition);
            break;
        }
        case esConnectorDetect: {
            s.LastConnector = hit.Index;
            const TNetConnector* connector = Drawing().Connectors.GetItem(hit.Index);
            // A connector with a partner can only be unlinked and one without can only be linked,
            // so the two entries are set opposite to each other.
            const bool partner = !connector->Opponent.empty();
            unlink->Enabled = partner;
            link->Enabled = !partner;
            selectHit(*FHits.HitElement(hit));
            ask(nullptr, gntConnector);
            break;
        }
        default: break;
    }
}

// The entry for the editor window is looked up each time so that its check mark follows the
// window's present visibility. Without a handler the answer stays no, and the menu does not open.
void TNetTools::HandlePopupMenu(TPoint Point) {
    if (TMenuItem* editor = FHost.PopUpMenu1().Find("Editorfenster1"))
        editor->Checked = FElementEditor && FElementEditor->Visible();
    bool accept = false;
    if (FHost.RightButtonDownEvent())
        FHost.RightButtonDownEvent()(nullptr, Point, TGraphicTypes{gntNotSpecified}, accept, false);
    if (accept) FHost.ShowPopupMenu(FHost.PopUpMenu1(), Point);
}

void TNetTools::DoOnDblClick() {
    TPanelEditState& s = EditState;
    const std::int32_t x = PaintBox().DblClickX(), y = PaintBox().DblClickY();
    // The point is stored as for a mouse down, so the element editor window also opens here.
    s.MouseDownScreen = ScreenPoint(x, y);
    TIsNetObject hit;
    FHits.IsAssigned(x, y, hit);
    if (!FHost.RightButtonDownEvent() || hit.Kind == esNothing) return;
    // Clearing all three first matters because GetInterFieldAtPosition looks at the connector
    // before the transition and the place: an old connector index would hide a place hit now.
    s.LastPlace = s.LastTransition = s.LastConnector = -1;
    TGraphicNodeType type;
    switch (hit.Kind) {
        case esPlaceDetect:
            s.LastPlace = hit.Index;
            type = gntStep;
            break;
        case esTransitionDetect:
            s.LastTransition = hit.Index;
            type = gntTransition;
            break;
        case esConnectorDetect:
            s.LastConnector = hit.Index;
            type = gntConnector;
            break;
        // Edges and text fields have no object menu; leaving here also ensures that type is set in
        // every case that goes on.
        default: return;
    }
    TInterField* field = GetInterFieldAtPosition();
    bool accept = false;
    FHost.RightButtonDownEvent()(field, s.MouseDownScreen, TGraphicTypes{type}, accept, true);
    // The menu carries the field as its tag, and has to have it before it is shown.
    FHost.PopUpMenu3().Tag = field;
    if (accept) FHost.ShowPopupMenu(FHost.PopUpMenu3(), s.MouseDownScreen);
}

// --- Mouse move ----------------------------------------------------------------------

void TNetTools::DoOnMouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) {
    TPanelEditState& s = EditState;
    FHost.SetHint("");
    const bool movingObjects = s.Mode == esObjectMove || s.Mode == esMultiSelect;
    // This needs the previous position, so it must come before LastPoint is moved on below.
    if (movingObjects) FFeedback.PaintBlackBox(s.LastPoint.X, s.LastPoint.Y);
    FGraphPanel.MousePointerBorders(X, Y, movingObjects || s.Mode == esEdgeContinue, Shift);
    if (s.LeftPressed) {
        // A press becomes a drag at the first move after it. A click without a move leaves
        // Dragging unset.
        s.Dragging = true;
        s.LeftPressed = false;
    }
    TIsNetObject hit;
    FHits.IsAssigned(X, Y, hit);

    // The edge being drawn works on this copy, so the status texts below still use the real
    // pointer position. When EdgeRubberLine returns false, the move ends with LastPoint unchanged.
    TPoint last{X, Y};
    if (s.Dragging) {
        switch (s.Mode) {
            case esEdgeContinue:
                if (!FEdits.EdgeRubberLine(last.X, last.Y)) return;
                break;
            case esObjectMove:
            case esMultiSelect: FFeedback.PaintBlackBox(X, Y); break;
            case esTextFieldMove:
                // The order matters: the box at the old point is dealt with while the text still
                // has its old offset, then the offset changes, then the box goes to the new point.
                // ChangeRelatives gets the step since the last move, not the whole way: from (100,
                // 50) to (104, 47) it is +4 and -3.
                FFeedback.PaintMoveBox(s.LastPoint.X, s.LastPoint.Y, s.TextFieldNumber);
                FFeedback.ChangeRelatives(s.TextFieldNumber, X - s.LastPoint.X, Y - s.LastPoint.Y);
                FFeedback.PaintMoveBox(X, Y, s.TextFieldNumber);
                break;
            case esPlaceDetect:
            case esTransitionDetect:
            case esConnectorDetect:
                // A drag that is still in a detect mode becomes an object move here.
                SetBS_Mode(esObjectMove);
                FFeedback.PaintBlackBox(X, Y);
                break;
            case esMask:
                FFeedback.PaintMaskRectangle(s.LastPoint.X, s.LastPoint.Y, false);
                FFeedback.PaintMaskRectangle(X, Y, false);
                break;
            case esMoveNode:
            case esMoveEndNode: FEdits.DragNode(X, Y); break;
            default: break;
        }
        s.LastPoint = last;
    }

    const TGraphPaintBox& box = PaintBox();
    FHost.SetStatusText(spX, "X:" + IntToStr(box.XLogic2World(X)));
    FHost.SetStatusText(spY, "Y:" + IntToStr(box.YLogic2World(Y)));
    FHost.SetStatusText(spName, "Name: ");
    // Announcing an element sets a detect mode, which would overwrite the mode of a running drag.
    // esEdgeContinue can be absent from this list because SetBS_Mode ignores detect modes while an
    // edge is drawn.
    if (IsOneOf(s.Mode, {esObjectMove, esMoveNode, esTextFieldMove, esMask, esMultiSelect}))
        return;
    const bool announced = AnnounceHit(hit);
    const std::int32_t sw = FGraphPanel.ScrollerWidth();
    const bool nearEdge = X < LeftTopMargin || Y < LeftTopMargin ||
                          X > FGraphPanel.Width() - sw - RightBottomMargin ||
                          Y > FGraphPanel.Height() - sw - RightBottomMargin;
    // Near the border the mode is taken back even after an element was announced; its name in the
    // status text remains.
    if (!announced || nearEdge) SetBS_Mode(esNothing);
}

// Each recognised kind sets the status text and requests its detect mode; places and transitions
// also record their index and ask for a hint. False tells DoOnMouseMove to return to the neutral
// mode or the tool.
bool TNetTools::AnnounceHit(const TIsNetObject& hit) {
    TPanelEditState& s = EditState;
    const TNetObject* element = nullptr;
    // Edges come straight from their list, since HitElement gives null for them. A text field's
    // text names no element, so none is fetched.
    if (hit.Kind == esEdgeDetect) element = Drawing().Edges.GetItem(hit.Index);
    else if (hit.Kind != esTextFieldDetect) element = FHits.HitElement(hit);
    const auto numbered = [](const TNetObject& e, std::int32_t number) {
        return "Name: " + e.GetObjName() + "(" + IntToStr(number) + ")";
    };
    switch (hit.Kind) {
        case esEdgeDetect:
            FHost.SetStatusText(spName, "Name: Line" + element->GetObjName() + "(" +
                                      IntToStr(element->GetObjNr()) + ")");
            SetBS_Mode(esEdgeDetect);
            return true;
        case esTextFieldDetect:
            FHost.SetStatusText(spName, "Name: Object Textfield detected");
            SetBS_Mode(esTextFieldDetect);
            return true;
        case esPlaceDetect: {
            const TInterField* field = element->GetAncestor();
            FHost.SetStatusText(spName, "Name: " + element->GetObjName() + "(" +
                                      IntToStr(element->GetObjNr()) +
                                      (field ? "-" + IntToStr(field->ID()) : std::string()) + ")");
            SetBS_Mode(esPlaceDetect);
            s.PointerTag = 1;
            s.LastPlace = hit.Index;
            // The transition index has to go, as GetInterFieldAtPosition asks it before the place;
            // a stale one would deliver the wrong field.
            s.LastTransition = -1;
            DoOnHintInformation(FDocument.FieldOf(esPlaceDetect, hit.Index), PanelOrigin(),
                                gntCondition);
            return true;
        }
        case esTransitionDetect: {
            const std::int32_t number = element->GetObjNr();
            FHost.SetStatusText(spName, numbered(*element, FDocument.NetKind() == knPRAP
                                                               ? number - OperationNumberBase
                                                               : number));
            SetBS_Mode(esTransitionDetect);
            // This tag is what makes DoOnApplicationMessage send typed keys to the digit buffer,
            // and LastTransition tells ShowSelectedOpVar which operation they belong to.
            s.PointerTag = OperationEntryTag;
            s.LastTransition = hit.Index;
            s.LastPlace = -1;
            DoOnHintInformation(FDocument.FieldOf(esTransitionDetect, hit.Index), PanelOrigin(),
                                gntTransition);
            return true;
        }
        case esConnectorDetect:
            FHost.SetStatusText(spName, numbered(*element, element->GetObjNr()));
            SetBS_Mode(esConnectorDetect);
            return true;
        default:
            FHost.SetHint("");
            s.PointerTag = 0;
            return false;
    }
}

void TNetTools::DoOnMouseLeave() {
    TPanelEditState& s = EditState;
    // Digits typed over one operation must not be joined to those typed after the pointer returns.
    s.DigitBuffer.clear();
    s.PointerTag = 0;
    FHost.SetHint("");
    if (!s.Dragging) SetBS_Mode(esNothing);
}

// --- Mouse up ------------------------------------------------------------------------

void TNetTools::DoOnMouseUp(TMouseButton /*Button*/, TShiftState /*Shift*/, std::int32_t X,
                            std::int32_t Y) {
    TPanelEditState& s = EditState;
    // A LastPoint of (-1, -1) means that no gesture is open, for instance after a tool button
    // changed, so nothing is inserted or dropped.
    if (s.LastPoint.X == -1 && s.LastPoint.Y == -1) {
        s.Dragging = false;
        SetBS_Mode(esArrow);
        return;
    }
    const TGraphPaintBox& box = PaintBox();
    const TPoint down{box.XWorld2Logic(s.MouseDown.X), box.YWorld2Logic(s.MouseDown.Y)};
    switch (s.Mode) {
        case esPlace:
        case esTransition:
        case esConnector:
            // The cursor carries the refusal: over an element the mode is still the tool's, but
            // crNoDrop prevents the insertion.
            if (FCursor != crNoDrop) FEdits.PaintNetObject(X, Y, s.Mode);
            break;
        case esObjectMove:
        case esMultiSelect: {
            const TEditSelection mode = s.Mode;
            // Taking the box away tells whether its place is free.
            if (FFeedback.PaintBlackBox(s.LastPoint.X, s.LastPoint.Y) == BoxFree)
                FEdits.PaintNetObject(X, Y, mode);
            else
                FEdits.PaintNetObject(down.X, down.Y, mode);
            // esArrow is requested after the elements are placed, since the mode was needed until
            // then; SetBS_Mode turns it into the chosen drawing tool if there is one. On an
            // occupied spot the elements went back to the pressed point: pressed at (100, 80) and
            // released at (160, 80), they are painted at (100, 80).
            SetBS_Mode(esArrow);
            break;
        }
        case esMoveNode:
        case esMoveEndNode:
            FEdits.DropNode();
            SetBS_Mode(esArrow);
            break;
        case esTextFieldMove:
            // The offset was already changed step by step during the drag, so the box goes and the
            // text is painted at its new place without further calculation.
            if (s.MoveBoxDrawn) FFeedback.PaintMoveBox(s.LastPoint.X, s.LastPoint.Y, s.TextFieldNumber);
            FFeedback.PaintText(s.TextFieldNumber, false);
            SetBS_Mode(esArrow);
            break;
        case esMask:
            if (s.RubberRectangleDrawn) {
                // The drag may run in any direction, so the corners are put in order: from (200,
                // 150) to (120, 90) the mask is (120, 90, 200, 150).
                const TRect mask = NormalizeRect({down.X, down.Y, s.LastPoint.X, s.LastPoint.Y});
                // The count is assigned, not added to, because the click that began the rectangle
                // cleared the selection. Edges are not selected by a mask.
                s.SelectionCount = Drawing().Places.SelectOnMask(mask) +
                                   Drawing().Transitions.SelectOnMask(mask) +
                                   Drawing().Connectors.SelectOnMask(mask);
                ShowSelectionCount();
                FFeedback.PaintMaskRectangle(s.LastPoint.X, s.LastPoint.Y, false);
            }
            SetBS_Mode(esArrow);
            break;
        default: break;
    }
    // An edge is drawn from click to click, so letting the button go must not end it: its
    // feedback, LastPoint and Dragging live on until a later click.
    if (s.Mode != esEdgeContinue) {
        // What feedback is left goes with the drag.
        ClearFeedback();
        s.LastPoint = {-1, -1};
        s.Dragging = false;
        s.LeftPressed = false;
    }
}

TInterField* TNetTools::GetInterFieldAtPosition() const {
    // The first index that is set wins, in the order connector, transition, place. A connector
    // gives null, which callers must expect. With no index set, FieldOf is asked with whatever
    // LastPlace holds, possibly -1.
    if (EditState.LastConnector >= 0) return nullptr;
    if (EditState.LastTransition >= 0)
        return FDocument.FieldOf(esTransitionDetect, EditState.LastTransition);
    return FDocument.FieldOf(esPlaceDetect, EditState.LastPlace);
}

}  // namespace zelk
