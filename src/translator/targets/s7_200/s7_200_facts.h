#pragma once
// The facts of S7-200 that the other libraries ask: a Siemens statement
// list, but not what the code calls S7 (no data blocks, no S5TIME): its
// members are numbered subroutines, its resource's text leads the source,
// its controllers are shown live through the stream without a header.

#include "shared/domain_enums.h"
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
    bool Incomplete() const override { return true; }
    TBlockNumbering BlockNumbering() const override { return TBlockNumbering::Subroutines; }
    bool ProcessorOfFamily(const std::string& processor) const override;
    bool ProcessorInDefinitions() const override { return true; }
    bool ResourceTextFirst() const override { return true; }
    TOptionsGroup OptionsGroup() const override { return TOptionsGroup::Siemens; }
    const char* OptionsText() const override { return "STEP 7 (S200)"; }
    TDataType LastOfferedDataType() const override { return dtRF_Trig; }
    TStorageType TimerUsage(bool) const override { return ioAddrMem; }
    std::optional<bool> PlaceHolderDefault() const override { return false; }
    std::optional<bool> BuildPlaceHolder() const override { return false; }
    bool S5TimeToPointerLiterals() const override { return true; }
};

}  // namespace zelk
