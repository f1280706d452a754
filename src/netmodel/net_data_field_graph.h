#pragma once
// TNetDataFieldGraph: the net model. It is the net interface script
// (TNetInterfaceList) together with the objects read from it: modules, their
// steps (Petri nets) or conditions (PRAP nets), their transitions with pre and
// post places (Petri nets) or operations with executed variables, stability
// paths and destinations (PRAP nets), and each module's equivalence classes.
// ReadInterface builds the modules from the lines, WriteInterface rewrites the
// lines from the modules. The PRAP net analysis (equivalence classes of
// mutually exclusive operations, cycle check, longest path, targets) works on
// one module of a PRAP model and runs headless.
//
// Modules are addressed by their index in the module list (0 for the first
// module read), not by the number written behind "[MODUL]".

#include "netmodel/net_interface_list.h"
#include "netmodel/net_transition_ref.h"
#include "shared/dictionary.h"
#include "shared/controller/inter_field.h"
#include "shared/integer_list.h"
#include "shared/controller/prap_graph.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

// Owned interface fields keyed by their ID; adding a field whose ID is
// already present replaces the old field.
class TNetDict : public TDictionary<TInterField> {
public:
    std::int32_t GetKeyOfEntry(const TInterField& entry) const override { return entry.ID(); }
    // The field with the ID, null when absent.
    TInterField* find(std::int32_t key) const { return Find(key); }
    // The first field (list order) of that TYPE, null when none.
    TInterField* find(TFieldTypes fieldType) const;
    // The first field whose NAME equals the text ignoring case, null when none.
    TInterField* find(const std::string& name) const;
    // The field at a list index, null outside the list.
    TInterField* GeTInterField(int index) const;
    // Frees the field with the ID; false when absent.
    bool Remove(std::int32_t key) { return DeleteKey(key); }

protected:
    void discard(std::int32_t key) override { DeleteKey(key); }
};

// A transition of a Petri net: its field (copied) with its pre and post places.
class TTransition : public TInterField {
public:
    explicit TTransition(const TInterField& field);
    std::unique_ptr<TNetDict> PrePlaces;
    std::unique_ptr<TNetDict> PostPlaces;
};

// An operation of a PRAP net: the PRAP graph entry (OpNr is the field's ID at
// creation) with an owned copy of its interface field.
class TNetOperation : public TPrapSrcOpEntry {
public:
    explicit TNetOperation(const TInterField& field);
    TInterField& Field() { return *FField; }
    const TInterField& Field() const { return *FField; }

private:
    std::unique_ptr<TInterField> FField;
};

// The transitions (Petri nets) or operations (PRAP nets) of a module in
// reading order. Add refuses an operation whose field ID is already held by an
// operation of the list (gives -1 and frees it); transitions are always added.
class TCustomObjectList {
public:
    TCustomObjectList() : FIndexedAt(TInterField::KeyChanges()) {}
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear();
    int Add(std::unique_ptr<TTransition> transition);
    int Add(std::unique_ptr<TNetOperation> operation);
    // The transition / operation at an index; null outside the list or when
    // the object there is of the other class.
    TTransition* GetTransition(int index) const;
    TNetOperation* GetNetOperation(int index) const;
    // Index of the (first) operation whose field ID is ID; -1 when absent
    // and for any kind other than knPRAP.
    int findIndxByKey(TKindOfNet kind, std::int32_t id) const;
    // Frees the object at the index; nothing outside the list.
    void Delete(int index);

private:
    // Indexes the operations by their fields' IDs as they are now.
    void Reindex() const;

    struct TItem {
        std::unique_ptr<TTransition> Transition;
        std::unique_ptr<TNetOperation> Operation;
    };
    std::vector<TItem> FItems;
    // Operation field ID -> first index holding it, so look-ups are no walk.
    // The operations' fields are marked (TInterField::SetKeyed); the index
    // is rebuilt once whenever the ID of any marked field changed since it
    // was built (FIndexedAt against TInterField::KeyChanges).
    mutable std::unordered_map<std::int32_t, int> FOpIndex;
    mutable std::uint64_t FIndexedAt;
};

// A module: its header field (copied) with its steps or conditions, its
// transitions or operations and its equivalence classes.
class TModuls : public TInterField {
public:
    TModuls(TKindOfNet kind, const TInterField& field);

    TKindOfNet KindOfNet() const { return FKindOfNet; }
    int AddNetOperation(std::unique_ptr<TNetOperation> operation);
    int AddNetOperation(std::unique_ptr<TTransition> transition);
    TNetOperation* GetNetOperation(int index) const;
    TTransition* GetTransition(int index) const;
    // Replaces the equivalence classes by copies of the given lists.
    void AddEquivalence(const TIntListList& classes);

    // Steps (Petri nets) or conditions (PRAP nets).
    std::unique_ptr<TNetDict> Steps;
    std::unique_ptr<TCustomObjectList> Transitions;
    std::unique_ptr<TIntListList> Equivalences;

private:
    TKindOfNet FKindOfNet;
};

