// The net panel's mouse without a window: the edit modes and their
// cursors, what the resting pointer announces, selecting by click and by
// mask, dragging nodes (with their edge ends) and text fields, the menus of
// the right button and the double click.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"
#include "shared/mapped_ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Plays mouse events into the panel's tools and checks what they leave behind in the edit state,
// status panels, hint, node positions and the menus recorded by the view. A gesture is a move, a
// press, further moves and a release; the move comes first because it detects what lies under the
// pointer, and the press acts on that mode. After the release the mode has to be back at the arrow
// and no feedback may stay on the paint box. The first test skips the events and sets modes
// directly.
class NetPanelMouseTest : public NetPanelFixture {
protected:
    NetPanelMouseTest() { ShowInView(); }

    void Move(std::int32_t x, std::int32_t y) { Panel.Tools().DoOnMouseMove({}, x, y); }
    void Down(std::int32_t x, std::int32_t y, TMouseButton button = mbLeft) {
        Panel.Tools().DoOnMouseDown(button, {}, x, y);
    }
    void Up(std::int32_t x, std::int32_t y, TMouseButton button = mbLeft) {
        Panel.Tools().DoOnMouseUp(button, {}, x, y);
    }
    // The pointer comes to rest, presses, moves in two steps and lets go.
    void Drag(TPoint from, TPoint to) {
        Move(from.X, from.Y);
        Down(from.X, from.Y);
        // The halfway stop makes the feedback be drawn, taken away and drawn again before the
        // release, as in a real drag.
        Move((from.X + to.X) / 2, (from.Y + to.Y) / 2);
        Move(to.X, to.Y);
        Up(to.X, to.Y);
    }
    void RightClick(std::int32_t x, std::int32_t y) {
        Move(x, y);
        Down(x, y, mbRight);
        Up(x, y, mbRight);
    }
    std::string Status(int index) const { return Panel.StatusPanel(index).Text; }
    // Tells whether the panel still has an overlay on the paint box, such as a selection rectangle
    // or a move box.
    bool FeedbackLeft() const { return Panel.PaintBox().HasOverlay(&Panel); }
    static TPoint Where(const TNetObject* node) {
        return {node->Position().X(), node->Position().Y()};
    }
    // Index 0 is the end at the node the edge leaves, the last index the end at the node it
    // enters; way points given to Link lie between them.
    static TPoint Point(const TNetEdge* edge, int index) {
        return {edge->WayPoints.GetItem(index)->X(), edge->WayPoints.GetItem(index)->Y()};
    }
};

