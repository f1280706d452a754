#pragma once
// What a target language is, asked by every library that must treat the
// languages apart: what the language calls S7, how it types literals, how
// wide its timers are, the form of its online presentation stream, how the
// live display reaches a controller of it. Each target keeps its facts in
// its own folder of the translator (translator/targets/<target>/) and the
// language switch registers them here, so the libraries below the translator
// ask them through this face without knowing the targets, and nobody else
// tells the languages apart by name.
//
// A language without a registered target answers with the defaults below:
// none of the families, no stream header, nothing to show live. The
// languages themselves are named here too (domain_enums.h hands them on).

#include "shared/stream_layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zelk {

// The languages a resource is built in, as stored.
enum TLanguage : std::uint8_t {
    spr_none_Language, Lng_S5_135U_155U, Lng_S5_90U_115U, Lng_S7_200, Lng_S7_300, Lng_S7_400,
    Lng_DOLOG_AKF, Lng_MELSEC, Lng_Instruction_List, Lng_Structured_Text, Lng_ST_Phoenix,
    Lng_ST_BuR, Lng_Concept, Lng_Cpp, Lng_C
};

// The text of Lng_ST_BuR really reads "IEC 61131-1"; it is a stored value.
inline constexpr std::array<const char*, Lng_C + 1> strLanguage = {
    "None Language", "S5-135U,S5-155U", "S5-90U bis S5-115U", "S7-200", "S7-300", "S7-400",
    "DOLOG AKF", "Melsec Medoc Plus", "IEC 61131-3 Instruction List",
    "IEC 61131-3 Structured Text", "IEC 61131-3 ST: PhoenixContact",
    "IEC 61131-1 ST: Bernecke + Rainer", "Concept - Instruction List", "CPP - C Plus Plus",
    "C - simple C"};

enum TDataType : std::uint8_t;
enum TStorageType : std::uint8_t;

// How the language numbers its blocks.
enum class TBlockNumbering : std::uint8_t {
    None,
    Step7Blocks,   // FB, FC, SFC/SFB, UDT, OB and (instance) data block numbers
    Subroutines    // subroutine numbers and a V memory address (S7-200)
};

// Which derived types the member dialog offers for a structure type.
enum class TDerivedTypes : std::uint8_t {
    None,          // none: the language has no derived types
    WithoutEnum,   // STRUCT, ARRAY, STRING
    WithEnum       // STRUCT, ARRAY, ENUM, STRING
};

// The group of the options window in which the language is chosen.
enum class TOptionsGroup : std::uint8_t {
    None,          // not offered
    Siemens,
    OtherConventional,
    Iec61131,
    OtherStandard
};

// How the live display reaches a controller of the language.
enum class TLiveLink : std::uint8_t {
    None,          // not at all
    Stream,        // it reads the online presentation stream the code sends
    S7Functions    // through the S7 functions of the PRODAVE library
};

class TLanguageFacts {
public:
    explicit constexpr TLanguageFacts(TLanguage language) : FLanguage(language) {}
    virtual ~TLanguageFacts() = default;

    TLanguage Language() const { return FLanguage; }

    // The short name of the language in file and section names ("S7",
    // "ST-Phoenix"); empty where it has none.
    virtual const char* ShortCut() const { return ""; }
    // The language has a section of its own in the definitions: a target
    // the member dialog accepts.
    bool HasSection() const { return *ShortCut() != '\0'; }

    // --- Families ---------------------------------------------------------
    // STEP 7 of the S7-300 and S7-400: blocks with numbers, instance data
    // blocks, S5TIME timers. Where the code says "S7" it means this.
    virtual bool StepSeven() const { return false; }
    // A Siemens statement list: STEP 7 or S7-200 (the project check counts
    // both as S7).
    virtual bool SiemensStatementList() const { return false; }
    // One of the Structured Text languages (plain, Phoenix, B&R).
    virtual bool StructuredText() const { return false; }
    // Its code is C or C++ (shown with their highlighting).
    virtual bool CCode() const { return false; }
    // Its code is loaded by Phoenix Contact's tool, whose rules for names,
    // task priorities and processor entries (with the PLC type after a
    // comma) the dialogs check.
    virtual bool PhoenixTool() const { return false; }
    // Its writer is not complete; choosing it is answered with a note.
    virtual bool Incomplete() const { return false; }

