#include "projectdb/work_query.h"

#include "shared/format.h"

#include <atomic>

namespace zelk {

TWorkQuery::TWorkQuery(TTransactionSource transaction, TStatementSource statements)
    : FTransaction(std::move(transaction)), FStatements(std::move(statements)) {}

std::shared_ptr<TFbStatement> TWorkQuery::Statement() {
    TFbTransaction& transaction = FTransaction();
    return FStatements ? FStatements(SQL) : std::make_shared<TFbStatement>(transaction, SQL);
}

void TWorkQuery::Prepare() {
    FFields = Statement()->Columns();
    FPrepared = true;
}

void TWorkQuery::Open() {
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

const std::optional<std::string>& TWorkQuery::Cell(int row, const std::string& name) const {
    if (row < 0 || row >= RecordCount())
        throw EDatabaseError(Format("The query holds no row %d", row));
    const int column = FieldIndex(name);
    if (column < 0)
        throw EDatabaseError(Format("The query has no column %s", name));
    return FRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

const std::string& TWorkQuery::FieldByName(int row, const std::string& name) const {
    static const std::string empty;
    const std::optional<std::string>& value = Cell(row, name);
    return value ? *value : empty;
}

bool TWorkQuery::IsNull(int row, const std::string& name) const {
    return !Cell(row, name).has_value();
}

std::int32_t TWorkQuery::AsInteger(int row, const std::string& name, std::int32_t def) const {
    const std::optional<std::string>& value = Cell(row, name);
    std::int32_t result = def;
    return value && TryStrToInt(Trim(*value), result) ? result : def;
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
    FTransaction.Savepoint(FName);
}

TSavepoint::~TSavepoint() { Rollback(); }

void TSavepoint::Release() {
    if (FDone)
        return;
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
