#pragma once
// TNetPanelView: a floating net window of multiple debugging without its
// widget: one function-block instance's net on a net panel of its own,
// changing its situation automatically at every refresh, the toggles of
// its conditions and operations, and its right click. The window (qt/)
// shows it; the main window keeps the list of these windows.

#include "netmodel/net_interface.h"
#include "online/online_view.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class TInstance;
class TInterField;
class TNetPanel;

class TNetPanelView {
public:
    // The panel takes the floating window's presets and is bound to the
    // window's own net model.
    TNetPanelView(TOnlineView& main, TNetPanel& panel, TInstance& instance,
                  std::int32_t instanceIndex);
    ~TNetPanelView();
    TNetPanelView(const TNetPanelView&) = delete;
    TNetPanelView& operator=(const TNetPanelView&) = delete;

    // The window's caption: the instance's name.
    const std::string& Caption() const;
    // The net of the graph file text and the script, drawn anew.
    void LoadNet(const TStringList& graph, const TStringList& script);

    // Marks the instance's situation and moves on from operation to
    // operation until the net is stable or an operation comes again (an
    // instable cycle, reported in a box and in the main window's pane).
    // Conditions take their values from the formal/actual list first.
    void OnNewVisuSequence();
    // "Toggel Value" on the object of the last right click: a condition
    // negated (refused for a coupling item), an operation made the next
    // active one; then the floating windows and the main window follow.
    void actToggelValueExecute();
    // A right click: an object opens the toggle pop-up, the background
    // the main pop-up; no status line.
    void NetPanel2RightButtonDown(TInterField* sender, TPoint position, TGraphicTypes kinds,
                                  bool& accept, bool forcedAccess);
    // The object's name asked in an input box (through the main window).
    void GraphDataAccess1Execute();
    // The window closes: the instance leaves multiple debugging.
    void FormClose();

    TNetPanel& NetPanel2() { return FPanel; }
    TNetInterface& NetInterface1() { return FNetInterface; }

    TInstance* Instance;
    std::int32_t InstanceIndex;
    std::int32_t DrawnOperation = 0;
    std::int32_t NextOperation = 0;
    TInterField* SelectedField = nullptr;

    // Shows a pop-up: popObject the toggle pop-up, popHaupt the main one.
    std::function<void(TOnlinePopup popup, TPoint position)> ShowPopup;
    // Runs after every pass of the refresh.
    std::function<void()> OnRefresh;

private:
    // One pass; true when the situation changes on to NextOperation.
    bool RefreshPass(TStringList& cycleList);
    void RefreshVarWindows(std::int32_t operation);

    TOnlineView& FMain;
    TNetPanel& FPanel;
    TNetInterface FNetInterface;
};

}  // namespace zelk
