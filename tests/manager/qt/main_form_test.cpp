// The design manager's main window, offscreen: its parts by name, its
// start, the reopen list through the login to a loaded project, help, the
// message list, Copy Notes and closing.

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"
#include "manager/qt/start_up.h"

#include "manager/main_actions.h"
#include "neteditor/qt/net_panel_widget.h"
#include "projectdb/qt/qt_process_events.h"
#include "projectdb/project_db_fixture.h"
#include "projectdb/settings_folder.h"
#include "projectdb/temp_folder.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::MainFormTest;
using test::RegisterProject;
using test::ReopenTest;
using test::TFormHolder;

// Runs a real main window and compares what its widgets, the clipboard, the settings and the
// scripted user report afterwards. Apart from the start-up case, a window comes from Open();
// MainFormTest is itself the form holder, while ReopenTest keeps one in Window and drops it before
// its database is torn down. What a window reads on creation, such as the reopen entries, must be
// written before Open(). Answers have to be in place before the step that asks: prompt scripts for
// dialogs, Ui.Answer for questions. Ui collects shown texts and help contexts over a whole test,
// so later checks count on earlier ones.
TEST_F(MainFormTest, TheWindowHoldsItsPartsByName) {
    TMainForm& form = Open();
    EXPECT_EQ(form.objectName(), "TMainForm");
    EXPECT_EQ(form.windowTitle(), "ZELK - Manager");
    EXPECT_EQ(form.property(HelpContextProperty).toInt(), 152);

    QTabWidget* pages = FindChild<QTabWidget>(form, "ZELKPageControl");
    ASSERT_NE(pages, nullptr);
    std::vector<std::string> titles;
    for (int i = 0; i < pages->count(); ++i)
        titles.push_back(pages->tabText(i).toStdString());
    // Comparing the whole vector also fixes the order and the number of pages, so an added or
    // moved page fails here.
    EXPECT_EQ(titles, (std::vector<std::string>{"Code", "Charts", "Compiler Notes",
                                                "Database Administration"}));
    EXPECT_EQ(pages->currentWidget()->objectName(), "TbSheetCompilerNotes");
    EXPECT_NE(FindChild<QPlainTextEdit>(form, "CompilatEditor"), nullptr);
    EXPECT_NE(FindChild<QPlainTextEdit>(form, "CompilerNotesEditor"), nullptr);
    EXPECT_NE(FindChild<QListWidget>(form, "MsgListBox"), nullptr);
    EXPECT_NE(FindChild<TZelkTreeView>(form, "ZelkTree"), nullptr);
    QStatusBar* bar = FindChild<QStatusBar>(form, "StatusBar");
    ASSERT_NE(bar, nullptr);
    for (int panel = 0; panel < 5; ++panel)
        EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel))->width(),
                  StatusPanelWidths[static_cast<std::size_t>(panel)]);
    // QWidget is the common base of menu bars and popup menus, so one lookup serves every name in
    // the list.
    for (const char* menu : {"MainMenu1", "mnuReOpen", "PopupMenu1", "PopupKante", "PopupObject",
                             "PopupHaupt", "popMsgListBox", "popCompilerEditor"})
        EXPECT_NE(form.findChild<QWidget*>(QLatin1String(menu)), nullptr) << menu;
    EXPECT_EQ(form.findChild<QMenu*>("PopupKante")->property(HelpContextProperty).toInt(), 164);
    EXPECT_EQ(form.findChild<QMenu*>("mnuFile")->property(HelpContextProperty).toInt(), 56);

    // The components and how they are bound.
    TDesignManager& design = form.Design();
    // The bindings are compared by address: the panel, the compiler and the tree must work on the
    // design manager's own objects, not on equal copies.
    TNetPanel& panel = FindChild<TNetPanelWidget>(form, "NetPanel1")->Panel();
    EXPECT_EQ(panel.GetNetInterface(), &design.NetInterface1);
    EXPECT_EQ(panel.NetKind(), knPRAP);
    EXPECT_EQ(panel.View().Raster(), Raster8);
    EXPECT_EQ(panel.View().ArrowSize(), 10);
    EXPECT_EQ(panel.View().AutoDistance(), 12);
    EXPECT_EQ(panel.View().ObjectSize(), 1);
    EXPECT_TRUE(panel.View().ShowText());
    EXPECT_EQ(panel.View().Overhead(), 6);
    EXPECT_EQ(panel.View().ScrollerWidth(), 8);
    EXPECT_EQ(panel.View().EdgeConstraints(), TEdgeConstraints{ec_direct});
    EXPECT_EQ(design.DBCompiler1.DBZelkData(), &design.DBZelkData);
    EXPECT_EQ(design.DBCompiler1.Language(), spr_none_Language);
    TZelkProjectTree& tree = form.ZelkTree()->Tree();
    EXPECT_EQ(&tree.GetDataModule(), &design.DBZelkData);
    EXPECT_EQ(tree.KindImageIndex[etResource], 46);
    // The expected index is taken from the action table, which ties the node's picture to the one
    // of the action that inserts such a member.
    EXPECT_EQ(tree.KindImageIndex[etTypePrapFB], FindMainAction("actInsertTypePrapFB")->ImageIndex);
    EXPECT_EQ(tree.OpenStateIndex, 33);
    EXPECT_EQ(form.ZelkTree()->property(HelpContextProperty).toInt(), 94);
    EXPECT_FALSE(design.PreventOnlinePresentation);
    EXPECT_TRUE(form.findChild<QAction*>("with1")->isChecked());
    EXPECT_NE(design.ReportModule, nullptr);

    // Every action by its name; the inert ones do nothing.
    for (const TMainAction& entry : MainActions()) {
        QAction* action = form.Action(entry.Name);
        ASSERT_NE(action, nullptr) << entry.Name;
        EXPECT_EQ(action->objectName().toStdString(), entry.Name);
        EXPECT_EQ(action->property("category").toString().toStdString(), entry.Category);
        // Only entries marked inert are triggered. The two checks after the loop then show that
        // none of them brought up a box or a help page.
        if (entry.Inert)
            action->trigger();
    }
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_TRUE(Ui.HelpShown().empty());
    for (const char* name : {"ShowDataBaseAction", "ShowEATroubleAction",
                             "actCompileConfiguration", "actreplace", "GraphUpDateNet1"})
        EXPECT_FALSE(form.Action(name)->isEnabled()) << name;
    EXPECT_EQ(form.Action("actBackUp")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(form.Action("actBackUp")->statusTip(), "Creates a compressed file");

    // The net panel's six tool cursors, from the program's pictures.
    for (int number = 1; number <= 6; ++number) {
        // Qt reports BitmapCursor only for a cursor built from a picture, so falling back to a
        // standard shape would fail here.
        EXPECT_EQ(form.ScreenCursor(number).shape(), Qt::BitmapCursor) << number;
        EXPECT_FALSE(form.ScreenCursor(number).pixmap().isNull()) << number;
    }

    // The file types, one registration each.
    for (const char* type : {"ZELK_prj", "ZELK_mtx", "ZELK_prap"}) {
        // The holder sets XDG_DATA_HOME to this data folder before the window exists, so the
        // registrations land here and not in the account's own applications folder.
        QFile desktop(QString::fromStdString(Folder.File("data/applications/")) +
                      QLatin1String(type) + ".desktop");
        EXPECT_TRUE(desktop.exists()) << type;
    }
}

