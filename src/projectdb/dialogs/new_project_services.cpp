// The set-up wizard on the server: the administrator request, the server's
// properties and users, the registration of a new login, and the runs of
// the Services page (back-up, restore, script), which go on a worker and
// stream what they report into the progress memo.

#include "projectdb/dialogs/new_project_wizard.h"

#include "projectdb/firebird/fb_service.h"
#include "projectdb/schema/project_schema.h"
#include "projectdb/sqlscript/sql_script_executor.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <filesystem>
#include <system_error>

namespace zelk {

namespace {

constexpr char AdministratorRequest[] = "ADMINISTRATOR-REQUEST";
constexpr char SQLScriptMissing[] = "SQL-Script does not exist!";
constexpr char ServerNotRegistered[] =
    "Server \"%s\" is not registered! Register it on the page \"Server properties\".";
// The size of the service's answers while a back-up or restore reports.
constexpr unsigned ServiceBufferSize = 32000;

// How the services reach the server of a protocol: Local is the engine in
// this process, TCP a server; named pipes and SPX do not exist here.
struct TServiceConnection {
    TFbConnectParams Params;
    std::string Server;  // empty: the engine in this process
};

// Raises for a protocol other than Local and TCP before anything is attached, so callers build the
// connection where their failures are caught: inside a try, or in the worker, whose exceptions
// EndService reports. For Local the server name is dropped even when one was given.
TServiceConnection ServiceConnection(std::uint8_t protocol, const std::string& server,
                                     const std::string& user, const std::string& password) {
    if (protocol != Local && protocol != TCP)
        throw EDatabaseError(Format("The protocol %s is not supported",
                                    protocol < strProtocol.size() ? strProtocol[protocol]
                                                                  : IntToStr(protocol).c_str()));
    TServiceConnection connection;
    connection.Params.UserName = user;
    connection.Params.Password = password;
    connection.Params.Providers = protocol == Local ? EmbeddedProvider : ServerProvider;
    if (protocol == TCP)
        connection.Server = server;
    return connection;
}

// The file name with its extension (from the last "." of its last part)
// replaced, or the extension added.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    // The last delimiter is needed so that a dot in a folder name is not taken for an extension:
    // with ".gbk", "/a.b/plant" becomes "/a.b/plant.gbk", while "/a.b/plant.gdb" becomes
    // "/a.b/plant.gbk" by replacement.
    const std::size_t delimiter = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (delimiter != std::string::npos && dot < delimiter))
        return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

// A run that stopped before its end because it was cancelled.
struct ERunCancelled {};

bool FileExists(const std::string& fileName) {
    // With an error code the test does not raise; a path that cannot be examined counts as
    // missing.
    std::error_code ignored;
    return std::filesystem::exists(fileName, ignored);
}

}  // namespace

// --- Administrator and server ----------------------------------------------------

bool TNewProjectWizard::CheckSuperUser() {
    // The dialog works on local copies that start with the account accepted last, or the default
    // one the first time. A cancelled request therefore leaves AdminUser and AdminPassword as they
    // were.
    std::string user = FAdminKnown ? AdminUser : DefaultAdministrator;
    std::string password = FAdminKnown ? AdminPassword : DefaultAdministratorPassword();
    // Without a login dialog the request counts as refused.
    const TLoginDialog& dialog = GetDataModule().LoginDialog;
    if (!dialog || !dialog(AdministratorRequest, user, password))
        return false;
    AdminUser = user;
    AdminPassword = password;
    FAdminKnown = true;
    return true;
}

// An index outside TCP to Local, such as a list without a choice, falls back to the Protocol
// already set.
std::uint8_t TNewProjectWizard::ChosenProtocol() const {
    return FView.ProtocolIndex >= TCP && FView.ProtocolIndex <= Local
               ? static_cast<std::uint8_t>(FView.ProtocolIndex)
               : Protocol;
}

void TNewProjectWizard::ServiceKeyClick() {
    if (!CheckSuperUser())
        return;
    TBusyCursor busy;
    const std::uint8_t protocol = ChosenProtocol();
    try {
        const TServiceConnection connection =
            ServiceConnection(protocol, FView.ServerText, AdminUser, AdminPassword);
        TFbService service(connection.Params);
        service.Attach(connection.Server);
        // Emptied only once the service is attached, so a failed attempt leaves the earlier
        // information in view.
        FView.Information.clear();
        const TFbServerInfo info = service.ServerInfo();
        std::vector<std::string>& lines = FView.Information;
        lines.push_back("Server Version = " + info.ServerVersion);
        lines.push_back("Server Implementation = " + info.Implementation);
        lines.push_back("Service Version = " + IntToStr(info.ServiceVersion));
        if (protocol == Local) {
            lines.push_back("Number of Attachments = " + IntToStr(info.Attachments));
            lines.push_back("Number of Databases = " + IntToStr(info.Databases));
            lines.insert(lines.end(), info.DatabaseNames.begin(), info.DatabaseNames.end());
        }
        const std::vector<TFbUser> users = service.Users();
        lines.push_back(Format("%d User found:", static_cast<int>(users.size())));
        for (const TFbUser& user : users)
            lines.push_back(user.UserName);
    } catch (const std::exception& e) {
        // The service is detached by now.
        MessageDlg(e.what(), mtError, mbOKOnly());
    }
}

