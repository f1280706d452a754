/*
 * Keeps the rules for a member's language-dependent settings, held as ini text with one section
 * per language. A constant table pairs keys with member kinds and a predicate over the language
 * facts, and key lists are filtered from it. The processor functions match an entry, blanks
 * removed, against the families and write it into the section of the language the user ends with.
 * The page functions turn stored block numbers into a plain description of controls that the
 * caller has to show. Changes go into the ini object passed in, so the caller must turn it back
 * into text to keep them.
 */
#include "projectui/language_definitions.h"

#include "shared/box_text.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "shared/string_list.h"
#include "shared/tools.h"

#include <algorithm>
#include <initializer_list>

namespace zelk {

namespace {

// The languages a key belongs to, by their facts.
using TLanguages = bool (*)(const TLanguageFacts&);

bool StepSeven(const TLanguageFacts& facts) { return facts.StepSeven(); }
bool Subroutines(const TLanguageFacts& facts) {
    return facts.BlockNumbering() == TBlockNumbering::Subroutines;
}
bool StructuredText(const TLanguageFacts& facts) { return facts.StructuredText(); }
// The languages whose build writes the online presentation.
bool OnlinePresentation(const TLanguageFacts& facts) { return facts.WritesOnlinePresentation(); }
// Every language with a section of its own.
bool AllLanguages(const TLanguageFacts& facts) { return facts.HasSection(); }

// The kinds that carry their own display text as a key; they stand in the table row with the empty
// key.
const TMemberTypes BlockTypes{etTypeForeignFB, etTypePrapFB, etTypeSystemFB, etTypeProgram,
                              etFunction};

// One line of the table of keys; an empty key stands for the member type's
// display text.
struct TKeyRow {
    const char* Key;
    TMemberTypes Kinds;
    // Asked at each lookup instead of listing languages, so a change in a language's facts changes
    // its keys without an edit to the table.
    TLanguages Languages;
};

// Built on the first call and constant afterwards. Rows hold bare pointers, so the key texts must
// outlive the table. The row order is the order of the keys returned: an etTypeProgram in a STEP 7
// language that has a section and no subroutine numbering gets FBNumber, FCNumber, its display
// text. A key may stand in several rows when its kinds differ by language, as DBNumber does.
const std::vector<TKeyRow>& KeyTable() {
    static const std::vector<TKeyRow> table = {
        {ldProcessor, {etResource}, AllLanguages},
        {ldDBNumber,
         {etResource, etInstanceFB, etInstanceProgram, etInstanceStructure},
         StepSeven},
        {ldDBNumber, {etResource}, Subroutines},
        {ldFBNumber, {etTypeForeignFB, etTypePrapFB, etTypeProgram}, StepSeven},
        {ldFCNumber, {etTypeProgram, etFunction}, StepSeven},
        {ldOBNumber, {etTask}, StepSeven},
        {ldPriority, {etTask}, AllLanguages},
        {ldInterval, {etTask}, AllLanguages},
        {ldSingle, {etTask}, AllLanguages},
        {ldUDTNumber, {etTypeStructure}, StepSeven},
        {ldSFCNumber, {etTypeSystemFB}, StepSeven},
        {ldFCSyNumber, {etTypeSystemFB}, StepSeven},
        {ldFBSyNumber, {etTypeSystemFB}, StepSeven},
        {ldSubRoutNumber,
         {etTypePrapFB, etTypeProgram, etFunction, etInstanceFB, etInstanceProgram},
         Subroutines},
        {ldVarAddress, {etTypePrapFB, etTypeProgram, etFunction}, Subroutines},
        {"", BlockTypes, AllLanguages},
        {ldFBInstTask, {etInstanceFB}, StructuredText},
        {ldProgInstTask, {etInstanceProgram}, AllLanguages},
        {ldFBInst, {etInstanceProgram}, StructuredText},
        {strDataType[dtArray], {etTypeStructure}, AllLanguages},
        {strDataType[dtString], {etTypeStructure}, AllLanguages},
        {strDataType[dtStruct], {etTypeStructure}, AllLanguages},
        {strDataType[dtEnum], {etTypeStructure}, AllLanguages},
        {ldLengthOfStream, {etResource}, OnlinePresentation},
        {ldTimeS5Time, {etCallFunction}, StepSeven},
    };
    return table;
}

std::string Section(TLanguage language) { return LanguageShortCut(language); }

// The system block keys in the order the page checks them, with their radio
// buttons and tab texts.
struct TSystemBlockKey {
    const char* Key;
    const char* RadioButton;
    const char* Caption;
};
constexpr TSystemBlockKey SystemBlockKeys[] = {{ldSFCNumber, "IfSFC", "SFC"},
                                               {ldFCSyNumber, "ifSystFC", "SystFC"},
                                               {ldFBSyNumber, "ifSystFB", "SystFB"}};

constexpr std::int32_t HelpContextBlockNumber = 131;
constexpr std::int32_t HelpContextUDT = 237;
constexpr std::int32_t HelpContextDataBlock = 117;
constexpr std::int32_t HelpContextOB = 166;

}  // namespace

// The caller owns the result. Changes to it reach the stored text only through
// LanguageDefinitionsText.
std::unique_ptr<TMappedIniFile> ReadLanguageDefinitions(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return std::make_unique<TMappedIniFile>(lines);
}

std::string LanguageDefinitionsText(const TMappedIniFile& definitions) {
    TStringList lines;
    definitions.GetStrings(lines);
    return lines.Text();
}

std::vector<std::string> LanguageDefinitionKeys(TMemberType kind, TLanguage language) {
    std::vector<std::string> keys;
    for (const TKeyRow& row : KeyTable()) {
        if (!row.Kinds.Contains(kind) || !row.Languages(LanguageFacts(language))) continue;
        const std::string key = *row.Key ? row.Key : strMemberType[kind];
        // A language that meets two predicates can reach the same key twice, as a resource can
        // with the two DBNumber rows; the first position is kept.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

std::vector<TLanguage> ProcessorFamilies(const std::string& entry) {
    const std::string processor = DeleteSpace(entry);
    // STEP 7 first, then the other languages, each in their order.
    std::vector<TLanguage> families;
    // Two passes give the order. A language falls into exactly one of them, so it is listed at
    // most once, and AcceptProcessorEntry asks its questions in this order.
    for (const bool stepSeven : {true, false})
        for (std::size_t language = 0; language < strLanguage.size(); ++language) {
            const TLanguageFacts& facts = LanguageFacts(static_cast<TLanguage>(language));
            if (facts.StepSeven() == stepSeven && facts.ProcessorOfFamily(processor))
                families.push_back(static_cast<TLanguage>(language));
        }
    return families;
}

std::string LanguageChangeQuestion(TLanguage from, TLanguage to) {
    std::string question = std::string("Should the language change") + BoxLineBreak + "from  " +
                           strLanguage[from] + LanguageFacts(to).ChangeQuestionTo() +
                           strLanguage[to] + "?";
    if (LanguageFacts(to).Incomplete())
        question += std::string(BoxLineBreak) + "(S7-200 not yet completely implemented.)";
    return question;
}

// The typed entry and the field shown part ways after a Yes: "CPU 412" typed for an S7-300
// resource and accepted as S7-400 stores "CPU412" in the S7-400 section, while the field reads
// "PROCESSOR zero". The entry is therefore taken before the loop overwrites the field.
TProcessorEntry AcceptProcessorEntry(TMappedIniFile& definitions, const std::string& field,
                                     TLanguage language) {
    TProcessorEntry result{language, false, field};
    const std::string entry = DeleteSpace(field);
    for (const TLanguage family : ProcessorFamilies(entry)) {
        // Compared with the language as already changed by earlier answers, so a second matching
        // family asks from the one just accepted.
        if (family == result.Language) continue;
        if (MessageDlg(LanguageChangeQuestion(result.Language, family), mtConfirmation,
                       {mbYes, mbNo}) != mrYes)
            continue;
        result.Language = family;
        result.LanguageChanged = true;
        result.Field = ProcessorPlaceholder;
    }
    if (LanguageFacts(result.Language).PhoenixTool()) {
        // Looks at the field after the questions. A language change has put in the placeholder,
        // which has no comma, so the warning comes only for a field left as typed. A comma in last
        // place is fine for substr, which then returns an empty text.
        const std::size_t comma = result.Field.find(',');
        if (comma != std::string::npos && result.Field.substr(comma + 1, 30).empty())
            MessageDlg("Please type in the associated PLC type, ARL_M_40 for processor ILC 390 "
                       "PN, for example.",
                       mtWarning, mbOKOnly());
    }
    if (result.Field.empty()) result.Field = ProcessorPlaceholder;
    // The section follows the final language; an entry in the former language's section is left as
    // it was.
    definitions.WriteString(Section(result.Language), ldProcessor, entry);
    return result;
}

bool InitResourceDefinitions(TMappedIniFile& definitions, TLanguage language) {
    TStringList sections;
    definitions.ReadSections(sections);
    // A section of whichever language counts as definitions, so a text that has one is not touched
    // even if this language's section is missing.
    if (!sections.Empty()) return false;
    definitions.WriteString(Section(language), ldProcessor, DeleteSpace(NewResourceProcessor));
    return true;
}

std::string ResourceProcessorField(const TMappedIniFile& definitions, TLanguage language) {
    // The default with its blank appears only while the key is missing; after
    // InitResourceDefinitions the stored spelling without the blank is read.
    return definitions.ReadString(Section(language), ldProcessor, NewResourceProcessor);
}

std::string ProcessorOf(const TMappedIniFile& definitions, TLanguage language) {
    return DeleteSpace(definitions.ReadString(Section(language), ldProcessor, ""));
}

bool AddressPlaceHolderOf(const TMappedIniFile& resourceOptions) {
    return resourceOptions.ReadString("Debugger", "Address Place Holder", "off") == "on";
}

std::string TypeSubRoutNumber(const TMappedIniFile& typeDefinitions) {
    return typeDefinitions.ReadString(S7_200Section, ldSubRoutNumber, "");
}

// The number stays text, so leading zeros survive: "012a" gives "012", and "FB12" gives an empty
// text because it starts with a letter.
std::string TypeFBNumber(const TMappedIniFile& typeDefinitions, const std::string& section) {
    const std::string value = typeDefinitions.ReadString(section, ldFBNumber, "");
    const auto end =
        std::find_if(value.begin(), value.end(), [](char c) { return c < '0' || c > '9'; });
    return std::string(value.begin(), end);
}

TLanguagePage LanguagePage(TLanguage language, TMemberType kind,
                           const TMappedIniFile& definitions,
                           const TMappedIniFile* typeDefinitions, const std::string& typeChoice) {
    const auto s7 = [&](const char* key) { return definitions.ReadString(S7Section, key, ""); };
    TLanguagePage page;
    // Tested before STEP 7, so a language that numbers subroutines gets the subroutine page or an
    // empty one and never reaches the switch below.
    if (LanguageFacts(language).BlockNumbering() == TBlockNumbering::Subroutines) {
        if (kind == etTypePrapFB || kind == etTypeProgram || kind == etFunction)
            page = {"SubRoutine",
                    "Subroutine",
                    HelpContextBlockNumber,
                    {{"SubRoutNo", definitions.ReadString(S7_200Section, ldSubRoutNumber, "")},
                     {"MaxVariable", definitions.ReadString(S7_200Section, ldVarAddress, "")}}};
        return page;
    }
    if (!LanguageFacts(language).StepSeven()) return page;

    switch (kind) {
        case etTypeForeignFB:
        case etTypePrapFB:
            page = {"FB/FC Settings", "Function Block", HelpContextBlockNumber,
                    {{"edFBNumber", s7(ldFBNumber)}}, ldFBNumber};
            // Has to follow the assignment of the whole page, which would set the flag back to its
            // default.
            page.ItemsEnabled = false;
            break;
        case etTypeSystemFB: {
            page = {"SFC/SFB", "SFC/SFB", 0, {{"edSFCNumber", ""}}};
            // Checked in order: a later key with a value wins.
            for (const TSystemBlockKey& k : SystemBlockKeys) {
                const std::string value = s7(k.Key);
                if (value.empty()) continue;
                page.Caption = k.Caption;
                page.CheckedItem = k.RadioButton;
                page.Fields[0].second = value;
            }
            break;
        }
        case etTypeProgram: {
            // FBNumber wins when both numbers are stored. With neither, the page opens as an FC
            // with an empty field.
            const std::string fb = s7(ldFBNumber);
            page = {"FB/FC Settings", "FB/FC Settings", HelpContextBlockNumber,
                    {{"edFBNumber", fb.empty() ? s7(ldFCNumber) : fb}},
                    fb.empty() ? "FC Number" : "FB Number",
                    fb.empty() ? "FC" : "FB"};
            break;
        }
        case etTypeStructure: {
            // Compared by its beginning in upper case, so a choice with a length or bounds after
            // the type word is recognised too. The break leaves the page empty.
            const std::string choice = UpperCase(typeChoice);
            if (StartsWith(choice, strDataType[dtString]) ||
                StartsWith(choice, strDataType[dtArray]))
                break;
            page = {"UDT Settings", "UDT Settings", HelpContextUDT,
                    {{"edUDTNumber", s7(ldUDTNumber)}}};
            break;
        }
        case etFunction:
            page = {"FC Settings", "Function", 0, {{"edFCNumber", s7(ldFCNumber)}}};
            break;
        case etInstanceProgram:
            // A program type made an FC has no instance data block.
            if (typeDefinitions &&
                !typeDefinitions->ReadString(S7Section, ldFCNumber, "").empty())
                break;
            [[fallthrough]];
        case etInstanceFB:
        case etResource:
        case etInstanceStructure:
            page = {"DB Settings", "DB Settings", HelpContextDataBlock,
                    {{"edDBNumber", s7(ldDBNumber)}}};
            break;
        case etTask:
            page = {"OB Settings", "OB Settings", HelpContextOB,
                    {{"edOBNumber", s7(ldOBNumber)}, {"cboTASKS", s7(ldPriority)}}};
            break;
        default: break;
    }
    return page;
}

// The label settles the case where no FBNumber is stored. The function block page uses "FBNumber"
// itself as label, so a first number lands there; the program page's label is "FC Number" then, so
// its number goes to FCNumber.
std::string FBNumberFieldKey(const TMappedIniFile& definitions, const std::string& label) {
    const bool hasFBNumber = !definitions.ReadString(S7Section, ldFBNumber, "").empty();
    return !hasFBNumber && label != ldFBNumber ? ldFCNumber : ldFBNumber;
}

}  // namespace zelk
