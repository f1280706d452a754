/*
 * Turns a completed PRAP graph into an automaton. TAutomat walks the equivalence relation and
 * builds one state per class, then enters the variables set by the operations of that class into
 * the shared output dictionary. A state takes its transitions from the destinations of the first
 * operation of its class; ZielOpsTeilen sorts them by target, and TPfadeGeteilt separates direct
 * from indirect paths where the target is a class state. An operation number without an entry in
 * the graph ends the build with an exception.
 */
#include "statemachine/automaton.h"

#include "shared/exception.h"
#include "shared/format.h"

namespace zelk {

namespace {

// The source operation with the number, null when the graph lacks it.
TPrapSrcOpEntry* FindSrcOp(const TPrap& prap, std::int32_t opNr) {
    return prap.SrcOpDict->FindEntryByOpNr(opNr);
}

// For operations that must exist. Callers that want their own error text use FindSrcOp and test
// for null themselves.
TPrapSrcOpEntry& SrcOpOrFail(const TPrap& prap, std::int32_t opNr) {
    TPrapSrcOpEntry* op = FindSrcOp(prap, opNr);
    if (!op) throw EAccessViolation(Format(": Source Operation (%d) does not exist ", opNr));
    return *op;
}

}  // namespace

// ---------------------------------------------------------------- transitions

TUebergang::TUebergang(const TPathList* paths)
    : Paths(paths ? std::make_unique<TPathList>(paths) : nullptr) {}

int TUebergangList::Add(std::unique_ptr<TUebergang> item) {
    if (!item) return -1;
    FItems.push_back(std::move(item));
    return Count() - 1;
}

TUebergang* TUebergangList::GetUebergang(int index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FItems[static_cast<size_t>(index)].get();
}

TUebergangStatus* TUebergangList::GetUebergaengeStatus(int index) const {
    // The index is checked first, so a bad index raises EListError and not EInvalidCast. Add
    // refuses null items, so a null result here means the other kind of transition.
    auto* item = dynamic_cast<TUebergangStatus*>(GetUebergang(index));
    if (!item) throw EInvalidCast("Invalid class typecast");
    return item;
}

TUebergangOp* TUebergangList::GetUebergaengeOp(int index) const {
    auto* item = dynamic_cast<TUebergangOp*>(GetUebergang(index));
    if (!item) throw EInvalidCast("Invalid class typecast");
    return item;
}

// ---------------------------------------------------------------- TPfadeGeteilt

TPfadeGeteilt::TPfadeGeteilt(const TPathList* paths, const TPathList* stabilityPaths)
    : DirectPaths(std::make_unique<TPathList>()), IndirectPaths(std::make_unique<TPathList>()) {
    // Without paths both lists stay empty but exist, so callers can count them without a null
    // test.
    if (!paths) return;
    for (int i = 0; i < paths->Count(); ++i) {
        const TPath* path = paths->GetPath(i);
        // With the stability path {3, 5}, the path {3, 5, 7} goes to the indirect list and {3, 7}
        // to the direct one.
        TPathList& target = IstDirektPfad(*path, stabilityPaths) ? *DirectPaths : *IndirectPaths;
        target.Add(std::make_unique<TPath>(path));
    }
}

bool TPfadeGeteilt::IstDirektPfad(const TPath& path, const TPathList* paths) {
    // A destination without stability paths has nothing to lead over, so each path to it is
    // direct.
    if (!paths) return true;
    for (int i = 0; i < paths->Count(); ++i)
        if (Enthaelt_Pfad(path, *paths->GetPath(i))) return false;
    return true;
}

bool TPfadeGeteilt::Enthaelt_Pfad(const TPath& a, const TPath& b) {
    // An empty stability path counts as not contained; otherwise it would turn every path into an
    // indirect one.
    if (b.Count() == 0 || b.Count() > a.Count()) return false;
    return a.ContainsEqualParts(&b);
}

// ---------------------------------------------------------------- TAutoAusgDict

void TAutoAusgDict::bilden(const TOpVarList* list, std::int32_t key) {
    if (!list) return;
    for (std::int32_t v : list->Values()) {
        // The entry is rebuilt and not extended: the keys recorded so far are copied before Add
        // replaces the old entry. This also moves the output to the end, so entering 7, 8 and then
        // 7 again leaves the order 8, 7.
        auto entry = std::make_unique<TAutoAusgEntry>(v);
        if (const TAutoAusgEntry* old = FindEntryByOpVarNr(v))
            entry->StateKeys->Copy(old->StateKeys.get());
        // The output part removes each key of a smaller output once from the
        // larger ones; a key recorded twice would make that fail.
        if (!entry->StateKeys->has(key)) entry->StateKeys->Add(key);
        Add(std::move(entry));
    }
}

// ---------------------------------------------------------------- TAutomatenZustand

TAutomatenZustand::TAutomatenZustand(int classIndex, const TPrap& prap) {
    const TEquivalenceClass& cls = *prap.EquivalenceRelation->GetItem(classIndex);
    if (cls.Count() == 0)
        throw EListError(Format("Equivalence class %d holds no operation", classIndex + 1));
    // The first operation stands for the whole class: its status key and number become those of
    // the state.
    const std::int32_t first = cls.GetValue(0);
    const TPrapSrcOpEntry& e = SrcOpOrFail(prap, first);

    StatusVarKey = e.StatusVarKey;
    StatusNr = e.StatusNr;
    // These three lists are tagged with this state itself, whereas the lists inside
    // DirectTransitions carry the target state.
    OwnTransitions = std::make_unique<TUebergangList>(StatusVarKey, StatusNr);
    SingleOpTransitions = std::make_unique<TUebergangList>(StatusVarKey, StatusNr);
    IndirectTransitions = std::make_unique<TUebergangList>(StatusVarKey, StatusNr);
    DirectTransitions = std::make_unique<TDirektUebergangsDict>();

    OpNrs = std::make_unique<TIntegerList>(&cls);
    OpVarKeys = std::make_unique<TIntegerList>();
    // Filled in the order of OpNrs, which keeps both lists parallel. The lookup also makes sure
    // that each operation of the class is in the graph.
    for (std::int32_t opNr : OpNrs->Values()) OpVarKeys->Add(SrcOpOrFail(prap, opNr).OpVarKey);

    // The state's own entry goes in before any destination, so it is item 0 of OwnTransitions. Its
    // type depends on the class: a TUebergangOp with stability paths for several operations, a
    // TUebergangStatus without paths for a single one. Readers must choose the matching accessor,
    // since the wrong one raises EInvalidCast.
    if (cls.Count() > 1)
        OwnTransitions->Add(
            std::make_unique<TUebergangOp>(e.OpVarKey, e.OpNr, e.StabilityPaths.get()));
    else
        OwnTransitions->Add(std::make_unique<TUebergangStatus>(e.StatusVarKey, e.StatusNr));

    // Only the destinations of the first operation are transitions of the state.
    ZielOpsTeilen(first, prap);
}

void TAutomatenZustand::ZielOpsTeilen(std::int32_t opNr, const TPrap& prap) {
    const TPrapSrcOpEntry& src = SrcOpOrFail(prap, opNr);
    const TDestOpDict& destinations = *src.Destinations;
    for (int i = 0; i < destinations.Count(); ++i) {
        const TDestOpEntry& d = *destinations.GetDestOpEntry(i);
        const TPrapSrcOpEntry* dst = FindSrcOp(prap, d.OpNr);
        if (!dst)
            throw EAccessViolation(
                Format(": Destination Operation (%d) does not exist ", d.OpNr));

        // An equal status key means that the destination lies in the same state. This test comes
        // first, so paths inside a state are never split.
        if (dst->StatusVarKey == src.StatusVarKey) {
            OwnTransitions->Add(
                std::make_unique<TUebergangOp>(dst->OpVarKey, dst->OpNr, d.Paths.get()));
        } else if (dst->GetOpIsInMfZ()) {
            try {
                // One destination can yield both kinds: with the stability path {3}, the paths {5}
                // and {3, 5} give a direct transition for {5} and an indirect one for {3, 5}.
                TPfadeGeteilt split(d.Paths.get(), dst->StabilityPaths.get());
                if (split.DirectPaths->Count() > 0) {
                    TUebergangList* list =
                        DirectTransitions->FindEntryByZielZustMerker(dst->StatusVarKey);
                    // Operations of one target state share a list. If two destinations both have
                    // status key 12, the first creates the list and the second is appended to it.
                    if (!list)
                        list = DirectTransitions->GetUebergangsListe(DirectTransitions->Add(
                            std::make_unique<TUebergangList>(dst->StatusVarKey, dst->StatusNr)));
                    list->Add(std::make_unique<TUebergangOp>(dst->OpVarKey, dst->OpNr,
                                                             split.DirectPaths.get()));
                }
                // An indirect transition names the target state and not the operation, because it
                // leads over the stable state.
                if (split.IndirectPaths->Count() > 0)
                    IndirectTransitions->Add(std::make_unique<TUebergangStatus>(
                        dst->StatusVarKey, dst->StatusNr, split.IndirectPaths.get()));
            } catch (const EListError&) {
                // Replaces the text of a list error raised during the split with one that names
                // the two operations.
                throw EListError(
                    Format(" : Multiple Key Error in Path : Source (%d) ---> Destination (%d)",
                           src.OpNr, dst->OpNr));
            }
        } else {
            // Here the paths are passed on unsplit, direct or not.
            SingleOpTransitions->Add(std::make_unique<TUebergangStatus>(
                dst->StatusVarKey, dst->StatusNr, d.Paths.get()));
        }
    }
}

// ---------------------------------------------------------------- TAutomatenZustaende

int TAutomatenZustaende::Add(std::unique_ptr<TAutomatenZustand> state) {
    if (!state) return -1;
    FItems.push_back(std::move(state));
    return Count() - 1;
}

TAutomatenZustand* TAutomatenZustaende::GetAutomatenZustand(int index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FItems[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------- TAutomat

TAutomat::TAutomat(const TPrap& prap) : PrapKind(prap.GetPrapKind()) {
    const TPrapSrcOpEntry* e = FindSrcOp(prap, prap.InitialOpNr);
    if (!e)
        throw EAccessViolation(
            Format(": Initial Operation (%d) does not exist in the PRAP graph ", prap.InitialOpNr));
    const TEquivalenceClass* initialClass =
        prap.EquivalenceRelation->FindAequivalenzklasseByOpNr(e->OpNr);
    // The third argument tells whether the initial state holds several operations; it is false
    // when no class contains the initial operation.
    InitialState = std::make_unique<TMerkerEntry>(
        e->StatusNr, e->StatusVarKey, initialClass && initialClass->Count() > 1, e->OpVarKey,
        e->OpNr);

    States = std::make_unique<TAutomatenZustaende>();
    Outputs = std::make_unique<TAutoAusgDict>();

    const TEquivalenceRelation& relation = *prap.EquivalenceRelation;
    for (int i = 0; i < relation.Count(); ++i) {
        // One state is added per class in the order of the relation, which keeps the index of a
        // state equal to that of its class.
        States->Add(std::make_unique<TAutomatenZustand>(i, prap));
        const TEquivalenceClass& cls = *relation.GetItem(i);
        for (std::int32_t opNr : cls.Values()) {
            const TPrapSrcOpEntry& op = SrcOpOrFail(prap, opNr);
            // If operations with keys 21 and 22 share a class and both set variable 7, output 7
            // records 21 and 22. An operation alone in its class records its status key instead,
            // as its own variable key may be -1.
            Outputs->bilden(op.OpVarList.get(), cls.Count() > 1 ? op.OpVarKey : op.StatusVarKey);
        }
    }
}

}  // namespace zelk
