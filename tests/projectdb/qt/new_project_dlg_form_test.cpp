// The "Database Options" window: a new project database made through its
// pages with clicks and keys and then created and registered by the
// component, the arrow keys on a page that is not the highlighted one, the
// back-up preset, the folder browser, closing, help and its place.

#include "projectdb/db_zelk_project.h"
#include "projectdb/qt/new_project_dlg_form.h"
#include "projectdb/qt/project_db_windows.h"

#include "projectdb/component_fixture.h"
#include "projectdb/qt/qt_process_events.h"
#include "projectdb/qt/wizard_form_actions.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Plays the user of the project wizard and checks what the window shows, returns and leaves
// behind. Each test builds a prompt script first, then opens the window through the command or
// ExecuteNewProjectDlg; the script's steps act on the form, copy its state into locals, and end by
// closing it so the call can return. The pages form a row that the arrow buttons walk through one
// by one, and the index from ActivePage tells where the wizard stands.
int ActivePage(QWidget& form) { return FindChild<QTabWidget>(form, "PageControl")->currentIndex(); }

// Members are built in the order declared and destroyed in reverse, so Data must stay above
// Commands, which holds on to it.
class NewProjectDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data.OnMessages = test::RecordMessages(Lines);
    }

    test::TSettingsFolder Settings;
    test::TTempFolder Folder;
    TScriptedUserInteraction Ui;
    TDBZelkData Data;
    // The open, new and close commands over it.
    TProjectCommands Commands{Data};
    std::vector<test::TMessageLine> Lines;
};

TEST_F(NewProjectDlgTest, ANewDatabaseThroughThePagesIsCreatedAndRegistered) {
    // Stored before the window opens, because the password field is expected to come up already
    // filled with it.
    QSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"))
        .setValue(QStringLiteral("Settings/DefaultProjectPassword"), QStringLiteral("s3cret"));
    // The other tests open the window directly; here the command has to reach it through Data, so
    // the windows are installed first.
    InstallProjectDbWindows(Data);
    const std::string file = Folder.File("plant.gdb");
    QStringList tabs;
    QString password;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    // Not the index of a page, so the check below fails if the step never got as far as
    // registering the server.
    int afterRegistration = -1;
    TPromptScript script({{"NewProjectDlgForm", [&](QWidget& form) {
                               EXPECT_EQ(form.windowTitle(), "Database Options");
                               QTabBar* bar = FindChild<QTabWidget>(form, "PageControl")->tabBar();
                               for (int tab = 0; tab < bar->count(); ++tab)
                                   tabs.append(bar->tabText(tab));
                               auto* edPassword = FindChild<QLineEdit>(form, "edPassword");
                               password = edPassword->text();
                               echo = edPassword->echoMode();
                               // Login, New login, Location, Server properties.
                               for (int page = 0; page < 4; ++page)
                                   ClickEnabled(form, "GoRight");
                               // Start is index 0, so four moves to the right end on index 4, the
                               // server page.
                               EXPECT_EQ(ActivePage(form), pServer);
                               ClickEnabled(form, "cbRegisterServer");
                               auto* server = FindChild<QComboBox>(form, "edServer");
                               // A combo box that is not editable has no line edit, and the next
                               // line would use a null pointer. The assertion leaves only this
                               // callback, not the whole test.
                               ASSERT_TRUE(server->isEditable());
                               QTest::keyClicks(server->lineEdit(), "Local_Server");
                               auto* protocols = FindChild<QListWidget>(form, "lbRemoteServer");
                               // Item views receive mouse events on their viewport, so the click
                               // goes there, at the centre of the row for Local.
                               QTest::mouseClick(protocols->viewport(), Qt::LeftButton, {},
                                                 protocols->visualItemRect(protocols->item(Local))
                                                     .center());
                               ClickEnabled(form, "btnRegisterServer");
                               // Registering the server sends the wizard back to the first page;
                               // the index is noted here and compared after the command.
                               afterRegistration = ActivePage(form);
                               // Back at Start: the keys walk to Location.
                               form.activateWindow();
                               // The keys are sent to the form as a whole, so it has to be the
                               // active window first.
                               EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
                               for (int page = 0; page < 3; ++page)
                                   QTest::keyClick(&form, Qt::Key_Right, Qt::AltModifier);
                               EXPECT_EQ(ActivePage(form), pLocation);
                               Type(form, "edDataBasename", file.c_str());
                               Type(form, "edProjectName", "Plant_1");
                               // Leaves the page and comes back before creating, so the typed
                               // names have to survive a change of page.
                               ClickEnabled(form, "GoRight");
                               ClickEnabled(form, "GoLeft");
                               ClickEnabled(form, "btnCreateRegister");
                               // If creation was refused the window is still open; rejecting it
                               // lets the command return, and the checks below then report the
                               // failure. A plain close() would not do, as a later test shows this
                               // window staying open after it.
                               if (form.isVisible())
                                   static_cast<QDialog&>(form).reject();
                           }}});
    Commands.NewProjectExecute({});
    EXPECT_TRUE(script.Done());
    // The database is made on a thread of its own, so events are processed until that thread is
    // gone. Reading the file or the registry earlier could find them unfinished.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Commands.DataBaseThread() == nullptr; }));

    EXPECT_EQ(tabs, (QStringList{"Start", "Login", "New login", "Location", "Server properties",
                                 "Services"}));
    EXPECT_EQ(password, "s3cret");
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(afterRegistration, pStarting);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    // Asks the new file itself through isql: the count printed under the heading TABLES must be 1,
    // meaning that the MEMBER table exists.
    EXPECT_NE(test::RunIsql(Folder, file,
                            "SELECT COUNT(*) TABLES FROM RDB$RELATIONS "
                            "WHERE RDB$RELATION_NAME = 'MEMBER';")
                  .find("TABLES                          1"),
              std::string::npos);
    // The list is read again before the lookup so that it includes the new registration.
    Data.Registry().UpDateDataBaseList();
    const int alias = Data.Registry().AliasExists("Plant_1");
    // The result is used as an index into the list, so a negative one has to end the test.
    ASSERT_GE(alias, 0);
    EXPECT_EQ(Data.Registry().DataBaseList().GetItem(alias)->DatabaseFile, file);
    EXPECT_EQ(Data.Registry().DataBaseList().GetItem(alias)->UserName, "STANDARD");

    // The password went nowhere but to the creation.
    QFile console(QString::fromStdString(Settings.ConsoleFile()));
    // Without this, a console file that could not be opened would read as empty and pass the
    // password check unnoticed.
    ASSERT_TRUE(console.open(QIODevice::ReadOnly));
    EXPECT_FALSE(console.readAll().contains("s3cret"));
    for (const test::TMessageLine& line : Lines)
        EXPECT_EQ(line.Text.find("s3cret"), std::string::npos) << line.Text;
}