TEST_F(NetPanelMouseTest, ModesSetTheirCursorsAndDrawingToolsAreRefusedOverElements) {
    // Each row holds the selected tool, the mode before the call, the mode asked for, then the
    // mode and cursor expected and whether a graph change is announced. For example, with the
    // place tool a request for esTransitionDetect leaves esPlace and shows crNoDrop. The edge
    // start tool keeps its own cursor over a place, since an edge may begin there.
    const struct {
        TEditSelection tool, from, requested, mode;
        TPanelCursor cursor;
        bool changed;
    } cases[] = {
        {esNothing, esArrow, esPlace, esPlace, crPlaceCursor, false},
        {esNothing, esArrow, esTransition, esTransition, crTransitionCursor, false},
        {esNothing, esArrow, esConnector, esConnector, crConnectorCursor, false},
        {esNothing, esArrow, esMask, esMask, crCross, false},
        {esNothing, esArrow, esMultiSelect, esMultiSelect, crSizeAll, false},
        {esNothing, esArrow, esEdgeStart, esEdgeStart, crStartCursor, true},
        {esNothing, esArrow, esObjectMove, esObjectMove, crSizeAll, true},
        {esNothing, esArrow, esTextFieldMove, esTextFieldMove, crSizeAll, true},
        {esNothing, esArrow, esMoveNode, esMoveNode, crNodeMoveCursor, true},
        {esNothing, esArrow, esPlaceDetect, esPlaceDetect, crDrag, false},
        {esNothing, esArrow, esTextFieldDetect, esTextFieldDetect, crUpArrow, false},
        {esNothing, esArrow, esEdgeDetect, esEdgeDetect, crHandPoint, false},
        {esNothing, esArrow, esArrow, esArrow, crDefault, false},
        // A drawing tool refuses to drop onto an element and stays the mode.
        {esPlace, esArrow, esTransitionDetect, esPlace, crNoDrop, false},
        {esConnector, esArrow, esEdgeDetect, esConnector, crNoDrop, false},
        {esEdgeStart, esArrow, esPlaceDetect, esEdgeStart, crStartCursor, false},
        // Leaving the elements returns to the tool.
        {esTransition, esPlaceDetect, esNothing, esTransition, crTransitionCursor, false},
        {esNothing, esArrow, esChecked, esNothing, crSizeAll, false},
        // While an edge is drawn only Close and the end move are taken.
        {esNothing, esEdgeContinue, esPlaceDetect, esEdgeContinue, crSizeAll, false},
        {esNothing, esEdgeContinue, esArrow, esEdgeContinue, crSizeAll, false},
        {esNothing, esEdgeContinue, esClose, esClose, crDefault, false},
    };
    int changes = 0;
    Panel.OnGraphIsChanged = [&](void* sender) {
        EXPECT_EQ(sender, &Panel);
        ++changes;
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.tool) + "/" + std::to_string(c.from) + "/" +
                                 std::to_string(c.requested);
        Panel.Tools().EditState.ToolMode = c.tool;
        // The size-all cursor, which the cases that leave the cursor keep.
        Panel.Tools().SetBS_Mode(esMultiSelect);
        // Written straight into the state, because going through SetBS_Mode would change the
        // cursor just prepared. The counter is reset after this, so that only the requested switch
        // counts.
        Panel.Tools().EditState.Mode = c.from;
        changes = 0;
        Panel.Tools().SetBS_Mode(c.requested);
        EXPECT_EQ(Panel.Tools().GetBS_Mode(), c.mode) << name;
        EXPECT_EQ(Panel.Tools().Cursor(), c.cursor) << name;
        // The cursor kept by the tools and the one shown by the host view must agree.
        EXPECT_EQ(View.Cursor, c.cursor) << name;
        // Checks that a change is announced at all, not how often.
        EXPECT_EQ(changes > 0, c.changed) << name;
    }
}

