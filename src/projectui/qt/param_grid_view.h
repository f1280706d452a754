#pragma once
// The parameter grid cbParams1 on screen: a table model over TParamGrid
// (the grid's header row is the view's header, its data rows from 1 on are
// the view's rows from 0 on) and a delegate that paints the "none" rows of
// instances and calls red.

#include "projectui/member/param_grid.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace zelk {

class TParamGridModel final : public QAbstractTableModel {
public:
    explicit TParamGridModel(const TParamGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Shows the grid again when it changed since the last time.
    void Refresh();
    // The grid row of a view row and back.
    static int GridRow(int viewRow) { return viewRow + 1; }
    static int ViewRow(int gridRow) { return gridRow - 1; }

private:
    const TParamGrid& FGrid;
    unsigned FRevision = ~0u;
};

class TParamGridDelegate final : public QStyledItemDelegate {
public:
    explicit TParamGridDelegate(const TParamGrid& grid, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const TParamGrid& FGrid;
};

}  // namespace zelk