TEST_F(NewProjectDlgTest, AnArrowOnAnotherTabOnlySaysSoAndTheHighlightShows) {
    QColor highlighted;
    // Starts as the opposite of what is expected, so a step that never ran cannot pass.
    bool locationEnabled = true;
    std::vector<std::int32_t> help;
    TPromptScript script({{"NewProjectDlgForm", [&](QWidget& form) {
                               form.activateWindow();
                               EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
                               ClickEnabled(form, "GoRight");  // Login
                               auto* pages = FindChild<QTabWidget>(form, "PageControl");
                               // The move to Login has highlighted its tab; the colour is read
                               // before another tab is selected.
                               highlighted = pages->tabBar()->tabTextColor(pLogin);
                               // Selecting the tab directly shows Location without the wizard
                               // having reached it: the page is visible but disabled, and the
                               // highlight stays on Login.
                               pages->tabBar()->setCurrentIndex(pLocation);
                               locationEnabled = pages->widget(pLocation)->isEnabled();
                               ClickEnabled(form, "GoRight");
                               // The arrow moved nothing; its one effect is the message checked
                               // below.
                               EXPECT_EQ(ActivePage(form), pLocation);
                               // F1 on a login field, then on the page; Help.
                               pages->tabBar()->setCurrentIndex(pLogin);
                               auto* user = FindChild<QLineEdit>(form, "edUser");
                               user->setFocus();
                               QTest::keyClick(user, Qt::Key_F1);
                               // Takes the focus off the login field, so that the next F1 gives
                               // the help of the page, not of the field.
                               FindChild<QPushButton>(form, "HelpBtn")->setFocus();
                               QTest::keyClick(&form, Qt::Key_F1);
                               ClickEnabled(form, "HelpBtn");
                               QTest::keyClick(&form, Qt::Key_Escape);
                           }}});
    TNewProjectValues values;
    EXPECT_FALSE(ExecuteNewProjectDlg(Data, values));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(highlighted, QColor(Qt::red));
    EXPECT_FALSE(locationEnabled);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Return to the highlighted sheet!");
    // In order: 71 for the user field, 147 for the page, 146 for the Help button.
    EXPECT_EQ(Ui.HelpShown(), (std::vector<std::int32_t>{71, 147, 146}));
}

