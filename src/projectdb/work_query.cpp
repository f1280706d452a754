/*
 * Runs a statement and keeps its whole result in memory, so cells are read without going back to
 * the database. Open replaces rows and columns together, while Prepare fills the columns alone.
 * Readers by name look the column up and then meet the readers by index in Cell, which checks the
 * row. The savepoint class below ends its savepoint once, by whichever of Release, Rollback or the
 * destructor comes first.
 */
#include "projectdb/work_query.h"

#include "shared/format.h"

#include <atomic>

namespace zelk {

TWorkQuery::TWorkQuery(TTransactionSource transaction, TStatementSource statements)
    : FTransaction(std::move(transaction)), FStatements(std::move(statements)) {}

std::shared_ptr<TFbStatement> TWorkQuery::Statement() {
    // Called even when a statement source makes the statement, because this call starts a
    // transaction that is not active.
    TFbTransaction& transaction = FTransaction();
    return FStatements ? FStatements(SQL) : std::make_shared<TFbStatement>(transaction, SQL);
}

void TWorkQuery::Prepare() {
    FFields = Statement()->Columns();
    FPrepared = true;
}

void TWorkQuery::Open() {
    // Closing first means that a statement that throws leaves the query inactive and without its
    // old rows.
    Close();
    const std::shared_ptr<TFbStatement> statement = Statement();
    FRows = statement->QueryNullable(Params);
    FFields = statement->Columns();
    FPrepared = true;
    FActive = true;
}

void TWorkQuery::Close() {
    FActive = false;
    FRows.clear();
}

int TWorkQuery::FieldIndex(const std::string& name) const {
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (SameText(FFields[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

int TWorkQuery::Column(const std::string& name) const {
    const int column = FieldIndex(name);
    if (column < 0)
        throw EDatabaseError(Format("The query has no column %s", name));
    return column;
}

void TWorkQuery::CheckRow(int row) const {
    if (row < 0 || row >= RecordCount())
        throw EDatabaseError(Format("The query holds no row %d", row));
}

const std::optional<std::string>& TWorkQuery::Cell(int row, int column) const {
    CheckRow(row);
    return FRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

const std::string& TWorkQuery::Text(int row, int column) const {
    // NULL needs an object that outlives the call, since a reference is returned.
    static const std::string empty;
    const std::optional<std::string>& value = Cell(row, column);
    return value ? *value : empty;
}

std::optional<std::int32_t> TWorkQuery::OptionalInt(int row, int column) const {
    const std::optional<std::string>& value = Cell(row, column);
    std::int32_t result = 0;
    if (value && TryStrToInt(Trim(*value), result))
        return result;
    return std::nullopt;
}

const std::string& TWorkQuery::FieldByName(int row, const std::string& name) const {
    // Checked before the name, so a bad row is reported even when the column is missing too.
    CheckRow(row);
    return Text(row, Column(name));
}

bool TWorkQuery::IsNull(int row, const std::string& name) const {
    CheckRow(row);
    return IsNull(row, Column(name));
}

std::int32_t TWorkQuery::AsInteger(int row, const std::string& name, std::int32_t def) const {
    CheckRow(row);
    return OptionalInt(row, Column(name)).value_or(def);
}

// --- TSavepoint ----------------------------------------------------------------

namespace {

std::string NextSavepointName() {
    static std::atomic<unsigned> counter{0};
    return "ZELK_OPERATION_" + IntToStr(++counter);
}

}  // namespace

TSavepoint::TSavepoint(TFbTransaction& transaction)
    : FTransaction(transaction), FName(NextSavepointName()) {
    // If this throws, the destructor does not run, so no rollback is tried.
    FTransaction.Savepoint(FName);
}

TSavepoint::~TSavepoint() { Rollback(); }

void TSavepoint::Release() {
    if (FDone)
        return;
    // Set before the call, so the destructor does not roll back after a failed release.
    FDone = true;
    try {
        FTransaction.ReleaseSavepoint(FName);
    } catch (const EDatabaseError&) {
        // Committed in between: the savepoint is gone and the work is kept.
    }
}

void TSavepoint::Rollback() {
    if (FDone)
        return;
    FDone = true;
    try {
        if (FTransaction.Active())
            FTransaction.RollbackToSavepoint(FName);
    } catch (const EDatabaseError&) {
        // Committed in between: nothing of the operation is left to undo.
    }
}

}  // namespace zelk
