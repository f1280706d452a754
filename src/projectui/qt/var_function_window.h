#pragma once
// The variable function dialog's window as its openers run it, with the
// help contexts of its controls.

#include "projectui/qt/var_function_form.h"
#include "projectui/formula/var_function_runner.h"

namespace zelk {

class TVarFunctionWindow final : public IVarFunctionRunner {
public:
    explicit TVarFunctionWindow(QWidget* parent) : FForm(parent) {}
    TVarFunction& Dialog() override { return FForm; }
    void SetHelpContexts(const TVarFunctionHelp& contexts) override;
    bool ShowModal() override { return FForm.exec() == QDialog::Accepted; }

private:
    TVarFunctionForm FForm;
};

}  // namespace zelk
