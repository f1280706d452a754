// The live display's refresh of recorded cycles, stepping, saving and
// deleting records, and the offline check (mode, toggles, the automatic
// situation change) over real online data files, with a net of the test's
// own in place of the panel's marking.

#include "online/online_texts.h"
#include "online/online_view.h"
#include "online_view_fixture.h"

#include "neteditor/net_panel.h"
#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "shared/controller/inter_field.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

// A PRAP net as the marking sees it: every operation leads through one
// condition (numbered as the variable list numbers its process variable)
// to one operation when it is true, to another when it is false.
class TTestNet : public IOnlineNetMarking {
public:
  struct TStep {
    std::int32_t Condition;
    std::int32_t IfTrue;
    std::int32_t IfFalse;
  };

  void StopDrawingOnPanel() override { ++Stops; }
  void StartDrawingOnPanel() override { ++Starts; }
  void OnlineOperation(std::int32_t operation, std::int32_t &activeOp,
                       bool active, bool follow) override {
    const auto step = Net.find(operation);
    if (step == Net.end())
      throw Exception(
          Format("No operation %d found. Please open an instance.", operation));
    if (!active || !follow)
      return;
    Marked.push_back(operation);
    activeOp = Values[step->second.Condition] ? step->second.IfTrue
                                              : step->second.IfFalse;
  }
  void DoChangePlaceItem(std::int32_t conditionId, bool value) override {
    Values[conditionId] = value;
  }
  bool HasOperation(std::int32_t operation) const override {
    return Net.count(operation) > 0;
  }

  std::map<std::int32_t, TStep> Net;
  std::map<std::int32_t, bool> Values;
  std::vector<std::int32_t> Marked;
  int Stops = 0;
  int Starts = 0;
};

std::string PVar(const std::string &name, std::int32_t key,
                 std::int32_t number) {
  return TStringList{strStorageType[ioLocalStatic],
                     "BOOL",
                     name,
                     "",
                     "",
                     "",
                     "",
                     IntToStr(key),
                     strListType[ltPVar],
                     IntToStr(number)}
      .CommaText();
}

// The resource of the C++ fixture with a function block FB1 (instance index
// 3): the condition c (process variable 1, var key 11: the net knows it by
// its number), the operation
// variables of operations 3 and 7, and a script whose operation 3 executed
// the variables 5 and 12.
TOnlSpec NetSpec(const std::string &script) {
  TOnlSpec spec = CppSpec();
  TTypeSpec block{
      300,
      "FBT",
      VarText({PVar("c", 11, 1), Var(ioLocalStatic, "BOOL", "st_Efz_1_003", 20),
               Var(ioLocalStatic, "BOOL", "st_Efz_2_007", 21)}),
      {{"FB1", 100}}};
  block.Script = script;
  spec.Blocks.push_back(block);
  spec.FormalActual = "FB1.c\r\nP.x,CCTRUE\r\n";
  return spec;
}

const char *const Script =
    "[SOURCE] 3\r\none\r\ntwo\r\nthree\r\n"
    "  EXECUTED VARIABLES IN OPERATION = 5, 12\r\n"
    "[SOURCE] 4\r\none\r\ntwo\r\nthree\r\nno marker here\r\n";

class OfflineCheckTest : public ::testing::Test {
protected:
  OfflineCheckTest() {
    View = std::make_unique<TOnlineView>(Window, Panel,
                                         TOnlineLinks{LinkFactory(), {}, {}});
    View->NetMarking = &Net;
    View->OnRefresh = [this] { ++Refreshes; };
    View->GetFloatingVarGrids = [this] {
      return std::vector<TFloatingVarGrid>{{"FB1", &FloatingGrid}};
    };
  }

