#include "manager/qt/main_form.h"
#include "projectui/qt/data_controls.h"
#include "manager/qt/member_commands_form.h"
#include "manager/qt/net_commands_form.h"

#include "manager/main_actions.h"
#include "shared/qt/about_box.h"
#include "manager/qt/code_editor.h"
#include "manager/qt/find_dialog.h"
#include "manager/qt/main_images.h"
#include "manager/qt/options_dlg.h"
#include "manager/run_then_finish.h"
#include "manager/qt/xls_var_import.h"
#include "neteditor/qt/net_panel_widget.h"
#include "projectdb/qt/project_db_windows.h"
#include "projectdb/qt/qt_report.h"
#include "projectui/qt/access_tbl_frame.h"
#include "projectui/qt/member_frame.h"
#include "projectui/qt/project_text_frames.h"
#include "projectui/qt/variables_tbl_frame.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/global_settings.h"
#include "shared/exception.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/format.h"
#include "shared/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zelk {

namespace {

// The product word and the extensions of the file types the window
// registers; each type is named after both, so that every extension keeps
// its own registration.
constexpr char ProductWord[] = "ZELK";
constexpr std::array<const char*, 3> FileExtensions = {"prj", "mtx", "prap"};

enum TEditCommand : std::uint8_t { ecCopy, ecCut, ecDelete, ecPaste, ecSelectAll, ecUndo };

template <class TEdit>
void RunEditCommand(TEdit& edit, TEditCommand command) {
    switch (command) {
    case ecCopy: edit.copy(); break;
    case ecCut: edit.cut(); break;
    case ecPaste: edit.paste(); break;
    case ecSelectAll: edit.selectAll(); break;
    case ecUndo: edit.undo(); break;
    case ecDelete:
        if constexpr (std::is_same_v<TEdit, QLineEdit>) {
            edit.del();
        } else {
            QTextCursor cursor = edit.textCursor();
            if (!cursor.hasSelection())
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        break;
    }
}

// The standard edit command on the focused text control.
void RunOnFocusedEdit(TEditCommand command) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        RunEditCommand(*line, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        RunEditCommand(*plain, command);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        RunEditCommand(*rich, command);
}

// The selection of a text editor with its paragraph separators as line ends.
QString PlainSelection(const QPlainTextEdit& edit) {
    QString text = edit.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QWidget* NewPage(QTabWidget& pages, const char* name, const char* title, QWidget* content) {
    auto* page = new QWidget(&pages);
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content != nullptr)
        layout->addWidget(content);
    pages.addTab(page, QLatin1String(title));
    return page;
}

}  // namespace

// A panel of the status bar: its text as the events set it, drawn as the
// window decided (an image and the text shown for it).
class TStatusBarPanel final : public QLabel {
public:
    using QLabel::QLabel;

    void SetShown(const QIcon& image, const QString& text, int indent) {
        FImage = image;
        FShownText = text;
        FIndent = indent;
        update();
    }
    const QString& ShownText() const { return FShownText; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.fillRect(area, palette().window());
        if (!FImage.isNull())
            FImage.paint(&painter, QRect(area.left() + 2, area.top() + 2, 16, 16));
        painter.drawText(area.adjusted(FIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         FShownText);
    }

private:
    QIcon FImage;
    QString FShownText;
    int FIndent = 2;
};

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QLatin1String(MainFormCaption));
    resize(1000, 700);
    CreateComponents();
    FDesign = std::make_unique<TDesignManager>(FZelkTree->Tree(), FNetPanel->Panel());
    CreateVariablesTblFrame = [](QWidget* page, TDBZelkData& data) -> QWidget* {
        auto* variables = new TVariablesTblFrame(page);
        variables->SetDataModule(&data);
        variables->FormShow();
        return variables;
    };
    FDesign->SetView(this);
    InstallProjectDbWindows(FDesign->DBZelkData);
    FNetPanel->Panel().Loaded();
    CreateActions();
    CreateMenus();
    CreatePopupMenus();
    ConnectHandlers();
    FNetCommands = new TNetCommandsForm(*this);
    new TMemberCommandsForm(*this);
    FormCreate();
}

TMainForm::~TMainForm() {
    FormDestroy();
    // The frame works on the components.
    FreeAdministrationFrame();
    // The net commands are bound to the components.
    delete FNetCommands;
    FNetCommands = nullptr;
    // The components go before the windows that show them.
    FDesign.reset();
}

// --- Components ---------------------------------------------------------------

