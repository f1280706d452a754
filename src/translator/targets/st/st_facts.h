/*
 * Answers questions about a Structured Text target through virtual methods, nearly all of them
 * returning a constant. The plain language gives the answers, and the two variants derive from it
 * and override those that differ. A changed answer in the base therefore reaches a variant too,
 * unless that variant overrides it. The classes add no fields and the methods are const, so
 * nothing here depends on an order of calls.
 */
#pragma once
// The facts of the Structured Text languages that the other libraries ask.
// Plain IEC 61131-3 Structured Text answers in TStFacts; Phoenix (whose code
// Phoenix Contact's tool loads) and B&R differ from it where their tools do:
// B&R types no literals, sends no stream and is not shown live.

#include "shared/domain_enums.h"
#include "shared/language_facts.h"

namespace zelk {

extern const TStreamForm StructuredTextStream;

class TStFacts : public TLanguageFacts {
public:
    using TLanguageFacts::TLanguageFacts;

    const char* ShortCut() const override { return "ST"; }
    bool StructuredText() const override { return true; }
    bool TypedLiterals() const override { return true; }
    bool ArrayElementsAsVariables() const override { return true; }
    std::int32_t TimerBits() const override { return 32; }
    // The argument is ignored, and the result refers to one shared object, with no ownership
    // passed on.
    const TStreamForm& StreamForm(std::int32_t) const override { return StructuredTextStream; }
    TLiveLink LiveLink(std::int32_t) const override { return TLiveLink::Stream; }
    // As a printf format this gives seven digits behind the point: 1.5 becomes 1.5000000. That is
    // nine characters already, so the minimum width of 8 adds no blanks to a finite number.
    const char* RealFormat() const override { return "%8.7f"; }
    const char* const* AddressAreas() const override;
    bool ProcessorPlaceholderAccepted() const override { return true; }
    bool ConfigurationStoredWhole() const override { return true; }
    bool WritesOnlinePresentation() const override { return true; }
    TOptionsGroup OptionsGroup() const override { return TOptionsGroup::Iec61131; }
    const char* OptionsText() const override { return "Structured Text"; }
    TDerivedTypes DerivedTypes() const override { return TDerivedTypes::WithEnum; }
    bool StringStructureTypes() const override { return true; }
    TDataType LastOfferedDataType() const override { return dtRF_Trig; }
    TStorageType TimerUsage(bool) const override { return ioLocalStatic; }
    // False is an answer here and differs from std::nullopt, which the B&R variant returns.
    // Testing the optional itself would take this false for true, so its value has to be read.
    std::optional<bool> PlaceHolderDefault() const override { return false; }
    std::optional<bool> BuildPlaceHolder() const override { return false; }
    bool S5TimeToPointerLiterals() const override { return true; }
};

class TStPhoenixFacts final : public TStFacts {
public:
    using TStFacts::TStFacts;

    const char* ShortCut() const override { return "ST-Phoenix"; }
    bool PhoenixTool() const override { return true; }
    bool ProcessorOfFamily(const std::string& processor) const override;
    bool ProcessorInDefinitions() const override { return true; }
    bool ConfigurationStoredWhole() const override { return false; }
    const char* OptionsText() const override { return "ST-PhoenixContact"; }
    TDerivedTypes DerivedTypes() const override { return TDerivedTypes::WithoutEnum; }
    bool FirstRunAsInput() const override { return true; }
    bool StaticHelperVariables() const override { return true; }
    std::optional<bool> PlaceHolderDefault() const override { return true; }
    std::optional<bool> BuildPlaceHolder() const override { return true; }
    bool S5TimeToPointerLiterals() const override { return false; }
};

class TStBuRFacts final : public TStFacts {
public:
    using TStFacts::TStFacts;

    const char* ShortCut() const override { return "ST-BuR"; }
    bool TypedLiterals() const override { return false; }
    bool ArrayElementsAsVariables() const override { return false; }
    // Not a width: -1 has to be told apart before the result is used as a number of bits.
    std::int32_t TimerBits() const override { return -1; }
    const TStreamForm& StreamForm(std::int32_t) const override { return StreamWithoutHeader; }
    TLiveLink LiveLink(std::int32_t) const override { return TLiveLink::None; }
    // A null pointer instead of a format, to be tested before it reaches a printf-like call.
    const char* RealFormat() const override { return nullptr; }
    const char* const* AddressAreas() const override { return nullptr; }
    bool ProcessorInDefinitions() const override { return true; }
    bool ProcessorPlaceholderAccepted() const override { return false; }
    bool ConfigurationStoredWhole() const override { return false; }
    bool WritesOnlinePresentation() const override { return false; }
    TOptionsGroup OptionsGroup() const override { return TOptionsGroup::None; }
    // Empty but not null, so a std::string can be built from it.
    const char* OptionsText() const override { return ""; }
    TDerivedTypes DerivedTypes() const override { return TDerivedTypes::None; }
    bool StringStructureTypes() const override { return false; }
    bool FirstRunAsInput() const override { return true; }
    std::optional<bool> PlaceHolderDefault() const override { return std::nullopt; }
    // Set independently of PlaceHolderDefault, which gives no answer for this language.
    std::optional<bool> BuildPlaceHolder() const override { return true; }
};

}  // namespace zelk
