/*
 * Converts distances between world and view units by multiplying or dividing by Zoom and rounding
 * to 32-bit integers.
 */
#include "neteditor/surface/view_state.h"

#include <cmath>
#include <limits>

namespace zelk {

std::int32_t RoundHalfEven(double v) {
    const double r = std::nearbyint(v);
    if (std::isnan(r)) return 0;
    // Clamping has to come before the cast, because converting a double outside the 32-bit range
    // is undefined.
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::int32_t TViewState::InZoom(double v) const { return RoundHalfEven(v * Zoom); }

std::int32_t TViewState::ZoomSplit(double v) const {
    return Zoom > 0 ? RoundHalfEven(v / Zoom) : 0;
}

}  // namespace zelk
