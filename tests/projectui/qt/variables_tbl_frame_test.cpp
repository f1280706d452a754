// The variables table view's window offscreen over a real project database:
// filtering by member through the option list, the value list and the
// filter button; the row's edits posted or cancelled by the navigator.

#include "projectui/qt/variables_tbl_frame.h"

#include "projectbuild/db_msr_list_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zelk {
namespace {

// Each test writes its rows with Var first and calls Show afterwards, so the frame opens over rows
// that already exist. Widgets are looked up by object name, driven by simulated input or emitted
// signals, and then checked against the component or the tables.
class VariablesTblFrameTest : public test::DBMsrListTest {
protected:
    // The frame over the project, shown as the main window shows it.
    TVariablesTblFrame& Show() {
        // The component is handed over before FormShow and the window is shown last; the tests
        // read row counts right after this call, so the rows must be loaded by then.
        Frame.SetDataModule(&Data);
        Frame.FormShow();
        Frame.show();
        return Frame;
    }

    // A member of the derived fixture is destroyed after TearDown but before the members of the
    // base class.
    TVariablesTblFrame Frame;
};

// One row under each of two members: two rows mean unfiltered, one row means that the member
// filter works.
TEST_F(VariablesTblFrameTest, TheMemberFilterShowsTheMembersRowsOnly) {
    const std::int32_t press = AddMember("Press");
    Var(Member, "a", "BOOL", ioOut, ltOVar, 1, "a");
    Var(press, "b", "BOOL", ioOut, ltOVar, 1, "b");
    TVariablesTblFrame& frame = Show();
    auto* grid = FindChild<QTableView>(frame, "frmDBGrid2");
    auto* filter = FindChild<QPushButton>(frame, "actSetFilter");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(filter->text(), "Filter OFF");

    auto* options = FindChild<QListWidget>(frame, "frmchkFilterOptions");
    // Changing the check state from code still emits the list's itemChanged signal, as a user's
    // tick does.
    options->item(fiMember)->setCheckState(Qt::Checked);
    auto* members = FindChild<QComboBox>(frame, "fvMember");
    EXPECT_TRUE(members->isEnabled());
    const int press_index = members->findText("Press");
    ASSERT_GE(press_index, 0);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand as well.
    members->setCurrentIndex(press_index);
    emit members->activated(press_index);
    // The choice reaches the component before the filter button is pressed.
    EXPECT_EQ(Data.Sets().ActiveMemberID, press);

    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(filter->text(), "Filter ON");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(FindChild<QPlainTextEdit>(frame, "frmMemo1")
                    ->toPlainText()
                    .startsWith("Variables Table : filtered"));
    // The same button switches back: both rows return.
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

// Conveyor has one row and Press two, so the counts 3, 2 and 1 tell unfiltered, Press and Conveyor
// apart.
TEST_F(VariablesTblFrameTest, ChoosingAnotherValueWhileFilteredSwitchesTheFilterOff) {
    const std::int32_t press = AddMember("Press");
    Var(Member, "a", "BOOL", ioOut, ltOVar, 1, "a");
    Var(press, "b", "BOOL", ioOut, ltOVar, 1, "b");
    Var(press, "c", "BOOL", ioOut, ltOVar, 2, "c");
    TVariablesTblFrame& frame = Show();
    auto* grid = FindChild<QTableView>(frame, "frmDBGrid2");
    auto* filter = FindChild<QPushButton>(frame, "actSetFilter");
    auto* memo = FindChild<QPlainTextEdit>(frame, "frmMemo1");
    FindChild<QListWidget>(frame, "frmchkFilterOptions")
        ->item(fiMember)
        ->setCheckState(Qt::Checked);
    auto* members = FindChild<QComboBox>(frame, "fvMember");
    // A failing ASSERT in here leaves only the lambda; the test itself runs on.
    auto choose = [&](const char* name) {
        const int index = members->findText(QString::fromLatin1(name));
        ASSERT_GE(index, 0) << name;
        members->setCurrentIndex(index);
        emit members->activated(index);
    };
    choose("Press");
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 2);

    // The rows are unfiltered again: the button and the memo say so, and
    // the next press filters by the new member.
    choose("Conveyor");
    // Three rows are one of Conveyor plus two of Press. A filter still on Press would give 2, one
    // moved over to Conveyor at once would give 1.
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(filter->text(), "Filter OFF");
    EXPECT_TRUE(memo->toPlainText().startsWith("Variables Table : unfiltered"));
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(filter->text(), "Filter ON");
    EXPECT_EQ(grid->model()->rowCount(), 1);
}

TEST_F(VariablesTblFrameTest, TheRowsEditsArePostedOrCancelledThroughTheNavigator) {
    // The key is the SERIALNO of the VARIABLES row, used below to read the stored columns.
    const std::int32_t key = Var(Member, "valve", "BOOL", ioOut, ltOVar, 1, "old text");
    TVariablesTblFrame& frame = Show();
    auto* comment = FindChild<QLineEdit>(frame, "VARLIST COMMENT");
    auto* usage = FindChild<QComboBox>(frame, "USAGE");
    auto* function = FindChild<QComboBox>(frame, "FUNCTION");
    auto* post = FindChild<QPushButton>(frame, "Post");
    auto* cancel = FindChild<QPushButton>(frame, "Cancel");
    EXPECT_TRUE(FindChild<QLineEdit>(frame, "NBR")->isReadOnly());
    EXPECT_EQ(comment->text(), "old text");
    EXPECT_EQ(usage->currentText(), "Output");
    EXPECT_EQ(function->currentText(), "not specified");
    // Post stays disabled until something in the row is edited.
    EXPECT_FALSE(post->isEnabled());

    // Selecting the whole text makes the typed keys replace it instead of adding to it.
    comment->selectAll();
    QTest::keyClicks(comment, "new text");
    // findText matches the whole text by default, so "Input/Output" is not taken for "Input".
    const int input = usage->findText("Input");
    ASSERT_GE(input, 0);
    usage->setCurrentIndex(input);
    emit usage->activated(input);
    EXPECT_TRUE(post->isEnabled());
    QTest::mouseClick(post, Qt::LeftButton);
    EXPECT_FALSE(post->isEnabled());
    // The table is read with a query, so text that stood only in the widget would not pass.
    const TFbParams row = {std::int64_t{key}};
    EXPECT_EQ(Value("SELECT VARLISTCOMMENT FROM VARIABLES WHERE SERIALNO = ?", row), "new text");
    EXPECT_EQ(Value("SELECT VARSTORAGETYPE FROM VARIABLES WHERE SERIALNO = ?", row), "Input");

    comment->selectAll();
    QTest::keyClicks(comment, "dropped");
    // A click on a disabled button does nothing, so the test stops here rather than fail
    // misleadingly below.
    ASSERT_TRUE(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancel returns to the last posted text, not to the "old text" the frame opened with.
    EXPECT_EQ(comment->text(), "new text");
    EXPECT_EQ(Value("SELECT VARLISTCOMMENT FROM VARIABLES WHERE SERIALNO = ?", row), "new text");
}

}  // namespace
}  // namespace zelk
