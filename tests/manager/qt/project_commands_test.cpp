// The main window's project commands, About box, code views and searches,
// offscreen over real embedded project databases: the administration
// views, closing with a changed net, the guards of import and back-up,
// the About box's texts, the gutters, Search Again, the tree search and
// the database report read back from its PDF file.

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"

#include "shared/qt/about_box.h"
#include "manager/qt/find_dialog.h"
#include "projectdb/dialogs/new_project_wizard.h"
#include "projectdb/qt/qt_report.h"
#include "projectui/qt/member_frame.h"
#include "projectui/qt/variables_tbl_frame.h"
#include "shared/global_settings.h"
#include "shared/run_command.h"
#include "test_paths.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ClickNode;
using test::MainFormTest;
using test::RegisterProject;
using test::ReopenEntry;
using test::ReopenTest;

// Drives the main window as a user would, by triggering actions, sending keys and clicking, and
// compares what the window, the tree, the data layer and the editors then hold. Some tests open a
// form without a project; the others first fill an embedded database with a small member tree,
// register it under an alias and open it through its reopen entry. Where a command opens a dialog,
// a prompt script is set up beforehand, because the dialog is handled while the command still
// runs. This list of view actions is shared by several tests, so a name added here is also run
// through the check-in guard, the fit test and the menu test.
constexpr const char* ViewActions[] = {"actShowConfiguration", "actShowResources",
                                       "actShowMember", "actShowVariable",
                                       "actShowAccessVariables"};

// Collects the names in the order of ViewActions. Comparing the result with a single name
// therefore proves two things at once: that view is checked and the other views are not.
std::vector<std::string> CheckedViews(const TMainForm& form) {
    std::vector<std::string> checked;
    for (const char* name : ViewActions)
        if (form.Action(name)->isChecked())
            checked.emplace_back(name);
    return checked;
}

std::string Lines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line)
        text += "line " + std::to_string(line) + (line < count ? "\n" : "");
    return text;
}

// A project with a configuration, its resource and a program type in it.
class LoadedProjectTest : public ReopenTest {
protected:
    // The program type's key.
    std::int64_t AddMembers() {
        // The order is fixed by the keys: each member needs the key of its parent, and all of them
        // need the resource's key. The configuration stands at the top with parent 0, then come
        // the resource node and the program type.
        const std::int64_t resource = NewResource("Res");
        const std::int64_t configuration = NewMember("Conf", resource, 0, 0, "Configuration");
        const std::int64_t node = NewMember("Res", resource, configuration, 0, "Resource");
        return NewMember("Main", resource, node, 0, "Program (Type)");
    }
    // Members must be in the database before this call if the tree is to show them. The connection
    // is checked with EXPECT because ASSERT cannot be used in a function that returns a value; a
    // failed connection is recorded and the caller still gets the form.
    TMainForm& OpenLoaded(const std::string& alias, const std::string& file) {
        RegisterProject(alias, file);
        TMainForm& form = Window->Open();
        ReopenEntry(form);
        EXPECT_TRUE(Window->Data().Connected());
        return form;
    }
};

TEST_F(MainFormTest, WithoutAProjectTheViewsAskForACheckInAndBackUpStartsTheWizard) {
    TMainForm& form = Open();
    for (const char* name : ViewActions) {
        SCOPED_TRACE(name);
        // Emptied for each action, so that the count of 1 below can only come from this action's
        // own message.
        form.MsgListBox()->clear();
        form.Action(name)->trigger();
        EXPECT_FALSE(form.Action(name)->isChecked());
        ASSERT_EQ(form.MsgListBox()->count(), 1);
        EXPECT_EQ(form.MsgListBox()->item(0)->text(), "[Info] Please first Check-In...");
        EXPECT_EQ(form.AdministrationFrame(), nullptr);
    }

    // No tab has the index -1, so the comparison at the end fails if the handler never ran.
    int page = -1;
    TPromptScript script({{"NewProjectDlgForm", [&](QWidget& wizard) {
                               page = FindChild<QTabWidget>(wizard, "PageControl")->currentIndex();
                               QTest::keyClick(&wizard, Qt::Key_Escape);
                           }}});
    // The key goes to the form instead of triggering an action, so the shortcut itself is tested
    // too. The handler reads the page first and then leaves the wizard with Escape.
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(page, pStarting);
}

