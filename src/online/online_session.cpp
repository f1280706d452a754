/*
 * Runs the online display: opens a file into a resource, shows its instances as a tree, handles
 * connection and logging, and marks the shown instance's net as data arrives. The resource's data
 * event enters at NewVisuData, which draws recorded data at once and spaces out live records; both
 * end in OnNewVisuSequence, where RefreshDisplay and ChangeSituation alternate until the situation
 * stands. Button handlers change the resource first and then copy its actual state into FControls.
 * Close1Click must detach windows, tree and grid before the resource is destroyed, and OpenFile
 * begins with it.
 */
#include "online/online_session.h"

#include "neteditor/net_panel.h"
#include "netmodel/net_data_field_graph.h"
#include "online/online_texts.h"
#include "shared/canvas.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/controller/inter_field.h"
#include "shared/language_facts.h"
#include "shared/interaction/user_interaction.h"
#include "onlinefile/online_file.h"
#include "translator/resource_s7.h"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <utility>

namespace zelk {

namespace {

// The live display's presets of its net panel.
void SetOnlinePresets(TNetPanel& panel) {
    panel.SetNetKind(knPRAP);
    panel.View().SetRaster(Raster8);
    panel.View().SetArrowSize(12);
    // $E0FAFA: a light cream.
    panel.View().Colors().SetPlaceColor(RGB(0xFA, 0xFA, 0xE0));
    panel.View().Colors().SetTransitionColor(RGB(0xFA, 0xFA, 0xE0));
    panel.View().Colors().SetPlacePenColor(clGreen);
    panel.View().Colors().SetTransitionPenColor(clOlive);
    panel.View().Colors().SetEdgeColor(clSilver);
    panel.View().Colors().SetConnectColor(clMaroon);
    panel.View().Colors().SetSignaledColor(clRed);
    panel.View().Colors().SetBackgroundColor(clWhite);
    panel.View().Colors().SetGridColor(clGray);
    // $FA0000: a strong blue.
    panel.View().Colors().SetPageMarkerColor(RGB(0, 0, 0xFA));
    panel.View().SetShowText(true);
}

// Runs the step on leaving a scope, whether the scope ends normally or by
// an exception.
template <class F>
class TFinally {
public:
    explicit TFinally(F step) : FStep(std::move(step)) {}
    // A destructor is noexcept by default, so a step that lets an exception out would end the
    // program.
    ~TFinally() { FStep(); }
    // A copy would run the step a second time.
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FStep;
};

}  // namespace

// rcNone means that the language has no live link under this software configuration;
// CreateOnlineResource then returns null.
TOnlineResourceClass ResourceClassFor(TLanguage language, std::int32_t softwareConfig) {
    switch (LanguageFacts(language).LiveLink(softwareConfig)) {
    case TLiveLink::Stream:
        return rcCpp;
    case TLiveLink::S7Functions:
        return rcS7;
    case TLiveLink::None:
        break;
    }
    return rcNone;
}

TOnlineSession::TOnlineSession(IOnlineWindow& window, TNetPanel& netPanel, TOnlineLinks links)
    : FWindow(window), FNetPanel(netPanel), FLinks(std::move(links)) {
    SetOnlinePresets(FNetPanel);
    FNetInterface.OnStatusInformation = [this](TGraphFlags flag, const std::string& text) {
        NetInterface1StatusInformation(flag, text);
    };
    // The live display accepts every change of its net model.
    FNetInterface.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
        accept = true;
    };
    // The panel is given the address of a member and, below, a handler that captures this, so the
    // destructor has to undo both.
    FNetPanel.SetNetInterface(&FNetInterface);
    FNetPanel.OnRightButtonDown = [this](TInterField* sender, TPoint position,
                                         TGraphicTypes kinds, bool& accept, bool forced) {
        NetPanel1RightButtonDown(sender, position, kinds, accept, forced);
    };
}

TOnlineSession::~TOnlineSession() {
    // The grid is not owned here. Its Resource points at the object FResource is about to delete,
    // and its handlers capture this.
    if (FVarGrid != nullptr) {
        FVarGrid->Resource = nullptr;
        FVarGrid->OnMessages = nullptr;
        FVarGrid->OnToggleValue = nullptr;
    }
    FNetPanel.OnRightButtonDown = nullptr;
    FNetPanel.SetNetInterface(nullptr);
}

