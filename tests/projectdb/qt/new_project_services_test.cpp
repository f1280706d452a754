// The set-up wizard on the server, without the window: back-up and restore
// runs with what they leave on disk, script runs that commit or roll back,
// the server's properties and users, the new login, and the administrator
// request with its cancel. The users live in a security database of this
// test.

#include "projectdb/firebird/fb_service.h"
#include "projectdb/firebird_test_root.h"
#include "projectdb/wizard_services_fixture.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace zelk::test {
namespace {

// Drives the wizard's handlers as the window would and compares four records with what a user
// should see or find: the message texts in Ui, the error windows in Windows, the administrator
// prompts in Requests, and the files and rows left on disk. Choose sets up a run, Run presses the
// button and waits, and RunScript does both for a script. The records grow from run to run, so a
// test with several runs clears them in between. Db holds the project database open, so it is
// detached before isql opens the same file.
bool Exists(const std::string& file) { return std::filesystem::exists(file); }

// Ui is declared before Wizard, so it is constructed first and destroyed last: the wizard never
// outlives the object that records its messages.
class ServicesTest : public WizardServicesTest {
protected:
    void SetUp() override {
        WizardServicesTest::SetUp();
        Wizard.SetDataModule(&Data);
        Wizard.ServerList = &Data.Registry().ServerList();
        // A recorder stands in for the message window, so a script error neither opens a dialog
        // nor blocks the test. Each content is copied into Windows and can be read after the run.
        Wizard.MessageWindow = [this](const TMessageContent& content) {
            Windows.push_back(content);
        };
    }

    // The wizard shown with the access kind chosen and the file of the
    // Services page typed.
    void Choose(TDBAccessKind kind, const std::string& file) {
        // The name is set last, so that nothing the show or the change of kind resets can wipe it.
        Wizard.FormShow();
        Wizard.AccessKindClick(kind);
        Wizard.FileName = file;
    }

    // The service button, and the run to its end.
    void Run() {
        // The click only starts the run. Results on disk and in the records may be read only after
        // WaitForService has returned, which is why the tests that let a run start go through
        // here.
        Wizard.btnBackUpClick();
        Wizard.WaitForService();
        EXPECT_FALSE(Wizard.View().ServiceRunning);
    }

    // Runs the script against the project database.
    void RunScript(const std::string& script) {
        // The stream is a temporary: it closes at the end of its statement, so the script is
        // completely written before the wizard opens it. Each call overwrites the same update.sql.
        // The script goes in as the file of the Services page, while the database it works on is
        // the name typed on the Location page.
        const std::string file = Folder.File("update.sql");
        std::ofstream(file) << script;
        Choose(dbSQLExecute, file);
        Wizard.edDataBasenameChange(Path);
        Run();
    }

    // Joins the names in SERIALNO order into one string, so that a single comparison covers
    // content, number and order: rows named A and B give "A;B;".
    std::string FormulaNames() {
        std::string names;
        for (const TFbRow& row : Rows("SELECT NAME FROM FORMULACOMPARTMENT ORDER BY SERIALNO"))
            names += row.at(0) + ";";
        return names;
    }

