/*
 * Carries online values through the net as status flags and finds the operation an active path
 * leads to. The path is walked by recursion: an operation hands over to its post edge, the edge to
 * the node behind it, and conditions and connectors to their own post edges, until the next
 * operation ends it. Each condition picks its edge by its flSignaled flag, so DoChangePlaceItem
 * has to set the values before OnlineOperation follows a path. Painting can be suspended meanwhile
 * through the paint box's StopDrawing flag.
 */
#include "neteditor/marking/net_online_marking.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zelk {

namespace {

// The edge of the element's post line at index; a line naming no edge, or
// a missing line, ends the path with an error.
TNetEdge& PostEdge(const TEdgeList& edges, const TNetObject& element, int index) {
    // The index counts from 0 but the message from 1, so a missing first edge is reported as post
    // edge 1.
    if (index >= element.PostLines.Count())
        throw Exception(Format("Element %d has no post edge %d", element.GetObjNr(), index + 1));
    const std::int32_t line = element.PostLines.GetValue(index);
    TNetEdge* edge = edges.FindObject(line);
    if (!edge)
        throw Exception(Format("Post edge %d of element %d not found", line, element.GetObjNr()));
    return *edge;
}

}  // namespace

TNetOnlineMarking::TNetOnlineMarking(std::function<TNetDrawing&()> drawing, TGraphPaintBox& box,
                                     std::function<void(const TRect&)> repaintRect)
    : FDrawing(std::move(drawing)), FBox(box), FRepaintRect(std::move(repaintRect)) {}

TNetOnlineMarking::TDrawingSuspension::TDrawingSuspension(TNetOnlineMarking& marking)
    : FMarking(marking) {
    // StopDrawing is a plain flag and not a counter, so suspensions do not nest: the first one to
    // end resumes painting.
    FMarking.StopDrawingOnPanel();
}

TNetOnlineMarking::TDrawingSuspension::~TDrawingSuspension() { FMarking.StartDrawingOnPanel(); }

void TNetOnlineMarking::SetOnline(bool Value) {
    FOnline = Value;
    // Lives until the function returns, so the flags of all four lists change before the one
    // repaint.
    TDrawingSuspension suspended(*this);
    TNetDrawing& d = Drawing();
    for (TGraphicItemList* list :
         {static_cast<TGraphicItemList*>(&d.Places), static_cast<TGraphicItemList*>(&d.Edges),
          static_cast<TGraphicItemList*>(&d.Transitions),
          static_cast<TGraphicItemList*>(&d.Connectors)})
        for (int i = 0; i < list->Count(); ++i) list->GetItem(i)->Status().Set(flOnline, Value);
}

void TNetOnlineMarking::OnlineOperation(std::int32_t N, std::int32_t& ActiveOp, bool Active, bool Follow) {
    // Operation 7 is looked up as object 10007.
    TNetTransition* t = Drawing().Transitions.FindObject(N + OperationNumberBase);
    if (!t) throw Exception(Format("No operation %d found. Please open an instance.", N));
    OnlineOperation(*t, ActiveOp, Active, Follow);
}

// An operation reached through an edge is entered with Follow false, which ends the recursion. If
// Active is set, its number goes to ActiveOp, 12 for object 10012; otherwise ActiveOp keeps its
// value.
void TNetOnlineMarking::OnlineOperation(TNetTransition& T, std::int32_t& ActiveOp, bool Active,
                                bool Follow) {
    T.Status().Set(flSignaled, Active);
    T.Status().Set(flActivePath, Active);
    if (T.PostLines.Count() > 1)
        throw Exception(Format("Too many postedges %d", T.PostLines.Count()));
    // flSignaled has just been set to Active, so the edge is evaluated with the opposite: an
    // active operation passes false, which an edge with IsInhibit false matches. The edge is
    // followed in either case because Force is true.
    if (Follow)
        OnlineEdge(PostEdge(Drawing().Edges, T, 0), ActiveOp, Active,
                   !T.Status().Get(flSignaled), true);
    else if (Active)
        ActiveOp = T.GetObjNr() - OperationNumberBase;
}

