/*
 * Tests a list of function block instances that orders its entries by sort number, and the entry
 * type, which is itself a list of formal parameters. The helpers fill in fixed texts, so that a
 * test passes just the names, keys and numbers it is about, and join the member names into one
 * string that shows the whole order. Entries are handed over by unique_ptr, while the finders give
 * back plain pointers, null when nothing matches.
 */
#include "statemachine/instances.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zelk;

namespace {

std::unique_ptr<TInstanceEntry> Instance(const std::string& name, std::int32_t memberKey,
                                         std::int32_t sortNumber, std::int32_t taskKey = 0) {
    return std::make_unique<TInstanceEntry>(name, "Pump", "[S7]\r\nDB=DB7\r\n",
                                            "[S7]\r\nBlock=FB5\r\n", 40, memberKey, taskKey,
                                            etInstanceFB, sortNumber, "one pump", true, false,
                                            false);
}

std::unique_ptr<TFormalParam> Param(const std::string& name, std::int32_t key) {
    return std::make_unique<TFormalParam>(name, key, dtBOOL, "BOOL", 500 + key, 9, ioIn, "");
}

std::string Order(const TInstancesDict& dict) {
    std::string s;
    for (std::int32_t i = 0; i < dict.Count(); ++i)
        s += (i ? "," : "") + dict.GetInstanceEntry(i)->MemberName;
    return s;
}

// Add returns the index where the entry landed. B2 goes in front of A5, C5 behind the equal A5 at
// index 2, and D1 to the front; E2 then follows B2 at index 2.
TEST(TInstancesDict, InstancesStandInCallingOrderEqualNumbersAsAdded) {
    TInstancesDict dict;
    EXPECT_EQ(dict.Add(Instance("A5", 1, 5)), 0);
    EXPECT_EQ(dict.Add(Instance("B2", 2, 2)), 0);
    EXPECT_EQ(dict.Add(Instance("C5", 3, 5)), 2);
    EXPECT_EQ(dict.Add(Instance("D1", 4, 1)), 0);
    EXPECT_EQ(Order(dict), "D1,B2,A5,C5");
    // GetKey takes an index: index 3 holds C5, whose member key happens to be 3 as well.
    EXPECT_EQ(dict.GetKey(3), 3);
    EXPECT_EQ(dict.Add(Instance("E2", 5, 2)), 2);
    EXPECT_EQ(dict.Add(Instance("F9", 6, 9)), 5);
    EXPECT_EQ(Order(dict), "D1,B2,E2,A5,C5,F9");
}

TEST(TInstancesDict, FindsByMemberKeyAndByTask) {
    TInstancesDict dict;
    dict.Add(Instance("late", 1, 9, 77));
    dict.Add(Instance("early", 2, 1, 77));
    dict.Add(Instance("other", 3, 5, 78));
    EXPECT_EQ(dict.FindByMemberKey(1)->MemberName, "late");
    EXPECT_EQ(dict.FindByMemberKey(4), nullptr);
    // Two entries share task 77. The lower sort number wins, so "early" is found although "late"
    // was added first.
    EXPECT_EQ(dict.FindByTaskKey(77)->MemberName, "early");
    EXPECT_EQ(dict.FindByTaskKey(79), nullptr);
    // Member key 3 is taken by "other", so Add throws. Sort number 0 would have put "twice" in
    // front; the order below shows that nothing was inserted.
    EXPECT_THROW(dict.Add(Instance("twice", 3, 0)), EListError);
    EXPECT_EQ(Order(dict), "early,other,late");
}

TEST(TInstancesDict, HoldsTheTasks) {
    TInstancesDict dict;
    EXPECT_EQ(dict.TaskDict->Count(), 0);
    dict.TaskDict->Add(std::make_unique<TTaskEntry>(77, 5, "Fast", etTask, "10 ms",
                                                    "[ST]\r\nInterval=10\r\n"));
    TTaskEntry* task = dict.TaskDict->GetTaskEntry(0);
    EXPECT_EQ(dict.TaskDict->GetKey(0), 77);
    EXPECT_EQ(task->Name, "Fast");
    EXPECT_EQ(task->Definitions->ReadString("ST", "Interval", ""), "10");
    EXPECT_THROW(dict.TaskDict->Add(std::make_unique<TTaskEntry>(77, 5, "Again", etTask, "", "")),
                 EListError);
}

TEST(TInstanceEntry, KeepsItsFieldsAndWalksItsParametersInKeyOrder) {
    auto entry = Instance("P1", 12, 3, 77);
    EXPECT_EQ(entry->TypeName, "Pump");
    EXPECT_EQ(entry->TypeKey, 40);
    EXPECT_EQ(entry->MemberType, etInstanceFB);
    EXPECT_EQ(entry->Description, "one pump");
    EXPECT_EQ(entry->LanguageDefinitions->ReadString("S7", "DB", ""), "DB7");
    EXPECT_EQ(entry->TypeDefinitions->ReadString("S7", "Block", ""), "FB5");
    EXPECT_EQ(entry->Tasks->Count(), 0);

    // Added out of key order on purpose: index 0 stays with "c", the first one added, while First
    // and Next go by key through 10, 20 and 30 and end in null.
    entry->Add(Param("c", 30));
    entry->Add(Param("a", 10));
    entry->Add(Param("b", 20));
    EXPECT_EQ(entry->GetFormalParams(0)->Name, "c");
    EXPECT_EQ(entry->First()->VarKey, 10);
    EXPECT_EQ(entry->Next(10)->VarKey, 20);
    EXPECT_EQ(entry->Next(30), nullptr);
    EXPECT_EQ(entry->GetMsrByName("B")->VarKey, 20);

    // A plain variable in the list is no formal parameter.
    entry->AddMsr("x", "", "", "", "", ioIn, dtINT, "INT", 5, etNotSpecified);
    // Key 5 is lower than 10, so First now meets the plain variable and its cast throws.
    EXPECT_THROW(entry->First(), EInvalidCast);
    EXPECT_THROW(entry->GetFormalParams(entry->GetIndexOfKey(5)), EInvalidCast);
}

}  // namespace
