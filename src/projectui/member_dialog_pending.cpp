// The operations of the member dialog that its checks, its write-back, its
// parameter grid and its instance parameters fill. Until they are, each
// does what leaves the dialog usable: it checks, writes and lists nothing,
// keeps the proposals of new records and reports every node as having
// variables.

#include "projectui/member_dialog.h"

namespace zelk {

// --- Checks ------------------------------------------------------------------------------

void TMemberDialog::DBNumberTest(const std::string& /*text*/) {}
void TMemberDialog::TaskPriorityTest() {}
void TMemberDialog::TaskPageChanging() {}
void TMemberDialog::DeriveOBNumber() {}

// --- Write-back ----------------------------------------------------------------------------

void TMemberDialog::WriteBack() {}
void TMemberDialog::UpDateDescription() {}

// --- Parameter grid --------------------------------------------------------------------------

void TMemberDialog::ClearAllParams() {}
bool TMemberDialog::CheckGlobalVariables(bool /*orderByName*/) { return true; }
void TMemberDialog::ShowPrapTypeParameters(bool /*orderByName*/) {}
void TMemberDialog::SetFirstRun() {}
void TMemberDialog::btnlocalVariablesClick() {}
void TMemberDialog::btnShowParameterClick() {}
void TMemberDialog::actDeleteVarExecute() {}
void TMemberDialog::actSearchVariableExecute() {}
void TMemberDialog::ShowINOUTParameters1Click() {}
void TMemberDialog::actOrderByVarnameExecute() {}
void TMemberDialog::DoOnSingleResult(void* /*sender*/, std::int32_t /*accessKey*/,
                                     TStorageParams& /*params*/) {}
void TMemberDialog::DoOnSetVariableUsage(void* /*sender*/, std::int32_t /*accessKey*/,
                                         TStorageParams& /*params*/) {}
void TMemberDialog::DoOnDeleteAccessID(void* /*sender*/, std::int32_t /*accessKey*/,
                                       TStorageParams& /*params*/) {}
void TMemberDialog::DoOnScrollAccessTable(void* /*sender*/) {}
void TMemberDialog::DoOnNewAccessRecord(TNewAccessRecord& /*record*/) {}
void TMemberDialog::DoOnNewVariablesRecord(TNewVariablesRecord& /*record*/) {}

// --- Instance parameters -----------------------------------------------------------------------

void TMemberDialog::InitInstanceFB() {}
void TMemberDialog::InitInstanceProgram() {}
void TMemberDialog::InitInstanceStructure() {}
void TMemberDialog::InitCallFunction() {}
void TMemberDialog::InitTypeStructure() {}
void TMemberDialog::ChangeParameterList() {}
void TMemberDialog::actDisconnectActualParamExecute() {}
void TMemberDialog::Connectedwith1Click() {}
void TMemberDialog::actReCalcStructInstanceExecute() {}
void TMemberDialog::actShowStructfieldsExecute() {}

}  // namespace zelk
