#include "translator/language_switch.h"

#include "shared/exception.h"
#include "shared/language_facts.h"
#include "shared/format.h"
#include "translator/targets/c_cpp/c_cpp_facts.h"
#include "translator/targets/c_cpp/c_program_entry.h"
#include "translator/targets/c_cpp/cpp_program_entry.h"
#include "translator/targets/il/il_facts.h"
#include "translator/targets/il/il_targets.h"
#include "translator/targets/s7_200/s7_200_facts.h"
#include "translator/targets/s7_200/s7_200_program_entry.h"
#include "translator/targets/step7/s7_variants.h"
#include "translator/targets/step7/step7_facts.h"
#include "translator/targets/st/st_facts.h"
#include "translator/targets/st/st_program_entry.h"
#include "translator/targets/st/st_vendor_entries.h"

#include <array>
#include <initializer_list>
#include <string>

namespace zelk {

namespace {

using TSwitchTable = std::array<TLanguageSwitchEntry, Lng_C + 1>;

// One line per TLanguage, in its order. A target that gets its writer
// replaces the empty constructors of its line by TProgramEntryClass::Of<its
// class>() and includes its header above.
TSwitchTable MakeSwitchTable() {
    TSwitchTable table{};
    table[Lng_S7_200] = {"TProgramEntry_S7_200",
                         TProgramEntryClass::Of<TProgramEntry_S7_200>()};
    table[Lng_S7_300] = {"TProgramEntry_S7_300", TProgramEntryClass::Of<TProgramEntry_S7_300>()};
    table[Lng_S7_400] = {"TProgramEntry_S7_400", TProgramEntryClass::Of<TProgramEntry_S7_400>()};
    table[Lng_Structured_Text] = {"TProgramEntry_ST1131",
                                  TProgramEntryClass::Of<TProgramEntry_ST1131>()};
    table[Lng_ST_Phoenix] = {"TProgramEntry_PhoenixContactST",
                             TProgramEntryClass::Of<TProgramEntry_PhoenixContactST>()};
    table[Lng_ST_BuR] = {"TProgramEntry_BernUndRain_ST",
                         TProgramEntryClass::Of<TProgramEntry_BernUndRain_ST>()};
    // Concept has a program entry, but one without translate operations: a
    // build would stop at its first member, so none is started.
    table[Lng_Concept] = {"TProgramEntry_Concept", TProgramEntryClass::Of<TProgramEntry_Concept>(),
                          "its program entry (TProgramEntry_Concept) has no translate "
                          "operations."};
    table[Lng_Cpp] = {"TProgramEntry_Cpp", TProgramEntryClass::Of<TProgramEntry_Cpp>()};
    table[Lng_C] = {"TProgramEntry_C", TProgramEntryClass::Of<TProgramEntry_C>()};

    // What the targets test before a build.
    table[Lng_Structured_Text].ProcessorRefusal = &TProgramEntry_ST1131::ProcessorRefusal;
    table[Lng_ST_Phoenix].ProcessorRefusal = &TProgramEntry_PhoenixContactST::ProcessorRefusal;
    // B&R writes its resource line with the Phoenix writer, and so refuses
    // the same processors.
    table[Lng_ST_BuR].ProcessorRefusal = &TProgramEntry_BernUndRain_ST::ProcessorRefusal;
    static constexpr char processImageForm[] =
        "the byte and bit of the process image, \"0.0\" or with its area letter: \"I0.0\", "
        "\"Q4.0\", \"M2.0\"";
    table[Lng_C].AddressRefusal = &TProgramEntry_C::AddressRefusal;
    table[Lng_C].AddressForm = processImageForm;
    table[Lng_Cpp].AddressRefusal = &TProgramEntry_Cpp::AddressRefusal;
    table[Lng_Cpp].AddressForm = processImageForm;
    return table;
}

// The facts of every target language, registered for the libraries that
// ask them through shared/language_facts.h. The program that links the
// translator links this file (the translator's link options name
// zelk_target_facts_registered), so they are registered before main.
bool RegisterTargetFacts() {
    static const TS7_200Facts s7_200(Lng_S7_200);
    static const TStep7Facts s7_300(Lng_S7_300);
    static const TStep7Facts s7_400(Lng_S7_400);
    static const TStFacts st(Lng_Structured_Text);
    static const TStPhoenixFacts stPhoenix(Lng_ST_Phoenix);
    static const TStBuRFacts stBuR(Lng_ST_BuR);
    static const TIlFacts il(Lng_Instruction_List);
    static const TIlFacts iecConcept(Lng_Concept);
    static const TCCppFacts cpp(Lng_Cpp);
    static const TCCppFacts c(Lng_C);
    for (const TLanguageFacts* facts : std::initializer_list<const TLanguageFacts*>{
             &s7_200, &s7_300, &s7_400, &il, &st, &stPhoenix, &stBuR, &iecConcept, &cpp, &c})
        RegisterLanguageFacts(*facts);
    return true;
}

const TSwitchTable& SwitchTable() {
    static const TSwitchTable table = MakeSwitchTable();
    return table;
}

}  // namespace

const TLanguageSwitchEntry& LanguageSwitchEntry(TLanguage language) {
    static const TLanguageSwitchEntry none{};
    const TSwitchTable& table = SwitchTable();
    return language < table.size() ? table[language] : none;
}

const TProgramEntryClass& GetProgramEntryClass(TLanguage language) {
    if (language == spr_none_Language) throw Exception("Choose a language!");
    const TLanguageSwitchEntry& entry = LanguageSwitchEntry(language);
    const std::string name =
        language < strLanguage.size() ? strLanguage[language] : IntToStr(language);
    if (!entry.ClassName)
        throw Exception(Format("The language \"%s\" has no program entry: members cannot be "
                               "built in it.",
                               name));
    if (entry.Refusal)
        throw Exception(Format("The language \"%s\" cannot be built: %s", name, entry.Refusal));
    if (!entry.Available())
        throw Exception(Format("The language \"%s\" is not available: its writer (%s) is not "
                               "part of this version.",
                               name, entry.ClassName));
    return entry.Class;
}

}  // namespace zelk

// Named by the translator's link options: pulls this file into every program
// that links the translator, and with it the registration of the facts.
extern "C" const bool zelk_target_facts_registered = zelk::RegisterTargetFacts();
