#pragma once
// TOnlineSession: the open online data file of the live display and what
// follows it. It opens the file, chooses the resource class by the file's
// language (and for S7-300/400 by the software configuration of its
// processor), shows the resource's instances as a tree, connects to the
// controller, switches logging and the live display, refreshes the windows
// from the display record (with the automatic situation change), and keeps
// the message pane and the states of the window's controls. The window
// (qt/) shows this state whenever IOnlineWindow tells it that something
// changed.
//
// The main window's commands (online_view.h) build on it: stepping through
// the recorded cycles, the offline check and the debugging from the tree.

#include "netmodel/net_interface.h"
#include "online/var_grid.h"
#include "runtimelink/cpp_resource.h"
#include "runtimelink/cycle_timer.h"
#include "runtimelink/resource.h"
#include "runtimelink/s7_resource.h"
#include "shared/io_const.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

class TInterField;
class TNetPanel;

// What the window is told.
class IOnlineWindow {
public:
    virtual ~IOnlineWindow() = default;
    // Caption, enabled and pressed states or edit texts changed.
    virtual void ControlsChanged() = 0;
    // The instance tree was built anew (or emptied).
    virtual void TreeChanged() = 0;
    // A line was inserted at the top of the message pane; lines beyond the
    // pane's bound left it at the bottom.
    virtual void MessageInserted(const std::string& line) = 0;
    // The line at the top of the pane became this one (a repeat folded).
    virtual void FirstMessageReplaced(const std::string& line) {
        static_cast<void>(line);
        MessagesChanged();
    }
    // The pane's lines were replaced (cleared, or set anew).
    virtual void MessagesChanged() = 0;
    // Runs the action once the event being handled is done.
    virtual void Post(std::function<void()> action) = 0;
    // Runs the action after about ms milliseconds, once no event is being
    // handled.
    virtual void PostAfter(std::int32_t ms, std::function<void()> action) {
        static_cast<void>(ms);
        Post(std::move(action));
    }
};

// The net panel's online marking as a refresh uses it: painting suspended
// and resumed around one record, an operation marked (or unmarked) and
// followed through the conditions to the next operation, whose number it
// gives in activeOp, and a condition's value set.
class IOnlineNetMarking {
public:
    virtual ~IOnlineNetMarking() = default;
    virtual void StopDrawingOnPanel() = 0;
    virtual void StartDrawingOnPanel() = 0;
    virtual void OnlineOperation(std::int32_t operation, std::int32_t& activeOp, bool active,
                                 bool follow) = 0;
    virtual void DoChangePlaceItem(std::int32_t conditionId, bool value) = 0;
    // False while the panel holds no net (never loaded, or cleared): there
    // is nothing to mark then.
    virtual bool HasNet() const { return true; }
    // Whether the net has the operation.
    virtual bool HasOperation(std::int32_t operation) const {
        static_cast<void>(operation);
        return true;
    }
};

// A floating variable window: its caption and its grid (not owned).
struct TFloatingVarGrid {
    std::string Caption;
    TVarGrid* Grid = nullptr;
};

// The number of blanks before an operation number in a CycleList entry.
inline constexpr std::size_t CycleListIndent = 21;

// The launch operation of a net interface script: the number of the line
// "ID = n" after "[MODUL] 0"; false when there is no such line.
bool LaunchOperationOf(const TStringList& script, std::int32_t& operation);

// The pop-up menus of the net panel.
enum TOnlinePopup : std::uint8_t { popObject, popHaupt, popKante };

// The resource class that suits a file.
enum TOnlineResourceClass : std::uint8_t { rcNone, rcCpp, rcS7 };

// The class for a language; for S7-300 and S7-400 by the software
// configuration code (0 and 20 to 24 the PC resource, 10 and 11 the S7
// resource, any other none).
TOnlineResourceClass ResourceClassFor(TLanguage language, std::int32_t softwareConfig);

// The links the resources are made with.
struct TOnlineLinks {
    TLinkFactory Udp;
    TS7BackendFactory S7Backend;
    TCycleTimerFactory S7Timer;
};

