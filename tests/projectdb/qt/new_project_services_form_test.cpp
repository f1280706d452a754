// The Services page of the "Database Options" window: a script chosen in
// its file dialog, the administrator asked in the login window, and a
// failure shown in the message window; the back-up preset of the
// component run into the progress memo; a project in a folder whose name
// holds letters beyond ASCII created, backed up, restored and opened.

#include "projectdb/qt/new_project_dlg_form.h"
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/qt/qt_process_events.h"
#include "projectdb/qt/wizard_form_actions.h"
#include "projectdb/wizard_services_fixture.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

namespace zelk::test {
namespace {

// The administrator's password typed and OK (the window refuses an empty
// one; the embedded engine checks none).
void AnswerWithPassword(QWidget& dialog) {
    Type(dialog, "edPassword", "typed-admin-pw");
    ClickEnabled(dialog, "OKBtn");
}

// The administrator request: caption and user as offered, then a password
// and OK.
TPromptScript::TStep AnswerAdministratorRequest(QString& caption, QString& user, bool& masked) {
    return {"PasswordDlg", [&](QWidget& dialog) {
                caption = FindChild<QGroupBox>(dialog, "GroupBox")->title();
                user = FindChild<QLineEdit>(dialog, "edLogin")->text();
                masked = FindChild<QLineEdit>(dialog, "edPassword")->echoMode() ==
                         QLineEdit::Password;
                AnswerWithPassword(dialog);
            }};
}

class ServicesFormTest : public WizardServicesTest {
protected:
    void SetUp() override {
        WizardServicesTest::SetUp();
        InstallProjectDbWindows(Data);  // the real login window asks for the administrator
    }

    // A run of the Services page: what the test sees first, the button, the
    // administrator's OK, what the test does while the run goes, Cancel.
    std::deque<TPromptScript::TStep> ServiceRun(std::function<void(QWidget&)> before,
                                                std::function<void(QWidget&)> during) {
        return {{"NewProjectDlgForm",
                 [this, before](QWidget& form) {
                     Wizard = &form;
                     if (before)
                         before(form);
                     ClickQueued(form, "btnBackUp");
                 }},
                {"PasswordDlg",
                 [this](QWidget& dialog) {
                     TPromptScript::AnswerAgain(*Wizard);
                     AnswerWithPassword(dialog);
                 }},
                {"NewProjectDlgForm", [during](QWidget& form) {
                     during(form);
                     ClickEnabled(form, "CancelBtn");
                 }}};
    }

