#include "manager/workbook_reader.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zelk {

std::string NumberCellText(double value) {
    if (value == 0)
        return "0";  // also for -0
    std::array<char, 32> buffer{};
    // Shortest round-trip form; a whole number below 2^53 comes without
    // exponent and without fraction.
    const bool whole = std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value;
    const auto result = whole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                              static_cast<long long>(value))
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace zelk
