/*
 * Implements deep copying for the graph records and the searches in the way tree. Copies run from
 * the outside in: a dictionary copies its entries, and each source entry copies its variables,
 * paths and destinations, so no copy shares owned objects with its source. Adding goes through the
 * key check of TDictionary, which can stop a copy halfway. The tree searches go down through the
 * owned Children or up through the plain Parent links, which must stay valid meanwhile.
 */
#include "shared/controller/prap_graph.h"

#include "shared/exception.h"
#include "shared/format.h"

namespace zelk {

// ---------------------------------------------------------------- TDestOpEntry

TDestOpEntry::TDestOpEntry(std::int32_t opNr)
    : OpNr(opNr), Paths(std::make_unique<TPathList>()) {}

TDestOpEntry::TDestOpEntry(std::int32_t opNr, const TPathList* paths)
    : OpNr(opNr), Paths(std::make_unique<TPathList>(paths)) {}

TDestOpEntry::TDestOpEntry(const TDestOpEntry& entry)
    : TDestOpEntry(entry.OpNr, entry.Paths.get()) {}

// Entries are duplicated by the copy constructor instead, as TDestOpDict::Copy does.
void TDestOpEntry::Copy(const TDestOpEntry&) {
    throw Exception("TDestOpEntry.Copy not implemented");
}

// ---------------------------------------------------------------- TDestOpDict

void TDestOpDict::Copy(const TDestOpDict& dict) {
    // Counted first, so that a dictionary copied onto itself stops at the
    // duplicate key of its first entry instead of running on.
    const int n = dict.Count();
    // Add raises EListError for a key already present, and earlier additions stay. Copying 3 and 2
    // into a dictionary holding 1 and 2 adds 3, then raises at 2.
    for (int i = 0; i < n; ++i) Add(std::make_unique<TDestOpEntry>(*dict.Items(i)));
}

// ---------------------------------------------------------------- TPrapSrcOpEntry

TPrapSrcOpEntry::TPrapSrcOpEntry(std::int32_t opNr)
    : OpNr(opNr),
      OpVarList(std::make_unique<TOpVarList>()),
      StabilityPaths(std::make_unique<TPathList>()),
      Destinations(std::make_unique<TDestOpDict>()) {}

// The delegated constructor creates the empty lists first; Copy dereferences them and would fail
// on null pointers.
TPrapSrcOpEntry::TPrapSrcOpEntry(const TPrapSrcOpEntry& entry) : TPrapSrcOpEntry(entry.OpNr) {
    Copy(entry);
}

void TPrapSrcOpEntry::Copy(const TPrapSrcOpEntry& entry) {
    // The number is the key in TPrapSrcOpDict, so do not copy a different number into an entry
    // that is held there.
    OpNr = entry.OpNr;
    OpVarKey = entry.OpVarKey;
    StatusVarKey = entry.StatusVarKey;
    StatusNr = entry.StatusNr;
    OpVarList->Copy(entry.OpVarList.get());
    StabilityPaths->Copy(entry.StabilityPaths.get());
    // A duplicate destination raises here, after the number, keys, variables and stability paths
    // have already been taken over.
    Destinations->Copy(*entry.Destinations);
}

void TPrapSrcOpEntry::InitStatus(std::int32_t statusVarKey, std::int32_t statusNr,
                                 std::int32_t opVarKey) {
    StatusVarKey = statusVarKey;
    StatusNr = statusNr;
    OpVarKey = opVarKey;
}

// ---------------------------------------------------------------- TPrapSrcOpDict

void TPrapSrcOpDict::Copy(const TPrapSrcOpDict& dict) {
    // As in TDestOpDict::Copy, the count is taken before the loop because the source may be this
    // dictionary.
    const int n = dict.Count();
    for (int i = 0; i < n; ++i) Add(std::make_unique<TPrapSrcOpEntry>(*dict.Items(i)));
}

// ---------------------------------------------------------------- TEquivalenceRelation

int TEquivalenceRelation::Add(std::unique_ptr<TEquivalenceClass> cls) {
    // Keeping null out here lets Copy and the search use the classes without a check.
    if (!cls) return -1;
    FItems.push_back(std::move(cls));
    return Count() - 1;
}

TEquivalenceClass* TEquivalenceRelation::GetItem(int index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FItems[static_cast<size_t>(index)].get();
}

void TEquivalenceRelation::Copy(const TEquivalenceRelation* relation) {
    // Copying a relation onto itself keeps its classes (clearing first would lose them).
    if (relation == this) return;
    // Clearing comes before the null test, so a null source empties the relation. Pointers from
    // GetItem or the search become invalid.
    FItems.clear();
    if (!relation) return;
    for (const auto& cls : relation->FItems)
        FItems.push_back(std::make_unique<TEquivalenceClass>(cls.get()));
}

TEquivalenceClass* TEquivalenceRelation::FindAequivalenzklasseByOpNr(std::int32_t opNr) const {
    for (const auto& cls : FItems)
        if (cls->has(opNr)) return cls.get();
    return nullptr;
}

// ---------------------------------------------------------------- TWayDestEntry

TWayDestEntry::TWayDestEntry() = default;

// The new node only points to its parent; the caller must still add it to the parent's Children,
// or downward searches miss it. DestDict stays null.
TWayDestEntry::TWayDestEntry(std::int32_t opNr, TWayDestEntry* parent,
                             std::unique_ptr<TWayTreeDict> children, TPathList* pathsA,
                             TPathList* pathsB)
    : OpNr(opNr), Parent(parent), Children(std::move(children)), PathsA(pathsA), PathsB(pathsB) {}

// Defined here because destroying Children needs the complete TWayTreeDict, which the header
// defines only after this class.
TWayDestEntry::~TWayDestEntry() = default;

bool TWayDestEntry::DestForwardExists(std::int32_t opNr, const TWayDestEntry* node) {
    if (!node || !node->Children) return false;
    const TWayTreeDict& children = *node->Children;
    for (int i = 0; i < children.Count(); ++i) {
        const TWayDestEntry* child = children.Items(i);
        // The child is tested before its subtree; the start node itself is never compared.
        // Recursion goes as deep as the tree.
        if (child->OpNr == opNr || DestForwardExists(opNr, child)) return true;
    }
    return false;
}

TWayDestEntry* TWayDestEntry::DestBackWard(std::int32_t opNr, const TWayDestEntry* node) {
    // The walk ends at the root's null Parent, so the links must not form a ring.
    for (TWayDestEntry* up = node ? node->Parent : nullptr; up; up = up->Parent)
        if (up->OpNr == opNr) return up;
    return nullptr;
}

bool TWayDestEntry::DestBackWardExists(std::int32_t opNr, const TWayDestEntry* node) {
    return DestBackWard(opNr, node) != nullptr;
}

std::unique_ptr<TIntegerList> TWayDestEntry::DestBackWardOps(std::int32_t opNr,
                                                             const TWayDestEntry* node) {
    auto ops = std::make_unique<TIntegerList>();
    for (const TWayDestEntry* up = node ? node->Parent : nullptr; up; up = up->Parent) {
        // Added before the test, so the match is included. From node 7 below 4 below root 1,
        // asking for 4 gives 4, asking for 1 gives 4 and 1, and asking for 9 also gives 4 and 1:
        // the list alone does not tell whether the number was found.
        ops->Add(up->OpNr);
        if (up->OpNr == opNr) break;
    }
    return ops;
}

}  // namespace zelk
