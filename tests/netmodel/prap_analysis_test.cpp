#include "netmodel/net_data_field_graph.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace zelk {
namespace {

using fixtures::Message;

using PathSet = std::vector<std::vector<int>>;

// One operation of a test net: number, stability paths, destinations with
// their transition paths (in this order).
struct Op {
    int nr;
    PathSet stability;
    std::vector<std::pair<int, PathSet>> destinations;
};

std::string Csv(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// A PRAP script of one module numbered 0 in the layout the model writes.
TStringList PrapScript(const std::vector<Op>& ops) {
    TStringList lines;
    lines.Add("VERSION = 1.1.1.0");
    lines.Add("NETKIND = ZUVI-ZEZ");
    lines.Add("TIME STAMP = 19.11.01 19:51:20");
    lines.Add("[MODUL] 0");
    lines.Add("ID = -1");
    lines.Add("NAME = ");
    lines.Add("TYPE = INITIAL_OPERATION");
    for (const Op& op : ops) {
        const std::string n = std::to_string(op.nr);
        lines.Add("[SOURCE] " + n);
        lines.Add("ID = " + n);
        lines.Add("NAME = Op " + n);
        lines.Add("TYPE = OPERATION");
        lines.Add("EXECUTED VARIABLES IN OPERATION = ");
        for (const auto& p : op.stability) lines.Add("STABILITY PATH = " + Csv(p));
        for (const auto& [d, paths] : op.destinations) {
            lines.Add("[DESTINATION] " + std::to_string(d));
            for (const auto& p : paths) lines.Add("TRANSITION PATH = " + Csv(p));
            lines.Add("[END DESTINATION] " + std::to_string(d));
        }
        lines.Add("[END SOURCE] " + n);
    }
    lines.Add("[END MODUL] 0");
    return lines;
}

struct Net {
    TNetDataFieldGraph graph{knPRAP};
    std::vector<Message> messages;

    explicit Net(const std::vector<Op>& ops) {
        graph.OnStatusInformation = [this](TGraphFlags f, const std::string& s) {
            messages.push_back({f, s});
        };
        graph.Assign(PrapScript(ops));
        EXPECT_TRUE(graph.ReadInterface(knPRAP));
    }
    TGraphFlags Cycles() {
        messages.clear();
        TGraphFlags flag = flHint;
        EXPECT_EQ(graph.GetCycles(0, flag), 0);
        return flag;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages) texts.push_back(m.text);
        return texts;
    }
    std::string Classes() {
        TIntListList classes;
        graph.GetEquivalencerelations(0, classes);
        std::string text;
        for (int i = 0; i < classes.Count(); ++i)
            text += (i ? " " : "") + classes.GetIntegerList(i)->GetValuesAsString();
        return text;
    }
};

// Operation i leads to i+1 and i+2 (the last ones to what exists), every
// transition path on condition 1; with backToStart the last leads to 0.
std::vector<Op> Ladder(int levels, bool backToStart) {
    std::vector<Op> ops;
    for (int i = 0; i < levels; ++i) {
        Op op{i, {{100 + i}}, {}};
        for (int d = i + 1; d <= i + 2 && d < levels; ++d) op.destinations.push_back({d, {{1}}});
        if (backToStart && i == levels - 1) op.destinations.push_back({0, {{1}}});
        ops.push_back(op);
    }
    return ops;
}

TEST(PrapAnalysis, EquivalenceClasses) {
    struct Case {
        const char* name;
        std::vector<Op> ops;
        const char* classes;
    } cases[] = {
        // j and k each pass with i but not with each other: one class.
        {"three alternatives",
         {{1, {{1}}, {{2, {{2}}}, {3, {{3}}}}},
          {2, {{2}}, {{1, {{1}}}, {3, {{9}}}}},
          {3, {{3}}, {{1, {{1}}}, {2, {{9}}}}}},
         "1,2,3"},
        {"without stability paths never equivalent",
         {{1, {}, {{2, {{2}}}}}, {2, {}, {{1, {{1}}}}}},
         ""},
        {"paths of other length do not cover",
         {{1, {{1}}, {{2, {{2, 5}}}}}, {2, {{2}}, {{1, {{1}}}}}},
         ""},
        {"different destinations",
         {{1, {{1}}, {{2, {{2}}}, {3, {{3}}}}}, {2, {{2}}, {{1, {{1}}}}}, {3, {}, {}}},
         ""},
        {"two classes", 
         {{1, {{1}}, {{2, {{2}}}}}, {2, {{2}}, {{1, {{1}}}}},
          {3, {{3}}, {{4, {{4}}}}}, {4, {{4}}, {{3, {{3}}}}}},
         "1,2 3,4"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Net net(c.ops);
        EXPECT_EQ(net.Classes(), c.classes);
    }
    // A missing module adds nothing; the caller's classes stay.
    Net net(cases[0].ops);
    TIntListList classes;
    classes.CopyIntList(nullptr);
    net.graph.GetEquivalencerelations(3, classes);
    EXPECT_EQ(classes.Count(), 1);
}

// The pairwise rule written out plainly: each operation i not yet classified
// is tested against every later operation j not yet classified whose
// destinations and own number match i's in count and values; the test asks
// that the paths of j towards i cover i's stability paths and the paths of i
// towards j cover j's (every path by one of the same length holding all its
// entries).
std::string PairwiseClasses(const std::vector<Op>& ops) {
    auto numbers = [](const Op& op) {
        std::vector<int> d;
        for (const auto& dest : op.destinations) d.push_back(dest.first);
        d.push_back(op.nr);
        return d;
    };
    auto towards = [&ops](int from, int to) -> const PathSet* {
        for (const Op& op : ops)
            if (op.nr == from)
                for (const auto& [d, paths] : op.destinations)
                    if (d == to) return &paths;
        return nullptr;
    };
    auto holds = [](const std::vector<int>& big, const std::vector<int>& small) {
        return std::all_of(small.begin(), small.end(), [&big](int v) {
            return std::find(big.begin(), big.end(), v) != big.end();
        });
    };
    auto covers = [&holds](const PathSet* t, const PathSet& s) {
        if (!t || s.empty()) return false;
        return std::all_of(s.begin(), s.end(), [&](const std::vector<int>& sp) {
            return std::any_of(t->begin(), t->end(), [&](const std::vector<int>& tp) {
                return tp.size() == sp.size() && holds(tp, sp);
            });
        });
    };
    std::vector<int> classified;
    auto isClassified = [&classified](int nr) {
        return std::find(classified.begin(), classified.end(), nr) != classified.end();
    };
    std::string text;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (isClassified(ops[i].nr)) continue;
        const std::vector<int> di = numbers(ops[i]);
        std::vector<int> cls;
        for (std::size_t j = i + 1; j < ops.size(); ++j) {
            const std::vector<int> dj = numbers(ops[j]);
            if (isClassified(ops[j].nr) || di.size() != dj.size() || !holds(di, dj)) continue;
            if (!covers(towards(ops[j].nr, ops[i].nr), ops[i].stability) ||
                !covers(towards(ops[i].nr, ops[j].nr), ops[j].stability))
                continue;
            classified.push_back(ops[i].nr);
            classified.push_back(ops[j].nr);
            if (cls.empty()) cls.push_back(ops[i].nr);
            if (std::find(cls.begin(), cls.end(), ops[j].nr) == cls.end()) cls.push_back(ops[j].nr);
        }
        if (!cls.empty()) text += (text.empty() ? "" : " ") + Csv(cls);
    }
    return text;
}

// The classes are computed only for the pairs that can share one; on random
// small nets (self loops, shared and missing destinations, negated and
// repeated conditions) they are those of the plain pairwise rule.
TEST(PrapAnalysis, EquivalenceClassesFollowThePairwiseRule) {
    std::mt19937 random(2024);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto path = [&pick]() {
        std::vector<int> p;
        for (int k = 0, n = 1 + pick(2); k < n; ++k)
            p.push_back((1 + pick(2)) * (pick(2) ? 1 : -1));
        return p;
    };
    auto paths = [&pick, &path](int most) {
        PathSet set;
        for (int k = 0, n = pick(most + 1); k < n; ++k) set.push_back(path());
        return set;
    };
    auto has = [](const std::vector<int>& numbers, int nr) {
        return std::find(numbers.begin(), numbers.end(), nr) != numbers.end();
    };
    int withClasses = 0;
    for (int round = 0; round < 2000; ++round) {
        // Operations of one group lead to the same operations (and to one
        // that does not exist) and to each other, so they may share a class;
        // the others lead anywhere, also to themselves.
        const int count = 2 + pick(7);
        std::vector<int> common, group;
        for (int d = 0; d < count; ++d) {
            if (pick(3) == 0) common.push_back(10 + d);
            if (pick(2) == 0) group.push_back(10 + d);
        }
        if (pick(4) == 0) common.push_back(99);
        std::vector<Op> ops;
        for (int i = 0; i < count; ++i) {
            Op op{10 + (i * 11) % count, paths(2), {}};
            const bool inGroup = has(group, op.nr);
            for (int d : {10, 11, 12, 13, 14, 15, 16, 17, 18, 99}) {
                const bool leads = inGroup ? d != op.nr && (has(common, d) || has(group, d))
                                           : (d < 10 + count || d == 99) && pick(3) == 0;
                if (leads) op.destinations.push_back({d, paths(2)});
            }
            std::shuffle(op.destinations.begin(), op.destinations.end(), random);
            ops.push_back(op);
        }
        // Often the paths towards a member of the group are its stability
        // paths (entries reversed), sometimes with one path more.
        for (Op& op : ops)
            for (auto& [d, dpaths] : op.destinations)
                for (const Op& target : ops)
                    if (target.nr == d && pick(3) != 0 && has(group, d)) {
                        dpaths = target.stability;
                        for (auto& p : dpaths) std::reverse(p.begin(), p.end());
                        if (pick(3) == 0) dpaths.push_back(path());
                    }
        const std::string expected = PairwiseClasses(ops);
        withClasses += expected.empty() ? 0 : 1;
        Net net(ops);
        ASSERT_EQ(net.Classes(), expected) << "round " << round;
    }
    EXPECT_GT(withClasses, 300);
}

// The classes are kept while the module stays as it is and computed anew
// after any change of what they depend on, however the change was made.
TEST(PrapAnalysis, EquivalenceClassesFollowChangesOfTheModel) {
    Net net({{1, {{1}}, {{2, {{2}}}}}, {2, {{2}}, {{1, {{1}}}}},
             {3, {{3}}, {{4, {{4}}}}}, {4, {{4}}, {{3, {{3}}}}}});
    TNetDataFieldGraph& g = net.graph;
    EXPECT_EQ(net.Classes(), "1,2 3,4");
    EXPECT_EQ(net.Cycles(), flInfo);
    EXPECT_TRUE(net.messages.empty());

    TPath& stability2 = *g.GetobjOperationByIndx(0, 1)->StabilityPaths->GetPath(0);
    stability2.SetValue(0, 7);
    EXPECT_EQ(net.Classes(), "3,4");
    stability2.SetValue(0, 2);
    EXPECT_EQ(net.Classes(), "1,2 3,4");

    // The transition path of 4 towards 3 no longer covers 3's stability path:
    // 3 and 4 are followed by the cycle check again, and lead round on 4.
    TDestOpEntry& toThree = *g.GetobjOperationByIndx(0, 3)->Destinations->FindByDestOpNr(3);
    toThree.Paths->GetPath(0)->SetValue(0, 4);
    EXPECT_EQ(net.Classes(), "1,2");
    EXPECT_EQ(net.Cycles(), flError);
    EXPECT_FALSE(net.messages.empty());

    // Operation 1 renumbered: 2 leads to no operation 5.
    g.GetobjOperationByIndx(0, 0)->OpNr = 5;
    EXPECT_EQ(net.Classes(), "");
    g.GetobjOperationByIndx(0, 0)->OpNr = 1;
    EXPECT_EQ(net.Classes(), "1,2");
}

TEST(PrapAnalysis, EqualPathListsCoversEveryPathBySameLength) {
    auto list = [](const PathSet& set) {
        auto paths = std::make_unique<TPathList>();
        for (const auto& p : set) {
            auto path = std::make_unique<TPath>();
            for (int v : p) path->Add(v);
            paths->Add(std::move(path));
        }
        return paths;
    };
    struct Case {
        PathSet t, s;
        bool equal;
    } cases[] = {
        {{{1, 2}}, {{2, 1}}, true},      {{{1, 2}, {3}}, {{3}, {2, 1}}, true},
        {{{1, 2}}, {{1}}, false},        {{{1}}, {{-1}}, false},
        {{{1}}, {}, false},              {{}, {{1}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(TNetDataFieldGraph::EqualPathLists(list(c.t).get(), list(c.s).get()), c.equal);
    EXPECT_FALSE(TNetDataFieldGraph::EqualPathLists(nullptr, list({{1}}).get()));
    EXPECT_FALSE(TNetDataFieldGraph::EqualPathLists(list({{1}}).get(), nullptr));
}

TEST(PrapAnalysis, SelfLoopIsACycle) {
    Net net({{0, {}, {{0, {{1}}}}}});
    EXPECT_EQ(net.Cycles(), flError);
    EXPECT_EQ(net.Texts(),
              (std::vector<std::string>{
                  "[CHECK] +++++++++++++++++++++ Root-Operation 0 +++++++++++++++++++++++",
                  "[ERROR] 0)-->0)-->0)", "[ERROR] Cycle deteced: ", "[ERROR] From Root:[1]",
                  "[ERROR] End of Path"}));
    EXPECT_EQ(net.messages[0].kind, flInfo);
    EXPECT_EQ(net.messages[1].kind, flError);
}

TEST(PrapAnalysis, CleanNetGivesInfo) {
    Net net({{0, {}, {{1, {{1}}}}}, {1, {{2}}, {{0, {{-2}}}}}});
    EXPECT_EQ(net.Cycles(), flInfo);
    EXPECT_TRUE(net.messages.empty());

    // A stable record is no finding either.
    Net stable({{0, {}, {{1, {{1}}}}}, {1, {{1}}, {{2, {{5}}}}}, {2, {}, {{0, {{7}}}}}});
    EXPECT_EQ(stable.Cycles(), flInfo);
    EXPECT_TRUE(stable.messages.empty());
}

TEST(PrapAnalysis, RunThroughIsAWarning) {
    Net net({{0, {}, {{1, {{1}}}}}, {1, {}, {{2, {{1}}}}}, {2, {}, {{0, {{3}}}}}});
    EXPECT_EQ(net.Cycles(), flWarning);
    EXPECT_EQ(net.Texts(),
              (std::vector<std::string>{
                  "[WARNING] +++++++++++++++++++++ Root-Operation 0 +++++++++++++++++++++++",
                  "[WARNING] 0)-->1)-->2)-->0)",
                  "[WARNING] Run through is possible in follwing way:",
                  "[CHECK] Root-Path Operation(0) to Operation (1):[1]",
                  "[CHECK] Transition-Path from Operation(1) to Operation (2):[1]",
                  "[CHECK] End of Path"}));
}

TEST(PrapAnalysis, EdgeCasesOfTheCycleCheck) {
    // Every operation in a class: nothing is followed.
    Net classed({{1, {{1}}, {{2, {{2}}}}}, {2, {{2}}, {{1, {{1}}}}}});
    EXPECT_EQ(classed.Cycles(), flInfo);
    EXPECT_TRUE(classed.messages.empty());

    Net empty({});
    EXPECT_EQ(empty.Cycles(), flInfo);
    EXPECT_TRUE(empty.messages.empty());

    TGraphFlags flag = flHint;
    empty.graph.GetCycles(4, flag);
    EXPECT_EQ(flag, flClear);

    // A two-operation loop has records of three positions: 0, 1, 0.
    Net loop({{0, {}, {{1, {{1}}}}}, {1, {}, {{0, {{1}}}}}});
    EXPECT_EQ(loop.Cycles(), flError);
    EXPECT_EQ(loop.Texts()[1], "[ERROR] 0)-->1)-->0)");
}

TEST(PrapAnalysis, DestinationWithoutOperationIsAnError) {
    Net net({{0, {}, {{7, {{1}}}, {1, {{1}}}}}, {1, {{2}}, {}}});
    EXPECT_EQ(net.Cycles(), flError);
    EXPECT_EQ(net.Texts(),
              std::vector<std::string>{"[ERROR] Destination 7 of Operation 0 names no operation"});
    EXPECT_EQ(net.messages[0].kind, flError);
}

TEST(PrapAnalysis, LadderNetsAreCheckedExactlyOrBoundedWithAWarning) {
    // Ordinary size: every closing path is reported, nothing is bounded.
    Net small(Ladder(6, true));
    EXPECT_EQ(small.Cycles(), flError);
    int cycles = 0;
    for (const auto& text : small.Texts()) {
        EXPECT_EQ(text.rfind("[WARNING] Cycle check stopped", 0), std::string::npos);
        if (text == "[ERROR] Cycle deteced: ") ++cycles;
    }
    EXPECT_EQ(cycles, 8);  // the paths from 0 to 5: Fibonacci(6)

    // 30 levels: far too many paths; the check stops and says so.
    Net big(Ladder(30, false));
    EXPECT_EQ(big.Cycles(), flWarning);
    ASSERT_EQ(big.messages.size(), 1u);
    EXPECT_EQ(big.messages[0].kind, flWarning);
    EXPECT_EQ(big.messages[0].text.rfind("[WARNING] Cycle check stopped at Root-Operation 0", 0),
              0u);
}

TEST(PrapAnalysis, MaxPath) {
    Net net({{0, {{1, 2, 3}}, {{1, {{1}, {1, 2, 3, 4}}}, {2, {}}}},
             {1, {}, {{0, {{5}}}}},
             {2, {{1}}, {}}});
    struct Case {
        TKindOfNet kind;
        std::vector<std::uint8_t> selected;
        int m;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {knPRAP, {1, 1, 1}, 0, 4,
         {"[Error] Path (2) from Source (0) not defined",
          "[Error] Stability Path  of Source (1) not defined"}},
        {knPRAP, {0, 0, 1}, 0, 1, {}},
        {knPRAP, {1}, 0, 4, {"[Error] Path (2) from Source (0) not defined"}},
        {knPRAP, {}, 0, 1, {}},
        {knPRAP, {1, 1, 1}, 1, 1, {}},
        {knPetri, {1, 1, 1}, 0, 1, {}},
    };
    for (const auto& c : cases) {
        net.messages.clear();
        EXPECT_EQ(net.graph.GetMaxPath(c.kind, c.selected, c.m), c.result);
        EXPECT_EQ(net.Texts(), c.messages);
    }
}

struct DrawnTransition : TNetTransitionRef {
    std::int32_t field, obj;
    DrawnTransition(std::int32_t f, std::int32_t o) : field(f), obj(o) {}
    std::int32_t GetFieldID() const override { return field; }
    std::int32_t GetObjNr() const override { return obj; }
};

TEST(PrapAnalysis, TargetsAndProcessVariableDestinations) {
    Net net({{4, {{-1, 2}}, {{5, {{-1, 3}}}, {6, {{1}}}}}, {5, {}, {}}, {6, {}, {}}});
    auto list = [](std::vector<int> values) {
        TIntegerList l;
        for (int v : values) l.Add(v);
        return l;
    };
    EXPECT_EQ(net.graph.AllTargets(0, 4, list({-1}))->GetValuesAsString(), "4,5");
    EXPECT_EQ(net.graph.AllTargets(0, 4, list({3, -1}))->GetValuesAsString(), "5");
    EXPECT_EQ(net.graph.AllTargets(0, 4, list({}))->Count(), 0);
    EXPECT_EQ(net.graph.AllTargets(0, 9, list({1}))->Count(), 0);
    EXPECT_EQ(net.graph.AllTargets(3, 4, list({1}))->Count(), 0);

    const DrawnTransition t1(7, 0), t3(7, 0), other(8, 0), op4(0, 10004);
    const TIntegerList conditions = list({2, 3});
    // [-1] gives 4,5; [2,-1] gives 4: differ. [3,-1] gives 5: differs too.
    EXPECT_FALSE(net.graph.foundDestinationProcVar(1, 1, conditions, t1, op4, t3));
    const TIntegerList same = list({-1});
    EXPECT_TRUE(net.graph.foundDestinationProcVar(1, 1, same, t1, op4, t3));
    EXPECT_FALSE(net.graph.foundDestinationProcVar(1, 1, same, t1, op4, other));
    // Condition indexes outside the list are bounded.
    EXPECT_FALSE(net.graph.foundDestinationProcVar(1, 0, same, t1, op4, t3));
    EXPECT_FALSE(net.graph.foundDestinationProcVar(1, 2, same, t1, op4, t3));
    EXPECT_FALSE(net.graph.foundDestinationProcVar(1, 1, TIntegerList(), t1, op4, t3));
}

TEST(PrapAnalysis, SmallQueries) {
    Net net({{4, {{2}}, {{5, {{3}}}, {6, {{1}}}}}, {5, {}, {}}});
    TIntegerList keys;
    EXPECT_EQ(net.graph.foundElementeKey(0, 0, keys), 4);
    EXPECT_EQ(keys.GetValuesAsString(), "5,6");
    EXPECT_EQ(net.graph.foundElementeKey(0, 2, keys), -1);
    EXPECT_EQ(net.graph.foundStability(0, 0)->Count(), 1);
    EXPECT_EQ(net.graph.foundStability(0, 5), nullptr);
    EXPECT_EQ(net.graph.foundDestinations(0, 4, 6)->GetPath(0)->GetValuesAsString(), "1");
    EXPECT_EQ(net.graph.foundDestinations(0, 4, 7), nullptr);
    EXPECT_EQ(net.graph.foundDestinations(0, 9, 5), nullptr);
}

}  // namespace
}  // namespace zelk
