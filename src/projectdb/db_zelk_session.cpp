// The component's side of the store session: the readers and writers its
// stores run their statements through, in the one transaction and by the
// commit policy of the lock mode.

#include "projectdb/db_zelk_data.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

namespace {

std::int64_t Key(std::int32_t value) { return value; }

}  // namespace

TWorkQueryPtr TDBZelkData::OpenWorkQuery(const std::string& sql, const TFbParams& params) {
    TWorkQueryPtr query = CreateWorkQuery();
    if (!query)
        throw EDatabaseError("No project is open");
    query->SQL = sql;
    query->Params = params;
    TBusyCursor busy;
    query->Open();
    return query;
}

std::optional<std::string> TDBZelkData::FirstValue(const std::string& sql,
                                                   const TFbParams& params) {
    TWorkQueryPtr query = OpenWorkQuery(sql, params);
    RestartTransaction();
    if (query->RecordCount() == 0)
        return std::nullopt;
    return query->Rows().front().at(0).value_or(std::string());
}

std::int32_t TDBZelkData::FirstKey(const std::string& sql, const TFbParams& params) {
    const auto value = FirstValue(sql, params);
    return value ? StrToIntDef(Trim(*value), -1) : -1;
}

std::int32_t TDBZelkData::InsertedKey(const std::function<TFbRow()>& writer, const char* failure) {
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

void TDBZelkData::CommitWhenUnlocked() {
    if (FLockMode == lmUnlocked)
        Transaction().CommitRetaining();
}

void TDBZelkData::RollbackUnlessUser() {
    if (FLockMode != lmUser)
        Rollback();
}

TFbRow TDBZelkData::WriteInSavepoint(const std::string& sql, const TFbParams& params,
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

bool TDBZelkData::WriteWithSavepoint(const std::string& sql, const TFbParams& params,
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

bool TDBZelkData::ExecuteReported(const std::string& sql, const TFbParams& params,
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

int TDBZelkData::CountUses(const char* procedure, std::int32_t key, const char* failure) {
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

}  // namespace zelk