void TMainForm::CreateComponents() {
    auto* vertical = new QSplitter(Qt::Vertical, this);
    auto* horizontal = new QSplitter(Qt::Horizontal, vertical);
    // The tree's width is kept from one run to the next.
    horizontal->setObjectName(QStringLiteral("TreeSplitter"));
    FTreeSplitter = horizontal;
    FZelkTree = new TZelkTreeView(horizontal);
    FZelkTree->setObjectName(QStringLiteral("ZelkTree"));
    FPageControl = new QTabWidget(horizontal);
    FPageControl->setObjectName(QStringLiteral("ZELKPageControl"));

    FCompilatEditor = new TCodeEditor(true, 25);
    FCompilatEditor->setObjectName(QStringLiteral("CompilatEditor"));
    FCompilerNotesEditor = new TCodeEditor(false, CompilerNotesGutterWidth);
    FCompilerNotesEditor->setObjectName(QStringLiteral("CompilerNotesEditor"));
    for (TCodeEditor* editor : {FCompilatEditor, FCompilerNotesEditor}) {
        editor->viewport()->installEventFilter(this);
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont font = editor->font();
        font.setFamily(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        editor->setFont(font);
    }
    FNetPanel = new TNetPanelWidget;
    FNetPanel->setObjectName(QStringLiteral("NetPanel1"));

    NewPage(*FPageControl, "TbSheetCompilat", "Code", FCompilatEditor);
    NewPage(*FPageControl, "TbSheetCharts", "Charts", FNetPanel);
    NewPage(*FPageControl, "TbSheetCompilerNotes", "Compiler Notes", FCompilerNotesEditor);
    NewPage(*FPageControl, "TbSheetDBAdministration", "Database Administration", nullptr);

    FMsgListBox = new QListWidget(vertical);
    FMsgListBox->setObjectName(QStringLiteral("MsgListBox"));
    // One line per entry: the list need not measure each one.
    FMsgListBox->setUniformItemSizes(true);

    horizontal->addWidget(FZelkTree);
    horizontal->addWidget(FPageControl);
    horizontal->setStretchFactor(1, 1);
    horizontal->setSizes({250, 750});
    vertical->addWidget(horizontal);
    vertical->addWidget(FMsgListBox);
    vertical->setStretchFactor(0, 1);
    vertical->setSizes({550, 150});
    setCentralWidget(vertical);
    FFindDialog1 = new TFindDialog("FindDialog1", this);
    FFindDialog2 = new TFindDialog("FindDialog2", this);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    for (std::size_t panel = 0; panel < FStatusPanels.size(); ++panel) {
        auto* label = new TStatusBarPanel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFixedWidth(StatusPanelWidths[panel]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(label);
        FStatusPanels[panel] = label;
    }
}

void TMainForm::CreateActions() {
    auto* list = new QObject(this);
    list->setObjectName(QStringLiteral("ActionList1"));
    for (const TMainAction& entry : MainActions()) {
        auto* action = new QAction(QString::fromLatin1(entry.Caption), list);
        action->setObjectName(QLatin1String(entry.Name));
        action->setProperty("category", QString::fromLatin1(entry.Category));
        if (*entry.Hint != '\0') {
            action->setStatusTip(QString::fromLatin1(entry.Hint));
            action->setToolTip(QString::fromLatin1(entry.Hint));
        }
        if (*entry.ShortCut != '\0')
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.ShortCut)));
        action->setEnabled(!entry.Disabled);
        switch (entry.Scope) {
        case asWindow:
            addAction(action);
            break;
        case asTree:
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            FZelkTree->addAction(action);
            break;
        case asEditors:
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            FCompilatEditor->addAction(action);
            FCompilerNotesEditor->addAction(action);
            break;
        case asNetPanel:
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            FNetPanel->addAction(action);
            break;
        }
        FActions.emplace(entry.Name, action);
    }
    for (const char* view : {"actShowConfiguration", "actShowResources", "actShowMember",
                             "actShowVariable", "actShowAccessVariables"})
        Action(view)->setCheckable(true);
    // The insert items of the tree's pop-up.
    for (const auto& [name, context] :
         std::initializer_list<std::pair<const char*, int>>{{"actInsertConfiguration", 89},
                                                            {"actInsertResource", 96},
                                                            {"actInsertInstanceFB", 29},
                                                            {"actInsertInstanceProgram", 118},
                                                            {"actInsertTask", 97},
                                                            {"actInsertTypeForeignFB", 321},
                                                            {"actInsertTypePrapFB", 30},
                                                            {"actInsertTypeProgram", 93},
                                                            {"actInsertTypeSystemFB", 0},
                                                            {"actInsertStructure", 297}})
        Action(name)->setProperty(HelpContextProperty, context);
    const QList<QIcon> images = MainImageList();
    for (const TMainAction& entry : MainActions())
        if (entry.ImageIndex >= 0 && entry.ImageIndex < images.size())
            Action(entry.Name)->setIcon(images[entry.ImageIndex]);
}

QAction* TMainForm::Action(const std::string& name) const {
    const auto found = FActions.find(name);
    return found == FActions.end() ? nullptr : found->second;
}

QMenu* TMainForm::NewMenu(const char* name, const QString& title, QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction* TMainForm::NewItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

void TMainForm::AddActions(QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (*name == '\0')
            menu->addSeparator();
        else
            menu->addAction(Action(name));
    }
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // A menu entry with a caption of its own that runs an action.
    const auto runs = [this](QMenu* menu, const char* name, const char* caption,
                             const char* action) {
        QAction* item = NewItem(menu, name, QString::fromLatin1(caption));
        QAction* target = Action(action);
        item->setEnabled(target->isEnabled());
        connect(target, &QAction::changed, item, [item, target] {
            item->setEnabled(target->isEnabled());
        });
        connect(item, &QAction::triggered, target, [target] { target->trigger(); });
    };

    QMenu* file = NewMenu("mnuFile", QStringLiteral("&File"), bar);
    AddActions(file, {"actLoadProject"});
    NewItem(file, "mnuNewProject", QStringLiteral("&New..."));
    AddActions(file, {"actBackUp"});
    NewItem(file, "mnuCloseProject", QStringLiteral("&Close ..."));
    file->addSeparator();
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
    Action("HelpAction")->setProperty(HelpContextProperty, 57);

    for (QMenu* menu : {file, edit, project, view, run, help})
        bar->addMenu(menu);
}

