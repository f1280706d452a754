#include "projectdb/db_zelk_data.h"

#include "projectdb/db_zelk_threads.h"
#include "projectdb/schema/project_schema.h"
#include "shared/format.h"
#include "shared/user_interaction.h"

#include <optional>
#include <vector>

namespace zelk {

namespace {

constexpr char ActualProjectSql[] =
    "SELECT * FROM ACTUALPROJECT ORDER BY CONFSERIAL, RESSERIAL, VERTICALPOS";
constexpr char GlobalConfigurationName[] = "global Project Configuration";
constexpr char GlobalResourceName[] = "global Project Resource";
constexpr char NoPermissionText[] = "No Permission to Project, ask your Databaseadministrator!";
// The most statements the component keeps prepared at a time.
constexpr std::size_t MaxKeptStatements = 256;

}  // namespace

TDBZelkData::TDBZelkData() : FViewActualProject(ActualProjectSql) {
    SetUpDataSets();
    FSearchStore.LoadSearchHistory();
    FProjectRegistry.ReadAtStart();
}

TDBZelkData::~TDBZelkData() {
    // Destruction reports nothing: whoever listens may be gone already.
    OnMessages = nullptr;
    FSearchStore.StoreSearchHistory();
    FDataBaseThread.reset();  // a load or creation that runs ends here
    try {
        FProjectRegistry.WriteLastUserToRegistry(ServerName, AliasName, UserName);
    } catch (const std::exception&) {
        // The registrations are only a convenience; closing goes on.
    }
    try {
        CloseDataSets();
    } catch (const std::exception&) {
        // Closing commits what a data set wrote; the rest is rolled back.
    }
    FViewActualProject.Close();
    DropTransaction();  // rolls back what is open
    try {
        FDatabase.Detach();
    } catch (const EDatabaseError&) {
        // The attachment is released with the database object.
    }
}

void TDBZelkData::DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender) {
    if (OnMessages)
        OnMessages(kind, text, sender);
}

void TDBZelkData::DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) {
    DoOnMessages(kind, text, this);
}

TFbTransaction& TDBZelkData::Transaction() {
    if (!FTransaction)
        FTransaction.emplace(FDatabase);
    else if (!FTransaction->Active())
        FTransaction->Start();
    return *FTransaction;
}

void TDBZelkData::DropTransaction() {
    FreeStatements();
    FTransaction.reset();
}

void TDBZelkData::DoOnNewVariablesRecord(TNewVariablesRecord& record) {
    if (OnNewVariablesRecord)
        OnNewVariablesRecord(record);
}

std::string TDBZelkData::MemberNodeName(std::int32_t memberKey) {
    std::string name;
    FMembers.GetMemberNameByIndx(memberKey, name);
    return name;
}

bool TDBZelkData::DeleteMemberAsked(std::int32_t memberKey) {
    return FMembers.DeleteMember(memberKey, true);
}

std::optional<TModalResult> TDBZelkData::ShowSearchVariablesDialog(
    TSearchVariablesRequest& request) {
    if (!SearchVariablesDialog)
        return std::nullopt;
    return SearchVariablesDialog(*this, request);
}

