/*
 * Tests the nodes of a net diagram: how construction fixes their type, successor limit, number,
 * colours and size, where an incoming edge touches their outline, and which paths lead out of a
 * condition. The fixture supplies one paint box on a fixed-metrics canvas, and the tests build
 * their nodes on it. For the path tests, PathNet owns a small graph: nodes are created first, then
 * joined with Edge, and only then does Search run GetPathInfo and copy its output into plain
 * vectors that can be compared.
 */
#include "neteditor/elements/net_nodes.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "neteditor/elements/net_edge.h"
#include "netmodel/net_transition_ref.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

class NetNodesTest : public ::testing::Test {
protected:
    // Runs after both members are built, so Box receives the address of a finished canvas.
    NetNodesTest() { Box.SetLogicalCanvas(&Screen); }

    // Box keeps being used with this canvas, so Screen is declared first: it is built before Box
    // and destroyed after it.
    TFixedMetricsCanvas Screen;
    TGraphPaintBox Box;
};

TEST_F(NetNodesTest, ConstructorsPerNetKind) {
    // No node is handed this object, yet the refusal message further down is read from it, so it
    // has to exist before the first Add that fails.
    TScriptedUserInteraction ui;
    TNetPlace condition(Box, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
    EXPECT_EQ(condition.GetFieldType(), ft_Condition);
    EXPECT_EQ(condition.PostObjects.GetLimit(), 2);
    EXPECT_EQ(condition.OutputAccess().size(), 2u);
    TNetTransition operation(Box, TNetTransition::GetInitialColors(), 2, nullptr, knPRAP);
    EXPECT_EQ(operation.GetFieldType(), ft_Operation);
    EXPECT_EQ(operation.PostObjects.GetLimit(), 1);
    EXPECT_EQ(operation.OutputAccess().size(), 1u);
    // The same argument position that gave a limit of 2 for the PRAP condition holds 20 here, but
    // the Petri place accepts over 1000 successors: the limit follows from the net kind and the
    // class, not from this number.
    TNetPlace petri(Box, TNetPlace::GetInitialColors(), 20, nullptr, knPetri);
    EXPECT_EQ(petri.GetFieldType(), ft_not_specified);
    EXPECT_GT(petri.PostObjects.GetLimit(), 1000);

    // A PRAP operation takes one successor: the second is refused.
    TNetPlace a(Box, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
    TNetPlace b(Box, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
    b.SetObjName("Motor on");
    operation.PostObjects.Add(&a);
    operation.PostObjects.Add(&b);
    EXPECT_EQ(operation.PostObjects.Count(), 1);
    // The message names the refused successor b, not the operation whose list was full.
    EXPECT_EQ(ui.LastText(), "Limit of List reached! (Motor on)");

    // A further drawing of a condition takes the source's kind and type.
    TNetPlace copy(Box, condition);
    EXPECT_EQ(copy.GetNetKind(), knPRAP);
    EXPECT_EQ(copy.GetFieldType(), ft_Condition);
    EXPECT_EQ(copy.PostObjects.GetLimit(), 2);
    EXPECT_EQ(copy.GetColors(), condition.GetColors());
}

TEST_F(NetNodesTest, NumbersFromModelFields) {
    TScriptedUserInteraction ui;
    struct Case {
        TFieldTypes type;
        std::int32_t number;
    } const cases[] = {{ft_Operation, 10007}, {ft_Initial_Operation, 10007}, {ft_Condition, 7}};
    for (const Case& c : cases) {
        TInterField field;
        field.SetID(7);
        field.SetName("Tank full");
        field.SetFieldType(c.type);
        TNetPlace place(Box, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP, field);
        EXPECT_EQ(place.GetObjNr(), c.number) << c.type;
        EXPECT_EQ(place.GetObjName(), "Tank full");
        EXPECT_EQ(place.GetFieldType(), c.type);
        // The node refers to this very field object, not to a copy. The field is declared before
        // the place in the loop body and so outlives it.
        EXPECT_EQ(place.GetAncestor(), &field);
        EXPECT_EQ(place.Position().X(), 0);
    }
    EXPECT_TRUE(ui.Shown().empty());

    TInterField initial;
    initial.SetID(3);
    initial.SetFieldType(ft_Initial_Operation);
    TNetTransition op(Box, TNetTransition::GetInitialColors(), 2, nullptr, knPRAP, initial);
    EXPECT_EQ(op.GetFieldType(), ft_Initial_Operation);
    op.SetObjNr(10003);
    op.SetAncestor(&initial);
    const TNetTransitionRef& ref = op;
    EXPECT_EQ(ref.GetFieldID(), 3);
    EXPECT_EQ(ref.GetObjNr(), 10003);
    // With neither a number nor an ancestor set, the field ID reads as -1.
    TNetTransition bare(Box, TNetTransition::GetInitialColors(), 2, nullptr, knPRAP);
    EXPECT_EQ(static_cast<const TNetTransitionRef&>(bare).GetFieldID(), -1);
}

TEST_F(NetNodesTest, InitialColoursPerClass) {
    const TNetColorsRect place = TNetPlace::GetInitialColors();
    EXPECT_EQ(place[ncTextActivePath], clBlack);
    EXPECT_EQ(place[ncBackgroundOnline], clWhite);
    EXPECT_EQ(place[ncBackgroundActiveSignaled], clGray);
    EXPECT_EQ(place[ncLine], clOlive);
    const TNetColorsRect transition = TNetTransition::GetInitialColors();
    EXPECT_EQ(transition[ncTextOnline], clBlack);
    EXPECT_EQ(transition[ncLineActivePath], clBlack);
    EXPECT_EQ(transition[ncBackgroundOnline], clYellow);
    // Connectors add no colours of their own: the whole set equals that of the base element.
    EXPECT_EQ(TNetConnector::GetInitialColors(), TNetElement::GetInitialColors());
    EXPECT_EQ(TNetEdge::GetInitialColors()[ncBackgroundOnline], clGray);
}

TEST_F(NetNodesTest, SizesOfTheBoxes) {
    TNetTransition op(Box, TNetTransition::GetInitialColors(), 2, nullptr, knPRAP);
    op.SetContents(TStringList{"Fill"});
    op.Position().SetX(100);
    op.Position().SetY(100);
    const TRect plain = op.GetMyRect();
    op.SetFieldType(ft_Initial_Operation);
    const TRect initial = op.GetMyRect();
    // An initial operation needs 3 more units at the bottom only; left to right it matches a plain
    // one.
    EXPECT_EQ(initial.Bottom, plain.Bottom + 3);
    EXPECT_EQ(initial.Right, plain.Right);
    const TRect own = op.OwnRect();
    EXPECT_EQ(own.Right, 100 + op.GetWidth() / 2 + 1);
    EXPECT_EQ(own.Bottom, 100 + op.GetHeight() / 2 + 3);

    TNetPlace condition(Box, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
    condition.SetContents(TStringList{"Fill"});
    // The rectangle is discarded; the call is there so that GetWidth on the next line reads a size
    // worked out for the current contents.
    condition.GetMyRect();
    // For the same text a condition is wider than an operation by one full height, which leaves
    // room for a rounded end of half a height on each side.
    EXPECT_EQ(condition.GetWidth(), plain.Right - plain.Left + 1 + op.GetHeight());
    // Even a rectangle reaching 1000 units in every direction does not count as the text of a
    // condition.
    EXPECT_FALSE(condition.IsMyText(TRect{-1000, -1000, 1000, 1000}));

    TNetConnector connector(Box, TNetConnector::GetInitialColors(), 4, nullptr, knPRAP);
    connector.GetMyRect();
    EXPECT_EQ(connector.GetWidth(), 10);
}

TEST_F(NetNodesTest, WhereAnEdgeMeetsTheOutline) {
    TNetTransition op(Box, TNetTransition::GetInitialColors(), 2, nullptr, knPRAP);
    TNetPlace condition(Box, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
    // The casts are needed because a braced list must have one element type, and the two addresses
    // differ in type.
    for (TNetObject* node : {static_cast<TNetObject*>(&op), static_cast<TNetObject*>(&condition)}) {
        node->SetContents(TStringList{"Fill"});
        node->Position().SetX(100);
        node->Position().SetY(100);
    }
    op.GetMyRect();
    condition.GetMyRect();
    const std::int32_t opA = op.GetWidth() / 2, opB = op.GetHeight() / 2;
    const std::int32_t b = condition.GetHeight() / 2;
    // The condition's outline is taken as a straight middle part reaching a to each side of the
    // centre, closed by half circles of radius b. The halves are integer divisions, so the sum
    // must be built the same way: width 60 and height 21 give b = 10 and a = 19, which puts the
    // right end at 100 + 19 + 10 = 129, not at 100 + 60 / 2 = 130.
    const std::int32_t a = (condition.GetWidth() - condition.GetHeight()) / 2;
    const double r = (2 * b) / 2.0;
    struct Case {
        const char* what;
        TNetObject* node;
        TPoint from;
        TPoint expected;
    } const cases[] = {
        {"operation from straight above", &op, {100, 20}, {100, 100 - opB}},
        {"operation from straight below", &op, {100, 180}, {100, 100 + opB}},
        {"operation from the right", &op, {300, 100}, {100 + opA, 100}},
        {"operation from the left", &op, {-50, 100}, {100 - opA, 100}},
        {"operation from a point inside", &op, {101, 101}, {-1, -1}},
        {"condition from above", &condition, {100, 20}, {100, 100 - b}},
        {"condition on its centre line, right", &condition,
         {300, 100}, {100 + a + static_cast<std::int32_t>(r), 100}},
        {"condition on its centre line, left", &condition,
         {-100, 100}, {100 - a - static_cast<std::int32_t>(r), 100}},
        {"condition from its centre", &condition, {100, 100}, {-1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.node->CalcMeeting(c.from), c.expected) << c.what;
}

// --- Condition paths ---------------------------------------------------------------

class PathNet {
public:
    explicit PathNet(TGraphPaintBox& box) : FBox(box) {}

    TNetPlace* Condition(std::int32_t nr) {
        auto p = std::make_unique<TNetPlace>(FBox, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
        p->SetObjNr(nr);
        return Keep(std::move(p));
    }
    TNetTransition* Operation(std::int32_t nr) {
        auto t = std::make_unique<TNetTransition>(FBox, TNetTransition::GetInitialColors(), 2,
                                                  nullptr, knPRAP);
        t->SetObjNr(nr);
        return Keep(std::move(t));
    }
    TNetConnector* Connector(std::int32_t nr, std::int32_t partner) {
        auto c = std::make_unique<TNetConnector>(FBox, TNetConnector::GetInitialColors(), 2,
                                                 nullptr, knPRAP);
        c->SetObjNr(nr);
        // The partner is stored as a number, so it may name a connector that is added later, or
        // one that never exists.
        c->OpponentNr = partner;
        Connectors[nr] = c.get();
        return Keep(std::move(c));
    }
    // An edge from a node (to none for an edge ending nowhere).
    void Edge(TNetObject* from, TNetObject* to, bool yes) {
        const std::int32_t nr = static_cast<std::int32_t>(FEdges.size()) + 1;
        auto e = std::make_unique<TNetEdge>(FBox, TNetEdge::GetInitialColors(), 2, 4, knPRAP, nullptr);
        e->SetObjNr(nr);
        e->SetEdgeProp(yes);
        e->SetPreObject(from);
        e->SetPostObject(to);
        from->PostLines.Add(nr);
        // An edge ending nowhere is entered in PostLines but not in PostObjects, so the two lists
        // can differ in length and the same index need not mean the same edge. A PRAP condition
        // has a limit of 2 successors, so give it no more than that.
        if (to) from->PostObjects.Add(to);
        FEdges[nr] = std::move(e);
    }

    // Entry i of targets belongs to entry i of paths where both are compared. Besides operation
    // numbers, a target can be -1 for an edge ending nowhere or -2 for a condition met again.
    struct Result {
        bool unclear;
        std::vector<std::string> paths;
        std::vector<std::int32_t> targets;
        std::vector<std::int32_t> repeats;
    };
    // Starts with an empty path and hands GetPathInfo three callbacks: one finds an edge by
    // number, one records a reported repetition, one finds a connector by number. Both lookups
    // test count first, because operator[] would insert an entry for an unknown number; they
    // return null instead.
    Result Search(TNetPlace* start) {
        TPathList paths;
        TIntegerList targets;
        Result r{};
        r.unclear = start->GetPathInfo(
            TPath(), paths, targets,
            [this](std::int32_t n) { return FEdges.count(n) ? FEdges[n].get() : nullptr; },
            [&r](TNetPlace* sender) { r.repeats.push_back(sender->GetRepeatedNumber()); },
            [this](std::int32_t n) { return Connectors.count(n) ? Connectors[n] : nullptr; });
        for (int i = 0; i < paths.Count(); ++i) r.paths.push_back(paths.GetPath(i)->GetValuesAsString());
        r.targets = targets.Values();
        return r;
    }

    std::map<std::int32_t, TNetConnector*> Connectors;

private:
    template <class T>
    T* Keep(std::unique_ptr<T> node) {
        // The pointer is read before the move, which empties node. Growth of the vector moves only
        // the owning pointers, so the returned address stays valid.
        T* raw = node.get();
        FNodes.push_back(std::move(node));
        return raw;
    }

    TGraphPaintBox& FBox;
    std::vector<std::unique_ptr<TNetObject>> FNodes;
    std::map<std::int32_t, std::unique_ptr<TNetEdge>> FEdges;
};

TEST_F(NetNodesTest, PathsOfAConditionWithOneYesAndOneNoEdge) {
    PathNet net(Box);
    TNetPlace* c1 = net.Condition(1);
    net.Edge(c1, net.Operation(10005), true);
    net.Edge(c1, net.Operation(10006), false);
    const PathNet::Result r = net.Search(c1);
    EXPECT_FALSE(r.unclear);
    // A path lists condition numbers, positive when left by the yes edge and negative when left by
    // the no edge.
    EXPECT_EQ(r.paths, (std::vector<std::string>{"1", "-1"}));
    EXPECT_EQ(r.targets, (std::vector<std::int32_t>{10005, 10006}));
    EXPECT_TRUE(r.repeats.empty());
}

TEST_F(NetNodesTest, PathsRunOnThroughFollowingConditions) {
    PathNet net(Box);
    TNetPlace* c1 = net.Condition(1);
    TNetPlace* c2 = net.Condition(2);
    net.Edge(c1, c2, true);
    net.Edge(c1, net.Operation(10005), false);
    net.Edge(c2, net.Operation(10006), true);
    net.Edge(c2, net.Operation(10007), false);
    const PathNet::Result r = net.Search(c1);
    EXPECT_FALSE(r.unclear);
    // Depth first: everything behind the yes edge of condition 1 is listed before its no edge, so
    // "1,2" and "1,-2" come ahead of "-1".
    EXPECT_EQ(r.paths, (std::vector<std::string>{"1,2", "1,-2", "-1"}));
    EXPECT_EQ(r.targets, (std::vector<std::int32_t>{10006, 10007, 10005}));
}

TEST_F(NetNodesTest, TwoYesEdgesLeaveTheSituationUnclear) {
    PathNet net(Box);
    TNetPlace* c1 = net.Condition(1);
    net.Edge(c1, net.Operation(10005), true);
    net.Edge(c1, net.Operation(10006), true);
    const PathNet::Result r = net.Search(c1);
    EXPECT_TRUE(r.unclear);
    EXPECT_EQ(r.paths, (std::vector<std::string>{"1", "1"}));
}

TEST_F(NetNodesTest, ALoopEndsWithTheRepetitionMarker) {
    // 1 -Y-> 2 -Y-> 1; the other outputs go to an operation.
    PathNet net(Box);
    TNetPlace* c1 = net.Condition(1);
    TNetPlace* c2 = net.Condition(2);
    net.Edge(c1, c2, true);
    net.Edge(c1, net.Operation(10005), false);
    net.Edge(c2, c1, true);
    net.Edge(c2, net.Operation(10006), false);
    PathNet::Result r = net.Search(c1);
    EXPECT_TRUE(r.unclear);
    EXPECT_EQ(r.paths, (std::vector<std::string>{"1,2,1", "1,-2", "-1"}));
    // The path "1,2,1" closes the loop and gets the target -2. Do not confuse the path "-1",
    // condition 1 answered no, with a target of -1, an edge ending nowhere.
    EXPECT_EQ(r.targets, (std::vector<std::int32_t>{-2, 10006, 10005}));
    EXPECT_TRUE(r.repeats.empty());

    // The condition met again leaves by the branch it was passed by before:
    // that number goes onto the path twice and is reported.
    PathNet open(Box);
    TNetPlace* d1 = open.Condition(1);
    TNetPlace* d2 = open.Condition(2);
    open.Edge(d1, d2, true);
    open.Edge(d1, nullptr, true);
    open.Edge(d2, d1, true);
    open.Edge(d2, open.Operation(10006), false);
    r = open.Search(d1);
    EXPECT_TRUE(r.unclear);
    // The open edge of condition 1 was added second but its path "1" comes first, so edges ending
    // nowhere are handled before the successors. On meeting condition 1 again, the same order
    // gives "1,2,1" twice: once with target -1 through the open edge, once with -2 for the loop.
    EXPECT_EQ(r.paths, (std::vector<std::string>{"1", "1,2,1", "1,2,1", "1,-2"}));
    EXPECT_EQ(r.targets, (std::vector<std::int32_t>{-1, -1, -2, 10006}));
    EXPECT_EQ(r.repeats, (std::vector<std::int32_t>{1}));
}

TEST_F(NetNodesTest, ConnectorsLeadOnOrNowhere) {
    PathNet net(Box);
    TNetPlace* c1 = net.Condition(1);
    TNetConnector* out = net.Connector(20001, 20002);
    TNetConnector* in = net.Connector(20002, 20001);
    net.Edge(c1, out, true);
    net.Edge(c1, net.Operation(10005), false);
    net.Edge(in, net.Operation(10009), true);
    PathNet::Result r = net.Search(c1);
    EXPECT_FALSE(r.unclear);
    // The way runs from condition 1 over connector 20001 to its partner 20002 and on to operation
    // 10009. Neither connector leaves a number in the path.
    EXPECT_EQ(r.paths, (std::vector<std::string>{"1", "-1"}));
    EXPECT_EQ(r.targets, (std::vector<std::int32_t>{10009, 10005}));

    // A partner without successors, or a partner number naming no connector.
    for (const std::int32_t partner : {20003, 20999}) {
        PathNet dangling(Box);
        TNetPlace* d1 = dangling.Condition(1);
        dangling.Connector(20003, 20004);
        TNetConnector* c = dangling.Connector(20004, partner);
        dangling.Edge(d1, c, true);
        dangling.Edge(d1, dangling.Operation(10005), false);
        r = dangling.Search(d1);
        EXPECT_TRUE(r.unclear) << partner;
        EXPECT_EQ(r.targets, (std::vector<std::int32_t>{10005})) << partner;
    }
}

TEST_F(NetNodesTest, AnEdgeEndingNowhereGivesItsOwnPath) {
    PathNet net(Box);
    TNetPlace* c1 = net.Condition(1);
    net.Edge(c1, nullptr, false);
    net.Edge(c1, net.Operation(10005), true);
    const PathNet::Result r = net.Search(c1);
    // An edge ending nowhere does not by itself make the result unclear, as long as the condition
    // has one yes and one no edge.
    EXPECT_FALSE(r.unclear);
    EXPECT_EQ(r.paths, (std::vector<std::string>{"-1", "1"}));
    EXPECT_EQ(r.targets, (std::vector<std::int32_t>{-1, 10005}));
}

}  // namespace
}  // namespace zelk
