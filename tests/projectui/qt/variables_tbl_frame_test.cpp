// The variables table view's window offscreen over a real project database:
// filtering by member through the option list, the value list and the
// filter button.

#include "projectui/qt/variables_tbl_frame.h"

#include "projectui/db_msr_list_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zelk {
namespace {

class VariablesTblFrameTest : public test::DBMsrListTest {};

TEST_F(VariablesTblFrameTest, TheMemberFilterShowsTheMembersRowsOnly) {
    const std::int32_t press = AddMember("Press");
    Var(Member, "a", "BOOL", ioOut, ltOVar, 1, "a");
    Var(press, "b", "BOOL", ioOut, ltOVar, 1, "b");
    TVariablesTblFrame frame;
    frame.SetDataModule(&Data);
    frame.FormShow();
    frame.show();
    auto* grid = FindChild<QTableView>(frame, "frmDBGrid2");
    auto* filter = FindChild<QPushButton>(frame, "actSetFilter");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(filter->text(), "Filter OFF");

    auto* options = FindChild<QListWidget>(frame, "frmchkFilterOptions");
    options->item(fiMember)->setCheckState(Qt::Checked);
    auto* members = FindChild<QComboBox>(frame, "fvMember");
    EXPECT_TRUE(members->isEnabled());
    const int press_index = members->findText("Press");
    ASSERT_GE(press_index, 0);
    members->setCurrentIndex(press_index);
    emit members->activated(press_index);
    EXPECT_EQ(Data.ActiveMemberID, press);

    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(filter->text(), "Filter ON");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(FindChild<QPlainTextEdit>(frame, "frmMemo1")
                    ->toPlainText()
                    .startsWith("Variables Table : filtered"));
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

}  // namespace
}  // namespace zelk
