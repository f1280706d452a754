/*
 * Checks how a drawing becomes the text of a graph file and comes back from it, and what a load
 * makes of wrong, absent or extreme entries. StoreData writes header and drawing into the file,
 * GetPlexorFile hands out the text, SetPlexorFile takes a text and reads its header, and
 * RetrieveData builds a new drawing or returns null. The model's callback decides whether the
 * fields made during a load are accepted. The scripted user interaction is handed to no call; it
 * collects the boxes shown while it exists, so tests create it before the load.
 */
#include "neteditor/document/net_graph_file.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/clock.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

std::string Golden(const std::string& name) {
    // Binary mode keeps line ends and single-byte umlauts as they are on disk, since the texts are
    // compared byte for byte. A file that cannot be opened gives an empty string, so the caller
    // checks for that first.
    std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/neteditor/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FileText(const TNetGraphFile& file) {
    TStringList lines;
    file.GetPlexorFile(&lines);
    return lines.Text();
}

// Used through a TFixedClock. Without a fixed time the LastAccess entry would change with each run
// and the stored text could not match the expected one.
const TLocalDateTime StoreTime{2024, 3, 5, 14, 7, 9};

// A net model whose script has module 4, and whose host accepts every change.
class Model {
public:
    Model() {
        // Inserting fields is refused only while RefuseFields is set; other changes are accepted
        // regardless. The callback holds a pointer to this Model, so a copied or moved Model would
        // leave it pointing at the old one.
        Interface.OnDataChange = [this](TNetInterfaceState state, TInterField*, bool& accept) {
            accept = !(RefuseFields && state == piInsert);
        };
        // The module number shows up later in the places of the fields, such as "4:1" and "4:2".
        Interface.DataFieldGraph()->Assign(
            TStringList{"NETKIND = ZUVI-ZEZ", "[MODUL] 4", "[END MODUL] 4"});
    }
    TNetInterface Interface;
    bool RefuseFields = false;
};

class NetGraphFileTest : public ::testing::Test {
protected:
    NetGraphFileTest() { Box.SetLogicalCanvas(&Screen); }

    // Loads the lines as graph file; null when refused.
    std::unique_ptr<TNetDrawing> Load(const std::vector<std::string>& lines,
                                      TKindOfNet& kind) {
        TStringList text;
        for (const std::string& line : lines) text.Add(line);
        // The member keeps the text after the load, so a test can read it back or try RetrieveData
        // a second time.
        File.SetPlexorFile(&text);
        return File.RetrieveData(Box, M.Interface, Settings, kind);
    }
    std::unique_ptr<TNetDrawing> Load(const std::vector<std::string>& lines) {
        TKindOfNet kind = knPRAP;
        return Load(lines, kind);
    }

    // Destroyed after Box, which holds a pointer to it.
    TFixedMetricsCanvas Screen;
    TGraphPaintBox Box;
    Model M;
    TGraphLoadSettings Settings;
    TNetGraphFile File;
};

// --- The PRAP fixture --------------------------------------------------------------------

// Operations "Füllen" (initial, 1) and "Leeren" (2), condition "Tank voll"
// (5) drawn twice, a connector; edges between them with their way points.
class PrapFixture {
public:
    explicit PrapFixture(TGraphPaintBox& box) : Box(box) {
        // The order in which nodes and edges are made decides their order in the stored text, and
        // the test reads them back by index. Adding or swapping one means a new golden file.
        TNetTransition* fill = Operation(1, ft_Initial_Operation, "F\xFCllen", {100, 0});
        fill->SetContents(TStringList{"F\xFCllen", "Ventil auf"});
        TNetTransition* drain = Operation(2, ft_Operation, "Leeren", {250, 130});
        TNetPlace* full = D.Places.CreateNewPlace(box, Field(5, ft_Condition, "Tank voll"), knPRAP,
                                                  nullptr, 2, TNetPlace::GetInitialColors());
        full->SetContents(TStringList{"Tank voll"});
        At(*full, {100, 60});
        // Made from the first place instead of a field of its own, so both drawings stand for
        // condition 5.
        TNetPlace* again = D.Places.CreateNewPlace(box, *full);
        At(*again, {100, 200});
        auto connector = std::make_unique<TNetConnector>(box, TNetConnector::GetInitialColors(), 2,
                                                         nullptr, knPRAP);
        connector->SetObjNr(20001);
        connector->SetObjName("Verbinder 1");
        // No connector 20002 is in this drawing. Text and number of the opponent are stored and
        // read back without it.
        connector->Opponent = "20002";
        connector->OpponentNr = 20002;
        TNetConnector* link = D.Connectors.Add(std::move(connector));
        At(*link, {300, 60});

        Edge(fill, full, false, {{100, 0}, {100, 60}});
        // The "Y" output of the condition, with a corner at (250, 60); the "N" output follows in
        // the next edge.
        Edge(full, drain, true, {{100, 60}, {250, 60}, {250, 130}});
        Edge(full, again, false, {{100, 60}, {100, 200}});
        Edge(again, link, false, {{100, 200}, {300, 200}, {300, 60}});
        D.Edges.CountWidthHight();
    }

    TInterField& Field(std::int32_t id, TFieldTypes type, const std::string& name) {
        TInterField& field = Fields.emplace_back();
        field.SetID(id);
        field.SetFieldType(type);
        field.SetName(name);
        return field;
    }
    static void At(TNetObject& node, TPoint at) {
        node.Position().SetX(at.X);
        node.Position().SetY(at.Y);
    }
    TNetTransition* Operation(std::int32_t id, TFieldTypes type, const std::string& name,
                              TPoint at) {
        TNetTransition* t = D.Transitions.CreateNewTransition(
            Box, Field(id, type, name), knPRAP, nullptr, 2, TNetTransition::GetInitialColors());
        At(*t, at);
        return t;
    }
    // Links the two nodes by hand in both directions, by edge number and by pointer, since adding
    // an edge to the drawing is given no more than the edge itself. The nodes must already be in
    // the drawing.
    void Edge(TNetObject* from, TNetObject* to, bool yes, std::initializer_list<TPoint> points) {
        auto edge = std::make_unique<TNetEdge>(Box, TNetEdge::GetInitialColors(), 2, 4, knPRAP,
                                               nullptr);
        // Numbers run from 1 and are taken from the count before this edge is added.
        edge->SetObjNr(D.Edges.Count() + 1);
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        if (dynamic_cast<TNetPlace*>(from)) edge->SetEdgeProp(yes);
        for (const TPoint& p : points) edge->WayPoints.Add(WayPointText(p.X, p.Y));
        from->PostLines.Add(edge->GetObjNr());
        to->PreLines.Add(edge->GetObjNr());
        from->PostObjects.Add(to);
        to->PreObjects.Add(from);
        // A node with a single output uses slot 0. A condition has two, "N" in slot 0 and "Y" in
        // slot 1: full leads to again through 0 and to drain through 1. A taken slot keeps its
        // first node, so two edges with the same answer would not both be entered.
        if (from->OutputAccess().size() == 1) from->SetOutputAccess(0, to);
        else if (dynamic_cast<TNetPlace*>(from)) from->SetOutputAccess(yes ? 1 : 0, to);
        // Comes last because the move leaves edge empty, and its number is needed above.
        D.Edges.Add(std::move(edge));
    }

    TGraphPaintBox& Box;
    // A deque leaves its elements where they are when it grows at the end; in a vector the
    // references handed to the nodes would go stale. Declared before D, so the fields are
    // destroyed after the nodes that refer to them.
    std::deque<TInterField> Fields;
    TNetDrawing D;
};

void PrapHeader(TNetGraphFile& file) {
    file.Editor = "Meier";
    file.Order = "A-4711";
    file.Project = "Kl\xE4ranlage";
    file.Objects = TStringList{"Becken 1", "Becken 2"};
}

TEST_F(NetGraphFileTest, APrapDrawingIsStoredAsTheGoldenTextAndReadBackUnchanged) {
    const TFixedClock clock(StoreTime);
    const std::string golden = Golden("prap_fixture.prap");
    ASSERT_FALSE(golden.empty());
    {
        // The fixture lives in its own block, so its nodes and fields are gone before the text is
        // read back and cannot help the new drawing.
        PrapFixture fixture(Box);
        PrapHeader(File);
        File.StoreData(fixture.D, knPRAP);
    }
    EXPECT_EQ(File.LastAccess, "2024-03-05 14:07:09");
    EXPECT_EQ(FileText(File), golden);

    // Read into a new drawing and stored again: the same bytes.
    TScriptedUserInteraction ui;
    TNetGraphFile reread;
    TStringList lines;
    lines.SetText(golden);
    reread.SetPlexorFile(&lines);
    EXPECT_EQ(reread.Editor, "Meier");
    EXPECT_EQ(reread.Project, "Kl\xE4ranlage");
    EXPECT_EQ(reread.Objects.Lines(), (std::vector<std::string>{"Becken 1", "Becken 2"}));
    // Starts with the other kind, so that knPRAP below must come from the file.
    TKindOfNet kind = knPetri;
    std::unique_ptr<TNetDrawing> drawing = reread.RetrieveData(Box, M.Interface, Settings, kind);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(kind, knPRAP);
    EXPECT_TRUE(ui.Shown().empty()) << ui.LastText();
    // The clock still stands at the same time, so even LastAccess comes out the same.
    reread.StoreData(*drawing, kind);
    EXPECT_EQ(FileText(reread), golden);

    // The model fields made for the drawing: one per condition, one per
    // operation, placed in module 4 at their entry.
    const TNetPlace* full = drawing->Places.GetItem(0);
    const TNetPlace* again = drawing->Places.GetItem(1);
    // Two places with one condition share a single model field. With the two operations that makes
    // the three fields counted below; the connector has none.
    EXPECT_EQ(full->GetAncestor(), again->GetAncestor());
    EXPECT_EQ(full->GetAncestor()->ID(), 5);
    EXPECT_EQ(full->GetAncestor()->FieldType(), ft_Condition);
    EXPECT_EQ(full->GetAncestor()->Name(), "Tank voll");
    EXPECT_EQ(full->GetAncestor()->CurrentPos(), "4:2");
    const TNetTransition* fill = drawing->Transitions.GetItem(0);
    EXPECT_EQ(fill->GetAncestor()->FieldType(), ft_Initial_Operation);
    EXPECT_EQ(fill->GetAncestor()->CurrentPos(), "4:1");
    EXPECT_EQ(drawing->FieldCount(), 3);
    EXPECT_EQ(drawing->Edges.GetItem(1)->GetPostObject(), drawing->Transitions.GetItem(1));
    EXPECT_EQ(drawing->Connectors.GetItem(0)->OpponentNr, 20002);
}

TEST_F(NetGraphFileTest, APetriFileHasTheNetGraphicProjectAndNoEmptySections) {
    TNetDrawing d;
    auto place = [&](std::int32_t number) {
        auto p = std::make_unique<TNetPlace>(Box, TNetPlace::GetInitialColors(), 20, nullptr,
                                             knPetri);
        p->SetObjNr(number);
        return d.Places.Add(std::move(p));
    };
    TNetPlace* a = place(3);
    TNetPlace* b = place(7);
    TNetTransition* t = d.Transitions.Add(std::make_unique<TNetTransition>(
        Box, TNetTransition::GetInitialColors(), 20, nullptr, knPetri));
    t->SetObjNr(1);
    // These nodes are given by pointer, and the file names them by number, as "3,7".
    t->PreObjects.Add(a);
    t->PreObjects.Add(b);
    File.StoreData(d, knPetri);

    const TMappedIniFile& ini = *File.File();
    TStringList keys;
    ini.ReadSection("Main", keys);
    // The keys keep the order in which they were written, so index 4 is the fifth line of the
    // section.
    EXPECT_EQ(keys.Strings(4), "Project");
    EXPECT_EQ(ini.ReadString("Main", "Project", ""), "Net Graphic");
    EXPECT_EQ(ini.ReadString("Main", "NetKind", ""), "PETRINET");
    // The default comes back because an empty header value writes no key. The counts are
    // different: they are written even when they are 0.
    EXPECT_EQ(ini.ReadString("Main", "Editor", "none"), "none");
    EXPECT_EQ(ini.ReadString("Main", "NumberOfConnectors", ""), "0");
    EXPECT_EQ(ini.ReadString("Main", "NumberOfLines", ""), "0");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Lines(),
              (std::vector<std::string>{"Main", "Positions", "Transitions", "3", "7", "1"}));
    EXPECT_EQ(ini.ReadString("1", "PreObjects", ""), "3,7");
    // The key is there with an empty value; were it absent, the default "none" would come back.
    EXPECT_EQ(ini.ReadString("1", "PostObjects", "none"), "");
    EXPECT_EQ(ini.ReadString("3", "NodeType", "none"), "");
    EXPECT_EQ(ini.ReadString("3", "Ancestor", ""), "-1");
    EXPECT_EQ(File.LastAccess, "");  // set for PRAP nets only
}

