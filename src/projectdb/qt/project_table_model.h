#pragma once
// The table model of a project data set, which the grids show: one row per
// row of the data set that passes its filter, one column per field. It is the
// data set's view, owned by the data set and made on first use
// (TableModel). Texts cross as ISO-8859-1.
//
// An edit of a shown row is posted at once; a row being inserted takes the
// value and is posted by submit. A text outside ISO-8859-1 or longer than the
// column is refused through the data set's OnEditError, as is every failed
// edit (the model cannot raise).

#include "projectdb/project_data_set.h"

#include <QAbstractTableModel>

namespace zelk {

class TProjectTableModel final : public QAbstractTableModel, public IDataSetView {
public:
    explicit TProjectTableModel(TProjectDataSet& dataSet);

    TProjectDataSet& DataSet() const { return FDataSet; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // One new row (count 1) at the row.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool submit() override;
    void revert() override;

private:
    void BeginReset() override { beginResetModel(); }
    void EndReset() override { endResetModel(); }
    void BeginInsertRow(int row) override { beginInsertRows(QModelIndex(), row, row); }
    void EndInsertRow() override { endInsertRows(); }
    void BeginRemoveRow(int row) override { beginRemoveRows(QModelIndex(), row, row); }
    void EndRemoveRow() override { endRemoveRows(); }
    void RowChanged(int row, int firstColumn, int lastColumn) override;

    TProjectDataSet& FDataSet;
};

// The table model of the data set, made and attached as its view on first use.
TProjectTableModel& TableModel(TProjectDataSet& dataSet);
// The data set a model shows, nullptr for any other model.
TProjectDataSet* ShownDataSet(const QAbstractItemModel* model);

}  // namespace zelk
