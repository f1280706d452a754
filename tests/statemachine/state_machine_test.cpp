/*
 * Runs small nets through the state machine's Init and checks the state, preparation and output
 * entries that come out. One test turns the whole machine into text with Dump and compares it with
 * a stored file; the others check lookups, label chains, failures and the sorting and factoring of
 * outputs one by one. The nets come completed from MakeCompleted, while the output tests put
 * hand-written outputs into an automaton. The variable list is a borrowed pointer, attached before
 * Init and owned by the test, and factoring an output fails without it.
 */
#include "statemachine/state_machine.h"

#include "shared/exception.h"
#include "statemachine/automaton.h"
#include "statemachine/msr_list.h"
#include "statemachine/prap.h"

#include "statemachine/prap_fixture.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace zelk::fixtures;


// Output variables 10..14 of the member, keys 5010..5014.
std::unique_ptr<TMsrList> MakeMsrList() {
    auto list = std::make_unique<TMsrList>("Fixture", "", etTypePrapFB, "", false, false, false);
    // The offset of 5000 keeps variable keys apart from the small state keys used in the output
    // tests, so a 5010 in a factored condition can be told at once from state key 1 or 3.
    for (std::int32_t nr = 10; nr <= 14; ++nr)
        list->AddMsrPVarOpVar("Out" + std::to_string(nr), "", "", "", "", ioOut, ltOVar, nr,
                              5000 + nr);
    return list;
}

// ---------------------------------------------------------------- dump

const char* LabelName(TLabelType t) {
    // Indexed directly by the enumerator's value, so the order must match TLabelType one to one.
    // An enumerator inserted in the middle needs its name at the same position, or the labels
    // after it print under wrong names.
    static const char* const names[] = {"BeginAUSG",
                                        "BeginAVOR",
                                        "ZustMarke",
                                        "AvorMarke",
                                        "keineMke_EfZ_Nach_Efz",
                                        "keineMke_MfZ_Nach_MfZ_Kein_Direkt",
                                        "AVOR_EfZ_Nach_MfZ_Kein_Direkt",
                                        "AUSG_MfZ_Nach_Efz",
                                        "AVOR_EfZ_Nach_Beliebig",
                                        "AUSG_Mfz_Nach_Beliebig",
                                        "AUSG_EfZ",
                                        "AVOR_MfZ",
                                        "AUSG_Aus_Avor",
                                        "AUSG_Durchrutsch",
                                        "ARIMarke"};
    return names[t];
}

// Gives the type name and the number, as in "ZustMarke 2". Labels that do not refer to a numbered
// state print -1, as in "BeginAVOR -1". The expected strings in the chain test and the golden file
// both depend on this format.
std::string Label(const TStmLabel& label) {
    return std::string(LabelName(label.LabelType)) + " " + std::to_string(label.Number);
}

// "(a,b) | (c)": each conjunction as its signed literals; "none" when empty.
std::string Dis(const TAwlDisjunktionList& dis) {
    if (dis.Count() == 0) return "none";
    std::string out;
    for (int i = 0; i < dis.Count(); ++i) {
        if (i) out += " | ";
        // The sign is kept, so a negated literal shows as a minus: a condition on state key 100
        // not being set reads "(-100)".
        out += "(" + dis.GetKonjunktionList(i)->KonjunktionAsIntegerList()->GetValuesAsString() +
               ")";
    }
    return out;
}

std::string Ints2(const TIntegerList& list) { return "[" + list.GetValuesAsString() + "]"; }

