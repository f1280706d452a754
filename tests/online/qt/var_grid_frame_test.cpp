// The variable grid through its view offscreen: the value cell's colour as
// the view shows it, the titles as the header, and the right click that
// sets the clicked cell.

#include "online/qt/var_grid_frame.h"

#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

TEST(VarGridFrameTest, ValueColoursAndTheRightClick) {
    TInstance instance("FI", cntFBInstance, 10, 100, TStringList(),
                       TStringList{"variables count: 0"}, etTypePrapFB);
    std::int32_t key = 0;
    for (const char* name : {"a", "b", "c"})
        instance.AddMsr(name, "", "", "", "", ioIn, dtBOOL, "BOOL", ++key, etNotSpecified);
    TVarGridFrame frame;
    frame.resize(500, 300);
    frame.show();
    frame.Grid().SetInstance(&instance);
    QTableView& view = *frame.StringGrid1;
    ASSERT_EQ(view.model()->rowCount(), 3);
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), "Formal Variable");

    const QModelIndex value = view.model()->index(0, TVarGrid::ColValue);
    frame.Grid().SetVarValue(1, "True");
    frame.Grid().UpdateValues("", nullptr);  // a refresh announces the cells
    EXPECT_EQ(value.data().toString(), "True");
    EXPECT_EQ(value.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 128, 0));
    frame.Grid().SetVarValue(1, "False");
    frame.Grid().UpdateValues("", nullptr);
    EXPECT_EQ(value.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));

    const QRect cell = view.visualRect(view.model()->index(1, TVarGrid::ColValue));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(frame.Grid().ClickedRow, 2);
    EXPECT_EQ(frame.Grid().ClickedCol, TVarGrid::ColValue);
    EXPECT_TRUE(frame.PopupToggle->isVisible());
    frame.PopupToggle->close();
}

}  // namespace
}  // namespace zelk
