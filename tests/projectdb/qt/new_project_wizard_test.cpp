// The database set-up wizard without the window: the arrow keys over the
// paths of every access kind, the texts of each kind, the name check, the
// server selection and registration, the password check, the login values
// and the create/register button.

#include "projectdb/db_zelk_project.h"
#include "projectdb/dialogs/new_project_wizard.h"

#include "projectdb/settings_folder.h"
#include "projectdb/temp_folder.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace zelk::test {
namespace {

// Calls the wizard's handlers in the order a user would trigger them and reads the outcome from
// View(), from the wizard's public fields and from the texts recorded by Ui. No service run is
// started: the checks stop at names, pages, registrations and the values handed over on OK. A show
// fills the server list and takes over the login values, so servers and preset fields have to be
// in place before FormShow, and typed values come after it. Table tests whose cases must not
// influence each other build a new wizard for each.
constexpr char ReturnToHighlighted[] = "Return to the highlighted sheet!";

// The order of the members matters. Settings and Folder exist before Data and the wizard are
// built, and Wizard, which holds pointers into Data, is destroyed before it.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Wizard.SetDataModule(&Data);
        Wizard.ServerList = &Data.Registry().ServerList();
    }

    // Registers a server and lets the component read it.
    void RegisterServer(const std::string& server, TProtocol protocol) {
        // An assertion in a helper leaves the helper only and the calling test goes on; it then
        // fails at its own checks. UpDateDataBaseList makes the new registration appear in the
        // ServerList that the wizard points to.
        ASSERT_TRUE(Data.Registry().RegisterServer(server, server, "", "", protocol));
        Data.Registry().UpDateDataBaseList();
    }

    // A file in the test's folder that exists.
    std::string ExistingFile(const std::string& name) {
        // The content is no database. That is enough for checks that ask only whether the file is
        // there.
        const std::string file = Folder.File(name);
        std::ofstream(file) << "x";
        return file;
    }

    // The wizard shown, with the local server registered, at the Location
    // page of a create, with the name and the project name typed.
    void ReadyToCreate(const std::string& name, const std::string& projectName) {
        // Registered before the show, which is when the wizard fills its list and selects the
        // first server.
        RegisterServer("Local_Server", Local);
        Wizard.FormShow();
        // One press per page: Start to Login, New login and Location, three in all. The loop
        // relies on these pages following each other in the enumeration and on the path of create,
        // which leaves none of them out.
        for (int page = pStarting; page < pLocation; ++page)
            Wizard.GoRightClick();
        ASSERT_EQ(Wizard.View().ActivePage, pLocation);
        Wizard.edDataBasenameChange(name);
        Wizard.ProjectName = projectName;
    }

    TSettingsFolder Settings;
    TTempFolder Folder;
    TScriptedUserInteraction Ui;
    TDBZelkData Data;
    TNewProjectWizard Wizard;
};

// Gives a printable name also when no page is highlighted, so a failed comparison reads as page
// names and not as numbers.
const char* PageName(std::optional<TDBPages> page) {
    return page ? strDBPages[*page] : "none";
}