// Reads the number from the line right after the module header: "[MODUL] 0" followed by "ID = 7"
// gives 7. The result is false when the header is missing or is the last line, when the next line
// has another prefix, or when its rest is not a number.
bool LaunchOperationOf(const TStringList& script, std::int32_t& operation) {
    static constexpr char prefix[] = "ID = ";
    const int modul = script.IndexOf("[MODUL] 0");
    if (modul < 0 || modul + 1 >= script.Count()) return false;
    const std::string& line = script[modul + 1];
    if (line.compare(0, sizeof(prefix) - 1, prefix) != 0) return false;
    return TryStrToInt(Trim(line.substr(sizeof(prefix) - 1)), operation);
}

// ------------------------------------------------------------ opening

void TOnlineSession::OpenFile(const std::string& fileName) {
    // The former resource goes before the new file is read, so a file that fails to open leaves
    // the display closed and not half replaced.
    Close1Click();
    TLanguage language = spr_none_Language;
    std::string displayName;
    {
        // Only read: another live display may have the file open for writing.
        TOnlineFile file(fileName, omRead, true);
        language = file.GetResLanguage();
        // Configure1Click later takes its section name from this global language.
        Globals().ProjectLanguage = language;
        FControls.Caption = OnlineCaptionOf(file.GetResName());
        ControlsChanged();
        Globals().AddressPlaceHolder = file.GetAddrPlaceHolder();
        std::int32_t parentKey = 0;
        std::int32_t typeKey = 0;
        TStringList options;
        // Supplies the display name for the tree's root and the option lines from which the ini
        // settings are read.
        file.ReadInstance(0, cntResource, parentKey, typeKey, displayName, options);
        FResourceIni = std::make_unique<TMappedIniFile>(options);
    }

    const std::string section = LanguageShortCut(language);
    // Only the exact text "false" switches the online buttons off; a missing key reads as empty
    // and leaves them enabled.
    const bool online = FResourceIni->ReadString(section, "EnableOnline", "") != "false";
    FControls.ConnectEnabled = online;
    FControls.VisuOnlineEnabled = online;

    // Asked before the resource is created, when the software configuration is not yet decided.
    AskPlaceHolder(language);
    // The reader above is already destroyed when the resource is created for the same file name.
    // The result is null for a language without live link; the tree then stays empty and the
    // control bar disabled.
    FResource = CreateOnlineResource(language, fileName);
    if (FResource) {
        // The handlers are set before the first calls on the resource, so a message raised by one
        // of those calls reaches the pane.
        FResource->OnNewVisuDataAvail = [this](TResource*) { NewVisuData(); };
        FResource->OnMessages = [this](TProjectMsgFlags kind, const std::string& text) {
            DoOnMessages(kind, text);
        };
        // InitTree takes the root's text from here, so the name has to be set first.
        FResource->DisplayName = displayName;
        InitTree();
        FResource->SetCycleTime(0);
        FControls.CycleTimeText = "00000";
        FControls.ControlBarEnabled = true;
        FControls.LoggingEnabled = !FResource->ReadOnly();
        FControls.AddVisuDataEnabled = !FResource->ReadOnly();
    }
    // No instance is shown until one is chosen; ShownInstance answers null for -1.
    ShownInstanceIndex = -1;
    if (FVarGrid != nullptr) {
        FVarGrid->Resource = FResource.get();
        FVarGrid->SetInstance(nullptr);
    }
    ControlsChanged();
    // The modal box comes last, when tree, grid and controls already show the new file.
    if (FResource && FResource->ReadOnly())
        MessageDlg(FResource->ReadOnlyText(), mtWarning, mbOKOnly());
}

void TOnlineSession::SetVarGrid(TVarGrid* grid) {
    FVarGrid = grid;
    if (FVarGrid != nullptr) BindGrid(*FVarGrid);
}

