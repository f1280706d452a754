/*
 * Lets Qt's item views read and edit a project data set without holding rows of its own. Reads go
 * straight to the data set, edits move its cursor and go through its Edit, Post and Cancel. Row
 * changes are announced through the IDataSetView overrides, not by the editing methods here.
 * Exceptions end in ReportEditError and a false result.
 */
#include "projectdb/qt/project_table_model.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"

#include <QString>

#include <algorithm>
#include <memory>

namespace zelk {

TProjectTableModel::TProjectTableModel(TProjectDataSet& dataSet) : FDataSet(dataSet) {
    setObjectName(QString::fromLatin1(dataSet.Name().c_str()));
}

void TProjectTableModel::RowChanged(int row, int firstColumn, int lastColumn) {
    emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

int TProjectTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0; a closed data set shows as empty.
    return parent.isValid() || !FDataSet.Active() ? 0 : FDataSet.RecordCount();
}

int TProjectTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !FDataSet.Active() ? 0 : FDataSet.FieldCount();
}

QVariant TProjectTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FDataSet.RecordCount() ||
        index.column() >= FDataSet.FieldCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TFieldValue& value = FDataSet.ShownValue(index.row(), index.column());
    if (!value)
        return {};
    std::string text = *value;
    // The handlers are looked up by the field name in upper case, so they must be registered that
    // way.
    const auto handler = FDataSet.OnGetText.find(UpperCase(FDataSet.FieldName(index.column())));
    // Only the display text goes through the handler; an editor gets the stored text, so the
    // formatted one is not written back.
    if (role == Qt::DisplayRole && handler != FDataSet.OnGetText.end() && handler->second)
        text = handler->second(text);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant TProjectTableModel::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= FDataSet.FieldCount())
        return {};
    return QString::fromLatin1(FDataSet.FieldName(section).c_str());
}

Qt::ItemFlags TProjectTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (FDataSet.Writable(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool TProjectTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Read before Edit changes the state. From browsing, the edit is posted here; otherwise it
    // joins the pending row, which waits for submit.
    const bool postAtOnce = FDataSet.State() == dsBrowse;
    const QString text = value.toString();
    const std::string& column = FDataSet.FieldName(index.column());
    // Checked before the cursor moves, so a refused text leaves the data set untouched.
    if (const std::optional<std::string> refusal =
            TextFieldRefusal(text, FromLatin1(column), FDataSet.TextWidth(column))) {
        FDataSet.ReportEditError(EDatabaseError(*refusal));
        return false;
    }
    try {
        if (!FDataSet.MoveTo(index.row()))
            return false;
        FDataSet.Edit();
        FDataSet.SetFieldText(column, ToLatin1(text));
        if (postAtOnce)
            FDataSet.Post();
        return true;
    } catch (const Exception& error) {
        // Cancels only an edit begun here; a row already pending keeps its other values.
        if (postAtOnce)
            FDataSet.Cancel();
        FDataSet.ReportEditError(error);
        return false;
    }
}

bool TProjectTableModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count != 1 || !FDataSet.Active() || FDataSet.ReadOnly())
        return false;
    try {
        // No beginInsertRows here: BeginInsertRow announces the row, and a second announcement
        // would upset the views.
        FDataSet.InsertAt(row);
        return true;
    } catch (const Exception& error) {
        FDataSet.ReportEditError(error);
        return false;
    }
}

bool TProjectTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count < 1 || !FDataSet.Active() || FDataSet.ReadOnly())
        return false;
    try {
        for (int i = 0; i < count; ++i) {
            // The same row each time, since the rows below move up: row 3 with count 2 deletes the
            // old rows 3 and 4. Rows deleted before a failure stay deleted.
            if (!FDataSet.MoveTo(row))
                return false;
            FDataSet.Delete();
        }
        return true;
    } catch (const Exception& error) {
        FDataSet.ReportEditError(error);
        return false;
    }
}

bool TProjectTableModel::submit() {
    const TDataSetState state = FDataSet.State();
    // With nothing pending, or while a new row is still being set up, there is nothing to post and
    // that counts as success.
    if ((state != dsEdit && state != dsInsert) || FDataSet.SettingUpNewRow())
        return true;
    try {
        FDataSet.Post();
        return true;
    } catch (const Exception& error) {
        FDataSet.ReportEditError(error);
        return false;
    }
}

void TProjectTableModel::revert() { FDataSet.Cancel(); }

TProjectTableModel& TableModel(TProjectDataSet& dataSet) {
    // The cast gives null for a missing view and for one of another type; both lead to a new
    // model.
    if (auto* model = dynamic_cast<TProjectTableModel*>(dataSet.View()))
        return *model;
    auto model = std::make_unique<TProjectTableModel>(dataSet);
    // Taken before the move, which empties the pointer but leaves the model where it is.
    TProjectTableModel& made = *model;
    dataSet.SetView(std::move(model));
    return made;
}

TProjectDataSet* ShownDataSet(const QAbstractItemModel* model) {
    const auto* shown = dynamic_cast<const TProjectTableModel*>(model);
    return shown != nullptr ? &shown->DataSet() : nullptr;
}

}  // namespace zelk