// Walks each path step by step and compares the page, the highlight, both arrows and the usable
// pages after every press.
TEST_F(WizardTest, TheArrowKeysWalkThePathOfEachAccessKind) {
    enum TButton { Right, Left };
    struct TStep {
        TButton Button;
        TDBPages Active;     // and highlighted
        bool GoLeft;
        bool GoRight;
    };
    struct TPath {
        TDBAccessKind Kind;
        std::vector<TStep> Steps;
    };
    // The way back is not the mirror of the way there. Register passes New login going right, but
    // Left on Location jumps to Login. For a script the Location page has its left arrow off when
    // reached from Start and on when reached back from Server, from where it leads to Start.
    // Restore and back-up keep Left off on Server in both directions.
    const TPath paths[] = {
        {dbCreate,
         {{Right, pLogin, true, true},
          {Right, pNewLogin, true, true},
          {Right, pLocation, true, true},
          {Right, pServer, true, false},
          {Left, pLocation, true, true},
          {Left, pNewLogin, true, true},
          {Left, pLogin, true, true},
          {Left, pStarting, false, true}}},
        {dbRegister,
         {{Right, pLogin, true, true},
          {Right, pNewLogin, true, true},
          {Right, pLocation, true, true},
          {Left, pLogin, true, true},
          {Right, pNewLogin, true, true},
          {Right, pLocation, true, true},
          {Right, pServer, true, false},
          {Left, pLocation, true, true}}},
        {dbRestore,
         {{Right, pServer, false, true},
          {Right, pServices, true, false},
          {Left, pServer, false, true}}},
        {dbGenerateBackUp,
         {{Right, pServer, false, true},
          {Right, pServices, true, false},
          {Left, pServer, false, true}}},
        {dbSQLExecute,
         {{Right, pLocation, false, true},
          {Right, pServer, true, true},
          {Right, pServices, true, false},
          {Left, pServer, true, true},
          {Left, pLocation, true, true},
          {Left, pStarting, false, true}}},
    };
    Wizard.FormShow();
    for (const TPath& path : paths) {
        SCOPED_TRACE(strDBAccessKind[path.Kind]);
        // Choosing a kind puts the wizard back on Start, so one show serves all the paths and each
        // begins in the same state.
        Wizard.AccessKindClick(path.Kind);
        // A reference to the wizard's live state: it is taken once and shows the result of each
        // later press.
        const TNewProjectView& view = Wizard.View();
        EXPECT_EQ(view.ActivePage, pStarting);
        EXPECT_EQ(view.HighlightedPage, pStarting);
        EXPECT_FALSE(view.GoLeftEnabled);
        EXPECT_TRUE(view.GoRightEnabled);
        int number = 0;
        for (const TStep& step : path.Steps) {
            // Adds the step's number, counted from 1, to a failure message: in the register path
            // number 4 is the press of Left that skips New login.
            SCOPED_TRACE(++number);
            if (step.Button == Right)
                Wizard.GoRightClick();
            else
                Wizard.GoLeftClick();
            EXPECT_STREQ(strDBPages[view.ActivePage], strDBPages[step.Active]);
            EXPECT_STREQ(PageName(view.HighlightedPage), strDBPages[step.Active]);
            EXPECT_EQ(view.GoLeftEnabled, step.GoLeft);
            EXPECT_EQ(view.GoRightEnabled, step.GoRight);
            // Only Start and the highlighted page can be used.
            for (int page = 0; page < DBPageCount; ++page)
                EXPECT_EQ(view.PageEnabled[page], page == pStarting || page == step.Active)
                    << strDBPages[page];
        }
    }
    EXPECT_TRUE(Ui.Shown().empty());
}

TEST_F(WizardTest, AnArrowOnAnotherPageThanTheHighlightedOneOnlySaysSo) {
    Wizard.FormShow();
    Wizard.GoRightClick();  // Login
    // Turning the page by its tab moves the active page and leaves the highlight on Login. From
    // then on the two differ, and the arrows refuse to act.
    Wizard.PageControlChange(pLocation);
    // A copy on purpose: a reference would follow the wizard, and the comparison below would test
    // the state against itself.
    const TNewProjectView before = Wizard.View();
    Wizard.GoRightClick();
    Wizard.GoLeftClick();
    const TNewProjectView& after = Wizard.View();
    EXPECT_EQ(after.ActivePage, pLocation);
    EXPECT_EQ(after.HighlightedPage, pLogin);
    EXPECT_EQ(after.PageEnabled, before.PageEnabled);
    EXPECT_EQ(after.GoLeftEnabled, before.GoLeftEnabled);
    EXPECT_EQ(after.GoRightEnabled, before.GoRightEnabled);
    // One message for each of the two presses.
    EXPECT_EQ(Ui.Texts(), (std::vector<std::string>{ReturnToHighlighted, ReturnToHighlighted}));

    // Back on the highlighted page the arrow acts again.
    Ui.ClearShown();
    Wizard.PageControlChange(pLogin);
    Wizard.GoRightClick();
    EXPECT_EQ(Wizard.View().ActivePage, pNewLogin);
    EXPECT_TRUE(Ui.Shown().empty());
}

