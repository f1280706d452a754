#pragma once
// The language switch: the program-entry class of every target language.
// The compiler constructs the entry of the resource's language for each
// member it translates; nothing else decides which writer runs.
//
// The table in language_switch.cpp names the class of each language that
// has one. A target fills its line with TProgramEntryClass::Of<...>() when
// its writer is built; until then the line names the class only, and a
// build in that language stops with a "not available" error before any
// program entry is constructed.

#include "shared/domain_enums.h"
#include "translator/program_entry.h"

#include <string>

namespace zelk {

class TMappedIniFile;
class TMsr;

struct TLanguageSwitchEntry {
    // The design's name of the language's program-entry class; null for a
    // language that has none.
    const char* ClassName = nullptr;
    // Its constructors; empty while the target's writer is not built.
    TProgramEntryClass Class;
    // Why a language whose class exists still cannot be built (a class
    // without translate operations); null when nothing stands against it.
    const char* Refusal = nullptr;
    // The target's own tests of what its build needs, asked before a build
    // starts; null where the target tests nothing beforehand. The processor
    // test gives why the processor of a resource's definitions cannot be
    // written, the address test why a variable's address cannot (the texts
    // the target's build would raise), each empty when it can.
    std::string (*ProcessorRefusal)(const TMappedIniFile& definitions,
                                    const std::string& resource) = nullptr;
    std::string (*AddressRefusal)(const TMsr& variable) = nullptr;
    // The form of address the target takes, as a refusal names it.
    const char* AddressForm = nullptr;

    bool Available() const { return Class.CreateShort && Class.CreateFull && !Refusal; }
};

// The line of a language; a value outside TLanguage gives an empty line.
const TLanguageSwitchEntry& LanguageSwitchEntry(TLanguage language);

// The class to build a member in the language. Raises Exception
// "Choose a language!" for spr_none_Language, and an Exception naming the
// language for a language without a class ("has no program entry"), with a
// class that cannot build ("cannot be built") or with a class whose writer
// is not built yet ("not available").
const TProgramEntryClass& GetProgramEntryClass(TLanguage language);

}  // namespace zelk