// A small PRAP file: a condition and an operation joined by one edge.
std::vector<std::string> SmallFile() {
    // Several tests change this file by looking for a whole line, so a line altered here must be
    // altered there too, or the replacement silently does nothing. "X=100" stands in both nodes
    // and is replaced in both. [K1] has to stay the last section, because one test appends a way
    // point at the end.
    return {"[Main]",      "GUID=815",           "Version=1.1.1.0",  "NetKind=PRAP",
            "NumberOfPositions=1", "NumberOfTransitions=1", "NumberOfLines=1",
            "[Positions]", "Position1=1",        "[Transitions]",    "Transition1=10003",
            "[Lines]",     "Line1=K1",           "[1]",              "Name=Tank voll",
            "X=100",       "Y=50",               "NodeType=CONDITION", "Ancestor=5",
            "PostObjects=10003",                 "[10003]",          "Name=F\xFCllen",
            "X=100",       "Y=150",              "NodeType=OPERATION", "Ancestor=3",
            "PreObjects=1", "[K1]",              "IsInhibit=Y",      "PreLink=1",
            "PostLink=10003", "WayPoints=2",     "WayPoint0=100 50", "WayPoint1=100 150"};
}

TEST_F(NetGraphFileTest, ALoadReadsTheNodesTheirFieldsAndTheirLinks) {
    TScriptedUserInteraction ui;
    TKindOfNet kind = knPetri;
    auto d = Load(SmallFile(), kind);
    ASSERT_TRUE(d);
    EXPECT_EQ(kind, knPRAP);
    ASSERT_EQ(d->Places.Count(), 1);
    ASSERT_EQ(d->Transitions.Count(), 1);
    const TNetPlace* full = d->Places.GetItem(0);
    const TNetTransition* fill = d->Transitions.GetItem(0);
    const TNetEdge* edge = d->Edges.GetItem(0);
    EXPECT_EQ(full->GetObjName(), "Tank voll");
    EXPECT_EQ(full->GetFieldType(), ft_Condition);
    EXPECT_EQ(full->GetObjectSize(), 32);  // raster 16 x object size 2
    EXPECT_EQ(fill->GetAncestor()->ID(), 3);
    EXPECT_EQ(fill->GetAncestor()->Name(), "F\xFCllen");
    EXPECT_EQ(fill->GetObjNr(), 10003);
    // PostObjects=10003 and PreObjects=1 have become pointers to the loaded nodes, each direction
    // from its own key.
    EXPECT_EQ(full->PostObjects.GetItem(0), fill);
    EXPECT_EQ(fill->PreObjects.GetItem(0), full);
    EXPECT_EQ(edge->GetPreObject(), full);
    EXPECT_EQ(edge->GetPostObject(), fill);
    EXPECT_TRUE(edge->IsInhibit);
    EXPECT_EQ(edge->GetContents().Lines(), (std::vector<std::string>{"Y"}));
    EXPECT_EQ(edge->GetArrowSize(), 4);
    EXPECT_TRUE(ui.Shown().empty());
    // The model itself is not touched.
    EXPECT_EQ(M.Interface.DataFieldGraph()->GetNrofTransition(0), 0);
}