TEST_F(MainFormTest, TheStartWithTheEngineInstalledShowsNoBox) {
    // The window goes into the holder's Form, so it is destroyed before the holder unsets
    // XDG_DATA_HOME.
    Form = StartDesignManager();
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_EQ(QCoreApplication::applicationName(), "ZeLk");
    EXPECT_EQ(Form->objectName(), "TMainForm");
}

// A Reopen entry asks for the login with the registered user under the
// alias and loads the project; the entry of the open, connected project
// then does nothing.
TEST_F(ReopenTest, AReopenEntryLogsInAndTheOpenProjectIsNotReopened) {
    // Must come before Open(), because the window builds its Reopen menu from the registered alias
    // and the stored list.
    RegisterProject("project", Path);
    TMainForm& form = Window->Open();
    TDBZelkData& data = Window->Data();
    TProjectCommands& commands = Window->Commands();
    ASSERT_EQ(form.ReopenMenu()->actions().size(), 1);
    QAction* entry = form.ReopenMenu()->actions()[0];
    EXPECT_EQ(entry->text(), "project");

    std::string caption, user;
    {
        // The script has to exist before the trigger: the login is answered while trigger() is
        // still running, which is why Done() can be checked without waiting. Caption and user are
        // copied into strings inside the handler, while the dialog is there to be read.
        TPromptScript script({{"PasswordDlg", [&](QWidget& login) {
                                   caption = FindChild<QGroupBox>(login, "GroupBox")
                                                 ->title()
                                                 .toStdString();
                                   auto* name = FindChild<QLineEdit>(login, "edLogin");
                                   user = name->text().toStdString();
                                   QTest::keyClicks(FindChild<QLineEdit>(login, "edPassword"),
                                                    "pw");
                                   FindChild<QPushButton>(login, "OKBtn")->click();
                               }}});
        entry->trigger();
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(caption, "project");
    EXPECT_EQ(user, "OWNER");
    // The load goes on after trigger() has returned. A null DataBaseThread() marks its end, so the
    // connection and the names are checked only after that.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return commands.DataBaseThread() == nullptr; }));
    ASSERT_TRUE(data.Connected());
    EXPECT_EQ(data.AliasName, "project");
    EXPECT_EQ(data.DatabaseName, Path);

    {
        // The empty script stands for no expected prompt, and the short wait lets queued events
        // run, so that a login or load started late would still be noticed.
        TPromptScript nothing({});
        form.ReopenMenu()->actions()[0]->trigger();
        QTest::qWait(50);
    }
    EXPECT_TRUE(data.Connected());
    EXPECT_EQ(commands.DataBaseThread(), nullptr);
    EXPECT_TRUE(Window->Ui.Shown().empty());
}

TEST_F(MainFormTest, F1ShowsTheWindowsHelpAndHintsGoToTheSecondPanel) {
    TMainForm& form = Open();
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_EQ(Ui.HelpShown(), std::vector<std::int32_t>{251});

    // Qt sends this event when the pointer rests on an action with a status tip; sending it
    // directly spares the mouse movement. Panels count from 0, so index 1 is the second.
    QStatusTipEvent tip(QStringLiteral("Creates a compressed file"));
    QApplication::sendEvent(&form, &tip);
    EXPECT_EQ(form.StatusText(1), "Creates a compressed file");

    int shown = 0;
    // Replaces the about box with a counter, so the trigger returns at once and the owner passed
    // along can be checked.
    form.ShowAboutBox = [&](QWidget* owner) {
        EXPECT_EQ(owner, &form);
        ++shown;
    };
    form.Action("AboutAction")->trigger();
    EXPECT_EQ(shown, 1);
}

TEST_F(MainFormTest, TheMessageListKeepsTheNewestThousandAndAClickShowsTheNotes) {
    TMainForm& form = Open();
    QListWidget* list = form.MsgListBox();
    for (int i = 1; i <= MaxMessageCount + 1; ++i)
        form.Design().ProjectMessage(flInfo, "line " + std::to_string(i), nullptr, i);
    ASSERT_EQ(list->count(), MaxMessageCount);
    EXPECT_EQ(list->item(0)->text(), "line 2");
    EXPECT_EQ(form.SelectedMessage(), (TMsgInfo{flInfo, MaxMessageCount + 1}));

    form.Design().ProjectMessage(flError, "with help", nullptr, 34);
    std::vector<std::int32_t> details;
    form.Design().MessageDetails = [&](std::int32_t code) { details.push_back(code); };
    // Leaves the notes page first; otherwise the page check after the click could pass without the
    // click doing anything.
    form.ShowPage(pgCode);
    // The click goes to viewport coordinates, so the last row must be scrolled into view or the
    // click would miss it.
    list->scrollToBottom();
    QListWidgetItem* last = list->item(list->count() - 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(last).center());
    EXPECT_EQ(form.ZELKPageControl()->currentIndex(), pgCompilerNotes);
    EXPECT_EQ(details, std::vector<std::int32_t>{34});
    form.Action("ContentHelpAction")->trigger();
    EXPECT_EQ(Ui.HelpShown(), (std::vector<std::int32_t>{61, 63}));

    form.Action("actClearMsgListBox")->trigger();
    EXPECT_EQ(list->count(), 0);
    // With no message left the action asks for no help, so the collected contexts stay at the two
    // from before.
    form.Action("ContentHelpAction")->trigger();
    EXPECT_EQ(Ui.HelpShown().size(), 2u);
}

// Repeats two alternating texts around one hint. A repeated message moves to the end instead of
// adding a row: "stored 0" last arrives in round 18, the hint and "stored 1" in round 19, which
// leaves them in that order. The error with the hint's text then adds a fourth row.
TEST_F(MainFormTest, AMessageTheListHoldsShowsOnceAtTheEnd) {
    TMainForm& form = Open();
    QListWidget* list = form.MsgListBox();
    // Removes whatever the start has written, since the rows are compared as a whole below.
    list->clear();
    const std::string hint = "[HINT]  No global variables entered in Member \"Main\"";
    for (int i = 0; i < 20; ++i) {
        form.Design().ProjectMessage(flInfo, hint, nullptr, -1);
        form.Design().ProjectMessage(flInfo, "stored " + std::to_string(i % 2), nullptr, -1);
    }
    // Another kind or code is another message.
    form.Design().ProjectMessage(flError, hint, nullptr, -1);
    std::vector<QString> texts;
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text());
    EXPECT_EQ(texts, (std::vector<QString>{"stored 0", QString::fromStdString(hint), "stored 1",
                                           QString::fromStdString(hint)}));
}

