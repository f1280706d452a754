/*
 * Moves operand choices between the access table frame and the database rows behind a formula. The
 * picking methods set the filter and the modes of the frame, then read the current access row to
 * work out its usage for the edited member. The writing methods first select a row into a data set
 * of the data module, then edit and post it, so they change what that shared data set shows.
 * WriteShown can wrap such writes in a savepoint. The hooks class lends the data module a dialog's
 * handlers and returns the earlier ones.
 */
#include "projectui/formula/operand_picking.h"

#include "projectdb/records/data_set_row.h"
#include "projectdb/records/formula_record.h"
#include "projectdb/work_query.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <utility>

namespace zelk {

// --- TDataModuleHooks ----------------------------------------------------------------

void TDataModuleHooks::Hook(TDBZelkData& data, TNotifyEvent onScrollAccessTable,
                            TOnNewAccessRecord onNewAccessRecord,
                            TOnNewVariablesRecord onNewVariablesRecord) {
    // Without this, hooking twice would save the dialog's own handlers as the earlier ones, and
    // the real earlier ones would be lost.
    Unhook();
    FData = &data;
    FScrollBefore = std::exchange(data.OnScrollAccessTable, std::move(onScrollAccessTable));
    FNewAccessBefore = std::exchange(data.OnNewAccessRecord, std::move(onNewAccessRecord));
    FNewVariablesBefore =
        std::exchange(data.OnNewVariablesRecord, std::move(onNewVariablesRecord));
}

void TDataModuleHooks::Unhook() {
    if (!FData)
        return;
    FData->OnScrollAccessTable = std::move(FScrollBefore);
    FData->OnNewAccessRecord = std::move(FNewAccessBefore);
    FData->OnNewVariablesRecord = std::move(FNewVariablesBefore);
    // A moved-from handler has no defined content, so the saved ones are emptied explicitly. The
    // null FData makes a second Unhook, such as the one in the destructor, do nothing.
    FScrollBefore = nullptr;
    FNewAccessBefore = nullptr;
    FNewVariablesBefore = nullptr;
    FData = nullptr;
}

// --- TOperandPicking -------------------------------------------------------------------

TAccessTable& TOperandPicking::Frame() const {
    if (!FFrame)
        throw EAccessViolation("Access table frame not initialized!");
    return *FFrame;
}

void TOperandPicking::PrepareFrame(std::int32_t typeParentKey) {
    TAccessTable& frame = Frame();
    frame.SetDataModule(&GetDataModule());
    frame.TypeParentKey = typeParentKey;
    frame.FormShow(frame.Sender());
    frame.FormulaHelpMode = true;
    frame.StorageTypes.Enabled = false;
    frame.UpdateControls();
}

void TOperandPicking::BeginPicking() {
    TAccessTable& frame = Frame();
    frame.frmactClearFilterExecute(frame.Sender());
    frame.SetUnchecked();
    frame.FormulaHelpMode = true;
}

void TOperandPicking::EndPicking() {
    TAccessTable& frame = Frame();
    frame.SetFilterSwitch(false);
    frame.frmactClearFilterExecute(frame.Sender());
    frame.SetUnchecked();
    frame.FormulaHelpMode = false;
}

void TOperandPicking::ShowMemberVariables(std::int32_t memberKey, std::int32_t accessKey,
                                          bool frameHidden, TFormulaType helpType) {
    TAccessTable& frame = Frame();
    TVarFilterState& filter = GetDataModule().Sets().VarFilters;
    // The filter belongs to the data module and is changed in place. Starting from an empty set
    // drops the options of an earlier filter, which would otherwise narrow the member's list.
    filter.Options = TVarFilters();
    filter.Options.Include(vfMember);
    filter.MemberKey = memberKey;
    if (frameHidden) {
        frame.FormulaHelpType = helpType;
        frame.ShowVariables();
        frame.frmActToggleFilterExecute(frame.Sender());
    }
    frame.Navigate(frame.Sender(), accessKey);
}

// A key of -1 counts as no row, so CurrentAccessKey can use -1 for "none" without confusing it
// with a real row.
bool TOperandPicking::HasCurrentAccessRow() const {
    const TProjectDataSet& access = GetDataModule().Q_ACCESS();
    return access.Active() && HasKeyColumn(access) && access.RecNo() >= 0 &&
           CurrentKey(access) != -1;
}

std::int32_t TOperandPicking::CurrentAccessKey() const {
    return HasCurrentAccessRow() ? CurrentKey(GetDataModule().Q_ACCESS()) : -1;
}

TAccessRecord TOperandPicking::CurrentAccess() const {
    return HasCurrentAccessRow() ? ReadAccessRecord(GetDataModule().Q_ACCESS()) : TAccessRecord();
}

// Without a current access row the frame is left as it was, RowFound included.
void TOperandPicking::ShowCurrentUsage(std::int32_t memberKey, std::int32_t accessKey) {
    if (!HasCurrentAccessRow())
        return;
    TAccessTable& frame = Frame();
    const std::int32_t current = CurrentAccessKey();
    TStorageParams params = GetDataModule().Variables().StorageTypeCheck(current, memberKey);
    frame.DoOnSetVariableUsage(frame.Sender(), current, params);
    frame.RowFound = current == accessKey;
    frame.UpdateControls();
}

std::int32_t TOperandPicking::MemberVariable(std::int32_t accessKey, std::int32_t memberKey,
                                             TListType listType) const {
    const std::vector<TVariableRow> rows =
        GetDataModule().Variables().GetVarData(accessKey, memberKey, listType);
    // Two or more matching rows give -1 just like none, so a caller never gets an arbitrary one of
    // several.
    return rows.size() == 1 ? rows.front().VariablesKey : -1;
}

void TOperandPicking::WriteVariables(std::int32_t variablesKey, const TVariablesChange& change) {
    TDBZelkData& data = GetDataModule();
    data.Sets().GetVariablesSelectSQL(variablesKey);
    TProjectDataSet& variables = data.Q_VARIABLES();
    // A key without a row is passed over silently; the caller gets no sign that nothing was
    // written.
    if (variables.IsEmpty())
        return;
    variables.Edit();
    WriteVariablesChange(variables, change);
    variables.Post();
}

void TOperandPicking::SetOperand(std::int32_t formulaKey, std::int32_t paramNbr,
                                 std::int32_t variablesKey) {
    TDBZelkData& data = GetDataModule();
    data.Sets().GetFormulaVariablesSelectSQL(formulaKey, paramNbr);
    TProjectDataSet& operand = data.Q_FVARIABLES();
    if (operand.IsEmpty())
        return;
    SetOperandVariable(operand, variablesKey);
}

// The inner handler undoes the write and passes the failure on, the outer one shows it. An error
// that is not an Exception is undone too, but goes on to the caller without a message.
bool TOperandPicking::WriteShown(const std::function<void()>& write) {
    TDBZelkData& data = GetDataModule();
    try {
        TSavepoint savepoint(data.Transaction());
        try {
            write();
        } catch (...) {
            // Only sets still in edit or insert state are cancelled, so that no half-written row
            // stays pending in them once the savepoint is rolled back.
            for (TProjectDataSet* set : {&data.Q_VARIABLES(), &data.Q_FVARIABLES(), &data.Q_ACCESS()})
                if (set->Active() && (set->State() == dsEdit || set->State() == dsInsert))
                    set->Cancel();
            savepoint.Rollback();
            throw;
        }
        savepoint.Release();
        return true;
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, mbOKOnly());
        return false;
    }
}

