/*
 * Checks the integer lists, the containers that own such lists, and how they treat bad indexes,
 * null arguments and duplicates. TIntegerList raises EListError for an index outside, whereas
 * TNewIntegerList answers 0 or ignores the call; both offer the same kind of set operations. Make
 * builds a list from literals, and Vals reads a result that may be null. Long lists are compared
 * with a plain reference calculation, since their lookup takes another route than that of short
 * ones.
 */
#include "shared/integer_list.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zelk {
namespace {

TIntegerList Make(std::vector<std::int32_t> values) {
    TIntegerList list;
    for (auto v : values) list.Add(v);
    return list;
}

// Null and an empty list read the same here, so tests that care about the difference must check
// the pointer separately.
std::vector<std::int32_t> Vals(const TIntegerList* list) {
    return list ? list->Values() : std::vector<std::int32_t>{};
}

TEST(IntegerList, IndexAccessOutsideRaisesListError) {
    TIntegerList list = Make({4, 5});
    EXPECT_EQ(list.GetValue(1), 5);
    EXPECT_THROW(list.GetValue(2), EListError);
    EXPECT_THROW(list.GetValue(-1), EListError);
    EXPECT_THROW(list.SetValue(2, 0), EListError);
    // Insert accepts an index equal to the count, which appends, but nothing beyond it. The
    // refused calls leave the list as it was: 4,5 becomes 4,5,6 and then 3,4,5,6.
    EXPECT_THROW(list.Insert(3, 0), EListError);
    list.Insert(2, 6);
    list.Insert(0, 3);
    EXPECT_EQ(list.GetValuesAsString(), "3,4,5,6");
    EXPECT_EQ(list.GetValueFromIndex(4), -1);
    EXPECT_EQ(list.GetValueFromIndex(-1), -1);
    try {
        list.GetValue(7);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), ListIndexErrorText(7));
    }
}

TEST(IntegerList, IndexSearches) {
    // The start index itself is searched, by both functions: in 7,1,7 a start of 0 finds index 0
    // and a start of 1 finds index 2. To walk through all hits, a caller must therefore continue
    // at the last hit plus one. A start past the end gives -1.
    struct Case {
        std::vector<std::int32_t> values;
        std::int32_t value;
        int start;
        int first, next;
    } cases[] = {
        {{1, 2, 3}, 7, 0, -1, -1},
        {{7, 1, 7}, 7, 1, 2, 2},
        {{7, 1, 7}, 7, 0, 0, 0},
        {{7, 1, 7}, 7, 3, -1, -1},
        {{}, 7, 0, -1, -1},
    };
    for (const auto& c : cases) {
        TIntegerList list = Make(c.values);
        EXPECT_EQ(list.GetFirstIndexFromValue(c.value, c.start), c.first);
        EXPECT_EQ(list.GetNextIndexFromValue(c.value, c.start), c.next);
    }
    TIntegerList list = Make({3, 1, 3, -2});
    EXPECT_EQ(list.where(3), 0);
    EXPECT_EQ(list.where(9), -1);
    EXPECT_TRUE(list.has(-2));
    EXPECT_EQ(list.hasEquals(3), 2);
    TIntegerList probe = Make({9, 2, 1});
    EXPECT_EQ(list.hasValue(&probe, true), 3);   // -9 absent, -2 at index 3
    EXPECT_EQ(list.hasValue(&probe, false), 1);  // 9, 2 absent, 1 at index 1
    EXPECT_EQ(list.hasValue(nullptr, false), -1);
}

TEST(IntegerList, ImportList) {
    // Importing appends to what the list already holds, here the 1. Fields that are empty or not a
    // number are skipped without an error, so "-4,,7," adds -4 and 7.
    struct Case {
        const char* text;
        std::vector<std::int32_t> added;
    } cases[] = {
        {"3,x,5", {3, 5}}, {"12", {12}}, {"", {}}, {"-4,,7,", {-4, 7}}, {"x", {}},
    };
    for (const auto& c : cases) {
        TIntegerList list = Make({1});
        list.ImportList(c.text);
        std::vector<std::int32_t> expected{1};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(list.Values(), expected) << c.text;
    }
}

