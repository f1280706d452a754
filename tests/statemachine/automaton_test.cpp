/*
 * Checks how TAutomat turns a completed prap into states, transition lists, an initial state and
 * recorded outputs. The tests on the shared fixture build the prap with MakeCompleted, construct
 * the automaton from it and compare keys, numbers and paths with values worked out by hand. No
 * call stands between the constructor and the reading of the results, and bad input is expected to
 * surface as an exception from the constructor. The splitting of paths and the collecting of
 * outputs are also tested on their own, so a failure there can be told apart from one in the
 * automaton.
 */
#include "statemachine/automaton.h"

#include "shared/exception.h"
#include "statemachine/prap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace zelk::fixtures;

// Copies the paths into plain nested vectors, so that a comparison goes by content and order and
// not by pointer. The list is dereferenced at once and must not be null.
Paths ToVectors(const TPathList* list) {
    Paths out;
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetPath(i)->Values());
    return out;
}

// Small net: class {2, 3} (state 1: key 100, op keys 101, 102), class {4}
// (state 2: key 103, op key 104), added states 1 (state 3: key 105) and 5
// (state 4: key 106). Operation 1 reaches every kind of target.
const std::vector<OpSpec> kFixture = {
    {1, {7}, {}, {{2, {{1, 2}, {3}}}, {3, {{4}}}, {5, {{6}}}, {4, {{7}}}}},
    {2, {7, 8}, {{2}}, {{3, {{8}}}}},
    {3, {9, 9}, {}, {{1, {{9}}}}},
    {4, {}, {{}}, {}},
    {5, {7}, {}, {}},
};
// Both orders matter to the expected values. The position of a class gives its state number, and
// the order inside it gives the operation keys: 2 gets 101 and 3 gets 102. An operation added to
// the first class would shift every later key.
const std::vector<Ints> kClasses = {{2, 3}, {4}};

TEST(Automat, StatesOfTheFixture) {
    auto prap = MakeCompleted(kFixture, kClasses, 2);
    TAutomat automat(*prap);
    EXPECT_EQ(automat.PrapKind, PrapMixedStates);
    EXPECT_EQ(automat.MsrList, nullptr);

    struct Expect {
        std::int32_t statusVarKey, statusNr;
        // Added states have a status key but no operation key, which shows as -1.
        Ints opNrs, opVarKeys;
        bool mfz;
        int direct, indirect, single;
    } expected[] = {
        {100, 1, {2, 3}, {101, 102}, true, 0, 0, 0},
        {103, 2, {4}, {104}, false, 0, 0, 0},
        {105, 3, {1}, {-1}, false, 2, 1, 1},
        {106, 4, {5}, {-1}, false, 0, 0, 0},
    };
    ASSERT_EQ(automat.States->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TAutomatenZustand& s = *automat.States->GetAutomatenZustand(i);
        const Expect& e = expected[i];
        EXPECT_EQ(s.StatusVarKey, e.statusVarKey);
        EXPECT_EQ(s.StatusNr, e.statusNr);
        EXPECT_EQ(s.OpNrs->Values(), e.opNrs);
        EXPECT_EQ(s.OpVarKeys->Values(), e.opVarKeys);
        EXPECT_EQ(s.GetIsMfZ(), e.mfz);
        EXPECT_EQ(s.DirectTransitions->Count(), e.direct);
        EXPECT_EQ(s.IndirectTransitions->Count(), e.indirect);
        EXPECT_EQ(s.SingleOpTransitions->Count(), e.single);
        // These lists carry the key and number of the state that owns them, even where their
        // entries lead elsewhere. DirectTransitions is left out because it holds one list per
        // destination state, each with that state's key and number.
        for (const TUebergangList* list :
             {s.OwnTransitions.get(), s.IndirectTransitions.get(), s.SingleOpTransitions.get()}) {
            EXPECT_EQ(list->TargetStatusVarKey, e.statusVarKey);
            EXPECT_EQ(list->TargetStatusNr, e.statusNr);
        }
    }
    EXPECT_THROW(automat.States->GetAutomatenZustand(4), EListError);
    EXPECT_THROW(automat.States->GetAutomatenZustand(-1), EListError);
}