void TNewProjectWizard::btnRegisterUserClick() {
    if (!CheckSuperUser())
        return;
    {
        TBusyCursor busy;
        // Collects what failed, so that Refuse runs only after the service has gone out of scope.
        std::string failure;
        try {
            const TServiceConnection connection =
                ServiceConnection(ChosenProtocol(), FView.ServerText, AdminUser, AdminPassword);
            TFbService service(connection.Params);
            service.Attach(connection.Server);
            try {
                service.AddUser({LoginUser, FirstName, "", LastName}, LoginConfirmation);
            } catch (const EDatabaseError&) {
                failure = "User already exists!";
            }
        } catch (const std::exception& e) {
            // The server was not reached, or refused the administrator.
            failure = e.what();
        }
        if (!failure.empty())
            Refuse(failure);
    }
    cbNewUserChange(false);
}

// --- The service button --------------------------------------------------------------

std::optional<TServiceFileDialog> TNewProjectWizard::ServiceFileDialog() const {
    switch (FView.AccessKind) {
    case dbRestore: return TServiceFileDialog{"Database file to restore  (*.gbk)", "gbk"};
    case dbGenerateBackUp: return TServiceFileDialog{"Database file to back up (*.gdb)", "gdb"};
    case dbSQLExecute: return TServiceFileDialog{"SQL Script(*.sql)", "sql"};
    case dbCreate:
    case dbRegister: break;
    }
    return std::nullopt;
}

void TNewProjectWizard::btnBackUpClick() {
    // ServiceFileDialog gives nothing for creating and registering, so it also serves as the test
    // for the three kinds that have a run. A second run must not start beside the first, because
    // both would share FRun and the FRunKind, FRunTarget and FRemoveTarget that EndService reads.
    if (!ServiceFileDialog() || ServiceRunning())
        return;
    const TDBAccessKind kind = FView.AccessKind;
    const bool script = kind == dbSQLExecute;
    // A run that cannot start says why.
    if (FileName.empty()) {
        MessageDlg(script ? SQLScriptMissing : DatabaseFileMissing, mtError, mbOKOnly());
        return;
    }
    if (!GetDataModule().Registry().IsServerRegistered(ServerName)) {
        MessageDlg(Format(ServerNotRegistered, ServerName), mtError, mbOKOnly());
        return;
    }
    // Set before the run starts: the worker takes a copy of it, and StartService reads it to
    // decide whether a failed run's target may be removed.
    Protocol = ChosenProtocol();
    FView.Progress.clear();
    // What the run reads: the back-up to restore, the database to back up,
    // or for a script the database typed on the Location page and the
    // script file.
    if (script) {
        if (!CheckDataBaseName(dbCreate))
            return;
        if (!FileExists(FileName)) {
            MessageDlg(SQLScriptMissing, mtError, mbOKOnly());
            return;
        }
    } else if (!CheckDataBaseName(FileName, kind == dbRestore ? dbGenerateBackUp : dbRestore)) {
        MessageDlg(DatabaseFileMissing, mtError, mbOKOnly());
        return;
    }
    // Asked only after the checks on the run's input, so a run that cannot read its file does not
    // bother the user for a login. The runs below copy AdminUser and AdminPassword, which are set
    // from here on.
    if (!CheckSuperUser())
        return;
    if (kind == dbRestore)
        RestoreDBFile();
    else if (kind == dbGenerateBackUp)
        BackUpDBFile();
    else
        UpDateDataBase();
}

// --- The runs --------------------------------------------------------------------------

bool TNewProjectWizard::BackUpDBFile() {
    // Source "/db/plant.gdb" gives the target "/db/plant.gbk" beside it. The kind passed to the
    // check goes with the file and not with the run: the back-up file is checked with
    // dbGenerateBackUp and the database file with dbRestore, whether it is read or written.
    const std::string target = ChangeFileExt(FileName, ".gbk");
    if (!CheckDataBaseName(target, dbGenerateBackUp))
        return false;
    StartFileService(srBackUp, target);
    return true;
}