    TScriptedUserInteraction Ui;
    TNewProjectWizard Wizard;
    std::vector<TMessageContent> Windows;
};

TEST_F(ServicesTest, ABackUpWritesTheBackUpBesideTheDatabaseOnce) {
    // Rows of the test's own, so that the counts compared further down cover more than what a
    // fresh project database brings along.
    const std::int64_t resource = NewResource();
    NewVariable(NewMember("Conveyor", resource), "Start");
    Choose(dbGenerateBackUp, Path);
    Run();
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"BackUp finished!"});
    // One prompt for the whole run. The last value is the password offered, empty here because
    // this test configures no default.
    EXPECT_EQ(Requests, (std::vector<TAdministratorRequest>{
                            {"ADMINISTRATOR-REQUEST", "SYSDBA", ""}}));
    EXPECT_FALSE(Wizard.View().Progress.empty());
    EXPECT_EQ(Ui.BusyDepth(), 0);
    // The back-up takes the folder and base name of the database and the extension .gbk.
    const std::string backUp = Folder.File("p.gbk");
    ASSERT_TRUE(Exists(backUp));

    // The back-up, restored by gbak, holds what the database holds.
    const std::string restored = Folder.File("r.fdb");
    // Restoring with the separate gbak tool keeps the wizard's own restore out of the proof. The
    // status is asserted because the comparison below needs the restored file.
    const TRunResult gbak = RunCommand(std::string(ZELK_GBAK) + " -c -user SYSDBA " +
                                       ShellQuoted(backUp) + " " + ShellQuoted(restored));
    ASSERT_EQ(gbak.Status, 0) << gbak.Output;
    // RDB$DATABASE holds exactly one row, so the subselects come back as a single row of counts.
    const std::string counts =
        "SELECT (SELECT COUNT(*) FROM MEMBER) MEMBERS, (SELECT COUNT(*) FROM ACCESS) ACCESSES, "
        "(SELECT COUNT(*) FROM VARIABLES) VARIABLES_, (SELECT COUNT(*) FROM FORMULACOMPARTMENT) "
        "FORMULAS, (SELECT COUNT(*) FROM RDB$PROCEDURES) PROCEDURES FROM RDB$DATABASE;";
    Db.Detach();  // the embedded engine opens a database for one process only
    // The two isql outputs are compared as whole texts. Looking for a column heading first makes
    // sure that two identical error messages cannot pass for equal counts.
    const std::string original = RunIsql(Folder, Path, counts);
    EXPECT_NE(original.find("MEMBERS"), std::string::npos) << original;
    EXPECT_EQ(RunIsql(Folder, restored, counts), original);

    // A second back-up would overwrite the first.
    Ui.ClearShown();
    // Pressed directly instead of through Run, because the refusal comes before a run starts and
    // there is nothing to wait for. The refusal also keeps the wizard open: the next close query
    // answers false.
    Wizard.btnBackUpClick();
    EXPECT_FALSE(Wizard.ServiceRunning());
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Database backup always exists, type in again!"});
    EXPECT_FALSE(Wizard.FormCloseQuery());
}

TEST_F(ServicesTest, ARestoreMakesTheDatabaseOfTheBackUpAndABadBackUpLeavesNothing) {
    {
        // The block ends the service object before the wizard begins its own run on the file.
        TFbService service;
        service.Attach();
        service.Backup(Path, Folder.File("copy.gbk"));
    }
    Choose(dbRestore, Folder.File("copy.gbk"));
    Run();
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Restore finished!"});
    // The restore derives its target from the back-up's name: copy.gbk becomes copy.gdb in the
    // same folder.
    const std::string restored = Folder.File("copy.gdb");
    // Finding a known row shows that data came over and not merely that a file was made.
    EXPECT_EQ(ListValues(RunIsql(Folder, restored,
                                 "SELECT NAME FROM FORMULACOMPARTMENT WHERE SERIALNO = 1;"),
                         "NAME"),
              std::vector<std::string>{"Default Entry"});

    // A file that is no back-up: the server's complaint, and no database.
    const std::string bad = Folder.File("bad.gbk");
    std::ofstream(bad) << "no back-up at all\n";
    Ui.ClearShown();
    // Only the file changes. The access kind is still restore from Choose above, so the wizard
    // needs no second show.
    Wizard.FileName = bad;
    Run();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    const std::string& text = Ui.Shown()[0].Text;
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with". The message wraps the server's own error in the brackets.
    EXPECT_EQ(text.rfind("[ERROR] Failure Creating Database (", 0), 0u) << text;
    EXPECT_NE(text.find("). Try with a higher Version of Firebird Database again. Now click "
                        "CLOSE."),
              std::string::npos)
        << text;
    // The server's error is in it, not an empty pair of brackets.
    EXPECT_EQ(text.find("()"), std::string::npos) << text;
    // bad.gdb is the name this restore would have created. Unlike a refusal before the start, a
    // run that failed lets the wizard close.
    EXPECT_FALSE(Exists(Folder.File("bad.gdb")));
    EXPECT_TRUE(Wizard.FormCloseQuery());
}