// Owning list of modules.
class TModulList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    int Add(std::unique_ptr<TModuls> modul);
    // Null outside the list.
    TModuls* GetModuls(int index) const;

private:
    std::vector<std::unique_ptr<TModuls>> FItems;
};

class TNetDataFieldGraph : public TNetInterfaceList {
public:
    explicit TNetDataFieldGraph(TKindOfNet kind = knPetri);
    ~TNetDataFieldGraph() override;

    // Empties the modules, then the lines (every clearing of the lines, also
    // the one inside Assign, empties the modules too).
    void Clear() override;
    // Empties the lines only.
    void ClearInterfaceOnly() { TNetInterfaceList::Clear(); }

    TKindOfNet KindOfNet() const { return FKindOfNet; }
    void SetKindOfNet(TKindOfNet kind) { FKindOfNet = kind; }
    const TModulList& ModulList() const { return *FModulList; }
    // Appends a module written behind "[MODUL] number"; gives its index.
    int AddModul(std::unique_ptr<TModuls> modul, std::int32_t number) {
        FModulNumbers.push_back(number);
        return FModulList->Add(std::move(modul));
    }
    // The numbers written behind the "[MODUL]" lines, one per module read.
    const std::vector<std::int32_t>& ModulNumbers() const { return FModulNumbers; }

    // --- Reading and writing -------------------------------------------------
    // The complete reading step of a stored script for the model's net kind,
    // with build handler calls and status lines; false when no model was built.
    bool ReadDataFieldGraph(TGraphFlags flag);
    // Builds the modules from the lines (knPetri or knPRAP).
    bool ReadInterface(TKindOfNet kind);
    // Rewrites the lines from the modules in the layout of the model's own
    // net kind (the argument is not consulted); false for knNotSpecified.
    bool WriteInterface(TKindOfNet kind);
    bool WriteDataFieldGraph() { return WriteInterface(FKindOfNet); }
    // PRAP models and gntInitialOperation only: the header of module m takes
    // the field's ID, NAME and TYPE.
    bool SetOperationAdjective(int m, int ignored, TGraphicNodeType nodeType,
                               const TInterField& field);
    // PRAP models only (else graph is untouched): graph is emptied, then gets
    // a copy of the entry part of every operation of module m in list order.
    void ExportModul2PrapGraph(int m, TPrapSrcOpDict& graph);
    // Computes the classes of module 0 afresh and reports where the stored
    // classes of module m differ; true when any were computed.
    bool ShowEquivalenceRelations(int m);

    // --- Queries (m: module index; 0, -1 or null for a missing module) -------
    int GetNrofModuls() const { return FModulList->Count(); }
    TModuls* GetobjModulByIndx(int m) const { return FModulList->GetModuls(m); }
    int GetNrofSteps(int m) const;
    int GetNumberofSteps(int m) const { return GetNrofSteps(m); }
    int GetNrofTransition(int m) const;
    TTransition* GetobjTransitionByIndx(int m, int i) const;
    TNetOperation* GetobjOperationByIndx(int m, int i) const;
    TNetOperation* GetobjOperationByIndex(int m, int i) const { return GetobjOperationByIndx(m, i); }
    TNetOperation* GetobjOperationByID(int m, std::int32_t id) const;
    // Index of the operation with that operation number, -1.
    int GetobjOperationIndx(int m, std::int32_t number) const;
    // Petri: pre places of transition i; PRAP: destinations of operation i.
    int GetNrofPrePlaces(int m, int i) const;
    // Petri: as GetNrofPrePlaces; PRAP: destinations of the operation with field ID i.
    int GetNrofPrePlacesByID(int m, std::int32_t i) const;
    // Petri: post places of transition i; PRAP: 0.
    int GetNrofPostPlaces(int m, int i) const;
    int GetNrofPostPlacesByID(int m, std::int32_t i) const { return GetNrofPostPlaces(m, i); }
    // Petri: gntModul the module, gntTransition transition i, gntPrePlace /
    // gntPostPlace place k (list index) of transition i, gntStep step k; all
    // null when transition i does not exist. PRAP: gntOperation the field of
    // operation i, gntCondition condition k, gntInitialOperation the module's
    // header after setting its TYPE to ft_Initial_Operation. Else null.
    TInterField* GeTInterField(int m, int i, TGraphicNodeType nodeType, int k);
    // Step or condition k for gntStep, else null.
    TInterField* GeTInterField(int m, TGraphicNodeType nodeType, int k) const;
    // The first step or condition of TYPE ft_start, null.
    TInterField* GetStartPlaceID(int m) const;
    TInterField* GeTInterFieldFromSteps(int m, std::int32_t id) const;
    // Petri: the transition with that field ID; PRAP: the field of the
    // operation with that operation number.
    TInterField* GeTInterFieldFromTransition(int m, std::int32_t id) const;
    // PRAP models only: highest operation (gntOperation) or condition
    // (gntCondition) ID; -1 otherwise.
    std::int32_t GetMaxAncestorID(int m, TGraphicNodeType nodeType) const;
    TPathList* GetobjStability(int m, int i) const;
    std::int32_t FirstOpInFirstStabiltyPath(int m, int i) const;
    TOpVarList* GetExecutablesByOpID(int m, std::int32_t id) const;
    // PRAP models only, operation by field ID. gntOccupancy: its executed
    // variables; gntStabilityPath: its stability paths; gntTransitionPath: the
    // transition paths of its destination at index d (d becomes that
    // destination's number); gntEqual: the module's first equivalence class.
    // These belong to the model. gntAllConditions / gntFirstCondition: a new
    // list (handed over in Owned, List points at it). Other kinds: nothing.
    struct TRawData {
        const TIntegerList* List = nullptr;
        const TPathList* Paths = nullptr;
        std::unique_ptr<TIntegerList> Owned;
    };
    TRawData GetRawDataList(int m, std::int32_t id, TGraphicNodeType kind, std::int32_t& d) const;
    std::unique_ptr<TIntegerList> GetAllOperationAsList(int m) const;
    std::unique_ptr<TIntListList> GetALLExecutablesAsList(int m) const;
    void ResetExecutableInOperations(int m, std::int32_t varID);

