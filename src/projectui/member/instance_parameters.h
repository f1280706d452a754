#pragma once
// The member dialog's instances and calls: their type and task lists, the
// grid of the type's formal parameters with the actual variables bound to
// them, binding and unbinding, and the fields of structure instances with
// their addresses in the instance's data block. A part of the member
// dialog (member_dialog.h) that works on its state (member_dialog_state.h),
// reached through TMemberDialog::Instances.

#include "projectdb/db_zelk_data.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

class TMemberDialogState;
class TMemberVariables;

// The address of a structure field in the instance's data block: STEP 7
// "DB<number>.<bit position>", other languages the bit position alone;
// position runs on.
std::string FindStructFieldAddress(TLanguage language, const std::string& dbNumber,
                                   TDataType dataType, std::int32_t& position);

class TInstanceParameters {
public:
    // The variables part fills the grid of structure types and clears it.
    TInstanceParameters(TMemberDialogState& dialog, TMemberVariables& variables)
        : FDialog(dialog), FVariables(variables) {}
    TInstanceParameters(const TInstanceParameters&) = delete;
    TInstanceParameters& operator=(const TInstanceParameters&) = delete;

    // A structure type's instances take its fields (filled by the instance
    // parameters).
    void UpDateAllStructInstanceVariable();
    // The type and task lists, the frame and the grid of the kind.
    void InitInstanceFB();
    void InitInstanceProgram();
    void InitInstanceStructure();
    void InitCallFunction();
    void InitTypeStructure();
    // The instance grid after another type was chosen.
    void ChangeParameterList();
    void actDisconnectActualParamExecute();
    void Connectedwith1Click();
    void actReCalcStructInstanceExecute();
    void actShowStructfieldsExecute();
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

private:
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

    TMemberDialogState& FDialog;
    TMemberVariables& FVariables;
};

}  // namespace zelk
