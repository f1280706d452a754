/*
 * Tests ownership, copying and lookup in the graph containers: source and destination operations,
 * path lists, equivalence classes and the way tree. Containers take their entries by unique_ptr
 * and hand out raw pointers, so the tests tell a deep copy from a shared object by comparing
 * addresses. The operation dictionaries reach entries by index in the order of insertion, or by
 * operation number in ascending order, and refuse a number twice with EListError. The way tree is
 * tested on a chain whose nodes own the level below and point back to their parent.
 */
#include "shared/controller/prap_graph.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelk {
namespace {

// Returns an owning pointer because a path list takes over the path it is given.
std::unique_ptr<TPath> MakePath(std::vector<std::int32_t> values) {
    auto path = std::make_unique<TPath>();
    for (auto v : values) path->Add(v);
    return path;
}

// An operation of the net model derives from the source operation.
struct NetOperation : TPrapSrcOpEntry {
    using TPrapSrcOpEntry::TPrapSrcOpEntry;
};

TEST(PrapSrcOpEntry, NewEntry) {
    TPrapSrcOpEntry e(7);
    EXPECT_EQ(e.OpNr, 7);
    EXPECT_EQ(e.OpVarKey, -1);
    EXPECT_EQ(e.StatusVarKey, -1);
    EXPECT_EQ(e.StatusNr, -1);
    // The entry counts as being in MfZ only after InitStatus has been called.
    EXPECT_FALSE(e.GetOpIsInMfZ());
    EXPECT_EQ(e.OpVarList->Count(), 0);
    EXPECT_EQ(e.StabilityPaths->Count(), 0);
    EXPECT_EQ(e.Destinations->Count(), 0);
    // The three integers are easily swapped: status variable key, status number, then operation
    // variable key.
    e.InitStatus(11, 2, 33);
    EXPECT_EQ(e.StatusVarKey, 11);
    EXPECT_EQ(e.StatusNr, 2);
    EXPECT_EQ(e.OpVarKey, 33);
    EXPECT_TRUE(e.GetOpIsInMfZ());
}

TEST(PrapSrcOpEntry, CopyAppendsPathsAndReplacesVariables) {
    TPrapSrcOpEntry source(3);
    source.InitStatus(100, 4, 200);
    source.OpVarList->ImportList("7,8");
    source.StabilityPaths->Add(MakePath({1, -2}));
    source.StabilityPaths->Add(MakePath({3}));
    source.Destinations->Add(std::make_unique<TDestOpEntry>(5));

    TPrapSrcOpEntry target(9);
    target.OpVarList->ImportList("1,2,3");
    target.StabilityPaths->Add(MakePath({4}));
    target.StabilityPaths->Add(MakePath({5}));
    target.Destinations->Add(std::make_unique<TDestOpEntry>(6));
    // Copy mixes two rules: number, keys and OpVarList are replaced, while paths and destinations
    // are added to those present. That gives 2 + 2 = 4 paths and 1 + 1 = 2 destinations.
    target.Copy(source);

    EXPECT_EQ(target.OpNr, 3);
    EXPECT_EQ(target.StatusVarKey, 100);
    EXPECT_EQ(target.StatusNr, 4);
    EXPECT_EQ(target.OpVarKey, 200);
    EXPECT_EQ(target.OpVarList->GetValuesAsString(), "7,8");
    ASSERT_EQ(target.StabilityPaths->Count(), 4);
    // The copied paths follow the target's own two, so the source's first path is at index 2.
    EXPECT_EQ(target.StabilityPaths->GetPath(2)->GetValuesAsString(), "1,-2");
    EXPECT_NE(target.StabilityPaths->GetPath(2), source.StabilityPaths->GetPath(0));
    EXPECT_EQ(target.Destinations->Count(), 2);
    EXPECT_NE(target.Destinations->FindByDestOpNr(5), source.Destinations->FindByDestOpNr(5));
}

TEST(PrapSrcOpDict, DeepCopiesArePlainEntries) {
    TPrapSrcOpDict dict;
    dict.Add(std::make_unique<NetOperation>(2));
    dict.Add(std::make_unique<TPrapSrcOpEntry>(1));
    dict.GetSrcOpEntry(0)->StabilityPaths->Add(MakePath({6}));
    // The refused entry leaves the dictionary as it was: the copy made below has two entries.
    EXPECT_THROW(dict.Add(std::make_unique<TPrapSrcOpEntry>(2)), EListError);
    EXPECT_EQ(dict.GetItemAs<NetOperation>(0)->OpNr, 2);
    // A wrong type throws instead of giving a null pointer.
    EXPECT_THROW(dict.GetItemAs<NetOperation>(1), EInvalidCast);
    EXPECT_THROW(dict.GetSrcOpEntry(2), EListError);

    TPrapSrcOpDict copy(dict);
    ASSERT_EQ(copy.Count(), 2);
    TPrapSrcOpEntry* two = copy.FindEntryByOpNr(2);
    ASSERT_NE(two, nullptr);
    // Copying creates plain TPrapSrcOpEntry objects, so whatever a derived entry adds is lost in
    // the copy.
    EXPECT_EQ(dynamic_cast<NetOperation*>(two), nullptr);
    EXPECT_NE(two, dict.FindEntryByOpNr(2));
    EXPECT_EQ(two->StabilityPaths->GetPath(0)->GetValuesAsString(), "6");
    EXPECT_EQ(copy.FindEntryByOpNr(4), nullptr);
    // First means the smallest number, not the entry added first, which was 2.
    EXPECT_EQ(copy.First()->OpNr, 1);
}

TEST(DestOpEntry, ConstructorsAndCopy) {
    TDestOpEntry none;
    EXPECT_EQ(none.OpNr, 0);
    EXPECT_EQ(none.Paths->Count(), 0);
    TPathList paths;
    paths.Add(MakePath({1, 2}));
    // The list is passed by pointer but copied, so the caller still owns paths.
    TDestOpEntry withPaths(4, &paths);
    ASSERT_EQ(withPaths.Paths->Count(), 1);
    EXPECT_NE(withPaths.Paths->GetPath(0), paths.GetPath(0));
    TDestOpEntry copy(withPaths);
    EXPECT_EQ(copy.OpNr, 4);
    EXPECT_EQ(copy.Paths->GetPath(0)->GetValuesAsString(), "1,2");
    // Copy always throws on this class, so an entry is duplicated with the copy constructor. The
    // try block is there to check the message as well as the type.
    try {
        copy.Copy(none);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TDestOpEntry.Copy not implemented");
    }
}

TEST(DestOpDict, KeyOrderAndCopy) {
    TDestOpDict dict;
    for (int nr : {8, 3, 5}) dict.Add(std::make_unique<TDestOpEntry>(nr));
    // First, Next and Last follow the numbers 3, 5, 8, while index 0 is the 8 that was added
    // first.
    EXPECT_EQ(dict.First()->OpNr, 3);
    EXPECT_EQ(dict.Next(3)->OpNr, 5);
    EXPECT_EQ(dict.Last()->OpNr, 8);
    EXPECT_EQ(dict.GetDestOpEntry(0)->OpNr, 8);
    TDestOpDict copy;
    copy.Add(std::make_unique<TDestOpEntry>(1));
    copy.Copy(dict);
    // Copy does not clear its target: 1 + 3 = 4 entries. That is why repeating it meets the
    // numbers already there and throws.
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_THROW(copy.Copy(dict), EListError);
}

TEST(EquivalenceRelation, FindsFirstClassHoldingNumber) {
    TEquivalenceRelation relation;
    EXPECT_EQ(relation.FindAequivalenzklasseByOpNr(2), nullptr);
    auto first = std::make_unique<TEquivalenceClass>();
    first->ImportList("1,2");
    auto second = std::make_unique<TEquivalenceClass>();
    second->ImportList("2,3");
    relation.Add(std::move(first));
    relation.Add(std::move(second));
    // Number 2 is in both classes, and the one added first is found.
    struct Case {
        std::int32_t nr;
        int cls;  // index of the class, -1 for none
    } cases[] = {{2, 0}, {1, 0}, {3, 1}, {4, -1}};
    for (const auto& c : cases) {
        TEquivalenceClass* found = relation.FindAequivalenzklasseByOpNr(c.nr);
        EXPECT_EQ(found, c.cls < 0 ? nullptr : relation.GetItem(c.cls)) << c.nr;
    }
    EXPECT_THROW(relation.GetItem(2), EListError);

    TEquivalenceRelation copy(&relation);
    // Copying onto itself must keep the content; emptying the target first would lose both
    // classes.
    copy.Copy(&copy);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetItem(1)->GetValuesAsString(), "2,3");
    EXPECT_NE(copy.GetItem(1), relation.GetItem(1));
    // A null source leaves the relation empty.
    copy.Copy(nullptr);
    EXPECT_EQ(copy.Count(), 0);
}

