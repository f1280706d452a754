#pragma once
// TPrap: an analysed PRAP net completed with its state and operation
// variables. It keeps its own copies of the PRAP graph and the equivalence
// relation of mutually exclusive operations and turns every class into one
// state and every operation outside the classes into a state of its own.
// The language writer creates the variables of the states through two
// callbacks; the keys it returns are written into the copied source
// operations, where the automaton reads them.
//
// A class state is formed by a class that was handed over, an added state
// by an operation that lies in no class. A state with more than one
// operation is a multi-operation state ("Mfz"), every other state a
// single-operation state ("Efz").

#include "shared/controller/prap_graph.h"
#include "shared/dictionary.h"
#include "shared/integer_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelk {

// Creates the variable of a state or operation in the member's variable
// list and gives its key. aOpNr is -1 for the status variable of a class
// state.
using TCreateStatusVarKey = std::function<std::int32_t(
    std::int32_t aStausNr, std::int32_t aOpNr, const std::string& aMemberName,
    const std::string& aComment)>;
using TCreateOpVarKey = std::function<std::int32_t(
    std::int32_t aStausNr, std::int32_t aOpNr, const std::string& aMemberName,
    const std::string& aComment)>;

// One state of the completed net.
class TStatusOpEntry {
public:
    explicit TStatusOpEntry(std::int32_t statusNr);
    TStatusOpEntry(const TStatusOpEntry&) = delete;
    TStatusOpEntry& operator=(const TStatusOpEntry&) = delete;

    // Appends the operation and its key (OpNrs and VarKeys stay parallel).
    void Add(std::int32_t opNr, std::int32_t key);

    // Operation numbers of the state.
    std::unique_ptr<TIntegerList> OpNrs;
    // Parallel to OpNrs: the operation variable keys of a class state, the
    // status variable key of an added state.
    std::unique_ptr<TIntegerList> VarKeys;
    std::int32_t StatusNr;
};

// The states of the completed net keyed by status number.
class TStatusOpDict : public TDictionary<TStatusOpEntry> {
public:
    std::int32_t GetKeyOfEntry(const TStatusOpEntry& entry) const override {
        return entry.StatusNr;
    }
    TStatusOpEntry* GetStatusOpEntry(int index) const { return Items(index); }
};

// Flag data of the initial state.
class TMerkerEntry {
public:
    TMerkerEntry(std::int32_t statusNr, std::int32_t statusVarKey, bool isMultiOp,
                 std::int32_t opVarKey, std::int32_t opNr)
        : StatusNr(statusNr), StatusVarKey(statusVarKey), OpNr(opNr), OpVarKey(opVarKey),
          IsMultiOp(isMultiOp) {}
    TMerkerEntry(const TMerkerEntry& entry) = default;
    TMerkerEntry& operator=(const TMerkerEntry&) = default;

    std::int32_t GetOpVarKey() const { return OpVarKey; }

    std::int32_t StatusNr;
    std::int32_t StatusVarKey;
    std::int32_t OpNr;
    std::int32_t OpVarKey;
    bool IsMultiOp;
};

class TPrap {
public:
    // Empty graph and relation, InitialOpNr -1.
    TPrap();
    // Deep copies of the graph and the relation; the caller keeps its own.
    TPrap(const TPrapSrcOpDict& graph, const TEquivalenceRelation& relation,
          std::int32_t initialOpNr);
    TPrap(const TPrap&) = delete;
    TPrap& operator=(const TPrap&) = delete;

    // Numbers the states and lets the callbacks create their variables:
    // first the status variable of each class followed by the operation
    // variables of its operations in class order, then one status variable
    // per added state in the list order of the graph. The flag is not used.
    //
    // Before any callback is called the classes are checked: an operation in
    // two classes (or twice in one) raises Exception, an operation missing
    // from the graph raises EListError. An exception of a callback
    // propagates; what was done before it stays.
    void Komplettieren(const TCreateStatusVarKey& createStatusVarKey,
                       const TCreateOpVarKey& createOpVarKey, bool flag = false);

    // Build the name and comment of the variable and give the callback's key.
    std::int32_t DoCreateStatusVarKey(std::int32_t statusNr, std::int32_t opNr,
                                      bool isClassState,
                                      const TCreateStatusVarKey& createStatusVarKey);
    std::int32_t DoCreateOpVarKey(std::int32_t statusNr, std::int32_t opNr, bool isClassState,
                                  const TCreateOpVarKey& createOpVarKey);

    // One class: PrapOneMultipleState; some class of several operations:
    // PrapMixedStates; otherwise PrapNoMultipleStates.
    TPrapKind GetPrapKind() const;

    // For each operation number in order, the count of its OpVarList. A
    // number that names no operation raises EListError.
    std::unique_ptr<TIntegerList> OpVarListQueryCount(const TIntegerList& opNrs) const;

    std::int32_t InitialOpNr = -1;
    std::unique_ptr<TPrapSrcOpDict> SrcOpDict;
    std::unique_ptr<TEquivalenceRelation> EquivalenceRelation;
    std::unique_ptr<TStatusOpDict> StatusOpDict;

private:
    // The source operation with the number; EListError when there is none.
    TPrapSrcOpEntry& SrcOp(std::int32_t opNr) const;
    void CheckClasses() const;
};

}  // namespace zelk
