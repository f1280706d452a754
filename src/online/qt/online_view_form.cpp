/*
 * Ties the main window of the live display to TOnlineView, which holds the state and carries out
 * the commands. Signals of menus, buttons and tree call into the view, the commands through
 * FView->Run; the view answers by calling ControlsChanged, TreeChanged and the message methods,
 * which copy its state into the widgets. Dialogs, pop-ups and floating windows are offered to the
 * view as callbacks. The floating windows sit in two lists of guarded pointers that have to be
 * emptied before the view goes. The constructor creates panel, view and widgets in that order and
 * fills the controls last.
 */
#include "online/qt/online_view_form.h"

#include "neteditor/net_panel.h"
#include "neteditor/qt/net_panel_widget.h"
#include "online/online_texts.h"
#include "online/qt/floating_windows.h"
#include "online/qt/hw_config.h"
#include "online/qt/logging_buffer.h"
#include "online/qt/var_grid_frame.h"
#include "shared/qt/about_box.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeZone>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace zelk {

namespace {

constexpr const char* FormName = "TOnlineViewForm";

// Creates the action without a handler; the caller connects it. The owner frees it.
QAction* NamedAction(QObject* owner, const char* name, const char* caption) {
    auto* action = new QAction(QString::fromLatin1(caption), owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Appends the window to the list, which loses it when it is freed.
template <class Form>
void Track(QObject* owner, QList<QPointer<Form>>& list, Form* form) {
    // When destroyed is emitted, the QPointer to the window already reads null, so the entry
    // cannot be found by address and the null entries are removed instead. The list is captured by
    // reference and must still exist when a tracked window dies, which is why the destructor of
    // the main window frees them itself.
    QObject::connect(form, &QObject::destroyed, owner,
                     [&list] { list.removeAll(QPointer<Form>()); });
    list.append(form);
}

}  // namespace

// Turns a count of days since 30 December 1899 into local date and time text with milliseconds;
// the fraction is the time of day. For example 1.5 gives 1.5 * 86400000 = 129600000 ms, which is
// 31 December 1899, 12:00:00, followed by ":000".
std::string TimeStampText(double timeStamp) {
    // Clock time as recorded: counted without a time zone, so no daylight
    // saving or historical offset shifts it.
    const QDateTime start(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    // Rounding to the nearest millisecond keeps a fraction that binary floating point holds
    // slightly too low from showing one millisecond less.
    const QDateTime time =
        start.addMSecs(static_cast<qint64>(std::llround(timeStamp * 86400000.0)));
    const QLocale locale;
    // The long time form without its time zone.
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    // A format such as "h:mm:ss AP t" becomes "h:mm:ss AP". Where the zone stands in front, a
    // leading blank is left over, which trimmed() below removes.
    longTime.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return ToLatin1(locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    time.time().toString(longTime.trimmed()) + QLatin1Char(':') +
                    time.time().toString(QStringLiteral("zzz")));
}

TOnlineViewForm::TOnlineViewForm(TOnlineLinks links, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(FormName));
    // The view takes the panel of this widget, so the widget comes first. Loaded is called once
    // the view is attached, and the marking is created on the same panel before the view gets a
    // plain pointer to it; FMarking keeps the ownership.
    NetPanel1 = new TNetPanelWidget;
    NetPanel1->setObjectName(QStringLiteral("NetPanel1"));
    FView = std::make_unique<TOnlineView>(*this, NetPanel1->Panel(), std::move(links));
    NetPanel1->Panel().Loaded();
    FMarking = std::make_unique<TNetPanelMarking>(NetPanel1->Panel());
    FView->NetMarking = FMarking.get();

    CreateControlBar();
    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(true);
    VarGrid = new TVarGridFrame;
    FView->SetVarGrid(&VarGrid->Grid());
    MessageListBox = new QPlainTextEdit;
    MessageListBox->setObjectName(QStringLiteral("MessageListBox"));
    MessageListBox->setReadOnly(true);
    MessageListBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    MessageListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MessageListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* left = new QSplitter(Qt::Vertical);
    left->addWidget(TreeView1);
    left->addWidget(VarGrid);
    auto* panes = new QSplitter(Qt::Horizontal);
    panes->addWidget(left);
    panes->addWidget(NetPanel1);
    panes->setStretchFactor(1, 3);
    auto* main = new QSplitter(Qt::Vertical);
    main->addWidget(panes);
    main->addWidget(MessageListBox);
    main->setStretchFactor(0, 4);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ControlBar1);
    layout->addWidget(main, 1);
    // The panes were created without parents; the splitters and the layout gather them, and with
    // this call the main window owns the whole tree of widgets.
    setCentralWidget(central);

    CreateMenus();
    // Comes after TreeView1 is made, because the tree's signals are connected there.
    CreatePopups();

    TOnlineView& view = *FView;
    view.ConfigureS7 = [this](TResource& resource) { return ConfigureS7Hardware(resource, this); };
    view.InputQuery = [this](const std::string& caption, const std::string& prompt,
                             std::string& value) {
        bool ok = false;
        // The value passed in is offered as the initial text and is replaced after OK alone, so on
        // Cancel the caller still holds what it had.
        const QString answer = QInputDialog::getText(this, FromLatin1(caption), FromLatin1(prompt),
                                                     QLineEdit::Normal, FromLatin1(value), &ok);
        if (ok) value = ToLatin1(answer);
        return ok;
    };
    view.ShowPopup = [this](TOnlinePopup popup, TPoint position) {
        // PopupInstance is not among the choices: it is opened by the tree's own context menu
        // request. A value other than popObject and popKante gives PopupHaupt.
        QMenu* menu = popup == popObject ? PopupObject : popup == popKante ? PopupKante
                                                                           : PopupHaupt;
        menu->popup(QPoint(position.X, position.Y));
    };
    // The About box, made and freed unseen, stamps the program file's date.
    view.StampVersionDate = [this] { const TAboutBox about(this); };
    // Both strings are left as they were on Cancel. After OK they carry the raw text of the
    // fields, unchecked.
    view.LoggingBuffer = [this](std::string& startIndex, std::string& endIndex) {
        TLoggingBuffer dialog(this);
        if (dialog.exec() != QDialog::Accepted) return false;
        startIndex = ToLatin1(dialog.edtStartIndex->text());
        endIndex = ToLatin1(dialog.edtEndIndex->text());
        return true;
    };
    // An empty optional stands for a cancelled dialog or an empty selection; OpenAsked then loads
    // nothing.
    OpenDialog1 = [this]() -> std::optional<std::string> {
        QFileDialog dialog(this, QStringLiteral("Load Net Structure"));
        dialog.setObjectName(QStringLiteral("OpenDialog1"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("OnlineData(*.onl)"),
                               QStringLiteral("All Files (*.*)")});
        dialog.setDefaultSuffix(QStringLiteral("mtx"));
        dialog.selectFile(QStringLiteral("Structure"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return FileNameFromQt(dialog.selectedFiles().constFirst());
    };

    BindFloatingWindows();
    resize(900, 650);
    // Reads the view's first state into the controls. It touches buttons, edits and menu items, so
    // the control bar and the pop-ups must exist by now.
    ControlsChanged();
}

TOnlineViewForm::~TOnlineViewForm() {
    // The floating windows show the resource's instances: they go first,
    // then the resource and its link before the widgets they report to.
    FreeFloatingWindows();
    FView.reset();
}

// The view knows a floating window by its TVarGrid or TNetPanelView, not by its form. These
// callbacks find the form again by comparing addresses, and they skip pointers whose window is
// already gone.
void TOnlineViewForm::BindFloatingWindows() {
    TOnlineView& view = *FView;
    view.GetFloatingVarGrids = [this] {
        std::vector<TFloatingVarGrid> grids;
        for (const QPointer<TFloatingVarGridForm>& form : FFloatingVarGrids)
            if (form) grids.push_back({ToLatin1(form->windowTitle()), &form->Grid()});
        return grids;
    };
    view.CreateFloatingVarGrid = [this](const std::string& caption) {
        // The window is created hidden; ShowFloatingVarGrid brings it up later. The returned grid
        // belongs to the window and is valid no longer than it.
        auto* form = new TFloatingVarGridForm(caption, this);
        // A closed window is freed later by the event loop. Taking it off the list at once keeps
        // the view from being handed a grid whose window is about to vanish; Track covers windows
        // deleted without being closed.
        form->OnClosed = [this](TFloatingVarGridForm& closed) {
            FFloatingVarGrids.removeAll(QPointer<TFloatingVarGridForm>(&closed));
        };
        Track(this, FFloatingVarGrids, form);
        return &form->Grid();
    };
    view.ShowFloatingVarGrid = [this](TVarGrid& grid) {
        for (const QPointer<TFloatingVarGridForm>& form : FFloatingVarGrids) {
            if (!form || &form->Grid() != &grid) continue;
            form->show();
            form->raise();
            form->activateWindow();
        }
    };
    view.GetFloatingPanelList = [this] {
        std::vector<TNetPanelView*> panels;
        for (const QPointer<TNetPanelForm>& form : FFloatingPanelList)
            if (form) panels.push_back(&form->View());
        return panels;
    };
    view.CreateFloatingPanel = [this](TInstance& instance, std::int32_t index) {
        auto* form = new TNetPanelForm(*FView, instance, index, this);
        // The entry goes first and the view is told second, so a view that asks for the panel list
        // in FloatingPanelClosed no longer finds the closed one.
        form->OnClosed = [this](TNetPanelForm& closed) {
            FFloatingPanelList.removeAll(QPointer<TNetPanelForm>(&closed));
            FView->FloatingPanelClosed();
        };
        Track(this, FFloatingPanelList, form);
        return &form->View();
    };
    view.ShowFloatingPanel = [this](TNetPanelView& panel) {
        for (const QPointer<TNetPanelForm>& form : FFloatingPanelList)
            if (form && &form->View() == &panel) form->show();
    };
    view.FreeFloatingPanel = [this](TNetPanelView& panel) {
        for (const QPointer<TNetPanelForm>& form : FFloatingPanelList) {
            if (!form || &form->View() != &panel) continue;
            // The loop variable refers into the list that the next line changes, so the pointer is
            // copied beforehand, and the return leaves the loop before its iterator is used again.
            // A direct delete sends no close event, so OnClosed does not run and the view gets no
            // FloatingPanelClosed call.
            TNetPanelForm* freed = form;
            FFloatingPanelList.removeAll(form);
            delete freed;
            return;
        }
    };
    view.CloseFloatingWindows = [this] { FreeFloatingWindows(); };
    view.FormResize = [this] { FormResize(); };
}

// Deletes the floating windows at once instead of closing them. The lists are swapped for empty
// ones first: each deletion triggers the handler set by Track, which then works on the empty
// member and not on the list being walked.
void TOnlineViewForm::FreeFloatingWindows() {
    const QList<QPointer<TNetPanelForm>> panels = std::exchange(FFloatingPanelList, {});
    for (const QPointer<TNetPanelForm>& form : panels) delete form.data();
    const QList<QPointer<TFloatingVarGridForm>> grids = std::exchange(FFloatingVarGrids, {});
    for (const QPointer<TFloatingVarGridForm>& form : grids) delete form.data();
    // Windows closed but not freed yet go too, while the lists still exist.
    const QObjectList children = this->children();
    // The loop runs over a copy of the child list, since deleting a child takes it out of the live
    // one.
    for (QObject* child : children)
        if (dynamic_cast<TNetPanelForm*>(child) || dynamic_cast<TFloatingVarGridForm*>(child))
            delete child;
}

// An index outside the list gives a null pointer, because QList::value falls back on an empty
// QPointer. A caller can count up from 0 until null comes back.
TFloatingVarGridForm* TOnlineViewForm::GetFloatingVarGrids(int i) const {
    return FFloatingVarGrids.value(i);
}

TNetPanelForm* TOnlineViewForm::GetFloatingPanelList(int i) const {
    return FFloatingPanelList.value(i);
}

// Redraws the nets in the floating windows. It runs when the main window changes size and also
// after commands of a floating window that ask for it, such as its zoom steps.
void TOnlineViewForm::FormResize() {
    for (const QPointer<TNetPanelForm>& form : FFloatingPanelList)
        if (form) form->RepaintPanel();
}

// The command is not called directly but handed to FView->Run, the common way in for commands of
// this window. Actions whose method calls Run itself are built with NamedAction instead, so that
// Run is not nested.
QAction* TOnlineViewForm::Command(const char* name, const char* caption,
                                  std::function<void()> command) {
    QAction* action = NamedAction(this, name, caption);
    connect(action, &QAction::triggered, this,
            [this, command = std::move(command)] { FView->Run(command); });
    return action;
}

void TOnlineViewForm::CreateControlBar() {
    ControlBar1 = new QWidget;
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    auto* bar = new QHBoxLayout(ControlBar1);
    bar->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Short captions; the hints name what the buttons do.
    const auto check = [this](const char* name, const char* caption, const char* hint,
                              void (TOnlineView::*handler)(bool)) {
        QAction* action = NamedAction(this, name, caption);
        action->setCheckable(true);
        action->setToolTip(QString::fromLatin1(hint));
        // The triggered signal comes from the user's action and not from setChecked, so
        // ControlsChanged can press or release the button without starting the command again.
        connect(action, &QAction::triggered, this, [this, handler](bool down) {
            FView->Run([this, handler, down] { ((*FView).*handler)(down); });
        });
        ToolBar1->addAction(action);
        return action;
    };
    // Like check, but for buttons without a state: the handler takes no argument and the action is
    // not checkable.
    const auto push = [this](const char* name, const char* caption, const char* hint,
                             void (TOnlineView::*handler)()) {
        QAction* action = NamedAction(this, name, caption);
        action->setToolTip(QString::fromLatin1(hint));
        connect(action, &QAction::triggered, this,
                [this, handler] { FView->Run([this, handler] { ((*FView).*handler)(); }); });
        ToolBar1->addAction(action);
        return action;
    };
    btnConnectToHardware = check("btnConnectToHardware", "Connect", "Connection to Hardware",
                                 &TOnlineView::btnConnectToHardwareClick);
    btnLogging = check("btnLogging", "Logging", "ONLINE: Logging ON/OFF",
                       &TOnlineView::btnLoggingClick);
    btnVisuOnline = check("btnVisuOnline", "Online", "Display Online View",
                          &TOnlineView::btnVisuOnlineClick);
    btnOnePercentBack = push("btnOnePercentBack", "<<", "one percent backward",
                             &TOnlineView::btnOnePercentBackClick);
    btnOneStepBack = push("btnOneStepBack", "<", "one step backward",
                          &TOnlineView::btnOneStepBackClick);
    edtVisuSequence = new QLineEdit;
    edtVisuSequence->setObjectName(QStringLiteral("edtVisuSequence"));
    edtVisuSequence->setReadOnly(true);
    edtVisuSequence->setMaximumWidth(70);
    ToolBar1->addWidget(edtVisuSequence);
    sldPosSeq = new QSlider(Qt::Horizontal);
    sldPosSeq->setObjectName(QStringLiteral("sldPosSeq"));
    sldPosSeq->setTickInterval(100);
    sldPosSeq->setTickPosition(QSlider::TicksBelow);
    // Unlike triggered, valueChanged is also emitted when code moves the slider. ControlsChanged
    // therefore blocks the signals while it shows a position; without that, displaying a record
    // would count as a request to go to it.
    connect(sldPosSeq, &QSlider::valueChanged, this, [this](int position) {
        FView->Run([this, position] { FView->sldPosSeqChange(position); });
    });
    ToolBar1->addWidget(sldPosSeq);
    btnOneStepForward = push("btnOneStepForward", ">", "one step forward",
                             &TOnlineView::btnOneStepForwardClick);
    btnOnePercentForward = push("btnOnePercentForward", ">>", "one percent forwardward",
                                &TOnlineView::btnOnePercentForwardClick);
    ToolBar1->addSeparator();
    btnAddVisuData =
        push("btnAddVisuData", "Save", "Static, No Logging: Save current visible graphic",
             &TOnlineView::btnAddVisuDataClick);
    // Releasing the mouse over the live display button while it is up.
    if (QWidget* button = ToolBar1->widgetForAction(btnVisuOnline))
        button->installEventFilter(this);

    ToolBar2 = new QToolBar(QStringLiteral("ToolBar2"));
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->addWidget(new QLabel(QStringLiteral("Cycletime (ms):")));
    edtCycleTime = new QLineEdit;
    edtCycleTime->setObjectName(QStringLiteral("edtCycleTime"));
    // Up to five digits, each optional.
    edtCycleTime->setInputMask(QStringLiteral("00000"));
    edtCycleTime->setMaxLength(5);
    edtCycleTime->setMaximumWidth(70);
    // Sent on Enter or when the field loses the focus, not for each digit, so a half-typed number
    // does not reach the view. As the mask has optional digits alone, an empty field is sent as
    // well.
    connect(edtCycleTime, &QLineEdit::editingFinished, this, [this] {
        FView->Run([this] { FView->edtCycleTimeExit(ToLatin1(edtCycleTime->text())); });
    });
    ToolBar2->addWidget(edtCycleTime);

    ToolBar3 = new QToolBar(QStringLiteral("ToolBar3"));
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->addWidget(new QLabel(QStringLiteral("Time Stamp")));
    edtTimestamp = new QLineEdit;
    edtTimestamp->setObjectName(QStringLiteral("edtTimestamp"));
    edtTimestamp->setReadOnly(true);
    edtTimestamp->setMinimumWidth(180);
    ToolBar3->addWidget(edtTimestamp);

    // The tool bars are placed in an ordinary layout, not docked in the main window, so they stay
    // in this order and ControlBar1 can enable or disable them together.
    bar->addWidget(ToolBar1);
    bar->addWidget(ToolBar2);
    bar->addWidget(ToolBar3);
    bar->addStretch(1);
}

void TOnlineViewForm::CreateMenus() {
    // A lambda that captures this reference by reference is bound to the view object, not to the
    // local name, so it remains valid after the function returns, for as long as FView holds the
    // object.
    TOnlineView& view = *FView;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = NamedAction(this, "actOpenFile", "Open");
    connect(open, &QAction::triggered, this, [this] { actOpenFileExecute(); });
    file->addAction(open);
    QAction* fileLoad = NamedAction(this, "GraphFileLoad1", "File Load");
    connect(fileLoad, &QAction::triggered, this, [this] { GraphFileLoad1Execute(); });
    // Added to the window instead of a menu: the action exists by name, but the File menu does not
    // list it.
    addAction(fileLoad);
    file->addAction(Command("Close1", "Close", [&view] { view.Close1Click(); }));
    QAction* exit = NamedAction(this, "E1", "E&xit");
    connect(exit, &QAction::triggered, this, [this] { E1Click(); });
    file->addAction(exit);

    QMenu* hardware = menuBar()->addMenu(QStringLiteral("&Hardware"));
    hardware->addAction(Command("Configure1", "Configure", [&view] { view.Configure1Click(); }));

    QMenu* logging = menuBar()->addMenu(QStringLiteral("&Logging"));
    logging->addAction(Command("actDeleteLoggedData", "DeleteLoggedData",
                               [&view] { view.actDeleteLoggedDataExecute(); }));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* helpAction = Command("actHelp", "Help", [&view] { view.actHelpExecute(); });
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    // Floating windows are windows of their own; the application-wide context makes F1 work while
    // one of them is active.
    helpAction->setShortcutContext(Qt::ApplicationShortcut);
    help->addAction(helpAction);
    help->addAction(Command("actAbout", "About", [&view] { view.actAboutExecute(); }));

    // The actions that exist without a command.
    for (const char* name : {"actOnlineTest", "actOnlineConfig", "actSimulConf",
                             "actStartSimulation"})
        addAction(NamedAction(this, name, name));
}

void TOnlineViewForm::CreatePopups() {
    TOnlineView& view = *FView;
    TNetPanel& panel = NetPanel1->Panel();
    PopupHaupt = new QMenu(this);
    PopupHaupt->setObjectName(QStringLiteral("PopupHaupt"));
    const struct {
        const char* Name;
        const char* Caption;
        void (TNetTools::*Zoom)();
    } zooms[] = {
        {"Graph25Zoom1", "Zoom (25%)", &TNetTools::Resize25},
        {"Graph50Zoom1", "Zoom (50%)", &TNetTools::Resize50},
        {"Graph75Zoom1", "Zoom (75%)", &TNetTools::Resize75},
        {"Graph100Zoom1", "Zoom (100%)", &TNetTools::Resize100},
        {"Graph150Zoom1", "Zoom (150%)", &TNetTools::Resize150},
        {"Graph200Zoom1", "Zoom (200%)", &TNetTools::Resize200},
    };
    for (const auto& zoom : zooms) {
        // The member pointer is copied into the lambda because the table is local and gone by the
        // time an item is chosen.
        const auto step = zoom.Zoom;
        PopupHaupt->addAction(
            Command(zoom.Name, zoom.Caption, [&panel, step] { (panel.Tools().*step)(); }));
    }
    PopupHaupt->addAction(
        Command("GraphConfiguration1", "Configuration", [&panel] { panel.Tools().KonfiEdit(); }));
    PopupHaupt->addSeparator();
    PopupHaupt->addAction(
        Command("actShowStructure", "Show Structure", [&view] { view.actShowStructure(); }));
    PopupHaupt->addAction(
        Command("actShowGraphic", "Show Graphic", [&view] { view.actShowGraphic(); }));
    PopupHaupt->addAction(
        Command("ClearPanel", "Clear Panel", [&view] { view.ClearPanel(); }));
    GraphCheck1 = Command("GraphCheck1", "Set situation automatically",
                          [&view] { view.GraphCheck1Execute(); });
    PopupHaupt->addAction(GraphCheck1);
    PopupHaupt->addAction(Command("Help3", "Help", [&view] { view.Help3Click(); }));

    PopupObject = new QMenu(this);
    PopupObject->setObjectName(QStringLiteral("PopupObject"));
    PopupObject->addAction(
        Command("GraphDataAccess1", "Data Access", [&view] { view.GraphDataAccess1Execute(); }));
    PopupObject->addAction(Command("GraphObjectAdjective1", "Object Adjective", [] {}));
    ToggleValue1 =
        Command("ToggleValue1", "Toggle Value", [&view] { view.actToggelValueExecute(); });
    PopupObject->addAction(ToggleValue1);

    PopupKante = new QMenu(this);
    PopupKante->setObjectName(QStringLiteral("PopupKante"));
    PopupKante->addAction(
        Command("GraphConfiguration2", "Configuration", [&panel] { panel.Tools().KonfiEdit(); }));

    PopupInstance = new QMenu(this);
    PopupInstance->setObjectName(QStringLiteral("PopupInstance"));
    SingleDebug1 =
        Command("SingleDebug1", "Single Debugging", [&view] { view.SingleDebug1Click(); });
    MultipleDebugging1 = Command("MultipleDebugging1", "Select for Multiple Debugging",
                                 [&view] { view.MultipleDebugging1Click(); });
    UnselectfromMultipleDebugging1 =
        Command("UnselectfromMultipleDebugging1", "Unselect from Multiple Debugging",
                [&view] { view.UnselectfromMultipleDebugging1Click(); });
    UnselectAll1 = Command("UnselectAll1", "Unselect All", [&view] { view.UnselectAll1Click(); });
    DisplayVariables1 = Command("DisplayVariables1", "Display Variables",
                                [&view] { view.DisplayVariables1Click(); });
    for (QAction* item : {SingleDebug1, MultipleDebugging1, UnselectfromMultipleDebugging1,
                          UnselectAll1, DisplayVariables1})
        PopupInstance->addAction(item);
    PopupInstance->addSeparator();
    PopupInstance->addAction(Command("Help2", "Help", [&view] { view.Help2Click(); }));
    // This signal also covers moves by keyboard or from code. The item is null when the tree has
    // no current node, and NodeOf passes that on as -1.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { FView->TreeView1Click(NodeOf(item)); });
    // A click on the node already current decides its items again too.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { FView->TreeView1Click(NodeOf(item)); });
    // The node is made known to the view before the double-click command, which takes no argument.
    // The item is not used after Run: should the command rebuild the tree, TreeChanged frees the
    // old items.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        FView->TreeView1Click(NodeOf(item));
        FView->Run([this] { FView->TreeView1DblClick(); });
        TreeView1->expandAll();
    });
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The pop-up's commands work on the node under the pointer.
        if (QTreeWidgetItem* item = TreeView1->itemAt(at)) TreeView1->setCurrentItem(item);
        // The position arrives in viewport coordinates, while popup expects screen coordinates.
        // Selecting the item above has already told the view about the node if it changed, so the
        // menu entries fit it; over empty space the current node stays.
        PopupInstance->popup(TreeView1->viewport()->mapToGlobal(at));
    });
}

