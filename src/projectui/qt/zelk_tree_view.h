#pragma once
// The project tree on screen: a QTreeView over a model of the plain
// project tree's nodes. The view owns the plain tree (TZelkProjectTree),
// which holds every operation the main window asks for; the view only hands
// it the user's selection, clicks and double clicks, and shows what it
// builds.
//
// Keyboard: the arrow keys move the selection, Space does what a click does
// (the node's configuration and resource become current), Return opens the
// member dialog as a double click does.

#include "projectui/tree/project_tree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <set>

namespace zelk {

// The nodes of a plain project tree as an item model of one column: the
// node's text, and as decoration its state image beside its kind's image.
// A node is dragged as its place in this tree; a drop on a node asks the
// plain tree's drag-over rule and moves the node there.
class TProjectTreeModel final : public QAbstractItemModel, private ITreeNodesObserver {
public:
    // The node's state and image indexes, for whoever draws them otherwise.
    enum TRole { StateIndexRole = Qt::UserRole + 1, ImageIndexRole };

    explicit TProjectTreeModel(TZelkProjectTree& tree, QObject* parent = nullptr);
    ~TProjectTreeModel() override;

    // The image lists the node indexes refer to; set by the host.
    void SetImages(const QList<QIcon>& images);
    void SetStateImages(const QList<QIcon>& images);

    QModelIndex IndexOf(const TTreeNode* node) const;
    TTreeNode* NodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The mime type of a dragged node.
    static const QString NodeMimeType;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    // The first node of the indexes, as this tree's node.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // The dragged node is the tree's selected one; the target is the node
    // dropped on (the node at the row of parent, or parent itself).
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    void BeginReset() override { beginResetModel(); }
    void EndReset() override { endResetModel(); }
    void BeginInsert(const TTreeNode* parent, int row) override;
    void EndInsert() override { endInsertRows(); }
    void BeginMove(const TTreeNode& node, const TTreeNode* newParent, int row) override;
    void EndMove() override;
    void NodeChanged(const TTreeNode& node) override;
    void NodesChanged() override;

    QIcon Decoration(const TTreeNode& node) const;
    // The tree a node was dragged from: this model's tree when the data
    // name its selected node, nullptr otherwise.
    const TZelkProjectTree* SourceOf(const QMimeData* data) const;
    TTreeNode* DropTarget(int row, const QModelIndex& parent) const;

    TZelkProjectTree& FTree;
    QList<QIcon> FImages;
    QList<QIcon> FStateImages;
    // The view follows a move row by row; false: it is reset instead.
    bool FMoving = false;
};

class TZelkTreeView final : public QTreeView {
public:
    explicit TZelkTreeView(QWidget* parent = nullptr);
    ~TZelkTreeView() override;

    TZelkProjectTree& Tree() { return FTree; }
    TProjectTreeModel& Model() { return FModel; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // A press arms or begins a drag (the plain tree's DoOnMouseDown).
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs a tree operation started by the user; its error is shown in a
    // message box (an operation abandoned on purpose shows nothing).
    void Guarded(const std::function<void()>& operation);
    void ShowSelected(TTreeNode* node);
    void RememberExpanded();
    void RestoreExpanded();

    TZelkProjectTree FTree;
    TProjectTreeModel FModel;
    // The member keys of the expanded nodes, kept over a rebuild.
    std::set<std::int32_t> FExpanded;
    bool FSyncing = false;
    // The last press may begin a drag.
    bool FDragMayStart = false;
};

}  // namespace zelk
