// The blocks and functions a formula may call, and the call members that
// stand for its calls in the project tree: an FB instance below the calling
// member for a block called through an instance variable, a function call
// for a function, each with its arguments bound as INSTANCES rows.

#include "projectui/formula/formula_check.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/member_record.h"
#include "projectui/formula/formula_calls.h"
#include "projectui/language_definitions.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "shared/tools.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace zelk {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsCallable(TMemberType type) {
    return type == etTypeForeignFB || type == etTypePrapFB || type == etTypeSystemFB ||
           type == etFunction;
}

// Where the call of the name begins (the name as a whole word followed by
// "("), and its "(".
struct TCall {
    std::size_t Name;
    std::size_t Open;
};

// Searches for the exact, case-sensitive name. For "TON" in "MyTON(a); TON (b)" the match at 2 is
// refused because of the "y" before it, and the result is Name 10 and Open 14.
std::optional<TCall> FirstCall(const std::string& text, const std::string& name) {
    // An empty name would match at every position and so turn any "(" into a call.
    if (name.empty())
        return std::nullopt;
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + 1)) {
        if (at > 0 && IsIdentifierChar(text[at - 1]))
            continue;
        // Only blanks may stand between name and "(", which also checks the end of the word: for
        // "TON" the text "TON1(" stops at the "1" and is no call.
        std::size_t open = at + name.size();
        while (open < text.size() && IsBlank(text[open]))
            ++open;
        if (open < text.size() && text[open] == '(')
            return TCall{at, open};
    }
    return std::nullopt;
}

// The VARIABLES key of each variable name of the member, the first of a
// name.
std::unordered_map<std::string, std::int32_t> VariableKeys(TDBZelkData& data,
                                                           std::int32_t memberKey) {
    std::unordered_map<std::string, std::int32_t> keys;
    const std::vector<TVariableRow> variables = data.Variables().GetAccessVarByMemID(memberKey);
    // emplace leaves an entry that exists alone, so a later row with the same name does not
    // replace the key.
    for (int row = 0; row < static_cast<int>(variables.size()); ++row)
        keys.emplace(variables[row].Name,
                     variables[row].VariablesKey);
    return keys;
}

}  // namespace

// Copies the text between comments and puts one space for each comment. A comment ends at the
// first "*)", so comments are not nested.
std::string WithoutComments(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("(*", at);
        if (open == std::string::npos) {
            result.append(text, at, std::string::npos);
            break;
        }
        result.append(text, at, open - at);
        // The space keeps the words on both sides apart: "A(*x*)B" becomes "A B", not "AB".
        result += ' ';
        // The search starts behind "(*", so the star of "(*)" can't open and close a comment at
        // once. A comment that is never closed runs to the end of the text.
        const std::size_t close = text.find("*)", open + 2);
        at = close == std::string::npos ? text.size() : close + 2;
    }
    return result;
}

// Collects whole words followed by "(", with blanks allowed between. Keywords are taken too, as
// "IF" in "IF (A)", so callers should only ask whether a known name is in the set.
std::unordered_set<std::string> CalledNames(const std::string& text) {
    std::unordered_set<std::string> names;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!IsIdentifierChar(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsIdentifierChar(text[end]))
            ++end;
        std::size_t open = end;
        while (open < text.size() && IsBlank(text[open]))
            ++open;
        if (open < text.size() && text[open] == '(')
            names.insert(text.substr(at, end - at));
        // Goes on behind the word, not behind the "(", so calls inside the brackets are found as
        // well.
        at = end;
    }
    return names;
}

// Returns the arguments of the first call of the name: "T1( IN := A )" gives "IN:=A". nullopt
// means there is no call, an empty string a call without arguments.
std::optional<std::string> CallArguments(const std::string& text, const std::string& name) {
    const std::optional<TCall> call = FirstCall(text, name);
    if (!call)
        return std::nullopt;
    // The arguments reach to the first ")" after the opening one, or to the end of the text when
    // there is none.
    const std::size_t close = text.find(')', call->Open);
    std::string arguments = text.substr(call->Open + 1, close == std::string::npos
                                                           ? std::string::npos
                                                           : close - call->Open - 1);
    // Names are later compared exactly, so a blank left beside ":=" or "," would keep an argument
    // from being bound.
    std::erase_if(arguments, IsBlank);
    return arguments;
}

