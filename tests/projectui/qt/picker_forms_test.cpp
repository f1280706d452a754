/*
 * Works the selection dialogs through their real widgets, as a user would, and reads back the
 * choice. Each database picker gets the old key, is filled by FormShow, shown, operated by clicks,
 * and then asked for its chosen key. Data and the member key Member come from the fixture, so
 * variables or configurations added by a test are the rows its dialog should offer. The last test
 * covers dialogs that are handed their entries directly instead of querying for them.
 */
#include "projectui/qt/picker_forms.h"

#include "projectdb/component_fixture.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

class PickerFormsTest : public test::VariableComponentTest {
protected:
    // Returns UTF-8, so the result compares directly with plain string literals and
    // std::to_string.
    static std::string Text(QWidget& form, const char* edit) {
        return Child<QLineEdit>(form, edit).text().toStdString();
    }
    // The titles of the grid's shown columns, left to right.
    static std::vector<std::string> Titles(QWidget& form) {
        auto& grid = Child<QTableView>(form, "DBGrid");
        QHeaderView* header = grid.horizontalHeader();
        std::vector<std::string> titles;
        for (int visual = 0; visual < header->count(); ++visual) {
            // Sections can be moved, so a visual position is mapped to its logical index first;
            // the hidden flag and the model's title are both looked up by the logical one.
            const int logical = header->logicalIndex(visual);
            if (!grid.isColumnHidden(logical))
                titles.push_back(
                    grid.model()->headerData(logical, Qt::Horizontal).toString().toStdString());
        }
        return titles;
    }
};

TEST_F(PickerFormsTest, ConfigurationPickerNavigatesAndGivesTheChosenRow) {
    // Gives the picker two rows, the fixture's "Conf" and this one, which the First and Next steps
    // below rely on.
    const std::int32_t second = Data.Members().InsertInConfiguration("Second", ptEntry, 1);
    TSelectConfigurationForm form(&Data);
    form.SetOldSerialNo(9999);
    form.FormShow();
    form.show();
    EXPECT_EQ(Child<QLabel>(form, "OldValue").text(), QStringLiteral("9999"));
    EXPECT_EQ(Titles(form), (std::vector<std::string>{"NAME", "CONFTYPES", "SERIALNO",
                                                      "VERTICALPOS"}));
    EXPECT_EQ(Text(form, "NameEdit"), "Second");  // the last row
    Click(form, "First");
    EXPECT_EQ(Text(form, "NameEdit"), "Conf");
    Click(form, "Next");
    EXPECT_EQ(Text(form, "KeyEdit"), std::to_string(second));
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ChosenKey(), second);
    EXPECT_EQ(form.ChosenName(), "Second");
    // Checked while the form still exists, so it is finishing the dialog, not its destructor, that
    // must close the shared query.
    EXPECT_FALSE(Data.Q_CONFIGURATION().Active());

    // Escape: nothing chosen.
    TSelectConfigurationForm cancelled(&Data);
    // The old key belongs to an existing row here, so the empty result after Escape shows that
    // cancelling falls back neither on the old key nor on the current row.
    cancelled.SetOldSerialNo(second);
    cancelled.FormShow();
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.ChosenKey());
}

TEST_F(PickerFormsTest, AccessPickerSearchesAndTakesTheClickedRow) {
    const std::int32_t alpha = std::stoi(AccessKeyOf(AddVariable(Member, "Alpha")));
    const std::int32_t beta = std::stoi(AccessKeyOf(AddVariable(Member, "Beta")));
    TSelectAccessFormDlg form(&Data);
    // Opening with Beta's key limits the grid to one row; only Search brings in both variables.
    form.SetOldSerialNo(beta);
    form.FormShow();
    form.show();
    EXPECT_EQ(Titles(form), (std::vector<std::string>{"NBR", "NAME", "DATATYPE", "ADDRESS",
                                                      "MEASUREMENT", "GENERATED", "PATH",
                                                      "COUNTER", "KIND"}));
    auto& grid = Child<QTableView>(form, "DBGrid");
    EXPECT_EQ(grid.model()->rowCount(), 1);

    Click(form, "Search");
    ASSERT_EQ(grid.model()->rowCount(), 2);
    // The column is found by field name because the titles differ: no column is titled VARNAME.
    const QModelIndex first = grid.model()->index(0, Data.Q_ACCESS().FieldIndex("VARNAME"));
    // visualRect is given in viewport coordinates, so the click goes to the viewport and not to
    // the table itself.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(first).center());
    EXPECT_EQ(Text(form, "NameEdit"), "Alpha");
    Click(form, "OK");
    // The form was opened with Beta's key, so getting Alpha's proves that the clicked row replaced
    // it.
    EXPECT_EQ(form.ChosenKey(), alpha);
}