bool TNewProjectWizard::RestoreDBFile() {
    // The reverse of BackUpDBFile: "/db/plant.gbk" is restored to "/db/plant.gdb".
    const std::string target = ChangeFileExt(FileName, ".gdb");
    if (!CheckDataBaseName(target, dbRestore))
        return false;
    StartFileService(srRestore, target);
    return true;
}

void TNewProjectWizard::StartFileService(TServiceRun kind, const std::string& target) {
    // The worker gets its own copies of the file names, protocol, server and login, since the
    // wizard's fields can change while it runs. Through this it uses only FRun and PostProgress,
    // so the wizard has to outlive the run.
    StartService(kind, target,
                 [this, kind, source = FileName, target, protocol = Protocol,
                  server = ServerName, user = AdminUser, password = AdminPassword] {
                     const TServiceConnection connection =
                         ServiceConnection(protocol, server, user, password);
                     TFbService service(connection.Params);
                     service.SetBufferSize(ServiceBufferSize);
                     service.Attach(connection.Server);
                     if (kind == srBackUp)
                         service.StartBackup(source, target);
                     else
                         service.StartRestore(source, target);
                     std::string line;
                     // Goes on until the service has no more lines. Each line is posted before the
                     // cancel test, so the last one read is not lost, and a cancel takes effect
                     // only when the next line arrives.
                     while (service.ReadLine(line)) {
                         PostProgress(line);
                         if (FRun.Cancelled()) {
                             // The service stops with its attachment.
                             service.Detach();
                             throw ERunCancelled();
                         }
                     }
                     service.Detach();
                 });
}

bool TNewProjectWizard::UpDateDataBase() {
    // Returns as soon as the worker is started; the outcome reaches the user later through
    // EndService. As in StartFileService, the worker holds copies of all its inputs.
    StartService(srScript, {}, [this, database = FView.DatabaseNameText, script = FileName,
                                protocol = Protocol, server = ServerName, user = AdminUser,
                                password = AdminPassword] {
        TServiceConnection connection = ServiceConnection(protocol, server, user, password);
        TFbConnectParams params = connection.Params;
        params.RoleName = RoleReadAndWrite;
        params.CharacterSet = ProjectCharacterSet;
        // A database on a server is named with the server, as for the other
        // access kinds.
        const std::size_t colon = database.find(':');
        // A colon at position 0 or 1 is taken as part of a drive, not of a server name. With
        // server "srv", "C:\p.gdb" becomes "srv:C:\p.gdb" and "/db/p.gdb" becomes "srv:/db/p.gdb",
        // while "srv:/db/p.gdb" has its colon at 3 and stays. For the engine in this process the
        // name is left unchanged.
        const std::string name = !connection.Server.empty() &&
                                         (colon == std::string::npos || colon < 2)
                                     ? connection.Server + ":" + database
                                     : database;
        TFbDatabase db(params);
        db.Attach(name);
        TStringList lines;
        try {
            lines.LoadFromFile(script);
        } catch (const Exception& e) {
            // Turned into a script exception so that EndService shows it through
            // ShowScriptFailure, with the file's name in the detail, and not as a bare message.
            throw EISQLException(ISQLErrorFile, script, eeFOpen, e.Message());
        }
        TIBSQLObj executor;
        // Definition statements must not be committed one by one, or the Rollback below could not
        // undo them.
        executor.SetAutoDDL(false);
        executor.SetDatabase(&db);
        executor.SetQuery(&lines);
        executor.SetScriptFolder(std::filesystem::path(script).parent_path().string());
        executor.OnDataOutput = [this](const std::string& info) { PostProgress(info); };
        // Gives the worker a chance to notice a cancel between the steps of the script; the flag
        // itself is set from outside the run.
        executor.OnQueryProgress = [this](TIBSQLObj& sender) {
            if (FRun.Cancelled())
                sender.Cancel();
        };
        // The script's work stands only when the whole script ran.
        try {
            executor.DoISQL();
        } catch (...) {
            try {
                executor.Rollback();
            } catch (const std::exception&) {
                // The run's failure is what the user is to see.
            }
            // Raises the script's own exception again; the inner handler has ended, so a failed
            // Rollback does not take its place.
            throw;
        }
        // DoISQL can return without raising after a cancel, so the flag is tested once more;
        // otherwise the part that ran would be committed.
        if (FRun.Cancelled()) {
            executor.Rollback();
            throw ERunCancelled();
        }
        executor.Commit();
    });
    return true;
}