TEST_F(ServicesTest, AScriptIsCommittedWhenItRunsThroughAndRolledBackWhenItFails) {
    const std::string before = FormulaNames();
    // The first statement is valid and the second names a missing table. If the work before the
    // error were kept, 'First' would show up in FormulaNames.
    RunScript("INSERT INTO FORMULACOMPARTMENT (SERIALNO, NAME, FORMULA, REFERENCECOUNTER) "
              "VALUES (100, 'First', 'x', 0);\n"
              "INSERT INTO NO_SUCH_TABLE VALUES (1);\n");
    ASSERT_EQ(Windows.size(), 1u);
    EXPECT_EQ(Windows[0].Caption(), "Error");
    EXPECT_EQ(Windows[0].Summary(), "SQL Error");
    EXPECT_NE(Windows[0].Detail().find("\r\nStatement: INSERT INTO NO_SUCH_TABLE VALUES (1)"),
              std::string::npos)
        << Windows[0].Detail();
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{});
    EXPECT_EQ(FormulaNames(), before);

    // Ui needs no clearing, as it was just found empty; Windows still holds the error of the first
    // run.
    Windows.clear();
    // The same row 100 again, now followed by a table definition, so that both data and metadata
    // have to survive the end of the script.
    RunScript("INSERT INTO FORMULACOMPARTMENT (SERIALNO, NAME, FORMULA, REFERENCECOUNTER) "
              "VALUES (100, 'First', 'x', 0);\n"
              "CREATE TABLE SCRIPTED (ID INTEGER);\n");
    EXPECT_TRUE(Windows.empty());
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    Db.Detach();  // the embedded engine opens a database for one process only
    EXPECT_EQ(ListValues(RunIsql(Folder, Path,
                                 "SELECT NAME FROM FORMULACOMPARTMENT WHERE SERIALNO = 100;"),
                         "NAME"),
              std::vector<std::string>{"First"});
    // Firebird stores an unquoted table name in capitals, and RDB$RELATIONS has one row per table,
    // so a count of 1 means that SCRIPTED was committed.
    EXPECT_EQ(ListValues(RunIsql(Folder, Path,
                                 "SELECT COUNT(*) TABLES FROM RDB$RELATIONS "
                                 "WHERE RDB$RELATION_NAME = 'SCRIPTED';"),
                         "TABLES"),
              std::vector<std::string>{"1"});
}

