/*
 * Turns access rows into TAccessRecord and writes single columns back. Both readers share
 * ReadAccess and differ just in the row they hand it; the writers change the row being edited and
 * leave Edit and Post to the caller.
 */
#include "projectdb/records/access_record.h"

#include "projectdb/records/data_set_row.h"

namespace zelk {

namespace {

// Serves selects with different columns: one that leaves out VARIABLESID or VARFUNCTION yields -1
// or the empty text, the same as NULL.
TAccessRecord ReadAccess(const TDataSetRow& row) {
    TAccessRecord record;
    record.Key = row.Int("SERIALNO");
    record.VarName = row.Text("VARNAME");
    record.DataTypeText = row.Text("VARDATATYPE");
    record.Address = row.Text("VARADDRESS");
    record.Measurement = row.Text("MEASUREMENT");
    record.Initial = row.Text("ACCESSINITIAL");
    record.Kind = row.Text("ACCESSKIND");
    record.VariablesKey = row.Int("VARIABLESID");
    record.Function = row.Text("VARFUNCTION");
    return record;
}

}  // namespace

TAccessRecord ReadAccessRecord(const TProjectDataSet& access) {
    return ReadAccess(TDataSetRow(access));
}

// The row counts from 0; a negative one would make TDataSetRow read the current row instead.
TAccessRecord ReadAccessRecord(const TProjectDataSet& access, int row) {
    return ReadAccess(TDataSetRow(access, row));
}

void SetAccessVarName(TProjectDataSet& access, const std::string& name) {
    access.SetFieldValue("VARNAME", name);
}

void SetAccessDataType(TProjectDataSet& access, const std::string& dataType) {
    access.SetFieldValue("VARDATATYPE", dataType);
}

void SetAccessAddress(TProjectDataSet& access, const std::string& address) {
    access.SetFieldValue("VARADDRESS", address);
}

void SetAccessMeasurement(TProjectDataSet& access, const std::string& measurement) {
    access.SetFieldValue("MEASUREMENT", measurement);
}

void SetAccessInitial(TProjectDataSet& access, const std::string& initial) {
    access.SetFieldValue("ACCESSINITIAL", initial);
}

void SetAccessKind(TProjectDataSet& access, TAccessKind kind) {
    access.SetFieldValue("ACCESSKIND", std::string(strAccessKind[kind]));
}

// The column test is needed because Text gives the empty string for a column that is not selected
// too, which would otherwise count as an unset kind.
bool AccessKindUnset(const TProjectDataSet& access) {
    return access.FieldIndex("ACCESSKIND") >= 0 && TDataSetRow(access).Text("ACCESSKIND").empty();
}

}  // namespace zelk
