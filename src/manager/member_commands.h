#pragma once
// The design manager's member commands (TMemberCommands) and what they ask
// of the windows: the input box of a new configuration's or resource's
// name, the choice of a program type (a new owner, or the destination of
// copied variables), the member dialog made without being shown, and the
// formula editor on a function's body. The window fills the hooks with its
// dialogs; tests script them.

#include "projectdb/db_zelk_data.h"
#include "projectui/tree/project_tree.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The texts of the member commands.
inline constexpr char TextExpected[] = "Text expected!";
inline constexpr char GlobalMemberNotIntegrated[] = "global Member not integrated!";
inline constexpr char WrongActiveProjectNode[] = "Wrong Active Project Node!";
inline constexpr char VariableInParentNotAssigned[] = "Variable in Parent not assigned!";
inline constexpr char InputConfigurationCaption[] = "Input Configuration Identification";
inline constexpr char InputResourceCaption[] = "Input Resource Identification";
inline constexpr char IdentificationPrompt[] = "IDENTIFICATION";
inline constexpr char CopyVariablesCaption[] = "Copy Program-Type Variables";
inline constexpr char VariableSourceLabel[] = "Variable Source";
inline constexpr char VariableDestinationLabel[] = "Variable Destination";
// A failed change of owner, with the instance's name and the reason.
inline constexpr char OwnerNotChanged[] =
    "[Error] The owner of \"%s\" was not changed: %s";
// A variable the destination of a copy has already, with its name.
inline constexpr char VariableNotCopied[] =
    "[Hint] Variable \"%s\" not copied: the destination has one of that name.";

// An input box: the text the user confirmed in value (which comes in as
// the proposal); false when it was cancelled.
using TInputQuery = std::function<bool(const std::string& caption, const std::string& prompt,
                                       std::string& value)>;

// The choice of a program type: the caption and labels (empty: the
// dialog's own), the name shown read-only, the entries and the key of the
// entry chosen first.
struct TChooseParentArgs {
    std::string Caption;
    std::string NameLabel;
    std::string ListLabel;
    std::string Name;
    std::vector<TKeyedName> Entries;
    std::int32_t Preselected = -1;
};
// The key of the entry chosen with OK; none after Cancel or without a
// choice.
using TChooseParent = std::function<std::optional<std::int32_t>(const TChooseParentArgs& args)>;

// Makes the member dialog for the node without showing it; it lives as long
// as the result is held.
using TCreateHiddenMemberDialog =
    std::function<std::shared_ptr<void>(const TMemberDialogArgs& args)>;

// The formula editor on the body of a function member, shown modally.
struct TFunctionFormulaArgs {
    TDBZelkData& DataModule;
    std::int32_t FormulaKey;
    std::int32_t MemberKey;
    std::int32_t ParentKey;
    TFormulaType FormulaType;
    TNewMember OnInsertMember;
};
// True when the editor closed with OK after renaming the function.
using TEditFunctionFormula = std::function<bool(const TFunctionFormulaArgs& args)>;


// The design manager's commands on members: inserting members,
// configurations and resources, the unique member name, the members a
// formula inserts, the delete of the selected member as one unit, the change
// of an FB instance's owner, the copy of a program type's variables, the
// formula of a function and the member dialog. They work on the project
// database component and the project tree; what they need of the manager
// beyond those it gives through the functions below.
class TMemberCommands {
public:
    // The component and the tree outlive the commands.
    TMemberCommands(TDBZelkData& data, TZelkProjectTree& tree) : FData(data), FTree(tree) {}
    virtual ~TMemberCommands() = default;
    TMemberCommands(const TMemberCommands&) = delete;
    TMemberCommands& operator=(const TMemberCommands&) = delete;