// What an update script leaves and says: a query is fetched to its end, so
// that a selectable procedure does its work and a row that fails is
// reported; the script's work stands only when it ran through.
TEST_F(ServicesTest, ScriptsThatSelectDoTheirWorkAndReportTheirFailures) {
    Db.ExecuteImmediate("CREATE TABLE PLANT (NAME VARCHAR(40))");
    Db.ExecuteImmediate("CREATE PROCEDURE ADD_PLANT (NAME VARCHAR(40)) RETURNS (DONE INTEGER) "
                        "AS BEGIN INSERT INTO PLANT VALUES (:NAME); DONE = 1; SUSPEND; END");
    // Hands out one row and then fails on the division while the second is fetched. A run that
    // stopped after the first row would miss the error and keep 'first of two'.
    Db.ExecuteImmediate("CREATE PROCEDURE TWO_PLANTS RETURNS (DONE INTEGER) AS BEGIN "
                        "INSERT INTO PLANT VALUES ('first of two'); DONE = 1; SUSPEND; "
                        "INSERT INTO PLANT VALUES ('second of two'); DONE = 1 / 0; SUSPEND; END");
    Db.ExecuteImmediate("CREATE PROCEDURE PLANT_BY_EXECUTE AS BEGIN "
                        "INSERT INTO PLANT VALUES ('by execute'); END");
    struct TScriptCase {
        const char* Script;
        // Names in alphabetical order, each closed by a semicolon; an empty string means that no
        // row stayed.
        const char* Plants;     // the rows of PLANT afterwards
        const char* Statement;  // the failing statement; nullptr: no message
        const char* Message;    // a part of the engine's message
    };
    // The cases cover a select with and without its own COMMIT, an error on a later fetch, an
    // error after a good insert, a procedure without result rows, and a statement that follows a
    // select. In both failing cases PLANT must be empty: the third loses the row inserted before
    // the first fetch, the fourth the insert of the statement before.
    const TScriptCase cases[] = {
        {"SELECT DONE FROM ADD_PLANT('by select');\nCOMMIT;", "by select;", nullptr, nullptr},
        {"SELECT DONE FROM ADD_PLANT('no commit');", "no commit;", nullptr, nullptr},
        {"SELECT * FROM TWO_PLANTS;", "", "SELECT * FROM TWO_PLANTS", "divide by zero"},
        {"INSERT INTO PLANT VALUES ('kept?');\nSELECT 1/0 FROM RDB$DATABASE;", "",
         "SELECT 1/0 FROM RDB$DATABASE", "divide by zero"},
        {"EXECUTE PROCEDURE PLANT_BY_EXECUTE;", "by execute;", nullptr, nullptr},
        {"SELECT NAME FROM PLANT;\nINSERT INTO PLANT VALUES ('after a select');",
         "after a select;", nullptr, nullptr},
    };
    for (const TScriptCase& c : cases) {
        SCOPED_TRACE(c.Script);
        // An empty table and empty records for each case, so that nothing left by one can count
        // for the next.
        Db.ExecuteImmediate("DELETE FROM PLANT");
        Windows.clear();
        Ui.ClearShown();
        RunScript(c.Script);
        std::string plants;
        for (const TFbRow& row : Rows("SELECT NAME FROM PLANT ORDER BY NAME"))
            plants += row.at(0) + ";";
        EXPECT_EQ(plants, c.Plants);
        EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        if (c.Statement == nullptr) {
            EXPECT_TRUE(Windows.empty()) << Windows.front().Detail();
            // Leaves before Statement and Message are used: both are null in the cases that
            // succeed, and building a string from a null pointer is undefined.
            continue;
        }
        // An assertion, because the lines below index Windows[0].
        ASSERT_EQ(Windows.size(), 1u);
        EXPECT_EQ(Windows[0].Number(), 48);
        EXPECT_EQ(Windows[0].Summary(), "SQL Error");
        const std::string& detail = Windows[0].Detail();
        EXPECT_NE(detail.find(std::string("\r\nStatement: ") + c.Statement), std::string::npos)
            << detail;
        EXPECT_NE(detail.find(c.Message), std::string::npos) << detail;
    }
}

TEST_F(ServicesTest, AnInputFileThatCannotBeReadIsAFileError) {
    // The script itself can be read; the file it pulls in with INPUT is missing. That gives a
    // message with its own number and summary, not the "SQL Error" of a failing statement.
    RunScript("INPUT '" + Folder.File("missing.sql") + "';\n");
    ASSERT_EQ(Windows.size(), 1u);
    EXPECT_EQ(Windows[0].Number(), 61);
    EXPECT_EQ(Windows[0].Summary(), "Error occured opening file.");
    EXPECT_NE(Windows[0].Detail().find("Unable to open file"), std::string::npos)
        << Windows[0].Detail();
}

