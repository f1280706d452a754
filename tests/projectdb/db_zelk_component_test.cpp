// The project database component: the lock mode and when writers commit,
// the actual project with its global container, and the refused access.

#include "projectdb/component_fixture.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ComponentTest;

// The component's lock mode as another user of the project sees its writes.
class LockModeTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        ASSERT_TRUE(Login("OWNER"));
        Data.OnChangeActualProject = [this](void* sender) { Changes.push_back(sender); };
    }

    std::string Configurations() { return Value("SELECT COUNT(*) FROM CONFIGURATION"); }

    std::vector<void*> Changes;
};

TEST_F(LockModeTest, WritesAreSeenWhenTheLockModeCommitsThem) {
    // The component reads in the snapshot of its login: the configuration
    // whose text it writes is its own.
    Data.SetLockMode(lmUnlocked);
    const std::int64_t configuration = std::stoll(
        Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                           {std::string("Container"), std::int64_t{0}, std::string("C")})
            .at(0));
    enum TWriter { wInsert, wConfigurationText };
    struct Case {
        const char* What;
        TDBLockMode Mode;
        TWriter Writer;
        bool SeenAtOnce;
    };
    const Case cases[] = {
        {"a user's dialog holds the insert", lmUser, wInsert, false},
        {"a build commits the insert", lmCompiler, wInsert, true},
        {"nobody holds anything", lmUnlocked, wInsert, true},
        {"a build leaves the configuration text", lmCompiler, wConfigurationText, false},
        {"the configuration text when unlocked", lmUnlocked, wConfigurationText, true},
    };
    int inserted = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Data.SetLockMode(lmUnlocked);
        Data.SetLockMode(c.Mode);
        ASSERT_EQ(Data.GetLockMode(), c.Mode);
        std::string seen;
        std::string committed;
        if (c.Writer == wInsert) {
            Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                               {std::string("Container"), std::int64_t{0}, std::string(c.What)});
            ++inserted;
            seen = Configurations();
            committed = std::to_string(inserted);
        } else {
            Data.SetConfigurationfile(static_cast<int>(configuration),
                                      TStringList{c.What, "[Options]"});
            const std::string sql = "SELECT PROJECT FROM CONFIGURATION WHERE SERIALNO = ?";
            seen = Value(sql, {configuration});
            committed = std::string(c.What) + "\r\n[Options]\r\n";
        }
        EXPECT_EQ(seen == committed, c.SeenAtOnce) << seen;
        // Ending the dialog or the build commits what is left.
        Data.SetLockMode(lmUnlocked);
        EXPECT_EQ(c.Writer == wInsert ? Configurations()
                                      : Value("SELECT PROJECT FROM CONFIGURATION WHERE "
                                              "SERIALNO = ?",
                                              {configuration}),
                  committed);
    }
}

TEST_F(LockModeTest, ABuildKeepsItsModeAndTakesOverTheUsersChanges) {
    Data.SetLockMode(lmUser);
    Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                       {std::string("Container"), std::int64_t{0}, std::string("pending")});
    EXPECT_EQ(Configurations(), "0");
    Data.SetLockMode(lmCompiler);  // the build starts: the user's change is committed
    EXPECT_EQ(Configurations(), "1");
    Data.SetLockMode(lmUser);  // a dialog during the build does not take over
    EXPECT_EQ(Data.GetLockMode(), lmCompiler);
    Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                       {std::string("Container"), std::int64_t{0}, std::string("built")});
    EXPECT_EQ(Configurations(), "2");
    EXPECT_EQ(Changes, (std::vector<void*>(3, &Data)));
}