TEST_F(NetGraphFileTest, RefusedFilesChangeNothing) {
    struct Case {
        const char* name;
        std::string remove, add;
        bool refuseFields;
    } const cases[] = {
        {"no identifier", "GUID=815", "", false},
        {"another identifier", "GUID=815", "GUID=814", false},
        {"a way point that is no number", "WayPoint1=100 150", "WayPoint1=12 x", false},
        {"an edge number that is no number", "Line1=K1", "Line1=Kx", false},
        {"a model refusing fields", "", "", true},
        // Coordinates beyond the drawing's largest size.
        {"a node at the largest integer", "X=100", "X=2147483647", false},
        {"a node beyond the drawing", "Y=150", "Y=268435457", false},
        {"a text offset beyond the drawing", "NodeType=CONDITION", "Xrel=-268435457", false},
        {"a way point at the smallest integer", "WayPoint1=100 150", "WayPoint1=100 -2147483648",
         false},
    };
    for (const Case& c : cases) {
        TScriptedUserInteraction ui;
        std::vector<std::string> lines = SmallFile();
        // An empty remove leaves the file as it is, for the case in which the model refuses. An
        // empty add turns the line into a blank one.
        for (std::string& line : lines)
            if (!c.remove.empty() && line == c.remove) line = c.add;
        M.RefuseFields = c.refuseFields;
        TKindOfNet kind = knPetri;
        EXPECT_FALSE(Load(lines, kind)) << c.name;
        // Taken after the first refusal, to show that neither reading the text nor a second
        // refused load changes it.
        const std::string held = FileText(File);
        ASSERT_EQ(ui.Shown().size(), 1u) << c.name;
        EXPECT_EQ(ui.Shown()[0].Text, "Failure loading Graphic-Script") << c.name;
        EXPECT_EQ(ui.Shown()[0].Caption, "Refused") << c.name;
        // The caller's kind is written only when a load succeeds.
        EXPECT_EQ(kind, knPetri) << c.name;
        EXPECT_EQ(FileText(File), held) << c.name;
        // Refused again, the same.
        EXPECT_FALSE(File.RetrieveData(Box, M.Interface, Settings, kind)) << c.name;
        EXPECT_EQ(FileText(File), held) << c.name;
    }
    // Fields are accepted again, so the refusal below comes from a file object that was given no
    // text.
    M.RefuseFields = false;
    TNetGraphFile none;
    TKindOfNet kind = knPRAP;
    EXPECT_FALSE(none.RetrieveData(Box, M.Interface, Settings, kind));
}

