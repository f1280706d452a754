/*
 * Builds a project database in a fixed sequence over the session's one connection and transaction.
 * CreateNewProject has CreateZelkDatabase make and register the file, then runs the schema steps
 * with the SQL of project_schema.h and closes the connection. Steps build on objects of earlier
 * ones, and some leave their commit to a later step, so their order matters. An error in a step
 * leads to RemoveFailedDatabase, which reads FRegistered to see whether a registration has to go
 * too.
 */
#include "projectdb/schema/project_creation.h"

#include "projectdb/schema/project_schema.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

std::string TProjectCreation::CreateNewProject(
    const std::string& server, const std::string& databaseFile, const std::string& userName,
    const std::string& password, const std::string& alias, TProtocol protocol, bool create) {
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
        // The roles, grants and permissions have no commit of their own; this one makes them
        // permanent before the transaction is dropped.
        Commit();
        FSession.DropTransaction();
        FSession.Database().Detach();
    } catch (const EDatabaseError& e) {
        result = Format("Failure Creating Database (%s)!", e.Message());
        RemoveFailedDatabase(server, databaseFile, alias, protocol);
    } catch (const std::exception&) {
        result = "Unknown Failure Creating Database!";
        RemoveFailedDatabase(server, databaseFile, alias, protocol);
    }
    return result;
}

bool TProjectCreation::CreateZelkDatabase(const std::string& server,
                                          const std::string& databaseFile,
                                          const std::string& userName, const std::string& password,
                                          const std::string& alias, TProtocol protocol,
                                          bool create) {
    // A successful creation leaves the flag set, so without this reset a later failure on the same
    // object could remove a registration it never made.
    FRegistered = false;
    FSession.DoOnStatusInformation(flInfo, "[Info] Creating Database...");
    if (FSession.Database().Connected()) {
        FSession.DoOnStatusInformation(
            flError, Format("[Error] Cannot Register Data Base %s: Close the Open Data Base!",
                            databaseFile));
        return false;
    }
    try {
        // Name, password and file go to the engine in the parameter block of
        // the call, never inside an SQL text.
        TFbConnectParams params;
        params.UserName = userName;
        params.Password = password;
        params.CharacterSet = ProjectCharacterSet;
        FSession.Database().SetParams(params);
        if (create)
            FSession.Database().CreateDatabase(databaseFile, ProjectCharacterSet, ProjectPageSize);
        // Runs after the file is made, since an error there jumps to the catch and leaves no entry
        // for a missing file.
        if (FRegistry != nullptr)
            FRegistered = FRegistry->RegisterDatabase(server, alias, userName, RoleReadAndWrite,
                                                      databaseFile, protocol);
        return true;
    } catch (const EDatabaseError& e) {
        FSession.DoOnStatusInformation(
            flError, Format("[Error] Failure Creating Database (%s)...", e.Message()));
        return false;
    }
}

void TProjectCreation::RemoveFailedDatabase(const std::string& server,
                                            const std::string& databaseFile,
                                            const std::string& alias, TProtocol protocol) {
    // The transaction and its prepared statements belong to the connection, so they end before it
    // drops the file.
    FSession.DropTransaction();  // rolls back what is open
    try {
        // Dropping needs an attached database; Attach gets the file alone and relies on the
        // parameters CreateZelkDatabase set.
        if (!FSession.Database().Connected())
            FSession.Database().Attach(databaseFile);
        FSession.Database().Drop();
        FSession.DoOnStatusInformation(
            flHint, Format("[Hint] Incomplete Database %s removed", databaseFile));
    } catch (const EDatabaseError& e) {
        FSession.DoOnStatusInformation(
            flError,
            Format("[Error] Incomplete Database %s not removed (%s)", databaseFile, e.Message()));
        try {
            FSession.Database().Detach();
        } catch (const EDatabaseError&) {
            // Nothing more can be done with the connection.
        }
    }
    if (FRegistered && FRegistry != nullptr)
        FRegistry->RemoveRegistration(server, alias, databaseFile, protocol);
    FRegistered = false;
}

void TProjectCreation::CreateDomains() {
    Execute(ProjectDomainStatements());
    Commit();
}

void TProjectCreation::CreateAccessTable() { Execute(AccessTableStatements()); }

void TProjectCreation::CreateConfigurationTable() { Execute(ConfigurationTableStatements()); }

void TProjectCreation::CreateResourceTable() { Execute(ResourceTableStatements()); }

void TProjectCreation::CreateMemberTable() { Execute(MemberTableStatements()); }

void TProjectCreation::CreateFormulaCompartmentTables() {
    Execute(FormulaCompartmentTableStatements());
    // Also commits the access, configuration, resource and member tables, whose steps have no
    // commit. The default row inserted next waits for the commit in CreateVariablesTable.
    Commit();
    Execute({DefaultFormulaRowStatement()});
}

void TProjectCreation::CreateVariablesTable() {
    Execute(VariablesTableStatements());
    Commit();
}

void TProjectCreation::CreateFormulaVariablesTable() {
    Execute(FormulaVariablesTableStatements());
    Commit();
}

void TProjectCreation::CreateInstance() {
    Execute(InstancesTableStatements());
    Commit();
}

void TProjectCreation::CreateImportTable() {
    Execute(ImportTableStatements());
    Commit();
}

// Committed together with the generators, before the procedures that may raise these exceptions
// are created.
void TProjectCreation::CreateIBExceptions() { Execute(ExceptionStatements()); }

void TProjectCreation::CreateGenerators() {
    Execute(GeneratorStatements());
    Commit();
}

void TProjectCreation::CreateStoredProcedures() {
    for (const TSchemaRoutine& procedure : StoredProcedures())
        Execute(procedure.Sql);
    Commit();
}

// Runs after the stored procedures because trigger bodies call them, such as INCREMENTCOUNTER. The
// list order counts too: SELECTVARNAME is created before VARIABLESINSERT, which selects from it.
void TProjectCreation::CreateTrigger() {
    for (const TSchemaRoutine& trigger : Triggers())
        Execute(trigger.Sql);
    Commit();
}

void TProjectCreation::CreateViews() {
    Execute(ProjectViewStatements());
    Commit();
    Execute(DataExportViewStatements());
    Commit();
}

void TProjectCreation::CreateRoles() {
    Execute(RoleStatements());
    TFbTransaction& transaction = FSession.Transaction();
    for (const std::string& grant : GrantStatements()) {
        try {
            transaction.ExecuteImmediate(grant);
        } catch (const EFbError& e) {
            // Both conditions must hold to go on: an optional grant refused for lack of permission
            // gives a hint and the loop takes the next grant. An optional grant that fails for
            // another reason, or a required one that is refused, is thrown on and ends the
            // creation.
            if (!IsOptionalGrant(grant) || !e.IsPermissionError())
                throw;
            FSession.DoOnStatusInformation(
                flHint, Format("[Hint] \"%s\" refused, left out (%s)", grant, e.Message()));
        }
    }
}

// The user name is checked here, in the last step. A name with a space, for example, raises
// EDatabaseError after the schema is built, and CreateNewProject then removes the whole database.
void TProjectCreation::CreatePermissions(const std::string& userName) {
    Execute(ProjectPermissionStatements(userName));
}

}  // namespace zelk
