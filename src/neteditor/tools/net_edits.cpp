// The tools' edits of the drawing: inserting places, transitions and
// connectors (with their fields in the bound model), moving elements with
// their edge ends, deleting elements and edges, and snapping to the raster.

#include "neteditor/tools/net_edits.h"

#include "neteditor/tools/net_tool_state.h"
#include "neteditor/tools/net_tools_host.h"
#include "netmodel/net_data_field_graph.h"
#include "shared/controller/inter_field.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace zelk {

namespace {

constexpr const char* ExistingEdgesText = "Object can not be deleted, because of existing edges!";
constexpr const char* NumbersExhaustedText =
    "Every object number from 1 to 32000 is in use: no further place or transition can be "
    "inserted!";
// Squared distances from here on count as no candidate.
constexpr std::int64_t FarAway = 1000000;

// KillObject refuses to delete an element while this holds, since its edges would lose an end.
bool HasLines(const TNetObject& element) {
    return element.PreLines.Count() > 0 || element.PostLines.Count() > 0;
}

}  // namespace

// --- Snapping and numbers ------------------------------------------------------------

void TNetEdits::Recorrect(std::int32_t& X, std::int32_t& Y, std::int32_t Size) const {
    const TGraphPaintBox& box = PaintBox();
    // The raster is a divisor below and must not be 0.
    const std::int32_t raster = FView.GetRasterAsInteger();
    // The distance past the last raster line is measured in world units and scaled back to view
    // units. At zoom 1, unscrolled, with raster and Size 10, (27, 14) gives the cell corner (20,
    // 10). The squared distances to the four corners are 65, 25, 85 and 45, so the point snaps to
    // (30, 10).
    const std::int32_t x0 = X - box.InZoom(box.XLogic2World(X) % raster);
    const std::int32_t y0 = Y - box.InZoom(box.YLogic2World(Y) % raster);
    const TPoint corners[] = {{x0, y0}, {x0 + Size, y0}, {x0, y0 + Size}, {x0 + Size, y0 + Size}};
    std::int64_t best = FarAway;
    const TPoint* chosen = nullptr;
    for (const TPoint& corner : corners) {
        const std::int64_t dx = std::int64_t{corner.X} - X, dy = std::int64_t{corner.Y} - Y;
        const std::int64_t distance = dx * dx + dy * dy;
        // On a tie the later corner wins, so the order of the array matters: (25, 10) moves to
        // (30, 10), not (20, 10). A corner 1000 or more view units away is no candidate, and if
        // none is left X and Y keep their values.
        if (distance < FarAway && distance <= best) {
            best = distance;
            chosen = &corner;
        }
    }
    if (!chosen) return;
    X = chosen->X;
    Y = chosen->Y;
}

std::int32_t TNetEdits::NewPetriObjectNumber() {
    // One extra entry lets a number serve directly as its index; entry 0 is not used.
    std::vector<bool> taken(HighestPetriNumber + 1, false);
    for (const TGraphicItemList* list : {static_cast<const TGraphicItemList*>(&Drawing().Places),
                                         static_cast<const TGraphicItemList*>(&Drawing().Transitions),
                                         static_cast<const TGraphicItemList*>(&Drawing().Connectors)})
        for (int i = 0; i < list->Count(); ++i) {
            const std::int32_t number = list->GetItem(i)->GetObjNr();
            // Numbers outside the range cannot clash with a new one and would index outside the
            // vector.
            if (number >= 1 && number <= HighestPetriNumber) taken[number] = true;
        }
    // A random start, then the first free number from there on.
    std::uniform_int_distribution<std::int32_t> pick(1, HighestPetriNumber);
    const std::int32_t start = pick(FRandom);
    for (std::int32_t i = 0; i < HighestPetriNumber; ++i) {
        // The search wraps at the top: with a highest number of 32000 and a start of 32000, the
        // second try is 1. Each number is tried once, so reaching the end of the loop means all
        // are taken.
        const std::int32_t number = (start - 1 + i) % HighestPetriNumber + 1;
        if (!taken[number]) return number;
    }
    return -1;
}

// --- Inserting and moving ------------------------------------------------------------

