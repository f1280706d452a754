// The project alias window without the window: the rows of the registered
// databases, the connection string of a choice, loading, cancelling and
// unregistering, and the refusals while a project is open.

#include "projectdb/db_zelk_project.h"
#include "projectdb/dialogs/alias_selection.h"

#include "projectdb/component_fixture.h"
#include "projectdb/process_events.h"
#include "projectdb/dialogs/resource_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelk::test {
namespace {

// Registers a server with the protocol and a database on it.
void Register(TDBZelkData& data, const std::string& server, TProtocol protocol,
              const std::string& alias, const std::string& connectString) {
    // ASSERT in a helper leaves only the helper; the calling test is marked as failed but runs on.
    // Tests register two databases on one server, so registering a known server again has to
    // succeed as well.
    ASSERT_TRUE(data.Registry().RegisterServer(server, server, "", "", protocol));
    ASSERT_TRUE(data.Registry().RegisterDatabase(server, alias, "OWNER", "READANDWRITE", connectString,
                                      protocol));
    // Comes last, so that the refreshed list covers the database just registered.
    data.Registry().UpDateDataBaseList();
}

TEST(AliasSelection, TheConnectionStringByProtocol) {
    struct TCase {
        // A plain number and not TProtocol, so that a value outside the known protocols can be
        // tried too.
        std::uint8_t Protocol;
        const char* Expected;
    };
    // The protocol decides how server and path are joined: a colon for 0, an @ for 1, a leading
    // double backslash for 2. Protocol 3 is local and leaves the server out. An unknown number
    // gives an empty string rather than a guess.
    const TCase cases[] = {
        {0, "srv:/data/p.fdb"},
        {1, "srv@/data/p.fdb"},
        {2, "\\\\srv\\/data/p.fdb"},
        {3, "/data/p.fdb"},
        {9, ""},
    };
    for (const TCase& c : cases) {
        // Without the cast the number would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.Protocol));
        TAliasSelection selection;
        selection.ServerName = "srv";
        selection.DatabaseName = "/data/p.fdb";
        selection.Protocol = c.Protocol;
        EXPECT_EQ(selection.GetDBName(), c.Expected);
        // The limit of 3 guards the table access here; the function itself has to answer 9 with an
        // empty name.
        EXPECT_EQ(ProtocolName(c.Protocol),
                  c.Protocol <= 3 ? strProtocol[c.Protocol] : std::string());
    }
}

TEST(AliasSelection, AMissingComponentLinkIsAClearError) {
    // Each use creates a fresh window and never calls SetDataModule, so the missing link is the
    // only thing wrong.
    const std::vector<std::function<void()>> uses = {
        [] { TAliasSelection().FormShow(); },
        [] { TAliasSelection().OkBtnClick(); },
        [] { TAliasSelection().UnregisterDatabase1Click(); },
        [] { TResourceSelection().FormShow(nullptr); },
    };
    for (const auto& use : uses) {
        try {
            use();
            // ADD_FAILURE does not leave the test, so the remaining uses are still tried. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const EAccessViolation& e) {
            EXPECT_EQ(e.Message(), "DataModule not initialized!");
        }
    }
}

class AliasSelectionTest : public ::testing::Test {
protected:
    // The order of the members matters: they are created from top to bottom and destroyed in
    // reverse. The settings folder and the scripted answers exist before the data module and
    // outlive it, and the commands that refer to it go first.
    TSettingsFolder Settings;
    TScriptedUserInteraction Ui;
    TDBZelkData Data;
    // The open, new and close commands over it.
    TProjectCommands Commands{Data};
};

TEST_F(AliasSelectionTest, EveryRegistrationIsARowAndSpxAndNamedPipesAreListedButRefused) {
    Register(Data, "alpha", TCP, "tcp", "alpha:/data/a.fdb");
    Register(Data, "beta", SPX, "spx", "beta@/data/b.fdb");
    Register(Data, "gamma", NamedPipe, "pipe", "\\\\gamma\\c.fdb");
    // Registered last, yet expected as the first row, which shows that the rows do not follow the
    // order of registration.
    Register(Data, "Local_Server", Local, "local", "/data/d.fdb");
    TAliasSelection selection;
    selection.SetDataModule(&Data);
    selection.FormShow();
    std::vector<std::vector<std::string>> rows;
    // The file is shown without its server: alpha:/data/a.fdb becomes /data/a.fdb. The named pipe
    // keeps its full path.
    for (const TAliasRow& row : selection.Rows())
        rows.push_back({row.Alias, row.DatabaseFile, row.UserName, row.Role, row.Server,
                        ProtocolName(row.Protocol)});
    // In the order of the registrations' servers.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"local", "/data/d.fdb", "OWNER", "READANDWRITE", "Local_Server",
                         "Local"},
                        {"tcp", "/data/a.fdb", "OWNER", "READANDWRITE", "alpha", "TCP"},
                        {"spx", "/data/b.fdb", "OWNER", "READANDWRITE", "beta", "SPX"},
                        {"pipe", "\\\\gamma\\c.fdb", "OWNER", "READANDWRITE", "gamma",
                         "NamedPipe"}}));

    // The SPX registration gives its "@" form, which the load refuses.
    selection.ListBoxSelectCell(2);
    selection.OkBtnClick();
    ASSERT_TRUE(selection.Selected());
    const TAliasChoice choice = selection.Choice();
    // The row holds server and file apart; the choice joins them again in the form of the
    // protocol.
    EXPECT_EQ(choice.DatabaseName, "beta@/data/b.fdb");
    EXPECT_EQ(choice.Protocol, SPX);
    EXPECT_EQ(choice.Password, "");
    std::vector<std::string> lines;
    // The recorder has to be in place before the load starts, or the first lines would be missed.
    Data.OnMessages = test::RecordTexts(lines);
    Data.DatabaseName = choice.DatabaseName;
    Data.Protocol = choice.Protocol;
    Commands.LoadProject();
    // The load runs in its own thread, and its end shows in the thread pointer becoming null. Only
    // then is the list of messages complete.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Commands.DataBaseThread() == nullptr; }));
    // The lock is released after the failure too; the last line shows it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[Hint] Database locked", "[Hint] DataBase loading...",
                         "[Error] Database not available (the protocol SPX is not supported)!",
                         "Error Database not loaded...", "[Hint] Database unlocked"}));
    EXPECT_TRUE(Ui.Shown().empty());
}

