#pragma once
// The design manager's main window without its widgets: the components it
// owns (the project database component, the compiler, the net interface),
// the project tree and the net panel it works with, its state, the reopen
// list, and what its start, closing, help and reopen commands do. The
// window (manager/qt/main_form.h) shows it and hands it the user's actions;
// what it has to show goes back through IMainFormView.
//
// Commands that other parts of the manager add later reach it through the
// hooks below; each hook left empty behaves as described with it.

#include "manager/import_var_list.h"
#include "manager/member_commands.h"
#include "manager/msg_info.h"
#include "manager/options_editor.h"
#include "manager/project_check.h"
#include "manager/reopen_list.h"
#include "netmodel/net_interface.h"
#include "projectdb/db_zelk_data.h"
#include "projectdb/db_zelk_project.h"
#include "projectdb/report_module.h"
#include "projectbuild/db_compiler.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

class TLoadStandardBaseThread;
class TNetPanel;
class TReportEngine;
class TZelkProjectTree;

// The pages of the window's page control, in their order.
enum TMainPage : std::uint8_t { pgCode, pgCharts, pgCompilerNotes, pgDBAdministration };

// What the window shows on request.
class IMainFormView {
public:
    virtual ~IMainFormView() = default;
    virtual void ShowPage(TMainPage page) = 0;
    // Appends the text as a line of the compiler notes.
    virtual void AppendCompilerNotes(const std::string& text) = 0;
    // One entry at the end of the message list; the oldest goes when the
    // list would hold more than MaxMessageCount. An entry of the same text
    // and info as one the list holds is not added again: that one moves to
    // the end.
    virtual void AddMsgListEntry(const std::string& text, TMsgInfo info) = 0;
    // The last entry of the message list becomes the selected one and is
    // scrolled into view; nothing when the list is empty.
    virtual void SelectLastMsgListEntry() = 0;
    // The status bar's panel (0 to 4).
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    // The status bar is drawn again (its lock mode and connection images).
    virtual void RepaintStatusBar() = 0;
    // Empties the project tree's window, the code editor and the compiler
    // notes, as closing a project does.
    virtual void ClearCodeViews() = 0;
    // The code editor shows the lines (in place of what it showed).
    virtual void SetCode(const TStringList& lines) = 0;
    // How the code editor colours its text: as C and C++ or as an
    // instruction list.
    virtual void SetCodeHighlighting(bool cpp) = 0;
    // Closes the window as the user would.
    virtual void CloseForm() = 0;
};

// The window's texts.
inline constexpr char MainFormCaption[] = "ZELK - Manager";
inline constexpr char ApplicationTitle[] = "ZeLk";
// Where the help is looked for: beside the program once the window shows,
// relative to the working folder before.
inline constexpr char HelpFileName[] = "ZELK.HLP";
inline constexpr char StartHelpFile[] = "Help/ZELK.HLP";
inline constexpr char FirebirdLibraryNotFound[] =
    "[Error]Firebird Library not found (only for local Servers)! Please install Server or "
    "Client before!\n\rUnpredictable Errors may happen, but nothing goes wrong in case of "
    "remote Servers!";
inline constexpr char NoSpecialHelpText[] = "derzeit kein spezieller Hilfetext";
inline constexpr char ProjectNotFound[] = "Project not found! Create a new Project?";
inline constexpr char IncorrectLogin[] = "An incorrect Login will raise an error. ";
inline constexpr char SaveLastGraphic[] = "Save last Graphic?";

// Help contexts of the window.
inline constexpr std::int32_t hcMainForm = 152;
inline constexpr std::int32_t hcHelpCommand = 251;
inline constexpr std::int32_t hcNoSpecialHelp = 10;
inline constexpr std::int32_t hcProjectTree = 94;

// The help the help-on-message command shows for a message code, in order;
// std::nullopt for a code without help of its own (the command then says
// so and shows the general help).
std::optional<std::vector<std::int32_t>> MessageHelpContexts(std::int32_t code);

// The image of each kind of tree node, and the state image of a node whose
// member dialog is open.
void SetProjectTreeImages(TZelkProjectTree& tree);

class TDesignManager : public TMemberCommands {
public:
    // The tree and the panel belong to the window and outlive the manager.
    // Binds them: the tree to DBZelkData, the panel to NetInterface1 with
    // the design environment's presets (PRAP nets).
    TDesignManager(TZelkProjectTree& tree, TNetPanel& netPanel);
    // Unbinds the tree and the panel.
    ~TDesignManager();
    TDesignManager(const TDesignManager&) = delete;
    TDesignManager& operator=(const TDesignManager&) = delete;

    void SetView(IMainFormView* view) { FView = view; }

    // --- Components ---------------------------------------------------------
    TZelkProjectTree& ZelkTree;
    TNetPanel& NetPanel1;
    TNetInterface NetInterface1;
    // Reads the registrations when the manager is made.
    TDBZelkData DBZelkData;
    // The open, new and close commands over DBZelkData.
    TProjectCommands ProjectCommands{DBZelkData};
    TDBCompiler DBCompiler1;
    TReopenList ReopenList;
    std::unique_ptr<TReportModule> ReportModule;

