#pragma once
// Records of the PRAP graph that the net analysis hands to the state-machine
// model and the translator: the source operations with their variables,
// stability paths and destinations, the equivalence relation of mutually
// exclusive operations, and the way tree of the cycle and path search.

#include "shared/dictionary.h"
#include "shared/integer_list.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zelk {

// Kind of a completed PRAP net by its states.
enum TPrapKind : std::uint8_t { PrapNoMultipleStates, PrapMixedStates, PrapOneMultipleState };

// Identifiers of the variables an operation sets.
class TOpVarList : public TIntegerList {
public:
    TOpVarList() = default;
    explicit TOpVarList(const TOpVarList* list) : TIntegerList(list) {}
};

// One destination of an operation with the paths leading to it.
class TDestOpEntry {
public:
    TDestOpEntry() : TDestOpEntry(0) {}
    explicit TDestOpEntry(std::int32_t opNr);
    // Copies of the paths (null gives none).
    TDestOpEntry(std::int32_t opNr, const TPathList* paths);
    TDestOpEntry(const TDestOpEntry& entry);
    TDestOpEntry& operator=(const TDestOpEntry&) = delete;
    virtual ~TDestOpEntry() = default;

    // Not supported: raises Exception "TDestOpEntry.Copy not implemented".
    void Copy(const TDestOpEntry& entry);

    std::int32_t OpNr;
    std::unique_ptr<TPathList> Paths;
};

// Destinations of an operation keyed by destination operation number.
class TDestOpDict : public TDictionary<TDestOpEntry> {
public:
    std::int32_t GetKeyOfEntry(const TDestOpEntry& entry) const override { return entry.OpNr; }
    TDestOpEntry* GetDestOpEntry(int index) const { return Items(index); }
    TDestOpEntry* FindByDestOpNr(std::int32_t opNr) const { return Find(opNr); }
    // Appends deep copies of the other's entries.
    void Copy(const TDestOpDict& dict);
};

// One operation of a PRAP net.
class TPrapSrcOpEntry {
public:
    explicit TPrapSrcOpEntry(std::int32_t opNr);
    // Deep copy. A subclass builds its copy through its own constructors;
    // copying a subclass entry through this constructor gives a plain entry.
    TPrapSrcOpEntry(const TPrapSrcOpEntry& entry);
    TPrapSrcOpEntry& operator=(const TPrapSrcOpEntry&) = delete;
    virtual ~TPrapSrcOpEntry() = default;

    // Takes the other's number and keys, replaces the variable identifiers
    // and appends copies of its stability paths and destinations.
    void Copy(const TPrapSrcOpEntry& entry);
    void InitStatus(std::int32_t statusVarKey, std::int32_t statusNr, std::int32_t opVarKey);
    bool GetOpIsInMfZ() const { return OpVarKey != -1; }

    std::int32_t OpNr;
    std::int32_t OpVarKey = -1;
    std::int32_t StatusVarKey = -1;
    std::int32_t StatusNr = -1;
    std::unique_ptr<TOpVarList> OpVarList;
    std::unique_ptr<TPathList> StabilityPaths;
    std::unique_ptr<TDestOpDict> Destinations;
};

// The PRAP graph: the source operations of a module keyed by operation number.
class TPrapSrcOpDict : public TDictionary<TPrapSrcOpEntry> {
public:
    TPrapSrcOpDict() = default;
    // Deep copy of every entry (as plain TPrapSrcOpEntry).
    explicit TPrapSrcOpDict(const TPrapSrcOpDict& dict) { Copy(dict); }

    std::int32_t GetKeyOfEntry(const TPrapSrcOpEntry& entry) const override { return entry.OpNr; }
    TPrapSrcOpEntry* GetSrcOpEntry(int index) const { return Items(index); }
    TPrapSrcOpEntry* FindEntryByOpNr(std::int32_t opNr) const { return Find(opNr); }
    // Appends deep copies (plain TPrapSrcOpEntry) of the other's entries.
    void Copy(const TPrapSrcOpDict& dict);
};

// Operation numbers of one class of mutually exclusive operations.
class TEquivalenceClass : public TIntegerList {
public:
    TEquivalenceClass() = default;
    explicit TEquivalenceClass(const TEquivalenceClass* cls) : TIntegerList(cls) {}
};

// The equivalence classes of a PRAP net, in list order.
class TEquivalenceRelation {
public:
    TEquivalenceRelation() = default;
    // A copy of the other's classes (null gives none).
    explicit TEquivalenceRelation(const TEquivalenceRelation* relation) { Copy(relation); }
    TEquivalenceRelation(const TEquivalenceRelation&) = delete;
    TEquivalenceRelation& operator=(const TEquivalenceRelation&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Takes ownership; gives the index (-1 for null, which is not added).
    int Add(std::unique_ptr<TEquivalenceClass> cls);
    // Index outside 0..Count-1 raises EListError.
    TEquivalenceClass* GetItem(int index) const;
    // Clears, then appends copies of the other's classes.
    void Copy(const TEquivalenceRelation* relation);
    // The first class holding the operation number, null if none.
    TEquivalenceClass* FindAequivalenzklasseByOpNr(std::int32_t opNr) const;

private:
    std::vector<std::unique_ptr<TEquivalenceClass>> FItems;
};

class TWayTreeDict;

// One node of a way tree. Parent, PathsA, PathsB and DestDict are links to
// objects owned elsewhere; Children (may be null) is owned with its subtree.
class TWayDestEntry {
public:
    TWayDestEntry();
    TWayDestEntry(std::int32_t opNr, TWayDestEntry* parent, std::unique_ptr<TWayTreeDict> children,
                  TPathList* pathsA, TPathList* pathsB);
    TWayDestEntry(const TWayDestEntry&) = delete;
    TWayDestEntry& operator=(const TWayDestEntry&) = delete;
    virtual ~TWayDestEntry();

    // The queries start from the given node (null: nothing found).
    // A node below it (depth first, children in list order) has the number.
    static bool DestForwardExists(std::int32_t opNr, const TWayDestEntry* node);
    // The nearest node above it (from its Parent upward) with the number.
    static TWayDestEntry* DestBackWard(std::int32_t opNr, const TWayDestEntry* node);
    static bool DestBackWardExists(std::int32_t opNr, const TWayDestEntry* node);
    // Numbers of the nodes above it, from its Parent upward, up to and
    // including the first with the number (all up to the root when none has it).
    static std::unique_ptr<TIntegerList> DestBackWardOps(std::int32_t opNr,
                                                         const TWayDestEntry* node);

    std::int32_t OpNr = -1;
    TWayDestEntry* Parent = nullptr;
    std::unique_ptr<TWayTreeDict> Children;
    TPathList* PathsA = nullptr;
    TPathList* PathsB = nullptr;
    TDestOpDict* DestDict = nullptr;
};

// One level of a way tree keyed by operation number.
class TWayTreeDict : public TDictionary<TWayDestEntry> {
public:
    std::int32_t GetKeyOfEntry(const TWayDestEntry& entry) const override { return entry.OpNr; }
    TWayDestEntry* GetWayDestEntry(int index) const { return Items(index); }
    TWayDestEntry* FindBySrcOpNr(std::int32_t opNr) const { return Find(opNr); }
};

}  // namespace zelk