TEST(IntegerList, ValuesAsString) {
    EXPECT_EQ(Make({1, 2, 3}).GetValuesAsString(), "1,2,3");
    EXPECT_EQ(Make({}).GetValuesAsString(), "");
    EXPECT_EQ(TIntegerList::GetOnlyValuesAsString(nullptr), "");
    TIntegerList list = Make({-1, 20});
    EXPECT_EQ(TIntegerList::GetOnlyValuesAsString(&list), "-1,20");
}

TEST(IntegerList, CopyAndCopyConstruction) {
    TIntegerList source = Make({1, 2});
    TIntegerList target = Make({9, 9, 9});
    // Copy replaces the old content, so the three nines disappear. Copying a list onto itself must
    // keep its values, which rules out clearing the target before reading the source. A null
    // source empties the list.
    target.Copy(&source);
    EXPECT_EQ(target.Values(), source.Values());
    target.Copy(&target);
    EXPECT_EQ(target.Values(), source.Values());
    target.Copy(nullptr);
    EXPECT_EQ(target.Count(), 0);
    EXPECT_EQ(TIntegerList(nullptr).Count(), 0);
    EXPECT_EQ(TIntegerList(&source).Values(), source.Values());
}

TEST(IntegerList, SetComparisons) {
    // IsIdentical compares the counts and looks up values, but does not pair off duplicates: 1,1,2
    // and 1,2,2 pass as identical. ContainsEqualParts asks whether the argument's values occur in
    // the list, regardless of count, and a null argument counts as contained although it is not
    // identical.
    TIntegerList a = Make({1, 1, 2});
    TIntegerList b = Make({1, 2, 2});
    TIntegerList c = Make({1, 2});
    TIntegerList d = Make({1, 3, 1});
    EXPECT_TRUE(a.IsIdentical(&b));
    EXPECT_FALSE(a.IsIdentical(&c));  // count differs
    EXPECT_FALSE(a.IsIdentical(&d));  // 3 missing
    EXPECT_FALSE(a.IsIdentical(nullptr));
    EXPECT_TRUE(a.ContainsEqualParts(&c));
    EXPECT_TRUE(a.ContainsEqualParts(nullptr));
    EXPECT_FALSE(a.ContainsEqualParts(&d));
}

TEST(IntegerList, IdenticalPart) {
    // The values of the other list are split by whether this list has them, keeping the other
    // list's order and duplicates: 3,5,1,3,5 against 1,2,3 gives 3,1,3 and the rest 5,5. A part
    // without values comes back as null, not as an empty list.
    TIntegerList self = Make({1, 2, 3});
    struct Case {
        std::vector<std::int32_t> other;
        bool sameNull;
        std::vector<std::int32_t> same;
        bool restNull;
        std::vector<std::int32_t> rest;
    } cases[] = {
        {{3, 5, 1, 3, 5}, false, {3, 1, 3}, false, {5, 5}},
        {{1, 2}, false, {1, 2}, true, {}},
        {{7}, true, {}, false, {7}},
        {{}, true, {}, true, {}},
    };
    for (const auto& c : cases) {
        TIntegerList other = Make(c.other);
        // The rest starts as an existing list, so a null afterwards proves that the method reset
        // it.
        std::unique_ptr<TIntegerList> rest = std::make_unique<TIntegerList>();
        auto same = self.IdenticalPart(&other, rest);
        EXPECT_EQ(same == nullptr, c.sameNull);
        EXPECT_EQ(rest == nullptr, c.restNull);
        EXPECT_EQ(Vals(same.get()), c.same);
        EXPECT_EQ(Vals(rest.get()), c.rest);
        EXPECT_EQ(Vals(self.IdenticalPart(&other).get()), c.same);
    }
}

TEST(IntegerList, DifferentialPart) {
    // With nothing to subtract the result is a copy, even of an empty list, and thus not null.
    // Only when a subtraction leaves nothing, as with a list minus itself below, is the result
    // null.
    TIntegerList empty;
    auto copy = empty.DifferentialPart(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Count(), 0);

    TIntegerList list = Make({4, 2, 4, 5});
    EXPECT_EQ(list.DifferentialPart(&list), nullptr);
    TIntegerList other = Make({2});
    EXPECT_EQ(Vals(list.DifferentialPart(&other).get()), (std::vector<std::int32_t>{4, 4, 5}));
    EXPECT_EQ(Vals(list.DifferentialPart(nullptr).get()), list.Values());
}

