#pragma once
// The floating windows of the live display, each a tool window of the main
// window that frees itself when it is closed: TNetPanelForm, one function
// block's net in multiple debugging (a thin shell over TNetPanelView, with
// its net panel "NetPanel2", the pop-ups "PopupMenu2" with "Toggel Value"
// and "PopupHaupt"), and TFloatingVarGridForm, the variable window of an
// instance or of the resource (a TVarGridFrame captioned with its name).

#include "online/net_panel_view.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace zelk {

class TNetPanelWidget;
class TVarGridFrame;

class TNetPanelForm final : public QWidget {
public:
    TNetPanelForm(TOnlineView& main, TInstance& instance, std::int32_t instanceIndex,
                  QWidget* parent);
    ~TNetPanelForm() override;

    TNetPanelView& View() { return *FView; }

    // Runs once the window is closing, before it frees itself.
    std::function<void(TNetPanelForm& form)> OnClosed;

    TNetPanelWidget* NetPanel2;
    QMenu* PopupMenu2;
    QMenu* PopupHaupt;
    QAction* actToggelValue;

    // Hides the net panel, repaints its drawing and shows it again.
    void RepaintPanel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* Command(const char* name, const char* caption, std::function<void()> command,
                     bool resize = false);

    TOnlineView& FMain;
    std::unique_ptr<TNetPanelView> FView;
};

class TFloatingVarGridForm final : public QWidget {
public:
    TFloatingVarGridForm(const std::string& caption, QWidget* parent);
    TVarGrid& Grid();

    // Runs once the window is closing, before it frees itself.
    std::function<void(TFloatingVarGridForm& form)> OnClosed;

    TVarGridFrame* VarGridFrame;

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace zelk