void TNetEdits::PaintNetObject(std::int32_t X, std::int32_t Y, TEditSelection Mode) {
    const TPanelEditState& s = FTools.EditState;
    // A last point of (-1, -1) means there is no position to work from, so nothing is drawn or
    // written to the model.
    if (s.LastPoint.X == -1 && s.LastPoint.Y == -1) return;
    // The grab offset comes off before snapping, so that the element's own position lands on the
    // raster and not the mouse position.
    X -= s.GrabOffset.X;
    Y -= s.GrabOffset.Y;
    if (FView.FitOnGrid()) Recorrect(X, Y, PaintBox().InZoom(FView.GetRasterAsInteger()));
    switch (Mode) {
        case esPlace: InsertPlace(X, Y); break;
        case esTransition: InsertTransition(X, Y); break;
        case esConnector: InsertConnector(X, Y); break;
        case esObjectMove:
        case esTextFieldMove:
        case esMultiSelect: MoveSelection(X, Y, Mode); break;
        default: break;
    }
    // Reached after every mode, including an insertion that was refused.
    FHost.WriteDrawingToModel();
}

template <class Node>
std::unique_ptr<Node> TNetEdits::NewNodeAt(const TNetColorsRect& colors, std::int32_t X,
                                           std::int32_t Y) {
    // The node belongs to the caller until it is added to a list, so an insertion that returns
    // early simply discards it.
    auto node = std::make_unique<Node>(PaintBox(), colors,
                                       FView.GetRasterAsInteger() * FView.ObjectSize(),
                                       FHost.PictureEvent(), FDocument.NetKind());
    node->Position().SetrX(X);
    node->Position().SetrY(Y);
    return node;
}

bool TNetEdits::NumberPetriNode(TNetObject& node, const std::string& name) {
    const std::int32_t number = NewPetriObjectNumber();
    // Without a free number the node stays unnumbered, and the caller must drop it.
    if (number < 0) {
        MessageBox(NumbersExhaustedText, "Refused!", mtWarning, mbOKOnly());
        return false;
    }
    node.SetObjNr(number);
    node.SetObjName(name);
    return true;
}

void TNetEdits::InsertPlace(std::int32_t X, std::int32_t Y) {
    TPlaceList& places = Drawing().Places;
    std::unique_ptr<TNetPlace> place = NewNodeAt<TNetPlace>(FView.Colors().PlaceColors(), X, Y);
    // Outside PRAP nets this count appears only in the name, while the object number comes from
    // NewPetriObjectNumber. In PRAP nets it is the object number too.
    const std::int32_t next = places.GetMaxNumber() + 1;
    if (FDocument.NetKind() != knPRAP) {
        if (!NumberPetriNode(*place, "Place Nbr.: " + IntToStr(next))) return;
        places.Add(std::move(place))->Paint(false);
        return;
    }
    const std::string name = "PV Nr. " + IntToStr(next);
    if (!FDocument.GetNetInterface()) return;
    // The field is built with a provisional ID, which is replaced below once the highest ID in use
    // is known.
    std::unique_ptr<TInterField> built =
        FDocument.GetNetInterface()->BuildInterfaceField(next, name, ft_Condition, -1, false, nsoNotSpecified);
    if (!built) return;
    // The conditions drawn but not yet in the model count as well.
    std::int32_t highest = FDocument.Model()->GetMaxAncestorID(0, gntCondition);
    for (int i = 0; i < places.Count(); ++i)
        if (const TInterField* drawn = places.GetItem(i)->GetAncestor())
            highest = std::max(highest, drawn->ID());
    // If the model's highest ID is 4 and a drawn place has 6, the new one is 7. A negative highest
    // counts as 0, so numbering starts at 1. The ID must be final before the field is inserted
    // into the model.
    built->SetID(std::max(highest, 0) + 1);
    // The drawing takes over the field; the place and the net interface are then given the same
    // object.
    TInterField* field = Drawing().AdoptField(std::move(built));
    place->SetObjNr(next);
    place->SetObjName(name);
    place->SetFieldType(ft_Condition);
    place->SetAncestor(field);
    FDocument.GetNetInterface()->Insert(gntCondition, FDocument.ModelModule(), *field);
    places.Add(std::move(place))->Paint(false);
}

