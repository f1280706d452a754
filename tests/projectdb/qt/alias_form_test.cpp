// The project alias window: its grid, Load without a registration, Cancel,
// unregistering from the pop-up menu, Help, its place between runs, and the
// open command from the alias window through the login to the loaded
// project.

#include "projectdb/db_zelk_project.h"
#include "projectdb/qt/alias_form.h"
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/component_fixture.h"
#include "projectdb/qt/qt_process_events.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Drives the alias window through scripted steps. A test fills the settings with Register, gives
// TPromptScript a window name with a function, and starts a modal call; while that call blocks,
// the function clicks, types and records what it sees. Grid turns the table model into plain
// texts, so whole rows can be compared at once. What the window leaves behind, such as the choice,
// the shown messages and the stored settings, is checked after the modal call has returned.
void Register(TDBZelkData& data, const std::string& alias, const std::string& file) {
    // The server may be registered already: a test that registers two aliases passes this check
    // twice for the same server. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(data.Registry().RegisterServer("Local_Server", "Local_Server", "", "", Local));
    ASSERT_TRUE(data.Registry().RegisterDatabase("Local_Server", alias, "OWNER", "READANDWRITE", file, Local));
}

// The grid's rows as texts, the header first.
std::vector<std::vector<std::string>> Grid(QWidget& form) {
    const QAbstractItemModel& model = *FindChild<QTableView>(form, "ListBox")->model();
    // Starts with one empty row for the header, so a grid without registrations gives exactly one
    // row, and model row 0 lands at index 1.
    std::vector<std::vector<std::string>> rows(1);
    for (int column = 0; column < model.columnCount(); ++column)
        rows[0].push_back(model.headerData(column, Qt::Horizontal).toString().toStdString());
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < model.columnCount(); ++column)
            rows.back().push_back(model.index(row, column).data().toString().toStdString());
    }
    return rows;
}

class AliasFormTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The settings folder comes first
    // because the component reads the registrations when it is built and may write the last user
    // when it is destroyed.
    test::TSettingsFolder Settings;
    TScriptedUserInteraction Ui;
    TDBZelkData Data;
    // The open, new and close commands over it.
    TProjectCommands Commands{Data};
};

TEST_F(AliasFormTest, LoadWithoutARegistrationStaysOpenAndCancelGivesNoAlias) {
    bool openAfterLoad = false;
    std::vector<std::vector<std::string>> grid;
    // Runs while exec() below is blocking. It has to end by closing the window, or exec() would
    // not return.
    TPromptScript script({{"AliasForm", [&](QWidget& form) {
                               grid = Grid(form);
                               FindChild<QPushButton>(form, "OkBtn")->click();
                               openAfterLoad = form.isVisible();
                               FindChild<QPushButton>(form, "CancelBtn")->click();
                           }}});
    TAliasForm form;
    form.SetDataModule(&Data);
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(grid, (std::vector<std::vector<std::string>>{
                        {"Alias", "Data Base", "Last Login", "as Role", "Server", "Protocol"}}));
    EXPECT_TRUE(openAfterLoad);
    // Stops the test here if the count is wrong, since the next line reads the first message by
    // index.
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Please select a line or cancel action!");
    EXPECT_EQ(form.Selection().AliasName, "");
    EXPECT_EQ(form.windowTitle(), "Project Alias");
}

TEST_F(AliasFormTest, TheCloseButtonAsksTheSameAndEscapeCancels) {
    bool openAfterLoad = false;
    Register(Data, "one", "/data/one.fdb");
    // Data read its lists before anything was registered, so they are read again to take in "one".
    Data.Registry().UpDateDataBaseList();
    TPromptScript again({{"AliasForm", [&](QWidget& shown) {
                              // The window refuses this close and stays open, so the Escape after
                              // it is what ends ExecuteAliasForm.
                              shown.close();
                              openAfterLoad = shown.isVisible();
                              QTest::keyClick(&shown, Qt::Key_Escape);
                          }}});
    TAliasChoice choice;
    // A marker value: cancelling must leave the caller's choice as it was.
    choice.AliasName = "before";
    EXPECT_FALSE(ExecuteAliasForm(Data, choice));
    EXPECT_TRUE(again.Done());
    EXPECT_TRUE(openAfterLoad);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Please select a line or cancel action!");
    EXPECT_EQ(choice.AliasName, "before");
}