// --- The blocks a member may call -----------------------------------------------------------

std::vector<TInsertableBlock> TFormulaCheck::SearchInsertableFB_FC(std::int32_t memberKey,
                                                                   std::int32_t& verticalPos,
                                                                   std::int32_t& horizontalPos) {
    TDBZelkData& data = GetDataModule();
    // Both positions stay -1 when the member is not found, and the returned list is then empty.
    verticalPos = -1;
    horizontalPos = -1;
    std::vector<TInsertableBlock> blocks;
    const std::optional<TMemberRecord> member = data.Members().GetMembersByIndex(memberKey);
    if (!member)
        return blocks;
    verticalPos = member->VerticalPos;
    horizontalPos = member->HorizontalPos;
    // Candidates share the member's resource and have a smaller VerticalPos. The comparison is
    // strict, so the member itself and others at its height are left out.
    for (const TMemberRecord& other : data.Members().GetMembersByResourcKey(member->ResourceKey)) {
        const TMemberType type = other.Type();
        if (IsCallable(type) && other.VerticalPos < verticalPos)
            blocks.push_back({type, other.Key, other.Name});
    }
    return blocks;
}

// Builds entries of the form number==label==text to insert, closed by "|". The number continues
// from the caller's value and is raised for each block that has parameters, so several calls can
// share one count.
void TFormulaCheck::AddInsertableTemplates(TStringList& templates, std::int32_t& number) {
    TDBZelkData& data = GetDataModule();
    const std::vector<TInsertableBlock> blocks = InsertableBlocks();
    if (blocks.empty()) {
        std::string memberName;
        data.Members().GetMemberNameByIndx(FMemberKey, memberName);
        templates.Add("Nothing found above of \"" + memberName + "\".");
        templates.Add("Tip: IF there really are one or more,");
        templates.Add("Insert a Task new and drag it after the resource.");
        return;
    }
    // Under STEP 7 the outputs of a system block are assigned with ":="
    // when the type of the first member below the edited one carries a
    // system number.
    std::optional<bool> systemOutputsAssigned;
    // Evaluated on first use and kept in systemOutputsAssigned, so the member and its type are
    // read at most once, and not at all when no output of a system block asks for it.
    const auto outputsAssigned = [&] {
        if (!systemOutputsAssigned) {
            // Set before the lookup, so a missing member or type also counts as an answer and is
            // not looked up again.
            systemOutputsAssigned = false;
            const std::vector<TMemberRecord> below =
                data.Members().GetMemberByParentIndex(FMemberKey);
            if (!below.empty()) {
                if (const std::optional<TMemberRecord> type =
                        data.Members().GetMembersByIndex(below[0].TypeKey)) {
                    const auto definitions = ReadLanguageDefinitions(type->LanguageDefinitions);
                    // One non-empty entry under any of the three keys is enough.
                    for (const char* key : {ldFCSyNumber, ldSFCNumber, ldFBSyNumber})
                        if (!definitions->ReadString(S7Section, key, "").empty())
                            systemOutputsAssigned = true;
                }
            }
        }
        return *systemOutputsAssigned;
    };
    const TLanguage language = Globals().ProjectLanguage;
    for (const TInsertableBlock& block : blocks) {
        const std::string typeText = strMemberType[block.MemberType];
        const std::vector<TFormalParameter> formals =
            data.Instances().GetFormalParameterFromMember(block.Key);
        std::string inputs;
        std::string outputs;
        std::string inOuts;
        for (const TFormalParameter& formal : formals) {
            const std::string& name = formal.Name;
            switch (str2StorageType(formal.Usage)) {
            case ioIn:
                inputs += name + ":= ,";
                break;
            case ioInAndOut:
                inOuts += name + ":= ,";
                break;
            case ioOut:
                // An output with the block's own name is left out of the argument list; for a
                // function that name stands for the result, which the call itself returns.
                if (block.MemberType == etTypeForeignFB || block.MemberType == etFunction) {
                    if (name != block.Name)
                        outputs += name + "=> ,";
                } else if (block.MemberType == etTypeSystemFB &&
                           LanguageFacts(language).StepSeven()) {
                    // While outputsAssigned() is false, the outputs of a system block are left out
                    // of the template.
                    if (name != block.Name && outputsAssigned())
                        outputs += name + ":= ,";
                } else {
                    outputs += name + "=> ,";
                }
                break;
            default:
                break;
            }
        }
        if (formals.empty()) {
            // A system block takes its parameters as the target defines
            // them; it keeps the number of the template before it.
            if (block.MemberType == etTypeSystemFB)
                templates.Add(IntToStr(number) + "==" + typeText + "  " + block.Name + "( )==" +
                              block.Name + "( )|");
            continue;
        }
        // Each piece ends in a comma, so exactly one is surplus at the end. With input A and
        // output Q of a block B the joined "A:= ,Q=> ," becomes the call "B(A:= ,Q=> )".
        std::string parameters = inputs + outputs + inOuts;
        if (!parameters.empty() && parameters.back() == ',')
            parameters.pop_back();
        const std::string call = block.Name + "(" + parameters + ")";
        templates.Add(IntToStr(++number) + "==" + typeText + "  " + call + "==" + call + "|");
    }
}