TEST_F(MainFormTest, CopyNotesTakesTheCodeEditorsSelectionOrAllOfIt) {
    TMainForm& form = Open();
    QPlainTextEdit* code = form.CompilatEditor();
    code->setPlainText(QStringLiteral("NETWORK\nA I 0.0\n= Q 0.0"));
    QTextCursor cursor = code->textCursor();
    // "NETWORK" and its line break take 8 characters, so position 8 is the start of the second
    // line and the selection runs from there to the end.
    cursor.setPosition(8);
    cursor.setPosition(code->toPlainText().size(), QTextCursor::KeepAnchor);
    // textCursor() returns a copy; the selection reaches the editor only when the cursor is set
    // back.
    code->setTextCursor(cursor);
    // Different text in the notes editor shows that both commands read the code editor.
    form.CompilerNotesEditor()->setPlainText(QStringLiteral("notes"));

    form.findChild<QAction*>("Selected1")->trigger();
    // QTextCursor gives selected lines joined by paragraph separators, so this also checks that
    // the clipboard gets plain line breaks.
    EXPECT_EQ(QApplication::clipboard()->text(), "A I 0.0\n= Q 0.0");
    // The selection is still set here, and the command must take the full text regardless.
    form.findChild<QAction*>("All1")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "NETWORK\nA I 0.0\n= Q 0.0");
}

