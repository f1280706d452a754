/*
 * Converts lengths between the user's unit and device dots, with a separate resolution for each
 * axis. The margin methods work out the unprintable border in dots and pass it through the
 * ScaleVal methods, so they follow the current Scaling and Params.
 */
#include "neteditor/printing/xprint_units.h"

namespace zelk {

std::int32_t UnitsPerInch(TScaling scaling) {
    switch (scaling) {
        case pscMil: return 1000;
        case pscMetric10: return 254;
        case pscMetric100: return 2540;
        case pscDot: break;
    }
    return 1;
}

std::int32_t TXUnits::DotValX(std::int32_t v) const {
    if (Scaling == pscDot || UnitsPerInch() == 0) return v;
    // The product is taken in 64 bits so that it cannot overflow before the division, which drops
    // the fraction: at 300 dpi, 1000 mils give 300 dots and 5 mils give 1.
    return static_cast<std::int32_t>(std::int64_t{v} * Params.DpiX / UnitsPerInch());
}
std::int32_t TXUnits::DotValY(std::int32_t v) const {
    if (Scaling == pscDot || UnitsPerInch() == 0) return v;
    return static_cast<std::int32_t>(std::int64_t{v} * Params.DpiY / UnitsPerInch());
}
std::int32_t TXUnits::ScaleValX(std::int32_t v) const {
    if (Scaling == pscDot || Params.DpiX == 0) return v;
    return static_cast<std::int32_t>(std::int64_t{v} * UnitsPerInch() / Params.DpiX);
}
std::int32_t TXUnits::ScaleValY(std::int32_t v) const {
    if (Scaling == pscDot || Params.DpiY == 0) return v;
    return static_cast<std::int32_t>(std::int64_t{v} * UnitsPerInch() / Params.DpiY);
}

std::int32_t TXUnits::GetMinMarginLeft() const { return ScaleValX(Params.OffsetX); }
std::int32_t TXUnits::GetMinMarginTop() const { return ScaleValY(Params.OffsetY); }
std::int32_t TXUnits::GetMinMarginRight() const {
    // What the printable width and the left offset leave of the paper: 2550 - 2400 - 75 = 75 dots,
    // which is 250 mils at 300 dpi.
    return ScaleValX(Params.PhysicalWidth - Params.PrintableWidth - Params.OffsetX);
}
std::int32_t TXUnits::GetMinMarginBottom() const {
    return ScaleValY(Params.PhysicalHeight - Params.PrintableHeight - Params.OffsetY);
}

}  // namespace zelk
