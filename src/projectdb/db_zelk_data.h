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

#include "projectdb/db_zelk_session.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectdb/member_library.h"
#include "projectdb/project_data_set.h"
#include "projectdb/registry/project_registry.h"
#include "projectdb/schema/project_creation.h"
#include "projectdb/sets/project_data_sets.h"
#include "projectdb/stores/formula_store.h"
#include "projectdb/stores/instance_store.h"
#include "projectdb/stores/library_store.h"
#include "projectdb/stores/member_store.h"
#include "projectdb/stores/member_text_store.h"
#include "projectdb/stores/project_check_store.h"
#include "projectdb/stores/search_store.h"
#include "projectdb/stores/store_session.h"
#include "projectdb/stores/variable_store.h"
#include "projectdb/work_query.h"
#include "shared/domain_enums.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

using TNotifyEvent = std::function<void(void* Sender)>;
// A database thread ends its work; ok tells whether a project is loaded.
using TReadNotifyEvent = std::function<void(bool& ok)>;
// The login dialog: the caption text (the project's alias), the user name
// and the password, shown and given back; true when the user pressed OK.
using TLoginDialog =
    std::function<bool(const std::string& caption, std::string& userName, std::string& password)>;

// A login without its password or without its name: a project opens only
// with both, so the login refuses to go on without them.
inline constexpr char LoginPasswordMissing[] =
    "Please type in the password of the login: a project opens only with it.";
inline constexpr char LoginNameMissing[] =
    "Please type in the name of the login: a project opens only with it.";

// The registration the alias dialog gives back with OK: its user, the
// connection string built from server, file and protocol, and the password
// (which the dialog leaves empty for the login to ask).
struct TAliasChoice {
    std::string UserName;
    std::string Password;
    std::string DatabaseName;
    std::string AliasName;
    std::string ServerName;
    TProtocol Protocol = TCP;
};

class TDBZelkData;

// The alias dialog: shows the databases registered with the component and
// lets the user choose one; true with OK and the choice.
using TAliasDialog = std::function<bool(TDBZelkData& data, TAliasChoice& choice)>;

// What the set-up wizard is to do with a database, in the order of its
// choices.
enum TDBAccessKind : std::uint8_t {
    dbCreate, dbRegister, dbRestore, dbGenerateBackUp, dbSQLExecute
};

// The values the set-up wizard starts with and gives back.
struct TNewProjectValues {
    // Given: true when the connection values below are those of the open
    // project; false leaves the wizard its own defaults (they are empty).
    bool FromProject = false;
    // Given with the connection values; given back with OK (Directory and
    // DatabaseName: the folder and the name of the database file).
    std::string UserName;
    std::string Password;
    std::string ServerName;
    std::string AliasName;
    std::string Directory;
    std::string DatabaseName;
    TProtocol Protocol = Local;
    // Given: the access kind to start with, the wizard going straight to
    // the page of its services, and the file a back-up reads; none: the
    // wizard's own start.
    std::optional<TDBAccessKind> AccessKind;
    std::string BackUpFile;
    // Given back: true to create the database file (create, restore), false
    // to register an existing one only.
    bool CreateNew = false;
};

// The set-up wizard, shown modally over the component (its ServerList);
// true with OK and the values to create or register a database with.
using TNewProjectDialog = std::function<bool(TDBZelkData& data, TNewProjectValues& values)>;

// The variable search window, shown modally over the component: mrOk
// ("&Search"), mrRetry ("&Retry...") or another result when it was closed
// otherwise.
using TSearchVariablesDialog =
    std::function<TModalResult(TDBZelkData& data, TSearchVariablesRequest& request)>;

class TDBZelkData : public ISessionOwner {
public:
    // Reads the registrations (Registry().ReadAtStart); connects nothing.
    TDBZelkData();
    // Records the last user, rolls back what is open and disconnects,
    // without reporting.
    virtual ~TDBZelkData();
    TDBZelkData(const TDBZelkData&) = delete;
    TDBZelkData& operator=(const TDBZelkData&) = delete;

    // --- Events -------------------------------------------------------------
    // The actual project was (re)read, or the lock mode was set.
    TNotifyEvent OnChangeActualProject;
    // A database thread ends its work.
    TReadNotifyEvent OnReadDataBasis;
    // Every status, hint, warning and error line.
    TOnProjectMessages OnMessages;
    // A database thread has ended (the sender is the thread, see
    // TProjectCommands::DataBaseThread), or the project was closed (the
    // sender is the component).
    TNotifyEvent OnTerminateDataBaseThread;
    // The login dialog of CheckUser, set by the windows; without one nobody
    // can log in.
    TLoginDialog LoginDialog;
    // The alias dialog of LoadProjectExecute, set by the windows; without
    // one no project is opened by it.
    TAliasDialog AliasDialog;
    // The set-up wizard of NewProjectExecute, set by the windows; without
    // one nothing is created by it.
    TNewProjectDialog NewProjectDialog;
    // The variable search window, set by the windows; the search action,
    // the access table frame and the member dialog open it through here.
    // Without one nothing is searched.
    TSearchVariablesDialog SearchVariablesDialog;