// Elements take raster x object size as their size, beyond one byte too;
// the old version's shift is half of it.
TEST_F(NetGraphFileTest, ElementsTakeTheWholeElementSize) {
    const struct {
        std::int32_t raster, objectSize, size;
    } cases[] = {{16, 2, 32}, {64, 4, 256}, {64, 5, 320}};
    for (const auto& c : cases) {
        TScriptedUserInteraction ui;
        Settings.Raster = c.raster;
        Settings.ObjectSize = c.objectSize;
        std::vector<std::string> lines = SmallFile();
        // The older version is needed here because its nodes are shifted by half their size on
        // loading. For 64 x 5 = 320 the shift is 160, and X goes from 100 to 260.
        std::replace(lines.begin(), lines.end(), std::string("Version=1.1.1.0"),
                     std::string("Version=1.1.0.0"));
        auto d = Load(lines);
        ASSERT_TRUE(d) << c.size;
        EXPECT_EQ(d->Places.GetItem(0)->GetObjectSize(), c.size);
        EXPECT_EQ(d->Transitions.GetItem(0)->GetObjectSize(), c.size);
        EXPECT_EQ(d->Places.GetItem(0)->Position().X(), 100 + c.size / 2);
        EXPECT_EQ(d->Edges.GetItem(0)->WayPoints.GetWayPointAsString(0),
                  std::to_string(100 + c.size / 2) + " " + std::to_string(50 + c.size / 2));
    }
}

