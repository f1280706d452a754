// Drawing edges on the net panel without a window: starting at an element,
// way points on empty space, ending on an element or another edge,
// abandoning with the right button, and the link rules.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Drives the edge tool through the same mouse calls a window would make. The state of the tool
// carries over from one click to the next, so the order of clicks in a test decides whether an
// edge starts, bends or ends.
class NetPanelEdgeDrawingTest : public NetPanelFixture {
protected:
    NetPanelEdgeDrawingTest() { ShowInView(); }

    // One click of the edge tool at the pixel point, reached by dragging.
    void Click(std::int32_t x, std::int32_t y, TShiftState shift = {}) {
        // The move comes first so that an edge being drawn has followed the mouse to the point
        // before the press acts on it. The release ends the click, so the next one starts with no
        // button held.
        Panel.Tools().DoOnMouseMove(shift, x, y);
        Panel.Tools().DoOnMouseDown(mbLeft, shift, x, y);
        Panel.Tools().DoOnMouseUp(mbLeft, shift, x, y);
    }
    void Click(const TNetObject* node, TShiftState shift = {}) {
        // The mouse methods expect pixels, so the element's rX and rY are used here.
        Click(node->Position().rX(), node->Position().rY(), shift);
    }
    void EdgeTool() { Panel.Tools().DoOnEditorBtnChange(esEdgeStart); }
    // The index is the position in the list of its kind, not the element's number: place number 2,
    // added second, is index 1.
    static TIsNetObject HitOf(TEditSelection kind, int index) { return {kind, index, 0, 0}; }
};

TEST_F(NetPanelEdgeDrawingTest, AnEdgeRunsFromAPlaceThroughAWayPointToATransition) {
    Panel.SetNetKind(knPetri);
    TNetPlace* place = At(AddPlace(1), 96, 96);
    // Place and transition stand at the same height, so the way point clicked below them is a real
    // bend and can't be mistaken for a point on the straight line.
    TNetTransition* transition = At(AddTransition(2), 288, 96);
    EdgeTool();
    Click(place);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esEdgeContinue);
    Click(190, 195);  // snapped to (192, 192)
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esEdgeContinue);
    Click(transition);

    // The count is asserted because item 0 is read next.
    ASSERT_EQ(Panel.Drawing().Edges.Count(), 1);
    const TNetEdge* edge = Panel.Drawing().Edges.GetItem(0);
    EXPECT_EQ(edge->GetObjNr(), 1);
    EXPECT_EQ(edge->GetObjName(), "1");
    // The links hold the numbers of the elements, 1 for the place and 2 for the transition, not
    // their indices.
    EXPECT_EQ(edge->PreLink, 1);
    EXPECT_EQ(edge->PostLink, 2);
    // Three points: the start, the snapped click and the end. The elements' own positions are the
    // outer two.
    ASSERT_EQ(edge->WayPoints.Count(), 3);
    EXPECT_TRUE(edge->WayPoints.GetItem(0)->Equals(96, 96));
    EXPECT_TRUE(edge->WayPoints.GetItem(1)->Equals(192, 192));
    EXPECT_TRUE(edge->WayPoints.GetItem(2)->Equals(288, 96));
    // Both ends must know the edge by number and each other as objects. The pairs of checks cover
    // the two sides separately, since one could be entered without the other.
    EXPECT_TRUE(place->PostLines.has(1));
    EXPECT_TRUE(transition->PreLines.has(1));
    EXPECT_EQ(place->PostObjects.Count(), 1);
    EXPECT_EQ(transition->PreObjects.Count(), 1);
    // Done: the tool waits for the next edge.
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esEdgeStart);
    EXPECT_TRUE(Boxes.Shown().empty());
}

