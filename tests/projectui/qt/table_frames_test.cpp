/*
 * Drives the resource, configuration and member frames over a test database by clicking grid rows,
 * buttons and menu actions, then compares the widgets with the stored rows. A frame and its test
 * work on the same dataset, so a test can count, locate or cancel on the rows that the frame
 * displays. Pickers opened from a frame are answered by a script prepared before the button is
 * pressed. Messages are checked along with the data, which separates a refused value from one that
 * was quietly lost.
 */
#include "projectui/qt/member_frame.h"
#include "projectui/qt/project_text_frames.h"

#include "projectui/table_frames_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

class TableFramesTest : public test::TableFrameTest {
protected:
    // QPlainTextEdit gives line breaks as a bare \n, so text stored with \r\n is expected here
    // without the \r.
    static std::string MemoText(QWidget& frame) {
        return FindChild<QPlainTextEdit>(frame, "Memo")->toPlainText().toStdString();
    }
    // Looks for the common button base class, so push, tool and radio buttons can all be pressed
    // by name.
    static void Press(QWidget& frame, const char* name) {
        QTest::mouseClick(FindChild<QAbstractButton>(frame, name), Qt::LeftButton);
    }
    // Clicks the grid's row in the column of the field.
    static void ClickRow(QWidget& frame, TProjectDataSet& rows, int row, const char* field) {
        // The dataset passed in must be the one behind this grid, because its field index is used
        // as the model's column. Rows count from zero.
        auto* grid = FindChild<QTableView>(frame, "DBGrid");
        const QModelIndex index = grid->model()->index(row, rows.FieldIndex(field));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // The enabled states of edit, insert, post and delete in the pop-up menu.
    static std::vector<bool> Enabled(QWidget& frame) {
        std::vector<bool> states;
        for (const char* name : {"actEdit", "actInsert", "actPost", "actDelete"})
            states.push_back(frame.findChild<QAction*>(QString::fromLatin1(name))->isEnabled());
        return states;
    }
    static void Trigger(QWidget& frame, const char* action) {
        frame.findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
};

TEST_F(TableFramesTest, AClickOnAResourceRowShowsItsProjectText) {
    const std::int32_t second = Data.Members().InsertInResource(static_cast<std::int32_t>(Configuration), 1,
                                                      "Second", "/x", ptEntry, Lng_C);
    // Only the second resource gets a project text; the fixture's own has none, so the two rows
    // show both states of the memo and its actions. The \r\n breaks also test the conversion for
    // display.
    Run("UPDATE RESOURCE SET PROJECT = ? WHERE SERIALNO = ?",
        {std::string("[Versioning]\r\nVersion=2\r\n"), std::int64_t{second}});
    Connect();
    TResourceTblFrame frame(&Data);
    frame.FormShow();
    frame.show();
    // The clicks aim at row rectangles, so the window must be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TProjectDataSet& rows = Data.Q_RESOURCE();
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(MemoText(frame), NoProjectInformation);
    // Without a text only insert is offered. A row with a text offers edit and delete instead, as
    // checked after the next click.
    EXPECT_EQ(Enabled(frame), (std::vector<bool>{false, true, false, false}));

    ClickRow(frame, rows, 1, "NAME");
    EXPECT_EQ(MemoText(frame), "[Versioning]\nVersion=2\n");
    EXPECT_EQ(FindChild<QLineEdit>(frame, "COMMENT")->text(), QStringLiteral("Second"));
    EXPECT_EQ(Enabled(frame), (std::vector<bool>{true, false, false, true}));

    // Back on the first row: insert, type and post through the memo.
    ClickRow(frame, rows, 0, "NAME");
    EXPECT_EQ(MemoText(frame), NoProjectInformation);
    Trigger(frame, "actInsert");
    auto* memo = FindChild<QPlainTextEdit>(frame, "Memo");
    EXPECT_FALSE(memo->isReadOnly());
    // Removes the notice shown for a missing text, so that only the typed lines are posted.
    memo->clear();
    QTest::keyClicks(memo, "Line");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Two");
    Trigger(frame, "actPost");
    EXPECT_TRUE(memo->isReadOnly());
    // Right after posting only edit is enabled. Delete stays off here, unlike after a click on a
    // row that already has a text.
    EXPECT_EQ(Enabled(frame), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(Sent.empty());
    frame.FormHide();
    // The typed "Line", Return, "Two" is stored with \r\n breaks and a closing \r\n that was not
    // typed. The other row must be unchanged. Stored wraps each value in brackets and spells out
    // the line breaks.
    EXPECT_EQ(Stored("RESOURCE", "PROJECT"),
              (std::vector<std::string>{"[Line\\r\\nTwo\\r\\n]",
                                        "[[Versioning]\\r\\nVersion=2\\r\\n]"}));
}

// Each kind of field refuses what its column cannot store, saying why: the
// row's edit and the memo in a box, a grid cell in a message line.
TEST_F(TableFramesTest, TheFieldsOfAFrameRefuseWhatTheirColumnsCannotStore) {
    Connect();
    TResourceTblFrame frame(&Data);
    frame.FormShow();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TProjectDataSet& rows = Data.Q_RESOURCE();
    ClickRow(frame, rows, 0, "NAME");
    // Remembered before the attempts, as the value that the edit and the stored row must still
    // have afterwards.
    const std::string name = rows.FieldByName("NAME");
    const std::string latin1 = ": the project's texts are ISO-8859-1 (Latin-1).";
    // Pastes by keyboard, so the text takes the user's way into the field and its checks; the
    // field needs the focus to receive the keys.
    const auto paste = [](QWidget* field, const QString& text) {
        field->setFocus();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    };

    auto* edit = FindChild<QLineEdit>(frame, "COMMENT");
    paste(edit, QStringLiteral("Linie \u03A9"));
    EXPECT_EQ(Ui.LastText(), "COMMENT does not take the character U+03A9" + latin1);
    // One more than the 64 characters the column takes.
    paste(edit, QString(65, QLatin1Char('n')));
    EXPECT_EQ(Ui.LastText(), "COMMENT takes at most 64 characters.");
    EXPECT_EQ(edit->text().toStdString(), name);
    // One box for each refused paste, so neither attempt was reported twice.
    EXPECT_EQ(Ui.Shown().size(), 2u);

    Trigger(frame, "actInsert");
    auto* memo = FindChild<QPlainTextEdit>(frame, "Memo");
    ASSERT_FALSE(memo->isReadOnly());
    // Gives the memo a known content, so that a partly accepted paste would show.
    memo->setPlainText(QStringLiteral("[Project]"));
    paste(memo, QStringLiteral("Pumpe \u65E5"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("[Project]"));
    EXPECT_EQ(Ui.LastText(), "Memo does not take the character U+65E5" + latin1);
    // Drops the insert begun above, so the grid checks do not start in the middle of an edit.
    rows.Cancel();

    // Leaves only the lines caused by the two grid attempts in the comparison below.
    Sent.clear();
    auto* grid = FindChild<QTableView>(frame, "DBGrid");
    const QModelIndex cell = grid->model()->index(0, rows.FieldIndex("NAME"));
    // Writes through the model as a cell editor would. A refusal returns false and goes to the
    // message lines, not to a box.
    EXPECT_FALSE(grid->model()->setData(cell, QStringLiteral("Linie \u03A9")));
    EXPECT_FALSE(grid->model()->setData(cell, QString(65, QLatin1Char('n'))));
    EXPECT_EQ(Sent, (std::vector<test::TMessageLine>{
                        {flError, "[Error] NAME does not take the character U+03A9" + latin1},
                        {flError, "[Error] NAME takes at most 64 characters."}}));
    frame.FormHide();
    EXPECT_EQ(Stored("RESOURCE", "NAME").front(), "[" + name + "]");
}

TEST_F(TableFramesTest, TheConfigurationPickerOfTheResourceFrameRewritesTheKey) {
    // Added after the fixture's configuration, so the picker's Last button lands on it.
    const std::int32_t other = Data.Members().InsertInConfiguration("Other", ptEntry, 1);
    TResourceTblFrame frame(&Data);
    frame.FormShow();
    frame.show();
    // Must exist before the button is pressed, since the picker opens and is answered during that
    // press.
    TPromptScript script({{"SelectConfigurationForm", [](QWidget& picker) {
                               QTest::mouseClick(FindChild<QPushButton>(picker, "Last"),
                                                 Qt::LeftButton);
                               QTest::mouseClick(FindChild<QPushButton>(picker, "OK"),
                                                 Qt::LeftButton);
                           }}});
    Press(frame, "btnEditConiguration");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(FindChild<QLineEdit>(frame, "CONFIGURATION KEY")->text().toStdString(),
              std::to_string(other));
    EXPECT_TRUE(Sent.empty());
    // Disconnecting first makes the query below read what was really stored. No post is pressed in
    // this test, so the picker's OK alone must have written the key.
    Data.Disconnect();
    EXPECT_EQ(Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource}),
              std::to_string(other));
}

TEST_F(TableFramesTest, TheConfigurationFrameFetchesAndDeletesItsText) {
    Run("UPDATE CONFIGURATION SET PROJECT = 'text' WHERE SERIALNO = ?", {Configuration});
    Connect();
    TConfigurationTblFrame frame(&Data);
    frame.FormShow();
    frame.show();
    Press(frame, "btnFetchData");
    EXPECT_EQ(MemoText(frame), "text");
    EXPECT_EQ(FindChild<QLineEdit>(frame, "NAME")->text(), QStringLiteral("Conf"));
    Trigger(frame, "actDelete");
    EXPECT_EQ(MemoText(frame), "");
    EXPECT_EQ(Enabled(frame), (std::vector<bool>{false, true, false, false}));
    // One empty entry remains: delete clears the text column and keeps the configuration's row.
    EXPECT_EQ(Stored("CONFIGURATION", "PROJECT"), std::vector<std::string>{"[]"});
}

TEST_F(TableFramesTest, TheMemberFrameShowsTextsFetchesByTypeAndReplacesTheResource) {
    Run("UPDATE MEMBER SET GRAPHIC = ? WHERE SERIALNO = ?",
        {std::string("[Graph]\r\nNodes=3"), std::int64_t{Member}});
    const std::int64_t other = NewResource("Other");
    Connect();
    // Alpha is shown first and the fixture's Conveyor second, so row 1 below is the member that
    // was given the graphic text.
    AddMember("Alpha", etFunction);
    std::vector<test::TMessageLine> status;
    // The frame reports its mode while being constructed, as the check right after this shows. The
    // vector it writes to is therefore declared before it and outlives it.
    TMemberFrame frame(&Data, [&](TProjectMsgFlags kind, const std::string& text) {
        status.push_back({kind, text});
    });
    EXPECT_EQ(status, (std::vector<test::TMessageLine>{{flInfo, "Browse Modus"}}));
    frame.FormShow();
    frame.show();
    TProjectDataSet& rows = *frame.Table().DataSet();
    EXPECT_EQ(FindChild<QLineEdit>(frame, "MEMBER")->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(FindChild<QComboBox>(frame, "MEMBER TYPE")->currentText(),
              QStringLiteral("Function (FC)"));

    ClickRow(frame, rows, 1, "MEMBER");
    Press(frame, "ViewGraphicAction");
    EXPECT_EQ(MemoText(frame), "[Graph]\nNodes=3");

    Press(frame, "Type");
    Press(frame, "frmLMDSpeedButton2");
    // Fetching by type must keep both members and only change their order, with the function
    // first.
    EXPECT_EQ(rows.RecordCount(), 2);
    rows.First();
    EXPECT_EQ(rows.FieldByName("MEMBERTYPE"), "Function (FC)");

    // "SHOW RESOURCE" on Conveyor: the other resource in the picker, then Post.
    ASSERT_TRUE(rows.Locate("MEMBER", "Conveyor"));
    TPromptScript script({{"SelectResource", [other](QWidget& picker) {
                               auto* key = FindChild<QLineEdit>(picker, "edResourceKey");
                               // Presses Next until the wanted key shows, at most three times. If
                               // the resource is not offered, the test fails at the comparison
                               // below and does not loop forever.
                               for (int i = 0; i < 3 && key->text().toLongLong() != other; ++i)
                                   QTest::mouseClick(FindChild<QPushButton>(picker, "Next"),
                                                     Qt::LeftButton);
                               QTest::mouseClick(FindChild<QPushButton>(picker, "btnOK"),
                                                 Qt::LeftButton);
                           }}});
    Press(frame, "ViewResourceAction");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(FindChild<QLineEdit>(frame, "RESOURCE")->text().toStdString(),
              std::to_string(other));
    // Unlike the resource frame's picker, this one is followed by a post. The return to dsBrowse
    // shows that the post went through.
    Press(frame, "Post");
    EXPECT_EQ(rows.State(), dsBrowse);
    EXPECT_TRUE(Sent.empty());
    Data.Disconnect();
    EXPECT_EQ(Value("SELECT RESOURCEKEY FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{Member}}),
              std::to_string(other));
}

}  // namespace
}  // namespace zelk
