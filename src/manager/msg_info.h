#pragma once
// What an entry of the main window's message list carries besides its
// text: the kind of the message and its code (-1 for messages that arrive
// through events; the help on a message and the project check's details
// read it), and whether it is a finding of the net being edited (those of
// a new conversion or check of the net replace them).

#include "shared/domain_enums.h"

#include <cstdint>

namespace zelk {

struct TMsgInfo {
    TProjectMsgFlags Kind = flInfo;
    std::int32_t Code = -1;
    bool NetFinding = false;
    bool operator==(const TMsgInfo&) const = default;
};

// The most entries the message list holds; a new one beyond it drops the
// oldest.
inline constexpr int MaxMessageCount = 1000;

}  // namespace zelk
