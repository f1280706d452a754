/*
 * Connects the project tree, net panel, database module, compiler and reopen list to the commands
 * of the main window. Messages from these parts run through ProjectMessage, which decides what
 * reaches the notes, the message list and the status bar of FView. Tree commands read the keys of
 * the selected node first and pass them to the database module or its helpers. Closing a project
 * asks about a changed net before anything is cleared, and reopening one closes the current
 * project before the connection fields are overwritten. FormCreate must run before a report is
 * shown, because it makes the report module.
 */
#include "manager/design_manager.h"

#include "manager/code_views.h"
#include "manager/main_actions.h"
#include "neteditor/net_panel.h"
#include "projectdb/db_zelk_threads.h"
#include "projectdb/report_engine.h"
#include "projectdb/records/member_record.h"
#include "projectui/tree/project_tree.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/settings_store.h"
#include "shared/interaction/user_interaction.h"

#include <filesystem>

namespace zelk {

namespace {

// The image of a kind that one of the insert commands makes.
std::int32_t InsertImage(const char* action) {
    // An action that is not found gives -1 as its image index.
    const TMainAction* found = FindMainAction(action);
    return found != nullptr ? found->ImageIndex : -1;
}

// The design environment's presets of its net panel.
void SetDesignEnvironmentPresets(TNetPanel& panel) {
    panel.View().SetRaster(Raster8);
    panel.View().SetArrowSize(10);
    panel.View().SetAutoDistance(12);
    panel.View().SetObjectSize(1);
    panel.View().SetShowText(true);
    panel.View().SetOverhead(6);
    panel.View().SetScrollerWidth(8);
    panel.View().SetEdgeConstraints(TEdgeConstraints{ec_direct});
    panel.SetNetKind(knPRAP);
}

// Where the folder part of a path ends: after its last delimiter; 0 for
// none.
std::size_t FolderPartEnd(const std::string& path) {
    // For "/db/plant.fdb" the last delimiter is at 3, so the result is 4 and the folder part is
    // "/db/".
    const std::size_t delimiter = path.find_last_of("/\\");
    return delimiter == std::string::npos ? 0 : delimiter + 1;
}

// The name of a file without its folder (nor the server of a connection
// string).
std::string FileNamePart(const std::string& path) {
    // The colon counts as a delimiter here, unlike in FolderPartEnd, so "srv:plant.fdb" gives
    // "plant.fdb".
    const std::size_t delimiter = path.find_last_of("/\\:");
    return delimiter == std::string::npos ? path : path.substr(delimiter + 1);
}

}  // namespace

// Gives three kinds of answer: contexts to open in order (code 34 opens 61, then 63), an empty
// list for known codes that open no help page, and std::nullopt for other codes.
// ContentHelpActionExecute tells the user that there is no special help only in the last case.
std::optional<std::vector<std::int32_t>> MessageHelpContexts(std::int32_t code) {
    switch (code) {
    case 1: case 2: case 3: case 4: case 16: case 36:
        return std::vector<std::int32_t>{3};
    case 10:
        return std::vector<std::int32_t>{33};
    case 22:
        return std::vector<std::int32_t>{32};
    case 28:
        return std::vector<std::int32_t>{60};
    case 34:
        return std::vector<std::int32_t>{61, 63};
    case 7: case 8: case 29: case 30: case 31: case 32: case 33: case 35: case 54: case 56:
    case 100:
        return std::vector<std::int32_t>{};
    default:
        return std::nullopt;
    }
}

// Kinds that have an insert command take the image of that command, so tree and menu show the same
// picture. The remaining kinds have fixed image indexes.
void SetProjectTreeImages(TZelkProjectTree& tree) {
    auto& images = tree.KindImageIndex;
    images[etTypeForeignFB] = InsertImage("actInsertTypeForeignFB");
    images[etTypePrapFB] = InsertImage("actInsertTypePrapFB");
    images[etTypeSystemFB] = InsertImage("actInsertTypeSystemFB");
    images[etTypeProgram] = InsertImage("actInsertTypeProgram");
    images[etTypeStructure] = InsertImage("actInsertStructure");
    images[etTask] = InsertImage("actInsertTask");
    images[etInstanceFB] = InsertImage("actInsertInstanceFB");
    images[etInstanceProgram] = InsertImage("actInsertInstanceProgram");
    images[etconfiguration] = 51;
    images[etResource] = 46;
    images[etProjectRoot] = 60;
    images[etFunction] = 74;
    images[etCallFunction] = 75;
    images[etInstanceStructure] = 72;
    tree.OpenStateIndex = 33;
}

// Hands the database module to the tree and the compiler, the net interface to the panel, and sets
// callbacks that capture this. The compiler starts without a language.
TDesignManager::TDesignManager(TZelkProjectTree& tree, TNetPanel& netPanel)
    : TMemberCommands(DBZelkData, tree), ZelkTree(tree), NetPanel1(netPanel) {
    ZelkTree.SetDataModule(&DBZelkData);
    DBCompiler1.SetDBZelkData(&DBZelkData);
    DBCompiler1.SetLanguage(spr_none_Language);
    SetDesignEnvironmentPresets(NetPanel1);
    NetPanel1.SetNetInterface(&NetInterface1);
    // AliasExists returns an index into the registered databases, negative when the alias is
    // unknown. ReopenProjectClick uses the same index to fetch the entry.
    ReopenList.IsRegistered = [this](const std::string& alias) {
        return DBZelkData.Registry().AliasExists(alias) >= 0;
    };
    // The sender is &FCheck, so ProjectMessage does not mark these entries as net findings. The
    // error reference is not passed on.
    FCheck.OnMessage = [this](TProjectMsgFlags kind, const std::string& text, std::int32_t code,
                              const TErrorReference&) {
        ProjectMessage(kind, text, &FCheck, code);
    };
    GetOptions = [this] {
        // Without a selection (as while a project loads) the first resource;
        // that is no case for the tree's warning.
        const TMemberShip* node = ZelkTree.GetSelectedMemberShips();
        // A failed read of the options becomes an error message, so the database events that call
        // GetOptions run on to their end.
        try {
            ReadOptions(node != nullptr ? node->ConfigurationKey : -1,
                        node != nullptr ? node->ResourceKey : -1);
        } catch (const Exception& e) {
            AddMessage(flError, std::string("[Error] ") + e.what());
        }
    };
}

// Tree and panel are only referenced and may live longer than the manager, so the pointers and
// handlers that lead back to it are taken out here.
TDesignManager::~TDesignManager() {
    NetPanel1.SetNetInterface(nullptr);
    ZelkTree.SetDataModule(nullptr);
    ZelkTree.OnActivateZelkAction = nullptr;
    ZelkTree.OnStatusInformation = nullptr;
}

void TDesignManager::FormCreate(std::unique_ptr<TReportEngine> reportEngine) {
    ReadReopenList();
    NetChanged = false;
    SetProjectTreeImages(ZelkTree);
    ReportModule = std::make_unique<TReportModule>(std::move(reportEngine));
    PreventOnlinePresentation = false;
}

void TDesignManager::FormShow(const std::string& programFolder) {
    HelpFile = (std::filesystem::path(programFolder) / HelpFileName).string();
}

// A CanLeaveCurrentNet handler replaces the whole question. Otherwise an unchanged net may be left
// at once, OK calls the save handler first, No leaves without saving, and any other answer keeps
// the net. NetChanged is not reset here; mnuCloseProjectClick does that once the project is
// closed.
bool TDesignManager::LeaveCurrentNet() {
    if (CanLeaveCurrentNet)
        return CanLeaveCurrentNet();
    if (!NetChanged)
        return true;
    switch (MessageDlg(SaveLastGraphic, mtConfirmation, {mbNo, mbOK, mbCancel})) {
    case mrOk:
        if (GraphSave1Execute)
            GraphSave1Execute();
        return true;
    case mrNo:
        return true;
    default:
        return false;
    }
}

// Without a CanLeaveCurrentNet handler an unchanged net already passes LeaveCurrentNet, so the
// second test counts only when the handler refuses: closing is then still allowed if no node is
// selected and the net is unchanged.
bool TDesignManager::FormCloseQuery() {
    // A changed net is never left without the question, whatever is
    // selected in the tree.
    const bool mayClose =
        LeaveCurrentNet() || (ZelkTree.Selected() == nullptr && !NetChanged);
    // The lock is released only when the window may really close; after a refusal the user works
    // on under the same lock mode.
    if (mayClose)
        DBZelkData.SetLockMode(lmUnlocked);
    return mayClose;
}

void TDesignManager::FormClose() { WriteReopenList(); }

// Writes the list again, so it is also kept when FormClose was not called before.
void TDesignManager::FormDestroy() {
    WriteReopenList();
    ReportModule.reset();
}

void TDesignManager::ExitExecute() {
    if (FView != nullptr)
        FView->CloseForm();
}

void TDesignManager::HelpExecute() { UserInteraction().ShowHelp(hcHelpCommand); }

void TDesignManager::ContentHelpActionExecute(std::optional<TMsgInfo> selected) {
    if (!selected)
        return;
    const auto contexts = MessageHelpContexts(selected->Code);
    // Tests for std::nullopt only; an empty list passes and the loop below opens nothing.
    if (!contexts) {
        MessageDlg(NoSpecialHelpText, mtInformation, mbOKOnly());
        UserInteraction().ShowHelp(hcNoSpecialHelp);
        return;
    }
    for (std::int32_t context : *contexts)
        UserInteraction().ShowHelp(context);
}

void TDesignManager::MsgListBoxClick(std::optional<TMsgInfo> selected) {
    if (!selected)
        return;
    if (FView != nullptr)
        FView->ShowPage(pgCompilerNotes);
    // SearchInformation writes what it finds to the notes itself. The returned text is only the
    // closing line for an empty search, so it is added here when there is one.
    const std::string text = SearchInformation();
    if (!text.empty() && FView != nullptr)
        FView->AppendCompilerNotes(text);
    // A MessageDetails handler takes the place of the detail display of FCheck.
    if (MessageDetails)
        MessageDetails(selected->Code);
    else
        FCheck.ShowMessageDetail(selected->Code);
}

void TDesignManager::ReadReopenList() { ReopenList.ReadReopenList(FormPositionKey); }

void TDesignManager::WriteReopenList() { ReopenList.WriteReopenList(FormPositionKey); }

void TDesignManager::ReopenProjectClick(int index) {
    const TMenuSelfItem* entry = ReopenList.Item(index);
    if (entry == nullptr)
        return;
    Globals().InfoAbout_M = true;
    // An entry whose login was cancelled keeps its caption, the alias.
    const std::string alias = entry->ReopenAlias.empty() ? entry->Caption : entry->ReopenAlias;
    // The alias alone does not show that the project is open: a login cancelled further down
    // leaves AliasName at this alias with the old project closed. CheckIn is therefore asked too,
    // so that a second click can try again.
    if (alias == DBZelkData.AliasName && DBZelkData.CheckIn())
        return;
    const int registered = DBZelkData.Registry().AliasExists(alias);
    // Must come before the fields of DBZelkData change, because mnuCloseProjectClick writes the
    // current server, alias and user to the registry. If the user cancels, the old project stays
    // as it was.
    if (!CloseCurrentProject())
        return;

    // For an alias that is no longer registered, Yes starts a new project, while No takes the
    // entry out of both the menu and the stored list. Nothing is loaded in either case.
    if (registered < 0) {
        if (MessageDlg(ProjectNotFound, mtConfirmation, mbYesNo()) == mrYes) {
            ProjectCommands.NewProjectExecute({});
        } else {
            ReopenList.Delete(ReopenList.FindReopenItem(alias));
            TReopenList::RemoveReopenEntry(FormPositionKey, alias);
        }
        return;
    }

    const TIBListedDataBases* database = DBZelkData.Registry().DataBaseList().GetItem(registered);
    DBZelkData.AliasName = alias;
    DBZelkData.Protocol = database->Protocol;
    DBZelkData.UserName = database->UserName;
    DBZelkData.ServerName = database->Server;
    DBZelkData.DatabaseName = ReopenDatabaseName(database->Protocol, database->Server,
                                                 database->DatabaseFile, DBZelkData.DatabaseName);

    std::string userName = DBZelkData.UserName;
    std::string password;
    // Without a LoginDialog handler ok is false, which counts as a cancelled login. The dialog
    // starts with the registered user name and an empty password.
    const bool ok = DBZelkData.LoginDialog && DBZelkData.LoginDialog(alias, userName, password);
    const int position = ReopenList.FindReopenItem(alias);
    TMenuSelfItem* shown = ReopenList.Item(position);
    if (!ok) {
        // Not written back, so the position keeps what it held.
        if (shown != nullptr)
            shown->ReopenAlias.clear();
        return;
    }
    if (shown != nullptr)
        shown->ReopenAlias = alias;
    DBZelkData.Password = password;
    // Compared before the next assignment replaces the registered name. The message does not stop
    // the loading, which goes on with the name entered.
    if (userName != DBZelkData.UserName)
        MessageDlg(IncorrectLogin, mtError, mbOKOnly());
    DBZelkData.UserName = userName;
    ProjectCommands.LoadProject();
}

// A CloseProject handler replaces the manager's own closing; false means that the project stays
// open.
bool TDesignManager::CloseCurrentProject() {
    return CloseProject ? CloseProject() : mnuCloseProjectClick();
}

// --- Messages -------------------------------------------------------------------------

void TDesignManager::ProjectMessage(TProjectMsgFlags kind, const std::string& text,
                                    void* sender, std::int32_t code) {
    if (FView == nullptr)
        return;
    // Marks the entry as a finding of the net by comparing the sender's address, so the net
    // interface must pass itself as sender.
    const bool netFinding = sender == &NetInterface1;
    // Puts an empty line before the text in the notes and adds the same text to the message list
    // with its code.
    const auto noted = [&] {
        FView->AppendCompilerNotes("");
        FView->AppendCompilerNotes(text);
        FView->AddMsgListEntry(text, TMsgInfo{kind, code, netFinding});
    };
    // Info and errors are noted whatever the settings, hints and warnings only when their switch
    // is on. Loading and closing change status panel 0 without a list entry, and general project
    // messages go to the list as flInfo but not to the notes.
    switch (kind) {
    case flInfo:
    case flError:
        noted();
        break;
    case flHint:
        if (ShowHints)
            noted();
        break;
    case flWarning:
        if (ShowWarnings)
            noted();
        break;
    // Returns instead of breaking, so that build progress does not move the selection in the
    // message list.
    case flBuild: case flRedraw: case flClear: case flBuilderInfo: case flBuilderStatus:
    case flBuilderLines: case flBuilderTotalLines: case flBuilderCaption: case flPrepareBuild:
    case flWriteOutput:
        return;
    case flProjectSaved:
    case flProjectCreated:
        break;
    case flProjectLoaded:
    case flProjectClosed:
        FView->SetStatusText(0, text);
        break;
    case flProjectMessage:
    case flProjectChanged:
        FView->AddMsgListEntry(text, TMsgInfo{flInfo, code});
        break;
    }
    FView->SelectLastMsgListEntry();
}

// The code -1 has no entry in MessageHelpContexts, so asking for help on such a message brings the
// text for no special help.
void TDesignManager::AddMessage(TProjectMsgFlags kind, const std::string& text) {
    ProjectMessage(kind, text, this, -1);
}

// --- Events of the components ---------------------------------------------------------

void TDesignManager::DBZelkDataMessages(TProjectMsgFlags kind, const std::string& text,
                                        void* sender) {
    ProjectMessage(kind, text, sender, -1);
}

// A compiler message also ends the last search: with the three keys at -1, a later click on a
// message does not show the old search result again.
void TDesignManager::DBCompiler1CompilerMessages(TProjectMsgFlags kind, const std::string& text,
                                                 void* sender) {
    ProjectMessage(kind, text, sender, -1);
    SearchMemberKey = -1;
    SearchFormulaKey = -1;
    SearchVariableKey = -1;
}

void TDesignManager::ZelkTreeStatusInformation(TProjectMsgFlags kind, const std::string& text) {
    // Depends on the order in which TProjectMsgFlags is declared: a kind that comes after flRedraw
    // is dropped.
    if (kind <= flRedraw)
        ProjectMessage(kind, text, this, 0);
}

// Gives the current database thread only if it is a load thread and was started for this sender,
// else nullptr. The two events below use it to tell the end of a load from other database work.
TLoadStandardBaseThread* TDesignManager::LoadThreadOf(void* sender) const {
    auto* load = dynamic_cast<TLoadStandardBaseThread*>(ProjectCommands.DataBaseThread());
    return load != nullptr && load->Sender() == sender ? load : nullptr;
}

// Connection state and panels 2 and 3 are refreshed for any sender; the tree is touched only after
// a load.
void TDesignManager::DBZelkDataTerminateDataBaseThread(void* sender) {
    ProjectConnected = DBZelkData.Connected();
    if (FView != nullptr) {
        FView->SetStatusText(2, FileNamePart(DBZelkData.DatabaseName));
        FView->SetStatusText(3, Format("%s@%s", DBZelkData.UserName, DBZelkData.ServerName));
    }
    const TLoadStandardBaseThread* load = LoadThreadOf(sender);
    if (load == nullptr)
        return;
    if (load->Failed) {
        // The selection is dropped before the nodes are cleared, so that it does not point to a
        // removed node.
        ZelkTree.SetSelected(nullptr);
        TTreeNodes& nodes = ZelkTree.Items();
        nodes.BeginReset();
        nodes.Clear();
        nodes.EndReset();
    } else {
        ZelkTree.BuildTree();
    }
}

void TDesignManager::DBZelkDataChangeActualProject(void* sender) {
    ProjectConnected = DBZelkData.Connected();
    if (FView != nullptr)
        FView->RepaintStatusBar();
    // The options are read again only when a load caused the change.
    if (LoadThreadOf(sender) != nullptr && GetOptions)
        GetOptions();
}

void TDesignManager::DBZelkDataReadDataBasis(bool& ok) {
    // Cleared first, so a failed read does not leave the folder of the previous project behind.
    LocalWorkingFolder.clear();
    if (!ok)
        return;
    const std::string& name = DBZelkData.DatabaseName;
    const std::string folder = name.substr(0, FolderPartEnd(name));
    switch (DBZelkData.Protocol) {
    case TCP:
    case NamedPipe:
        // Cuts off the server name and one separator. With server "srv" and folder "srv:/db/", 8
        // is greater than 4 and "/db/" remains. A folder that is too short, such as the empty one
        // of "srv:plant.fdb", leaves the working folder empty.
        if (folder.size() > DBZelkData.ServerName.size() + 1)
            LocalWorkingFolder = folder.substr(DBZelkData.ServerName.size() + 1);
        break;
    case Local:
        LocalWorkingFolder = folder;
        break;
    default:
        break;
    }
    if (GetOptions)
        GetOptions();
}

// --- Commands on the selected tree node -------------------------------------------------

TDesignManager::TSelectedKeys TDesignManager::SelectedKeys() {
    TSelectedKeys keys;
    ZelkTree.GetPosAndKeysOfSelectedNode(keys.Level, keys.AbsoluteIndex, keys.Member,
                                         keys.Resource, keys.Configuration);
    return keys;
}

void TDesignManager::ShowEATroubleActionExecute() {
    const TSelectedKeys keys = SelectedKeys();
    FCheck.ShowEATroubleActionExecute(keys.Configuration, keys.Resource);
}

void TDesignManager::actImportVarListExecute(const TXLSVarImportDialog& dialog) {
    const TSelectedKeys keys = SelectedKeys();
    // The qualifier is needed: without it the name would mean this method instead of the free
    // function.
    zelk::actImportVarListExecute(DBZelkData, keys.Member, keys.Resource, dialog);
}

// --- Project commands -------------------------------------------------------------------

bool TDesignManager::mnuCloseProjectClick() {
    // The question comes first, so a refusal returns before anything is written or cleared.
    if (!LeaveCurrentNet())
        return false;
    DBZelkData.Registry().WriteLastUserToRegistry(DBZelkData.ServerName, DBZelkData.AliasName,
                                                  DBZelkData.UserName);
    // The panel is cleared only when a member's net is loaded; -1 stands for none.
    if (NetMemberKey != -1)
        NetPanel1.ClearGraphicPanel();
    ProjectCommands.Closeproject();
    ZelkTree.SetSelected(nullptr);
    TTreeNodes& nodes = ZelkTree.Items();
    nodes.BeginReset();
    nodes.Clear();
    nodes.EndReset();
    if (FView != nullptr)
        FView->ClearCodeViews();
    // Reset after closing, so that a net given up with No does not bring the question up again.
    NetChanged = false;
    SetLoadedNetMember(-1);
    return true;
}

// Keeps the key held here and the one in the tree equal. The state images are refreshed last
// because they are to follow the new key.
void TDesignManager::SetLoadedNetMember(std::int32_t memberKey) {
    NetMemberKey = memberKey;
    ZelkTree.LoadedNetMemberKey = memberKey;
    ZelkTree.ChangeStateImages();
}

void TDesignManager::actImportDataBaseExecute(void* sender) {
    const TSelectedKeys keys = SelectedKeys();
    // An import needs a resource to go into; without one nothing happens.
    if (keys.Resource <= 0)
        return;
    DBZelkData.Library().ImportResID = keys.Resource;
    DBZelkData.Library().CurrentMemberID = keys.Member;
    DBZelkData.Library().ImportHorzPos = keys.Level;
    // Points one place behind the selected node: with index 4 selected, the position is 5.
    DBZelkData.Library().ImportVertPos = keys.AbsoluteIndex + 1;
    DBZelkData.Library().ImportFromLibraryExecute(sender);
    // Rebuilt so that the tree shows the members as they are after the import.
    ZelkTree.BuildTree();
}

void TDesignManager::actExportDataBaseExecute(void* sender) {
    const TSelectedKeys keys = SelectedKeys();
    if (keys.Member <= 0)
        return;
    DBZelkData.Library().CurrentMemberID = keys.Member;
    // Selects the member's row that ReadMemberRow then reads from Q_MEMBER, so the two calls
    // belong in this order. Only a member that belongs to a resource is exported.
    DBZelkData.Sets().GetMemberSelectSQL(keys.Member);
    if (ReadMemberRow(DBZelkData.Q_MEMBER()).ResourceKey > 0)
        DBZelkData.Library().ExportToLibraryExecute(sender);
}

void TDesignManager::actDBReportExecute() {
    const TSelectedKeys keys = SelectedKeys();
    // Without a selected member the command works on the configuration instead.
    if (keys.Member < 1) {
        ShowDataBaseActionExecute();
        return;
    }
    TBusyCursor busy;
    DBZelkData.Sets().GetMemberSelectSQL(keys.Member);
    const TMemberType type = ReadMemberRow(DBZelkData.Q_MEMBER()).Type();
    // The member, data module and names must be set before ShowReport, which is given only the
    // member's type.
    ReportModule->MemberKey = keys.Member;
    ReportModule->SetDataModule(&DBZelkData);
    ReportModule->ProjectName = ReportProjectName(DBZelkData.DatabaseName);
    ReportModule->UserName = DBZelkData.UserName;
    ReportModule->ShowReport(type);
}

void TDesignManager::ShowDataBaseActionExecute() {
    const TSelectedKeys keys = SelectedKeys();
    DBZelkData.Sets().GetConfigurationSelectSQL(keys.Configuration);
    if (keys.Configuration <= 0)
        return;
    TBusyCursor busy;
    // A configuration without members brings no message.
    if (!DBZelkData.Members().GetMembersListByConfigurationID(keys.Configuration).empty())
        MessageDlg(CompositeReport, mtInformation, mbOKOnly());
}

// Appends a line to the notes for each search key that is set and returns NoInformationFound when
// there was nothing to tell. An empty result means either that lines were written or that CheckIn
// failed.
std::string TDesignManager::SearchInformation() {
    if (!DBZelkData.CheckIn())
        return "";
    const auto append = [this](const std::string& line) {
        if (FView != nullptr)
            FView->AppendCompilerNotes(line);
    };
    append("");
    bool made = false;
    if (SearchMemberKey != -1) {
        std::string name;
        DBZelkData.Members().GetMemberNameByIndx(SearchMemberKey, name);
        append(Format(SearchedMember, SearchMemberKey, name));
        made = true;
    }
    if (SearchFormulaKey != -1) {
        TFormulaType type = fcNotSpecified;
        const std::vector<TFormulaOperand> formula =
            DBZelkData.Formulas().GetFormula(SearchFormulaKey, type);
        // A formula that is not found leaves made unchanged, so it can end in NoInformationFound.
        // The text is taken from the first operand.
        if (!formula.empty()) {
            append(Format(SearchedFormula, SearchFormulaKey, formula.front().Formula));
            made = true;
        }
    }
    // A variable that is not found has its own line and therefore counts as an answer.
    if (SearchVariableKey != -1) {
        const std::optional<TVariableRow> variable =
            DBZelkData.Variables().GetAccessVar(SearchVariableKey);
        if (variable)
            append(Format(SearchedVariable, SearchVariableKey, variable->Name,
                          variable->MemberKey));
        else
            append(VariableNotFound);
        made = true;
    }
    return made ? "" : NoInformationFound;
}

}  // namespace zelk
