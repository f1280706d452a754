#pragma once
// The facts of C and C++ that the other libraries ask: the forms of the
// online presentation stream the generated code sends (the writer in
// c_cpp_stream.cpp lays the blocks out by the same forms the live link
// reads), that the live display reads it and what the windows offer.

#include "shared/domain_enums.h"
#include "shared/language_facts.h"

namespace zelk {

extern const TStreamForm CppStream;
extern const TStreamForm CStream;

class TCCppFacts final : public TLanguageFacts {
public:
    using TLanguageFacts::TLanguageFacts;

    const char* ShortCut() const override;
    const TStreamForm& StreamForm(std::int32_t) const override;
    TLiveLink LiveLink(std::int32_t) const override { return TLiveLink::Stream; }
    const char* RealFormat() const override { return "%f"; }
    bool CCode() const override { return true; }
    bool ProcessorPlaceholderAccepted() const override { return true; }
    bool WritesOnlinePresentation() const override { return true; }
    TOptionsGroup OptionsGroup() const override { return TOptionsGroup::OtherStandard; }
    const char* OptionsText() const override;
    TDerivedTypes DerivedTypes() const override { return TDerivedTypes::WithEnum; }
    bool StringStructureTypes() const override { return true; }
    TDataType LastOfferedDataType() const override { return dtRF_Trig; }
    TStorageType TimerUsage(bool) const override { return ioLocalStatic; }
    std::optional<bool> PlaceHolderDefault() const override { return false; }
    std::optional<bool> BuildPlaceHolder() const override { return false; }
    bool S5TimeToPointerLiterals() const override { return true; }
};

}  // namespace zelk
