#include "shared/global_settings.h"

namespace zelk {

namespace {

// Two's complement wrap to 32 bits, as the printing code's integer arithmetic.
std::int32_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return Wrap32(static_cast<std::int64_t>(a) * b);
}

// Truncating division; a zero divisor gives 0 instead of stopping the program.
std::int32_t Div32(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    return Wrap32(static_cast<std::int64_t>(a) / b);
}

std::int32_t MetricInDots(std::int32_t m, std::int32_t resolution) {
    const TGlobalSettings& g = Globals();
    return Div32(Mul32(Div32(Mul32(m, g.Inch), g.Divider), resolution), g.Divider);
}

}  // namespace

TGlobalSettings& Globals() {
    static TGlobalSettings settings;
    return settings;
}

std::int32_t XDotsInMetric(std::int32_t d) { return Div32(Mul32(d, 7200), Globals().XResolution); }

std::int32_t YDotsInMetric(std::int32_t d) { return Div32(Mul32(d, 7200), Globals().YResolution); }

std::int32_t XMetricInDots(std::int32_t m) { return MetricInDots(m, Globals().XResolution); }

std::int32_t YMetricInDots(std::int32_t m) { return MetricInDots(m, Globals().YResolution); }

}  // namespace zelk
