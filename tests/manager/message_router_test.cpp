// The design manager's message router and the handlers of its components'
// events, on a window that records what it is asked to show.

#include "manager/design_manager.h"
#include "manager/recording_view.h"

#include "neteditor/net_panel.h"
#include "projectdb/settings_folder.h"
#include "projectui/tree/project_tree.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using Calls = std::vector<std::string>;

// Members are built in the order they are declared and destroyed in reverse. Design therefore
// comes last: it is built from Tree and Panel, is given the address of View, and is gone before
// any of the three.
class MessageRouterTest : public ::testing::Test {
protected:
    MessageRouterTest() { Design.SetView(&View); }

    test::TSettingsFolder Settings;
    TScriptedUserInteraction Ui;
    TZelkProjectTree Tree;
    TNetPanel Panel;
    test::TRecordingView View;
    TDesignManager Design{Tree, Panel};
};

// What each kind does with hints and warnings not shown.
TEST_F(MessageRouterTest, EachKindGoesWhereItsKindSays) {
    // One row of the table: the kind sent, whether its text also goes to the notes, and the exact
    // calls the window must record, in order.
    struct TCase {
        TProjectMsgFlags Kind;
        bool Noted;
        Calls Expected;
    };
    // A kind that is listed records its entry first and the selection after it. The kinds in the
    // next list move the selection without adding an entry.
    const Calls listed = {"entry text", "select"};
    const Calls selected = {"select"};
    const std::vector<TCase> cases = {
        {flInfo, true, listed},
        {flHint, false, selected},
        {flWarning, false, selected},
        {flError, true, listed},
        {flBuild, false, {}},
        {flRedraw, false, {}},
        {flClear, false, {}},
        {flBuilderInfo, false, {}},
        {flBuilderStatus, false, {}},
        {flBuilderLines, false, {}},
        {flBuilderTotalLines, false, {}},
        {flBuilderCaption, false, {}},
        {flPrepareBuild, false, {}},
        {flWriteOutput, false, {}},
        {flProjectSaved, false, selected},
        {flProjectLoaded, false, {"panel 0 text", "select"}},
        {flProjectCreated, false, selected},
        {flProjectClosed, false, {"panel 0 text", "select"}},
        {flProjectMessage, false, listed},
        {flProjectChanged, false, listed},
    };
    // Ties the table to the enumeration: its 20 rows require flProjectChanged to have the value
    // 19. A kind inserted before it without a row here stops the test at this point.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(flProjectChanged) + 1);
    for (const TCase& test : cases) {
        SCOPED_TRACE(strProjectMsgFlags[test.Kind]);
        // The recording view accumulates over the loop, so each row starts from empty lists;
        // otherwise the calls of earlier kinds would be compared too.
        View.Calls.clear();
        View.Notes.clear();
        View.Entries.clear();
        Design.ProjectMessage(test.Kind, "text", nullptr, 7);
        EXPECT_EQ(View.Calls, test.Expected);
        // A noted message takes two lines, an empty one and then its text.
        EXPECT_EQ(View.Notes, (test.Noted ? Calls{"", "text"} : Calls{}));
        if (!View.Entries.empty()) {
            // The two project kinds are stored in the list as flInfo, while the other listed kinds
            // keep their own. The code 7 passes through unchanged in either case.
            const TProjectMsgFlags kind =
                test.Kind == flProjectMessage || test.Kind == flProjectChanged ? flInfo
                                                                               : test.Kind;
            EXPECT_EQ(View.Entries.back().second, (TMsgInfo{kind, 7}));
        }
    }
}

TEST_F(MessageRouterTest, HintsAndWarningsShowOnlyWhenChosen) {
    Design.AddMessage(flInfo, "first");
    // With hints off, this message leaves neither an entry nor a note, and the selection stays on
    // entry 0.
    Design.ProjectMessage(flHint, "a hint", nullptr, 3);
    EXPECT_EQ(View.Entries.size(), 1u);
    EXPECT_EQ(View.Selected, 0);
    EXPECT_EQ(View.Notes, (Calls{"", "first"}));

    Design.ShowHints = true;
    Design.ShowWarnings = true;
    Design.ProjectMessage(flHint, "a hint", nullptr, 3);
    Design.ProjectMessage(flWarning, "a warning", nullptr, 4);
    ASSERT_EQ(View.Entries.size(), 3u);
    EXPECT_EQ(View.Entries[1].second, (TMsgInfo{flHint, 3}));
    EXPECT_EQ(View.Entries[2].second, (TMsgInfo{flWarning, 4}));
    EXPECT_EQ(View.Selected, 2);
    // Nothing is cleared between the steps, so the notes hold a pair of lines for each of the
    // three shown messages, and none for the first hint.
    EXPECT_EQ(View.Notes, (Calls{"", "first", "", "a hint", "", "a warning"}));
    // AddMessage was called without a code, and the entry then carries -1.
    EXPECT_EQ(View.Entries[0].second, (TMsgInfo{flInfo, -1}));
}

