#pragma once
// A name with the key of its row, as the member and variable stores list
// them.

#include <cstdint>
#include <string>

namespace zelk {

struct TKeyedName {
    std::string Name;
    std::int32_t Key = -1;
    bool operator==(const TKeyedName&) const = default;
};

}  // namespace zelk
