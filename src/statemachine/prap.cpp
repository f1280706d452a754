/*
 * Completes a PRAP net by giving each state a number, a status variable and, for class states, one
 * variable per operation. The constructor copies graph and relation, Komplettieren first checks
 * the classes and then fills StatusOpDict while writing the new keys into the copied source
 * operations. Operations outside the classes are appended to the relation as classes of one.
 * Komplettieren is meant to run once per object, because a second run would find those appended
 * classes and treat them as class states. GetPrapKind and OpVarListQueryCount only read the
 * result.
 */
#include "statemachine/prap.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <set>

namespace zelk {

// ---------------------------------------------------------------- TStatusOpEntry

TStatusOpEntry::TStatusOpEntry(std::int32_t statusNr)
    : OpNrs(std::make_unique<TIntegerList>()),
      VarKeys(std::make_unique<TIntegerList>()),
      StatusNr(statusNr) {}

void TStatusOpEntry::Add(std::int32_t opNr, std::int32_t key) {
    OpNrs->Add(opNr);
    VarKeys->Add(key);
}

// ---------------------------------------------------------------- TPrap

TPrap::TPrap()
    : SrcOpDict(std::make_unique<TPrapSrcOpDict>()),
      EquivalenceRelation(std::make_unique<TEquivalenceRelation>()),
      StatusOpDict(std::make_unique<TStatusOpDict>()) {}

// The delegated constructor creates the empty containers first, which the copies then fill.
// Komplettieren changes both, so working on copies keeps its additions out of the caller's data.
TPrap::TPrap(const TPrapSrcOpDict& graph, const TEquivalenceRelation& relation,
             std::int32_t initialOpNr)
    : TPrap() {
    SrcOpDict->Copy(graph);
    EquivalenceRelation->Copy(&relation);
    InitialOpNr = initialOpNr;
}

TPrapSrcOpEntry& TPrap::SrcOp(std::int32_t opNr) const {
    TPrapSrcOpEntry* entry = SrcOpDict->FindEntryByOpNr(opNr);
    if (!entry)
        throw EListError(Format("Operation %d of an equivalence class is not in the PRAP graph",
                                opNr));
    return *entry;
}

// An operation in two states would get two sets of variables while its
// source operation keeps only the last; such a net is refused before any
// variable is created.
void TPrap::CheckClasses() const {
    // One set serves all classes together, so it finds a repeat inside a class as well as across
    // classes. With {1, 2} and {2, 3} the second insert of 2 fails and the exception names
    // operation 2.
    std::set<std::int32_t> seen;
    for (int i = 0; i < EquivalenceRelation->Count(); ++i) {
        const TEquivalenceClass& cls = *EquivalenceRelation->GetItem(i);
        for (std::int32_t opNr : cls.Values()) {
            if (!seen.insert(opNr).second)
                throw Exception(Format(
                    "Overlapping equivalence classes: operation %d occurs more than once "
                    "in the classes of mutually exclusive operations",
                    opNr));
            // Called only for its exception; the entry it returns is not needed yet.
            SrcOp(opNr);
        }
    }
}

void TPrap::Komplettieren(const TCreateStatusVarKey& createStatusVarKey,
                          const TCreateOpVarKey& createOpVarKey, bool /*flag*/) {
    CheckClasses();

    std::set<std::int32_t> seen;
    std::int32_t n = 0;

    const int classCount = EquivalenceRelation->Count();
    for (int i = 0; i < classCount; ++i) {
        const TEquivalenceClass& cls = *EquivalenceRelation->GetItem(i);
        ++n;
        auto entry = std::make_unique<TStatusOpEntry>(n);
        // The class shares one status variable, created before the variables of its operations; -1
        // says that it belongs to no single operation.
        const std::int32_t statusKey = DoCreateStatusVarKey(n, -1, true, createStatusVarKey);
        for (std::int32_t opNr : cls.Values()) {
            seen.insert(opNr);
            const std::int32_t opKey = DoCreateOpVarKey(n, opNr, true, createOpVarKey);
            entry->Add(opNr, opKey);
            SrcOp(opNr).InitStatus(statusKey, n, opKey);
        }
        StatusOpDict->Add(std::move(entry));
    }

    // Picks up what no class covered. With operations 1 to 4 and the class {1, 2}, the class is
    // state 1, operation 3 becomes state 2 and operation 4 becomes state 3.
    for (int i = 0; i < SrcOpDict->Count(); ++i) {
        TPrapSrcOpEntry& op = *SrcOpDict->GetSrcOpEntry(i);
        if (seen.count(op.OpNr)) continue;
        ++n;
        auto cls = std::make_unique<TEquivalenceClass>();
        cls->Add(op.OpNr);
        EquivalenceRelation->Add(std::move(cls));
        // The dictionary owns the entry from here on, and the pointer is used to fill it
        // afterwards. If the callback then raises an exception, the entry stays in the dictionary
        // without an operation.
        TStatusOpEntry* entry = StatusOpDict->GetStatusOpEntry(
            StatusOpDict->Add(std::make_unique<TStatusOpEntry>(EquivalenceRelation->Count())));
        const std::int32_t statusKey = DoCreateStatusVarKey(n, op.OpNr, false, createStatusVarKey);
        entry->Add(op.OpNr, statusKey);
        // A state added here has no separate operation variable, which -1 records; its status
        // variable speaks for the operation as well.
        op.InitStatus(statusKey, n, -1);
    }
}

// The flag tells where the state came from, not how many operations it has, so a handed-over class
// of one operation gets an "st_Mfz" name too. State 3 as a class gives "st_Mfz_003"; as an added
// state for operation 20 it gives "st_Efz_003_020".
std::int32_t TPrap::DoCreateStatusVarKey(std::int32_t statusNr, std::int32_t opNr,
                                         bool isClassState,
                                         const TCreateStatusVarKey& createStatusVarKey) {
    if (isClassState)
        return createStatusVarKey(statusNr, opNr, Format("st_Mfz_%.3d", statusNr),
                                  Format("Zustand %.3d als Mfz", statusNr));
    return createStatusVarKey(statusNr, opNr, Format("st_Efz_%.3d_%.3d", statusNr, opNr),
                              Format("Zustand %.3d als Efz Operation %.3d", statusNr, opNr));
}

std::int32_t TPrap::DoCreateOpVarKey(std::int32_t statusNr, std::int32_t opNr,
                                     bool isClassState, const TCreateOpVarKey& createOpVarKey) {
    const std::string name = Format("op_%d_%.3d", statusNr, opNr);
    if (isClassState)
        return createOpVarKey(statusNr, opNr, name,
                              Format("Operation %.3d in Mfz %.d", opNr, statusNr));
    return createOpVarKey(statusNr, opNr, name,
                          Format("Operation %.3d in EFZ Fehler %.d", opNr, statusNr));
}

// The answer depends on when it is asked. With the class {1, 2} and a further operation 3, there
// is one class before Komplettieren and the result is PrapOneMultipleState; afterwards there are
// two and it is PrapMixedStates. Without classes the loop finds nothing and PrapNoMultipleStates
// results.
TPrapKind TPrap::GetPrapKind() const {
    const int count = EquivalenceRelation->Count();
    if (count == 1) return PrapOneMultipleState;
    for (int i = 0; i < count; ++i)
        if (EquivalenceRelation->GetItem(i)->Count() > 1) return PrapMixedStates;
    return PrapNoMultipleStates;
}

// The result runs parallel to opNrs: a number given twice is counted twice, and an empty list
// gives an empty result.
std::unique_ptr<TIntegerList> TPrap::OpVarListQueryCount(const TIntegerList& opNrs) const {
    auto counts = std::make_unique<TIntegerList>();
    for (std::int32_t opNr : opNrs.Values()) {
        const TPrapSrcOpEntry* op = SrcOpDict->FindEntryByOpNr(opNr);
        if (!op)
            throw EListError(Format("Operation %d is not in the PRAP graph", opNr));
        counts->Add(op->OpVarList->Count());
    }
    return counts;
}

}  // namespace zelk
