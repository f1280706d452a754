// The live display's debugging offscreen: single debugging from the tree,
// floating net and variable windows, and the toggles of variables and
// conditions under the couplings of the formal/actual list.

#include "net_windows_fixture.h"

#include "neteditor/elements/net_nodes.h"
#include "online/online_texts.h"
#include "online/qt/floating_windows.h"
#include "online/qt/var_grid_frame.h"
#include "shared/controller/inter_field.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace zelk {
namespace {

using namespace fixtures;

// The resource Res with the program instance prog (x, y, w, z) and the
// function blocks FB1, FB2 (net 3 <-> 7, launched at 3), GB1 (the same
// net launched at 7) and FB9 (a script without launch operation).
TOnlSpec DebugSpec(const std::string& formalActual,
                   const std::vector<TNetStep>& fbtNet = {{3, 7, 3}, {7, 7, 3}}) {
    TOnlSpec spec;
    spec.ResourceVariables = VarText({Var(ioLocalStatic, "BOOL", "rb", 1)});
    spec.Programs.push_back({100,
                             "PT",
                             VarText({Var(ioLocalStatic, "BOOL", "x", 1),
                                      Var(ioLocalStatic, "BOOL", "y", 2),
                                      Var(ioLocalStatic, "BOOL", "w", 3),
                                      Var(ioLocalStatic, "BOOL", "z", 4)}),
                             {{"prog", 10}}});
    spec.Blocks.push_back(NetBlock(fbtNet, {"FB1", "FB2"}));
    spec.Blocks.push_back(NetBlock({{7, 7, 3}, {3, 7, 3}}, {"GB1"}, 310, "GT"));
    TTypeSpec bad = NetBlock({{3, 7, 3}, {7, 7, 3}}, {"FB9"}, 320, "BadT");
    bad.Script = "[MODUL] 0\r\nID = x\r\n";
    spec.Blocks.push_back(bad);
    spec.FormalActual = formalActual;
    return spec;
}

class NetWindowsTest : public NetWindowsFixture {
protected:
    QTreeWidgetItem* Item(const char* name) {
        const QList<QTreeWidgetItem*> found = Form->TreeView1->findItems(
            QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << name;
        return found.value(0);
    }
    // A click on the node (after one elsewhere, so that the tree reports it).
    void Select(const char* name) {
        Form->TreeView1->setCurrentItem(nullptr);
        Form->TreeView1->setCurrentItem(Item(name));
    }
    void DoubleClick(const char* name) {
        QTreeWidgetItem* item = Item(name);
        Form->TreeView1->setCurrentItem(item);
        emit Form->TreeView1->itemDoubleClicked(item, 0);
    }
    // Select for multiple debugging; the refreshes of every floating net
    // window are counted from then on.
    void Debug(const char* name) {
        Select(name);
        Trigger("MultipleDebugging1");
        for (int i = 0; i < Form->FloatingPanelCount(); ++i) {
            TNetPanelForm* form = Form->GetFloatingPanelList(i);
            form->View().OnRefresh = [this, form] { ++Refreshes[form->windowTitle()]; };
        }
    }
    TFloatingVarGridForm* VarWindow(const char* caption) {
        for (int i = 0; i < Form->FloatingVarGridCount(); ++i)
            if (Form->GetFloatingVarGrids(i)->windowTitle() == QLatin1String(caption))
                return Form->GetFloatingVarGrids(i);
        return nullptr;
    }
    // "Toggle Value" on the row of the variable in the window's grid.
    void Toggle(TFloatingVarGridForm& window, const std::string& variable) {
        TVarGrid& grid = window.Grid();
        for (std::int32_t row = 1; row < grid.RowCount(); ++row) {
            if (grid.Cell(TVarGrid::ColName, row).Text != variable) continue;
            grid.StringGrid1MouseDown(true, TVarGrid::ColValue, row);
            window.VarGridFrame->ToggleValue1->trigger();
            return;
        }
        ADD_FAILURE() << "no row " << variable;
    }
    std::string Cell(TFloatingVarGridForm& window, const std::string& variable) {
        TVarGrid& grid = window.Grid();
        for (std::int32_t row = 1; row < grid.RowCount(); ++row)
            if (grid.Cell(TVarGrid::ColName, row).Text == variable)
                return grid.Cell(TVarGrid::ColValue, row).Text;
        return "no row";
    }
    const TNetTransition* MainOperation(std::int32_t n) {
        return Form->NetPanel1->Panel().Drawing().Transitions.FindObject(OperationNumberBase + n);
    }
    TStringList& List() { return Res().FormalActualVarList; }

    std::map<QString, int> Refreshes;
};

TEST_F(NetWindowsTest, DoubleClickShowsTheNetAndMakesAHiddenVariableWindow) {
    Open(DebugSpec(""));
    std::int32_t fb1 = -1;
    Instance("FB1", &fb1);
    DoubleClick("FB1");
    EXPECT_EQ(Form->View().ShownInstanceIndex, fb1);
    ASSERT_NE(MainOperation(3), nullptr);
    EXPECT_TRUE(MainOperation(3)->Status().Get(flSignaled));
    EXPECT_TRUE(MainOperation(3)->Status().Get(flOnline));
    EXPECT_EQ(Form->View().DrawnOperation, 3);
    EXPECT_EQ(Form->View().NextOperation, 3);
    EXPECT_EQ(Item("FB1")->data(0, Qt::UserRole + 1).toInt(), 1);
    EXPECT_EQ(Item("FB2")->data(0, Qt::UserRole + 1).toInt(), 2);
    EXPECT_EQ(Form->View().Messages()[0], "[Hint]  => Situation changes manually step by step");
    TFloatingVarGridForm* fb1Window = VarWindow("FB1");
    ASSERT_NE(fb1Window, nullptr);
    EXPECT_FALSE(fb1Window->isVisible());
    // The launch operation 3 executed the variables the script numbers 5
    // and 12: op5 is number 5 of the list (its var key is 30).
    EXPECT_EQ(Cell(*fb1Window, "op5"), "True");

    // "Display Variables" from the pop-up shows it.
    Trigger("DisplayVariables1");
    EXPECT_TRUE(fb1Window->isVisible());
    EXPECT_EQ(Form->FloatingVarGridCount(), 1);

    // The root opens the resource's own variable window under its name.
    Select("Res");
    Trigger("DisplayVariables1");
    TFloatingVarGridForm* resWindow = VarWindow("Res");
    ASSERT_NE(resWindow, nullptr);
    EXPECT_TRUE(resWindow->isVisible());
    EXPECT_EQ(resWindow->Grid().Instance(), Res().Instances.GetInstances(0));

    // GB1's window while FB1 is shown: its own launch operation 7 executed
    // the variable numbered 30, not op5.
    Select("GB1");
    Trigger("DisplayVariables1");
    TFloatingVarGridForm* gb1Window = VarWindow("GB1");
    ASSERT_NE(gb1Window, nullptr);
    EXPECT_TRUE(gb1Window->isVisible());
    EXPECT_EQ(Cell(*gb1Window, "op5"), "False");
    EXPECT_EQ(Form->View().ShownInstanceIndex, fb1);

    // The debugging items follow the selected node: a program gets none.
    Select("prog");
    EXPECT_FALSE(Form->SingleDebug1->isEnabled());
    EXPECT_TRUE(Form->DisplayVariables1->isEnabled());
    Select("FB2");
    EXPECT_TRUE(Form->SingleDebug1->isEnabled());
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

TEST_F(NetWindowsTest, SingleDebuggingOfOtherInstancesAndOfABrokenScript) {
    Open(DebugSpec(""));
    // No function block: the hint line, nothing shown; its variable window
    // shows at once.
    DoubleClick("prog");
    EXPECT_EQ(Form->View().Messages()[0], NothingToDisplayLine);
    EXPECT_EQ(Form->View().ShownInstanceIndex, -1);
    EXPECT_FALSE(Form->MultipleDebugging1->isEnabled());
    ASSERT_NE(VarWindow("prog"), nullptr);
    EXPECT_TRUE(VarWindow("prog")->isVisible());

    // A launch line that is not "ID = " and a number: one error line per
    // command (the pane folds the second one into the first), nothing
    // shown, no window made.
    DoubleClick("FB9");
    EXPECT_EQ(Form->View().Messages()[0], NoLaunchOperationLine("FB9") + " ... repeated 1 times");
    EXPECT_EQ(Form->View().ShownInstanceIndex, -1);
    EXPECT_EQ(Form->FloatingVarGridCount(), 1);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();

    // From the menu, the situation change is named.
    Select("FB1");
    Trigger("SingleDebug1");
    EXPECT_EQ(Form->View().Messages()[0], "[Hint]  => Situation changes manually step by step");

    // Live, an instance that reached no operation yet starts at its launch
    // operation and the live display stays on.
    Res().SetVisuOnline(true);
    Instance("GB1").TargetOperation = 0;
    DoubleClick("GB1");
    EXPECT_TRUE(Res().VisuOnline());
    EXPECT_EQ(Form->View().DrawnOperation, 7);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

TEST_F(NetWindowsTest, MultipleDebuggingWindowsAndTheirLifecycle) {
    Open(DebugSpec("FB1.c\r\nprog.z,True\r\n"));
    DoubleClick("FB1");
    Debug("FB1");
    ASSERT_EQ(Form->FloatingPanelCount(), 1);
    TNetPanelForm* first = Form->GetFloatingPanelList(0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "FB1");
    EXPECT_TRUE(Instance("FB1").MultiDebug);
    EXPECT_FALSE(Form->SingleDebug1->isEnabled());
    // The values of the list start as "False"; the window's net follows it.
    EXPECT_EQ(List()[1], "prog.z,False");
    const TNetTransition* three =
        first->NetPanel2->Panel().Drawing().Transitions.FindObject(OperationNumberBase + 3);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->Status().Get(flSignaled));
    // The main panel is empty and shows no instance.
    EXPECT_EQ(Form->NetPanel1->Panel().Drawing().Transitions.Count(), 0);
    EXPECT_EQ(Form->View().ShownInstanceIndex, -1);
    EXPECT_NE(VarWindow("FB1"), nullptr);
    EXPECT_FALSE(VarWindow("FB1")->isVisible());
    // The window carries the net panel's commands; a zoom runs on its own panel.
    const auto action = [first](const char* name) -> QAction* {
        for (QAction* item : first->actions())
            if (item->objectName() == QLatin1String(name)) return item;
        return nullptr;
    };
    for (const char* name :
         {"Graph25Zoom1", "Graph50Zoom1", "Graph75Zoom1", "Graph100Zoom1", "Graph150Zoom1",
          "Graph200Zoom1", "GraphDataAncestorChange1", "GraphEditor1", "GraphInterfaceLoad1",
          "GraphConfiguration1", "GraphInterfaceSave1", "GraphCopy2Clip1", "GraphFileDelete1",
          "GraphMemoryLoad1", "GraphUpDateNet1", "GraphInfo1", "GraphDataAccess1"})
        EXPECT_NE(action(name), nullptr) << name;
    // The pop-ups' items as the window names them.
    QStringList items;
    for (QAction* item : first->PopupHaupt->actions()) items << item->text();
    EXPECT_EQ(items.join('|').toStdString(), "Copy to Clipboard|Zoom|Element Info");
    EXPECT_EQ(first->PopupHaupt->actions()[1]->menu()->actions().size(), 6);
    EXPECT_EQ(first->PopupMenu2->actions().value(0)->text(), "Toggel Value");
    EXPECT_EQ(action("GraphInfo1")->text(), "Element-Info");
    action("Graph50Zoom1")->trigger();
    EXPECT_DOUBLE_EQ(first->NetPanel2->Panel().PaintBox().Zoom, 0.5);
    EXPECT_DOUBLE_EQ(Form->NetPanel1->Panel().PaintBox().Zoom, 1.0);

    // The next refresh of the main window runs without error.
    Res().SetVisuOnline(true);
    Res().DoOnNewVisuDataAvail();
    EXPECT_TRUE(Res().VisuOnline());
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
    Res().SetVisuOnline(false);

    // A second instance refreshes every window twice, the new one first.
    Refreshes.clear();
    Debug("FB2");
    ASSERT_EQ(Form->FloatingPanelCount(), 2);
    EXPECT_EQ(Refreshes["FB1"], 2);

    // Closing a window takes it out of the list at once; the last one
    // enables single debugging again.
    QPointer<TNetPanelForm> second = Form->GetFloatingPanelList(1);
    second->close();
    EXPECT_EQ(Form->FloatingPanelCount(), 1);
    EXPECT_EQ(Form->View().FloatingPanels().size(), 1u);
    EXPECT_FALSE(Instance("FB2").MultiDebug);
    EXPECT_FALSE(Form->SingleDebug1->isEnabled());
    QPointer<TNetPanelForm> last = Form->GetFloatingPanelList(0);
    last->close();
    EXPECT_EQ(Form->FloatingPanelCount(), 0);
    EXPECT_TRUE(Form->SingleDebug1->isEnabled());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(last.isNull());

    // Unselect: the instance's window goes.
    Debug("FB1");
    Debug("FB2");
    Select("FB1");
    Trigger("UnselectfromMultipleDebugging1");
    ASSERT_EQ(Form->FloatingPanelCount(), 1);
    EXPECT_EQ(Form->GetFloatingPanelList(0)->windowTitle(), "FB2");
    EXPECT_FALSE(Instance("FB1").MultiDebug);

    // Closing the main window leaves no floating window.
    QPointer<TNetPanelForm> panel = Form->GetFloatingPanelList(0);
    QPointer<TFloatingVarGridForm> variables = VarWindow("FB2");
    // One window closed but not freed yet when the main window goes.
    variables->close();
    EXPECT_EQ(VarWindow("FB2"), nullptr);
    Form->close();
    Form.reset();
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(variables.isNull());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QWidget*>(widget)->objectName() == "TNetPanelForm", false);
}

TEST_F(NetWindowsTest, AFloatingWindowChangesOnAutomaticallyUntilACycleComesAgain) {
    // c false: 3 leads to 7 and 7 back to 3.
    Open(DebugSpec("", {{3, 3, 7}, {7, 7, 3}}));
    ASSERT_FALSE(Form->View().AutoSituationChange);
    Debug("FB1");
    EXPECT_TRUE(Form->View().AutoSituationChange);
    const std::string blanks(21, ' ');
    // Each of the window's refreshes reports it; the pane folds the repeats.
    EXPECT_EQ(Form->View().Messages()[0].rfind(
                  "In the instance \"FB1\" raised an instable cycle of operations: \"" + blanks +
                      "7\",\"" + blanks + "3\"",
                  0),
              0u)
        << Form->View().Messages()[0];
    // One report per refresh of the window: its first and the two rounds.
    ASSERT_EQ(UI.Shown().size(), 3u);
    EXPECT_EQ(UI.Shown()[0].Kind, mtError);
    // With c true, 3 is stable: no report.
    Instance("FB1").GetVarByName("c")->SetBool(true);
    Form->GetFloatingPanelList(0)->View().OnNewVisuSequence();
    EXPECT_EQ(UI.Shown().size(), 3u);
    EXPECT_EQ(Form->GetFloatingPanelList(0)->View().NextOperation, 3);
}

TEST_F(NetWindowsTest, ToggleRefusals) {
    Open(DebugSpec("FB1.c\r\nprog.z,False\r\n"));
    DoubleClick("FB1");
    TFloatingVarGridForm* window = VarWindow("FB1");
    ASSERT_NE(window, nullptr);
    // An operation variable: the box, nothing changes.
    const TStringList before = List();
    const bool op5 = Instance("FB1").GetVarByName("op5")->GetBOOL();
    Toggle(*window, "op5");
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_EQ(UI.Shown()[0].Text, ToggleNotAllowedText);
    EXPECT_EQ(UI.Shown()[0].Kind, mtError);
    EXPECT_EQ(List().Text(), before.Text());
    EXPECT_EQ(Instance("FB1").GetVarByName("op5")->GetBOOL(), op5);

    // A condition held by a coupling in a floating net window: the box,
    // nothing changes.
    Debug("FB1");
    ASSERT_EQ(Form->FloatingPanelCount(), 1);
    List().SetStrings(1, "prog.z,CCTRUE");
    TInstance& fb1 = Instance("FB1");
    fb1.GetVarByName("c")->SetBool(true);
    TInterField condition;
    condition.SetNodeType(gntCondition);
    condition.SetID(1);
    TNetPanelForm* form = Form->GetFloatingPanelList(0);
    form->View().SelectedField = &condition;
    Refreshes.clear();
    form->actToggelValue->trigger();
    ASSERT_EQ(UI.Shown().size(), 2u);
    EXPECT_EQ(UI.Shown()[1].Text, "Manuel toggle not possible, prog.z is a coupling item.");
    EXPECT_EQ(UI.Shown()[1].Kind, mtInformation);
    EXPECT_EQ(List()[1], "prog.z,CCTRUE");
    EXPECT_TRUE(fb1.GetVarByName("c")->GetBOOL());
    EXPECT_EQ(Refreshes["FB1"], 0);

    // Without the coupling the condition flips in the list and the net.
    List().SetStrings(1, "prog.z,False");
    form->actToggelValue->trigger();
    EXPECT_EQ(List()[1], "prog.z,True");
    EXPECT_TRUE(fb1.GetVarByName("c")->GetBOOL());
    EXPECT_EQ(form->View().NextOperation, 7);
    EXPECT_GE(Refreshes["FB1"], 2);
}

TEST_F(NetWindowsTest, ACoupledOutputWritesEveryLineOfItsActualVariable) {
    Open(DebugSpec("FB2.op5\r\nprog.y,False\r\n"
                   "FB1.out\r\nprog.x,False\r\n"
                   "FB2.in\r\nprog.x,False\r\n"
                   "FB1.out2\r\nprog.y,False\r\n"));
    Debug("FB1");
    Debug("FB2");
    ASSERT_EQ(Form->FloatingPanelCount(), 2);
    TFloatingVarGridForm* window = VarWindow("FB1");
    ASSERT_NE(window, nullptr);
    Refreshes.clear();
    Toggle(*window, "out");
    EXPECT_EQ(List()[3], "prog.x,CCTRUE");
    EXPECT_EQ(List()[5], "prog.x,CCTRUE");
    EXPECT_TRUE(Instance("FB1").GetVarByName("out")->GetBOOL());
    EXPECT_TRUE(Instance("FB2").GetVarByName("in")->GetBOOL());
    EXPECT_GE(Refreshes["FB1"], 2);
    EXPECT_GE(Refreshes["FB2"], 2);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();

    // prog.y is held by FB2's operation variable op5.
    Toggle(*window, "out2");
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_EQ(UI.Shown()[0].Text,
              "The variable \"prog.y\" has a COUPLING PROPERTY\n\rby Operation Variable "
              "\"op5\"\n\rof the instance \"FB2\".");
    EXPECT_EQ(UI.Shown()[0].Kind, mtInformation);
}

TEST_F(NetWindowsTest, AnUncoupledVariableChangesItsCellAndValueAndTheMainNet) {
    Open(DebugSpec("FB1.out\r\nprog.w,False\r\n"));
    DoubleClick("FB1");
    TFloatingVarGridForm* window = VarWindow("FB1");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Cell(*window, "out"), "False");
    TInstance& fb1 = Instance("FB1");
    ASSERT_FALSE(fb1.GetVarByName("out")->GetBOOL());
    // prog.w has become true since the window was drawn; c turned true,
    // which the main net shows at its next refresh.
    List().SetStrings(1, "prog.w,True");
    fb1.GetVarByName("c")->SetBool(true);
    ASSERT_EQ(Form->View().NextOperation, 3);
    Toggle(*window, "out");
    EXPECT_TRUE(fb1.GetVarByName("out")->GetBOOL());
    EXPECT_EQ(Cell(*window, "out"), "True");
    EXPECT_EQ(Form->View().NextOperation, 7);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

// The variable window of a function block opened while the main panel
// shows no net makes that instance the shown one; the refreshes that follow
// have no net to mark and go on without an error.
TEST_F(NetWindowsTest, AVariableWindowWithoutANetLeavesTheRefreshWorking) {
    Open(DebugSpec(""));
    std::int32_t fb1 = -1;
    Instance("FB1", &fb1);
    Select("FB1");
    Trigger("DisplayVariables1");
    ASSERT_NE(VarWindow("FB1"), nullptr);
    EXPECT_TRUE(VarWindow("FB1")->isVisible());
    EXPECT_EQ(Form->View().ShownInstanceIndex, fb1);

    Res().SetVisuOnline(true);
    EXPECT_NO_THROW(Form->View().OnNewVisuSequence());
    EXPECT_TRUE(Res().VisuOnline());
    Res().SetVisuOnline(false);
    EXPECT_NO_THROW(Form->View().OnNewVisuSequence());
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();

    // Single debugging shows the net again and marks it.
    DoubleClick("FB1");
    ASSERT_NE(MainOperation(3), nullptr);
    EXPECT_TRUE(MainOperation(3)->Status().Get(flSignaled));
}

// Single debugging an instance whose type has no net leaves no other
// instance's net on the panel, and the live refresh goes on.
TEST_F(NetWindowsTest, AnInstanceWithoutANetClearsThePanel) {
    TOnlSpec spec = DebugSpec("");
    TTypeSpec empty = NetBlock({{3, 7, 3}, {7, 7, 3}}, {"EB1"}, 330, "EmptyT");
    empty.Graph = "";
    spec.Blocks.push_back(empty);
    Open(spec);
    DoubleClick("FB1");
    ASSERT_NE(MainOperation(3), nullptr);
    std::int32_t eb1 = -1;
    Instance("EB1", &eb1);
    DoubleClick("EB1");
    EXPECT_EQ(Form->View().ShownInstanceIndex, eb1);
    EXPECT_EQ(Form->NetPanel1->Panel().Drawing().Transitions.Count(), 0);

    Res().SetVisuOnline(true);
    EXPECT_NO_THROW(Form->View().OnNewVisuSequence());
    EXPECT_TRUE(Res().VisuOnline());
    Res().SetVisuOnline(false);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

// A toggle reads its row from the window of the clicked instance, also when
// the resource's own window was opened before it.
TEST_F(NetWindowsTest, AToggleReadsTheRowOfItsOwnInstancesWindow) {
    Open(DebugSpec("FB1.out\r\nprog.w,False\r\n"));
    Select("Res");
    Trigger("DisplayVariables1");
    ASSERT_NE(VarWindow("Res"), nullptr);
    DoubleClick("FB1");
    TFloatingVarGridForm* window = VarWindow("FB1");
    ASSERT_NE(window, nullptr);
    const std::string resourceRows = Cell(*VarWindow("Res"), "rb");
    TInstance& fb1 = Instance("FB1");
    ASSERT_FALSE(fb1.GetVarByName("out")->GetBOOL());
    Toggle(*window, "out");
    EXPECT_TRUE(fb1.GetVarByName("out")->GetBOOL());
    EXPECT_EQ(Cell(*window, "out"), "True");
    EXPECT_EQ(Cell(*VarWindow("Res"), "rb"), resourceRows);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

// Every click on a node decides the debugging items, also a click on the
// node already current: after single debugging of FB1 a click on it offers
// multiple debugging again.
TEST_F(NetWindowsTest, AClickOnTheCurrentNodeEnablesItsItems) {
    Open(DebugSpec(""));
    DoubleClick("FB1");
    ASSERT_FALSE(Form->MultipleDebugging1->isEnabled());
    QTreeWidgetItem* item = Item("FB1");
    ASSERT_EQ(Form->TreeView1->currentItem(), item);
    const QRect at = Form->TreeView1->visualItemRect(item);
    QTest::mouseClick(Form->TreeView1->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_TRUE(Form->MultipleDebugging1->isEnabled());
    EXPECT_TRUE(Form->UnselectAll1->isEnabled());
}

}  // namespace
}  // namespace zelk