TEST_F(NetPanelEdgeDrawingTest, PrapElementsAtTheirLimitStartNoEdge) {
    Panel.SetNetKind(knPRAP);
    TNetTransition* operation = At(AddTransition(10000), 96, 96, "Op");
    TNetPlace* condition = At(AddPlace(1), 96, 288, "PV");
    TNetTransition* a = At(AddTransition(10001), 288, 96, "Op");
    TNetTransition* b = At(AddTransition(10002), 288, 288, "Op");
    // Brings both elements exactly to their limits: the operation has one outgoing edge, the
    // condition two. One edge more must be refused at the start already.
    Link(operation, condition, 1);
    Link(condition, a, 2);
    Link(condition, b, 3);
    struct Case {
        TNetObject* Start;
        const char* Text;
    };
    const Case cases[] = {
        {operation, "Operations are able to link max 1 Post-Objectes!"},
        {condition, "Process Variables are able to link max 2 Post-Objectes!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Boxes.ClearShown();
        // The tool is chosen again for each case, since a refusal may leave it in another mode.
        EdgeTool();
        Click(c.Start);
        EXPECT_NE(Panel.Tools().GetBS_Mode(), esEdgeContinue);
        EXPECT_EQ(Boxes.LastText(), c.Text);
        EXPECT_FALSE(Panel.Tools().DrawingEdge());
    }
    EXPECT_EQ(Panel.Drawing().Edges.Count(), 3);
}

TEST_F(NetPanelEdgeDrawingTest, AnEdgeEndedOnAnotherEdgesWayPointRunsOnToItsEnd) {
    Panel.SetNetKind(knPetri);
    TNetPlace* place = At(AddPlace(1), 96, 96);
    TNetPlace* other = At(AddPlace(3), 96, 384);
    TNetTransition* transition = At(AddTransition(2), 384, 96);
    // Edge 7 runs from (96, 384) through (384, 384) up to (384, 96). The corner is a way point and
    // the stretch before it is free, which gives the two places to join it.
    Link(other, transition, 7, {WayPointText(384, 384)});
    EdgeTool();
    Click(place);
    Click(384, 384);
    ASSERT_EQ(Panel.Drawing().Edges.Count(), 2);
    const TNetEdge* edge = Panel.Drawing().Edges.GetItem(1);
    // Numbers go on from the highest in use: 7 is taken, so the new edge is 8, although it is the
    // second one.
    EXPECT_EQ(edge->GetObjNr(), 8);
    EXPECT_EQ(edge->GetPreObject(), place);
    EXPECT_EQ(edge->GetPostObject(), transition);
    // The click ends on the corner, and the rest of edge 7 is taken over: (96, 96), (384, 384),
    // (384, 96).
    ASSERT_EQ(edge->WayPoints.Count(), 3);
    EXPECT_TRUE(edge->WayPoints.GetItem(1)->Equals(384, 384));
    EXPECT_TRUE(edge->WayPoints.GetItem(2)->Equals(384, 96));
    EXPECT_TRUE(transition->PreLines.has(8));

    // Ended between two way points, the other edge gets a way point there.
    TNetPlace* third = At(AddPlace(4), 240, 192);
    // Needs no new choice of the tool, because a finished edge leaves it waiting for the next
    // start.
    Click(third);
    // This point lies between (96, 384) and (384, 384). The new edge gets (240, 192), (240, 384),
    // (384, 384) and (384, 96), four points, and edge 7 grows from three to four.
    Click(240, 384);
    ASSERT_EQ(Panel.Drawing().Edges.Count(), 3);
    const TNetEdge* joined = Panel.Drawing().Edges.GetItem(2);
    EXPECT_EQ(joined->GetPostObject(), transition);
    EXPECT_EQ(joined->WayPoints.Count(), 4);
    EXPECT_EQ(Panel.Drawing().Edges.GetItem(0)->WayPoints.Count(), 4);
}

TEST_F(NetPanelEdgeDrawingTest, TheRightButtonAbandonsTheEdgeBeingDrawn) {
    Panel.SetNetKind(knPetri);
    TNetPlace* place = At(AddPlace(1), 96, 96);
    TNetTransition* transition = At(AddTransition(2), 288, 96);
    EdgeTool();
    Click(place);
    Click(192, 192);
    Panel.Tools().DoOnMouseDown(mbRight, {}, 250, 250);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esEdgeStart);
    EXPECT_FALSE(Panel.Tools().DrawingEdge());
    // While an edge is being drawn the right button means abandon, so no menu may open.
    EXPECT_TRUE(View.Menus.empty());
    // The next click on an element starts a new edge.
    Panel.Tools().DoOnMouseUp(mbRight, {}, 250, 250);
    // Clicks the transition and not the place: had the old start been kept, this would complete an
    // edge, and the count below would be 1 instead of 0.
    Click(transition);
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esEdgeContinue);
    EXPECT_EQ(Panel.Drawing().Edges.Count(), 0);
    EXPECT_TRUE(place->PostLines.Count() == 0);
}

