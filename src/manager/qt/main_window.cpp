/*
 * Builds the main window around a TDesignManager and carries traffic both ways between the two. A
 * triggered action runs a lambda that calls the manager or a method here, and results come back
 * through the IMainFormView methods, which write to the editors, the message list and the status
 * panels. Order matters: the widgets come first, then the manager that is given the tree and the
 * net panel, then the actions, and the handlers can be connected only after that, because they
 * look the actions up by name. The search commands share FActiveEditor, which a page change or a
 * mouse press in an editor sets. Text crosses this border as Latin-1 std::string on the manager's
 * side and QString on Qt's.
 */
#include "manager/qt/main_window.h"

#include "manager/main_actions.h"
#include "manager/qt/find_dialog.h"
#include "manager/qt/main_images.h"
#include "manager/qt/xls_var_import.h"
#include "neteditor/qt/net_panel_widget.h"
#include "projectdb/qt/project_db_windows.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/about_box.h"
#include "shared/qt/file_names.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"

#include <QAction>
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
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zelk {

namespace {

enum TEditCommand : std::uint8_t { ecCopy, ecCut, ecDelete, ecPaste, ecSelectAll, ecUndo };

// A template, because QLineEdit, QPlainTextEdit and QTextEdit have these methods in common but no
// base class that declares them.
template <class TEdit>
void RunEditCommand(TEdit& edit, TEditCommand command) {
    switch (command) {
    case ecCopy: edit.copy(); break;
    case ecCut: edit.cut(); break;
    case ecPaste: edit.paste(); break;
    case ecSelectAll: edit.selectAll(); break;
    case ecUndo: edit.undo(); break;
    case ecDelete:
        // QLineEdit has del() but no textCursor(), the other two the reverse; if constexpr drops
        // the branch that would not compile for the class at hand.
        if constexpr (std::is_same_v<TEdit, QLineEdit>) {
            edit.del();
        } else {
            // The cursor is a copy, but edits made through it change the document itself, so it
            // need not be set back.
            QTextCursor cursor = edit.textCursor();
            // With nothing selected the next character goes, as with the Delete key: in "abc" with
            // the caret after "a", "b" is removed. At the end of the text the move fails, the
            // selection stays empty and nothing is removed.
            if (!cursor.hasSelection())
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        break;
    }
}

// The standard edit command on the focused text control.
void RunOnFocusedEdit(TEditCommand command) {
    // Without a focused widget this is nullptr; each qobject_cast then gives nullptr too and the
    // command does nothing. A TCodeEditor is caught by the QPlainTextEdit branch.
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
    // selectedText() joins the lines with U+2029 instead of a newline, which other programs would
    // not take for a line break.
    QString text = edit.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// The layout makes the page the parent of the content, so the content may be created without one.
// A null content leaves an empty page whose layout can be filled later.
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

// The message an entry of the message list keeps.
TMsgInfo MsgInfoOf(const QListWidgetItem& item) {
    // Reads back the three roles that AddMsgListEntry writes; a new field of TMsgInfo needs a role
    // in both places, or it is lost between them.
    return TMsgInfo{static_cast<TProjectMsgFlags>(item.data(MsgKindRole).toInt()),
                    item.data(MsgCodeRole).toInt(), item.data(MsgNetFindingRole).toBool()};
}

}  // namespace

// A panel of the status bar: its text as the events set it, drawn as the
// window decided (an image and the text shown for it).
class TStatusBarPanel final : public QLabel {
public:
    using QLabel::QLabel;

    // The label's own text() is left alone: it stays the text the events set, from which
    // RepaintStatusBar works out the shown text anew each time.
    void SetShown(const QIcon& image, const QString& text, int indent) {
        FImage = image;
        FShownText = text;
        FIndent = indent;
        update();
    }
    const QString& ShownText() const { return FShownText; }

protected:
    // QLabel's painting is not called, so a setText alone does not decide what is drawn; only the
    // values from the last SetShown do.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.fillRect(area, palette().window());
        // The image takes the pixels 2 to 17 from the left edge, so a text that is to stand beside
        // it needs an indent above 17.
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

TMainWindow::TMainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QLatin1String(MainFormCaption));
    resize(1000, 700);
    CreateComponents();
    // The manager is handed the tree and the net panel, so CreateComponents must have made both.
    // Until this assignment is done FDesign is empty, which RepaintStatusBar and
    // ZELKPageControlChange allow for.
    FDesign = std::make_unique<TDesignManager>(FZelkTree->Tree(), FNetPanel->Panel());
    FDesign->SetView(this);
    InstallProjectDbWindows(FDesign->DBZelkData);
    FNetPanel->Panel().Loaded();
    // Last, because the actions are added to the tree, the editors and the net panel by their
    // scope. They are not connected yet; that is left to ConnectHandlers.
    CreateActions();
}

// The components go before the windows that show them.
TMainWindow::~TMainWindow() { FDesign.reset(); }

// --- Components ---------------------------------------------------------------

void TMainWindow::CreateComponents() {
    // The outer splitter stacks the upper area over the message list; the inner one sets the tree
    // beside the pages.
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
        // Mouse presses in a text editor arrive at its viewport, not at the editor, so eventFilter
        // has to watch the viewport.
        editor->viewport()->installEventFilter(this);
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont font = editor->font();
        font.setFamily(QStringLiteral("Monospace"));
        // The style hint lets Qt choose another typewriter font where no family of that name is
        // installed.
        font.setStyleHint(QFont::TypeWriter);
        editor->setFont(font);
    }
    FNetPanel = new TNetPanelWidget;
    FNetPanel->setObjectName(QStringLiteral("NetPanel1"));

    // The order of these calls gives the tab indexes. ShowPage uses a TMainPage value as an index
    // and ZELKPageControlChange compares the index with pgCode and pgCompilerNotes, so the order
    // here and the enum must change together.
    NewPage(*FPageControl, "TbSheetCompilat", "Code", FCompilatEditor);
    NewPage(*FPageControl, "TbSheetCharts", "Charts", FNetPanel);
    NewPage(*FPageControl, "TbSheetCompilerNotes", "Compiler Notes", FCompilerNotesEditor);
    NewPage(*FPageControl, "TbSheetDBAdministration", "Database Administration", nullptr);

    FMsgListBox = new QListWidget(vertical);
    FMsgListBox->setObjectName(QStringLiteral("MsgListBox"));
    // One line per entry: the list need not measure each one.
    FMsgListBox->setUniformItemSizes(true);

    // The widgets have their splitter as parent already; adding them in this order fixes the
    // indexes that the stretch factors and sizes below refer to.
    horizontal->addWidget(FZelkTree);
    horizontal->addWidget(FPageControl);
    // Index 1, the pages, takes the extra width when the window grows, while the tree keeps its
    // own.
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
    // The number of panels follows from StatusPanelWidths through the size of the array. The index
    // is the panel number that SetStatusText and StatusText take.
    for (std::size_t panel = 0; panel < FStatusPanels.size(); ++panel) {
        auto* label = new TStatusBarPanel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFixedWidth(StatusPanelWidths[panel]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(label);
        FStatusPanels[panel] = label;
    }
}

void TMainWindow::CreateActions() {
    // A plain QObject serves as the action list: it owns the actions, so they go with the window.
    auto* list = new QObject(this);
    list->setObjectName(QStringLiteral("ActionList1"));
    for (const TMainAction& entry : MainActions()) {
        auto* action = new QAction(QString::fromLatin1(entry.Caption), list);
        action->setObjectName(QLatin1String(entry.Name));
        action->setProperty("category", QString::fromLatin1(entry.Category));
        // The first character is read without a null check, so a table entry without a hint or
        // shortcut must hold an empty string, not a null pointer.
        if (*entry.Hint != '\0') {
            action->setStatusTip(QString::fromLatin1(entry.Hint));
            action->setToolTip(QString::fromLatin1(entry.Hint));
        }
        if (*entry.ShortCut != '\0')
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.ShortCut)));
        action->setEnabled(!entry.Disabled);
        switch (entry.Scope) {
        // These actions keep Qt's default context, so their shortcuts work wherever the focus is
        // in the window.
        case asWindow:
            addAction(action);
            break;
        case asTree:
            // With this context a shortcut works only while the widget or a child of it has the
            // focus. The tree, the editors and the net panel can therefore use the same key for
            // different actions without Qt finding it ambiguous.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            FZelkTree->addAction(action);
            break;
        case asEditors:
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // One action serves both editors, so enabling or disabling it holds for both at once.
            FCompilatEditor->addAction(action);
            FCompilerNotesEditor->addAction(action);
            break;
        case asNetPanel:
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            FNetPanel->addAction(action);
            break;
        }
        // emplace keeps the first entry of a name. A second action with the same name would exist
        // but never be found by Action(), so the names in the table must be unique.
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
    // An image index below 0 or past the end of the list leaves the action without an icon.
    for (const TMainAction& entry : MainActions())
        if (entry.ImageIndex >= 0 && entry.ImageIndex < images.size())
            Action(entry.Name)->setIcon(images[entry.ImageIndex]);
}