// The states of the window's controls.
struct TOnlineControls {
    std::string Caption = "Project Check and Online Presentation";
    bool ControlBarEnabled = false;
    bool ConnectEnabled = true;
    bool VisuOnlineEnabled = true;
    bool CycleTimeEnabled = true;
    bool ConnectDown = false;
    // Logging and saving the shown record; off for a file open read-only.
    bool LoggingEnabled = true;
    bool AddVisuDataEnabled = true;
    bool LoggingDown = false;
    bool VisuOnlineDown = false;
    std::string CycleTimeText;
    // The displayed record: its number, the track bar's range and the
    // time stamp (days since 1899-12-30; none: the edit is empty).
    std::string VisuSequenceText;
    std::int32_t SequenceMax = 0;
    std::int32_t SequencePosition = 0;
    std::optional<double> TimeStamp;
    // The pop-up items "Toggle Value" and "Set situation automatically",
    // and the latter's caption.
    bool ToggleValueEnabled = true;
    bool GraphCheckEnabled = true;
    std::string GraphCheckCaption = "Set situation automatically";
    // The instance pop-up's debugging items.
    bool SingleDebugEnabled = true;
    bool MultipleDebugEnabled = true;
    bool UnselectMultipleEnabled = true;
    bool UnselectAllEnabled = true;
};

// One node of the instance tree.
struct TInstanceNode {
    std::string Text;
    TInstance* Instance = nullptr;  // null for the root
    std::int32_t Parent = -1;       // index of the parent node; -1 for the root
};

class TOnlineSession {
public:
    // The most lines the message pane keeps; older ones are dropped.
    static constexpr std::int32_t MaxMessageLines = 1000;
    // The live display draws the newest record at most this often a second.
    static constexpr std::int32_t LiveRefreshesPerSecond = 25;

    TOnlineSession(IOnlineWindow& window, TNetPanel& netPanel, TOnlineLinks links);
    virtual ~TOnlineSession();
    TOnlineSession(const TOnlineSession&) = delete;
    TOnlineSession& operator=(const TOnlineSession&) = delete;

    // --- Opening and closing ---------------------------------------------
    // Closes the file open, then opens this one: its language, address
    // place holder and resource options, the questions on the place
    // holder, the resource of the class that suits it with its tree. A file
    // that cannot be read raises; the previous one is closed then.
    void OpenFile(const std::string& fileName);
    // Frees the resource and empties the tree; the controls as without a
    // file.
    void Close1Click();

    // --- The connection ----------------------------------------------------
    // Reads the connection settings and connects (PC resource) or shows the
    // hardware dialog (S7 resource). Gives whether the hardware is
    // connected now.
    bool Configure1Click();
    // The buttons, pressed (down) or released by the user.
    void btnConnectToHardwareClick(bool down);
    void btnLoggingClick(bool down);
    void btnVisuOnlineClick(bool down);
    void btnVisuOnlineMouseUp();
    // The cycle time edit left with this text.
    void edtCycleTimeExit(const std::string& text);

    // --- The display record ------------------------------------------------
    // The executed variables of an operation of the instance at the index,
    // as ",5,12,"; "" when the instance has no script or none is given, ",,"
    // when its script has no such section or no marker.
    std::string GetTrueOpVars(std::int32_t operation, std::int32_t instanceIndex) const;
    // The instance at ShownInstanceIndex; null when none is shown.
    TInstance* ShownInstance() const;
    std::int32_t SelectedNode() const { return FSelectedNode; }

    // --- Toggling from a variable grid -----------------------------------------
    // The Boolean of the clicked row of a grid toggled under the coupling
    // rules of the formal/actual list; the row's cells are read from the
    // floating variable window of the instance (or of the resource).
    virtual void ValueToggleInStringGrid(TVarGrid& sender, std::int32_t col, std::int32_t row,
                                         std::int32_t addressCol, std::int32_t valueCol,
                                         std::int32_t usageCol, TInstance* instance) = 0;

    // --- Events --------------------------------------------------------------
    // The resource's messages: hints and errors become lines of the pane.
    void DoOnMessages(TProjectMsgFlags kind, const std::string& text);
    // The resource's display record has new content. A record the live
    // display shows is drawn at most LiveRefreshesPerSecond times a second:
    // one that comes sooner is drawn, with whatever came after it, when
    // that time is up. Any other record is drawn at once.
    void NewVisuData();
    // Whether a live record waits to be drawn.
    bool LiveRefreshPending() const { return FLiveRefreshPending; }
    // The display record has new content: its number and time stamp are
    // shown, OnRefresh runs, the floating variable windows, the shown
    // instance's net and its variable window follow it; with the live
    // display off the automatic situation change goes on from operation to
    // operation until the net is stable or an operation comes again. A
    // refresh that arrives while one runs (from a modal box it opened) is
    // dropped. A refresh that fails switches the live display off.
    void OnNewVisuSequence();
    // A right click on the net panel.
    void NetPanel1RightButtonDown(TInterField* sender, TPoint position, TGraphicTypes kinds,
                                  bool& accept, bool forcedAccess);
    // A status line of the net interface.
    void NetInterface1StatusInformation(TGraphFlags flag, const std::string& text);