TEST_F(WizardTest, EachAccessKindHasItsTextsAndButtons) {
    // The last flag stands for three controls: the create button and the project name share it,
    // and the service button has the opposite value.
    struct TCase {
        TDBAccessKind Kind;
        const char* Location;
        const char* File;
        const char* Service;
        const char* Create;
        bool CreateAndProjectName;
    };
    // Restore and the kinds after it leave the create button's caption as
    // it was: the register kind's, which the table runs before them.
    const TCase cases[] = {
        {dbCreate, "Choose Directory and Create a new Database File (>>replace * !)",
         "Full qualified file name", "", "Create new Data base", true},
        {dbRegister, "Choose existing Database File", "Full qualified DB-file(*.gdb) name", "",
         "Register existing Data base", true},
        {dbRestore, "Choose existing Database Backup File ",
         "Full qualified Backup-file(*.gbk) name", "Restore", "Register existing Data base",
         false},
        {dbGenerateBackUp, "Choose existing Directory and Database File",
         "Full qualified DB-file(*.gdb) name", "Backup", "Register existing Data base", false},
        {dbSQLExecute, "Choose existing Directory and Database File",
         "Full qualified DB-file(*.gdb) name", "SQL - Script", "Register existing Data base",
         false},
    };
    // The caption before any kind has been chosen; the loop then replaces it, with an empty text
    // for create and register.
    EXPECT_EQ(Wizard.View().ServiceCaption, "Restore/BackUp");
    for (const TCase& c : cases) {
        SCOPED_TRACE(strDBAccessKind[c.Kind]);
        Wizard.AccessKindClick(c.Kind);
        const TNewProjectView& view = Wizard.View();
        EXPECT_EQ(view.LocationLabel, c.Location);
        EXPECT_EQ(view.FileLabel, c.File);
        EXPECT_EQ(view.ServiceCaption, c.Service);
        EXPECT_EQ(view.CreateCaption, c.Create);
        EXPECT_EQ(view.CreateEnabled, c.CreateAndProjectName);
        EXPECT_EQ(view.ProjectNameEnabled, c.CreateAndProjectName);
        EXPECT_EQ(view.ServiceEnabled, !c.CreateAndProjectName);
    }
    // For restore and back-up this is the extension of the file that is made, not of the one that
    // is read: a restore reads a .gbk and gives a .gdb, a back-up the reverse. For a script it is
    // the script's own.
    EXPECT_EQ(DBFileNormExtension(dbCreate), ".gdb");
    EXPECT_EQ(DBFileNormExtension(dbRestore), ".gdb");
    EXPECT_EQ(DBFileNormExtension(dbGenerateBackUp), ".gbk");
    EXPECT_EQ(DBFileNormExtension(dbSQLExecute), ".sql");
}

