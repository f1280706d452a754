/*
 * Joins the main window's member actions to the design manager in both directions. Construction
 * does it in one pass: actions are bound to manager commands, the tool bar is built from the same
 * action objects, and the manager's hooks are filled. A triggered action runs its command inside
 * RunShowingErrors; when the manager needs an answer it calls a hook, which opens a dialog owned
 * by the main window and hands the result back. The actions, the tree and the manager must
 * therefore exist in the window before this object is created.
 */
#include "manager/qt/member_commands_form.h"

#include "manager/qt/main_window.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/member_dlg.h"
#include "projectui/qt/picker_forms.h"
#include "projectui/qt/formula_editor_form.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/interaction/user_interaction.h"

#include <QAction>
#include <QInputDialog>
#include <QToolBar>

#include <exception>
#include <functional>
#include <utility>

namespace zelk {

namespace {

// The insert commands by the kind of member each inserts.
constexpr std::pair<const char*, TMemberType> InsertActions[] = {
    {"actInsertTypeProgram", etTypeProgram},
    {"actInsertTypePrapFB", etTypePrapFB},
    {"actInsertTypeForeignFB", etTypeForeignFB},
    {"actInsertTypeSystemFB", etTypeSystemFB},
    {"actInsertTask", etTask},
    {"actInsertStructure", etTypeStructure},
    {"actInsertFC", etFunction},
    {"actInsertCallFC", etCallFunction},
    {"actInsertInstanceProgram", etInstanceProgram},
    {"actInsertInstanceFB", etInstanceFB},
    {"actInsertStructInstances", etInstanceStructure}};

// The tool bar's actions in order; an empty name is a separator.
constexpr const char* ToolBarActions[] = {
    "actInsertConfiguration", "actInsertResource", "", "actInsertTypeProgram",
    "actInsertTypePrapFB", "actInsertTypeForeignFB", "actInsertTypeSystemFB",
    "actInsertStructure", "actInsertTask", "", "actInsertInstanceProgram",
    "actInsertInstanceFB", "", "actDeleteMember"};

}  // namespace

TMemberCommandsForm::TMemberCommandsForm(TMainWindow& form) : QObject(&form), FForm(form) {
    BindActions();
    CreateToolBar();
    FillHooks();
}

void TMemberCommandsForm::BindActions() {
    TDesignManager& design = FForm.Design();
    // The command is moved into the connected lambda because the parameter is gone once this
    // helper returns. Passing this as context ends the connection together with this object.
    // Commands do not run bare in the slot, since Qt does not support exceptions that leave a
    // slot.
    const auto on = [this](const char* name, std::function<void()> command) {
        connect(FForm.Action(name), &QAction::triggered, this,
                [command = std::move(command)] { RunShowingErrors(command); });
    };
    // The table supplies the argument, so "actInsertTask" ends up calling
    // actInsertMemberExecute(etTask). A new kind of member needs a table row and a window action
    // of that name, but no further code here.
    for (const auto& [name, kind] : InsertActions)
        on(name, [&design, kind = kind] { design.actInsertMemberExecute(kind); });
    on("actInsertConfiguration", [&design] { design.actInsertConfigurationExecute(); });
    on("actInsertResource", [&design] { design.actInsertResourceExecute(); });
    on("actDeleteMember", [&design] { design.actDeleteMemberExecute(); });
    on("actChangeOwner", [&design] { design.actChangeOwnerExecute(); });
    on("actCopyGlobalVariables", [&design] { design.actCopyGlobalVariablesExecute(); });
    on("actEditFunction", [&design] { design.actEditFunctionExecute(); });
    on("actOpenMemberDlg", [&design] { design.actOpenMemberDlgExecute(); });
}

void TMemberCommandsForm::CreateToolBar() {
    auto* bar = new QToolBar(QStringLiteral("Project"), &FForm);
    // QMainWindow identifies tool bars by object name when it saves and restores its state, so a
    // changed name would no longer match a stored layout.
    bar->setObjectName(QStringLiteral("ProjektToolBar"));
    // The bar receives the window's own QAction objects, so enabling or disabling an action shows
    // here as well.
    for (const char* name : ToolBarActions) {
        if (*name == '\0')
            bar->addSeparator();
        else
            bar->addAction(FForm.Action(name));
    }
    FForm.addToolBar(bar);
}

// The hooks capture the window pointer or nothing of this object, so they depend on the window's
// lifetime and not on that of this object.
void TMemberCommandsForm::FillHooks() {
    TDesignManager& design = FForm.Design();
    TMainWindow* form = &FForm;
    // A double click on a node and a new member open the member dialog.
    InstallMemberDialog(FForm.ZelkTree()->Tree(), form);
    // The value serves as both preset and result: it fills the box first and is overwritten only
    // after OK, so a cancelled box leaves the caller's text as it was.
    design.InputQuery = [form](const std::string& caption, const std::string& prompt,
                               std::string& value) {
        QInputDialog box(form);
        box.setObjectName(QLatin1String(InputQueryName));
        box.setWindowTitle(FromLatin1(caption));
        box.setLabelText(FromLatin1(prompt));
        box.setTextValue(FromLatin1(value));
        FitWindowTitle(box);
        if (box.exec() != QDialog::Accepted)
            return false;
        value = ToLatin1(box.textValue());
        return true;
    };
    design.ChooseParent = [form](const TChooseParentArgs& args) -> std::optional<std::int32_t> {
        TChooseParentDlg dialog(form);
        dialog.SetTexts(args.Caption, args.NameLabel, args.ListLabel);
        dialog.SetInstanceName(args.Name);
        dialog.SetEntries(args.Entries);
        // The entry's index is used as its list row, so the entries must be set first and keep
        // their order. There is no break: if two entries carried the preselected key, the later
        // row would win, and without a match no row is set here.
        for (std::size_t index = 0; index < args.Entries.size(); ++index)
            if (args.Entries[index].Key == args.Preselected)
                dialog.List().setCurrentRow(static_cast<int>(index));
        // OK without a chosen entry counts as a cancel, which also guarantees that Chosen() holds
        // a value when its key is read below.
        if (dialog.exec() != QDialog::Accepted || !dialog.Chosen())
            return std::nullopt;
        return dialog.Chosen()->Key;
    };
    design.CreateHiddenMemberDialog = [form](const TMemberDialogArgs& args) {
        return std::shared_ptr<void>(CreateMemberDlg(args, form));
    };
    // The editor gets its keys before exec, which blocks until the dialog is closed. The result is
    // true only for an accepted edit that also renamed the function, so false does not mean that
    // the user cancelled.
    design.EditFunctionFormula = [form](const TFunctionFormulaArgs& args) {
        TSingleSection editor(form);
        editor.OnInsertMember = args.OnInsertMember;
        editor.SetDataModule(&args.DataModule);
        editor.FFormulaType = args.FormulaType;
        editor.FVariablesKey = -1;
        editor.FFormulaKey = args.FormulaKey;
        editor.FMemberKey = args.MemberKey;
        editor.FParentKey = args.ParentKey;
        return editor.exec() == QDialog::Accepted && editor.FFunctionRenamed;
    };
}

}  // namespace zelk
