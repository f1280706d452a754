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
// parameter grid. The state of the node and of those controls is the
// dialog's base (member_dialog_state.h); the window
// (projectui/qt/member_dlg.h) shows it after every operation and hands the
// user's edits back.
//
// Its parts work on that state: the language pages (member_pages.h), the
// parameter grid of types, functions, resources and configurations
// (member_variables.h) and the parameters of instances and calls
// (instance_parameters.h). The checks of OK are plain functions
// (member_checks.h), the write-back a service (member_write_back.h).

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/member_record.h"
#include "projectui/member/instance_parameters.h"
#include "projectui/member/member_checks.h"
#include "projectui/member/member_controls.h"
#include "projectui/member/member_dialog_state.h"
#include "projectui/member/member_pages.h"
#include "projectui/member/member_variables.h"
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
// The help context of the boxes that ask for a language.
inline constexpr std::int32_t NoLanguageHelpContext = 149;

// The dialog was refused for its node before it was shown (a resource
// without an accepted language); its message box has been shown.
class EMemberDialogRefused : public EAccessViolation {
public:
    using EAccessViolation::EAccessViolation;
};

// --- What the dialog decides, without a database ------------------------------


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

// --- The dialog ---------------------------------------------------------------

class TMemberDialog : public TMemberDialogState {
public:
    // The frame is the dialog's access table frame (AccessTblFrame1); it
    // must outlive the dialog.
    explicit TMemberDialog(TAccessTable& accessFrame);
    // Frees the grid and the language definitions, sets the component to
    // lmUnlocked (which commits what the dialog left) and takes every hook
    // of the dialog off the component and the frame.
    ~TMemberDialog() override;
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
    TDBZelkData& GetDataModule() override;
    // Gives the component to the frame and hooks the frame's results and
    // the component's new-record events to the dialog.
    void SetDataModule(TDBZelkData* database) override;
    std::int32_t GetMemberID() const { return MemberID; }
    void SetMemberID(std::int32_t key) { MemberID = key; }
    std::int32_t GetResourceID() const { return ResourceID; }
    void SetResourceID(std::int32_t key) { ResourceID = key; }
    TMappedIniFile& GetMappedIniFile() { return *LanguageDefinitions; }
    void SetDirty(bool dirty) { Dirty = dirty; }

    // The state of the node and the controls is TMemberDialogState's
    // (member_dialog_state.h).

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

    // --- The user's edits ----------------------------------------------------------------
    void DBIdentificationChange(const std::string& text);
    void DBDescriptionChange(const std::string& text);
    void DBmemberTypeChange(const std::string& text);
    // An item chosen in the list (Click), the text typed or chosen (Change).
    void cboTYPESClick(int index);
    void cboTYPESChange(const std::string& text);
    void cboTASKSClick(int index);
    void cboTASKSChange(const std::string& text);
    // The help items of the grid's menus.
    void HelpButtonClick();
    void Help1Click();

    // --- Checks ----------------------------------------------------------------------
    // The priority limit of a changed task priority.
    void TaskPriorityTest();
    // Shows the findings of a check; one that blocks clears CanCloseDialog
    // and gives false.
    bool ApplyFindings(const TCheckFindings& findings);

    // --- Write-back --------------------------------------------------------------------
    // What OK stores for a dirty dialog, by kind; clears CanCloseDialog when
    // a check refuses.
    virtual void WriteBack();
    // Stores name and description only.
    virtual void UpDateDescription();
    // The rows of the parameter grid with the node's variables and the
    // indices they stand at (empty without a grid).
    virtual std::vector<TMsrGridRow> MSRGridRows();

    // --- What the parameter grid finds ----------------------------------------------
    // False when the node has no variable of an elementary type.
    bool CheckGlobalVariables(bool orderByName) override {
        return FVariables.CheckGlobalVariables(orderByName);
    }
    // A new PRAP type gets its "FirstRun" variable (FirstRunInserted).
    virtual void SetFirstRun() { FVariables.SetFirstRun(); }

    // --- Parts ---------------------------------------------------------------------------
    TMemberPages& LanguagePages() { return FPages; }
    TMemberVariables& Variables() { return FVariables; }
    TInstanceParameters& Instances() { return FInstances; }

protected:
    // Sends a line through the component's message event, the dialog as
    // sender.
    void Message(TProjectMsgFlags kind, const std::string& text);
    // Reopens the node's MEMBER row and puts it into edit.
    void EditMemberRow();

private:
    void BindActualParameter(std::int32_t accessKey, TStorageParams& params) override {
        FInstances.BindActualParameter(accessKey, params);
    }

    void InitResource();
    void InitConfiguration();
    void InitOtherMember();
    void InitTask();
    void InitTypeForeignFB();
    void InitTypePrapFB();
    void InitSystemFC();
    void InitTypeProgram();
    void InitFunction();
    // The caption, help contexts, menu and grid of the kind's table row.
    void ApplyKindSetUp(TMemberType kind);
    // The structure type's definition in its TYPE field and cboTypes.
    void ShowStructureDefinition();
    void InitializeKeys();
    void InitializeGlobalResource();
    // The items cboTypes starts with.
    void FillTypeChoices();
    // Gives the component's handlers back and clears the frame's.
    void Unhook();
    // The write-back over the dialog's fields; what it changed comes back
    // into the fields, also when it raised.
    void RunWriteBack(bool descriptionOnly);
    TMemberFields WriteBackFields();

    // The component's handlers from before the dialog hooked its own; they
    // are given back when it unhooks, so that the host (or a dialog that
    // opened this one) hears the component again.
    TNotifyEvent FPreviousScroll;
    TOnNewAccessRecord FPreviousNewAccess;
    TOnNewVariablesRecord FPreviousNewVariables;
    bool FScrollHooked = false;
    bool FRecordsHooked = false;
    TMemberPages FPages{*this};
    TMemberVariables FVariables{*this};
    TInstanceParameters FInstances{*this, FVariables};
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