// Walks the three dictionaries in list order without sorting, so the golden text pins down the
// order of entries as well as their contents. Any change to wording, spacing or order here has to
// go together with a new golden file.
std::string Dump(const TStateMachine& sm) {
    // Indexed by PrapKind, so the order must follow that enumeration, as with the label names.
    static const char* const kinds[] = {"PrapNoMultipleStates", "PrapMixedStates",
                                        "PrapOneMultipleState"};
    std::ostringstream out;
    out << "kind " << kinds[sm.PrapKind] << " kombinatorisch " << sm.GetKombinatorisch() << "\n";
    out << "initial status " << sm.InitialStatusVarKey << " op " << sm.InitialOpVarKey
        << " opnr " << sm.InitialOpNr << "\n";
    for (int i = 0; i < sm.StatusDict->Count(); ++i) {
        const TStmStatusEntry& s = *sm.StatusDict->GetStatusEntry(i);
        out << "state " << s.StatusVarKey << " nr " << s.StatusNr << " " << s.GetMultiOpString()
            << " ops " << Ints2(*s.OpNrs) << " opkeys " << Ints2(*s.OpVarKeys) << "\n";
        out << "  label " << Label(*s.StateLabel) << "\n";
        out << "  next " << Label(*s.NextStateJump) << " if " << Dis(*s.NextStateJump->Condition)
            << "\n";
        for (int j = 0; j < s.Transitions->Count(); ++j) {
            const TStmTransitionEntry& t = *s.Transitions->GetTransitionEntry(j);
            out << "  transition " << t.TargetStatusVarKey << " nr " << t.TargetStatusNr << " if "
                << Dis(*t.Condition) << "\n";
            // Direct transitions belong to one transition and not to the state, which is why they
            // are printed below it with a deeper indent.
            for (int k = 0; k < t.DirectTransitions->Count(); ++k) {
                const TStmDirectTransitionEntry& d =
                    *t.DirectTransitions->GetDirectTransitionEntry(k);
                out << "    direct " << d.OpVarKey << " op " << d.OpNr << " if "
                    << Dis(*d.Condition) << "\n";
            }
        }
        // The code change is itself a label, so Label prints its type and number first; its
        // condition, target states and own variable keys follow as extra parts.
        const TCodewechsel& c = *s.CodeChange;
        out << "  exit " << Label(c) << " if " << Dis(*c.Condition) << " targets "
            << Dis(*c.TargetStates) << " own " << Ints2(*c.OwnVarKeys) << "\n";
        out << "  jump " << Label(*s.StateJump) << "\n";
    }
    for (int i = 0; i < sm.AvorDict->Count(); ++i) {
        const TAwlAvorEntry& a = *sm.AvorDict->GetAvorEntry(i);
        out << "avor " << a.StatusVarKey << " nr " << a.StatusNr << "\n";
        out << "  label " << Label(*a.AvorLabel) << "\n";
        // Lists the operations this preparation entry can select, each with its own condition. The
        // jump to the next entry and the jump to the outputs are printed after them, once per
        // entry.
        for (int j = 0; j < a.TargetOps->Count(); ++j) {
            const TAwlAvorEntryTZEntry& o = *a.TargetOps->GetAwlAvorEntryTZEntry(j);
            out << "  op " << o.OpVarKey << " nr " << o.OpNr << " if " << Dis(*o.Condition) << "\n";
        }
        out << "  next " << Label(*a.NextAvorJump) << " if " << Dis(*a.NextAvorJump->Condition)
            << "\n";
        out << "  out " << Label(*a.OutputJump) << "\n";
    }
    for (int i = 0; i < sm.OutputDict->Count(); ++i) {
        const TStmOutputEntry& o = *sm.OutputDict->GetOutputEntry(i);
        out << "output " << o.OpVarNr << " if " << Dis(*o.Condition) << "\n";
    }
    return out.str();
}

