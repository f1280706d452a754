/*
 * Turns a data set's select text and table settings into Firebird statements and runs them in the
 * transaction that the owner's callback supplies. Reading goes from the text with ":name" marks
 * through PositionalParams to PreparedStatement, which reuses the kept statement or makes a new
 * one, and Select returns rows with their columns. Writing needs SetTable first, and the row
 * handed in must have its values in the order of the columns passed with it. Rows are found by
 * SERIALNO throughout, and nothing here commits.
 */
#include "projectdb/data_set_statements.h"

#include "shared/format.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '$';
}

// The statement with every ":name" outside quotes replaced by "?", and the
// names in their order.
std::string PositionalParams(const std::string& sql, std::vector<std::string>& names) {
    // For example "A = :Key AND B = ':x'" becomes "A = ? AND B = ':x'" with the single name KEY,
    // since the second colon stands inside quotes.
    std::string result;
    result.reserve(sql.size());
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote != 0) {
            // A doubled quote inside a literal closes it and opens it again at once, so the text
            // after it still counts as quoted.
            if (c == quote)
                quote = 0;
            result += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            result += c;
        } else if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
            std::size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end]))
                ++end;
            // A name used twice is listed twice, because each "?" takes a value of its own; upper
            // case matches the keys that SetParam stores.
            names.push_back(UpperCase(sql.substr(i + 1, end - i - 1)));
            result += '?';
            // The loop's own increment then goes on to the first character after the name.
            i = end - 1;
        } else {
            result += c;
        }
    }
    return result;
}

TFbValue ToParam(const TFieldValue& value) {
    return value ? TFbValue(*value) : TFbValue(std::monostate{});
}

}  // namespace

