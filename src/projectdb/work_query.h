#pragma once
// A short-lived query of the project database component: a statement with
// positional ("?") parameters run in the component's one transaction. The
// readers of the component give their results as open work queries that the
// caller owns; every row is fetched when the query opens.

#include "projectdb/firebird/fb_connection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The silent exception of the class library: an operation abandoned on
// purpose (a guard that keeps a row). Callers catch it without a message.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// Gives the transaction to work in, started when it is not active.
using TTransactionSource = std::function<TFbTransaction&()>;
// Gives the statement of the text prepared in that transaction; the source
// may keep it prepared for the next use of the same text.
using TStatementSource = std::function<std::shared_ptr<TFbStatement>(const std::string& sql)>;

class TWorkQuery {
public:
    // Without a statement source every open prepares its statement anew.
    explicit TWorkQuery(TTransactionSource transaction, TStatementSource statements = nullptr);

    // The statement and its values, bound in order.
    std::string SQL;
    TFbParams Params;

    // Prepares the statement once to check it, without running it.
    void Prepare();
    bool Prepared() const { return FPrepared; }
    // Runs the statement and fetches every row; an open query is read again.
    void Open();
    void Close();
    bool Active() const { return FActive; }

    int RecordCount() const { return static_cast<int>(FRows.size()); }
    const std::vector<TFbField>& Fields() const { return FFields; }
    // Index of the column, compared without regard to letter case; -1 when
    // the query has none of that name.
    int FieldIndex(const std::string& name) const;
    // The value of the named column in the row, the empty text for NULL;
    // EDatabaseError for a column or a row the query does not have.
    const std::string& FieldByName(int row, const std::string& name) const;
    bool IsNull(int row, const std::string& name) const;
    // The value as a 32-bit integer; def for NULL or a text that is none.
    std::int32_t AsInteger(int row, const std::string& name, std::int32_t def = -1) const;
    const std::vector<TFbNullableRow>& Rows() const { return FRows; }

    // The same by the column's place, for readers that look a column up
    // once (Column: EDatabaseError when the query has none of that name).
    int Column(const std::string& name) const;
    const std::string& Text(int row, int column) const;
    bool IsNull(int row, int column) const { return !Cell(row, column).has_value(); }
    // std::nullopt for NULL or a text that is no integer.
    std::optional<std::int32_t> OptionalInt(int row, int column) const;

private:
    void CheckRow(int row) const;
    const std::optional<std::string>& Cell(int row, int column) const;
    std::shared_ptr<TFbStatement> Statement();

    TTransactionSource FTransaction;
    TStatementSource FStatements;
    bool FPrepared = false;
    bool FActive = false;
    std::vector<TFbField> FFields;
    std::vector<TFbNullableRow> FRows;
};

// An open work query that the caller owns.
using TWorkQueryPtr = std::unique_ptr<TWorkQuery>;

// A savepoint of the component's transaction for one operation: what the
// operation did is undone alone when it fails, while the other pending work
// of the transaction stays. Rolled back when left without Release; a commit
// in between has ended it already, and then there is nothing to undo.
class TSavepoint {
public:
    explicit TSavepoint(TFbTransaction& transaction);
    ~TSavepoint();
    TSavepoint(const TSavepoint&) = delete;
    TSavepoint& operator=(const TSavepoint&) = delete;

    // The operation succeeded: keep what it did.
    void Release();
    // The operation failed: undo what it did.
    void Rollback();

private:
    TFbTransaction& FTransaction;
    std::string FName;
    bool FDone = false;
};

}  // namespace zelk