void TOnlineSession::BindGrid(TVarGrid& grid) {
    // May be null when no file is open; OpenFile and Close1Click set this pointer again, while the
    // handlers below stay as they are.
    grid.Resource = FResource.get();
    grid.OnMessages = [this](TProjectMsgFlags kind, const std::string& text) {
        DoOnMessages(kind, text);
    };
    grid.OnToggleValue = [this](TVarGrid& sender, std::int32_t col, std::int32_t row,
                                std::int32_t addressCol, std::int32_t valueCol,
                                std::int32_t usageCol, TInstance* instance) {
        // Run turns an exception of the toggle into a message box, so it does not travel back into
        // the grid that raised the event.
        Run([&] {
            ValueToggleInStringGrid(sender, col, row, addressCol, valueCol, usageCol, instance);
        });
    };
}

void TOnlineSession::AskPlaceHolder(TLanguage language) {
    // A reference to the global setting, so an assignment below takes effect at once.
    bool& placeHolder = Globals().AddressPlaceHolder;
    if (ResourceClassFor(language, 0) == rcNone) return;
    // Asks only if the setting read from the file differs from what the language expects: off
    // where place holders are built, or on where they are not. The setting changes on mrOk in the
    // first case and on mrYes in the second; another answer keeps it.
    if (LanguageFacts(language).BuildPlaceHolder() == true) {
        if (!placeHolder &&
            MessageDlg(PlaceHolderOffQuestion(language), mtConfirmation, {mbNo, mbOK}) == mrOk)
            placeHolder = true;
    } else if (placeHolder &&
               MessageDlg(PlaceHolderOnQuestion(language), mtConfirmation, {mbYes, mbOK}) == mrYes) {
        placeHolder = false;
    }
}

std::unique_ptr<TResource> TOnlineSession::CreateOnlineResource(TLanguage language,
                                                             const std::string& fileName) {
    // Only S7-300 and S7-400 have a software configuration; no other file
    // keeps the one of an S7 file opened before.
    std::int32_t softwareConfig = 0;
    if (LanguageFacts(language).StepSeven())
        softwareConfig = DecideSoftwareConfig(*FResourceIni);
    Globals().S7.SoftwareConfig = softwareConfig;
    switch (ResourceClassFor(language, softwareConfig)) {
    case rcCpp:
        // On the stream link the cycle time can be edited just for the Step 7 languages; on the S7
        // link it can be edited in each case.
        FControls.CycleTimeEnabled = LanguageFacts(language).StepSeven();
        return CreateResource<TCppResource>(fileName, FLinks.Udp);
    case rcS7:
        FControls.CycleTimeEnabled = true;
        return CreateResource<TS7Resource>(fileName, FLinks.S7Backend, FLinks.S7Timer);
    case rcNone:
        break;
    }
    return nullptr;
}

void TOnlineSession::Close1Click() {
    // The resource goes, and with it its connection and its logging.
    FControls.VisuOnlineDown = false;
    FControls.ConnectDown = false;
    FControls.LoggingDown = false;
    FHardwareConnected = false;
    FControls.ControlBarEnabled = false;
    FControls.LoggingEnabled = true;
    FControls.AddVisuDataEnabled = true;
    FControls.SingleDebugEnabled = true;
    // A delayed refresh may still be under way; it finds the flag cleared and returns without
    // drawing.
    FLiveRefreshPending = false;
    // The floating windows show instances of the resource that goes.
    if (CloseFloatingWindows) CloseFloatingWindows();
    FSelectedNode = -1;
    // The tree nodes hold plain pointers to instances of the resource, so they are dropped while
    // it still exists.
    FTree.clear();
    FWindow.TreeChanged();
    FNetPanel.ClearGraphicPanel();
    if (FVarGrid != nullptr) {
        FVarGrid->Resource = nullptr;
        FVarGrid->SetInstance(nullptr);
    }
    // Comes after the steps above, which released the pointers of windows, tree and grid into the
    // resource.
    FResource.reset();
    // The field belonged to the net that was just cleared from the panel.
    SelectedField = nullptr;
    ShownInstanceIndex = -1;
    ControlsChanged();
}

// ------------------------------------------------------------ the tree