    TScriptedUserInteraction Ui;
    QWidget* Wizard = nullptr;
    QString Caption;
    QString User;
    bool Masked = false;
};

TEST_F(ServicesFormTest, AFailingScriptShowsTheMessageWindowAndLeavesNothing) {
    const std::string script = Folder.File("update.sql");
    std::ofstream(script) << "INSERT INTO FORMULACOMPARTMENT (SERIALNO, NAME, FORMULA, "
                             "REFERENCECOUNTER) VALUES (100, 'First', 'x', 0);\n"
                             "UPDATE NO_SUCH_TABLE SET X = 1;\n";
    QWidget* wizard = nullptr;
    QString title, summary, detail;
    TPromptScript prompts(
        {{"NewProjectDlgForm",
          [&](QWidget& form) {
              wizard = &form;
              FindChild<QRadioButton>(form, "AccessKind4")->click();  // the script
              ClickEnabled(form, "GoRight");  // Location
              Type(form, "edDataBasename", Path.c_str());
              ClickEnabled(form, "GoRight");  // Server properties
              ClickEnabled(form, "GoRight");  // Services
              ClickQueued(form, "btnBackUp");
          }},
         {"buFileName",
          [&](QWidget& shown) {
              auto& dialog = static_cast<QFileDialog&>(shown);
              dialog.selectFile(QString::fromStdString(script));
              static_cast<QDialog&>(dialog).accept();
          }},
         AnswerAdministratorRequest(Caption, User, Masked),
         {"frmMessage",
          [&](QWidget& message) {
              title = message.windowTitle();
              summary = FindChild<QLabel>(message, "stxSummaryMsg")->text();
              detail = FindChild<QPlainTextEdit>(message, "memDetailMsg")->toPlainText();
              TPromptScript::AnswerAgain(*wizard);
              QTest::keyClick(&message, Qt::Key_Escape);
          }},
         {"NewProjectDlgForm", [&](QWidget& form) { ClickEnabled(form, "CancelBtn"); }}});
    TNewProjectValues values;
    EXPECT_FALSE(ExecuteNewProjectDlg(Data, values));
    EXPECT_TRUE(prompts.Done());
    EXPECT_EQ(Caption, "ADMINISTRATOR-REQUEST");
    EXPECT_EQ(User, "SYSDBA");
    EXPECT_TRUE(Masked);
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(summary, "SQL Error");
    EXPECT_TRUE(detail.contains("\nStatement: UPDATE NO_SUCH_TABLE SET X = 1")) << detail.toStdString();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    Db.Detach();  // the embedded engine opens a database for one process only
    EXPECT_EQ(ListValues(RunIsql(Folder, Path,
                                 "SELECT COUNT(*) ROWS_ FROM FORMULACOMPARTMENT "
                                 "WHERE SERIALNO = 100;"),
                         "ROWS_"),
              std::vector<std::string>{"0"});
}

TEST_F(ServicesFormTest, TheBackUpPresetRunsIntoTheProgressMemo) {
    QString progress;
    bool stillRunning = true;
    TPromptScript prompts(ServiceRun({}, [&](QWidget& form) {
        stillRunning = !QTest::qWaitFor([&] { return !Ui.Shown().empty(); }, 60000);
        progress = FindChild<QPlainTextEdit>(form, "memProgress")->toPlainText();
    }));
    TNewProjectValues values;
    values.AccessKind = dbGenerateBackUp;
    values.BackUpFile = Path;
    EXPECT_FALSE(ExecuteNewProjectDlg(Data, values));
    EXPECT_TRUE(prompts.Done());
    EXPECT_FALSE(stillRunning);
    EXPECT_EQ(Ui.LastText(), "BackUp finished!");
    EXPECT_TRUE(progress.contains("gbak:")) << progress.toStdString();
    EXPECT_TRUE(std::filesystem::exists(Folder.File("p.gbk")));
}

// The folder's name is typed as the user sees it: the file the component
// creates is the file the services back up and restore, and the restored
// database opens.
TEST_F(ServicesFormTest, AProjectInAFolderOfAnyNameIsBackedUpRestoredAndOpened) {
    int project = 0;
    for (const char* name : {"Projekte/J\xC3\xB6rg", "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = std::filesystem::path(Folder.Path()) / name;
        std::filesystem::create_directories(folder);
        const std::string gdb = (folder / "p.gdb").string();
        const std::string gbk = (folder / "p.gbk").string();
        const std::string alias = "Plant_" + std::to_string(++project);
        {
            TPromptScript create({{"NewProjectDlgForm", [&](QWidget& form) {
                                       for (int page = 0; page < 3; ++page)
                                           ClickEnabled(form, "GoRight");
                                       Type(form, "edDataBasename", gdb.c_str());
                                       Type(form, "edProjectName", alias.c_str());
                                       ClickEnabled(form, "btnCreateRegister");
                                       if (form.isVisible())
                                           static_cast<QDialog&>(form).reject();
                                   }}});
            Commands.NewProjectExecute({});
            EXPECT_TRUE(create.Done());
        }
        ASSERT_TRUE(ProcessEventsUntil([&] { return Commands.DataBaseThread() == nullptr; }));
        ASSERT_TRUE(std::filesystem::exists(gdb)) << Ui.LastText();
        Data.Registry().UpDateDataBaseList();
        const int registered = Data.Registry().AliasExists(alias);
        ASSERT_GE(registered, 0);
        EXPECT_EQ(Data.Registry().DataBaseList().GetItem(registered)->DatabaseFile, gdb);

        // The back-up beside it; then the database restored from it alone.
        const struct {
            TDBAccessKind Kind;
            std::string File;
            const char* Finished;
        } runs[] = {{dbGenerateBackUp, gdb, "BackUp finished!"},
                    {dbRestore, gbk, "Restore finished!"}};
        for (const auto& run : runs) {
            if (run.Kind == dbRestore)
                std::filesystem::remove(gdb);
            QString shownFile;
            TPromptScript service(ServiceRun(
                [&](QWidget& form) {
                    shownFile = FindChild<QLineEdit>(form, "edFileName")->text();
                },
                [&](QWidget&) {
                    QTest::qWaitFor([&] { return Ui.LastText() == run.Finished; }, 60000);
                }));
            TNewProjectValues values;
            values.AccessKind = run.Kind;
            values.BackUpFile = run.File;
            EXPECT_FALSE(ExecuteNewProjectDlg(Data, values));
            EXPECT_TRUE(service.Done());
            EXPECT_EQ(Ui.LastText(), run.Finished);
            EXPECT_EQ(shownFile, QString::fromUtf8(run.File.c_str()));
        }
        ASSERT_TRUE(std::filesystem::exists(gdb));
        Db.Detach();
        Db.Attach(gdb);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MEMBER'"),
                  "1");
    }
}

}  // namespace
}  // namespace zelk::test