TEST_F(NetPanelMouseTest, TheRestingPointerAnnouncesWhatItRestsOn) {
    Bind(knPRAP, PrapScript);
    TNetDataFieldGraph& model = *Interface.DataFieldGraph();
    // Carries field 2 of the model's first module, which is why its status reads 7-2: object
    // number, then field number. Place 8 below gets no field and shows its object number alone.
    TNetPlace* place = At(AddPlace(7, model.GeTInterFieldFromSteps(0, 2)), 100, 100, "Tank");
    TNetTransition* operation = At(AddTransition(10001), 300, 100, "Fill");
    At(AddConnector(20001), 100, 300, "C1");
    At(AddPlace(8), 20, 400, "Edge");
    // Runs level from (100, 100) to (300, 100), so the point (200, 100) in the table lies on the
    // edge and away from both nodes.
    Link(place, operation, 5);
    std::vector<std::string> asked;
    Panel.OnHintInformation = [&](TInterField* field, TPoint position, TGraphicNodeType kind,
                                  std::string& text) {
        // Uses the field without a null check, which holds because the host is asked only about
        // nodes that have one. The list compared below shows two calls, for the condition and the
        // operation, and none for the connector, the edge or place 8.
        asked.push_back(field->Name());
        EXPECT_EQ(position, View.Origin);
        // The host's text goes below a heading chosen by the panel. An empty answer, as for the
        // operation, is replaced by the line "No Variable Name".
        text = kind == gntCondition ? "Tank voll" : "";
    };
    const struct {
        const char* name;
        std::int32_t x, y;
        const char* status;
        TEditSelection mode;
        std::int32_t tag;
        const char* hint;
    } cases[] = {
        {"a condition: number and field", 100, 100, "Name: Tank(7-2)", esPlaceDetect, 1,
         "----- Process Variable -----\n\rTank voll"},
        {"an operation: its number less 10000", 300, 100, "Name: Fill(1)", esTransitionDetect,
         OperationEntryTag, "++ Marked Operation Variables ++\n\r      No Variable Name"},
        {"a connector", 100, 300, "Name: C1(20001)", esConnectorDetect, OperationEntryTag, ""},
        {"an edge", 200, 100, "Name: Line5(5)", esEdgeDetect, OperationEntryTag, ""},
        {"nothing", 500, 500, "Name: ", esNothing, 0, ""},
        // Near the paint area's edge nothing is taken up.
        {"a place at the left edge", 4, 400, "Name: Edge(8)", esNothing, 1, ""},
    };
    // The order of the rows matters: the checks after the loop look at what the last one, place 8,
    // has left behind.
    for (const auto& c : cases) {
        Move(c.x, c.y);
        EXPECT_EQ(Status(spName), c.status) << c.name;
        EXPECT_EQ(Panel.Tools().GetBS_Mode(), c.mode) << c.name;
        EXPECT_EQ(Panel.Tools().EditState.PointerTag, c.tag) << c.name;
        EXPECT_EQ(Panel.Hint(), c.hint) << c.name;
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"PV Nr. 2", "Op Nr. 10001"}));
    // A list index, not an object number: place 8 was added second. PointerTag is something else,
    // as it is 1 for both places. Resting on a place also resets the last transition to -1.
    EXPECT_EQ(Panel.Tools().EditState.LastPlace, 1);
    EXPECT_EQ(Panel.Tools().EditState.LastTransition, -1);

    // The coordinates are world units.
    Panel.PaintBox().CoordX = 64;
    Move(10, 20);
    EXPECT_EQ(Status(spX), "X:74");
    EXPECT_EQ(Status(spY), "Y:20");
}

TEST_F(NetPanelMouseTest, AClickSelectsAndAMaskSelectsWhatItHolds) {
    Panel.SetNetKind(knPetri);
    TNetPlace* a = At(AddPlace(1), 100, 100);
    TNetPlace* b = At(AddPlace(2), 200, 100);
    TNetTransition* c = At(AddTransition(3), 400, 304);

    // A rubber rectangle around the first two.
    Drag({50, 50}, {250, 150});
    EXPECT_TRUE(a->GetSelected());
    EXPECT_TRUE(b->GetSelected());
    EXPECT_FALSE(c->GetSelected());
    EXPECT_EQ(Status(spSelection), "2");
    EXPECT_EQ(Panel.Tools().EditState.SelectionCount, 2);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esArrow);
    EXPECT_FALSE(FeedbackLeft());

    // A click beside them takes the selection away; one on an element
    // selects it alone and would move it.
    Move(600, 500);
    Down(600, 500);
    // Checked between press and release: the selection goes at the press, which also begins a new
    // mask.
    EXPECT_FALSE(a->GetSelected());
    EXPECT_EQ(Status(spSelection), "0");
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esMask);
    Up(600, 500);
    Move(400, 304);
    Down(400, 304);
    EXPECT_TRUE(c->GetSelected());
    EXPECT_EQ(Status(spSelection), "1");
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esObjectMove);
    Up(400, 304);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esArrow);
    // A press and release without movement must not shift the node. Its position is already on the
    // raster (400 = 25 x 16, 304 = 19 x 16), so snapping has no effect either.
    EXPECT_EQ(Where(c), (TPoint{400, 304}));
    EXPECT_FALSE(FeedbackLeft());
}

