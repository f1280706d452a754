#pragma once
// The member dialog without its window: the one dialog through which every
// node of the project tree is edited (configurations, resources, types,
// tasks, instances, structures, functions and calls).
//
// It is made for one node by its keys, opens the node's MEMBER row and holds
// the project database component in lock mode lmUser while it lives, so
// that everything it writes stays in the component's transaction: OK keeps
// it (the transaction is committed when the dialog goes), Cancel rolls it
// back. What it shows depends on the node's kind and the target language of
// the node's resource: the pages of the language settings, the texts and
// lists of the "Globals" page, the help contexts and the pop-up menu of the
// parameter grid. The state of those controls is held here; the window
// (projectui/qt/member_dlg.h) shows it after every operation and hands the
// user's edits back.
//
// The checks of OK, the write-back, the parameter grid and the instance
// parameters are operations of their own below, reached through the
// virtual operations of their sections.

#include "projectdb/db_zelk_data.h"
#include "projectui/member/member_checks.h"
#include "projectui/member/member_write_back.h"
#include "projectui/member/param_grid.h"
#include "shared/domain_enums.h"
#include "shared/exception.h"
#include "shared/io_const.h"
#include "shared/mapped_ini_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TAccessTable;

inline constexpr char MemberDialogCaption[] = "Project Member";
inline constexpr char NoIdentifierText[] = "No Identifier Name found";
inline constexpr char NoTypeText[] = "No Type found";
inline constexpr char ReadOnlyInstanceHint[] =
    "[HINT] You only may have a look at the variables, no changing possible! (Press Help Button)";
inline constexpr char DerivedTypesMissingText[] = "Derived Data Types not yet implemented: ";
inline constexpr char ChooseTypeText[] = "Choose the type here ..";
inline constexpr char MemberDataModuleMissing[] =
    "DataModule not initialized! Look for possible mistakes by directories, e.g.";
inline constexpr char NoLanguageHint[] =
    "Hint: 1. Mark the resource. 2. Click on \"Project | Language, Repository\"";
// The texts of the buttons that open and close the variable tables.
inline constexpr char OpenTableText[] = ">>>";
inline constexpr char CloseTableText[] = "<<<";
// The help context of the boxes that ask for a language.
inline constexpr std::int32_t NoLanguageHelpContext = 149;

// The dialog was refused for its node before it was shown (a resource
// without an accepted language); its message box has been shown.
class EMemberDialogRefused : public EAccessViolation {
public:
    using EAccessViolation::EAccessViolation;
};

// --- What the dialog decides, without a database ------------------------------

// The pages of pgcDialog in their order: the page's name and its caption in
// the form.
struct TMemberPage {
    const char* Name;
    const char* Caption;
};
inline constexpr std::array<TMemberPage, 8> MemberPages = {{
    {"pgData", "Globals"},
    {"tbs_S7_Type", "FB/FC Settings"},
    {"tbs_S7_Instance", "DB Settings"},
    {"tbs_S7_Task", "OB Settings"},
    {"tbs_S7_UDT", "UDT Settings"},
    {"tbs_S7_FC", "FC Settings"},
    {"tbs_S7_SFC", "SFC/SFB"},
    {"tbs_S7SubRoutine", "SubRoutine"},
}};

// The pop-up menus of the parameter grid.
enum TGridMenu : std::uint8_t { gmNone, gmInstanceMenue, gmTypesMenue, gmStructInstances, gmUDTs };
inline constexpr std::array<const char*, gmUDTs + 1> strGridMenu = {
    "", "popInstanceMenue", "popTypesMenue", "popStructInstances", "popUDTs"};

// The colours the combo boxes take when a kind disables them.
enum TControlColor : std::uint8_t { clDefault, clSilver, clGrey, clInfo };

// The items cboTypes offers for a structure type in the language, and the
// warning to show instead when the language has no derived data types yet
// (empty for none and for the languages that have them).
struct TDerivedTypeChoice {
    std::vector<std::string> Items;
    std::string Warning;
};
TDerivedTypeChoice DerivedTypeChoices(TLanguage language);
// The items cboTypes offers every other kind until its own set-up replaces
// them: the display texts of the foreign, PRAP, function and system types.
std::vector<std::string> MemberTypeChoices();

