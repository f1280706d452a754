/*
 * Judges what was entered for a project member: names, block numbers, processor, tasks, program
 * instances and structure definitions. The checks return a list of findings, each with its text,
 * message kind, help number and blocking flag; ShowFindings then puts up the boxes and tells the
 * caller whether it may go on. Some checks also hand results back through reference parameters,
 * such as a suggested OB number, and StoreTaskTiming writes to the definitions as well. Which
 * rules and length limits apply depends largely on the language, asked through LanguageFacts.
 * Apart from constant tables nothing is kept between calls, so a flag such as warned belongs to
 * the caller.
 */
#include "projectui/member/member_checks.h"

#include "projectui/language_definitions.h"
#include "shared/ascii_chars.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/language_facts.h"
#include "shared/tools.h"
#include "translator/resource_s7.h"
#include "translator/s7_texts.h"

#include <algorithm>
#include <cctype>

namespace zelk {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which letters beyond ASCII can have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Takes out spaces wherever they stand, not only at the ends; tabs and line breaks stay.
std::string NoBlanks(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += c;
    return r;
}

TCheckFinding Finding(std::string text, TMsgDlgType kind, bool blocks, std::int32_t help = 0) {
    return TCheckFinding{std::move(text), kind, help, blocks};
}

// A number field that is no whole number: refused with the field named.
TCheckFinding NoWholeNumber(const std::string& field, const std::string& text) {
    return Finding("The field \"" + field + "\" needs a whole number: \"" + text + "\".", mtError,
                   true);
}

// The fields of all numbers joined, as the conflict message shows them.
std::string AllNumbers(const TMemberNumberFields& n) {
    // Joined without separators, so a single filled field appears as it was typed: "12" in
    // edFBNumber and the rest empty gives "12".
    return n.edFBNumber + n.edSFCNumber + n.edOBNumber + n.edDBNumber + n.edUDTNumber +
           n.edFCNumber + n.SubRoutNo;
}

// Ties a number field of the dialog to the place where other members store the same number.
// Section and Key find it in a row's language definitions, Field picks it from the node's entries,
// and Prefix serves both as the name in the message and as the default when the key is missing.
struct TNumberRule {
    const char* Section;
    const char* Key;
    const char* Prefix;
    std::string TMemberNumberFields::*Field;
};

// The number of the node compared with the other rows: none for a kind
// without one.
const TNumberRule* NumberRule(const TMemberCheckNode& node, TLanguage language) {
    static const TNumberRule sbrt{S7_200Section, ldSubRoutNumber, "SBRT",
                                  &TMemberNumberFields::SubRoutNo};
    static const TNumberRule fb{S7Section, ldFBNumber, "FB", &TMemberNumberFields::edFBNumber};
    static const TNumberRule fsy{S7Section, ldFCSyNumber, "FSy", &TMemberNumberFields::edSFCNumber};
    // A program kept as FC is compared under the FC key, yet its number is still read from
    // edFBNumber, the field that programs kept as FB use too.
    static const TNumberRule progFC{S7Section, ldFCNumber, "FC", &TMemberNumberFields::edFBNumber};
    static const TNumberRule ob{S7Section, ldOBNumber, "OB", &TMemberNumberFields::edOBNumber};
    static const TNumberRule db{S7Section, ldDBNumber, "DB", &TMemberNumberFields::edDBNumber};
    static const TNumberRule udt{S7Section, ldUDTNumber, "UDT", &TMemberNumberFields::edUDTNumber};
    static const TNumberRule fc{S7Section, ldFCNumber, "FC", &TMemberNumberFields::edFCNumber};
    // With subroutine numbering, function blocks, programs and functions share one key, so a
    // function and a program with the same number collide. This has to be decided before the STEP
    // 7 rules, which part these kinds.
    if (LanguageFacts(language).BlockNumbering() == TBlockNumbering::Subroutines) {
        switch (node.Kind) {
        case etTypeForeignFB: case etTypePrapFB: case etTypeProgram: case etFunction: return &sbrt;
        default: return nullptr;
        }
    }
    if (!LanguageFacts(language).StepSeven()) return nullptr;
    switch (node.Kind) {
    case etTypeForeignFB: case etTypePrapFB: return &fb;
    case etTypeSystemFB: return &fsy;
    case etTypeProgram: return node.ProgramAsFC ? &progFC : &fb;
    case etTask: return &ob;
    // Instances, resources and structure instances draw on one range of DB numbers, so sharing a
    // rule makes them collide with each other.
    case etInstanceFB: case etInstanceProgram: case etResource: case etInstanceStructure: return &db;
    case etTypeStructure: return &udt;
    case etFunction: return &fc;
    default: return nullptr;
    }
}

}  // namespace

