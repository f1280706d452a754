#pragma once
// The facts of STEP 7 (S7-300 and S7-400) that the other libraries ask:
// the language the code calls S7, the forms of its online presentation
// stream (with a communication processor and without) and how the live
// display reaches its controllers.

#include "shared/language_facts.h"

namespace zelk {

// The stream as the STEP 7 code sends it through a communication processor
// (software configuration 21 or 23) and without one.
extern const TStreamForm Step7StreamWithCP;
extern const TStreamForm Step7Stream;

class TStep7Facts final : public TLanguageFacts {
public:
    using TLanguageFacts::TLanguageFacts;

    const char* ShortCut() const override { return "S7"; }
    bool StepSeven() const override { return true; }
    bool SiemensStatementList() const override { return true; }
    std::int32_t TimerBits() const override { return 16; }
    const TStreamForm& StreamForm(std::int32_t softwareConfig) const override;
    TLiveLink LiveLink(std::int32_t softwareConfig) const override;
    const char* RealFormat() const override { return "%8.7f"; }
};

}  // namespace zelk