    void DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender) override;
    // The same with the component as sender.
    void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) override;
    // Opens the actual-project view (an open one stays open), creating the
    // global project container in an empty project, then raises
    // OnChangeActualProject with the sender. A refused access shows
    // "No Permission to Project, ..." first; every error reaches the caller.
    void DoOnChangeActualProject(void* sender);

    // Raised after the access data set scrolls or enters its edit state
    // (unless its controls are disabled), and before an access row without a
    // data type is posted, so that a listener may fill it in.
    TNotifyEvent OnScrollAccessTable;
    // Raised after the variables data set scrolls or enters its edit state,
    // unless its controls are disabled.
    TNotifyEvent OnScrollVariablesTable;
    // A new access row: the defaults, for the listener to change.
    TOnNewAccessRecord OnNewAccessRecord;
    // A new variables row: the defaults, for the listener to change.
    TOnNewVariablesRecord OnNewVariablesRecord;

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
    bool CheckIn() override;
    // Asks for user and password in the login dialog (the alias as caption,
    // the password empty); with OK gives them back and true. A login
    // without name or password is refused with an error line and false.
    bool CheckUser(std::string& userName, std::string& password);
    // The user works read-only: the user GUEST in any letter case.
    bool DataBaseReadOnly() const;
    // "TCP", "SPX", "NamedPipe" or "Local" exactly; any other text gives Local.
    static TProtocol str2Protocol(const std::string& text);
    // Disconnects (rolling back what is open) when connected, reporting it.
    void Disconnect();
    bool Connected() const { return FDatabase.Connected(); }

    // --- Opening, creating and closing ------------------------------------
    // The open, new and close commands and the load or creation they start
    // work on the component from above (TProjectCommands,
    // db_zelk_project.h), over the connection fields above and the dialogs
    // the windows set. While a load or a creation runs it holds the
    // database: the snapshot is not refreshed meanwhile.
    void SetHeldByRun(bool held) { FHeldByRun = held; }
    // Closes the data sets and the actual-project view and rolls back what
    // the transaction holds.
    void DeactivateTransaction();

    // --- Lock mode and writers ----------------------------------------------
    // lmUser while a build runs leaves lmCompiler in force. Entering lmUser
    // starts the transaction of an open project; entering lmCompiler from
    // lmUser or lmUnlocked from anything commits what is pending. Raises
    // OnChangeActualProject with the component in every case.
    void SetLockMode(TDBLockMode value);
    TDBLockMode GetLockMode() const { return FLockMode; }
    // The one transaction is of isolation "concurrency": it sees the project
    // as it was when it began. In lmUnlocked, with nothing pending (no data
    // set editing a row, no change in the transaction, no load or creation
    // running), this ends it with a hard commit, starts a new one and opens
    // again the data sets and the actual-project view that were open, each
    // on the row it showed, so that the user sees, and can write over, what
    // other users stored since. Run when the project tree is built anew and
    // when a member is opened (its dialog, its net). True when it renewed
    // the transaction; a failure is reported and gives false.
    bool RefreshSnapshot();
    // Inserts the configuration "global Project Configuration" with its
    // resource "global Project Resource", both global containers; the new
    // resource key, -1 on failure (reported).
    int CreateGlobalProjectContainer();
    // Writes the lines as the text of the configuration; commits only in
    // lmUnlocked; a failure undoes only this write (what else is pending
    // stays) and is raised.
    void SetConfigurationfile(int configurationKey, const TStringList& lines);
    // The actual project: ACTUALPROJECT by configuration, resource and
    // vertical position.
    const TFbQuery& Q_ViewActualproject() const override { return FViewActualProject; }
    // Reads the actual-project view again (opening it when it is closed),
    // without raising OnChangeActualProject; an empty project gets its global
    // container first. Raises when no project is open.
    void ReadViewActualproject();

    // --- Data sets (projectdb/sets) ------------------------------------------------
    // The data sets over the project tables, their re-pointing and the state
    // the frames share.
    TProjectDataSets& Sets() override { return FSets; }
    const TProjectDataSets& Sets() const { return FSets; }
    // The data sets of Sets(), one line each.
    TProjectDataSet& Q_ACCESS() { return FSets.Q_ACCESS(); }
    TProjectDataSet& Q_FCOMPARTMENT() { return FSets.Q_FCOMPARTMENT(); }
    TProjectDataSet& Q_FVARIABLES() { return FSets.Q_FVARIABLES(); }
    TProjectDataSet& Q_INSTANCES() { return FSets.Q_INSTANCES(); }
    TProjectDataSet& Q_VARIABLES() { return FSets.Q_VARIABLES(); }
    TProjectDataSet& Q_MEMBER() { return FSets.Q_MEMBER(); }
    TProjectDataSet& Q_RESOURCE() { return FSets.Q_RESOURCE(); }
    TProjectDataSet& Q_CONFIGURATION() { return FSets.Q_CONFIGURATION(); }
    TProjectDataSet& Q_ConfResOnly() { return FSets.Q_ConfResOnly(); }
    TProjectDataSet& Q_ProjectTree() { return FSets.Q_ProjectTree(); }

    // Disconnects and connects again with a new transaction.
    void RefreshConstraints();

    // --- Stores per subject (projectdb/stores) ----------------------------------
    // The formula objects and their operands.
    TFormulaStore& Formulas() { return FFormulas; }
    // The formal parameters of type members and the bindings of instances.
    TInstanceStore& Instances() { return FInstanceStore; }
    // Members, configurations and resources.
    TMemberStore& Members() { return FMembers; }
    // The texts of a member row (net, structure, language definitions,
    // declaration, implementation).
    TMemberTextStore& MemberTexts() { return FMemberTexts; }
    // The export of a member into a library and the import command.
    TLibraryStore& Library() { return FLibrary; }
    // What the project check reads of a resource or of the whole project.
    TProjectCheckStore& ProjectCheck() { return FProjectCheck; }
    // The access variables and their uses in the members.
    TVariableStore& Variables() { return FVariableStore; }
    // The variable search, its action and the history of the values searched.
    TSearchStore& Search() { return FSearchStore; }
    const TSearchStore& Search() const { return FSearchStore; }

    // --- Registrations (projectdb/registry) -------------------------------------
    // The servers and databases registered, read when the component was
    // created.
    TProjectRegistry& Registry() { return FProjectRegistry; }

    // --- Creation (projectdb/schema) ---------------------------------------------
    // The creation of a new project database in this connection; it
    // registers what it creates with Registry() unless given other
    // registrations (SetDatabaseRegistry).
    TProjectCreation& Creation() { return FCreation; }

    // --- Session (db_zelk_session.h) ---------------------------------------------
    // The readers and writers in the one transaction by the commit policy of
    // the lock mode (ExecuteWriter, CreateWorkQuery, ...), and the
    // statements kept prepared; the stores and the data sets work through it.
    TProjectSession& Session() { return FSession; }

    // The connection and its one transaction.
    TFbDatabase& Database() { return FDatabase; }
    // The transaction, started when it is not active.
    TFbTransaction& Transaction() { return FSession.Transaction(); }
    bool InTransaction() const { return FSession.InTransaction(); }

