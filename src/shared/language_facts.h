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
// none of the families, no stream header, nothing to show live.

#include "shared/stream_layout.h"

#include <cstdint>

namespace zelk {

enum TLanguage : std::uint8_t;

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

    // --- Families ---------------------------------------------------------
    // STEP 7 of the S7-300 and S7-400: blocks with numbers, instance data
    // blocks, S5TIME timers. Where the code says "S7" it means this.
    virtual bool StepSeven() const { return false; }
    // A Siemens statement list: STEP 7 or S7-200 (the project check counts
    // both as S7).
    virtual bool SiemensStatementList() const { return false; }
    // One of the Structured Text languages (plain, Phoenix, B&R).
    virtual bool StructuredText() const { return false; }

    // --- Formulas ---------------------------------------------------------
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

private:
    TLanguage FLanguage;
};

// The facts of a language; the defaults for one no target registered.
const TLanguageFacts& LanguageFacts(TLanguage language);

// Registers the facts of their language; the language switch does it for
// every target. The facts live as long as the program.
void RegisterLanguageFacts(const TLanguageFacts& facts);

}  // namespace zelk