    // --- PRAP net analysis ---------------------------------------------------
    // Appends the equivalence classes of module m to classes (not cleared).
    // They are computed once per change of what they depend on and reused
    // while the module stays as it is (reading, the cycle checks).
    void GetEquivalencerelations(int m, TIntListList& classes) const;
    // Pairwise test of operations i and j (numbers); on success both are
    // recorded in classified and the class grows.
    bool ComparePath(int m, std::int32_t i, std::int32_t j, const TPathList* Si,
                     const TPathList* Sj, TIntegerList& cls, TIntegerList& classified) const;
    // Every path of S is covered by a path of T of the same length.
    static bool EqualPathLists(const TPathList* T, const TPathList* S);
    // Appends the destination numbers of the operation at index to list and
    // gives its number; -1 without an operation.
    std::int32_t foundElementeKey(int m, int index, TIntegerList& list) const;
    TPathList* foundStability(int m, int index) const;
    // Transition paths of operation id towards operation d, null when missing.
    TPathList* foundDestinations(int m, std::int32_t id, std::int32_t d) const;
    // The cycle check; the outcome is flag (flError, flWarning or flInfo; flClear
    // for a missing module) and the status lines. Gives 0.
    int GetCycles(int m, TGraphFlags& flag);
    // Longest path over the selected operations (one byte per operation in
    // list order, 1 = selected; missing bytes count as not selected).
    int GetMaxPath(TKindOfNet kind, const std::vector<std::uint8_t>& selected, int m);
    // The same for the operations at the positions given (ascending), so
    // that a layer costs its own operations only.
    int GetMaxPath(TKindOfNet kind, const std::vector<int>& positions, int m);
    // Operation ID itself and its destinations whose paths hold every value
    // of conditions (a new list).
    std::unique_ptr<TIntegerList> AllTargets(int m, std::int32_t id,
                                             const TIntegerList& conditions) const;
    // The process-variable destination test of the editor panel.
    bool foundDestinationProcVar(std::int32_t a, std::int32_t b, const TIntegerList& conditions,
                                 const TNetTransitionRef& t1, const TNetTransitionRef& t2,
                                 const TNetTransitionRef& t3) const;
    // Work (paths steps and positions classified) after which the cycle check
    // stops with a "[WARNING] " line and at least a warning verdict.
    static constexpr std::int64_t CycleCheckNodeLimit = 200000;

    // --- Handlers --------------------------------------------------------------
    // Called with flClear before reading and with the caller's flag after.
    TBuildEvent OnBuild;
    // Called with each module's header ID while a Petri net is read.
    TStatusInformation OnModulNotification;
    TNetGetBaseIDName OnGetBaseIDName;

private:
    bool ReadPrap();
    // One path line; null (with an "[ERROR] " line) when it holds no valid path.
    std::unique_ptr<TPath> ReadPath(const std::string& text, int m, std::int32_t opNr);
    bool ReadPetri();
    void WritePrap(TStringList& lines);
    void WritePetri(TStringList& lines);
    void DoBuild(TGraphFlags flag);
    std::vector<TIntegerList> ComputeEquivalenceClasses(int m) const;
    static std::vector<std::int32_t> ClassInputs(const TModuls& modul);

    TKindOfNet FKindOfNet;
    std::unique_ptr<TModulList> FModulList;
    std::vector<std::int32_t> FModulNumbers;
    // The equivalence classes last computed per module index, with the
    // inputs (ClassInputs) they were computed from.
    struct TClassCache {
        bool Valid = false;
        std::vector<std::int32_t> Inputs;
        std::vector<TIntegerList> Classes;
    };
    mutable std::unordered_map<int, TClassCache> FClassCache;
};

}  // namespace zelk