// The address of a structure field in the instance's data block: STEP 7
// "DB<number>.<bit position>", other languages the bit position alone;
// position runs on.
std::string FindStructFieldAddress(TLanguage language, const std::string& dbNumber,
                                   TDataType dataType, std::int32_t& position);

// The languages a member other than a resource or configuration may have.
bool AcceptedMemberLanguage(TLanguage language);
// Instances, calls, the root and unspecified nodes need a type name on OK.
bool NeedsTypeName(TMemberType kind);
// The help topic of the Help button by kind.
std::int32_t MemberHelpContext(TMemberType kind);

// How a kind sets up the "Globals" page: the caption of grpMember and the
// help contexts of its controls (0: none given), the grid's pop-up menu, and
// the grid of formal parameters it lists.
enum TParameterGrid : std::uint8_t { pgNone, pgUnordered, pgByFlag };
struct TMemberKindSetUp {
    const char* Caption = "";
    std::int32_t DescriptionHelp = 0;
    std::int32_t IdentificationHelp = 0;
    std::int32_t TypesHelp = 0;
    std::int32_t TasksHelp = 0;
    std::int32_t GridHelp = 0;
    TGridMenu Menu = gmNone;
    TParameterGrid Parameters = pgNone;
    // Whether btnShowParameter and "Order by Variable Name" change (and to
    // what), and whether disabled combo boxes turn grey.
    bool SetsShowParameter = false;
    bool SetsOrderByName = false;
    bool OrderByNameEnabled = false;
    bool GreyCombos = false;
};
// The set-up of the kinds that InitOtherMember initialises; an empty
// caption for a kind without one.
TMemberKindSetUp MemberKindSetUp(TMemberType kind);

// --- The controls ---------------------------------------------------------------

struct TEditState {
    std::string Text;
    bool Enabled = true;
};

struct TButtonState {
    std::string Text = OpenTableText;
    bool Enabled = true;
    bool Visible = true;
};

// A combo box the user may also type into: its items (each with the key of
// the member it names, 0 for none), the chosen item and the text shown.
struct TComboState {
    std::vector<TKeyedName> Items;
    int ItemIndex = -1;
    std::string Text;
    bool Enabled = true;
    TControlColor Color = clDefault;
    // Counts the changes of the items, so that a window fills its list
    // again only after one.
    unsigned Revision = 0;

    void Clear();
    int Add(const std::string& text, std::int32_t key = 0);
    // Chooses the item (its text shown); -1 chooses none and keeps the text.
    void Select(int index);
    int IndexOf(const std::string& text) const;
    // The key of the chosen item; 0 without one.
    std::int32_t Key() const;
};

struct TPageState {
    std::string Caption;
    bool Visible = false;
};

// --- The dialog ---------------------------------------------------------------

class TMemberDialog {
public:
    // The frame is the dialog's access table frame (AccessTblFrame1); it
    // must outlive the dialog.
    explicit TMemberDialog(TAccessTable& accessFrame);
    // Frees the grid and the language definitions, sets the component to
    // lmUnlocked (which commits what the dialog left) and takes every hook
    // of the dialog off the component and the frame.
    virtual ~TMemberDialog();
    TMemberDialog(const TMemberDialog&) = delete;
    TMemberDialog& operator=(const TMemberDialog&) = delete;

    // Builds the dialog for the node: opens its MEMBER row, sets lmUser,
    // reads its kind and its resource's language and sets the controls up.
    // A node without member, resource and configuration closes the dialog
    // (Closed). Raises EAccessViolation MemberDataModuleMissing without a
    // component, and EMemberDialogRefused for a member whose resource has
    // no accepted language (after its message box); the caller frees the
    // dialog then, which leaves the component as it was.
    void Create(TDBZelkData* database, std::int32_t memberID, std::int32_t resourceID,
                std::int32_t parentKey, std::int32_t configurationKey, bool newMember);