bool AnyBlocks(const TCheckFindings& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const TCheckFinding& f) { return f.Blocks; });
}

// Returns true when the caller may go on. A finding already marked as Shown gets no second box but
// still blocks. The marks are not changed here, so a second call with the same list shows the
// boxes again.
bool ShowFindings(const TCheckFindings& findings) {
    for (const TCheckFinding& f : findings)
        if (!f.Shown) MessageDlg(f.Text, f.Kind, mbOKOnly(), f.HelpContext);
    return !AnyBlocks(findings);
}

// --- Unique names and block numbers -------------------------------------------

TCheckFindings CheckNameAndNumbersAsSingleInProject(const TMemberCheckNode& node,
                                                    const std::vector<TMemberCheckRow>& rows,
                                                    TLanguage projectLanguage) {
    TCheckFindings findings;
    std::string resourceName;
    // The resource is expected as the first row. With another row in front its name stays empty,
    // which affects only the message text.
    if (!rows.empty() && Upper(rows.front().MemberType) == "RESOURCE")
        resourceName = rows.front().Member;
    const TNumberRule* rule = NumberRule(node, projectLanguage);
    // Without a rule the number stays empty, and the loop then compares names alone.
    const std::string own = rule ? node.Numbers.*(rule->Field) : std::string();
    for (const TMemberCheckRow& row : rows) {
        const TMemberType kind = Str2MemberType(row.MemberType);
        // The node's own row would always match itself, and calls are left out so that they
        // collide neither by name nor by number.
        if (row.SerialNo == node.SerialNo || kind == etCallFunction) continue;
        // Only functions are compared by name, and the comparison is case-sensitive. The row that
        // is the node's own type is exempt, so a member may bear the name of the function it is
        // based on.
        if (kind == etFunction && row.SerialNo != node.TypeKey && row.Member == node.Name)
            findings.push_back(Finding(
                Format("ERROR: The Name \"%s\" exists already. Choose an other name.", node.Name),
                mtError, true));
        // An empty number never collides. This comes after the name check, so one row can give
        // both a name finding and a number finding.
        if (!rule || own.empty() || row.LanguageDefinitions.empty()) continue;
        auto definitions = ReadLanguageDefinitions(row.LanguageDefinitions);
        // A row without the key returns the prefix, for instance "FB", which does not equal an
        // entered number. The comparison is by text: "5" and "05" count as different.
        if (definitions->ReadString(rule->Section, rule->Key, rule->Prefix) != own) continue;
        findings.push_back(Finding(
            Format("ERROR in Member \"%s\": The %s-Number %s%s exists already in RESOURCE \"%s\" / "
                   "MEMBER \"%s\". Choose an other one.",
                   node.Name, rule->Prefix, rule->Prefix, AllNumbers(node.Numbers), resourceName,
                   row.Member),
            mtError, true));
    }
    return findings;
}

// --- Resource ------------------------------------------------------------------