TEST_F(AliasFormTest, UnregisterDatabaseRemovesTheRowFromGridAndSettings) {
    Register(Data, "drop", "/data/drop.fdb");
    Register(Data, "keep", "/data/keep.fdb");
    Data.Registry().UpDateDataBaseList();
    std::vector<std::vector<std::string>> before;
    std::vector<std::vector<std::string>> after;
    std::vector<std::int32_t> help;
    TPromptScript script({{"AliasForm", [&](QWidget& form) {
                               before = Grid(form);
                               auto* grid = FindChild<QTableView>(form, "ListBox");
                               // The first row is current as soon as the window opens, so the
                               // action below works on "drop" without a click in the grid.
                               EXPECT_EQ(grid->currentIndex().row(), 0);
                               // Column 5 shows the protocol as text and carries the TProtocol
                               // value itself under UserRole.
                               EXPECT_EQ(grid->model()->index(0, 5).data(Qt::UserRole), Local);
                               auto* unregister = FindChild<QAction>(form, "UnregisterDatabase1");
                               EXPECT_EQ(unregister->text(), "Unregister Database");
                               EXPECT_TRUE(grid->actions().contains(unregister));
                               // The answer must be in place before trigger(), which asks the
                               // question before it returns.
                               Ui.Answer(mrNo);  // "NO" will unregister the database
                               unregister->trigger();
                               after = Grid(form);
                               FindChild<QPushButton>(form, "HelpBtn")->click();
                               FindChild<QPushButton>(form, "CancelBtn")->click();
                           }}});
    TAliasChoice choice;
    EXPECT_FALSE(ExecuteAliasForm(Data, choice));
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1], (std::vector<std::string>{"drop", "/data/drop.fdb", "OWNER",
                                                   "READANDWRITE", "Local_Server", "Local"}));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1][0], "keep");
    // Two messages: the question first, then the result.
    ASSERT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Ui.Shown()[1].Text, "Database unregistered!");
    EXPECT_EQ(Ui.HelpShown(), std::vector<std::int32_t>{208});

    QFile console(QString::fromStdString(Settings.ConsoleFile()));
    ASSERT_TRUE(console.open(QIODevice::ReadOnly));
    const QByteArray stored = console.readAll();
    // Searches the raw file, so neither the alias nor the path /data/drop.fdb may remain anywhere
    // in it.
    EXPECT_FALSE(stored.contains("drop")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("keep"));
}

TEST_F(AliasFormTest, TheWindowKeepsItsPlace) {
    {
        // The inner block destroys this window before the next one is built, so the second window
        // can take its place and size just from what the first one stored.
        TAliasForm form;
        form.move(120, 80);
        form.resize(500, 240);
    }
    TAliasForm form;
    EXPECT_EQ(form.pos(), QPoint(120, 80));
    EXPECT_EQ(form.size(), QSize(500, 240));
}

// The open command with the real windows: the alias chosen with a double
// click, the login typed, the project loaded.
class OpenCommandTest : public test::ComponentTest {};

TEST_F(OpenCommandTest, ADoubleClickedAliasIsLoggedInAndLoaded) {
    TScriptedUserInteraction ui;
    Register(Data, "other", "/data/other.fdb");
    // Registered beside "other" and listed after it, which makes it row 1 in the script below.
    Register(Data, "project", Path);
    InstallProjectDbWindows(Data);
    Data.SetLockMode(lmUnlocked);
    Data.OnMessages = nullptr;  // the load's lines come from the load
    bool loaded = false;
    // Keeps the result the load reports. It starts as false, so a load that never reports fails
    // the check at the end.
    Data.OnReadDataBasis = [&](bool& ok) { loaded = ok; };
    TPromptScript script({{"AliasForm",
                           [](QWidget& form) {
                               auto* grid = FindChild<QTableView>(form, "ListBox");
                               const QModelIndex row = grid->model()->index(1, 0);
                               ASSERT_EQ(row.data().toString(), "project");
                               // visualRect() gives viewport coordinates, so the mouse events go
                               // to the viewport and not to the table itself.
                               const QPoint at = grid->visualRect(row).center();
                               QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                               QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
                           }},
                          {"PasswordDlg", [](QWidget& form) {
                               // Types the password alone; the user name OWNER checked below comes
                               // with the chosen registration.
                               QTest::keyClicks(FindChild<QLineEdit>(form, "edPassword"), "pw");
                               QTest::keyClick(&form, Qt::Key_Return);
                           }}});
    Commands.LoadProjectExecute(nullptr);
    EXPECT_TRUE(script.Done());
    // The load runs on a thread of its own and needs events to finish. The results may be read
    // once that thread is gone.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Commands.DataBaseThread() == nullptr; }));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Data.AliasName, "project");
    EXPECT_EQ(Data.UserName, "OWNER");
    EXPECT_EQ(Data.DatabaseName, Path);
    EXPECT_TRUE(Data.CheckIn());
    EXPECT_TRUE(ui.Shown().empty());
}

}  // namespace
}  // namespace zelk
