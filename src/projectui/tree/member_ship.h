#pragma once
// The data of one project tree node: the keys of the node's configuration,
// resource and member, and its kind. The tree owns it; it is valid until the
// tree's next rebuild, so callers keep keys, never this object.

#include "shared/domain_enums.h"

#include <cstdint>

namespace zelk {

class TMemberShip {
public:
    TMemberShip(std::int32_t configurationKey, std::int32_t resourceKey, std::int32_t memberKey,
                TMemberType memberType)
        : ConfigurationKey(configurationKey), ResourceKey(resourceKey), MemberKey(memberKey),
          MemberType(memberType) {}

    // -1 for none.
    std::int32_t ConfigurationKey;
    std::int32_t ResourceKey;
    // -1 for the project root.
    std::int32_t MemberKey;
    TMemberType MemberType;
};

}  // namespace zelk
