#pragma once
// The project database component: the one object through which the design
// environment reaches a project database. It owns the connection and its
// single transaction, connects and checks the login, creates a new project
// database with its schema, keeps the lock mode that decides when writers
// commit, and keeps the registrations of servers and databases.
//
// The password of a project lives in the Password field and in the
// connection's parameters only: it is never written to the registrations,
// put into a message or shown.

#include "projectdb/console_registry.h"
#include "projectdb/fb_connection.h"
#include "shared/domain_enums.h"
#include "shared/string_list.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelk {

// Who owns the pending changes of the one transaction: a user's dialog
// (writers leave their changes open), a running build or nobody (writers
// commit at once).
enum TDBLockMode : std::uint8_t { lmUser, lmCompiler, lmUnlocked };

using TNotifyEvent = std::function<void(void* Sender)>;
// A database thread ends its work; ok tells whether a project is loaded.
using TReadNotifyEvent = std::function<void(bool& ok)>;
// The login dialog: the caption text (the project's alias), the user name
// and the password, shown and given back; true when the user pressed OK.
using TLoginDialog =
    std::function<bool(const std::string& caption, std::string& userName, std::string& password)>;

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
    virtual bool RemoveRegistration(const std::string& server, const std::string& alias,
                                    const std::string& databaseFile, TProtocol protocol) = 0;
};

class TDBZelkData : public QObject, public IDatabaseRegistry {
public:
    // Reads the registrations (InitRegistry, ReadRegistry); connects nothing.
    explicit TDBZelkData(QObject* owner = nullptr);
    // Records the last user, rolls back what is open and disconnects,
    // without reporting.
    ~TDBZelkData() override;
    TDBZelkData(const TDBZelkData&) = delete;
    TDBZelkData& operator=(const TDBZelkData&) = delete;

    // --- Events -------------------------------------------------------------
    // The actual project was (re)read, or the lock mode was set.
    TNotifyEvent OnChangeActualProject;
    // A database thread ends its work.
    TReadNotifyEvent OnReadDataBasis;
    // Every status, hint, warning and error line.
    TOnProjectMessages OnMessages;
    // The login dialog of CheckUser, set by the windows; without one nobody
    // can log in.
    TLoginDialog LoginDialog;