TEST_F(ServicesTest, ARegisteredLoginIsListedByTheKeyAndCannotBeRegisteredTwice) {
    // Comes first, because the users registered below are stored in this database.
    TestRoot.CreateSecurityDatabase();
    // Written before the first administrator request, which is expected to offer this value.
    QSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"))
        .setValue(QStringLiteral("Settings/DefaultAdministratorPassword"),
                  QStringLiteral("admin-default"));
    Wizard.FormShow();
    Wizard.AccessKindClick(dbCreate);
    Wizard.cbNewUserChange(true);
    Wizard.LoginUser = "NEWCOMER";
    // Both fields receive the same text, so the password comparison passes.
    Wizard.LoginPassword = Wizard.LoginConfirmation = "newcomer-pw";
    Wizard.FirstName = "Erika";
    Wizard.LastName = "Muster";
    Wizard.btnRegisterUserClick();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    // Unchecked, with the values of the last show back.
    EXPECT_FALSE(Wizard.View().NewLogin);
    EXPECT_EQ(Wizard.LoginUser, "STANDARD");
    EXPECT_EQ(Wizard.FirstName, "DEFAULT");
    EXPECT_EQ(Wizard.LastName, "USER");

    Wizard.ServiceKeyClick();
    const std::vector<std::string>& lines = Wizard.View().Information;
    // Five fixed lines and the line with the user count are the least there can be. The assertion
    // protects the indexes below.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("Server Version = ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Server Implementation = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("Service Version = ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Number of Attachments = ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("Number of Databases = ", 0), 0u) << lines[4];
    // The count line is searched for instead of indexed, so the test does not depend on what
    // stands between the fifth line and it.
    const auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(" User found:") != std::string::npos;
    });
    ASSERT_NE(found, lines.end());
    // Everything after the count line is a user name, so the number in that line has to equal the
    // names that follow: two names need "2 User found:".
    const std::vector<std::string> users(found + 1, lines.end());
    EXPECT_NE(std::find(users.begin(), users.end(), "NEWCOMER"), users.end());
    EXPECT_EQ(*found, std::to_string(users.size()) + " User found:");

    // The box was unchecked by the first registration and has to be checked again. A refused
    // registration unchecks it too, and blocks the next close.
    Wizard.cbNewUserChange(true);
    Wizard.LoginUser = "NEWCOMER";
    Wizard.btnRegisterUserClick();
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"User already exists!"});
    EXPECT_FALSE(Wizard.FormCloseQuery());
    EXPECT_FALSE(Wizard.View().NewLogin);

    // The first request offered the configured default, later ones what
    // was typed; none of it went into the settings.
    ASSERT_EQ(Requests.size(), 3u);
    EXPECT_EQ(Requests[0], (TAdministratorRequest{"ADMINISTRATOR-REQUEST", "SYSDBA",
                                                  "admin-default"}));
    EXPECT_EQ(Requests[2], (TAdministratorRequest{"ADMINISTRATOR-REQUEST", "SYSDBA",
                                                  TypedAdministratorPassword}));
    // Searches every file below the settings folder byte by byte, subfolders included, so a
    // password in clear text is found whichever file it went into.
    QDirIterator files(QString::fromStdString(Settings.Path().string()), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        EXPECT_FALSE(content.contains("newcomer-pw")) << file.fileName().toStdString();
        EXPECT_FALSE(content.contains("typed-admin-pw")) << file.fileName().toStdString();
    }
}

// The users of the security database that the process's engine uses, by name.
std::vector<std::string> UserNames() {
    // Attaches anew on each call, so the list shows the users as they are at that moment.
    TFbService service;
    service.Attach();
    std::vector<std::string> users;
    for (const TFbUser& user : service.Users())
        users.push_back(user.UserName);
    return users;
}

TEST_F(ServicesTest, CancellingTheAdministratorRequestRunsNothing) {
    // A server in use: its security database holds users (this test's and
    // those that other tests of the process made).
    TestRoot.CreateUser("KEEPER", "keeper-pw");
    const std::vector<std::string> usersBefore = UserNames();
    // Makes the fixture answer each administrator request with a cancel.
    GrantAdministrator = false;
    const std::string script = Folder.File("update.sql");
    std::ofstream(script) << "CREATE TABLE SCRIPTED (ID INTEGER);\n";
    struct TCase {
        const char* Action;
        std::function<void()> Press;
    };
    const TCase cases[] = {
        {"back-up", [&] { Choose(dbGenerateBackUp, Path); Wizard.btnBackUpClick(); }},
        {"restore", [&] {
             // The back-up is made by a service of the test's own, so that the restore has valid
             // input and gets as far as the administrator request.
             TFbService service;
             service.Attach();
             service.Backup(Path, Folder.File("copy.gbk"));
             Choose(dbRestore, Folder.File("copy.gbk"));
             Wizard.btnBackUpClick();
         }},
        {"script", [&] {
             Choose(dbSQLExecute, script);
             Wizard.edDataBasenameChange(Path);
             Wizard.btnBackUpClick();
         }},
        {"key", [&] { Wizard.FormShow(); Wizard.ServiceKeyClick(); }},
        {"new login", [&] {
             Wizard.FormShow();
             Wizard.cbNewUserChange(true);
             Wizard.LoginUser = "REFUSED";
             Wizard.btnRegisterUserClick();
         }},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Action);
        // Cleared for each action, so that exactly one request proves that it reached the prompt
        // and did not stop at an earlier check.
        Requests.clear();
        test.Press();
        EXPECT_EQ(Requests.size(), 1u);
        EXPECT_FALSE(Wizard.ServiceRunning());
        EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        EXPECT_TRUE(Wizard.View().Progress.empty());
        // The text shown before any key click is still there, so no server data was fetched.
        EXPECT_EQ(Wizard.View().Information,
                  std::vector<std::string>{"Server Properties after key click!"});
    }
    // The names a back-up of Path and a restore of copy.gbk would have left behind.
    EXPECT_FALSE(Exists(Folder.File("p.gbk")));
    EXPECT_FALSE(Exists(Folder.File("copy.gdb")));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCRIPTED'"),
              "0");
    // Comparing the whole list catches both an added REFUSED and a lost KEEPER.
    EXPECT_EQ(UserNames(), usersBefore);
}

