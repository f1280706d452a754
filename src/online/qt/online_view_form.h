#pragma once
// TOnlineViewForm: the live display program's main window ("Project Check
// and Online Presentation"), a thin shell over TOnlineView: the control bar
// with its three tool bars, the instance tree with the variable grid below
// it, the net panel, the message pane, the menus and pop-ups. Every
// command runs the view's operation; what it raises is shown in an error
// box. The controls keep the design's names as object names.

#include "online/net_panel_marking.h"
#include "online/online_view.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelk {

class TFloatingVarGridForm;
class TNetPanelForm;
class TNetPanelWidget;
class TVarGridFrame;

class TOnlineViewForm final : public QMainWindow, public IOnlineWindow {
public:
    explicit TOnlineViewForm(TOnlineLinks links, QWidget* parent = nullptr);
    ~TOnlineViewForm() override;

    TOnlineView& View() { return *FView; }

    // The open dialog ("Load Net Structure"); gives the file chosen, none
    // when it was cancelled. Tests put their own answer in its place.
    std::function<std::optional<std::string>()> OpenDialog1;

    // File / Open and the action "File Load": the file asked for is opened.
    void actOpenFileExecute();
    void GraphFileLoad1Execute();
    // File / Exit: closes the file, then the window.
    void E1Click();

    // The floating variable and net windows in list order; a window leaves
    // its list as soon as it closes.
    int FloatingVarGridCount() const { return static_cast<int>(FFloatingVarGrids.size()); }
    TFloatingVarGridForm* GetFloatingVarGrids(int i) const;
    int FloatingPanelCount() const { return static_cast<int>(FFloatingPanelList.size()); }
    TNetPanelForm* GetFloatingPanelList(int i) const;
    // Every floating net window's panel repainted.
    void FormResize();

    // IOnlineWindow
    void ControlsChanged() override;
    void TreeChanged() override;
    void MessageInserted(const std::string& line) override;
    void FirstMessageReplaced(const std::string& line) override;
    void MessagesChanged() override;
    void Post(std::function<void()> action) override;
    void PostAfter(std::int32_t ms, std::function<void()> action) override;

    QWidget* ControlBar1;
    QToolBar* ToolBar1;
    QToolBar* ToolBar2;
    QToolBar* ToolBar3;
    QAction* btnConnectToHardware;
    QAction* btnLogging;
    QAction* btnVisuOnline;
    QAction* btnOnePercentBack;
    QAction* btnOneStepBack;
    QLineEdit* edtVisuSequence;
    QSlider* sldPosSeq;
    QAction* btnOneStepForward;
    QAction* btnOnePercentForward;
    QAction* btnAddVisuData;
    QLineEdit* edtCycleTime;
    QLineEdit* edtTimestamp;
    QTreeWidget* TreeView1;
    TVarGridFrame* VarGrid;
    TNetPanelWidget* NetPanel1;
    QPlainTextEdit* MessageListBox;
    QMenu* PopupObject;
    QMenu* PopupHaupt;
    QMenu* PopupKante;
    QMenu* PopupInstance;
    QAction* ToggleValue1;
    QAction* GraphCheck1;
    QAction* SingleDebug1;
    QAction* MultipleDebugging1;
    QAction* UnselectfromMultipleDebugging1;
    QAction* UnselectAll1;
    QAction* DisplayVariables1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateMenus();
    void CreateControlBar();
    void CreatePopups();
    void OpenAsked();
    void BindFloatingWindows();
    void FreeFloatingWindows();
    // The tree's node of the item; -1 for none.
    static int NodeOf(const QTreeWidgetItem* item);
    // An action of the window running the command through the view.
    QAction* Command(const char* name, const char* caption, std::function<void()> command);

    std::unique_ptr<TNetPanelMarking> FMarking;
    std::unique_ptr<TOnlineView> FView;
    bool FPositionLoaded = false;
    QList<QPointer<TFloatingVarGridForm>> FFloatingVarGrids;
    QList<QPointer<TNetPanelForm>> FFloatingPanelList;
};

// The time stamp of a record (days since 1899-12-30) as the time stamp
// edit shows it: the locale's short date, a blank, its long time, ":" and
// the milliseconds in three digits.
std::string TimeStampText(double timeStamp);

}  // namespace zelk