void TNewProjectWizard::StartService(TServiceRun kind, const std::string& target,
                                     std::function<void()> work) {
    // Everything EndService relies on is set before the worker starts. Whether the target may be
    // removed has to be settled now, because once the run has written the file, its existence no
    // longer tells who made it: a restore that fails over an existing "plant.gdb" leaves that file
    // in place.
    FRunKind = kind;
    FRunTarget = target;
    // A file made here by a local run; remote files are the server's.
    FRemoveTarget = !target.empty() && Protocol == Local && !FileExists(target);
    // Held in a member, not a local, because the run outlasts this method; EndService releases it.
    FRunBusy = std::make_unique<TBusyCursor>();
    FView.ServiceRunning = true;
    FRun.Start(std::move(work), OnServicePending);
}

void TNewProjectWizard::PostProgress(std::string line) {
    // The line moves into a posted step that fills the memo when the pending steps are delivered,
    // so the worker does not touch FView itself.
    FRun.Post([this, line = std::move(line)] { FView.Progress.push_back(line); });
}

// True means that no run is left, because none was going or because its end was handled here. It
// has to be called repeatedly during a run, since the progress lines reach the memo through it.
bool TNewProjectWizard::DeliverService() {
    if (!FRun.Running())
        return true;
    if (!FRun.DeliverPending())
        return false;
    EndService();
    return true;
}

// Delivers on the calling thread between waits of at most 100 milliseconds, so progress and the
// closing messages still appear while it blocks.
void TNewProjectWizard::WaitForService() {
    while (!DeliverService())
        FRun.WaitForPending(std::chrono::milliseconds(100));
}

// Only asks for the end: the worker stops at its next service line or script step, and
// DeliverService still has to be called to finish the run.
void TNewProjectWizard::CancelService() { FRun.Cancel(); }

void TNewProjectWizard::EndService() {
    std::optional<EISQLException> scriptFailure;
    std::string failure;
    bool cancelled = false;
    try {
        // Raises here what the worker raised, which the handlers sort into cancelled, script
        // failure and other failure. ERunCancelled is no std::exception and needs its own handler.
        FRun.Finish();
    } catch (const ERunCancelled&) {
        cancelled = true;
    } catch (const EISQLException& e) {
        // Kept whole, since ShowScriptFailure needs the code and data as well as the message.
        scriptFailure = e;
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = e.what();
        // An empty text means success further down, so a failure without words gets some.
        if (failure.empty())
            failure = "Unknown failure";
    }
    FView.ServiceRunning = false;
    FRunBusy.reset();
    // Done after Finish, when the worker no longer writes the file. A half-made target goes, but
    // one that was there before the run stays, and so does the file of a run that completed before
    // it noticed the cancel.
    if ((cancelled || !failure.empty()) && FRemoveTarget) {
        std::error_code ignored;
        std::filesystem::remove(FRunTarget, ignored);
    }
    // Also set when the back-up or restore failed or was cancelled.
    if (FRunKind != srScript)
        FCanClose = true;
    // A run cancelled (the window closes) reports nothing.
    if (cancelled || FRun.Cancelled())
        return;
    switch (FRunKind) {
    case srBackUp:
        if (!failure.empty()) {
            // The message box carries a fixed sentence only, so the actual reason goes into the
            // memo.
            FView.Progress.push_back(failure);
            MessageDlg("Error during Back-Up!", mtError, mbOKOnly());
        } else {
            MessageDlg("BackUp finished!", mtInformation, mbOKOnly());
        }
        break;
    case srRestore:
        if (!failure.empty())
            MessageDlg(Format("[ERROR] Failure Creating Database (%s). Try with a higher Version "
                              "of Firebird Database again. Now click CLOSE.",
                              failure),
                       mtError, mbOKOnly());
        else
            MessageDlg("Restore finished!", mtInformation, mbOKOnly());
        break;
    case srScript:
        if (scriptFailure)
            ShowScriptFailure(*scriptFailure);
        else if (!failure.empty())
            MessageDlg(failure, mtError, mbOKOnly());
        break;
    }
}

void TNewProjectWizard::ShowScriptFailure(const EISQLException& error) {
    TMessageContent content;
    // For a script file that cannot be read, the number selects the catalog's file summary, and
    // the detail names the file on its second line.
    content.SetMessage(error.ErrorCode(), ISQLExceptionDetail(error));
    // Without a window linked, summary and detail go into one plain message, whatever ShowDetail
    // says.
    if (MessageWindow)
        MessageWindow(content);
    else
        MessageDlg(content.Summary() + "\r\n" + content.Detail(), mtError, mbOKOnly());
}

}  // namespace zelk
