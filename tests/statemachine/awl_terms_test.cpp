#include "statemachine/awl_terms.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace zelk;

namespace {

using TermRows = std::vector<std::vector<std::int32_t>>;

TIntegerList IntList(const std::vector<std::int32_t>& values) {
    TIntegerList list;
    for (auto v : values) list.Add(v);
    return list;
}

std::unique_ptr<TAwlDisjunktionList> Dis(const TermRows& terms) {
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

TermRows Read(const TAwlDisjunktionList& dis) {
    TermRows terms;
    for (int c = 0; c < dis.Count(); ++c) terms.push_back(Conj(*dis.GetKonjunktionList(c)));
    return terms;
}

TermRows Read(const TIntListList& lists) {
    TermRows terms;
    for (int c = 0; c < lists.Count(); ++c) terms.push_back(lists.GetIntegerList(c)->Values());
    return terms;
}

// Truth value of a DNF over indices 1..8 under an assignment (bit k-1 is
// index k), computed straight from the terms.
bool Eval(const TermRows& terms, unsigned assignment) {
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

// A random condition over up to 8 indices: minTerms to maxTerms terms of 1
// to 5 literals, each plain or negated, repeated literals allowed.
TermRows RandomCondition(std::mt19937& rng, int minTerms, int maxTerms) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int indices = pick(1, 8);
    TermRows in(static_cast<size_t>(pick(minTerms, maxTerms)));
    for (auto& t : in) {
        t.resize(static_cast<size_t>(pick(1, 5)));
        for (auto& v : t) v = pick(1, indices) * (pick(0, 1) ? 1 : -1);
    }
    return in;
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
    EXPECT_EQ(Read(dis), (TermRows{{-4}, {1}, {2}, {3, -5}, {-6, 7}}));
    EXPECT_EQ(dis.GetStringList()->Text(), "n4 \r\n 1 \r\n 2 \r\n 3 n5 \r\nn6  7 \r\n");
}

TEST(AwlTerms, NegierenFlipsEachLiteral) {
    auto conj = Dis({{a, b}});
    conj->Negieren();
    EXPECT_EQ(Read(*conj), (TermRows{{-a, -b}}));
    auto ors = Dis({{a}, {b}});
    ors->Negieren();
    EXPECT_EQ(Read(*ors), (TermRows{{-a}, {-b}}));
}

TEST(AwlTerms, CopyRanges) {
    auto src = Dis({{1}, {2}, {3}});
    struct Case {
        int from, to;
        TermRows expected;
    } cases[] = {{-1, 3, {}}, {1, 9, {{2}, {3}}}, {0, 3, {{1}, {2}, {3}}}, {2, 2, {}}};
    for (const auto& cs : cases) {
        TAwlDisjunktionList dis;
        dis.Copy(*src, cs.from, cs.to);
        EXPECT_EQ(Read(dis), cs.expected) << cs.from << ".." << cs.to;
        EXPECT_EQ(Read(TAwlDisjunktionList(*src, cs.from, cs.to)), cs.expected);
    }
    TAwlDisjunktionList self(*src);
    self.AddDis2Dis(self);  // a copy of itself appended once
    EXPECT_EQ(Read(self), (TermRows{{1}, {2}, {3}, {1}, {2}, {3}}));
}

// -------------------------------------------------------------- reduction

TEST(AwlTerms, ReductionCases) {
    struct Case {
        const char* name;
        TermRows in, out;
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
    EXPECT_EQ(Read(*one), (TermRows{{a, -b, a}}));
}

// Random conditions keep their truth function and never grow.
TEST(AwlTerms, ReductionOracle) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 5000; ++round) {
        const TermRows in = RandomCondition(rng, 1, 10);
        auto dis = Dis(in);
        dis->ReduziereDisjunktionSuboptimal();
        const TermRows out = Read(*dis);
        ASSERT_LE(out.size(), in.size()) << "round " << round;
        for (unsigned m = 0; m < 256; ++m)
            ASSERT_EQ(Eval(in, m), Eval(out, m)) << "round " << round << " assignment " << m;
    }
}

// The reduction's rule, every term against every later one, written plainly
// over value lists: resolution, absorption and removal of a negated literal
// per term in order, then the absorption of the shortened terms.
TermRows PairwiseReduction(TermRows t) {
    struct Parts {
        bool common = false;
        int onlyA = 0, onlyB = 0;
        std::int64_t valueA = 0, valueB = 0;
    };
    const auto has = [](const std::vector<std::int32_t>& term, std::int64_t v) {
        return std::find(term.begin(), term.end(), v) != term.end();
    };
    const auto compare = [&](const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y) {
        Parts p;
        for (auto v : x) {
            if (has(y, v)) p.common = true;
            else ++p.onlyA, p.valueA = v;
        }
        for (auto v : y)
            if (!has(x, v)) ++p.onlyB, p.valueB = v;
        return p;
    };
    const auto remove = [](std::vector<std::int32_t>& term, std::int64_t v) {
        term.erase(std::find(term.begin(), term.end(), v));
    };
    const size_t n = t.size();
    std::vector<bool> alive(n, true), shortened(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (!alive[i]) continue;
        for (size_t j = i + 1; j < n; ++j) {
            if (!alive[j]) continue;
            Parts p = compare(t[i], t[j]);
            if (p.common && p.onlyA == 1 && p.onlyB == 1 && p.valueA == -p.valueB) {
                remove(t[i], p.valueA);
                shortened[i] = true;
                alive[j] = false;
            }
        }
        for (size_t j = i + 1; j < n && alive[i]; ++j) {
            if (!alive[j]) continue;
            Parts p = compare(t[i], t[j]);
            if (!p.common) continue;
            if (p.onlyB == 0) alive[i] = false;
            else if (p.onlyA == 0) alive[j] = false;
        }
        if (!alive[i]) continue;
        for (size_t j = i + 1; j < n; ++j) {
            if (!alive[j]) continue;
            Parts p = compare(t[i], t[j]);
            if (!p.common || p.onlyA == 0 || p.onlyB == 0) continue;
            if (p.onlyA == 1 && p.onlyB > 1 && has(t[j], -p.valueA) && !has(t[i], -p.valueA)) {
                remove(t[j], -p.valueA);
                shortened[j] = true;
            } else if (p.onlyB == 1 && p.onlyA > 1 && has(t[i], -p.valueB) &&
                       !has(t[j], -p.valueB)) {
                remove(t[i], -p.valueB);
                shortened[i] = true;
            }
        }
    }
    for (size_t s = 0; s < n; ++s) {
        if (!alive[s] || !shortened[s]) continue;
        for (size_t j = 0; j < n && alive[s]; ++j) {
            if (j == s || !alive[j]) continue;
            Parts p = compare(t[s], t[j]);
            if (!p.common || p.onlyA > 0) continue;
            if (p.onlyB > 0 || j < s) alive[j] = false;
            else alive[s] = false;
        }
    }
    TermRows out;
    for (size_t i = 0; i < n; ++i)
        if (alive[i]) out.push_back(t[i]);
    return out;
}

// The reduction compares only the terms that can merge or absorb: it gives
// exactly what comparing all pairs gives, on small and on wider conditions
// (more indices, longer terms, repeated literals, many terms of one size).
TEST(AwlTerms, ReductionMatchesThePairwiseRule) {
    std::mt19937 rng(35);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        const int indices = pick(1, round % 3 == 0 ? 4 : 12);
        const int longest = pick(1, round % 2 ? 4 : 9);
        TermRows in(static_cast<size_t>(pick(0, 60)));
        for (auto& term : in) {
            term.resize(static_cast<size_t>(pick(1, longest)));
            for (auto& v : term) v = pick(1, indices) * (pick(0, 1) ? 1 : -1);
        }
        auto dis = Dis(in);
        dis->ReduziereDisjunktionSuboptimal();
        ASSERT_EQ(Read(*dis), PairwiseReduction(in)) << "round " << round;
    }
}