TEST_F(WizardTest, TheNameCheckByProtocolAccessKindAndFileKind) {
    const std::string existing = ExistingFile("old.gdb");
    const std::string existingUpper = ExistingFile("OLD2.GDB");
    const std::string existingBackUp = ExistingFile("old.gbk");
    const std::string fresh = Folder.File("new.gdb");
    const std::string folder = Folder.Path().string();
    // Chosen is what the user wants to do, Kind which file is being checked. They differ when the
    // file is the source: a restore checks its back-up as dbGenerateBackUp, and a back-up checks
    // its database as dbRestore. When both are equal the file is the target. A source has to
    // exist, a target must not.
    struct TCase {
        const char* Name;
        TProtocol Protocol;
        TDBAccessKind Chosen;
        TDBAccessKind Kind;
        std::string Typed;
        const char* Refusal;  // none: passes
        std::string DatabaseName;
        std::string Directory;  // checked for Local only
    };
    // Local names are split at the last separator: "/p.gdb" keeps "/" as its folder, while other
    // folders lose the closing slash, and a bare name has none. Remote files are not looked for on
    // this machine. Their folder stays in the name, and the server goes in front depending on
    // protocol and kind: TCP gives "srv:/data/p.gdb", SPX gives "srv@/data/p.gdb" for register but
    // nothing for create, and a named pipe and a script take the text as typed.
    const TCase cases[] = {
        {"create over an existing file", Local, dbCreate, dbCreate, existing,
         "Database always exists!\n\rType in again or choose try to register!", "old.gdb",
         folder},
        {"extension in capitals", Local, dbCreate, dbCreate, Folder.File("P.GDB"), nullptr,
         "P.GDB", folder},
        {"another extension", Local, dbCreate, dbCreate, Folder.File("p.txt"),
         "Database Name or Extension is wrong!", "p.txt", folder},
        {"a folder only", Local, dbCreate, dbCreate, folder + "/",
         "Database Name or Extension is wrong!", "", folder},
        {"a name in no folder", Local, dbCreate, dbCreate, "p.gdb", nullptr, "p.gdb", ""},
        {"a file in the root", Local, dbCreate, dbCreate, "/p.gdb", nullptr, "p.gdb", "/"},
        {"register a missing file", Local, dbRegister, dbRegister, fresh,
         "Database to register not exists, type in again!", "new.gdb", folder},
        {"register an existing file", Local, dbRegister, dbRegister, existingUpper, nullptr,
         "OLD2.GDB", folder},
        {"restore into an existing database", Local, dbRestore, dbRestore, existing,
         "Database restore file always exists, type in again!", "old.gdb", folder},
        {"restore from a missing back-up", Local, dbRestore, dbGenerateBackUp,
         Folder.File("none.gbk"), "Database to restore not exists, type in again!", "none.gbk",
         folder},
        {"restore from a back-up", Local, dbRestore, dbGenerateBackUp, existingBackUp, nullptr,
         "old.gbk", folder},
        {"back up a missing database", Local, dbGenerateBackUp, dbRestore, fresh,
         "Database to back up not exists, type in again!", "new.gdb", folder},
        {"back up over an existing back-up", Local, dbGenerateBackUp, dbGenerateBackUp,
         existingBackUp, "Database backup always exists, type in again!", "old.gbk", folder},
        {"script", Local, dbSQLExecute, dbSQLExecute, Folder.File("s.sql"), nullptr, "s.sql",
         folder},
        {"create on a TCP server", TCP, dbCreate, dbCreate, "/data/p.gdb", nullptr,
         "srv:/data/p.gdb", ""},
        {"register on a TCP server", TCP, dbRegister, dbRegister, "C:\\data\\p.gdb", nullptr,
         "srv:C:\\data\\p.gdb", ""},
        {"create on an SPX server", SPX, dbCreate, dbCreate, "/data/p.gdb", nullptr,
         "/data/p.gdb", ""},
        {"register on an SPX server", SPX, dbRegister, dbRegister, "/data/p.gdb", nullptr,
         "srv@/data/p.gdb", ""},
        {"a named pipe", NamedPipe, dbRegister, dbRegister, "/data/p.txt", nullptr,
         "/data/p.txt", ""},
        {"a script on a TCP server", TCP, dbSQLExecute, dbSQLExecute, "/data/s.sql", nullptr,
         "/data/s.sql", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Ui.ClearShown();
        // A new wizard per case, so that a name, folder or refusal left by the case before cannot
        // make this one pass.
        TNewProjectWizard wizard;
        wizard.SetDataModule(&Data);
        wizard.ServerName = "srv";
        wizard.Protocol = c.Protocol;
        wizard.AccessKindClick(c.Chosen);
        EXPECT_EQ(wizard.CheckDataBaseName(c.Typed, c.Kind), c.Refusal == nullptr);
        EXPECT_EQ(Ui.Texts(),
                  c.Refusal ? std::vector<std::string>{c.Refusal} : std::vector<std::string>{});
        // A refusal blocks the next close query, while a name that passed lets the wizard close.
        EXPECT_EQ(wizard.FormCloseQuery(), c.Refusal == nullptr);
        // The name is stored even when the check refuses it: "p.txt" is in DatabaseName after the
        // complaint about its extension.
        EXPECT_EQ(wizard.DatabaseName, c.DatabaseName);
        if (c.Protocol == Local) {
            EXPECT_EQ(wizard.Directory, c.Directory);
        }
    }
    // A local path of this system names the file typed: folder and name
    // give it back whole.
    TNewProjectWizard wizard;
    // fresh was never written to disk, so a create accepts it. The new wizard has the protocol it
    // was built with, Local.
    ASSERT_TRUE(wizard.CheckDataBaseName(fresh, dbCreate));
    EXPECT_EQ(JoinDatabaseFile(wizard.Directory, wizard.DatabaseName), fresh);
}

TEST_F(WizardTest, TypingANameSetsTheFolderUnlessItIsALocalPath) {
    struct TCase {
        const char* Typed;
        const char* Directory;
    };
    // The cases run in this order on one wizard, because the fourth expects the folder left by the
    // third. The folder is the text up to and including the last separator of either kind. In the
    // third the folder closes with a slash although a backslash was typed there. A bare name
    // empties the folder.
    const TCase cases[] = {
        {"C:\\data\\p.gdb", "C:\\data\\"},
        {"data/sub/p.gdb", "data/sub/"},
        {"srv:C:/data\\p.gdb", "srv:C:/data/"},
        {"/abs/p.gdb", "srv:C:/data/"},  // a path of this system leaves the folder
        {"p.gdb", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Wizard.edDataBasenameChange(c.Typed);
        EXPECT_EQ(Wizard.View().DatabaseNameText, c.Typed);
        EXPECT_EQ(Wizard.Directory, c.Directory);
    }
    // Set directly, the folder is taken as it is, closing backslash included.
    Wizard.SetDirectory("C:\\data\\");
    EXPECT_EQ(Wizard.Directory, "C:\\data\\");
}

TEST_F(WizardTest, TheBrowseButtonFillsTheName) {
    Wizard.AccessKindClick(dbCreate);
    EXPECT_TRUE(Wizard.BrowsesForFolder());
    Wizard.FolderChosen(std::string("/data/projects"));
    EXPECT_EQ(Wizard.View().DatabaseNameText, "/data/projects/*.gdb");
    Wizard.FolderChosen(std::string("\\\\server\\share"));
    EXPECT_EQ(Wizard.View().DatabaseNameText, "\\\\server\\share/*.gdb");
    // A single message after two choices: the plain folder said nothing, and the network path
    // brought the hint about physical drive names. That path is still entered, with a slash before
    // the star.
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text,
              "Pay attention: Before clicking OK or pressing ENTER.\n\rFor remote servers you "
              "have to type in the appropriate physical drive name \"x:\\...\"!\n\rAsk your "
              "database administrator!");
    // With no folder chosen the name is emptied; the former text does not stay.
    Wizard.FolderChosen(std::nullopt);
    EXPECT_EQ(Wizard.View().DatabaseNameText, "");

    Wizard.AccessKindClick(dbRestore);
    EXPECT_FALSE(Wizard.BrowsesForFolder());
    EXPECT_EQ(Wizard.BrowseFilter(), "Project database back-up (*.gbk)");
    // The script kind filters for databases as well, because this button fills the name of the
    // database and not that of the script.
    for (TDBAccessKind kind : {dbRegister, dbGenerateBackUp, dbSQLExecute}) {
        Wizard.AccessKindClick(kind);
        EXPECT_EQ(Wizard.BrowseFilter(), "Project database (*.gdb)");
    }
}

TEST_F(WizardTest, WithoutARegisteredServerACreateStops) {
    // Nothing was registered before the show, so the list is empty and the default server name is
    // replaced by an empty one.
    Wizard.FormShow();
    EXPECT_EQ(Wizard.View().ServerItems, std::vector<std::string>{});
    EXPECT_EQ(Wizard.ServerName, "");
    // Three presses lead from Start over Login and New login to Location.
    Wizard.GoRightClick();
    Wizard.GoRightClick();
    Wizard.GoRightClick();
    Wizard.edDataBasenameChange(Folder.File("p.gdb"));
    Wizard.ProjectName = "Plant";
    Wizard.btnCreateRegisterClick();
    EXPECT_EQ(Ui.Texts(),
              std::vector<std::string>{"Directory not valid or Server not found!, Type in again!"});
    EXPECT_FALSE(Wizard.ClosedWithOk());
    EXPECT_FALSE(Wizard.FormCloseQuery());
    // Reads the registrations again, to make sure that the refused create did not register a
    // server on the way.
    Data.Registry().UpDateDataBaseList();
    EXPECT_EQ(Data.Registry().ServerList().Count(), 0);
}

TEST_F(WizardTest, RegisteringAServerReturnsToStartWithTheFirstKind) {
    // Alpha is registered first, so that there is a server to fall back to after Zeta has been
    // added.
    RegisterServer("Alpha", TCP);
    Wizard.FormShow();
    Wizard.AccessKindClick(dbRegister);
    // Four presses. Going right, register visits the same pages as create.
    for (int page = pStarting; page < pServer; ++page)
        Wizard.GoRightClick();
    ASSERT_EQ(Wizard.View().ActivePage, pServer);
    EXPECT_EQ(Wizard.View().Information,
              std::vector<std::string>{"Server Properties after key click!"});

    // Checking the box makes the server list editable; a name that is not in it can be typed only
    // then.
    Wizard.cbRegisterServerClick(true);
    EXPECT_TRUE(Wizard.View().ServerListEditable);
    Wizard.edServerChange("Zeta");
    Wizard.lbRemoteServerChange(NamedPipe);
    Wizard.btnRegisterServerClick();

    // Registering from the Server page ends like a new start: kind, page and highlight are back at
    // their first values, the box is unchecked and the list is a pick list again. The user's
    // choice of register is gone.
    const TNewProjectView& view = Wizard.View();
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_TRUE(Data.Registry().IsServerRegistered("Zeta"));
    EXPECT_EQ(view.ServerItems, (std::vector<std::string>{"Alpha", "Zeta"}));
    EXPECT_EQ(view.AccessKind, dbCreate);
    EXPECT_EQ(view.ActivePage, pStarting);
    EXPECT_EQ(view.HighlightedPage, pStarting);
    EXPECT_FALSE(view.RegisterServer);
    EXPECT_TRUE(view.ServerListEnabled);
    EXPECT_FALSE(view.ServerListEditable);
    // The first server is selected again, with its protocol.
    EXPECT_EQ(Wizard.ServerName, "Alpha");
    EXPECT_EQ(view.ProtocolIndex, TCP);

    // A server the registrations cannot take: no name at all.
    Wizard.cbRegisterServerClick(true);
    Wizard.edServerChange("");
    Wizard.btnRegisterServerClick();
    // Two messages for one press, and the wizard stays open.
    EXPECT_EQ(Ui.Texts(), (std::vector<std::string>{"Server is not registered!",
                                                      "Server could not be registered!"}));
    EXPECT_FALSE(Wizard.FormCloseQuery());
}

TEST_F(WizardTest, AServerSelectsItsRegisteredProtocol) {
    // The prefixes put a_tcp first whether the list is kept in the order of registration or by
    // name, so the show selects it.
    RegisterServer("a_tcp", TCP);
    RegisterServer("b_pipe", NamedPipe);  // stored as 1
    RegisterServer("c_spx", SPX);         // stored as 2
    RegisterServer("d_local", Local);
    Wizard.FormShow();
    EXPECT_EQ(Wizard.View().ProtocolIndex, TCP);
    struct TCase {
        const char* Server;
        int Protocol;
    };
    // A name that is not registered has no stored protocol and falls back to Local.
    for (const TCase& c : {TCase{"b_pipe", NamedPipe}, TCase{"c_spx", SPX},
                           TCase{"d_local", Local}, TCase{"unknown", Local}}) {
        SCOPED_TRACE(c.Server);
        Wizard.edServerChange(c.Server);
        EXPECT_EQ(Wizard.ServerName, c.Server);
        EXPECT_EQ(Wizard.View().ProtocolIndex, c.Protocol);
    }
    // Choosing a protocol is what sets Protocol.
    EXPECT_EQ(Wizard.Protocol, Local);
    Wizard.lbRemoteServerChange(SPX);
    EXPECT_EQ(Wizard.Protocol, SPX);
    // -1 means that no entry is selected; the protocol chosen before stays.
    Wizard.lbRemoteServerChange(-1);
    EXPECT_EQ(Wizard.Protocol, SPX);

    // Unchecking "Register server" leaves a pick list of the registered
    // servers, which cannot show a typed one.
    for (const char* server : {"b_pipe", "typed"}) {
        Wizard.cbRegisterServerClick(true);
        Wizard.edServerChange(server);
        Wizard.cbRegisterServerClick(false);
        EXPECT_FALSE(Wizard.View().ServerListEnabled);
        EXPECT_EQ(Wizard.View().ServerText, server == std::string("b_pipe") ? "b_pipe" : "");
    }
}

TEST_F(WizardTest, DifferentPasswordsKeepTheWizardOpen) {
    ReadyToCreate(Folder.File("p.gdb"), "Plant");
    Wizard.LoginPassword = "one";
    Wizard.LoginConfirmation = "two";
    Wizard.btnCreateRegisterClick();
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Password Failure!, Type in again!"});
    EXPECT_FALSE(Wizard.ClosedWithOk());
    EXPECT_FALSE(Wizard.FormCloseQuery());
    // Password is what the caller takes over after OK. The typed one gets there when the check has
    // passed, so after a refusal it is still empty.
    EXPECT_EQ(Wizard.Password, "");

    Ui.ClearShown();
    // Correcting the one field is enough: the earlier refusal leaves nothing behind that would
    // block the second try.
    Wizard.LoginConfirmation = "one";
    Wizard.btnCreateRegisterClick();
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_TRUE(Wizard.ClosedWithOk());
    EXPECT_TRUE(Wizard.FormCloseQuery());
    EXPECT_EQ(Wizard.Password, "one");
}

TEST_F(WizardTest, TheCreateButtonGivesTheValuesOfANewDatabase) {
    // The extension is in capitals to show that it is accepted and handed on as typed.
    ReadyToCreate(Folder.File("Plant.GDB"), "Plant_1");
    Wizard.LoginUser = "ENGINEER";
    Wizard.btnCreateRegisterClick();
    EXPECT_TRUE(Ui.Shown().empty());
    // The busy display was switched on at least once, and each call was taken back.
    EXPECT_GT(Ui.BusyCalls(), 0);
    EXPECT_EQ(Ui.BusyDepth(), 0);
    ASSERT_TRUE(Wizard.ClosedWithOk());
    // The typed project name becomes the alias of the new database, and the typed login its user.
    EXPECT_EQ(Wizard.AliasName, "Plant_1");
    EXPECT_EQ(Wizard.UserName, "ENGINEER");
    EXPECT_EQ(Wizard.ServerName, "Local_Server");
    EXPECT_EQ(Wizard.Protocol, Local);
    EXPECT_TRUE(Wizard.CreateNew);
    // The folder is handed over without a closing separator and the file name apart from it.
    EXPECT_EQ(Wizard.Directory, Folder.Path().string());
    EXPECT_EQ(Wizard.DatabaseName, "Plant.GDB");
}

TEST_F(WizardTest, TheCreateButtonsRefusals) {
    struct TCase {
        const char* Name;
        // Spoils one thing in a wizard that is otherwise ready to create, so the message can be
        // traced to that change.
        std::function<void(TNewProjectWizard&)> Set;
        std::vector<std::string> Shown;
        bool Ok;
    };
    const std::string existing = ExistingFile("old.gdb");
    // The unchecked server box is the exception: its message appears and the create still goes
    // through, so Ok is true. The other cases stop. "1st" fails because a name may not begin with
    // a digit, and "p.gdb" because without a folder the directory is empty.
    const TCase cases[] = {
        {"a new login not yet registered",
         [](TNewProjectWizard& w) { w.cbNewUserChange(true); },
         {"Please register the user and uncheck the user register button!"}, false},
        {"the server box still checked",
         [](TNewProjectWizard& w) { w.cbRegisterServerClick(true); },
         {"Please register the server and uncheck the server register button!"}, true},
        {"a project name that is no name",
         [](TNewProjectWizard& w) { w.ProjectName = "1st"; },
         {"The first character of the name \"1st\"\n\rhas to be a letter or an underline."},
         false},
        {"a file that exists",
         [&](TNewProjectWizard& w) { w.edDataBasenameChange(existing); },
         {"Database always exists!\n\rType in again or choose try to register!"}, false},
        {"a name without folder",
         [](TNewProjectWizard& w) { w.edDataBasenameChange("p.gdb"); },
         {"Directory not valid or Server not found!, Type in again!"}, false},
    };
    // One registration serves all the cases, because each wizard reads the same Data when it is
    // shown.
    RegisterServer("Local_Server", Local);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Ui.ClearShown();
        TNewProjectWizard wizard;
        wizard.SetDataModule(&Data);
        wizard.ServerList = &Data.Registry().ServerList();
        wizard.FormShow();
        // Valid values first and the case's change after them, so that it overwrites and is not
        // overwritten.
        wizard.edDataBasenameChange(Folder.File("p.gdb"));
        wizard.ProjectName = "Plant";
        c.Set(wizard);
        wizard.btnCreateRegisterClick();
        EXPECT_EQ(Ui.Texts(), c.Shown);
        EXPECT_EQ(wizard.ClosedWithOk(), c.Ok);
    }
}

