/*
 * Edits a net script through the interface list one field at a time, and checks the resulting
 * lines, the fields read back and the messages. An edit depends on the state of the list: the
 * tests delete in piDelete, change in piChange and insert from piInactive. The position stored in
 * a field decides which module and operation block is touched, so it is set, or taken over from a
 * read, before the edit. A change handler can refuse an edit before any line is written.
 */
#include "netmodel/net_interface_list.h"
#include "netmodel/script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace zelk::fixtures;

// The first insertion into an empty script also writes the three heading lines, so the script can
// be read at once.
TEST(NetInterfaceFieldEditingTest, InsertingIntoAnEmptyScriptCreatesTheModule) {
    Script s;
    auto header = s.Field(-1, "", ft_Initial_Operation);
    ASSERT_NE(header, nullptr);
    // Creating the field already asks for an insert, as TheChangeHandlerVetoes shows, so states
    // recorded until now are dropped to leave those of InsertField.
    s.states.clear();
    EXPECT_TRUE(s.list.InsertField(gntModul, 0, *header));

    const auto& lines = s.list.Lines().Lines();
    // Three heading lines plus five for the module block: section start, ID, NAME, TYPE and
    // section end.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "VERSION = 1.1.1.0");
    EXPECT_EQ(lines[1], "NETKIND = ZUVI-ZEZ");
    EXPECT_EQ(lines[2].rfind("TIME STAMP = ", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{"[MODUL] 0", "ID = -1", "NAME = ", "TYPE = INITIAL_OPERATION",
                                        "[END MODUL] 0"}));
    EXPECT_TRUE(s.Said(flInfo, "Insert: Modul0"));
    EXPECT_TRUE(s.Said(flInfo, "Net-Interface-Script completed!"));
    EXPECT_EQ(s.states, (std::vector<TNetInterfaceState>{piInsert, piInactive}));
    EXPECT_EQ(s.list.State(), piInactive);

    // Operations and conditions follow; the conditions stand after the
    // module's own field, where a reader finds them.
    auto op = s.Field(5, "Op 5", ft_Operation, nsoNothing);
    // Module 0, operation 5. The second number becomes the address of the operation block, which
    // OperationAdressNumber returns below.
    op->SetDirectCurrentPos(0, 5);
    EXPECT_TRUE(s.list.InsertField(gntOperation, 0, *op));
    EXPECT_TRUE(s.Said(flInfo, "Insert: Operation Op 5"));
    auto pv1 = s.Field(1, "PV 1", ft_Condition);
    auto pv2 = s.Field(2, "PV 2", ft_Condition);
    EXPECT_TRUE(s.list.InsertField(gntCondition, 0, *pv1));
    EXPECT_TRUE(s.list.InsertField(gntCondition, 0, *pv2));
    EXPECT_TRUE(s.Said(flInfo, "Insert: Condition PV 1"));

    auto& l = s.list;
    EXPECT_EQ(l.ReadInterfaceField(0, 0, gntModul, 0)->FieldType(), ft_Initial_Operation);
    EXPECT_EQ(l.GetNumofConditions(0), 2);
    // Conditions are counted from 1 here, so the second one is read with 2.
    EXPECT_EQ(l.ReadInterfaceField(0, 0, gntCondition, 2)->Name(), "PV 2");
    EXPECT_EQ(l.GetNumofOperation(0), 1);
    EXPECT_EQ(l.OperationAdressNumber(0, 1), 5);
    auto back = l.ReadInterfaceField(0, 5, gntOperation, 1);
    EXPECT_EQ(back->Name(), "Op 5");
    EXPECT_EQ(back->SOURCE(), nsoNothing);
}

// A section that loses its last place is removed with its start and end lines, and the script is
// then reported as incomplete. The deletion itself still succeeds.
TEST(NetInterfaceFieldEditingTest, DeletingTheOnlyPrePlaceLeavesTheScriptIncomplete) {
    Script s("in_block.mtx", "PETRI-NET");
    auto& l = s.list;
    // The field read here carries its own position, which serves both the deletion and the later
    // insertion of the same place.
    auto place = l.ReadInterfaceField(0, 3, gntPrePlace, 1);
    l.SetState(piDelete);
    EXPECT_TRUE(l.DeleteField(*place, gntPrePlace));
    EXPECT_TRUE(s.Said(flInfo, "Deleting of Pre-Places: Plain"));
    EXPECT_TRUE(s.Said(flError, "Net-Interface Script incomplete!"));
    EXPECT_EQ(l.LineOfSection("[PRE PLACES] 3"), -1);
    EXPECT_EQ(l.LineOfSection("[END PRE] 3"), -1);
    EXPECT_EQ(l.GetNumofPrePlaces(0, 3), 0);

    // One of two post places: only its block goes.
    auto post = l.ReadInterfaceField(0, 3, gntPostPlace, 1);
    EXPECT_TRUE(l.DeleteField(*post, gntPostPlace));
    EXPECT_TRUE(s.Said(flInfo, "Deleting of Post-Places: Guarded"));
    EXPECT_EQ(l.GetNumofPostPlaces(0, 3), 1);
    // Numbering closes up after a deletion: the place that was second is now read with 1.
    EXPECT_EQ(l.ReadInterfaceField(0, 3, gntPostPlace, 1)->Name(), "Other");
    EXPECT_EQ(l.GetNumofSteps(0), 2);

    // Inserting a pre place again rebuilds the section inside the transition.
    l.SetState(piInactive);
    EXPECT_TRUE(l.InsertField(gntPrePlace, 0, *place));
    const int head = l.LineOfSection("[PRE PLACES] 3");
    // The rebuilt section must lie between the start and end of its transition, or it would not be
    // counted as part of transition 3.
    EXPECT_GT(head, l.LineOfSection("[TRANSITION] 3"));
    EXPECT_LT(head, l.LineOfSection("[END TRANSITION] 3"));
    EXPECT_EQ(l.GetNumofPrePlaces(0, 3), 1);
    EXPECT_TRUE(s.Said(flInfo, "Net-Interface-Script completed!"));
}