TEST(Automat, OwnTransitions) {
    auto prap = MakeCompleted(kFixture, kClasses, 2);
    TAutomat automat(*prap);

    // Multi-operation state: its first operation with the stability paths,
    // then the destination inside the state with the destination's paths.
    const TUebergangList& mfz = *automat.States->GetAutomatenZustand(0)->OwnTransitions;
    // The two entries are operation 2 with its stability path {2} and operation 3 with the path
    // {8} that leads to it. Operation 3's own path {9} to operation 1 adds nothing here.
    ASSERT_EQ(mfz.Count(), 2);
    EXPECT_EQ(mfz.GetUebergaengeOp(0)->OpVarKey, 101);
    EXPECT_EQ(mfz.GetUebergaengeOp(0)->OpNr, 2);
    EXPECT_EQ(ToVectors(mfz.GetUebergang(0)->Paths.get()), (Paths{{2}}));
    EXPECT_EQ(mfz.GetUebergaengeOp(1)->OpVarKey, 102);
    EXPECT_EQ(ToVectors(mfz.GetUebergang(1)->Paths.get()), (Paths{{8}}));
    // An entry is either an operation entry or a state entry, and asking for the wrong kind throws
    // instead of returning null.
    EXPECT_THROW(mfz.GetUebergaengeStatus(0), EInvalidCast);
    EXPECT_THROW(mfz.GetUebergang(2), EListError);

    // Single-operation state without destinations: only its own entry,
    // a state transition without paths.
    const TUebergangList& efz = *automat.States->GetAutomatenZustand(1)->OwnTransitions;
    ASSERT_EQ(efz.Count(), 1);
    EXPECT_EQ(efz.GetUebergaengeStatus(0)->StatusVarKey, 103);
    EXPECT_EQ(efz.GetUebergaengeStatus(0)->StatusNr, 2);
    // The pointer itself is null here, not an empty list, so code that walks the paths of an entry
    // has to test it first.
    EXPECT_EQ(efz.GetUebergang(0)->Paths, nullptr);
    EXPECT_THROW(efz.GetUebergaengeOp(0), EInvalidCast);
}

TEST(Automat, DestinationsSortedByKind) {
    auto prap = MakeCompleted(kFixture, kClasses, 2);
    TAutomat automat(*prap);
    const TAutomatenZustand& s = *automat.States->GetAutomatenZustand(2);

    // Direct: both operations of state 1 in one list, then the class state
    // of one operation (treated as a class state).
    const TDirektUebergangsDict& direct = *s.DirectTransitions;
    ASSERT_EQ(direct.Count(), 2);
    const TUebergangList& toState1 = *direct.GetUebergangsListe(0);
    // The lookup goes by the status key of the destination, not by an operation key, and returns
    // the stored list itself.
    EXPECT_EQ(direct.FindEntryByZielZustMerker(100), &toState1);
    EXPECT_EQ(toState1.TargetStatusNr, 1);
    ASSERT_EQ(toState1.Count(), 2);
    EXPECT_EQ(toState1.GetUebergaengeOp(0)->OpVarKey, 101);
    // Operation 1 reaches operation 2 by {1, 2} and {3}. The first holds the stability path {2}
    // and goes to the indirect list, so only {3} is left here.
    EXPECT_EQ(ToVectors(toState1.GetUebergang(0)->Paths.get()), (Paths{{3}}));
    EXPECT_EQ(toState1.GetUebergaengeOp(1)->OpVarKey, 102);
    EXPECT_EQ(ToVectors(toState1.GetUebergang(1)->Paths.get()), (Paths{{4}}));
    const TUebergangList& toState2 = *direct.GetUebergangsListe(1);
    EXPECT_EQ(toState2.TargetStatusVarKey, 103);
    EXPECT_EQ(toState2.GetUebergaengeOp(0)->OpNr, 4);
    // An unknown key gives null, unlike an index out of range, which throws.
    EXPECT_EQ(direct.FindEntryByZielZustMerker(999), nullptr);

    // Indirect: the path that holds operation 2's stability path.
    ASSERT_EQ(s.IndirectTransitions->Count(), 1);
    EXPECT_EQ(s.IndirectTransitions->GetUebergaengeStatus(0)->StatusVarKey, 100);
    EXPECT_EQ(s.IndirectTransitions->GetUebergaengeStatus(0)->StatusNr, 1);
    EXPECT_EQ(ToVectors(s.IndirectTransitions->GetUebergang(0)->Paths.get()), (Paths{{1, 2}}));

    // Into the added state of operation 5.
    ASSERT_EQ(s.SingleOpTransitions->Count(), 1);
    EXPECT_EQ(s.SingleOpTransitions->GetUebergaengeStatus(0)->StatusVarKey, 106);
    EXPECT_EQ(ToVectors(s.SingleOpTransitions->GetUebergang(0)->Paths.get()), (Paths{{6}}));
}

