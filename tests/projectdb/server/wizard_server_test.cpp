// The set-up wizard on a Firebird server that runs on a port of its own
// ("127.0.0.1/port"): the server registered under that key, a new login
// registered through the server's services, a project created by it and
// logged in to, its back-up, its restore and a script update, each through
// the server.

#include "projectdb/dialogs/new_project_wizard.h"
#include "projectdb/server/team_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelk::test {
namespace {

class WizardServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server = &FirebirdTestServer();
        TeamUsers();
        Data.LoginDialog = [this](const std::string&, std::string& user, std::string& password) {
            user = "SYSDBA";
            password = Server->AdministratorPassword();
            return true;
        };
        Wizard.SetDataModule(&Data);
        Wizard.ServerList = &Data.Registry().ServerList();
        Wizard.MessageWindow = [this](const TMessageContent& content) {
            Windows.push_back(content.Summary() + "\n" + content.Detail());
        };
    }

    // The service button of the access kind on the file, to the run's end.
    void RunService(TDBAccessKind kind, const std::string& file) {
        Wizard.AccessKindClick(kind);
        Wizard.FileName = file;
        Wizard.btnBackUpClick();
        Wizard.WaitForService();
    }

    // A look at a database of the server as its administrator.
    std::string Value(const std::string& database, const std::string& sql) {
        TFbConnectParams administrator = ServerAdministrator();
        administrator.RoleName = RoleReadAndWrite;
        TFbDatabase db(administrator);
        db.Attach(database);
        TFbTransaction tr(db);
        const std::vector<TFbRow> rows = tr.Query(sql);
        tr.Commit();
        return rows.empty() ? "<no row>" : rows.front().at(0);
    }

    TFirebirdTestServer* Server = nullptr;
    TSettingsFolder Settings;
    TScriptedUserInteraction Ui;
    TDBZelkData Data;
    TNewProjectWizard Wizard;
    std::vector<std::string> Windows;
};

TEST_F(WizardServerTest, AServerOnItsOwnPortIsRegisteredCreatedOnBackedUpRestoredAndUpdated) {
    const std::string host = Server->Host();
    Wizard.FormShow();
    Wizard.AccessKindClick(dbCreate);

    // The server is registered under its own key, as its connection strings
    // name it, and then offered with its protocol.
    Wizard.lbRemoteServerChange(TCP);
    Wizard.cbRegisterServerClick(true);
    Wizard.edServerChange(host);
    Wizard.btnRegisterServerClick();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_TRUE(Data.Registry().IsServerRegistered(host));
    EXPECT_EQ(Wizard.View().ServerItems, std::vector<std::string>{host});
    Wizard.cbRegisterServerClick(false);
    Wizard.edServerChange(host);
    EXPECT_EQ(Wizard.View().ProtocolIndex, TCP);

    // A new login through the server's services, listed by the key button.
    const std::string password = "colleague-" + Server->AdministratorPassword();
    Wizard.cbNewUserChange(true);
    Wizard.LoginUser = "COLLEAGUE";
    Wizard.LoginPassword = Wizard.LoginConfirmation = password;
    Wizard.btnRegisterUserClick();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    Wizard.ServiceKeyClick();
    const std::vector<std::string>& information = Wizard.View().Information;
    EXPECT_NE(std::find(information.begin(), information.end(), "COLLEAGUE"), information.end());
    Server->GrantCreateDatabase("COLLEAGUE");

    // The colleague's project, created on the server and registered under
    // the server's key.
    const std::string file = Server->File("wizard.gdb");
    Wizard.AccessKindClick(dbCreate);
    Wizard.LoginUser = "COLLEAGUE";
    Wizard.LoginPassword = Wizard.LoginConfirmation = password;
    Wizard.edDataBasenameChange(file);
    Wizard.ProjectName = "Plant";
    Wizard.btnCreateRegisterClick();
    ASSERT_TRUE(Wizard.ClosedWithOk()) << Ui.LastText();
    EXPECT_EQ(Wizard.ServerName, host);
    EXPECT_EQ(Wizard.DatabaseName, host + ":" + file);
    ASSERT_EQ(Data.CreateNewProject(Wizard.ServerName, Wizard.DatabaseName, Wizard.UserName,
                                    Wizard.Password, Wizard.AliasName,
                                    static_cast<TProtocol>(Wizard.Protocol), Wizard.CreateNew),
              CreatingDatabaseFinished);
    Data.Registry().UpDateDataBaseList();
    ASSERT_EQ(Data.Registry().DataBaseList().Count(), 1);
    const TIBListedDataBases& listed = *Data.Registry().DataBaseList().GetItem(0);
    EXPECT_EQ(listed.Server, host);
    EXPECT_EQ(listed.Alias, "Plant");
    EXPECT_EQ(listed.DatabaseFile, file);
    EXPECT_EQ(listed.Protocol, TCP);
    Data.UserName = "COLLEAGUE";
    Data.Password = password;
    Data.ServerName = listed.Server;
    Data.AliasName = listed.Alias;
    Data.DatabaseName = listed.Server + ":" + listed.DatabaseFile;
    Data.Protocol = listed.Protocol;
    ASSERT_TRUE(Data.LoadStandardDataBase(Data.DatabaseName, Data.UserName, Data.Password,
                                          Data.ServerName, Data.Protocol));
    Data.SetLockMode(lmUnlocked);
    ASSERT_GE(Data.Members().InsertInResource("Line", ptEntry, 0, Lng_C, "", ptEntry, 0, "Works"), 0);
    Data.Disconnect();

    // Its back-up, written by the server beside it.
    RunService(dbGenerateBackUp, file);
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"BackUp finished!"});
    EXPECT_FALSE(Wizard.View().Progress.empty());
    const std::string backUp = Server->File("wizard.gbk");
    ASSERT_TRUE(std::filesystem::exists(backUp));

    // Restored as another database of the server.
    const std::string copy = Server->File("copy.gbk");
    std::filesystem::rename(backUp, copy);
    Ui.ClearShown();
    RunService(dbRestore, copy);
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Restore finished!"});
    EXPECT_EQ(Value(host + ":" + Server->File("copy.gdb"),
                    "SELECT NAME FROM RESOURCE WHERE NAME = 'Line'"),
              "Line");

    // A script update of the first, through the server; a selecting
    // statement does its work.
    const std::string script = Server->File("update.sql");
    std::ofstream(script) << "CREATE TABLE PLANT (NAME VARCHAR(40));\nCOMMIT;\n"
                             "INSERT INTO PLANT SELECT NAME FROM RESOURCE WHERE NAME = 'Line';\n"
                             "SELECT COUNT(*) FROM PLANT;\n";
    Ui.ClearShown();
    Wizard.AccessKindClick(dbSQLExecute);
    Wizard.edDataBasenameChange(file);
    RunService(dbSQLExecute, script);
    EXPECT_TRUE(Windows.empty()) << Windows.front();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(Value(host + ":" + file, "SELECT NAME FROM PLANT"), "Line");
}

}  // namespace
}  // namespace zelk::test
