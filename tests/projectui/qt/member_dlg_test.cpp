/*
 * Drives the member dialog through its widgets with keys, clicks and the clipboard, and compares
 * what it shows with the logic behind it and the rows left in the project. Each test adds its
 * resources and members, calls Open, and only then opens a dialog. Where rows are compared,
 * ProjectRows is read between Open and the first dialog, because showing one can already write. Ui
 * collects the message boxes and Sent the message lines, so a test clears them just before the
 * step it examines. Dialogs that run modally are handled from a timer queued before the call that
 * blocks.
 */
#include "projectui/qt/member_dlg.h"

#include "projectui/member_dialog_fixture.h"
#include "shared/exception.h"
#include "shared/qt/clipped_texts.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"
#include "test_paths.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMessageLine;
using test::TRecordingDialog;

// The real dialog offscreen, over projects written before the component
// logs in.
class MemberDlgTest : public test::MemberDialogTest {
protected:
    // The dialog as the project tree opens it, shown.
    std::unique_ptr<TMemberDlg> Show(std::int32_t member, const TResourceKeys& resource,
                                     std::int32_t parent) {
        auto dialog = CreateMemberDlg(
            {Data, member, resource.Resource, parent, resource.Configuration, false, {}});
        // show() returns at once, unlike exec(), so the test can go on sending keys and clicks;
        // result() still tells afterwards how the dialog was closed.
        dialog->show();
        return dialog;
    }
    // The same over a dialog that records its write-back (Recording).
    std::unique_ptr<TMemberDlg> ShowRecording(std::int32_t member, const TResourceKeys& resource,
                                              std::int32_t parent) {
        // The frame is made first because the logic is built on a reference to it; both are then
        // handed over to the dialog.
        auto frame = std::make_unique<TAccessTblFrame>();
        auto logic = CreateMemberDialog<TRecordingDialog>(*frame, &Data, member, resource.Resource,
                                                          parent, resource.Configuration, false);
        // Taken before the move empties logic. The pointer is good only as long as the returned
        // dialog lives, so it must be read before dialog.reset().
        Recording = logic.get();
        auto dialog = std::make_unique<TMemberDlg>(std::move(frame), std::move(logic));
        dialog->show();
        return dialog;
    }

    // The object names and tab texts of the pages shown, in their order.
    static std::vector<std::string> Pages(QWidget& window, bool texts = false) {
        auto& pages = Child<QTabWidget>(window, "pgcDialog");
        std::vector<std::string> shown;
        // count() includes hidden tabs, so the ones not visible are skipped here. The order is
        // that of the tab widget, which lets a test compare names and captions position by
        // position.
        for (int i = 0; i < pages.count(); ++i)
            if (pages.isTabVisible(i))
                shown.push_back((texts ? pages.tabText(i) : pages.widget(i)->objectName())
                                    .toStdString());
        return shown;
    }
    // The entries in list order, whatever is selected; a box without entries gives an empty
    // vector.
    static std::vector<std::string> Items(QComboBox& box) {
        std::vector<std::string> items;
        for (int i = 0; i < box.count(); ++i)
            items.push_back(box.itemText(i).toStdString());
        return items;
    }
    // Sends single key presses to the focused field so that its edit handling runs as for a user.
    // The keys go in at the cursor and replace nothing: " mixing" typed into "about Mixer" gives
    // "about Mixer mixing".
    static void Type(QWidget& window, const char* edit, const char* text) {
        auto& line = Child<QLineEdit>(window, edit);
        line.setFocus();
        QTest::keyClicks(&line, QString::fromLatin1(text));
    }

    // Set by ShowRecording to the logic of the dialog it made last; not owned here.
    TRecordingDialog* Recording = nullptr;
};

