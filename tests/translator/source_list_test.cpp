/*
 * Tests the list of project members that decides what to translate and in which order. Most cases
 * fill a TSourceList from short Member rows, walk it with CheckFromRoot and compare the resulting
 * order of signed keys. A negative key marks a member to build, a positive one a member that is up
 * to date, and dependencies stand before whatever uses them. The remaining cases cover insertion,
 * lookups, the date rule, the error texts and direct edits of the order.
 */
#include "translator/source_list.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

// One row of a test project. The dates and the position have defaults, so tests about structure
// alone can stop after TypeKey. ParentKey names the containing member, TypeKey the member that a
// call or instance refers to; a type carries its own key there, as a rule.
struct Member {
    std::string Name;
    std::int32_t Key;
    TMemberType MemberType;
    std::int32_t ParentKey;
    std::int32_t TypeKey;
    double CompileDate = 0;
    double ChangeDate = 0;  // structure and variable-access date
    std::int32_t VerticalPos = 0;
};

// Hands each entry over to the list and also passes the list as its owner. ChangeDate goes in
// twice, for structure and for variables, so rows built here can't tell the two apart; the date
// test constructs its entries directly for that reason.
void Fill(TSourceList& list, const std::vector<Member>& members) {
    for (const Member& m : members)
        list.Add(std::make_unique<TSourceEntry>(m.Name, m.Key, m.CompileDate, m.ChangeDate,
                                                m.ChangeDate, m.MemberType, m.ParentKey,
                                                m.TypeKey, 0, &list, m.VerticalPos));
}

std::vector<std::int32_t> Order(const TSourceList& list) { return list.SourceOrderList().Values(); }

std::vector<std::int32_t> ListKeys(const TSourceList& list) {
    std::vector<std::int32_t> keys;
    for (int i = 0; i < list.Count(); ++i) keys.push_back(list.GetKey(i));
    return keys;
}

// A resource (1) with two program instances (20, 21) of one program type
// (10), which sits after them in the project tree.
std::vector<Member> ResourceWithTwoInstances(double resourceCompiled, double typeCompiled) {
    // All change dates are 50, so a compile date of 50 or less makes the resource or the type
    // outdated. The instances start with compile date 0 and depend on the walk to give them a
    // usable one.
    return {
        {"Res", 1, etResource, 0, 1, resourceCompiled, 50, 0},
        {"Inst1", 20, etInstanceProgram, 1, 10, 0, 50, 1},
        {"Inst2", 21, etInstanceProgram, 1, 10, 0, 50, 2},
        {"Prog", 10, etTypeProgram, 100, 10, typeCompiled, 50, 3},
    };
}

}  // namespace

TEST(SourceListTest, AddKeepsTreeOrderAndInsertionOrderForEqualPositions) {
    TSourceList list;
    struct Case {
        std::int32_t Key, Pos;
        int Index;
    };
    // Equal positions go behind those already there: key 3 at position 5 lands after key 1 (index
    // 2), and key 5 at position 3 lands after key 2, giving 4, 2, 5, 1, 3 before key 6 is
    // appended.
    const Case cases[] = {{1, 5, 0}, {2, 3, 0}, {3, 5, 2}, {4, 1, 0}, {5, 3, 2}, {6, 9, 5}};
    for (const Case& c : cases) {
        auto entry = std::make_unique<TSourceEntry>("M", c.Key, 0, 0, 0, etFunction, 0, c.Key, 0,
                                                    nullptr, c.Pos);
        // Taken before the move, which leaves the unique_ptr empty; the list keeps the entry alive
        // for the owner check.
        TSourceEntry* raw = entry.get();
        EXPECT_EQ(list.Add(std::move(entry)), c.Index) << "key " << c.Key;
        EXPECT_EQ(raw->Owner(), &list);
    }
    EXPECT_EQ(ListKeys(list), (std::vector<std::int32_t>{4, 2, 5, 1, 3, 6}));
    EXPECT_EQ(list.FindByID(5)->VerticalPos, 3);
    EXPECT_EQ(list.FindByID(77), nullptr);
    EXPECT_EQ(list.Add(nullptr), -1);
}

TEST(SourceListTest, DuplicateKeyAndBadIndexesAreRefused) {
    TSourceList list;
    Fill(list, {{"A", 1, etFunction, 0, 1}});
    EXPECT_THROW(Fill(list, {{"B", 1, etFunction, 0, 1}}), EListError);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.GetSourceEntry(1), EListError);
    EXPECT_THROW(list.GetSourceEntry(-1), EListError);
    EXPECT_THROW(list.GetKey(1), EListError);
}

