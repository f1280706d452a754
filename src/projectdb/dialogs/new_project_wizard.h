#pragma once
// What the database set-up wizard does, without the window: its pages and
// how the two arrow keys move between them by the access kind chosen, the
// login values, the server selection and registration, the checks of the
// database name and the password, and the decision to create or register a
// database, which closes the wizard with OK. On the server it shows the
// server's properties and users, registers a new login, and backs a
// database up, restores one or runs a script against it
// (new_project_services.cpp). The window
// (projectdb/qt/new_project_dlg_form.h) shows the state kept here and
// passes the user's actions on; the messages go through the user
// interaction.
//
// The project password and the administrator's credentials are kept only
// in memory, for the life of the wizard: they are never reported, and the
// registrations made here never hold them.

#include "projectdb/data_module_link.h"
#include "projectdb/db_zelk_data.h"
#include "projectdb/dialogs/message_content.h"
#include "projectdb/sqlscript/worker_run.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The wizard's pages, in their order.
enum TDBPages : std::uint8_t { pStarting, pLogin, pNewLogin, pLocation, pServer, pServices };
inline constexpr int DBPageCount = pServices + 1;

// The captions of the pages.
inline constexpr std::array<const char*, DBPageCount> strDBPages = {
    "Start", "Login", "New login", "Location", "Server properties", "Services"};

// The items of the radio group "Access Kind", by TDBAccessKind.
inline constexpr std::array<const char*, dbSQLExecute + 1> strDBAccessKind = {
    "Creates a data base (*.gdb)", "Registers data base",
    "Restores a packed (*.gbk) to an unpacked data base",
    "Generates a back up or a packed file (*.gbk), resp.", "Execute SQL-Script"};

// Help contexts of the wizard: the window (its Help button), each page,
// the login fields, the new-login fields and the progress of a service.
inline constexpr std::int32_t NewProjectHelpContext = 146;
inline constexpr std::array<std::int32_t, DBPageCount> DBPageHelpContexts = {145, 147, 148,
                                                                              145, 150, 151};
inline constexpr std::int32_t LoginFieldsHelpContext = 71;
inline constexpr std::int32_t NewLoginFieldsHelpContext = 72;
inline constexpr std::int32_t ProgressHelpContext = 191;

// The password both password boxes start with: the setting
// "Settings/DefaultProjectPassword" of the design environment's settings
// (organisation "BRELMARK", application "ZELK"); empty unless configured.
// Nothing here ever writes it.
std::string DefaultProjectPassword();
// The administrator's password the administrator request starts with while
// none was typed: the setting "Settings/DefaultAdministratorPassword",
// empty unless configured.
std::string DefaultAdministratorPassword();

// What the second form of the name check adds to its refusal.
inline constexpr char DatabaseFileMissing[] = "Database-File does not exist!";

// The user the administrator request starts with while none was typed.
inline constexpr char DefaultAdministrator[] = "SYSDBA";

// The extension a file of the access kind has: ".gdb" for a database to
// create, register or restore into, ".gbk" for a back-up, ".sql" for a
// script.
std::string DBFileNormExtension(TDBAccessKind kind);

// What the window shows besides the texts the user types.
struct TNewProjectView {
    TDBAccessKind AccessKind = dbCreate;
    TDBPages ActivePage = pLogin;
    // At most one page is highlighted: the one the arrow keys act on.
    std::optional<TDBPages> HighlightedPage;
    std::array<bool, DBPageCount> PageEnabled{};
    bool GoLeftEnabled = false;
    bool GoRightEnabled = false;

    // Location page.
    std::string LocationLabel;
    std::string DatabaseNameText;  // the database name edit
    bool ProjectNameEnabled = true;
    std::string CreateCaption;
    bool CreateEnabled = false;

    // Services page.
    std::string FileLabel = "Full qualified file name";
    std::string ServiceCaption = "Restore/BackUp";
    bool ServiceEnabled = false;
    // The progress memo: what the last service run reported.
    std::vector<std::string> Progress;
    // A back-up, restore or script runs: the window waits for it, and
    // closing it cancels the run.
    bool ServiceRunning = false;

    // Server properties page.
    bool RemoteServer = false;
    bool RegisterServer = false;  // the "Register server" box
    std::vector<std::string> ServerItems;
    std::string ServerText;  // what the server list shows
    bool ServerListEnabled = true;
    bool ServerListEditable = false;
    int ProtocolIndex = -1;  // none selected
    std::vector<std::string> Information;

