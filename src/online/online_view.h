#pragma once
// TOnlineView: the live display program's main window without its widgets.
// On the open file and its display record (online_session.h) it holds the
// window's commands: stepping through the recorded cycles, the offline
// check (the automatic situation change, toggling a condition), the
// debugging from the instance tree (single debugging in the main net panel,
// multiple debugging in floating net windows, the floating variable
// windows, the toggle from a grid), and the help and About boxes.
//
// Message boxes go through the user interaction; what needs a window of its
// own (an input box, the floating windows, the logging buffer dialog) goes
// through the hooks below.

#include "online/online_session.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

class TNetPanel;
class TNetPanelView;

// Flips the value of the formal/actual list's entry of the key ("True" and
// "False", "CCTRUE" and "CCFALSE" swap; any other value becomes "CCFALSE");
// nothing when the key is not in the list.
void ToggleActualVar(TStringList& list, const std::string& key);

// Every odd line of the formal/actual list becomes its actual variable with
// the value "False"; a list of fewer than two lines stays as it is.
void SetActualVars2False_In_F_A_VarList(TStringList& list);

// Loads a PRAP net into the panel bound to the net interface: the graph
// file text held, the model read from the script and the drawing rebuilt.
void LoadPrapNet(TNetPanel& panel, TNetInterface& net, const TStringList& graph,
                 const TStringList& script);

class TOnlineView : public TOnlineSession {
public:
    // The help contexts of the window's help commands.
    static constexpr std::int32_t HelpContextMain = 1;
    static constexpr std::int32_t HelpContextPanel = 10;
    static constexpr std::int32_t HelpContextInstance = 11;

    TOnlineView(IOnlineWindow& window, TNetPanel& netPanel, TOnlineLinks links);

    // --- Commands ----------------------------------------------------------
    // Help by context through the user interaction.
    void actHelpExecute();
    void Help2Click();
    void Help3Click();
    // The net object's name asked in an input box.
    void GraphDataAccess1Execute();
    // The About text with the program file's date (VersionDate, set first
    // by StampVersionDate).
    void actAboutExecute();

    // --- Recorded cycles and the offline check ------------------------------
    // The displayed record one back or forward, or a tenth of the recorded
    // records; each switches the live display off.
    void btnOneStepBackClick();
    void btnOneStepForwardClick();
    void btnOnePercentBackClick();
    void btnOnePercentForwardClick();
    // The track bar moved: that record, unless the live display is on.
    void sldPosSeqChange(std::int32_t position);
    // Saves the displayed record as a new one with the shown instance's
    // reached operation active; nothing without a shown instance.
    void btnAddVisuDataClick();
    // Deletes the recorded records that LoggingBuffer names; an index that
    // is no integer raises and deletes nothing.
    void actDeleteLoggedDataExecute();
    // Switches between the automatic and the manual situation change;
    // while the live display is on only disables its item.
    void GraphCheck1Execute();
    // Negates the clicked condition's process variable, or makes the
    // clicked operation the next one active; then refreshes.
    void actToggelValueExecute();

    // --- Debugging ----------------------------------------------------------
    // A click on the node of the tree (-1: none): the debugging items are
    // enabled exactly for a function-block instance.
    void TreeView1Click(std::int32_t node);
    // The image of a node: 1 for the shown instance, 2 for the others.
    std::int32_t TreeView1GetImageIndex(std::int32_t node) const;
    // Single debugging and the variable window of the selected node.
    void TreeView1DblClick();
    // Shows the selected function-block instance's net in the main panel,
    // at its launch operation (with the live display off). A command from
    // the menu names the situation change in the pane.
    void SingleDebug1Click(bool fromMenu = true);
    // Opens a floating net window for the selected function-block instance
    // and a hidden variable window; the main panel is cleared and shows no
    // instance any more.
    void MultipleDebugging1Click();
    void UnselectfromMultipleDebugging1Click();
    void UnselectAll1Click();
    // Clears the main net panel; it shows no instance any more.
    void ClearPanel();
    // The floating variable window of the selected node (an instance, or
    // the root: the resource's own instance under the resource's name),
    // made when missing; shown unless ShowVarWindow was false.
    void DisplayVariables1Click(bool fromMenu = true);
    // A floating net window was closed and has left the list.
    void FloatingPanelClosed();
    // The instance's index in the resource's instances; -1 when none.
    std::int32_t IndexOfInstance(const TInstance* instance) const;
    // The floating net windows in list order; none when unset.
    std::vector<TNetPanelView*> FloatingPanels() const;
    // Each floating net window captioned so, then all from the last to
    // the first, then from the first to the last.
    void RefreshFloatingPanels(const std::string& caption);

    // --- Toggling from a variable grid -----------------------------------------
    void ValueToggleInStringGrid(TVarGrid& sender, std::int32_t col, std::int32_t row,
                                 std::int32_t addressCol, std::int32_t valueCol,
                                 std::int32_t usageCol, TInstance* instance) override;

    bool ShowVarWindow = false;

    // --- Hooks ---------------------------------------------------------------
    // An input box; gives false when it was cancelled.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>
        InputQuery;
    // Sets VersionDate to the program file's date and time.
    std::function<void()> StampVersionDate;
    // A hidden floating variable window with the caption, added to the
    // list that GetFloatingVarGrids gives; its grid.
    std::function<TVarGrid*(const std::string& caption)> CreateFloatingVarGrid;
    // Shows the floating variable window of the grid and brings it to the
    // front.
    std::function<void(TVarGrid& grid)> ShowFloatingVarGrid;
    // The floating net windows in list order.
    std::function<std::vector<TNetPanelView*>()> GetFloatingPanelList;
    // A hidden floating net window for the instance, added to the list.
    std::function<TNetPanelView*(TInstance& instance, std::int32_t index)> CreateFloatingPanel;
    std::function<void(TNetPanelView& window)> ShowFloatingPanel;
    // Removes the window from the list and frees it.
    std::function<void(TNetPanelView& window)> FreeFloatingPanel;
    // Every floating net window repainted.
    std::function<void()> FormResize;
    // The dialog "Delete LoggingBuffer"; gives false when it was cancelled.
    std::function<bool(std::string& startIndex, std::string& endIndex)> LoggingBuffer;

private:
    void StepTo(std::int32_t sequence);
    // The selected node's instance; null for none and for the root.
    TInstance* SelectedInstance() const;
    // The launch operation of the instance's net; an error line and false
    // when its script names none.
    bool LaunchOperation(const TInstance& instance, const TStringList& script,
                         std::int32_t& operation);
    // The first floating variable window captioned with the name, else the
    // first captioned with the resource's name.
    TVarGrid* VarWindowOf(const std::string& name, std::string* caption = nullptr) const;
    void ToggleResourceLevel(std::int32_t row, std::int32_t addressCol, std::int32_t valueCol);
    void ForgetShownInstance();
};

}  // namespace zelk
