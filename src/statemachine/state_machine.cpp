/*
 * Turns an automaton into the jumps, labels and conditions from which the code of a state machine
 * is written. TStateMachine::Init takes over the initial state's data and then fills three
 * dictionaries: the states, the preparation part and the outputs. A state entry holds its label,
 * the jump that skips it while inactive, its transitions grouped by target state, and the exit
 * taken on a change of state. Only multi-operation states get a preparation entry. In the
 * conditions a variable key stands for an active variable and the negated key for an inactive one.
 */
#include "statemachine/state_machine.h"

#include "shared/exception.h"
#include "statemachine/automaton.h"
#include "statemachine/prap.h"

namespace zelk {

namespace {

// One conjunction per path; nothing for a transition without paths.
void AddPaths(TAwlDisjunktionList& condition, const TPathList* paths) {
    if (paths) condition.Pfade2Dis(*paths);
}

// Chooses the exit by the kinds of transition the state has. The tests are made in order, so a
// state without transitions ends at the first test of its branch, with a keineMke label. A
// single-operation state with only indirect transitions gives AVOR_EfZ_Nach_MfZ_Kein_Direkt; one
// that also has a transition to a single-operation state gives AVOR_EfZ_Nach_Beliebig.
TLabelType ExitLabelType(const TAutomatenZustand& state) {
    const bool noSingle = state.SingleOpTransitions->Count() == 0;
    const bool noIndirect = state.IndirectTransitions->Count() == 0;
    const bool noDirect = state.DirectTransitions->Count() == 0;
    if (state.GetIsMfZ()) {
        if (noSingle && noDirect) return keineMke_MfZ_Nach_MfZ_Kein_Direkt;
        if (noIndirect && noDirect) return AUSG_MfZ_Nach_Efz;
        return AUSG_Mfz_Nach_Beliebig;
    }
    if (noIndirect && noDirect) return keineMke_EfZ_Nach_Efz;
    if (noSingle && noDirect) return AVOR_EfZ_Nach_MfZ_Kein_Direkt;
    return AVOR_EfZ_Nach_Beliebig;
}

}  // namespace

// ---------------------------------------------------------------- TCodewechsel

TCodewechsel::TCodewechsel(const TAutomatenZustand& state)
    : TAwlBedSprung(ExitLabelType(state), -1),
      TargetStates(std::make_unique<TAwlDisjunktionList>()),
      OwnVarKeys(std::make_unique<TIntegerList>()) {
    // The status variable comes first, followed by the operation variables. Negative keys are left
    // out: they name no variable, and in a condition the sign would be read as a negation.
    OwnVarKeys->Add(state.StatusVarKey);
    for (std::int32_t key : state.OpVarKeys->Values())
        if (key >= 0) OwnVarKeys->Add(key);

    TIntegerList targets;  // each target once, in order of first appearance
    TIntegerList keys;     // the variables whose activity decides the exit
    auto addTarget = [&targets](std::int32_t key) {
        if (!targets.has(key)) targets.Add(key);
    };

    const TUebergangList& single = *state.SingleOpTransitions;
    for (int i = 0; i < single.Count(); ++i) {
        const std::int32_t key = single.GetUebergaengeStatus(i)->StatusVarKey;
        addTarget(key);
        // For the keineMke labels the target is recorded but no key is collected, so the exit
        // condition stays empty.
        if (LabelType == AUSG_MfZ_Nach_Efz || LabelType == AVOR_EfZ_Nach_Beliebig ||
            LabelType == AUSG_Mfz_Nach_Beliebig)
            keys.Add(key);
    }
    const TUebergangList& indirect = *state.IndirectTransitions;
    for (int i = 0; i < indirect.Count(); ++i) {
        const std::int32_t key = indirect.GetUebergaengeStatus(i)->StatusVarKey;
        addTarget(key);
        // Under the other labels an indirect target appears in TargetStates only and has no part
        // in the exit condition.
        if (LabelType == AVOR_EfZ_Nach_MfZ_Kein_Direkt) keys.Add(key);
    }
    const TDirektUebergangsDict& direct = *state.DirectTransitions;
    for (int i = 0; i < direct.Count(); ++i) {
        const TUebergangList& list = *direct.GetUebergangsListe(i);
        addTarget(list.TargetStatusVarKey);
        // One operation key stands for the whole list, so the list must not be empty.
        // TStmStatusEntry builds its transitions first, and an empty list raises an exception
        // there.
        if (LabelType == AVOR_EfZ_Nach_Beliebig || LabelType == AUSG_Mfz_Nach_Beliebig)
            keys.Add(list.GetUebergaengeOp(0)->OpVarKey);
    }

    // This label needs the reverse test: one conjunction of negated keys rather than alternatives.
    // With collected keys 5 and 7 and the state's own key 3 it holds -5, -7 and -3, so the exit is
    // taken only while the three variables are off. Under AUSG_MfZ_Nach_Efz, keys 5 and 7 would be
    // alternatives, and either one is enough.
    if (LabelType == AVOR_EfZ_Nach_Beliebig) {
        // Leave when none of the targets (nor the state itself) is active.
        keys.Add(state.StatusVarKey);
        TIntegerList negated;
        for (std::int32_t key : keys.Values()) negated.Add(-key);
        Condition->IntListAsKonjunktion2Dis(negated);
    } else {
        Condition->IntList2Dis(keys);  // empty for the keineMke kinds
    }
    TargetStates->IntList2Dis(targets);
}

// ---------------------------------------------------------------- transitions

void TStmDirectTransitionDict::ZustEintrag_Dazu_Direkt(const TUebergangOp& transition) {
    // A transition without paths still gets its entry, with an empty condition, so the operation
    // remains listed as a target.
    auto entry = std::make_unique<TStmDirectTransitionEntry>(transition.OpVarKey, transition.OpNr);
    AddPaths(*entry->Condition, transition.Paths.get());
    Add(std::move(entry));
}

TStmTransitionEntry::TStmTransitionEntry(std::int32_t targetStatusVarKey,
                                         std::int32_t targetStatusNr)
    : DirectTransitions(std::make_unique<TStmDirectTransitionDict>()),
      Condition(std::make_unique<TAwlDisjunktionList>()),
      TargetStatusNr(targetStatusNr),
      TargetStatusVarKey(targetStatusVarKey) {}

// The three kinds feed the same dictionary, so a target reached in more than one way ends up with
// one entry that gathers the conditions of each.
TStmTransitionDict::TStmTransitionDict(const TAutomatenZustand& state) {
    if (state.SingleOpTransitions->Count() > 0) ZustEintrag_Dazu(*state.SingleOpTransitions);
    if (state.IndirectTransitions->Count() > 0) ZustEintrag_Dazu(*state.IndirectTransitions);
    if (state.DirectTransitions->Count() > 0) ZustEintrag_Dazu_AlleDirekt(*state.DirectTransitions);
}

// The status variable key alone identifies a target; the number is used only when the entry is
// created.
TStmTransitionEntry& TStmTransitionDict::EntryFor(std::int32_t targetStatusVarKey,
                                                  std::int32_t targetStatusNr) {
    if (TStmTransitionEntry* entry = Find(targetStatusVarKey)) return *entry;
    return *Items(Add(std::make_unique<TStmTransitionEntry>(targetStatusVarKey, targetStatusNr)));
}

void TStmTransitionDict::ZustEintrag_Dazu(const TUebergangList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const TUebergangStatus& t = *list.GetUebergaengeStatus(i);
        AddPaths(*EntryFor(t.StatusVarKey, t.StatusNr).Condition, t.Paths.get());
    }
}

