/*
 * Puts a TParamGrid on screen without copying it: the model answers the view from the grid itself,
 * and the delegate asks the same grid how a row is to be painted. Both hold references, so the
 * grid must outlive them. The model learns of a change only through Refresh.
 */
#include "projectui/qt/param_grid_view.h"

#include <QPainter>

namespace zelk {

TParamGridModel::TParamGridModel(const TParamGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), FGrid(grid) {}

int TParamGridModel::rowCount(const QModelIndex& parent) const {
    // The header row is not counted: 5 grid rows give 4 view rows, and an empty grid gives 0
    // rather than -1.
    return parent.isValid() ? 0 : std::max(0, FGrid.RowCount() - 1);
}

int TParamGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FGrid.ColCount();
}

QVariant TParamGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return QString::fromLatin1(FGrid.Cell(index.column(), GridRow(index.row())));
}

QVariant TParamGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return QString::fromLatin1(FGrid.Cell(section, 0));
}

void TParamGridModel::Refresh() {
    // FRevision starts at the largest unsigned value, so the first call normally resets the view.
    if (FRevision == FGrid.Revision)
        return;
    FRevision = FGrid.Revision;
    beginResetModel();
    endResetModel();
}

TParamGridDelegate::TParamGridDelegate(const TParamGrid& grid, QObject* parent)
    : QStyledItemDelegate(parent), FGrid(grid) {}

void TParamGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (!FGrid.IsNoneRow(TParamGridModel::GridRow(index.row()))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // An unbound parameter: red, its text black when selected.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The painter is shared with the cells drawn next, so its pen is restored afterwards.
    painter->save();
    painter->fillRect(option.rect, Qt::red);
    painter->setPen(selected ? Qt::black : Qt::white);
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data().toString());
    painter->restore();
}

}  // namespace zelk
