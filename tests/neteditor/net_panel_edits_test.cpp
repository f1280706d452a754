// The net panel's edits without a window: inserting with the tools (with
// the fields the bound model gets), snapping to the raster, the object
// numbers of Petri nets, and deleting elements and edges.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Drives the net panel's edits through its tools and edit methods and checks the drawing, the
// bound net model's script lines and the message boxes. An insertion runs as a tool choice
// followed by pointer events. In a PRAP net a new place or operation also gets a field in the
// model, while the Petri tests bind no model at all. Deletions work on list indices kept in the
// tools' EditState, so the tests set those indices first and then call the delete method. Elements
// a test needs beforehand are put straight into the drawing by the fixture's helpers, past the
// tools.
class NetPanelEditsTest : public NetPanelFixture {
protected:
    NetPanelEditsTest() { ShowInView(); }

    // One click with the tool at the pixel point.
    void Insert(TEditSelection tool, std::int32_t x, std::int32_t y) {
        // The tool is chosen first and the pointer moved before the press, as with a real mouse:
        // the move is where the panel judges whether the tool may drop there, shown by the cursor
        // changing to crNoDrop over an element.
        Panel.Tools().DoOnEditorBtnChange(tool);
        Panel.Tools().DoOnMouseMove({}, x, y);
        Panel.Tools().DoOnMouseDown(mbLeft, {}, x, y);
        Panel.Tools().DoOnMouseUp(mbLeft, {}, x, y);
    }
    bool ScriptHas(const std::string& line) const {
        // A line that is absent gives a negative index, so index 0, the very first line, still
        // counts as found.
        return Interface.DataFieldGraph()->Lines().IndexOf(line) >= 0;
    }
    // Binds an empty PRAP model.
    void BindEmptyPrap() {
        // The net kind is set before the interface, in the same order as the fixture's Bind. No
        // script is read, so numbering starts at the bases instead of following existing
        // identifiers.
        Panel.SetNetKind(knPRAP);
        Panel.SetNetInterface(&Interface);
    }
};

TEST_F(NetPanelEditsTest, PrapOperationsAndConnectorsAreNumberedFromTheirBases) {
    BindEmptyPrap();
    Insert(esTransition, 200, 200);
    ASSERT_EQ(Panel.Drawing().Transitions.Count(), 1);
    const TNetTransition* first = Panel.Drawing().Transitions.GetItem(0);
    EXPECT_EQ(first->GetObjNr(), 10000);
    EXPECT_EQ(first->GetObjName(), "Op Nr. 10000");
    EXPECT_EQ(first->GetFieldType(), ft_Operation);
    // Asserted, not expected, because the next line dereferences the field. The field's ID is the
    // object number less the base: 10000 gives 0, and the second operation, 10001, gives 1.
    ASSERT_NE(first->GetAncestor(), nullptr);
    EXPECT_EQ(first->GetAncestor()->ID(), 0);
    EXPECT_TRUE(ScriptHas("[SOURCE] 0"));
    EXPECT_TRUE(ScriptHas("NAME = Op Nr. 10000"));
    // Snapped to the raster of 16.
    EXPECT_EQ(first->Position().X(), 208);

    Insert(esTransition, 400, 200);
    const TNetTransition* second = Panel.Drawing().Transitions.GetItem(1);
    EXPECT_EQ(second->GetObjNr(), 10001);
    EXPECT_EQ(second->GetObjName(), "Op Nr. 10001");
    EXPECT_TRUE(ScriptHas("[SOURCE] 1"));

    Insert(esConnector, 200, 400);
    Insert(esConnector, 400, 400);
    ASSERT_EQ(Panel.Drawing().Connectors.Count(), 2);
    // Connector numbers start one above 20000, so the count in the name is the number less 20000:
    // 20001 is named 1 and 20002 is named 2.
    EXPECT_EQ(Panel.Drawing().Connectors.GetItem(0)->GetObjNr(), 20001);
    EXPECT_EQ(Panel.Drawing().Connectors.GetItem(0)->GetObjName(), "Connector Nbr.: 1");
    EXPECT_EQ(Panel.Drawing().Connectors.GetItem(1)->GetObjNr(), 20002);
    EXPECT_EQ(Panel.Drawing().Connectors.GetItem(1)->GetObjName(), "Connector Nbr.: 2");
}

