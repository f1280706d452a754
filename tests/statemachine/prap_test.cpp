/*
 * Checks how a TPrap turns a graph of operations and a set of equivalence classes into numbered
 * states with variable keys. Builders make both inputs from plain numbers, and a Recorder supplies
 * the two callbacks that Komplettieren calls for keys, logging each call. Keys run upwards from
 * 100 in call order, so an expected key also fixes when its callback came. The states can be
 * compared only after Komplettieren has run; the naming and counting functions are also tested
 * without it.
 */
#include "statemachine/prap.h"

#include "shared/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// The order of the numbers is kept and matters: operations outside the classes get their states in
// graph order, so {5, 3} gives state 1 to operation 5.
std::unique_ptr<TPrapSrcOpDict> MakeGraph(const std::vector<std::int32_t>& opNrs) {
    auto graph = std::make_unique<TPrapSrcOpDict>();
    for (auto nr : opNrs) graph->Add(std::make_unique<TPrapSrcOpEntry>(nr));
    return graph;
}

// Repeated and unknown numbers are passed on as they are. The refusal test needs this, because the
// error has to come from Komplettieren and not from building the relation.
std::unique_ptr<TEquivalenceRelation> MakeRelation(
    const std::vector<std::vector<std::int32_t>>& classes) {
    auto relation = std::make_unique<TEquivalenceRelation>();
    for (const auto& ops : classes) {
        auto cls = std::make_unique<TEquivalenceClass>();
        for (auto nr : ops) cls->Add(nr);
        relation->Add(std::move(cls));
    }
    return relation;
}

// The defaulted comparison covers all fields, which lets a test compare a whole log with one
// EXPECT_EQ.
struct Call {
    std::string kind;  // "status" or "op"
    std::int32_t statusNr;
    // This is -1 in the status call of a state with several operations, since no single one stands
    // for it.
    std::int32_t opNr;
    std::string name;
    std::string comment;
    bool operator==(const Call&) const = default;
};

// GoogleTest prints failed comparisons through this operator. It is found by the namespace of
// Call, so the two must stay together.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.kind << "(" << c.statusNr << ", " << c.opNr << ", " << c.name << ", "
              << c.comment << ")";
}

// Records every callback and hands out the keys 100, 101, ...
struct Recorder {
    std::vector<Call> calls;
    // Both callbacks draw from this one counter. With the class {2, 4} the state gets 100, its
    // operations 101 and 102, and the next state 103.
    std::int32_t nextKey = 100;

    // The callback keeps a pointer to this recorder, which must therefore outlive every use of it.
    TCreateStatusVarKey Status() {
        return [this](std::int32_t s, std::int32_t o, const std::string& n, const std::string& c) {
            calls.push_back({"status", s, o, n, c});
            return nextKey++;
        };
    }
    TCreateOpVarKey Op() {
        return [this](std::int32_t s, std::int32_t o, const std::string& n, const std::string& c) {
            calls.push_back({"op", s, o, n, c});
            return nextKey++;
        };
    }
};

struct CompletionCase {
    const char* title;
    std::vector<std::int32_t> ops;
    std::vector<std::vector<std::int32_t>> classes;
    std::vector<Call> calls;
    TPrapKind kind;
    // Per state in status-number order: operations and their keys.
    std::vector<std::vector<std::int32_t>> stateOps;
    // A state with several operations lists their operation keys, not its own status key: {101,
    // 102} in the first case, where 100 is the status key. A single-operation state lists its
    // status key.
    std::vector<std::vector<std::int32_t>> stateKeys;
};