void TStmTransitionDict::ZustEintrag_Dazu_AlleDirekt(const TDirektUebergangsDict& dict) {
    for (int i = 0; i < dict.Count(); ++i) {
        const TUebergangList& list = *dict.GetUebergangsListe(i);
        TStmTransitionEntry& entry = EntryFor(list.TargetStatusVarKey, list.TargetStatusNr);
        // A direct transition sets an operation variable of the target, so at least one operation
        // with a key is required before the entry can be filled.
        if (list.Count() == 0 || list.GetUebergaengeOp(0)->OpVarKey == -1)
            throw Exception(
                "Internal compiler error in \"TStmTransitionDict.ZustEintrag_Dazu_AlleDirekt\"");
        for (int j = 0; j < list.Count(); ++j) {
            const TUebergangOp& o = *list.GetUebergaengeOp(j);
            entry.DirectTransitions->ZustEintrag_Dazu_Direkt(o);
            // The paths go into the entry of the operation; the target state itself is switched on
            // by the operation variable. With operation keys 11 and 12, either one fulfils the
            // condition of the state.
            entry.Condition->Int2Dis(o.OpVarKey);
        }
    }
}

// ---------------------------------------------------------------- states

TStmStatusEntry::TStmStatusEntry(const TAutomatenZustand& state, const TAutomatenZustand* next)
    : NextStateJump(next ? std::make_unique<TAwlBedSprung>(ZustMarke, next->StatusNr)
                         : std::make_unique<TAwlBedSprung>(AUSG_Durchrutsch, -1)),
      StatusNr(state.StatusNr),
      OpNrs(std::make_unique<TIntegerList>(state.OpNrs.get())),
      StatusVarKey(state.StatusVarKey),
      OpVarKeys(std::make_unique<TIntegerList>(state.OpVarKeys.get())) {
    StateLabel = std::make_unique<TStmLabel>(ZustMarke, StatusNr);
    NextStateJump->Condition->Int2Dis(-StatusVarKey);  // taken when the state is not active
    // The transitions come before the exit, because their constructor checks the direct lists that
    // TCodewechsel reads without a test of its own.
    Transitions = std::make_unique<TStmTransitionDict>(state);
    CodeChange = std::make_unique<TCodewechsel>(state);
    StateJump = std::make_unique<TawlSprung>(GetMultiOp() ? AVOR_MfZ : AUSG_EfZ, -1);
}

