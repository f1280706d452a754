// The hit tests: pixel points probed with an element's size, world
// rectangles and points asked of the element lists.

#include "neteditor/tools/net_hit_tests.h"

#include <algorithm>
#include <cstdint>

namespace zelk {

namespace {

// The size is copied from the element at the time of the hit, so callers such as PaintBlackBox can
// size a box from the hit alone.
TIsNetObject HitOf(TEditSelection kind, int index, const TNetObject& element) {
    return {kind, index, element.GetWidth(), element.GetHeight()};
}

// The first element of the list meeting the world rectangle.
TIsNetObject FirstIn(const TGraphicItemList& list, TEditSelection kind, const TRect& rect) {
    const int index = list.IsAssigned(rect);
    // A negative index is the list's answer for no match and must be caught before GetItem.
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

void TNetHitTests::IsPosition(const TPoint& Point, int Index, TIsNetObject& Hit) const {
    Hit = FirstAt(Drawing().Places, esPlaceDetect, Point, Index);
}

void TNetHitTests::IsTransition(const TPoint& Point, int Index, TIsNetObject& Hit) const {
    Hit = FirstAt(Drawing().Transitions, esTransitionDetect, Point, Index);
}

void TNetHitTests::IsConnector(const TPoint& Point, int Index, TIsNetObject& Hit) const {
    Hit = FirstAt(Drawing().Connectors, esConnectorDetect, Point, Index);
}

// Works on a rectangle through the list, whereas HitAt finds edges by the exact point through
// IsNextEdge.
void TNetHitTests::IsEdge(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Edges, esEdgeDetect, Rect);
}

void TNetHitTests::IsPosition(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Places, esPlaceDetect, Rect);
}

void TNetHitTests::IsTransition(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Transitions, esTransitionDetect, Rect);
}

void TNetHitTests::IsConnector(const TRect& Rect, TIsNetObject& Hit) const {
    Hit = FirstIn(Drawing().Connectors, esConnectorDetect, Rect);
}

// Tries the kinds in a fixed order, so a place wins over a transition, then come connector, text
// field and edge. Each test overwrites Hit, which is why the next one runs only while nothing has
// been found.
void TNetHitTests::HitAt(std::int32_t X, std::int32_t Y, TIsNetObject& Hit,
                      const TNetObject* Element) {
    TRect probe;
    FView.RectInWorld(X, Y, probe, Element);
    IsPosition(probe, Hit);
    if (Hit.Kind == esNothing) IsTransition(probe, Hit);
    if (Hit.Kind == esNothing) IsConnector(probe, Hit);
    if (Hit.Kind == esNothing) IsTextField(probe, Hit);
    // Takes the pixel point and not the probe, since IsNextEdge converts to world units itself and
    // an edge has to be met at the point.
    if (Hit.Kind == esNothing) Hit = IsNextEdge(X, Y, 0);
    // Own body and own text both resolve to Element, so either becomes NoObject, and the search is
    // not resumed behind it. An edge hit resolves to null and therefore stays.
    if (Element && HitElement(Hit) == Element) Hit = NoObject;
}

void TNetHitTests::IsAssigned(std::int32_t X, std::int32_t Y, TIsNetObject& Hit) {
    HitAt(X, Y, Hit, nullptr);
}

void TNetHitTests::IsAssigned(std::int32_t X, std::int32_t Y, TIsNetObject& Hit,
                           TNetObject* Element) {
    // With a null Element, Hit keeps whatever it held, so callers must pass one that is already
    // initialised.
    if (Element) HitAt(X, Y, Hit, Element);
}

void TNetHitTests::IsTextField(const TRect& Rect, TIsNetObject& Hit) {
    Hit = NoObject;
    for (TGraphicItemList* list : {static_cast<TGraphicItemList*>(&Drawing().Places),
                                   static_cast<TGraphicItemList*>(&Drawing().Connectors),
                                   static_cast<TGraphicItemList*>(&Drawing().Transitions)}) {
        for (int i = 0; i < list->Count(); ++i) {
            TNetObject& element = *list->GetItem(i);
            if (element.IsMyText(Rect)) {
                // Index carries the element's number here, not its list position as in the other
                // hits: a place at position 2 with number 17 gives 17. HitElement relies on this.
                Hit = HitOf(esTextFieldDetect, element.GetObjNr(), element);
                return;
            }
        }
    }
}

TIsNetObject TNetHitTests::IsNextEdge(std::int32_t X, std::int32_t Y, int Start) const {
    const TGraphPaintBox& box = FView.Panel().PaintBox;
    const std::int32_t x = box.XLogic2World(X), y = box.YLogic2World(Y);
    // A negative Start counts as 0 and one past the end finds nothing. Passing the last hit's
    // Index + 1 goes on to the next edge under the same point.
    for (int i = std::max(Start, 0); i < Drawing().Edges.Count(); ++i) {
        const TNetEdge& edge = *Drawing().Edges.GetItem(i);
        if (edge.PointOnKante(x, y)) return HitOf(esEdgeDetect, i, edge);
    }
    return NoObject;
}

TNetObject* TNetHitTests::HitElement(const TIsNetObject& Hit) const {
    // The kind decides how Index is read, so a hit must not be resolved after its list has
    // changed: a position may then name another element or none.
    switch (Hit.Kind) {
        case esPlaceDetect: return Drawing().Places.GetItem(Hit.Index);
        case esTransitionDetect: return Drawing().Transitions.GetItem(Hit.Index);
        case esConnectorDetect: return Drawing().Connectors.GetItem(Hit.Index);
        // Looks the number up in the same order in which IsTextField searches, giving null when no
        // list knows it.
        case esTextFieldDetect:
            if (TNetObject* place = Drawing().Places.FindObject(Hit.Index)) return place;
            if (TNetObject* connector = Drawing().Connectors.FindObject(Hit.Index))
                return connector;
            return Drawing().Transitions.FindObject(Hit.Index);
        // Edges and empty hits have no element here, so callers must be ready for null.
        default: return nullptr;
    }
}

}  // namespace zelk