// The drawing's largest size itself is taken.
TEST_F(NetGraphFileTest, CoordinatesAtTheDrawingsLargestSizeAreTaken) {
    TScriptedUserInteraction ui;
    std::vector<std::string> lines = SmallFile();
    for (std::string& line : lines) {
        // Hits both nodes. 268435456 is the largest value taken; 268435457 is refused in the test
        // above.
        if (line == "X=100") line = "X=268435456";
        if (line == "WayPoint1=100 150") line = "WayPoint1=-268435456 268435456";
    }
    auto d = Load(lines);
    ASSERT_TRUE(d);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(d->Places.GetItem(0)->Position().X(), MaxWorldCoordinate);
    // Its extent is measured without overflow.
    const TRect r = d->Edges.GetItem(0)->OwnRect();
    // The margin of 5 is left off on a side below 5, so Left is the way point itself, while Bottom
    // has the margin added.
    EXPECT_EQ(r.Left, -MaxWorldCoordinate);
    EXPECT_EQ(r.Bottom, MaxWorldCoordinate + 5);
}

TEST_F(NetGraphFileTest, CountsReachOnlyAsFarAsTheKeysPresent) {
    TScriptedUserInteraction ui;
    // Counts of 2147483647 must neither be looped through nor reserved; the keys that exist set
    // the end. Line9 is thus found far behind Line1, and Position01 is not taken for Position1.
    auto d = Load({"[Main]", "GUID=815", "NetKind=PRAP", "NumberOfPositions=2",
                   "NumberOfLines=2147483647", "[Positions]", "Position1=1", "Position3=3",
                   "Position4=4", "Position01=9", "[Lines]", "Line1=K1", "Line9=K2", "[1]",
                   "Items=2147483647", "Item0=a", "Item1=b", "PreLines=-5", "PreLine0=7",
                   "[3]", "Items=2", "Item1=only", "[4]", "[9]",
                   "[K1]", "WayPoints=2147483647", "WayPoint0=10 10", "WayPoint1=10 10",
                   "WayPoint2=50 50", "[K2]", "WayPoints=1", "WayPoint0=1 1", "WayPoint1=2 2"});
    ASSERT_TRUE(d);
    // Position2 is missing, Position3 (count + 1) is read, Position4 not.
    ASSERT_EQ(d->Places.Count(), 2);
    EXPECT_EQ(d->Places.GetItem(0)->GetContents().Lines(), (std::vector<std::string>{"a", "b"}));
    // A negative count reads nothing, although PreLine0 is there.
    EXPECT_EQ(d->Places.GetItem(0)->PreLines.Count(), 0);
    EXPECT_EQ(d->Places.GetItem(1)->GetObjNr(), 3);
    // Item0 is absent and leaves no empty line behind.
    EXPECT_EQ(d->Places.GetItem(1)->GetContents().Lines(), (std::vector<std::string>{"only"}));
    ASSERT_EQ(d->Edges.Count(), 2);
    // Two equal first way points are one.
    const TWayPoints& k1 = d->Edges.GetItem(0)->WayPoints;
    ASSERT_EQ(k1.Count(), 2);
    EXPECT_EQ(k1.GetWayPointAsString(1), "50 50");
    // Way points stop at their count: WayPoints=1 reads WayPoint0 and leaves out WayPoint1, while
    // the positions above went one past theirs.
    EXPECT_EQ(d->Edges.GetItem(1)->WayPoints.Count(), 1);
}

