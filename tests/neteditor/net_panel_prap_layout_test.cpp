// The PRAP layout from a net interface script: status lines, positions,
// the Yes/No meanings of the edges, and the Yes/No switch of an edge.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelk {
namespace {

std::string Script(const std::string& name) {
    std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/neteditor/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NetPanelPrapLayoutTest : public NetPanelFixture {
protected:
    NetPanelPrapLayoutTest() {
        ShowInView();
        Interface.OnStatusInformation = [this](TGraphFlags kind, const std::string& text) {
            Status.push_back(text);
            if (kind == flError) Errors.push_back(text);
        };
    }
    // Binds the panel and reads the script; the model's build lays it out.
    void LayOut(TKindOfNet kind, const std::string& script) {
        Panel.SetNetKind(kind);
        Panel.SetNetInterface(&Interface);
        TStringList lines;
        lines.SetText(script);
        Interface.DataFieldGraph()->Assign(lines);
        Status.clear();
        Errors.clear();
        ASSERT_TRUE(Interface.DataFieldGraph()->ReadDataFieldGraph(flBuild));
    }
    TPoint At(const TNetObject* node) { return {node->Position().X(), node->Position().Y()}; }
    // "Y" or "N" of the edge from one node to the other; "-" without one.
    std::string Meaning(const TNetObject* from, const TNetObject* to) {
        const TNetEdge* edge = Panel.Drawing().Edges.SearchEdge(from, to);
        return edge ? (edge->IsInhibit ? "Y" : "N") : "-";
    }
    const TNetPlace* PlaceOf(std::int32_t condition) {
        const TPlaceList& places = Panel.Drawing().Places;
        return places.GetItem(places.IndxStelleByAncestorNumber(condition));
    }

    std::vector<std::string> Status;
    std::vector<std::string> Errors;
};

TEST_F(NetPanelPrapLayoutTest, AnEmptyScriptGivesAnEmptyPanel) {
    LayOut(knPRAP, "");
    Status.clear();
    Panel.Layout().GetPrapData();
    EXPECT_EQ(Status, (std::vector<std::string>{"[Hint] START GetData", "[Hint] END of Step 1-1"}));
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 0);

    // Another net kind is reported, the layout still runs.
    Panel.SetNetKind(knPetri);
    Status.clear();
    Panel.Layout().GetPrapData();
    EXPECT_EQ(Status, (std::vector<std::string>{"[Hint] START GetData", "[Error] Wrong Net Kind",
                                                "[Hint] END of Step 1-1"}));
}

TEST_F(NetPanelPrapLayoutTest, ThreeOperationsInLayersWithTheirMeanings) {
    LayOut(knPRAP, Script("prap_three_ops.mtx"));
    const TNetDrawing& d = Panel.Drawing();
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    ASSERT_EQ(d.Transitions.Count(), 3);
    ASSERT_EQ(d.Places.Count(), 3);
    const TNetTransition* fill = d.Transitions.FindObject(10001);
    const TNetTransition* heat = d.Transitions.FindObject(10002);
    const TNetTransition* drain = d.Transitions.FindObject(10003);
    ASSERT_TRUE(fill && heat && drain);
    // One layer below the other, each condition in the row between.
    EXPECT_EQ(At(fill), (TPoint{128, 128}));
    EXPECT_EQ(At(PlaceOf(1)), (TPoint{128, 256}));
    EXPECT_EQ(At(heat), (TPoint{128, 384}));
    EXPECT_EQ(At(PlaceOf(3)), (TPoint{128, 512}));
    EXPECT_EQ(At(drain), (TPoint{128, 640}));
    EXPECT_EQ(At(PlaceOf(2)), (TPoint{128, 768}));

    EXPECT_EQ(d.Edges.Count(), 9);
    EXPECT_EQ(Meaning(PlaceOf(1), fill), "N");
    EXPECT_EQ(Meaning(PlaceOf(1), heat), "Y");
    EXPECT_EQ(Meaning(PlaceOf(3), heat), "N");
    EXPECT_EQ(Meaning(PlaceOf(3), drain), "Y");
    EXPECT_EQ(Meaning(PlaceOf(2), drain), "N");
    EXPECT_EQ(Meaning(PlaceOf(2), fill), "Y");
    EXPECT_NE(std::find(Status.begin(), Status.end(), "[Hint] END of Step 6-2"), Status.end());
    // The graph file was stored.
    ASSERT_NE(Panel.GraphFile().File(), nullptr);
    EXPECT_EQ(Panel.GraphFile().File()->ReadString("Main", "NumberOfLines", ""), "9");
}

TEST_F(NetPanelPrapLayoutTest, TheInitialOperationHeadsTheFirstRow) {
    std::string script = Script("prap_three_ops.mtx");
    const std::string header = "[MODUL] 0\nID = 1\n";
    ASSERT_NE(script.find(header), std::string::npos);
    const struct {
        const char* initial;
        std::int32_t head;
    } cases[] = {{"2", 10002}, {"-1", 10001}};
    for (const auto& c : cases) {
        std::string changed = script;
        changed.replace(changed.find(header), header.size(),
                        "[MODUL] 0\nID = " + std::string(c.initial) + "\n");
        LayOut(knPRAP, changed);
        const TNetDrawing& d = Panel.Drawing();
        ASSERT_EQ(d.Transitions.Count(), 3) << c.initial;
        EXPECT_EQ(d.Transitions.GetItem(0)->GetObjNr(), c.head) << c.initial;
        EXPECT_EQ(At(d.Transitions.GetItem(0)), (TPoint{128, 128})) << c.initial;
        // Every operation keeps its own paths: the meanings follow the script.
        const TNetTransition* fill = d.Transitions.FindObject(10001);
        const TNetTransition* heat = d.Transitions.FindObject(10002);
        const TNetTransition* drain = d.Transitions.FindObject(10003);
        EXPECT_EQ(Meaning(PlaceOf(1), fill), "N") << c.initial;
        EXPECT_EQ(Meaning(PlaceOf(1), heat), "Y") << c.initial;
        EXPECT_EQ(Meaning(PlaceOf(3), heat), "N") << c.initial;
        EXPECT_EQ(Meaning(PlaceOf(3), drain), "Y") << c.initial;
        EXPECT_EQ(Meaning(PlaceOf(2), drain), "N") << c.initial;
        EXPECT_EQ(Meaning(PlaceOf(2), fill), "Y") << c.initial;
    }
}

// The initial operation the model's module names is the launch operation of
// the drawing laid out: the net passes the check, also when laid out again
// after its graph file was deleted, and the model's script still holds its
// three operations. A host that allows no change of its model (the online
// display) gets the same drawing and no message.
TEST_F(NetPanelPrapLayoutTest, TheLaidOutNetKeepsItsLaunchOperationAndPassesTheCheck) {
    TScriptedUserInteraction ui;
    LayOut(knPRAP, Script("prap_three_ops.mtx"));
    Interface.SetEnabled(false);
    Panel.Layout().GetPrapData();
    EXPECT_TRUE(ui.Shown().empty()) << ui.LastText();
    EXPECT_EQ(Panel.Drawing().Transitions.FindObject(10001)->GetFieldType(), ft_Initial_Operation);
    Interface.SetEnabled(true);
    LayOut(knPRAP, Script("prap_three_ops.mtx"));
    for (const bool deleted : {false, true}) {
        if (deleted) Panel.DeleteGraphfile();
        const TNetDrawing& d = Panel.Drawing();
        ASSERT_EQ(d.Transitions.Count(), 3) << deleted;
        EXPECT_EQ(d.Transitions.FindObject(10001)->GetFieldType(), ft_Initial_Operation)
            << deleted;
        EXPECT_EQ(d.Transitions.FindObject(10002)->GetFieldType(), ft_Operation) << deleted;
        Status.clear();
        EXPECT_TRUE(Panel.ModelLink().GetGraphIsCorrect()) << deleted;
        EXPECT_NE(std::find(Status.begin(), Status.end(), "[CHECK] Launch Operation No. 1 found."),
                  Status.end())
            << deleted;
        TNetDataFieldGraph reread(knPRAP);
        reread.Assign(Interface.DataFieldGraph()->Lines());
        ASSERT_TRUE(reread.ReadInterface(knPRAP));
        EXPECT_EQ(reread.GetNrofTransition(0), 3) << deleted;
        EXPECT_EQ(reread.GetobjModulByIndx(0)->ID(), 1) << deleted;
    }
}

// Another launch operation chosen on the laid-out net: the next conversion
// writes every operation as an operation, so the script read back still
// holds all three, the module's header naming the new launch operation.
TEST_F(NetPanelPrapLayoutTest, AnotherLaunchOperationKeepsTheModelsOperations) {
    LayOut(knPRAP, Script("prap_three_ops.mtx"));
    TInterField field(*Interface.DataFieldGraph()->GeTInterFieldFromTransition(0, 2));
    Panel.ModelLink().SetObjectAdjective(&field);
    EXPECT_TRUE(Panel.ModelLink().GetGraphIsCorrect());
    TNetDataFieldGraph reread(knPRAP);
    reread.Assign(Interface.DataFieldGraph()->Lines());
    ASSERT_TRUE(reread.ReadInterface(knPRAP));
    EXPECT_EQ(reread.GetNrofTransition(0), 3);
    EXPECT_EQ(reread.GetobjModulByIndx(0)->ID(), 2);
    EXPECT_EQ(Panel.Drawing().Transitions.FindObject(10001)->GetFieldType(), ft_Operation);
}

TEST_F(NetPanelPrapLayoutTest, AConditionTheChainsRejectIsDrawnAgainAsACopy) {
    std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/netmodel/prap_handover.mtx",
                     std::ios::binary);
    LayOut(knPRAP, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    const TPlaceList& places = Panel.Drawing().Places;
    int drawings = 0, copies = 0;
    const TInterField* field = nullptr;
    for (int i = 0; i < places.Count(); ++i) {
        const TNetPlace* place = places.GetItem(i);
        if (place->GetAncestor()->ID() != 2) continue;
        ++drawings;
        copies += place->Instance;
        if (!field) field = place->GetAncestor();
        EXPECT_EQ(place->GetAncestor(), field);
        EXPECT_GT(place->PostObjects.Count(), 0);
    }
    EXPECT_GT(drawings, 1);
    EXPECT_EQ(copies, drawings - 1);
}

TEST_F(NetPanelPrapLayoutTest, MembersOfAClassShareTheConditionOfTheClassHead) {
    // Open and Close exclude each other: one condition decides between them.
    LayOut(knPRAP, Script("prap_class.mtx"));
    TIntListList classes;
    Interface.DataFieldGraph()->GetEquivalencerelations(0, classes);
    ASSERT_EQ(classes.Count(), 1);
    EXPECT_EQ(classes.GetIntegerList(0)->GetOnlyValuesAsString(), "1,2");
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    const TNetDrawing& d = Panel.Drawing();
    ASSERT_EQ(d.Transitions.Count(), 2);
    ASSERT_EQ(d.Places.Count(), 1);
    const TNetPlace* demand = d.Places.GetItem(0);
    EXPECT_EQ(demand->GetAncestor()->ID(), 1);
    for (int i = 0; i < 2; ++i) {
        const TNetTransition* op = d.Transitions.GetItem(i);
        ASSERT_EQ(op->PostObjects.Count(), 1) << i;
        EXPECT_EQ(op->PostObjects.GetItem(0), demand) << i;
    }
    const TNetTransition* open = d.Transitions.FindObject(OperationNumberBase + 1);
    const TNetTransition* close = d.Transitions.FindObject(OperationNumberBase + 2);
    EXPECT_EQ(Meaning(demand, open), "Y");
    EXPECT_EQ(Meaning(demand, close), "N");
}

TEST_F(NetPanelPrapLayoutTest, TheLayoutDistanceAndRasterScaleTheGrid) {
    Panel.View().SetRaster(Raster8);
    Panel.View().SetAutoDistance(12);
    LayOut(knPRAP, Script("prap_three_ops.mtx"));
    // Column 1, row 3 and the rows between closed up.
    EXPECT_EQ(At(Panel.Drawing().Transitions.FindObject(10002)), (TPoint{96, 288}));
    EXPECT_EQ(At(PlaceOf(1)), (TPoint{96, 192}));
}

TEST_F(NetPanelPrapLayoutTest, ChangeKindOfEdgeSwapsYesAndNo) {
    LayOut(knPRAP, Script("prap_three_ops.mtx"));
    const TNetDrawing& d = Panel.Drawing();
    const TNetTransition* heat = d.Transitions.FindObject(10002);
    Panel.Tools().Edits().ChangeKindOfEdge();
    EXPECT_EQ(Meaning(PlaceOf(1), heat), "Y");
    Panel.Tools().EditState.SelectedEdge =
        d.Edges.FindObjectIndex(d.Edges.SearchEdge(PlaceOf(1), heat));
    Panel.Tools().Edits().ChangeKindOfEdge();
    EXPECT_EQ(Meaning(PlaceOf(1), heat), "N");
}

}  // namespace
}  // namespace zelk