// Walks one window through its states: nothing to load, the first row by default, a chosen row,
// and cancel. FormShow starts each round afresh.
TEST_F(AliasSelectionTest, LoadTakesTheSelectedOrFirstRowAndOnlyASelectionOrCancelCloses) {
    TAliasSelection selection;
    selection.SetDataModule(&Data);
    selection.FormShow();
    selection.OkBtnClick();  // no registered database
    EXPECT_FALSE(selection.Selected());
    // Neither a choice nor a cancel has happened, so closing is refused. The load and the attempt
    // to close bring one box between them.
    EXPECT_FALSE(selection.FormCloseQuery());
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Please select a line or cancel action!");
    EXPECT_EQ(Ui.Shown()[0].Kind, mtInformation);

    Register(Data, "alpha", TCP, "first", "alpha:/data/a.fdb");
    Register(Data, "alpha", TCP, "second", "alpha:/data/b.fdb");
    selection.FormShow();
    selection.OkBtnClick();  // nothing selected: the first row
    EXPECT_TRUE(selection.FormCloseQuery());
    EXPECT_EQ(selection.AliasName, "first");
    EXPECT_EQ(selection.GetDBName(), "alpha:/data/a.fdb");

    selection.FormShow();
    // The choice of the round before must not survive showing the window again.
    EXPECT_FALSE(selection.Selected());
    selection.ListBoxSelectCell(1);
    // If a bad index cleared the selection, the load would fall back to the first row and the next
    // check would find "first".
    selection.ListBoxSelectCell(7);  // no such row: the selection stays
    selection.OkBtnClick();
    EXPECT_EQ(selection.AliasName, "second");
    // The file alone; the server is kept separately, and GetDBName joins the two.
    EXPECT_EQ(selection.DatabaseName, "/data/b.fdb");
    EXPECT_EQ(selection.UserName, "OWNER");
    EXPECT_EQ(selection.ServerName, "alpha");
    EXPECT_EQ(selection.Protocol, TCP);

    selection.FormShow();
    selection.CancelBtnClick();
    EXPECT_TRUE(selection.FormCloseQuery());
    // Cancelling allows closing and also clears the alias, so the choice of the previous round
    // cannot be taken for a new one.
    EXPECT_EQ(selection.AliasName, "");
    EXPECT_EQ(Ui.Shown().size(), 1u);
}