    // --- State --------------------------------------------------------------
    bool ShowHints = false;
    bool ShowWarnings = false;
    bool CaseSensitive = false;
    // True: "Prevention", false: "Inclusion" of the online presentation.
    bool PreventOnlinePresentation = false;
    std::string LocalWorkingFolder;
    std::int32_t NetMemberKey = -1;
    std::int32_t NetResourceKey = -1;
    std::int32_t NetParentKey = -1;
    std::string NetMemberName;
    bool NetChanged = false;
    std::unique_ptr<TStringList> OnlineVariableList;
    std::string HelpFile = StartHelpFile;
    // The member, formula and variable a search information is about; -1
    // for none. Every compiler message sets all three to -1.
    std::int32_t SearchMemberKey = -1;
    std::int32_t SearchFormulaKey = -1;
    std::int32_t SearchVariableKey = -1;
    // The consistency check ("Chec&k Project"); its lines go to the router.
    TProjectCheck FCheck{DBZelkData};
    // A project is connected, as the last event of the project database
    // component left it; the status bar draws from it.
    bool ProjectConnected = false;

    // --- Hooks --------------------------------------------------------------
    // May the window leave the net in the panel? Without it: true unless
    // the net changed; then "Save last Graphic?" (No, OK, Cancel): OK saves
    // (GraphSave1Execute) and goes on, No goes on, Cancel stays.
    std::function<bool()> CanLeaveCurrentNet;
    // Stores the net of the panel; without it nothing is stored.
    std::function<void()> GraphSave1Execute;
    // Closes the open project; false when the user chose to stay. Without
    // it: the net is left (LeaveCurrentNet) and the component closes the
    // project.
    std::function<bool()> CloseProject;
    // The project check's details of a clicked message's code; without
    // it FCheck.ShowMessageDetail.
    std::function<void(std::int32_t code)> MessageDetails;
    // Reads the options of the selected node's resource into ShowHints,
    // ShowWarnings, CaseSensitive and the process-wide AddressPlaceHolder
    // (and its language into ProjectLanguage); by default ReadOptions with
    // the selected node's keys.
    std::function<void()> GetOptions;
    // The program's version and file date (the About box made hidden);
    // without it both are empty.
    TReadVersionFacts ReadVersionFacts;
    // Moves the selected tree node one place among its siblings, which is
    // its place in the build order; without it the tree moves the node and
    // stores the new places (TZelkProjectTree::MoveItem).
    std::function<void(TDirection direction)> MoveTreeItem;

    // --- Window events --------------------------------------------------------
    // What creating the window does beyond its widgets: the reopen list read,
    // no net changes, the tree's images, the report module over the engine,
    // the online presentation included.
    void FormCreate(std::unique_ptr<TReportEngine> reportEngine);
    // The help file beside the program.
    void FormShow(const std::string& programFolder);
    // The window may close when the net may be left, or when nothing is
    // selected and the net has not changed; then lmUnlocked.
    bool FormCloseQuery();
    // Writes the reopen list.
    void FormClose();
    // Writes the reopen list again and frees the report module.
    void FormDestroy();
    void ExitExecute();

    // --- Help -----------------------------------------------------------------
    // The help of the window (F1): context 251.
    void HelpExecute();
    // The help on the selected message (none: nothing) by its code.
    void ContentHelpActionExecute(std::optional<TMsgInfo> selected);
    // A message of the list was clicked: the "Compiler Notes" page, its
    // search information and its details.
    void MsgListBoxClick(std::optional<TMsgInfo> selected);

    // --- Reopen -----------------------------------------------------------------
    void ReadReopenList();
    void WriteReopenList();
    // Opens the project of the Reopen entry at the index.
    void ReopenProjectClick(int index);

    // The net may be left: CanLeaveCurrentNet, or its default.
    bool LeaveCurrentNet();

    // --- Messages ---------------------------------------------------------------
    // The one router of every message the window shows. Nothing happens
    // without a view. flInfo and flError (flHint only with ShowHints,
    // flWarning only with ShowWarnings): an empty line and the text in the
    // compiler notes, and an entry (kind, code) in the message list.
    // flProjectLoaded and flProjectClosed: status panel 0.
    // flProjectMessage and flProjectChanged: an entry (flInfo, code) in the
    // message list only. flProjectSaved and flProjectCreated: not shown.
    // The build's progress kinds (flBuild to flWriteOutput) are dropped;
    // after every other kind the last entry of the list is selected. An
    // entry sent by the net interface is marked as a finding of the net.
    void ProjectMessage(TProjectMsgFlags kind, const std::string& text, void* sender,
                        std::int32_t code);
    // A message of the window itself: ProjectMessage with code -1.
    void AddMessage(TProjectMsgFlags kind, const std::string& text) override;