void TNetEdits::InsertTransition(std::int32_t X, std::int32_t Y) {
    TTransitionList& transitions = Drawing().Transitions;
    std::unique_ptr<TNetTransition> transition =
        NewNodeAt<TNetTransition>(FView.Colors().TransitionColors(), X, Y);
    const std::int32_t base =
        transitions.Count() > 0 ? transitions.GetMaxNumber() + 1 : OperationNumberBase;
    if (FDocument.NetKind() != knPRAP) {
        if (!NumberPetriNode(*transition, "Transition Nbr.: " + IntToStr(base))) return;
        transitions.Add(std::move(transition))->Paint(false);
        return;
    }
    const std::string name = "Op Nr. " + IntToStr(base);
    if (!FDocument.GetNetInterface()) return;
    // The operations drawn but not yet in the model count as well.
    std::int32_t highest = FDocument.Model()->GetMaxAncestorID(0, gntOperation);
    // Object numbers of drawn operations include OperationNumberBase, which is taken off to
    // compare them with the model's IDs.
    for (int i = 0; i < transitions.Count(); ++i)
        highest = std::max(highest, transitions.GetItem(i)->GetObjNr() - OperationNumberBase);
    // A highest ID of 3 gives the object number OperationNumberBase + 4 and the ID 4; with no
    // operation yet, the number is the base itself and the ID 0. The remainder recovers the ID
    // only while it is smaller than the base.
    const std::int32_t number = highest < 0 ? OperationNumberBase : highest + OperationNumberBase + 1;
    const std::int32_t id = number % OperationNumberBase;
    std::unique_ptr<TInterField> built =
        FDocument.GetNetInterface()->BuildInterfaceField(id, name, ft_Operation, -1, false, nsoNotSpecified);
    if (!built) return;
    TInterField* field = Drawing().AdoptField(std::move(built));
    transition->SetObjNr(number);
    transition->SetObjName(name);
    transition->SetFieldType(ft_Operation);
    transition->SetAncestor(field);
    transitions.Add(std::move(transition))->Paint(false);
    field->SetTransitionNrStr(IntToStr(id));
    FDocument.GetNetInterface()->Insert(gntOperation, FDocument.ModelModule(), *field);
}

void TNetEdits::InsertConnector(std::int32_t X, std::int32_t Y) {
    TConnectorList& connectors = Drawing().Connectors;
    std::unique_ptr<TNetConnector> connector =
        NewNodeAt<TNetConnector>(FView.Colors().ConnectorColors(), X, Y);
    const std::int32_t highest = connectors.GetMaxNumber();
    std::int32_t number = highest + 1;
    // A result below the base is lifted above it: a highest number of 0 becomes
    // ConnectorNumberBase + 1 and is named 1. From a highest of base + 3 the next is base + 4,
    // named 4.
    if (number < ConnectorNumberBase) number = ConnectorNumberBase + 1 + highest;
    connector->SetObjNr(number);
    connector->SetObjName("Connector Nbr.: " + IntToStr(number - ConnectorNumberBase));
    connectors.Add(std::move(connector))->Paint(false);
}

void TNetEdits::MoveSelection(std::int32_t X, std::int32_t Y, TEditSelection Mode) {
    const TPanelEditState& s = FTools.EditState;
    const TGraphPaintBox& box = PaintBox();
    const bool group = Mode == esMultiSelect;
    // A group moves by the offset from the mouse-down point, on the raster.
    std::int32_t dx = 0, dy = 0;
    if (group) {
        // X and Y arrive already snapped, so the mouse-down point is converted to view units and
        // snapped the same way. Otherwise the offset would carry the remainder of the first click
        // and pull the group off the raster.
        std::int32_t downX = box.XWorld2Logic(s.MouseDown.X);
        std::int32_t downY = box.YWorld2Logic(s.MouseDown.Y);
        if (FView.FitOnGrid()) Recorrect(downX, downY, box.InZoom(FView.GetRasterAsInteger()));
        dx = X - downX;
        dy = Y - downY;
    }
    // The whole selection is collected before anything moves, because MoveEdgeEnds must know
    // whether the node at an edge's other end moves too.
    std::vector<TNetObject*> moving;
    for (TGraphicItemList* list : {static_cast<TGraphicItemList*>(&Drawing().Places),
                                   static_cast<TGraphicItemList*>(&Drawing().Transitions),
                                   static_cast<TGraphicItemList*>(&Drawing().Connectors)})
        for (int i = 0; i < list->Count(); ++i)
            if (list->GetItem(i)->GetSelected()) moving.push_back(list->GetItem(i));
    FView.RemoveMarks();
    for (TNetObject* element : moving) {
        // The edges are painted here while their way points still hold the old course, which the
        // move below overwrites.
        for (const TIntegerList* lines : {&element->PreLines, &element->PostLines})
            for (int k = 0; k < lines->Count(); ++k)
                if (TNetEdge* edge = Drawing().Edges.FindObject(lines->GetValue(k)))
                    edge->Paint(true);
        // Way points are kept in world units while dx and dy are view units, so the shift handed
        // to MoveEdgeEnds is measured from the element's world position before and after the move.
        const std::int32_t oldX = element->Position().X(), oldY = element->Position().Y();
        // Outside a group each collected element goes to the same point, so those modes expect a
        // single selected element.
        if (group)
            element->Move(element->Position().rX() + dx, element->Position().rY() + dy);
        else
            element->Move(X, Y);
        MoveEdgeEnds(*element, group ? &moving : nullptr, element->Position().X() - oldX,
                     element->Position().Y() - oldY);
    }
    FView.RestoreMarks();
    if (Mode == esTextFieldMove)
        FTools.Feedback().PaintText(s.TextFieldNumber, true);
    else
        FView.PaintARect(FView.DoOnViewRect(), -1);
}

