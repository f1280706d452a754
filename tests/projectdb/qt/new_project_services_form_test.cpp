// The Services page of the "Database Options" window: a script chosen in
// its file dialog, the administrator asked in the login window, and a
// failure shown in the message window; the back-up preset of the
// component run into the progress memo.

#include "projectdb/qt/new_project_dlg_form.h"
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/qt/wizard_form_actions.h"
#include "projectdb/wizard_services_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/scripted_user_interaction.h"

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

#include <filesystem>
#include <fstream>
#include <string>

namespace zelk::test {
namespace {

// The administrator request: caption and user as offered, then OK.
TPromptScript::TStep AnswerAdministratorRequest(QString& caption, QString& user, bool& masked) {
    return {"PasswordDlg", [&](QWidget& dialog) {
                caption = FindChild<QGroupBox>(dialog, "GroupBox")->title();
                user = FindChild<QLineEdit>(dialog, "edLogin")->text();
                masked = FindChild<QLineEdit>(dialog, "edPassword")->echoMode() ==
                         QLineEdit::Password;
                Click(dialog, "OKBtn");
            }};
}

class ServicesFormTest : public WizardServicesTest {
protected:
    void SetUp() override {
        WizardServicesTest::SetUp();
        InstallProjectDbWindows(Data);  // the real login window asks for the administrator
    }

    TScriptedUserInteraction Ui;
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
              Click(form, "GoRight");  // Location
              Type(form, "edDataBasename", Path.c_str());
              Click(form, "GoRight");  // Server properties
              Click(form, "GoRight");  // Services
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
         {"NewProjectDlgForm", [&](QWidget& form) { Click(form, "CancelBtn"); }}});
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
    QWidget* wizard = nullptr;
    QString progress;
    bool stillRunning = true;
    TPromptScript prompts(
        {{"NewProjectDlgForm",
          [&](QWidget& form) {
              wizard = &form;
              ClickQueued(form, "btnBackUp");
          }},
         {"PasswordDlg",
          [&](QWidget& dialog) {
              TPromptScript::AnswerAgain(*wizard);
              Click(dialog, "OKBtn");
          }},
         {"NewProjectDlgForm", [&](QWidget& form) {
              stillRunning = !QTest::qWaitFor([&] { return !Ui.Shown().empty(); }, 60000);
              progress = FindChild<QPlainTextEdit>(form, "memProgress")->toPlainText();
              Click(form, "CancelBtn");
          }}});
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

}  // namespace
}  // namespace zelk::test