TEST_F(NetPanelMouseTest, ADraggedNodeLandsOnTheRasterWithItsEdgeEnds) {
    Panel.SetNetKind(knPetri);
    TNetPlace* a = At(AddPlace(1), 96, 96);
    TNetTransition* b = At(AddTransition(2), 304, 96);
    TNetEdge* edge = Link(a, b, 1, {"200 40"});

    // Grabbed 4 pixels off its centre; the centre lands at (161, 199),
    // snapped to the nearest raster corner.
    Drag({100, 100}, {165, 203});
    EXPECT_EQ(Where(a), (TPoint{160, 192}));
    // Only the end at the moved node follows. The way point and the end at the other node keep
    // their places.
    EXPECT_EQ(Point(edge, 0), (TPoint{160, 192}));
    EXPECT_EQ(Point(edge, 1), (TPoint{200, 40}));
    EXPECT_EQ(Point(edge, 2), (TPoint{304, 96}));
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esArrow);
    EXPECT_FALSE(FeedbackLeft());

    // The graph file stores raster multiples.
    Panel.GraphFile().StoreData(Panel.Drawing(), knPetri);
    const TMappedIniFile& file = *Panel.GraphFile().File();
    EXPECT_EQ(file.ReadString("1", "X", ""), "160");
    EXPECT_EQ(file.ReadString("1", "Y", ""), "192");

    // Onto the other node it does not go: it stays where it was.
    Drag({160, 192}, {304, 96});
    EXPECT_EQ(Where(a), (TPoint{160, 192}));
    EXPECT_EQ(Where(b), (TPoint{304, 96}));

    // Without the raster it goes where it is dropped.
    Panel.View().SetFitOnGrid(false);
    // Grabbed exactly at the centre, so there is no offset to take off; neither 171 nor 205 is a
    // multiple of 16.
    Drag({160, 192}, {171, 205});
    EXPECT_EQ(Where(a), (TPoint{171, 205}));
}

TEST_F(NetPanelMouseTest, ASelectionMovesTogetherWithTheEdgesBetweenItsNodes) {
    Panel.SetNetKind(knPetri);
    TNetPlace* a = At(AddPlace(1), 96, 96);
    TNetTransition* b = At(AddTransition(2), 192, 96);
    TNetPlace* c = At(AddPlace(3), 400, 400);
    TNetEdge* inside = Link(a, b, 1, {"144 48"});
    TNetEdge* leaving = Link(b, c, 2);
    // The mask takes in a and b and leaves out c, so one edge lies inside the selection and the
    // other leaves it.
    Drag({50, 50}, {250, 150});
    ASSERT_EQ(Panel.Tools().EditState.SelectionCount, 2);

    // A press on a selected node moves the whole selection; the offset from
    // the press (100, 100) to the release (133, 131) snaps to (32, 32).
    Move(100, 100);
    Down(100, 100);
    // Pressing on a node that belongs to a larger selection keeps that selection, while a press on
    // an unselected node selects it alone and gives esObjectMove.
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esMultiSelect);
    Move(120, 120);
    Move(133, 131);
    Up(133, 131);
    // The offset is (33, 31) and is snapped once for the whole group to (32, 32), so the distances
    // between the nodes do not change.
    EXPECT_EQ(Where(a), (TPoint{128, 128}));
    EXPECT_EQ(Where(b), (TPoint{224, 128}));
    EXPECT_EQ(Where(c), (TPoint{400, 400}));
    EXPECT_EQ(Point(inside, 0), (TPoint{128, 128}));
    // Both ends of this edge move, so its way point moves too: (144 + 32, 48 + 32) = (176, 80).
    EXPECT_EQ(Point(inside, 1), (TPoint{176, 80}));
    EXPECT_EQ(Point(inside, 2), (TPoint{224, 128}));
    // Only one end belongs to the selection: the end at b follows, the end at c stays.
    EXPECT_EQ(Point(leaving, 0), (TPoint{224, 128}));
    EXPECT_EQ(Point(leaving, 1), (TPoint{400, 400}));
    EXPECT_TRUE(a->GetSelected());
    EXPECT_FALSE(FeedbackLeft());
}