TEST_F(WizardTest, ANewServerFromTheCreateButtonKeepsTheUsersChoice) {
    RegisterServer("Alpha", Local);
    // Set before the show, which copies it into the project name field.
    Wizard.AliasName = "OpenProject";  // the project that is open
    Wizard.FormShow();
    EXPECT_EQ(Wizard.ProjectName, "OpenProject");
    Wizard.edDataBasenameChange(Folder.File("p.gdb"));
    Wizard.ProjectName = "Other";
    // The box stays checked and the server's own register button is not pressed, so the create
    // button meets a server that is typed but not registered.
    Wizard.cbRegisterServerClick(true);
    Wizard.edServerChange("Zeta");
    Wizard.btnCreateRegisterClick();
    EXPECT_EQ(Ui.Texts(), std::vector<std::string>{
                                "Please register the server and uncheck the server register "
                                "button!"});
    // Here the create registers Zeta itself and goes on with it. The register button would have
    // gone back to Start and selected Alpha.
    ASSERT_TRUE(Wizard.ClosedWithOk());
    EXPECT_TRUE(Data.Registry().IsServerRegistered("Zeta"));
    EXPECT_EQ(Wizard.ServerName, "Zeta");
    // The name typed after the show has to win. Had registering the server taken the given values
    // again, "OpenProject" would be back.
    EXPECT_EQ(Wizard.AliasName, "Other");
}