void TOperandPicking::StoreStatement(std::int32_t variablesKey, const std::string& statement) {
    // Only the statement is named in the change; its other fields keep their defaults.
    WriteVariables(variablesKey, {.Statement = statement});
}

std::string TOperandPicking::StoredUsage(std::int32_t variablesKey) {
    TDBZelkData& data = GetDataModule();
    data.Sets().GetVariablesSelectSQL(variablesKey);
    const TProjectDataSet& variables = data.Q_VARIABLES();
    // An empty text can mean a missing row as well as an empty stored usage.
    return variables.IsEmpty() ? std::string() : ReadVariablesRecord(variables).StorageType;
}

bool TOperandPicking::StoreUsage(std::int32_t memberKey, std::int32_t variablesKey,
                                 const std::string& usage, const std::string& refusal,
                                 TProjectMsgFlags kind) {
    TDBZelkData& data = GetDataModule();
    // -1 means that no instance binds the variable, and only then is the usage written. The
    // question comes before the write, so a refusal leaves the row untouched.
    if (data.Instances().GetInstanceIDByFormalVarKey(memberKey, variablesKey, akFormalVariable) !=
        -1) {
        data.DoOnStatusInformation(kind, refusal);
        return false;
    }
    WriteVariables(variablesKey, {.StorageType = usage});
    return true;
}

}  // namespace zelk