std::string ReadGolden(const std::string& name) {
    // Binary mode keeps line ends untouched. Dump writes a bare "\n", so the stored file needs the
    // same line ends on every platform. A file that cannot be opened yields an empty string, which
    // then shows up as a failed comparison.
    std::ifstream in(std::string(ZELK_TEST_DATA_DIR) + "/statemachine/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---------------------------------------------------------------- fixture

// kFixture completed: class states 1 (key 100; operations 101, 102),
// 2 (103; 104) and 3 (105; 106, 107); added states 4 (108) and 5 (109).

TEST(StateMachine, FixtureMatchesGoldenDump) {
    // msr is declared before sm because the machine gets just a plain pointer to it: locals are
    // destroyed in reverse order, so the list outlives the machine.
    auto prap = MakeCompleted(kFixture, kClasses, 4);
    auto msr = MakeMsrList();
    TStateMachine sm;
    sm.MsrList = msr.get();
    sm.Init(*prap);
    EXPECT_EQ(Dump(sm), ReadGolden("state_machine_fixture.txt"));
}

// A new machine already owns its three dictionaries, all empty, and marks missing keys with -1. It
// counts as combinatorial before Init as well; after Init the chain test expects the same for a
// net with a single state.
TEST(StateMachine, CreatedEmpty) {
    TStateMachine sm;
    EXPECT_EQ(sm.StatusDict->Count(), 0);
    EXPECT_EQ(sm.AvorDict->Count(), 0);
    EXPECT_EQ(sm.OutputDict->Count(), 0);
    EXPECT_EQ(sm.InitialOpVarKey, -1);
    EXPECT_EQ(sm.InitialStatusVarKey, -1);
    EXPECT_EQ(sm.MsrList, nullptr);
    EXPECT_TRUE(sm.GetKombinatorisch());
}

TEST(StateMachine, StatusDictLookups) {
    auto prap = MakeCompleted(kFixture, kClasses, 4);
    auto msr = MakeMsrList();
    TStateMachine sm;
    sm.MsrList = msr.get();
    sm.Init(*prap);
    const TStmStatusDict& dict = *sm.StatusDict;
    // Status numbers start at 1 and list positions at 0, so number 3 sits at index 2. The fixture
    // has five states, which makes 6 the first number not found.
    EXPECT_EQ(dict.FindByStatusNr(3), dict.GetStatusEntry(2));
    EXPECT_EQ(dict.FindByStatusNr(6), nullptr);
    EXPECT_EQ(dict.FindByStatusVarKey(108), dict.GetStatusEntry(3));
    // 101 is the key of an operation in state 1, not of a state, so the lookup must miss. A failed
    // search gives null, whereas an index beyond the end throws, as the last line of this test
    // shows.
    EXPECT_EQ(dict.FindByStatusVarKey(101), nullptr);
    EXPECT_EQ(dict.Last(), dict.GetStatusEntry(4));
    // The status list ends with state 5, but the preparation list ends with state 3 (key 105), the
    // last state that has two operations.
    EXPECT_EQ(sm.AvorDict->Last()->StatusVarKey, 105);
    EXPECT_EQ(sm.AvorDict->GetAvorEntry(0)->TargetOps->First()->OpVarKey, 101);
    EXPECT_THROW(dict.GetStatusEntry(5), EListError);
}

// ---------------------------------------------------------------- label chains

// A net of states without transitions: 'M' a class of two operations,
// 'E' a class of one.
std::unique_ptr<TPrap> MakeChain(const std::string& pattern) {
    // Operations are numbered through from 1 in pattern order. "MME" gives the classes {1, 2}, {3,
    // 4} and {5}, which become states 1, 2 and 3.
    std::vector<OpSpec> ops;
    std::vector<Ints> classes;
    std::int32_t nr = 1;
    for (char c : pattern) {
        Ints cls;
        for (int k = 0; k < (c == 'M' ? 2 : 1); ++k) {
            ops.push_back({nr, {}, {}, {}});
            // The number is raised here, after the operation was stored under it, so that the
            // operation and its class member share the same number.
            cls.push_back(nr++);
        }
        classes.push_back(cls);
    }
    return MakeCompleted(ops, classes, 1);
}

// Checks two separate chains. Each state jumps to the "ZustMarke" of the next one, and the last
// leaves with "AUSG_Durchrutsch". Preparation entries exist just for states with two operations
// and are linked among themselves: in "MEM" the entry of state 1 jumps to "AvorMarke 3", passing
// over state 2.
TEST(StateMachine, LabelsAndJumpsChainStatesAndPreparationEntries) {
    struct Case {
        std::string pattern;
        // Per state: the next-state jump as "type number".
        std::vector<std::string> stateJumps;
        // Per preparation entry: status number, label, next jump.
        struct Avor {
            std::int32_t statusNr;
            std::string label, next;
        };
        // Stays empty for patterns without an 'M', since a state with one operation gets no
        // preparation entry.
        std::vector<Avor> avor;
    } cases[] = {
        {"E", {"AUSG_Durchrutsch -1"}, {}},
        {"M", {"AUSG_Durchrutsch -1"}, {{1, "BeginAVOR -1", "AUSG_Durchrutsch -1"}}},
        {"MME",
         {"ZustMarke 2", "ZustMarke 3", "AUSG_Durchrutsch -1"},
         {{1, "BeginAVOR -1", "AvorMarke 2"}, {2, "AvorMarke 2", "AUSG_Durchrutsch -1"}}},
        // The first multi-operation entry carries BeginAVOR wherever it stands,
        // and single-operation states between entries are skipped.
        {"EM",
         {"ZustMarke 2", "AUSG_Durchrutsch -1"},
         {{2, "BeginAVOR -1", "AUSG_Durchrutsch -1"}}},
        {"MEM",
         {"ZustMarke 2", "ZustMarke 3", "AUSG_Durchrutsch -1"},
         {{1, "BeginAVOR -1", "AvorMarke 3"}, {3, "AvorMarke 3", "AUSG_Durchrutsch -1"}}},
        {"EMEEMM",
         {"ZustMarke 2", "ZustMarke 3", "ZustMarke 4", "ZustMarke 5", "ZustMarke 6",
          "AUSG_Durchrutsch -1"},
         {{2, "BeginAVOR -1", "AvorMarke 5"},
          {5, "AvorMarke 5", "AvorMarke 6"},
          {6, "AvorMarke 6", "AUSG_Durchrutsch -1"}}},
        {"EEE", {"ZustMarke 2", "ZustMarke 3", "AUSG_Durchrutsch -1"}, {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.pattern);
        auto prap = MakeChain(tc.pattern);
        // No variable list is attached here; Init gets through these nets without one.
        TStateMachine sm;
        sm.Init(*prap);
        // One state means there is nothing to switch between, so such a net counts as
        // combinatorial; two or more states do not.
        EXPECT_EQ(sm.GetKombinatorisch(), tc.pattern.size() == 1);
        // An assertion and not an expectation, because the loop below indexes the pattern and the
        // expected jumps by state position. With a differing count it would read past their ends.
        ASSERT_EQ(sm.StatusDict->Count(), static_cast<int>(tc.stateJumps.size()));
        for (int i = 0; i < sm.StatusDict->Count(); ++i) {
            const TStmStatusEntry& s = *sm.StatusDict->GetStatusEntry(i);
            const bool multi = tc.pattern[static_cast<size_t>(i)] == 'M';
            // Every state has its own numbered label, also the first one, which no other state in
            // the chain jumps to.
            EXPECT_EQ(Label(*s.StateLabel), "ZustMarke " + std::to_string(i + 1));
            EXPECT_EQ(Label(*s.NextStateJump), tc.stateJumps[static_cast<size_t>(i)]);
            // The jump to the next state is taken when this state is not active, hence the single
            // negated literal of its own key.
            EXPECT_EQ(Dis(*s.NextStateJump->Condition),
                      "(-" + std::to_string(s.StatusVarKey) + ")");
            // A state with two operations must first go through preparation to select one of them,
            // while a state with one operation can go straight to the outputs.
            EXPECT_EQ(Label(*s.StateJump), multi ? "AVOR_MfZ -1" : "AUSG_EfZ -1");
            // No transitions: the exit is the first column's kind, without condition.
            EXPECT_EQ(Label(*s.CodeChange), multi ? "keineMke_MfZ_Nach_MfZ_Kein_Direkt -1"
                                                  : "keineMke_EfZ_Nach_Efz -1");
            EXPECT_EQ(s.CodeChange->Condition->Count(), 0);
            EXPECT_EQ(s.CodeChange->TargetStates->Count(), 0);
        }
        ASSERT_EQ(sm.AvorDict->Count(), static_cast<int>(tc.avor.size()));
        for (int i = 0; i < sm.AvorDict->Count(); ++i) {
            const TAwlAvorEntry& a = *sm.AvorDict->GetAvorEntry(i);
            const auto& e = tc.avor[static_cast<size_t>(i)];
            EXPECT_EQ(a.StatusNr, e.statusNr);
            EXPECT_EQ(Label(*a.AvorLabel), e.label);
            EXPECT_EQ(Label(*a.NextAvorJump), e.next);
            EXPECT_EQ(Dis(*a.NextAvorJump->Condition),
                      "(-" + std::to_string(a.StatusVarKey) + ")");
            // Each entry leaves preparation through the same output label, whatever its position
            // in the chain.
            EXPECT_EQ(Label(*a.OutputJump), "AUSG_Aus_Avor -1");
        }
    }
}

// ---------------------------------------------------------------- failures

TEST(StateMachine, DuplicatePreparationTargetStopsAfterTheStates) {
    // The first operation of the multi-operation state leads to itself.
    const std::vector<OpSpec> ops = {{1, {}, {{5}}, {{1, {{6}}}}}, {2, {}, {}, {}}};
    // Both operations form one class, so state 1 has two operations and needs a preparation entry,
    // which is where the repeated target is met.
    auto prap = MakeCompleted(ops, {{1, 2}}, 1);
    TStateMachine sm;
    EXPECT_THROW(sm.Init(*prap), EListError);
    // Init does not roll back. The state and the initial operation are already in place when the
    // preparation entry fails, and the failed entry itself is not added. A caller that catches the
    // error is left with a partly filled machine.
    EXPECT_EQ(sm.StatusDict->Count(), 1);
    EXPECT_EQ(sm.AvorDict->Count(), 0);
    EXPECT_EQ(sm.InitialOpNr, 1);
}

TEST(StateMachine, DirectListWithoutOperationVariableIsAnInternalError) {
    TDirektUebergangsDict direct;
    auto list = std::make_unique<TUebergangList>(200, 7);
    // The -1 stands for a missing operation variable, the same marker a new machine has in
    // InitialOpVarKey. The list itself is otherwise filled normally.
    list->Add(std::make_unique<TUebergangOp>(-1, 9));
    direct.Add(std::move(list));
    TStmTransitionDict dict;
    // Written out by hand instead of with EXPECT_THROW because the text matters too: it must name
    // the class and method where the inconsistency was found.
    try {
        dict.ZustEintrag_Dazu_AlleDirekt(direct);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Internal compiler error in \"TStmTransitionDict.ZustEintrag_Dazu_AlleDirekt\"");
    }
}

// ---------------------------------------------------------------- outputs

struct OutSpec {
    // Outputs are named by variable number (10), but a factored condition refers to them by
    // variable key (5010). The keys below are state keys.
    std::int32_t opVarNr;
    Ints keys;
};

// An automaton of a one-operation net whose outputs are replaced.
std::unique_ptr<TAutomat> MakeOutputs(const TPrap& prap, const std::vector<OutSpec>& outputs,
                                      TMsrList* msr) {
    auto automat = std::make_unique<TAutomat>(prap);
    automat->MsrList = msr;
    // The automaton is built from the net first, so any outputs it already holds must go, or they
    // would mix with the ones from the table.
    automat->Outputs->Clear();
    for (const auto& o : outputs) {
        auto entry = std::make_unique<TAutoAusgEntry>(o.opVarNr);
        // Keys go in exactly as given, unsorted and with repeats. The tests on key order and on a
        // repeated key depend on that.
        for (auto k : o.keys) entry->StateKeys->Add(k);
        automat->Outputs->Add(std::move(entry));
    }
    return automat;
}

// Outputs are sorted by their number of keys, smallest first, with equal counts kept in their
// given order. Then an output containing all keys of an earlier one has them replaced by that
// output's variable key, placed in front of what remains. With 10 = {1, 2} and 11 = {1, 2, 3},
// output 11 becomes {5010, 3}. With 12 = {3, 4} between them, {1, 2, 3, 4} turns first into {5012,
// 1, 2} and then into {5010, 5012}.
TEST(StmOutputDict, SortsAndFactorsOutputs) {
    struct Case {
        const char* name;
        std::vector<OutSpec> outputs;
        // Position, after sorting, of the first output with more than one key, or -1 when there is
        // none. In the stable sort case the counts become 1, 2, 2, 3, so it is 1.
        int firstMultiple;
        std::vector<std::string> expected;  // "nr: condition" in list order
    } cases[] = {
        {"none", {}, -1, {}},
        {"single keys keep their order",
         {{12, {3}}, {10, {1}}, {11, {2}}},
         -1,
         {"12: (3)", "10: (1)", "11: (2)"}},
        {"stable sort by count",
         {{10, {1, 2, 3}}, {11, {4, 5}}, {12, {6}}, {13, {7, 8}}},
         1,
         {"12: (6)", "11: (4) | (5)", "13: (7) | (8)", "10: (1) | (2) | (3)"}},
        {"Y = X or s3",
         {{11, {1, 2, 3}}, {10, {1, 2}}},
         0,
         {"10: (1) | (2)", "11: (5010) | (3)"}},
        {"Y = X or Z, nearer one first",
         {{11, {1, 2, 3, 4}}, {10, {1, 2}}, {12, {3, 4}}},
         0,
         {"10: (1) | (2)", "12: (3) | (4)", "11: (5010) | (5012)"}},
        {"order of keys does not matter, variable without entry keeps its number",
         {{20, {2, 1}}, {11, {4, 1, 2}}},
         0,
         {"20: (2) | (1)", "11: (20) | (4)"}},
        {"no subset, no change",
         {{10, {1, 2}}, {11, {2, 3, 4}}},
         0,
         {"10: (1) | (2)", "11: (2) | (3) | (4)"}},
    };
    auto prap = MakeCompleted({{1, {}, {}, {}}}, {{1}}, 1);
    auto msr = MakeMsrList();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto automat = MakeOutputs(*prap, tc.outputs, msr.get());
        // 99 is neither -1 nor a valid position in these lists, so a call that left the argument
        // untouched would be noticed.
        int first = 99;
        TStmOutputDict::SortAutoAusgList(*automat, first);
        EXPECT_EQ(first, tc.firstMultiple);

        // The sort has already worked on the first automaton, so Init gets a fresh one and has to
        // do the sorting itself.
        automat = MakeOutputs(*prap, tc.outputs, msr.get());
        TStmOutputDict dict;
        dict.Init(*automat);
        std::vector<std::string> got;
        for (int i = 0; i < dict.Count(); ++i)
            got.push_back(std::to_string(dict.GetOutputEntry(i)->OpVarNr) + ": " +
                          Dis(*dict.GetOutputEntry(i)->Condition));
        EXPECT_EQ(got, tc.expected);
        // Factoring shortens conditions but neither drops nor merges outputs, so the dictionary
        // has one entry for each output of the automaton.
        EXPECT_EQ(dict.Count(), automat->Outputs->Count());
    }
}

TEST(StmOutputDict, FactoringNeedsTheVariableList) {
    auto prap = MakeCompleted({{1, {}, {}, {}}}, {{1}}, 1);
    // {1, 2} lies within {1, 2, 3}, so the key of variable 10 is needed and the lookup runs into
    // the null list.
    auto automat = MakeOutputs(*prap, {{10, {1, 2}}, {11, {1, 2, 3}}}, nullptr);
    TStmOutputDict dict;
    EXPECT_THROW(dict.Init(*automat), EAccessViolation);
    // The failure comes before any key is removed: output 11 still has all three.
    EXPECT_EQ(automat->Outputs->GetAutoAusgEntry(1)->StateKeys->Count(), 3);

    // Without a subset nothing is looked up.
    automat = MakeOutputs(*prap, {{10, {1, 2}}, {11, {2, 3}}}, nullptr);
    // The same dictionary is filled again after the exception. The count of 2 shows that nothing
    // from the failed run is left in it.
    dict.Init(*automat);
    EXPECT_EQ(dict.Count(), 2);
}

TEST(StmOutputDict, RepeatedKeyInLowerOutputIsAListError) {
    auto prap = MakeCompleted({{1, {}, {}, {}}}, {{1}}, 1);
    auto msr = MakeMsrList();
    // Keys within one output have to be distinct once a larger output contains them: {1, 1}
    // against {1, 2, 3} ends in a list error instead of a factored condition.
    auto automat = MakeOutputs(*prap, {{10, {1, 1}}, {11, {1, 2, 3}}}, msr.get());
    TStmOutputDict dict;
    EXPECT_THROW(dict.Init(*automat), EListError);
}

}  // namespace
}  // namespace zelk