    void DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender);
    // The same with the component as sender.
    void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text);
    // Opens the actual-project view (an open one stays open), creating the
    // global project container in an empty project, then raises
    // OnChangeActualProject with the sender. A refused access shows
    // "No Permission to Project, ..." first; every error reaches the caller.
    void DoOnChangeActualProject(void* sender);

    // --- Connection fields --------------------------------------------------
    std::string UserName;
    // Kept in memory only.
    std::string Password;
    // The server's key in the registrations.
    std::string ServerName;
    // The connection string in the form of its protocol.
    std::string DatabaseName;
    // The project's alias in the registrations.
    std::string AliasName;
    TProtocol Protocol = Local;

    // --- Connection and login -----------------------------------------------
    // Connects to the database as the user: Local opens the file embedded in
    // this process, TCP reaches a server through "server:file"; NamedPipe
    // and SPX are refused. The role is READONLY for the user GUEST (in any
    // letter case), READANDWRITE for everyone else. True when connected; a
    // refusal of Firebird is reported and gives false. The server is not
    // used: the connection string carries it.
    bool LoadStandardDataBase(const std::string& databaseName, const std::string& userName,
                              const std::string& password, const std::string& server,
                              TProtocol protocol);
    // True when a project is named, reachable and connected with user,
    // password and alias set. A project that is not reachable or not
    // connected is reported and disconnected.
    bool CheckIn();
    // Asks for user and password in the login dialog (the alias as caption,
    // the password empty); with OK gives them back and true.
    bool CheckUser(std::string& userName, std::string& password);
    // The user works read-only: the user GUEST in any letter case.
    bool DataBaseReadOnly() const;
    // "TCP", "SPX", "NamedPipe" or "Local" exactly; any other text gives Local.
    static TProtocol str2Protocol(const std::string& text);
    // Disconnects (rolling back what is open) when connected, reporting it.
    void Disconnect();
    bool Connected() const { return FDatabase.Connected(); }

    // --- Lock mode and writers ----------------------------------------------
    // lmUser while a build runs leaves lmCompiler in force. Entering lmUser
    // starts the transaction of an open project; entering lmCompiler from
    // lmUser or lmUnlocked from anything commits what is pending. Raises
    // OnChangeActualProject with the component in every case.
    void SetLockMode(TDBLockMode value);
    TDBLockMode GetLockMode() const { return FLockMode; }
    // Runs one writing statement with its parameters in the transaction and
    // ends it by the commit policy: commit retaining unless the lock mode is
    // lmUser. commitBefore also commits what is pending first (unless
    // lmUser). A failed write rolls the transaction back and is raised.
    TFbRow ExecuteWriter(const std::string& sql, const TFbParams& params = {},
                         bool commitBefore = false);
    // Inserts the configuration "global Project Configuration" with its
    // resource "global Project Resource", both global containers; the new
    // resource key, -1 on failure (reported).
    int CreateGlobalProjectContainer();
    // Writes the lines as the text of the configuration; commits only in
    // lmUnlocked; a failure rolls back and is raised.
    void SetConfigurationfile(int configurationKey, const TStringList& lines);
    // The actual project: ACTUALPROJECT by configuration, resource and
    // vertical position.
    const TFbQuery& Q_ViewActualproject() const { return FViewActualProject; }

    // --- Registrations ------------------------------------------------------
    // Where the servers are kept.
    void InitRegistry();
    // Fills the server list and the database list from the registrations. A
    // server without a usable "Protocol" is left out and named in the
    // warning (one line each); the servers after it are read.
    void ReadRegistry(std::string& warning);
    // Clears both lists and reads them again, dropping the warning.
    void UpDateDataBaseList();
    // Registers a server (for Local an empty name or key is "Local_Server");
    // true when its key was written.
    bool RegisterServer(const std::string& serverName, const std::string& serverKey,
                        const std::string& userName, const std::string& description,
                        TProtocol protocol);
    bool IsServerRegistered(const std::string& serverKey);
    // Registers a database under the server's key; for TCP and SPX the file is
    // stored without the server in front. Refuses (reported, false) an alias
    // that exists or a file already registered when the user does not want
    // it twice.
    bool RegisterDatabase(const std::string& server, const std::string& alias,
                          const std::string& userName, const std::string& role,
                          const std::string& databaseFile, TProtocol protocol) override;
    // Looks for a registration of the same file under the server; when found,
    // gives its alias and asks whether to register it again: true with No.
    bool IsDBRegistered(const std::string& server, const std::string& databaseFile,
                        std::string& alias);
    // Removes the alias after the question of IsDBRegistered was answered
    // with No; true when it was removed.
    bool UnRegisterDataBase(const std::string& server, const std::string& alias,
                            const std::string& databaseFile, TProtocol protocol);
    bool RemoveRegistration(const std::string& server, const std::string& alias,
                            const std::string& databaseFile, TProtocol protocol) override;
    // A database key of that name (in any letter case) under ServerName.
    bool DBAliasExists(const std::string& alias);
    // Index of the first listed database with exactly that alias, -1 when none.
    int AliasExists(const std::string& alias) const;
    // Records UserName as the last user of ServerName and of AliasName.
    void WriteLastUserToRegistry();
    TServerList& ServerList() { return FServerList; }
    TIBListedDataBaseList& DataBaseList() { return FDataBaseList; }
    // What ReadRegistry warned of when the component was created.
    const std::string& RegistryWarning() const { return FRegistryWarning; }

    // --- Creation -----------------------------------------------------------
    // The registrations a creation writes to (not owned); the component's
    // own by default; none: nothing is registered.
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
    // Rolls back what is open; a failing rollback ends the transaction too.
    void Rollback();
    void AfterConnect();
    void OpenActualProject();
    // Removes what a failed creation left: the database file and its
    // registration.
    void RemoveFailedDatabase(const std::string& server, const std::string& databaseFile,
                              const std::string& alias, TProtocol protocol);

    TFbDatabase FDatabase;
    std::optional<TFbTransaction> FTransaction;
    TFbQuery FViewActualProject;
    TDBLockMode FLockMode = lmUser;
    IDatabaseRegistry* FRegistry = this;
    TServerList FServerList;
    TIBListedDataBaseList FDataBaseList;
    std::string FRegistryWarning;
    // The running creation registered its database.
    bool FRegistered = false;
};

}  // namespace zelk