// Long lists are compared through a sorted copy instead of a scan; the
// answers must be those of the plain rule (first index, order and duplicates
// of the result), also for the extreme values and negation.
TEST(IntegerList, LongListsCompareLikeShortOnes) {
    // The fixed seed produces the same lists in each run, so a failure can be repeated.
    std::mt19937 random(10);
    auto randomList = [&random](int count) {
        std::vector<std::int32_t> values;
        for (int i = 0; i < count; ++i) {
            // The 80 possible results give the two extreme values and the range from -38 to 39.
            // This narrow range makes duplicates certain in the long lists, while short lists
            // still miss many values.
            const int r = static_cast<int>(random() % 80);
            values.push_back(r == 0   ? std::numeric_limits<std::int32_t>::min()
                             : r == 1 ? std::numeric_limits<std::int32_t>::max()
                                      : r - 40);
        }
        return Make(values);
    };
    // The wanted value is 64 bits wide so that a number outside the 32-bit range is compared as it
    // is, not cut down to some value that might be present.
    auto has = [](const TIntegerList& list, std::int64_t v) {
        return std::find(list.Values().begin(), list.Values().end(), v) != list.Values().end();
    };
    // Every size is paired with every other and with itself, so an empty or short list also meets
    // a long one, on either side.
    const int sizes[] = {0, 3, 40, 300, 2000};
    for (int n : sizes)
        for (int k : sizes) {
            SCOPED_TRACE(std::to_string(n) + " / " + std::to_string(k));
            const TIntegerList self = randomList(n), other = randomList(k);
            for (bool negated : {false, true}) {
                // The order of the other list decides which value wins, and the result is the
                // position of its first occurrence in self. A sorted copy must not lead to the
                // smallest value or to a later duplicate.
                int expected = -1;
                for (std::int32_t v : other.Values()) {
                    // The widening comes before the minus sign: the smallest 32-bit value has no
                    // positive counterpart in 32 bits. In 64 bits it becomes 2147483648, which no
                    // entry can equal.
                    const std::int64_t wanted = negated ? -static_cast<std::int64_t>(v) : v;
                    const auto at = std::find(self.Values().begin(), self.Values().end(), wanted);
                    if (at != self.Values().end()) {
                        expected = static_cast<int>(at - self.Values().begin());
                        break;
                    }
                }
                EXPECT_EQ(self.hasValue(&other, negated), expected);
            }
            std::vector<std::int32_t> same, rest, differential;
            // One pass sorts each value into one of the two parts, which keeps the order and
            // duplicates that the results must show.
            for (std::int32_t v : other.Values()) (has(self, v) ? same : rest).push_back(v);
            for (std::int32_t v : self.Values())
                if (!has(other, v)) differential.push_back(v);
            EXPECT_EQ(self.ContainsEqualParts(&other), rest.empty());
            std::unique_ptr<TIntegerList> restList;
            EXPECT_EQ(Vals(self.IdenticalPart(&other, restList).get()), same);
            EXPECT_EQ(Vals(restList.get()), rest);
            EXPECT_EQ(Vals(self.DifferentialPart(&other).get()), differential);
        }
}

// A long comma text is read and written back value for value.
TEST(IntegerList, LongCommaTextRoundTrip) {
    std::vector<std::int32_t> values;
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        // The largest product is 99998 * 21473 = 2147257054, just below the 32-bit limit of
        // 2147483647. Multiples of three are negative, so signs are mixed in.
        values.push_back(i % 3 ? i * 21473 : -i);
        text += (i ? "," : "") + std::to_string(values.back());
    }
    values.push_back(std::numeric_limits<std::int32_t>::min());
    // The smallest 32-bit value must still be read, whereas x, the number one above the largest
    // value and the empty last field are skipped. The final check therefore adds the skipped
    // fields back before comparing with the text.
    text += ",-2147483648,x,2147483648,";
    TIntegerList list;
    list.ImportList(text);
    EXPECT_EQ(list.Values(), values);
    EXPECT_EQ(list.GetValuesAsString() + ",x,2147483648,", text);
}