TEST_F(NetPanelEditsTest, PrapFieldsFollowTheModelsHighestIdentifiers) {
    Bind(knPRAP, PrapScript);
    // The drawing shows what the model holds (an edit writes the drawing
    // into the model).
    TNetDataFieldGraph& held = *Interface.DataFieldGraph();
    // Each drawn element must be tied to its model field here. If a condition or operation were
    // left undrawn, writing the drawing into the model at the next insertion could drop it and
    // change the highest identifier.
    At(AddPlace(1, held.GeTInterFieldFromSteps(0, 1)), 500, 100);
    At(AddPlace(2, held.GeTInterFieldFromSteps(0, 2)), 500, 300);
    for (std::int32_t n : {0, 1})
        At(AddTransition(10000 + n), 600, 100 + 200 * n)
            ->SetAncestor(held.GeTInterFieldFromTransition(0, n));
    // Operations 0 and 1 are in the model: the next is 2, its name counts
    // the transitions drawn.
    Insert(esTransition, 200, 200);
    // Items 0 and 1 are the operations drawn by hand, so the inserted one is item 2, with number
    // 10000 + 2.
    const TNetTransition* operation = Panel.Drawing().Transitions.GetItem(2);
    EXPECT_EQ(operation->GetObjNr(), 10002);
    EXPECT_EQ(operation->GetObjName(), "Op Nr. 10002");
    EXPECT_TRUE(ScriptHas("[SOURCE] 2"));

    // Conditions 1 and 2 are in the model: the new ones are 3 and 4.
    Insert(esPlace, 200, 400);
    Insert(esPlace, 400, 400);
    ASSERT_EQ(Panel.Drawing().Places.Count(), 4);
    for (int i = 0; i < 2; ++i) {
        // The two places drawn by hand hold items 0 and 1. The new ones are items 2 and 3 with
        // numbers 3 and 4, hence i + 2 for the item and i + 3 for the number.
        const TNetPlace* place = Panel.Drawing().Places.GetItem(i + 2);
        EXPECT_EQ(place->GetObjNr(), i + 3);
        EXPECT_EQ(place->GetObjName(), "PV Nr. " + std::to_string(i + 3));
        ASSERT_NE(place->GetAncestor(), nullptr);
        EXPECT_EQ(place->GetAncestor()->ID(), i + 3);
        EXPECT_TRUE(ScriptHas("ID = " + std::to_string(i + 3)));
        EXPECT_TRUE(ScriptHas("NAME = PV Nr. " + std::to_string(i + 3)));
    }
    const TNetDataFieldGraph& model = *Interface.DataFieldGraph();
    const int conditionsEnd = model.Lines().IndexOf("[END CONDITIONS] 0");
    // The new condition must be written inside the conditions block, before its end line. A
    // missing name would give a negative index and pass this comparison, so the ScriptHas check in
    // the loop above is needed as well.
    EXPECT_LT(model.Lines().IndexOf("NAME = PV Nr. 4"), conditionsEnd);
}

TEST_F(NetPanelEditsTest, WhatTheModelRefusesOrAToolOnAnElementInsertsNothing) {
    BindEmptyPrap();
    // Replaces the fixture's handler, which accepts every change. The answer goes back through the
    // accept reference, and a refusal must leave the drawing without the new element too.
    Interface.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
        accept = false;
    };
    Insert(esPlace, 200, 200);
    Insert(esTransition, 300, 200);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 0);

    // A connector needs no field; a second one onto it is refused.
    Insert(esConnector, 208, 208);
    // 208 is 13 * 16, so snapping does not shift the connector and it lies exactly under the
    // pointer. The cursor is still the tool's, as the pointer has not moved since the insertion.
    EXPECT_EQ(Panel.Tools().Cursor(), crConnectorCursor);
    // The click is played step by step instead of with Insert, so that the cursor can be checked
    // between the move and the press.
    Panel.Tools().DoOnMouseMove({}, 208, 208);
    EXPECT_EQ(Panel.Tools().Cursor(), crNoDrop);
    Panel.Tools().DoOnMouseDown(mbLeft, {}, 208, 208);
    Panel.Tools().DoOnMouseUp(mbLeft, {}, 208, 208);
    EXPECT_EQ(Panel.Drawing().Connectors.Count(), 1);
}

