#pragma once
// The nodes of a tree as the project tree keeps them, without any window:
// a text, an image, a selected image and a state image per node, the node's
// data, and the nodes in tree order (depth first), so that a node is found
// by its absolute index and the node after it is known. A window shows them
// through an observer that is told of every change.

#include "projectui/tree/member_ship.h"
#include "shared/enum_set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace zelk {

class TTreeNode;
class TTreeNodes;

// Where a moved node goes relative to its target: as the target's last or
// first sibling, as its last or first child, or as the sibling before it.
enum TNodeAttachMode : std::uint8_t { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

// Where a point lies relative to the node under it.
enum THitTest : std::uint8_t {
    htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel,
    htOnRight, htOnStateIcon, htToLeft, htToRight
};
using THitTests = EnumSet<THitTest>;

// What a window showing the nodes must hear of. A reset bracket encloses a
// clear and the nodes added after it; an update bracket encloses image
// changes of many nodes, told once at its end.
class ITreeNodesObserver {
public:
    virtual ~ITreeNodesObserver() = default;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
    // A node is added outside a reset bracket: row is its place among the
    // children of parent (nullptr: among the top-level nodes).
    virtual void BeginInsert(const TTreeNode* parent, int row) = 0;
    virtual void EndInsert() = 0;
    // A node moves with its subtree (outside a reset bracket): row is its
    // place among the children of newParent once it has moved.
    virtual void BeginMove(const TTreeNode& node, const TTreeNode* newParent, int row) = 0;
    virtual void EndMove() = 0;
    // The text or an image of one node changed (outside an update bracket).
    virtual void NodeChanged(const TTreeNode& node) = 0;
    // Images of any nodes changed (the end of an update bracket).
    virtual void NodesChanged() = 0;
};

class TTreeNode {
public:
    // An image index of -1 shows no image.
    static constexpr std::int32_t NoImage = -1;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    std::int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(std::int32_t index);
    std::int32_t SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(std::int32_t index);
    std::int32_t StateIndex() const { return FStateIndex; }
    void SetStateIndex(std::int32_t index);

    // The node's data; nullptr when it has none.
    TMemberShip* Data() const { return FData.get(); }

    TTreeNode* Parent() const { return FParent; }
    const std::vector<TTreeNode*>& Children() const { return FChildren; }
    bool HasChildren() const { return !FChildren.empty(); }
    // Place among its siblings, from 0.
    int Index() const { return FIndex; }
    // 0 for a top-level node, one more per generation.
    int Level() const { return FLevel; }
    // Place in tree order, from 0.
    int AbsoluteIndex() const { return FAbsoluteIndex; }
    // The sibling before it; nullptr for a first child.
    TTreeNode* GetPrevSibling() const;
    // The sibling after it; nullptr for a last child.
    TTreeNode* GetNextSibling() const;
    // The node lies below ancestor (not: is it).
    bool HasAsParent(const TTreeNode* ancestor) const;

private:
    friend class TTreeNodes;
    TTreeNode(TTreeNodes& owner, TTreeNode* parent, std::string text,
              std::unique_ptr<TMemberShip> data);
    // Sets the field and tells the owner when the value changes.
    template <class T>
    void Change(T& field, const T& value);

    TTreeNodes& FOwner;
    TTreeNode* FParent;
    std::vector<TTreeNode*> FChildren;
    std::string FText;
    std::unique_ptr<TMemberShip> FData;
    std::int32_t FImageIndex = NoImage;
    std::int32_t FSelectedIndex = NoImage;
    std::int32_t FStateIndex = NoImage;
    int FIndex = 0;
    int FLevel = 0;
    int FAbsoluteIndex = 0;
};

// Owns the nodes (and with them their data) in tree order.
class TTreeNodes {
public:
    TTreeNodes() = default;
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The node at the absolute index; nullptr outside the tree.
    TTreeNode* Item(int absoluteIndex) const;
    const std::vector<TTreeNode*>& TopLevel() const { return FTopLevel; }

    // Adds a node as the last child of parent (nullptr: as the last
    // top-level node).
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text,
                        std::unique_ptr<TMemberShip> data);
    // Frees every node with its data.
    void Clear();
    // Moves the node with its subtree relative to the target. Nothing
    // happens (false) for a missing node or target, or when the node would
    // come to lie below itself.
    bool MoveTo(TTreeNode* node, TTreeNode* target, TNodeAttachMode mode);

    // Brackets in which node changes are told once at the end; they nest.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void BeginReset();
    void EndReset();

    void SetObserver(ITreeNodesObserver* observer) { FObserver = observer; }

    // The nodes whose state index is not 0 (a new node has none, -1).
    const std::unordered_set<TTreeNode*>& StatedNodes() const { return FStated; }
    // Counts every change of the tree's shape (nodes added, cleared, moved).
    std::uint64_t ShapeRevision() const { return FShapeRevision; }

private:
    friend class TTreeNode;
    void Changed(const TTreeNode& node);
    std::vector<TTreeNode*>& SiblingsOf(const TTreeNode* parent);
    // Numbers the places of every node again after a move.
    void Renumber();

    std::vector<std::unique_ptr<TTreeNode>> FItems;
    std::vector<TTreeNode*> FTopLevel;
    std::unordered_set<TTreeNode*> FStated;
    std::uint64_t FShapeRevision = 0;
    ITreeNodesObserver* FObserver = nullptr;
    int FUpdateCount = 0;
    int FResetCount = 0;
    bool FChangedInUpdate = false;
};

// Closes an update bracket on every way out of a scope.
class TTreeNodesUpdate {
public:
    explicit TTreeNodesUpdate(TTreeNodes& nodes) : FNodes(nodes) { FNodes.BeginUpdate(); }
    ~TTreeNodesUpdate() { FNodes.EndUpdate(); }
    TTreeNodesUpdate(const TTreeNodesUpdate&) = delete;
    TTreeNodesUpdate& operator=(const TTreeNodesUpdate&) = delete;

private:
    TTreeNodes& FNodes;
};

}  // namespace zelk
