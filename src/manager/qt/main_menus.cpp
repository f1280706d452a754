/*
 * Builds the main window's menu bar and pop-ups, mostly from actions the window already holds, so
 * those actions and the widgets must exist first. CreateMenus has to run before CreatePopupMenus,
 * which looks up the Insert menu by name, and before RebuildReopenMenu, which fills the submenu
 * kept in FReopenMenu. An entry is either a shared window action, with its state and handler, or
 * an item made here and reachable by its object name.
 */
#include "manager/qt/main_menus.h"

#include "manager/qt/code_editor.h"
#include "manager/qt/main_window.h"
#include "neteditor/qt/net_panel_widget.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/latin1_text.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace zelk {

// The parent owns the menu. Adding it to another menu or to the bar later does not change that, so
// one menu can be shown in two places.
QMenu* TMainMenus::NewMenu(const char* name, const QString& title, QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// The menu owns the item. The object name lets other code find it: TMainForm looks up "with1" this
// way, and entries left without a connection here can be reached likewise.
QAction* TMainMenus::NewItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

// An empty name stands for a separator. The others add the window's own action, not a copy, so
// disabling "actDeleteMember" greys it both in the Project menu and in the tree's pop-up.
void TMainMenus::AddActions(QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (*name == '\0')
            menu->addSeparator();
        else
            menu->addAction(FForm.Action(name));
    }
}

void TMainMenus::CreateMenus() {
    QMenuBar* bar = FForm.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // A menu entry with a caption of its own that runs an action.
    const auto runs = [this](QMenu* menu, const char* name, const char* caption,
                             const char* action) {
        // A separate item is needed because an action has one caption wherever it is shown. The
        // item copies the target's enabled state now and follows it afterwards.
        QAction* item = NewItem(menu, name, QString::fromLatin1(caption));
        QAction* target = FForm.Action(action);
        item->setEnabled(target->isEnabled());
        // The signal comes for a change of any property of the target; setting an unchanged
        // enabled state again has no effect.
        QObject::connect(target, &QAction::changed, item, [item, target] {
            item->setEnabled(target->isEnabled());
        });
        // Goes through trigger(), so whatever is connected to the target runs just as if the
        // target itself had been chosen.
        QObject::connect(item, &QAction::triggered, target, [target] { target->trigger(); });
    };

    QMenu* file = NewMenu("mnuFile", QStringLiteral("&File"), bar);
    AddActions(file, {"actLoadProject"});
    NewItem(file, "mnuNewProject", QStringLiteral("&New..."));
    AddActions(file, {"actBackUp"});
    NewItem(file, "mnuCloseProject", QStringLiteral("&Close ..."));
    file->addSeparator();
    // Stays empty until RebuildReopenMenu fills it.
    FReopenMenu = NewMenu("mnuReOpen", QStringLiteral("&Reopen"), file);
    file->addMenu(FReopenMenu);
    AddActions(file, {"", "actImportDataBase", "actExportDataBase", "", "ExitAction"});
    file->setProperty(HelpContextProperty, 56);

    QMenu* edit = NewMenu("mnuEdit", QStringLiteral("&Edit"), bar);
    AddActions(edit, {"EditUndo1", "", "EditCut1", "EditCopy1", "EditPaste1", "EditDelete1",
                      "EditSelectAll1", "", "actSearch", "actSearchAgain", "actreplace",
                      "actDeleteCompilerNotes"});
    edit->setProperty(HelpContextProperty, 55);

    QMenu* project = NewMenu("mnuProject", QStringLiteral("&Project"), bar);
    AddActions(project, {"actOpenMemberDlg"});
    // Its object name must stay "mnuInsert": CreatePopupMenus finds the menu by it and puts the
    // same menu into the tree's pop-up.
    QMenu* insert = NewMenu("mnuInsert", QStringLiteral("&Insert"), project);
    AddActions(insert, {"actInsertConfiguration", "actInsertResource", "", "actInsertTypeProgram",
                        "actInsertTypePrapFB", "actInsertTypeForeignFB", "actInsertTypeSystemFB",
                        "actInsertStructure", "actInsertFC", "", "actInsertTask",
                        "actInsertInstanceProgram", "actInsertInstanceFB",
                        "actInsertStructInstances", "actInsertCallFC"});
    project->addMenu(insert);
    AddActions(project, {"actDeleteMember", "actChangeOwner", "actCopyGlobalVariables",
                         "actEditFunction", "", "actOptions", "actImportVarList",
                         "ShowEATroubleAction", "", "actTreeRefresh", "actDBReport",
                         "actFindMember", "actCollapseTree", "actExpandTree"});
    project->setProperty(HelpContextProperty, 58);

    QMenu* view = NewMenu("mnuView", QStringLiteral("&View"), bar);
    AddActions(view, {"actShowConfiguration", "actShowResources", "actShowMember",
                      "actShowVariable", "actShowAccessVariables", "", "actShowProjectDescription",
                      "ShowDataBaseAction"});
    view->setProperty(HelpContextProperty, 60);

    QMenu* run = NewMenu("mnuRun", QStringLiteral("&Run"), bar);
    runs(run, "mnuCompilePrap", "Compile PRAP to FB", "actCompile");
    runs(run, "mnuCompileResource", "Compile Resource", "actBuild");
    AddActions(run, {"actCompileConfiguration", "", "actSaveToFile", "actShowCompilat", "",
                     "actBuildSooner", "actBuildLater"});
    run->setProperty(HelpContextProperty, 59);

    QMenu* help = NewMenu("mnuHelp", QStringLiteral("&Help"), bar);
    AddActions(help, {"HelpAction", "ContentHelpAction", "", "AboutAction"});
    help->setProperty(HelpContextProperty, 57);
    FForm.Action("HelpAction")->setProperty(HelpContextProperty, 57);

    for (QMenu* menu : {file, edit, project, view, run, help})
        bar->addMenu(menu);
}

