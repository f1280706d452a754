// The design manager without its window: the help on messages, closing
// with a changed net, and reopening a project from the reopen list.

#include "manager/design_manager.h"
#include "manager/recording_view.h"

#include "neteditor/net_panel.h"
#include "projectdb/settings_folder.h"
#include "projectui/tree/project_tree.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TRecordingView;

// Drives the design manager through its public handlers, with a real project tree and net panel
// but a recording view instead of the window. A test first stores registrations and reopen
// positions and then calls Manager(), which creates the manager on first use, so that it finds
// them. Dialogs are replaced by callbacks and scripted answers, and the tests check which
// questions, help numbers, pages and logins result. The reopen positions are read back from the
// settings to see what the manager has written.
class DesignManagerTest : public ::testing::Test {
protected:
    // Registers the aliases before the manager reads the registrations.
    void Register(const std::string& server, TProtocol protocol,
                  const std::vector<std::pair<std::string, std::string>>& databases) {
        // A separate data object, used only to register; the manager later has its own and finds
        // the entries through the stored registrations. A failed ASSERT leaves only this helper,
        // and the test itself goes on.
        TDBZelkData data;
        ASSERT_TRUE(data.Registry().RegisterServer(server, server, "", "", protocol));
        for (const auto& [alias, file] : databases)
            ASSERT_TRUE(data.Registry().RegisterDatabase(server, alias, "OWNER", "READANDWRITE", file,
                                              protocol));
    }
    void StoreReopen(int position, const std::string& alias) {
        // Organization, application and key pattern must match those in StoredReopen, or the tests
        // would read back another entry. Positions count from 0.
        QSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"))
            .setValue(QStringLiteral("SOFTWARE/BRELMARK/ZELK/Alias%1").arg(position),
                      QString::fromStdString(alias));
    }
    std::string StoredReopen(int position) {
        // The default "-" marks a position without an entry, which an empty string could not do
        // clearly.
        return QSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"))
            .value(QStringLiteral("SOFTWARE/BRELMARK/ZELK/Alias%1").arg(position), "-")
            .toString()
            .toStdString();
    }
    TDesignManager& Manager() {
        // Created late so that Register and StoreReopen can run before it; later calls return the
        // same manager.
        if (!FManager) {
            FManager = std::make_unique<TDesignManager>(Tree, Panel);
            FManager->SetView(&View);
        }
        return *FManager;
    }

    test::TSettingsFolder Settings;
    TScriptedUserInteraction Ui;
    TZelkProjectTree Tree;
    TNetPanel Panel;
    TRecordingView View;

private:
    // Declared last and therefore destroyed first, while the tree, panel and view it was given
    // still exist.
    std::unique_ptr<TDesignManager> FManager;
};

