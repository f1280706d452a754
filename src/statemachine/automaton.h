#pragma once
// TAutomat: the intermediate form between a completed PRAP net and the
// state machine. It holds one automaton state per class of the completed
// equivalence relation, sorts the destinations of each state into four
// kinds of transition lists, records for every output (a variable that an
// operation sets) the keys of the states that set it, and keeps the flag
// data of the initial state.

#include "shared/controller/prap_graph.h"
#include "shared/dictionary.h"
#include "shared/integer_list.h"
#include "statemachine/prap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zelk {

class TMsrList;

// A transition with the paths (conditions) that lead along it; Paths is
// null when none were given.
class TUebergang {
public:
    TUebergang(const TUebergang&) = delete;
    TUebergang& operator=(const TUebergang&) = delete;
    virtual ~TUebergang() = default;

    std::unique_ptr<TPathList> Paths;

protected:
    explicit TUebergang(const TPathList* paths);
};

// A transition into a state.
class TUebergangStatus : public TUebergang {
public:
    TUebergangStatus(std::int32_t statusVarKey, std::int32_t statusNr,
                     const TPathList* paths = nullptr)
        : TUebergang(paths), StatusVarKey(statusVarKey), StatusNr(statusNr) {}

    std::int32_t StatusVarKey;
    std::int32_t StatusNr;
};

// A transition into an operation.
class TUebergangOp : public TUebergang {
public:
    TUebergangOp(std::int32_t opVarKey, std::int32_t opNr, const TPathList* paths = nullptr)
        : TUebergang(paths), OpVarKey(opVarKey), OpNr(opNr) {}

    std::int32_t OpVarKey;
    std::int32_t OpNr;
};

// Owning list of transitions, tagged with a target state.
class TUebergangList {
public:
    TUebergangList(std::int32_t targetStatusVarKey, std::int32_t targetStatusNr)
        : TargetStatusVarKey(targetStatusVarKey), TargetStatusNr(targetStatusNr) {}
    TUebergangList(const TUebergangList&) = delete;
    TUebergangList& operator=(const TUebergangList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Takes ownership; gives the index (-1 for null, which is not added).
    int Add(std::unique_ptr<TUebergang> item);
    // An index outside 0..Count-1 raises EListError.
    TUebergang* GetUebergang(int index) const;
    // As GetUebergang; EInvalidCast for an item of the other kind.
    TUebergangStatus* GetUebergaengeStatus(int index) const;
    TUebergangOp* GetUebergaengeOp(int index) const;

    std::int32_t TargetStatusVarKey;
    std::int32_t TargetStatusNr;

private:
    std::vector<std::unique_ptr<TUebergang>> FItems;
};

// Direct transitions into operations of other class states: one list per
// target state, keyed by the target's status variable key.
class TDirektUebergangsDict : public TDictionary<TUebergangList> {
public:
    std::int32_t GetKeyOfEntry(const TUebergangList& entry) const override {
        return entry.TargetStatusVarKey;
    }
    TUebergangList* FindEntryByZielZustMerker(std::int32_t key) const { return Find(key); }
    TUebergangList* GetUebergangsListe(int index) const { return Items(index); }
};

// The paths to a destination split by the destination's stability paths:
// a path that contains all conditions of one stability path leads there
// only indirectly (over the destination's stable state), every other path
// directly. The list's own items stay empty.
class TPfadeGeteilt : public TPathList {
public:
    TPfadeGeteilt(const TPathList* paths, const TPathList* stabilityPaths);

    // False when some path of the list is contained in the path.
    static bool IstDirektPfad(const TPath& path, const TPathList* paths);
    // B is not empty, has no more values than A and each of its values
    // occurs in A (order and repetition ignored).
    static bool Enthaelt_Pfad(const TPath& a, const TPath& b);