  static TLinkFactory LinkFactory() {
    return [] { return std::make_unique<TTestLink>(); };
  }
  // Opens the file with that many recorded records and shows FB1.
  void Open(std::int32_t records, const std::string &script = Script) {
    const std::string file = Fx.Write(NetSpec(script), "net.onl");
    View->OpenFile(file);
    TResource &resource = *View->OnlineResource();
    for (std::int32_t i = 0; i < records; ++i) {
      TDataContainer record = resource.DisplayRecord;
      resource.OnlineFile->AddDataContainer(record);
    }
    View->ShownInstanceIndex = 3;
    ASSERT_EQ(Instance().MemberName, "FB1");
    // As debugging starts it: at the launch operation 1.
    CycleNet();
    Instance().TargetOperation = 1;
    Instance().ActiveOperation = 1;
    View->DrawnOperation = 1;
    FloatingGrid.Resource = &resource;
    FloatingGrid.SetInstance(&Instance());
    FloatingGrid.InitGrid();
  }
  TResource &Res() { return *View->OnlineResource(); }
  TInstance &Instance() { return *Res().Instances.GetInstances(3); }
  TOnlineVariable &Variable(const std::string &name) {
    return *Instance().GetVarByName(name);
  }
  // The net 1 -> 2 -> 3 -> 2 (whatever c is), 5 stable.
  void CycleNet() {
    Net.Net = {
        {1, {1, 2, 2}}, {2, {1, 3, 3}}, {3, {1, 2, 2}}, {5, {1, 5, 5}}};
  }

  TScriptedUserInteraction UI;
  TOnlFixture Fx;
  TRecordingWindow Window;
  TNetPanel Panel;
  TTestNet Net;
  TVarGrid FloatingGrid;
  std::unique_ptr<TOnlineView> View;
  int Refreshes = 0;
};

TEST_F(OfflineCheckTest, SteppingTable) {
  const struct {
    const char *Case;
    std::int32_t Records;
    std::int32_t From;
    void (TOnlineView::*Step)();
    std::int32_t To;
    bool Refreshed;
  } cases[] = {
      {"tenth forward of 25", 25, 5, &TOnlineView::btnOnePercentForwardClick, 7,
       true},
      {"tenth back of 25", 25, 5, &TOnlineView::btnOnePercentBackClick, 3,
       true},
      {"tenth of 9 is none", 9, 5, &TOnlineView::btnOnePercentForwardClick, 5,
       false},
      {"one forward", 9, 5, &TOnlineView::btnOneStepForwardClick, 6, true},
      {"one back", 9, 5, &TOnlineView::btnOneStepBackClick, 4, true},
      {"back from record 0", 9, 0, &TOnlineView::btnOneStepBackClick, 0, false},
      {"forward from the last", 9, 8, &TOnlineView::btnOneStepForwardClick, 8,
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Case);
    Open(c.Records);
    View->sldPosSeqChange(c.From);
    ASSERT_EQ(Res().GetVisuSequence(), c.From);
    Refreshes = 0;
    (*View.*c.Step)();
    EXPECT_EQ(Res().GetVisuSequence(), c.To);
    EXPECT_EQ(Refreshes, c.Refreshed ? 1 : 0);
    EXPECT_EQ(View->Controls().VisuSequenceText, IntToStr(c.To));
    EXPECT_EQ(View->Controls().SequenceMax, c.Records);
  }
  // A step that moves nothing still ends the live display.
  Open(9);
  View->sldPosSeqChange(0);
  Res().SetVisuOnline(true);
  Refreshes = 0;
  View->btnOneStepBackClick();
  EXPECT_EQ(Refreshes, 0);
  EXPECT_FALSE(Res().VisuOnline());
}

TEST_F(OfflineCheckTest, TheTrackBarMovesOnlyWithTheLiveDisplayOff) {
  Open(5);
  View->sldPosSeqChange(3);
  EXPECT_EQ(Res().GetVisuSequence(), 3);
  EXPECT_EQ(View->Controls().SequencePosition, 3);
  Res().SetVisuOnline(true);
  Refreshes = 0;
  View->sldPosSeqChange(1);
  EXPECT_TRUE(Res().VisuOnline());
  EXPECT_EQ(Refreshes, 0);
}