TEST(Automat, InitialState) {
    // Operations 2 and 3 share state 1, so their rows differ only in the operation key. Operation
    // 1 lies in an added state and therefore has none.
    struct Case {
        std::int32_t initialOp, statusNr, statusVarKey, opVarKey;
        bool multiOp;
    } cases[] = {
        {2, 1, 100, 101, true},
        {3, 1, 100, 102, true},
        {4, 2, 103, 104, false},
        {1, 3, 105, -1, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.initialOp);
        auto prap = MakeCompleted(kFixture, kClasses, tc.initialOp);
        TAutomat automat(*prap);
        const TMerkerEntry& m = *automat.InitialState;
        EXPECT_EQ(m.OpNr, tc.initialOp);
        EXPECT_EQ(m.StatusNr, tc.statusNr);
        EXPECT_EQ(m.StatusVarKey, tc.statusVarKey);
        EXPECT_EQ(m.GetOpVarKey(), tc.opVarKey);
        EXPECT_EQ(m.IsMultiOp, tc.multiOp);
    }
}

TEST(Automat, OutputsRecordTheSettingStates) {
    auto prap = MakeCompleted(kFixture, kClasses, 2);
    TAutomat automat(*prap);
    // 7 is set by operation 2 (op key 101), 1 (status key 105) and 5 (106)
    // and moved to the end at each update; 9 is listed twice by operation 3
    // but recorded once.
    struct Expect {
        std::int32_t var;
        Ints keys;
    } expected[] = {{8, {101}}, {9, {102}}, {7, {101, 105, 106}}};
    // Operation 2 records 7 and 8, operation 3 then 9, which gives 7, 8, 9. Operation 1 updates 7
    // and moves it behind 9, and operation 5 updates it again in last place, hence 8, 9, 7.
    // Operation 4 sets nothing, so its key 104 appears nowhere.
    ASSERT_EQ(automat.Outputs->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TAutoAusgEntry& out = *automat.Outputs->GetAutoAusgEntry(i);
        EXPECT_EQ(out.OpVarNr, expected[i].var);
        EXPECT_EQ(out.StateKeys->Values(), expected[i].keys) << out.OpVarNr;
    }
    EXPECT_EQ(automat.Outputs->FindEntryByOpVarNr(9), automat.Outputs->GetAutoAusgEntry(1));
    EXPECT_EQ(automat.Outputs->FindEntryByOpVarNr(1), nullptr);
}

TEST(AutoAusgDict, BildenReplacesAndMovesToTheEnd) {
    TAutoAusgDict outputs;
    TOpVarList first, second;
    first.ImportList("7,3");
    second.ImportList("7");
    outputs.bilden(&first, 11);
    // Variable 7 already has key 11. It keeps that key, gains 12 and moves behind 3.
    outputs.bilden(&second, 12);
    // The same key a second time must not be recorded twice.
    outputs.bilden(&second, 12);
    // A null list adds no entry and leaves the others as they are.
    outputs.bilden(nullptr, 13);
    ASSERT_EQ(outputs.Count(), 2);
    EXPECT_EQ(outputs.GetAutoAusgEntry(0)->OpVarNr, 3);
    EXPECT_EQ(outputs.GetAutoAusgEntry(1)->OpVarNr, 7);
    EXPECT_EQ(outputs.GetAutoAusgEntry(1)->StateKeys->Values(), (Ints{11, 12}));
}