TEST_F(LoadedProjectTest, TheViewsShowOneFrameAtATimeAndTheGuardsHold) {
    AddMembers();
    TMainForm& form = OpenLoaded("project", Path);
    TDBZelkData& data = Window->Data();

    form.Action("actShowMember")->trigger();
    // The cast gives null both for a missing frame and for a frame of another type, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<TMemberFrame*>(form.AdministrationFrame()), nullptr);
    EXPECT_EQ(CheckedViews(form), std::vector<std::string>{"actShowMember"});
    form.Action("actShowVariable")->trigger();
    QWidget* page = form.ZELKPageControl()->widget(pgDBAdministration);
    EXPECT_EQ(form.ZELKPageControl()->currentIndex(), pgDBAdministration);
    ASSERT_NE(form.AdministrationFrame(), nullptr);
    auto* variables = dynamic_cast<TVariablesTblFrame*>(form.AdministrationFrame());
    ASSERT_NE(variables, nullptr);
    EXPECT_TRUE(variables->isVisible());
    ASSERT_NE(variables->Rows(), nullptr);
    EXPECT_TRUE(variables->Rows()->Active());
    // Compares the whole list of direct children: a frame left over from the member view would
    // show up as a second entry. The frame's own inner widgets are not direct children of the page
    // and do not count.
    EXPECT_EQ(page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly),
              QList<QWidget*>{form.AdministrationFrame()});
    EXPECT_EQ(CheckedViews(form), std::vector<std::string>{"actShowVariable"});
    EXPECT_EQ(data.GetLockMode(), lmUser);
    form.Action("actShowAccessVariables")->trigger();
    EXPECT_EQ(CheckedViews(form), std::vector<std::string>{"actShowAccessVariables"});
    EXPECT_TRUE(data.OnScrollAccessTable);

    // Import below the root: its resource key is -1, so nothing opens.
    int imports = 0;
    // The comma operator counts the call first and then returns false, so a call would be noticed
    // without importing anything.
    data.Library().ImportDialog = [&](TDBZelkData&, const TImportTarget&) { return ++imports, false; };
    ASSERT_TRUE(ClickNode(form, etProjectRoot));
    form.Design().actImportDataBaseExecute(&form);
    EXPECT_EQ(imports, 0);

    // The tree search upwards from the first node finds nothing.
    TFindDialog& find = *form.FindDialog2();
    // The search starts at the selected node, which is the root because of the click above.
    // Upwards there is nothing before index 0, so the selection stays; downwards it reaches the
    // program type.
    find.SetFindText("Main");
    FindChild<QRadioButton>(find, "Up")->setChecked(true);
    form.FindDialog2Find();
    EXPECT_EQ(form.ZelkTree()->Tree().Selected()->AbsoluteIndex(), 0);
    FindChild<QRadioButton>(find, "Down")->setChecked(true);
    form.FindDialog2Find();
    // With position 0, rfind can match only at the very start, so a result of 0 means that the
    // node's text begins with "Main". What follows the name is left open.
    EXPECT_EQ(form.ZelkTree()->Tree().Selected()->Text().rfind("Main", 0), 0u);
}