// Runs a table of cases, each with its own resource and member. All of them are stored before the
// single Open, and every dialog is rejected before the next one is shown.
TEST_F(MemberDlgTest, PagesAndTypesByKindAndLanguage) {
    // Pages holds object names and Tabs the captions of the same pages. The vectors are compared
    // whole, so order and number count as well. Box is the text of the one warning expected while
    // opening, and CheckedItem stays null for the cases where the FB_FC group is not looked at.
    struct TCase {
        const char* Name;
        TLanguage Language;
        TMemberType Kind;
        std::string Definitions;
        std::vector<std::string> Pages;
        std::vector<std::string> Tabs;
        const char* Caption;
        std::vector<std::string> Types;
        std::string TypeText;
        std::string Box;  // empty: none
        const char* CheckedItem = nullptr;  // of FB_FC
    };
    const std::vector<std::string> memberTypes = {"Strange FB (Type)", "Prap FB (Type)",
                                                  "Function (FC)", "System FB (Type)"};
    // Two pairs are worth comparing. With FBNumber=3 and FCNumber=4 both stored, the FB button is
    // the checked one. The S7-300 array and structure types differ only in the ARRAY key, and that
    // key alone takes away the tbs_S7_UDT page and preselects "ARRAY".
    const TCase cases[] = {
        {"S7-300 PRAP type", Lng_S7_300, etTypePrapFB, "[S7]\r\nFBNumber=5\r\n",
         {"pgData", "tbs_S7_Type"}, {"Globals", "Function Block"}, "Selected: PRAP Type",
         memberTypes, "", ""},
        {"S7-300 program type with FB and FC number", Lng_S7_300, etTypeProgram,
         "[S7]\r\nFBNumber=3\r\nFCNumber=4\r\n", {"pgData", "tbs_S7_Type"},
         {"Globals", "FB/FC Settings"}, "Selected: PROGRAM Type", memberTypes, "", "", "FB"},
        {"S7-200 PRAP type", Lng_S7_200, etTypePrapFB, "[S7_2]\r\nSubRoutNumber=4\r\n",
         {"pgData", "tbs_S7SubRoutine"}, {"Globals", "Subroutine"}, "Selected: PRAP Type",
         memberTypes, "", ""},
        {"S7-200 structure type", Lng_S7_200, etTypeStructure, "", {"pgData"}, {"Globals"},
         "Selected: Derived Data Type", {}, ChooseTypeText,
         "Derived Data Types not yet implemented: S7-200"},
        {"C structure type", Lng_C, etTypeStructure, "", {"pgData"}, {"Globals"},
         "Selected: Derived Data Type",
         {"STRUCTURE (TYPE)", "ARRAY", "ENUMERATION", "STRING"}, ChooseTypeText, ""},
        {"S7-300 array type", Lng_S7_300, etTypeStructure, "[S7]\r\nARRAY=ARRAY[1..4] OF INT\r\n",
         {"pgData"}, {"Globals"}, "Selected: Derived Data Type",
         {"STRUCTURE (TYPE)", "ARRAY", "STRING"}, "ARRAY", ""},
        {"S7-300 structure type", Lng_S7_300, etTypeStructure, "", {"pgData", "tbs_S7_UDT"},
         {"Globals", "UDT Settings"}, "Selected: Derived Data Type",
         {"STRUCTURE (TYPE)", "ARRAY", "STRING"}, ChooseTypeText, ""},
        {"Structured Text function", Lng_Structured_Text, etFunction, "", {"pgData"},
         {"Globals"}, "Selected: Function", memberTypes, "", ""},
    };
    // Filled in the order of the cases, so index i joins a case to its resource and member in the
    // second loop.
    std::vector<std::pair<TResourceKeys, std::int32_t>> nodes;
    for (const TCase& c : cases) {
        // The number is the size before the push, so a resource and its member share it: the first
        // case gets R0 and M0, the second R1 and M1.
        const TResourceKeys res =
            AddResource(std::string("R") + std::to_string(nodes.size()), c.Language,
                        "[" + LanguageShortCut(c.Language) + "]\r\nProcessor=CPU\r\n");
        nodes.push_back({res, AddMember("M" + std::to_string(nodes.size()), res, c.Kind,
                                        res.Member, c.Definitions)});
    }
    Open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        // Cleared before Show, not after it, because the expected warning comes up while the
        // dialog opens, and one left from the case before would spoil the count of 1.
        Ui.ClearShown();
        auto dialog = Show(nodes[i].second, nodes[i].first, nodes[i].first.Member);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Project Member"));
        EXPECT_EQ(Pages(*dialog), c.Pages);
        EXPECT_EQ(Pages(*dialog, true), c.Tabs);
        // The dialog starts on pgData even when the language adds a second page.
        EXPECT_EQ(Child<QTabWidget>(*dialog, "pgcDialog").currentWidget()->objectName(),
                  QStringLiteral("pgData"));
        EXPECT_EQ(Child<QGroupBox>(*dialog, "grpMember").title().toStdString(), c.Caption);
        auto& types = Child<QComboBox>(*dialog, "cboTypes");
        EXPECT_EQ(Items(types), c.Types);
        EXPECT_EQ(types.currentText().toStdString(), c.TypeText);
        // An empty Box means that no message of any kind may appear.
        if (c.Box.empty()) {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        } else {
            ASSERT_EQ(Ui.Shown().size(), 1u);
            EXPECT_EQ(Ui.LastText(), c.Box);
            EXPECT_EQ(Ui.Shown()[0].Kind, mtWarning);
        }
        if (c.CheckedItem) {
            auto& group = Child<QGroupBox>(*dialog, "FB_FC");
            // Each button is compared with the expected text, so for "FB" that button must be
            // checked and a button with another text must not be.
            for (QRadioButton* item : group.findChildren<QRadioButton*>())
                EXPECT_EQ(item->isChecked(), item->text().toStdString() == c.CheckedItem)
                    << item->text().toStdString();
            EXPECT_EQ(Child<QLabel>(*dialog, "lblFBName").text(), QStringLiteral("FB Number"));
        }
        // Filling the fields on opening must not count as an edit, or OK would write back a member
        // nobody changed.
        EXPECT_FALSE(dialog->Dialog().Dirty);
        dialog->reject();
    }
}

