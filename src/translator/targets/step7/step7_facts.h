#pragma once
// The facts of STEP 7 (S7-300 and S7-400) that the other libraries ask:
// the language the code calls S7, its block numbers, its processors, the
// forms of its online presentation stream (with a communication processor
// and without), how the live display reaches its controllers and what its
// windows offer.

#include "shared/domain_enums.h"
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
    const char* const* AddressAreas() const override;
    TBlockNumbering BlockNumbering() const override { return TBlockNumbering::Step7Blocks; }
    bool ProcessorOfFamily(const std::string& processor) const override;
    bool WritesOnlinePresentation() const override { return true; }
    TOptionsGroup OptionsGroup() const override { return TOptionsGroup::Siemens; }
    const char* OptionsText() const override;
    const char* ChangeQuestionTo() const override;
    TDerivedTypes DerivedTypes() const override { return TDerivedTypes::WithoutEnum; }
    TDataType LastOfferedDataType() const override { return dtPointer; }
    TStorageType TimerUsage(bool addressGiven) const override {
        return addressGiven ? ioAddrMem : ioIn;
    }
    std::optional<bool> PlaceHolderDefault() const override { return false; }
    std::optional<bool> BuildPlaceHolder() const override { return false; }
};

}  // namespace zelk