TEST_F(LockModeTest, AFailedWriteUndoesOnlyItselfAndKeepsWhatADialogHoldsPending) {
    // The configuration whose text the second writer cannot write while
    // another user of the project holds its row.
    const std::int64_t configuration =
        NewKey("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
               {std::string("Container"), std::int64_t{0}, std::string("held")});
    Data.Disconnect();
    ASSERT_TRUE(Login("OWNER"));
    enum TWriter { wProcedure, wConfigurationText };
    const std::pair<const char*, TWriter> cases[] = {
        {"a procedure that refuses its values", wProcedure},
        {"a configuration text that meets another user's lock", wConfigurationText},
    };
    int committed = 1;
    for (const auto& [what, writer] : cases) {
        SCOPED_TRACE(what);
        Data.SetLockMode(lmUser);
        Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                           {std::string("Container"), std::int64_t{0}, std::string("pending")});
        if (writer == wProcedure) {
            EXPECT_THROW(
                Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                                   {std::string("no type"), std::int64_t{0}, std::string("x")}),
                EFbError);
        } else {
            TFbTransaction other(Db);
            other.Execute("UPDATE CONFIGURATION SET PROJECT = 'theirs' WHERE SERIALNO = ?",
                          {configuration});
            EXPECT_THROW(Data.SetConfigurationfile(static_cast<int>(configuration),
                                                   TStringList{"mine"}),
                         EFbError);
            other.Rollback();
        }
        // The dialog ends: what it held pending is committed.
        Data.SetLockMode(lmUnlocked);
        EXPECT_EQ(Configurations(), std::to_string(++committed));
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CONFIGURATION WHERE NAME = 'x'"), "0");
        // The component goes on working.
        Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSCONFIGURATION(?, ?, ?)",
                           {std::string("Container"), std::int64_t{0}, std::string("later")});
        EXPECT_EQ(Configurations(), std::to_string(++committed));
    }
    // The refused text left nothing behind.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CONFIGURATION WHERE SERIALNO = ? AND PROJECT IS NULL",
                    {configuration}),
              "1");
}