int ColumnIndexOf(const std::vector<TFbField>& columns, const std::string& name) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (SameText(columns[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

TDataSetStatements::TDataSetStatements(TTransactionSource transaction)
    : FTransaction(std::move(transaction)) {}

TDataSetStatements::~TDataSetStatements() = default;

// The kept statement is not dropped here: PreparedStatement compares its text and replaces it when
// the new one differs.
void TDataSetStatements::SetSelectSQL(const std::string& sql) {
    FSelectSQL = sql;
    FParams.clear();
}

void TDataSetStatements::SetParam(const std::string& name, TFbValue value) {
    FParams[UpperCase(name)] = std::move(value);
}

void TDataSetStatements::SetTable(const std::string& table,
                                  std::vector<std::string> writtenColumns,
                                  const std::string& generator) {
    FTable = table;
    // Emptied so that ReadBack asks for the columns of the new table instead of using those of the
    // former one.
    FTableColumns.clear();
    FWritten = std::move(writtenColumns);
    FGenerator = generator;
}

void TDataSetStatements::SetKeepPrepared(bool keep) {
    FKeepPrepared = keep;
    if (!keep)
        FKept = {};
}

TDataSetStatements::TSelection TDataSetStatements::Select() {
    std::vector<std::string> names;
    // With the parameter check off, names stays empty and the statement runs without values,
    // whatever SetParam stored.
    const std::string sql = FParamCheck ? PositionalParams(FSelectSQL, names) : FSelectSQL;
    TFbParams params;
    // A parameter without a value is NULL.
    for (const std::string& name : names) {
        const auto found = FParams.find(name);
        params.push_back(found == FParams.end() ? TFbValue(std::monostate{}) : found->second);
    }
    // Must live until the columns are read below: it owns the statement whenever none is kept.
    std::unique_ptr<TFbStatement> oneOff;
    TFbStatement& statement = PreparedStatement(sql, oneOff);
    TSelection selection;
    try {
        selection.Rows = statement.QueryNullable(params);
    } catch (...) {
        // A statement that failed is prepared again next time.
        FKept = {};
        throw;
    }
    selection.Columns = statement.Columns();
    return selection;
}

// The returned reference belongs either to FKept or to the caller's oneOff, so it ends with the
// next change of FKept or with oneOff.
TFbStatement& TDataSetStatements::PreparedStatement(const std::string& sql,
                                                    std::unique_ptr<TFbStatement>& oneOff) {
    TFbTransaction& transaction = Transaction();
    const std::uint64_t attachment = transaction.Database().AttachmentSerial();
    // Text, transaction and attachment must all be the same; the serial tells a renewed connection
    // apart even when the transaction object has the same address. A serial of 0 never matches.
    if (FKept.Statement && FKept.Sql == sql && FKept.Transaction == &transaction &&
        FKept.Attachment == attachment && attachment != 0)
        return *FKept.Statement;
    FKept = {};
    oneOff = std::make_unique<TFbStatement>(transaction, sql);
    if (!FKeepPrepared)
        return *oneOff;
    FKept = {sql, &transaction, attachment, std::move(oneOff)};
    return *FKept.Statement;
}

// The generator moves on outside transaction control, so a rollback does not give the number back
// and gaps in the keys are normal.
std::string TDataSetStatements::NextKey() {
    return Transaction().Execute("SELECT GEN_ID(" + FGenerator + ", 1) FROM RDB$DATABASE").at(0);
}

void TDataSetStatements::CheckRequired(const std::vector<TFbField>& columns,
                                       const TRecord& row) const {
    for (const std::string& name : FRequired) {
        const int index = ColumnIndexOf(columns, name);
        // Only NULL counts as missing: an empty string passes, and so does a required field that
        // the selection does not contain.
        if (index >= 0 && !row[static_cast<std::size_t>(index)])
            throw EDatabaseError(Format("Field '%s' must have a value", name));
    }
}

// Values are bound in the order of FWritten, which the statement text below must follow. With the
// written columns A and B an edit becomes "UPDATE T SET A = ?, B = ? WHERE SERIALNO = ?", taking
// three values. A written column that the selection lacks is stored as NULL.
void TDataSetStatements::WriteRow(const std::vector<TFbField>& columns, const TRecord& row,
                                  bool insert, const TFieldValue& oldKey) {
    TFbParams params;
    std::string sql;
    for (const std::string& column : FWritten) {
        const int index = ColumnIndexOf(columns, column);
        params.push_back(index >= 0 ? ToParam(row[static_cast<std::size_t>(index)])
                                    : TFbValue(std::monostate{}));
    }
    if (insert) {
        std::string names;
        std::string marks;
        for (const std::string& column : FWritten) {
            names += (names.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
        }
        sql = "INSERT INTO " + FTable + " (" + names + ") VALUES (" + marks + ")";
    } else {
        std::string assignments;
        for (const std::string& column : FWritten)
            assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
        sql = "UPDATE " + FTable + " SET " + assignments + " WHERE SERIALNO = ?";
        // The key as it was read, not the one now in the row, so the right row is found even when
        // the edit changes SERIALNO itself.
        params.push_back(ToParam(oldKey));
    }
    Transaction().Execute(sql, params);
}

void TDataSetStatements::ReadBack(const std::vector<TFbField>& columns, TRecord& row,
                                  const TFieldValue& key) {
    // A selection may join columns of other tables or procedures (a member's
    // variables with their uses): only the table's own are read back, the
    // others keep what the row showed.
    if (FTableColumns.empty())
        FTableColumns = TFbStatement(Transaction(), "SELECT * FROM " + FTable).Columns();
    std::string names;
    // Maps each value read to its place in the row: with columns SERIALNO, USES and NAME, where
    // USES is not the table's, it holds 0 and 2.
    std::vector<std::size_t> read;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (ColumnIndexOf(FTableColumns, columns[i].Name) < 0)
            continue;
        names += (names.empty() ? "" : ", ") + columns[i].Name;
        read.push_back(i);
    }
    const std::vector<TFbNullableRow> rows = Transaction().QueryNullable(
        "SELECT " + names + " FROM " + FTable + " WHERE SERIALNO = ?", {ToParam(key)});
    // When the key finds no row, the record keeps the values it had.
    if (rows.size() == 1)
        for (std::size_t i = 0; i < read.size(); ++i)
            row[read[i]] = rows.front()[i];
}

// A NULL key deletes nothing, since a comparison with NULL is never true in SQL.
void TDataSetStatements::DeleteRow(const TFieldValue& key) {
    Transaction().Execute("DELETE FROM " + FTable + " WHERE SERIALNO = ?", {ToParam(key)});
}

bool TDataSetStatements::Writes(const std::string& column) const {
    // Unlike ColumnIndexOf this minds letter case, so the name must be spelled as it was given to
    // SetTable.
    return std::find(FWritten.begin(), FWritten.end(), column) != FWritten.end();
}

}  // namespace zelk