// Given classes are numbered first, then each operation left over becomes a state of its own. In
// the first case operation 1 leads the graph but ends up in state 2.
const CompletionCase kCompletionCases[] = {
    {"class {2, 4} with operations 1, 2, 4",
     {1, 2, 4},
     {{2, 4}},
     {{"status", 1, -1, "st_Mfz_001", "Zustand 001 als Mfz"},
      {"op", 1, 2, "op_1_002", "Operation 002 in Mfz 1"},
      {"op", 1, 4, "op_1_004", "Operation 004 in Mfz 1"},
      {"status", 2, 1, "st_Efz_002_001", "Zustand 002 als Efz Operation 001"}},
     PrapMixedStates,
     {{2, 4}, {1}},
     {{101, 102}, {103}}},
    {"no classes, operations 5 and 3",
     {5, 3},
     {},
     {{"status", 1, 5, "st_Efz_001_005", "Zustand 001 als Efz Operation 005"},
      {"status", 2, 3, "st_Efz_002_003", "Zustand 002 als Efz Operation 003"}},
     PrapNoMultipleStates,
     {{5}, {3}},
     {{100}, {101}}},
    {"one operation, no classes",
     {7},
     {},
     {{"status", 1, 7, "st_Efz_001_007", "Zustand 001 als Efz Operation 007"}},
     PrapOneMultipleState,
     {{7}},
     {{100}}},
};

TEST(PrapKomplettieren, CallbacksNamesStatesAndKind) {
    for (const auto& tc : kCompletionCases) {
        SCOPED_TRACE(tc.title);
        auto graph = MakeGraph(tc.ops);
        auto relation = MakeRelation(tc.classes);
        TPrap prap(*graph, *relation, tc.ops.front());
        Recorder rec;
        prap.Komplettieren(rec.Status(), rec.Op());

        EXPECT_EQ(rec.calls, tc.calls);
        EXPECT_EQ(prap.GetPrapKind(), tc.kind);

        // One class and one status entry per state, in status-number order.
        const int states = static_cast<int>(tc.stateOps.size());
        // Asserted, because the loop below reads as many entries by index.
        ASSERT_EQ(prap.EquivalenceRelation->Count(), states);
        ASSERT_EQ(prap.StatusOpDict->Count(), states);
        for (int i = 0; i < states; ++i) {
            // Status numbers start at 1, positions in the relation at 0.
            const TStatusOpEntry* entry = prap.StatusOpDict->Find(i + 1);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->OpNrs->Values(), tc.stateOps[i]);
            EXPECT_EQ(entry->VarKeys->Values(), tc.stateKeys[i]);
            // The relation has grown as well: a state made for a left-over operation appears in it
            // as a class of one.
            EXPECT_EQ(prap.EquivalenceRelation->GetItem(i)->Values(), tc.stateOps[i]);
        }
    }
}

TEST(PrapKomplettieren, SourceOperationsCarryTheirState) {
    auto graph = MakeGraph({1, 2, 4});
    auto relation = MakeRelation({{2, 4}});
    TPrap prap(*graph, *relation, 1);
    Recorder rec;
    prap.Komplettieren(rec.Status(), rec.Op());

    struct Expect {
        std::int32_t op, statusVarKey, statusNr, opVarKey;
    };
    // Operation 1 is alone in its state, so it gets no operation key and keeps -1. Its status key
    // is 103 because three keys were handed out before.
    for (const auto& e : {Expect{2, 100, 1, 101}, Expect{4, 100, 1, 102}, Expect{1, 103, 2, -1}}) {
        SCOPED_TRACE(e.op);
        const TPrapSrcOpEntry* op = prap.SrcOpDict->FindEntryByOpNr(e.op);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->StatusVarKey, e.statusVarKey);
        EXPECT_EQ(op->StatusNr, e.statusNr);
        EXPECT_EQ(op->OpVarKey, e.opVarKey);
        EXPECT_EQ(op->GetOpIsInMfZ(), e.opVarKey != -1);
    }
}

