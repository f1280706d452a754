#include "projectdb/records/variables_record.h"

#include "projectdb/records/data_set_row.h"
#include "shared/format.h"

namespace zelk {

namespace {

std::optional<std::int32_t> OptionalKey(const TDataSetRow& row, const char* column) {
    if (row.IsNull(column))
        return std::nullopt;
    return row.Int(column);
}

}  // namespace

std::int32_t TVariablesRecord::ListIndicatorNumber() const {
    std::int32_t value = -1;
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
}

}  // namespace zelk