TEST_F(OfflineCheckTest, LiveOperationVariablesTheLaterTrueOneIsMarked) {
  Open(0);
  Net.Net[3] = {1, 3, 3};
  Net.Net[7] = {1, 7, 7};
  Res().SetVisuOnline(true);
  Net.Marked.clear();
  Net.Stops = Net.Starts = 0;
  Variable("Operation 003").SetBool(true);
  Variable("Operation 007").SetBool(true);
  Variable("c").SetBool(true);
  View->OnNewVisuSequence();
  EXPECT_EQ(Net.Marked, std::vector<std::int32_t>{7});
  EXPECT_EQ(Instance().ActiveOperation, 7);
  EXPECT_EQ(View->DrawnOperation, 7);
  EXPECT_TRUE(Net.Values.at(1));
  EXPECT_EQ(Net.Values.count(11), 0u);
  EXPECT_EQ(Net.Stops, 1);
  EXPECT_EQ(Net.Starts, 1);
  EXPECT_TRUE(Res().VisuOnline());

  // Only 3 true: it is shown; none true: the operation stays.
  Variable("Operation 007").SetBool(false);
  View->OnNewVisuSequence();
  EXPECT_EQ(Net.Marked.back(), 3);
  Variable("Operation 003").SetBool(false);
  View->OnNewVisuSequence();
  EXPECT_EQ(Net.Marked.back(), 3);
}

TEST_F(OfflineCheckTest, AnEmptyScriptRefreshesTheGridsAndMarksNothing) {
  Open(0, "");
  Res().SetVisuOnline(true);
  Refreshes = 0;
  Variable("c").SetBool(true);
  View->OnNewVisuSequence();
  EXPECT_EQ(Refreshes, 1);
  EXPECT_TRUE(Net.Marked.empty());
  EXPECT_EQ(Net.Stops, 0);
  // The floating grid shows the live value of c.
  EXPECT_EQ(FloatingGrid.Cell(TVarGrid::ColValue, 1).Text, "True");
}

TEST_F(OfflineCheckTest,
       AFailingRefreshSwitchesTheLiveDisplayOffAndPassesTheError) {
  Open(0);
  Res().SetVisuOnline(true);
  Net.Net.clear(); // the net has none of the operations, nor a launch one
  EXPECT_THROW(View->OnNewVisuSequence(), Exception);
  EXPECT_FALSE(Res().VisuOnline());
  EXPECT_FALSE(View->Controls().VisuOnlineDown);
}

// After the live display, stepping shows what each recorded cycle holds:
// the operation its values name, else the one the check stands at; with
// none of the net's operations to stand at, the net's launch operation.
TEST_F(OfflineCheckTest, SteppingShowsTheOperationARecordNames) {
  Open(0, std::string("[MODUL] 0\r\nID = 5\r\n") + Script);
  Net.Net[3] = {1, 3, 3};
  Net.Net[7] = {1, 7, 3};
  TResource &r = Res();
  const auto record = [&](bool three, bool seven, bool c) {
    Variable("Operation 003").SetBool(three);
    Variable("Operation 007").SetBool(seven);
    Variable("c").SetBool(c);
    TDataContainer copy = r.DisplayRecord;
    r.OnlineFile->AddDataContainer(copy);
  };
  record(true, false, false);
  record(false, true, true);
  record(false, false, true);
  // Live: the live values say 7.
  r.SetVisuOnline(true);
  Variable("Operation 007").SetBool(true);
  View->OnNewVisuSequence();
  EXPECT_EQ(View->DrawnOperation, 7);
  // Off, a step to record 1 and back to record 0: each record's operation
  // and conditions.
  r.SetVisuOnline(false);
  View->sldPosSeqChange(1);
  EXPECT_EQ(View->DrawnOperation, 7);
  EXPECT_TRUE(Net.Values.at(1));
  EXPECT_EQ(View->NextOperation, 7);
  View->btnOneStepBackClick();
  EXPECT_EQ(View->DrawnOperation, 3);
  EXPECT_FALSE(Net.Values.at(1));
  // Record 2 names none: the check stays where it stood.
  View->sldPosSeqChange(2);
  EXPECT_EQ(View->DrawnOperation, 3);
  // Nothing drawn and no target: the launch operation.
  Net.Net[5] = {1, 5, 5};
  Instance().TargetOperation = 0;
  Instance().ActiveOperation = 0;
  View->DrawnOperation = 0;
  View->OnNewVisuSequence();
  EXPECT_EQ(View->DrawnOperation, 5);
  EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
  // The grid shows the record's values, not the formal/actual list's.
  FloatingGrid.InitGrid();
  View->btnOneStepBackClick();
  EXPECT_EQ(View->DrawnOperation, 7);
  EXPECT_EQ(FloatingGrid.Cell(TVarGrid::ColValue, 1).Text, "True");
}