    // --- Blocks, processors and files ------------------------------------
    virtual TBlockNumbering BlockNumbering() const { return TBlockNumbering::None; }
    // The processor is one of the language's (by its name in the resource's
    // PROCESSOR entry, blanks removed).
    virtual bool ProcessorOfFamily(const std::string& /*processor*/) const { return false; }
    // The build reads the processor type from the resource's definitions.
    virtual bool ProcessorInDefinitions() const { return false; }
    // A resource may keep the processor place holder.
    virtual bool ProcessorPlaceholderAccepted() const { return false; }
    // The source of a resource holds the resource's own text first.
    virtual bool ResourceTextFirst() const { return false; }
    // A configuration's stored text is whole (it ends its resource itself).
    virtual bool ConfigurationStoredWhole() const { return false; }
    // The build writes the online presentation.
    virtual bool WritesOnlinePresentation() const { return false; }

    // --- Windows ----------------------------------------------------------
    // Where the options window offers the language, and its text there.
    virtual TOptionsGroup OptionsGroup() const { return TOptionsGroup::None; }
    virtual const char* OptionsText() const { return ""; }
    // The words between the two languages of the question whether a
    // processor changes the language to this one.
    virtual const char* ChangeQuestionTo() const { return " to  "; }
    virtual TDerivedTypes DerivedTypes() const { return TDerivedTypes::None; }
    // A STRING type may stand as a structure type.
    virtual bool StringStructureTypes() const { return false; }
    // The last data type offered for access variables, from ANY on;
    // dtNotSpecified: none. (This default and TimerUsage's are defined in
    // domain_enums.cpp, beside the values they answer with.)
    virtual TDataType LastOfferedDataType() const;
    // The default usage of a timer variable, by whether it has an address.
    virtual TStorageType TimerUsage(bool addressGiven) const;
    // A PRAP block's FirstRun is an input set TRUE.
    virtual bool FirstRunAsInput() const { return false; }
    // The helper variables of formulas are statics, not temporaries.
    virtual bool StaticHelperVariables() const { return false; }

    // --- Address place holder ---------------------------------------------
    // Its default for a new resource; none where the language sets none.
    virtual std::optional<bool> PlaceHolderDefault() const { return std::nullopt; }
    // What Build expects of it; none where Build asks nothing.
    virtual std::optional<bool> BuildPlaceHolder() const { return std::nullopt; }

    // --- Formulas ---------------------------------------------------------
    // A typed literal may also name the types from S5TIME to POINTER.
    virtual bool S5TimeToPointerLiterals() const { return false; }
    // An untyped literal takes the type of the other operand, written in
    // front of it (INT#5).
    virtual bool TypedLiterals() const { return false; }
    // An element or a bit of an array is written as a variable of its own,
    // named as written.
    virtual bool ArrayElementsAsVariables() const { return false; }
    // Bits of an on-delay timer in a member's data; -1 where the language
    // gives it no width.
    virtual std::int32_t TimerBits() const { return -1; }

    // --- Online presentation ----------------------------------------------
    // The stream's form; for STEP 7 it depends on the software
    // configuration code.
    virtual const TStreamForm& StreamForm(std::int32_t /*softwareConfig*/) const {
        return StreamWithoutHeader;
    }
    // How the live display reaches the controller, by the software
    // configuration code where the language has one.
    virtual TLiveLink LiveLink(std::int32_t /*softwareConfig*/) const { return TLiveLink::None; }
    // The printf form of a REAL value in the live display; null: none shown.
    virtual const char* RealFormat() const { return nullptr; }
    // The area letters the live display writes before an address of the
    // input, output and memory area; null: the address as stored.
    virtual const char* const* AddressAreas() const { return nullptr; }

private:
    TLanguage FLanguage;
};

// The facts of a language; the defaults for one no target registered.
const TLanguageFacts& LanguageFacts(TLanguage language);

// Registers the facts of their language; the language switch does it for
// every target. The facts live as long as the program.
void RegisterLanguageFacts(const TLanguageFacts& facts);

}  // namespace zelk