    // --- Properties ----------------------------------------------------------------
    // Raises EAccessViolation MemberDataModuleMissing without one; points the
    // component's OnScrollAccessTable at the dialog.
    TDBZelkData& GetDataModule();
    // Gives the component to the frame and hooks the frame's results and
    // the component's new-record events to the dialog.
    void SetDataModule(TDBZelkData* database);
    std::int32_t GetMemberID() const { return MemberID; }
    void SetMemberID(std::int32_t key) { MemberID = key; }
    std::int32_t GetResourceID() const { return ResourceID; }
    void SetResourceID(std::int32_t key) { ResourceID = key; }
    TMappedIniFile& GetMappedIniFile() { return *LanguageDefinitions; }
    void SetDirty(bool dirty) { Dirty = dirty; }

    std::int32_t MemberID = -1;
    std::int32_t ResourceID = -1;
    std::int32_t ParentKey = -1;
    std::int32_t ConfigurationKey = -1;
    // The MEMBER row of kind etResource of the node's resource; -1 for none.
    std::int32_t GlobalResourceKey = -1;
    TMemberType MemberKind = etNotSpecified;
    TLanguage ResourceLanguage = spr_none_Language;
    std::unique_ptr<TMappedIniFile> LanguageDefinitions;
    bool Dirty = false;
    // False keeps the dialog open after OK.
    bool CanCloseDialog = true;
    // The STEP 7 description length is warned of once per OK.
    bool DescriptionCheck = false;
    bool NewMember = false;
    bool FirstRunInserted = false;
    bool OrderByVarName = false;
    // A task's single-event name and converted interval as the last OK set
    // them.
    std::string SingleText;
    std::string IntervalText;
    // The dialog's status lines.
    TStatusInformation OnStatusInformation;

    // --- The controls ----------------------------------------------------------------
    std::array<TPageState, MemberPages.size()> Pages;
    // Index into MemberPages.
    int ActivePage = 0;
    std::string GroupCaption = "SELECTED MEMBER";
    TEditState DBIdentification;
    TEditState DBmemberType{"", false};
    TEditState DBDescription;
    std::string Label2 = "TYPE";
    std::string Label4 = "TYPES";
    std::string Label6 = "TASKS";
    std::string lbVariables = "PARAMETER";
    TButtonState btnlocalVariables;
    TButtonState btnShowParameter;
    TComboState cboTypes;
    TComboState cboTASKS;
    // The parameter grid (member_variables.cpp).
    TParamGrid cbParams1;
    // The usage and comment the last connection gave its variable.
    TStorageType LastUsage = ioNotSpecified;
    std::string LastComment;
    // Shows the I/O window: its caption and its lines.
    std::function<void(const std::string& caption, const std::vector<std::string>& lines)>
        OnShowIOParameters;
    // The parameter grid: whether it may be used and its pop-up menu, and
    // the "Order by Variable Name" item of that menu.
    bool GridEnabled = true;
    TGridMenu GridMenu = gmNone;
    bool OrderByNameEnabled = true;
    // The fields of the language pages.
    TEditState edFBNumber, edDBNumber, edOBNumber, edUDTNumber, edFCNumber, edSFCNumber,
        SubRoutNo;
    TEditState MaxVariable{"", false};
    std::string lblFBName = " Number";
    // The chosen item of FB_FC: -1 none, 0 "FB", 1 "FC".
    int FB_FC = -1;
    bool FB_FCEnabled = true;
    // The checked radio button of the SFC/SFB page ("IfSFC", "ifSystFC",
    // "ifSystFB"); empty for none.
    std::string CheckedSystemBlock;
    // The access table frame is shown.
    bool AccessFrameVisible = false;
    // The variable the access table scrolled to is the selected row's (its
    // actual one for instances, calls, program types, resources and
    // configurations, else its formal one).
    bool ScrolledRowBound = false;
    // Shows a second member dialog modally for the member key (a double
    // click on a row of a program type or resource).
    std::function<void(std::int32_t memberKey)> OnShowMemberDialog;
    // Shows the structure instance window modally: the instance's name, its
    // type's name and the member whose fields it lists.
    std::function<void(const std::string& instance, const std::string& type,
                       std::int32_t memberKey)>
        OnShowStructFields;
    // The dialog is shown; false while OK writes back.
    bool Visible = false;
    // The dialog closed itself while it was made.
    bool Closed = false;
    // The help contexts of the controls, by their names.
    std::map<std::string, std::int32_t> HelpContexts;

