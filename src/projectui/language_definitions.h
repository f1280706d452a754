#pragma once
// The language definitions of a member: the settings that depend on the
// target language (STEP 7 block numbers, the S7-200 subroutine number, the
// processor of a resource, the timing of a task, the tasks of instances, the
// definition of a derived data type), kept in MEMBER.LANGUAGEDEFINITIONS as
// an ini text with one section per language short cut (LanguageShortCut).
//
// These functions read and write that text for the member dialog and the
// build: which keys a member kind carries, the processor entry of a
// resource with the question whether its language follows the processor's
// family, what the language page of a member shows, and the numbers read
// from a type's text for its instances. Message boxes go through the user
// interaction.

#include "shared/domain_enums.h"
#include "shared/mapped_ini_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

// --- Keys and sections ------------------------------------------------------

inline constexpr char ldProcessor[] = "Processor";
inline constexpr char ldDBNumber[] = "DBNumber";
inline constexpr char ldFBNumber[] = "FBNumber";
inline constexpr char ldFCNumber[] = "FCNumber";
inline constexpr char ldOBNumber[] = "OBNumber";
inline constexpr char ldPriority[] = "PRIORITY";
inline constexpr char ldInterval[] = "INTERVAL";
inline constexpr char ldSingle[] = "SINGLE";
inline constexpr char ldUDTNumber[] = "UDTNumber";
inline constexpr char ldSFCNumber[] = "SFCNumber";
inline constexpr char ldFCSyNumber[] = "FCSyNumber";
inline constexpr char ldFBSyNumber[] = "FBSyNumber";
inline constexpr char ldSubRoutNumber[] = "SubRoutNumber";
inline constexpr char ldVarAddress[] = "VarAddress";
inline constexpr char ldFBInstTask[] = "FB_Inst_Task";
inline constexpr char ldProgInstTask[] = "PROG_INST_Task";
inline constexpr char ldFBInst[] = "FB_INST";
inline constexpr char ldLengthOfStream[] = "LengthOfStream";
inline constexpr char ldTimeS5Time[] = "TIME_S5Time";

// The sections the STEP 7 pages and the S7-200 page always read.
inline constexpr char S7Section[] = "S7";
inline constexpr char S7_200Section[] = "S7_2";

// The processor field's placeholders: put on the screen by the OK of a
// resource whose language changed or whose field was empty, and shown (and
// stored without its blank) for a resource that has no definitions yet.
// The second is spelled so on purpose: stored texts carry it.
inline constexpr char ProcessorPlaceholder[] = "PROCESSOR zero";
inline constexpr char NewResourceProcessor[] = "PROCESSROR zero";

// The text read into an ini file, and the ini file as text: per section
// "[name]", its key=value lines in the order first written, one empty line.
std::unique_ptr<TMappedIniFile> ReadLanguageDefinitions(const std::string& text);
std::string LanguageDefinitionsText(const TMappedIniFile& definitions);

// The keys a member of the kind may carry in the section of the language,
// in the order of the table of keys; the structure types' four definition
// keys and the member type's display text among them. A language without a
// section has none.
std::vector<std::string> LanguageDefinitionKeys(TMemberType kind, TLanguage language);

// --- The processor of a resource ------------------------------------------

// The languages of the processor families the entry (blanks removed) names,
// in the order they are matched: "CPU3" or "CPU6" S7-300, "CPU4" S7-400,
// "CPU2" S7-200, a PhoenixContact controller (upper-cased: "CP" first and
// no "CPU", or "FC", "ILC", "RFC", "S-MAX" first) ST PhoenixContact.
std::vector<TLanguage> ProcessorFamilies(const std::string& entry);
// The question whether the resource's language changes to a family's.
std::string LanguageChangeQuestion(TLanguage from, TLanguage to);

// The OK of a resource dialog for the processor field as typed.
struct TProcessorEntry {
    TLanguage Language;         // the resource's language after the answers
    bool LanguageChanged = false;
    std::string Field;          // the processor field as it then reads
};
// For every family the entry names other than the resource's language the
// user is asked (Yes and No) whether the language changes; Yes takes it and
// puts ProcessorPlaceholder into the field. An ST PhoenixContact processor
// ending in "," is warned of (the PLC type is missing); an empty field
// becomes ProcessorPlaceholder. "Processor" receives the entry as typed,
// blanks removed, in the section of the language it ends with.
TProcessorEntry AcceptProcessorEntry(TMappedIniFile& definitions, const std::string& field,
                                     TLanguage language);

// Opening a resource's dialog: a resource without definitions gets
// "Processor" with NewResourceProcessor (blank removed) in its language's
// section; true when that was written and the text must be stored at once.
bool InitResourceDefinitions(TMappedIniFile& definitions, TLanguage language);
// What the processor field shows: "Processor" of the language's section,
// NewResourceProcessor when there is none.
std::string ResourceProcessorField(const TMappedIniFile& definitions, TLanguage language);
// The processor a build and the dialogs work with (ProcessorType):
// "Processor" of the language's section, blanks removed; empty when none.
std::string ProcessorOf(const TMappedIniFile& definitions, TLanguage language);
// Whether a resource's option text ("Debugger", "Address Place Holder")
// switches the address place holder on.
bool AddressPlaceHolderOf(const TMappedIniFile& resourceOptions);

// --- Numbers of a type, read for its instances -------------------------------

// The S7-200 subroutine number of a type: "SubRoutNumber" of "S7_2", as
// stored (all its digits); empty when there is none.
std::string TypeSubRoutNumber(const TMappedIniFile& typeDefinitions);
// The leading digits of the type's "FBNumber" in the section; empty when the
// section has none.
std::string TypeFBNumber(const TMappedIniFile& typeDefinitions, const std::string& section);

// --- The language page of the member dialog --------------------------------

// What the page that applies to a language and a member kind shows.
struct TLanguagePage {
    std::string Name;     // the page; empty when only "Globals" applies
    std::string Caption;  // its tab text
    std::int32_t HelpContext = 0;
    // The fields filled, by control name, with their values.
    std::vector<std::pair<std::string, std::string>> Fields;
    std::string Label;        // the text of lblFBName, when the page sets it
    std::string CheckedItem;  // "FB" or "FC" of FB_FC, or the SFC page's radio button
    bool ItemsEnabled = true; // the FB_FC radio group
};
// typeDefinitions: the definitions of a program instance's type (its
// FCNumber keeps the data block page hidden); typeChoice: the kind of
// derived type chosen for a structure type (a STRING or ARRAY type has no
// UDT page).
TLanguagePage LanguagePage(TLanguage language, TMemberType kind,
                           const TMappedIniFile& definitions,
                           const TMappedIniFile* typeDefinitions = nullptr,
                           const std::string& typeChoice = std::string());

// The key a change of the FB number field writes into "S7": "FCNumber"
// while the section has no FBNumber and the label does not read "FBNumber",
// else "FBNumber".
std::string FBNumberFieldKey(const TMappedIniFile& definitions, const std::string& label);

}  // namespace zelk