// Each row gives the address to read the field from, the kind to delete it as, and the operations
// and conditions left afterwards. Deleting one operation or condition leaves the other kind alone;
// deleting the module removes both.
TEST(NetInterfaceFieldEditingTest, DeletingByNodeType) {
    const struct {
        TGraphicNodeType nodeType;
        int m, t, k;
        TGraphicNodeType readAs;
        const char* message;
        int operations, conditions;
    } cases[] = {
        {gntOperation, 0, 1, 1, gntOperation, "Deleting Initialoperation: Op Nr. 10001", 1, 2},
        {gntCondition, 0, 0, 1, gntCondition, "Deleting Initialoperation: PV Nr. 1", 2, 1},
        {gntModul, 0, 0, 0, gntModul, "Deleting  of Module: ", 0, 0},
    };
    for (const auto& c : cases) {
        // A new script per row, so the counts start from two operations and two conditions every
        // time.
        Script s("prap_example.mtx");
        auto field = s.list.ReadInterfaceField(c.m, c.t, c.readAs, c.k);
        s.list.SetState(piDelete);
        EXPECT_TRUE(s.list.DeleteField(*field, c.nodeType)) << c.message;
        EXPECT_TRUE(s.Said(flInfo, c.message)) << c.message;
        EXPECT_EQ(s.list.GetNumofOperation(0), c.operations) << c.message;
        EXPECT_EQ(s.list.GetNumofConditions(0), c.conditions) << c.message;
        EXPECT_TRUE(s.list.GetNetChecked());
    }
}

// Edits are tied to states: piChange does not permit deleting, piDelete does not permit changing,
// and piInactive and piOnline permit neither through SetValue. A refusal is reported and leaves
// the number of lines as it was.
TEST(NetInterfaceFieldEditingTest, ChangesOutsideTheirStateAreRefused) {
    Script s("prap_example.mtx");
    auto& l = s.list;
    auto field = l.ReadInterfaceField(0, 1, gntOperation, 1);
    const int count = l.Count();

    const struct {
        TNetInterfaceState state;
        const char* stateText;
    } states[] = {{piInactive, "Inactive"}, {piOnline, ""}};
    for (const auto& st : states) {
        l.SetState(st.state);
        // The refusal text is the same for both states, so without clearing, a message from the
        // first pass would satisfy the second.
        s.messages.clear();
        EXPECT_FALSE(l.SetValue(*field));
        EXPECT_TRUE(s.Said(flError, "Insert/ Update/ Delete: Op Nr. 10001 not allowed!"));
        EXPECT_TRUE(s.Said(flInfo, std::string("Op Nr. 10001 im Status: ") + st.stateText));
    }
    l.SetState(piChange);
    EXPECT_FALSE(l.DeleteField(*field, gntOperation));
    EXPECT_TRUE(s.Said(flError, "Delete: Op Nr. 10001 not allowed!"));
    l.SetState(piDelete);
    EXPECT_FALSE(l.Edit(*field));
    EXPECT_TRUE(s.Said(flError, "Changing: Op Nr. 10001 not allowed!"));
    // With the second argument set, the refusal is worded as an update and reported as information
    // instead of an error.
    EXPECT_FALSE(l.Edit(*field, true));
    EXPECT_TRUE(s.Said(flInfo, "Update: Op Nr. 10001 not allowed!"));
    EXPECT_EQ(l.Count(), count);
}

// A handler that clears accept stops both creating a field and inserting one. The list is back in
// piInactive afterwards and not even the heading lines are written.
TEST(NetInterfaceFieldEditingTest, TheChangeHandlerVetoes) {
    Script s;
    std::vector<TNetInterfaceState> asked;
    s.list.OnDataChange = [&](TNetInterfaceState st, TInterField*, bool& accept) {
        asked.push_back(st);
        accept = false;
    };
    EXPECT_EQ(s.Field(1, "x", ft_Operation), nullptr);
    // Built by hand because the list refuses to create one; this way InsertField itself is
    // reached.
    TInterField field;
    field.SetDirectCurrentPos(0, 1);
    EXPECT_FALSE(s.list.InsertField(gntOperation, 0, field));
    EXPECT_EQ(s.list.Count(), 0);
    EXPECT_EQ(s.list.State(), piInactive);
    EXPECT_EQ(asked, (std::vector<TNetInterfaceState>{piInsert, piInsert}));
}