// --- Call members ---------------------------------------------------------------------------

void TFormulaCheck::DeleteCalledMembers() {
    TDBZelkData& data = GetDataModule();
    // Only instance and call members directly below the edited member whose name is called in
    // FText are deleted; those with other names stay.
    const std::unordered_set<std::string> called = CalledNames(FText);
    for (const TMemberRecord& member : data.Members().GetMemberByParentIndex(FMemberKey)) {
        const TMemberType type = member.Type();
        if ((type == etInstanceFB || type == etCallFunction) && called.count(member.Name) > 0)
            data.Members().DeleteMember(member.Key, false);
    }
    data.Instances().DeleteInstancesByMemberID_isNULL();
    // The handler is told once with etNotSpecified and owner key 0; whatever it writes to the key
    // is dropped.
    if (OnInsertMember) {
        std::int32_t none = 0;
        OnInsertMember(etNotSpecified, " ", " ", 0, none);
    }
}

// Makes a call member for each call in the text that leads to an insertable block, then binds its
// arguments. A function is matched by its own name, a block through the member's variables of that
// type, so one block can lead to several instances.
void TFormulaCheck::InsertCalledMembers(std::int32_t memberKey) {
    TDBZelkData& data = GetDataModule();
    const std::unordered_set<std::string> called = CalledNames(CallText());
    // The call member made or found; none when the handler made none.
    const auto callMember = [this, memberKey](TMemberType kind, const std::string& name,
                                              const std::string& type) {
        std::int32_t key = -1;
        if (OnInsertMember)
            OnInsertMember(kind, name, type, memberKey, key);
        // The handler's key can be negative, and the sign is dropped: -17 becomes 17. -1 and 0
        // mean no member, so -1 has to be tested before abs would turn it into 1.
        return key == -1 || key == 0 ? std::nullopt : std::optional<std::int32_t>(std::abs(key));
    };
    std::int32_t verticalPos = -1;
    std::int32_t horizontalPos = -1;
    std::optional<std::vector<TVariableRow>> variables;
    for (const TInsertableBlock& block : SearchInsertableFB_FC(memberKey, verticalPos,
                                                               horizontalPos)) {
        if (block.MemberType == etFunction) {
            if (called.count(block.Name) == 0)
                continue;
            const std::optional<std::int32_t> key =
                callMember(etCallFunction, block.Name, strMemberType[etFunction]);
            if (!key)
                MessageDlg(Format("Function Call \"%s\" not inserted", block.Name), mtCustom,
                           mbOKOnly());
            else
                InsertVariablesInInstancesTable(memberKey, *key, block.Name);
            continue;
        }
        // Read only when the first block that is no function comes up, then shared by all later
        // blocks.
        if (!variables)
            variables = data.Variables().GetAccessVarByMemID(memberKey);
        for (const TVariableRow& instance : *variables) {
            const std::string& name = instance.Name;
            // The variable's data type has to be the block's name, while the text has to call the
            // variable's name: for T1 of type TON the call is "T1(", not "TON(".
            if (instance.DataType != block.Name || called.count(name) == 0)
                continue;
            const std::optional<std::int32_t> key = callMember(etInstanceFB, name, block.Name);
            if (!key) {
                MessageDlg(Format("Function Block \"%s\" not inserted", name), mtCustom,
                           mbOKOnly());
                continue;
            }
            InsertVariablesInInstancesTable(memberKey, *key, name);
            // The instance is described by the statement of its variable.
            TProjectDataSet& members = data.Q_MEMBER();
            // A failure to store the description is reported and ends only this step; the call
            // member and its bindings stay, and the next instance follows.
            try {
                data.Sets().GetMemberSelectSQL(*key);
                if (members.IsEmpty())
                    continue;
                members.Edit();
                SetMemberDescription(members, instance.Comment);
                members.Post();
            } catch (const Exception& e) {
                // Cancel takes the data set out of the edit state that Edit may have left it in,
                // so that the next use does not start on a half-changed row.
                if (members.Active())
                    members.Cancel();
                data.DoOnStatusInformation(flError, "[Error] " + e.Message());
            }
        }
    }
}

