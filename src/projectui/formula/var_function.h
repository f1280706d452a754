#pragma once
// The variable function dialog without its window: the editor of one
// VARIABLES row, the use of a variable in a member as an operation
// variable, a process variable or a plain variable. It shows and changes
// the row's statement, usage and function, the measurement of the access
// variable, the access variable itself (connected in the access table
// frame) and the function's formula object: the timer, counter and edge
// dialog, the formula editor, or a pick of the timer or counter variable in
// the access table.
//
// The dialog holds the component in lmUser while it is shown: every change
// of the left panel is posted at once into that transaction, OK commits it,
// Cancel rolls it back; a write that fails is shown and undoes only itself.
// The window (projectui/qt/var_function_form.h) shows the state after every
// operation, hands the user's edits back and opens the formula dialogs.

#include "projectdb/records/variables_record.h"
#include "projectui/formula/operand_picking.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

inline constexpr char NoParameterDefinedCaption[] = "No Parameter Defined";
inline constexpr char CreateFormulaObjectText[] = "Create Formula Object?";
inline constexpr char MultipleUsageText[] = "Assignement not possible, because multiple usage!";
inline constexpr char UsageInMemberText[] = "Assignement not possible, because usage in Member:";
inline constexpr char SuitableUsageText[] = "Choose a suitable USAGE!";
inline constexpr char InsertVariableNameFirstText[] =
    "Before creating the formula please insert the \"Variable Name (Flag)\"!";
// The statements a new VARIABLES row is proposed before anyone types one.
inline constexpr char NewVarStatementText[] = "New_Var_Statement";
inline constexpr char NewPVarStatementText[] = "New_PVar_Statement";
inline constexpr char PrapDefinedStatementText[] = "PRAP defined";
inline constexpr char UnspecifiedStatementText[] = "Unspecified Variable";
inline constexpr char UnspecifiedInFBStatementText[] = "Unspecified Variable in Functionblock";
inline constexpr char NewInFunctionStatementText[] = "New variable in FUNCTION";
inline constexpr char OperationVariableStatementText[] = "Operation Variable";
inline constexpr char ProcessVariableStatementText[] = "Process Variable";
inline constexpr char LocalVariableStatementText[] = "Local Variable";
// Whether the statement is empty or one of those proposals: nobody wrote it.
bool IsProposedStatement(const std::string& statement);
// The longest formula text the formula button shows.
inline constexpr std::size_t FormulaCaptionLength = 35;
inline constexpr std::int32_t VarFunctionHelpContext = 168;

// The functions a row of the list kind may choose, in enumeration order.
std::vector<TFormulaType> OfferedFunctions(TListType kind);
// The usages a row of the list kind may choose, in enumeration order.
std::vector<TStorageType> OfferedUsages(TListType kind);
// The formula text as the formula button shows it: trailing line breaks
// removed, at most FormulaCaptionLength characters.
std::string FormulaCaption(const std::string& formula);

class TVarFunction : public TDataModuleRef {
public:
    TVarFunction();
    virtual ~TVarFunction();
    TVarFunction(const TVarFunction&) = delete;
    TVarFunction& operator=(const TVarFunction&) = delete;

    // --- Set by the opener ------------------------------------------------------------
    TNewMember OnInsertMember;
    std::int32_t FParentKey = -1;
    bool FCaseSensitive = false;
    TListType FListKind = ltVar;
    std::int32_t FMemberKey = -1;
    std::string FMemberName;
    std::int32_t FResourceKey = -1;
    std::int32_t FListIndicator = -1;
    std::string Caption = "Operation Variables";
    std::int32_t HelpContext = VarFunctionHelpContext;

    // Keeps the component, hands it to the frame and hooks the frame's
    // connection and deletion and the component's access-table scroll and
    // new-row defaults (given back by FormClose).
    void SetDataModule(TDBZelkData* dataModule);
    void SetFrame(TAccessTable* frame);
    TDBZelkData& GetZelkData() const { return GetDataModule(); }
    // Positions the variables data set on the row; its key, -1 when there
    // is no such row.
    std::int32_t GetVariableID(std::int32_t key);
    // Positions the row and filters the access table by its member; -1.
    std::int32_t FilterVariablesProc(std::int32_t key);

