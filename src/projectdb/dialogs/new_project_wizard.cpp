/*
 * Runs a database wizard without its window: user actions arrive as method calls, change the view
 * state and the public fields, and answers go out as messages. AccessKindClick resets the pages
 * for one operation and turns the right arrow on, so it has to run before GoRightClick or
 * Initialize can move. The two arrow methods then walk a path that depends on the access kind.
 * btnCreateRegisterClick brings the values together, checking file name, password, server and
 * project name in that order. A newly registered server runs FormShow again in the middle of this,
 * which overwrites several fields.
 */
#include "projectdb/dialogs/new_project_wizard.h"

#include "projectdb/db_zelk_project.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/settings_store.h"
#include "shared/tools.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zelk {

namespace {

constexpr char ReturnToHighlighted[] = "Return to the highlighted sheet!";

// A file name split into its folder (no delimiter at its end, unless it is
// the root), its name and the name's extension (from its last "."). Both
// "/" and "\" end a folder.
struct TFileNameParts {
    std::string Folder;
    std::string Name;
    std::string Extension;
};

// For example, "C:\data\x.gdb" gives the folder "C:\data", the name "x.gdb" and the extension
// ".gdb". A name without a delimiter leaves the folder empty.
TFileNameParts SplitFileName(const std::string& fileName) {
    TFileNameParts parts;
    const std::size_t delimiter = fileName.find_last_of("/\\");
    if (delimiter == std::string::npos) {
        parts.Name = fileName;
    } else {
        // A delimiter at position 0 is the root itself and is kept: "/x.gdb" gives "/", not an
        // empty folder.
        parts.Folder = fileName.substr(0, delimiter == 0 ? 1 : delimiter);
        parts.Name = fileName.substr(delimiter + 1);
    }
    // The dot is looked for in the name alone, so "/a.b/c" has no extension.
    const std::size_t dot = parts.Name.rfind('.');
    if (dot != std::string::npos)
        parts.Extension = parts.Name.substr(dot);
    return parts;
}

bool FileExists(const std::string& fileName) {
    // With an error code the test does not throw; a path that cannot be examined counts as not
    // existing.
    std::error_code ignored;
    return !fileName.empty() && std::filesystem::exists(fileName, ignored);
}

void Show(const std::string& text, TMsgDlgType kind = mtInformation) {
    MessageDlg(text, kind, mbOKOnly());
}

}  // namespace

namespace {

// A setting of the design environment; empty unless configured.
std::string Setting(const std::string& key) {
    return UserSettings().Open("BRELMARK", "ZELK")->Text(key);
}

}  // namespace

std::string DefaultProjectPassword() {
    return Setting("Settings/DefaultProjectPassword");
}

std::string DefaultAdministratorPassword() {
    return Setting("Settings/DefaultAdministratorPassword");
}

std::string DBFileNormExtension(TDBAccessKind kind) {
    switch (kind) {
    case dbCreate:
    case dbRegister:
    case dbRestore: return ".gdb";
    case dbGenerateBackUp: return ".gbk";
    case dbSQLExecute: return ".sql";
    }
    // Reached only by a value outside the enumeration.
    return ".???";
}

// LoginConfirmation copies LoginPassword, which works because LoginPassword is declared first in
// the class and so is initialised first. Swapping the declarations would read a string not yet
// constructed.
TNewProjectWizard::TNewProjectWizard()
    : LoginPassword(DefaultProjectPassword()), LoginConfirmation(LoginPassword) {}

// --- Showing and closing ------------------------------------------------------------

void TNewProjectWizard::Initialize(TDBPages page) {
    // Each pass presses the right arrow once. For a back-up and the Services page the walk is
    // Start, Server properties, Services, and automatic mode comes on. For a new database the
    // arrow is off at Server properties, so the same request stops there and automatic mode stays
    // off.
    FView.ActivePage = pStarting;
    FView.HighlightedPage = pStarting;
    while (FView.ActivePage != page && FView.ActivePage != pServices) {
        const TDBPages before = FView.ActivePage;
        GoRightClick();
        if (FView.ActivePage == before)
            break;  // the arrow key does not move on from here
    }
    FAutomatic = FView.ActivePage == page;
}