void TMainMenus::CreatePopupMenus() {
    // The "Help" entry of a pop-up shows the pop-up's help.
    const auto help = [this](QMenu* menu, const char* name, int context) {
        menu->setProperty(HelpContextProperty, context);
        // Adds the separator itself, so the lists given before a call to this helper do not end
        // with an empty name.
        menu->addSeparator();
        // The context number is captured by value, because the handler runs long after this
        // function has returned.
        QObject::connect(NewItem(menu, name, QStringLiteral("Help")), &QAction::triggered, &FForm,
                [context] { UserInteraction().ShowHelp(context); });
    };

    FTreePopup = NewMenu("PopupMenu1", QString(), &FForm);
    AddActions(FTreePopup, {"GraphFileLoad1", "actPrapClose", "GraphFileDelete1", ""});
    // The search covers children at all depths, which it must, as the menu belongs to the Project
    // menu and that to the menu bar.
    FTreePopup->addMenu(FForm.findChild<QMenu*>(QStringLiteral("mnuInsert")));
    AddActions(FTreePopup, {"actDeleteMember", "actOpenMemberDlg", "", "actCompile", "actBuild",
                            "actSaveToFile", "actShowCompilat", "actBuildSooner", "actBuildLater",
                            ""});
    QMenu* online = NewMenu("mnuOnlinePresentation", QStringLiteral("Online Presentation"),
                            FTreePopup);
    online->menuAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    // An action group is exclusive by default: checking one of the two items unchecks the other.
    auto* choice = new QActionGroup(online);
    QAction* prevent = NewItem(online, "Prevent1", QStringLiteral("Prevention"));
    QAction* include = NewItem(online, "with1", QStringLiteral("Inclusion"));
    for (QAction* item : {prevent, include}) {
        item->setCheckable(true);
        choice->addAction(item);
    }
    // The checked item shows the choice; the online presentation is
    // included until the user prevents it.
    prevent->setChecked(FForm.Design().PreventOnlinePresentation);
    // The two marks are set from opposite values of one flag: with PreventOnlinePresentation
    // false, "with1" is checked and "Prevent1" is not.
    include->setChecked(!FForm.Design().PreventOnlinePresentation);
    // Uses triggered, not toggled, so that setChecked, here or in TMainForm's start, moves the
    // mark without calling the handlers.
    QObject::connect(prevent, &QAction::triggered, &FForm, [this] { FForm.Design().Prevent1Click(); });
    QObject::connect(include, &QAction::triggered, &FForm, [this] { FForm.Design().with1Click(); });
    FTreePopup->addMenu(online);
    AddActions(FTreePopup, {"", "actTreeRefresh", "actDBReport", "actImportVarList",
                            "actFindMember", "actCollapseTree", "actExpandTree"});
    help(FTreePopup, "Help4", 61);

    FEditorPopup = NewMenu("popCompilerEditor", QString(), &FForm);
    QMenu* copyNotes = NewMenu("CopyNotes1", QStringLiteral("Copy Notes"), FEditorPopup);
    copyNotes->menuAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    copyNotes->menuAction()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* selected = NewItem(copyNotes, "Selected1", QStringLiteral("Selected"));
    selected->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* all = NewItem(copyNotes, "All1", QStringLiteral("All"));
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // A shortcut of this scope works only while the focus is in a widget holding the action, or in
    // its children. Hence both items are added to both editors; a further editor that uses this
    // pop-up needs them too. Ctrl+S and Ctrl+A are not claimed for the rest of the window.
    for (QAction* item : {selected, all}) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        FForm.CompilatEditor()->addAction(item);
        FForm.CompilerNotesEditor()->addAction(item);
    }
    QObject::connect(selected, &QAction::triggered, &FForm, [this] { FForm.Selected1Click(); });
    QObject::connect(all, &QAction::triggered, &FForm, [this] { FForm.All1Click(); });
    FEditorPopup->addMenu(copyNotes);
    AddActions(FEditorPopup, {"", "actSearch", "actSearchAgain", "actDeleteCompilerNotes"});

    FMsgListPopup = NewMenu("popMsgListBox", QString(), &FForm);
    AddActions(FMsgListPopup, {"actClearMsgListBox", "ContentHelpAction"});

    // This pop-up and the two after it are kept in no field and bound to no widget here. The
    // window owns them, and their object names are the way to reach them.
    QMenu* edges = NewMenu("PopupKante", QString(), &FForm);
    AddActions(edges, {"GraphNodeInsert1", "GraphNodeDelete1", "GraphKillAllNodes1",
                       "GraphEdgeDelete1", "GraphEdgeKindChange1"});
    help(edges, "Help1", 164);

    QMenu* objects = NewMenu("PopupObject", QString(), &FForm);
    AddActions(objects, {"GraphObjectDelete1", "GraphConnectorConnect1",
                         "GraphConnectorDisconnect1"});
    NewItem(objects, "popDataAccess", QStringLiteral("Data Access"));
    AddActions(objects, {"GraphRouteInformation1"});
    NewItem(objects, "popObjectAdjective", QStringLiteral("Set Launch Operation"));
    help(objects, "Help3", 65);

    QMenu* background = NewMenu("PopupHaupt", QString(), &FForm);
    AddActions(background, {"GraphSave1", "GraphCheck1", "GraphMemoryLoad1", "GraphEditor1",
                            "GraphPrint1", "GraphCopy2Clip1"});
    QMenu* zoom = NewMenu("mnuZoom", QStringLiteral("Zoom"), background);
    AddActions(zoom, {"Graph25Zoom1", "Graph50Zoom1", "Graph75Zoom1", "Graph100Zoom1",
                      "Graph150Zoom1", "Graph200Zoom1"});
    background->addMenu(zoom);
    AddActions(background, {"GraphInfo1", "actClearGraphicPanel"});
    help(background, "Help5", 54);

    // Qt only emits the request signal under the custom policy, so policy and connection belong
    // together. With the menu as context object, the connection ends when the menu is destroyed.
    const auto popUpOn = [](QWidget* widget, QMenu* menu) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                         [widget, menu](const QPoint& position) {
                             // Scroll areas report the position relative to their viewport, not to
                             // the widget. In a code editor with a gutter 30 pixels wide, mapping
                             // from the widget would open the menu at least 30 pixels too far
                             // left.
                             const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
                             QWidget* origin = area != nullptr ? area->viewport() : widget;
                             menu->popup(origin->mapToGlobal(position));
                         });
    };
    popUpOn(FForm.ZelkTree(), FTreePopup);
    // Both editors share one menu, so its entries cannot tell from the menu itself which editor
    // was clicked.
    popUpOn(FForm.CompilatEditor(), FEditorPopup);
    popUpOn(FForm.CompilerNotesEditor(), FEditorPopup);
    popUpOn(FForm.MsgListBox(), FMsgListPopup);
}