TEST_F(NetGraphFileTest, TheOldVersionMovesNodesAndEdgeEndsByHalfAnElement) {
    for (const bool zoomed : {false, true}) {
        TScriptedUserInteraction ui;
        // The shift is in world units, so zoom and scroll offset must not change the results: half
        // of 32 is added either way, which makes 100 into 116.
        Box.Zoom = zoomed ? 2.0 : 1.0;
        Box.CoordX = zoomed ? 37 : 0;
        Box.CoordY = zoomed ? -11 : 0;
        std::vector<std::string> lines = SmallFile();
        for (std::string& line : lines) {
            if (line == "Version=1.1.1.0") line = "Version=1.1.0.0";
            if (line == "WayPoints=2") line = "WayPoints=3";
            if (line == "WayPoint1=100 150") line = "WayPoint1=140 90";
        }
        // Lands in [K1], the last section. With three points the middle one can show that it stays
        // at 140 90 while both ends move along with their nodes.
        lines.push_back("WayPoint2=100 150");
        auto d = Load(lines);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Places.GetItem(0)->Position().X(), 116) << zoomed;
        EXPECT_EQ(d->Places.GetItem(0)->Position().Y(), 66) << zoomed;
        EXPECT_EQ(d->Transitions.GetItem(0)->Position().Y(), 166) << zoomed;
        const TWayPoints& points = d->Edges.GetItem(0)->WayPoints;
        EXPECT_EQ(points.GetWayPointAsString(0), "116 66") << zoomed;
        EXPECT_EQ(points.GetWayPointAsString(1), "140 90") << zoomed;
        EXPECT_EQ(points.GetWayPointAsString(2), "116 166") << zoomed;
    }
}