TEST(PrapKomplettieren, CallerStructuresStayUntouched) {
    auto graph = MakeGraph({1, 2, 4});
    auto relation = MakeRelation({{2, 4}});
    TPrap prap(*graph, *relation, 1);
    Recorder rec;
    prap.Komplettieren(rec.Status(), rec.Op());

    // The prap's own relation has two classes by now; the caller's must still have the one it was
    // given.
    EXPECT_EQ(relation->Count(), 1);
    EXPECT_EQ(relation->GetItem(0)->Values(), (std::vector<std::int32_t>{2, 4}));
    for (int i = 0; i < graph->Count(); ++i) {
        EXPECT_EQ(graph->Items(i)->StatusVarKey, -1);
        EXPECT_EQ(graph->Items(i)->StatusNr, -1);
        EXPECT_EQ(graph->Items(i)->OpVarKey, -1);
    }
    EXPECT_EQ(prap.InitialOpNr, 1);
}

// Exactly one state gives PrapOneMultipleState, even if it holds a single operation. Otherwise one
// state with several operations is enough for PrapMixedStates, also when all are of that sort, and
// without such a state the kind is PrapNoMultipleStates.
TEST(PrapKind, ByClasses) {
    struct Case {
        std::vector<std::int32_t> ops;
        std::vector<std::vector<std::int32_t>> classes;
        TPrapKind kind;
    } cases[] = {
        {{1, 2}, {{1, 2}}, PrapOneMultipleState},  // one class of two
        {{1, 2}, {{1}, {2}}, PrapNoMultipleStates},
        {{1, 2, 3}, {{1}, {2, 3}}, PrapMixedStates},
        {{1, 2, 3, 4}, {{1, 2}, {3, 4}}, PrapMixedStates},
        {{}, {}, PrapNoMultipleStates},
    };
    for (const auto& tc : cases) {
        auto graph = MakeGraph(tc.ops);
        auto relation = MakeRelation(tc.classes);
        TPrap prap(*graph, *relation, -1);
        Recorder rec;
        prap.Komplettieren(rec.Status(), rec.Op());
        // These cases have no title, so the printed classes tell which one failed.
        EXPECT_EQ(prap.GetPrapKind(), tc.kind) << ::testing::PrintToString(tc.classes);
    }
    // An empty prap can be asked for its kind without being completed first.
    EXPECT_EQ(TPrap().GetPrapKind(), PrapNoMultipleStates);
    EXPECT_EQ(TPrap().InitialOpNr, -1);
}

// Numbers are padded to three digits and wider ones are not cut: 12 becomes "012", 1000 stays
// "1000". The state number inside an operation's name is not padded, as in "op_3_007".
TEST(PrapNames, FormsAndWideNumbers) {
    TPrap prap;
    Recorder rec;
    prap.DoCreateStatusVarKey(1000, -1, true, rec.Status());
    prap.DoCreateStatusVarKey(12, 1234, false, rec.Status());
    // For an operation the flag changes only the comment, so this call and the next give the same
    // name.
    prap.DoCreateOpVarKey(3, 7, true, rec.Op());
    prap.DoCreateOpVarKey(3, 7, false, rec.Op());
    const std::vector<Call> expected = {
        {"status", 1000, -1, "st_Mfz_1000", "Zustand 1000 als Mfz"},
        {"status", 12, 1234, "st_Efz_012_1234", "Zustand 012 als Efz Operation 1234"},
        {"op", 3, 7, "op_3_007", "Operation 007 in Mfz 3"},
        {"op", 3, 7, "op_3_007", "Operation 007 in EFZ Fehler 3"},
    };
    EXPECT_EQ(rec.calls, expected);
}

