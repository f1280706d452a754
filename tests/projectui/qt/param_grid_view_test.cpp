// The parameter grid of the real member dialog, offscreen.

#include "projectui/qt/member_dlg.h"

#include "projectui/member_dialog_fixture.h"
#include "shared/exception.h"
#include "shared/qt/qt_test_environment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QImage>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelk {
namespace {

// Tests the grid against the logic that fills it. Rows come either from stored variables or
// straight from the logic's cbParams1, and are read back through the view's model, its pixels or
// isql.
class ParamGridViewTest : public test::MemberDialogTest {
protected:
    std::unique_ptr<TMemberDlg> Show(std::int32_t member, const TResourceKeys& resource,
                                     std::int32_t parent) {
        auto dialog = CreateMemberDlg(
            {Data, member, resource.Resource, parent, resource.Configuration, false, {}});
        // A fixed size, set before showing, gives the grid room for the cells that are clicked or
        // sampled by position.
        dialog->resize(900, 600);
        dialog->show();
        return dialog;
    }
    static QTableView& Grid(QWidget& window) {
        auto* grid = window.findChild<QTableView*>(QStringLiteral("cbParams1"));
        // Throws rather than returning a null pointer, so a missing grid fails the test with a
        // message instead of crashing it.
        if (!grid)
            throw EListError("no grid");
        return *grid;
    }
    // Reads the stored names with isql, outside the component. Both connections are closed first
    // and opened again afterwards, so the fixture stays usable. A dialog working on Data has to be
    // destroyed before the call.
    std::string VariablesOf(std::int32_t member) {
        Data.Disconnect();
        Db.Detach();
        // The name is kept in ACCESS and the member in VARIABLES, hence the join.
        const std::string rows = test::RunIsql(
            Folder, Path,
            "SELECT a.VARNAME FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
            "WHERE v.MEMBERKEY = " + std::to_string(member) + " ORDER BY v.SERIALNO;");
        Db.Attach(Path);
        Open();
        return rows;
    }
};

TEST_F(ParamGridViewTest, AClickedRowIsDisconnectedThroughTheMenu) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    Open();
    // Added through the component, and therefore after Open.
    for (const char* name : {"Start", "Stop"})
        Data.Variables().InsertInVariables(name, "", "", "", "", "BOOL", false, ioIn, line, false,
                                           -1, ltVar, fcNotSpecified, -1, -1);
    auto dialog = Show(line, res, res.Member);
    QTableView& grid = Grid(*dialog);
    ASSERT_EQ(grid.model()->rowCount(), 3);  // two variables and the empty row
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("Start"));

    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the view
    // around it.
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    // Model row 0 is selection 1: the logic counts rows from 1.
    EXPECT_EQ(dialog->Dialog().cbParams1.SelectionTop(), 1);
    // The grid's pop-up menu of a type.
    QAction* disconnect = nullptr;
    // The menu is searched among all widgets of the application and recognised by its object name,
    // so the test does not depend on which widget is its parent.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget);
            menu && menu->objectName() == QLatin1String("popTypesMenue"))
            disconnect = menu->findChild<QAction*>(QStringLiteral("DisconnectVariable1"));
    ASSERT_NE(disconnect, nullptr);
    // The action is triggered directly; popping up the menu would need a second round of events.
    disconnect->trigger();
    // Three rows become two, Stop and the empty row, and Stop moves up to row 0.
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("Stop"));
    EXPECT_TRUE(dialog->Dialog().Dirty);
    // Destroyed without OK, and Start must be gone from the database all the same. It also has to
    // happen before VariablesOf disconnects Data.
    dialog.reset();

    const std::string rows = VariablesOf(line);
    EXPECT_EQ(rows.find("Start"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Stop"), std::string::npos) << rows;
}

TEST_F(ParamGridViewTest, AnInstancesUnboundRowIsRed) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line, "", mixer);
    Open();
    auto dialog = Show(m1, res, line);
    TMemberDialog& logic = dialog->Dialog();
    logic.cbParams1.InitializeAllParams(etInstanceFB, Lng_Structured_Text);
    // The first row has "none" and the keys -1 and -1, the second an actual name with the keys 3
    // and 4. They are put straight into the logic, so no variables need to be stored for this
    // test.
    logic.cbParams1.SetcbParams({"none", "Start", "BOOL", "Input", ""}, -1, -1, 1, 2, 1);
    logic.cbParams1.SetcbParams({"Line.Go", "Stop", "BOOL", "Input", ""}, 3, 4, 5, 6, 2);
    logic.LanguagePages().ChangePage(0);  // shows the state again
    QTableView& grid = Grid(*dialog);
    ASSERT_EQ(grid.model()->rowCount(), 3);
    const QImage image = grid.viewport()->grab().toImage();
    const auto colourAt = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        // Three pixels in from the right edge at half height, to hit the background of the cell
        // and not its text.
        return image.pixelColor(cell.right() - 3, cell.center().y());
    };
    EXPECT_EQ(colourAt(0), QColor(Qt::red));
    EXPECT_NE(colourAt(1), QColor(Qt::red));
}

TEST_F(ParamGridViewTest, ChoosingATypeGivesOneNoneRowPerFormalParameter) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    AddMember("Valve", res, etTypePrapFB, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    // Added without a type, so the type box starts with nothing selected.
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line);
    Open();
    // The variables belong to Mixer, the type, not to the instance M1 whose grid must show them.
    for (const auto& [name, usage] : {std::pair{"Start", ioIn}, std::pair{"Done", ioOut}})
        Data.Variables().InsertInVariables(name, "", "", "", "", "BOOL", false, usage, mixer, false,
                                           -1, ltVar, fcNotSpecified, -1, -1);
    auto dialog = Show(m1, res, line);
    QTableView& grid = Grid(*dialog);
    EXPECT_EQ(grid.model()->rowCount(), 1);  // the empty row
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("cboTypes"));
    ASSERT_NE(types, nullptr);
    ASSERT_GE(types->findText(QStringLiteral("Mixer")), 0);
    // Chosen with the keyboard: the arrow key moves to the first type.
    ASSERT_EQ(types->currentIndex(), -1);
    // Down from index -1 goes to index 0, so Mixer has to be the first entry for the key press to
    // choose it.
    ASSERT_EQ(types->itemText(0), QStringLiteral("Mixer"));
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentText(), QStringLiteral("Mixer"));
    // Two formal parameters and the empty row.
    ASSERT_EQ(grid.model()->rowCount(), 3);
    // An instance's grid starts with the actual operand, where a program's starts with NAME.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ACTUAL"));
    // Stops before the third row, the empty one.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(grid.model()->index(row, 0).data().toString(), QStringLiteral("none"));
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("Start"));
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), QStringLiteral("Done"));
    // The choice reaches the logic at once, without OK.
    EXPECT_EQ(dialog->Dialog().Instances().GetMemberTypeID(), mixer);
}

}  // namespace
}  // namespace zelk
