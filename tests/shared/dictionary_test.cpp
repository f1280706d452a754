/*
 * Exercises a dictionary that owns its entries and offers two views of them: by position in the
 * list, and by ascending key. The small subclasses supply what the base needs: the key of an
 * entry, and what happens when a key is already in use. Two walkers turn the views into plain
 * vectors, so that a test can compare a whole dictionary after a run of adds, inserts and
 * removals. A randomized test holds the positions against an ordinary vector that takes the same
 * steps.
 */
#include "shared/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zelk {
namespace {

// The virtual destructor lets a SpecialEntry be destroyed through an Entry pointer and gives the
// type the run-time information a checked cast needs.
struct Entry {
    Entry(std::int32_t key, std::string name = "") : Key(key), Name(std::move(name)) {}
    virtual ~Entry() = default;
    std::int32_t Key;
    std::string Name;
};

struct SpecialEntry : Entry {
    using Entry::Entry;
};

class Dict : public TDictionary<Entry> {
public:
    std::int32_t GetKeyOfEntry(const Entry& entry) const override { return entry.Key; }
    void AddKeys(std::initializer_list<std::int32_t> keys) {
        for (auto k : keys) Add(std::make_unique<Entry>(k));
    }
    std::vector<std::int32_t> KeyOrder() const {
        std::vector<std::int32_t> keys;
        // The walk steps from key to key, so it shows what First and Next reach, which can be
        // fewer entries than the list holds.
        for (Entry* e = First(); e; e = Next(e->Key)) keys.push_back(e->Key);
        return keys;
    }
    std::vector<std::int32_t> ListOrder() const {
        std::vector<std::int32_t> keys;
        for (int i = 0; i < Count(); ++i) keys.push_back(GetKey(i));
        return keys;
    }
};

// Adding an existing key replaces the old entry.
class ReplacingDict : public Dict {
protected:
    // The old entry goes before the new one takes its place, so the list is one shorter at that
    // moment and positions behind the old entry move down.
    void discard(std::int32_t key) override { DeleteKey(key); }
};

// A discard that neither raises nor removes still cannot create a duplicate.
class LaxDict : public Dict {
protected:
    void discard(std::int32_t) override {}
};

TEST(Dictionary, KeyOrderPass) {
    struct Case {
        std::vector<std::int32_t> keys;
        // Negative keys and 2147483647 stay out of the walk though they are in the list: 0, -1,
        // 2147483647, 7 gives 0, 7.
        std::vector<std::int32_t> visited;
        // Stays 0 when the dictionary is empty or holds just negative keys, so hasLast is needed
        // to tell that from a real key 0.
        std::int32_t highest;
        bool hasLast;
    } cases[] = {
        {{5, 2, 9}, {2, 5, 9}, 9, true},
        {{}, {}, 0, false},
        {{-3}, {}, 0, false},
        {{0, -1, 2147483647, 7}, {0, 7}, 2147483647, true},
        {{3, 0}, {0, 3}, 3, true},
    };
    for (const auto& c : cases) {
        Dict d;
        for (auto k : c.keys) d.Add(std::make_unique<Entry>(k));
        EXPECT_EQ(d.KeyOrder(), c.visited);
        EXPECT_EQ(d.ListOrder(), c.keys);
        EXPECT_EQ(d.GetHighestKey(), c.highest);
        Entry* last = d.Last();
        ASSERT_EQ(last != nullptr, c.hasLast);
        if (last) {
            EXPECT_EQ(last->Key, c.highest);
        }
    }
}

TEST(Dictionary, LookupsByKey) {
    Dict d;
    d.AddKeys({5, 2, -3});
    EXPECT_EQ(d.GetIndexOfKey(2), 1);
    EXPECT_EQ(d.IndexOf(-3), 2);
    EXPECT_EQ(d.IndexOf(4), -1);
    ASSERT_NE(d.GetItemByKey(-3), nullptr);
    EXPECT_EQ(d.Find(-3)->Key, -3);
    EXPECT_EQ(d.Find(7), nullptr);
    EXPECT_TRUE(d.occurs(5));
    EXPECT_FALSE(d.occurs(6));
    EXPECT_FALSE(d.occurs(9));  // above the highest key
    EXPECT_FALSE(d.occurs(-4));
    EXPECT_EQ(d.Next(-5)->Key, -3);  // Next takes any key
    EXPECT_EQ(d.Next(5), nullptr);
}

TEST(Dictionary, DuplicateKeyRaisesAndLeavesDictionary) {
    Dict d;
    d.AddKeys({4, 8});
    try {
        d.Add(std::make_unique<Entry>(8, "new"));
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(),
                  ": [Error] The last drown edge is forbidden (one too much) concerning the aim. "
                  "(Only internal: Multiple Keys (8) in Dictionaries not allowed.)");
    }
    // Position 0 is valid here; the key 4 alone makes the insert fail.
    EXPECT_THROW(d.Insert(0, std::make_unique<Entry>(4)), EListError);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.ListOrder(), (std::vector<std::int32_t>{4, 8}));

    LaxDict lax;
    lax.AddKeys({1});
    // The overridden discard returns with key 1 still present, so the exception has to come from
    // the dictionary itself.
    EXPECT_THROW(lax.AddKeys({1}), EListError);
    EXPECT_EQ(lax.Count(), 1);
}