TEST_F(LoadedProjectTest, EachViewFitsTheWindowAndASmallScreenWithItsTextsWhole) {
    const std::int64_t program = AddMembers();
    NewVariable(program, "Switch_on_the_conveyor");
    NewVariable(program, "Counter_of_items", "INT");
    TMainForm& form = OpenLoaded("project", Path);
    // The same form goes through both sizes, so each view is opened while the frame of the
    // previous one is still in place.
    for (const QSize& room : {test::DefaultWindowSize, test::SmallScreen})
        for (const char* name : ViewActions) {
            SCOPED_TRACE(std::string(name) + " in " + std::to_string(room.width()) + "x" +
                         std::to_string(room.height()));
            form.Action(name)->trigger();
            ASSERT_NE(form.AdministrationFrame(), nullptr);
            // Comparing with an empty list, instead of testing for emptiness, makes a failure
            // print the texts that were cut.
            EXPECT_EQ(test::CutTextsIn(form, room), std::vector<std::string>{});
            // The limit is the small screen's height in both rounds, so no view may force the
            // window taller even when the default size is asked for.
            EXPECT_LE(form.height(), test::SmallScreen.height());
        }
}

// The user picks each view from the menu bar with the mouse: the entry's
// menu opens below its title, in front of the window, and the entry shows
// its view in the administration page.
TEST_F(LoadedProjectTest, TheMenuBarOpensEachViewByMouse) {
    AddMembers();
    TMainForm& form = OpenLoaded("project", Path);
    form.resize(test::DefaultWindowSize);
    QMenuBar& bar = *form.menuBar();
    const QString images =
        QString::fromStdString(std::string(ZELK_BUILD_DIR) + "/test-output/MainFormMenus");
    for (const char* name : ViewActions) {
        SCOPED_TRACE(name);
        QAction* entry = form.Action(name);
        QMenu* menu = nullptr;
        // Looks the menu up by its content, so the test does not depend on which title holds the
        // entry. Titles without a menu are skipped.
        for (QAction* title : bar.actions())
            if (title->menu() != nullptr && title->menu()->actions().contains(entry))
                menu = title->menu();
        ASSERT_NE(menu, nullptr);
        // The menu bar shows a menu through its menuAction, so the rectangle of that action is the
        // title to click.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
        // Stops here if the popup does not appear, since the picture and the click on the entry
        // below need a shown menu.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        // Allows the menu to overlap the bar by one pixel. With a bar 24 high whose top is at 0 on
        // the screen, a menu top of 23 passes and 22 fails.
        EXPECT_GE(menu->geometry().top(), bar.mapToGlobal(QPoint(0, bar.height())).y() - 1);
        EXPECT_TRUE(test::SaveWindowImage(*menu, images, QString::fromLatin1(name)));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        // Events are processed until the menu has gone, so the checks and the picture of the form
        // below do not run while it is still open.
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return !menu->isVisible(); }));
        EXPECT_EQ(CheckedViews(form), std::vector<std::string>{name});
        ASSERT_NE(form.AdministrationFrame(), nullptr);
        EXPECT_TRUE(form.AdministrationFrame()->isVisible());
        EXPECT_EQ(test::CutTextsIn(form, test::DefaultWindowSize), std::vector<std::string>{});
        EXPECT_TRUE(test::SaveWindowImage(form, images, QStringLiteral("Form_") + name));
    }
}