TEST_F(NetPanelEditsTest, PetriNodesGetFreeRandomNumbers) {
    Panel.SetNetKind(knPetri);
    std::set<std::int32_t> numbers;
    // Steps of 40 pixels keep the nodes on separate raster corners after snapping: 100, 140 and
    // 180 become 96, 144 and 176.
    for (int i = 0; i < 10; ++i) {
        Insert(esPlace, 100 + 40 * i, 100);
        Insert(esTransition, 100 + 40 * i, 300);
    }
    ASSERT_EQ(Panel.Drawing().Places.Count(), 10);
    ASSERT_EQ(Panel.Drawing().Transitions.Count(), 10);
    for (const TGraphicItemList* list :
         {static_cast<const TGraphicItemList*>(&Panel.Drawing().Places),
          static_cast<const TGraphicItemList*>(&Panel.Drawing().Transitions)})
        for (int i = 0; i < list->Count(); ++i) {
            const std::int32_t number = list->GetItem(i)->GetObjNr();
            EXPECT_GE(number, 1);
            EXPECT_LE(number, HighestPetriNumber);
            numbers.insert(number);
        }
    // The set drops duplicates, so 20 entries show that places and transitions draw from one
    // common pool of numbers.
    EXPECT_EQ(numbers.size(), 20u);
    // The names count on from the highest number.
    const TNetPlace* second = Panel.Drawing().Places.GetItem(1);
    // When the second place was inserted, the first was the only place, so its number was the
    // highest among places. The first transition was already drawn by then but does not count for
    // a place's name.
    EXPECT_EQ(second->GetObjName(),
              "Place Nbr.: " + std::to_string(Panel.Drawing().Places.GetItem(0)->GetObjNr() + 1));
    EXPECT_EQ(Panel.Drawing().Transitions.GetItem(0)->GetObjName(), "Transition Nbr.: 10000");
}

TEST_F(NetPanelEditsTest, APetriNetWithEveryNumberTakenRefusesFurtherNodes) {
    Panel.SetNetKind(knPetri);
    // Every number but 17 taken: that one is found wherever the search starts.
    for (std::int32_t n = 1; n <= HighestPetriNumber; ++n)
        if (n != 17) AddConnector(n);
    // The search starts at a random number, so it is repeated. The connectors hold the other
    // numbers, which shows that a number is taken whatever kind of element uses it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Panel.Tools().Edits().NewPetriObjectNumber(), 17);
    AddConnector(17);
    // -1 means that no number is free. The insertion below then adds no place and shows one box
    // instead.
    EXPECT_EQ(Panel.Tools().Edits().NewPetriObjectNumber(), -1);
    Insert(esPlace, 200, 200);
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Refused!");
}

TEST_F(NetPanelEditsTest, RecorrectSnapsToTheNearestRasterCorner) {
    const struct {
        const char* name;
        // The cell corners are multiples of 16 in world coordinates. In the scrolled case x = 10
        // with CoordX = 4 is world 14, which snaps to 16 and comes back as 16 - 4 = 12.
        std::int32_t coordX, x, y, snappedX, snappedY;
    } cases[] = {
        {"on a corner it stays", 0, 32, 48, 32, 48},
        {"nearest corner", 0, 19, 17, 16, 16},
        {"right and top", 0, 29, 18, 32, 16},
        {"equal distances: the later corner", 0, 24, 24, 32, 32},
        {"equal along x: the right one", 0, 24, 17, 32, 16},
        {"the world's raster under a scrolled view", 4, 10, 0, 12, 0},
    };
    for (const auto& c : cases) {
        Panel.PaintBox().CoordX = c.coordX;
        // Recorrect writes its result into its arguments, so it gets copies and the case table
        // stays constant.
        std::int32_t x = c.x, y = c.y;
        Panel.Tools().Edits().Recorrect(x, y, 16);
        EXPECT_EQ(x, c.snappedX) << c.name;
        EXPECT_EQ(y, c.snappedY) << c.name;
    }
}