void TNetEdits::MoveEdgeEnds(TNetObject& element, const std::vector<TNetObject*>* group,
                             std::int32_t dx, std::int32_t dy) {
    const std::int32_t x = element.Position().X(), y = element.Position().Y();
    for (int k = 0; k < element.PreLines.Count(); ++k) {
        TNetEdge* edge = Drawing().Edges.FindObject(element.PreLines.GetValue(k));
        // An edge without way points has no last point, and the index below would become -1.
        if (!edge || edge->WayPoints.Count() == 0) continue;
        TWayPoints& points = edge->WayPoints;
        const TNetObject* start = edge->GetPreObject();
        // Inner way points are shifted only from the edge's end node, so they move once although
        // both nodes are in the group. Of five points, 1 to 4 move here, and point 0 is set when
        // the start node's PostLines are handled.
        if (group && std::find(group->begin(), group->end(), start) != group->end()) {
            // Both ends move: the edge moves with them, its start with its node.
            for (int i = 1; i < points.Count(); ++i) {
                TWayPoint& point = *points.GetItem(i);
                point.SetX(point.X() + dx);
                point.SetY(point.Y() + dy);
            }
        } else {
            // The other end stays, so only the last way point follows the node and the bends keep
            // their place.
            points.ReplaceWorld(x, y, points.Count() - 1);
        }
    }
    for (int k = 0; k < element.PostLines.Count(); ++k)
        if (TNetEdge* edge = Drawing().Edges.FindObject(element.PostLines.GetValue(k)))
            edge->WayPoints.ReplaceWorld(x, y, 0);
}

// --- Deleting ------------------------------------------------------------------------

void TNetEdits::RemoveElement(TGraphicItemList& list, int index) {
    TNetObject& element = *list.GetItem(index);
    // Deselecting and painting need the element, so both happen before Delete; the reference must
    // not be used after it. The count is kept from falling below 0.
    if (element.GetSelected()) {
        element.UnSelect();
        FTools.EditState.SelectionCount = std::max(FTools.EditState.SelectionCount - 1, 0);
    }
    element.Paint(true);
    list.Delete(index);
}

void TNetEdits::DeleteField(TInterField& field, TGraphicNodeType nodeType) {
    // Only PRAP nets with a net interface have a field to delete there; otherwise this does
    // nothing.
    if (FDocument.GetNetInterface() && FDocument.NetKind() == knPRAP) FDocument.GetNetInterface()->Delete(field, nodeType);
}

void TNetEdits::ElementsDeleted() {
    // The drawing is written to the model first, so the notifications after it find the model up
    // to date.
    FHost.WriteDrawingToModel();
    FHost.ModelDataUpdated();
    FHost.GraphIsChanged();
}

