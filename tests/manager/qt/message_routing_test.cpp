// The main window's message routing and action states, offscreen over real
// embedded project databases: what a load leaves in the tree and the
// status bar, the working folder, the compiler's messages and the actions
// the selected node enables.

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"

#include "manager/main_actions.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zelk {
namespace {

using test::MainFormTest;
using test::RegisterProject;
using test::ReopenEntry;
using test::ReopenTest;
using test::ClickNode;

// The names of the actions whose state follows the selection that are
// enabled now.
std::set<std::string> EnabledSelectionActions(const TMainForm& form) {
    std::set<std::string> enabled;
    for (std::string_view name : SelectionActions())
        if (form.Action(std::string(name))->isEnabled())
            enabled.emplace(name);
    return enabled;
}

TEST_F(MainFormTest, WithNothingSelectedOnlyTheMemberDialogAndTheGraphFileDeleteAreEnabled) {
    TMainForm& form = Open();
    EXPECT_EQ(EnabledSelectionActions(form), std::set<std::string>{"actOpenMemberDlg"});
    EXPECT_TRUE(form.Action("GraphFileDelete1")->isEnabled());
    EXPECT_FALSE(form.Action("ShowDataBaseAction")->isEnabled());
    EXPECT_FALSE(form.Action("ShowEATroubleAction")->isEnabled());
}

// A compiler message reaches the notes and the list through the compiler's
// event and forgets what the last search information was about.
TEST_F(MainFormTest, ACompilerMessageResetsTheSearchPositions) {
    TMainForm& form = Open();
    TDesignManager& design = form.Design();
    design.SearchMemberKey = 3;
    design.SearchFormulaKey = 4;
    design.SearchVariableKey = 5;
    ASSERT_TRUE(design.DBCompiler1.OnCompilerMessages);
    design.DBCompiler1.OnCompilerMessages(flError, "Exception Raised: broken", &design.DBCompiler1);
    EXPECT_EQ(design.SearchMemberKey, -1);
    EXPECT_EQ(design.SearchFormulaKey, -1);
    EXPECT_EQ(design.SearchVariableKey, -1);
    EXPECT_TRUE(form.CompilerNotesEditor()->toPlainText().endsWith("Exception Raised: broken"));
    EXPECT_EQ(form.SelectedMessage(), (TMsgInfo{flError, -1}));
}

// A loaded project builds the tree and takes its folder as the working
// folder; its resource node enables the resource's commands. Loading a
// registered alias whose file is gone then empties the tree, and the
// status bar names the file and the user of the attempt.
TEST_F(ReopenTest, ALoadBuildsTheTreeAndAFailedOneEmptiesIt) {
    const std::int64_t resource = NewResource("Res");
    const std::int64_t configuration = NewMember("Conf", resource, 0, 0, "Configuration");
    const std::int64_t node = NewMember("Res", resource, configuration, 0, "Resource");
    NewMember("Motor", resource, node, 0);
    RegisterProject("project", Path, 0);
    const std::string missing = Folder.File("missing.fdb");
    RegisterProject("missing", missing, 1);
    TMainForm& form = Window->Open();
    ASSERT_EQ(form.ReopenMenu()->actions().size(), 2);

    ReopenEntry(form, 0);
    const TTreeNodes& nodes = form.ZelkTree()->Tree().Items();
    ASSERT_TRUE(Window->Data().Connected());
    EXPECT_GT(nodes.Count(), 2);
    EXPECT_EQ(form.Design().LocalWorkingFolder, Folder.File(""));
    EXPECT_EQ(form.StatusText(2), "project.fdb");
    EXPECT_EQ(form.StatusText(3), "OWNER@Local_Server");

    ASSERT_TRUE(ClickNode(form, etResource));
    for (const char* name : {"actOptions", "actBuild", "ShowEATroubleAction", "actImportVarList"})
        EXPECT_TRUE(form.Action(name)->isEnabled()) << name;
    EXPECT_FALSE(form.Action("actInsertConfiguration")->isEnabled());

    // The project check of the resource writes its lines into the list.
    form.Action("ShowEATroubleAction")->trigger();
    EXPECT_TRUE(form.MsgListBox()->currentItem()->text().startsWith("[Check result] "));

    // Ctrl+Alt+I on the tree: the import window of the program type's
    // variables; Cancel imports nothing.
    ASSERT_TRUE(ClickNode(form, etTypePrapFB));
    EXPECT_FALSE(form.Action("actImportVarList")->isEnabled());
    ASSERT_TRUE(ClickNode(form, etResource));
    {
        TPromptScript script({{"XLSVarImport", [](QWidget& import) {
                                   FindChild<QPushButton>(import, "btnCancel")->click();
                               }}});
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.ZelkTree()->setFocus();
        QTest::keyClick(form.ZelkTree(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(script.Done());
    }
    ASSERT_TRUE(ClickNode(form, etProjectRoot));
    EXPECT_EQ(EnabledSelectionActions(form), std::set<std::string>{"actInsertConfiguration"});

    ReopenEntry(form, 1);
    EXPECT_FALSE(Window->Data().Connected());
    EXPECT_EQ(nodes.Count(), 0);
    EXPECT_EQ(form.ZelkTree()->Tree().Selected(), nullptr);
    EXPECT_EQ(form.StatusText(2), "missing.fdb");
    EXPECT_EQ(form.StatusText(3), "OWNER@Local_Server");
    EXPECT_EQ(EnabledSelectionActions(form), std::set<std::string>{"actOpenMemberDlg"});
}

}  // namespace
}  // namespace zelk