    // New login page: the box; its fields and button follow it.
    bool NewLogin = false;
};

// The file dialog of the service button: its filter and the extension a
// name without one gets.
struct TServiceFileDialog {
    std::string Filter;
    std::string DefaultExt;
};

// SetDataModule links the component (GetDataModule raises without one).
class TNewProjectWizard : public TDataModuleLink {
public:
    // The wizard as it is made: the local server, protocol Local, the Login
    // page, the login defaults, and it may close.
    TNewProjectWizard();

    // --- What the component gives and takes ---------------------------------
    std::string UserName;
    std::string ServerName = "Local_Server";
    // The folder of the database file; with a local database, the folder
    // the name check found (no delimiter at its end, unless the root).
    std::string Directory;
    // With a local database the file's name alone, otherwise the whole
    // connection string.
    std::string DatabaseName;
    std::string Password;
    // The registered servers (not owned).
    const TServerList* ServerList = nullptr;
    // The project name: the root of the project tree and the alias.
    std::string AliasName;
    // 0 TCP, 1 SPX, 2 NamedPipe, 3 Local.
    std::uint8_t Protocol = Local;
    // True for create and restore.
    bool CreateNew = false;
    // The administrator's credentials, as typed at the administrator
    // request; every later request of this wizard offers them again.
    std::string AdminUser;
    std::string AdminPassword;

    // --- Texts the user types -----------------------------------------------
    std::string ProjectName;
    std::string LoginUser = "STANDARD";
    std::string LoginPassword;
    std::string LoginConfirmation;
    std::string FirstName = "DEFAULT";
    std::string LastName = "USER";
    // The file a service works on (Services page).
    std::string FileName;

    const TNewProjectView& View() const { return FView; }
    // The create/register button accepted everything: the window closes
    // with OK.
    bool ClosedWithOk() const { return FClosedWithOk; }
    bool Automatic() const { return FAutomatic; }

    // Makes Start the active, highlighted page and presses "go right" until
    // the page is active or the Services page is reached; reaching it turns
    // on the automatic mode, in which showing the window keeps the page.
    void Initialize(TDBPages page);
    // The window is shown (again after a new server was registered).
    void FormShow();
    // Closing is allowed unless the last check failed.
    bool FormCloseQuery() const { return FCanClose; }
    // "Close": the window may close, with Cancel.
    void CancelBtnClick();

    // The user chose an access kind: back to Start with the kind's texts.
    void AccessKindClick(TDBAccessKind kind);
    // The user chose a page by its tab.
    void PageControlChange(TDBPages page);
    // The arrow keys; they act only on the highlighted page and otherwise
    // say "Return to the highlighted sheet!".
    void GoRightClick();
    void GoLeftClick();

    // The user chose or typed a server: it becomes ServerName, and a
    // registered server selects its protocol.
    void edServerChange(const std::string& server);
    // The user chose a protocol (its index in the list).
    void lbRemoteServerChange(int index);
    void cbRegisterServerClick(bool checked);
    // "Register Server": registers the typed server unless it is known.
    void btnRegisterServerClick();
    // Registers ServerName unless the component knows it; a new server
    // makes the wizard read the registrations and show itself again.
    bool CheckServerIsRegistered();

    // "New login" checked enables the new login's fields; unchecked puts
    // back the login values of the last show.
    void cbNewUserChange(bool checked);

    // Password and confirmation are equal: Password takes them.
    bool CheckPassword();

    // The database name was typed: a name that is no path of this system
    // sets Directory to its folder (SetDirectory).
    void edDataBasenameChange(const std::string& name);
    // Directory becomes the folder with a delimiter at its end: "/" when the
    // folder holds one, else "\"; an empty folder gives an empty Directory.
    void SetDirectory(const std::string& folder);
    // Checks the name of a file of the kind for the access kind chosen and
    // sets DatabaseName and, for a local database, Directory; a failure
    // says why and keeps the window open.
    bool CheckDataBaseName(const std::string& name, TDBAccessKind kind);
    // The same for the database name edit; a failure also says
    // "Database-File does not exist!".
    bool CheckDataBaseName(TDBAccessKind kind);