TEST(SourceListTest, GetInstancesAndGetTypeFollowListOrder) {
    TSourceList list;
    Fill(list, {
                   {"Prog", 10, etTypeProgram, 0, 10, 0, 0, 0},
                   {"FbInst", 30, etInstanceFB, 10, 40, 0, 0, 1},
                   {"Call", 31, etCallFunction, 10, 50, 0, 0, 2},
                   {"ProgInst", 32, etInstanceProgram, 10, 10, 0, 0, 3},
                   {"Fb", 40, etTypePrapFB, 0, 40, 0, 0, 4},
                   {"Fb2", 41, etTypeForeignFB, 0, 40, 0, 0, 5},
               });
    TIntegerList keys;
    // ProgInst (32) has the same parent but is left out because its member type is not in the set.
    list.GetInstances(10, {etInstanceFB, etCallFunction}, keys);
    EXPECT_EQ(keys.Values(), (std::vector<std::int32_t>{30, 31}));

    keys.Clear();
    list.GetType(40, {etTypePrapFB, etTypeForeignFB}, keys);
    EXPECT_EQ(keys.Values(), (std::vector<std::int32_t>{40}));  // the first one only
    // The keys are not cleared here: GetType appends, so 41 joins the earlier 40, and the unknown
    // type key 99 adds nothing.
    list.GetType(40, {etTypeForeignFB}, keys);
    list.GetType(99, {etTypeForeignFB}, keys);
    EXPECT_EQ(keys.Values(), (std::vector<std::int32_t>{40, 41}));
}

TEST(SourceListTest, OutOfDateUnlessCompiledAfterBothChanges) {
    struct Case {
        double Compiled, Structure, Variables;
        bool OutOfDate;
    };
    // The compile date must be strictly later than both changes: 10 against 10 is out of date,
    // while 0 against -1 is not.
    const Case cases[] = {
        {10, 5, 5, false}, {10, 10, 5, true}, {10, 5, 10, true},
        {10, 5, 11, true}, {0, 0, 0, true},   {0, -1, -1, false},
    };
    for (const Case& c : cases) {
        TSourceEntry entry("M", 1, c.Compiled, c.Structure, c.Variables, etFunction, 0, 1, 0,
                           nullptr, 0);
        EXPECT_EQ(entry.GetOutOfDate(), c.OutOfDate)
            << c.Compiled << " " << c.Structure << " " << c.Variables;
    }
}

TEST(SourceListTest, RootWithoutDependenciesGivesOneValue) {
    struct Case {
        TMemberType Type;
        bool ForceAll;
        double Compiled;
        std::int32_t Expected;
    };
    // Fill gives the root a change date of 50, so without force 100 yields 7 and 50 yields -7.
    // Force makes even the up-to-date root negative.
    const Case cases[] = {
        {etTypeSystemFB, true, 100, -7}, {etTypeSystemFB, false, 100, 7},
        {etTypeSystemFB, false, 50, -7}, {etFunction, false, 0, -7},
        {etResource, false, 100, 7},
    };
    for (const Case& c : cases) {
        TSourceList list;
        Fill(list, {{"Root", 7, c.Type, 0, 7, c.Compiled, 50}});
        list.CheckFromRoot(7, c.ForceAll);
        EXPECT_EQ(Order(list), std::vector<std::int32_t>{c.Expected}) << c.Type << c.ForceAll;
        EXPECT_TRUE(list.FindByID(7)->Checked);
    }
}

TEST(SourceListTest, SharedTypeComesOnceBeforeFirstInstanceAndResourceLast) {
    TSourceList list;
    Fill(list, ResourceWithTwoInstances(100, 200));
    list.CheckFromRoot(1, true);
    // The walk finishes dependencies first: instance 20 pulls in type 10, instance 21 finds it
    // already placed, and the resource closes the list although it is first in the tree.
    EXPECT_EQ(Order(list), (std::vector<std::int32_t>{-10, -20, -21, -1}));
    for (int i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.GetSourceEntry(i)->IsToBuild());
}

TEST(SourceListTest, WithoutForceDependantsOfNewerOrOutdatedTypeAreToBuild) {
    struct Case {
        const char* What;
        double TypeCompiled;
        std::vector<std::int32_t> Expected;
    };
    // The resource is compiled at 100. A type at 200 is itself current, yet newer than its users,
    // so they turn negative; at 40 it is older than its change at 50 and is built too; at 90
    // nothing needs building.
    const Case cases[] = {
        // Type translated after the resource: instances and resource follow.
        {"newer type", 200, {10, -20, -21, -1}},
        // Type changed since its translation.
        {"outdated type", 40, {-10, -20, -21, -1}},
        // Everything translated after its changes, type before the resource.
        {"up to date", 90, {10, 20, 21, 1}},
    };
    for (const Case& c : cases) {
        TSourceList list;
        Fill(list, ResourceWithTwoInstances(100, c.TypeCompiled));
        list.CheckFromRoot(1, false);
        EXPECT_EQ(Order(list), c.Expected) << c.What;
        // An instance takes the compile date of the member that reached it.
        EXPECT_EQ(list.FindByID(20)->CompileDate, 100) << c.What;
    }
}