TEST_F(NetPanelEdgeDrawingTest, AnInconsistentMoveListDiscardsOnlyTheHalfDrawnEdge) {
    Panel.SetNetKind(knPetri);
    TNetPlace* place = At(AddPlace(1), 96, 96);
    TNetTransition* transition = At(AddTransition(2), 288, 96);
    // A finished edge between the same two elements. It must survive, so the test would notice if
    // the clean-up took an edge of the drawing for the half-drawn one.
    Link(place, transition, 1);
    Panel.Tools().EditState.ChosenEdge = 0;
    EdgeTool();
    Click(place);
    ASSERT_TRUE(Panel.Tools().DrawingEdge());
    // The edge being drawn has gone astray while the mouse moves on.
    Panel.Tools().DoOnMouseDown(mbRight, {}, 250, 250);
    // Forces the drawing mode back on after the right button has ended the edge. The mode now
    // claims an edge that no longer exists, and the moves that follow have to cope with that.
    Panel.Tools().SetBS_Mode(esEdgeContinue);
    Panel.Tools().DoOnMouseMove({}, 200, 200);
    Panel.Tools().DoOnMouseMove({}, 210, 210);
    EXPECT_NE(Panel.Tools().GetBS_Mode(), esEdgeContinue);
    ASSERT_EQ(Panel.Drawing().Edges.Count(), 1);
    EXPECT_TRUE(place->PostLines.has(1));
}

TEST_F(NetPanelEdgeDrawingTest, CheckEdgeRulesInTheirOrder) {
    Panel.SetNetKind(knPRAP);
    TNetPlace* p0 = At(AddPlace(1), 96, 96, "PV");
    At(AddPlace(2), 96, 288, "PV");
    TNetTransition* t0 = At(AddTransition(10000), 288, 96, "Op");
    At(AddTransition(10001), 288, 288, "Op");
    // Connectors 0/1 partners; 2 without a partner; 3/4 partners; 5/6 partners.
    std::vector<TNetConnector*> c;
    for (int i = 0; i < 7; ++i) c.push_back(At(AddConnector(20000 + i), 480 + 64 * i, 480, "C"));
    // Partners refer to each other by name and number, so both sides are filled in. A one-sided
    // entry would be a state the rules below aren't tested for.
    const auto pair = [&](int a, int b) {
        c[a]->Opponent = "C" + std::to_string(b);
        c[a]->OpponentNr = 20000 + b;
        c[b]->Opponent = "C" + std::to_string(a);
        c[b]->OpponentNr = 20000 + a;
    };
    pair(0, 1);
    pair(3, 4);
    pair(5, 6);
    // The roles of connectors aren't set but follow from their edges: one that an edge leaves is a
    // source, one that an edge enters is a target, and its partner is judged accordingly.
    Link(c[0], t0, 1);   // 0 is a source; its partner 1 a target of it
    Link(t0, c[3], 2);   // 3 is a target, fed by a transition
    Link(p0, c[5], 3);   // 5 is a target, fed by a place

    // P1 and T1 have no edges at all, so a refusal with them comes from the other end or from the
    // kinds of element, not from a limit they have reached.
    const TIsNetObject P0 = HitOf(esPlaceDetect, 0), P1 = HitOf(esPlaceDetect, 1);
    const TIsNetObject T0 = HitOf(esTransitionDetect, 0), T1 = HitOf(esTransitionDetect, 1);
    const auto C = [](int i) { return HitOf(esConnectorDetect, i); };
    struct Case {
        TKindOfNet Kind;
        TIsNetObject From, To;
        const char* Text;  // null: allowed
        const char* Caption;
    };
    const Case cases[] = {
        {knPetri, P0, P1, "Edges have to go between Transitions and Places!", "Refused!"},
        {knPRAP, P0, P0, "Edges can not run between the same NetObject!", "Refused!"},
        {knPRAP, P0, P1, nullptr, nullptr},
        {knPRAP, T0, T1, "Edges can not run between Operations without taken a Transition!",
         "Refused!"},
        {knPRAP, C(0), C(1), "Connectors are linked only virtual!", "Refused!"},
        {knPRAP, C(2), T1, "Each Connector need a Partner-Connector!", "Refused!"},
        {knPRAP, P1, C(2), "Each Connector need a Partner-Connector!", "Refused!"},
        {knNotSpecified, C(0), C(1), "Connection between Connectors not allowed!", "Refused!"},
        {knPRAP, P1, C(0), "Connector is a Source! Edge can not be connected!", "Refused!"},
        {knPRAP, C(3), T1, "Connector is a Target, Edge can not leave the Target!", "Refused!"},
        {knPRAP, C(1), T1, "Both Connectors are Sources!", "Refused!"},
        {knPRAP, P1, C(4), "Partner Connector is a Source!", "Refused!"},
        {knPRAP, P1, C(3), "Connector is connected to Transition!", "Refused!"},
        {knPRAP, T1, C(5), "Connector is connected to other Places!", "Verweigert!"},
        {knPRAP, P1, C(5), nullptr, nullptr},
        {knPRAP, C(0), P1, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Text ? k.Text : "allowed");
        // The kind of net belongs to the case: connectors 0 and 1 are refused with one text in a
        // PRAP net and with another when the kind isn't specified.
        Panel.SetNetKind(k.Kind);
        Boxes.ClearShown();
        // The result is 0 for an allowed edge and 1 for a refused one.
        const int result = Panel.Tools().Edits().CheckEdge(k.From, k.To);
        if (!k.Text) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(Boxes.Shown().empty());
            continue;
        }
        EXPECT_EQ(result, 1);
        // Exactly one box: the first rule broken answers, and the later ones stay silent even if
        // they would refuse as well.
        ASSERT_EQ(Boxes.Shown().size(), 1u);
        EXPECT_EQ(Boxes.Shown()[0].Text, k.Text);
        EXPECT_EQ(Boxes.Shown()[0].Caption, k.Caption);
        EXPECT_EQ(Boxes.Shown()[0].Kind, mtWarning);
    }
}