void TMainForm::CreatePopupMenus() {
    // The "Help" entry of a pop-up shows the pop-up's help.
    const auto help = [this](QMenu* menu, const char* name, int context) {
        menu->setProperty(HelpContextProperty, context);
        menu->addSeparator();
        connect(NewItem(menu, name, QStringLiteral("Help")), &QAction::triggered, this,
                [context] { UserInteraction().ShowHelp(context); });
    };

    FTreePopup = NewMenu("PopupMenu1", QString(), this);
    AddActions(FTreePopup, {"GraphFileLoad1", "actPrapClose", "GraphFileDelete1", ""});
    FTreePopup->addMenu(findChild<QMenu*>(QStringLiteral("mnuInsert")));
    AddActions(FTreePopup, {"actDeleteMember", "actOpenMemberDlg", "", "actCompile", "actBuild",
                            "actSaveToFile", "actShowCompilat", "actBuildSooner", "actBuildLater",
                            ""});
    QMenu* online = NewMenu("mnuOnlinePresentation", QStringLiteral("Online Presentation"),
                            FTreePopup);
    online->menuAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    auto* choice = new QActionGroup(online);
    QAction* prevent = NewItem(online, "Prevent1", QStringLiteral("Prevention"));
    QAction* include = NewItem(online, "with1", QStringLiteral("Inclusion"));
    for (QAction* item : {prevent, include}) {
        item->setCheckable(true);
        choice->addAction(item);
    }
    // The checked item shows the choice; the online presentation is
    // included until the user prevents it.
    prevent->setChecked(FDesign->PreventOnlinePresentation);
    include->setChecked(!FDesign->PreventOnlinePresentation);
    connect(prevent, &QAction::triggered, this, [this] { FDesign->Prevent1Click(); });
    connect(include, &QAction::triggered, this, [this] { FDesign->with1Click(); });
    FTreePopup->addMenu(online);
    AddActions(FTreePopup, {"", "actTreeRefresh", "actDBReport", "actImportVarList",
                            "actFindMember", "actCollapseTree", "actExpandTree"});
    help(FTreePopup, "Help4", 61);

    FEditorPopup = NewMenu("popCompilerEditor", QString(), this);
    QMenu* copyNotes = NewMenu("CopyNotes1", QStringLiteral("Copy Notes"), FEditorPopup);
    copyNotes->menuAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    copyNotes->menuAction()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* selected = NewItem(copyNotes, "Selected1", QStringLiteral("Selected"));
    selected->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* all = NewItem(copyNotes, "All1", QStringLiteral("All"));
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    for (QAction* item : {selected, all}) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        FCompilatEditor->addAction(item);
        FCompilerNotesEditor->addAction(item);
    }
    connect(selected, &QAction::triggered, this, [this] { Selected1Click(); });
    connect(all, &QAction::triggered, this, [this] { All1Click(); });
    FEditorPopup->addMenu(copyNotes);
    AddActions(FEditorPopup, {"", "actSearch", "actSearchAgain", "actDeleteCompilerNotes"});

    FMsgListPopup = NewMenu("popMsgListBox", QString(), this);
    AddActions(FMsgListPopup, {"actClearMsgListBox", "ContentHelpAction"});

    QMenu* edges = NewMenu("PopupKante", QString(), this);
    AddActions(edges, {"GraphNodeInsert1", "GraphNodeDelete1", "GraphKillAllNodes1",
                       "GraphEdgeDelete1", "GraphEdgeKindChange1"});
    help(edges, "Help1", 164);

    QMenu* objects = NewMenu("PopupObject", QString(), this);
    AddActions(objects, {"GraphObjectDelete1", "GraphConnectorConnect1",
                         "GraphConnectorDisconnect1"});
    NewItem(objects, "popDataAccess", QStringLiteral("Data Access"));
    AddActions(objects, {"GraphRouteInformation1"});
    NewItem(objects, "popObjectAdjective", QStringLiteral("Set Launch Operation"));
    help(objects, "Help3", 65);

    QMenu* background = NewMenu("PopupHaupt", QString(), this);
    AddActions(background, {"GraphSave1", "GraphCheck1", "GraphMemoryLoad1", "GraphEditor1",
                            "GraphPrint1", "GraphCopy2Clip1"});
    QMenu* zoom = NewMenu("mnuZoom", QStringLiteral("Zoom"), background);
    AddActions(zoom, {"Graph25Zoom1", "Graph50Zoom1", "Graph75Zoom1", "Graph100Zoom1",
                      "Graph150Zoom1", "Graph200Zoom1"});
    background->addMenu(zoom);
    AddActions(background, {"GraphInfo1", "actClearGraphicPanel"});
    help(background, "Help5", 54);

    const auto popUpOn = [](QWidget* widget, QMenu* menu) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                         [widget, menu](const QPoint& position) {
                             const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
                             QWidget* origin = area != nullptr ? area->viewport() : widget;
                             menu->popup(origin->mapToGlobal(position));
                         });
    };
    popUpOn(FZelkTree, FTreePopup);
    popUpOn(FCompilatEditor, FEditorPopup);
    popUpOn(FCompilerNotesEditor, FEditorPopup);
    popUpOn(FMsgListBox, FMsgListPopup);
}