    const TPageState& Page(const std::string& name) const;
    // The names of the visible pages in their order.
    std::vector<std::string> VisiblePages() const;

    // Told after every operation that changed the controls.
    std::function<void()> OnUpdateView;

    // --- The form's events -----------------------------------------------------------
    // Hooks the frame's deletions (the window restores its place).
    void FormCreate();
    // Prepares the pages again, makes a node inside a type or function read
    // only, shows the frame's own part and the FirstRun hint.
    void FormShow();
    // May the dialog close after OK.
    bool FormCloseQuery();
    // Clears the frame's filter and unhooks the frame and the component.
    void FormClose();
    // Checks and, when dirty, writes back; Visible ends true, CanCloseDialog
    // says whether the dialog may close. An error of a check has been shown
    // by the check; any other error is shown here; both keep it open.
    void OKBtnClick();
    // Rolls back what the component's transaction holds.
    void CancelBtnClick();
    void HelpBtnClick();

    // --- Pages ----------------------------------------------------------------------------
    // Reads the resource: the address place holder, the resource's language
    // as ProjectLanguage and, for S7-200 and the ST vendor languages, the
    // processor; then the node's language definitions.
    void InitializeLanguage();
    // Shows the language page that applies and "Globals" as the active one.
    void PrepareLanguageSheets();
    // The user chose another page (index into MemberPages).
    void ChangePage(int page);
    void OnChangingPage();

    // --- The user's edits ----------------------------------------------------------------
    void DBIdentificationChange(const std::string& text);
    void DBDescriptionChange(const std::string& text);
    void DBmemberTypeChange(const std::string& text);
    // An item chosen in the list (Click), the text typed or chosen (Change).
    void cboTYPESClick(int index);
    void cboTYPESChange(const std::string& text);
    void cboTASKSClick(int index);
    void cboTASKSChange(const std::string& text);
    void edFBNumberChange(const std::string& text);
    // An item of FB_FC chosen (-1 none).
    void FB_FCClick(int item);
    void edDBNumberChange(const std::string& text);
    void edOBNumberChange(const std::string& text);
    void edUDTNumberChange(const std::string& text);
    void edFCNumberChange(const std::string& text);
    void edSFCNumberChange(const std::string& text);
    void SubRoutNoChange(const std::string& text);
    // A radio button of the SFC/SFB page checked.
    void SystemBlockClick(const std::string& radioButton);
    // The help items of the grid's menus.
    void HelpButtonClick();
    void Help1Click();

    // --- Checks (filled by the member dialog's checks) -------------------------------
    // The data block number as it is typed.
    virtual void DBNumberTest(const std::string& text);
    // The priority limit of a changed task priority.
    virtual void TaskPriorityTest();
    // A task dialog leaves a page.
    virtual void TaskPageChanging();
    // A STEP 7 task without OB number gets the one that fits its timing.
    virtual void DeriveOBNumber();
    // Shows the findings of a check; one that blocks clears CanCloseDialog
    // and gives false.
    bool ApplyFindings(const TCheckFindings& findings);

    // --- Write-back (filled by the member write-back) --------------------------------
    // What OK stores for a dirty dialog, by kind; clears CanCloseDialog when
    // a check refuses.
    virtual void WriteBack();
    // Stores name and description only.
    virtual void UpDateDescription();
    // The rows of the parameter grid with the node's variables and the
    // indices they stand at (empty without a grid).
    virtual std::vector<TMsrGridRow> MSRGridRows();
    // A structure type's instances take its fields (filled by the instance
    // parameters).
    virtual void UpDateAllStructInstanceVariable();

