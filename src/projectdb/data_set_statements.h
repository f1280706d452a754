#pragma once
// The statement side of a project data set: its select statement with
// ":name" parameters, the statement kept prepared between opens, the table
// that its edits write with the columns written and the generator of a new
// row's key, the fields a posted row must have, and reading a written row
// back from the table. The data set (project_data_set.h) builds its cursor
// and editing on it; it knows nothing of rows, views or handlers.

#include "projectdb/work_query.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// A field's value; std::nullopt is NULL.
using TFieldValue = std::optional<std::string>;

// Index of the column of the name among the columns (compared without
// regard to letter case); -1 when there is none.
int ColumnIndexOf(const std::vector<TFbField>& columns, const std::string& name);

class TDataSetStatements {
public:
    explicit TDataSetStatements(TTransactionSource transaction);
    ~TDataSetStatements();
    TDataSetStatements(const TDataSetStatements&) = delete;
    TDataSetStatements& operator=(const TDataSetStatements&) = delete;

    const std::string& SelectSQL() const { return FSelectSQL; }
    void SetParam(const std::string& name, TFbValue value);
    // Off: the statement keeps its ":name" texts (an EXECUTE BLOCK with
    // variables of its own) and has no parameters.
    void SetParamCheck(bool check) { FParamCheck = check; }
    // On: the select statement stays prepared after a close, and the next
    // open of the same text in the same transaction and attachment runs it
    // again without preparing it anew.
    void SetKeepPrepared(bool keep);
    // The table that insert, modify and delete write, the columns they
    // write, and the generator that fills SERIALNO of a new row. A data set
    // without a table is read only.
    void SetTable(const std::string& table, std::vector<std::string> writtenColumns,
                  const std::string& generator);
    const std::string& TableName() const { return FTable; }
    bool ReadOnly() const { return FTable.empty(); }
    // Columns that must not be empty when a row is posted.
    void SetRequired(std::vector<std::string> fields) { FRequired = std::move(fields); }

protected:
    using TRecord = std::vector<TFieldValue>;

    // The rows of the select statement and their columns.
    struct TSelection {
        std::vector<TFbField> Columns;
        std::vector<TFbNullableRow> Rows;
    };

    // A new select statement; its parameters are dropped.
    void SetSelectSQL(const std::string& sql);
    TFbTransaction& Transaction() { return FTransaction(); }
    // Runs the select statement with its parameters (a parameter without a
    // value is NULL).
    TSelection Select();
    bool HasGenerator() const { return !FGenerator.empty(); }
    // The next value of the table's generator.
    std::string NextKey();
    // EDatabaseError for the first required field that the row leaves NULL.
    void CheckRequired(const std::vector<TFbField>& columns, const TRecord& row) const;
    // Writes the written columns of the row: a new row, or the row whose
    // key was read as oldKey.
    void WriteRow(const std::vector<TFbField>& columns, const TRecord& row, bool insert,
                  const TFieldValue& oldKey);
    // Reads the table's own columns of the row with the key back into it;
    // the other columns keep what the row showed.
    void ReadBack(const std::vector<TFbField>& columns, TRecord& row, const TFieldValue& key);
    void DeleteRow(const TFieldValue& key);
    // The column is one that the table's edits write.
    bool Writes(const std::string& column) const;

private:
    // The prepared statement of the text in the transaction, the one kept
    // when it fits, else a new one (kept with KeepPrepared on).
    TFbStatement& PreparedStatement(const std::string& sql,
                                    std::unique_ptr<TFbStatement>& oneOff);

    TTransactionSource FTransaction;
    bool FKeepPrepared = false;
    struct TKeptStatement {
        std::string Sql;
        const TFbTransaction* Transaction = nullptr;
        std::uint64_t Attachment = 0;
        std::unique_ptr<TFbStatement> Statement;
    } FKept;
    std::string FSelectSQL;
    std::map<std::string, TFbValue> FParams;
    bool FParamCheck = true;
    std::string FTable;
    // The columns of the table, read once when a row is first read back.
    std::vector<TFbField> FTableColumns;
    std::vector<std::string> FWritten;
    std::string FGenerator;
    std::vector<std::string> FRequired;
};

}  // namespace zelk
