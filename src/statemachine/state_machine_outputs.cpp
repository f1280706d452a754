/*
 * Turns the automaton's outputs into the entries of the dictionary. Init sorts the outputs by
 * number of state keys, lets larger key sets refer to smaller ones, and only then copies each key
 * list into a condition. The first two steps work on the automaton's own lists, so the caller's
 * automaton is changed afterwards.
 */
#include "statemachine/state_machine_outputs.h"

#include "shared/domain_enums.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "statemachine/automaton.h"
#include "statemachine/msr_list.h"

#include <algorithm>

namespace zelk {

TStmOutputEntry::TStmOutputEntry(const TAutoAusgEntry& output)
    : OpVarNr(output.OpVarNr), Condition(std::make_unique<TAwlDisjunktionList>()) {
    Condition->IntList2Dis(*output.StateKeys);
}

void TStmOutputDict::Init(TAutomat& automat) {
    int firstMultiple = -1;
    SortAutoAusgList(automat, firstMultiple);
    ReduceAutoAusgList(automat, firstMultiple);
    // Clearing waits until sorting and factoring are through, so an exception there leaves the
    // previous entries in place.
    Clear();
    const TAutoAusgDict& outputs = *automat.Outputs;
    for (int i = 0; i < outputs.Count(); ++i)
        Add(std::make_unique<TStmOutputEntry>(*outputs.GetAutoAusgEntry(i)));
}

TAutomat& TStmOutputDict::SortAutoAusgList(TAutomat& automat, int& firstMultiple) {
    TAutoAusgDict& outputs = *automat.Outputs;
    int maxKeys = 1;
    for (int i = 0; i < outputs.Count(); ++i)
        maxKeys = std::max(maxKeys, outputs.GetAutoAusgEntry(i)->StateKeys->Count());

    // Key counts 3, 1, 2, 1 become 1, 1, 2, 3 with firstMultiple 2, the place of the first count
    // above one.
    firstMultiple = -1;
    int target = 0;
    for (int c = 1; c <= maxKeys; ++c) {
        for (int i = 0; i < outputs.Count(); ++i) {
            if (outputs.GetAutoAusgEntry(i)->StateKeys->Count() != c) continue;
            // Everything before target is placed already, so i >= target.
            if (i != target) outputs.Insert(target, outputs.Extract(i));
            if (c >= 2 && firstMultiple == -1) firstMultiple = target;
            ++target;
        }
    }
    return automat;
}

TAutomat& TStmOutputDict::ReduceAutoAusgList(TAutomat& automat, int firstMultiple) {
    TAutoAusgDict& outputs = *automat.Outputs;
    if (outputs.Count() < 2 || firstMultiple < 0) return automat;

    // Going from the largest set down keeps every lower list unfactored while it is compared. With
    // lower {1,2}, the list {1,2,3} becomes {variable key, 3}.
    for (int h = outputs.Count() - 1; h > firstMultiple; --h) {
        TOpVarList& b = *outputs.GetAutoAusgEntry(h)->StateKeys;
        for (int l = h - 1; l >= firstMultiple; --l) {
            const TAutoAusgEntry& lower = *outputs.GetAutoAusgEntry(l);
            const TOpVarList& a = *lower.StateKeys;
            if (a.Count() > b.Count() || !b.ContainsEqualParts(&a)) continue;
            if (!automat.MsrList)
                throw EAccessViolation(Format(
                    ": No variable list to find the output variable (%d) ", lower.OpVarNr));
            for (std::int32_t key : a.Values()) b.Delete(b.where(key));
            b.Insert(0, automat.MsrList->GetVarKey(lower.OpVarNr, ltOVar));
        }
    }
    return automat;
}

}  // namespace zelk