// Follows one typed value from the field to the mapped definitions, before OK is clicked.
TEST_F(MemberDlgTest, TypingADataBlockNumberWritesItsKeyAndMarksTheDialogDirty) {
    const TResourceKeys res = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    Open();
    // The resource's own member is opened here, with -1 in place of a parent.
    auto dialog = Show(res.Member, res, -1);
    EXPECT_EQ(Pages(*dialog, true), (std::vector<std::string>{"Globals", "DB Settings"}));
    auto& pages = Child<QTabWidget>(*dialog, "pgcDialog");
    pages.setCurrentWidget(&Child<QWidget>(*dialog, "tbs_S7_Instance"));
    // Only two tabs are visible, so the position among the shown pages would be 1; ActivePage
    // numbers the pages differently and gives 2.
    EXPECT_EQ(dialog->Dialog().ActivePage, 2);
    // Turning to another page is not an edit.
    EXPECT_FALSE(dialog->Dialog().Dirty);
    Type(*dialog, "edDBNumber", "12");
    // Read before OK: the key is written while the user types, not when the dialog closes.
    EXPECT_EQ(dialog->Dialog().GetMappedIniFile().ReadString("S7", "DBNumber", ""), "12");
    EXPECT_TRUE(dialog->Dialog().Dirty);
    // Writing the key must not disturb the field between two keys. If the cursor jumped to the
    // front after the "1", the text would end as "21".
    EXPECT_EQ(Child<QLineEdit>(*dialog, "edDBNumber").text(), QStringLiteral("12"));
    Click(*dialog, "OKBtn");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(MemberDlgTest, TheVariablesTableOpensBesideThePagesWhichKeepTheirWidthAndGrowWithIt) {
    const TResourceKeys res = AddResource("CPU1", Lng_C, "[C]\r\nProcessor=PC_Host\r\n");
    Open();
    auto dialog = Show(res.Member, res, -1);
    // The width taken below is a baseline, so the window has to be exposed and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto& pages = Child<QTabWidget>(*dialog, "pgcDialog");
    const int shown = pages.width();
    QTest::mouseClick(&Child<QAbstractButton>(*dialog, "btnlocalVariables"), Qt::LeftButton);
    // Lets the events queued by the click run, so that the sizes measured next are those after the
    // table opened.
    QTest::qWait(0);
    ASSERT_TRUE(Child<QWidget>(*dialog, "AccessTblFrame1").isVisible());
    EXPECT_TRUE(test::SaveWindowImage(
        *dialog, QString::fromStdString(std::string(ZELK_BUILD_DIR) + "/test-output/MemberDlg"),
        QStringLiteral("MemberDlg_Resource_Variables")));
    // The dialog widened for the table (as far as the screen lets it; the
    // table scrolls beyond), the pages kept their width and show their
    // texts whole.
    EXPECT_GT(dialog->width(), 640);
    // The room for the table must come from widening the dialog, not from squeezing the pages.
    EXPECT_EQ(pages.width(), shown);
    EXPECT_EQ(test::ClippedTexts(pages), std::vector<std::string>{});
    // The table keeps its buttons and column titles whole too.
    EXPECT_EQ(test::ClippedTexts(Child<QWidget>(*dialog, "AccessTblFrame1")),
              std::vector<std::string>{});
    // Made wider, the pages take their part of the room.
    dialog->resize(dialog->width() + 400, dialog->height());
    // The new size reaches the child widgets through events, which have to run before the width is
    // read.
    QCoreApplication::processEvents();
    // Of the 400 added pixels at least 100 must go to the pages; a layout that gave them all to
    // the table would fail here.
    EXPECT_GE(pages.width(), shown + 100);
    dialog->reject();
}

// Opens the same member twice, first with OK and no edit, then with OK after typing, and counts
// the write-backs of each.
TEST_F(MemberDlgTest, OKWritesBackOnlyWhatChanged) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t type = AddMember("Mixer", res, etTypePrapFB, res.Member);
    Open();
    const std::string before = ProjectRows();

    auto dialog = ShowRecording(type, res, res.Member);
    Click(*dialog, "OKBtn");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Accepted, yet nothing written. The count is read before the reset below, since Recording
    // points into the dialog.
    EXPECT_EQ(Recording->WriteBacks, 0);
    dialog.reset();
    EXPECT_EQ(ProjectRows(), before);
    // Closing without changes must give up the lock too, or the second dialog would start on a
    // project still locked.
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);

    // Recording now points to the new dialog's logic. The first count was 0, so the 1 expected
    // below comes from this OK alone.
    dialog = ShowRecording(type, res, res.Member);
    Type(*dialog, "DBDescription", " mixing");
    // The logic holds the new text as soon as it is typed; OK only decides whether it is written
    // back.
    EXPECT_EQ(Recording->DBDescription.Text, "about Mixer mixing");
    Click(*dialog, "OKBtn");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Recording->WriteBacks, 1);
}