TEST(SourceListTest, MembersNotReachedStayOutOfTheOrder) {
    TSourceList list;
    auto members = ResourceWithTwoInstances(100, 200);
    members.push_back({"Unused", 60, etTypePrapFB, 0, 60, 0, 0, 9});
    members.push_back({"Sys", 61, etTypeSystemFB, 0, 61, 0, 0, 10});
    // An FB instance of the program type reaches the system FB.
    members.push_back({"SysInst", 62, etInstanceFB, 10, 61, 0, 0, 11});
    Fill(list, members);
    list.CheckFromRoot(1, true);
    // SysInst lies inside Prog, so 61 and 62 must precede 10 despite their later tree positions.
    // Nothing refers to key 60, which stays unchecked.
    EXPECT_EQ(Order(list), (std::vector<std::int32_t>{-61, -62, -10, -20, -21, -1}));
    EXPECT_FALSE(list.FindByID(60)->Checked);
}

TEST(SourceListTest, MissingRootOrEntryRaisesClearError) {
    TSourceList list;
    Fill(list, ResourceWithTwoInstances(100, 200));
    try {
        list.CheckFromRoot(99, true);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "The root member (key 99) of the build is not in the source list");
    }
    try {
        list.GetEntryByID(98);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "No member with the key 98 in the source list");
    }
    EXPECT_EQ(list.GetEntryByID(10)->Name, "Prog");

    TSourceEntry alone("Alone", 5, 0, 0, 0, etFunction, 0, 5, 0, nullptr, 0);
    // Even a forced check needs an owning list.
    EXPECT_THROW(alone.Check(true, 0), Exception);
    alone.SetIsToBuild(true);  // no owner: only the flag
    EXPECT_TRUE(alone.IsToBuild());
}

TEST(SourceListTest, CycleIsReportedWithItsMembers) {
    struct Case {
        const char* What;
        std::vector<Member> Members;
        std::int32_t Root;
        std::string Message;
    };
    // The message names the loop alone, with its first member repeated at the end. In the first
    // case the path Res, ProgInst, Prog, CallF leading to F is left out; in the second the root is
    // part of the loop.
    const Case cases[] = {
        {"function calling itself",
         {{"Res", 1, etResource, 0, 1},
          {"ProgInst", 2, etInstanceProgram, 1, 3},
          {"Prog", 3, etTypeProgram, 0, 3},
          {"CallF", 4, etCallFunction, 3, 5},
          {"F", 5, etFunction, 0, 5},
          {"CallSelf", 6, etCallFunction, 5, 5}},
         1,
         "Members depend on each other in a cycle: \"F\" -> \"CallSelf\" -> \"F\""},
        {"structures containing each other",
         {{"S", 1, etTypeStructure, 0, 1},
          {"TInS", 2, etInstanceStructure, 1, 3},
          {"T", 3, etTypeStructure, 0, 3},
          {"SInT", 4, etInstanceStructure, 3, 1}},
         1,
         "Members depend on each other in a cycle: \"S\" -> \"TInS\" -> \"T\" -> \"SInT\" -> "
         "\"S\""},
    };
    for (const Case& c : cases) {
        TSourceList list;
        Fill(list, c.Members);
        try {
            list.CheckFromRoot(c.Root, true);
            FAIL() << c.What << ": no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.Message) << c.What;
        }
    }
}

TEST(SourceListTest, BuildOrderHoldsEachKeyOnceAndTakesSignChanges) {
    TSourceList list;
    // The first entry for a key decides its sign: 4 stays negative and 5 stays positive when added
    // again with the opposite flag.
    list.AddToSourceOrderList(4, true);
    list.AddToSourceOrderList(4, false);
    list.AddToSourceOrderList(5, false);
    list.AddToSourceOrderList(5, true);
    EXPECT_EQ(Order(list), (std::vector<std::int32_t>{-4, 5}));

    list.SetSourceOrderValue(0, 4);  // built
    // Only the sign of a slot may change. Slot 0 holds key 4, so 6 is refused, and index 2 is past
    // the end.
    EXPECT_EQ(Order(list), (std::vector<std::int32_t>{4, 5}));
    EXPECT_THROW(list.SetSourceOrderValue(0, 6), EListError);
    EXPECT_THROW(list.SetSourceOrderValue(2, 5), EListError);
    // Keys must be positive because the sign carries the build state, and zero could not show one.
    EXPECT_THROW(list.AddToSourceOrderList(0, true), EListError);
    EXPECT_THROW(list.AddToSourceOrderList(-3, false), EListError);

    Fill(list, {{"A", 1, etFunction, 0, 1}});
    // Clear empties the members and the build order together, including the record of keys already
    // placed; otherwise the 4 added below would be dropped as a duplicate.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Order(list).empty());
    list.AddToSourceOrderList(4, false);  // cleared keys may come again
    EXPECT_EQ(Order(list), (std::vector<std::int32_t>{4}));
}
