// The action list of the main window: which actions the kind of the
// selected tree node enables.

#include "manager/main_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zelk {
namespace {

using Names = std::set<std::string>;

// A set keeps one copy of a name that several groups hold, so groups may overlap without changing
// the expected result.
Names Join(std::initializer_list<Names> groups) {
    Names all;
    for (const Names& group : groups)
        all.insert(group.begin(), group.end());
    return all;
}

TEST(MainActionsTest, TheSelectedKindEnablesItsActions) {
    // Expected for every kind except etNotSpecified, etconfiguration and etProjectRoot.
    const Names sooner = {"actBuildSooner", "actBuildLater"};
    const Names deleting = {"actDeleteMember", "ShowDataBaseAction"};
    // Kept apart from actCompile because etconfiguration gets these three without it; the other
    // kinds that build also compile.
    const Names build = {"actBuild", "actSaveToFile", "actShowCompilat"};
    // The one action left for etNotSpecified; only etProjectRoot goes without it.
    const Names member = {"actOpenMemberDlg"};
    const Names resource = {"actOptions", "actInsertTypeProgram", "actInsertTypePrapFB",
                            "actInsertTypeForeignFB", "actInsertTypeSystemFB", "actInsertTask",
                            "actInsertInstanceProgram", "actInsertStructure", "actInsertFC",
                            "actImportDataBase", "ShowEATroubleAction", "actBuildStructs",
                            "actInsertStructInstances", "actImportVarList"};
    // The last two names also stand in the resource group, so a change to either action's rule may
    // touch both sets.
    const Names program = {"actInsertInstanceFB", "actInsertCallFC", "actCopyGlobalVariables",
                           "actInsertStructInstances", "actImportVarList"};
    const Names compile = {"actCompile"};
    // Not every type kind has this: etTypeProgram is expected without it.
    const Names exported = {"actExportDataBase"};
    const Names formula = {"actEditFunction"};
    // Each row holds the complete set for its kind, so an action newly enabled for a kind must be
    // added here too.
    const std::vector<std::pair<TMemberType, Names>> cases = {
        {etNotSpecified, member},
        {etTypeForeignFB, Join({sooner, deleting, compile, build, exported, formula, member})},
        {etTypePrapFB,
         Join({sooner, deleting, compile, build, exported, {"GraphFileLoad1"}, member})},
        {etTypeSystemFB, Join({sooner, deleting, exported, member})},
        {etTypeProgram, Join({sooner, deleting, compile, build, program, member})},
        {etTask, Join({sooner, deleting, member})},
        {etInstanceFB, Join({sooner, deleting, {"actChangeOwner"}, member})},
        {etInstanceProgram, Join({sooner, deleting, member})},
        {etResource, Join({sooner, deleting, compile, build, resource, member})},
        {etconfiguration,
         Join({deleting, build, {"actShowProjectDescription", "actInsertResource"}, member})},
        {etProjectRoot, {"actInsertConfiguration"}},
        {etTypeStructure, Join({sooner, deleting, exported, member})},
        {etInstanceStructure, Join({sooner, deleting, member})},
        {etFunction, Join({sooner, deleting, compile, build, exported, formula, member})},
        {etCallFunction, Join({sooner, deleting, member})},
    };
    // Relies on the kinds counting up from 0 with etCallFunction last. It compares only the number
    // of rows, so a kind listed twice in place of another would pass.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(etCallFunction) + 1);

    const auto governed = SelectionActions();
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        Names enabled;
        for (std::string_view name : EnabledActions(kind)) {
            // The string constructor taking a string_view is explicit, hence emplace rather than
            // insert. A name returned twice goes unnoticed, as the set merges it.
            enabled.emplace(name);
            EXPECT_NE(std::find(governed.begin(), governed.end(), name), governed.end());
        }
        // Set equality fails on a missing action as well as on an extra one, whatever the order
        // returned.
        EXPECT_EQ(enabled, expected);
    }
    // Every governed action is one of the window's.
    for (std::string_view name : governed)
        EXPECT_NE(FindMainAction(name), nullptr) << name;
}

}  // namespace
}  // namespace zelk