// The project's texts are ISO-8859-1 and its columns have their widths:
// what a field cannot store is refused with a message naming the field and
// the character or its maximum, the field keeps its text, and OK stores
// nothing of it.
TEST_F(MemberDlgTest, TextFieldsRefuseCharactersOutsideLatin1AndTextsLongerThanTheirColumn) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t type = AddMember("Mixer", res, etTypePrapFB, res.Member);
    Open();
    auto dialog = Show(type, res, res.Member);
    // Field is the object name of the edit, while Said names the database column, so the two
    // differ: DBDescription is reported as DESCRIPTION.
    struct TCase {
        const char* Field;
        QString Pasted;
        const char* Kept;
        std::string Said;
    };
    const std::string latin1 = ": the project's texts are ISO-8859-1 (Latin-1).";
    // The first text has two characters outside Latin-1, and the message names the first, U+03A9.
    // U+2013 looks like a hyphen but is outside Latin-1 as well. 256 letters are one over the
    // limit of 255, and 10000 are far over 64 but must still give a single message.
    const TCase cases[] = {
        {"DBDescription", QStringLiteral("Pumpe \u03A9 \u65E5"), "about Mixer",
         "DESCRIPTION does not take the character U+03A9" + latin1},
        {"DBIdentification", QStringLiteral("Mixer\u2013A"), "Mixer",
         "IDENTIFICATION does not take the character U+2013" + latin1},
        {"DBDescription", QString(256, QLatin1Char('d')), "about Mixer",
         "DESCRIPTION takes at most 255 characters."},
        {"DBIdentification", QString(10000, QLatin1Char('n')), "Mixer",
         "IDENTIFICATION takes at most 64 characters."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Said);
        Ui.ClearShown();
        auto& edit = Child<QLineEdit>(*dialog, c.Field);
        edit.setFocus();
        // With everything selected, an accepted paste would replace the whole text. That the old
        // text is still there afterwards shows that the refusal also keeps the selected part.
        edit.selectAll();
        QApplication::clipboard()->setText(c.Pasted);
        // Pasting brings the text in as one change, unlike typing, where each key is a change of
        // its own.
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        // Runs the pending events first, so a message put off to the event loop is counted too.
        QApplication::processEvents();
        EXPECT_EQ(edit.text().toStdString(), c.Kept);
        ASSERT_EQ(Ui.Shown().size(), 1u);
        EXPECT_EQ(Ui.LastText(), c.Said);
        EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
    }
    // Typed, one character too many is refused the same way; the longest
    // text is taken.
    Ui.ClearShown();
    auto& name = Child<QLineEdit>(*dialog, "DBIdentification");
    name.clear();
    const QString longest(64, QLatin1Char('N'));
    // 65 keys for a column of 64: the first 64 stay and only the "x" is refused.
    QTest::keyClicks(&name, longest + QStringLiteral("x"));
    QApplication::processEvents();
    EXPECT_EQ(name.text(), longest);
    EXPECT_EQ(Ui.LastText(), "IDENTIFICATION takes at most 64 characters.");
    Click(*dialog, "OKBtn");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    dialog.reset();
    // The member is looked up by its key, which renaming leaves alone. The full 64 characters must
    // arrive, so the limit is not one too low.
    EXPECT_EQ(Data.Members().GetMembersByIndex(type).value().Name, longest.toStdString());
    EXPECT_EQ(Data.Members().GetMembersByIndex(type).value().Description, "about Mixer");
}

