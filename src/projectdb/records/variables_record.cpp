/*
 * Maps VARIABLES rows to records and back, and builds the statements that fetch them and the
 * ACCESS rows they point to. A record is read whole, while a change carries only the columns to
 * write, so untouched columns keep their values. The select functions leave the data set closed,
 * the open functions run it; in both, the statement is set before its parameters.
 */
#include "projectdb/records/variables_record.h"

#include "projectdb/records/data_set_row.h"
#include "shared/format.h"

#include <utility>
#include <vector>

namespace zelk {

namespace {

// Asks for NULL first, so that a missing key comes back as nullopt and callers need no reserved
// number for it.
std::optional<std::int32_t> OptionalKey(const TDataSetRow& row, const char* column) {
    if (row.IsNull(column))
        return std::nullopt;
    return row.Int(column);
}

}  // namespace

std::int32_t TVariablesRecord::ListIndicatorNumber() const {
    std::int32_t value = -1;
    // Blanks around the number are dropped, so " 12 " gives 12. A failed parse returns -1 whatever
    // TryStrToInt left in value.
    return TryStrToInt(Trim(ListIndicator), value) ? value : -1;
}

TVariablesRecord ReadVariablesRecord(const TProjectDataSet& variables) {
    const TDataSetRow row(variables);
    TVariablesRecord record;
    record.Key = row.Int("SERIALNO");
    record.MemberKey = row.Int("MEMBERKEY");
    record.AccessKey = OptionalKey(row, "ACCESSKEY");
    record.FormulaKey = OptionalKey(row, "FORMULAKEY");
    record.KindOf = row.Text("KINDOF");
    record.Statement = row.Text("VARLISTCOMMENT");
    record.StorageType = row.Text("VARSTORAGETYPE");
    record.Function = row.Text("VARFUNCTION");
    record.ListIndicator = row.Text("VARLISTINDICATOR");
    return record;
}

// The inner join drops VARIABLES rows whose ACCESSKEY is NULL or matches no ACCESS row; an access
// used by two rows of the member appears twice. The aliases DATATYPE and ADDRESS are the names
// TStructureFieldColumns looks up.
void SelectStructureFields(TProjectDataSet& fields, std::int32_t memberKey) {
    fields.Close();
    fields.SetSelectSQL(
        "SELECT a.VARNAME, a.VARDATATYPE AS DATATYPE, a.VARADDRESS AS ADDRESS "
        "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "WHERE v.MEMBERKEY = :aMemID ORDER BY a.SERIALNO");
    fields.SetParam("aMemID", std::int64_t{memberKey});
}

// An unset optional skips its column, but a set one holding an empty text is written. The two
// numeric keys can therefore be replaced here but not cleared, since unset means "leave alone".
void WriteVariablesChange(TProjectDataSet& variables, const TVariablesChange& change) {
    const auto text = [&](const char* column, const std::optional<std::string>& value) {
        if (value)
            variables.SetFieldValue(column, *value);
    };
    const auto key = [&](const char* column, const std::optional<std::int32_t>& value) {
        if (value)
            variables.SetFieldValue(column, IntToStr(*value));
    };
    text("KINDOF", change.KindOf);
    text("VARLISTINDICATOR", change.ListIndicator);
    text("VARLISTCOMMENT", change.Statement);
    text("VARFUNCTION", change.Function);
    key("FORMULAKEY", change.FormulaKey);
    key("ACCESSKEY", change.AccessKey);
    text("VARSTORAGETYPE", change.StorageType);
    // Goes through the text writer because it is raw input, not yet a number.
    text("MEMBERKEY", change.MemberKeyText);
}

void WriteVariablesTable(TProjectDataSet& variables) {
    variables.SetTable("VARIABLES",
                       {"ACCESSKEY", "COUPLEDVARIABLE", "FORMULAKEY", "MEMBERKEY", "VARFUNCTION",
                        "VARLISTCOMMENT", "VARSTORAGETYPE"},
                       "GEN_VARIABLESID");
    // As the component's shared variables data set requires them.
    variables.SetRequired({"MEMBERKEY", "VARLISTCOMMENT", "VARLISTINDICATOR", "VARSTORAGETYPE"});
}

void OpenVariablesRows(TProjectDataSet& variables, std::optional<std::int32_t> memberKey,
                       const std::optional<std::string>& kind,
                       const std::optional<std::string>& function, bool ordered) {
    std::string sql =
        "SELECT ACCESSKEY, COUPLEDVARIABLE, FORMULAKEY, KINDOF, MEMBERKEY, v.SERIALNO, "
        "VARFUNCTION, VARLISTCOMMENT, MSRINDEX, VARLISTINDICATOR, VARSTORAGETYPE FROM VARIABLES v";
    std::vector<std::pair<std::string, TFbValue>> params;
    // The first condition given takes WHERE and those after it AND. With member 7 and a function
    // but no kind, the tail is " WHERE ( v.MEMBERKEY = :aMember ) AND ( v.VARFUNCTION = :aFunction
    // )"; with no filter, every row is selected.
    const char* joint = " WHERE ";
    if (memberKey) {
        sql += joint + std::string("( v.MEMBERKEY = :aMember )");
        params.push_back({"aMember", std::int64_t{*memberKey}});
        joint = " AND ";
    }
    // Tests for presence, not content: a given but empty kind still adds its condition.
    if (kind) {
        sql += joint + std::string("( v.KINDOF = :aKind )");
        params.push_back({"aKind", *kind});
        joint = " AND ";
    }
    if (function) {
        sql += joint + std::string("( v.VARFUNCTION = :aFunction )");
        params.push_back({"aFunction", *function});
    }
    if (ordered)
        sql += " ORDER BY v.VARLISTINDICATOR, v.SERIALNO";
    variables.SetSelectSQL(sql);
    // Parameters wait in the list until the full statement is set, and only those whose condition
    // was added are bound.
    for (const auto& [name, value] : params)
        variables.SetParam(name, value);
    variables.Open();
}

void SelectAccessDetail(TProjectDataSet& access) {
    access.Close();
    access.SetSelectSQL(
        "SELECT SERIALNO, VARDATATYPE AS DATATYPE, VARNAME AS NAME, VARADDRESS AS ADDRESS "
        "FROM ACCESS WHERE SERIALNO = :accesskey");
}

// SelectAccessDetail closes the data set and sets the statement that has :accesskey, so it must
// run before the parameter is set.
void OpenAccessDetail(TProjectDataSet& access, std::int32_t accessKey) {
    SelectAccessDetail(access);
    access.SetParam("accesskey", std::int64_t{accessKey});
    access.Open();
}

}  // namespace zelk