TEST_F(NetPanelEdgeDrawingTest, WayPointsAreInsertedAndDeletedThroughTheEdgeMenu) {
    Panel.SetNetKind(knPetri);
    TNetPlace* place = At(AddPlace(1), 96, 96);
    TNetTransition* transition = At(AddTransition(2), 288, 96);
    TNetEdge* edge = Link(place, transition, 1);
    // Checks that the edge menu was the last one opened before looking up the entry, so a press
    // that missed the edge is noticed here.
    const auto menuItem = [&](const char* caption) {
        EXPECT_EQ(View.MenuNames().back(), "PopUpMenu2");
        return Panel.PopUpMenu2.Find(caption);
    };
    // Stands in for the application, which is asked through accept whether the right click may go
    // on.
    Panel.OnRightButtonDown = [](TInterField*, TPoint, TGraphicTypes, bool& accept, bool) {
        accept = true;
    };
    // The edge runs from (96, 96) to (288, 96), so the press at 190 hits it between its ends. The
    // new way point is snapped to 192.
    Panel.Tools().DoOnMouseDown(mbRight, {}, 190, 96);
    TMenuItem* insert = menuItem("Insert Node");
    ASSERT_TRUE(insert->Enabled);
    insert->OnClick();
    ASSERT_EQ(edge->WayPoints.Count(), 3);
    EXPECT_TRUE(edge->WayPoints.GetItem(1)->Equals(192, 96));

    // Pressed exactly on the way point just inserted, which is what makes deleting it possible.
    Panel.Tools().DoOnMouseDown(mbRight, {}, 192, 96);
    TMenuItem* remove = menuItem("Delete Node");
    ASSERT_TRUE(remove->Enabled);
    remove->OnClick();
    EXPECT_EQ(edge->WayPoints.Count(), 2);

    // Nothing to take away from a straight edge; the others keep their ends.
    Panel.Tools().EditState.ChosenEdge = 0;
    Panel.Tools().Edits().KillAllNodes();
    EXPECT_EQ(edge->WayPoints.Count(), 2);
    // Inserted at index 1 and 2, between the two ends. KillAllNodes must remove both and leave the
    // first and last point where they are.
    edge->WayPoints.Insert(192, 192, 1);
    edge->WayPoints.Insert(250, 192, 2);
    Panel.Tools().Edits().KillAllNodes();
    ASSERT_EQ(edge->WayPoints.Count(), 2);
    EXPECT_TRUE(edge->WayPoints.GetItem(0)->Equals(96, 96));
    EXPECT_TRUE(edge->WayPoints.GetItem(1)->Equals(288, 96));

    // InsertNode works from the remembered press point. At (500, 500) there is no edge, so it
    // can't tell which one is meant.
    Panel.Tools().EditState.MouseDown = {500, 500};
    Panel.Tools().Edits().InsertNode();
    EXPECT_EQ(Boxes.LastText(), "Edge not detected, try again");
}