// M1 is added without a type key, so its type box starts empty and OK has something to refuse.
TEST_F(MemberDlgTest, OKOnAnInstanceWithoutTypeStaysOpen) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t program = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t instance = AddMember("M1", res, etInstanceFB, program);
    Open();
    auto dialog = Show(instance, res, program);
    EXPECT_EQ(Child<QComboBox>(*dialog, "cboTypes").currentText(), QString());
    // Drops what was sent while opening, because the whole list is compared after OK.
    Sent.clear();
    Click(*dialog, "OKBtn");
    EXPECT_EQ(Sent, (std::vector<TMessageLine>{{flError, NoTypeText}}));
    EXPECT_TRUE(dialog->isVisible());
    // The refused OK keeps the user lock as long as the dialog stays open; the project is not
    // released halfway through an edit.
    EXPECT_EQ(Data.GetLockMode(), lmUser);
    // Cancel does not ask for a type, so the user can still leave the dialog.
    Click(*dialog, "CancelBtn");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// The resource is added without definitions, so opening it has a default processor to fill in. The
// second member is there for the last step, which needs another dialog.
TEST_F(MemberDlgTest, CancelLeavesEveryRowAsItWasAndTheDialogKeepsItsPlace) {
    // Opening writes the new resource's processor at once; Cancel takes it back.
    const TResourceKeys res = AddResource("Press", Lng_S7_300);
    const std::int32_t type = AddMember("Mixer", res, etTypePrapFB, res.Member);
    Open();
    const std::string before = ProjectRows();
    auto dialog = Show(res.Member, res, -1);
    EXPECT_EQ(Child<QLineEdit>(*dialog, "DBmemberType").text(), QStringLiteral("PROCESSRORzero"));
    // Read from the row while the dialog is still open, with neither OK nor Cancel clicked.
    EXPECT_EQ(Data.Members().GetMembersByIndex(res.Member).value().LanguageDefinitions,
              "[S7]\r\nProcessor=PROCESSRORzero\r\n\r\n");
    Type(*dialog, "DBIdentification", "Renamed");
    EXPECT_TRUE(dialog->Dialog().Dirty);
    // Moved away from wherever it opened, so the position at the end cannot match by chance.
    dialog->move(123, 77);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog.reset();
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    // Neither the processor written on opening nor the typed name may remain.
    EXPECT_EQ(ProjectRows(), before);

    // A new dialog object for another member, so the place is remembered beyond both, and also
    // after Cancel.
    dialog = Show(type, res, res.Member);
    EXPECT_EQ(dialog->pos(), QPoint(123, 77));
}

