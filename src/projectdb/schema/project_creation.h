#pragma once
// The creation of a new project database: the database file, its
// registration and the whole schema (project_schema.h), step by step in the
// connection and the one transaction of the project data. A creation that
// fails after the file was made removes the file and its registration again.

#include "projectdb/firebird/fb_connection.h"
#include "projectdb/registry/project_registry.h"
#include "shared/domain_enums.h"

#include <string>
#include <vector>

namespace zelk {

// The result text of a creation that succeeded.
inline constexpr char CreatingDatabaseFinished[] = "Creating Database finished...";

// What a creation needs of the project data that holds the connection.
class ICreationSession {
public:
    // The connection and its one transaction.
    virtual TFbDatabase& Database() = 0;
    // The transaction, started when it is not active.
    virtual TFbTransaction& Transaction() = 0;
    // Runs the DDL statements in the transaction, one after the other,
    // letting go of the statements kept prepared first.
    virtual void Execute(const std::vector<std::string>& statements) = 0;
    virtual void Commit() = 0;
    // Ends the transaction object (rolling back what is open) with the
    // statements prepared in it.
    virtual void DropTransaction() = 0;
    // A status, hint, warning or error line.
    virtual void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) = 0;

protected:
    ~ICreationSession() = default;
};

class TProjectCreation {
public:
    // Registers what it creates with the registrations given (not owned;
    // none: nothing is registered).
    TProjectCreation(ICreationSession& session, IDatabaseRegistry* registry)
        : FSession(session), FRegistry(registry) {}

    // The registrations a creation writes to (not owned); none: nothing is
    // registered.
    void SetDatabaseRegistry(IDatabaseRegistry* registry) { FRegistry = registry; }

    // Creates the database file (when create is true), registers it and
    // builds the whole schema; the result text for the caller to report.
    // A creation that fails after the file was made removes the file and its
    // registration again; the result says why it failed.
    std::string CreateNewProject(const std::string& server, const std::string& databaseFile,
                                 const std::string& userName, const std::string& password,
                                 const std::string& alias, TProtocol protocol, bool create);
    // Step 1: creates the database file when create is true and registers it
    // in any case; false when the database layer failed or a project is open.
    bool CreateZelkDatabase(const std::string& server, const std::string& databaseFile,
                            const std::string& userName, const std::string& password,
                            const std::string& alias, TProtocol protocol, bool create);

    // The creation steps, in their order. A database error propagates.
    void CreateDomains();
    void CreateAccessTable();
    void CreateConfigurationTable();
    void CreateResourceTable();
    void CreateMemberTable();
    void CreateFormulaCompartmentTables();
    void CreateVariablesTable();
    void CreateFormulaVariablesTable();
    void CreateInstance();
    void CreateImportTable();
    void CreateIBExceptions();
    void CreateGenerators();
    void CreateStoredProcedures();
    void CreateTrigger();
    void CreateViews();
    void CreateRoles();
    // Raises EDatabaseError for a user name that is no plain SQL identifier.
    void CreatePermissions(const std::string& userName);

private:
    // Removes what a failed creation left: the database file and its
    // registration.
    void RemoveFailedDatabase(const std::string& server, const std::string& databaseFile,
                              const std::string& alias, TProtocol protocol);
    void Execute(const std::vector<std::string>& statements) { FSession.Execute(statements); }
    void Commit() { FSession.Commit(); }

    ICreationSession& FSession;
    IDatabaseRegistry* FRegistry;
    // The running creation registered its database.
    bool FRegistered = false;
};

}  // namespace zelk
