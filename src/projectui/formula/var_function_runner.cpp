/*
 * Supplies the windowless dialog run, which ends as a cancel, and the setup that points either
 * kind of runner at a member's row.
 */
#include "projectui/formula/var_function_runner.h"

namespace zelk {

bool TPlainVarFunction::ShowModal() {
    // FormClose must come last, as it gives back the hooks taken in SetDataModule; callers always
    // see a cancel.
    FDialog.FormShow();
    FDialog.btnCancelClick();
    FDialog.FormClose();
    return false;
}

std::unique_ptr<IVarFunctionRunner> CreatePlainVarFunction() {
    return std::make_unique<TPlainVarFunction>();
}

void SetVarFunctionRow(IVarFunctionRunner& runner, TListType kind, std::int32_t memberKey,
                       const std::string& memberName, std::int32_t resourceKey,
                       std::int32_t listIndicator) {
    TVarFunction& dialog = runner.Dialog();
    dialog.FListKind = kind;
    dialog.FMemberKey = memberKey;
    dialog.FMemberName = memberName;
    dialog.FResourceKey = resourceKey;
    dialog.FListIndicator = listIndicator;
    // Any kind but ltPVar, ltVar included, gets the operation variable caption and help.
    dialog.Caption = kind == ltPVar ? "Process Variables" : "Operation Variables";
    runner.SetHelpContexts(kind == ltPVar ? PVarHelpContexts : OpVarHelpContexts);
}

}  // namespace zelk
