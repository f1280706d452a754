#pragma once
// The rows of the access data set (Q_ACCESS, over the table ACCESS, or the
// accesses of a member with their variable) as a typed record, and the
// writers of the columns that callers set on the row being edited.

#include "projectdb/project_data_set.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk {

// An access row: its key, the texts as stored (callers trim or compare them
// as they are), and, where the data set selects the accesses of a member,
// the variable's key and function (-1 and empty otherwise).
struct TAccessRecord {
    std::int32_t Key = -1;
    std::string VarName;
    std::string DataTypeText;
    std::string Address;
    std::string Measurement;
    std::string Initial;
    std::string Kind;
    std::int32_t VariablesKey = -1;
    std::string Function;

    TDataType DataType() const { return Str2DataType(DataTypeText); }
};

// The current row (the row being edited or inserted while it is).
TAccessRecord ReadAccessRecord(const TProjectDataSet& access);
// The row at the place among the rows shown.
TAccessRecord ReadAccessRecord(const TProjectDataSet& access, int row);

// Writers of the row being edited or inserted, through the columns'
// validation; the empty text is NULL.
void SetAccessVarName(TProjectDataSet& access, const std::string& name);
void SetAccessDataType(TProjectDataSet& access, const std::string& dataType);
void SetAccessAddress(TProjectDataSet& access, const std::string& address);
void SetAccessMeasurement(TProjectDataSet& access, const std::string& measurement);
void SetAccessInitial(TProjectDataSet& access, const std::string& initial);
void SetAccessKind(TProjectDataSet& access, TAccessKind kind);
// The data set selects the access kind and the current row has none.
bool AccessKindUnset(const TProjectDataSet& access);

// Point the data set, closed, at the one row of its :SERIALNO parameter:
// with the table's written columns only (as the data set stands when nobody
// shows it), or with every column of the table.
void SelectOneAccessRow(TProjectDataSet& access);
void SelectAccessRowOfKey(TProjectDataSet& access);

}  // namespace zelk
