#include "statemachine/awl_terms.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace zelk;

namespace {

using Terms = std::vector<std::vector<std::int32_t>>;

TIntegerList IntList(const std::vector<std::int32_t>& values) {
    TIntegerList list;
    for (auto v : values) list.Add(v);
    return list;
}

std::unique_ptr<TAwlDisjunktionList> Dis(const Terms& terms) {
    auto dis = std::make_unique<TAwlDisjunktionList>();
    for (const auto& t : terms) dis->IntListAsKonjunktion2Dis(IntList(t));
    return dis;
}

// Read back literal by literal, without the integer form under test.
std::vector<std::int32_t> Conj(const TAwlKonjunktionList& conj) {
    std::vector<std::int32_t> values;
    for (int k = 0; k < conj.Count(); ++k) {
        const TAtom& a = *conj.GetAtom(k);
        values.push_back(a.Negated ? -a.VarIndex : a.VarIndex);
    }
    return values;
}

Terms Read(const TAwlDisjunktionList& dis) {
    Terms terms;
    for (int c = 0; c < dis.Count(); ++c) terms.push_back(Conj(*dis.GetKonjunktionList(c)));
    return terms;
}

Terms Read(const TIntListList& lists) {
    Terms terms;
    for (int c = 0; c < lists.Count(); ++c) terms.push_back(lists.GetIntegerList(c)->Values());
    return terms;
}

// Truth value of a DNF over indices 1..8 under an assignment (bit k-1 is
// index k), computed straight from the terms.
bool Eval(const Terms& terms, unsigned assignment) {
    for (const auto& t : terms) {
        bool all = true;
        for (auto v : t) {
            bool bit = (assignment >> (std::abs(v) - 1)) & 1U;
            if (bit != (v > 0)) all = false;
        }
        if (all) return true;
    }
    return false;
}

constexpr std::int32_t a = 1, b = 2, c = 3, d = 4, x = 5, y = 6;

void AddTerm(TIntListList& lists, const std::vector<std::int32_t>& values) {
    TIntegerList list = IntList(values);
    lists.CopyIntList(&list);
}

}  // namespace

// ------------------------------------------------------------ term model

TEST(AwlTerms, AtomIntegerForm) {
    TAtom neg(-7);
    EXPECT_EQ(neg.VarIndex, 7);
    EXPECT_TRUE(neg.Negated);
    EXPECT_EQ(neg.AsInteger(), -7);
    TAtom plain(7);
    EXPECT_FALSE(plain.Negated);
    plain.Negieren();
    EXPECT_EQ(plain.AsInteger(), -7);
    TAtom fresh;
    EXPECT_EQ(fresh.VarIndex, 0);
    EXPECT_FALSE(fresh.Negated);
    EXPECT_THROW(TAtom(INT32_MIN), Exception);
}

TEST(AwlTerms, ConjunctionTextAndIntegerForm) {
    TAwlKonjunktionList conj(IntList({-1234, 5}));
    EXPECT_EQ(conj.GetString(), "n123  5 ");
    EXPECT_EQ(conj.KonjunktionAsIntegerList()->Values(), (std::vector<std::int32_t>{-1234, 5}));
    EXPECT_EQ(conj.First()->VarIndex, 1234);
    EXPECT_EQ(conj.Last()->VarIndex, 5);

    TAwlKonjunktionList copy(conj);
    copy.Copy(conj);  // appends, it does not replace
    EXPECT_EQ(Conj(copy), (std::vector<std::int32_t>{-1234, 5, -1234, 5}));
    copy.CopyKonjunktion(copy);
    EXPECT_EQ(copy.Count(), 8);
}

TEST(AwlTerms, EmptyListsRaiseListErrors) {
    TAwlKonjunktionList conj;
    EXPECT_THROW(conj.First(), EListError);
    EXPECT_THROW(conj.Last(), EListError);
    TAwlDisjunktionList dis;
    EXPECT_THROW(dis.First(), EListError);
    EXPECT_THROW(dis.Last(), EListError);
    dis.AddInt2Dis(3);
    EXPECT_THROW(dis.GetKonjunktionList(1), EListError);
    EXPECT_THROW(dis.GetKonjunktionList(-1), EListError);
}