    // --- Parameter grid (filled by the member variables) -----------------------------
    virtual void ClearAllParams();
    // False when the node has no variable of an elementary type.
    virtual bool CheckGlobalVariables(bool orderByName);
    virtual void ShowPrapTypeParameters(bool orderByName);
    // A new PRAP type gets its "FirstRun" variable (FirstRunInserted).
    virtual void SetFirstRun();
    virtual void btnlocalVariablesClick();
    virtual void btnShowParameterClick();
    virtual void actDeleteVarExecute();
    virtual void actSearchVariableExecute();
    virtual void ShowINOUTParameters1Click();
    virtual void actOrderByVarnameExecute();
    virtual void DoOnSingleResult(void* sender, std::int32_t accessKey, TStorageParams& params);
    virtual void DoOnSetVariableUsage(void* sender, std::int32_t accessKey,
                                      TStorageParams& params);
    virtual void DoOnDeleteAccessID(void* sender, std::int32_t accessKey,
                                    TStorageParams& params);
    virtual void DoOnScrollAccessTable(void* sender);
    virtual void DoOnNewAccessRecord(TNewAccessRecord& record);
    virtual void DoOnNewVariablesRecord(TNewVariablesRecord& record);
    // A click on a row (single selection).
    virtual void cbParamsClick();
    // A double click on a row: the member named by a program type's or
    // resource's row opens in a second dialog.
    virtual void cbParamsDblClick();
    // A data row was moved in the grid.
    void cbParams1RowMoved(int from, int to);
    // Connects the access variable to the node (types, functions,
    // resources, configurations and structure types).
    void InsertGlobalVariables(std::int32_t accessKey, TStorageParams& params);
    // True when the member's variables of the list kind hold the access
    // variable with another usage, name, data type, address, automation
    // point or initial value than the frame's current record.
    bool CheckVariable(std::int32_t memberKey, std::int32_t accessKey, TListType listType);
    // Removes the grid row's variable from the node.
    void DisconnectSingleGlobalVariable(int row);
    // A structure type may use only the structure types above it in the
    // tree; false (after the box) when one of its variables, or the one
    // connected, names one below it.
    bool StructuresDeclaredBefore(std::int32_t accessKey);
    // A variable of a structure type renamed from oldName to newName: warns
    // of the instances' fields of the old name and where they are bound.
    void WarnOldStructureVariable(const std::string& oldName, const std::string& newName);

    // --- Instance parameters (filled by the instance parameters) ---------------------
    // The type and task lists, the frame and the grid of the kind.
    virtual void InitInstanceFB();
    virtual void InitInstanceProgram();
    virtual void InitInstanceStructure();
    virtual void InitCallFunction();
    virtual void InitTypeStructure();
    // The instance grid after another type was chosen.
    virtual void ChangeParameterList();
    virtual void actDisconnectActualParamExecute();
    virtual void Connectedwith1Click();
    virtual void actReCalcStructInstanceExecute();
    virtual void actShowStructfieldsExecute();
    // The key of the chosen type; -1 without one.
    std::int32_t GetMemberTypeID() const;
    // Binds the access variable to the formal parameter of the selected row
    // (FB instances, calls and structure instances); the row's own variable
    // chosen again only takes the usage chosen.
    void BindActualParameter(std::int32_t accessKey, TStorageParams& params);
    // Removes the binding of the grid row.
    void DisconnectSingleVariable(int row);
    // The inputs of other instances the formal output is coupled to, as
    // "member.variable".
    std::vector<std::string> ConnectedInputs(std::int32_t formalVariablesKey);
    // The fields of the structure instance: inserted where missing,
    // re-addressed where their address differs, and shown in the grid.
    void UpDateStructInstance(std::int32_t typeKey);

protected:
    TAccessTable& AccessTblFrame1;

    // A field of the node's MEMBER row; empty without a current row.
    std::string MemberField(const std::string& field) const;
    // Sends a line through the component's message event, the dialog as
    // sender.
    void Message(TProjectMsgFlags kind, const std::string& text);
    void Status(TProjectMsgFlags kind, const std::string& text);
    // Reopens the node's MEMBER row and puts it into edit.
    void EditMemberRow();