TEST_F(WizardTest, ShowingTakesTheGivenValuesAndTheDefaultPassword) {
    {
        // The default password is empty unless configured.
        TNewProjectWizard wizard;
        // The values of a wizard that was built but not shown.
        EXPECT_EQ(wizard.LoginPassword, "");
        EXPECT_EQ(wizard.LoginUser, "STANDARD");
        EXPECT_EQ(wizard.ServerName, "Local_Server");
        EXPECT_EQ(wizard.Protocol, Local);
    }
    // Stored before the next wizard is built, so that it finds the password whether it reads it
    // when built or when shown.
    QSettings(QStringLiteral("BRELMARK"), QStringLiteral("ZELK"))
        .setValue(QStringLiteral("Settings/DefaultProjectPassword"), QStringLiteral("s3cret"));
    TNewProjectWizard configured;
    configured.SetDataModule(&Data);
    configured.FormShow();
    EXPECT_EQ(configured.LoginPassword, "s3cret");
    EXPECT_EQ(configured.LoginConfirmation, "s3cret");
    EXPECT_FALSE(configured.View().RemoteServer);

    // The open project's values replace the defaults.
    Wizard.UserName = "OWNER";
    Wizard.Password = "pw";
    Wizard.AliasName = "Plant";
    Wizard.Protocol = TCP;
    Wizard.FormShow();
    EXPECT_EQ(Wizard.LoginUser, "OWNER");
    EXPECT_EQ(Wizard.LoginPassword, "pw");
    EXPECT_EQ(Wizard.LoginConfirmation, "pw");
    EXPECT_EQ(Wizard.ProjectName, "Plant");
    // True for TCP, false for the wizard above that kept Local.
    EXPECT_TRUE(Wizard.View().RemoteServer);
    EXPECT_TRUE(Ui.Shown().empty());

    // 7 is none of the protocols. The show still goes through and says so with a warning, not an
    // error.
    Wizard.Protocol = 7;
    Wizard.FormShow();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Warning NO PROTOCOL asigned, this server is not usable!");
    EXPECT_EQ(Ui.Shown()[0].Kind, mtWarning);
}