// The component's values win over what was typed, but only where they are not empty. Outside
// automatic mode, each show also goes back to Start with the access kind dbCreate.
void TNewProjectWizard::FormShow() {
    if (!FAutomatic) {
        cbRegisterServerClick(false);
        AccessKindClick(dbCreate);
    }
    FView.Information = {"Server Properties after key click!"};
    FView.ServerItems.clear();
    if (ServerList != nullptr)
        FView.ServerItems = ServerList->Lines();
    FView.ServerListEnabled = false;
    // Selects the first server of the list, or none, and thereby replaces ServerName too. Callers
    // that need the earlier name must keep a copy.
    edServerChange(FView.ServerItems.empty() ? std::string() : FView.ServerItems.front());
    FView.ServerListEnabled = true;

    if (!AliasName.empty())
        ProjectName = AliasName;
    if (!UserName.empty())
        LoginUser = UserName;
    if (!Password.empty()) {
        LoginPassword = Password;
        LoginConfirmation = Password;
    }
    if (Protocol <= NamedPipe)
        FView.RemoteServer = true;
    else if (Protocol == Local)
        FView.RemoteServer = false;
    else
        Show("Warning NO PROTOCOL asigned, this server is not usable!", mtWarning);

    // Saved last, after the component's values are in place, so that cbNewUserChange puts back
    // what this show displayed.
    FSavedUser = LoginUser;
    FSavedPassword = LoginPassword;
    FSavedFirstName = FirstName;
    FSavedLastName = LastName;
}

void TNewProjectWizard::CancelBtnClick() {
    // An earlier refused check may have left closing forbidden; cancelling lifts that.
    FCanClose = true;
    FClosedWithOk = false;
}

void TNewProjectWizard::HelpBtnClick() const { UserInteraction().ShowHelp(NewProjectHelpContext); }

void TNewProjectWizard::ShowPageHelp() const {
    UserInteraction().ShowHelp(DBPageHelpContexts[FView.ActivePage]);
}

// --- Access kind and pages ------------------------------------------------------------

void TNewProjectWizard::AccessKindClick(TDBAccessKind kind) {
    FView.AccessKind = kind;
    // All pages are disabled before ShowPage enables Start; the other way round, Start would be
    // disabled as well.
    FView.PageEnabled.fill(false);
    FView.FileLabel = "Full qualified file name";
    FView.ProjectNameEnabled = true;
    ShowPage(pStarting);
    FView.GoLeftEnabled = false;
    FView.GoRightEnabled = true;
    switch (kind) {
    case dbCreate:
        FView.LocationLabel = "Choose Directory and Create a new Database File (>>replace * !)";
        FView.ServiceCaption.clear();
        FView.CreateCaption = "Create new Data base";
        break;
    case dbRegister:
        FView.LocationLabel = "Choose existing Database File";
        FView.FileLabel = "Full qualified DB-file(*.gdb) name";
        FView.ServiceCaption.clear();
        FView.CreateCaption = "Register existing Data base";
        break;
    case dbRestore:
        FView.LocationLabel = "Choose existing Database Backup File ";
        FView.FileLabel = "Full qualified Backup-file(*.gbk) name";
        FView.ServiceCaption = "Restore";
        break;
    case dbGenerateBackUp:
    case dbSQLExecute:
        FView.LocationLabel = "Choose existing Directory and Database File";
        FView.FileLabel = "Full qualified DB-file(*.gdb) name";
        FView.ServiceCaption = kind == dbGenerateBackUp ? "Backup" : "SQL - Script";
        break;
    }
    // Exactly one of the create and service buttons is enabled for a kind. The service kinds leave
    // CreateCaption as it was, on a disabled button.
    const bool createOrRegister = kind == dbCreate || kind == dbRegister;
    FView.CreateEnabled = createOrRegister;
    FView.ProjectNameEnabled = createOrRegister;
    FView.ServiceEnabled = !createOrRegister;
}

// Only the active page moves; the highlight stays behind, so the arrow keys refuse until the user
// comes back to the highlighted page.
void TNewProjectWizard::PageControlChange(TDBPages page) { FView.ActivePage = page; }

void TNewProjectWizard::ShowPage(TDBPages page) {
    FView.ActivePage = page;
    FView.PageEnabled[page] = true;
    FView.HighlightedPage = page;
}

void TNewProjectWizard::LeavePage(TDBPages page) {
    FView.PageEnabled[page] = false;
    if (FView.HighlightedPage == page)
        FView.HighlightedPage.reset();
}

bool TNewProjectWizard::OnHighlightedPage() const {
    // With no page highlighted the comparison is false for every active page, so the arrows refuse
    // then too.
    if (FView.HighlightedPage == FView.ActivePage)
        return true;
    Show(ReturnToHighlighted);
    return false;
}