void TNetOnlineMarking::OnlineEdge(TNetEdge& E, std::int32_t& ActiveOp, bool Active, bool Value,
                           bool Force) {
    // With the value true an edge with IsInhibit true matches and one with false does not, so of
    // two unlike edges leaving a condition exactly one is taken.
    const bool kindMatches = E.IsInhibit == Value;
    // An edge is followed to clear a path marked earlier, to mark the matching way, or because the
    // caller forces it.
    const bool followed =
        (E.Status().Get(flActivePath) && !Active) || (kindMatches && Active) || Force;
    if (followed) {
        TNetObject* next = E.GetPostObject();
        if (auto* t = dynamic_cast<TNetTransition*>(next)) {
            OnlineOperation(*t, ActiveOp, Active, false);
        } else if (auto* p = dynamic_cast<TNetPlace*>(next)) {
            OnlineCondition(*p, ActiveOp, Active);
        } else if (auto* c = dynamic_cast<TNetConnector*>(next)) {
            OnlineConnector(*c, ActiveOp, kindMatches, Active && E.Status().Get(flSignaled));
        } else {
            throw Exception(Format("Unexpected class %s", next ? "TNetObject" : "nil"));
        }
    }
    // Written only after the walk, because the test for an earlier path and the connector branch
    // read the flags as they were before this call.
    E.Status().Set(flSignaled, kindMatches);
    E.Status().Set(flActivePath, Active && kindMatches);
}

// Both edges are evaluated even though one matches, so that the other loses its flags and any path
// still marked behind it is cleared when Active is false.
void TNetOnlineMarking::OnlineCondition(TNetPlace& P, std::int32_t& ActiveOp, bool Active) {
    P.Status().Set(flActivePath, Active);
    if (P.PostObjects.Count() > 2)
        throw Exception(
            Format("A Condition must have 2 PostEdges not %d", P.PostObjects.Count()));
    // A copy of a condition drawn with one post edge marks the edge it has.
    for (int i = 0; i < std::min(2, P.PostLines.Count()); ++i)
        OnlineEdge(PostEdge(Drawing().Edges, P, i), ActiveOp, Active,
                   P.Status().Get(flSignaled), false);
}

void TNetOnlineMarking::OnlineConnector(TNetConnector& C, std::int32_t& ActiveOp, bool Signalled,
                                bool Active) {
    C.Status().Set(flActivePath, Active);
    C.Status().Set(flSignaled, Signalled);
    TNetConnector* partner = Drawing().Connectors.FindObject(C.OpponentNr);
    const int count = partner ? partner->PostObjects.Count() : 0;
    if (partner) {
        partner->Status().Set(flActivePath, Active);
        partner->Status().Set(flSignaled, Signalled);
    }
    // A missing partner counts as 0 edges and ends here, so the partner can be dereferenced below.
    if (count != 1) throw Exception(Format("A Connector must have 1 PostEdges not %d", count));
    // The value arrives as Signalled and is compared with the partner's edge in turn; Force
    // carries the path on even if they differ.
    OnlineEdge(PostEdge(Drawing().Edges, *partner, 0), ActiveOp, Active, Signalled, true);
}

void TNetOnlineMarking::DoChangePlaceItem(std::int32_t ConditionId, bool Value) {
    TPlaceList& places = Drawing().Places;
    // The edges below are evaluated with Active false, so no operation number is written and this
    // only fills the parameter.
    std::int32_t dummy = 0;
    for (int i = 0; i < places.Count(); ++i) {
        // The loop does not stop at the first hit, since one condition may be drawn by several
        // places. Edges that were on the active path lose that mark until an operation is followed
        // again.
        TNetPlace& place = *places.GetItem(i);
        if (!place.GetAncestor() || place.GetAncestor()->ID() != ConditionId) continue;
        place.Status().Set(flSignaled, Value);
        // A copy of the condition drawn with one post edge has only that one.
        for (int k = 0; k < std::min(2, place.PostLines.Count()); ++k)
            OnlineEdge(PostEdge(Drawing().Edges, place, k), dummy, false, Value, false);
    }
}

void TNetOnlineMarking::StopDrawingOnPanel() {
    // Starts again from a unit square, so no area left from an earlier suspension is repainted.
    FBox.StopDrawRect = {0, 0, 1, 1};
    FBox.StopDrawing = true;
}

void TNetOnlineMarking::StartDrawingOnPanel() {
    // Has to be cleared before the handler runs, as the repaint would otherwise still find
    // painting suspended.
    FBox.StopDrawing = false;
    FRepaintRect(FBox.StopDrawRect);
}

void TNetOnlineMarking::DrawOnPanelWhileDataChanged() {
    // Nothing sets the flag again afterwards, so painting stays on after this call.
    FBox.StopDrawing = false;
    TNetDrawing& d = Drawing();
    // The edges come last and are therefore painted over the nodes.
    for (TGraphicItemList* list :
         {static_cast<TGraphicItemList*>(&d.Connectors),
          static_cast<TGraphicItemList*>(&d.Transitions), static_cast<TGraphicItemList*>(&d.Places),
          static_cast<TGraphicItemList*>(&d.Edges)})
        for (int i = 0; i < list->Count(); ++i)
            if (TNetObject& element = *list->GetItem(i); element.GetIsToRedraw())
                element.Paint(false);
}

}  // namespace zelk