TEST_F(LockModeTest, StatementsStayPreparedOnlyWhileADialogOrABuildHoldsTheComponent) {
    Run("CREATE TABLE KEPT (N INTEGER)");
    Data.Disconnect();
    ASSERT_TRUE(Login("OWNER"));
    // The statements the component has prepared on the table, as the
    // engine's monitoring shows them to another attachment of the user.
    const auto prepared = [this] {
        return Value("SELECT COUNT(*) FROM MON$STATEMENTS "
                     "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                     "AND MON$SQL_TEXT CONTAINING 'INTO KEPT'");
    };
    int sum = 0;
    for (const TDBLockMode mode : {lmUser, lmCompiler}) {
        SCOPED_TRACE(mode);
        Data.SetLockMode(mode);
        // One statement, run again with each value.
        for (int n = 1; n <= 3; ++n) {
            Data.Session().ExecuteWriter("INSERT INTO KEPT (N) VALUES (?)", {std::int64_t{n}});
            sum += n;
            EXPECT_EQ(prepared(), "1");
        }
        // Ending the dialog or the build commits its writes and lets go of
        // its statements.
        Data.SetLockMode(lmUnlocked);
        EXPECT_EQ(prepared(), "0");
        EXPECT_EQ(Value("SELECT SUM(N) FROM KEPT"), std::to_string(sum));
    }
    // Nobody holds the component: nothing is kept.
    Data.Session().ExecuteWriter("INSERT INTO KEPT (N) VALUES (?)", {std::int64_t{4}});
    EXPECT_EQ(prepared(), "0");
    EXPECT_EQ(Value("SELECT SUM(N) FROM KEPT"), std::to_string(sum + 4));
}

TEST(LockModeWithoutProject, OnlyTheModeChangesAndTheEventIsRaised) {
    test::TSettingsFolder settings;
    TDBZelkData data;
    std::vector<void*> changes;
    std::vector<std::string> lines;
    data.OnChangeActualProject = [&](void* sender) { changes.push_back(sender); };
    data.OnMessages = test::RecordTexts(lines);
    EXPECT_EQ(data.GetLockMode(), lmUser);  // until the main window sets it
    const std::pair<TDBLockMode, TDBLockMode> steps[] = {
        {lmUnlocked, lmUnlocked}, {lmCompiler, lmCompiler}, {lmUser, lmCompiler},
        {lmUnlocked, lmUnlocked}, {lmUser, lmUser}};
    for (const auto& [set, result] : steps) {
        data.SetLockMode(set);
        EXPECT_EQ(data.GetLockMode(), result);
        EXPECT_FALSE(data.InTransaction());
    }
    EXPECT_EQ(changes, (std::vector<void*>(std::size(steps), &data)));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ComponentTest, AnEmptyProjectGetsOneGlobalConfigurationAndResource) {
    TScriptedUserInteraction ui;
    ASSERT_TRUE(Login("OWNER"));
    Data.SetLockMode(lmUnlocked);
    std::vector<void*> changes;
    Data.OnChangeActualProject = [&](void* sender) {
        changes.push_back(sender);
        EXPECT_EQ(ui.BusyDepth(), 1);
    };
    int loader = 0;  // stands for the load thread
    Data.DoOnChangeActualProject(&loader);
    EXPECT_EQ(changes, std::vector<void*>{&loader});
    EXPECT_EQ(ui.BusyDepth(), 0);

    const TFbQuery& view = Data.Q_ViewActualproject();
    ASSERT_TRUE(view.Active());
    ASSERT_EQ(view.RecordCount(), 1);
    EXPECT_EQ(view.FieldByName(0, "CONFDESC"), "global Project Configuration");
    EXPECT_EQ(view.FieldByName(0, "RESDESC"), "global Project Resource");
    EXPECT_EQ(view.FieldByName(0, "CONFTYPES"), "global Container");
    EXPECT_EQ(view.FieldByName(0, "RESTYPES"), "global Container");
    EXPECT_EQ(view.FieldByName(0, "MEMBER"), "");

    // Committed at once, as every write when unlocked.
    const std::vector<TFbRow> stored = {
        {"global Project Configuration", "global Container", "-1", "global Project Resource",
         "global Container", "-1", "None Language", ""}};
    const std::string sql =
        "SELECT c.NAME, c.CONFTYPES, c.VERTICALPOS, r.NAME, r.RESTYPES, r.VERTICALPOS, "
        "r.LANGUAGE, r.LOCALREPOSITORY FROM CONFIGURATION c JOIN RESOURCE r "
        "ON r.CONFIGURATIONKEY = c.SERIALNO";
    EXPECT_EQ(Rows(sql), stored);

    // Read again, and loaded again: the container is there already.
    Data.DoOnChangeActualProject(&Data);
    ASSERT_TRUE(Login("OWNER"));
    EXPECT_FALSE(Data.Q_ViewActualproject().Active());
    Data.DoOnChangeActualProject(&Data);
    EXPECT_EQ(Data.Q_ViewActualproject().RecordCount(), 1);
    EXPECT_EQ(Rows(sql), stored);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(ComponentTest, ARefusedProjectShowsThePermissionBoxAndTheErrorGoesOn) {
    TScriptedUserInteraction ui;
    int changes = 0;
    Data.OnChangeActualProject = [&](void*) { ++changes; };

    // Without a project the view cannot open: an error, but no box.
    EXPECT_THROW(Data.DoOnChangeActualProject(&Data), EDatabaseError);
    EXPECT_TRUE(ui.Shown().empty());

    // A user the owner never let in.
    ASSERT_TRUE(Login("STRANGER"));
    try {
        Data.DoOnChangeActualProject(&Data);
        ADD_FAILURE() << "no error";
    } catch (const EFbError& e) {
        EXPECT_TRUE(e.IsPermissionError()) << e.Message();
    }
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.LastText(), "No Permission to Project, ask your Databaseadministrator!");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ui.BusyDepth(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CONFIGURATION"), "0");
}

}  // namespace
}  // namespace zelk