void TMainForm::ConnectHandlers() {
    const auto on = [this](const char* name, std::function<void()> handler) {
        connect(Action(name), &QAction::triggered, this, [handler = std::move(handler)] { RunShowingErrors(handler); });
    };
    on("ExitAction", [this] { FDesign->ExitExecute(); });
    on("HelpAction", [this] { FDesign->HelpExecute(); });
    on("AboutAction", [this] { HelpAboutItemClick(); });
    on("ContentHelpAction", [this] { FDesign->ContentHelpActionExecute(SelectedMessage()); });
    on("actClearMsgListBox", [this] { FMsgListBox->clear(); });
    on("EditCopy1", [] { RunOnFocusedEdit(ecCopy); });
    on("EditCut1", [] { RunOnFocusedEdit(ecCut); });
    on("EditDelete1", [] { RunOnFocusedEdit(ecDelete); });
    on("EditPaste1", [] { RunOnFocusedEdit(ecPaste); });
    on("EditSelectAll1", [] { RunOnFocusedEdit(ecSelectAll); });
    on("EditUndo1", [] { RunOnFocusedEdit(ecUndo); });

    const auto clicked = [this] { FDesign->MsgListBoxClick(SelectedMessage()); };
    connect(FMsgListBox, &QListWidget::itemClicked, this, clicked);
    connect(FMsgListBox, &QListWidget::itemActivated, this, clicked);

    on("ShowEATroubleAction", [this] { FDesign->ShowEATroubleActionExecute(); });
    on("actImportVarList", [this] { FDesign->actImportVarListExecute(ExecuteXLSVarImport); });
    ConnectProjectCommands();
    ConnectCodeViewCommands();
    ShowAboutBox = [](QWidget* owner) {
        TAboutBox box(owner);
        box.exec();
    };

    FDesign->ReopenList.OnChange = [this] { RebuildReopenMenu(); };
    FZelkTree->Tree().OnActivateZelkAction = [this](void*) { UpdateActionStates(); };
    // ZelkTreeChange: also when the selection goes with a rebuild.
    connect(FZelkTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateActionStates(); });
    connect(&FZelkTree->Model(), &QAbstractItemModel::modelReset, this,
            [this] { UpdateActionStates(); });
    BindComponentEvents();
}

void TMainForm::BindComponentEvents() {
    TDesignManager& design = *FDesign;
    design.DBZelkData.OnMessages = [&design](TProjectMsgFlags kind, const std::string& text,
                                             void* sender) {
        design.DBZelkDataMessages(kind, text, sender);
    };
    design.DBZelkData.OnTerminateDataBaseThread = [&design](void* sender) {
        design.DBZelkDataTerminateDataBaseThread(sender);
    };
    design.DBZelkData.OnChangeActualProject = [&design](void* sender) {
        design.DBZelkDataChangeActualProject(sender);
    };
    design.DBZelkData.OnReadDataBasis = [&design](bool& ok) {
        design.DBZelkDataReadDataBasis(ok);
    };
    design.DBCompiler1.OnCompilerMessages = [&design](TProjectMsgFlags kind,
                                                      const std::string& text, void* sender) {
        design.DBCompiler1CompilerMessages(kind, text, sender);
    };
    FZelkTree->Tree().OnStatusInformation = [&design](TProjectMsgFlags kind,
                                                      const std::string& text) {
        design.ZelkTreeStatusInformation(kind, text);
    };
}

// --- Window events --------------------------------------------------------------

void TMainForm::FormCreate() {
    // 1. The file types.
    try {
        for (const char* extension : FileExtensions)
            SaveRegistryInformation(std::string(ProductWord) + "_" + extension,
                                    std::string(".") + extension);
    } catch (const ERegistryException& e) {
        FDesign->AddMessage(flError, std::string("[Error] ") + e.what());
    }
    // 2, 3, 10 (the tree's images), 12 and 13.
    FDesign->FormCreate(std::make_unique<TQtReport>(this));
    // 4. Hints go through event(). 5. Help contexts.
    SetHelpContexts();
    // 6.
    Action("ShowDataBaseAction")->setEnabled(false);
    Action("ShowEATroubleAction")->setEnabled(false);
    // 7.
    LoadScreenCursors();
    // 8.
    LoadFormPosition(this, FormPositionKey);
    // 9.
    ShowPage(pgCompilerNotes);
    // 10.
    FZelkTree->Model().SetImages(MainImageList());
    FZelkTree->Model().SetStateImages(StateImageList());
    FZelkTree->setProperty(HelpContextProperty, hcProjectTree);
    // 11.
    FreeAdministrationFrame();
    UpdateActionStates();
    Action("GraphUpDateNet1")->setEnabled(false);
    // 13.
    findChild<QAction*>(QStringLiteral("with1"))->setChecked(true);
    RebuildReopenMenu();
    ZELKPageControlChange();
    RepaintStatusBar();
}