TEST_F(MainFormTest, ClosingKeepsThePlaceAndTheReopenListOrStaysWithAChangedNet) {
    RegisterProject("project", Folder.File("project.fdb"));
    TMainForm& form = Open();
    form.Design().NetChanged = true;
    // The answer is queued before close(), which asks about the changed net; Cancel makes close()
    // return false and keeps the window open.
    Ui.Answer(mrCancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Ui.LastText(), "Save last Graphic?");

    form.Design().NetChanged = false;
    form.move(40, 30);
    // Deletes the stored entry while the window is open, so finding it again after the close
    // proves that closing writes the list back from what the window holds.
    QSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"))
        .remove(QStringLiteral("SOFTWARE/BRELMARK/ZELK/Alias0"));
    EXPECT_TRUE(form.close());
    const QSettings settings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"));
    EXPECT_EQ(settings.value("SOFTWARE/BRELMARK/ZELK/TMainForm").toByteArray().size(), 16);
    EXPECT_EQ(settings.value("SOFTWARE/BRELMARK/ZELK/Alias0").toString(), "project");
    // close() only hides the window; Form still owns it, so its data can be read here.
    EXPECT_EQ(Data().GetLockMode(), lmUnlocked);
}

TEST_F(MainFormTest, MissingHelpIsNamedInTheStatusBarAndOverAnOpenDialog) {
    TMainForm& form = Open();
    form.ShowMissingHelp(12);
    EXPECT_TRUE(Ui.Shown().empty());

    // Help asked inside a modal dialog shows there, not behind it.
    QDialog dialog(&form);
    // A modal dialog opened with show() returns at once but still counts as the active modal
    // widget, so the test can go on where exec() would block.
    dialog.setModal(true);
    dialog.show();
    form.ShowMissingHelp(34);
    EXPECT_EQ(Ui.LastText(), "No help installed (help context 34)");
}

TEST_F(MainFormTest, TheTreesWidthIsKeptForTheNextRun) {
    TMainForm& form = Open();
    auto* splitter = form.findChild<QSplitter*>(QStringLiteral("TreeSplitter"));
    ASSERT_NE(splitter, nullptr);
    const int total = splitter->sizes()[0] + splitter->sizes()[1];
    // 60 pixels less than the starting width, so a second window that ignored the stored value
    // would not match. The other pane takes the difference, which keeps the total and stops the
    // splitter from rescaling both.
    const int width = splitter->sizes()[0] - 60;
    splitter->setSizes({width, total - width});
    // A splitter may adjust requested sizes to its panes' minimum widths; without this check the
    // final comparison could test a width that was never set.
    ASSERT_EQ(splitter->sizes()[0], width);
    EXPECT_TRUE(form.close());
    // Open() creates the new window before it replaces the old one, so the first is destroyed here
    // to keep the two from overlapping, as in separate runs.
    Form.reset();

    TMainForm& next = Open();
    EXPECT_EQ(next.findChild<QSplitter*>(QStringLiteral("TreeSplitter"))->sizes()[0], width);
}

}  // namespace
}  // namespace zelk
