/*
 * Tests a tree of nodes in which a statement list owns its statements and is itself a node, so
 * lists can be nested. Nodes go in and come out as std::unique_ptr, and the tests follow that
 * ownership by counting live objects while they check order, positions and error texts. The last
 * test covers the exception for a missing variable key.
 */
#include "statemachine/ari_node.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zelk;

namespace {

// A statement node that counts how many of its kind are alive, so the tests
// see exactly when the list frees its statements.
class TCountedNode : public TAriNode {
public:
    explicit TCountedNode(const std::string& name)
        : TAriNode(name, ndNilStatement, "", "", ioNotSpecified) {
        ++Alive;
    }
    ~TCountedNode() override { --Alive; }
    // Shared by all tests in the program, so a test that reads it sets it to 0 first. The count
    // falls only if nodes deleted through TAriNode run the derived destructor.
    static inline int Alive = 0;
};

std::unique_ptr<TAriNode> Node(const std::string& name) {
    return std::make_unique<TCountedNode>(name);
}

// Joins the names in list order, so one comparison checks both the content and the sequence.
std::string Names(const TStatementList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += list.GetStatement(i)->Name;
    return s;
}

}  // namespace

TEST(AriNode, CreateSetsTheFiveFields) {
    TAriNode n("x", ndVariable, "%MW10", "5", ioLocalStatic);
    EXPECT_EQ(n.Name, "x");
    EXPECT_EQ(n.NodeType, ndVariable);
    EXPECT_EQ(n.Address, "%MW10");
    EXPECT_EQ(n.Value, "5");
    EXPECT_EQ(n.StorageType, ioLocalStatic);
    EXPECT_EQ(static_cast<int>(ndExitStatement), 18);  // 19 kinds, stored by ordinal
}

// The label has no field of its own: it is the Name of the base node, preset to a default text,
// and can be replaced later.
TEST(StatementList, LabelIsTheNameAndDefaultsToStatementList) {
    TStatementList list;
    EXPECT_EQ(list.Name, "Statement List");
    EXPECT_EQ(list.NodeType, ndStatementList);
    EXPECT_EQ(list.StorageType, ioNotSpecified);
    EXPECT_TRUE(list.Address.empty());
    EXPECT_TRUE(list.Value.empty());
    list.Name = "M_ELSE_001";
    EXPECT_EQ(list.Name, "M_ELSE_001");
}

TEST(StatementList, AddInsertAndGetKeepTheOrder) {
    TStatementList list;
    EXPECT_EQ(list.Add(Node("a")), 0);
    EXPECT_EQ(list.Add(Node("c")), 1);
    list.Insert(1, Node("b"));
    list.Insert(0, Node("0"));
    // A position equal to the count is valid for inserting and appends.
    list.Insert(list.Count(), Node("d"));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(Names(list), "0abcd");
}

TEST(StatementList, PositionsOutsideRaiseTheListIndexError) {
    TStatementList list;
    list.Add(Node("a"));
    list.Add(Node("b"));
    struct Case { const char* op; int position; };
    // The list holds two statements, so position 2 is one too far for reading and extracting, but
    // still good for inserting, where 3 is the first bad one.
    const Case cases[] = {
        {"get", -1}, {"get", 2}, {"extract", -1}, {"extract", 2}, {"insert", -1}, {"insert", 3},
    };
    for (const auto& c : cases) {
        const std::string op = c.op;
        try {
            if (op == "get") list.GetStatement(c.position);
            if (op == "extract") list.Extract(c.position);
            if (op == "insert") list.Insert(c.position, Node("x"));
            // Reached only when the call returned normally, which would mean that a bad position
            // was accepted.
            ADD_FAILURE() << op << " " << c.position << " did not raise";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.position) + ")");
        }
    }
    // None of the refused calls may have changed the list.
    EXPECT_EQ(Names(list), "ab");
}

TEST(StatementList, ExtractHandsTheStatementOverAndDestroyFreesTheRest) {
    TCountedNode::Alive = 0;
    std::unique_ptr<TAriNode> first;
    {
        TStatementList list;
        list.Add(Node("first"));
        list.Add(Node("second"));
        // Extracting moves the ownership out: the later statement closes the gap, and both nodes
        // stay alive, one held by the list and one by the pointer.
        first = list.Extract(0);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.GetStatement(0)->Name, "second");
        EXPECT_EQ(TCountedNode::Alive, 2);
    }
    // The list has been destroyed with "second" in it, while "first" lives on outside.
    EXPECT_EQ(TCountedNode::Alive, 1);
    EXPECT_EQ(first->Name, "first");
    first.reset();
    EXPECT_EQ(TCountedNode::Alive, 0);
}

TEST(StatementList, NestedListsAreFreedWithTheirOwner) {
    TCountedNode::Alive = 0;
    {
        auto inner = std::make_unique<TStatementList>();
        inner->Add(Node("i1"));
        inner->Add(Node("i2"));
        TStatementList outer;
        outer.Add(Node("o1"));
        // The inner list is handed over as an ordinary node. When the outer list goes, it must
        // free the inner one, which frees its own two statements in turn; otherwise the count
        // would stay at 2.
        outer.Add(std::move(inner));
        EXPECT_EQ(outer.GetStatement(1)->NodeType, ndStatementList);
        EXPECT_EQ(TCountedNode::Alive, 3);
    }
    EXPECT_EQ(TCountedNode::Alive, 0);
}

TEST(EVarKeyNotFound, CarriesTheKeyAndNamesItInTheMessage) {
    struct Case { std::int32_t key; const char* message; };
    const Case cases[] = {
        {7, "VarKey (7) not found in List of Variables."},
        {-1, "VarKey (-1) not found in List of Variables."},
        {1000000000, "VarKey (1000000000) not found in List of Variables."},
    };
    for (const auto& c : cases) {
        try {
            throw EVarKeyNotFound(c.key);
        } catch (const Exception& e) {
            // Caught as the base class, to show that general handlers see the full message. The
            // cast to a reference throws if the object had lost its own type, so the key is read
            // from the exception that was really thrown.
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(dynamic_cast<const EVarKeyNotFound&>(e).VarKey, c.key);
        }
    }
}