    // --- The message pane ----------------------------------------------------
    // Inserts the line at the top; a line equal to the one on top folds
    // into it ("<line> ... repeated N times"), and the pane keeps at most
    // MaxMessageLines lines.
    void AddStatusLine(const std::string& line);
    void ClearMessages();
    const TStringList& Messages() const { return FMessages; }
    // The message pane's lines become the net model's, or the net graph
    // file's.
    void actShowStructure();
    void actShowGraphic();

    // Runs a command; what it raises is shown in an error box.
    void Run(const std::function<void()>& command);

    // --- State -----------------------------------------------------------------
    const TOnlineControls& Controls() const { return FControls; }
    const std::vector<TInstanceNode>& Tree() const { return FTree; }
    TResource* OnlineResource() const { return FResource.get(); }
    const TMappedIniFile* ResourceIni() const { return FResourceIni.get(); }
    bool HardwareConnected() const { return FHardwareConnected; }
    TNetInterface& NetInterface1() { return FNetInterface; }

    std::int32_t ShownInstanceIndex = -1;
    std::int32_t DrawnOperation = 0;
    std::int32_t NextOperation = 0;
    TInterField* SelectedField = nullptr;
    std::string PortText;
    std::string IPText;
    bool AutoSituationChange = false;
    // The variable grid below the tree; not owned. Its error lines reach
    // the message pane.
    void SetVarGrid(TVarGrid* grid);
    TVarGrid* VarGrid() const { return FVarGrid; }

    // --- Hooks ---------------------------------------------------------------
    // The hardware dialog of an S7 resource; gives whether OK stored the
    // station.
    std::function<bool(TResource& resource)> ConfigureS7;
    // Shows a pop-up menu at a point of the panel.
    std::function<void(TOnlinePopup popup, TPoint position)> ShowPopup;
    // What the windows that show the display record do at every refresh.
    std::function<void()> OnRefresh;
    // The floating variable windows in list order; none when unset.
    std::function<std::vector<TFloatingVarGrid>()> GetFloatingVarGrids;
    // The net panel's marking; without one no net is marked.
    IOnlineNetMarking* NetMarking = nullptr;
    // Frees every floating net and variable window.
    std::function<void()> CloseFloatingWindows;

protected:
    std::unique_ptr<TResource> CreateOnlineResource(TLanguage language,
                                                    const std::string& fileName);
    void AskPlaceHolder(TLanguage language);
    void InitTree();
    void AddNodeByParentKey(std::int32_t key, std::int32_t node);
    // The buttons show the resource's flags.
    void ShowResourceFlags();
    void ControlsChanged() { FWindow.ControlsChanged(); }
    // One pass of the refresh; true when the automatic situation change
    // decides on what it marked (live display off, net marked), with the
    // operation made active in p.
    bool RefreshDisplay(std::int32_t& p);
    // The operation the controller's values show (live or recorded); one
    // the net does not have is the one drawn before, else the launch
    // operation.
    std::int32_t SentOperation(TInstance& instance) const;
    // The operation the offline check starts from: the instance's target,
    // or the net's launch operation when the net has no such operation.
    std::int32_t OfflineOperation(TInstance& instance) const;
    // The launch operation of the instance's net; 0 when its script names none.
    static std::int32_t NetLaunchOperation(const TInstance& instance);
    void DrawLiveRecord();
    // The first floating variable window of the shown instance.
    void RefreshInstanceVarWindow(std::int32_t operation);
    // One step of the automatic situation change; true when it goes on.
    bool ChangeSituation(std::int32_t p, TStringList& cycleList);
    // The grid reports its error lines to the pane and its toggles here.
    void BindGrid(TVarGrid& grid);

    IOnlineWindow& FWindow;
    TNetPanel& FNetPanel;
    TOnlineLinks FLinks;
    TNetInterface FNetInterface;
    TOnlineControls FControls;
    TStringList FMessages;
    std::vector<TInstanceNode> FTree;
    std::unique_ptr<TMappedIniFile> FResourceIni;
    std::unique_ptr<TResource> FResource;
    TVarGrid* FVarGrid = nullptr;
    bool FHardwareConnected = false;
    bool FInRefresh = false;
    bool FFlagsPosted = false;
    bool FLiveRefreshPending = false;
    // When the live display drew its last record.
    std::chrono::steady_clock::time_point FLastLiveRefresh{};
    // The line on top of the pane before folding, and its repeats.
    std::string FFirstLine;
    std::int32_t FFirstLineRepeats = 0;
    std::int32_t FSelectedNode = -1;
};

}  // namespace zelk