// Create and register go Start, Login, New login, Location, Server properties. A script goes
// Start, Location, Server properties, Services, while back-up and restore skip Location.
void TNewProjectWizard::GoRightClick() {
    if (!FView.GoRightEnabled || !OnHighlightedPage())
        return;
    const TDBAccessKind kind = FView.AccessKind;
    switch (FView.ActivePage) {
    case pStarting:
        // Start loses its highlight but stays enabled, unlike the pages left through LeavePage.
        FView.HighlightedPage.reset();
        if (kind == dbCreate || kind == dbRegister) {
            ShowPage(pLogin);
            FView.GoLeftEnabled = true;
            FView.ProjectNameEnabled = true;
        } else {
            FView.ProjectNameEnabled = false;
            ShowPage(kind == dbSQLExecute ? pLocation : pServer);
            FView.GoLeftEnabled = false;
        }
        break;
    case pLogin:
        LeavePage(pLogin);
        ShowPage(pNewLogin);
        break;
    case pNewLogin:
        LeavePage(pNewLogin);
        ShowPage(pLocation);
        break;
    case pLocation:
        FView.ProjectNameEnabled = true;
        LeavePage(pLocation);
        ShowPage(pServer);
        // Create and register end here. A script still has Services ahead, so its right arrow
        // stays on, and its left arrow comes on because Location lies behind it.
        if (kind == dbCreate || kind == dbRegister)
            FView.GoRightEnabled = false;
        else if (kind == dbSQLExecute)
            FView.GoLeftEnabled = true;
        break;
    case pServer:
        FView.ProjectNameEnabled = true;
        LeavePage(pServer);
        if (kind == dbCreate || kind == dbRegister) {
            FView.GoRightEnabled = false;
        } else {
            ShowPage(pServices);
            FView.GoLeftEnabled = true;
            FView.GoRightEnabled = false;
        }
        break;
    case pServices:
        FView.GoRightEnabled = false;
        break;
    }
}

void TNewProjectWizard::GoLeftClick() {
    if (!FView.GoLeftEnabled || !OnHighlightedPage())
        return;
    const TDBAccessKind kind = FView.AccessKind;
    switch (FView.ActivePage) {
    case pStarting:
        FView.GoLeftEnabled = false;
        FView.ProjectNameEnabled = true;
        break;
    case pLogin:
        LeavePage(pLogin);
        // Start was never disabled on the way forward, so ShowPage is not needed to enable it
        // again.
        FView.ActivePage = pStarting;
        FView.HighlightedPage = pStarting;
        FView.GoLeftEnabled = false;
        FView.GoRightEnabled = true;
        break;
    case pNewLogin:
        LeavePage(pNewLogin);
        ShowPage(pLogin);
        break;
    case pLocation:
        FView.ProjectNameEnabled = true;
        LeavePage(pLocation);
        // The way back differs by kind: a new database returns to New login, while registering
        // skips it and goes straight to Login.
        if (kind == dbCreate) {
            ShowPage(pNewLogin);
        } else if (kind == dbRegister) {
            ShowPage(pLogin);
        } else {
            ShowPage(pStarting);
            FView.GoLeftEnabled = false;
        }
        break;
    case pServer:
        LeavePage(pServer);
        FView.GoRightEnabled = true;
        if (kind == dbCreate || kind == dbRegister || kind == dbSQLExecute) {
            ShowPage(pLocation);
            FView.GoLeftEnabled = true;
        }
        break;
    case pServices:
        LeavePage(pServices);
        ShowPage(pServer);
        FView.GoRightEnabled = true;
        // Only a script has a page between Start and Server properties. For back-up and restore
        // the left arrow stays off there, so they do not reach the pServer case above.
        FView.GoLeftEnabled = kind == dbSQLExecute;
        break;
    }
}

// --- Server -------------------------------------------------------------------------

void TNewProjectWizard::edServerChange(const std::string& server) {
    FView.ServerText = server;
    ServerName = server;
    // An unknown server or a missing list gives -1 and leaves the selected protocol alone. A
    // registered one changes only the selection in the view; Protocol itself follows in
    // btnCreateRegisterClick.
    const int index = ServerList != nullptr ? ServerList->IndexOf(server) : -1;
    if (index >= 0 && index < ServerList->Protocols.Count())
        FView.ProtocolIndex =
            ProtocolFromRegistry(StrToIntDef(ServerList->Protocols[index], RegistryProtocol(Local)));
}

void TNewProjectWizard::lbRemoteServerChange(int index) {
    // Indexes outside 0 to 3, such as -1 for no selection, are ignored, which also keeps the cast
    // below in range.
    if (index < TCP || index > Local)
        return;
    FView.ProtocolIndex = index;
    Protocol = static_cast<std::uint8_t>(index);
}

