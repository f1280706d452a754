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

class TDesignManager {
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
    void AddMessage(TProjectMsgFlags kind, const std::string& text);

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
    void PrepareResourceLanguage(std::int32_t resourceKey);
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

    // --- Member commands (member_commands.cpp) -------------------------------------------
    // Raises EAccessViolation "ERROR: The Name \"<name>\" exists already.
    // Choose an other one." when a member other than exceptKey has the name
    // (compared exactly).
    void CheckUniqueMemberName(const std::string& name, std::int32_t exceptKey);
    // The formula dialogs' OnInsertMember: the FB instance (of typeName) or
    // the function call named name below the selected member, which must be
    // ownerKey (unless the name is "TIM_S5TI"; else the selection error).
    // An existing one of the selected member gives its key negated. The
    // tree is built again.
    void InsertSubMember(TMemberType kind, const std::string& name, const std::string& typeName,
                         std::int32_t ownerKey, std::int32_t& newMemberKey);
    // "Remove Member": the selected member, with the instance variable of an
    // instance or call in its parent and the variables of a structure
    // instance, as one unit: a step that fails undoes the whole delete and
    // is reported; the closing information only after a delete that
    // succeeded.
    void actDeleteMemberExecute();
    // The insert commands of a member kind: the tree's new member of the
    // kind below the selected node. An instance (etInstanceProgram,
    // etInstanceFB, etInstanceStructure) also becomes a variable of the
    // selected member; a failure of that gives "Variable in Parent not
    // assigned!".
    void actInsertMemberExecute(TMemberType kind);
    // "Configuration": a new configuration with its global resource under
    // the name the input box gives ("Configuration_" and the count of
    // configurations proposed); the name may repeat a member's.
    void actInsertConfigurationExecute();
    // "Resource": a new resource in the current configuration, under a name
    // no member has (else CheckUniqueMemberName raises); only while the
    // current resource is the configuration's global one.
    void actInsertResourceExecute();
    // "Change Owner": the selected FB instance moves to the program type
    // chosen among those of its resource, placed after it. A write that
    // fails is rolled back and reported in one line.
    void actChangeOwnerExecute();
    // "Copy Global Variables": the selected program type's variables copied
    // to the chosen one as ltVar; a name the destination has is skipped
    // with a hint line.
    void actCopyGlobalVariablesExecute();
    // "Edit Formula": the formula editor on the body of the selected
    // function or foreign FB type; the tree is built again after a rename.
    void actEditFunctionExecute();
    // "Open Member Dialog": the tree's double click on the selected node.
    void actOpenMemberDlgExecute();
    // InsertSubMember as the formula dialogs' OnInsertMember.
    TNewMember InsertSubMemberHandler();

    // The member commands' dialogs (member_commands.h). Without InputQuery
    // every input box counts as cancelled; without ChooseParent nothing is
    // chosen; without CreateHiddenMemberDialog no member dialog is made;
    // without EditFunctionFormula the editor counts as cancelled.
    TInputQuery InputQuery;
    TChooseParent ChooseParent;
    TCreateHiddenMemberDialog CreateHiddenMemberDialog;
    TEditFunctionFormula EditFunctionFormula;

    // --- Commands on the selected tree node ------------------------------------------
    // "Chec&k Project" on the selected node's configuration and resource.
    void ShowEATroubleActionExecute();
    // "Import Variable List" into the selected node's member.
    void actImportVarListExecute(const TXLSVarImportDialog& dialog);

private:
    // CloseProject, or its default.
    bool CloseCurrentProject();
    // The keys of the selected tree node (all -1 when none is selected).
    struct TSelectedKeys {
        std::int32_t Level = -1, AbsoluteIndex = -1, Member = -1, Resource = -1,
                     Configuration = -1;
    };
    TSelectedKeys SelectedKeys();
    // The steps of a member delete by the member's kind; false when one
    // was refused, or failed (then failed is set).
    bool DeleteSelectedMember(TMemberType kind, const TSelectedKeys& keys, bool& failed);
    // The name of a new configuration or resource from the input box, the
    // table's name and row count proposed; false (and "Text expected!")
    // when it was cancelled or left empty.
    bool AskIdentification(const char* caption, const char* table, std::string& name);
    // The program types of the selected member's resource in the args,
    // with the member's name and its parent chosen first; nullptr (nothing
    // to choose) without a single member row, program types or the dialog.
    TWorkQueryPtr ProgramTypeChoice(const TSelectedKeys& keys, TChooseParentArgs& args);
    // Edit Formula's work between its lock and its end.
    void EditFunction(const TSelectedKeys& keys, std::shared_ptr<void>& memberDialog);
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
