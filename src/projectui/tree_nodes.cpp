/*
 * Keeps a tree of nodes in one flat, tree-ordered list that owns them, beside plain pointer lists
 * of children and top-level nodes. A node passes its edits to its owner, which tells the observer
 * at once or, during an update, once at the end. Insertions and clearing are bracketed by begin
 * and end calls, and a running reset holds back the other notices.
 */
#include "projectui/tree_nodes.h"

namespace zelk {

// --- TTreeNode -----------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes& owner, TTreeNode* parent, std::string text,
                     std::unique_ptr<TMemberShip> data)
    : FOwner(owner), FParent(parent), FText(std::move(text)), FData(std::move(data)) {}

template <class T>
void TTreeNode::Change(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    FOwner.Changed(*this);
}

void TTreeNode::SetText(const std::string& text) { Change(FText, text); }
void TTreeNode::SetImageIndex(std::int32_t index) { Change(FImageIndex, index); }
void TTreeNode::SetSelectedIndex(std::int32_t index) { Change(FSelectedIndex, index); }
void TTreeNode::SetStateIndex(std::int32_t index) { Change(FStateIndex, index); }

// FIndex counts within the siblings, not the whole tree; a node without a parent finds them in
// FTopLevel.
TTreeNode* TTreeNode::GetPrevSibling() const {
    if (FIndex == 0)
        return nullptr;
    const std::vector<TTreeNode*>& siblings = FParent ? FParent->FChildren : FOwner.FTopLevel;
    return siblings[static_cast<std::size_t>(FIndex - 1)];
}

// --- TTreeNodes ----------------------------------------------------------------------

TTreeNode* TTreeNodes::Item(int absoluteIndex) const {
    if (absoluteIndex < 0 || absoluteIndex >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(absoluteIndex)].get();
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text,
                                std::unique_ptr<TMemberShip> data) {
    // In tree order the new node follows the last descendant of its parent.
    std::size_t position = FItems.size();
    // With A (0), its child B (1) and top-level C (2), a new child of A lands at position 2 and C
    // moves to 3.
    if (parent) {
        const TTreeNode* last = parent;
        while (last->HasChildren())
            last = last->FChildren.back();
        position = static_cast<std::size_t>(last->FAbsoluteIndex) + 1;
    }
    std::vector<TTreeNode*>& siblings = parent ? parent->FChildren : FTopLevel;
    // Decided once, so that BeginInsert and EndInsert stay paired. BeginInsert must run while the
    // siblings still lack the new node.
    const bool told = FObserver && FResetCount == 0;
    if (told)
        FObserver->BeginInsert(parent, static_cast<int>(siblings.size()));

    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(*this, parent, text, std::move(data)));
    TTreeNode* added = node.get();
    added->FIndex = static_cast<int>(siblings.size());
    added->FLevel = parent ? parent->FLevel + 1 : 0;
    siblings.push_back(added);
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
    for (std::size_t i = position; i < FItems.size(); ++i)
        FItems[i]->FAbsoluteIndex = static_cast<int>(i);

    if (told)
        FObserver->EndInsert();
    return added;
}

void TTreeNodes::Clear() {
    BeginReset();
    FTopLevel.clear();
    FItems.clear();
    EndReset();
}

// An unmatched call is ignored. Only the outermost end reports, and the flag is cleared even when
// a reset kept the notice back.
void TTreeNodes::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (FChangedInUpdate && FObserver && FResetCount == 0)
        FObserver->NodesChanged();
    FChangedInUpdate = false;
}

// Resets nest: only the step from 0 to 1 reaches the observer.
void TTreeNodes::BeginReset() {
    if (FResetCount++ == 0 && FObserver)
        FObserver->BeginReset();
}

void TTreeNodes::EndReset() {
    if (FResetCount == 0 || --FResetCount > 0)
        return;
    if (FObserver)
        FObserver->EndReset();
}

void TTreeNodes::Changed(const TTreeNode& node) {
    if (FUpdateCount > 0)
        FChangedInUpdate = true;
    else if (FObserver && FResetCount == 0)
        FObserver->NodeChanged(node);
}

}  // namespace zelk
