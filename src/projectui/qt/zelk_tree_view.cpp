/*
 * Puts the plain project tree on screen and turns Qt's selection, click, key and drag events into
 * calls on that tree. The model holds no copy of the nodes: each valid index carries a node's
 * pointer, and the tree announces its changes through the observer calls, which become Qt's begin
 * and end notices. Selection travels both ways between view and tree, with FSyncing stopping the
 * echo. A drag carries a short text naming the tree's selected node, checked again at the drop.
 * When the model is reset, the view saves the open nodes by member key beforehand and reopens them
 * afterwards.
 */
#include "projectui/qt/zelk_tree_view.h"

#include "projectui/qt/data_controls.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/latin1_text.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <exception>

namespace zelk {

namespace {

constexpr int ImageSize = 16;

}  // namespace

// --- TProjectTreeModel ---------------------------------------------------------------

TProjectTreeModel::TProjectTreeModel(TZelkProjectTree& tree, QObject* parent)
    : QAbstractItemModel(parent), FTree(tree) {
    FTree.Items().SetObserver(this);
}

// Detaches from the nodes so that they do not notify a destroyed model. The tree must still exist
// here; TZelkTreeView sees to that by declaring FTree before FModel, as members are destroyed in
// reverse order.
TProjectTreeModel::~TProjectTreeModel() { FTree.Items().SetObserver(nullptr); }

void TProjectTreeModel::SetImages(const QList<QIcon>& images) {
    FImages = images;
    NodesChanged();
}

void TProjectTreeModel::SetStateImages(const QList<QIcon>& images) {
    FStateImages = images;
    NodesChanged();
}

// A null node gives the invalid index, which Qt reads as the invisible root, so parent() of a
// top-level node comes out right. The index holds the bare pointer and must not be used once the
// node is gone.
QModelIndex TProjectTreeModel::IndexOf(const TTreeNode* node) const {
    if (!node)
        return {};
    return createIndex(node->Index(), 0, const_cast<TTreeNode*>(node));
}

TTreeNode* TProjectTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const TTreeNode* parentNode = NodeOf(parent);
    // An invalid parent index stands for the invisible root, whose rows are the top-level nodes.
    const std::vector<TTreeNode*>& rows =
        parentNode ? parentNode->Children() : FTree.Items().TopLevel();
    if (row >= static_cast<int>(rows.size()))
        return {};
    return createIndex(row, 0, rows[static_cast<std::size_t>(row)]);
}

QModelIndex TProjectTreeModel::parent(const QModelIndex& child) const {
    const TTreeNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TProjectTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention for tree models only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const TTreeNode* node = NodeOf(parent);
    return static_cast<int>(node ? node->Children().size() : FTree.Items().TopLevel().size());
}

int TProjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TProjectTreeModel::data(const QModelIndex& index, int role) const {
    const TTreeNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return FromLatin1(node->Text());
    case Qt::DecorationRole: {
        const QIcon icon = Decoration(*node);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case StateIndexRole:
        return node->StateIndex();
    case ImageIndexRole:
        return node->ImageIndex();
    default:
        return {};
    }
}

QIcon TProjectTreeModel::Decoration(const TTreeNode& node) const {
    const auto icon = [](const QList<QIcon>& list, std::int32_t i) {
        // An index outside the list, such as -1, yields an empty icon instead of an invalid
        // access.
        return i >= 0 && i < list.size() ? list[i] : QIcon();
    };
    const QIcon image = icon(FImages, node.ImageIndex());
    // State index 0 counts as no state, so entry 0 of FStateImages is not drawn, whereas image
    // index 0 is an ordinary image.
    const QIcon state = node.StateIndex() > 0 ? icon(FStateImages, node.StateIndex()) : QIcon();
    if (state.isNull())
        return image;
    // With a state image the icon is 32 by 16: the state fills x 0 to 15 and the kind's image x 16
    // to 31. If the kind has no image, the right half stays transparent.
    QPixmap both(2 * ImageSize, ImageSize);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    state.paint(&painter, 0, 0, ImageSize, ImageSize);
    if (!image.isNull())
        image.paint(&painter, ImageSize, 0, ImageSize, ImageSize);
    return QIcon(both);
}

Qt::ItemFlags TProjectTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

const QString TProjectTreeModel::NodeMimeType = QStringLiteral("application/x-zelk-tree-node");

QStringList TProjectTreeModel::mimeTypes() const { return {NodeMimeType}; }

