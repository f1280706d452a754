#include "projectdb/db_zelk_data.h"

#include "projectdb/project_schema.h"
#include "shared/format.h"
#include "shared/user_interaction.h"

namespace zelk {

TDBZelkData::TDBZelkData() = default;

TDBZelkData::~TDBZelkData() = default;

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

void TDBZelkData::Execute(const std::vector<std::string>& statements) {
    TFbTransaction& transaction = Transaction();
    for (const std::string& statement : statements)
        transaction.ExecuteImmediate(statement);
}

void TDBZelkData::Commit() {
    if (InTransaction())
        FTransaction->Commit();
}

// --- Creation --------------------------------------------------------------

std::string TDBZelkData::CreateNewProject(const std::string& server,
                                          const std::string& databaseFile,
                                          const std::string& userName,
                                          const std::string& password, const std::string& alias,
                                          TProtocol protocol, bool create) {
    std::string result = "Creating Database finished...";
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
        FTransaction.reset();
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
    FTransaction.reset();  // rolls back what is open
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
        FRegistry->UnRegisterDataBase(server, alias, databaseFile, protocol);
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
