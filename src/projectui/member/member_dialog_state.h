#pragma once
// What the member dialog holds for its node and shows: the node's keys,
// kind and language, its language definitions, the state of the controls
// and the parameter grid, and the component it works in. The dialog
// (member_dialog.h) is made of this state and its parts; the parts (the
// language pages, the variables and the instance parameters) work on the
// state alone, and what they need of the dialog as a whole (the component
// with the dialog's hooks, the grid of global variables, binding an
// actual parameter) the dialog gives them through the virtual functions
// here.

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/member_record.h"
#include "projectui/member/member_controls.h"
#include "projectui/member/param_grid.h"
#include "shared/domain_enums.h"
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

class TMemberDialogState {
public:
    // The frame is the dialog's access table frame (AccessTblFrame1); it
    // must outlive the dialog.
    explicit TMemberDialogState(TAccessTable& accessFrame);
    virtual ~TMemberDialogState() = default;
    TMemberDialogState(const TMemberDialogState&) = delete;
    TMemberDialogState& operator=(const TMemberDialogState&) = delete;

    // Raises EAccessViolation MemberDataModuleMissing without one; points the
    // component's OnScrollAccessTable at the dialog.
    virtual TDBZelkData& GetDataModule() = 0;
    // Gives the component to the frame and hooks the frame's results and
    // the component's new-record events to the dialog.
    virtual void SetDataModule(TDBZelkData* database) = 0;
    // False when the node has no variable of an elementary type.
    virtual bool CheckGlobalVariables(bool orderByName) = 0;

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
    // The parameter grid (filled by the Variables and Instances parts).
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

    // Told after every operation that changed the controls.
    std::function<void()> OnUpdateView;

    // Fills the parameter grid with its header row for the node's kind and
    // language.
    void ClearAllParams();

protected:
    TAccessTable& AccessTblFrame1;
    TDBZelkData* FDataModule = nullptr;

    // The node's MEMBER row and its language definitions; empty without a
    // current row.
    TMemberRecord MemberRow() const;
    std::string MemberLanguageDefinitions() const;
    // Sends a status line to OnStatusInformation.
    void Status(TProjectMsgFlags kind, const std::string& text);

    // The current row as read, an empty row without one.
    template <class Read>
    static auto CurrentRow(const TProjectDataSet& rows, Read read) -> decltype(read(rows)) {
        if (!rows.Active() || rows.RecNo() < 0)
            return {};
        return read(rows);
    }

    // Shows the state again when the outermost operation ends.
    class TChange {
    public:
        explicit TChange(TMemberDialogState& dialog) : FDialog(dialog) { ++FDialog.FChanging; }
        ~TChange();
        TChange(const TChange&) = delete;
        TChange& operator=(const TChange&) = delete;

    private:
        TMemberDialogState& FDialog;
    };

private:
    friend class TMemberPages;
    friend class TMemberVariables;
    friend class TInstanceParameters;

    // Binds the access variable to the formal parameter of the grid's
    // selected row (the instance parameters' part of the frame's result).
    virtual void BindActualParameter(std::int32_t accessKey, TStorageParams& params) = 0;

    int FChanging = 0;
};

}  // namespace zelk
