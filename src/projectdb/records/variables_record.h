#pragma once
// The rows of the variables data set (Q_VARIABLES, over the table VARIABLES)
// as a typed record, and the writer of the columns that callers change on
// the current row.

#include "projectdb/project_data_set.h"
#include "projectdb/records/data_set_row.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelk {

// A VARIABLES row: its key and member, its access and formula (none for
// NULL), and its texts as stored (callers trim or compare them as they are).
struct TVariablesRecord {
    std::int32_t Key = -1;
    std::int32_t MemberKey = -1;
    std::optional<std::int32_t> AccessKey;
    std::optional<std::int32_t> FormulaKey;
    std::string KindOf;
    std::string Statement;
    std::string StorageType;
    std::string Function;
    std::string ListIndicator;

    // The list indicator as a number; -1 for none.
    std::int32_t ListIndicatorNumber() const;
};

// The current row (the row being edited or inserted while it is).
TVariablesRecord ReadVariablesRecord(const TProjectDataSet& variables);

// The columns to write into the row being edited; what is not set stays.
// An empty text is NULL.
struct TVariablesChange {
    std::optional<std::string> KindOf = std::nullopt;
    std::optional<std::string> ListIndicator = std::nullopt;
    std::optional<std::string> Statement = std::nullopt;
    std::optional<std::string> Function = std::nullopt;
    std::optional<std::int32_t> FormulaKey = std::nullopt;
    std::optional<std::int32_t> AccessKey = std::nullopt;
    std::optional<std::string> StorageType = std::nullopt;
    // The member's key as typed (a picker's key edit).
    std::optional<std::string> MemberKeyText = std::nullopt;
};
void WriteVariablesChange(TProjectDataSet& variables, const TVariablesChange& change);

// The columns of the variables data sets that the windows show or edit.
struct TVariablesColumns {
    static constexpr TDataSetColumn Key{"SERIALNO"};
    static constexpr TDataSetColumn AccessKey{"ACCESSKEY"};
    static constexpr TDataSetColumn MemberKey{"MEMBERKEY"};
    static constexpr TDataSetColumn KindOf{"KINDOF"};
    static constexpr TDataSetColumn StorageType{"VARSTORAGETYPE"};
    static constexpr TDataSetColumn Statement{"VARLISTCOMMENT"};
    static constexpr TDataSetColumn Function{"VARFUNCTION"};
    static constexpr TDataSetColumn ListIndicator{"VARLISTINDICATOR"};
    static constexpr TDataSetColumn FormulaKey{"FORMULAKEY"};
    static constexpr TDataSetColumn CoupledVariable{"COUPLEDVARIABLE"};
};

// Makes a work data set write the table VARIABLES (the columns a grid
// edits, the key's generator and the required columns).
void WriteVariablesTable(TProjectDataSet& variables);
// Points a work data set at the VARIABLES rows of the member, list kind and
// function (each when given), by list indicator and key when ordered, and
// opens it.
void OpenVariablesRows(TProjectDataSet& variables, std::optional<std::int32_t> memberKey,
                       const std::optional<std::string>& kind,
                       const std::optional<std::string>& function, bool ordered);
// Points a work data set, closed, at the access row of its :accesskey
// parameter (its key, data type, name and address: TAccessDetailColumns);
// the same for the key, opened.
void SelectAccessDetail(TProjectDataSet& access);
void OpenAccessDetail(TProjectDataSet& access, std::int32_t accessKey);

struct TAccessDetailColumns {
    static constexpr TDataSetColumn Name{"NAME"};
    static constexpr TDataSetColumn DataType{"DATATYPE"};
    static constexpr TDataSetColumn Address{"ADDRESS"};
};

// Points a work data set, closed, at the access variables the member's
// VARIABLES rows use (name, data type and address: TStructureFieldColumns),
// by access key.
void SelectStructureFields(TProjectDataSet& fields, std::int32_t memberKey);
struct TStructureFieldColumns {
    static constexpr TDataSetColumn VarName{"VARNAME"};
    static constexpr TDataSetColumn DataType{"DATATYPE"};
    static constexpr TDataSetColumn Address{"ADDRESS"};
};

}  // namespace zelk
