#pragma once
// TNetTransitionRef: what the net model needs to know of a transition drawn
// by the net editor panel: the ID of the interface field it carries and its
// object number (10000 + the operation number in a PRAP net). The drawn
// transition class implements it; the net model never creates or frees one.

#include <cstdint>

namespace zelk {

class TNetTransitionRef {
public:
    virtual ~TNetTransitionRef() = default;
    // ID of the interface field the transition carries.
    virtual std::int32_t GetFieldID() const = 0;
    // The drawn element's object number.
    virtual std::int32_t GetObjNr() const = 0;
};

}  // namespace zelk
