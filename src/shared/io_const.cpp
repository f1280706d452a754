/*
 * Turns texts into enum values by their position in the text tables, and limits integers to a
 * range.
 */
#include "shared/io_const.h"

namespace zelk {

namespace {

template <class E, std::size_t N>
E TextToValue(const std::array<const char*, N>& texts, const std::string& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == texts[i]) return static_cast<E>(i);
    // An index is cast straight to the enum, so each table must keep its enum's order and end with
    // the no-match value.
    return static_cast<E>(N - 1);
}

}  // namespace

TFieldTypes Str2FieldTypes(const std::string& text) {
    return TextToValue<TFieldTypes>(StrFieldTypes, text);
}

TGraphicNodeType Str2GraphicNodeType(const std::string& text) {
    return TextToValue<TGraphicNodeType>(StrGraphicNodeType, text);
}

TStructureType Str2StructureType(const std::string& text) {
    return TextToValue<TStructureType>(StrStructureType, text);
}

std::int32_t ValueBetween(std::int32_t low, std::int32_t high, std::int32_t value) {
    // Tested first, so high wins if the bounds cross: low 10, high 3, value 5 gives 3.
    if (value > high) return high;
    return value > low ? value : low;
}

}  // namespace zelk