TEST_F(NetPanelMouseTest, ATextFieldMovesWithItsBox) {
    Panel.SetNetKind(knPRAP);
    TNetConnector* connector = At(AddConnector(20001), 100, 300, "C1");
    // The text position is relative to the node, so the field lies at (100 + 200, 300 + 0) = (300,
    // 300) and the pointer at (302, 302) rests on it.
    connector->RelTextPosition().SetX(200);
    connector->RelTextPosition().SetY(0);
    Move(302, 302);
    ASSERT_EQ(Panel.Tools().GetBS_Mode(), esTextFieldDetect);
    Down(302, 302);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esTextFieldMove);
    // The move box is there from the press on, before the first movement.
    EXPECT_TRUE(Panel.Tools().EditState.MoveBoxDrawn);
    Move(312, 306);
    Move(322, 312);
    Up(322, 312);
    // The pointer went 20 to the right and 10 down, and the offset grows by just that, without
    // snapping to the raster. The connector itself stays.
    EXPECT_EQ(connector->RelTextPosition().X(), 220);
    EXPECT_EQ(connector->RelTextPosition().Y(), 10);
    EXPECT_EQ(Where(connector), (TPoint{100, 300}));
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esArrow);
    EXPECT_FALSE(FeedbackLeft());
}

TEST_F(NetPanelMouseTest, TheRightButtonAsksTheHostBeforeItsMenus) {
    Bind(knPRAP, PrapScript);
    TNetDataFieldGraph& model = *Interface.DataFieldGraph();
    TNetPlace* place = At(AddPlace(7, model.GeTInterFieldFromSteps(0, 2)), 100, 100, "Tank");
    TNetTransition* operation = At(AddTransition(10001), 300, 100, "Fill");
    TNetConnector* connector = At(AddConnector(20001), 100, 300, "C1");
    connector->Opponent = "C2";
    connector->OpponentNr = 20002;
    // The edge goes up at x = 200 and across at y = 60. So (200, 60) is one of its way points,
    // while (250, 60) lies between two of them.
    Link(place, operation, 5, {"200 100", "200 60", "300 60"});

    // Without a host the object menu shows at once, its connector items off.
    RightClick(500, 500);
    ASSERT_EQ(View.MenuNames(), std::vector<std::string>{"PopUpMenu3"});
    EXPECT_FALSE(View.Menus[0].Find("Link Connectors")->Enabled);
    EXPECT_FALSE(View.Menus[0].Find("Unlink Connectors")->Enabled);
    // Menus open in screen coordinates: the view's origin (1000, 500) plus the click at (500,
    // 500).
    EXPECT_EQ(View.MenuPositions[0], (TPoint{1500, 1000}));

    struct TAsked {
        std::string field;
        TPoint position;
        TGraphicTypes types;
        bool forced;
    };
    std::vector<TAsked> asked;
    // Captured by reference, so setting it to false further down changes the host's answer without
    // a new handler.
    bool accept = true;
    Panel.OnRightButtonDown = [&](TInterField* field, TPoint position, TGraphicTypes types,
                                  bool& accepted, bool forced) {
        // The field is null for a click that is not on a node with a field, such as the connector,
        // and is recorded as an empty name.
        asked.push_back({field ? field->Name() : "", position, types, forced});
        accepted = accept;
    };
    View.Menus.clear();
    RightClick(500, 500);
    EXPECT_EQ(View.MenuNames(), std::vector<std::string>{"PopUpMenu1"});
    EXPECT_FALSE(Panel.Editorfenster1()->Checked);

    // An edge: its way point decides between deleting and inserting one.
    View.Menus.clear();
    RightClick(200, 60);
    RightClick(250, 60);
    ASSERT_EQ(View.MenuNames(), (std::vector<std::string>{"PopUpMenu2", "PopUpMenu2"}));
    EXPECT_TRUE(View.Menus[0].Find("Delete Node")->Enabled);
    EXPECT_FALSE(View.Menus[0].Find("Insert Node")->Enabled);
    EXPECT_FALSE(View.Menus[1].Find("Delete Node")->Enabled);
    EXPECT_TRUE(View.Menus[1].Find("Insert Node")->Enabled);
    EXPECT_EQ(Panel.Tools().EditState.ChosenEdge, 0);

    // Nodes: the host is asked with their field; the panel shows no menu.
    View.Menus.clear();
    asked.clear();
    RightClick(100, 100);
    RightClick(300, 100);
    RightClick(100, 300);
    // For nodes the panel leaves the menu to the host, even though this host accepts.
    EXPECT_TRUE(View.Menus.empty());
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].field, "PV Nr. 2");
    EXPECT_EQ(asked[0].position, (TPoint{1100, 600}));
    EXPECT_TRUE(asked[0].types == TGraphicTypes{gntStep});
    EXPECT_EQ(asked[1].field, "Op Nr. 10001");
    EXPECT_TRUE(asked[1].types == TGraphicTypes{gntTransition});
    EXPECT_EQ(asked[2].field, "");
    EXPECT_TRUE(asked[2].types == TGraphicTypes{gntConnector});
    EXPECT_FALSE(asked[2].forced);
    // The later right clicks on other nodes did not take this selection away, unlike a left press
    // on an unselected node.
    EXPECT_TRUE(place->GetSelected());
    EXPECT_TRUE(connector->GetSelected());
    EXPECT_EQ(Panel.Tools().EditState.LastConnector, 0);
    EXPECT_EQ(Panel.Tools().EditState.LastPlace, -1);
    // A connector with a partner can be unlinked, not linked.
    EXPECT_TRUE(Panel.PopUpMenu3.Find("Unlink Connectors")->Enabled);
    EXPECT_FALSE(Panel.PopUpMenu3.Find("Link Connectors")->Enabled);

    // A host that refuses gets no background menu.
    accept = false;
    View.Menus.clear();
    RightClick(500, 500);
    EXPECT_TRUE(View.Menus.empty());
}