// The question is put the other way round: yes keeps the registration and no removes it. Swapping
// the two answers would delete what the user wants to keep.
TEST_F(AliasSelectionTest, UnregisteringRemovesTheRowOnlyWhenTheUserSaysNo) {
    Register(Data, "Local_Server", Local, "keep", "/data/keep.fdb");
    Register(Data, "Local_Server", Local, "drop", "/data/drop.fdb");
    TAliasSelection selection;
    selection.SetDataModule(&Data);
    selection.FormShow();
    selection.ListBoxSelectCell(0);
    // The alias is read from the row, so the test need not assume which of the two is listed
    // first.
    const std::string dropped = selection.Rows()[0].Alias;

    Ui.Answer(mrYes);  // keep it registered
    EXPECT_FALSE(selection.UnregisterDatabase1Click());
    EXPECT_EQ(selection.Rows().size(), 2u);

    Ui.Answer(mrNo);
    // Only the boxes of the second attempt are counted: the question, then the confirmation at
    // index 1.
    Ui.ClearShown();
    EXPECT_TRUE(selection.UnregisterDatabase1Click());
    ASSERT_EQ(selection.Rows().size(), 1u);
    EXPECT_NE(selection.Rows()[0].Alias, dropped);
    EXPECT_FALSE(selection.Selected());
    // AliasExists gives -1 for an unknown alias, while 0 is a hit, so its result must not be used
    // as a truth value.
    EXPECT_EQ(Data.Registry().AliasExists(dropped), -1);
    ASSERT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Ui.Shown()[1].Text, "Database unregistered!");
    // Read from the settings again: gone there too.
    TDBZelkData reread;
    // A second data module knows nothing of the first one's memory, so the removal must have been
    // written to the settings.
    EXPECT_EQ(reread.Registry().DataBaseList().Count(), 1);
    EXPECT_EQ(reread.Registry().AliasExists(dropped), -1);
}

class AliasSelectionProjectTest : public ComponentTest {};

TEST_F(AliasSelectionProjectTest, LoadingAndUnregisteringAreRefusedWhileAProjectIsOpen) {
    TScriptedUserInteraction ui;
    // The path of the test database is registered as a local one, so GetDBName has to give it back
    // unchanged at the end.
    Register(Data, "Local_Server", Local, "project", Path);
    ASSERT_TRUE(Login(ProjectOwner));
    TAliasSelection selection;
    selection.SetDataModule(&Data);
    selection.FormShow();
    // With no project open this would take the first row; the open project is what prevents it.
    selection.OkBtnClick();
    EXPECT_FALSE(selection.Selected());
    EXPECT_FALSE(selection.UnregisterDatabase1Click());
    // Found at index 0, so the refused call has left the registration in place.
    EXPECT_EQ(Data.Registry().AliasExists("project"), 0);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].Text, "Please close Project first!");
    EXPECT_EQ(ui.Shown()[1].Text, "Please close Project first!");
    // The window stays open until a row is loaded or the user cancels.
    EXPECT_FALSE(selection.FormCloseQuery());

    Commands.Closeproject();
    // The window is not shown again: the rows read while the project was open are still there and
    // can be loaded once it is closed.
    selection.OkBtnClick();
    EXPECT_TRUE(selection.FormCloseQuery());
    EXPECT_EQ(selection.GetDBName(), Path);
}

}  // namespace
}  // namespace zelk::test
