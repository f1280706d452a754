/*
 * Gives the dialog and its named controls their help contexts and sets the window title from the
 * component's caption.
 */
#include "projectui/qt/var_function_window.h"

#include "shared/qt/help_context.h"

namespace zelk {

void TVarFunctionWindow::SetHelpContexts(const TVarFunctionHelp& contexts) {
    static constexpr const char* Controls[] = {
        "btnGlobalHelp", "edStatement", "edMeasurement", "edVarName", "edgenerated",
        "edVarAddress",  "GroupBox1",   "cbStorageType", "btnFormula"};
    FForm.HelpContext = contexts[0];
    // Names and contexts pair by position; a name the form does not have is passed over.
    for (std::size_t i = 0; i < contexts.size(); ++i)
        if (QWidget* control = FForm.findChild<QWidget*>(QString::fromLatin1(Controls[i])))
            SetHelpContext(*control, contexts[i]);
    FForm.setWindowTitle(QString::fromLatin1(FForm.Caption));
}

}  // namespace zelk