void TNewProjectWizard::cbRegisterServerClick(bool checked) {
    FView.RegisterServer = checked;
    FView.ServerListEnabled = checked;
    FView.ServerListEditable = checked;
    // A pick list shows only a server of the list: a typed one is gone.
    if (!checked && std::find(FView.ServerItems.begin(), FView.ServerItems.end(),
                              FView.ServerText) == FView.ServerItems.end())
        FView.ServerText.clear();
}

void TNewProjectWizard::btnRegisterServerClick() {
    if (!FView.RegisterServer)
        return;
    // Unchecking the box may have cleared the shown text while ServerName kept the name, so an
    // empty text is filled from there.
    if (FView.ServerText.empty())
        FView.ServerText = ServerName;
    else
        ServerName = FView.ServerText;
    if (!CheckServerIsRegistered())
        Show("Server could not be registered!", mtError);
}

bool TNewProjectWizard::CheckServerIsRegistered() {
    TDBZelkData& data = GetDataModule();
    if (data.Registry().IsServerRegistered(ServerName))
        return true;
    // The range test comes first, so a protocol above Local is refused before the cast and nothing
    // is registered.
    if (Protocol > Local || !data.Registry().RegisterServer(ServerName, ServerName, LoginUser, DatabaseName,
                                                 static_cast<TProtocol>(Protocol)))
        return Refuse("Server is not registered!");
    // The order matters: the registrations are read again, the list pointer is taken anew, and
    // only then does FormShow copy the list into the view. FormShow also selects the first server,
    // so ServerName may differ when this returns true.
    data.Registry().UpDateDataBaseList();
    ServerList = &data.Registry().ServerList();
    FormShow();
    return true;
}

// --- Login ----------------------------------------------------------------------------

void TNewProjectWizard::cbNewUserChange(bool checked) {
    FView.NewLogin = checked;
    if (checked)
        return;
    // These hold the values of the last FormShow and are empty before the first one. The saved
    // password goes into both boxes so that they match again.
    LoginUser = FSavedUser;
    LoginPassword = FSavedPassword;
    LoginConfirmation = FSavedPassword;
    FirstName = FSavedFirstName;
    LastName = FSavedLastName;
}

bool TNewProjectWizard::CheckPassword() {
    // Two empty passwords are equal and pass. On a mismatch Password keeps its former value.
    if (LoginPassword != LoginConfirmation)
        return Refuse("Password Failure!, Type in again!");
    Password = LoginPassword;
    return true;
}

// --- Database name --------------------------------------------------------------------

void TNewProjectWizard::edDataBasenameChange(const std::string& name) {
    FView.DatabaseNameText = name;
    // "C:\data\x.gdb" sets Directory to "C:\data\". For a Linux path Directory keeps whatever it
    // held before.
    if (!IsLinuxPath(name))
        SetDirectory(SplitFileName(name).Folder);
}

void TNewProjectWizard::SetDirectory(const std::string& folder) {
    if (folder.empty()) {
        Directory.clear();
        return;
    }
    const char delimiter = Contains(folder, '/') ? '/' : '\\';
    Directory = folder.back() == delimiter ? folder : folder + delimiter;
}

// Always gives false, so that a check can show its reason and fail in one return statement.
bool TNewProjectWizard::Refuse(const std::string& text) {
    Show(text, mtError);
    FCanClose = false;
    return false;
}

bool TNewProjectWizard::CheckDataBaseName(const std::string& name, TDBAccessKind kind) {
    const bool local = Protocol == Local;
    if (local) {
        const TFileNameParts parts = SplitFileName(name);
        // Both fields are set before the test, so they change even when the name is refused.
        // Directory gets no delimiter at its end here, unlike in SetDirectory.
        DatabaseName = parts.Name;
        Directory = parts.Folder;
        if (!SameText(parts.Extension, DBFileNormExtension(kind)) || parts.Name.empty())
            return Refuse("Database Name or Extension is wrong!");
    } else {
        DatabaseName = name;
    }
    // The file a local database is made in or read from: the one the
    // component is given.
    const bool exists = local && FileExists(JoinDatabaseFile(Directory, DatabaseName));
    // For a server that is not local both flags are false, so the existence checks below never
    // refuse its files.
    const bool missing = local && !exists;
    // The chosen kind is the operation the user picked, while the parameter says which file is
    // being checked. With server "srv" over TCP, "C:\x.gdb" becomes "srv:C:\x.gdb"; for a script
    // it stays as typed.
    const TDBAccessKind chosen = FView.AccessKind;
    // A file on a server: TCP names it "server:file", SPX (except for a
    // new database) "server@file"; named pipes keep the name as typed.
    if (chosen != dbSQLExecute && Protocol == TCP)
        DatabaseName = ServerName + ":" + name;
    else if (chosen != dbSQLExecute && chosen != dbCreate && Protocol == SPX)
        DatabaseName = ServerName + "@" + name;
    switch (chosen) {
    case dbCreate:
        if (exists)
            return Refuse("Database always exists!\n\rType in again or choose try to register!");
        break;
    case dbRegister:
        if (missing)
            return Refuse("Database to register not exists, type in again!");
        break;
    // A restore involves two files: the ".gdb" checked as dbRestore must not exist yet, and the
    // ".gbk" checked as dbGenerateBackUp must exist. A back-up turns both conditions round.
    case dbRestore:
        if (kind == dbRestore && exists)
            return Refuse("Database restore file always exists, type in again!");
        if (kind == dbGenerateBackUp && missing)
            return Refuse("Database to restore not exists, type in again!");
        break;
    case dbGenerateBackUp:
        if (kind == dbRestore && missing)
            return Refuse("Database to back up not exists, type in again!");
        if (kind == dbGenerateBackUp && exists)
            return Refuse("Database backup always exists, type in again!");
        break;
    case dbSQLExecute:
        break;
    }
    return true;
}