TEST_F(OfflineCheckTest, DeletingAndSavingRecords) {
  Open(5);
  View->LoggingBuffer = [](std::string &start, std::string &end) {
    start = "0";
    end = "1";
    return true;
  };
  View->actDeleteLoggedDataExecute();
  EXPECT_EQ(Res().GetDataCount(), 3);

  // No integer, or cancelled: nothing is deleted.
  View->LoggingBuffer = [](std::string &start, std::string &end) {
    start = "0";
    end = "one";
    return true;
  };
  EXPECT_THROW(View->actDeleteLoggedDataExecute(), Exception);
  View->LoggingBuffer = [](std::string &, std::string &) { return false; };
  View->actDeleteLoggedDataExecute();
  EXPECT_EQ(Res().GetDataCount(), 3);

  // Saving the shown record appends one; the reached operation is next.
  View->sldPosSeqChange(1);
  EXPECT_EQ(View->NextOperation, 2);
  View->btnAddVisuDataClick();
  EXPECT_EQ(Res().GetDataCount(), 4);
  EXPECT_EQ(Instance().TargetOperation, 2);
  EXPECT_EQ(Net.Marked.back(), 2);

  // Without a shown instance saving does nothing.
  View->ShownInstanceIndex = -1;
  View->btnAddVisuDataClick();
  EXPECT_EQ(Res().GetDataCount(), 4);
}

TEST_F(OfflineCheckTest, ManualModeStopsAtTheNextOperation) {
  Open(3);
  View->sldPosSeqChange(1);
  EXPECT_EQ(Net.Marked, std::vector<std::int32_t>{1});
  EXPECT_EQ(View->NextOperation, 2);
  EXPECT_TRUE(UI.Shown().empty());
}

TEST_F(OfflineCheckTest, AutomaticModeReportsTheInstableCycle) {
  Open(3);
  View->GraphCheck1Execute();
  ASSERT_TRUE(View->AutoSituationChange);
  Refreshes = 0;
  View->sldPosSeqChange(1);
  // A full refresh per operation reached, and no more.
  EXPECT_EQ(Net.Marked, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Refreshes, 3);
  EXPECT_EQ(Instance().ActiveOperation, 3);
  const std::string blanks(21, ' ');
  EXPECT_EQ(
      View->Messages()[0],
      "In the instance \"FB1\" raised an instable cycle of operations: \"" +
          blanks + "2\",\"" + blanks + "3\"");
  ASSERT_EQ(UI.Shown().size(), 1u);
  EXPECT_EQ(UI.Shown()[0].Text,
            "In the instance \"FB1 \"\n\rraised an instable cycle of\n\r"
            "operations: \n\r" +
                blanks + "2\r\n" + blanks + "3\r\n");
  EXPECT_EQ(UI.Shown()[0].Kind, mtError);

  // The next change starts with an empty list: the same report again.
  Instance().TargetOperation = 1;
  View->sldPosSeqChange(2);
  EXPECT_EQ(UI.Shown().size(), 2u);
}

