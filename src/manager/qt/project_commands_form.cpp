/*
 * Routes the main window's actions to the design manager, the administration page and the few
 * handlers written out below. The constructor makes every connection once, and from then on a
 * triggered action runs its handler through RunShowingErrors. The handlers add the window's side
 * of a command: recording a loaded project in the reopen list, disabling an action, or holding the
 * user lock while the options dialog is open.
 */
#include "manager/qt/project_commands_form.h"

#include "manager/qt/administration_page.h"
#include "manager/qt/main_window.h"
#include "manager/qt/options_dlg.h"
#include "manager/run_then_finish.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/global_settings.h"
#include "shared/qt/about_box.h"
#include "shared/qt/latin1_text.h"

#include <QAction>

#include <functional>
#include <utility>

namespace zelk {

TProjectCommandsForm::TProjectCommandsForm(TMainWindow& form, TAdministrationPage& administration)
    : QObject(&form), FForm(form), FAdministration(administration) {
    // This object is the context of each connection, so Qt drops the connections when it is
    // destroyed and no handler runs with a dangling this. The handler moves into the connection's
    // own lambda because the local one ends with the constructor.
    const auto on = [this](QAction* action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { RunShowingErrors(handler); });
    };
    // Handlers keep this reference after the constructor returns, so the manager has to live as
    // long as the connections.
    TDesignManager& design = FForm.Design();
    on(FForm.Action("actLoadProject"), [this] { actLoadProjectExecute(); });
    on(FForm.findChild<QAction*>(QStringLiteral("mnuNewProject")), [this] { mnuNewProjectClick(); });
    on(FForm.Action("actNewProject"), [&design] { design.ProjectCommands.NewProjectExecute({}); });
    on(FForm.Action("actBackUp"), [this] { actBackUpExecute(); });
    on(FForm.findChild<QAction*>(QStringLiteral("mnuCloseProject")),
       [&design] { design.mnuCloseProjectClick(); });
    on(FForm.Action("actImportDataBase"), [this, &design] { design.actImportDataBaseExecute(&FForm); });
    on(FForm.Action("actExportDataBase"), [this, &design] { design.actExportDataBaseExecute(&FForm); });
    // Casting the index needs the views to be numbered from 0 without gaps. The index is captured
    // by value, so each action keeps its own view.
    for (int view = 0; view < AdministrationViewCount; ++view)
        on(FForm.Action(AdministrationViewAction(static_cast<TAdministrationView>(view))),
           [this, view] { FAdministration.ShowAdministrationView(static_cast<TAdministrationView>(view)); });
    on(FForm.Action("actShowProjectDescription"), [this] { FAdministration.actShowProjectDescriptionExecute(); });
    on(FForm.Action("actTreeRefresh"), [this] { FForm.ZelkTree()->Tree().BuildTree(); });
    on(FForm.Action("actDBReport"), [&design] { design.actDBReportExecute(); });
    on(FForm.Action("ShowDataBaseAction"), [&design] { design.ShowDataBaseActionExecute(); });
    on(FForm.Action("actOptions"), [this] { actOptionsExecute(); });
    on(FForm.Action("actCompile"), [&design] { design.actCompileExecute(); });
    on(FForm.Action("actBuild"), [&design] { design.actBuildExecute(); });
    on(FForm.Action("actShowCompilat"), [this, &design] {
        design.actShowCompilatExecute(FForm.Action("actShowCompilat")->isEnabled());
    });
    on(FForm.Action("actBuildSooner"), [&design] { design.actBuildSoonerExecute(); });
    on(FForm.Action("actBuildLater"), [&design] { design.actBuildLaterExecute(); });
    on(FForm.Action("actSaveToFile"), [&design] { design.actSaveToFileExecute(); });
    // The About box is built but not shown, only to read its two texts. The function holds this,
    // so the manager may call it only while this object lives.
    design.ReadVersionFacts = [this] {
        const TAboutBox about(&FForm);
        return TVersionFacts{about.VersionText, about.FileDateText};
    };
}

void TProjectCommandsForm::actOptionsExecute() {
    const TMemberShip* node = FForm.ZelkTree()->Tree().GetSelectedMemberShips();
    // No selection and a negative key both end the command silently; key 0 is accepted.
    if (node == nullptr || node->ResourceKey < 0)
        return;
    TDesignManager& design = FForm.Design();
    // The main window stays where it is and shows while the dialog is open.
    RunThenFinish(
        [&] {
            TOptionsDlg dialog(&FForm, &design.DBZelkData, node->ConfigurationKey,
                               node->ResourceKey, design.ReadVersionFacts);
            // The lock is taken once the dialog is built and is given back by the second function,
            // whether the dialog was accepted or cancelled. On Cancel the three settings keep
            // their values.
            design.DBZelkData.SetLockMode(lmUser);
            if (dialog.exec() == QDialog::Accepted) {
                design.ShowHints = dialog.Editor().HintsResult;
                design.ShowWarnings = dialog.Editor().WarningsResult;
                design.CaseSensitive = dialog.Editor().CaseResult;
            }
        },
        [&] { design.DBZelkData.SetLockMode(lmUnlocked); });
}

void TProjectCommandsForm::actLoadProjectExecute() {
    TDBZelkData& data = FForm.Design().DBZelkData;
    Globals().InfoAbout_M = true;
    FForm.Design().ProjectCommands.LoadProjectExecute(&FForm);
    // Checked after the load, when AliasName tells which project is open. An empty alias is not
    // recorded, and an index of 0 or more means the list already has it.
    if (!data.AliasName.empty() && FForm.Design().ReopenList.FindReopenItem(data.AliasName) < 0)
        FForm.Design().ReopenList.AddReopenItem(data.AliasName);
    FForm.Action("GraphUpDateNet1")->setEnabled(false);
}

// Differs from actNewProject, which makes the same call, by disabling GraphUpDateNet1 afterwards.
void TProjectCommandsForm::mnuNewProjectClick() {
    FForm.Design().ProjectCommands.NewProjectExecute({});
    FForm.Action("GraphUpDateNet1")->setEnabled(false);
}

void TProjectCommandsForm::actBackUpExecute() {
    // The wizard knows the back-up by the action's caption.
    FForm.Design().ProjectCommands.NewProjectExecute(ToLatin1(FForm.Action("actBackUp")->text()));
}

}  // namespace zelk