QMimeData* TProjectTreeModel::mimeData(const QModelIndexList& indexes) const {
    const TTreeNode* node = indexes.isEmpty() ? nullptr : NodeOf(indexes.front());
    if (!node)
        return nullptr;
    // The tree, the node's place and its member key: a drop checks that
    // they still name the tree's selected node.
    const std::int32_t key = node->Data() ? node->Data()->MemberKey : -1;
    auto* data = new QMimeData;
    // Three decimal numbers parted by spaces: a node at place 4 with member key 17 ends in "4 17",
    // and one without data ends in -1. SourceOf relies on this order and count.
    data->setData(NodeMimeType, QByteArray::number(reinterpret_cast<quintptr>(&FTree)) + ' ' +
                                    QByteArray::number(node->AbsoluteIndex()) + ' ' +
                                    QByteArray::number(key));
    return data;
}

const TZelkProjectTree* TProjectTreeModel::SourceOf(const QMimeData* data) const {
    if (!data || !data->hasFormat(NodeMimeType))
        return nullptr;
    const QList<QByteArray> parts = data->data(NodeMimeType).split(' ');
    // The address is compared as text and never turned back into a pointer, so data from another
    // tree is refused without touching memory.
    if (parts.size() != 3 || parts[0] != QByteArray::number(reinterpret_cast<quintptr>(&FTree)))
        return nullptr;
    bool placeRead = false, keyRead = false;
    const int place = parts[1].toInt(&placeRead);
    const int key = parts[2].toInt(&keyRead);
    const TTreeNode* selected = FTree.Selected();
    // DoOnDragDrop receives a tree and a target but no dragged node, so the drop is refused if the
    // selection no longer matches what was dragged.
    if (!placeRead || !keyRead || !selected || selected->AbsoluteIndex() != place)
        return nullptr;
    const std::int32_t selectedKey = selected->Data() ? selected->Data()->MemberKey : -1;
    return selectedKey == key ? &FTree : nullptr;
}

// Qt passes row -1 for a drop directly on parent; otherwise the node at that row is the target. A
// row past the last one, such as 3 under a parent with three children, gives nullptr.
TTreeNode* TProjectTreeModel::DropTarget(int row, const QModelIndex& parent) const {
    if (row < 0)
        return NodeOf(parent);
    return NodeOf(index(row, 0, parent));
}

bool TProjectTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                        int, const QModelIndex& parent) const {
    if (action != Qt::MoveAction)
        return false;
    const TZelkProjectTree* source = SourceOf(data);
    return source && FTree.DoOnDragOver(source, DropTarget(row, parent));
}

bool TProjectTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                     int column, const QModelIndex& parent) {
    // Applies the full check again, so SourceOf below finds the tree.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    return RunShowingErrors([&] { FTree.DoOnDragDrop(SourceOf(data), DropTarget(row, parent)); });
}

// Must run before the nodes are relinked, since the indexes are built from the old positions.
// Moving B to row 3 in A, B, C, D gives A, C, D, B; Qt wants destination 4, the gap after D in the
// old order. Moves upwards or to another parent pass row unchanged.
void TProjectTreeModel::BeginMove(const TTreeNode& node, const TTreeNode* newParent, int row) {
    // Qt counts the destination among the rows before the move.
    const int destination = newParent == node.Parent() && row > node.Index() ? row + 1 : row;
    FMoving = beginMoveRows(IndexOf(node.Parent()), node.Index(), node.Index(),
                            IndexOf(newParent), destination);
    // beginMoveRows refuses a move that changes nothing, such as a node to its own row. A reset is
    // begun instead, so that EndMove has an operation to close.
    if (!FMoving)
        beginResetModel();
}

// Closes whichever operation BeginMove opened; Qt needs the matching end call.
void TProjectTreeModel::EndMove() {
    if (FMoving)
        endMoveRows();
    else
        endResetModel();
    FMoving = false;
}

void TProjectTreeModel::BeginInsert(const TTreeNode* parent, int row) {
    beginInsertRows(IndexOf(parent), row, row);
}

void TProjectTreeModel::NodeChanged(const TTreeNode& node) {
    const QModelIndex index = IndexOf(&node);
    emit dataChanged(index, index);
}

// Qt requires both ends of a dataChanged range to share a parent, so one range cannot cover the
// whole tree. As no reset is involved, selection and open nodes survive a change of images.
void TProjectTreeModel::NodesChanged() {
    // One notice per row of siblings.
    const std::vector<TTreeNode*>& top = FTree.Items().TopLevel();
    if (!top.empty())
        emit dataChanged(IndexOf(top.front()), IndexOf(top.back()));
    for (int i = 0; i < FTree.Items().Count(); ++i) {
        const TTreeNode* node = FTree.Items().Item(i);
        if (node->HasChildren())
            emit dataChanged(IndexOf(node->Children().front()), IndexOf(node->Children().back()));
    }
}

