#pragma once
// The formula builder start dialog ("Operation") without its window: how
// the net editor's "Data Access" command reaches the variables of a net
// object. For an operation (ltOVar) it offers the member's operation
// variables as a check list (the checked ones are those the operation
// sets), inserts, edits and disconnects them and edits the statement; for a
// process variable object (ltPVar) it finds, creates or lets the user pick
// the process variable and opens the variable function dialog for it.
//
// The caller fills the public fields, calls FormulaCreate and reads
// OpVarList, Statement and ListIndicator back.

#include "projectdb/db_zelk_data.h"
#include "projectui/data_module_ref.h"
#include "projectui/formula/var_function_runner.h"
#include "shared/domain_enums.h"
#include "shared/integer_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

inline constexpr char StartFormulaCaption[] = "Operation";
inline constexpr char NoOpVarListText[] = "No Operation Variables initialized!";
inline constexpr char NewOperationVariableText[] = "New_Operation_Variable";
inline constexpr char CreateOpVarErrorText[] = "Error while Creating Operation Variable";
inline constexpr char ChooseVariableText[] = "Please choose a variable.";
inline constexpr char EditedVariableMissingText[] = "Error : The Variable does dot exist!";
inline constexpr char NoVariableSelectedText[] = "No Variable selected!";
inline constexpr char PVarMissingText[] =
    "Actual Variable does not exist!\n\rCreate new Process Variable or retry Existing?";
inline constexpr char NoVariablesYetText[] = "Variables do not exist yet!";

class TStartFormula : public TDataModuleRef {
public:
    TStartFormula() = default;
    virtual ~TStartFormula();
    TStartFormula(const TStartFormula&) = delete;
    TStartFormula& operator=(const TStartFormula&) = delete;

    // --- Set by the caller ------------------------------------------------------------
    TListType Mode = ltOVar;
    std::int32_t MemberKey = -1;
    std::int32_t ResourceKey = -1;
    std::int32_t ParentKey = -1;
    std::string MemberName;
    std::string Statement;
    std::int32_t ListIndicator = -1;
    TNewMember OnInsertMember;
    std::function<void(void* sender)> OnDisconnectOpVar;

    // Runs the dialog over the caller's list (nullptr: none; mode ltOVar
    // gives a new list back then). False.
    bool FormulaCreate(TIntegerList*& opVarList, bool caseSensitive);
    // Raises EAccessViolation "No Operation Variables initialized!" without
    // a list.
    TIntegerList& GetOpVarList() const;

    // --- The window (mode ltOVar) -------------------------------------------------------
    struct TCheckItem {
        std::string Text;
        std::int32_t Number = -1;
        bool Checked = false;
    };
    std::vector<TCheckItem> Items;
    int ItemIndex = -1;
    std::string edComment;
    bool CaseSensitive = false;
    bool Changed = false;
    bool CloseAllowed = false;
    std::int32_t DisconnectedOpVar = -1;
    // Counts the changes of the list, so that a window fills it again.
    unsigned Revision = 0;

    void FormShow();
    bool FillCheckList();
    void edCommentChange(const std::string& text);
    void cbOpVarListeClickCheck(int index, bool checked);
    void btnInsertOVariableClick();
    void btnEditVariableClick();
    void actDeleteOVarExecute();
    void btnReturnClick();
    void btnCancelClick();
    bool FormCloseQuery() const { return CloseAllowed; }
    void FormClose();
    void FormDestroy();
    void DoOnNewVariablesRecord(TNewVariablesRecord& record) const;

protected:
    // Shows the window modally (mode ltOVar); the plain dialog shows it
    // (FormShow) and leaves closing to its driver.
    virtual void ShowModal() { FormShow(); }
    // Hides the window while the variable function dialog is open.
    virtual void HideWindow() {}
    virtual void ShowWindow() {}
    virtual std::unique_ptr<IVarFunctionRunner> CreateVarFunction() {
        return CreatePlainVarFunction();
    }
    // The retry dialog ("Retry Variable using"): the key chosen, none with
    // Cancel.
    virtual std::optional<std::int32_t> PickRetry(const std::vector<TKeyedName>& entries);
    virtual void UpdateView() {}

private:
    void OFormula(bool caseSensitive);
    void PFormula(bool caseSensitive);
    // The variable function dialog over the key with the fields of this
    // dialog; keys of -1 give the dialog no row.
    void PrepareVarFunction(IVarFunctionRunner& runner, std::int32_t key);

    TIntegerList* FOpVarList = nullptr;
    std::unique_ptr<TIntegerList> FOwnList;
    std::unique_ptr<TIntegerList> FEntryCopy;
    std::string FSavedStatement;
    bool FHooked = false;
};

}  // namespace zelk