TEST_F(DesignManagerTest, TheHelpOnAMessageFollowsItsCode) {
    struct TCase {
        std::int32_t Code;
        std::vector<std::int32_t> Help;
        bool Box;
    };
    // Three groups: codes with help of their own, where 34 opens two topics; codes that give
    // neither help nor a box; and unknown ones such as 999 or -1, which open topic 10 and say in a
    // box that there is no special help text.
    const TCase cases[] = {
        {1, {3}, false},   {4, {3}, false},      {16, {3}, false},  {36, {3}, false},
        {10, {33}, false}, {22, {32}, false},    {28, {60}, false}, {34, {61, 63}, false},
        {7, {}, false},    {29, {}, false},      {56, {}, false},   {100, {}, false},
        {999, {10}, true}, {-1, {10}, true},     {5, {10}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        // A new script for each case takes the calls while it lives, so its lists start empty.
        // After the loop the fixture's Ui receives them again.
        TScriptedUserInteraction ui;
        Manager().ContentHelpActionExecute(TMsgInfo{flError, c.Code});
        EXPECT_EQ(ui.HelpShown(), c.Help);
        ASSERT_EQ(ui.Shown().size(), c.Box ? 1u : 0u);
        if (c.Box) {
            EXPECT_EQ(ui.Shown()[0].Text, "derzeit kein spezieller Hilfetext");
        }
    }
    // Nothing selected: no help.
    Manager().ContentHelpActionExecute(std::nullopt);
    Manager().HelpExecute();
    // The exact list also shows that the call without a selection opened nothing: 251 comes from
    // HelpExecute alone.
    EXPECT_EQ(Ui.HelpShown(), std::vector<std::int32_t>{251});
}

TEST_F(DesignManagerTest, AClickedMessageShowsTheNotesWithItsSearchInformationAndDetails) {
    std::vector<std::int32_t> details;
    Manager().MessageDetails = [&](std::int32_t code) { details.push_back(code); };
    // Without a selected message the page must not change and no details may be requested.
    Manager().MsgListBoxClick(std::nullopt);
    EXPECT_TRUE(View.Pages.empty());
    Manager().MsgListBoxClick(TMsgInfo{flInfo, 6});
    EXPECT_EQ(View.Pages, std::vector<TMainPage>{pgCompilerNotes});
    // No project: no search information.
    EXPECT_TRUE(View.Notes.empty());
    EXPECT_EQ(details, std::vector<std::int32_t>{6});
}

// A changed net is never left without the question, whether or not a
// node is selected; closing then leaves the component unlocked.
TEST_F(DesignManagerTest, ClosingWithAChangedNetAsksWhateverIsSelected) {
    struct TCase {
        bool Changed;
        bool Selected;
        TModalResult Answer;
        bool Closes;
        bool Saved;
    };
    // The answer mrNone stands for cases in which no question may come. Cancel keeps the window
    // open, No closes without saving, and OK saves and closes; the result must not depend on the
    // selection.
    const TCase cases[] = {
        {false, false, mrNone, true, false}, {false, true, mrNone, true, false},
        {true, false, mrCancel, false, false}, {true, true, mrCancel, false, false},
        {true, false, mrNo, true, false},      {true, true, mrOk, true, true},
    };
    int saved = 0;
    Manager().GraphSave1Execute = [&] { ++saved; };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Changed << c.Selected << int(c.Answer));
        TScriptedUserInteraction ui;
        if (c.Answer != mrNone)
            ui.Answer(c.Answer);
        // Starts each case locked, so the last check can tell a close, which unlocks, from a
        // refused one, which must leave lmUser.
        Manager().DBZelkData.SetLockMode(lmUser);
        Tree.SetSelected(c.Selected ? Tree.InsertProjectNode() : nullptr);
        Manager().NetChanged = c.Changed;
        // The counter is shared by all cases through the callback, so it has to start again from
        // 0.
        saved = 0;
        EXPECT_EQ(Manager().FormCloseQuery(), c.Closes);
        ASSERT_EQ(ui.Shown().size(), c.Changed ? 1u : 0u);
        if (c.Changed) {
            EXPECT_EQ(ui.Shown()[0].Text, "Save last Graphic?");
            EXPECT_EQ(ui.Shown()[0].Buttons, (TMsgDlgButtons{mbNo, mbOK, mbCancel}));
        }
        EXPECT_EQ(saved, c.Saved ? 1 : 0);
        EXPECT_EQ(Manager().DBZelkData.GetLockMode(), c.Closes ? lmUnlocked : lmUser);
    }
}