bool ProcessorRecognised(const std::string& entry, TLanguage language) {
    // The placeholder passes only in languages that accept it; elsewhere it goes through the
    // family lookup like any other entry.
    if (entry == ProcessorPlaceholder && LanguageFacts(language).ProcessorPlaceholderAccepted())
        return true;
    // An entry made of spaces alone counts as empty and is refused without a lookup.
    if (NoBlanks(entry).empty()) return false;
    return !ProcessorFamilies(entry).empty();
}

TCheckFindings CheckResource(const std::string& name, TLanguage language,
                             const std::string& processorEntry,
                             const std::vector<TAccessVarRow>& variables,
                             const std::string& dbNumber) {
    TCheckFindings findings;
    // Without a language neither the name limits nor the processor can be judged, so the two
    // blocking findings are returned at once and the remaining checks are skipped.
    if (language == spr_none_Language) {
        findings.push_back(Finding(
            "No language selected!  That selection must be done\n\rbecause declarations depending "
            "on the language cannot be stored.\n\rOpen once more and click HELP or \"Project | "
            "Language, Repository\".",
            mtError, true, 149));
        findings.push_back(Finding("Hint: Click on \"Project | Language, Repository\"", mtError, true));
        return findings;
    }
    // A wrong processor is reported only for STEP 7 and the Phoenix tool, and it does not block:
    // the resource can still be stored.
    if (!ProcessorRecognised(processorEntry, language) &&
        (LanguageFacts(language).StepSeven() || LanguageFacts(language).PhoenixTool()))
        findings.push_back(Finding(
            std::string("Please change the entry of the field \"PROCESSOR\".\n\rThe correct one for "
                        "the choosed language \"") +
                strLanguage[language] + "\"\n\ryou will find by click the help button.",
            mtError, false, LanguageFacts(language).StepSeven() ? 264 : 256));
    const bool subroutines =
        LanguageFacts(language).BlockNumbering() == TBlockNumbering::Subroutines;
    // The limit applies to the composite name, and a name of exactly this length is still
    // accepted.
    const std::size_t limit = subroutines                           ? S7_200NameLength
                              : LanguageFacts(language).StepSeven() ? S7NameLength
                                                                    : CompositeNameLength;
    bool elementarySeen = false;
    for (const TAccessVarRow& var : variables) {
        const TDataType type = Str2DataType(var.DataType);
        // Relies on the order of TDataType: the types from dtBOOL to dtRF_Trig need no composite
        // name. A type put into or moved out of this range changes which variables are measured
        // below.
        if (type >= dtBOOL && type <= dtRF_Trig) {
            elementarySeen = true;
        } else {
            // A variable of another type is measured by the resource name, a point and the type
            // name: "Plant" with type "Motor" gives "Plant.Motor", 11 characters. Shortening the
            // resource name therefore helps all such variables at once.
            const std::string composite = name + "." + var.DataType;
            if (composite.size() > limit)
                findings.push_back(Finding(
                    "The NAME \"" + composite + "\" with " + std::to_string(composite.size()) +
                        " characters is to long.\n\r" + strLanguage[language] +
                        " accepts names until " + std::to_string(limit) +
                        " characters, totally.\n\rPlease shorten it in the RESOURCE, for instance.",
                    mtWarning, true));
        }
        if (LanguageFacts(language).StepSeven() && elementarySeen && dbNumber.empty())
            findings.push_back(Finding("The RESOURCE " + name +
                                           " contains variables\n\rbut there is no DB number inserted.",
                                       mtWarning, true));
    }
    // Here the resource name is measured alone. Unlike a composite name that is too long, this
    // only warns and does not block.
    if (subroutines && name.size() > S7_200NameLength)
        findings.push_back(Finding("The indentification \"" + name + "\" needs " +
                                       std::to_string(name.size()) +
                                       " characters.\n\rThe S7-200 convention only allowes 23 characters!",
                                   mtWarning, false));
    if (LanguageFacts(language).StepSeven()) {
        // Adds the warning on the bare name to the findings so far; a long name can thus be
        // reported here and again in its composite names.
        TCheckFindings more = CheckS7Identification(name);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    return findings;
}

TCheckFindings CheckS7Identification(const std::string& name) {
    if (name.size() <= S7NameLength) return {};
    return {Finding("The Indentification \"" + name + "\" needs " + std::to_string(name.size()) +
                        " characters.\n\rThe S7 Convention only allowes 24 characters!",
                    mtWarning, false)};
}

// --- Descriptions, numbers and names --------------------------------------------

TCheckFindings CheckS7Description(const std::string& resourceShortCut,
                                  const std::string& description, bool& warned) {
    // The limit is kept as text because the message shows it too; stoi throws if that text does
    // not begin with a number.
    const std::size_t limit = static_cast<std::size_t>(std::stoi(_STitleLength));
    if (resourceShortCut != "S7" || description.size() <= limit || warned) return {};
    // The finding blocks, but only once: with the flag set, the same description passes on the
    // next try. The caller has to clear the flag if a later description is to be reported again.
    warned = true;
    return {Finding("The description \"" + description + "\"\n\r has " +
                        std::to_string(description.size()) +
                        " charactors.\n\rIn STEP 7 it is limited until " + _STitleLength +
                        ", because the date and time will be added automatically.\n\r    Please "
                        "shorten it.",
                    mtWarning, true)};
}

TCheckFindings CheckS7BlockNumber(const std::string& processor, const std::string& number) {
    std::int32_t dbMax = 0, fbfcMax = 0, memoryMax = 0;
    TOBNumbers cyclic;
    CPU_Data(processor, dbMax, fbfcMax, memoryMax, cyclic);
    // A maximum of 0 is taken as a processor without usable data. It must be tested before the
    // number, as any positive number would otherwise be reported as out of range.
    if (fbfcMax == 0)
        return {Finding("Type in once more the PROCESSOR of RRESOURCE", mtError, true)};
    if (number.empty()) return {Finding("FB number or FC number is empty!", mtError, false)};
    std::int32_t value = 0;
    // Only text that passes both digit tests is compared with the maximum; other text gives no
    // finding here. With a maximum of 127, "127" passes and "128" is reported.
    if (StringDigitTest(number, false) && TryStrToInt(number, value) && value > fbfcMax)
        return {Finding("FB number or FC number out of permitted range 0.." +
                            std::to_string(fbfcMax) + ".\n\rThe entered one:  " + number,
                        mtWarning, false)};
    return {};
}

TCheckFindings CheckSubRoutineNumber(const std::string& processorType, const std::string& number,
                                     bool& accepted) {
    // Cleared first, so each early return leaves it false. A number beyond the processor's limit
    // gives no finding at all: the caller must look at accepted as well as at the list.
    accepted = false;
    if (number.empty()) return {Finding("Subroutine number is empty!", mtError, false)};
    // Tests that the text begins with "CPU". This also guarantees the three characters that the
    // substr below skips; on a shorter text it would throw.
    if (processorType.rfind("CPU", 0) != 0)
        return {Finding("\"Processor\" in RESOURCE not entered!\n\rFor the Language S7-200 AWL it "
                        "is necessary!\n\rType in \"CPU 2.. V...\", and version no by V...",
                        mtError, true, 249)};
    std::int32_t value = 0;
    if (!TryStrToInt(number, value)) return {NoWholeNumber("Subroutine number", number)};
    accepted = MaxSubRoutine(processorType.substr(3, 3), value);
    return {};
}

TCheckFindings CheckStructureInstanceDB(const std::string& identification,
                                        const std::string& dbNumber) {
    std::int32_t value = 0;
    // An empty field is passed on to the next test, so that it gets the message about the smallest
    // number rather than the one about whole numbers. Zero and negative numbers are refused there
    // too.
    if (!dbNumber.empty() && !TryStrToInt(dbNumber, value)) return {NoWholeNumber("DB Number", dbNumber)};
    if (dbNumber.empty() || value < 1)
        return {Finding("Regarding the structure variable \"" + identification +
                            "\":\n\rThe DB number must be >=1.",
                        mtError, true)};
    return {};
}

TCheckFindings CheckDBNumberField(const std::string& text, const std::string& member) {
    // An empty field is allowed here, unlike in CheckStructureInstanceDB.
    if (text.empty()) return {};
    try {
        IntegerTest(dtINT, text, "DB Number alone!", member);
    } catch (const EConvertError& e) {
        TCheckFinding f = Finding(e.Message(), mtError, true);
        // Makes ShowFindings leave out the box for this text while the finding still stops the
        // storing.
        f.Shown = true;
        return {f};
    }
    return {};
}

TCheckFindings CheckProgramInstance(TLanguage language, const std::string& identification,
                                    const std::string& member, const std::string& typeName,
                                    const std::string& typeDefinitions, const std::string& task,
                                    const std::string& dbNumber) {
    // A task of "0" counts as no task, just like an empty one.
    if (typeName.empty() || task.empty() || task == "0")
        return {Finding("The PROGRAM INSTANCE with the NAME  \"" + identification + "\" " +
                            _NewLine + "belonging to the PROGRAM TYPE  \"" + typeName + "\" " +
                            _NewLine + "and working with the TASK \"" + task + "\" " + _NewLine +
                            "misses one of the parameters. The result will be a wrong program!",
                        mtWarning, true)};
    // A DB number is demanded only when the definitions of the program type yield an FB number. A
    // type without definitions, or without such a number, passes with the field empty.
    if (LanguageFacts(language).StepSeven() && dbNumber.empty() && !typeDefinitions.empty()) {
        auto definitions = ReadLanguageDefinitions(typeDefinitions);
        if (!TypeFBNumber(*definitions, LanguageShortCut(language)).empty())
            return {Finding(Format("ERROR: Enter a DB number to INSTANCE PROGRAM:  %s ", member),
                            mtError, true)};
    }
    return {};
}

TCheckFindings CheckPhoenixTypeName(const std::string& name) {
    if (name.size() <= PhoenixTypeNameLength) return {};
    return {Finding("PhoenixContact only allowes 12 characters for Prap name,\n\rbecause in "
                    "connection with instanciations the type name is limited.\n\r   The present "
                    "length: " + std::to_string(name.size()),
                    mtError, true)};
}

TCheckFindings CheckS7CallFunctionName(const std::string& identification) {
    if (identification.size() <= S7NameLength) return {};
    return {Finding("The IDENTIFICATION \"" + identification + "\" with " +
                        std::to_string(identification.size()) +
                        " characters is a problem.\n\rIn language STEP 7 are 24 characters for a "
                        "NAME allowed.\n\rShorten it within the FUNCTION!",
                    mtWarning, false)};
}

// --- Tasks ----------------------------------------------------------------------

TCheckFindings StoreTaskTiming(TCustomIniFile& definitions, const std::string& section,
                               const std::string& text, const std::string& identification,
                               std::string& singleText, std::string& intervalText) {
    // Spaces are dropped before testing and storing, so "T# 5 s" is stored as "T#5s".
    const std::string t = NoBlanks(text);
    if (t.empty()) {
        // The definitions hold either SINGLE or INTERVAL. Each accepted entry therefore deletes
        // the other key, and an empty text deletes both; otherwise an old timing would remain
        // beside the new one.
        definitions.DeleteKey(section, ldSingle);
        definitions.DeleteKey(section, ldInterval);
        singleText.clear();
        intervalText.clear();
        return {};
    }
    if (t.rfind("T#", 0) == 0) {
        // The length is tested first because t[2] does not exist in a bare "T#". On refusal the
        // stored keys and both output texts stay as they were.
        if (t.size() < 3 || !IsAsciiDigit(t[2]))
            return {Finding("Begin your Text by a digit! Text not stored.", mtError, false)};
        // The caller gets the converted time, while the definitions keep the entered form with its
        // "T#".
        intervalText = ConvertTime(t, identification);
        singleText.clear();
        definitions.WriteString(section, ldInterval, t);
        definitions.DeleteKey(section, ldSingle);
        return {};
    }
    // Text beginning with a letter or a point is taken as the SINGLE entry. Anything else, such as
    // "5s", falls through to the refusal and changes nothing.
    if (t[0] == '.' || IsAsciiLetter(t[0])) {
        singleText = t;
        intervalText.clear();
        definitions.WriteString(section, ldSingle, t);
        definitions.DeleteKey(section, ldInterval);
        return {};
    }
    return {Finding("Begin your Text by a letter! Text not stored.", mtError, false)};
}

TCheckFindings CheckPhoenixTaskName(const std::string& name) {
    if (name.size() <= PhoenixTaskNameLength) return {};
    // Both findings are shown in this order, but only the second one blocks.
    return {Finding("PhoenixContact only allowes 7 characters for a Task name.\n\r   The present "
                    "length: " + std::to_string(name.size()),
                    mtError, false),
            Finding("IEC 61131-3 Structured Text, PhoenixContact: The maximum length of 7 "
                    "characters for task name is exceeded!",
                    mtError, true)};
}

TCheckFindings CheckPhoenixTaskPriority(const std::string& priority) {
    std::int32_t value = 0;
    // Text that is no number blocks as well. The largest permitted priority itself is accepted.
    if (!TryStrToInt(priority, value)) return {NoWholeNumber("PRIORITY", priority)};
    if (value <= PhoenixMaxPriority) return {};
    return {Finding(Format("IEC 61131-3 Structured Text, PhoenixContact: The maximum priority %s "
                           "for tasks is exceeded!",
                           std::to_string(PhoenixMaxPriority)),
                    mtError, true)};
}

// Looks for the number in a comma-separated list, ignoring anything up to the first colon and all
// spaces. For the answer "OB: 30, 31" the pieces are "30" and "31", so "31" fits and "3" does not.
bool OBNumberFits(const std::string& obNumber, const std::string& answer) {
    const std::size_t colon = answer.find(':');
    const std::string list = colon == std::string::npos ? answer : answer.substr(colon + 1);
    std::size_t start = 0;
    while (start <= list.size()) {
        // For the last piece find returns npos, and min turns that into the end of the list.
        // Without it, end + 1 would wrap round to 0 and the loop would start again from the front.
        const std::size_t end = std::min(list.find(',', start), list.size());
        if (NoBlanks(list.substr(start, end - start)) == obNumber) return true;
        start = end + 1;
    }
    return false;
}

void TaskTimingOfText(const std::string& text, std::string& single, std::string& interval) {
    single.clear();
    interval.clear();
    // Any character before the "#" marks a time here; the letter itself is not tested.
    if (text.size() >= 2 && text[1] == '#') {
        const std::string time = text.substr(2);
        // A time ending in "0" loses its last two characters and is not converted: "T#20.0" gives
        // "20". The length test keeps the subtraction from going below zero, so "T#0" goes to
        // ConvertTime.
        if (!time.empty() && time.back() == '0' && time.size() >= 2)
            interval = time.substr(0, time.size() - 2);
        else
            interval = ConvertTime(text, "INTERVAL");
    } else if (text != " ") {
        // A text of one space means no timing and leaves both results empty.
        single = text;
    }
}

TCheckFindings CheckTaskOBNumber(std::string& obNumber, const std::string& priority,
                                 const std::string& single, const std::string& interval) {
    std::int32_t value = 0;
    // The value is not used; the conversion only makes sure that the priority is a number before
    // it is passed on. An empty priority is allowed.
    if (!priority.empty() && !TryStrToInt(priority, value)) return {NoWholeNumber("PRIORITY", priority)};
    if (obNumber.empty() || obNumber == "-1") {
        // An empty number or "-1" is replaced by the suggestion for this timing, so the caller
        // must take obNumber back from the call.
        obNumber = Fill_OBNumber_Sheet(priority, single, interval, true);
        return {};
    }
    // When the suggestion is "-1" there is nothing to compare with, and the entered number is
    // accepted as it stands. Otherwise it must be in the list that the same call gives with false
    // as its last argument.
    if (Fill_OBNumber_Sheet(priority, single, interval, true) == "-1") return {};
    if (OBNumberFits(obNumber, Fill_OBNumber_Sheet(priority, single, interval, false))) return {};
    return {Finding("There is a trouble with the parameters\n\rOB-Number:  " + obNumber +
                        "\n\rPRIORITY :  " + priority + "\n\rSINGLE   :  " + single +
                        "\n\rINTERVAL :  " + interval +
                        "\n\rEither: Click Help and enter suitable values.\n\rOr: Enter the "
                        "OB-Number, clear both fields TASK and SINGLE/PRIORITY",
                    mtError, true, 225)};
}

// --- Structure definitions ----------------------------------------------------------

TCheckFindings CheckStructureDefinition(const std::string& kind, const std::string& text,
                                        bool hasStructVariable) {
    TCheckFindings findings;
    // Findings made through this helper do not block, nor do the others in this method: a doubtful
    // definition is reported but can still be stored.
    const auto regarding = [&](const char* what) {
        findings.push_back(Finding("Regarding: " + text + "\n\r" + what, mtError, false));
    };
    if (kind == strDataType[dtEnum]) {
        const std::size_t close = text.find(')');
        // The closing bracket must be at index 4 or later, which the shortest list of two items,
        // "(A,B)", just meets. "(A)" is reported here and once more below for its missing comma.
        if (text.empty() || text[0] != '(' || close == std::string::npos || close + 1 <= 4)
            regarding("Missing \"(\" or \")\", resp. Define the field of enumerated items in a "
                      "well known way.");
        if (text.find(',') == std::string::npos)
            regarding("Missing \",\", resp. Define the field of enumerated items in a well known way.");
    } else if (kind == strDataType[dtString]) {
        // Only positions are tested: the bracket must follow six characters, as in "STRING[20]",
        // with a closing one after it. The length test comes first so that text[6] exists.
        if (text.size() < 7 || text[6] != '[' || text.find(']', 7) == std::string::npos)
            regarding("Missing \"[\" or \"]\", resp. Define the field of string in a well known way.");
    } else if (kind == strDataType[dtStruct]) {
        if (!hasStructVariable)
            findings.push_back(Finding("No struct variable was inserted yet.", mtWarning, false));
    } else if (kind == strDataType[dtArray]) {
        const std::string upper = Upper(text);
        // Expects "Y[" at index 4, as in "ARRAY[1..10] OF INT", and a space on both sides of OF.
        // The length test must come first, since compare throws when its start lies beyond the
        // end.
        if (upper.size() < 6 || upper.compare(4, 2, "Y[") != 0 || upper.find("] OF ", 6) == std::string::npos)
            regarding("Missing \"[\" or \"]\", resp. Define the field of array in a well known way.");
        // The element type is read without spaces: "ARRAY[1..10]OFINT" gives "INT", the text after
        // "]OF". Extra spaces therefore do not hide the type, though the test above may still
        // report them.
        const std::string compact = NoBlanks(upper);
        const std::size_t of = compact.find("]OF");
        const TDataType element =
            of == std::string::npos ? dtNotSpecified : Str2DataType(compact.substr(of + 3));
        // Relies on the order of TDataType: only types from dtBOOL to dtREAL are accepted as
        // elements, so arrays of structures or strings are reported.
        if (element < dtBOOL || element > dtREAL)
            findings.push_back(Finding("The Choosed DDT: " + text +
                                           "\n\rThe supplement after \"]\" has to be \"OF <data "
                                           "type: BOOL .. REAL>\"",
                                       mtError, false));
    }
    return findings;
}

}  // namespace zelk