// ------------------------------------------------------------ commands

void TOnlineViewForm::OpenAsked() {
    // The panel is cleared before the question is asked, so it is empty behind the dialog and
    // stays so after Cancel.
    NetPanel1->Panel().ClearGraphicPanel();
    const std::optional<std::string> fileName = OpenDialog1();
    if (!fileName) return;
    // Created after the dialog has closed and alive until the function is left, by an exception
    // too, so it spans the loading but not the choice of a file.
    const TBusyCursor busy;
    FView->OpenFile(*fileName);
}

// Differs from GraphFileLoad1Execute in that the message pane is emptied first; there the earlier
// messages stay.
void TOnlineViewForm::actOpenFileExecute() {
    FView->Run([this] {
        FView->ClearMessages();
        OpenAsked();
    });
}

void TOnlineViewForm::GraphFileLoad1Execute() {
    FView->Run([this] { OpenAsked(); });
}

// The view closes its file in Run; the window is closed afterwards, outside the command.
void TOnlineViewForm::E1Click() {
    FView->Run([this] { FView->Close1Click(); });
    close();
}

// ------------------------------------------------------------ IOnlineWindow

void TOnlineViewForm::ControlsChanged() {
    // Copies the whole state without looking for what changed, so it may be called at any time
    // after the constructor has built the controls, and calling it twice does no more than calling
    // it once.
    const TOnlineControls& c = FView->Controls();
    setWindowTitle(FromLatin1(c.Caption));
    ControlBar1->setEnabled(c.ControlBarEnabled);
    btnConnectToHardware->setEnabled(c.ConnectEnabled);
    btnVisuOnline->setEnabled(c.VisuOnlineEnabled);
    edtCycleTime->setEnabled(c.CycleTimeEnabled);
    btnConnectToHardware->setChecked(c.ConnectDown);
    btnLogging->setEnabled(c.LoggingEnabled);
    btnAddVisuData->setEnabled(c.AddVisuDataEnabled);
    btnLogging->setChecked(c.LoggingDown);
    btnVisuOnline->setChecked(c.VisuOnlineDown);
    // While the user is typing, the field is left alone; otherwise an update arriving with a new
    // record would overwrite the unfinished entry.
    if (!edtCycleTime->hasFocus()) edtCycleTime->setText(FromLatin1(c.CycleTimeText));
    edtVisuSequence->setText(FromLatin1(c.VisuSequenceText));
    {
        // Showing the record is no move of the track bar.
        const QSignalBlocker quiet(sldPosSeq);
        // The maximum is set first because a slider limits its value to the range in force: going
        // from maximum 100 to 200 with position 150, the reverse order would stop at 100.
        sldPosSeq->setMaximum(c.SequenceMax);
        sldPosSeq->setValue(c.SequencePosition);
    }
    edtTimestamp->setText(c.TimeStamp ? FromLatin1(TimeStampText(*c.TimeStamp)) : QString());
    ToggleValue1->setEnabled(c.ToggleValueEnabled);
    GraphCheck1->setEnabled(c.GraphCheckEnabled);
    GraphCheck1->setText(FromLatin1(c.GraphCheckCaption));
    SingleDebug1->setEnabled(c.SingleDebugEnabled);
    MultipleDebugging1->setEnabled(c.MultipleDebugEnabled);
    UnselectfromMultipleDebugging1->setEnabled(c.UnselectMultipleEnabled);
    UnselectAll1->setEnabled(c.UnselectAllEnabled);
    // The shown instance's node has image 1, every other image 2; a node
    // keeps the icon it has (the live display comes here for every record).
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        // Qt::UserRole holds the index of the node and the role after it the image last set. A new
        // item has no such entry, so its icon is set on the first pass; after that, nodes with an
        // unchanged image are passed over.
        const int image = FView->TreeView1GetImageIndex(NodeOf(*it));
        const QVariant shown = (*it)->data(0, Qt::UserRole + 1);
        if (shown.isValid() && shown.toInt() == image) continue;
        (*it)->setData(0, Qt::UserRole + 1, image);
        (*it)->setIcon(0, style()->standardIcon(image == 1 ? QStyle::SP_MediaPlay
                                                           : QStyle::SP_FileIcon));
    }
}

