/*
 * Runs a dialog's show, cancel and close handlers in that order and reports false as the result.
 */
#include "projectui/var_function_runner.h"

namespace zelk {

bool TPlainVarFunction::ShowModal() {
    FDialog.FormShow();
    FDialog.btnCancelClick();
    FDialog.FormClose();
    return false;
}

std::unique_ptr<IVarFunctionRunner> CreatePlainVarFunction() {
    return std::make_unique<TPlainVarFunction>();
}

}  // namespace zelk
