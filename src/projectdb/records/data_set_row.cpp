/*
 * Gives the records tolerant access to cells by column name. TDataSetRow passes its reads through
 * Cell, which hides whether the current or a shown row is meant; TDataSetColumn forwards to the
 * data set's own methods, with their checks and handlers.
 */
#include "projectdb/records/data_set_row.h"

#include "shared/format.h"

namespace zelk {

// Null means the column is not selected, while an empty optional means NULL. The pointer refers to
// the data set's own value, so use it before the data set changes.
const TFieldValue* TDataSetRow::Cell(const char* column) const {
    const int index = FDataSet.FieldIndex(column);
    if (index < 0)
        return nullptr;
    return FRow < 0 ? &FDataSet.CurrentValue(index) : &FDataSet.ShownValue(FRow, index);
}

std::string TDataSetRow::Text(const char* column) const {
    const TFieldValue* cell = Cell(column);
    return cell != nullptr && cell->has_value() ? **cell : std::string();
}

bool TDataSetRow::IsNull(const char* column) const {
    const TFieldValue* cell = Cell(column);
    return cell == nullptr || !cell->has_value();
}

// With def -1, the text " 42 " gives 42 and NULL gives -1. The result of the conversion decides,
// not what it may have left in value.
std::int32_t TDataSetRow::Int(const char* column, std::int32_t def) const {
    std::int32_t value = def;
    return TryStrToInt(Trim(Text(column)), value) ? value : def;
}

int TDataSetColumn::Index(const TProjectDataSet& dataSet) const {
    return dataSet.FieldIndex(FName);
}

int TDataSetColumn::Width(const TProjectDataSet& dataSet) const {
    return dataSet.TextWidth(FName);
}

std::string TDataSetColumn::Text(const TProjectDataSet& dataSet) const {
    return dataSet.FieldByName(FName);
}

std::string TDataSetColumn::ShownText(const TProjectDataSet& dataSet) const {
    return dataSet.FieldText(FName);
}

void TDataSetColumn::SetText(TProjectDataSet& dataSet, const std::string& text) const {
    dataSet.SetFieldText(FName, text);
}

void TDataSetColumn::SetValue(TProjectDataSet& dataSet, const std::string& value) const {
    dataSet.SetFieldValue(FName, value);
}

// Compares the names' text, not the pointers, so columns built from separate literals can be
// equal.
bool TDataSetColumn::operator==(const TDataSetColumn& other) const {
    return SameText(FName, other.FName);
}

bool HasKeyColumn(const TProjectDataSet& dataSet) { return dataSet.FieldIndex("SERIALNO") >= 0; }

std::int32_t CurrentKey(const TProjectDataSet& dataSet) {
    return TDataSetRow(dataSet).Int("SERIALNO");
}

bool LocateKey(TProjectDataSet& dataSet, std::int32_t key) {
    return dataSet.Locate("SERIALNO", IntToStr(key));
}

}  // namespace zelk