TEST_F(NetPanelEditsTest, AnElementWithEdgesIsNotDeleted) {
    Bind(knPRAP, PrapScript);
    TNetDataFieldGraph& model = *Interface.DataFieldGraph();
    TNetPlace* place = At(AddPlace(1, model.GeTInterFieldFromSteps(0, 1)), 100, 100);
    TNetTransition* operation = At(AddTransition(10001), 300, 100);
    TNetConnector* connector = At(AddConnector(20001), 100, 300);
    TNetConnector* partner = At(AddConnector(20002), 300, 300);
    // The connector itself has no edge; the one that blocks its deletion hangs on the partner,
    // which is found through these opponent entries. The last word of the partner's name in the
    // message comes from SetObjName below.
    connector->Opponent = "Partner";
    connector->OpponentNr = 20002;
    partner->SetObjName("Partner");
    Link(place, operation, 1);
    Link(partner, operation, 2);
    // Kept to compare at the end: a refused deletion must leave the script unchanged to the letter
    // and must not call OnUpdateData.
    const std::string script = model.Lines().Text();
    int updates = 0;
    Interface.OnUpdateData = [&](void*) { ++updates; };

    const struct {
        const char* name;
        int place, transition, connector;
        const char* text;
    } cases[] = {
        {"a place", 0, -1, -1, "Object can not be deleted, because of existing edges!"},
        {"a transition", -1, 0, -1, "Object can not be deleted, because of existing edges!"},
        {"a connector whose partner has edges", -1, -1, 0,
         "Object can not be deleted, because Partner Connector Partner is already connected "
         "to other Objects"},
    };
    for (const auto& c : cases) {
        // These are indices into the drawing's lists, with -1 for none. All three are set in each
        // case so that no element from the case before is still marked.
        Panel.Tools().EditState.LastPlace = c.place;
        Panel.Tools().EditState.LastTransition = c.transition;
        Panel.Tools().EditState.LastConnector = c.connector;
        try {
            Panel.Tools().Edits().KillObject();
            // Reached when KillObject returns without throwing. A direct call passes the refusal
            // on as an exception; it shows no box itself.
            ADD_FAILURE() << c.name;
        } catch (const EAccessViolation& e) {
            EXPECT_EQ(e.Message(), c.text) << c.name;
        }
    }
    EXPECT_EQ(Panel.Drawing().Places.Count(), 1);
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 1);
    EXPECT_EQ(Panel.Drawing().Connectors.Count(), 2);
    EXPECT_EQ(Panel.Drawing().Edges.Count(), 2);
    EXPECT_EQ(model.Lines().Text(), script);
    EXPECT_EQ(updates, 0);
}

TEST_F(NetPanelEditsTest, DeletingAnElementDeletesItsFieldFromTheModel) {
    Bind(knPRAP, PrapScript);
    TNetDataFieldGraph& model = *Interface.DataFieldGraph();
    // Both places below draw this one condition, so deleting the first must not remove the field
    // the second still refers to.
    TInterField* condition = model.GeTInterFieldFromSteps(0, 2);
    At(AddPlace(1, condition), 100, 100);
    At(AddPlace(2, condition), 300, 100);
    TNetTransition* operation = At(AddTransition(10001), 300, 300);
    operation->SetAncestor(model.GeTInterFieldFromTransition(0, 1));
    // What else the model holds is drawn too.
    At(AddPlace(3, model.GeTInterFieldFromSteps(0, 1)), 500, 100);
    At(AddTransition(10000), 500, 300)->SetAncestor(model.GeTInterFieldFromTransition(0, 0));
    int updates = 0, changes = 0;
    Interface.OnUpdateData = [&](void*) { ++updates; };
    Panel.OnGraphIsChanged = [&](void*) { ++changes; };

    // The first drawing of a condition goes; the condition stays while
    // another place draws it.
    Panel.Tools().EditState.LastPlace = 0;
    Panel.Tools().Edits().KillObject();
    EXPECT_EQ(Panel.Drawing().Places.Count(), 2);
    EXPECT_EQ(Panel.Tools().EditState.LastPlace, -1);
    EXPECT_TRUE(ScriptHas("NAME = PV Nr. 2"));
    // The deletion reset the index to -1, so it is set again. Index 0 is now the second drawing of
    // the condition, as the list has moved up.
    Panel.Tools().EditState.LastPlace = 0;
    Panel.Tools().Edits().KillObject();
    EXPECT_EQ(Panel.Drawing().Places.Count(), 1);
    EXPECT_FALSE(ScriptHas("NAME = PV Nr. 2"));
    EXPECT_TRUE(ScriptHas("NAME = PV Nr. 1"));

    Panel.Tools().EditState.LastTransition = 0;
    Panel.Tools().Edits().KillObject();
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 1);
    EXPECT_FALSE(ScriptHas("[SOURCE] 1"));
    EXPECT_TRUE(ScriptHas("[SOURCE] 0"));
    // Three deletions, three notifications: the first one counts as well, although its condition
    // stayed in the model.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(changes, 3);

    // Nothing hit, nothing deleted.
    Panel.Tools().Edits().KillObject();
    // Operation 10000 and a place are still drawn at index 0 of their lists, so an index left over
    // from a deletion above would remove one of them here and raise the count.
    EXPECT_EQ(updates, 3);
}