TEST_F(LoadedProjectTest, ClosingWithAChangedNetAsksAndOkClearsTheProject) {
    AddMembers();
    TMainForm& form = OpenLoaded("project", Path);
    TDesignManager& design = form.Design();
    // Taken before closing, so that Cancel can be shown to leave the tree as it was. More than one
    // node is required, or the later count of 0 would prove little.
    const int nodes = form.ZelkTree()->Tree().Items().Count();
    ASSERT_GT(nodes, 1);
    EXPECT_EQ(form.StatusShownText(2), "project.fdb");
    // Both editors get a text first; otherwise their being empty after the close would prove
    // nothing.
    form.CompilatEditor()->setPlainText(QStringLiteral("code"));
    form.CompilerNotesEditor()->setPlainText(QStringLiteral("notes"));
    design.NetChanged = true;
    // Any key other than -1 would serve: after Cancel it must still be 7, after OK it must be -1.
    design.NetMemberKey = 7;
    QAction* close = form.findChild<QAction*>(QStringLiteral("mnuCloseProject"));

    // The answer is set before the trigger because the question is asked while the trigger is
    // still running.
    Window->Ui.Answer(mrCancel);
    close->trigger();
    EXPECT_EQ(Window->Ui.LastText(), "Save last Graphic?");
    EXPECT_TRUE(Window->Data().Connected());
    EXPECT_EQ(form.ZelkTree()->Tree().Items().Count(), nodes);
    EXPECT_EQ(design.NetMemberKey, 7);

    // Forgets the first question, so that the same text found below must come from the second
    // close.
    Window->Ui.ClearShown();
    Window->Ui.Answer(mrOk);
    close->trigger();
    EXPECT_EQ(Window->Ui.LastText(), "Save last Graphic?");
    EXPECT_FALSE(Window->Data().Connected());
    EXPECT_EQ(form.ZelkTree()->Tree().Items().Count(), 0);
    EXPECT_TRUE(form.CompilatEditor()->toPlainText().isEmpty());
    EXPECT_TRUE(form.CompilerNotesEditor()->toPlainText().isEmpty());
    EXPECT_EQ(design.NetMemberKey, -1);
    EXPECT_FALSE(design.NetChanged);
    // The stored text is empty while the shown one is a placeholder, so the two accessors must not
    // be exchanged.
    EXPECT_EQ(form.StatusText(2), "");
    EXPECT_EQ(form.StatusShownText(2), "NO DATABASE");
}

TEST_F(MainFormTest, TheAboutBoxStampsTheProgramsDateAndShowsTheSameTextsTwice) {
    // Builds the expected text from the running test program's own file time, in the default
    // locale's short format.
    const std::string date =
        QLocale()
            .toString(QFileInfo(QCoreApplication::applicationFilePath()).lastModified(),
                      QLocale::ShortFormat)
            .toStdString();
    ASSERT_FALSE(date.empty());
    // Cleared first, so that a date found later must have been set by constructing the box.
    Globals().VersionDate.clear();
    std::string version;
    {
        // Constructing the box is enough to set its texts and the global date; it is never shown
        // and is gone before the window opens.
        TAboutBox hidden;
        version = hidden.VersionText;
        EXPECT_EQ(hidden.FileDateText, date);
    }
    EXPECT_EQ(Globals().VersionDate, date);
    EXPECT_EQ(version, ProgramVersion);

    TMainForm& form = Open();
    std::vector<std::vector<std::string>> shown;
    const auto read = [&](QWidget& box) {
        std::vector<std::string> texts;
        for (const char* name : {"ProductName", "Version", "lblZelkVersion", "lblMadeBy",
                                 "lblCopyRight", "lblDate"})
            texts.push_back(FindChild<QLabel>(box, name)->text().toStdString());
        // The texts are stored before OK is clicked, as the click ends the dialog.
        shown.push_back(texts);
        FindChild<QPushButton>(box, "OK")->click();
    };
    // One entry for each opening. The second one shows whether texts change when the date has
    // already been set.
    TPromptScript script({{"AboutBox", read}, {"AboutBox", read}});
    form.Action("AboutAction")->trigger();
    form.Action("AboutAction")->trigger();
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"ZELK", ProgramVersion, "ALPHA - VERSION",
                                                  "Made by", MakerText, date}));
}

