/*
 * Carries net commands from the window to TNetCommands and its requests back to the window. The
 * constructor first gives the commands their view and their dialog hooks and only then connects
 * the actions, so no action can reach a command before its hooks are in place. Most actions travel
 * by name through ExecuteAction, while a few call a method of their own. In the other direction
 * the commands use the INetCommandsView overrides, which act on the window's panel, pages, message
 * list and pop-up menus.
 */
#include "manager/qt/net_commands_form.h"

#include "manager/qt/main_window.h"
#include "projectui/qt/data_controls.h"
#include "manager/qt/net_information_form.h"
#include "neteditor/net_panel.h"
#include "neteditor/qt/net_panel_widget.h"
#include "projectui/qt/start_formula_form.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

#include <exception>
#include <functional>

namespace zelk {

namespace {

// The net editor actions that run through TNetCommands::ExecuteAction.
constexpr const char* NetActions[] = {
    "Graph25Zoom1",        "Graph50Zoom1",         "Graph75Zoom1",
    "Graph100Zoom1",       "Graph150Zoom1",        "Graph200Zoom1",
    "GraphCheck1",         "GraphConfiguration1",  "GraphCopy2Clip1",
    "GraphEditor1",        "GraphInfo1",           "GraphInterfaceSave1",
    "GraphPrint1",         "GraphSave1",           "GraphFileDelete1",
    "GraphFileLoad1",      "GraphInterfaceLoad1",  "GraphMemoryLoad1",
    "GraphUpDateNet1",     "GraphEdgeDelete1",     "GraphEdgeKindChange1",
    "GraphKillAllNodes1",  "GraphNodeDelete1",     "GraphNodeInsert1",
    "GraphConnectorConnect1", "GraphConnectorDisconnect1", "GraphObjectAdjective1",
    "GraphObjectDelete1",  "GraphRouteInformation1", "GraphDataAncestorChange1"};

}  // namespace

// The window must already have its design manager, its actions and the menu "PopupObject", because
// they are looked up once, here.
TNetCommandsForm::TNetCommandsForm(TMainWindow& form)
    : QObject(&form), FForm(form), FCommands(std::make_unique<TNetCommands>(form.Design())) {
    // INetCommandsView is a private base, so this conversion is possible only inside the class;
    // outside code cannot use the form as a view.
    FCommands->SetView(this);
    // A cancelled dialog yields a null QString, which passes through FileNameFromQt like a real
    // path. There is no separate result for a cancel.
    FCommands->ChooseFolder = [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            &FForm, QStringLiteral("Local working folder"), QString(),
            QFileDialog::ShowDirsOnly);
        return FileNameFromQt(folder);
    };
    FCommands->CreateStartFormula = [this]() -> std::unique_ptr<TStartFormula> {
        return std::make_unique<TStartFormulaForm>(&FForm);
    };
    // The dialog edits the caller's object directly. Its change flags are set during typing, so
    // they can be set even when this returns false; the texts themselves are written only on OK.
    FCommands->ShowNetInformation = [this](TNetInformation& texts) {
        TOForm dialog(&FForm, texts);
        return dialog.exec() == QDialog::Accepted;
    };
    // The panel's print preview, whose "Print" prints the loaded net.
    FCommands->PrintNet = [this] { FForm.NetPanel1()->PrintWithPreView(); };
    for (const char* name : NetActions) {
        // The lambda keeps its own copy of the name, because the loop's string is gone long before
        // the action is triggered.
        const std::string action = name;
        connect(FForm.Action(action), &QAction::triggered, this,
                [this, action] { RunShowingErrors([&] { FCommands->ExecuteAction(action); }); });
    }
    connect(FForm.Action("actPrapClose"), &QAction::triggered, this,
            [this] { RunShowingErrors([&] { FCommands->actPrapCloseExecute(); }); });
    connect(FForm.Action("actClearGraphicPanel"), &QAction::triggered, this,
            [this] { RunShowingErrors([&] { FCommands->actClearGraphicPanelExecute(); }); });
    auto* objects = FForm.findChild<QMenu*>(QStringLiteral("PopupObject"));
    // aboutToShow is emitted before the menu appears, so item states set during this call are
    // already right when the user sees it.
    connect(objects, &QMenu::aboutToShow, this, [this] { FCommands->PopupObjectPopup(); });
    if (auto* item = objects->findChild<QAction*>(QStringLiteral("popDataAccess")))
        connect(item, &QAction::triggered, this,
                [this] { RunShowingErrors([&] { FCommands->popDataAccessClick(false); }); });
    // The pop-up item has no command of its own and runs the same one as the window action
    // "GraphObjectAdjective1". A menu without the item is simply left unconnected.
    if (auto* item = objects->findChild<QAction*>(QStringLiteral("popObjectAdjective")))
        connect(item, &QAction::triggered, this,
                [this] { RunShowingErrors([&] { FCommands->ExecuteAction("GraphObjectAdjective1"); }); });
}

TNetCommandsForm::~TNetCommandsForm() = default;

// The enum value is the index into Names, so the order must follow TNetPopup: value 1 opens
// "PopupObject". The position must be in screen coordinates, as QMenu::popup expects, and the call
// returns without waiting for a choice. A menu that is not found is ignored.
void TNetCommandsForm::PopupNetMenu(TNetPopup menu, TPoint position) {
    static constexpr const char* Names[] = {"PopupKante", "PopupObject", "PopupHaupt"};
    if (auto* popup = FForm.findChild<QMenu*>(QLatin1String(Names[menu])))
        popup->popup(QPoint(position.X, position.Y));
}

// Window actions take precedence; only a name the window does not know is searched for among the
// items of "PopupObject". A name found in neither place has no effect.
void TNetCommandsForm::SetItemEnabled(const std::string& name, bool enabled) {
    if (QAction* action = FForm.Action(name)) {
        action->setEnabled(enabled);
        return;
    }
    if (auto* objects = FForm.findChild<QMenu*>(QStringLiteral("PopupObject")))
        if (auto* item = objects->findChild<QAction*>(QString::fromStdString(name)))
            item->setEnabled(enabled);
}

void TNetCommandsForm::ClearNetStatus() { FForm.NetPanel1()->Panel().SetStatusText(5, ""); }

void TNetCommandsForm::ShowChartsPage() { FForm.ShowPage(pgCharts); }

void TNetCommandsForm::ClearMessages() { FForm.MsgListBox()->clear(); }

// This calls the window's method of the same name, not itself.
void TNetCommandsForm::RemoveNetFindings() { FForm.RemoveNetFindings(); }

}  // namespace zelk
