#pragma once
// The member dialog's variables: the parameter grid of types, functions,
// resources, configurations and structure types, connecting access
// variables to the node and disconnecting them, the proposals of new
// records, the FirstRun variable, the I/O list and the search in the grid.
// A part of the member dialog (member_dialog.h): it works on the dialog's
// state (member_dialog_state.h) and is reached through
// TMemberDialog::Variables.

#include "projectdb/db_zelk_data.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk {

class TMemberDialogState;

class TMemberVariables {
public:
    explicit TMemberVariables(TMemberDialogState& dialog) : FDialog(dialog) {}
    TMemberVariables(const TMemberVariables&) = delete;
    TMemberVariables& operator=(const TMemberVariables&) = delete;

    // False when the node has no variable of an elementary type.
    bool CheckGlobalVariables(bool orderByName);
    void ShowPrapTypeParameters(bool orderByName);
    // A new PRAP type gets its "FirstRun" variable (FirstRunInserted).
    void SetFirstRun();
    void btnlocalVariablesClick();
    void btnShowParameterClick();
    void actDeleteVarExecute();
    void actSearchVariableExecute();
    void ShowINOUTParameters1Click();
    void actOrderByVarnameExecute();
    void DoOnSingleResult(void* sender, std::int32_t accessKey, TStorageParams& params);
    void DoOnSetVariableUsage(void* sender, std::int32_t accessKey,
                                      TStorageParams& params);
    void DoOnDeleteAccessID(void* sender, std::int32_t accessKey,
                                    TStorageParams& params);
    void DoOnScrollAccessTable(void* sender);
    void DoOnNewAccessRecord(TNewAccessRecord& record);
    void DoOnNewVariablesRecord(TNewVariablesRecord& record);
    // A click on a row (single selection).
    void cbParamsClick();
    // A double click on a row: the member named by a program type's or
    // resource's row opens in a second dialog.
    void cbParamsDblClick();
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

private:
    TMemberDialogState& FDialog;
};

}  // namespace zelk