void TMainForm::SetHelpContexts() {
    setProperty(HelpContextProperty, hcMainForm);
    for (const auto& [name, context] : std::initializer_list<std::pair<const char*, int>>{
             {"PopupKante", 164}, {"PopupObject", 65}, {"PopupHaupt", 54}, {"PopupMenu1", 61}})
        findChild<QMenu*>(QLatin1String(name))->setProperty(HelpContextProperty, context);
    FMsgListBox->setProperty(HelpContextProperty, 161);
    FCompilatEditor->setProperty(HelpContextProperty, 98);
    FNetPanel->setProperty(HelpContextProperty, 87);
    FCompilerNotesEditor->setProperty(HelpContextProperty, 104);
}

void TMainForm::LoadScreenCursors() {
    for (std::size_t i = 0; i < ScreenCursorNames.size(); ++i)
        FScreenCursors[static_cast<int>(i) + 1] = LoadCursorResource(ScreenCursorNames[i]);
}

QCursor TMainForm::ScreenCursor(int number) const {
    const auto found = FScreenCursors.find(number);
    return found != FScreenCursors.end() ? found->second : QCursor(Qt::ArrowCursor);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        // The tree's width once the window has its size.
        if (QLayout* main = layout())
            main->activate();
        LoadSplitterSizes(FTreeSplitter, FormPositionKey);
        FDesign->FormShow(FileNameFromQt(QCoreApplication::applicationDirPath()));
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    RunShowingErrors([&] { mayClose = FDesign->FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    SaveFormPositionOnClose(this, FormPositionKey);
    SaveSplitterSizes(FTreeSplitter, FormPositionKey);
    FDesign->FormClose();
    FMsgListBox->clear();
}

void TMainForm::FormDestroy() { FDesign->FormDestroy(); }

bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        ShowApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::ShowApplicationHint(const QString& hint) { FStatusPanels[1]->setText(hint); }

void TMainForm::ShowMissingHelp(std::int32_t context) {
    const std::string text = Format("No help installed (help context %d)", static_cast<int>(context));
    ShowApplicationHint(FromLatin1(text));
    if (QApplication::activeModalWidget() != nullptr)
        MessageDlg(text, mtInformation, mbOKOnly());
}

void TMainForm::HelpAboutItemClick() {
    if (ShowAboutBox)
        ShowAboutBox(this);
}

void TMainForm::UpdateActionStates() {
    TZelkProjectTree& tree = FZelkTree->Tree();
    for (std::string_view name : SelectionActions())
        Action(std::string(name))->setEnabled(false);
    for (std::string_view name : EnabledActions(tree.GetSelectedType()))
        Action(std::string(name))->setEnabled(true);
    if (const TTreeNode* selected = tree.Selected())
        Action("actPrapClose")
            ->setEnabled(selected->StateIndex() == TZelkProjectTree::NetLoadedStateIndex);
    if (FDesign->NetInterface1.DataFieldGraph() != nullptr)
        Action("GraphFileDelete1")->setEnabled(true);
}

// --- Reopen ---------------------------------------------------------------------

void TMainForm::RebuildReopenMenu() {
    // The entry being clicked may be the one that goes: entries are freed
    // once the click is over.
    for (QAction* entry : FReopenMenu->actions()) {
        FReopenMenu->removeAction(entry);
        entry->deleteLater();
    }
    const auto& items = FDesign->ReopenList.Items();
    for (std::size_t index = 0; index < items.size(); ++index) {
        QAction* entry = FReopenMenu->addAction(FromLatin1(items[index].Caption));
        entry->setObjectName(QStringLiteral("ReopenItem%1").arg(index));
        connect(entry, &QAction::triggered, this, [this, index] {
            RunShowingErrors([&] { FDesign->ReopenProjectClick(static_cast<int>(index)); });
        });
    }
}

// --- The view -------------------------------------------------------------------

void TMainForm::ShowPage(TMainPage page) { FPageControl->setCurrentIndex(page); }

void TMainForm::AppendCompilerNotes(const std::string& text) {
    FCompilerNotesEditor->appendPlainText(FromLatin1(text));
}

void TMainForm::AddMsgListEntry(const std::string& text, TMsgInfo info) {
    const QString shown = FromLatin1(text);
    // A message the list holds already is not shown twice: it moves to the
    // end, where the newest stand.
    for (int row = 0; row < FMsgListBox->count(); ++row) {
        QListWidgetItem* held = FMsgListBox->item(row);
        if (held->text() == shown && MsgInfoOf(*held) == info) {
            FMsgListBox->addItem(FMsgListBox->takeItem(row));
            return;
        }
    }
    auto* item = new QListWidgetItem(shown);
    item->setData(MsgKindRole, static_cast<int>(info.Kind));
    item->setData(MsgCodeRole, info.Code);
    item->setData(MsgNetFindingRole, info.NetFinding);
    FMsgListBox->addItem(item);
    while (FMsgListBox->count() > MaxMessageCount)
        delete FMsgListBox->takeItem(0);
}

void TMainForm::SelectLastMsgListEntry() {
    QListWidgetItem* last = FMsgListBox->item(FMsgListBox->count() - 1);
    if (last == nullptr)
        return;
    FMsgListBox->setCurrentItem(last);
    FMsgListBox->scrollToItem(last);
}

std::optional<TMsgInfo> TMainForm::SelectedMessage() const {
    const QListWidgetItem* item = FMsgListBox->currentItem();
    if (item == nullptr || !item->isSelected())
        return std::nullopt;
    return MsgInfoOf(*item);
}

TMsgInfo TMainForm::MsgInfoOf(const QListWidgetItem& item) {
    return TMsgInfo{static_cast<TProjectMsgFlags>(item.data(MsgKindRole).toInt()),
                    item.data(MsgCodeRole).toInt(), item.data(MsgNetFindingRole).toBool()};
}

void TMainForm::RemoveNetFindings() {
    for (int row = FMsgListBox->count() - 1; row >= 0; --row)
        if (FMsgListBox->item(row)->data(MsgNetFindingRole).toBool())
            delete FMsgListBox->takeItem(row);
}

void TMainForm::SetStatusText(int panel, const std::string& text) {
    if (panel >= 0 && panel < static_cast<int>(FStatusPanels.size()))
        FStatusPanels[static_cast<std::size_t>(panel)]->setText(FromLatin1(text));
    RepaintStatusBar();
}

QString TMainForm::StatusText(int panel) const {
    return panel >= 0 && panel < static_cast<int>(FStatusPanels.size())
               ? FStatusPanels[static_cast<std::size_t>(panel)]->text()
               : QString();
}

QString TMainForm::StatusShownText(int panel) const {
    return panel >= 0 && panel < static_cast<int>(FStatusPanels.size())
               ? FStatusPanels[static_cast<std::size_t>(panel)]->ShownText()
               : QString();
}

void TMainForm::RepaintStatusBar() {
    // From what the events left: painting never asks the database.
    const QList<QIcon> images = MainImageList();
    const TDBLockMode lockMode = FDesign ? FDesign->DBZelkData.GetLockMode() : lmUnlocked;
    const bool connected = FDesign && FDesign->ProjectConnected;
    for (std::size_t panel = 0; panel < FStatusPanels.size(); ++panel) {
        const int number = static_cast<int>(panel);
        const std::int32_t image = StatusPanelImage(number, connected, lockMode);
        const QIcon icon = image >= 0 && image < images.size() ? images[image] : QIcon();
        const QString text = number == 4 ? QString()
                                         : FromLatin1(StatusPanelText(
                                               number, ToLatin1(FStatusPanels[panel]->text())));
        FStatusPanels[panel]->SetShown(icon, text, number == 0 ? StatusTextIndent : 2);
    }
}

void TMainForm::SetCode(const TStringList& lines) {
    QStringList text;
    for (int index = 0; index < lines.Count(); ++index)
        text << FromLatin1(lines[index]);
    FCompilatEditor->setPlainText(text.join(QLatin1Char('\n')));
}

void TMainForm::SetCodeHighlighting(bool cpp) { FCppHighlighting = cpp; }

void TMainForm::ClearCodeViews() {
    FCompilatEditor->clear();
    FCompilerNotesEditor->clear();
}

void TMainForm::CloseForm() { close(); }

// --- Project commands -------------------------------------------------------------

void TMainForm::ConnectProjectCommands() {
    const auto on = [this](QAction* action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { RunShowingErrors(handler); });
    };
    TDesignManager& design = *FDesign;
    on(Action("actLoadProject"), [this] { actLoadProjectExecute(); });
    on(findChild<QAction*>(QStringLiteral("mnuNewProject")), [this] { mnuNewProjectClick(); });
    on(Action("actNewProject"), [&design] { design.DBZelkData.NewProjectExecute({}); });
    on(Action("actBackUp"), [this] { actBackUpExecute(); });
    on(findChild<QAction*>(QStringLiteral("mnuCloseProject")),
       [&design] { design.mnuCloseProjectClick(); });
    on(Action("actImportDataBase"), [this, &design] { design.actImportDataBaseExecute(this); });
    on(Action("actExportDataBase"), [this, &design] { design.actExportDataBaseExecute(this); });
    for (int view = 0; view < AdministrationViewCount; ++view)
        on(Action(AdministrationViewAction(static_cast<TAdministrationView>(view))),
           [this, view] { ShowAdministrationView(static_cast<TAdministrationView>(view)); });
    on(Action("actShowProjectDescription"), [this] { actShowProjectDescriptionExecute(); });
    on(Action("actTreeRefresh"), [this] { FZelkTree->Tree().BuildTree(); });
    on(Action("actDBReport"), [&design] { design.actDBReportExecute(); });
    on(Action("ShowDataBaseAction"), [&design] { design.ShowDataBaseActionExecute(); });
    on(Action("actOptions"), [this] { actOptionsExecute(); });
    on(Action("actCompile"), [&design] { design.actCompileExecute(); });
    on(Action("actBuild"), [&design] { design.actBuildExecute(); });
    on(Action("actShowCompilat"), [this, &design] {
        design.actShowCompilatExecute(Action("actShowCompilat")->isEnabled());
    });
    on(Action("actBuildSooner"), [&design] { design.actBuildSoonerExecute(); });
    on(Action("actBuildLater"), [&design] { design.actBuildLaterExecute(); });
    on(Action("actSaveToFile"), [&design] { design.actSaveToFileExecute(); });
    design.ReadVersionFacts = [this] {
        const TAboutBox about(this);
        return TVersionFacts{about.VersionText, about.FileDateText};
    };
}

void TMainForm::actOptionsExecute() {
    const TMemberShip* node = FZelkTree->Tree().GetSelectedMemberShips();
    if (node == nullptr || node->ResourceKey < 0)
        return;
    TDesignManager& design = *FDesign;
    // The main window stays where it is and shows while the dialog is open.
    RunThenFinish(
        [&] {
            TOptionsDlg dialog(this, &design.DBZelkData, node->ConfigurationKey,
                               node->ResourceKey, design.ReadVersionFacts);
            design.DBZelkData.SetLockMode(lmUser);
            if (dialog.exec() == QDialog::Accepted) {
                design.ShowHints = dialog.Editor().HintsResult;
                design.ShowWarnings = dialog.Editor().WarningsResult;
                design.CaseSensitive = dialog.Editor().CaseResult;
            }
        },
        [&] { design.DBZelkData.SetLockMode(lmUnlocked); });
}

void TMainForm::actLoadProjectExecute() {
    TDBZelkData& data = FDesign->DBZelkData;
    Globals().InfoAbout_M = true;
    data.LoadProjectExecute(this);
    if (!data.AliasName.empty() && FDesign->ReopenList.FindReopenItem(data.AliasName) < 0)
        FDesign->ReopenList.AddReopenItem(data.AliasName);
    Action("GraphUpDateNet1")->setEnabled(false);
}

void TMainForm::mnuNewProjectClick() {
    FDesign->DBZelkData.NewProjectExecute({});
    Action("GraphUpDateNet1")->setEnabled(false);
}

void TMainForm::actBackUpExecute() {
    // The wizard knows the back-up by the action's caption.
    FDesign->DBZelkData.NewProjectExecute(ToLatin1(Action("actBackUp")->text()));
}

void TMainForm::UncheckViewMenu() {
    for (int view = 0; view < AdministrationViewCount; ++view)
        Action(AdministrationViewAction(static_cast<TAdministrationView>(view)))
            ->setChecked(false);
}

void TMainForm::FreeAdministrationFrame() {
    if (FAccessFrameHooked && FDesign)
        FDesign->DBZelkData.OnScrollAccessTable = nullptr;
    FAccessFrameHooked = false;
    delete FAdministrationFrame;
    FAdministrationFrame = nullptr;
}

void TMainForm::ShowAdministrationView(TAdministrationView view) {
    QAction* item = Action(AdministrationViewAction(view));
    TDBZelkData& data = FDesign->DBZelkData;
    if (!data.CheckIn()) {
        item->setChecked(false);
        FDesign->AddMessage(flInfo, PleaseCheckIn);
        return;
    }
    UncheckViewMenu();
    ShowPage(pgDBAdministration);
    FreeAdministrationFrame();
    if (view == avConfiguration && !data.Q_CONFIGURATION().Active())
        data.GetConfigurationSelectAllSQL();
    FAdministrationFrame = ShowAdministrationFrame(view);
    data.SetLockMode(lmUser);
    item->setChecked(true);
    if (view == avAccessVariables) {
        auto* frame = static_cast<TAccessTblFrame*>(FAdministrationFrame);
        data.OnScrollAccessTable = [frame](void* sender) { frame->DoOnScrollAccessTable(sender); };
        FAccessFrameHooked = true;
        frame->SingleResultButton().hide();
        frame->HelpContexts[ToLatin1(frame->objectName())] = hcAllVariables;
        frame->ShowVariables();
    }
}

QWidget* TMainForm::ShowAdministrationFrame(TAdministrationView view) {
    TDBZelkData& data = FDesign->DBZelkData;
    QWidget* page = FPageControl->widget(pgDBAdministration);
    QWidget* frame = nullptr;
    switch (view) {
    case avConfiguration: {
        auto* configurations = new TConfigurationTblFrame(&data, page);
        configurations->FormShow();
        frame = configurations;
        break;
    }
    case avResources: {
        auto* resources = new TResourceTblFrame(&data, page);
        resources->FormShow();
        frame = resources;
        break;
    }
    case avMembers: {
        auto* members = new TMemberFrame(
            &data,
            [this](TProjectMsgFlags kind, const std::string& text) {
                FDesign->AddMessage(kind, text);
            },
            page);
        members->FormShow();
        frame = members;
        break;
    }
    case avVariables:
        if (CreateVariablesTblFrame) {
            frame = CreateVariablesTblFrame(page, data);
        } else {
            auto* missing = new QLabel(
                QStringLiteral("The variables table is not available in this version."), page);
            missing->setObjectName(QStringLiteral("VariablesTblFrame"));
            missing->setAlignment(Qt::AlignCenter);
            frame = missing;
        }
        break;
    case avAccessVariables: {
        auto* access = new TAccessTblFrame(page);
        access->SetDataModule(&data);
        QWidget* usage = access->findChild<QWidget*>(QStringLiteral("frmcbStorageType"));
        if (usage != nullptr) {
            QPalette grey = usage->palette();
            grey.setColor(QPalette::Base, palette().color(QPalette::Inactive, QPalette::Window));
            usage->setPalette(grey);
            usage->setEnabled(false);
        }
        access->SingleResultButton().setEnabled(false);
        access->FormShow(access);
        frame = access;
        break;
    }
    }
    page->layout()->addWidget(frame);
    frame->show();
    return frame;
}

void TMainForm::actShowProjectDescriptionExecute() {
    const TMemberShip* node = FZelkTree->Tree().GetSelectedMemberShips();
    if (node == nullptr || node->ConfigurationKey <= 0)
        return;
    FDesign->DBZelkData.GetConfigurationSelectSQL(node->ConfigurationKey);
    ShowAdministrationView(avConfiguration);
}

// --- Code views and search -----------------------------------------------------------

void TMainForm::ConnectCodeViewCommands() {
    connect(FPageControl, &QTabWidget::currentChanged, this, [this] { ZELKPageControlChange(); });
    connect(Action("actSearch"), &QAction::triggered, this, [this] { actSearchExecute(); });
    connect(Action("actSearchAgain"), &QAction::triggered, this,
            [this] { actSearchAgainExecute(); });
    FFindDialog1->OnFind = [this] { actSearchAgainExecute(); };
    FFindDialog2->OnFind = [this] { FindDialog2Find(); };
    connect(Action("actDeleteCompilerNotes"), &QAction::triggered, this,
            [this] { FCompilerNotesEditor->clear(); });
    connect(Action("actCollapseTree"), &QAction::triggered, this,
            [this] { FZelkTree->collapseAll(); });
    connect(Action("actExpandTree"), &QAction::triggered, this,
            [this] { FZelkTree->expandAll(); });
    connect(Action("actFindMember"), &QAction::triggered, this, [this] {
        FFindDialog2->show();
        FFindDialog2->raise();
    });
}

void TMainForm::ZELKPageControlChange() {
    FActiveEditor = nullptr;
    if (FDesign)
        FDesign->DBZelkData.SetLockMode(lmUnlocked);
    switch (FPageControl->currentIndex()) {
    case pgCode:
        FActiveEditor = FCompilatEditor;
        Action("actDeleteCompilerNotes")->setEnabled(false);
        break;
    case pgCompilerNotes:
        FActiveEditor = FCompilerNotesEditor;
        Action("actDeleteCompilerNotes")->setEnabled(true);
        break;
    default:
        break;
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == FCompilatEditor->viewport()) {
            FActiveEditor = FCompilatEditor;
            FCompilatEditor->setProperty(HelpContextProperty, 98);
        } else if (watched == FCompilerNotesEditor->viewport()) {
            FActiveEditor = FCompilerNotesEditor;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::mouseDoubleClickEvent(QMouseEvent* event) {
    UserInteraction().ShowHelp(hcMainForm);
    event->accept();
}

void TMainForm::actSearchExecute() {
    if (FActiveEditor == nullptr)
        return;
    QTextCursor cursor = FActiveEditor->textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    FFindDialog1->SetFindText(ToLatin1(cursor.selectedText()));
    FFindDialog1->show();
    FFindDialog1->raise();
}

void TMainForm::actSearchAgainExecute() {
    if (FActiveEditor == nullptr)
        return;
    const std::string text = ToLatin1(FActiveEditor->toPlainText());
    const std::string find = FFindDialog1->FindText();
    const QTextCursor cursor = FActiveEditor->textCursor();
    const auto start = static_cast<std::size_t>(cursor.selectionStart());
    const auto length = static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
    const bool matchCase = FFindDialog1->MatchCase();
    const auto found = FindInText(text, find, EditorSearchStart(text, find, start, length, matchCase),
                                  matchCase);
    if (!found)
        return;
    QTextCursor hit(FActiveEditor->document());
    hit.setPosition(static_cast<int>(*found));
    hit.setPosition(static_cast<int>(*found + find.size()), QTextCursor::KeepAnchor);
    FActiveEditor->setTextCursor(hit);
}

void TMainForm::FindDialog2Find() {
    TZelkProjectTree& tree = FZelkTree->Tree();
    if (tree.Items().Count() == 0)
        return;
    FZelkTree->expandAll();
    FZelkTree->setFocus();
    if (tree.Selected() == nullptr)
        tree.SetSelected(tree.Items().Item(0));
    const std::unique_ptr<TStringList> texts = tree.GetNodesTextAsList();
    std::vector<std::string> lines;
    for (int index = 0; index < texts->Count(); ++index)
        lines.push_back(texts->Strings(index));
    const int found = FindNodeText(lines, tree.Selected()->AbsoluteIndex(),
                                   FFindDialog2->FindText(), FFindDialog2->Down(),
                                   FFindDialog2->MatchCase());
    if (found >= 0)
        tree.SetSelected(tree.Items().Item(found));
}

// --- Copy Notes -----------------------------------------------------------------

void TMainForm::Selected1Click() {
    QApplication::clipboard()->setText(PlainSelection(*FCompilatEditor));
}

void TMainForm::All1Click() { QApplication::clipboard()->setText(FCompilatEditor->toPlainText()); }

}  // namespace zelk
