#pragma once
// TGraphicReferencList: the nodes before or after a node, as references
// (never owned), up to a limit. A PRAP condition leads to at most two nodes,
// a PRAP operation to one.
//
// A list that belongs to a node notes each reference on the node referred
// to, so that a node being freed is taken out of every list holding it.

#include <cstdint>
#include <limits>
#include <vector>

namespace zelk {

class TNetObject;

class TGraphicReferencList {
public:
    // The list of owner (none for a list of its own).
    explicit TGraphicReferencList(TNetObject* owner = nullptr) : FOwner(owner) {}
    ~TGraphicReferencList() { Clear(); }
    TGraphicReferencList(const TGraphicReferencList&) = delete;
    TGraphicReferencList& operator=(const TGraphicReferencList&) = delete;

    std::int32_t GetLimit() const { return FLimit; }
    void SetLimit(std::int32_t limit) { FLimit = limit; }

    int Count() const { return static_cast<int>(FItems.size()); }
    // Appends the node while the list is below its limit. No node shows
    // "Failure, to many Connections ...", a full list "Limit of List reached!
    // (<name>)"; either way the list stays as it is.
    void Add(TNetObject* node);
    // The node, null outside 0..Count-1.
    TNetObject* GetItem(int index) const;
    bool has(const TNetObject* node) const;
    // Replaces the reference at index (nothing is freed); an index outside
    // the list raises EListError "<index> is not within the valid range of
    // 0..<Count-1>".
    void PutItem(int index, TNetObject* node);
    int IndexOf(const TNetObject* node) const;
    // Removes the first reference to the node; gives its index, -1 if none.
    int Remove(const TNetObject* node);
    // Removes every reference to the node.
    void RemoveAll(const TNetObject* node);
    void Clear();

private:
    void Refer(TNetObject* node);
    void Unrefer(TNetObject* node);

    TNetObject* FOwner;
    std::vector<TNetObject*> FItems;
    std::int32_t FLimit = std::numeric_limits<std::int32_t>::max();
};

}  // namespace zelk
