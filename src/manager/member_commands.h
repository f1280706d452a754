#pragma once
// What the design manager's member commands ask of the windows: the input
// box of a new configuration's or resource's name, the choice of a program
// type (a new owner, or the destination of copied variables), the member
// dialog made without being shown, and the formula editor on a function's
// body. The window fills the hooks with its dialogs; tests script them.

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

}  // namespace zelk