// The chain root 1 -> 2 -> 3, each node owning the level below it.
struct Chain {
    // Declared before roots and so destroyed after it, which keeps the nodes' pointers to these
    // lists valid for the whole life of the tree.
    TPathList pathsA, pathsB;
    std::unique_ptr<TWayTreeDict> roots = std::make_unique<TWayTreeDict>();
    // These pointers own nothing; each node belongs to the level that holds it.
    TWayDestEntry* node1;
    TWayDestEntry* node2;
    TWayDestEntry* node3;

    Chain() {
        node1 = AddChild(*roots, 1, nullptr);
        // A new node has no level below it, so one must be created before a child can be added.
        node1->Children = std::make_unique<TWayTreeDict>();
        node2 = AddChild(*node1->Children, 2, node1);
        node2->Children = std::make_unique<TWayTreeDict>();
        node3 = AddChild(*node2->Children, 3, node2);
    }
    TWayDestEntry* AddChild(TWayTreeDict& level, std::int32_t nr, TWayDestEntry* parent) {
        // The level takes ownership here, so the raw pointer is fetched back through the index.
        int index = level.Add(std::make_unique<TWayDestEntry>(nr, parent, nullptr, &pathsA, &pathsB));
        return level.GetWayDestEntry(index);
    }
};

TEST(WayDestEntry, ChainQueries) {
    Chain chain;
    // The walk starts at the parent and collects numbers up to and including the one sought, or up
    // to the root. From node3, 1 gives "2,1" and so does the absent 9, so the list alone does not
    // tell whether the number was found.
    EXPECT_EQ(TWayDestEntry::DestBackWardOps(1, chain.node3)->GetValuesAsString(), "2,1");
    EXPECT_EQ(TWayDestEntry::DestBackWardOps(9, chain.node3)->GetValuesAsString(), "2,1");
    EXPECT_EQ(TWayDestEntry::DestBackWardOps(2, chain.node3)->GetValuesAsString(), "2");
    EXPECT_EQ(TWayDestEntry::DestBackWardOps(1, chain.node1)->Count(), 0);
    // The start node itself is not compared, so 3 is not found from node3.
    EXPECT_EQ(TWayDestEntry::DestBackWard(3, chain.node3), nullptr);
    EXPECT_EQ(TWayDestEntry::DestBackWard(1, chain.node3), chain.node1);
    EXPECT_TRUE(TWayDestEntry::DestBackWardExists(2, chain.node3));
    EXPECT_FALSE(TWayDestEntry::DestBackWardExists(3, chain.node3));
    // Looks through all levels below the start: 3 is two levels under node1.
    EXPECT_TRUE(TWayDestEntry::DestForwardExists(3, chain.node1));
    EXPECT_FALSE(TWayDestEntry::DestForwardExists(1, chain.node1));
    EXPECT_FALSE(TWayDestEntry::DestForwardExists(3, chain.node3));
    EXPECT_FALSE(TWayDestEntry::DestForwardExists(3, nullptr));
    // The node the query is called on plays no part.
    TWayDestEntry unrelated;
    EXPECT_EQ(unrelated.OpNr, -1);
    EXPECT_EQ(unrelated.DestDict, nullptr);
    EXPECT_TRUE(unrelated.DestForwardExists(2, chain.node1));
    EXPECT_EQ(chain.node3->PathsA, &chain.pathsA);
    EXPECT_EQ(chain.roots->FindBySrcOpNr(1), chain.node1);
    // Searches its own level only; 2 is one level further down.
    EXPECT_EQ(chain.roots->FindBySrcOpNr(2), nullptr);
}

}  // namespace
}  // namespace zelk