void TOnlineSession::InitTree() {
    FTree.clear();
    // The root is node 0 with parent -1 and no instance; the instances found next are hung below
    // it.
    FTree.push_back({FResource->DisplayName, nullptr, -1});
    AddNodeByParentKey(FResource->GetResKey(), 0);
    FWindow.TreeChanged();
}

void TOnlineSession::AddNodeByParentKey(std::int32_t key, std::int32_t node) {
    // Depth first, the children of a key in list order; every instance
    // once, and no recursion, whatever keys the file holds.
    struct TFrame {
        std::int32_t Key;
        std::int32_t Node;
        std::int32_t Start;
    };
    // Example: resource key 1 has the children A and B, and A has the child C. The tree becomes
    // root, A, C, B with the parents -1, 0, 1, 0, because the frame pushed for A is worked off
    // before the search for B goes on.
    std::vector<TFrame> stack{{key, node, 0}};
    std::unordered_set<const TInstance*> shown;
    while (!stack.empty()) {
        // This reference is valid until the push_back at the end of the loop, which may move the
        // frames; nothing may use it after that.
        TFrame& frame = stack.back();
        // Start is the frame's own search position, so the search resumes behind the last child
        // found once that child's subtree is done.
        TInstance* instance = FResource->Instances.FindNextByParentKey(frame.Start, frame.Key);
        if (instance == nullptr) {
            stack.pop_back();
            continue;
        }
        // Keys that refer back to an ancestor would bring an instance up again; skipping it keeps
        // the loop finite.
        if (!shown.insert(instance).second) continue;
        FTree.push_back({instance->MemberName, instance, frame.Node});
        // The new frame's node is the index of the entry just appended to FTree.
        stack.push_back({instance->Key, static_cast<std::int32_t>(FTree.size()) - 1, 0});
    }
}

// ------------------------------------------------------------ connection

bool TOnlineSession::Configure1Click() {
    if (!FResource) return false;
    FHardwareConnected = false;
    if (auto* cpp = dynamic_cast<TCppResource*>(FResource.get())) {
        const std::string section = LanguageShortCut(Globals().ProjectLanguage);
        // Both texts are kept in members because the status line about the connection shows them
        // later as well.
        PortText = FResourceIni->ReadString(section, "PortLabel", "");
        IPText = FResourceIni->ReadString(section, "IP", "");
        // The stream names no peer: the link listens on every local address.
        FHardwareConnected = cpp->Connect(PortText, "");
        return FHardwareConnected;
    }
    // The return value is true whether or not ConfigureS7 agrees; its answer shows in
    // FHardwareConnected alone.
    if (ConfigureS7 && ConfigureS7(*FResource)) FHardwareConnected = true;
    return true;
}

void TOnlineSession::btnConnectToHardwareClick(bool down) {
    if (!FResource) return;
    // Runs on each way out, exceptions included, so the button shows the state the resource
    // reached and not the one asked for.
    const TFinally shown([this] {
        FControls.ConnectDown = FResource && FResource->GetConnectionActive();
        FHardwareConnected = FControls.ConnectDown;
        ControlsChanged();
    });
    // Already configured: the connection is just switched, without asking for the settings again,
    // and the pane is emptied when it is switched off.
    if (FHardwareConnected) {
        FResource->SetConnectionActive(down);
        if (!down) ClearMessages();
        return;
    }
    // A connection that cannot be configured leaves its error line.
    if (!Configure1Click()) return;
    FResource->SetConnectionActive(down);
    // Empties the pane before the new lines, and new lines go on top, so a line on the live
    // display ends up above the connection line.
    ClearMessages();
    if (FResource->GetConnectionActive()) AddStatusLine(ConnectionLine(IPText, PortText));
    if (FResource->VisuOnline()) AddStatusLine(VisuOnlineLine);
}

void TOnlineSession::btnLoggingClick(bool down) {
    if (!FResource) return;
    const TFinally shown([this] {
        FControls.LoggingDown = FResource && FResource->Logging();
        ControlsChanged();
    });
    FResource->SetLogging(down);
}

