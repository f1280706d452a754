/*
 * Checks the pure decision code behind dragging nodes in the project tree, with no window or
 * database involved. The first test asks what a pair of member kinds allows. The fixture then
 * builds a small real tree, on which refusals by position (the root, the node itself, its own
 * subtree) and the actual moves are checked. After a move the whole tree is flattened to strings,
 * so a wrong parent, level or order shows up in one comparison. The last two tests cover the
 * mapping from a mouse position to an attach mode and the numbering of default names for new
 * members.
 */
#include "projectui/tree/tree_moves.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using Strings = std::vector<std::string>;
using TMode = std::optional<TNodeAttachMode>;

TEST(DropRules, TheKindsDecideBeforeFirstChildOrRefused) {
    struct TCase {
        TMemberType Dragged, Target;
        TMode Mode;
    };
    // Read each row as dragged, target, result; nullopt means the drop is refused. A program
    // instance, for example, becomes the first child of a program type, goes before a task, and
    // may not be dropped onto another program instance.
    const TCase cases[] = {
        {etTask, etResource, naAddChildFirst},
        {etTask, etconfiguration, std::nullopt},
        {etTask, etFunction, naInsert},
        {etFunction, etTypeStructure, naInsert},
        {etTypePrapFB, etInstanceFB, std::nullopt},
        {etInstanceProgram, etInstanceFB, std::nullopt},
        {etInstanceProgram, etTypeProgram, naAddChildFirst},
        {etInstanceProgram, etTask, naInsert},
        {etInstanceProgram, etInstanceProgram, std::nullopt},
        {etInstanceFB, etCallFunction, naInsert},
        {etCallFunction, etTypeProgram, naAddChildFirst},
        {etInstanceStructure, etTask, std::nullopt},
        {etInstanceFB, etResource, std::nullopt},
        {etResource, etResource, naInsert},
        {etResource, etconfiguration, naAddChildFirst},
        {etResource, etProjectRoot, std::nullopt},
        {etconfiguration, etconfiguration, naInsert},
        {etconfiguration, etProjectRoot, naAddChildFirst},
        {etconfiguration, etResource, std::nullopt},
        // Foreign and system FB types go before any node but the root.
        {etTypeForeignFB, etInstanceFB, naInsert},
        {etTypeSystemFB, etconfiguration, naInsert},
        {etTypeSystemFB, etNotSpecified, naInsert},
        {etTypeForeignFB, etProjectRoot, std::nullopt},
        {etProjectRoot, etconfiguration, std::nullopt},
        {etNotSpecified, etTask, std::nullopt},
    };
    for (const TCase& c : cases) {
        // The kind's enum value indexes the name table, so a failing row is reported by both
        // kinds' names instead of by numbers.
        SCOPED_TRACE(std::string(strMemberType[c.Dragged]) + " onto " + strMemberType[c.Target]);
        EXPECT_EQ(DragOverAttachMode(c.Dragged, c.Target), c.Mode);
    }
}