TEST(AwlTerms, BuildingDisjunctions) {
    TAwlDisjunktionList dis;
    dis.Int2Dis(-4);
    dis.IntList2Dis(IntList({1, 2}));
    dis.IntListAsKonjunktion2Dis(IntList({3, -5}));
    TPathList paths;
    auto p = std::make_unique<TPath>();
    p->Add(-6);
    p->Add(7);
    paths.Add(std::move(p));
    dis.Pfade2Dis(paths);
    EXPECT_EQ(Read(dis), (Terms{{-4}, {1}, {2}, {3, -5}, {-6, 7}}));
    EXPECT_EQ(dis.GetStringList()->Text(), "n4 \r\n 1 \r\n 2 \r\n 3 n5 \r\nn6  7 \r\n");
}

TEST(AwlTerms, NegierenFlipsEachLiteral) {
    auto conj = Dis({{a, b}});
    conj->Negieren();
    EXPECT_EQ(Read(*conj), (Terms{{-a, -b}}));
    auto ors = Dis({{a}, {b}});
    ors->Negieren();
    EXPECT_EQ(Read(*ors), (Terms{{-a}, {-b}}));
}

TEST(AwlTerms, CopyRanges) {
    auto src = Dis({{1}, {2}, {3}});
    struct Case {
        int from, to;
        Terms expected;
    } cases[] = {{-1, 3, {}}, {1, 9, {{2}, {3}}}, {0, 3, {{1}, {2}, {3}}}, {2, 2, {}}};
    for (const auto& cs : cases) {
        TAwlDisjunktionList dis;
        dis.Copy(*src, cs.from, cs.to);
        EXPECT_EQ(Read(dis), cs.expected) << cs.from << ".." << cs.to;
        EXPECT_EQ(Read(TAwlDisjunktionList(*src, cs.from, cs.to)), cs.expected);
    }
    TAwlDisjunktionList self(*src);
    self.AddDis2Dis(self);  // a copy of itself appended once
    EXPECT_EQ(Read(self), (Terms{{1}, {2}, {3}, {1}, {2}, {3}}));
}

// -------------------------------------------------------------- reduction

TEST(AwlTerms, ReductionCases) {
    struct Case {
        const char* name;
        Terms in, out;
    } cases[] = {
        {"ab + a!b", {{a, b}, {a, -b}}, {{a}}},
        {"a + ab", {{a}, {a, b}}, {{a}}},
        {"ab + a", {{a, b}, {a}}, {{a}}},
        {"ab + ab", {{a, b}, {a, b}}, {{a, b}}},
        {"ab + !abc", {{a, b}, {-a, b, c}}, {{a, b}, {b, c}}},
        {"ab + bc + b!c: the shortened b absorbs ab", {{a, b}, {b, c}, {b, -c}}, {{b}}},
        {"acd + bc + !bcd: the shortened cd absorbs acd", {{a, c, d}, {b, c}, {-b, c, d}},
         {{b, c}, {c, d}}},
        {"!abc + ab", {{-a, b, c}, {a, b}}, {{b, c}, {a, b}}},
        {"x + !x", {{x}, {-x}}, {{x}, {-x}}},
        {"abc + a + d + b", {{a, b, c}, {a}, {d}, {b}}, {{a}, {d}, {b}}},
        {"no common literal", {{a, b}, {c, d}}, {{a, b}, {c, d}}},
        {"resolution twice", {{a, b, c}, {a, b, -c}, {a, -b}}, {{a}}},
        {"order kept", {{c, -a, b}, {b, c, a}}, {{c, b}}},
    };
    for (const auto& cs : cases) {
        auto dis = Dis(cs.in);
        dis->ReduziereDisjunktionSuboptimal();
        EXPECT_EQ(Read(*dis), cs.out) << cs.name;
    }
}