// ------------------------------------------------------------ index 0

TEST(AwlTerms, IndexZeroIsRefusedNotDropped) {
    TAwlKonjunktionList zero;
    zero.Add(std::make_unique<TAtom>(0, true));
    EXPECT_THROW(zero.KonjunktionAsIntegerList(), Exception);

    auto dis = Dis({{a, 0}, {a, b}});
    EXPECT_THROW(dis->ReduziereDisjunktionSuboptimal(), Exception);
    EXPECT_EQ(Read(*dis), (TermRows{{a, 0}, {a, b}}));  // left as it was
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
    for (const auto& t : TermRows{{a, b, -a}, {a, c}, {-b, c, b}, {}, {d, d}})
        AddTerm(e.InnerTerms, t);
    e.HandleDeathPathInAusdruck();
    EXPECT_EQ(Read(e.InnerTerms), (TermRows{{a, c}, {}, {d, d}}));
    AddTerm(e.InnerTerms, {a, b, a, c, b});
    e.HandleEqualsInAusdruck();
    EXPECT_EQ(Read(e.InnerTerms), (TermRows{{a, c}, {}, {d}, {a, c, b}}));
}

TEST(AwlTerms, ClippingTrueAndFirstNotEmpty) {
    TAwlKlammerAusdruck e;
    EXPECT_EQ(e.GetFirstAusdruckNotLeer(), nullptr);
    e.FrontVars = IntList({a});
    for (const auto& t : TermRows{{a, b, c}, {c, a, d, b}})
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
    for (const auto& front : TermRows{{a}, {a, b}, {}}) {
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
    EXPECT_EQ(Read(list.GetKlammerAusdruck(0)->Inner), (TermRows{{-a, b}}));
    EXPECT_EQ(list.GetKlammerAusdruck(0)->Front.Count(), 0);
}

// A term that is only the front makes the entry mean its front alone. Inside
// the bracket of an enclosing entry the front becomes one term of that
// bracket and the entry goes; with no bracket around it (the enclosing entry
// writes nothing inside) the entry keeps the front as its one plain term and
// the entries it implies go.
TEST(AwlTerms, InsideOfBracketWithTermEqualToFront) {
    for (bool outerWritesInside : {true, false}) {
        SCOPED_TRACE(outerWritesInside ? "bracket around" : "no bracket around");
        TAwlKlammerAusdruckListe list;
        auto outer = std::make_unique<TAwlKlammerAusdruck>();
        outer->FrontVars = IntList({a});
        outer->KlammerStack = 3;
        if (outerWritesInside) AddTerm(outer->InnerTerms, {a, y});
        list.Add(std::move(outer));
        auto inner = std::make_unique<TAwlKlammerAusdruck>();
        inner->FrontVars = IntList({a, b, c});
        inner->KlammerStack = 4;
        for (const auto& t : TermRows{{a, b, c, d}, {c, b, a}, {a, b, c, x}})
            AddTerm(inner->InnerTerms, t);
        list.Add(std::move(inner));
        auto implied = std::make_unique<TAwlKlammerAusdruck>();
        implied->FrontVars = IntList({a, b, c, d});
        AddTerm(implied->InnerTerms, {a, b, c, d, x});
        list.Add(std::move(implied));

        list.BildeAusdruckVorKlammer(0);
        EXPECT_TRUE(list.BildeAusdruckInKlammer(0));
        list.BildeAusdruckVorKlammer(1);
        const TAwlKlammerAusdruck& o = *list.GetKlammerAusdruck(0);
        const TAwlKlammerAusdruck& e = *list.GetKlammerAusdruck(1);
        if (outerWritesInside) {
            EXPECT_EQ(Conj(e.Front), (std::vector<std::int32_t>{b, c}));
            EXPECT_FALSE(list.BildeAusdruckInKlammer(1));
            // b.c is one term of the bracket of a, not b + c.
            EXPECT_EQ(Read(o.Inner), (TermRows{{y}, {b, c}}));
            EXPECT_EQ(e.Front.Count(), 0);
            EXPECT_EQ(list.Count(), 3);
        } else {
            // The outer entry writes nothing inside, so its front joins this one.
            EXPECT_EQ(Conj(e.Front), (std::vector<std::int32_t>{b, c, a}));
            EXPECT_TRUE(list.BildeAusdruckInKlammer(1));
            EXPECT_EQ(Read(e.Inner), (TermRows{{b, c, a}}));
            EXPECT_EQ(e.Front.Count(), 0);
            EXPECT_EQ(e.KlammerStack, 0);
            EXPECT_EQ(e.Depth, 0);
            EXPECT_EQ(o.Inner.Count(), 0);
            EXPECT_EQ(list.Count(), 2);
        }
        EXPECT_TRUE(list.BildeAusdruckInKlammer(5));
    }
}

// --------------------------------------------------------------- factoring

namespace {

struct Entry {
    std::vector<std::int32_t> front;
    TermRows inner;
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

void ExpectEntries(const TAwlKlammerAusdruckListe& list, const std::vector<Entry>& want,
                   const std::string& name) {
    auto got = Entries(list);
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].front, want[i].front) << name << " entry " << i;
        EXPECT_EQ(got[i].inner, want[i].inner) << name << " entry " << i;
        EXPECT_EQ(got[i].depth, want[i].depth) << name << " entry " << i;
        EXPECT_EQ(got[i].closeCount, want[i].closeCount) << name << " entry " << i;
        EXPECT_EQ(got[i].klammerStack, want[i].klammerStack) << name << " entry " << i;
    }
}

}  // namespace