TEST(PrapKomplettieren, RefusesBadClassesBeforeAnyCallback) {
    struct Case {
        const char* title;
        std::vector<std::vector<std::int32_t>> classes;
        // The handlers are tried in order, EListError before Exception, so this tells which of
        // them has to catch the case.
        bool listError;  // else the general exception
        const char* text;
    } cases[] = {
        {"operation in two classes", {{1, 2}, {2, 3}}, false, "operation 2 occurs more than once"},
        {"operation twice in one class", {{1, 3, 1}}, false, "operation 1 occurs more than once"},
        {"operation missing from the graph", {{1, 9}}, true,
         "Operation 9 of an equivalence class is not in the PRAP graph"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        auto graph = MakeGraph({1, 2, 3});
        auto relation = MakeRelation(tc.classes);
        TPrap prap(*graph, *relation, 1);
        Recorder rec;
        try {
            prap.Komplettieren(rec.Status(), rec.Op());
            // Unlike FAIL, this does not leave the test, so the remaining checks and cases still
            // run.
            ADD_FAILURE() << "no exception";
        } catch (const EListError& e) {
            EXPECT_TRUE(tc.listError);
            EXPECT_NE(e.Message().find(tc.text), std::string::npos) << e.Message();
        } catch (const Exception& e) {
            EXPECT_FALSE(tc.listError);
            EXPECT_NE(e.Message().find(tc.text), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("Overlapping equivalence classes"), std::string::npos);
        }
        // The classes are checked as a whole first. A refusal must leave no key handed out and no
        // state entered, even where the first class is good by itself.
        EXPECT_TRUE(rec.calls.empty());
        EXPECT_EQ(prap.StatusOpDict->Count(), 0);
    }
}

TEST(PrapKomplettieren, CallbackErrorPropagatesAndKeepsWhatWasDone) {
    auto graph = MakeGraph({1, 2, 4});
    auto relation = MakeRelation({{2, 4}});
    TPrap prap(*graph, *relation, 1);
    Recorder rec;
    int opCalls = 0;
    TCreateOpVarKey failing = [&](std::int32_t, std::int32_t o, const std::string&,
                                  const std::string&) -> std::int32_t {
        // The second call is the one for operation 4, so the failure comes in the middle of a
        // state.
        if (++opCalls == 2) throw Exception("variable exists");
        // The key contains the operation number, which makes 502 below recognisable as the key of
        // operation 2.
        return 500 + o;
    };
    EXPECT_THROW(prap.Komplettieren(rec.Status(), failing), Exception);
    // Nothing is rolled back: the key already given stays, and the operation whose callback threw
    // keeps -1.
    EXPECT_EQ(prap.SrcOpDict->FindEntryByOpNr(2)->OpVarKey, 502);
    EXPECT_EQ(prap.SrcOpDict->FindEntryByOpNr(4)->OpVarKey, -1);
}

TEST(PrapOpVarListQueryCount, CountsAndRefusesUnknownOperations) {
    auto graph = MakeGraph({1, 2});
    // The variables must be entered before the prap is made, since it works on its own copy of the
    // graph.
    graph->FindEntryByOpNr(2)->OpVarList->ImportList("5,6,7");
    TPrap prap(*graph, TEquivalenceRelation(), 1);

    TIntegerList query;
    query.ImportList("2,1,2");
    // The result has one count per queried number, in query order and with repeats: operation 2
    // has three variables and operation 1 none, hence 3, 0, 3.
    EXPECT_EQ(prap.OpVarListQueryCount(query)->Values(), (std::vector<std::int32_t>{3, 0, 3}));

    // One unknown operation makes the whole query fail, although the other three numbers are
    // known.
    query.Add(8);
    EXPECT_THROW(prap.OpVarListQueryCount(query), EListError);
}

// The numbers all differ, so a swapped argument shows. Reading them from the copy tests the
// constructor and the copying together.
TEST(MerkerEntry, ConstructorOrderAndCopy) {
    TMerkerEntry entry(3, 30, true, 31, 7);
    TMerkerEntry copy(entry);
    EXPECT_EQ(copy.StatusNr, 3);
    EXPECT_EQ(copy.StatusVarKey, 30);
    EXPECT_TRUE(copy.IsMultiOp);
    EXPECT_EQ(copy.GetOpVarKey(), 31);
    EXPECT_EQ(copy.OpNr, 7);
}

}  // namespace
}  // namespace zelk
