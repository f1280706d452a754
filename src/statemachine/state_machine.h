#pragma once
// TStateMachine: the skeleton from which every language writer produces the
// sequence control of a PRAP function-block type. Built from a completed
// PRAP net through the automaton, it holds the states with their labels,
// jumps and transitions (StatusDict), the preparation part of the
// multi-operation states that decides which of their operations becomes
// active (AvorDict), and the outputs (OutputDict).
//
// Conditions are disjunctions of conjunctions of literals over integer keys:
// status and operation variable keys and the signed path numbers of the
// PRAP graph. Every object owns what it holds; keys and numbers are copies,
// so nothing refers back to the automaton.

#include "shared/controller/prap_graph.h"
#include "shared/dictionary.h"
#include "shared/integer_list.h"
#include "statemachine/awl_terms.h"
#include "statemachine/state_machine_outputs.h"

#include <cstdint>
#include <memory>

namespace zelk {

class TAutomat;
class TAutomatenZustand;
class TDirektUebergangsDict;
class TMsrList;
class TPrap;
class TUebergangList;
class TUebergangOp;

// Kinds of labels and jumps. The writers let a jump to the preparation part
// lead to the BeginAVOR label and one to the output part to the BeginAUSG
// label; the keineMke kinds are exits without a jump.
enum TLabelType : std::uint8_t {
    BeginAUSG,                          // start of the output part (set by the writers)
    BeginAVOR,                          // first preparation entry
    ZustMarke,                          // a state (number = status number)
    AvorMarke,                          // a preparation entry (number = status number)
    keineMke_EfZ_Nach_Efz,              // single-op state leading only to added states
    keineMke_MfZ_Nach_MfZ_Kein_Direkt,  // multi-op state, no added-state or direct targets
    AVOR_EfZ_Nach_MfZ_Kein_Direkt,      // single-op state, only indirect class targets
    AUSG_MfZ_Nach_Efz,                  // multi-op state leading only to added states
    AVOR_EfZ_Nach_Beliebig,             // any other single-op state
    AUSG_Mfz_Nach_Beliebig,             // any other multi-op state
    AUSG_EfZ,                           // end of a single-op state
    AVOR_MfZ,                           // end of a multi-op state
    AUSG_Aus_Avor,                      // end of a preparation entry
    AUSG_Durchrutsch,                   // after the last state or preparation entry
    ARIMarke                            // used by the writers only
};

// A label; Number is -1 when the label has none.
class TStmLabel {
public:
    TStmLabel(TLabelType labelType, std::int32_t number)
        : Number(number), LabelType(labelType) {}
    TStmLabel(const TStmLabel&) = delete;
    TStmLabel& operator=(const TStmLabel&) = delete;
    virtual ~TStmLabel() = default;

    std::int32_t Number;
    TLabelType LabelType;
};

// An unconditional jump to the label of its type and number.
class TawlSprung : public TStmLabel {
public:
    using TStmLabel::TStmLabel;
};

// A conditional jump, taken when Condition holds.
class TAwlBedSprung : public TawlSprung {
public:
    TAwlBedSprung(TLabelType labelType, std::int32_t number)
        : TawlSprung(labelType, number), Condition(std::make_unique<TAwlDisjunktionList>()) {}

    std::unique_ptr<TAwlDisjunktionList> Condition;
};

// The exit of a state: its jump type, the condition under which it leaves,
// the target states and its own variables (status, then operation keys).
class TCodewechsel : public TAwlBedSprung {
public:
    explicit TCodewechsel(const TAutomatenZustand& state);

    std::unique_ptr<TAwlDisjunktionList> TargetStates;
    std::unique_ptr<TIntegerList> OwnVarKeys;
};

// ---------------------------------------------------------------- transitions

// A direct transition into one operation of a class state.
class TStmDirectTransitionEntry {
public:
    TStmDirectTransitionEntry(std::int32_t opVarKey, std::int32_t opNr)
        : OpVarKey(opVarKey), Condition(std::make_unique<TAwlDisjunktionList>()), OpNr(opNr) {}
    TStmDirectTransitionEntry(const TStmDirectTransitionEntry&) = delete;
    TStmDirectTransitionEntry& operator=(const TStmDirectTransitionEntry&) = delete;

