#include "manager/design_manager.h"

#include "manager/main_actions.h"
#include "neteditor/net_panel.h"
#include "projectdb/report_engine.h"
#include "projectui/project_tree.h"
#include "shared/global_settings.h"
#include "shared/qt/form_position.h"
#include "shared/user_interaction.h"

#include <filesystem>

namespace zelk {

namespace {

// The image of a kind that one of the insert commands makes.
std::int32_t InsertImage(const char* action) {
    const TMainAction* found = FindMainAction(action);
    return found != nullptr ? found->ImageIndex : -1;
}

// The design environment's presets of its net panel.
void SetDesignEnvironmentPresets(TNetPanel& panel) {
    panel.SetRaster(Raster8);
    panel.SetArrowSize(10);
    panel.SetAutoDistance(12);
    panel.SetObjectSize(1);
    panel.SetShowText(true);
    panel.SetOverhead(6);
    panel.SetScrollerWidth(8);
    panel.SetEdgeConstraints(TEdgeConstraints{ec_direct});
    panel.SetNetKind(knPRAP);
}

}  // namespace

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

TDesignManager::TDesignManager(TZelkProjectTree& tree, TNetPanel& netPanel)
    : ZelkTree(tree), NetPanel1(netPanel) {
    ZelkTree.SetDataModule(&DBZelkData);
    DBCompiler1.SetDBZelkData(&DBZelkData);
    DBCompiler1.SetLanguage(spr_none_Language);
    SetDesignEnvironmentPresets(NetPanel1);
    NetPanel1.SetNetInterface(&NetInterface1);
    ReopenList.IsRegistered = [this](const std::string& alias) {
        return DBZelkData.AliasExists(alias) >= 0;
    };
}

TDesignManager::~TDesignManager() {
    NetPanel1.SetNetInterface(nullptr);
    ZelkTree.SetDataModule(nullptr);
    ZelkTree.OnActivateZelkAction = nullptr;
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

bool TDesignManager::FormCloseQuery() {
    // A changed net is never left without the question, whatever is
    // selected in the tree.
    const bool mayClose =
        LeaveCurrentNet() || (ZelkTree.Selected() == nullptr && !NetChanged);
    if (mayClose)
        DBZelkData.SetLockMode(lmUnlocked);
    return mayClose;
}

void TDesignManager::FormClose() { WriteReopenList(); }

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
    if (SearchInformation) {
        const std::string text = SearchInformation();
        if (!text.empty() && FView != nullptr)
            FView->AppendCompilerNotes(text);
    }
    if (MessageDetails)
        MessageDetails(selected->Code);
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
    if (alias == DBZelkData.AliasName && DBZelkData.CheckIn())
        return;
    const int registered = DBZelkData.AliasExists(alias);
    if (!CloseCurrentProject())
        return;

    if (registered < 0) {
        if (MessageDlg(ProjectNotFound, mtConfirmation, mbYesNo()) == mrYes) {
            DBZelkData.NewProjectExecute(nullptr);
        } else {
            ReopenList.Delete(ReopenList.FindReopenItem(alias));
            TReopenList::RemoveReopenEntry(FormPositionKey, alias);
        }
        return;
    }

    const TIBListedDataBases* database = DBZelkData.DataBaseList().GetItem(registered);
    DBZelkData.AliasName = alias;
    DBZelkData.Protocol = database->Protocol;
    DBZelkData.UserName = database->UserName;
    DBZelkData.ServerName = database->Server;
    DBZelkData.DatabaseName = ReopenDatabaseName(database->Protocol, database->Server,
                                                 database->DatabaseFile, DBZelkData.DatabaseName);

    std::string userName = DBZelkData.UserName;
    std::string password;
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
    if (userName != DBZelkData.UserName)
        MessageDlg(IncorrectLogin, mtError, mbOKOnly());
    DBZelkData.UserName = userName;
    DBZelkData.LoadProject();
}

bool TDesignManager::CloseCurrentProject() {
    if (CloseProject)
        return CloseProject();
    if (!LeaveCurrentNet())
        return false;
    DBZelkData.Closeproject();
    return true;
}

void TDesignManager::AddMessage(TProjectMsgFlags kind, const std::string& text) {
    if (FView == nullptr)
        return;
    FView->AppendCompilerNotes("");
    FView->AppendCompilerNotes(text);
    FView->AddMsgListEntry(text, TMsgInfo{kind, -1});
}

}  // namespace zelk