TEST_F(MessageRouterTest, NothingIsShownWithoutAWindow) {
    Design.SetView(nullptr);
    Design.ProjectMessage(flError, "lost", nullptr, 1);
    // The view is attached again before the checks, which shows that the lost message is not kept
    // and delivered later.
    Design.SetView(&View);
    EXPECT_TRUE(View.Calls.empty());
    EXPECT_TRUE(View.Notes.empty());
}

// Events of the components carry code -1, the tree's status lines code 0;
// the project check's findings keep their detail codes.
TEST_F(MessageRouterTest, EventsReachTheRouterWithTheirCodes) {
    Design.DBZelkDataMessages(flError, "database", &Design.DBZelkData);
    // Values other than -1, so that the reset by the compiler's message can be seen.
    Design.SearchMemberKey = 4;
    Design.SearchFormulaKey = 5;
    Design.SearchVariableKey = 6;
    Design.DBCompiler1CompilerMessages(flInfo, "compiler", &Design.DBCompiler1);
    EXPECT_EQ(Design.SearchMemberKey, -1);
    EXPECT_EQ(Design.SearchFormulaKey, -1);
    EXPECT_EQ(Design.SearchVariableKey, -1);
    Design.ZelkTreeStatusInformation(flInfo, "tree");
    Design.ZelkTreeStatusInformation(flClear, "dropped");
    Design.ZelkTreeStatusInformation(flProjectMessage, "dropped too");
    ASSERT_TRUE(Design.FCheck.OnMessage);
    Design.FCheck.OnMessage(flError, "[ERROR] finding", 5, {});

    // The whole list is compared, in order of arrival. The two dropped tree messages would show up
    // here as extra entries.
    std::vector<std::pair<std::string, TMsgInfo>> expected = {
        {"database", {flError, -1}},
        {"compiler", {flInfo, -1}},
        {"tree", {flInfo, 0}},
        {"[ERROR] finding", {flError, 5}}};
    EXPECT_EQ(View.Entries, expected);
}

// The working folder follows the database's folder by protocol; the
// options are read after every read of the data basis that succeeded.
TEST_F(MessageRouterTest, TheWorkingFolderFollowsTheDatabasesFolder) {
    struct TCase {
        TProtocol Protocol;
        const char* Server;
        const char* Database;
        bool Ok;
        const char* Folder;
    };
    // Only the server prefix is cut off, so the drive's colon in the named pipe row survives. A
    // bare file name, the SPX protocol and a failed read each give an empty folder.
    const TCase cases[] = {
        {TCP, "host", "host:/data/plant/plant.fdb", true, "/data/plant/"},
        {NamedPipe, "pipe", "pipe:C:\\zelk\\plant.fdb", true, "C:\\zelk\\"},
        {Local, "Local_Server", "/data/plant/plant.fdb", true, "/data/plant/"},
        {Local, "", "plant.fdb", true, ""},
        {SPX, "host", "host:/data/plant/plant.fdb", true, ""},
        {TCP, "host", "host:/data/plant/plant.fdb", false, ""},
    };
    int options = 0;
    // The handler refers to a local counter while Design belongs to the fixture and outlives it,
    // so it must not be called after the test body ends.
    Design.GetOptions = [&] { ++options; };
    int expectedOptions = 0;
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Database);
        // A leftover value, so that the rows expecting an empty folder prove it was written and
        // not just left alone.
        Design.LocalWorkingFolder = "stale";
        Design.DBZelkData.Protocol = test.Protocol;
        Design.DBZelkData.ServerName = test.Server;
        Design.DBZelkData.DatabaseName = test.Database;
        bool ok = test.Ok;
        Design.DBZelkDataReadDataBasis(ok);
        EXPECT_EQ(Design.LocalWorkingFolder, test.Folder);
        // The count runs on over the rows: it reaches 5 with the SPX row, whose read succeeds
        // despite the empty folder, and stays at 5 for the failed read.
        expectedOptions += test.Ok ? 1 : 0;
        EXPECT_EQ(options, expectedOptions);
    }
}

// Closing a project ends with the component as sender: the panels show
// what the component holds and the tree is left alone.
TEST_F(MessageRouterTest, TheEndOfADatabaseThreadFillsTheDatabasePanels) {
    int options = 0;
    Design.GetOptions = [&] { ++options; };
    Design.DBZelkData.DatabaseName = "host:/data/plant/plant.fdb";
    Design.DBZelkData.UserName = "OWNER";
    Design.DBZelkData.ServerName = "host";
    Design.DBZelkDataTerminateDataBaseThread(&Design.DBZelkData);
    Design.DBZelkDataChangeActualProject(&Design.DBZelkData);
    // Panel 2 shows the file name without server and path, panel 3 the user and server joined by
    // @.
    EXPECT_EQ(View.Calls, (Calls{"panel 2 plant.fdb", "panel 3 OWNER@host", "repaint"}));
    EXPECT_EQ(options, 0);
}

}  // namespace
}  // namespace zelk
