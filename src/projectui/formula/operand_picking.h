#pragma once
// Picking the operand variables of a formula in the access table frame, as
// the formula dialogs (the formula editor, the timer, counter and edge
// dialog) do it: the frame shows the variables of the edited member, the
// usage of the variable under its cursor is worked out for that member,
// and the operand's statement and usage are written to its VARIABLES row.
//
// While a formula dialog is open it answers the project database
// component's questions (the access table scrolled, the defaults of a new
// ACCESS or VARIABLES row); TDataModuleHooks puts its handlers on the
// component and gives the ones there before back when the dialog closes.

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/access_record.h"
#include "projectdb/records/variables_record.h"
#include "projectui/access/access_table.h"
#include "projectui/data_module_ref.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class TDataModuleHooks {
public:
    TDataModuleHooks() = default;
    ~TDataModuleHooks() { Unhook(); }
    TDataModuleHooks(const TDataModuleHooks&) = delete;
    TDataModuleHooks& operator=(const TDataModuleHooks&) = delete;

    // Puts the three handlers on the component (a component hooked before
    // is unhooked first).
    void Hook(TDBZelkData& data, TNotifyEvent onScrollAccessTable,
              TOnNewAccessRecord onNewAccessRecord, TOnNewVariablesRecord onNewVariablesRecord);
    // Gives the component the handlers it had before Hook; nothing when
    // not hooked.
    void Unhook();
    bool Hooked() const { return FData != nullptr; }

private:
    TDBZelkData* FData = nullptr;
    TNotifyEvent FScrollBefore;
    TOnNewAccessRecord FNewAccessBefore;
    TOnNewVariablesRecord FNewVariablesBefore;
};

// The frame of a formula dialog and what the dialog does with it. The
// frame is the dialog's (the window's frame, or a plain one in the tests).
class TOperandPicking : public TDataModuleRef {
public:
    void SetFrame(TAccessTable* frame) { FFrame = frame; }
    TAccessTable& Frame() const;

    // The frame's part of showing the dialog: the component handed over,
    // its type parent set, shown once; formula help on, its usage box
    // disabled (the dialog decides usages).
    void PrepareFrame(std::int32_t typeParentKey);
    // Before the frame shows the variables to pick from: its filter and
    // check marks cleared, formula help on.
    void BeginPicking();
    // After picking: the frame's filter off and cleared, formula help off.
    void EndPicking();
    // The frame shows the variables of the member (the member filter alone)
    // and moves to the access row of the key. A hidden frame first gets
    // the help of the formula kind and its filter switched on.
    void ShowMemberVariables(std::int32_t memberKey, std::int32_t accessKey, bool frameHidden,
                             TFormulaType helpType);
    // The access data set has a current row; its key.
    bool HasCurrentAccessRow() const;
    std::int32_t CurrentAccessKey() const;
    // The access frame's current row; an empty record when there is none.
    TAccessRecord CurrentAccess() const;
    // The usage of the current access variable in the member shown in the
    // frame, and whether it is the operand's (accessKey) row.
    void ShowCurrentUsage(std::int32_t memberKey, std::int32_t accessKey);

    // The member's VARIABLES row of the access variable when there is
    // exactly one of the list kind (ltNotSpecified: any kind); -1 otherwise.
    std::int32_t MemberVariable(std::int32_t accessKey, std::int32_t memberKey,
                                TListType listType) const;
    // Writes the statement (VARLISTCOMMENT) of the VARIABLES row.
    void StoreStatement(std::int32_t variablesKey, const std::string& statement);
    // The usage (VARSTORAGETYPE) of the VARIABLES row as stored.
    std::string StoredUsage(std::int32_t variablesKey);
    // Writes the usage of the VARIABLES row unless an instance of the
    // member binds the variable as formal parameter: then the refusal goes
    // to the status line (of the kind) and false is given.
    bool StoreUsage(std::int32_t memberKey, std::int32_t variablesKey, const std::string& usage,
                    const std::string& refusal, TProjectMsgFlags kind);

    // Edits the VARIABLES row and posts it.
    void WriteVariables(std::int32_t variablesKey, const TVariablesChange& change);
    // Points the formula's operand row (parameter number) at the variable.
    void SetOperand(std::int32_t formulaKey, std::int32_t paramNbr, std::int32_t variablesKey);
    // Runs a write of a formula dialog in a savepoint of its own: when it
    // fails, the pending edits of the variables, operand and access data
    // sets are cancelled, only the write is undone (the rest of the
    // transaction stays) and the failure is shown; false then.
    bool WriteShown(const std::function<void()>& write);

private:
    TAccessTable* FFrame = nullptr;
};

// Puts a formula dialog's handlers on the frame and the component: the
// frame's connection (DoOnSingleResult) and the component's access-table
// scroll and new-row defaults (DoOnScrollAccessTable, DoOnNewAccessRecord,
// DoOnNewVariablesRecord), which the hooks give back. Hands the component
// to the picking's frame first; a null component only unhooks.
template <class TDialog>
void HookOperandDialog(TDialog& dialog, TDBZelkData* dataModule, TOperandPicking& picking,
                       TDataModuleHooks& hooks) {
    if (!dataModule) {
        hooks.Unhook();
        return;
    }
    TAccessTable& frame = picking.Frame();
    frame.SetDataModule(dataModule);
    frame.OnSingleResult = [&dialog](void* sender, std::int32_t accessKey,
                                     TStorageParams& params) {
        dialog.DoOnSingleResult(sender, accessKey, params);
    };
    hooks.Hook(
        *dataModule, [&dialog](void* sender) { dialog.DoOnScrollAccessTable(sender); },
        [&dialog](TNewAccessRecord& record) { dialog.DoOnNewAccessRecord(record); },
        [&dialog](TNewVariablesRecord& record) { dialog.DoOnNewVariablesRecord(record); });
}

}  // namespace zelk