// The service button says why a run cannot start, and starts nothing.
TEST_F(ServicesTest, AServiceThatCannotRunSaysWhy) {
    const std::string script = Folder.File("update.sql");
    std::ofstream(script) << "CREATE TABLE SCRIPTED (ID INTEGER);\n";
    struct TCase {
        const char* Situation;
        TDBAccessKind Kind;
        std::string File;
        std::string Database;  // the database name edit (scripts)
        std::string Server;
        // The messages in the order they appear. Where there are two, the first is about the name
        // and the second says that the database file is missing.
        std::vector<std::string> Said;
    };
    const std::string unregistered =
        "Server \"elsewhere/3051\" is not registered! Register it on the page \"Server "
        "properties\".";
    const TCase cases[] = {
        {"no script", dbSQLExecute, "", Path, "Local_Server", {"SQL-Script does not exist!"}},
        {"a script that is not there", dbSQLExecute, Folder.File("none.sql"), Path,
         "Local_Server", {"SQL-Script does not exist!"}},
        {"a database that is no project database", dbSQLExecute, script,
         Folder.File("p.fdb"), "Local_Server",
         {"Database Name or Extension is wrong!", "Database-File does not exist!"}},
        {"no back-up", dbRestore, "", "", "Local_Server", {"Database-File does not exist!"}},
        {"a back-up that is not there", dbRestore, Folder.File("none.gbk"), "", "Local_Server",
         {"Database to restore not exists, type in again!", "Database-File does not exist!"}},
        {"a server not registered", dbGenerateBackUp, Path, "", "elsewhere/3051",
         {unregistered}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Situation);
        Ui.ClearShown();
        Requests.clear();
        Choose(c.Kind, c.File);
        Wizard.edDataBasenameChange(c.Database);
        // Set after Choose, because showing the wizard selects the first registered server again.
        Wizard.edServerChange(c.Server);
        Wizard.btnBackUpClick();
        EXPECT_FALSE(Wizard.ServiceRunning());
        EXPECT_EQ(Ui.Texts(), c.Said);
        // These checks come before the prompt: nobody is asked for a password for a run that
        // cannot start.
        EXPECT_TRUE(Requests.empty());
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCRIPTED'"),
              "0");
}

TEST_F(ServicesTest, ACancelledBackUpLeavesNoUnfinishedFileAndSaysNothing) {
    Choose(dbGenerateBackUp, Path);
    // The first line of the run cancels it.
    Wizard.OnServicePending = [this] { Wizard.CancelService(); };
    // Returns after the cancelled run has ended, so the check for p.gbk sees the state after its
    // clean-up.
    Run();
    // It had begun: one line came.
    EXPECT_EQ(Wizard.View().Progress.size(), 1u);
    EXPECT_FALSE(Exists(Folder.File("p.gbk")));
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    // The busy display is taken back on a cancel as well, and the wizard may close at once.
    EXPECT_EQ(Ui.BusyDepth(), 0);
    EXPECT_TRUE(Wizard.FormCloseQuery());
}

}  // namespace
}  // namespace zelk::test
