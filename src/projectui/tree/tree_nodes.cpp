/*
 * Keeps the nodes in two forms that must agree: one vector that owns them in tree order, and a
 * list of plain pointers for each parent and for the top level. Each node also stores its row,
 * level and absolute index, which AddChild and MoveTo bring up to date after changing the shape.
 * Shape changes are announced to the observer before and after they happen, but not inside a reset
 * bracket, which covers them as a whole. Setters pass through Change to the owner, which tells the
 * observer at once or, inside an update bracket, notes the change for EndUpdate.
 */
#include "projectui/tree/tree_nodes.h"

#include <utility>

namespace zelk {

// --- TTreeNode -----------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes& owner, TTreeNode* parent, std::string text,
                     std::unique_ptr<TMemberShip> data)
    : FOwner(owner), FParent(parent), FText(std::move(text)), FData(std::move(data)) {}

template <class T>
void TTreeNode::Change(T& field, const T& value) {
    // Setting an equal value stays silent. Otherwise the field is written first, so that the
    // observer already reads the new value when it is told.
    if (field == value)
        return;
    field = value;
    FOwner.Changed(*this);
}

void TTreeNode::SetText(const std::string& text) { Change(FText, text); }
void TTreeNode::SetImageIndex(std::int32_t index) { Change(FImageIndex, index); }
void TTreeNode::SetSelectedIndex(std::int32_t index) { Change(FSelectedIndex, index); }
void TTreeNode::SetStateIndex(std::int32_t index) {
    if (index == FStateIndex)
        return;
    // FStated is adjusted before Change overwrites the old index it is compared with. Going from
    // -1 to 0 removes the node, 0 to 2 adds it, and 2 to 3 leaves the set alone.
    if (index == 0)
        FOwner.FStated.erase(this);
    else if (FStateIndex == 0)
        FOwner.FStated.insert(this);
    Change(FStateIndex, index);
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    // Without this check a first child would turn -1 into a huge unsigned index.
    if (FIndex == 0)
        return nullptr;
    const std::vector<TTreeNode*>& siblings = FParent ? FParent->FChildren : FOwner.FTopLevel;
    return siblings[static_cast<std::size_t>(FIndex - 1)];
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const std::vector<TTreeNode*>& siblings = FParent ? FParent->FChildren : FOwner.FTopLevel;
    const auto next = static_cast<std::size_t>(FIndex + 1);
    return next < siblings.size() ? siblings[next] : nullptr;
}

bool TTreeNode::HasAsParent(const TTreeNode* ancestor) const {
    if (!ancestor)
        return false;
    for (const TTreeNode* up = FParent; up; up = up->FParent)
        if (up == ancestor)
            return true;
    return false;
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
    // Following the last child downwards finds the end of the parent's subtree. If the parent is
    // at 2 and its last child at 5 has one child at 6, the new node goes to 7.
    if (parent) {
        const TTreeNode* last = parent;
        while (last->HasChildren())
            last = last->FChildren.back();
        position = static_cast<std::size_t>(last->FAbsoluteIndex) + 1;
    }
    std::vector<TTreeNode*>& siblings = parent ? parent->FChildren : FTopLevel;
    // The answer is taken once, so that BeginInsert and EndInsert are either both sent or both
    // left out.
    const bool told = FObserver && FResetCount == 0;
    if (told)
        FObserver->BeginInsert(parent, static_cast<int>(siblings.size()));

    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(*this, parent, text, std::move(data)));
    TTreeNode* added = node.get();
    ++FShapeRevision;
    // A new node starts with state index -1, which is not 0, so it belongs in the set from the
    // start.
    if (added->FStateIndex != 0)
        FStated.insert(added);
    added->FIndex = static_cast<int>(siblings.size());
    added->FLevel = parent ? parent->FLevel + 1 : 0;
    siblings.push_back(added);
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
    // Only the nodes from the insertion point on have shifted; those before it keep their numbers.
    for (std::size_t i = position; i < FItems.size(); ++i)
        FItems[i]->FAbsoluteIndex = static_cast<int>(i);

    if (told)
        FObserver->EndInsert();
    return added;
}

void TTreeNodes::Clear() {
    // Inside a caller's reset bracket this one only nests, and the observer hears nothing more.
    // The set and the top-level list hold plain pointers, so they are emptied before FItems frees
    // the nodes.
    BeginReset();
    ++FShapeRevision;
    FStated.clear();
    FTopLevel.clear();
    FItems.clear();
    EndReset();
}