void TNetEdits::KillObject() {
    // The indexes in the edit state choose what is deleted: a valid LastPlace comes first, then
    // LastConnector if no transition is chosen, then LastTransition. A caller must therefore clear
    // any earlier index left over from another action.
    TPanelEditState& s = FTools.EditState;
    if (TNetPlace* place = Drawing().Places.GetItem(s.LastPlace)) {
        // An edge from the place back to itself goes with it.
        if (place->PreLines.Count() == 1 && place->PostLines.Count() == 1 &&
            place->PreLines.GetValue(0) == place->PostLines.GetValue(0)) {
            // KillLine takes its edge from ChosenEdge, so the edge number is first turned into an
            // index. It also reports its own deletion, so the host is notified once for the edge
            // and again for the place.
            s.ChosenEdge = FDocument.GetKanteByNumber(place->PreLines.GetValue(0));
            KillLine();
        }
        if (HasLines(*place)) throw EAccessViolation(ExistingEdgesText);
        // Several places may show the same field. With two of them only the drawn place goes; the
        // field is deleted from the net interface together with its last place.
        if (TInterField* field = place->GetAncestor();
            field && Drawing().Places.FindAncestorIndx(field->ID()).Count() <= 1)
            DeleteField(*field, gntCondition);
        RemoveElement(Drawing().Places, s.LastPlace);
        s.LastPlace = -1;
    } else if (TNetConnector* connector = Drawing().Connectors.GetItem(s.LastConnector);
               connector && s.LastTransition < 0) {
        if (HasLines(*connector)) throw EAccessViolation(ExistingEdgesText);
        // A connector is also held by the edges of its partner. The comparison with itself covers
        // a connector that names its own number as the opponent.
        const TNetConnector* partner = Drawing().Connectors.FindObject(connector->OpponentNr);
        if (partner && partner != connector && HasLines(*partner))
            throw EAccessViolation("Object can not be deleted, because Partner Connector " +
                                   partner->GetObjName() +
                                   " is already connected to other Objects");
        RemoveElement(Drawing().Connectors, s.LastConnector);
        s.LastConnector = -1;
    } else if (TNetTransition* transition = Drawing().Transitions.GetItem(s.LastTransition)) {
        if (HasLines(*transition)) throw EAccessViolation(ExistingEdgesText);
        if (TInterField* field = transition->GetAncestor()) {
            DeleteField(*field, gntOperation);
            // An initial operation is deleted under both node types. The field is read after the
            // first deletion, so that call must leave the object alive.
            if (field->FieldType() == ft_Initial_Operation)
                DeleteField(*field, gntInitialOperation);
        }
        RemoveElement(Drawing().Transitions, s.LastTransition);
        s.LastTransition = -1;
    } else {
        // Nothing was chosen, so the host is not notified.
        return;
    }
    ElementsDeleted();
}

void TNetEdits::KillLine() {
    TPanelEditState& s = FTools.EditState;
    const int index = s.ChosenEdge;
    TNetEdge* edge = Drawing().Edges.GetItem(index);
    if (!edge) return;
    // The edge's number is removed from both end nodes before the edge goes. A number left behind
    // would make HasLines true and keep the node from being deleted.
    const std::int32_t number = edge->GetObjNr();
    TNetObject* from = edge->GetPreObject();
    TNetObject* to = edge->GetPostObject();
    if (to) {
        RemoveValue(to->PreLines, number);
        to->PreObjects.Remove(from);
    }
    if (from) {
        RemoveValue(from->PostLines, number);
        from->PostObjects.Remove(to);
    }
    if (edge->GetSelected()) {
        edge->UnSelect();
        s.SelectionCount = std::max(s.SelectionCount - 1, 0);
    }
    edge->Paint(true);
    Drawing().Edges.Delete(index);
    s.ChosenEdge = -1;
    // Later edges move down by one when an edge is deleted. After deleting index 2, a SelectedEdge
    // of 5 becomes 4, and a SelectedEdge of 2 becomes -1.
    if (s.SelectedEdge == index) s.SelectedEdge = -1;
    else if (s.SelectedEdge > index) --s.SelectedEdge;
    Drawing().Edges.Paint(false);
    ElementsDeleted();
}

template <class Remove>
void TNetEdits::RemoveSelected(TGraphicItemList& list, Remove remove) {
    // The index advances only past unselected items, because a removal brings the next item to the
    // same index. With items 1 and 2 selected, both are removed at index 1.
    for (int i = 0; i < list.Count();) {
        if (!list.GetItem(i)->GetSelected()) {
            ++i;
            continue;
        }
        // Comparing the count afterwards keeps a removal that did nothing from being repeated
        // forever at the same index.
        const int before = list.Count();
        try {
            remove(i);
        } catch (const std::exception& e) {
            // The user learns why the rest of the selection stays.
            MessageDlg(e.what(), mtError, mbOKOnly());
            return;
        }
        // Whatever was not taken out ends the walk.
        if (list.Count() == before) return;
    }
}

// KillObject refuses nodes that still have edges, so to delete nodes together with their edges
// this must run before the two walks below.
void TNetEdits::RemoveSelectedEdges() {
    RemoveSelected(Drawing().Edges, [this](int i) {
        FTools.EditState.ChosenEdge = i;
        KillLine();
    });
}

void TNetEdits::RemoveSelectedPlaces() {
    RemoveSelected(Drawing().Places, [this](int i) {
        FTools.EditState.LastPlace = i;
        KillObject();
    });
}

void TNetEdits::RemoveSelectedTRansitions() {
    RemoveSelected(Drawing().Transitions, [this](int i) {
        // KillObject looks at LastPlace first, so an old index there would delete a place instead.
        // LastConnector can stay, because that branch is skipped while a transition is chosen.
        FTools.EditState.LastPlace = -1;
        FTools.EditState.LastTransition = i;
        KillObject();
    });
}

}  // namespace zelk