void TOnlineSession::btnVisuOnlineClick(bool down) {
    if (!FResource) return;
    // Also covers an exception from SetVisuOnline: the buttons then follow what the resource
    // reports.
    const TFinally shown([this] { ShowResourceFlags(); });
    FResource->SetVisuOnline(down);
    if (FResource->VisuOnline()) {
        AddStatusLine(VisuOnlineLine);
    } else if (FHardwareConnected) {
        // The pane keeps what it showed: its errors are the history of
        // the display just ended.
        AddStatusLine(ConnectionLine(IPText, PortText));
    }
}

void TOnlineSession::btnVisuOnlineMouseUp() {
    // The time stamp goes when the button was released with the live display off; while it is on,
    // the refresh keeps the stamp up to date.
    if (FControls.VisuOnlineDown) return;
    FControls.TimeStamp.reset();
    ControlsChanged();
}

void TOnlineSession::edtCycleTimeExit(const std::string& text) {
    if (!FResource) return;
    // The typed text may have blanks around the number; they are trimmed before the conversion.
    FResource->SetCycleTime(static_cast<std::uint32_t>(StrToInt(Trim(text))));
}

void TOnlineSession::ShowResourceFlags() {
    if (FResource) {
        FControls.LoggingDown = FResource->Logging();
        FControls.VisuOnlineDown = FResource->VisuOnline();
    }
    // While the display is live the values come from the controller, so toggling and the graph
    // check are barred.
    FControls.ToggleValueEnabled = !FControls.VisuOnlineDown;
    FControls.GraphCheckEnabled = !FControls.VisuOnlineDown;
    ControlsChanged();
}

// ------------------------------------------------------------ events

void TOnlineSession::DoOnMessages(TProjectMsgFlags kind, const std::string& text) {
    const std::string line = ResourceMessageLine(kind, text);
    // A message without a line of its own adds nothing to the pane, but the buttons are still
    // brought up to date below.
    if (!line.empty()) AddStatusLine(line);
    // A link error may switch logging and the live display off once its
    // lines are out: the buttons follow as soon as the cycle is over.
    if (FFlagsPosted) return;
    // One posted step serves all messages that arrive before it runs.
    FFlagsPosted = true;
    FWindow.Post([this] {
        // Cleared before the update, so a message raised during it can post the next one.
        FFlagsPosted = false;
        ShowResourceFlags();
    });
}

void TOnlineSession::NewVisuData() {
    if (!FResource) return;
    // Recorded data is not slowed down: each step the user takes is drawn at once.
    if (!FResource->VisuOnline()) {
        OnNewVisuSequence();
        return;
    }
    // Every datagram is read (and logged); the display draws the newest
    // record as often as a viewer can follow, not once per datagram, and
    // never within a refresh still running (a modal box it opened).
    if (FLiveRefreshPending) return;
    using namespace std::chrono;
    // Whole milliseconds: a rate of 10 per second would give 100.
    const auto interval = milliseconds(1000 / LiveRefreshesPerSecond);
    const auto now = steady_clock::now();
    const auto due = FLastLiveRefresh + interval;
    if (now >= due && !FInRefresh) {
        DrawLiveRecord();
        return;
    }
    // From here on further records return early above; the one delayed call draws whatever record
    // is the newest by then.
    FLiveRefreshPending = true;
    // The cast cuts off fractions, so 1 is added to avoid waking too early: 40.6 ms left become
    // 41. An overdue refresh held up by a running one gives a negative number, which is raised to
    // 1.
    const auto wait = std::max<std::int64_t>(1, duration_cast<milliseconds>(due - now).count() + 1);
    FWindow.PostAfter(static_cast<std::int32_t>(wait), [this] {
        // Close1Click clears the flag, so a call left over from a closed file ends here.
        if (!FLiveRefreshPending) return;
        FLiveRefreshPending = false;
        // The live display may have been switched off, or the resource closed, during the wait.
        if (!FResource || !FResource->VisuOnline()) return;
        // Still within a refresh: it waits once more.
        if (FInRefresh)
            NewVisuData();
        else
            DrawLiveRecord();
    });
}

void TOnlineSession::DrawLiveRecord() {
    // Taken before drawing, so the interval runs from start to start and includes the drawing
    // time.
    FLastLiveRefresh = std::chrono::steady_clock::now();
    OnNewVisuSequence();
}