    std::int32_t OpVarKey;
    std::unique_ptr<TAwlDisjunktionList> Condition;
    std::int32_t OpNr;
};

class TStmDirectTransitionDict : public TDictionary<TStmDirectTransitionEntry> {
public:
    std::int32_t GetKeyOfEntry(const TStmDirectTransitionEntry& entry) const override {
        return entry.OpVarKey;
    }
    TStmDirectTransitionEntry* GetDirectTransitionEntry(int index) const { return Items(index); }
    // Adds an entry for the operation with one conjunction per path; a
    // second transition into the same operation raises EListError.
    void ZustEintrag_Dazu_Direkt(const TUebergangOp& transition);
};

// The transitions of a state into one target state.
class TStmTransitionEntry {
public:
    TStmTransitionEntry(std::int32_t targetStatusVarKey, std::int32_t targetStatusNr);
    TStmTransitionEntry(const TStmTransitionEntry&) = delete;
    TStmTransitionEntry& operator=(const TStmTransitionEntry&) = delete;

    std::unique_ptr<TStmDirectTransitionDict> DirectTransitions;
    // Indirect paths first, then the target operation variables.
    std::unique_ptr<TAwlDisjunktionList> Condition;
    std::int32_t TargetStatusNr;
    std::int32_t TargetStatusVarKey;
};

class TStmTransitionDict : public TDictionary<TStmTransitionEntry> {
public:
    TStmTransitionDict() = default;
    // From the state's single-operation, indirect and direct transitions,
    // in this order.
    explicit TStmTransitionDict(const TAutomatenZustand& state);

    std::int32_t GetKeyOfEntry(const TStmTransitionEntry& entry) const override {
        return entry.TargetStatusVarKey;
    }
    TStmTransitionEntry* GetTransitionEntry(int index) const { return Items(index); }
    TStmTransitionEntry* FindEntryByDestStatusVarKey(std::int32_t key) const { return Find(key); }

    // Appends one conjunction per path of each state transition to its
    // target's entry (created when missing).
    void ZustEintrag_Dazu(const TUebergangList& list);
    // Per target list: the direct transitions into its operations and one
    // literal per operation variable in the target's condition. A list whose
    // first operation has no operation variable raises Exception.
    void ZustEintrag_Dazu_AlleDirekt(const TDirektUebergangsDict& dict);

private:
    TStmTransitionEntry& EntryFor(std::int32_t targetStatusVarKey, std::int32_t targetStatusNr);
};

// ---------------------------------------------------------------- states

// One state of the state machine.
class TStmStatusEntry {
public:
    // next: the state that follows in list order, null for the last one.
    TStmStatusEntry(const TAutomatenZustand& state, const TAutomatenZustand* next);
    TStmStatusEntry(const TStmStatusEntry&) = delete;
    TStmStatusEntry& operator=(const TStmStatusEntry&) = delete;

    bool GetMultiOp() const { return OpNrs->Count() > 1; }
    // "MfZ" for a multi-operation state, else "EfZ".
    const char* GetMultiOpString() const { return GetMultiOp() ? "MfZ" : "EfZ"; }

    // To the next state's label when this state is not active, or
    // AUSG_Durchrutsch after the last state.
    std::unique_ptr<TAwlBedSprung> NextStateJump;
    std::unique_ptr<TStmTransitionDict> Transitions;
    std::unique_ptr<TCodewechsel> CodeChange;
    // AVOR_MfZ for a multi-operation state, AUSG_EfZ otherwise.
    std::unique_ptr<TawlSprung> StateJump;
    // ZustMarke with the status number.
    std::unique_ptr<TStmLabel> StateLabel;
    std::int32_t StatusNr;
    std::unique_ptr<TIntegerList> OpNrs;
    std::int32_t StatusVarKey;
    std::unique_ptr<TIntegerList> OpVarKeys;
};

// The states keyed by status variable key, in the automaton's order.
class TStmStatusDict : public TDictionary<TStmStatusEntry> {
public:
    std::int32_t GetKeyOfEntry(const TStmStatusEntry& entry) const override {
        return entry.StatusVarKey;
    }
    // Clears, then adds one entry per automaton state. Two states with the
    // same status variable key raise EListError.
    void Init(const TAutomat& automat);