TEST_F(WizardTest, UncheckingNewLoginPutsBackTheLoginOfTheLastShow) {
    Wizard.UserName = "OWNER";
    Wizard.Password = "pw";
    Wizard.FormShow();
    Wizard.cbNewUserChange(true);
    EXPECT_TRUE(Wizard.View().NewLogin);
    // Every login field gets another value, with two passwords that differ, so that a field which
    // is not put back shows up below.
    Wizard.LoginUser = "NEWBIE";
    Wizard.LoginPassword = "a";
    Wizard.LoginConfirmation = "b";
    Wizard.FirstName = "Ann";
    Wizard.LastName = "Lee";
    // Unchecking drops what was typed and does not compare the passwords. User and password return
    // to what the last show took over, "OWNER" and "pw", and not to the built-in "STANDARD". The
    // first and last name return to their defaults.
    Wizard.cbNewUserChange(false);
    EXPECT_FALSE(Wizard.View().NewLogin);
    EXPECT_EQ(Wizard.LoginUser, "OWNER");
    EXPECT_EQ(Wizard.LoginPassword, "pw");
    EXPECT_EQ(Wizard.LoginConfirmation, "pw");
    EXPECT_EQ(Wizard.FirstName, "DEFAULT");
    EXPECT_EQ(Wizard.LastName, "USER");
}