private:
    // What the session asks of the component: the events of the access and
    // variables rows with the component as sender, a new variables row's
    // defaults through OnNewVariablesRecord, a tree node's shown name
    // (Members().GetMemberNameByIndx), a member deleted after its guard
    // asked (Members().DeleteMember, reported) and the search window of
    // SearchVariablesDialog (none without one).
    void DoOnScrollAccessTable() override;
    void DoOnScrollVariablesTable() override;
    void DoOnNewAccessRecord(TNewAccessRecord& record) override;
    void DoOnNewVariablesRecord(TNewVariablesRecord& record) override;
    std::string MemberNodeName(std::int32_t memberKey) override;
    bool DeleteMemberAsked(std::int32_t memberKey) override;
    std::optional<TModalResult> ShowSearchVariablesDialog(
        TSearchVariablesRequest& request) override;
    void AfterConnect();
    void OpenActualProject();

    TFbDatabase FDatabase;
    std::optional<TFbTransaction> FTransaction;
    TDBLockMode FLockMode = lmUser;
    // Works in the connection and the transaction above by the lock mode;
    // the stores and the data sets run their statements through it.
    TProjectSession FSession{*this, FDatabase, FTransaction, FLockMode};
    TFbQuery FViewActualProject;
    TFormulaStore FFormulas{FSession};
    TInstanceStore FInstanceStore{FSession};
    TMemberStore FMembers{FSession, FInstanceStore};
    TProjectCheckStore FProjectCheck{FSession};
    TVariableStore FVariableStore{FSession};
    TSearchStore FSearchStore{FSession};
    TMemberTextStore FMemberTexts{FSession};
    TLibraryStore FLibrary{FSession, *this, FMembers, FMemberTexts};
    // The data sets work in the transaction above and go before it.
    TProjectDataSets FSets{FSession, FVariableStore, FFormulas, FInstanceStore};
    TProjectRegistry FProjectRegistry{[this](TProjectMsgFlags kind, const std::string& text) {
        DoOnStatusInformation(kind, text);
    }};
    TProjectCreation FCreation{FSession, &FProjectRegistry};
    // A load or creation runs and holds the database until it ends.
    bool FHeldByRun = false;
};

}  // namespace zelk