TEST_F(MainFormTest, GuttersAndTheEditorSearch) {
    TMainForm& form = Open();
    TCodeEditor& code = *form.CompilatEditor();
    // The samples lie on both sides of a change in the number of digits: 99 has two and gives 24,
    // 100 has three and gives 28, 1001 has four and gives 32, so each further digit adds 4.
    for (const auto& [lines, width] : {std::pair{99, 24}, {100, 28}, {1001, 32}}) {
        code.setPlainText(QString::fromStdString(Lines(lines)));
        EXPECT_EQ(code.GutterWidth(), width) << lines;
    }
    EXPECT_EQ(form.CompilerNotesEditor()->GutterWidth(), 0);

    // Search Again moves on from the match it selected and then stays.
    form.ShowPage(pgCode);
    ASSERT_EQ(form.ActiveEditor(), &code);
    code.setPlainText(QStringLiteral("ab ab"));
    form.FindDialog1()->SetFindText("ab");
    FindChild<QPushButton>(*form.FindDialog1(), "FindNext")->click();
    std::vector<std::pair<int, int>> selections;
    const auto selection = [&] {
        return std::pair{code.textCursor().selectionStart(), code.textCursor().selectionEnd()};
    };
    // In "ab ab" the first search selects 0 to 2 and F3 moves on to 3 to 5. The second F3 finds no
    // further match and must keep 3 to 5 instead of starting over at the top.
    selections.push_back(selection());
    QTest::keyClick(&form, Qt::Key_F3);
    selections.push_back(selection());
    QTest::keyClick(&form, Qt::Key_F3);
    selections.push_back(selection());
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{0, 2}, {3, 5}, {3, 5}}));

    // A text only before the selection is not found.
    code.setPlainText(QStringLiteral("xy ab"));
    // textCursor returns a copy, so the new position counts only after setTextCursor. Position 3
    // is just before "ab", with nothing selected.
    QTextCursor cursor = code.textCursor();
    cursor.setPosition(3);
    code.setTextCursor(cursor);
    form.FindDialog1()->SetFindText("xy");
    form.Action("actSearchAgain")->trigger();
    EXPECT_EQ(selection(), (std::pair{3, 3}));

    // Search takes the word at the caret; on the charts page it does nothing.
    form.Action("actSearch")->trigger();
    EXPECT_EQ(form.FindDialog1()->FindText(), "ab");
    form.FindDialog1()->hide();
    form.ShowPage(pgCharts);
    EXPECT_EQ(form.ActiveEditor(), nullptr);
    // The dialog is hidden and its text emptied first, so that either effect of a search on this
    // page would be seen.
    form.FindDialog1()->SetFindText("");
    form.Action("actSearch")->trigger();
    EXPECT_FALSE(form.FindDialog1()->isVisible());
    EXPECT_EQ(form.FindDialog1()->FindText(), "");
    EXPECT_FALSE(form.Action("actDeleteCompilerNotes")->isEnabled());
    form.ShowPage(pgCompilerNotes);
    EXPECT_TRUE(form.Action("actDeleteCompilerNotes")->isEnabled());
}

// The report of a member of the project file "proj" (no extension) names
// the project by the whole file name and the user who printed it.
TEST_F(LoadedProjectTest, TheReportNamesTheProjectFileAndTheUser) {
    AddMembers();
    // The fixture lets go of the database while its file is copied and then takes up the original
    // again; the window works on the copy.
    Db.Detach();
    const std::string file = Folder.File("proj");
    std::filesystem::copy_file(Path, file);
    Db.Attach(Path);
    TMainForm& form = OpenLoaded("proj", file);
    ASSERT_TRUE(ClickNode(form, etTypeProgram));
    form.Action("actDBReport")->trigger();
    // The cast is unchecked, so it holds only as long as the report module creates its single
    // report as a TQtReport.
    auto& report = static_cast<TQtReport&>(form.Design().ReportModule->SingleReport());
    const std::string pdf = Folder.File("report.pdf");
    report.ExportPdf(pdf);
    // The final "-" sends the extracted text to standard output, where the run result picks it up.
    const test::TRunResult text = test::RunCommand(std::string(ZELK_PDFTOTEXT) + " -enc UTF-8 " +
                                                   test::ShellQuoted(pdf) + " -");
    ASSERT_EQ(text.Status, 0) << text.Output;
    EXPECT_NE(text.Output.find("Project proj"), std::string::npos) << text.Output;
    EXPECT_NE(text.Output.find("Printed by OWNER"), std::string::npos) << text.Output;
}

}  // namespace
}  // namespace zelk