TEST_F(WizardTest, TheBackUpStartsOnTheServicesPageAndStaysThere) {
    Wizard.AccessKindClick(dbGenerateBackUp);
    // Moves along the path of the chosen kind to the page asked for. The kind therefore has to be
    // set first, as it decides whether that page can be reached.
    Wizard.Initialize(pServices);
    EXPECT_TRUE(Wizard.Automatic());
    // A wizard started this way keeps its page and kind through the show, while an ordinary one
    // begins on Start.
    Wizard.FormShow();
    EXPECT_EQ(Wizard.View().ActivePage, pServices);
    EXPECT_EQ(Wizard.View().AccessKind, dbGenerateBackUp);
    EXPECT_EQ(Wizard.View().ServiceCaption, "Backup");

    // A create never reaches the Services page.
    TNewProjectWizard create;
    create.AccessKindClick(dbCreate);
    create.Initialize(pServices);
    EXPECT_FALSE(create.Automatic());
    // The path of create ends at Server, so the move stops there and the wizard does not count as
    // automatic.
    EXPECT_EQ(create.View().ActivePage, pServer);
}

TEST_F(WizardTest, HelpByWindowAndPage) {
    Wizard.FormShow();
    Wizard.HelpBtnClick();
    Wizard.ShowPageHelp();
    Wizard.GoRightClick();
    Wizard.ShowPageHelp();
    Wizard.CancelBtnClick();
    // In the order of the calls: 146 for the window's help button, 145 for the page help on Start
    // and 147 for that on Login, after one press of Right.
    EXPECT_EQ(Ui.HelpShown(), (std::vector<std::int32_t>{146, 145, 147}));
    // A cancel lets the wizard close without the mark of OK, by which a caller can tell it from a
    // finished create.
    EXPECT_TRUE(Wizard.FormCloseQuery());
    EXPECT_FALSE(Wizard.ClosedWithOk());
}

}  // namespace
}  // namespace zelk::test