// ComposeField puts the position into a field, addressed by section text or by node type. A row
// with a null section uses the node type, the others the text.
TEST(NetInterfaceFieldEditingTest, ComposeFieldMessages) {
    const struct {
        const char* section;
        TGraphicNodeType nodeType;
        const char* message;
    } cases[] = {
        {"[TRANSITION] 3", gntNotSpecified, "Error! Wrong Net Structure!"},
        {"[TRANSITION]", gntNotSpecified, "Error Inserting: [TRANSITION]!"},
        {"OPERATION", gntNotSpecified, "Error! Wrong Entry Point!"},
        {"[DESTINATION]", gntNotSpecified, "Field-Nbr. is wrong!"},
        {nullptr, gntNotSpecified, "Error! Wrong Net Structure!"},
        {nullptr, gntEdge, "Wrong Field-Nbr.!"},
        {nullptr, gntTransition, "Error!"},
    };
    for (const auto& c : cases) {
        Script s;
        // The field has no transition number yet, which kinds such as gntSource need for their
        // position.
        TInterField field;
        const bool ok = c.section ? s.list.ComposeField(field, 0, c.section)
                                  : s.list.ComposeField(field, 0, c.nodeType);
        EXPECT_FALSE(ok) << c.message;
        EXPECT_TRUE(s.Said(flError, c.message)) << c.message;
    }
    Script s;
    TInterField field;
    EXPECT_TRUE(s.list.ComposeField(field, 4, gntCondition));
    // Module and transition number are joined by a colon. A condition needs no transition, so that
    // part stays empty; with transition 7 in module 2 the result is 2:7.
    EXPECT_EQ(field.CurrentPos(), "4:");
    field.SetTransitionNrStr("7");
    EXPECT_TRUE(s.list.ComposeField(field, 2, gntSource));
    EXPECT_EQ(field.CurrentPos(), "2:7");
    EXPECT_EQ(field.NodeType(), gntSource);
}

// The module numbers 1 and 12 begin alike, so a search by mere line prefix could rewrite the wrong
// block. After each edit the module that was not meant is read again to show it is unchanged.
TEST(NetInterfaceFieldEditingTest, UpdatingRewritesTheBlockInPlace) {
    Script s("prefix_numbers.mtx");
    auto& l = s.list;
    auto op = l.ReadInterfaceField(12, 10, gntOperation, 1);
    op->SetNodeType(gntSource);
    op->SetName("Pump on");
    op->SetCondState(false);
    const int count = l.Count();
    l.SetState(piChange);
    EXPECT_TRUE(l.Edit(*op));
    EXPECT_TRUE(s.Said(flInfo, "UpDate: Pump on"));
    // The block is replaced line for line; a different count would mean lines were added or lost.
    EXPECT_EQ(l.Count(), count);
    EXPECT_EQ(l.ReadInterfaceField(12, 10, gntOperation, 1)->Name(), "Pump on");
    EXPECT_EQ(l.Strings(l.LineOfSection("NAME = Pump on") + 3), "CONDSTATE = FALSE");
    EXPECT_EQ(l.ReadInterfaceField(1, 1, gntOperation, 1)->Name(), "Op one");

    // A block of only ID, NAME and TYPE is rewritten but reported as incomplete.
    auto pv = l.ReadInterfaceField(1, 0, gntCondition, 1);
    pv->SetDirectCurrentPos(1, 1);
    pv->SetName("Level");
    // The result is false although the new name is in the script, so a false from Edit does not
    // mean that nothing was written.
    EXPECT_FALSE(l.Edit(*pv));
    EXPECT_EQ(l.ReadInterfaceField(1, 0, gntCondition, 1)->Name(), "Level");
    EXPECT_EQ(l.ReadInterfaceField(12, 0, gntCondition, 1)->Name(), "PV ten");

    // The launch operation's block is found by its TYPE line.
    auto launch = l.ReadInterfaceField(1, 1, gntModul, 0);
    launch->SetNodeType(gntInitialOperation);
    launch->SetName("Start");
    l.Edit(*launch);
    EXPECT_EQ(l.ReadInterfaceField(1, 0, gntModul, 0)->Name(), "Start");
    EXPECT_EQ(l.ReadInterfaceField(12, 0, gntModul, 0)->Name(), "Launch of twelve");
}

// Module 0 is already in the script. A second insertion has to fail without adding lines, since
// two blocks with the same section number could not be told apart.
TEST(NetInterfaceFieldEditingTest, InsertingAnExistingModuleIsRefused) {
    Script s("prap_example.mtx");
    auto field = s.Field(-1, "", ft_Initial_Operation);
    const int count = s.list.Count();
    EXPECT_FALSE(s.list.InsertField(gntModul, 0, *field));
    EXPECT_EQ(s.list.Count(), count);
    EXPECT_TRUE(s.Said(flError, "Error during Inserting: "));
}

}  // namespace
}  // namespace zelk