TEST(Dictionary, NullEntriesAreIgnored) {
    Dict d;
    EXPECT_EQ(d.Add(nullptr), -1);
    d.Insert(0, nullptr);
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.First(), nullptr);
}

TEST(Dictionary, InsertDeleteKeepIndexes) {
    Dict d;
    d.AddKeys({10, 20, 30});
    d.Insert(1, std::make_unique<Entry>(15));
    // Position 4 equals the count at this point, so the entry goes to the end; position 6 below is
    // past the count of 5.
    d.Insert(4, std::make_unique<Entry>(5));
    EXPECT_THROW(d.Insert(6, std::make_unique<Entry>(1)), EListError);
    EXPECT_EQ(d.ListOrder(), (std::vector<std::int32_t>{10, 15, 20, 30, 5}));
    EXPECT_EQ(d.IndexOf(20), 2);
    d.Delete(1);
    EXPECT_EQ(d.IndexOf(20), 1);
    EXPECT_EQ(d.IndexOf(15), -1);
    // Extract hands the entry over instead of destroying it, so its key can still be read after it
    // has left the list.
    auto taken = d.Extract(0);
    EXPECT_EQ(taken->Key, 10);
    EXPECT_EQ(d.KeyOrder(), (std::vector<std::int32_t>{5, 20, 30}));
    EXPECT_EQ(d.IndexOf(5), 2);
    EXPECT_THROW(d.Delete(3), EListError);
    EXPECT_THROW(d.Items(-1), EListError);
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Find(20), nullptr);
}

// Inserts wait and take their places together when a position is read:
// the list is always the one that inserting at once would give, whatever
// mix of inserts, adds, reads and removals.
TEST(Dictionary, WaitingInsertsGiveTheSameListAsInsertingAtOnce) {
    // A fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(35);
    for (int round = 0; round < 300; ++round) {
        Dict d;
        std::vector<std::int32_t> model;
        std::int32_t key = 0;
        const int steps = static_cast<int>(rng() % 80);
        for (int step = 0; step < steps; ++step) {
            // With extra 1 the result may equal the size, which is a valid place to insert. With
            // extra 0 it names an existing element, and the model must not be empty, or the
            // remainder would divide by zero.
            const auto at = [&](std::size_t extra) {
                return static_cast<int>(rng() % (model.size() + extra));
            };
            // Half of the steps insert and two in ten add, against one in ten that removes, so
            // lists grow and several inserts can be waiting when a read comes.
            switch (rng() % 10) {
            case 0: case 1: case 2: case 3: case 4: {
                const int position = at(1);
                // Keys count up and never repeat within a round, so discard plays no part and a
                // key has one position in the model.
                d.Insert(position, std::make_unique<Entry>(++key));
                model.insert(model.begin() + position, key);
                break;
            }
            case 5: case 6:
                d.Add(std::make_unique<Entry>(++key));
                model.push_back(key);
                break;
            case 7:
                if (model.empty()) break;
                {
                    const int position = at(0);
                    ASSERT_EQ(d.GetKey(position), model[static_cast<std::size_t>(position)]);
                }
                break;
            case 8:
                if (model.empty()) break;
                {
                    const std::int32_t k = model[static_cast<std::size_t>(at(0))];
                    ASSERT_EQ(d.IndexOf(k), std::find(model.begin(), model.end(), k) - model.begin());
                }
                break;
            default:
                if (model.empty()) break;
                {
                    const int position = at(0);
                    ASSERT_EQ(d.Extract(position)->Key, model[static_cast<std::size_t>(position)]);
                    model.erase(model.begin() + position);
                }
                break;
            }
            // The count has to include inserts that are still waiting, since it is compared after
            // each step.
            ASSERT_EQ(d.Count(), static_cast<int>(model.size()));
        }
        ASSERT_EQ(d.ListOrder(), model) << "round " << round;
    }
}

TEST(Dictionary, ReplacingDiscard) {
    ReplacingDict d;
    d.Add(std::make_unique<Entry>(1, "a"));
    d.Add(std::make_unique<Entry>(2, "b"));
    // Key 1 leaves position 0, the list is then just 2, and the new entry is appended at position
    // 1.
    EXPECT_EQ(d.Add(std::make_unique<Entry>(1, "c")), 1);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Find(1)->Name, "c");
    EXPECT_EQ(d.ListOrder(), (std::vector<std::int32_t>{2, 1}));
    // The old entry at the end went away: the position stays in the list.
    d.Insert(2, std::make_unique<Entry>(1, "d"));
    // Position 2 was the end of the list 2, 1. Once the old key 1 is gone one entry remains, so
    // the new one lands at position 1.
    EXPECT_EQ(d.ListOrder(), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(d.Find(1)->Name, "d");
}

TEST(Dictionary, TypedGetter) {
    Dict d;
    d.Add(std::make_unique<Entry>(1));
    d.Add(std::make_unique<SpecialEntry>(2));
    // The argument is a position, not a key: position 1 holds the entry with key 2.
    EXPECT_EQ(d.GetItemAs<SpecialEntry>(1)->Key, 2);
    EXPECT_EQ(d.GetItemAs<Entry>(0)->Key, 1);
    EXPECT_THROW(d.GetItemAs<SpecialEntry>(0), EInvalidCast);
    // Position 2 is past the end, which is reported as a list error and not as a failed cast.
    EXPECT_THROW(d.GetItemAs<SpecialEntry>(2), EListError);
}

}  // namespace
}  // namespace zelk