TEST_F(NetPanelMouseTest, ADoubleClickOpensTheObjectMenuWithForcedAccess) {
    Bind(knPRAP, PrapScript);
    At(AddTransition(10001), 300, 100, "Fill");
    // Without a host a double click shows nothing, whereas a right click shows the object menu at
    // once.
    Panel.PaintBox().DblClick(300, 100);
    EXPECT_TRUE(View.Menus.empty());

    bool forced = false;
    TGraphicTypes types;
    Panel.OnRightButtonDown = [&](TInterField*, TPoint position, TGraphicTypes t, bool& accept,
                                  bool f) {
        // Also guards the double click on empty ground at (500, 500): if the host were asked
        // there, the position would be (1500, 1000) and this would fail.
        EXPECT_EQ(position, (TPoint{1300, 600}));
        types = t;
        forced = f;
        accept = true;
    };
    Panel.PaintBox().DblClick(500, 500);
    EXPECT_TRUE(View.Menus.empty());
    Panel.PaintBox().DblClick(300, 100);
    ASSERT_EQ(View.MenuNames(), std::vector<std::string>{"PopUpMenu3"});
    EXPECT_TRUE(forced);
    EXPECT_TRUE(types == TGraphicTypes{gntTransition});
    // The menu carries the field of the node it was opened for, so its items know what to act on.
    ASSERT_NE(View.Menus[0].Tag, nullptr);
    EXPECT_EQ(View.Menus[0].Tag->Name(), "Op Nr. 10001");
    EXPECT_EQ(Panel.Tools().EditState.LastTransition, 0);
}

}  // namespace
}  // namespace zelk