    // --- State ------------------------------------------------------------------------
    TFormulaType FFormulaType = fcNotSpecified;
    std::int32_t FVariableKey = -1;
    bool FChanged = false;
    std::int32_t FOperandKey = -1;
    std::int32_t FFormulaKey = -1;
    std::int32_t FAccessKey = -1;
    std::string FAccessName;
    std::string FUsageText;
    std::string FStatementBefore;
    bool FCloseAllowed = false;

    // The left panel.
    std::string Statement;
    std::string Measurement;
    std::string VarName;
    std::string Generated;
    std::string VarAddress;
    std::vector<TFormulaType> Functions;
    int FunctionIndex = -1;
    std::vector<TStorageType> Usages;
    int UsageIndex = -1;
    std::string FormulaButtonCaption = NoParameterDefinedCaption;
    bool FormulaEnabled = true;
    std::string SelectVariableCaption = ">>>";
    bool SelectVariableEnabled = true;
    bool SingleFormulaVisible = false;
    bool FlagVariablesEnabled = true;
    bool AssumeEnabled = false;
    bool AccessTableVisible = false;
    // Counts the changes of the statement made here (not typed).
    unsigned StatementRevision = 0;

    TFormulaType ChosenFunction() const;
    // The usage chosen; ioNotSpecified without one.
    TStorageType ChosenUsage() const;

    // --- Showing ----------------------------------------------------------------------
    void FormShow();
    void ShowReference();

    // --- The left panel -------------------------------------------------------------
    // A click into the statement, function, usage or measurement box.
    void PanelClick();
    void edVarAddressClick() { FChanged = true; }
    void edStatementChange(const std::string& text);
    void edMeasurementChange(const std::string& text);
    void cbStorageTypeChange(int index);
    void cbVarFunctionChange(int index);

    // --- The access table and the formula ----------------------------------------
    void btnSelectVariableClick();
    void actShowVariableExecute();
    void btnFormulaClick();
    bool CreateFormulaObject(TFormulaType function);
    bool SetParameterIndx(std::int32_t paramNbr, std::int32_t variablesKey);
    std::int32_t VarIndxExists(std::int32_t accessKey, const TStorageParams& params);
    void DoOnSingleResult(void* sender, std::int32_t accessKey, TStorageParams& params);
    void actAssumeExecute();
    void actHideSingleFormulaExecute();
    void actDeleteFormulaExecute();
    void DoOnScrollAccessTable(void* sender);
    void DoOnDeleteAccessID(void* sender, std::int32_t accessKey, TStorageParams& params);
    void DoOnNewAccessRecord(TNewAccessRecord& record) const;
    void DoOnNewVariablesRecord(TNewVariablesRecord& record) const;

    // --- OK, Cancel, closing --------------------------------------------------------
    // True when the dialog may close.
    bool btnReturnClick();
    void btnCancelClick();
    bool FormCloseQuery() const { return FCloseAllowed; }
    void FormClose();

protected:
    virtual void SetAccessFormWidth(bool show);
    virtual void UpdateView() {}
    // The formula dialogs, opened modally over the row's formula object;
    // what the formula button shows afterwards (nothing opened: empty).
    virtual std::string RunTimerDialog(TFormulaType function, std::int32_t formulaKey);
    virtual std::string RunFormulaEditor(TFormulaType function, std::int32_t formulaKey);

private:
    // A write into the transaction: a failure is shown and undoes only the
    // write; false then.
    bool Write(const std::function<void()>& write);
    // Edits fields of the edited row and posts them.
    bool WriteRow(const TVariablesChange& change);
    TVariablesRecord Row();
    std::int32_t RowFormulaKey();
    // The display of the row's access variable.
    void ShowAccessVariable();
    void ClearAccessFields();
    void SelectUsage(const std::string& text);
    void PickOperand(TFormulaType function);
    void CloseAccessTable();
    // The frame's usage test of the variable shown.
    void RunUsageTest(bool compareName, bool withInitial);

    TOperandPicking FPicking;
    TDataModuleHooks FHooks;
};

}  // namespace zelk