// --- TZelkTreeView -------------------------------------------------------------------

TZelkTreeView::TZelkTreeView(QWidget* parent) : QTreeView(parent), FModel(FTree) {
    setObjectName(QStringLiteral("ZelkTree"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click opens the member dialog; it does not fold the node.
    setExpandsOnDoubleClick(false);
    setModel(&FModel);
    // Nodes are dragged onto nodes of this tree only.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    // In this mode Qt takes a drop as landing on a row and not between two rows.
    setDragDropOverwriteMode(true);
    setDefaultDropAction(Qt::MoveAction);
    FTree.OnFullExpand = [this] { expandAll(); };
    FTree.OnSelectionChanged = [this](TTreeNode* node) { ShowSelected(node); };
    // Runs before the reset, while the old indexes can still be asked whether they are expanded.
    connect(&FModel, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { RememberExpanded(); });
    // Connected after setModel on purpose: the view's own reset handler, connected there, runs
    // first and folds everything. In the other order the restored state would be lost.
    connect(&FModel, &QAbstractItemModel::modelReset, this, [this] { RestoreExpanded(); });
    // The clicked index is not passed on; the tree works with the selection that currentChanged
    // has handed it.
    connect(this, &QTreeView::clicked, this, [this] { Guarded([this] { FTree.DoOnClick(); }); });
    connect(this, &QTreeView::doubleClicked, this,
            [this] { Guarded([this] { FTree.DoOnDblClick(); }); });
}

TZelkTreeView::~TZelkTreeView() {
    // The callbacks capture this view, so they are dropped first. The model is detached while it
    // still exists, because members are destroyed before the QTreeView base.
    FTree.OnSelectionChanged = nullptr;
    FTree.OnFullExpand = nullptr;
    setModel(nullptr);
}

void TZelkTreeView::Guarded(const std::function<void()>& operation) { RunShowingErrors(operation); }

void TZelkTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    TTreeNode* node = FModel.NodeOf(current);
    // While ShowSelected runs, the tree itself is the source of the change and must not get it
    // back as a new selection.
    if (!FSyncing)
        FTree.SetSelected(node);
    if (node)
        Guarded([&] { FTree.DoOnGetSelectedIndex(node); });
}

void TZelkTreeView::mousePressEvent(QMouseEvent* event) {
    // Asked before the base handler, which may change the current node, so the tree judges the
    // press by the selection before it. A press on empty space passes nullptr.
    FDragMayStart = FTree.DoOnMouseDown(FModel.NodeOf(indexAt(event->position().toPoint())));
    QTreeView::mousePressEvent(event);
}

void TZelkTreeView::startDrag(Qt::DropActions supportedActions) {
    if (FDragMayStart)
        QTreeView::startDrag(supportedActions);
}

void TZelkTreeView::ShowSelected(TTreeNode* node) {
    // setCurrentIndex calls currentChanged before it returns, so the flag has to be up around it.
    FSyncing = true;
    const QModelIndex index = FModel.IndexOf(node);
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    FSyncing = false;
}

void TZelkTreeView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FTree.Selected())
            Guarded([this] { FTree.DoOnDblClick(); });
        // The key is consumed even when nothing is selected and does not reach QTreeView's own
        // handling.
        return;
    case Qt::Key_Space:
        if (FTree.Selected())
            Guarded([this] { FTree.DoOnClick(); });
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

// Keeps keys and not pointers or indexes, since a rebuild may replace the nodes. Nodes without
// data have no key and are left out.
void TZelkTreeView::RememberExpanded() {
    FExpanded.clear();
    for (int i = 0; i < FTree.Items().Count(); ++i) {
        const TTreeNode* node = FTree.Items().Item(i);
        if (node->Data() && isExpanded(FModel.IndexOf(node)))
            FExpanded.insert(node->Data()->MemberKey);
    }
}

// A node whose key was not open before, such as a newly added one, stays closed unless it is at
// the top level.
void TZelkTreeView::RestoreExpanded() {
    for (int i = 0; i < FTree.Items().Count(); ++i) {
        const TTreeNode* node = FTree.Items().Item(i);
        // The root is always open; so is every node that was open before.
        if (node->Data() && (node->Parent() == nullptr || FExpanded.contains(node->Data()->MemberKey)))
            expand(FModel.IndexOf(node));
    }
}

}  // namespace zelk
