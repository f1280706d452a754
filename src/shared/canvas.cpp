/*
 * Does the rectangle arithmetic on half-open edges and builds the canvas's line and pixel-list
 * drawing on the primitives a concrete canvas supplies.
 */
#include "shared/canvas.h"

#include <algorithm>

namespace zelk {

bool IsRectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

bool IntersectRect(const TRect& a, const TRect& b) {
    const TRect i{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    // Touching edges share no pixel: spans 0 to 10 and 10 to 20 give Left 10 and Right 10, which
    // is empty.
    return !IsRectEmpty(i);
}

bool PtInRect(const TRect& r, const TPoint& p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

TRect NormalizeRect(const TRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

TRect InflateRect(const TRect& r, std::int32_t dx, std::int32_t dy) {
    return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

TRect UnionRect(const TRect& a, const TRect& b) {
    // An empty rectangle's coordinates would otherwise stretch the result.
    if (IsRectEmpty(a)) return b;
    if (IsRectEmpty(b)) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

void TCanvas::SetPixels(const std::vector<TPoint>& points, TColor color) {
    for (const TPoint& p : points) SetPixel(p.X, p.Y, color);
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
    const TPoint to{x, y};
    DrawLine(FPenPos, to);
    // Moved only after drawing, which needs the old point as its start.
    FPenPos = to;
}

}  // namespace zelk
