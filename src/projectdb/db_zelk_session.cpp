// The session of the project data: the readers and writers the stores run
// their statements through, in the one transaction and by the commit
// policy of the lock mode, and the statements kept prepared meanwhile.

#include "projectdb/db_zelk_session.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

namespace {

std::int64_t Key(std::int32_t value) { return value; }

// The most statements the session keeps prepared at a time.
constexpr std::size_t MaxKeptStatements = 256;

}  // namespace

// --- The transaction and the commit policy -------------------------------------

TFbTransaction& TProjectSession::Transaction() {
    if (!FTransaction)
        FTransaction.emplace(FDatabase);
    else if (!FTransaction->Active())
        FTransaction->Start();
    return *FTransaction;
}

void TProjectSession::RestartTransaction() {
    if (FDatabase.Connected() && !InTransaction())
        Transaction();
}

void TProjectSession::Commit() {
    if (InTransaction())
        FTransaction->Commit();
}

void TProjectSession::Rollback() {
    if (!InTransaction())
        return;
    try {
        FTransaction->Rollback();
    } catch (const EDatabaseError&) {
        DropTransaction();  // releases the failed transaction
    }
}

void TProjectSession::CommitUnlessUser() {
    if (FLockMode != lmUser && InTransaction())
        FTransaction->CommitRetaining();
}

void TProjectSession::CommitWhenUnlocked() {
    if (FLockMode == lmUnlocked)
        Transaction().CommitRetaining();
}

void TProjectSession::RollbackUnlessUser() {
    if (FLockMode != lmUser)
        Rollback();
}

void TProjectSession::DropTransaction() {
    FreeStatements();
    FTransaction.reset();
}

void TProjectSession::Execute(const std::vector<std::string>& statements) {
    FreeStatements();
    TFbTransaction& transaction = Transaction();
    for (const std::string& statement : statements)
        transaction.ExecuteImmediate(statement);
}

// --- Statements ------------------------------------------------------------------

std::shared_ptr<TFbStatement> TProjectSession::Statement(const std::string& sql) {
    TFbTransaction& transaction = Transaction();
    if (FLockMode == lmUnlocked)
        return std::make_shared<TFbStatement>(transaction, sql);
    if (const auto kept = FStatements.find(sql); kept != FStatements.end())
        return kept->second;
    auto statement = std::make_shared<TFbStatement>(transaction, sql);
    // Only what a work query or a writer runs is kept: DDL runs once. The
    // texts are the component's own and its callers' fixed ones, never
    // values, so that few are kept; the bound is for safety.
    switch (statement->Type()) {
    case fstSelect:
    case fstSelectForUpdate:
    case fstInsert:
    case fstUpdate:
    case fstDelete:
    case fstExecProcedure:
        if (FStatements.size() >= MaxKeptStatements)
            FreeStatements();
        FStatements.emplace(sql, statement);
        break;
    default:
        break;
    }
    return statement;
}

void TProjectSession::FreeStatements() { FStatements.clear(); }

// --- Readers ---------------------------------------------------------------------

TWorkQueryPtr TProjectSession::CreateWorkQuery() {
    try {
        if (!InTransaction())
            Transaction();
        return std::make_unique<TWorkQuery>(TransactionSource(), StatementSource());
    } catch (const EDatabaseError&) {
        return nullptr;
    }
}

TWorkQueryPtr TProjectSession::OpenWorkQuery(const std::string& sql, const TFbParams& params) {
    TWorkQueryPtr query = CreateWorkQuery();
    if (!query)
        throw EDatabaseError("No project is open");
    query->SQL = sql;
    query->Params = params;
    TBusyCursor busy;
    query->Open();
    return query;
}

std::optional<std::string> TProjectSession::FirstValue(const std::string& sql,
                                                       const TFbParams& params) {
    TWorkQueryPtr query = OpenWorkQuery(sql, params);
    RestartTransaction();
    if (query->RecordCount() == 0)
        return std::nullopt;
    return query->Rows().front().at(0).value_or(std::string());
}

std::int32_t TProjectSession::FirstKey(const std::string& sql, const TFbParams& params) {
    const auto value = FirstValue(sql, params);
    return value ? StrToIntDef(Trim(*value), -1) : -1;
}

int TProjectSession::CountUses(const char* procedure, std::int32_t key, const char* failure) {
    try {
        const std::vector<TFbRow> rows =
            Statement(std::string("SELECT INSTANCENBRS FROM ") + procedure + "(?)")
                ->Query({Key(key)});
        return rows.empty() ? -1 : StrToIntDef(rows.front().at(0), -1);
    } catch (const EDatabaseError&) {
        DoOnStatusInformation(flError, failure);
        return -1;
    }
}

// --- Writers ---------------------------------------------------------------------

TFbRow TProjectSession::ExecuteWriter(const std::string& sql, const TFbParams& params,
                                      bool commitBefore) {
    // A failure undoes only this write: what a dialog holds pending stays.
    return WriteInSavepoint(sql, params, commitBefore);
}

TFbRow TProjectSession::WriteInSavepoint(const std::string& sql, const TFbParams& params,
                                         bool commitBefore) {
    if (commitBefore)
        CommitUnlessUser();
    TFbTransaction& transaction = Transaction();
    TFbRow row;
    {
        TSavepoint savepoint(transaction);
        row = Statement(sql)->Execute(params);
        savepoint.Release();
    }
    CommitUnlessUser();
    return row;
}

bool TProjectSession::WriteWithSavepoint(const std::string& sql, const TFbParams& params,
                                         const char* failure, bool commitBefore) {
    try {
        WriteInSavepoint(sql, params, commitBefore);
        return true;
    } catch (const EDatabaseError&) {
        // Only this write was undone; what else is pending stays.
        DoOnStatusInformation(flError, failure);
        RestartTransaction();
        return false;
    }
}

bool TProjectSession::ExecuteReported(const std::string& sql, const TFbParams& params,
                                      const char* failure) {
    // A failed statement leaves nothing of itself (the engine undoes it) and
    // the transaction with its other pending work goes on.
    try {
        Statement(sql)->Execute(params);
        return true;
    } catch (const EDatabaseError&) {
        DoOnStatusInformation(flError, failure);
        return false;
    }
}

std::int32_t TProjectSession::InsertedKey(const std::function<TFbRow()>& writer,
                                          const char* failure) {
    try {
        TBusyCursor busy;
        const TFbRow row = writer();
        std::int32_t key = -1;
        if (!row.empty() && TryStrToInt(row.front(), key))
            return key;
    } catch (const EDatabaseError&) {
        // Undone by the writer; reported below.
    }
    if (failure != nullptr)
        DoOnStatusInformation(flError, failure);
    RestartTransaction();
    return -1;
}

std::string TProjectSession::ChangedByAnotherUser(const Exception& error,
                                                  std::int32_t memberKey) {
    const auto* refused = dynamic_cast<const EFbError*>(&error);
    if (refused == nullptr || !refused->IsUpdateConflict() || !FDatabase.Connected())
        return {};
    try {
        // Reading the row as last committed fails at once while another
        // transaction is changing it.
        TFbTransaction latest(FDatabase, ftaLatestReadOnly);
        const std::vector<TFbRow> rows =
            latest.Query("SELECT MEMBER FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{memberKey}});
        latest.Commit();
        const std::string name = rows.empty() ? Format("Member %d", memberKey)
                                              : TrimRight(rows.front().at(0));
        return Format("%s was changed by another user; reopen it", name);
    } catch (const EDatabaseError&) {
        return {};
    }
}

}  // namespace zelk
