#pragma once
// The variables table view of the database administration page, without
// its window: the rows of VARIABLES (each one use of an access variable in
// a member), filtered by list kind, function and member and ordered by list
// indicator, the access variable of the current row, re-pointing a row to
// another access variable or member, the variable function dialog for an
// operation or process variable, deleting a row and deleting the formula
// objects no variable uses.
//
// The view shows its rows through a data set of its own: the conditions
// and the ordering are fixed texts with bound values, so nothing the user
// chooses becomes statement text, and the component's shared variables
// data set is left to the dialogs. The filter options and the chosen member
// live in the component (VarFilterOptions, ActiveMemberID) so that they
// outlive the view; the filter switch is the view's own.

#include "projectdb/db_zelk_data.h"
#include "projectdb/project_data_set.h"
#include "projectdb/records/variables_record.h"
#include "projectui/access/access_table.h"
#include "projectui/data_module_ref.h"
#include "projectui/formula/var_function_runner.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

inline constexpr char FilterOffCaption[] = "Filter OFF";
inline constexpr char FilterOnCaption[] = "Filter ON";
inline constexpr char UnfilteredMemoText[] = "Variables Table : unfiltered";
inline constexpr char FilteredMemoText[] = "Variables Table : filtered";
inline constexpr char SetFiltersBeforeText[] = "Please Set Filters before!";
inline constexpr char NotAllFormulasDeletedText[] = "[Error] Not all Formula Objects deleted!";
inline constexpr char VariableNotDeletedText[] = "[Error] Variable not deleted!";
inline constexpr char OpVariableMissingText[] = "Error : Variable does dot exist!";
inline constexpr std::int32_t VariablesTableHelpContext = 52;

// The items of the filter option list, by index.
enum TVarFilterItem : std::uint8_t { fiKind, fiFunction, fiMember };
inline constexpr const char* strVarFilterItem[] = {"Kind", "Function", "Member"};

class TVariablesTable : public TDataModuleRef {
public:
    TVariablesTable();
    virtual ~TVariablesTable();
    TVariablesTable(const TVariablesTable&) = delete;
    TVariablesTable& operator=(const TVariablesTable&) = delete;

    // --- The view --------------------------------------------------------------------
    // The rows shown; nullptr before FormShow bound them.
    TProjectDataSet* Rows() const { return FRows.get(); }
    // The access variable of the current row (NAME, DATATYPE, ADDRESS);
    // read again by AccessDetail.
    TProjectDataSet* AccessRow() const { return FAccess.get(); }
    void AccessDetail();
    // The select statement of the rows shown.
    std::string SelectText() const;

    // The value lists (sorted) and the filter option checks.
    TDropDownList KindValues, FunctionValues, MemberValues;
    bool FilterChecks[3] = {false, false, false};
    std::string FilterCaption = FilterOffCaption;
    // Information lines, newest first.
    std::vector<std::string> Memo;
    // Counts the changes of the view, so that a window shows them.
    unsigned Revision = 0;

    // The drop-down edits of the current row: FUNCTION (the function
    // texts, sorted) and USAGE (the usages).
    TDropDownList FunctionEdit, UsageEdit;

    // Fills the lists, starts the session and shows every row, unfiltered
    // with the options as the user left them. Without a session it reports
    // NoSessionText (flInfo) with the view as sender and shows nothing.
    void FormShow();
    void SearchNewMember();
    void SetVariablesFilter();
    bool GetFilterSwitch() const { return FFilterOn; }
    void SetFilterSwitch(bool on);

    // --- Filter --------------------------------------------------------------------
    // The option checks changed.
    void frmchkFilterOptionsClickCheck();
    void fvKindChange(int index);
    void fvFunctionChange(int index);
    void fvMemberChange(int index);
    // A click on any of the value lists.
    void fvValueClick();
    void actDeleteFilterExecute();
    void actSetFilterExecute();
    void actOrderByListIndicatorExecute();

    // --- Rows ------------------------------------------------------------------------
    void ViewAccessKeyActionExecute();
    void ViewMemberKeyActionExecute();
    void actVarFctDlgExecute();
    // Asks first, naming the formulas and bindings that use the row.
    void actDeleteVariableExecute();
    void btnDelUnusedFormulaClick();
    void BtnLoadVariablesClick();
    void frmHlpBtnClick();
    // Makes the row of the key current; false when it is not shown.
    bool Navigate(std::int32_t variablesKey);

    // --- The current row's edits and the navigator ----------------------------------
    // Whether the detail edit of the column (the statement, function,
    // formula, coupled variable and usage) takes typing.
    static bool RowFieldEditable(const TDataSetColumn& column);
    // A text typed or chosen for an editable column: the row enters its edit
    // state and takes it, to be posted by the navigator or by leaving the
    // row. A read-only column or no current row changes nothing.
    void SetRowField(const TDataSetColumn& column, const std::string& text);
    // The entry of FunctionEdit or UsageEdit chosen.
    void FunctionEditChange(int index);
    void UsageEditChange(int index);
    // The navigator's writes: the row posted (committed at once unless a
    // dialog holds the transaction), or its edit cancelled. A refused post
    // is reported ("[Error] " and its text, the view as sender) and leaves
    // the row in its edit state; false then.
    bool Post();
    void Cancel();

    // What deleting the variable leaves without operand: one line per
    // formula and binding that uses it.
    std::vector<std::string> VariableUses(std::int32_t variablesKey);

protected:
    virtual void UpdateView() {}
    // The pickers, shown modally; the chosen key, none with Cancel.
    virtual std::optional<std::int32_t> PickAccess(std::int32_t accessKey);
    virtual std::optional<std::string> PickMember(const std::string& memberKey);
    // The variable function dialog (the plain one shows nothing: Cancel).
    virtual std::unique_ptr<IVarFunctionRunner> CreateVarFunction();

private:
    struct TFilter {
        std::optional<std::int32_t> Member;
        std::optional<std::string> Kind;
        std::optional<std::string> Function;
    };
    void Information(const std::string& line);
    // Opens the rows with the filter and ordering, the current row kept
    // when it is still shown.
    void OpenRows(std::optional<std::int32_t> keep = std::nullopt);
    std::int32_t CurrentKey() const;
    bool RowsOpen() const { return FRows && FRows->Active(); }

    std::unique_ptr<TProjectDataSet> FRows;
    std::unique_ptr<TProjectDataSet> FAccess;
    TFilter FFilter;
    bool FOrdered = false;
    bool FFilterOn = false;
};

}  // namespace zelk