void TMainMenus::RebuildReopenMenu() {
    // The entry being clicked may be the one that goes: entries are freed
    // once the click is over.
    for (QAction* entry : FReopenMenu->actions()) {
        // Removing entries inside the loop is fine, as actions() returns a list of its own. The
        // entry leaves the menu at once, while deleteLater frees it when control is back in the
        // event loop.
        FReopenMenu->removeAction(entry);
        entry->deleteLater();
    }
    const auto& items = FForm.Design().ReopenList.Items();
    // Each entry captures its position, not its project, so the menu must be rebuilt whenever the
    // list changes; TMainForm does this from the list's OnChange. The first entry is named
    // "ReopenItem0" and passes 0 to ReopenProjectClick.
    for (std::size_t index = 0; index < items.size(); ++index) {
        QAction* entry = FReopenMenu->addAction(FromLatin1(items[index].Caption));
        entry->setObjectName(QStringLiteral("ReopenItem%1").arg(index));
        QObject::connect(entry, &QAction::triggered, &FForm, [this, index] {
            // Reopening runs inside the wrapper because an exception must not leave a slot and
            // pass through Qt's event loop.
            RunShowingErrors([&] { FForm.Design().ReopenProjectClick(static_cast<int>(index)); });
        });
    }
}

}  // namespace zelk