    // Shows the state again when the outermost operation ends.
    class TChange {
    public:
        explicit TChange(TMemberDialog& dialog) : FDialog(dialog) { ++FDialog.FChanging; }
        ~TChange();
        TChange(const TChange&) = delete;
        TChange& operator=(const TChange&) = delete;

    private:
        TMemberDialog& FDialog;
    };

private:
    void InitResource();
    void InitConfiguration();
    void InitOtherMember();
    void InitTask();
    void InitTypeForeignFB();
    void InitTypePrapFB();
    void InitSystemFC();
    void InitTypeProgram();
    void InitFunction();
    // The type list of the kinds and the task list of the resource, the
    // node's type and task chosen.
    void FillTypes(const TMemberTypes& kinds);
    void FillFBTasks();
    // The text of an instance row's first column for its binding; empty
    // when it is not bound or coupled.
    std::string BoundText(std::int32_t formalVariablesKey, std::int32_t& accessKey,
                          std::int32_t& variablesKey, std::int32_t& actualMember);
    // How an instance row shows its actual variable, when bound and when
    // read again: the actual member (else the variable's owner), a point
    // and the name; a field of a structure instance (a derived data type)
    // has the structure instance's parent and a point in front.
    std::string ActualText(std::int32_t owner, std::int32_t actualMember,
                           const std::string& varName);
    // The fields of a structure instance with its data block; the grid
    // shows them when the instance is the node.
    void SyncStructFields(std::int32_t instanceKey, std::int32_t typeKey,
                          const std::string& dbNumber);
    // The caption, help contexts, menu and grid of the kind's table row.
    void ApplyKindSetUp(TMemberType kind);
    // The structure type's definition in its TYPE field and cboTypes.
    void ShowStructureDefinition();
    void InitializeKeys();
    void InitializeGlobalResource();
    // The items cboTypes starts with.
    void FillTypeChoices();
    // The language definitions of a program instance's type; nullptr for
    // other kinds.
    std::unique_ptr<TMappedIniFile> InstanceTypeDefinitions();
    TEditState* PageField(const std::string& control);
    // Writes the key of a STEP 7 page into "S7" and marks the dialog dirty.
    void WriteS7Key(const std::string& key, const std::string& value);
    // The key of the checked radio button of the SFC/SFB page; empty for none.
    std::string SystemBlockKey() const;
    int PageIndex(const char* name) const;
    // Gives the component's handlers back and clears the frame's.
    void Unhook();
    // The write-back over the dialog's fields; what it changed comes back
    // into the fields, also when it raised.
    void RunWriteBack(bool descriptionOnly);
    TMemberFields WriteBackFields();

    TDBZelkData* FDataModule = nullptr;
    int FChanging = 0;
    // The component's handlers from before the dialog hooked its own; they
    // are given back when it unhooks, so that the host (or a dialog that
    // opened this one) hears the component again.
    TNotifyEvent FPreviousScroll;
    TOnNewAccessRecord FPreviousNewAccess;
    TOnNewVariablesRecord FPreviousNewVariables;
    bool FScrollHooked = false;
    bool FRecordsHooked = false;
};

// Makes the dialog of the kind T for the node: Create on a new object with
// its status channel, which is freed again (unhooked and unlocked) when
// Create raises.
template <class T = TMemberDialog>
std::unique_ptr<T> CreateMemberDialog(TAccessTable& accessFrame, TDBZelkData* database,
                                      std::int32_t memberID, std::int32_t resourceID,
                                      std::int32_t parentKey, std::int32_t configurationKey,
                                      bool newMember, TStatusInformation status = {}) {
    auto dialog = std::make_unique<T>(accessFrame);
    dialog->OnStatusInformation = std::move(status);
    dialog->Create(database, memberID, resourceID, parentKey, configurationKey, newMember);
    return dialog;
}

}  // namespace zelk
