#pragma once
// The units of the printer component: the user's unit (device dots,
// thousandths of an inch, tenths or hundredths of a millimetre), what the
// driver tells of the current printer in dots, and the conversion between
// the two, with the unprintable border as the least margins in the user's
// unit.

#include <cstdint>

namespace zelk {

enum TScaling : std::uint8_t { pscDot, pscMil, pscMetric10, pscMetric100 };

// Units per inch of a scaling (pscDot: 1, values are not converted).
std::int32_t UnitsPerInch(TScaling scaling);

// What the driver tells of the current printer, in device dots.
struct TXDeviceParams {
    std::int32_t DpiX = 300;
    std::int32_t DpiY = 300;
    std::int32_t PhysicalWidth = 0;
    std::int32_t PhysicalHeight = 0;
    std::int32_t PrintableWidth = 0;
    std::int32_t PrintableHeight = 0;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
};

// A value in the user's unit and in dots, for the scaling and the
// printer's resolution; pscDot (or a resolution of 0) leaves values as they
// are.
class TXUnits {
public:
    TScaling Scaling = pscDot;
    TXDeviceParams Params;

    std::int32_t UnitsPerInch() const { return zelk::UnitsPerInch(Scaling); }
    // From the user's unit into dots.
    std::int32_t DotValX(std::int32_t v) const;
    std::int32_t DotValY(std::int32_t v) const;
    // From dots into the user's unit.
    std::int32_t ScaleValX(std::int32_t v) const;
    std::int32_t ScaleValY(std::int32_t v) const;
    // The unprintable border of the paper, in the user's unit.
    std::int32_t GetMinMarginLeft() const;
    std::int32_t GetMinMarginTop() const;
    std::int32_t GetMinMarginRight() const;
    std::int32_t GetMinMarginBottom() const;
};

}  // namespace zelk
