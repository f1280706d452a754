#pragma once
// TStmOutputDict: the output part of the state machine. For every output
// (a variable that an operation of the PRAP net sets) it holds the condition
// under which the output is set. Before the automaton's state keys become
// conditions, the outputs are sorted by the number of setting states and
// the larger sets are factored by the smaller ones: an output set in all
// states of another output is written as that other output's variable or
// the remaining states.

#include "shared/dictionary.h"
#include "statemachine/awl_terms.h"

#include <cstdint>
#include <memory>

namespace zelk {

class TAutomat;
class TAutoAusgEntry;

// One output: its operation-variable number and the condition that sets it.
class TStmOutputEntry {
public:
    // Copies OpVarNr; one single-literal conjunction per state key, in order.
    explicit TStmOutputEntry(const TAutoAusgEntry& output);
    TStmOutputEntry(const TStmOutputEntry&) = delete;
    TStmOutputEntry& operator=(const TStmOutputEntry&) = delete;

    std::int32_t OpVarNr;
    std::unique_ptr<TAwlDisjunktionList> Condition;
};

// The outputs keyed by operation-variable number, in the automaton's
// (sorted) output order.
class TStmOutputDict : public TDictionary<TStmOutputEntry> {
public:
    std::int32_t GetKeyOfEntry(const TStmOutputEntry& entry) const override {
        return entry.OpVarNr;
    }
    TStmOutputEntry* GetOutputEntry(int index) const { return Items(index); }

    // Sorts and factors the automaton's outputs in place, then rebuilds the
    // dictionary from them. Factoring looks up output variables in the
    // automaton's MsrList; its failures propagate.
    void Init(TAutomat& automat);

    // Stable sort of the automaton's outputs by their number of state keys,
    // ascending. firstMultiple: position of the first output set by two or
    // more states, -1 when there is none.
    static TAutomat& SortAutoAusgList(TAutomat& automat, int& firstMultiple);

    // For each output h above firstMultiple and each lower output l (from
    // h - 1 down to firstMultiple) whose keys all occur in h's keys: removes
    // l's keys once from h's and puts l's output variable key in front.
    // Raises EAccessViolation when a lookup is needed and the automaton has
    // no variable list, EListError when a key of l is no longer in h's keys.
    static TAutomat& ReduceAutoAusgList(TAutomat& automat, int firstMultiple);
};

}  // namespace zelk
