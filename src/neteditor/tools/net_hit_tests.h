#pragma once
// TNetHitTests: what of the drawing lies at a point or in a rectangle. Pixel
// points of the paint box are probed with the view's element size (or the
// size of an element being moved); world rectangles and points ask the
// element lists. A hit is a record (TIsNetObject): the kind, the list index
// (a text field: its owner's number) and the element's size.

#include "neteditor/document/net_document.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/surface/edit_state.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/view/net_view.h"
#include "shared/canvas.h"

#include <cstdint>

namespace zelk {

class TNetHitTests {
public:
    TNetHitTests(TNetDocument& document, TNetView& view) : FDocument(document), FView(view) {}
    TNetHitTests(const TNetHitTests&) = delete;
    TNetHitTests& operator=(const TNetHitTests&) = delete;

    // --- Pixel points of the paint box ---
    // The first of places, transitions, connectors, text fields and edges
    // found at the point; NoObject when none.
    void IsAssigned(std::int32_t X, std::int32_t Y, TIsNetObject& Hit);
    // The same, probed with the element's size, reporting none when it finds
    // that very element; nothing at all without an element.
    void IsAssigned(std::int32_t X, std::int32_t Y, TIsNetObject& Hit, TNetObject* Element);
    // The first edge from list index Start on that passes the pixel point.
    TIsNetObject IsNextEdge(std::int32_t X, std::int32_t Y, int Start) const;

    // --- World rectangles and points ---
    // The first place, transition or connector meeting the world rectangle;
    // NoObject when none.
    void IsPosition(const TRect& Rect, TIsNetObject& Hit) const;
    void IsTransition(const TRect& Rect, TIsNetObject& Hit) const;
    void IsConnector(const TRect& Rect, TIsNetObject& Hit) const;
    // The place, transition or connector at the world point (the list's
    // own test); with Index other than -1 only that element counts.
    void IsPosition(const TPoint& Point, int Index, TIsNetObject& Hit) const;
    void IsTransition(const TPoint& Point, int Index, TIsNetObject& Hit) const;
    void IsConnector(const TPoint& Point, int Index, TIsNetObject& Hit) const;
    // The first edge meeting the world rectangle; NoObject when none.
    void IsEdge(const TRect& Rect, TIsNetObject& Hit) const;
    // The first text field (of places, connectors, transitions) meeting the
    // world rectangle; NoObject when none.
    void IsTextField(const TRect& Rect, TIsNetObject& Hit);

    // The place, transition or connector of a hit record (a text field: its
    // owner); null for edges and none.
    TNetObject* HitElement(const TIsNetObject& Hit) const;

private:
    // The hit test, probed with the element's size when there is one, which
    // is then never reported itself.
    void HitAt(std::int32_t X, std::int32_t Y, TIsNetObject& Hit, const TNetObject* Element);
    TNetDrawing& Drawing() { return FDocument.Drawing(); }
    const TNetDrawing& Drawing() const { return FDocument.Drawing(); }

    TNetDocument& FDocument;
    TNetView& FView;
};

}  // namespace zelk
