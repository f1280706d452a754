// The Petri-net layout from the net model, the routing of edges, rescaling
// by the layout distance, and loading and storing the drawing through the
// held graph file.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"
#include "shared/clock.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Feeds small model scripts from the test data to a net panel and checks what its layout makes of
// them: node positions on the grid, numbered edges with their way points, and the status lines
// sent on the way. A script becomes a string list, goes into the bound interface's graph and is
// built there; the drawing is then looked up by object number. The storage tests build on the same
// fixture with a PRAP panel and send the drawing through the document's file and back. Data files
// are read in binary mode because stored text is compared byte for byte, line ends included.
std::string DataFile(const std::string& name) {
    std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/neteditor/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TStringList TextLines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

class NetPanelLayoutTest : public NetPanelFixture {
protected:
    NetPanelLayoutTest() {
        ShowInView();
        // Keeps the lines in the order they arrive, so a test can compare the whole sequence or
        // just its first and last line.
        Interface.OnStatusInformation = [this](TGraphFlags, const std::string& text) {
            Status.push_back(text);
        };
    }
    // Binds a Petri panel and reads the script: the model's build lays it out.
    void LayOut(const std::string& script) {
        Panel.SetNetKind(knPetri);
        Panel.SetNetInterface(&Interface);
        Interface.DataFieldGraph()->Assign(TextLines(DataFile(script)));
        // Cleared right before the build, so Status holds what this build reports and nothing from
        // binding the panel.
        Status.clear();
        // A failed ASSERT here leaves only this helper; the calling test runs on and fails at its
        // own checks.
        ASSERT_TRUE(Interface.DataFieldGraph()->ReadDataFieldGraph(flBuild));
    }
    // An unknown number gives (-1, -1), which no test expects, so a missing place shows up as a
    // failed comparison instead of a null access. It also keeps a missing place apart from one
    // that lies at (0, 0).
    TPoint PlaceAt(std::int32_t number) {
        const TNetPlace* p = Panel.Drawing().Places.FindObject(number);
        return p ? TPoint{p->Position().X(), p->Position().Y()} : TPoint{-1, -1};
    }
    TPoint TransitionAt(std::int32_t number) {
        const TNetTransition* t = Panel.Drawing().Transitions.FindObject(number);
        return t ? TPoint{t->Position().X(), t->Position().Y()} : TPoint{-1, -1};
    }

    std::vector<std::string> Status;
};

TEST_F(NetPanelLayoutTest, LayersFromTheStartStep) {
    // Raster 16 x AutoDistance 8: 128 units a column or row.
    LayOut("petri_layers.net");
    const TNetDrawing& d = Panel.Drawing();
    ASSERT_EQ(d.Places.Count(), 3);
    EXPECT_EQ(d.Places.GetItem(0)->GetObjNr(), 1);
    EXPECT_EQ(d.Places.GetItem(0)->GetObjName(), "Start");
    EXPECT_EQ(PlaceAt(1), (TPoint{128, 128}));
    // Both transitions follow the start place, so they share row 2 (2 x 128 = 256) and take
    // columns 1 and 2.
    EXPECT_EQ(TransitionAt(10), (TPoint{128, 256}));
    EXPECT_EQ(TransitionAt(11), (TPoint{256, 256}));
    // Reached over two transitions: two rows below the start place.
    EXPECT_EQ(PlaceAt(2), (TPoint{128, 384}));
    // Never reached: the column after the widest row.
    EXPECT_EQ(PlaceAt(3), (TPoint{384, 128}));

    // Edges are numbered from 1 in list order and carry that number as their name. PreLink and
    // PostLink hold object numbers, not list indices: edge 2 has index 1 and joins transition 10
    // to place 2.
    ASSERT_EQ(d.Edges.Count(), 4);
    const struct {
        std::int32_t from, to;
    } links[] = {{1, 10}, {10, 2}, {1, 11}, {11, 2}};
    for (int i = 0; i < 4; ++i) {
        const TNetEdge* edge = d.Edges.GetItem(i);
        EXPECT_EQ(edge->GetObjNr(), i + 1);
        EXPECT_EQ(edge->GetObjName(), std::to_string(i + 1));
        EXPECT_EQ(edge->PreLink, links[i].from) << i;
        EXPECT_EQ(edge->PostLink, links[i].to) << i;
        EXPECT_EQ(edge->GetPreObject()->GetObjNr(), links[i].from);
    }
    // The line sets of a node hold edge numbers. Edge 1 runs from 1 to 10, so it is in the
    // PostLines of place 1 and the PreLines of transition 10; edge 4 runs from 11 to 2 and enters
    // place 2.
    EXPECT_TRUE(d.Places.FindObject(1)->PostLines.has(1));
    EXPECT_TRUE(d.Transitions.FindObject(10)->PreLines.has(1));
    EXPECT_TRUE(d.Places.FindObject(2)->PreLines.has(4));
}

TEST_F(NetPanelLayoutTest, StoredPositionsAndWayPointsAreKept) {
    LayOut("petri_layers.net");
    TNetDrawing& d = Panel.Drawing();
    d.Places.FindObject(2)->Position().SetX(704);
    d.Places.FindObject(2)->Position().SetY(512);
    d.Places.FindObject(2)->RelTextPosition().SetX(12);
    TNetEdge* edge = d.Edges.GetItem(1);  // 10 -> 2
    // The outer points are the positions of transition 10 and of the moved place 2. The middle
    // one, (640, 300), lies off any computed route, so finding it again later shows that the path
    // was kept and not routed anew.
    edge->WayPoints.Clear();
    for (const char* point : {"128 256", "640 300", "704 512"}) edge->WayPoints.Add(point);
    Panel.StoreData();
    // Place 3 has no stored position any more.
    TStringList lines;
    Panel.Document().GetPlexorFile(&lines);
    // The whole line has to match. Place 3 stays in the model, so the update must still draw it,
    // but has to find a position for it.
    lines.Delete(lines.IndexOf("Position3=3"));
    Panel.Document().SetPlexorFile(&lines);

    Status.clear();
    // The update merges the model with the stored drawing, and its status lines start and end
    // differently from those of a fresh layout.
    Panel.Layout().UpdateStaProData();
    EXPECT_EQ(Status.front(), "START UpdateData");
    EXPECT_EQ(Status.back(), "END Step 6-2");
    EXPECT_EQ(PlaceAt(2), (TPoint{704, 512}));
    EXPECT_EQ(d.Places.FindObject(2)->RelTextPosition().X(), 12);
    EXPECT_EQ(PlaceAt(1), (TPoint{128, 128}));
    // Column 2, row 1, moved right of the largest stored x.
    EXPECT_EQ(PlaceAt(3), (TPoint{256 + 704, 128}));
    ASSERT_EQ(d.Edges.Count(), 4);
    const TNetEdge* kept = d.Edges.GetItem(1);
    ASSERT_EQ(kept->WayPoints.Count(), 3);
    EXPECT_TRUE(kept->WayPoints.GetItem(1)->Equals(640, 300));
}

TEST_F(NetPanelLayoutTest, StatusLinesInOrder) {
    Bind(knPetri, PetriScript);
    Status.clear();
    // Runs the layout once more on the bound model. The vectors are compared whole, so an extra,
    // missing or swapped line fails. Places are reported first, then transitions, then the edges,
    // whose lines name the nodes at both ends.
    Panel.Layout().GetStaProData();
    const std::vector<std::string> expected = {
        "START GetData", "END Step 1-1", "[Hint]: Start-Place exists", "[Hint]: 2 Places created",
        "END Step 2-1", "[Hint]: 2 Places found", "END Step 2-2", "[Hint]: 1 Transitions found",
        "END Step 2-3", "END Step 3-1", "END Step 3-2", "END Step 3-3",
        "[Hint] Create Edge (1) leaving (Start) upwards to (T3)",
        "[Hint] Create Edge (2) leaving (T3) upwards to (Run)", "[Hint]: 2 Edges created",
        "END Step 4-0", "END Step 5-2"};
    EXPECT_EQ(Status, expected);
}

TEST_F(NetPanelLayoutTest, AModelWithoutTransitionsGivesOnlyPlaces) {
    LayOut("petri_places_only.net");
    const TNetDrawing& d = Panel.Drawing();
    ASSERT_EQ(d.Places.Count(), 2);
    EXPECT_EQ(d.Transitions.Count(), 0);
    EXPECT_EQ(d.Edges.Count(), 0);
    // Without transitions no rows are worked out: the start place stays at (0, 0) instead of going
    // to (128, 128) as in the layered net.
    EXPECT_EQ(PlaceAt(1), (TPoint{0, 0}));
    // The layout ends after the places.
    const auto has = [&](const char* line) {
        return std::find(Status.begin(), Status.end(), line) != Status.end();
    };
    EXPECT_TRUE(has("END Step 2-1"));
    EXPECT_FALSE(has("END Step 2-2"));
}

TEST_F(NetPanelLayoutTest, RoutesByTheEdgeConstraints) {
    Panel.SetNetKind(knPetri);
    // Raster 16, object size 2: a = 32, h = 16.
    TNetPlace* upper = At(AddPlace(1), 128, 128);
    TNetTransition* lower = At(AddTransition(2), 384, 384);
    const auto route = [&](TNetObject& from, TNetObject& to, TEdgeConstraints constraints) {
        // PathFinder takes no constraints as an argument, so they have to be set in the view
        // before the call.
        Panel.View().SetEdgeConstraints(constraints);
        // A fresh edge for each case, never added to the drawing, so no way points carry over from
        // the case before.
        TNetEdge edge(Panel.PaintBox(), Panel.View().Colors().EdgeColors(), 32, 4, knPetri, nullptr);
        Panel.Layout().PathFinder(from, to, edge);
        std::vector<TPoint> points;
        for (int i = 0; i < edge.WayPoints.Count(); ++i)
            points.push_back({edge.WayPoints.GetItem(i)->X(), edge.WayPoints.GetItem(i)->Y()});
        return points;
    };
    using P = std::vector<TPoint>;
    // For the full upward route the point below S is (384 + 16, 384 + 48) = (400, 432) and the one
    // above T is (128 + 16, 128 - 32) = (144, 96). The middle column lies halfway between them:
    // (400 + 144) / 2 = 272. The easy route leaves out the points next to S and T; the downIn
    // route goes from the middle column at y = 432 straight to T.
    const struct {
        const char* name;
        TNetObject* from;
        TNetObject* to;
        TEdgeConstraints constraints;
        P points;
    } cases[] = {
        {"downwards", upper, lower, {}, P{{128, 128}, {384, 384}}},
        {"direct upwards", lower, upper, {ec_direct}, P{{384, 384}, {128, 128}}},
        // S, below S, two in the middle column, above T, T.
        {"upwards", lower, upper, {},
         P{{384, 384}, {400, 432}, {272, 432}, {272, 96}, {144, 96}, {128, 128}}},
        {"easy", lower, upper, {ec_easy}, P{{384, 384}, {272, 432}, {272, 96}, {128, 128}}},
        {"down in", lower, upper, {ec_downIn},
         P{{384, 384}, {400, 432}, {272, 432}, {128, 128}}},
    };
    for (const auto& c : cases) EXPECT_EQ(route(*c.from, *c.to, c.constraints), c.points) << c.name;
}

TEST_F(NetPanelLayoutTest, TheLayoutDistanceRescalesAndRebuildsTheEdges) {
    Panel.SetNetKind(knPetri);
    // Set while the drawing is still empty, so the nodes added next keep their coordinates. They
    // then count in units of 16 x 12 = 192.
    Panel.View().SetAutoDistance(12);
    TNetPlace* place = At(AddPlace(1), 400, 200);
    TNetTransition* t = At(AddTransition(2), 600, 600);
    Link(place, t, 7, {"900 900"});
    // Turns each coordinate into whole old units and multiplies by the new unit of 16 x 8 = 128.
    // The remainder is dropped: 200 div 192 = 1 gives 128, 600 div 192 = 3 gives 384.
    Panel.View().SetAutoDistance(8);
    // (400 div 192) x 128.
    EXPECT_EQ(place->Position().X(), 256);
    EXPECT_EQ(place->Position().Y(), 128);
    EXPECT_EQ(t->Position().X(), 384);
    ASSERT_EQ(Panel.Drawing().Edges.Count(), 1);
    const TNetEdge* edge = Panel.Drawing().Edges.GetItem(0);
    // The old edge 7 is replaced by a newly numbered one. Its way point (900, 900) is gone, and
    // since the transition lies below the place the new route is just the two ends. The nodes'
    // line sets must follow, or they would name an edge that no longer exists.
    EXPECT_EQ(edge->GetObjNr(), 1);
    EXPECT_EQ(edge->WayPoints.Count(), 2);
    EXPECT_TRUE(edge->WayPoints.GetItem(0)->Equals(256, 128));
    EXPECT_TRUE(place->PostLines.has(1));
    EXPECT_FALSE(place->PostLines.has(7));
    EXPECT_TRUE(t->PreLines.has(1));
    EXPECT_EQ(Panel.View().AutoDistance(), 8);
}

// --- Loading and storing ---------------------------------------------------------------

// A net laid out from its model, stored, loaded again and stored again gives
// the same file byte for byte: each node keeps its own field (no box about
// field types), a PRAP net its launch operation.
TEST_F(NetPanelLayoutTest, ALaidOutNetIsStoredReloadedAndStoredAgainUnchanged) {
    const TFixedClock clock({2024, 3, 5, 14, 7, 9});
    const struct {
        TKindOfNet kind;
        const char* script;
        std::vector<std::string> nodeTypes;
    } nets[] = {
        {knPetri, "petri_layers.net", {"START", "STEP", "STEP", "STEP", "STEP"}},
        {knPRAP, "prap_three_ops.mtx",
         {"CONDITION", "CONDITION", "CONDITION", "INITIAL_OPERATION", "OPERATION", "OPERATION"}},
    };
    for (const auto& net : nets) {
        Panel.SetNetKind(net.kind);
        Panel.SetNetInterface(&Interface);
        Interface.DataFieldGraph()->Assign(TextLines(DataFile(net.script)));
        ASSERT_TRUE(Interface.DataFieldGraph()->ReadDataFieldGraph(flBuild));
        Panel.StoreData();
        TStringList first;
        Panel.Document().GetPlexorFile(&first);
        // Handing the stored lines back before RetrieveData makes the second drawing come from the
        // file and not from the model build.
        Panel.Document().SetPlexorFile(&first);
        Panel.RetrieveData();
        EXPECT_TRUE(Boxes.Shown().empty()) << net.script << ": " << Boxes.LastText();
        Panel.StoreData();
        TStringList second;
        Panel.Document().GetPlexorFile(&second);
        EXPECT_EQ(second.Text(), first.Text()) << net.script;
        std::vector<std::string> nodeTypes;
        // Collects the node types in file order; the prefix "NodeType=" is 9 characters long, so
        // substr(9) leaves the value.
        for (const std::string& line : second.Lines())
            if (line.rfind("NodeType=", 0) == 0) nodeTypes.push_back(line.substr(9));
        EXPECT_EQ(nodeTypes, net.nodeTypes) << net.script;
    }
    // The PRAP net reloaded still passes the check.
    EXPECT_TRUE(Panel.ModelLink().GetGraphIsCorrect());
}

// Starts from a PRAP panel whose script has a module header but no operations. The script is only
// assigned, not built: loading a drawing fills it, and the tests compare what comes out.
class NetPanelStorageTest : public NetPanelLayoutTest {
protected:
    NetPanelStorageTest() {
        Panel.SetNetKind(knPRAP);
        Panel.SetNetInterface(&Interface);
        Interface.DataFieldGraph()->Assign(
            TStringList{"NETKIND = ZUVI-ZEZ", "[MODUL] 4", "[END MODUL] 4"});
    }
    std::string Stored() {
        // The drawing has to be written to the document first, or the text would show the state of
        // the last store.
        Panel.StoreData();
        TStringList lines;
        Panel.Document().GetPlexorFile(&lines);
        return lines.Text();
    }
};

// Loads a reference file, stores it, then loads its own output and stores again. Both the file and
// the script derived from the drawing must stay the same; the fixed clock is needed because the
// script carries a time stamp.
TEST_F(NetPanelStorageTest, LoadStoreLoadKeepsTheFileAndTheScript) {
    const TFixedClock clock({2024, 3, 5, 14, 7, 9});
    const std::string golden = DataFile("prap_fixture.prap");
    TStringList lines = TextLines(golden);
    Panel.Document().SetPlexorFile(&lines);
    Panel.RetrieveData();
    EXPECT_TRUE(Boxes.Shown().empty()) << Boxes.LastText();
    EXPECT_EQ(Panel.Drawing().Places.Count(), 2);
    EXPECT_EQ(Panel.Drawing().Edges.Count(), 4);
    const std::string script = Interface.DataFieldGraph()->Lines().Text();
    // The script is stamped by the process's clock, fixed here.
    EXPECT_NE(script.find("TIME STAMP = 05.03.24 14:07:09\r\n"), std::string::npos) << script;
    const std::string first = Stored();
    EXPECT_EQ(first, golden);

    TStringList again = TextLines(first);
    Panel.Document().SetPlexorFile(&again);
    Panel.RetrieveData();
    EXPECT_EQ(Stored(), golden);
    EXPECT_EQ(Interface.DataFieldGraph()->Lines().Text(), script);
    // The script the drawing gave reads back with both operations, the
    // launch operation named by the module's header.
    TNetDataFieldGraph reread(knPRAP);
    reread.Assign(Interface.DataFieldGraph()->Lines());
    ASSERT_TRUE(reread.ReadInterface(knPRAP));
    ASSERT_EQ(reread.GetNrofTransition(0), 2);
    EXPECT_EQ(reread.GetobjModulByIndx(0)->ID(),
              Panel.Drawing().Transitions.GetItem(0)->GetAncestor()->ID());
}

TEST_F(NetPanelStorageTest, ARefusedFileChangesNothing) {
    TStringList lines = TextLines(DataFile("prap_fixture.prap"));
    Panel.Document().SetPlexorFile(&lines);
    Panel.RetrieveData();
    const std::string script = Interface.DataFieldGraph()->Lines().Text();
    // Kept as a pointer: finding the same object afterwards shows that the drawing was not cleared
    // and rebuilt with equal content.
    const TNetPlace* place = Panel.Drawing().Places.GetItem(0);

    TStringList other = TextLines(DataFile("prap_fixture.prap"));
    // The GUID value is the one thing that differs from the file already loaded, so the refusal
    // rests on it alone.
    other.SetValues("GUID", "816");
    Panel.Document().SetPlexorFile(&other);
    Panel.RetrieveData();
    EXPECT_EQ(Boxes.LastText(), "Failure loading Graphic-Script");
    EXPECT_EQ(Panel.Drawing().Places.GetItem(0), place);
    EXPECT_EQ(Panel.Drawing().Edges.Count(), 4);
    EXPECT_EQ(Interface.DataFieldGraph()->Lines().Text(), script);
}

}  // namespace
}  // namespace zelk