TEST(AwlTerms, FactoringCases) {
    struct Case {
        const char* name;
        TermRows in;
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
        ExpectEntries(*list, cs.entries, cs.name);
        EXPECT_EQ(list->GetKlammerTiefe(), cs.depth) << cs.name;
        EXPECT_EQ(Read(*dis), cs.in) << cs.name << ": the condition is not changed";
    }
}

TEST(AwlTerms, VariableSpaceInFirstOccurrenceOrder) {
    auto dis = Dis({{b, -a}, {-a, c, b}, {a}});
    EXPECT_EQ(DisjunktionAsVariablenraum(*dis)->Values(), (std::vector<std::int32_t>{b, -a, c, a}));
    EXPECT_EQ(GemeinsameKonjunktion(TAwlDisjunktionList())->Count(), 0);
}

// ------------------------------------------------ meaning of the factoring

namespace {

// Truth tables over indices 1..8: bit m holds the value under assignment m,
// in which index k is true when bit k-1 of m is set.
using Table = std::array<std::uint64_t, 4>;

Table AndOf(Table x, const Table& y) {
    for (size_t w = 0; w < x.size(); ++w) x[w] &= y[w];
    return x;
}

Table OrOf(Table x, const Table& y) {
    for (size_t w = 0; w < x.size(); ++w) x[w] |= y[w];
    return x;
}

Table AllTrue() {
    Table t;
    t.fill(~std::uint64_t{0});
    return t;
}

// The literal's table, looked up (indices 1..8, either sign).
const Table& LiteralTable(std::int32_t v) {
    static const std::array<Table, 17> tables = [] {
        std::array<Table, 17> all{};
        for (std::int32_t lit = -8; lit <= 8; ++lit) {
            if (lit == 0) continue;
            Table& t = all[static_cast<size_t>(lit + 8)];
            for (unsigned m = 0; m < 256; ++m)
                if (((m >> (std::abs(lit) - 1)) & 1U) == (lit > 0 ? 1U : 0U))
                    t[m / 64] |= std::uint64_t{1} << (m % 64);
        }
        return all;
    }();
    return tables[static_cast<size_t>(v + 8)];
}

// The condition's table straight from its terms.
Table TermsTable(const TermRows& terms) {
    Table result{};
    for (const auto& t : terms) {
        Table conj = AllTrue();
        for (auto v : t) conj = AndOf(conj, LiteralTable(v));
        result = OrOf(result, conj);
    }
    return result;
}

Table ConjTable(const TAwlKonjunktionList& conj) {
    Table t = AllTrue();
    for (int k = 0; k < conj.Count(); ++k) {
        const TAtom& atom = *conj.GetAtom(k);
        t = AndOf(t, LiteralTable(atom.Negated ? -atom.VarIndex : atom.VarIndex));
    }
    return t;
}

// What the condition writer writes from the entries, as a table. It walks
// them in order: an entry with a front and something inside writes the front
// AND a bracket holding its inner terms OR the entries nested in it; one with
// no front writes its terms without a bracket; one with nothing inside writes
// nothing (the entries after it carry its front). An entry is nested in the
// nearest open entry of a lower KlammerStack level, after the open entries of
// its level or deeper are closed. An inner term without literals cannot be
// written: no table.
std::optional<Table> WrittenTable(const TAwlKlammerAusdruckListe& list) {
    struct Open {
        std::int32_t level;
        Table front, inside;
    };
    std::vector<Open> open;
    Table result{};
    auto close = [&] {
        const Open done = open.back();
        open.pop_back();
        Table& into = open.empty() ? result : open.back().inside;
        into = OrOf(into, AndOf(done.front, done.inside));
    };
    for (int i = 0; i < list.Count(); ++i) {
        const TAwlKlammerAusdruck& e = *list.GetKlammerAusdruck(i);
        while (!open.empty() && open.back().level >= e.KlammerStack) close();
        Open entry{e.KlammerStack, AllTrue(), Table{}};
        if (e.Inner.Count() > 0) {
            entry.front = ConjTable(e.Front);
            for (int c = 0; c < e.Inner.Count(); ++c) {
                if (e.Inner.GetKonjunktionList(c)->Count() == 0) return std::nullopt;
                entry.inside = OrOf(entry.inside, ConjTable(*e.Inner.GetKonjunktionList(c)));
            }
        }
        open.push_back(entry);
    }
    while (!open.empty()) close();
    return result;
}

std::string TermsText(const TermRows& terms) {
    std::string text;
    for (const auto& t : terms) {
        if (!text.empty()) text += " + ";
        for (size_t k = 0; k < t.size(); ++k)
            text += (k ? "." : "") + std::to_string(t[k]);
    }
    return text;
}

}  // namespace