    // The browse button: a folder for a new database, else a file.
    bool BrowsesForFolder() const { return FView.AccessKind == dbCreate; }
    // The file dialog's filter for the access kind.
    std::string BrowseFilter() const;
    // The folder browser gave a folder (none: cancelled); the name becomes
    // the folder with "*.gdb" in it, to be replaced.
    void FolderChosen(const std::optional<std::string>& folder);

    // Creates or registers the database of the name typed under the
    // project name; closes with OK when every check passed.
    void btnCreateRegisterClick();

    // --- The server's services (new_project_services.cpp) -------------------
    // Asks for the administrator's credentials under "ADMINISTRATOR-REQUEST"
    // (the component's login dialog); false when the user cancelled, and
    // then no service is to run.
    bool CheckSuperUser();
    // The key button: the server's properties and users into the
    // information memo.
    void ServiceKeyClick();
    // "Register user": adds the login to the server's users; afterwards
    // "New login" is unchecked.
    void btnRegisterUserClick();

    // The file dialog of the service button for the access kind; none for
    // create and register.
    std::optional<TServiceFileDialog> ServiceFileDialog() const;
    // The service button, once FileName holds the file its dialog gave
    // (in automatic mode, the name as it stands): checks the names, asks
    // for the administrator and starts the run of the access kind.
    void btnBackUpClick();
    // Start the runs; false when a check refused the run.
    bool BackUpDBFile();
    bool RestoreDBFile();
    bool UpDateDataBase();

    // The run going on: its lines reach the progress memo, and its end the
    // user, only through DeliverService on the wizard's thread.
    bool ServiceRunning() const { return FRun.Running(); }
    // Called on the worker when lines wait or the run has ended: wakes the
    // wizard's thread, nothing more. Taken when a run starts.
    std::function<void()> OnServicePending;
    // Delivers the lines that wait; once the run has ended, ends it (what
    // it made is reported) and gives true. True when nothing runs.
    bool DeliverService();
    // Waits for the run, delivering, until it has ended.
    void WaitForService();
    // Stops the run: a back-up or restore stops on its next line and its
    // unfinished file is removed; a script stops before its next statement
    // and its work is rolled back. Nothing is reported.
    void CancelService();

    // The message window that shows a failed script run; without one the
    // message goes to a message box.
    std::function<void(const TMessageContent&)> MessageWindow;

    // The Help button.
    void HelpBtnClick() const;
    // F1 on a page.
    void ShowPageHelp() const;

private:
    // The page becomes active, enabled and highlighted.
    void ShowPage(TDBPages page);
    // The page is disabled and loses its highlight.
    void LeavePage(TDBPages page);
    // "Return to the highlighted sheet!" unless the active page is the
    // highlighted one.
    bool OnHighlightedPage() const;
    // A check failed: says why; the window stays open.
    bool Refuse(const std::string& text);

    enum TServiceRun : std::uint8_t { srBackUp, srRestore, srScript };
    // The protocol of the protocol list (Protocol when none is selected).
    std::uint8_t ChosenProtocol() const;
    // Starts the work on the worker; target is the file the run makes.
    void StartService(TServiceRun kind, const std::string& target, std::function<void()> work);
    // A back-up or restore of FileName into the target.
    void StartFileService(TServiceRun kind, const std::string& target);
    // On the worker: a line for the progress memo.
    void PostProgress(std::string line);
    // The run has ended: reports it.
    void EndService();
    void ShowScriptFailure(const EISQLException& error);

    TNewProjectView FView;
    bool FCanClose = true;
    bool FAutomatic = false;
    bool FClosedWithOk = false;
    // The login values of the last show, put back when "New login" is
    // unchecked.
    std::string FSavedUser;
    std::string FSavedPassword;
    std::string FSavedFirstName;
    std::string FSavedLastName;
    // True once the administrator's credentials were typed.
    bool FAdminKnown = false;

    // The service run: what it is, the file it makes (removed when the run
    // does not complete, unless it was there before), and the busy cursor
    // it holds.
    TServiceRun FRunKind = srBackUp;
    std::string FRunTarget;
    bool FRemoveTarget = false;
    std::unique_ptr<TBusyCursor> FRunBusy;
    // Last: a run still going on ends before anything it uses goes.
    TWorkerRun FRun;
};

}  // namespace zelk