std::shared_ptr<TFbStatement> TDBZelkData::Statement(const std::string& sql) {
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

void TDBZelkData::FreeStatements() { FStatements.clear(); }

void TDBZelkData::Execute(const std::vector<std::string>& statements) {
    FreeStatements();
    TFbTransaction& transaction = Transaction();
    for (const std::string& statement : statements)
        transaction.ExecuteImmediate(statement);
}

void TDBZelkData::Commit() {
    if (InTransaction())
        FTransaction->Commit();
}

void TDBZelkData::Rollback() {
    if (!InTransaction())
        return;
    try {
        FTransaction->Rollback();
    } catch (const EDatabaseError&) {
        DropTransaction();  // releases the failed transaction
    }
}

// --- Actual project ----------------------------------------------------------

void TDBZelkData::DoOnChangeActualProject(void* sender) {
    std::optional<TBusyCursor> busy(std::in_place);
    try {
        OpenActualProject();
    } catch (const EFbError& e) {
        busy.reset();
        if (e.IsPermissionError())
            MessageDlg(NoPermissionText, mtError, mbOKOnly());
        throw;
    }
    if (OnChangeActualProject)
        OnChangeActualProject(sender);
}

void TDBZelkData::OpenActualProject() {
    if (FViewActualProject.Active())
        return;
    if (CheckIn() && !InTransaction())
        Transaction();
    if (!InTransaction())
        throw EDatabaseError("No project is open");
    FViewActualProject.Open(*FTransaction);
    // A new project holds nothing yet: it gets its global container, which
    // the view then shows.
    if (FViewActualProject.RecordCount() == 0 && CreateGlobalProjectContainer() >= 0)
        FViewActualProject.Open(Transaction());
}

void TDBZelkData::ReadViewActualproject() {
    FViewActualProject.Close();
    OpenActualProject();
}

int TDBZelkData::CreateGlobalProjectContainer() {
    return FMembers.InsertInResource(GlobalResourceName, ptGlobalEntry, -1, spr_none_Language, "",
                            ptGlobalEntry, -1, GlobalConfigurationName);
}

// --- Lock mode and writers ---------------------------------------------------

void TDBZelkData::SetLockMode(TDBLockMode value) {
    switch (value) {
    case lmUser:
        if (FLockMode != lmCompiler) {
            FLockMode = lmUser;
            if (CheckIn() && !InTransaction())
                Transaction();
        }
        break;
    case lmCompiler:
        if (CheckIn() && FLockMode != lmUnlocked && InTransaction())
            FTransaction->CommitRetaining();
        FLockMode = lmCompiler;
        break;
    case lmUnlocked:
        FLockMode = lmUnlocked;
        if (CheckIn() && InTransaction())
            FTransaction->CommitRetaining();
        FreeStatements();
        break;
    }
    if (OnChangeActualProject)
        OnChangeActualProject(this);
}

bool TDBZelkData::RefreshSnapshot() {
    if (FLockMode != lmUnlocked || FDataBaseThread || !FDatabase.Connected() ||
        !InTransaction() || FTransaction->Changed())
        return false;
    TProjectDataSet* const dataSets[] = {&FAccess,    &FFCompartment, &FFVariables,
                                         &FInstances, &FVariables,    &FMember,
                                         &FResource,  &FConfiguration, &FConfResOnly,
                                         &FProjectTree};
    for (const TProjectDataSet* dataSet : dataSets)
        if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
            return false;
    // The open data sets with the row each showed: its key, or its place
    // for rows without one.
    struct TShown {
        TProjectDataSet* DataSet;
        std::optional<std::string> Key;
        int Row;
    };
    std::vector<TShown> shown;
    for (TProjectDataSet* dataSet : dataSets) {
        if (!dataSet->Active())
            continue;
        TShown row{dataSet, std::nullopt, dataSet->RecNo()};
        if (row.Row >= 0 && dataSet->FieldIndex("SERIALNO") >= 0)
            row.Key = dataSet->FieldByName("SERIALNO");
        shown.push_back(row);
    }
    const bool viewOpen = FViewActualProject.Active();
    try {
        FreeStatements();
        for (const TShown& row : shown)
            row.DataSet->Close();
        FViewActualProject.Close();
        FTransaction->Commit();
        Transaction();
        for (const TShown& row : shown) {
            row.DataSet->Open();
            if (row.Key)
                row.DataSet->Locate("SERIALNO", *row.Key);
            else if (row.Row >= 0)
                row.DataSet->MoveTo(row.Row);
        }
        if (viewOpen)
            FViewActualProject.Open(*FTransaction);
        return true;
    } catch (const EDatabaseError& e) {
        DoOnStatusInformation(flError, "[Error] " + e.Message());
        RestartTransaction();
        return false;
    }
}

std::string TDBZelkData::ChangedByAnotherUser(const Exception& error, std::int32_t memberKey) {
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

TFbRow TDBZelkData::ExecuteWriter(const std::string& sql, const TFbParams& params,
                                  bool commitBefore) {
    // A failure undoes only this write: what a dialog holds pending stays.
    return WriteInSavepoint(sql, params, commitBefore);
}

void TDBZelkData::SetConfigurationfile(int configurationKey, const TStringList& lines) {
    // A failure undoes only this write: what a dialog holds pending stays.
    TFbTransaction& transaction = Transaction();
    {
        TSavepoint savepoint(transaction);
        Statement("UPDATE CONFIGURATION SET PROJECT = ? WHERE SERIALNO = ?")
            ->Execute({lines.Text(), std::int64_t{configurationKey}});
        savepoint.Release();
    }
    if (FLockMode == lmUnlocked)
        transaction.CommitRetaining();
}

// --- Creation --------------------------------------------------------------

std::string TDBZelkData::CreateNewProject(const std::string& server,
                                          const std::string& databaseFile,
                                          const std::string& userName,
                                          const std::string& password, const std::string& alias,
                                          TProtocol protocol, bool create) {
    std::string result = CreatingDatabaseFinished;
    TBusyCursor busy;
    const bool created =
        CreateZelkDatabase(server, databaseFile, userName, password, alias, protocol, create);
    if (!create)
        return result;
    if (!created)
        return "Wrong Database!";
    try {
        CreateDomains();
        CreateAccessTable();
        CreateConfigurationTable();
        CreateResourceTable();
        CreateMemberTable();
        CreateFormulaCompartmentTables();
        CreateVariablesTable();
        CreateFormulaVariablesTable();
        CreateInstance();
        CreateImportTable();
        CreateIBExceptions();
        CreateGenerators();
        CreateStoredProcedures();
        CreateTrigger();
        CreateViews();
        CreateRoles();
        CreatePermissions(userName);
        Commit();
        DropTransaction();
        FDatabase.Detach();
    } catch (const EDatabaseError& e) {
        result = Format("Failure Creating Database (%s)!", e.Message());
        RemoveFailedDatabase(server, databaseFile, alias, protocol);
    } catch (const std::exception&) {
        result = "Unknown Failure Creating Database!";
        RemoveFailedDatabase(server, databaseFile, alias, protocol);
    }
    return result;
}

bool TDBZelkData::CreateZelkDatabase(const std::string& server, const std::string& databaseFile,
                                     const std::string& userName, const std::string& password,
                                     const std::string& alias, TProtocol protocol, bool create) {
    FRegistered = false;
    DoOnStatusInformation(flInfo, "[Info] Creating Database...");
    if (FDatabase.Connected()) {
        DoOnStatusInformation(
            flError,
            Format("[Error] Cannot Register Data Base %s: Close the Open Data Base!", databaseFile));
        return false;
    }
    try {
        // Name, password and file go to the engine in the parameter block of
        // the call, never inside an SQL text.
        TFbConnectParams params;
        params.UserName = userName;
        params.Password = password;
        params.CharacterSet = ProjectCharacterSet;
        FDatabase.SetParams(params);
        if (create)
            FDatabase.CreateDatabase(databaseFile, ProjectCharacterSet, ProjectPageSize);
        if (FRegistry != nullptr)
            FRegistered = FRegistry->RegisterDatabase(server, alias, userName, RoleReadAndWrite,
                                                      databaseFile, protocol);
        return true;
    } catch (const EDatabaseError& e) {
        DoOnStatusInformation(flError,
                              Format("[Error] Failure Creating Database (%s)...", e.Message()));
        return false;
    }
}

void TDBZelkData::RemoveFailedDatabase(const std::string& server,
                                       const std::string& databaseFile, const std::string& alias,
                                       TProtocol protocol) {
    DropTransaction();  // rolls back what is open
    try {
        if (!FDatabase.Connected())
            FDatabase.Attach(databaseFile);
        FDatabase.Drop();
        DoOnStatusInformation(flHint,
                              Format("[Hint] Incomplete Database %s removed", databaseFile));
    } catch (const EDatabaseError& e) {
        DoOnStatusInformation(flError, Format("[Error] Incomplete Database %s not removed (%s)",
                                              databaseFile, e.Message()));
        try {
            FDatabase.Detach();
        } catch (const EDatabaseError&) {
            // Nothing more can be done with the connection.
        }
    }
    if (FRegistered && FRegistry != nullptr)
        FRegistry->RemoveRegistration(server, alias, databaseFile, protocol);
    FRegistered = false;
}

void TDBZelkData::CreateDomains() {
    Execute(ProjectDomainStatements());
    Commit();
}

void TDBZelkData::CreateAccessTable() { Execute(AccessTableStatements()); }

void TDBZelkData::CreateConfigurationTable() { Execute(ConfigurationTableStatements()); }

void TDBZelkData::CreateResourceTable() { Execute(ResourceTableStatements()); }

void TDBZelkData::CreateMemberTable() { Execute(MemberTableStatements()); }

void TDBZelkData::CreateFormulaCompartmentTables() {
    Execute(FormulaCompartmentTableStatements());
    Commit();
    Execute({DefaultFormulaRowStatement()});
}

void TDBZelkData::CreateVariablesTable() {
    Execute(VariablesTableStatements());
    Commit();
}

void TDBZelkData::CreateFormulaVariablesTable() {
    Execute(FormulaVariablesTableStatements());
    Commit();
}

void TDBZelkData::CreateInstance() {
    Execute(InstancesTableStatements());
    Commit();
}

void TDBZelkData::CreateImportTable() {
    Execute(ImportTableStatements());
    Commit();
}

void TDBZelkData::CreateIBExceptions() { Execute(ExceptionStatements()); }

void TDBZelkData::CreateGenerators() {
    Execute(GeneratorStatements());
    Commit();
}

void TDBZelkData::CreateStoredProcedures() {
    for (const TSchemaRoutine& procedure : StoredProcedures())
        Execute(procedure.Sql);
    Commit();
}

void TDBZelkData::CreateTrigger() {
    for (const TSchemaRoutine& trigger : Triggers())
        Execute(trigger.Sql);
    Commit();
}

void TDBZelkData::CreateViews() {
    Execute(ProjectViewStatements());
    Commit();
    Execute(DataExportViewStatements());
    Commit();
}

void TDBZelkData::CreateRoles() {
    Execute(RoleStatements());
    TFbTransaction& transaction = Transaction();
    for (const std::string& grant : GrantStatements()) {
        try {
            transaction.ExecuteImmediate(grant);
        } catch (const EFbError& e) {
            if (!IsOptionalGrant(grant) || !e.IsPermissionError())
                throw;
            DoOnStatusInformation(flHint, Format("[Hint] \"%s\" refused, left out (%s)", grant,
                                                 e.Message()));
        }
    }
}

void TDBZelkData::CreatePermissions(const std::string& userName) {
    Execute(ProjectPermissionStatements(userName));
}

}  // namespace zelk