// Starts from an empty dictionary, so it can be repeated for another automaton. For states 1, 2
// and 3, the first entry jumps to label 2, the second to label 3, and the last, having no
// successor, gets AUSG_Durchrutsch.
void TStmStatusDict::Init(const TAutomat& automat) {
    Clear();
    const TAutomatenZustaende& states = *automat.States;
    for (int i = 0; i < states.Count(); ++i) {
        // Status numbers follow list order, so the next state's number is
        // StatusNr + 1; taking it from the next state keeps the jump right
        // whatever the numbering.
        const TAutomatenZustand* next =
            i + 1 < states.Count() ? states.GetAutomatenZustand(i + 1) : nullptr;
        Add(std::make_unique<TStmStatusEntry>(*states.GetAutomatenZustand(i), next));
    }
}

// Compares entry by entry and returns null when no state has the number, which the caller has to
// test for.
TStmStatusEntry* TStmStatusDict::FindByStatusNr(std::int32_t statusNr) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->StatusNr == statusNr) return Items(i);
    return nullptr;
}

// ---------------------------------------------------------------- preparation

TAwlAvorEntryTZDict::TAwlAvorEntryTZDict(const TUebergangList& ownTransitions) {
    for (int i = 0; i < ownTransitions.Count(); ++i) {
        const TUebergangOp& o = *ownTransitions.GetUebergaengeOp(i);
        // Unlike the direct transitions of a state, an own transition without paths gets no entry
        // here.
        if (!o.Paths) continue;
        auto entry = std::make_unique<TAwlAvorEntryTZEntry>(o.OpVarKey, o.OpNr);
        entry->Condition->Pfade2Dis(*o.Paths);
        Add(std::move(entry));
    }
}

// The first entry carries BeginAVOR in place of a numbered label. It needs no number, since the
// chain only runs forward and no earlier entry jumps to it.
TAwlAvorEntry::TAwlAvorEntry(const TAutomatenZustand& state, bool first,
                             const TAutomatenZustand* next)
    : TargetOps(std::make_unique<TAwlAvorEntryTZDict>(*state.OwnTransitions)),
      NextAvorJump(next ? std::make_unique<TAwlBedSprung>(AvorMarke, next->StatusNr)
                        : std::make_unique<TAwlBedSprung>(AUSG_Durchrutsch, -1)),
      AvorLabel(first ? std::make_unique<TStmLabel>(BeginAVOR, -1)
                      : std::make_unique<TStmLabel>(AvorMarke, state.StatusNr)),
      OutputJump(std::make_unique<TawlSprung>(AUSG_Aus_Avor, -1)),
      StatusVarKey(state.StatusVarKey),
      StatusNr(state.StatusNr) {
    NextAvorJump->Condition->Int2Dis(-StatusVarKey);  // taken when the state is not active
}

void TAwlAvorDict::Init(const TAutomat& automat) {
    Clear();
    // The writers let every jump into the preparation part lead to the
    // BeginAVOR label and chain the entries through their NextAvorJump. So
    // the label goes on the first multi-operation state wherever it stands,
    // and each entry jumps to the next multi-operation state, skipping the
    // single-operation states between them: every entry stays reachable and
    // no jump leads to a label that is never written.
    const TAutomatenZustaende& states = *automat.States;
    const TAutomatenZustand* current = nullptr;
    // An entry can be built only once its successor is known, so each state is added when the next
    // multi-operation state turns up. If 2 and 4 of the states 1 to 4 are multi-operation states,
    // entry 2 gets BeginAVOR and jumps to AvorMarke 4.
    for (int i = 0; i < states.Count(); ++i) {
        const TAutomatenZustand* state = states.GetAutomatenZustand(i);
        if (!state->GetIsMfZ()) continue;
        if (current) Add(std::make_unique<TAwlAvorEntry>(*current, Count() == 0, state));
        current = state;
    }
    // Adds the last one, which has no successor. Without any multi-operation state current is
    // still null and the dictionary stays empty.
    if (current) Add(std::make_unique<TAwlAvorEntry>(*current, Count() == 0, nullptr));
}

// ---------------------------------------------------------------- TStateMachine

TStateMachine::TStateMachine()
    : StatusDict(std::make_unique<TStmStatusDict>()),
      AvorDict(std::make_unique<TAwlAvorDict>()),
      OutputDict(std::make_unique<TStmOutputDict>()) {}

// The net has to be completed by TPrap::Komplettieren beforehand, because the automaton reads the
// keys stored there. MsrList must be set by then too, as its present value is handed on. The
// automaton is local and ends with this call.
void TStateMachine::Init(const TPrap& prap) {
    TAutomat automat(prap);
    automat.MsrList = MsrList;
    Init(automat);
}

// Requires an automaton that has an initial state. If filling a dictionary raises an exception,
// the initial values are already the new ones while the dictionaries after it keep their former
// content.
void TStateMachine::Init(TAutomat& automat) {
    PrapKind = automat.PrapKind;
    InitialStatusVarKey = automat.InitialState->StatusVarKey;
    InitialOpVarKey = automat.InitialState->GetOpVarKey();
    InitialOpNr = automat.InitialState->OpNr;
    StatusDict->Init(automat);
    AvorDict->Init(automat);
    OutputDict->Init(automat);
}

}  // namespace zelk