    TStmStatusEntry* GetStatusEntry(int index) const { return Items(index); }
    TStmStatusEntry* FindByStatusVarKey(std::int32_t key) const { return Find(key); }
    // The first entry in list order with the status number, null if none.
    TStmStatusEntry* FindByStatusNr(std::int32_t statusNr) const;
};

// ---------------------------------------------------------------- preparation

// One operation that the preparation of a multi-operation state may activate.
class TAwlAvorEntryTZEntry {
public:
    TAwlAvorEntryTZEntry(std::int32_t opVarKey, std::int32_t opNr)
        : OpVarKey(opVarKey), Condition(std::make_unique<TAwlDisjunktionList>()), OpNr(opNr) {}
    TAwlAvorEntryTZEntry(const TAwlAvorEntryTZEntry&) = delete;
    TAwlAvorEntryTZEntry& operator=(const TAwlAvorEntryTZEntry&) = delete;

    std::int32_t OpVarKey;
    std::unique_ptr<TAwlDisjunktionList> Condition;
    std::int32_t OpNr;
};

class TAwlAvorEntryTZDict : public TDictionary<TAwlAvorEntryTZEntry> {
public:
    TAwlAvorEntryTZDict() = default;
    // One entry per operation transition of the state's own transitions that
    // has paths, with one conjunction per path. Two transitions into the same
    // operation raise EListError.
    explicit TAwlAvorEntryTZDict(const TUebergangList& ownTransitions);

    std::int32_t GetKeyOfEntry(const TAwlAvorEntryTZEntry& entry) const override {
        return entry.OpVarKey;
    }
    TAwlAvorEntryTZEntry* GetAwlAvorEntryTZEntry(int index) const { return Items(index); }
};

// The preparation entry of one multi-operation state.
class TAwlAvorEntry {
public:
    // first: the first preparation entry; next: the multi-operation state of
    // the following entry, null for the last one.
    TAwlAvorEntry(const TAutomatenZustand& state, bool first, const TAutomatenZustand* next);
    TAwlAvorEntry(const TAwlAvorEntry&) = delete;
    TAwlAvorEntry& operator=(const TAwlAvorEntry&) = delete;

    std::unique_ptr<TAwlAvorEntryTZDict> TargetOps;
    // To the next entry's label when the state is not active, or
    // AUSG_Durchrutsch after the last entry.
    std::unique_ptr<TAwlBedSprung> NextAvorJump;
    // BeginAVOR for the first entry, else AvorMarke with the status number.
    std::unique_ptr<TStmLabel> AvorLabel;
    // AUSG_Aus_Avor.
    std::unique_ptr<TawlSprung> OutputJump;
    std::int32_t StatusVarKey;
    std::int32_t StatusNr;
};

// The preparation entries keyed by status variable key, in state order.
class TAwlAvorDict : public TDictionary<TAwlAvorEntry> {
public:
    std::int32_t GetKeyOfEntry(const TAwlAvorEntry& entry) const override {
        return entry.StatusVarKey;
    }
    // Clears, then adds one entry per multi-operation state: the first one
    // carries BeginAVOR and each entry's NextAvorJump leads to the next
    // entry, even where single-operation states lie between them.
    void Init(const TAutomat& automat);

    TAwlAvorEntry* GetAvorEntry(int index) const { return Items(index); }
};

// ---------------------------------------------------------------- state machine

class TStateMachine {
public:
    TStateMachine();
    TStateMachine(const TStateMachine&) = delete;
    TStateMachine& operator=(const TStateMachine&) = delete;

    // Builds the automaton of the completed net (with this MsrList), then the
    // state machine from it; the automaton is freed also on failure.
    void Init(const TPrap& prap);
    // Takes the initial state and kind, then fills StatusDict, AvorDict and
    // OutputDict in this order. The automaton's outputs are sorted and
    // factored in place. A failure leaves what was built before it.
    void Init(TAutomat& automat);

    // At most one state: written as pure output logic without a state machine.
    bool GetKombinatorisch() const { return StatusDict->Count() <= 1; }

    std::unique_ptr<TStmStatusDict> StatusDict;
    std::unique_ptr<TAwlAvorDict> AvorDict;
    std::unique_ptr<TStmOutputDict> OutputDict;
    std::int32_t InitialOpVarKey = -1;
    std::int32_t InitialStatusVarKey = -1;
    TPrapKind PrapKind = PrapNoMultipleStates;
    std::int32_t InitialOpNr = -1;
    // The member's variable list, not owned; set by the reader before Init.
    TMsrList* MsrList = nullptr;
};

}  // namespace zelk