void TOnlineSession::OnNewVisuSequence() {
    // A message box opened by a pass can let new data in while the refresh is still running; such
    // a nested call is dropped here.
    if (FInRefresh || !FResource) return;
    FInRefresh = true;
    const TFinally done([this] { FInRefresh = false; });
    try {
        // A recorded cycle shows the operation its values name; one that
        // names none leaves the situation where it stood.
        TInstance* shown = ShownInstance();
        // This runs once before the loop; inside it, the target would be set back at each pass and
        // the situation could not move on.
        if (shown != nullptr && shown->ContainerType == cntFBInstance &&
            !FResource->VisuOnline() && FResource->ShowsRecordedCycle())
            shown->TargetOperation = shown->SentOperation(shown->TargetOperation);
        // The automatic situation change refreshes once per operation
        // reached; every pass adds a new operation to the cycle list or
        // ends, so it ends after at most one pass per operation plus one.
        TStringList cycleList;
        std::int32_t p = 0;
        // When RefreshDisplay answers false, ChangeSituation is not called, so the latter can
        // count on a shown instance with a marked net.
        while (RefreshDisplay(p) && ChangeSituation(p, cycleList)) {
        }
    } catch (...) {
        // Ends the live display, so the next record does not raise the same error again. The
        // exception still goes on to the caller, and the guard above releases FInRefresh.
        FResource->SetVisuOnline(false);
        ShowResourceFlags();
        throw;
    }
}

bool TOnlineSession::RefreshDisplay(std::int32_t& p) {
    const bool live = FResource->VisuOnline();
    // Live, or a recorded cycle as it was read: the grids show the values
    // the controller sent.
    const bool sent = live || FResource->ShowsRecordedCycle();
    FControls.VisuSequenceText = IntToStr(FResource->GetVisuSequence());
    FControls.SequenceMax = FResource->GetDataCount();
    FControls.SequencePosition = FResource->GetVisuSequence();
    FControls.TimeStamp = FResource->GetVisuTimeStamp();
    ControlsChanged();
    if (OnRefresh) OnRefresh();
    if (GetFloatingVarGrids) {
        // Sent values go to the windows with an empty filter; otherwise the filter is the key list
        // of operation 0 of the shown instance.
        const std::string executed = sent ? std::string() : GetTrueOpVars(0, ShownInstanceIndex);
        for (const TFloatingVarGrid& window : GetFloatingVarGrids())
            window.Grid->UpdateValues(executed, &FResource->FormalActualVarList);
    }

    TInstance* instance = ShownInstance();
    // Controls and floating grids are up to date by now; without a function-block instance there
    // is no net to mark.
    if (instance == nullptr || instance->ContainerType != cntFBInstance) return false;
    // Serves the case without marking, where the active operation is just passed on to the
    // variable window.
    p = instance->ActiveOperation;
    // A shown instance whose net is not on the panel (its variable window
    // made it the shown one, or the panel was cleared) marks nothing.
    const bool marked =
        NetMarking != nullptr && NetMarking->HasNet() && instance->fStructureList.Count() > 0;
    if (marked) {
        NetMarking->StopDrawingOnPanel();
        // Painting resumes even if a marking call throws; otherwise the panel would stay frozen.
        const TFinally resumed([this] { NetMarking->StartDrawingOnPanel(); });
        // The old path's marks go before the new values are set.
        std::int32_t scratch = 0;
        // DrawnOperation may stem from a net shown before, so it is unmarked only if the present
        // net has it. The scratch variable keeps NextOperation untouched.
        if (NetMarking->HasOperation(DrawnOperation))
            NetMarking->OnlineOperation(DrawnOperation, scratch, false, true);
        // The net's conditions are numbered as the variable list numbers
        // its process variables.
        for (std::int32_t i = 0; i < instance->Count(); ++i) {
            TOnlineVariable* variable = instance->GetOnlineVariable(i);
            if (variable->ListType == ltPVar)
                NetMarking->DoChangePlaceItem(variable->Number, variable->GetBOOL());
        }
        // Live, the controller decides on the operation; offline, it is the target set by a toggle
        // or by the last change of situation.
        p = live ? SentOperation(*instance) : OfflineOperation(*instance);
        instance->SetActiveOperation(p);
        instance->TargetOperation = p;
        // Needs the condition values set above, since the path is followed through them;
        // NextOperation receives where it leads.
        NetMarking->OnlineOperation(p, NextOperation, true, true);
        DrawnOperation = p;
    } else if (live) {
        // Without a net on the panel the instance still keeps up with the controller, so its
        // variable window gets the right operation.
        p = instance->SentOperation(instance->ActiveOperation);
        instance->SetActiveOperation(p);
    }
    if (live || !marked) {
        // The controller's situation, or no net to follow: the situation
        // is as it stands.
        RefreshInstanceVarWindow(p);
        return false;
    }
    return true;
}