    // --- Events of the components -------------------------------------------------
    void DBZelkDataMessages(TProjectMsgFlags kind, const std::string& text, void* sender);
    // Also clears the search positions.
    void DBCompiler1CompilerMessages(TProjectMsgFlags kind, const std::string& text,
                                     void* sender);
    // The tree's status lines: flInfo to flRedraw with code 0, others dropped.
    void ZelkTreeStatusInformation(TProjectMsgFlags kind, const std::string& text);
    // A database thread ended or the project was closed: the database file
    // name in panel 2, "user@server" in panel 3; after a load the tree is
    // built, or emptied when the load failed.
    void DBZelkDataTerminateDataBaseThread(void* sender);
    // The current project or the lock mode changed: the status bar is drawn
    // again, and during a load the options are read.
    void DBZelkDataChangeActualProject(void* sender);
    // A project was read (ok) or not: LocalWorkingFolder follows the
    // database's folder, then the options are read.
    void DBZelkDataReadDataBasis(bool& ok);
    // The tree's selection is about to change: nothing to do.
    void ZelkTreeChanging() {}

    // --- Project commands -----------------------------------------------------------
    // Closes the project: the net may be left first (else nothing happens
    // and false), the last user is recorded, a loaded net leaves the panel,
    // the component closes the project, and tree, code views and net state
    // are cleared.
    bool mnuCloseProjectClick();
    // The net of the member is the one in the panel (-1: none), marked in
    // the tree.
    void SetLoadedNetMember(std::int32_t memberKey);
    // Imports a member library below the selected node; nothing unless it
    // belongs to a resource. The tree is built again.
    void actImportDataBaseExecute(void* sender);
    // Exports the selected member as a library; nothing unless it is a
    // member of a resource.
    void actExportDataBaseExecute(void* sender);
    // The report of the selected member by its type with the project's and
    // the user's name; without a member the database view.
    void actDBReportExecute();
    // The view of the selected node's configuration.
    void ShowDataBaseActionExecute();
    // The lines of what the search positions name, appended to the compiler
    // notes after an empty line; gives "No Information found!" when no line
    // was made (for the caller to append), else nothing. Nothing at all
    // without an open project.
    std::string SearchInformation();

    // --- Options and builds -------------------------------------------------------------
    // The options of the resource, read through the options dialog's logic
    // without a window.
    void ReadOptions(std::int32_t configurationKey, std::int32_t resourceKey);
    // Compile: the selected member with the options as they are.
    void actCompileExecute();
    // Build: the selected resource, or on a configuration every resource of
    // the project, each with its own options; commits at the end.
    void actBuildExecute();
    // Translates when the address place holder suits the language, else
    // after the question (Yes: not built). Languages without a writer of
    // their own in the build do nothing.
    void CheckAddressPlaceHolderAndBuild(TLanguage language, std::int32_t memberKey,
                                         std::int32_t resourceKey,
                                         const std::string& configurationName);
    void TranslateMember(std::int32_t memberKey, std::int32_t resourceKey,
                         bool preventOnlinePresentation, const std::string& configurationName);
    // ProjectLanguage and ProcessorType of the resource, and the code
    // editor's highlighting.
    void PrepareResourceLanguage(std::int32_t resourceKey) override;
    // The stored code of the selected node in the code editor ("Code"
    // page); nothing but an empty editor unless enabled.
    void actShowCompilatExecute(bool enabled);
    // Appends the stored code of one resource or member to the lines; with
    // a configuration member the resource's own member under it.
    void ShowResourceCode(std::int32_t resourceKey, std::int32_t memberKey,
                          std::int32_t configurationMember, TStringList& lines);
    void actBuildSoonerExecute();
    void actBuildLaterExecute();

    // --- Save to file (save_commands.cpp) ---------------------------------------------
    // "Save to file": the stored code of the selected node's resource into
    // its repository, or on a configuration of every resource of the
    // project, each with its own language, repository and processor. A
    // resource without an existing repository is not saved (the project
    // database component reports it); the others still are.
    void actSaveToFileExecute();
    // OnlineVariableList made anew for the resource.
    void BuildOnlineVariableList(std::int32_t resourceKey);
    // The processor of ProjectLanguage in the resource member's language
    // definitions; when there is none a warning, and the empty text.
    std::string ReadResourceProcessor(const std::string& languageDefinitions);
    // The tree pop-up "Online Presentation": "Prevention" and "Inclusion".
    void Prevent1Click() { PreventOnlinePresentation = true; }
    void with1Click() { PreventOnlinePresentation = false; }

    // --- Commands on the selected tree node ------------------------------------------
    // "Chec&k Project" on the selected node's configuration and resource.
    void ShowEATroubleActionExecute();
    // "Import Variable List" into the selected node's member.
    void actImportVarListExecute(const TXLSVarImportDialog& dialog);

private:
    // CloseProject, or its default.
    bool CloseCurrentProject();
    TSelectedKeys SelectedKeys() override;
    std::int32_t LoadedNetMember() const override { return NetMemberKey; }
    // Save to file of one resource: its online list, processor and
    // repository, then the compiler's save.
    void SaveResourceToFile(std::int32_t resourceKey, std::int32_t memberKey,
                            std::int32_t resourceCount, const std::string& caption,
                            bool readLanguage);
    // The load that runs when the sender is it; nullptr otherwise.
    TLoadStandardBaseThread* LoadThreadOf(void* sender) const;

    IMainFormView* FView = nullptr;
};

}  // namespace zelk
