#pragma once
// The project database component: the one object through which the design
// environment reaches a project database. It owns the connection and its
// single transaction and creates a new project database with its schema.

#include "projectdb/fb_connection.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelk {

// Network protocol of a project database.
enum TProtocol : std::uint8_t { TCP, SPX, NamedPipe, Local };

// Where project databases are registered so that they can be opened again by
// their alias. The creation registers every database it creates and removes
// that registration again when the creation fails.
class IDatabaseRegistry {
public:
    virtual ~IDatabaseRegistry() = default;
    // True when it wrote the registration (false: it refused, for example
    // for an alias that exists already).
    virtual bool RegisterDatabase(const std::string& server, const std::string& alias,
                                  const std::string& userName, const std::string& role,
                                  const std::string& databaseFile, TProtocol protocol) = 0;
    // Removes the registration of the alias, without asking.
    virtual bool UnRegisterDataBase(const std::string& server, const std::string& alias,
                                    const std::string& databaseFile, TProtocol protocol) = 0;
};

class TDBZelkData {
public:
    TDBZelkData();
    ~TDBZelkData();
    TDBZelkData(const TDBZelkData&) = delete;
    TDBZelkData& operator=(const TDBZelkData&) = delete;

    // Every status, hint, warning and error line.
    TOnProjectMessages OnMessages;
    void DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender);
    // The same with the component as sender.
    void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text);

    // The registrations (not owned); none: nothing is registered.
    void SetDatabaseRegistry(IDatabaseRegistry* registry) { FRegistry = registry; }

    // The connection and its one transaction.
    TFbDatabase& Database() { return FDatabase; }
    // The transaction, started when it is not active.
    TFbTransaction& Transaction();
    bool InTransaction() const { return FTransaction && FTransaction->Active(); }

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
    void Execute(const std::vector<std::string>& statements);
    void Commit();
    // Removes what a failed creation left: the database file and its
    // registration.
    void RemoveFailedDatabase(const std::string& server, const std::string& databaseFile,
                              const std::string& alias, TProtocol protocol);

    TFbDatabase FDatabase;
    std::optional<TFbTransaction> FTransaction;
    IDatabaseRegistry* FRegistry = nullptr;
    // The running creation registered its database.
    bool FRegistered = false;
};

}  // namespace zelk
