/*
 * Builds the tool windows that float beside the live display: one shows the net of an instance,
 * the other a grid of variables. The net window creates its panel widget, hands the panel to a
 * TNetPanelView and then attaches pop-ups and actions, whose commands run through the main view's
 * Run. The view reaches back through two callbacks, one to open a pop-up and one to repaint. On
 * closing, the window tells its view, then its owner through OnClosed, and Qt frees it afterwards
 * because of WA_DeleteOnClose.
 */
#include "online/qt/floating_windows.h"

#include "neteditor/qt/net_actions.h"
#include "neteditor/qt/net_panel_widget.h"
#include "online/qt/var_grid_frame.h"
#include "shared/qt/latin1_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <utility>

namespace zelk {

namespace {

QAction* NamedAction(QAction* action, const char* name) {
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

TNetPanelForm::TNetPanelForm(TOnlineView& main, TInstance& instance, std::int32_t instanceIndex,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool), FMain(main) {
    setObjectName(QStringLiteral("TNetPanelForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    NetPanel2 = new TNetPanelWidget;
    NetPanel2->setObjectName(QStringLiteral("NetPanel2"));
    // The view works on the widget's panel, so the widget has to exist first; the window title
    // then comes from the view.
    FView = std::make_unique<TNetPanelView>(main, NetPanel2->Panel(), instance, instanceIndex);
    setWindowTitle(FromLatin1(FView->Caption()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // NetPanel2 was made without a parent; adding it to the layout makes this window its owner.
    layout->addWidget(NetPanel2);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    actToggelValue =
        Command("actToggelValue", "Toggel Value", [this] { FView->actToggelValueExecute(); });
    PopupMenu2->addAction(actToggelValue);

    PopupHaupt = new QMenu(this);
    PopupHaupt->setObjectName(QStringLiteral("PopupHaupt"));
    PopupHaupt->addAction(QStringLiteral("Copy to Clipboard"));
    QMenu* zoom = PopupHaupt->addMenu(QStringLiteral("Zoom"));
    // Runs a panel action on NetPanel2 inside FMain.Run. With resize true, FMain.FormResize
    // follows once the command is done: Graph25Zoom1 triggers it, GraphCopy2Clip1 does not. The
    // action is also added to the window itself, so it belongs there even without a menu entry.
    const auto panelAction = [this](TNetPanelAction* action, const char* name, bool resize) {
        NamedAction(action, name);
        connect(action, &QAction::triggered, this, [this, action, resize] {
            FMain.Run([&] { action->ExecuteTarget(NetPanel2); });
            if (resize && FMain.FormResize) FMain.FormResize();
        });
        addAction(action);
        return action;
    };
    zoom->addAction(panelAction(new TGraph25Zoom(this), "Graph25Zoom1", true));
    zoom->addAction(panelAction(new TGraph50Zoom(this), "Graph50Zoom1", true));
    zoom->addAction(panelAction(new TGraph75Zoom(this), "Graph75Zoom1", true));
    zoom->addAction(panelAction(new TGraph100Zoom(this), "Graph100Zoom1", true));
    zoom->addAction(panelAction(new TGraph150Zoom(this), "Graph150Zoom1", true));
    zoom->addAction(panelAction(new TGraph200Zoom(this), "Graph200Zoom1", true));
    panelAction(new TGraphConfiguration(this), "GraphConfiguration1", false);
    panelAction(new TGraphCopy2Clip(this), "GraphCopy2Clip1", false);
    panelAction(new TGraphUpDateNet(this), "GraphUpDateNet1", false);
    panelAction(new TGraphEditor(this), "GraphEditor1", true);
    panelAction(new TGraphDataAncestorChange(this), "GraphDataAncestorChange1", true);
    panelAction(new TGraphInterfaceLoad(this), "GraphInterfaceLoad1", true);
    panelAction(new TGraphInterfaceSave(this), "GraphInterfaceSave1", false);
    panelAction(new TGraphFileDelete(this), "GraphFileDelete1", false);
    panelAction(new TGraphMemoryLoad(this), "GraphMemoryLoad1", false);
    // "Element-Info" runs the route information; the pop-up's item
    // "Element Info" runs it too.
    QAction* info = panelAction(new TGraphRouteInformation(this), "GraphInfo1", false);
    info->setText(QStringLiteral("Element-Info"));
    QAction* infoItem = PopupHaupt->addAction(QStringLiteral("Element Info"));
    infoItem->setObjectName(QStringLiteral("ElementInfo1"));
    connect(infoItem, &QAction::triggered, info, &QAction::trigger);
    addAction(Command("GraphDataAccess1", "Data Access",
                      [this] { FView->GraphDataAccess1Execute(); }));

    // A value other than popObject opens PopupHaupt. QMenu::popup takes screen coordinates and
    // returns without waiting for a choice.
    FView->ShowPopup = [this](TOnlinePopup popup, TPoint position) {
        (popup == popObject ? PopupMenu2 : PopupHaupt)->popup(QPoint(position.X, position.Y));
    };
    FView->OnRefresh = [this] { NetPanel2->update(); };
    resize(500, 400);
}

TNetPanelForm::~TNetPanelForm() {
    // The view unbinds the panel before the panel's widget goes.
    FView.reset();
}

// The action is a child of this window and goes with it. The command is moved into the handler, so
// what it captures must stay valid as long as the window.
QAction* TNetPanelForm::Command(const char* name, const char* caption,
                                std::function<void()> command, bool resize) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, command = std::move(command), resize] {
        FMain.Run(command);
        if (resize && FMain.FormResize) FMain.FormResize();
    });
    return action;
}

void TNetPanelForm::RepaintPanel() {
    NetPanel2->hide();
    NetPanel2->Panel().View().Repaint();
    NetPanel2->show();
}

// The view hears of the closing first, while the window is still whole; OnClosed then lets the
// owner drop its entry before the deferred deletion.
void TNetPanelForm::closeEvent(QCloseEvent* event) {
    FView->FormClose();
    if (OnClosed) OnClosed(*this);
    QWidget::closeEvent(event);
}

TFloatingVarGridForm::TFloatingVarGridForm(const std::string& caption, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool) {
    setObjectName(QStringLiteral("TFloatingVarGridForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FromLatin1(caption));
    VarGridFrame = new TVarGridFrame;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VarGridFrame);
    resize(450, 300);
}

TVarGrid& TFloatingVarGridForm::Grid() { return VarGridFrame->Grid(); }

void TFloatingVarGridForm::closeEvent(QCloseEvent* event) {
    if (OnClosed) OnClosed(*this);
    QWidget::closeEvent(event);
}

}  // namespace zelk
