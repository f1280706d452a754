// The main window's refresh marking the shown function block's net on its
// real net panel.

#include "net_windows_fixture.h"

#include "neteditor/elements/net_nodes.h"
#include "online/qt/floating_windows.h"

#include <QTest>
#include <QTreeWidget>

namespace zelk {
namespace {

using namespace fixtures;

class NetMarkingTest : public NetWindowsFixture {
protected:
    // FB1 of a net 3 <-> 7, its net loaded into the main panel as debugging
    // shows it, at operation 3.
    void OpenAndShow(bool withScript = true) {
        TOnlSpec spec = CppSpec();
        TTypeSpec block = NetBlock({{3, 7, 3}, {7, 7, 3}}, {"FB1"});
        if (!withScript) block.Script = "";
        spec.Blocks.push_back(block);
        Open(spec);
        std::int32_t index = -1;
        TInstance& fb1 = Instance("FB1", &index);
        TNetPanel& panel = Form->NetPanel1->Panel();
        TStringList graph;
        graph.SetText(*block.Graph);
        panel.Document().SetPlexorFile(&graph);
        TNetDataFieldGraph& model = *Form->View().NetInterface1().DataFieldGraph();
        model.Clear();
        TStringList script;
        script.SetText(*block.Script);
        model.Assign(script);
        model.SetKindOfNet(knPRAP);
        model.ReadDataFieldGraph(flRedraw);
        panel.Marking().SetOnline(true);
        Form->View().ShownInstanceIndex = index;
        Form->View().DrawnOperation = 3;
        fb1.TargetOperation = fb1.ActiveOperation = 3;
    }
    // A live record is drawn once the window's timer lets it.
    void Drawn() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->View().LiveRefreshPending(); }, 2000));
    }
    const TNetTransition* Operation(std::int32_t n) {
        return Form->NetPanel1->Panel().Drawing().Transitions.FindObject(OperationNumberBase + n);
    }
};

TEST_F(NetMarkingTest, LiveOperationVariablesMarkTheLaterTrueOneOnThePanel) {
    OpenAndShow();
    ASSERT_NE(Operation(3), nullptr);
    ASSERT_NE(Operation(7), nullptr);
    TInstance& fb1 = Instance("FB1");
    Res().SetVisuOnline(true);
    fb1.GetVarByName("Operation 003")->SetBool(true);
    fb1.GetVarByName("Operation 007")->SetBool(true);
    fb1.GetVarByName("c")->SetBool(true);
    // What every datagram's read cycle ends with.
    Res().DoOnNewVisuDataAvail();
    Drawn();
    EXPECT_TRUE(Res().VisuOnline());
    EXPECT_EQ(Form->View().DrawnOperation, 7);
    EXPECT_TRUE(Operation(7)->Status().Get(flSignaled));
    EXPECT_TRUE(Operation(7)->Status().Get(flActivePath));
    EXPECT_TRUE(Operation(7)->Status().Get(flOnline));
    // c true keeps 7 where it is.
    EXPECT_EQ(Form->View().NextOperation, 7);
    EXPECT_FALSE(Form->NetPanel1->Panel().PaintBox().StopDrawing);

    // 7 false: 3 is the one marked; c false leads it on to 7.
    fb1.GetVarByName("Operation 007")->SetBool(false);
    fb1.GetVarByName("c")->SetBool(false);
    Res().DoOnNewVisuDataAvail();
    Drawn();
    EXPECT_EQ(Form->View().DrawnOperation, 3);
    EXPECT_TRUE(Operation(3)->Status().Get(flSignaled));
    // The operation marked before is marked no more.
    EXPECT_FALSE(Operation(7)->Status().Get(flSignaled));
    EXPECT_FALSE(Operation(7)->Status().Get(flActivePath));
    EXPECT_EQ(Form->View().NextOperation, 3);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

TEST_F(NetMarkingTest, AShownInstanceWithAnEmptyScriptRefreshesGridsAndMarksNothing) {
    OpenAndShow(false);
    TInstance& fb1 = Instance("FB1");
    // FB1's variable window, shown from the tree's pop-up.
    Form->TreeView1->setCurrentItem(
        Form->TreeView1->findItems("FB1", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    Trigger("DisplayVariables1");
    ASSERT_EQ(Form->FloatingVarGridCount(), 1);
    TVarGrid& grid = Form->GetFloatingVarGrids(0)->Grid();
    Res().SetVisuOnline(true);
    fb1.GetVarByName("Operation 007")->SetBool(true);
    fb1.GetVarByName("c")->SetBool(true);
    Res().DoOnNewVisuDataAvail();
    Drawn();
    std::int32_t row = 1;
    while (row < grid.RowCount() && grid.Cell(TVarGrid::ColName, row).Text != "c") ++row;
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, row).Text, "True");
    EXPECT_TRUE(Res().VisuOnline());
    EXPECT_EQ(Form->View().DrawnOperation, 3);
    EXPECT_FALSE(Operation(7)->Status().Get(flSignaled));
    EXPECT_FALSE(Operation(7)->Status().Get(flActivePath));
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

}  // namespace
}  // namespace zelk
