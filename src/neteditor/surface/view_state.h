#pragma once
// The two coordinate systems of a drawing. World coordinates are the integer
// positions of the net as stored (independent of zoom and scrolling); view
// coordinates are the pixels of one paint box, after zoom and scrolling.
// Every paint box holds its own view state, so zooming or scrolling one
// window never moves the drawing or the hit tests of another.

#include "shared/canvas.h"

#include <cstdint>

namespace zelk {

// Hit tolerance of edges, in world units.
inline constexpr std::int32_t Q = 3;

// Round to the nearest integer, halves to the even neighbour, kept within the
// 32-bit range.
std::int32_t RoundHalfEven(double v);

class TViewState {
public:
    // View units per world unit.
    double Zoom = 1.0;
    // World position of the left and top edge of the view (scroll offset).
    std::int32_t CoordX = 0;
    std::int32_t CoordY = 0;
    // Element texts are painted only while it is true.
    bool gcShowText = true;
    // Painting suspended, and the region kept while it is.
    bool StopDrawing = false;
    TRect StopDrawRect;

    // Round(v * Zoom), halves to the even neighbour.
    std::int32_t InZoom(double v) const;
    // Round(v / Zoom), halves to even; 0 while Zoom is not positive.
    std::int32_t ZoomSplit(double v) const;
    std::int32_t XLogic2World(std::int32_t x) const {
        return RoundHalfEven(static_cast<double>(ZoomSplit(x)) + CoordX);
    }
    std::int32_t YLogic2World(std::int32_t y) const {
        return RoundHalfEven(static_cast<double>(ZoomSplit(y)) + CoordY);
    }
    std::int32_t XWorld2Logic(std::int32_t x) const {
        return InZoom(static_cast<double>(x) - CoordX);
    }
    std::int32_t YWorld2Logic(std::int32_t y) const {
        return InZoom(static_cast<double>(y) - CoordY);
    }
};

}  // namespace zelk