// The tree opens the dialog modally, so DoOnDblClick returns only when the dialog is closed, or
// throws.
TEST_F(MemberDlgTest, TheTreesDoubleClickOpensTheDialog) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    AddMember("Mixer", res, etTypePrapFB, res.Member);
    const TResourceKeys loose = AddResource("Loose", spr_none_Language);
    AddMember("Idle", loose, etTypePrapFB, loose.Member);
    Open();
    TZelkProjectTree tree(&Data);
    tree.BuildTree();
    InstallMemberDialog(tree);
    const auto select = [&tree](const std::string& name) {
        // Node texts start with the name followed by " (", and rfind with position 0 matches only
        // at the start. Including the bracket keeps "Mixer" from also finding a node such as
        // "Mixer2 (". FAIL leaves only this lambda, so the test itself goes on.
        for (int i = 0; i < tree.Items().Count(); ++i)
            if (tree.Items().Item(i)->Text().rfind(name + " (", 0) == 0)
                return tree.SetSelected(tree.Items().Item(i));
        FAIL() << "no node " << name;
    };

    // The modal dialog is looked at and cancelled once it is shown.
    std::string shown;
    const auto lookAndCancel = [&] {
        // Must be queued before DoOnDblClick, which blocks; the timer then fires in the event loop
        // the dialog runs. Without it nothing would close the dialog and the test would hang.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TMemberDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = Child<QLineEdit>(*dialog, "DBIdentification").text().toStdString();
            Click(*dialog, "CancelBtn");
        });
    };
    select("Mixer");
    lookAndCancel();
    tree.DoOnDblClick();
    EXPECT_EQ(shown, "Mixer");
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);

    // A refused member reaches the caller; no dialog is shown.
    shown.clear();
    // Idle lies under the resource without a language, and opening it is refused.
    select("Idle");
    lookAndCancel();
    EXPECT_THROW(tree.DoOnDblClick(), EMemberDialogRefused);
    // The timer queued above has not run yet, since no modal loop was started. Running it now
    // shows that no dialog is open, and it is done before the local variables it refers to go
    // away.
    QApplication::processEvents();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
}

// Pump is an instance of Motor and has no variables of its own; the two fields are stored with
// Motor, so the window has to find them through the type.
TEST_F(MemberDlgTest, ShowStructureFieldsOpensTheStructureInstanceWindow) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t pump = AddMember("Pump", res, etInstanceStructure, line, "", motor);
    Open();
    Data.Variables().InsertInVariables("On", "", "", "", "", "BOOL", false, ioLocalStatic, motor,
                                       false, -1, ltVar, fcNotSpecified, -1, -1);
    Data.Variables().InsertInVariables("Speed", "", "", "", "", "INT", false, ioLocalStatic, motor,
                                       false, -1, ltVar, fcNotSpecified, -1, -1);
    auto dialog = Show(pump, res, line);
    // Selections count from 1, so this is the first row of the grid.
    dialog->Dialog().cbParams1.SetSingleSelection(1);

    std::string caption, instance, type;
    // Starts at -1 so that a window that never opened cannot be taken for one with an empty list.
    int rows = -1;
    QTimer::singleShot(0, [&] {
        auto* window = dynamic_cast<TStructInstancesForm*>(QApplication::activeModalWidget());
        if (!window)
            return;
        caption = window->windowTitle().toStdString();
        instance = window->List().InstanceName;
        type = window->List().TypeName;
        rows = window->List().DataSet()->RecordCount();
        // Ends the window's modal loop; trigger() below returns only after that.
        window->reject();
    });
    dialog->findChild<QAction*>(QStringLiteral("actShowStructfields"))->trigger();
    EXPECT_EQ(caption, "Structure Instance");
    EXPECT_EQ(instance, "Pump");
    EXPECT_EQ(type, "Motor");
    EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace zelk