TEST_F(DesignManagerTest, ReopeningTakesTheRegistrationAndACancelledLoginKeepsThePositionsValue) {
    // One path has a dot in a folder name and the other no extension at all. Both must reach the
    // login exactly as registered, with nothing cut off or added.
    Register("Local_Server", Local, {{"First", "/d/p.v2/p.fdb"}, {"Second", "/d/p"}});
    Register("host", TCP, {{"Remote", "host:/srv/r.fdb"}});
    StoreReopen(0, "First");
    StoreReopen(1, "Second");
    StoreReopen(2, "Remote");
    Manager().ReadReopenList();
    ASSERT_EQ(Manager().ReopenList.Count(), 3);

    struct TLogin {
        std::string Caption, User, DatabaseName, ServerName;
        TProtocol Protocol;
    };
    std::vector<TLogin> logins;
    // Records what the manager has set by the time the login is asked: user, database, server and
    // protocol come from the registration, and the password is empty. Returning false cancels the
    // login.
    Manager().DBZelkData.LoginDialog = [&](const std::string& caption, std::string& user,
                                           std::string& password) {
        const TDBZelkData& data = Manager().DBZelkData;
        logins.push_back({caption, user, data.DatabaseName, data.ServerName, data.Protocol});
        EXPECT_TRUE(password.empty());
        return false;
    };
    Globals().InfoAbout_M = false;
    // Clicked in the order 1, 2, 0, so logins[0] belongs to "Second". The later indexes hit the
    // right entries only because a cancelled login does not reorder the list.
    Manager().ReopenProjectClick(1);
    Manager().ReopenProjectClick(2);
    Manager().ReopenProjectClick(0);
    EXPECT_TRUE(Globals().InfoAbout_M);
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[0].Caption, "Second");
    EXPECT_EQ(logins[0].User, "OWNER");
    EXPECT_EQ(logins[0].DatabaseName, "/d/p");
    EXPECT_EQ(logins[0].Protocol, Local);
    EXPECT_EQ(logins[1].DatabaseName, "host:/srv/r.fdb");
    EXPECT_EQ(logins[1].ServerName, "host");
    EXPECT_EQ(logins[1].Protocol, TCP);
    EXPECT_EQ(logins[2].DatabaseName, "/d/p.v2/p.fdb");
    EXPECT_TRUE(Ui.Shown().empty());

    // Cancelled: no position is written back, so each keeps what it held
    // (here changed meanwhile from outside).
    StoreReopen(1, "Remote");
    // Closing must not write the list held in memory over the settings: position 1 keeps "Remote",
    // although the list still has "Second" there.
    Manager().FormClose();
    EXPECT_EQ(StoredReopen(0), "First");
    EXPECT_EQ(StoredReopen(1), "Remote");
    EXPECT_EQ(StoredReopen(2), "Remote");

    // The entry still opens its project: the login is asked again.
    Manager().ReopenProjectClick(1);
    ASSERT_EQ(logins.size(), 4u);
    EXPECT_EQ(logins[3].Caption, "Second");
    EXPECT_TRUE(Ui.Shown().empty());
}

TEST_F(DesignManagerTest, AnEntryNoLongerRegisteredIsOfferedAsANewProjectOrRemoved) {
    Register("Local_Server", Local, {{"Kept", "/d/k.fdb"}});
    StoreReopen(0, "Kept");
    // The same alias at two positions becomes one entry in the list, so adding "Gone" makes the
    // count 2.
    StoreReopen(4, "Kept");
    Manager().ReadReopenList();
    Manager().ReopenList.AddReopenItem("Gone");
    // Stored only after the list was read, and at position 3, while the entry stands at index 0 of
    // the list. Removing it must therefore find the stored position by its name.
    StoreReopen(3, "Gone");
    bool wizard = false;
    Manager().DBZelkData.NewProjectDialog = [&](TDBZelkData&, TNewProjectValues&) {
        wizard = true;
        return false;
    };

    // Yes opens the dialog for a new project. The callback returns false, as if cancelled, and the
    // entry then stays in the list.
    Ui.Answer(mrYes);
    Manager().ReopenProjectClick(0);
    EXPECT_TRUE(wizard);
    EXPECT_EQ(Manager().ReopenList.Count(), 2);

    // No removes the entry from the list and also from the settings; position 4 with "Kept" is
    // left alone.
    Ui.Answer(mrNo);
    Manager().ReopenProjectClick(0);
    ASSERT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Ui.Shown()[1].Text, "Project not found! Create a new Project?");
    EXPECT_EQ(Ui.Shown()[1].Buttons, mbYesNo());
    ASSERT_EQ(Manager().ReopenList.Count(), 1);
    EXPECT_EQ(Manager().ReopenList.Items()[0].Caption, "Kept");
    EXPECT_EQ(StoredReopen(3), "-");
    EXPECT_EQ(StoredReopen(4), "Kept");
}

TEST_F(DesignManagerTest, ARefusedCloseStopsTheReopen) {
    Register("Local_Server", Local, {{"First", "/d/f.fdb"}});
    StoreReopen(0, "First");
    Manager().ReadReopenList();
    bool asked = false;
    Manager().DBZelkData.LoginDialog = [&](const std::string&, std::string&, std::string&) {
        asked = true;
        return false;
    };
    // Reopening has to pass the same question as closing. Cancel ends it there, before a login for
    // the other project is asked.
    Manager().NetChanged = true;
    Ui.Answer(mrCancel);
    Manager().ReopenProjectClick(0);
    EXPECT_EQ(Ui.LastText(), "Save last Graphic?");
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace zelk