    std::unique_ptr<TPathList> DirectPaths;
    std::unique_ptr<TPathList> IndirectPaths;
};

// One output: an operation-variable number and the keys of the states that
// set it (operation variable keys in multi-operation states, status
// variable keys in single-operation states).
class TAutoAusgEntry {
public:
    explicit TAutoAusgEntry(std::int32_t opVarNr)
        : OpVarNr(opVarNr), StateKeys(std::make_unique<TOpVarList>()) {}

    std::int32_t OpVarNr;
    std::unique_ptr<TOpVarList> StateKeys;
};

// The outputs keyed by operation-variable number. Adding an entry whose key
// exists replaces the old one; the new entry goes to the end of the list.
class TAutoAusgDict : public TDictionary<TAutoAusgEntry> {
public:
    std::int32_t GetKeyOfEntry(const TAutoAusgEntry& entry) const override {
        return entry.OpVarNr;
    }
    TAutoAusgEntry* FindEntryByOpVarNr(std::int32_t opVarNr) const { return Find(opVarNr); }
    TAutoAusgEntry* GetAutoAusgEntry(int index) const { return Items(index); }

    // Records the state key for every variable of the list (null: none).
    // A key is recorded once per output, even when an operation lists the
    // same variable twice.
    void bilden(const TOpVarList* list, std::int32_t key);

protected:
    void discard(std::int32_t key) override { DeleteKey(key); }
};

// One automaton state, built from the class at one position of the
// completed relation.
class TAutomatenZustand {
public:
    // Raises EAccessViolation when an operation of the class is missing from
    // the graph, EListError for an empty class.
    TAutomatenZustand(int classIndex, const TPrap& prap);
    TAutomatenZustand(const TAutomatenZustand&) = delete;
    TAutomatenZustand& operator=(const TAutomatenZustand&) = delete;

    // Sorts the destinations of the operation into the transition lists.
    void ZielOpsTeilen(std::int32_t opNr, const TPrap& prap);
    bool GetIsMfZ() const { return OpNrs->Count() > 1; }

    // The state's own entry and the destinations inside the state.
    std::unique_ptr<TUebergangList> OwnTransitions;
    std::int32_t StatusVarKey = -1;
    std::int32_t StatusNr = -1;
    // Into operations of other class states, one list per target state.
    std::unique_ptr<TDirektUebergangsDict> DirectTransitions;
    std::unique_ptr<TIntegerList> OpNrs;
    // Parallel to OpNrs; -1 for the operation of an added state.
    std::unique_ptr<TIntegerList> OpVarKeys;
    // Into class states over indirect paths.
    std::unique_ptr<TUebergangList> IndirectTransitions;
    // Into added states.
    std::unique_ptr<TUebergangList> SingleOpTransitions;
};

// Owning list of automaton states.
class TAutomatenZustaende {
public:
    TAutomatenZustaende() = default;
    TAutomatenZustaende(const TAutomatenZustaende&) = delete;
    TAutomatenZustaende& operator=(const TAutomatenZustaende&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Takes ownership; gives the index (-1 for null, which is not added).
    int Add(std::unique_ptr<TAutomatenZustand> state);
    // An index outside 0..Count-1 raises EListError.
    TAutomatenZustand* GetAutomatenZustand(int index) const;

private:
    std::vector<std::unique_ptr<TAutomatenZustand>> FItems;
};

class TAutomat {
public:
    // Builds the automaton from a completed net (TPrap::Komplettieren).
    // An initial operation missing from the graph raises EAccessViolation.
    explicit TAutomat(const TPrap& prap);
    TAutomat(const TAutomat&) = delete;
    TAutomat& operator=(const TAutomat&) = delete;

    std::unique_ptr<TAutoAusgDict> Outputs;
    // The state at position i belongs to the class at position i of the
    // completed relation (status number i + 1).
    std::unique_ptr<TAutomatenZustaende> States;
    std::unique_ptr<TMerkerEntry> InitialState;
    TPrapKind PrapKind = PrapNoMultipleStates;
    // The member's variable list, not owned; set by the state machine.
    TMsrList* MsrList = nullptr;
};

}  // namespace zelk
