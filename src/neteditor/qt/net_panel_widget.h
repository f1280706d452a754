#pragma once
// TNetPanelWidget: the window of a net panel. It owns its TNetPanel and
// shows it: the graph panel's window above the status bar
// "PetriGraphStatusbar" with the panel's seven texts, the pop-up menus the
// panel asks for, its hint while the pointer rests on the drawing, its
// cursor. Keys pressed in the graph panel or its scroll bars go to the
// panel first. Keys and hints belong to each window alone: several panels
// live side by side, and closing one leaves the others as they are.
//
// No exception leaves an event: what the panel refuses by raising one is
// shown in a message box.

#include "neteditor/net_panel.h"
#include "neteditor/qt/graph_panel_widget.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QMenu;

namespace zelk {

class TNetPanelWidget final : public QWidget, public INetPanelView {
public:
    explicit TNetPanelWidget(QWidget* parent = nullptr);
    ~TNetPanelWidget() override;

    TNetPanel& Panel() { return *FPanel; }
    TGraphPanelWidget* GraphPanel() const { return FGraphPanel; }
    QStatusBar* StatusBar() const { return FStatusBar; }
    // The hint as it shows; hidden while there is none.
    QLabel* HintLabel() const { return FHint; }

    // How long a hint stays (ms).
    static constexpr int HintHidePause = 10000;
    // The widest a hint grows before it wraps (pixels).
    static constexpr int HintMaxWidth = 300;

    // INetPanelView
    void StatusTextChanged(int index) override;
    void ShowPopupMenu(const TPopupMenu& menu, TPoint screenPos) override;
    void HintChanged() override;
    void SetCursor(TPanelCursor cursor) override;
    TPoint ClientOrigin() const override;

    // Runs an event's work; a refusal raised in it is shown in a box.
    static void Guarded(const std::function<void()>& work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* BuildMenu(const std::vector<TMenuItem>& items, QMenu* menu);

    std::unique_ptr<TNetPanel> FPanel;
    TGraphPanelWidget* FGraphPanel;
    QStatusBar* FStatusBar;
    std::array<QLabel*, StatusPanelCount> FStatusLabels{};
    QLabel* FHint;
    QTimer FHintTimer;
};

}  // namespace zelk