// A small tree by hand: root > Conf > Res > (P1 > I1), P2.
class NodesTest : public ::testing::Test {
protected:
    // Raising Key before use gives each added node a key of its own: Conf gets 1, Res 2, P1 3, I1
    // 4 and P2 5.
    TTreeNode* Add(TTreeNode* parent, const std::string& text, TMemberType kind) {
        return Nodes.AddChild(parent, text,
                              std::make_unique<TMemberShip>(1, 1, ++Key, kind));
    }
    void SetUp() override {
        // The root is added without Add, so it carries -1 for its keys and leaves the counter at
        // 0.
        Root = Nodes.AddChild(nullptr, "root", std::make_unique<TMemberShip>(-1, -1, -1,
                                                                            etProjectRoot));
        Conf = Add(Root, "Conf", etconfiguration);
        Res = Add(Conf, "Res", etResource);
        P1 = Add(Res, "P1", etTypeProgram);
        I1 = Add(P1, "I1", etInstanceProgram);
        P2 = Add(Res, "P2", etTypeProgram);
    }
    // Every node in tree order as text, level and parent's text.
    Strings Shape() const {
        Strings shape;
        for (int i = 0; i < Nodes.Count(); ++i) {
            const TTreeNode* node = Nodes.Item(i);
            // The walk also verifies the bookkeeping: a node's absolute index must be its place in
            // the walk, and its sibling index must find the same node in its parent's list. Each
            // call to Shape() therefore checks the recounting after a move as well.
            EXPECT_EQ(node->AbsoluteIndex(), i);
            const std::vector<TTreeNode*>& siblings =
                node->Parent() ? node->Parent()->Children() : Nodes.TopLevel();
            // Using at() makes an index outside the sibling list throw and fail the test rather
            // than read past the end.
            EXPECT_EQ(siblings.at(static_cast<std::size_t>(node->Index())), node);
            shape.push_back(node->Text() + ":" + std::to_string(node->Level()) + ":" +
                            (node->Parent() ? node->Parent()->Text() : "-"));
        }
        return shape;
    }

    TTreeNodes Nodes;
    std::int32_t Key = 0;
    // Set in SetUp and used across moves: a move relinks the same node objects, so these pointers
    // keep naming the same nodes.
    TTreeNode *Root, *Conf, *Res, *P1, *I1, *P2;
};

TEST_F(NodesTest, TheRootItselfAndItsOwnDescendantsAreNeverDropTargets) {
    EXPECT_EQ(DropAttachMode(I1, P2), naAddChildFirst);
    EXPECT_EQ(DropAttachMode(P2, P1), naInsert);
    EXPECT_EQ(DropAttachMode(Root, Conf), std::nullopt);
    EXPECT_EQ(DropAttachMode(P1, P1), std::nullopt);
    EXPECT_EQ(DropAttachMode(nullptr, P1), std::nullopt);
    EXPECT_EQ(DropAttachMode(P1, nullptr), std::nullopt);
    // A system FB type accepts any target by kind, but not one of its own
    // subtree (the database would store the cycle).
    const TTreeNode* fb = Add(Res, "FB", etTypeSystemFB);
    // fb is a pointer to const, but Add needs a mutable parent, so the same node is fetched again
    // through its absolute index.
    const TTreeNode* below = Add(Nodes.Item(fb->AbsoluteIndex()), "X", etTask);
    EXPECT_EQ(DropAttachMode(fb, P1), naInsert);
    EXPECT_EQ(DropAttachMode(fb, below), std::nullopt);
    EXPECT_EQ(DropAttachMode(Conf, Root), naAddChildFirst);
    EXPECT_EQ(DropAttachMode(Conf, Res), std::nullopt);
}