std::vector<TTreeNode*>& TTreeNodes::SiblingsOf(const TTreeNode* parent) {
    return parent ? const_cast<TTreeNode*>(parent)->FChildren : FTopLevel;
}

bool TTreeNodes::MoveTo(TTreeNode* node, TTreeNode* target, TNodeAttachMode mode) {
    if (!node || !target)
        return false;
    const bool asChild = mode == naAddChild || mode == naAddChildFirst;
    TTreeNode* newParent = asChild ? target : target->FParent;
    // Either case would cut the subtree off from the top level and close it into a ring.
    if (newParent == node || (newParent && newParent->HasAsParent(node)))
        return false;
    // Inserting a node before itself counts as done, without raising the shape revision.
    if (mode == naInsert && target == node)
        return true;
    ++FShapeRevision;

    // The node's row among the new siblings once it has left its old place.
    const bool sameParent = newParent == node->FParent;
    // A node that stays under its parent is not counted, because it is taken out before it is put
    // back.
    const int siblings = static_cast<int>(SiblingsOf(newParent).size()) - (sameParent ? 1 : 0);
    int row = 0;
    switch (mode) {
    case naAdd:
    case naAddChild:
        row = siblings;
        break;
    case naAddFirst:
    case naAddChildFirst:
        row = 0;
        break;
    case naInsert:
        // Leaving an earlier place shifts the target up by one. With A, B, C, D, moving A before D
        // gives 3 - 1 = 2 and so B, C, A, D; moving D before B gives 1 without a correction.
        row = target->FIndex - (sameParent && node->FIndex < target->FIndex ? 1 : 0);
        break;
    }
    if (sameParent && row == node->FIndex)
        return true;

    const bool told = FObserver && FResetCount == 0;
    if (told)
        FObserver->BeginMove(*node, newParent, row);
    // Erasing comes before inserting, since row is counted without the node and both lists may be
    // the same one.
    std::vector<TTreeNode*>& from = SiblingsOf(node->FParent);
    from.erase(from.begin() + node->FIndex);
    std::vector<TTreeNode*>& to = SiblingsOf(newParent);
    to.insert(to.begin() + row, node);
    node->FParent = newParent;
    Renumber();
    if (told)
        FObserver->EndMove();
    return true;
}

void TTreeNodes::Renumber() {
    // Tree order again: every node taken out of its old place and put back
    // in a depth-first walk of the sibling lists.
    std::vector<std::unique_ptr<TTreeNode>> old = std::move(FItems);
    FItems.clear();
    FItems.reserve(old.size());
    std::vector<std::pair<TTreeNode*, int>> stack;
    // Siblings go onto the stack in reverse, so that the first one is taken off first.
    for (auto it = FTopLevel.rbegin(); it != FTopLevel.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        const auto [node, level] = stack.back();
        stack.pop_back();
        // The old absolute index still says where the node's owner lies in old, so it has to be
        // used before the next line overwrites it.
        std::unique_ptr<TTreeNode>& owned = old[static_cast<std::size_t>(node->FAbsoluteIndex)];
        node->FAbsoluteIndex = static_cast<int>(FItems.size());
        node->FLevel = level;
        FItems.push_back(std::move(owned));
        for (std::size_t i = 0; i < node->FChildren.size(); ++i)
            node->FChildren[i]->FIndex = static_cast<int>(i);
        for (auto it = node->FChildren.rbegin(); it != node->FChildren.rend(); ++it)
            stack.emplace_back(*it, level + 1);
    }
    // The walk numbers rows only for children of a node; the top level has no parent to do it.
    for (std::size_t i = 0; i < FTopLevel.size(); ++i)
        FTopLevel[i]->FIndex = static_cast<int>(i);
}

void TTreeNodes::EndUpdate() {
    // An unmatched call is ignored, and of nested brackets only the outermost reports.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (FChangedInUpdate && FObserver && FResetCount == 0)
        FObserver->NodesChanged();
    FChangedInUpdate = false;
}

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
    // The update bracket is asked first, so a change is noted even while a reset is open.
    if (FUpdateCount > 0)
        FChangedInUpdate = true;
    else if (FObserver && FResetCount == 0)
        FObserver->NodeChanged(node);
}

}  // namespace zelk