// Binds each named argument of the call to a pair of VARIABLES keys: the formal one from the type
// of the call member, the actual one from the calling member. Without a call in the text or a
// member for callKey it does nothing.
void TFormulaCheck::InsertVariablesInInstancesTable(std::int32_t memberKey, std::int32_t callKey,
                                                    const std::string& callName) {
    TDBZelkData& data = GetDataModule();
    const std::optional<std::string> arguments = CallArguments(CallText(), callName);
    if (!arguments)
        return;
    const std::optional<TMemberRecord> call = data.Members().GetMembersByIndex(callKey);
    if (!call)
        return;
    // The parameters are declared at the called type, not at the call member, so their names are
    // looked up there.
    const std::int32_t typeKey = call->TypeKey;
    const auto formals = VariableKeys(data, typeKey);
    const auto actuals = VariableKeys(data, memberKey);
    std::string memberName;
    data.Members().GetMemberNameByIndx(memberKey, memberName);

    std::string rest = *arguments;
    // The loop relies on CutFirstDataField to shorten rest, since nothing else changes it. Empty
    // arguments, as between two commas, are skipped.
    while (!rest.empty()) {
        std::string argument;
        CutFirstDataField(rest, argument);
        if (argument.empty())
            continue;
        // "formal:=actual" for an input, "formal=>actual" for an output.
        const std::size_t assign = argument.find(":=");
        const std::size_t output = argument.find("=>");
        // npos is the largest value, so min picks the operator that is present, or the first if
        // both are. In "Q=>Done" op is 1, which gives the formal "Q" and the actual "Done".
        const std::size_t op = std::min(assign, output);
        // An argument without an operator gets an empty formal name; it is not bound by position
        // but normally ends in the warning below.
        const std::string formal = op == std::string::npos ? "" : argument.substr(0, op);
        const std::string actual = op == std::string::npos ? argument : argument.substr(op + 2);
        const auto formalKey = formals.find(formal);
        const auto actualKey = actuals.find(actual);
        // Both names have to be known. An actual that is a literal or an expression is no variable
        // name, so it is reported and skipped while the remaining arguments are still bound. When
        // both names are unknown, only the parameter is named in the warning.
        if (formalKey == formals.end() || actualKey == actuals.end()) {
            data.DoOnStatusInformation(
                flWarning,
                formalKey == formals.end()
                    ? Format("[Warning] \"%s\" of the call \"%s\" is not bound: the called "
                             "member has no parameter \"%s\".",
                             argument, callName, formal)
                    : Format("[Warning] \"%s\" of the call \"%s\" is not bound: \"%s\" has no "
                             "variable \"%s\".",
                             argument, callName, memberName, actual));
            continue;
        }
        // A result of -1 ends the whole binding, so later arguments of this call are not tried;
        // pairs inserted before it stay.
        if (data.Instances().InsertInInstances(callKey, actualKey->second, typeKey,
                                               formalKey->second, -1) == -1) {
            data.DoOnStatusInformation(flInfo,
                                       "The Instance(s) already inserted under the FB " + memberName);
            return;
        }
    }
}

}  // namespace zelk