std::int32_t TOnlineSession::NetLaunchOperation(const TInstance& instance) {
    std::int32_t launch = 0;
    // 0 stands for a script without a readable launch operation.
    return LaunchOperationOf(instance.fStructureList, launch) ? launch : 0;
}

std::int32_t TOnlineSession::SentOperation(TInstance& instance) const {
    // Three choices in order: the operation the controller sent, the one drawn last, the launch
    // operation. The first two count only if the net on the panel has them. NetMarking must not be
    // null, which the marked branch of RefreshDisplay ensures.
    const std::int32_t p = instance.SentOperation(instance.ActiveOperation);
    if (NetMarking->HasOperation(p)) return p;
    if (NetMarking->HasOperation(DrawnOperation)) return DrawnOperation;
    return NetLaunchOperation(instance);
}

std::int32_t TOnlineSession::OfflineOperation(TInstance& instance) const {
    // With no operation of the net to start from (none was drawn yet, or
    // the live display left none), the situation is the launch operation.
    if (NetMarking->HasOperation(instance.TargetOperation)) return instance.TargetOperation;
    return NetLaunchOperation(instance);
}

void TOnlineSession::RefreshInstanceVarWindow(std::int32_t operation) {
    const TInstance* instance = ShownInstance();
    if (instance == nullptr || !GetFloatingVarGrids) return;
    for (const TFloatingVarGrid& window : GetFloatingVarGrids()) {
        // Only the first window that bears the instance's name is updated; the loop ends there.
        if (window.Caption != instance->MemberName) continue;
        window.Grid->UpdateValues(GetTrueOpVars(operation, ShownInstanceIndex),
                                  &FResource->FormalActualVarList);
        return;
    }
}

bool TOnlineSession::ChangeSituation(std::int32_t p, TStringList& cycleList) {
    // The net is stable when the path leads back to the operation it started from.
    if (NextOperation == p) {
        RefreshInstanceVarWindow(p);
        return false;
    }
    // Without automatic change the display stays on p, and NextOperation keeps the follower that
    // was found.
    if (!AutoSituationChange) return false;
    // Not null here: RefreshDisplay has just returned true for this instance.
    TInstance& instance = *ShownInstance();
    const std::string entry = std::string(CycleListIndent, ' ') + IntToStr(NextOperation);
    // Example: from operation 1 with followers 2 and 1 in turn, the passes add 2, then 1, and the
    // third finds 2 again with two entries listed, which is reported as an instable cycle.
    if (cycleList.IndexOf(entry) < 0) {
        cycleList.Add(entry);
        instance.TargetOperation = NextOperation;
        return true;
    }
    // A single entry is no cycle. It comes about when the target 2 is missing from the net, so the
    // pass falls back to launch operation 1 and reaches 2 again.
    if (cycleList.Count() > 1) {
        MessageDlg(InstableCycleBoxText(instance.MemberName, cycleList), mtError, mbOKOnly());
        AddStatusLine(InstableCycleLine(instance.MemberName, cycleList));
    }
    return false;
}

TInstance* TOnlineSession::ShownInstance() const {
    // The index can be -1 or lie beyond the list; both mean that no instance is shown. The pointer
    // returned is valid as long as the resource.
    if (!FResource || ShownInstanceIndex < 0 ||
        ShownInstanceIndex >= FResource->Instances.Count())
        return nullptr;
    return FResource->Instances.GetInstances(ShownInstanceIndex);
}

