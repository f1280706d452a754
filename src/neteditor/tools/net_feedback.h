#pragma once
// TNetFeedback: the editing feedback over the drawing, and the text fields
// of the elements. The rubber line, the selection boxes (free or occupied),
// the text move box and the rubber rectangle are overlay shapes of the
// paint box in their own colours with a not-xor pen: drawing one a second
// time at the same place takes it away again. It reads and marks the edit
// state (the mode, the mouse points, which shapes are drawn) and asks the
// hit tests what lies under a box.

#include "neteditor/document/net_document.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/surface/edit_state.h"
#include "neteditor/surface/graph_paint_box.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/tools/net_hit_tests.h"
#include "shared/canvas.h"
#include "shared/io_const.h"

#include <cstdint>

namespace zelk {

// The colours of the editing feedback.
inline constexpr TColor RubberLineBrushColor = RGB(255, 255, 255);
inline constexpr TColor RubberLinePenColor = RGB(0, 0, 0);
inline constexpr TColor FreeBoxBrushColor = RGB(222, 222, 222);
inline constexpr TColor FreeBoxPenColor = RGB(255, 0, 0);
inline constexpr TColor OccupiedBoxBrushColor = RGB(255, 222, 222);
inline constexpr TColor OccupiedBoxPenColor = RGB(0, 0, 0);
inline constexpr TColor MoveBoxBrushColor = RGB(222, 222, 222);
inline constexpr TColor MoveBoxPenColor = RGB(0, 222, 0);

class TNetFeedback {
public:
    TNetFeedback(TNetDocument& document, TGraphPaintBox& paintBox, TPanelEditState& state,
                 TNetHitTests& hits)
        : FDocument(document), FPaintBox(paintBox), FState(state), FHits(hits) {}
    TNetFeedback(const TNetFeedback&) = delete;
    TNetFeedback& operator=(const TNetFeedback&) = delete;

    // --- Feedback shapes (pixel points of the paint box) ---
    // The rubber line between two pixel points; nothing when a coordinate
    // is -1.
    void MakeLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    // The selection box of the element(s) being moved, at the pixel point
    // (less the grab offset), while moving objects or text fields or a
    // selection: BoxFree, or BoxOccupied where a place or transition not
    // taking part lies under a box. A box reaching left of or above the
    // world origin counts as occupied and is not drawn.
    int PaintBlackBox(std::int32_t X, std::int32_t Y);
    // The selection rectangle of moving a selection; false in other modes.
    bool PaintBlackBox(const TRect& Rect);
    // The move box of the text field of the element with that number;
    // nothing when X or Y is -1.
    void PaintMoveBox(std::int32_t X, std::int32_t Y, std::int32_t Number);
    // The rubber rectangle from the mouse-down point to the pixel point while
    // the mask is drawn (second colours with Highlight); gives whether it is
    // drawn now. False and nothing drawn in other modes or at -1.
    bool PaintMaskRectangle(std::int32_t X, std::int32_t Y, bool Highlight);
    // Takes every feedback shape off the paint box.
    void RemoveShapes();

    // --- Text fields ---
    // The pixel rectangle of the text field of the element with that number
    // (place, then connector, then transition); empty when none.
    void DeliverTextRect(std::int32_t Number, TRect& Rect);
    // Paints only the text of the element with that number; Highlighted
    // paints it in its erase colours.
    void PaintText(std::int32_t Number, bool Highlighted);
    // Moves the text of the element with that number by DX, DY pixels.
    void ChangeRelatives(std::int32_t Number, std::int32_t DX, std::int32_t DY);

private:
    // One feedback rectangle or line, drawn or taken away.
    void ToggleShape(TOverlayKind kind, const TRect& bounds, TColor penColor, TPenStyle style,
                     TColor brushColor);
    // One selection box around the pixel centre; BoxFree or BoxOccupied.
    int PaintOneBox(std::int32_t cx, std::int32_t cy, std::int32_t halfWidth,
                    std::int32_t halfHeight, const TIsNetObject& target, const TNetObject* moved);
    // The place, connector and transition with that number, in this order
    // (none of them: null).
    template <class F>
    void ForTextOwners(std::int32_t number, F action);
    TNetDrawing& Drawing() { return FDocument.Drawing(); }

    TNetDocument& FDocument;
    TGraphPaintBox& FPaintBox;
    TPanelEditState& FState;
    TNetHitTests& FHits;
};

}  // namespace zelk