bool TNewProjectWizard::CheckDataBaseName(TDBAccessKind kind) {
    if (CheckDataBaseName(FView.DatabaseNameText, kind))
        return true;
    Show(DatabaseFileMissing, mtError);
    return false;
}

std::string TNewProjectWizard::BrowseFilter() const {
    return FView.AccessKind == dbRestore ? "Project database back-up (*.gbk)"
                                         : "Project database (*.gdb)";
}

void TNewProjectWizard::FolderChosen(const std::optional<std::string>& folder) {
    // Cancelling empties the name edit instead of keeping the earlier name.
    if (!folder) {
        edDataBasenameChange(std::string());
        return;
    }
    const std::string name =
        (!folder->empty() && folder->back() == '/' ? *folder : *folder + "/") + "*.gdb";
    edDataBasenameChange(name);
    if (Contains(name, "\\\\"))
        Show("Pay attention: Before clicking OK or pressing ENTER.\n\rFor remote servers you have "
             "to type in the appropriate physical drive name \"x:\\...\"!\n\rAsk your database "
             "administrator!",
             mtWarning);
}

// --- Create or register ------------------------------------------------------------------

void TNewProjectWizard::btnCreateRegisterClick() {
    // Taken before any check, so that a FormShow during server registration puts this user back
    // into LoginUser.
    UserName = LoginUser;
    ServerName = FView.ServerText;
    if (FView.NewLogin) {
        Show("Please register the user and uncheck the user register button!");
        return;
    }
    // Unlike the new login above, this only tells the user and goes on; CheckServerIsRegistered
    // below registers an unknown server.
    if (FView.RegisterServer)
        Show("Please register the server and uncheck the server register button!");
    if (FView.ProtocolIndex >= TCP && FView.ProtocolIndex <= Local)
        Protocol = static_cast<std::uint8_t>(FView.ProtocolIndex);
    const TDBAccessKind kind = FView.AccessKind;
    CreateNew = kind == dbCreate || kind == dbRestore;
    TBusyCursor busy;
    if (!CheckDataBaseName(FView.DatabaseNameText, kind))
        return;
    // The service kinds get only the name check here and never close the wizard.
    if (kind != dbCreate && kind != dbRegister)
        return;
    FView.ProjectNameEnabled = true;
    // Lifts an earlier refusal. It has to stand before the checks below, each of which may forbid
    // closing again through Refuse.
    FCanClose = true;
    if (ServerName.empty() || (Directory.empty() && !IsLinuxPath(FView.DatabaseNameText))) {
        Refuse("Directory not valid or Server not found!, Type in again!");
        return;
    }
    // A new server shows the wizard again, which selects the first server
    // of the list and may put another project name in: the database goes
    // to the server and under the name the user chose.
    const std::string server = ServerName;
    // If AliasName is "A" and the user typed "B", FormShow sets ProjectName back to "A"; this copy
    // keeps "B".
    const std::string projectName = ProjectName;
    // The password is checked first, so a mismatch registers no server.
    if (!CheckPassword() || !CheckServerIsRegistered())
        return;
    ServerName = server;
    std::string fault;
    // A refused project name leaves closing allowed, Password set and a new server registered;
    // only AliasName and the OK result wait for this check.
    if (!CheckName(projectName, etNotSpecified, fault)) {
        MessageDlg(fault, mtError, mbOKOnly());
        return;
    }
    AliasName = projectName;
    FClosedWithOk = true;
}

}  // namespace zelk
