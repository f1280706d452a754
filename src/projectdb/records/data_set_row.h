#pragma once
// Reads one row of an editable data set for the typed record of its table:
// the current row (the row being edited or inserted while it is) or a row of
// those shown. A column that the data set's select statement leaves out
// reads as NULL, so that one record serves every select of its table.
// Column names stay here and in the records' own sources.

#include "projectdb/project_data_set.h"

#include <cstdint>
#include <string>

namespace zelk {

class TDataSetRow {
public:
    // The current row; EDatabaseError when there is none.
    explicit TDataSetRow(const TProjectDataSet& dataSet) : FDataSet(dataSet) {}
    // The row at the place among the rows shown (as the data set's view reads them).
    TDataSetRow(const TProjectDataSet& dataSet, int row) : FDataSet(dataSet), FRow(row) {}

    // The text of the cell, empty for NULL or a column the data set lacks.
    std::string Text(const char* column) const;
    bool IsNull(const char* column) const;
    // The cell as a 32-bit integer; def for NULL, a column the data set
    // lacks or a text that is none.
    std::int32_t Int(const char* column, std::int32_t def = -1) const;

private:
    const TFieldValue* Cell(const char* column) const;

    const TProjectDataSet& FDataSet;
    int FRow = -1;
};

// A column of an editable data set as the records name it, for the windows
// that show or edit a column chosen at run time (a grid's columns, a
// picker's key and name, a data-aware edit); the records give one for each
// column such a window uses, so that the windows name no column.
class TDataSetColumn {
public:
    constexpr explicit TDataSetColumn(const char* name) : FName(name) {}

    // Its place in the data set's columns; -1 when the data set's select
    // leaves it out (or before it was opened).
    int Index(const TProjectDataSet& dataSet) const;
    // The most characters its texts take; 0 for a column of no text width.
    int Width(const TProjectDataSet& dataSet) const;
    // The current row's value, the empty text for NULL; EDatabaseError for a
    // column the data set lacks or when there is no current row.
    std::string Text(const TProjectDataSet& dataSet) const;
    // The current row's shown text (through its get-text handler).
    std::string ShownText(const TProjectDataSet& dataSet) const;
    // A text typed for the row being edited or inserted (through its
    // set-text handler when it has one, else through its validation).
    void SetText(TProjectDataSet& dataSet, const std::string& text) const;
    // A value for the row being edited or inserted, through the column's
    // validation; the empty text is NULL.
    void SetValue(TProjectDataSet& dataSet, const std::string& value) const;

    // The same column (the records name each once).
    bool operator==(const TDataSetColumn& other) const;

private:
    const char* FName;
};

// The data set selects the key column SERIALNO (false before it was opened).
bool HasKeyColumn(const TProjectDataSet& dataSet);
// The key of the current row; -1 for none.
std::int32_t CurrentKey(const TProjectDataSet& dataSet);
// Makes the row of the key current; false when no row has it.
bool LocateKey(TProjectDataSet& dataSet, std::int32_t key);

}  // namespace zelk