// Many callers in this class use the result without a check, so a name written in this file must
// also stand in MainActions(); renaming an entry there means renaming it here.
QAction* TMainWindow::Action(const std::string& name) const {
    const auto found = FActions.find(name);
    return found == FActions.end() ? nullptr : found->second;
}

// To be called once, after the actions and the manager exist: a second call would connect every
// action again, and one click would then run its handler twice.
void TMainWindow::ConnectHandlers() {
    const auto on = [this](const char* name, std::function<void()> handler) {
        // The handler is moved into the connection and lives there, so the local helper may go
        // when this method ends.
        connect(Action(name), &QAction::triggered, this, [handler = std::move(handler)] { RunShowingErrors(handler); });
    };
    on("ExitAction", [this] { FDesign->ExitExecute(); });
    on("HelpAction", [this] { FDesign->HelpExecute(); });
    on("AboutAction", [this] { HelpAboutItemClick(); });
    on("ContentHelpAction", [this] { FDesign->ContentHelpActionExecute(SelectedMessage()); });
    on("actClearMsgListBox", [this] { FMsgListBox->clear(); });
    // The control these commands work on is chosen when the action fires, from the focus at that
    // moment.
    on("EditCopy1", [] { RunOnFocusedEdit(ecCopy); });
    on("EditCut1", [] { RunOnFocusedEdit(ecCut); });
    on("EditDelete1", [] { RunOnFocusedEdit(ecDelete); });
    on("EditPaste1", [] { RunOnFocusedEdit(ecPaste); });
    on("EditSelectAll1", [] { RunOnFocusedEdit(ecSelectAll); });
    on("EditUndo1", [] { RunOnFocusedEdit(ecUndo); });

    const auto clicked = [this] { FDesign->MsgListBoxClick(SelectedMessage()); };
    connect(FMsgListBox, &QListWidget::itemClicked, this, clicked);
    // itemActivated brings the Enter key to the same handler. A double click can raise both
    // signals, so MsgListBoxClick may be called more than once for one entry.
    connect(FMsgListBox, &QListWidget::itemActivated, this, clicked);

    on("ShowEATroubleAction", [this] { FDesign->ShowEATroubleActionExecute(); });
    on("actImportVarList", [this] { FDesign->actImportVarListExecute(ExecuteXLSVarImport); });
    ConnectCodeViewCommands();
    ShowAboutBox = [](QWidget* owner) {
        TAboutBox box(owner);
        box.exec();
    };

    FZelkTree->Tree().OnActivateZelkAction = [this](void*) { UpdateActionStates(); };
    // ZelkTreeChange: also when the selection goes with a rebuild.
    connect(FZelkTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateActionStates(); });
    // A model reset drops the current node without a currentChanged signal, so the connection
    // above would miss it and the actions of the old node would stay enabled.
    connect(&FZelkTree->Model(), &QAbstractItemModel::modelReset, this,
            [this] { UpdateActionStates(); });
    BindComponentEvents();
}