TEST(PfadeGeteilt, SplitsByStabilityPaths) {
    // A path counts as indirect when it holds the values of a stability path, whatever their
    // order. An empty stability path matches nothing, and neither does one longer than the path:
    // {1, 1} does not match {1}, though {2, 2, 4} matches {4, 2, 4}, which has the same length.
    // The sign is part of the value, so -2 is not 2.
    struct Case {
        const char* title;
        Paths paths, stability, direct, indirect;
    } cases[] = {
        {"contains a stability path", {{1, 2}, {3}}, {{2}}, {{3}}, {{1, 2}}},
        {"no stability paths", {{1, 2}, {3}}, {}, {{1, 2}, {3}}, {}},
        {"empty stability path", {{1, 2}, {3}}, {{}}, {{1, 2}, {3}}, {}},
        {"empty destination path", {{}}, {{2}}, {{}}, {}},
        {"negated condition differs", {{-2, 5}}, {{2}}, {{-2, 5}}, {}},
        {"order and repetition ignored", {{4, 2, 4}}, {{2, 2, 4}}, {}, {{4, 2, 4}}},
        {"longer stability path", {{1}}, {{1, 1}}, {{1}}, {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        auto paths = MakePaths(tc.paths);
        auto stability = MakePaths(tc.stability);
        TPfadeGeteilt split(paths.get(), stability.get());
        EXPECT_EQ(ToVectors(split.DirectPaths.get()), tc.direct);
        EXPECT_EQ(ToVectors(split.IndirectPaths.get()), tc.indirect);
        // The split is itself a list, but the paths go only into its two sublists and its own
        // count stays 0.
        EXPECT_EQ(split.Count(), 0);
    }
}

TEST(Automat, MissingOperationsGiveClearErrors) {
    struct Case {
        const char* title;
        std::vector<OpSpec> ops;
        std::int32_t initialOp;
        const char* text;
    } cases[] = {
        {"initial operation not in the graph", {{1, {}, {}, {}}}, 99,
         ": Initial Operation (99) does not exist in the PRAP graph "},
        {"no initial operation", {{1, {}, {}, {}}}, -1,
         ": Initial Operation (-1) does not exist in the PRAP graph "},
        {"destination not in the graph", {{1, {}, {}, {{9, {}}}}}, 1,
         ": Destination Operation (9) does not exist "},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        // Building the prap stays outside the try block, so an exception here fails the test and
        // cannot pass for the expected one.
        auto prap = MakeCompleted(tc.ops, {}, tc.initialOp);
        try {
            TAutomat automat(*prap);
            ADD_FAILURE() << "no exception";
        } catch (const EAccessViolation& e) {
            // The whole text is compared, including the leading colon and the trailing blank.
            EXPECT_EQ(e.Message(), tc.text);
        }
    }
    // The braces are needed: with parentheses the statement would declare a function named TPrap
    // and construct nothing.
    EXPECT_THROW(TAutomat{TPrap()}, EAccessViolation);
}

TEST(AutomatenZustand, EmptyClassIsRefused) {
    auto prap = MakeCompleted({{1, {}, {}, {}}}, {}, 1);
    // The empty class is added after MakeCompleted, so the completion step never sees it and the
    // state constructor has to refuse it.
    prap->EquivalenceRelation->Add(std::make_unique<TEquivalenceClass>());
    EXPECT_THROW(TAutomatenZustand(1, *prap), EListError);
    EXPECT_THROW(TAutomatenZustand(5, *prap), EListError);
}

}  // namespace
}  // namespace zelk