// Conditions the factoring used to write wrongly; each list is what the
// writer gets, and it must mean the condition.
TEST(AwlTerms, FactoringKeepsTheMeaning) {
    struct Case {
        const char* name;
        TermRows in;
        bool reduce;
        std::vector<Entry> entries;
    } cases[] = {
        // Once reduced to ab + b (now to b), this was one entry b with
        // nothing inside, which the writer skips: nothing was written.
        {"ab + bc + b!c", {{a, b}, {b, c}, {b, -c}}, true, {{{}, {{b}}, 0, 0, 0}}},
        {"ab + b, unreduced", {{a, b}, {b}}, false, {{{}, {{b}}, 0, 0, 0}}},
        // Once reduced to 1.4 + 3.4 + 2.3 + 3 (now to 1.4 + 3), Merge moved
        // the entry 3 (its term 3 is all front) into the bracket of 4: 4 (1 + 3).
        {"1.4 + 3.4 + 2.3 + 3.5 + 3.!5", {{1, 4}, {3, 4}, {2, 3}, {3, 5}, {3, -5}}, true,
         {{{}, {{1, 4}, {3}}, 0, 0, 0}}},
        {"1.4 + 3.4 + 2.3 + 3, unreduced", {{1, 4}, {3, 4}, {2, 3}, {3}}, false,
         {{{4}, {{1}, {3}}, 1, 0, 0}, {{}, {{3}}, 0, 0, 0}}},
        // The entry a.c lost its terms as dead and stayed; the writer kept the
        // bracket of a open for it and wrote d inside: a (b + d).
        {"ab + ac.x!x + ac.y!y + d", {{a, b}, {a, c, x, -x}, {a, c, y, -y}, {d}}, true,
         {{{a}, {{b}}, 1, 0, 0}, {{}, {{d}}, 0, 0, 0}}},
        // Merge gave the entry b the level 1, nesting it in the bracket of a.
        {"ax + ay + bc + bcd, unreduced", {{a, x}, {a, y}, {b, c}, {b, c, d}}, false,
         {{{a}, {{x}, {y}}, 1, 0, 0}, {{b}, {{c}}, 0, 0, 0}}},
        // Counting its a twice, the term a.a.c matched the entry a.b as the
        // one enclosing the entry a.c: a.b (x + y + c) came out.
        {"abx + aby + aac + acd, unreduced",
         {{a, b, x}, {a, b, y}, {a, a, c}, {a, c, d}},
         false,
         {{{a}, {}, 1, 0, 0}, {{b, a}, {{x}, {y}}, 1, 0, 1}, {{}, {{c, a}}, 0, 0, 0}}},
    };
    for (const auto& cs : cases) {
        auto dis = Dis(cs.in);
        if (cs.reduce) dis->ReduziereDisjunktionSuboptimal();
        auto list = GemeinsameKonjunktion(*dis);
        ExpectEntries(*list, cs.entries, cs.name);
        EXPECT_EQ(WrittenTable(*list), TermsTable(cs.in)) << cs.name;
    }
}

// Random conditions over up to 8 indices, with negated and repeated literals:
// reduced and factored as the writer does it, and also factored unreduced
// (every tenth), what the writer writes from the entries means the
// condition. 100,000 conditions in ten shards of 10,000, so that the
// sanitizer build runs them side by side.
class FactoringOracle : public ::testing::TestWithParam<int> {};

TEST_P(FactoringOracle, WrittenEntriesMeanTheCondition) {
    std::mt19937 rng(1031u + static_cast<unsigned>(GetParam()));
    for (int round = 0; round < 10000; ++round) {
        const TermRows in = RandomCondition(rng, 2, 8);
        const Table want = TermsTable(in);
        auto dis = Dis(in);
        if (round % 10 == 0) {
            ASSERT_EQ(WrittenTable(*GemeinsameKonjunktion(*dis)), want) << "unreduced " << TermsText(in);
        }
        dis->ReduziereDisjunktionSuboptimal();
        ASSERT_EQ(WrittenTable(*GemeinsameKonjunktion(*dis)), want)
            << TermsText(in) << " reduced to " << TermsText(Read(*dis));
    }
}

INSTANTIATE_TEST_SUITE_P(AwlTerms, FactoringOracle, ::testing::Range(0, 10));