// The lambdas hold a reference to the manager, not to FDesign; if another manager were put in its
// place, these bindings would have to be made again.
void TMainWindow::BindComponentEvents() {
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
    // The flag is passed by reference, so the manager's answer goes back to the component that
    // raised the event.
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

void TMainWindow::SetHelpContexts() {
    // The pop-up menus are found by object name and used at once, so they must have been created
    // under this window before this call.
    setProperty(HelpContextProperty, hcMainForm);
    for (const auto& [name, context] : std::initializer_list<std::pair<const char*, int>>{
             {"PopupKante", 164}, {"PopupObject", 65}, {"PopupHaupt", 54}, {"PopupMenu1", 61}})
        findChild<QMenu*>(QLatin1String(name))->setProperty(HelpContextProperty, context);
    FMsgListBox->setProperty(HelpContextProperty, 161);
    FCompilatEditor->setProperty(HelpContextProperty, 98);
    FNetPanel->setProperty(HelpContextProperty, 87);
    FCompilerNotesEditor->setProperty(HelpContextProperty, 104);
}

// Cursor numbers start at 1: the name at index 0 becomes cursor 1, the one at index 5 cursor 6.
void TMainWindow::LoadScreenCursors() {
    for (std::size_t i = 0; i < ScreenCursorNames.size(); ++i)
        FScreenCursors[static_cast<int>(i) + 1] = LoadCursorResource(ScreenCursorNames[i]);
}

// Until LoadScreenCursors has run the map is empty and every number gives the arrow.
QCursor TMainWindow::ScreenCursor(int number) const {
    const auto found = FScreenCursors.find(number);
    return found != FScreenCursors.end() ? found->second : QCursor(Qt::ArrowCursor);
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again after being hidden; the flag lets
    // the start-up work below run only once.
    if (!FShown) {
        FShown = true;
        // The tree's width once the window has its size.
        if (QLayout* main = layout())
            main->activate();
        // The layout was activated first so that the stored widths meet a splitter of its final
        // size; otherwise the first layout would scale them again.
        LoadSplitterSizes(FTreeSplitter, FormPositionKey);
        FDesign->FormShow(FileNameFromQt(QCoreApplication::applicationDirPath()));
    }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // Starts as false, so if FormCloseQuery ends in an error instead of an answer, the window
    // stays open.
    bool mayClose = false;
    RunShowingErrors([&] { mayClose = FDesign->FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// The position and the splitter sizes are stored before the manager closes. The list is cleared
// last, so entries added while the manager closes go as well.
void TMainWindow::FormClose() {
    SaveFormPositionOnClose(this, FormPositionKey);
    SaveSplitterSizes(FTreeSplitter, FormPositionKey);
    FDesign->FormClose();
    FMsgListBox->clear();
}

void TMainWindow::FormDestroy() { FDesign->FormDestroy(); }

bool TMainWindow::event(QEvent* event) {
    // QMainWindow would show the tip as a temporary status bar message, which hides the panels
    // while it stands. Returning true keeps the event from it, and the tip goes to panel 1
    // instead.
    if (event->type() == QEvent::StatusTip) {
        ShowApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainWindow::ShowApplicationHint(const QString& hint) { FStatusPanels[1]->setText(hint); }

void TMainWindow::ShowMissingHelp(std::int32_t context) {
    const std::string text = Format("No help installed (help context %d)", static_cast<int>(context));
    ShowApplicationHint(FromLatin1(text));
    if (QApplication::activeModalWidget() != nullptr)
        MessageDlg(text, mtInformation, mbOKOnly());
}

void TMainWindow::HelpAboutItemClick() {
    if (ShowAboutBox)
        ShowAboutBox(this);
}

// Works in two passes: every selection action is switched off, then those for the selected kind
// are switched on. A name that EnabledActions can give must also be in SelectionActions, or it
// would stay enabled after the selection moves on.
void TMainWindow::UpdateActionStates() {
    TZelkProjectTree& tree = FZelkTree->Tree();
    for (std::string_view name : SelectionActions())
        Action(std::string(name))->setEnabled(false);
    for (std::string_view name : EnabledActions(tree.GetSelectedType()))
        Action(std::string(name))->setEnabled(true);
    // Comes after the two loops so that the node's own mark has the last word over what its kind
    // allows.
    if (const TTreeNode* selected = tree.Selected())
        Action("actPrapClose")
            ->setEnabled(selected->StateIndex() == TZelkProjectTree::NetLoadedStateIndex);
    if (FDesign->NetInterface1.DataFieldGraph() != nullptr)
        Action("GraphFileDelete1")->setEnabled(true);
}

// --- The view -------------------------------------------------------------------

void TMainWindow::ShowPage(TMainPage page) { FPageControl->setCurrentIndex(page); }

void TMainWindow::AppendCompilerNotes(const std::string& text) {
    FCompilerNotesEditor->appendPlainText(FromLatin1(text));
}

void TMainWindow::AddMsgListEntry(const std::string& text, TMsgInfo info) {
    const QString shown = FromLatin1(text);
    // A message the list holds already is not shown twice: it moves to the
    // end, where the newest stand.
    for (int row = 0; row < FMsgListBox->count(); ++row) {
        QListWidgetItem* held = FMsgListBox->item(row);
        // Text and info must both match: the same text with another code is an entry of its own.
        if (held->text() == shown && MsgInfoOf(*held) == info) {
            // takeItem removes the entry and addItem takes it back at the end: with A, B, C in the
            // list, adding A again gives B, C, A. The count does not change, so no trimming is
            // needed.
            FMsgListBox->addItem(FMsgListBox->takeItem(row));
            return;
        }
    }
    auto* item = new QListWidgetItem(shown);
    item->setData(MsgKindRole, static_cast<int>(info.Kind));
    item->setData(MsgCodeRole, info.Code);
    item->setData(MsgNetFindingRole, info.NetFinding);
    FMsgListBox->addItem(item);
    // Row 0 holds the oldest entry. takeItem hands the item over to the caller, so it must be
    // deleted here.
    while (FMsgListBox->count() > MaxMessageCount)
        delete FMsgListBox->takeItem(0);
}

void TMainWindow::SelectLastMsgListEntry() {
    // For an empty list this asks for row -1, for which item() gives nullptr.
    QListWidgetItem* last = FMsgListBox->item(FMsgListBox->count() - 1);
    if (last == nullptr)
        return;
    FMsgListBox->setCurrentItem(last);
    FMsgListBox->scrollToItem(last);
}

std::optional<TMsgInfo> TMainWindow::SelectedMessage() const {
    const QListWidgetItem* item = FMsgListBox->currentItem();
    // An entry can stay current after it is deselected, so being current is not enough.
    if (item == nullptr || !item->isSelected())
        return std::nullopt;
    return MsgInfoOf(*item);
}

void TMainWindow::RemoveNetFindings() {
    // Runs from the end because a removal shifts only the rows after it: with findings in rows 2
    // and 3, row 3 goes first and row 2 is still in its place. Going upwards would skip the second
    // one.
    for (int row = FMsgListBox->count() - 1; row >= 0; --row)
        if (FMsgListBox->item(row)->data(MsgNetFindingRole).toBool())
            delete FMsgListBox->takeItem(row);
}

// A panel number out of range changes no text, but the bar is repainted all the same. The repaint
// is what carries a new text into the drawn panel.
void TMainWindow::SetStatusText(int panel, const std::string& text) {
    if (panel >= 0 && panel < static_cast<int>(FStatusPanels.size()))
        FStatusPanels[static_cast<std::size_t>(panel)]->setText(FromLatin1(text));
    RepaintStatusBar();
}

QString TMainWindow::StatusText(int panel) const {
    return panel >= 0 && panel < static_cast<int>(FStatusPanels.size())
               ? FStatusPanels[static_cast<std::size_t>(panel)]->text()
               : QString();
}

QString TMainWindow::StatusShownText(int panel) const {
    return panel >= 0 && panel < static_cast<int>(FStatusPanels.size())
               ? FStatusPanels[static_cast<std::size_t>(panel)]->ShownText()
               : QString();
}

void TMainWindow::RepaintStatusBar() {
    // From what the events left: painting never asks the database.
    const QList<QIcon> images = MainImageList();
    // FDesign is empty while the manager is being made or deleted; the panels are then drawn as
    // unconnected and unlocked.
    const TDBLockMode lockMode = FDesign ? FDesign->DBZelkData.GetLockMode() : lmUnlocked;
    const bool connected = FDesign && FDesign->ProjectConnected;
    for (std::size_t panel = 0; panel < FStatusPanels.size(); ++panel) {
        const int number = static_cast<int>(panel);
        const std::int32_t image = StatusPanelImage(number, connected, lockMode);
        // An index outside the image list gives an empty icon, which the panel's painting leaves
        // out.
        const QIcon icon = image >= 0 && image < images.size() ? images[image] : QIcon();
        // Panel 4 shows its image alone; a text set for it is kept and can still be read through
        // StatusText.
        const QString text = number == 4 ? QString()
                                         : FromLatin1(StatusPanelText(
                                               number, ToLatin1(FStatusPanels[panel]->text())));
        FStatusPanels[panel]->SetShown(icon, text, number == 0 ? StatusTextIndent : 2);
    }
}

void TMainWindow::SetCode(const TStringList& lines) {
    QStringList text;
    for (int index = 0; index < lines.Count(); ++index)
        text << FromLatin1(lines[index]);
    // The lines are joined without a final newline, so three lines give three in the editor and
    // not an empty fourth. Setting the text in one call also clears the editor's undo history.
    FCompilatEditor->setPlainText(text.join(QLatin1Char('\n')));
}

void TMainWindow::SetCodeHighlighting(bool cpp) { FCppHighlighting = cpp; }

void TMainWindow::ClearCodeViews() {
    FCompilatEditor->clear();
    FCompilerNotesEditor->clear();
}

// close() leads to closeEvent, so the manager is still asked and can refuse.
void TMainWindow::CloseForm() { close(); }

// --- Code views and search -----------------------------------------------------------

void TMainWindow::ConnectCodeViewCommands() {
    // Connected after the pages were added: adding the first tab already raises currentChanged,
    // and the handler needs the actions, which did not exist then.
    connect(FPageControl, &QTabWidget::currentChanged, this, [this] { ZELKPageControlChange(); });
    connect(Action("actSearch"), &QAction::triggered, this, [this] { actSearchExecute(); });
    connect(Action("actSearchAgain"), &QAction::triggered, this,
            [this] { actSearchAgainExecute(); });
    // The dialog's find and the Search Again action take the same path, so the first hit and the
    // repeats follow the same rules.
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

void TMainWindow::ZELKPageControlChange() {
    // Cleared first, so on the pages without a code editor the search commands find no target and
    // return.
    FActiveEditor = nullptr;
    // Changing the page puts the database's lock mode back to unlocked, whichever page is chosen.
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

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The press is only noted, not consumed: the event goes on to the editor, which still places
    // its caret.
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

// Child widgets get a double click first; it reaches the window only where none of them accepted
// it.
void TMainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    UserInteraction().ShowHelp(hcMainForm);
    event->accept();
}

void TMainWindow::actSearchExecute() {
    if (FActiveEditor == nullptr)
        return;
    // This is a copy of the editor's cursor, so selecting the word does not change the selection
    // the user sees.
    QTextCursor cursor = FActiveEditor->textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    FFindDialog1->SetFindText(ToLatin1(cursor.selectedText()));
    FFindDialog1->show();
    FFindDialog1->raise();
}

void TMainWindow::actSearchAgainExecute() {
    if (FActiveEditor == nullptr)
        return;
    // Latin-1 has one byte per character, so an index in this string is also a position in the
    // document; with UTF-8 every umlaut before the hit would shift it.
    const std::string text = ToLatin1(FActiveEditor->toPlainText());
    const std::string find = FFindDialog1->FindText();
    const QTextCursor cursor = FActiveEditor->textCursor();
    const auto start = static_cast<std::size_t>(cursor.selectionStart());
    const auto length = static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
    const bool matchCase = FFindDialog1->MatchCase();
    // The previous hit is still selected, so its start and length tell EditorSearchStart where the
    // search stands, and FindInText goes on from the index it returns.
    const auto found = FindInText(text, find, EditorSearchStart(text, find, start, length, matchCase),
                                  matchCase);
    if (!found)
        return;
    QTextCursor hit(FActiveEditor->document());
    // The first call sets the anchor, the second moves the caret and keeps the anchor: a hit of 3
    // characters at 10 is selected from 10 to 13. The next search then receives start 10 and
    // length 3.
    hit.setPosition(static_cast<int>(*found));
    hit.setPosition(static_cast<int>(*found + find.size()), QTextCursor::KeepAnchor);
    FActiveEditor->setTextCursor(hit);
}

void TMainWindow::FindDialog2Find() {
    TZelkProjectTree& tree = FZelkTree->Tree();
    if (tree.Items().Count() == 0)
        return;
    FZelkTree->expandAll();
    FZelkTree->setFocus();
    // The search needs a node to start from; with nothing selected the first one is taken. The
    // check for an empty tree above makes sure there is one.
    if (tree.Selected() == nullptr)
        tree.SetSelected(tree.Items().Item(0));
    // Line n of this list must be the text of node n in absolute order, since the result below is
    // used directly as a node index.
    const std::unique_ptr<TStringList> texts = tree.GetNodesTextAsList();
    std::vector<std::string> lines;
    for (int index = 0; index < texts->Count(); ++index)
        lines.push_back(texts->Strings(index));
    const int found = FindNodeText(lines, tree.Selected()->AbsoluteIndex(),
                                   FFindDialog2->FindText(), FFindDialog2->Down(),
                                   FFindDialog2->MatchCase());
    // A negative result means no match, and the selection stays where it was.
    if (found >= 0)
        tree.SetSelected(tree.Items().Item(found));
}

// --- Copy Notes -----------------------------------------------------------------

void TMainWindow::Selected1Click() {
    // With nothing selected an empty text replaces what the clipboard held.
    QApplication::clipboard()->setText(PlainSelection(*FCompilatEditor));
}

// toPlainText() already ends its lines with newlines, so the replacement in PlainSelection is not
// needed here.
void TMainWindow::All1Click() { QApplication::clipboard()->setText(FCompilatEditor->toPlainText()); }

}  // namespace zelk
