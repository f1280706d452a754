#pragma once
// The facts of S7-200 that the other libraries ask: a Siemens statement
// list, but not what the code calls S7 (no data blocks, no S5TIME); its
// controllers are shown live through the stream without a header.

#include "shared/language_facts.h"

namespace zelk {

class TS7_200Facts final : public TLanguageFacts {
public:
    using TLanguageFacts::TLanguageFacts;

    const char* ShortCut() const override { return "S7_2"; }
    bool SiemensStatementList() const override { return true; }
    std::int32_t TimerBits() const override { return 16; }
    TLiveLink LiveLink(std::int32_t) const override { return TLiveLink::Stream; }
    const char* RealFormat() const override { return "%8.7f"; }
};

}  // namespace zelk
