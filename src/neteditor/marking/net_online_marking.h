#pragma once
// TNetOnlineMarking: the live display on a net drawing. It colours the
// elements for online display, marks the active operation with the path
// that leads from it through the conditions to the next operation, sets the
// conditions' values, and suspends painting while a whole cycle of values is
// applied, repainting only what changed.
//
// It works on the drawing its owner holds (reached anew on every call, as the
// owner may swap in a new drawing) and on the owner's paint box; repainting
// an area goes back to the owner through the repaint handler.

#include "neteditor/elements/net_drawing.h"
#include "neteditor/surface/graph_paint_box.h"
#include "shared/io_const.h"

#include <cstdint>
#include <functional>

namespace zelk {

class TNetOnlineMarking {
public:
    // drawing gives the drawing shown; repaintRect repaints the elements over
    // a world rectangle.
    TNetOnlineMarking(std::function<TNetDrawing&()> drawing, TGraphPaintBox& box,
                      std::function<void(const TRect&)> repaintRect);
    TNetOnlineMarking(const TNetOnlineMarking&) = delete;
    TNetOnlineMarking& operator=(const TNetOnlineMarking&) = delete;

    // Painting is suspended while it lives and resumed when it goes, also
    // when a cycle ends with an error.
    class TDrawingSuspension {
    public:
        explicit TDrawingSuspension(TNetOnlineMarking& marking);
        ~TDrawingSuspension();
        TDrawingSuspension(const TDrawingSuspension&) = delete;
        TDrawingSuspension& operator=(const TDrawingSuspension&) = delete;

    private:
        TNetOnlineMarking& FMarking;
    };

    // Online colouring of every element on or off; the other flags stay.
    void SetOnline(bool Value);
    bool GetOnline() const { return FOnline; }
    // The operation with that number (Exception "No operation %d found.
    // Please open an instance." without one), marked active or inactive;
    // Follow takes its post edge on to the next operation, whose number
    // ActiveOp receives. The errors of a net that is not fit for the live
    // display (more than one post edge, a condition without two, a
    // connector's partner without one, a post line naming no edge, an edge
    // to nowhere) are Exceptions; the flags set before stay.
    void OnlineOperation(std::int32_t N, std::int32_t& ActiveOp, bool Active, bool Follow);
    void OnlineOperation(TNetTransition& T, std::int32_t& ActiveOp, bool Active, bool Follow);
    void OnlineEdge(TNetEdge& E, std::int32_t& ActiveOp, bool Active, bool Value, bool Force);
    void OnlineCondition(TNetPlace& P, std::int32_t& ActiveOp, bool Active);
    void OnlineConnector(TNetConnector& C, std::int32_t& ActiveOp, bool Signalled, bool Active);
    // The condition's value on every place standing for it, its two post
    // edges evaluated anew.
    void DoChangePlaceItem(std::int32_t ConditionId, bool Value);
    // Painting of the drawing suspended, and resumed with the drawing
    // repainted.
    void StopDrawingOnPanel();
    void StartDrawingOnPanel();
    // Repaints only the elements whose flags changed since last painted.
    void DrawOnPanelWhileDataChanged();

private:
    TNetDrawing& Drawing() const { return FDrawing(); }

    std::function<TNetDrawing&()> FDrawing;
    TGraphPaintBox& FBox;
    std::function<void(const TRect&)> FRepaintRect;
    bool FOnline = false;
};

}  // namespace zelk