TEST(AwlTerms, ReductionOfEmptyAndSingleTerms) {
    TAwlDisjunktionList empty;
    empty.ReduziereDisjunktionSuboptimal();
    EXPECT_EQ(empty.Count(), 0);
    auto one = Dis({{a, -b, a}});
    one->ReduziereDisjunktionSuboptimal();
    EXPECT_EQ(Read(*one), (Terms{{a, -b, a}}));
}

// Random conditions keep their truth function and never grow.
TEST(AwlTerms, ReductionOracle) {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 5000; ++round) {
        const int indices = pick(1, 8);
        Terms in(static_cast<size_t>(pick(1, 10)));
        for (auto& t : in) {
            t.resize(static_cast<size_t>(pick(1, 5)));
            for (auto& v : t) v = pick(1, indices) * (pick(0, 1) ? 1 : -1);
        }
        auto dis = Dis(in);
        dis->ReduziereDisjunktionSuboptimal();
        const Terms out = Read(*dis);
        ASSERT_LE(out.size(), in.size()) << "round " << round;
        for (unsigned m = 0; m < 256; ++m)
            ASSERT_EQ(Eval(in, m), Eval(out, m)) << "round " << round << " assignment " << m;
    }
}

// ------------------------------------------------------------ index 0

TEST(AwlTerms, IndexZeroIsRefusedNotDropped) {
    TAwlKonjunktionList zero;
    zero.Add(std::make_unique<TAtom>(0, true));
    EXPECT_THROW(zero.KonjunktionAsIntegerList(), Exception);

    auto dis = Dis({{a, 0}, {a, b}});
    EXPECT_THROW(dis->ReduziereDisjunktionSuboptimal(), Exception);
    EXPECT_EQ(Read(*dis), (Terms{{a, 0}, {a, b}}));  // left as it was
    EXPECT_THROW(GemeinsameKonjunktion(*dis), Exception);
    EXPECT_THROW(DisjunktionAsVariablenraum(*dis), Exception);

    TAwlKlammerAusdruck e;
    AddTerm(e.InnerTerms, {a, 0});
    EXPECT_THROW(e.HandleDeathPathInAusdruck(), Exception);
    try {
        zero.KonjunktionAsIntegerList();
    } catch (const Exception& ex) {
        EXPECT_NE(ex.Message().find("index 0"), std::string::npos) << ex.Message();
    }
}

// ------------------------------------------------------ bracket entries

TEST(AwlTerms, DeadPathsAndDuplicates) {
    TAwlKlammerAusdruck e;
    EXPECT_THROW(e.HandleDeathPathInAusdruck(), EListError);
    for (const auto& t : Terms{{a, b, -a}, {a, c}, {-b, c, b}, {}, {d, d}})
        AddTerm(e.InnerTerms, t);
    e.HandleDeathPathInAusdruck();
    EXPECT_EQ(Read(e.InnerTerms), (Terms{{a, c}, {}, {d, d}}));
    AddTerm(e.InnerTerms, {a, b, a, c, b});
    e.HandleEqualsInAusdruck();
    EXPECT_EQ(Read(e.InnerTerms), (Terms{{a, c}, {}, {d}, {a, c, b}}));
}

TEST(AwlTerms, ClippingTrueAndFirstNotEmpty) {
    TAwlKlammerAusdruck e;
    EXPECT_EQ(e.GetFirstAusdruckNotLeer(), nullptr);
    e.FrontVars = IntList({a});
    for (const auto& t : Terms{{a, b, c}, {c, a, d, b}})
        AddTerm(e.InnerTerms, t);
    EXPECT_EQ(e.CheckClippingInAusdruck()->Values(), (std::vector<std::int32_t>{b, c}));
    EXPECT_FALSE(e.CheckTrueInAusdruck());
    AddTerm(e.InnerTerms, {a});
    EXPECT_TRUE(e.CheckTrueInAusdruck());
    EXPECT_EQ(e.CheckClippingInAusdruck()->Count(), 0);  // b, c not in the third

    TAwlKlammerAusdruck emptyFirst;
    emptyFirst.InnerTerms.CopyIntList(nullptr);
    AddTerm(emptyFirst.InnerTerms, {b});
    EXPECT_EQ(emptyFirst.CheckClippingInAusdruck()->Count(), 0);
    EXPECT_EQ(emptyFirst.GetFirstAusdruckNotLeer()->Values(), (std::vector<std::int32_t>{b}));
}