void TOnlineViewForm::TreeChanged() {
    TreeView1->clear();
    std::vector<QTreeWidgetItem*> items;
    const std::vector<TInstanceNode>& tree = FView->Tree();
    items.reserve(tree.size());
    for (const TInstanceNode& node : tree) {
        auto* item = new QTreeWidgetItem(QStringList(FromLatin1(node.Text)));
        // The index is taken before the item is appended, so the first node gets 0 and the number
        // matches its place in FView->Tree().
        item->setData(0, Qt::UserRole, static_cast<int>(items.size()));
        // A negative Parent marks a root. Otherwise the parent's item is looked up directly, so a
        // parent has to stand before its children: with the parents -1, 0, 0, 1 the fourth node
        // hangs below the second.
        if (node.Parent < 0)
            TreeView1->addTopLevelItem(item);
        else
            items[static_cast<std::size_t>(node.Parent)]->addChild(item);
        items.push_back(item);
    }
    TreeView1->expandAll();
    // The new items carry no icon yet; this call gives them one and brings the menu entries in
    // line with the new tree.
    ControlsChanged();
}

// Gives the tree index stored by TreeChanged, or -1 for no item.
int TOnlineViewForm::NodeOf(const QTreeWidgetItem* item) {
    return item == nullptr ? -1 : item->data(0, Qt::UserRole).toInt();
}