TEST_F(NodesTest, AMovedNodeTakesItsSubtreeAlongAndEveryPlaceIsCountedAgain) {
    const Strings start = Shape();
    // naAdd makes the node the last sibling at the target's level. P1 lands behind P2, and I1
    // keeps level 4 because it travels with its parent.
    EXPECT_TRUE(Nodes.MoveTo(P1, P2, naAdd));
    EXPECT_EQ(Shape(), (Strings{"root:0:-", "Conf:1:root", "Res:2:Conf", "P2:3:Res",
                                "P1:3:Res", "I1:4:P1"}));
    // naInsert puts the node directly before the target, which here undoes the previous move
    // exactly.
    EXPECT_TRUE(Nodes.MoveTo(P1, P2, naInsert));
    EXPECT_EQ(Shape(), start);
    EXPECT_TRUE(Nodes.MoveTo(I1, P2, naAddChildFirst));
    EXPECT_EQ(Shape(), (Strings{"root:0:-", "Conf:1:root", "Res:2:Conf", "P1:3:Res",
                                "P2:3:Res", "I1:4:P2"}));
    // naAddChild hangs I1 under P1 again; as P1 has no other child, the starting shape returns.
    EXPECT_TRUE(Nodes.MoveTo(I1, P1, naAddChild));
    EXPECT_EQ(Shape(), start);
    // naAddFirst also works among the target's siblings, not its children: P2 becomes the first
    // node under Res, at level 3.
    EXPECT_TRUE(Nodes.MoveTo(P2, P1, naAddFirst));
    EXPECT_EQ(Shape(), (Strings{"root:0:-", "Conf:1:root", "Res:2:Conf", "P2:3:Res",
                                "P1:3:Res", "I1:4:P1"}));
    // Onto itself or below itself: nothing changes.
    const Strings now = Shape();
    EXPECT_FALSE(Nodes.MoveTo(Res, I1, naInsert));
    EXPECT_FALSE(Nodes.MoveTo(Res, Res, naAddChild));
    EXPECT_FALSE(Nodes.MoveTo(nullptr, Res, naAdd));
    // Inserting a node before itself counts as success although nothing moves, while adding Res as
    // its own child above is refused.
    EXPECT_TRUE(Nodes.MoveTo(P1, P1, naInsert));
    EXPECT_EQ(Shape(), now);
    EXPECT_EQ(P1->GetNextSibling(), nullptr);
    EXPECT_EQ(P2->GetNextSibling(), P1);
}

TEST(HitTestMoves, OnTheItemInsertsRightOfItAddsAnywhereElseNothing) {
    struct TCase {
        THitTests Positions;
        TMode Mode;
    };
    // A hit on the item wins over a hit to its right: label and right together insert, right alone
    // adds. The expand button and an empty set of hits give no mode.
    const TCase cases[] = {
        {{htOnItem, htOnLabel}, naInsert}, {{htOnIcon}, naInsert},
        {{htOnIndent}, naInsert},          {{htOnLabel, htOnRight}, naInsert},
        {{htOnRight}, naAdd},              {{htBelow, htNowhere}, std::nullopt},
        {{htOnButton}, std::nullopt},      {{}, std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HitTestAttachMode(c.Positions), c.Mode);
}

TEST(DefaultNames, TheNumberIsRaisedUntilNoNameOfTheKindHoldsIt) {
    struct TCase {
        Strings Names;
        int Number;
    };
    // The expected numbers fit a search starting at the count of names plus one. For Task_4 and
    // Task_3 it starts at 3, which is held, goes on to 4, which an earlier entry holds, and ends
    // at 5. Gaps below the start are not filled: Task_3 with Other gives 4, not 1.
    const TCase cases[] = {
        {{}, 1},
        {{"Task_1"}, 2},
        {{"Task_4", "Task_3"}, 5},  // one walk would give the 4 again
        {{"Task_3", "Task_4"}, 5},
        {{"Task_3", "Other"}, 4},
        {{"Task_1", "Task_2", "Task_5"}, 4},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DefaultNameNumber(c.Names), c.Number) << ::testing::PrintToString(c.Names);

    EXPECT_EQ(DefaultMemberName(etInstanceFB, 3), "FB_Instance_3");
    EXPECT_EQ(DefaultMemberName(etInstanceProgram, 1), "Program_Instance_1");
    EXPECT_EQ(DefaultMemberName(etCallFunction, 2), "Function_Call_2");
    EXPECT_EQ(DefaultMemberName(etInstanceStructure, 4), "Structured_Variable_4");
    EXPECT_EQ(DefaultMemberName(etTypeStructure, 2), "Derived_Data_Type_2");
    // The name is the kind's own text plus an underscore and the number, so blanks and brackets in
    // that text are kept.
    EXPECT_EQ(DefaultMemberName(etTypePrapFB, 2), "Prap FB (Type)_2");
    EXPECT_EQ(DefaultMemberName(etTask, 5), "Task_5");
    EXPECT_TRUE(IsInstanceKind(etCallFunction));
    EXPECT_FALSE(IsInstanceKind(etTypeStructure));
}

}  // namespace
}  // namespace zelk