std::string TOnlineSession::GetTrueOpVars(std::int32_t operation,
                                       std::int32_t instanceIndex) const {
    static constexpr char marker[] = "EXECUTED VARIABLES IN OPERATION =";
    // Three results: an empty string without instance or script, ",," when the operation or its
    // key line is not found, and otherwise the keys between commas.
    if (!FResource || instanceIndex < 0 || instanceIndex >= FResource->Instances.Count())
        return {};
    const TStringList& script = FResource->Instances.GetInstances(instanceIndex)->fStructureList;
    if (script.Count() == 0) return {};
    const int section = script.IndexOf("[SOURCE] " + IntToStr(operation));
    // The keys stand four lines below the section header, so that line must exist too.
    if (section < 0 || section + 4 >= script.Count()) return ",,";
    const std::string& line = script[section + 4];
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) return ",,";
    std::string keys;
    // Blanks are dropped: a rest of " 3, 5" becomes ",3,5,". With commas at both ends a search for
    // ",3," cannot hit 13.
    for (const char c : line.substr(at + sizeof(marker) - 1))
        if (c != ' ') keys += c;
    return "," + keys + ",";
}

// ------------------------------------------------------------ the panel

void TOnlineSession::NetPanel1RightButtonDown(TInterField* sender, TPoint position,
                                           TGraphicTypes kinds, bool& accept, bool) {
    accept = false;
    // During the live display a right click does nothing, not even a status line.
    if (!FResource || FResource->VisuOnline()) return;
    AddStatusLine(RightClickLine(sender, AutoSituationChange));
    const auto show = [&](TOnlinePopup popup) {
        if (ShowPopup) ShowPopup(popup, position);
    };
    // The three pop-ups exclude each other: an edge without a field, an object, or the background
    // without a field.
    if (kinds.Contains(gntEdge) && sender == nullptr) show(popKante);
    if (!kinds.Contains(gntEdge) && !kinds.Contains(gntNotSpecified)) {
        // Set before the pop-up opens, because its commands work on this field.
        SelectedField = sender;
        show(popObject);
    }
    if (kinds.Contains(gntNotSpecified) && sender == nullptr) show(popHaupt);
}

void TOnlineSession::NetInterface1StatusInformation(TGraphFlags, const std::string& text) {
    AddStatusLine(text);
}

// ------------------------------------------------------------ the pane

void TOnlineSession::AddStatusLine(const std::string& line) {
    // Compared with the plain text kept in FFirstLine, since the top row may already carry the
    // repeat count. The same line sent three times shows as one row ending in "repeated 2 times".
    if (FMessages.Count() > 0 && line == FFirstLine) {
        ++FFirstLineRepeats;
        const std::string folded =
            Format("%s ... repeated %d times", line, static_cast<int>(FFirstLineRepeats));
        FMessages.SetStrings(0, folded);
        FWindow.FirstMessageReplaced(folded);
        return;
    }
    FFirstLine = line;
    FFirstLineRepeats = 0;
    // The newest line is on top, so cutting at the end below drops the oldest ones.
    FMessages.Insert(0, line);
    while (FMessages.Count() > MaxMessageLines) FMessages.Delete(FMessages.Count() - 1);
    FWindow.MessageInserted(line);
}

void TOnlineSession::ClearMessages() {
    FMessages.Clear();
    FFirstLine.clear();
    FWindow.MessagesChanged();
}

void TOnlineSession::actShowStructure() {
    FMessages.Clear();
    // The pane is about to hold other text. With the old line still remembered, a repeated message
    // would overwrite the first row of the structure.
    FFirstLine.clear();
    // Without a net interface on the panel the pane is left empty.
    if (const TNetInterface* net = FNetPanel.GetNetInterface())
        FMessages.SetText(net->DataFieldGraph()->Text());
    FWindow.MessagesChanged();
}

void TOnlineSession::actShowGraphic() {
    FMessages.Clear();
    // Forgotten for the same reason as in actShowStructure: row 0 will no longer be a message.
    FFirstLine.clear();
    FNetPanel.Document().GetPlexorFile(&FMessages);
    FWindow.MessagesChanged();
}

void TOnlineSession::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, mbOKOnly());
    }
}

}  // namespace zelk