void TOnlineViewForm::MessageInserted(const std::string& line) {
    // With a single line held by the view, the pane's whole text is replaced, which also clears
    // what an emptied list may have left on display.
    if (FView->Messages().Count() == 1) {
        MessageListBox->setPlainText(FromLatin1(line));
        return;
    }
    // New lines go in at the top: the text is written at the start and a block break after it
    // pushes the old first line down, so "A", "B" becomes "C", "A", "B".
    QTextDocument& document = *MessageListBox->document();
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(FromLatin1(line));
    cursor.insertBlock();
    // The lines the pane no longer keeps go at the bottom.
    while (document.blockCount() > FView->Messages().Count()) {
        // For a block that is not the first, this selection includes the break before it, so
        // removing it lowers the count by one and the loop ends. With 3 lines kept and 4 blocks
        // shown, one pass is enough.
        QTextCursor last(document.lastBlock());
        last.select(QTextCursor::BlockUnderCursor);
        last.removeSelectedText();
    }
}

// Inserting over the selected first block replaces its text and leaves the break, so the lines
// below keep their place.
void TOnlineViewForm::FirstMessageReplaced(const std::string& line) {
    QTextCursor cursor(MessageListBox->document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(FromLatin1(line));
}

// Rebuilds the pane from the complete list, for changes that the two methods above do not
// describe.
void TOnlineViewForm::MessagesChanged() {
    const TStringList& lines = FView->Messages();
    QStringList texts;
    for (int i = 0; i < lines.Count(); ++i) texts << FromLatin1(lines[i]);
    MessageListBox->setPlainText(texts.join(QLatin1Char('\n')));
}

// A zero timer runs the action when control is back in the event loop, not inside the caller. With
// this form as context, Qt drops the call if the form is destroyed first.
void TOnlineViewForm::Post(std::function<void()> action) {
    QTimer::singleShot(0, this, [this, action = std::move(action)] { FView->Run(action); });
}

// The precise timer asks for millisecond accuracy; Qt's default type may be off by about five
// percent.
void TOnlineViewForm::PostAfter(std::int32_t ms, std::function<void()> action) {
    QTimer::singleShot(ms, Qt::PreciseTimer, this,
                       [this, action = std::move(action)] { FView->Run(action); });
}

// ------------------------------------------------------------ window events

void TOnlineViewForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The stored position is applied on the first showing; when the window is hidden and shown
    // again, it stays where the user left it.
    if (FPositionLoaded) return;
    FPositionLoaded = true;
    LoadFormPosition(this, FormPositionKey);
}

void TOnlineViewForm::closeEvent(QCloseEvent* event) {
    SaveFormPositionOnClose(this, FormPositionKey);
    QMainWindow::closeEvent(event);
}

void TOnlineViewForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The view is absent early in construction and after the destructor has reset it, and a resize
    // event in those phases is passed to the base class alone.
    if (FView) FormResize();
}

bool TOnlineViewForm::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the release before the button does. The zero timer puts the call off until
    // the button has handled it and its toggle has taken effect. The event is not consumed, so the
    // button works as usual.
    if (event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, [this] { FView->btnVisuOnlineMouseUp(); });
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelk
