// The check of a formula: every token of the editor's text is classified
// (a literal, an operand of the member or its parent, an operator or
// keyword, a standard function, a formal parameter of a called block or an
// unknown word), each operand gets its FORMULAVARIABLES row, and at the end
// the member's variable list is read from the database, whose statement
// model parses the member's formulas.

#include "projectui/formula/formula_check.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "shared/box_text.h"
#include "projectbuild/db_msr_list.h"
#include "projectui/formula/formula_calls.h"
#include "projectui/formula/formula_findings.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/tools.h"
#include "shared/user_interaction.h"
#include "statemachine/operand.h"

#include <algorithm>

namespace zelk {

namespace {

// Goes to MessageDlg as the help topic of a box that offers mbHelp beside mbOK; the same holds for
// the constant below.
constexpr std::int32_t HelpUnknownString = 271;
constexpr std::int32_t HelpFunctionName = 193;

// Blocks of these types are called through an instance variable, so AddCalledFormals compares
// their name with the variable's data type. A function is compared by the variable's own name
// instead.
bool IsBlockType(TMemberType type) {
    return type == etTypeForeignFB || type == etTypePrapFB || type == etTypeSystemFB;
}

// An operator or keyword of the formula language that may stand in a
// calculation.
bool IsOperatorOrKeyword(const std::string& token) {
    const TOperators op = Str2Operators(token);
    // The test relies on the declaration order of TOperators: an enumerator moved into or out of
    // opLT..opXOR or opIF..opRETURN changes which words the check accepts.
    return (op >= opLT && op <= opXOR) || op == opNOT || (op >= opIF && op <= opRETURN);
}

// The size test keeps a lone quote from passing, since its one character would be both front and
// back.
bool IsString(const std::string& token) {
    return token.size() >= 2 && token.front() == '"' && token.back() == '"';
}

// Whether the function's name has been met among the tokens.
enum TNameSeen : std::uint8_t { nsNotSeen, nsSeen, nsOtherCase };

}  // namespace

// What one check reads once: the member's name, the names its text calls,
// the ltVar access variables by name, the blocks it may call and the access
// rows of its operands.
struct TFormulaCheck::TCheckCache {
    std::string MemberName;
    // An empty optional means "not read yet", which differs from a set that was read and holds
    // nothing, so a text without calls is still scanned only once. AccessNames and Blocks work the
    // same way.
    std::optional<std::unordered_set<std::string>> CallNames;
    std::optional<std::unordered_map<std::string, std::vector<TAccessName>>> AccessNames;
    std::optional<std::vector<TInsertableBlock>> Blocks;
    // The defaults also stand for a variable without an access row: the empty Value makes
    // TestInitialValue return before any test.
    struct TInitial {
        std::string Value;
        TDataType DataType = dtNotSpecified;
        std::string Name;
    };
    // Keyed by the VARIABLES key, so an operand used several times in the formula is read from the
    // database once.
    std::unordered_map<std::int32_t, TInitial> Initials;
};

TFormulaCheck::TFormulaCheck(TDBZelkData* dataModule) : TDataModuleRef(dataModule) {}

// Defined here and not in the header because the unique_ptr to TCheckCache needs the complete type
// to delete it, and the header only declares it.
TFormulaCheck::~TFormulaCheck() = default;

std::string TFormulaCheck::CallText() const { return WithoutComments(FText); }

// During a check the set of called names is built at the first question and reused, which holds
// only while FText stays unchanged. Outside a check each question scans the text again.
bool TFormulaCheck::CalledInText(const std::string& name) {
    if (!FCache)
        return CalledNames(CallText()).count(name) > 0;
    if (!FCache->CallNames)
        FCache->CallNames = CalledNames(CallText());
    return FCache->CallNames->count(name) > 0;
}

std::vector<TFormulaCheck::TAccessName> TFormulaCheck::AccessVariablesNamed(
    const std::string& name) {
    // With a name the pass keeps only that name's rows; with nullptr it groups all ltVar rows by
    // name, so that one database read serves every later question of the check.
    const auto read = [this](const std::string* only) {
        std::unordered_map<std::string, std::vector<TAccessName>> names;
        for (const TVariableRow& row : GetDataModule().Variables().GetAccessListVar(ltVar))
            if (!only || row.Name == *only)
                names[row.Name].push_back({row.AccessKey, row.Comment});
        return names;
    };
    if (!FCache) {
        auto names = read(&name);
        // The index operator adds an empty list when the name was not met, so an unknown name
        // gives an empty result and no error.
        return names[name];
    }
    if (!FCache->AccessNames)
        FCache->AccessNames = read(nullptr);
    const auto found = FCache->AccessNames->find(name);
    return found == FCache->AccessNames->end() ? std::vector<TAccessName>{} : found->second;
}

std::vector<TInsertableBlock> TFormulaCheck::InsertableBlocks() {
    // SearchInsertableFB_FC hands back the member's tree positions through these two; nothing here
    // uses them.
    std::int32_t verticalPos = -1;
    std::int32_t horizontalPos = -1;
    if (!FCache)
        return SearchInsertableFB_FC(FMemberKey, verticalPos, horizontalPos);
    if (!FCache->Blocks)
        FCache->Blocks = SearchInsertableFB_FC(FMemberKey, verticalPos, horizontalPos);
    return *FCache->Blocks;
}

// --- Operands -----------------------------------------------------------------------------

std::int32_t TFormulaCheck::SelectedVarID(const std::string& name, bool caseFlag) {
    // The name is split at its first dot: "Motor.Speed" gives head "Motor" and tail "Speed", while
    // "A.B.C" gives tail "B.C". Without a dot both parts are the whole name.
    const std::size_t dot = name.find('.');
    const std::string head = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string tail = dot == std::string::npos ? name : name.substr(dot + 1);
    // A part that is not found gives -1, so the maximum is negative only when both miss. When both
    // are found, the line further down in the list wins.
    int line = std::max(Identifiers.LastIndexOfKey(head), Identifiers.LastIndexOfKey(tail));
    // A name with "." may stand for a line of its own: a variable of the
    // parent, named with the parent's name in front.
    if (line < 0)
        line = Identifiers.LastIndexOfKey(name);
    if (line < 0)
        return -1;
    const std::string key = TIdentifierList::LineKey(Identifiers.Strings(line));
    // The look-up ignores letter case, so the line found may be spelled differently. Only a key
    // that equals none of the three spellings exactly is a finding: "motor" against the key
    // "Motor" is one.
    if (caseFlag && key != head && key != tail && key != name) {
        // Picks the part that led to the line, so that the box shows the user's own spelling
        // beside the declared one.
        const std::string& written = UpperCase(key) == UpperCase(head)   ? head
                                     : UpperCase(key) == UpperCase(tail) ? tail
                                                                         : name;
        MessageDlg(BoxLines({"There are differences in large and lower cases:",
                             "Compare  \"" + key + "\"   with   \"" + written + "\"."}),
                   mtWarning, mbOKOnly());
        FCaseWarning = -1;
        // CheckFormula does not catch this around SetVarIndex, so the exception ends the check and
        // reaches its caller.
        throw Exception("Please correct immediately.");
    }
    return Identifiers.Objects(line);
}

// The variables are remembered before their rows go, because SetVarIndex falls back on this list
// for names the identifier list does not hold.
std::unique_ptr<TVariablesPropertiesList> TFormulaCheck::ClearFormulaVariables() {
    TDBZelkData& data = GetDataModule();
    auto memory = std::make_unique<TVariablesPropertiesList>();
    TFormulaType function = fcNotSpecified;
    for (const TFormulaOperand& operand : data.Formulas().GetFormula(FFormulaKey, function)) {
        // An operand row without a variable key counts as 0: it is not remembered, but it is
        // deleted like the others.
        const std::int32_t variablesKey = operand.VariablesKey.value_or(0);
        if (variablesKey > 0) {
            const std::optional<TVariableRow> variable =
                data.Variables().GetVariablesByIndex(variablesKey);
            const std::optional<TVariableRow> access = data.Variables().GetAccessVar(variablesKey);
            // The entry needs both rows: usage, member, kind and coupled key come from the
            // variable, name and access key from the access row. If either is missing, the operand
            // is dropped from memory.
            if (variable && access)
                memory->Add(std::make_unique<TVariablesProperties>(
                    variable->Comment, access->AccessKey, str2StorageType(variable->Usage),
                    variable->MemberKey, variable->ListIndex.value_or(-1), variable->Kind,
                    Str2FormulaType(variable->Function), variable->FormulaKey,
                    variable->CoupledKey, access->Name, access->AccessKey));
        }
        // Selects the single row by its ID so that Delete acts on exactly that one; the test for
        // an empty result covers a row that is already gone.
        data.Sets().GetFormulaVariablesSelectByIDSQL(operand.FormulaVariablesID);
        if (!data.Q_FVARIABLES().IsEmpty())
            data.Q_FVARIABLES().Delete();
    }
    // Runs after the last deletion, so the list that SelectedVarID searches during the walk is
    // built from the state without the old operand rows.
    if (OnRebuildIdentifiers)
        OnRebuildIdentifiers();
    return memory;
}

// Tries four sources in turn and stops at the first hit: the identifier list, the remembered
// variables, a called function, an array element. Each later source is asked only while key is
// still -1.
std::int32_t TFormulaCheck::SetVarIndex(const std::string& token, TVariablesPropertiesList& memory,
                                        std::int32_t& paramNbr) {
    TDBZelkData& data = GetDataModule();
    std::int32_t key = SelectedVarID(token, FCaseSensitive);
    if (key == -1)
        key = memory.GetVarIndx(token);
    if (key == -1 && CalledInText(token)) {
        // A call of something the member does not declare: a function, by
        // the variable that carries its name.
        for (const TAccessName& access : AccessVariablesNamed(token)) {
            const std::vector<TVariableRow> uses = data.Variables().GetVar(access.AccessKey, ltVar);
            const std::int32_t coupled =
                !uses.empty() ? uses.front().CoupledKey : -1;
            // An access variable without a coupled key cannot stand for the function, so the next
            // one of the same name is tried.
            if (coupled < 1)
                continue;
            key = coupled;
            // Remembering the token lets its next occurrence in this text be found by GetVarIndx
            // without another search. Each occurrence still gets an operand row of its own.
            memory.Add(std::make_unique<TVariablesProperties>(
                access.Comment, access.AccessKey, ioLocalStatic, FMemberKey, -1, ltVar,
                fcArithmetic, FFormulaKey, key, token, -1));
            break;
        }
    }
    if (key == -1 && token.find('[') != std::string::npos) {
        // An array element: the variable of the member, or of its parent
        // when the parent's name stands in front.
        std::string base = token.substr(0, token.find('['));
        // For "Res.Arr[3]" the base is first "Res.Arr", then prefix "Res" and base "Arr". For
        // "Arr[3]" the prefix stays empty and the member itself is the owner.
        std::string prefix;
        if (const std::size_t dot = base.find('.'); dot != std::string::npos) {
            prefix = base.substr(0, dot);
            base.erase(0, dot + 1);
        }
        std::int32_t owner = FMemberKey;
        if (!prefix.empty()) {
            std::string parentName;
            data.Members().GetMemberNameByIndx(FParentKey, parentName);
            owner = FParentKey;
            if (prefix != parentName) {
                MessageDlg(BoxLines({"Only external variables from resource are expected!",
                                     "The variable " + token +
                                         " is not descended from the resource."}),
                           mtError, mbOKOnly());
                // Marks the element as not found: the test for owner > 0 below then refuses any
                // row, and the token ends with -1.
                owner = -1;
            }
        }
        const std::vector<TVariableRow> variable = data.Variables().GetVarData(owner, base);
        if (owner > 0 && !variable.empty()) {
            const TVariableRow& found = variable.front();
            key = found.CoupledKey;
            // A variable that is coupled to none stands for itself, so its own key is used.
            if (key < 1)
                key = found.VariablesKey;
            // The entry carries the whole token with its index, so "Arr[1]" and "Arr[2]" are
            // looked up separately although both lead to the key of "Arr".
            memory.Add(std::make_unique<TVariablesProperties>(
                found.Comment, found.AccessKey, str2StorageType(found.Usage), FMemberKey, -1,
                ltVar, fcArithmetic, FFormulaKey, key, token, -1));
        }
    }
    if (key > 0) {
        data.Formulas().InsertVariableInFormula(key, FFormulaKey, paramNbr);
        // Advanced only when a row was inserted, so the operands are numbered without gaps in the
        // order of the text; an unknown word takes no number.
        ++paramNbr;
        TestInitialValue(key);
    }
    // Callers compare with -1 only, so a key of 0 or below is brought to that one value.
    return key > 0 ? key : -1;
}

void TFormulaCheck::TestInitialValue(std::int32_t variablesKey) {
    const auto read = [this, variablesKey] {
        TCheckCache::TInitial initial;
        const std::optional<TVariableRow> access = GetDataModule().Variables().GetAccessVar(variablesKey);
        if (access.has_value())
            initial = {access->Initial,
                       Str2DataType(access->DataType),
                       access->Name};
        return initial;
    };
    TCheckCache::TInitial initial;
    std::string memberName;
    if (FCache) {
        // A variable without an access row is cached too, as an empty initial. The cache saves the
        // reading only; the test itself runs at each occurrence of the operand.
        auto found = FCache->Initials.find(variablesKey);
        if (found == FCache->Initials.end())
            found = FCache->Initials.emplace(variablesKey, read()).first;
        initial = found->second;
        memberName = FCache->MemberName;
    } else {
        initial = read();
        GetDataModule().Members().GetMemberNameByIndx(FMemberKey, memberName);
    }
    if (initial.Value.empty())
        return;
    try {
        switch (initial.DataType) {
        case dtBOOL: BoolTest(initial.Value, initial.Name, memberName); break;
        case dtSINT: case dtINT: case dtDINT:
            IntegerTest(initial.DataType, initial.Value, initial.Name, memberName);
            break;
        case dtREAL: RealTest(initial.Value, initial.Name, memberName); break;
        // The converted time is not used; the call is made for the error it raises on a malformed
        // value.
        case dtTIME: ConvertTime(initial.Value, initial.Name); break;
        default: break;
        }
    } catch (const Exception&) {
        // The tests have told the user; the operand stays.
    }
}

// Project members are searched before the standard blocks, so a project block with the name of a
// standard one takes precedence. Names are appended, since formals of earlier calls may still be
// awaited.
bool TFormulaCheck::AddCalledFormals(std::int32_t callKey, std::vector<std::string>& expected) {
    TDBZelkData& data = GetDataModule();
    const std::optional<TVariableRow> call = data.Variables().GetAccessVar(callKey);
    const std::string name = call.has_value() ? call->Name : "";
    const std::string type = call.has_value() ? call->DataType : "";
    for (const TInsertableBlock& block : InsertableBlocks()) {
        // For a call through variable "Pump1" of data type "PumpFB" a block must be named
        // "PumpFB"; a function must be named like the variable itself.
        if (!(IsBlockType(block.MemberType) && block.Name == type) &&
            !(block.MemberType == etFunction && block.Name == name))
            continue;
        for (const TFormalParameter& formal :
             data.Instances().GetFormalParameterFromMember(block.Key))
            expected.push_back(formal.Name);
        return true;
    }
    // A standard block (a timer, a counter, an edge trigger) is no member:
    // its parameters are the statement model's.
    const std::vector<std::string> standard =
        StandardBlockParamNames(Str2DataType(UpperCase(type)));
    // An empty list means that the type is no standard block, which leaves only the message below.
    if (!standard.empty()) {
        expected.insert(expected.end(), standard.begin(), standard.end());
        return true;
    }
    MessageDlg(BoxLines({"The called FB/FC \"" + name + "\" could not be found.",
                         "Please look for the DATA TYPE \"" + type + "\", it may be wrong."}),
               mtError, mbOKOnly());
    return false;
}

// --- The check ----------------------------------------------------------------------------

bool TFormulaCheck::CheckFormula() {
    TDBZelkData& data = GetDataModule();
    // Must come before the walk: the old rows are deleted first, as each operand found inserts a
    // new one with numbers from 1 again. An empty formula therefore ends up with no operand rows
    // and passes.
    const std::unique_ptr<TVariablesPropertiesList> memory = ClearFormulaVariables();
    if (Trim(FText).empty())
        return true;
    // The size includes the line breaks that follow each line. A text of exactly 5000 characters
    // passes, one of 5001 does not.
    if (FText.size() > static_cast<std::size_t>(MaxFormulaLength)) {
        FCanClose = false;
        MessageDlg(BoxLines({"The Formula needs " + IntToStr(static_cast<long long>(FText.size())) +
                                 " characters. The limit amounts to 5000.",
                             "Please try to shorten or split it."}),
                   mtError, mbOKOnly());
        return false;
    }

    // Drops the cache on every way out, including the exception SelectedVarID throws. A cache left
    // behind would be used by the look-ups outside a check and give outdated names and blocks.
    struct TCacheScope {
        TFormulaCheck& Check;
        ~TCacheScope() { Check.FCache.reset(); }
    } cacheScope{*this};
    FCache = std::make_unique<TCheckCache>();
    const std::optional<TMemberRecord> member = data.Members().GetMembersByIndex(FMemberKey);
    const TMemberType memberType = member ? member->Type() : etNotSpecified;
    const std::string memberName = member ? member->Name : "";
    FCache->MemberName = memberName;
    // For these members the formula is a body held by a flag variable. The flag's name is refused
    // as an operand, and the list is read through ReadFunctionFromDB at the end.
    const bool bodyMember = memberType == etTypeForeignFB || memberType == etFunction;

    std::int32_t paramNbr = 1;
    // Formal names still awaited from the calls met so far; each use of a name in the text takes
    // one entry out.
    std::vector<std::string> expected;
    // The called operand whose formals are not looked up yet. In "Pump1(Run:=a, Speed:=b)" the
    // operand Pump1 is noted here; Run, no variable of the member, triggers the look-up that adds
    // Run and Speed, and both are then taken out as they are met.
    std::optional<std::int32_t> pendingCall;
    TNameSeen functionName = nsNotSeen;
    const auto length = static_cast<std::int32_t>(FText.size());
    std::int32_t position = 1;
    // Asking for n, n + 1 and so on lets GetOperand go on from the last token; a repeated or
    // smaller n would start it again at the beginning of the text.
    for (std::int32_t n = 1; position < length; ++n) {
        std::string token;
        GetOperand(n, position, token);
        // GetOperand has already reported the finding, so the check ends without a box of its own.
        if (token == StopToken || token == RefusedToken)
            return false;
        // Literals and strings are values, not operands.
        if (token.empty() || IsLiteral(token) || IsString(token))
            continue;
        // Compared without regard to letter case, and before SetVarIndex, so that no operand row
        // is written for the flag.
        if (bodyMember && UpperCase(token) == UpperCase(FunctionFlagName)) {
            // The flag owns the body and is no variable of it.
            MessageDlg(BoxLines({"\"" + token + "\" is the flag that holds the body of \"" +
                                     memberName + "\"; it is no variable of the formula.",
                                 FormulaExpects(FFormulaType, memberType, memberName)}),
                       mtError, mbOKOnly());
            return false;
        }
        const std::int32_t key = SetVarIndex(token, *memory, paramNbr);
        if (key != -1) {
            if (CalledInText(token))
                pendingCall = key;
        } else if (FFormulaType == fcCompare) {
            // A word that is no operator at all is an unknown name, not a
            // refused operator.
            if (Str2Operators(token) == opNoOperator && str2TIEC1131StdFct(token) == fctUnknown) {
                MessageDlg(BoxLines({"An unknown string \"" + token + "\" in formula found.",
                                     FormulaExpects(fcCompare, memberType, memberName)}),
                           mtError, mbOKOnly());
                return false;
            }
            // Reached by a known operator or standard function; AllowedCompOperators itself tells
            // the user why one is refused.
            if (!AllowedCompOperators(token))
                return false;
        } else {
            const TIEC1131StdFct function = str2TIEC1131StdFct(token);
            if (function != fctUnknown) {
                if (function == fctSHL || function == fctSHR || function == fctROL ||
                    function == fctROR) {
                    // Shift and rotate calls may name their arguments, as in SHL(IN:=a, N:=b), so
                    // these two words must not count as unknown. Other standard functions add no
                    // names.
                    expected.push_back("IN");
                    expected.push_back("N");
                }
            } else if (pendingCall) {
                // Runs for the first token after the call that is neither an operand nor a
                // standard function, keywords included. A call followed by none of these is never
                // looked up.
                if (!AddCalledFormals(*pendingCall, expected))
                    return false;
                // Without the reset, each further word would append the same formals again and
                // unknown names could slip through.
                pendingCall.reset();
            }
            // An element of an array parameter of the member.
            if (const std::size_t bracket = token.find('['); bracket != std::string::npos) {
                const std::string base = token.substr(0, bracket);
                const std::vector<TFormalParameter> formals =
                    data.Instances().GetFormalParameterFromMember(FMemberKey);
                bool parameter = false;
                for (std::size_t row = 0; row < formals.size() && !parameter; ++row) {
                    const std::string& formal = formals[row].Name;
                    // For base "Inst.Arr" and formal "Arr" the last three characters match and the
                    // one before them, at index 4, is the dot. "MyArr" fails because a "y" stands
                    // there, so a name that merely ends like the formal does not match.
                    parameter = base == formal ||
                                (base.size() > formal.size() &&
                                 base.compare(base.size() - formal.size(), formal.size(),
                                              formal) == 0 &&
                                 base[base.size() - formal.size() - 1] == '.');
                }
                if (parameter)
                    continue;
            }
            if (function == fctUnknown && !IsOperatorOrKeyword(token)) {
                const auto found = std::find(expected.begin(), expected.end(), token);
                if (found != expected.end()) {
                    // Erases a single entry: after two SHL calls "IN" is listed twice and may be
                    // used twice. The comparison is exact in letter case.
                    expected.erase(found);
                } else if (!expected.empty()) {
                    // While names are awaited, the unknown word is most likely a wrong parameter
                    // name, so the box leaves out the hints about declarations given further
                    // below.
                    MessageDlg("An unknown string \"" + token + "\" in formula found.", mtError,
                               mbOKOnly());
                    return false;
                } else if (memberType == etFunction &&
                           UpperCase(token) == UpperCase(memberName)) {
                    // The function's result has no variable yet.
                    MessageDlg(
                        BoxLines({"The function \"" + memberName +
                                      "\" has no output variable \"" + memberName + "\".",
                                  "A function gives its result through an output variable named "
                                  "like the function: add \"" + memberName +
                                      "\" with the usage \"Output\" and the function's data "
                                      "type (member dialog, or \">>>\" here), then write " +
                                      memberName + " := <value>;"}),
                        mtError, {mbOK, mbHelp}, HelpFunctionName);
                    return false;
                } else {
                    MessageDlg(
                        BoxLines({"An unknown string \"" + token + "\" in formula found.", "",
                                  "HINTs:1. If the string belongs to a called instance or "
                                  "function:",
                                  "            Does that declaration not placed above the member "
                                  "\"" + memberName + "\" within the project tree?",
                                  "          2. Open the member dialog and replace for the called "
                                  "member the \"not specified\" data type by the correct one."}),
                        mtError, {mbOK, mbHelp}, HelpUnknownString);
                    return false;
                }
            }
        }
        // The first occurrence decides: once the name was met in either spelling, later ones no
        // longer change the state. Only a token equal to the whole name counts, not one with a
        // prefix or an index.
        if (memberType == etFunction && functionName == nsNotSeen) {
            if (token == memberName)
                functionName = nsSeen;
            else if (UpperCase(token) == UpperCase(memberName))
                functionName = nsOtherCase;
        }
    }
    // Tested only after the walk, because the flag follows the statements and is final only at the
    // end of the text.
    if (!FAfterSemicolon) {
        MessageDlg(BoxLines({"The formula does not end with \";\".",
                             FormulaExpects(FFormulaType, memberType, memberName)}),
                   mtError, mbOKOnly());
        return false;
    }

    // The statement model reads the member's formulas; what it refuses is
    // told with what this formula expects.
    try {
        // The list is read for the sake of its parsing and then discarded; an exception is how it
        // refuses a formula.
        TDBMsrList list(memberName, FMemberKey, data, memberType, true, false, FCaseSensitive);
        if (bodyMember)
            list.ReadFunctionFromDB();
        else
            list.ReadVarDataFromDB();
    } catch (const EDatabaseError&) {
        // This handler stands before the one for Exception, so that a database failure is not told
        // to the user as a fault in the formula.
        throw;
    } catch (const Exception& error) {
        MessageDlg(FormulaRefusal(error, FText, FFormulaType, memberType, memberName), mtError,
                   mbOKOnly());
        return false;
    }

    if (memberType != etFunction || functionName == nsSeen)
        return true;
    if (functionName == nsNotSeen) {
        // S7 projects accept a function whose body never names it. A name in other letter case
        // does not get here and is refused for them too.
        if (LanguageShortCut(Globals().ProjectLanguage) == "S7")
            return true;
        MessageDlg(BoxLines({"No FUNCTION NAME found in formula.", "Look for exactly spelling!",
                             FormulaExpects(FFormulaType, memberType, memberName)}),
                   mtWarning, {mbOK, mbHelp}, HelpFunctionName);
        return false;
    }
    MessageDlg(BoxLines({"The function name \"" + memberName +
                             "\" and the output variable name are not identical.",
                         "Look for exactly spelling!"}),
               mtWarning, {mbOK, mbHelp}, HelpFunctionName);
    // As on the other failing exits of the walk, the operand rows inserted so far are not removed
    // here; the next check clears them first.
    return false;
}

}  // namespace zelk