TEST(IntListList, OwnsAndCopies) {
    TIntListList lists;
    lists.Add(std::make_unique<TIntegerList>(Make({1, 2})));
    // A null list is not stored and gives -1, so the count below includes just the real lists.
    EXPECT_EQ(lists.Add(nullptr), -1);
    TIntegerList three = Make({3});
    lists.CopyIntList(&three);
    // Copy appends, so copying the container onto itself doubles it from two to four. It must stop
    // at the original count, or it would go on copying the entries it has just added. The copies
    // are objects of their own, as the pointer comparison shows.
    lists.Copy(&lists);
    ASSERT_EQ(lists.Count(), 4);
    EXPECT_EQ(lists.GetIntegerList(2)->GetValuesAsString(), "1,2");
    EXPECT_EQ(lists.GetIntegerList(3)->GetValuesAsString(), "3");
    EXPECT_NE(lists.GetIntegerList(0), lists.GetIntegerList(2));
    EXPECT_THROW(lists.GetIntegerList(4), EListError);
}

TEST(PathList, CopiesAppendAndPathCopyReplaces) {
    TPathList paths;
    auto p = std::make_unique<TPath>();
    p->Add(2);
    p->Add(-3);
    paths.Add(std::move(p));
    // The constructor copies one path and Copy appends it again, hence two. For a single TPath,
    // further down, Copy replaces the content instead.
    TPathList copy(&paths);
    copy.Copy(&paths);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetPath(1)->GetValuesAsString(), "2,-3");
    EXPECT_NE(copy.GetPath(0), paths.GetPath(0));
    EXPECT_THROW(copy.GetPath(2), EListError);
    EXPECT_EQ(TPathList(nullptr).Count(), 0);

    TPath path;
    path.Add(9);
    path.Copy(paths.GetPath(0));
    EXPECT_EQ(path.GetValuesAsString(), "2,-3");
    path.Copy(nullptr);
    EXPECT_EQ(path.Count(), 0);
}

TEST(NewIntegerList, BoundsTolerantAccess) {
    TNewIntegerList list;
    list.Add(5);
    list.Add(7);
    EXPECT_EQ(list.GetValue(2), 0);
    EXPECT_EQ(list.GetValue(-1), 0);
    // Both calls use the index just past the end and are ignored. In this class Insert needs an
    // existing position, unlike TIntegerList, where the count is a valid index.
    list.SetValue(2, 9);
    list.Insert(2, 9);  // cannot append
    EXPECT_EQ(list.Count(), 2);
    list.Insert(0, 3);
    list.SetValue(2, 8);
    EXPECT_EQ(list.GetOnlyValuesAsString(), "3,5,8");
    // Here GetValuesAsString writes each value with its index, as in 5|1 for the 5 at index 1. The
    // plain comma text comes from GetOnlyValuesAsString.
    EXPECT_EQ(list.GetValuesAsString(), "3|0 ,5|1 ,8|2");
    EXPECT_EQ(list.GetValueAsString(1), "5");
    EXPECT_EQ(list.GetValueAsString(5), "0");
    EXPECT_EQ(TNewIntegerList().GetValuesAsString(), "");
}

TEST(NewIntegerList, SetOperationsAsIntegerList) {
    TNewIntegerList a;
    a.ImportList("1,x,2,3");
    TNewIntegerList b;
    b.ImportList("3,9,3");
    std::unique_ptr<TNewIntegerList> rest;
    auto same = a.IdenticalPart(&b, rest);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(same->GetOnlyValuesAsString(), "3,3");
    EXPECT_EQ(rest->GetOnlyValuesAsString(), "9");
    // The result can be used directly because 1 and 2 remain; the next line shows that nothing
    // remaining gives null.
    EXPECT_EQ(a.DifferentialPart(&b)->GetOnlyValuesAsString(), "1,2");
    EXPECT_EQ(a.DifferentialPart(&a), nullptr);
    EXPECT_NE(TNewIntegerList().DifferentialPart(nullptr), nullptr);
    EXPECT_EQ(a.hasValue(&b, false), 2);
    EXPECT_EQ(a.where(2), 1);
    EXPECT_FALSE(a.IsIdentical(&b));
    TNewIntegerList c(&a);
    EXPECT_TRUE(c.IsIdentical(&a));
    c.Copy(nullptr);
    EXPECT_EQ(c.Count(), 0);
}

}  // namespace
}  // namespace zelk