TEST_F(NetGraphFileTest, EdgeEndsNamingNoNodeAreListedInOneBox) {
    TScriptedUserInteraction ui;
    std::vector<std::string> lines = SmallFile();
    for (std::string& line : lines) {
        if (line == "NumberOfLines=1") line = "NumberOfLines=2";
        if (line == "PreLink=1") line = "PreLink=99";
    }
    // Goes right behind Line1 to stay inside [Lines]; the section [K2] itself can go to the end.
    lines.insert(std::find(lines.begin(), lines.end(), "Line1=K1") + 1, "Line2=K2");
    lines.insert(lines.end(), {"[K2]", "PreLink=10003", "PostLink=77"});
    TStringList text;
    for (const std::string& line : lines) text.Add(line);
    File.SetPlexorFile(&text);
    TKindOfNet kind = knPRAP;
    auto d = File.RetrieveData(Box, M.Interface, Settings, kind);
    ASSERT_TRUE(d);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Text, "Should never be seen\nK1: PreLink=99\nK2: PostLink=77");
    EXPECT_EQ(ui.Shown()[0].Caption, "Error?");
    // An unknown number leaves that end null and the load goes on. The other end of the same edge
    // is still linked, so code that uses a loaded edge has to expect a null end.
    EXPECT_EQ(d->Edges.GetItem(0)->GetPreObject(), nullptr);
    EXPECT_EQ(d->Edges.GetItem(0)->GetPostObject(), d->Transitions.GetItem(0));
    EXPECT_EQ(d->Edges.GetItem(1)->GetPreObject(), d->Transitions.GetItem(0));
    EXPECT_EQ(d->Edges.GetItem(1)->GetPostObject(), nullptr);
}

TEST_F(NetGraphFileTest, TheObjectLinesOfTheHeader) {
    struct Case {
        std::vector<std::string> main;
        std::vector<std::string> objects;
    } const cases[] = {
        {{"ObjectCount=0", "Object=x"}, {"x"}},
        {{"Object=y"}, {"y"}},
        {{}, {""}},
        {{"ObjectCount=2", "Object0=a", "Object1=b", "Object=z"}, {"a", "b"}},
        {{"ObjectCount=2147483647", "Object0=a"}, {"a"}},
    };
    // A count above 0 reads Object0, Object1 and so on as far as they exist, and ignores a plain
    // Object line. With a count of 0 or none at all the plain line is taken, and without that one
    // empty line remains.
    for (const Case& c : cases) {
        TStringList text{"[Main]"};
        for (const std::string& line : c.main) text.Add(line);
        File.SetPlexorFile(&text);
        EXPECT_EQ(File.Objects.Lines(), c.objects) << text.Text();
        EXPECT_EQ(File.Editor, "unnamed");
        EXPECT_EQ(File.Order, "no order");
    }
    // The next store writes what was read.
    TStringList text{"[Main]", "ObjectCount=0", "Object=x"};
    File.SetPlexorFile(&text);
    // The drawing is empty, but the header is written from File.Objects, now in the numbered form:
    // the single line x becomes ObjectCount=1 and Object0=x.
    File.StoreData(TNetDrawing(), knPRAP);
    EXPECT_EQ(File.File()->ReadString("Main", "ObjectCount", ""), "1");
    EXPECT_EQ(File.File()->ReadString("Main", "Object0", ""), "x");
    File.SetPlexorFile(nullptr);  // nothing given: the file stays
    EXPECT_EQ(File.File()->ReadString("Main", "Object0", ""), "x");
}

TEST_F(NetGraphFileTest, TheHeaderAloneIsUpdatedInPlace) {
    const TFixedClock clock(StoreTime);
    TStringList text{"[Main]", "Project=Old", "Editor=Old", "NetKind=PETRINET", "[1]", "Name=A"};
    File.SetPlexorFile(&text);
    PrapHeader(File);
    File.StoreGraphicInformation(knPRAP);
    TStringList lines;
    File.GetPlexorFile(&lines);
    // Keys already in [Main] get their new value where they stand, new ones are added behind them,
    // and the section [1] is left alone.
    EXPECT_EQ(lines.Lines(),
              (std::vector<std::string>{"[Main]", "Project=Kl\xE4ranlage", "Editor=Meier",
                                        "NetKind=PRAP", "LastAccess=2024-03-05 14:07:09",
                                        "Order=A-4711", "ObjectCount=2", "Object0=Becken 1",
                                        "Object1=Becken 2", "", "[1]", "Name=A", ""}));
    TNetGraphFile fresh;
    // A file object without text gets a [Main] section. Its empty header fields write no keys, and
    // a Petri net gets no LastAccess.
    fresh.StoreGraphicInformation(knPetri);
    lines.Clear();
    fresh.GetPlexorFile(&lines);
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"[Main]", "NetKind=PETRINET", ""}));
}

}  // namespace
}  // namespace zelk