TEST(AwlTerms, ListLookups) {
    TAwlKlammerAusdruckListe list;
    EXPECT_EQ(list.GetKlammerTiefe(), 0);
    EXPECT_EQ(list.GetNextKlammerStack(0), -1);
    for (const auto& front : Terms{{a}, {a, b}, {}}) {
        auto e = std::make_unique<TAwlKlammerAusdruck>();
        e->FrontVars = IntList(front);
        e->KlammerStack = static_cast<std::int32_t>(front.size());
        e->Depth = static_cast<std::int32_t>(front.size()) + 1;
        e->CloseCount = 1;
        list.Add(std::move(e));
    }
    EXPECT_EQ(list.GetNextKlammerStack(1), 2);
    EXPECT_EQ(list.GetNextKlammerStack(list.Count()), -1);
    EXPECT_EQ(list.GetKlammerTiefe(), 4);
    TIntegerList abc = IntList({c, b, a});
    TIntegerList ac = IntList({a, c});
    EXPECT_EQ(list.GemeinsamerVariablenIndex(&abc, list.Count()), 1);  // empty front never matches
    EXPECT_EQ(list.GemeinsamerVariablenIndex(&abc, 1), 0);
    EXPECT_EQ(list.GemeinsamerVariablenIndex(&ac, 3), 0);
    EXPECT_EQ(list.GemeinsamerVariablenIndex(nullptr, 3), -1);
    TIntegerList dOnly = IntList({d});
    EXPECT_EQ(list.GemeinsamerVariablenIndex(&dOnly, 3), -1);
}

TEST(AwlTerms, RestTerms) {
    TAwlKlammerAusdruckListe list;
    TIntListList terms;
    terms.CopyIntList(nullptr);
    list.BildeRestkonjunktionen(terms);
    EXPECT_EQ(list.Count(), 0);
    auto t = IntList({-a, b});
    terms.CopyIntList(&t);
    list.BildeRestkonjunktionen(terms);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Read(list.GetKlammerAusdruck(0)->Inner), (Terms{{-a, b}}));
    EXPECT_EQ(list.GetKlammerAusdruck(0)->Front.Count(), 0);
}

// A term that is only the front moves the front into the entry before and
// drops the entry.
TEST(AwlTerms, InsideOfBracketWithTermEqualToFront) {
    TAwlKlammerAusdruckListe list;
    auto outer = std::make_unique<TAwlKlammerAusdruck>();
    outer->FrontVars = IntList({a});
    outer->KlammerStack = 3;
    list.Add(std::move(outer));
    auto inner = std::make_unique<TAwlKlammerAusdruck>();
    inner->FrontVars = IntList({a, b});
    for (const auto& t : Terms{{a, b, c}, {b, a}, {a, b, d}})
        AddTerm(inner->InnerTerms, t);
    list.Add(std::move(inner));
    list.BildeAusdruckVorKlammer(0);
    EXPECT_TRUE(list.BildeAusdruckInKlammer(0));
    list.BildeAusdruckVorKlammer(1);
    // The outer entry writes nothing inside, so its front joins this one.
    EXPECT_EQ(Conj(list.GetKlammerAusdruck(1)->Front), (std::vector<std::int32_t>{b, a}));
    EXPECT_FALSE(list.BildeAusdruckInKlammer(1));
    const TAwlKlammerAusdruck& e = *list.GetKlammerAusdruck(1);
    EXPECT_EQ(Read(e.Inner), (Terms{{d}}));  // terms after the empty one still go in
    EXPECT_EQ(e.Front.Count(), 0);
    EXPECT_EQ(e.KlammerStack, 3);
    EXPECT_EQ(Read(list.GetKlammerAusdruck(0)->Inner), (Terms{{b}, {a}}));
    EXPECT_TRUE(list.BildeAusdruckInKlammer(5));
}

