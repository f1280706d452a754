#pragma once
// The online display state of a drawn element: online, signalled, on the
// active path; and the state it was last painted in, so that a cycle of the
// live display repaints only the elements whose state changed.

#include "shared/enum_set.h"

#include <cstdint>

namespace zelk {

enum TFlags4DrawingType : std::uint8_t { flOnline, flSignaled, flActivePath };
using TFlags4DrawingTypes = EnumSet<TFlags4DrawingType, 4>;

class TDrawingStatus {
public:
    bool Get(TFlags4DrawingType flag) const { return FFlags.Contains(flag); }
    void Set(TFlags4DrawingType flag, bool on) {
        if (on) FFlags.Include(flag);
        else FFlags.Exclude(flag);
    }
    // Notes the state as painted.
    void MakeSnapshot() { FSnapshot = FFlags; }
    // The state differs from the one last painted.
    bool Changed() const { return !(FFlags == FSnapshot); }

private:
    TFlags4DrawingTypes FFlags;
    TFlags4DrawingTypes FSnapshot;
};

}  // namespace zelk