TEST_F(NetPanelEdgeDrawingTest, KillConnectionRefusals) {
    Panel.SetNetKind(knPRAP);
    TNetTransition* t = At(AddTransition(10000), 96, 96, "Op");
    std::vector<TNetConnector*> c;
    for (int i = 0; i < 5; ++i) c.push_back(At(AddConnector(20000 + i), 200 + 64 * i, 300, "C"));
    const auto pair = [&](int a, int b) {
        c[a]->Opponent = "C";
        c[a]->OpponentNr = 20000 + b;
        c[b]->Opponent = "C";
        c[b]->OpponentNr = 20000 + a;
    };
    pair(0, 1);
    pair(2, 3);
    // The edge is tied to connector 3, but the case below asks to unlink connector 2. An edge at
    // the partner must be enough for the refusal.
    Link(t, c[3], 1);
    struct Case {
        int Connector;
        const char* Text;  // null: unlinked
        const char* Caption;
    };
    const Case cases[] = {
        {4, "No Partner Connector exists!", "Refused!"},
        {2, "Egdes are connected to the Connectors! Edge betwenn Connectors can not be deleted!",
         "Refused"},
        {0, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Connector);
        Boxes.ClearShown();
        Panel.Tools().EditState.LastConnector = k.Connector;
        Panel.Tools().Edits().KillConnection();
        if (!k.Text) {
            EXPECT_TRUE(Boxes.Shown().empty());
            // Unlinking clears both sides, number and name alike, so neither connector still
            // points to a partner.
            EXPECT_EQ(c[0]->OpponentNr, 0);
            EXPECT_EQ(c[1]->OpponentNr, 0);
            EXPECT_TRUE(c[0]->Opponent.empty() && c[1]->Opponent.empty());
            continue;
        }
        ASSERT_EQ(Boxes.Shown().size(), 1u);
        EXPECT_EQ(Boxes.Shown()[0].Text, k.Text);
        EXPECT_EQ(Boxes.Shown()[0].Caption, k.Caption);
    }
    // The refused pair must still be linked: connector 2 names its partner as before.
    EXPECT_EQ(c[2]->OpponentNr, 20003);
}

TEST_F(NetPanelEdgeDrawingTest, ConnectConnectorOffersTheFreeConnectorsOrRefuses) {
    Panel.SetNetKind(knPRAP);
    // -1 means that no connector is chosen; the other values are indices into the drawn
    // connectors.
    Panel.Tools().EditState.LastConnector = -1;
    Panel.Tools().Edits().ConnectConnector();
    EXPECT_EQ(Boxes.LastText(), "No Connector inserted!");
    EXPECT_EQ(Boxes.Shown().back().Caption, "Refused!");

    TNetConnector* a = At(AddConnector(20001), 200, 300, "A");
    // Chooses A, the only connector there is. It can't be its own partner, so nothing is left to
    // offer.
    Panel.Tools().EditState.LastConnector = 0;
    Panel.Tools().Edits().ConnectConnector();
    EXPECT_EQ(Boxes.LastText(), "No Connectors available");
    EXPECT_EQ(Boxes.Shown().back().Caption, "Refused:");

    TNetConnector* b = At(AddConnector(20002), 300, 300, "B");
    TNetConnector* linked = At(AddConnector(20003), 400, 300, "L");
    // L counts as taken because it names an opponent, even though no connector 20099 is drawn.
    linked->Opponent = "X";
    linked->OpponentNr = 20099;
    Boxes.ClearShown();
    // Plays the user's part: it hands back a list with B selected. The item carries the number
    // 20002, by which the partner can be found.
    View.OnConnverb = [](const TChooseEvent& choose) {
        TChoiceList chosen;
        chosen.AddItem("B", 20002);
        chosen.ItemIndex = 0;
        choose(chosen);
    };
    Panel.Tools().Edits().ConnectConnector();
    EXPECT_TRUE(Boxes.Shown().empty());
    // Of the three connectors B alone may be offered: A is the one being linked and L is taken.
    ASSERT_EQ(View.Offered.Count(), 1);
    EXPECT_EQ(View.Offered.Item(0), "B");
    EXPECT_EQ(a->Opponent, "B");
    EXPECT_EQ(a->OpponentNr, 20002);
    EXPECT_EQ(b->Opponent, "A");
    EXPECT_EQ(b->OpponentNr, 20001);
    // The choice is used up, so a second call would start without a chosen connector.
    EXPECT_EQ(Panel.Tools().EditState.LastConnector, -1);
}

}  // namespace
}  // namespace zelk
