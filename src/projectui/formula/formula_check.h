#pragma once
// The check of a formula in the formula editor, and the members its calls
// need. TFormulaCheck holds what the editor's check shares: the editor's
// text and identifier list, the keys of the formula, its member and that
// member's parent, and the tokenizer's state. The editor embeds one and
// sets its keys, its text and its identifier list before it checks.
//
// The tokenizer is the editor's own: it returns identifiers and typed
// literals as tokens and passes over operators, brackets, comments and
// strings, stopping at special characters that stand where they should not
// ("==", a second ";", a stray ":"). The check walks the text once, token
// by token; every operand it recognises gets a FORMULAVARIABLES row with a
// running parameter number, calls of function blocks and functions are
// followed by the names of their formal parameters, and at its end the
// member's variable list is read from the database, which parses the
// member's formulas. Findings go to the user through message boxes.
//
// Calls in a formula are members of their own below the calling member: an
// FB instance for a block called through an instance variable, a function
// call for a function. The check lists the blocks and functions a member
// may call (those of its resource that stand above it in the tree), removes
// the call members of the stored formula when the editor loads it and
// creates them again from the final text through OnInsertMember, binding
// the call's arguments to the formal parameters.

#include "projectui/data_module_ref.h"
#include "shared/domain_enums.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zelk {

class TDBZelkData;

// What the check remembers of one operand variable of the formula: its
// statement, its access key, usage, member, list index and kind, function,
// formula, the key it stands for and its name. Entries found by name carry
// list index -1, ltVar, fcArithmetic, the edited formula and the second
// access key -1.
struct TVariablesProperties {
    TVariablesProperties(std::string comment, std::int32_t accessKey, TStorageType storageType,
                         std::int32_t memberKey, std::int32_t listIndex, TListType listType,
                         TFormulaType function, std::int32_t formulaKey, std::int32_t coupledKey,
                         std::string name, std::int32_t accessKey2)
        : FComment(std::move(comment)), FAccessKey(accessKey), FStorageType(storageType),
          FMemberKey(memberKey), FListIndex(listIndex), FListType(listType), FFunction(function),
          FFormulaKey(formulaKey), FCoupledKey(coupledKey), FName(std::move(name)),
          FAccessKey2(accessKey2) {}

    std::string FComment;
    std::int32_t FAccessKey;
    TStorageType FStorageType;
    std::int32_t FMemberKey;
    std::int32_t FListIndex;
    TListType FListType;
    TFormulaType FFunction;
    std::int32_t FFormulaKey;
    std::int32_t FCoupledKey;
    std::string FName;
    std::int32_t FAccessKey2;
};

// The operand variables the check remembers, in the order found; owns them.
class TVariablesPropertiesList {
public:
    void Add(std::unique_ptr<TVariablesProperties> item) { FItems.push_back(std::move(item)); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError for an index outside 0..Count-1.
    const TVariablesProperties& GetVarProps(int index) const;
    // The key the first entry named exactly so stands for; -1 when none.
    std::int32_t GetVarIndx(const std::string& name) const;

private:
    std::vector<std::unique_ptr<TVariablesProperties>> FItems;
};

// The editor's identifier list: one line per variable of the member and of
// its parent ("name==name (usage / type)==2"), each with the variable's
// VARIABLES key. A line is added once.
class TIdentifierList {
public:
    void Clear();
    // Adds the line with its key unless the identical line is there; true
    // when it was added.
    bool Add(const std::string& line, std::int32_t key);
    int Count() const { return static_cast<int>(FLines.size()); }
    // EListError for an index outside 0..Count-1.
    const std::string& Strings(int index) const;
    std::int32_t Objects(int index) const;
    // The name a line stands for: its text before "==", cut at a "(" when
    // it holds both "(" and ")".
    static std::string LineKey(const std::string& line);
    // The last line whose key equals the name when both are upper-cased;
    // -1 when none.
    int LastIndexOfKey(const std::string& name) const;

private:
    std::vector<std::pair<std::string, std::int32_t>> FLines;
    std::unordered_set<std::string> FPresent;
    // Upper-cased key -> the last line carrying it.
    std::unordered_map<std::string, int> FLastByKey;
};

// A block or function a member may call: its member type, key and name.
struct TInsertableBlock {
    TMemberType MemberType = etNotSpecified;
    std::int32_t Key = -1;
    std::string Name;
    bool operator==(const TInsertableBlock&) const = default;
};

class TFormulaCheck : public TDataModuleRef {
public:
    explicit TFormulaCheck(TDBZelkData* dataModule = nullptr);
    ~TFormulaCheck();
    TFormulaCheck(const TFormulaCheck&) = delete;
    TFormulaCheck& operator=(const TFormulaCheck&) = delete;

    // --- Set by the editor's opener -------------------------------------------
    // The FORMULACOMPARTMENT row edited, the member whose formula it is and
    // that member's parent in the tree (normally its resource).
    std::int32_t FFormulaKey = -1;
    std::int32_t FMemberKey = -1;
    std::int32_t FParentKey = -1;
    // fcCompare, fcArithmetic or fcSingleArithmetic (function bodies are
    // fcArithmetic).
    TFormulaType FFormulaType = fcArithmetic;
    // Names must match in letter case.
    bool FCaseSensitive = false;
    // Finds or creates a call member: with etInstanceFB or etCallFunction
    // the member named aMemberName below the member aResID (its type named
    // by aType), giving its key in aNewMemID: negated when it existed, -1
    // when none was made. With member type 0 it only refreshes the tree.
    // Unassigned: no call member is made.
    TNewMember OnInsertMember;
    // Rebuilds the identifier list (the editor's); unassigned: the list
    // stays as it is.
    std::function<void()> OnRebuildIdentifiers;