// --------------------------------------------------------------- factoring

namespace {

struct Entry {
    std::vector<std::int32_t> front;
    Terms inner;
    std::int32_t depth, closeCount, klammerStack;
};

std::vector<Entry> Entries(const TAwlKlammerAusdruckListe& list) {
    std::vector<Entry> entries;
    for (int i = 0; i < list.Count(); ++i) {
        const auto& e = *list.GetKlammerAusdruck(i);
        entries.push_back({Conj(e.Front), Read(e.Inner), e.Depth, e.CloseCount, e.KlammerStack});
    }
    return entries;
}

}  // namespace

TEST(AwlTerms, FactoringCases) {
    struct Case {
        const char* name;
        Terms in;
        std::vector<Entry> entries;
        std::int32_t depth;
    } cases[] = {
        {"ab + ac: a (b + c)", {{a, b}, {a, c}}, {{{a}, {{b}, {c}}, 1, 0, 0}}, 1},
        {"ab + cd: no shared literal", {{a, b}, {c, d}}, {{{}, {{a, b}, {c, d}}, 0, 0, 0}}, 0},
        {"a + b", {{a}, {b}}, {{{}, {{a}, {b}}, 0, 0, 0}}, 0},
        {"abc + abd + ay: a (y + b (c + d))",
         {{a, b, c}, {a, b, d}, {a, y}},
         {{{a}, {{y}}, 1, 0, 0}, {{b}, {{c}, {d}}, 2, 0, 1}},
         2},
        {"abc + abd + cd: a b (c + d) + cd",
         {{a, b, c}, {a, b, d}, {c, d}},
         {{{a}, {}, 1, 0, 0}, {{b, a}, {{c}, {d}}, 1, 0, 1}, {{}, {{c, d}}, 0, 0, 0}},
         1},
        {"!ab + !ac + x: !a (b + c) + x",
         {{-a, b}, {-a, c}, {x}},
         {{{-a}, {{b}, {c}}, 1, 0, 0}, {{}, {{x}}, 0, 0, 0}},
         1},
    };
    for (const auto& cs : cases) {
        auto dis = Dis(cs.in);
        auto list = GemeinsameKonjunktion(*dis);
        auto got = Entries(*list);
        ASSERT_EQ(got.size(), cs.entries.size()) << cs.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].front, cs.entries[i].front) << cs.name << " entry " << i;
            EXPECT_EQ(got[i].inner, cs.entries[i].inner) << cs.name << " entry " << i;
            EXPECT_EQ(got[i].depth, cs.entries[i].depth) << cs.name << " entry " << i;
            EXPECT_EQ(got[i].closeCount, cs.entries[i].closeCount) << cs.name << " entry " << i;
            EXPECT_EQ(got[i].klammerStack, cs.entries[i].klammerStack) << cs.name << " entry " << i;
        }
        EXPECT_EQ(list->GetKlammerTiefe(), cs.depth) << cs.name;
        EXPECT_EQ(Read(*dis), cs.in) << cs.name << ": the condition is not changed";
    }
}

TEST(AwlTerms, VariableSpaceInFirstOccurrenceOrder) {
    auto dis = Dis({{b, -a}, {-a, c, b}, {a}});
    EXPECT_EQ(DisjunktionAsVariablenraum(*dis)->Values(), (std::vector<std::int32_t>{b, -a, c, a}));
    EXPECT_EQ(GemeinsameKonjunktion(TAwlDisjunktionList())->Count(), 0);
}