TEST_F(OfflineCheckTest,
       AStableOperationEndsAtOnceAndRefreshesItsVariableWindow) {
  Open(3);
  View->GraphCheck1Execute();
  Instance().TargetOperation = 5;
  Variable("c").SetBool(true);
  FloatingGrid.InitGrid();
  View->sldPosSeqChange(1);
  EXPECT_EQ(Net.Marked, std::vector<std::int32_t>{5});
  EXPECT_TRUE(UI.Shown().empty());
  // The window's refresh ran with the record's value of c.
  EXPECT_EQ(FloatingGrid.Cell(TVarGrid::ColValue, 1).Text, "False");
}

TEST_F(OfflineCheckTest, TheModeSwitchAndItsLines) {
  Open(1);
  View->GraphCheck1Execute();
  EXPECT_TRUE(View->AutoSituationChange);
  EXPECT_EQ(View->Controls().GraphCheckCaption, "Set situation manually");
  EXPECT_EQ(View->Messages()[0], "HINT: Situation changes automatically");
  View->GraphCheck1Execute();
  EXPECT_FALSE(View->AutoSituationChange);
  EXPECT_EQ(View->Controls().GraphCheckCaption, "Set situation automatically");
  EXPECT_EQ(View->Messages()[0],
            "HINT: Situation changes manually step by step");

  Res().SetVisuOnline(true);
  View->GraphCheck1Execute();
  EXPECT_FALSE(View->Controls().GraphCheckEnabled);
  EXPECT_FALSE(View->AutoSituationChange);
}

TEST_F(OfflineCheckTest, TogglingAConditionAndAnOperation) {
  Open(2);
  Net.Net[1] = {1, 5, 2};
  TVarGrid mainGrid;
  View->SetVarGrid(&mainGrid);
  View->sldPosSeqChange(1);
  ASSERT_EQ(View->NextOperation, 2);

  TInterField condition;
  condition.SetNodeType(gntCondition);
  condition.SetID(1);
  View->SelectedField = &condition;
  View->actToggelValueExecute();
  EXPECT_TRUE(Variable("c").GetBOOL());
  EXPECT_EQ(Res().FormalActualVarList[1], "P.x,CCFALSE");
  EXPECT_EQ(View->NextOperation, 5);

  TInterField operation;
  operation.SetNodeType(gntOperation);
  operation.SetID(3);
  View->SelectedField = &operation;
  View->actToggelValueExecute();
  EXPECT_EQ(Instance().ActiveOperation, 3);
  EXPECT_EQ(Net.Marked.back(), 3);

  // A condition without process variable: the box, and no change.
  condition.SetID(4);
  View->SelectedField = &condition;
  EXPECT_THROW(View->actToggelValueExecute(), Exception);
  EXPECT_EQ(UI.Shown().size(), 1u);
  // The grid goes before the view.
  View->SetVarGrid(nullptr);
}

TEST(ToggleActualVarTest, ValuesFlipAndOthersBecomeCCFalse) {
  const struct {
    const char *Before;
    const char *After;
  } cases[] = {{"True", "False"},     {"False", "True"}, {"CCTRUE", "CCFALSE"},
               {"CCFALSE", "CCTRUE"}, {"7", "CCFALSE"},  {"", "CCFALSE"}};
  for (const auto &c : cases) {
    TStringList list{"I.v", std::string("P.x,") + c.Before};
    ToggleActualVar(list, "I.v");
    EXPECT_EQ(list[1], std::string("P.x,") + c.After) << c.Before;
    ToggleActualVar(list, "I.w");
    EXPECT_EQ(list[1], std::string("P.x,") + c.After) << "missing key";
  }
}

TEST_F(OfflineCheckTest, GetTrueOpVarsTable) {
  Open(0);
  EXPECT_EQ(View->GetTrueOpVars(3, 3), ",5,12,");
  EXPECT_EQ(View->GetTrueOpVars(4, 3), ",,");
  EXPECT_EQ(View->GetTrueOpVars(9, 3), ",,");
  EXPECT_EQ(View->GetTrueOpVars(3, -1), "");
  // The resource has no script.
  EXPECT_EQ(View->GetTrueOpVars(3, 0), "");
}

} // namespace
} // namespace zelk