TEST_F(NewProjectDlgTest, AFailedCheckKeepsTheWindowUntilClose) {
    bool openAfterClose = false;
    TPromptScript script({{"NewProjectDlgForm", [&](QWidget& form) {
                               // Three moves lead from Start to Location, where the database name
                               // is entered.
                               for (int page = 0; page < 3; ++page)
                                   ClickEnabled(form, "GoRight");
                               Type(form, "edDataBasename", "p.txt");
                               ClickEnabled(form, "btnCreateRegister");
                               form.close();
                               // A close() after the failed check leaves the window visible; the
                               // Cancel button is what ends it. Only the message about the name is
                               // shown, so the refused close adds none.
                               openAfterClose = form.isVisible();
                               ClickEnabled(form, "CancelBtn");
                           }}});
    TNewProjectValues values;
    EXPECT_FALSE(ExecuteNewProjectDlg(Data, values));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(openAfterClose);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Database Name or Extension is wrong!");
}

TEST_F(NewProjectDlgTest, TheBackUpStartsOnTheServicesPage) {
    QString fileName;
    QString service;
    bool serviceEnabled = true;
    bool backUpChecked = false;
    TPromptScript script({{"NewProjectDlgForm", [&](QWidget& form) {
                               fileName = FindChild<QLineEdit>(form, "edFileName")->text();
                               service = FindChild<QPushButton>(form, "btnBackUp")->text();
                               serviceEnabled = FindChild<QPushButton>(form, "btnBackUp")->isEnabled();
                               backUpChecked = FindChild<QRadioButton>(form, "AccessKind3")->isChecked();
                               EXPECT_EQ(ActivePage(form), pServices);
                               ClickEnabled(form, "CancelBtn");
                           }}});
    TNewProjectValues values;
    // These two values are the whole preset: with them the window opens on the Services page, the
    // file name filled in, the back-up choice checked and its button ready, without one step
    // through the pages.
    values.AccessKind = dbGenerateBackUp;
    values.BackUpFile = "/data/plant.gdb";
    EXPECT_FALSE(ExecuteNewProjectDlg(Data, values));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(fileName, "/data/plant.gdb");
    EXPECT_EQ(service, "Backup");
    EXPECT_TRUE(serviceEnabled);
    EXPECT_TRUE(backUpChecked);
}

TEST_F(NewProjectDlgTest, TheFolderBrowserFillsTheNameToBeCompleted) {
    QString name;
    QString title;
    QWidget* wizard = nullptr;
    const QString folder = QString::fromStdString(Folder.Path().string());
    // The browser opens from the wizard's button: the click is queued so
    // that the browser is answered as the next window.
    TPromptScript script({{"NewProjectDlgForm",
                           [&](QWidget& form) {
                               // Kept for the second step, which has to name this window while the
                               // browser is in front.
                               wizard = &form;
                               for (int page = 0; page < 3; ++page)
                                   ClickEnabled(form, "GoRight");
                               QMetaObject::invokeMethod(
                                   FindChild<QToolButton>(form, "btnSearchDBName"), "click",
                                   Qt::QueuedConnection);
                           }},
                          {"BrowseFolder",
                           [&](QWidget& shown) {
                               auto& dialog = static_cast<QFileDialog&>(shown);
                               title = dialog.windowTitle();
                               dialog.setDirectory(folder);
                               // The wizard has already been answered once, so it must be
                               // announced again for the third step to run. This comes before
                               // accept(), because control goes back to the wizard once the
                               // browser closes.
                               TPromptScript::AnswerAgain(*wizard);
                               static_cast<QDialog&>(dialog).accept();
                               // Should the browser not accept the folder, it is rejected so that
                               // the wizard is not left waiting behind it.
                               if (dialog.isVisible())
                                   dialog.reject();
                           }},
                          {"NewProjectDlgForm", [&](QWidget& form) {
                               name = FindChild<QLineEdit>(form, "edDataBasename")->text();
                               ClickEnabled(form, "CancelBtn");
                           }}});
    TNewProjectValues values;
    EXPECT_FALSE(ExecuteNewProjectDlg(Data, values));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(title, "Database Directory");
    // The browser supplies only the folder; the "*" stands where the user still has to type the
    // name.
    EXPECT_EQ(name, folder + "/*.gdb");
}

TEST_F(NewProjectDlgTest, TheWindowKeepsItsPlace) {
    {
        TNewProjectDlgForm form;
        // Wholly on the (800 pixels wide) screen.
        form.move(60, 90);
        // 60 + 700 = 760, which stays inside the 800 pixels.
        form.resize(700, 380);
    }
    // The first window was destroyed at the end of its block, so the second can know the place
    // only from what the first one stored.
    TNewProjectDlgForm form;
    EXPECT_EQ(form.pos(), QPoint(60, 90));
    EXPECT_EQ(form.size(), QSize(700, 380));
}

}  // namespace
}  // namespace zelk