TEST_F(PickerFormsTest, MemberPickerTakesTheKeyEdit) {
    TSelectMemberFormDlg form(&Data);
    // This picker takes and returns its key as text. "0" matches no member, so the grid starts
    // empty until Search.
    form.SetOldSerialNo("0");
    form.FormShow();
    form.show();
    EXPECT_EQ(Child<QTableView>(form, "DBGrid").model()->rowCount(), 0);
    EXPECT_EQ(Titles(form), (std::vector<std::string>{"MEMBER", "MEMBERTYPE", "SERIALNO",
                                                      "DESCRIPTION", "RESOURCE"}));
    Click(form, "Search");
    EXPECT_EQ(Text(form, "KeyEdit"), std::to_string(Member));
    Click(form, "OK");
    EXPECT_EQ(form.ChosenKey(), std::to_string(Member));
}

TEST_F(PickerFormsTest, StructureInstanceListShowsTheFields) {
    AddVariable(Member, "Speed", ltVar, -1, ioIn, "%IW2", "INT");
    TStructInstancesForm form;
    form.SetDataModule(&Data);
    form.SetInstance("Motor", "TMotor", Member);
    form.FormShow();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Structure Instance"));
    EXPECT_EQ(Text(form, "Instance"), "Motor");
    EXPECT_EQ(Text(form, "Type"), "TMotor");
    EXPECT_EQ(Titles(form), (std::vector<std::string>{"VARNAME", "DATATYPE", "ADDRESS"}));
    // Added after the form was filled, so the count of 2 (Speed and Run) is reached only if the
    // refresh queries again.
    AddVariable(Member, "Run");
    Click(form, "actRefresh");
    EXPECT_EQ(Child<QTableView>(form, "DBGrid").model()->rowCount(), 2);
    Click(form, "actExit");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PickerFormsTest, SmallDialogsShowTheirEntriesAndGiveTheChosenOne) {
    TSortIODlg io;
    io.SetLines(TStringList{"IN  Start : BOOL", "OUT Done : BOOL"});
    EXPECT_EQ(io.windowTitle(), QStringLiteral("I / O Parameters"));
    EXPECT_EQ(io.Lines(), "IN  Start : BOOL\nOUT Done : BOOL");

    {
        // The block ends this dialog's life, so the position checked afterwards must come from
        // what a new dialog restores.
        TRetryUsingForm retry;
        EXPECT_EQ(retry.windowTitle(), QStringLiteral("Retry Variable using"));
        retry.SetEntries({{"Level", 4}, {"Pressure", 7}});
        retry.show();
        retry.move(120, 140);
        Click(retry, "Help");
        EXPECT_EQ(Ui.HelpShown(), std::vector<std::int32_t>{223});
        // Rows count from zero: row 1 is "Pressure" and brings its key 7.
        retry.List().setCurrentRow(1);
        Click(retry, "OK");
        EXPECT_EQ(retry.Chosen(), (TKeyedName{"Pressure", 7}));
    }
    EXPECT_EQ(TRetryUsingForm().pos(), QPoint(120, 140));  // its place kept

    TChooseParentDlg parent;
    EXPECT_EQ(parent.windowTitle(), QStringLiteral("Choose Parent Dialog"));
    parent.SetInstanceName("FB1");
    parent.SetEntries({{"Main", 3}});
    parent.show();
    EXPECT_TRUE(Child<QLineEdit>(parent, "FBInstance").isReadOnly());
    EXPECT_EQ(Text(parent, "FBInstance"), "FB1");
    // A row is made current before Cancel, so the empty choice is due to cancelling and not to a
    // missing selection.
    parent.List().setCurrentRow(0);
    Click(parent, "Cancel");
    EXPECT_FALSE(parent.Chosen());
}

}  // namespace
}  // namespace zelk