    // Raises EAccessViolation "ERROR: The Name \"<name>\" exists already.
    // Choose an other one." when a member other than exceptKey has the name
    // (compared exactly).
    void CheckUniqueMemberName(const std::string& name, std::int32_t exceptKey);
    // The formula dialogs' OnInsertMember: the FB instance (of typeName) or
    // the function call named name below the selected member, which must be
    // ownerKey (unless the name is "TIM_S5TI"; else the selection error).
    // An existing one of the selected member gives its key negated. The
    // tree is built again.
    void InsertSubMember(TMemberType kind, const std::string& name, const std::string& typeName,
                         std::int32_t ownerKey, std::int32_t& newMemberKey);
    // "Remove Member": the selected member, with the instance variable of an
    // instance or call in its parent and the variables of a structure
    // instance, as one unit: a step that fails undoes the whole delete and
    // is reported; the closing information only after a delete that
    // succeeded.
    void actDeleteMemberExecute();
    // The insert commands of a member kind: the tree's new member of the
    // kind below the selected node. An instance (etInstanceProgram,
    // etInstanceFB, etInstanceStructure) also becomes a variable of the
    // selected member; a failure of that gives "Variable in Parent not
    // assigned!".
    void actInsertMemberExecute(TMemberType kind);
    // "Configuration": a new configuration with its global resource under
    // the name the input box gives ("Configuration_" and the count of
    // configurations proposed); the name may repeat a member's.
    void actInsertConfigurationExecute();
    // "Resource": a new resource in the current configuration, under a name
    // no member has (else CheckUniqueMemberName raises); only while the
    // current resource is the configuration's global one.
    void actInsertResourceExecute();
    // "Change Owner": the selected FB instance moves to the program type
    // chosen among those of its resource, placed after it. A write that
    // fails is rolled back and reported in one line.
    void actChangeOwnerExecute();
    // "Copy Global Variables": the selected program type's variables copied
    // to the chosen one as ltVar; a name the destination has is skipped
    // with a hint line.
    void actCopyGlobalVariablesExecute();
    // "Edit Formula": the formula editor on the body of the selected
    // function or foreign FB type; the tree is built again after a rename.
    void actEditFunctionExecute();
    // "Open Member Dialog": the tree's double click on the selected node.
    void actOpenMemberDlgExecute();
    // InsertSubMember as the formula dialogs' OnInsertMember.
    TNewMember InsertSubMemberHandler();

    // The member commands' dialogs. Without InputQuery
    // every input box counts as cancelled; without ChooseParent nothing is
    // chosen; without CreateHiddenMemberDialog no member dialog is made;
    // without EditFunctionFormula the editor counts as cancelled.
    TInputQuery InputQuery;
    TChooseParent ChooseParent;
    TCreateHiddenMemberDialog CreateHiddenMemberDialog;
    TEditFunctionFormula EditFunctionFormula;


    // --- What the commands ask of the manager ---------------------------------
    // A message of the window.
    virtual void AddMessage(TProjectMsgFlags kind, const std::string& text) = 0;
    // ProjectLanguage and ProcessorType of the resource.
    virtual void PrepareResourceLanguage(std::int32_t resourceKey) = 0;

protected:
    // The keys of the selected tree node (all -1 when none is selected).
    struct TSelectedKeys {
        std::int32_t Level = -1, AbsoluteIndex = -1, Member = -1, Resource = -1,
                     Configuration = -1;
    };
    virtual TSelectedKeys SelectedKeys() = 0;
    // The member whose net the panel holds; -1 for none.
    virtual std::int32_t LoadedNetMember() const = 0;

private:
    // The steps of a member delete by the member's kind; false when one
    // was refused, or failed (then failed is set).
    bool DeleteSelectedMember(TMemberType kind, const TSelectedKeys& keys, bool& failed);
    // The name of a new configuration or resource from the input box, the
    // table's name and row count proposed; false (and "Text expected!")
    // when it was cancelled or left empty.
    bool AskIdentification(const char* caption, const char* table, std::string& name);
    // The program types of the selected member's resource in the args,
    // with the member's name and its parent chosen first; none (nothing
    // to choose) without the member's row, program types or the dialog.
    std::vector<TMemberRecord> ProgramTypeChoice(const TSelectedKeys& keys, TChooseParentArgs& args);
    // Edit Formula's work between its lock and its end.
    void EditFunction(const TSelectedKeys& keys, std::shared_ptr<void>& memberDialog);
    // The tree built again for the new member, or "global Member not
    // integrated!" when it was not made.
    void ShowIntegrated(std::int32_t key);

    TDBZelkData& FData;
    TZelkProjectTree& FTree;
};

}  // namespace zelk