TEST_F(NetPanelEditsTest, AnEdgeBackToItsOwnPlaceGoesWithThePlace) {
    Panel.SetNetKind(knPetri);
    TNetPlace* place = At(AddPlace(1), 100, 100);
    TNetTransition* transition = At(AddTransition(2), 300, 100);
    // The edge leaves the place and returns to it through two way points. Unlike an edge to
    // another element, it does not block the deletion but is removed together with the place.
    Link(place, place, 1, {"100 200", "200 200"});
    Panel.Tools().EditState.LastPlace = 0;
    Panel.Tools().Edits().KillObject();
    EXPECT_EQ(Panel.Drawing().Places.Count(), 0);
    EXPECT_EQ(Panel.Drawing().Edges.Count(), 0);
    EXPECT_EQ(transition->PreObjects.Count(), 0);
}

TEST_F(NetPanelEditsTest, KillLineUnlinksBothEnds) {
    Panel.SetNetKind(knPetri);
    TNetPlace* place = At(AddPlace(1), 100, 100);
    TNetTransition* transition = At(AddTransition(2), 300, 100);
    Link(place, transition, 4);
    TNetEdge* second = Link(transition, place, 5);
    second->Select();
    // Edge 5 is item 1 and selected, edge 4 is item 0 and chosen for deletion. Removing item 0
    // moves edge 5 down, so SelectedEdge must follow from 1 to 0 to keep naming the same edge.
    Panel.Tools().EditState.SelectedEdge = 1;
    Panel.Tools().EditState.ChosenEdge = 0;
    Panel.Tools().Edits().KillLine();
    ASSERT_EQ(Panel.Drawing().Edges.Count(), 1);
    EXPECT_EQ(Panel.Drawing().Edges.GetItem(0), second);
    EXPECT_EQ(Panel.Tools().EditState.SelectedEdge, 0);
    EXPECT_EQ(Panel.Tools().EditState.ChosenEdge, -1);
    // A link is recorded twice at each end, by edge number in the Lines and by neighbour in the
    // Objects, and both entries must go. Edge 5 runs the other way between the same nodes and must
    // keep its entries.
    EXPECT_FALSE(place->PostLines.has(4));
    EXPECT_FALSE(transition->PreLines.has(4));
    EXPECT_EQ(place->PostObjects.Count(), 0);
    EXPECT_EQ(transition->PreObjects.Count(), 0);
    EXPECT_TRUE(place->PreLines.has(5));
}

TEST_F(NetPanelEditsTest, DeleteRemovesTheSelectionUpToTheFirstRefusal) {
    Panel.SetNetKind(knPetri);
    TNetPlace* a = At(AddPlace(1), 100, 100);
    At(AddPlace(2), 200, 100);
    TNetPlace* blocked = At(AddPlace(3), 300, 100);
    At(AddPlace(4), 400, 100);
    TNetTransition* t = At(AddTransition(5), 300, 300);
    Link(blocked, t, 1);
    for (int i = 0; i < 4; ++i) Panel.Drawing().Places.GetItem(i)->Select();
    t->Select();
    Panel.Drawing().Edges.GetItem(0)->Select();
    // The first place is taken out of the selection again to show that Delete spares what is not
    // selected.
    a->UnSelect();
    EXPECT_TRUE(Panel.Tools().DoOnApplicationMessage(VK_DELETE, {}));
    // The selected edge goes first, so the third place is free to go too.
    EXPECT_EQ(Panel.Drawing().Edges.Count(), 0);
    ASSERT_EQ(Panel.Drawing().Places.Count(), 1);
    EXPECT_EQ(Panel.Drawing().Places.GetItem(0), a);
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 0);

    // A place with an edge stops the walk there.
    TNetPlace* first = At(AddPlace(6), 100, 300);
    TNetPlace* linked = At(AddPlace(7), 200, 300);
    TNetPlace* last = At(AddPlace(8), 400, 300);
    Link(linked, a, 2);
    for (TNetPlace* p : {first, linked, last}) p->Select();
    // Called directly, not through the Delete key, which would first remove selected edges. Edge 2
    // is not selected in any case and keeps its place from being deleted.
    Panel.Tools().Edits().RemoveSelectedPlaces();
    // Of the four places drawn, the walk in list order removes the first selected one and stops at
    // the linked one. The last is never reached, although it has no edge.
    EXPECT_EQ(Panel.Drawing().Places.Count(), 3);
    EXPECT_EQ(Panel.Drawing().Places.FindObjectIndex(first), -1);
    EXPECT_NE(Panel.Drawing().Places.FindObjectIndex(last), -1);
    // The refusal that stopped the walk is shown.
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    // The box count covers the whole test, so the Delete key above, which met no refusal, showed
    // none.
    EXPECT_EQ(Boxes.LastText(), "Object can not be deleted, because of existing edges!");
}

}  // namespace
}  // namespace zelk