    // --- State shared with the editor ---------------------------------------------
    // The last statement of the text ended with ";".
    bool FAfterSemicolon = false;
    // -1 after the last letter-case warning; the editor sets 0 when shown.
    std::int32_t FCaseWarning = 0;
    // Cleared when a finding was answered with OK: the editor stays open.
    bool FCanClose = true;
    TIdentifierList Identifiers;

    // The editor's lines. The text the check reads is the lines with a line
    // break after each (FormulaText).
    void SetLines(const TStringList& lines);
    void SetFormulaText(const std::string& text);
    const TStringList& Lines() const { return FLines; }
    const std::string& FormulaText() const { return FText; }

    // --- The tokenizer ------------------------------------------------------------
    static constexpr std::int32_t MaxFormulaLength = 5000;
    // Signals among the tokens: the walk stops (a fatal finding was answered
    // or reported), and a comparison operator the comparison refuses.
    static constexpr char StopToken[] = ";;";
    static constexpr char RefusedToken[] = "?";

    // The next token at or after the 1-based position, which is left behind
    // it; empty when none starts there. Special characters between two
    // tokens are checked on the way.
    void NextToken(const std::string& text, std::int32_t& position, std::string& token);
    // The n-th non-empty token of the editor's text and the position behind
    // it; empty when the text has fewer. The walk stops early at StopToken
    // or RefusedToken, which are then the token. Asked for n, n + 1, ... it
    // walks on from the last token; asked for an earlier token it starts
    // again.
    void GetOperand(std::int32_t n, std::int32_t& position, std::string& token);
    // A literal of the project language: a typed literal (INT#5) or one of
    // its data type names, TRUE or FALSE, or digits with "." and "_".
    static bool IsLiteral(const std::string& token);
    // An operator allowed in a comparison; any other shows why and gives
    // false.
    bool AllowedCompOperators(const std::string& operatorText);

    // --- Operands -----------------------------------------------------------------
    // The VARIABLES key of the identifier the name denotes (a name with "."
    // by its head or its tail, or as a whole); -1 when none. With the case
    // flag, a match in other letter case shows a warning and raises
    // "Please correct immediately.".
    std::int32_t SelectedVarID(const std::string& name, bool caseFlag);
    // Deletes every FORMULAVARIABLES row of the formula, remembering the
    // variables they named, and rebuilds the identifier list.
    std::unique_ptr<TVariablesPropertiesList> ClearFormulaVariables();
    // The key of the variable the token stands for, -1 when none; a found
    // operand gets its FORMULAVARIABLES row with the parameter number, which
    // is then advanced, and its initial value is tested.
    std::int32_t SetVarIndex(const std::string& token, TVariablesPropertiesList& memory,
                             std::int32_t& paramNbr);
    // Checks the formula and rewrites its operand rows; true without errors.
    // What the member's variable list refuses while it parses the member's
    // formulas is told with what this formula expects, and fails the check;
    // database errors reach the caller.
    bool CheckFormula();

    // --- Called blocks ------------------------------------------------------------
    // The blocks and functions of the member's resource that stand above it
    // in the tree (a smaller vertical position), in tree order; the member's
    // own vertical and horizontal positions (-1 when it does not exist).
    std::vector<TInsertableBlock> SearchInsertableFB_FC(std::int32_t memberKey,
                                                        std::int32_t& verticalPos,
                                                        std::int32_t& horizontalPos);
    // The completion templates of the blocks FMemberKey may call, appended
    // to the template list; number is that of the last template and is
    // advanced for each. Without a block: three plain lines saying so.
    void AddInsertableTemplates(TStringList& templates, std::int32_t& number);
    // Deletes the call members below FMemberKey whose calls the editor's
    // text holds, and bindings left without member; then refreshes the tree.
    void DeleteCalledMembers();
    // Asks OnInsertMember for the call member of every call in the text
    // (comments left out), binds its arguments and gives an FB instance the
    // statement of its instance variable as description.
    void InsertCalledMembers(std::int32_t memberKey);
    // Binds the arguments of the call ("f:=a", "g=>b") as INSTANCES rows of
    // the call member; an argument whose formal or actual variable is not
    // found is skipped and reported.
    void InsertVariablesInInstancesTable(std::int32_t memberKey, std::int32_t callKey,
                                         const std::string& callName);

private:
    // Where GetOperand's walk stands: the position behind the last token,
    // the tokens counted, and the signal that stopped it.
    struct TWalk {
        std::int32_t Position = 1;
        std::int32_t Count = 0;
        std::string Signal;
    };
    struct TCheckCache;

    // The finding prompt for the character at the 0-based index; true when
    // answered with OK.
    bool AskFinding(const std::string& text, std::size_t at);
    // The text calls are looked for in: the editor's text with comments
    // blanked out.
    std::string CallText() const;
    // The keys of ltVar access variables named so, with their statements,
    // in the order of the project.
    struct TAccessName {
        std::int32_t AccessKey;
        std::string Comment;
    };
    std::vector<TAccessName> AccessVariablesNamed(const std::string& name);
    // Whether the editor's text calls the name.
    bool CalledInText(const std::string& name);
    // Tests the initial value of an operand, which reports its own faults.
    void TestInitialValue(std::int32_t variablesKey);
    // The expected formal names of a pending call; false (after the box)
    // when the called block is not found.
    bool AddCalledFormals(std::int32_t callKey, std::vector<std::string>& expected);
    std::vector<TInsertableBlock> InsertableBlocks();

    TStringList FLines;
    std::string FText;
    std::optional<TWalk> FWalk;
    // Look-ups read once for the time of one check.
    std::unique_ptr<TCheckCache> FCache;
};

}  // namespace zelk
