// The main window's debugging from the instance tree: single debugging in
// its own net panel, multiple debugging in floating net windows, the
// floating variable windows, and the toggle of a variable from a grid under
// the coupling rules of the formal/actual list.

#include "online/online_view.h"

#include "neteditor/net_panel.h"
#include "netmodel/net_data_field_graph.h"
#include "online/net_panel_view.h"
#include "online/online_texts.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

const char* SituationChangeText(bool automatic) {
    return automatic ? "Situation changes automatically"
                     : "Situation changes manually step by step";
}

// Both the plain and the CC form count as false, in upper or lower case. Any other text, an empty
// one included, counts as not false, so a toggle built on this turns it into False.
bool IsFalse(const std::string& value) {
    return SameText(value, strFALSE) || SameText(value, strCCFALSE);
}

// The line of the list equal to the text (ignoring case) after the line
// index from; -1 when none.
int NextLine(const TStringList& list, const std::string& text, int from) {
    // Starting one line after from lets a caller pass its last hit and get the following one; a
    // from of -1 searches the whole list.
    for (int i = from + 1; i < list.Count(); ++i)
        if (SameText(list[i], text)) return i;
    return -1;
}

}  // namespace

void SetActualVars2False_In_F_A_VarList(TStringList& list) {
    if (list.Count() < 2) return;
    for (int i = 1; i < list.Count(); i += 2) {
        const std::string& line = list[i];
        // Everything from the first comma on is replaced, so "Main.x,CCTRUE" becomes
        // "Main.x,False". A line without a comma is kept whole and gets ",False" appended.
        list.SetStrings(i, line.substr(0, line.find(',')) + "," + strFALSE);
    }
}

void LoadPrapNet(TNetPanel& panel, TNetInterface& net, const TStringList& graph,
                 const TStringList& script) {
    panel.Document().SetPlexorFile(&graph);
    TNetDataFieldGraph& model = *net.DataFieldGraph();
    // The model is emptied before it gets the new kind and script, and read last, because reading
    // works on the script just assigned. Callers that look up objects in the drawing must do so
    // after this function.
    model.Clear();
    model.SetKindOfNet(knPRAP);
    model.Assign(script);
    model.ReadDataFieldGraph(flRedraw);
}

// ------------------------------------------------------------ the tree

void TOnlineView::TreeView1Click(std::int32_t node) {
    // A node outside the tree is stored as -1, for which SelectedInstance gives null, so the four
    // debugging items below are disabled.
    FSelectedNode = node >= 0 && node < static_cast<std::int32_t>(FTree.size()) ? node : -1;
    const TInstance* instance = SelectedInstance();
    const bool fb = instance != nullptr && instance->ContainerType == cntFBInstance;
    FControls.SingleDebugEnabled = fb;
    FControls.MultipleDebugEnabled = fb;
    FControls.UnselectMultipleEnabled = fb;
    FControls.UnselectAllEnabled = fb;
    ControlsChanged();
}

std::int32_t TOnlineView::TreeView1GetImageIndex(std::int32_t node) const {
    if (node < 0 || node >= static_cast<std::int32_t>(FTree.size())) return 2;
    const TInstance* instance = FTree[static_cast<std::size_t>(node)].Instance;
    // The null test matters: the root node has no instance, and with no instance shown the two
    // null pointers would otherwise compare equal and mark the root as shown.
    return instance != nullptr && instance == ShownInstance() ? 1 : 2;
}

TInstance* TOnlineView::SelectedInstance() const {
    // The index was checked against the tree as it was at the click; checking it again keeps it
    // from reaching past the end of a tree that has become shorter.
    if (!FResource || FSelectedNode < 0 || FSelectedNode >= static_cast<std::int32_t>(FTree.size()))
        return nullptr;
    return FTree[static_cast<std::size_t>(FSelectedNode)].Instance;
}

std::int32_t TOnlineView::IndexOfInstance(const TInstance* instance) const {
    if (!FResource) return -1;
    // Compares pointers, not names. The result can be stored as ShownInstanceIndex directly, since
    // -1 means "none" there too.
    for (std::int32_t i = 0; i < FResource->Instances.Count(); ++i)
        if (FResource->Instances.GetInstances(i) == instance) return i;
    return -1;
}

void TOnlineView::TreeView1DblClick() {
    SingleDebug1Click(true);
    // Passing false leaves ShowVarWindow as it is when a function block's window is made. If it is
    // false, the first double click makes the window hidden and sets the flag, and the next double
    // click shows it.
    DisplayVariables1Click(false);
}

bool TOnlineView::LaunchOperation(const TInstance& instance, const TStringList& script,
                                  std::int32_t& operation) {
    // The callers stop when this gives false, so the status line is the user's one sign of why
    // nothing opened. The script may be the net's own script or the instance's structure list.
    if (LaunchOperationOf(script, operation)) return true;
    AddStatusLine(NoLaunchOperationLine(instance.MemberName));
    return false;
}

void TOnlineView::ForgetShownInstance() {
    ShownInstanceIndex = -1;
    // The selected field goes with the shown instance: the commands that rename or toggle it test
    // it for null, and would otherwise still act on a field of a net that is no longer displayed.
    SelectedField = nullptr;
}

// ------------------------------------------------------------ single debugging

void TOnlineView::SingleDebug1Click(bool fromMenu) {
    TInstance* instance = SelectedInstance();
    if (instance == nullptr) return;
    if (instance->ContainerType != cntFBInstance) {
        // An instance of another container type is not debugged: no instance counts as shown, the
        // main grid is unbound, and the status line says that there is nothing to display.
        ShownInstanceIndex = -1;
        if (FVarGrid != nullptr) FVarGrid->SetInstance(nullptr);
        FControls.MultipleDebugEnabled = false;
        FControls.UnselectMultipleEnabled = true;
        FControls.UnselectAllEnabled = true;
        ControlsChanged();
        AddStatusLine(NothingToDisplayLine);
        return;
    }
    FControls.MultipleDebugEnabled = false;
    FControls.UnselectMultipleEnabled = false;
    FControls.UnselectAllEnabled = false;
    ControlsChanged();
    // An instance with a floating net window is not loaded into the main panel as well. The three
    // items above stay disabled in this case.
    if (instance->MultiDebug) return;

    TStringList graph;
    TStringList script;
    TStringList unused;
    FResource->ReadPrapType(instance->Key, graph, script, unused);
    // A net without launch operation ends the command before anything
    // changes.
    std::int32_t launch = 0;
    // The launch operation is asked for only when there is a net. An instance with an empty graph
    // passes with launch 0 and is still made the shown instance, so its variables appear in the
    // grid.
    if (graph.Count() > 0 && !LaunchOperation(*instance, script, launch)) return;
    ShownInstanceIndex = IndexOfInstance(instance);
    if (FVarGrid != nullptr) FVarGrid->SetInstance(instance);
    ControlsChanged();
    // An instance without a net shows none: the previous instance's net
    // would be marked with this one's values.
    if (graph.Count() == 0) {
        FNetPanel.ClearGraphicPanel();
        return;
    }

    const bool live = FResource->VisuOnline();
    if (!live) {
        // Offline, the check starts at the beginning of the net: the launch operation is both
        // active and target. Live, the instance keeps its operations, subject to the test after
        // loading.
        instance->SetActiveOperation(launch);
        instance->TargetOperation = launch;
    }
    LoadPrapNet(FNetPanel, FNetInterface, graph, script);
    // Live, the net shows the instance's operation; one the net does not
    // have (none was reached yet) is the launch operation.
    DrawnOperation = launch;
    if (live) {
        // Searches the drawing just loaded, so it must come after LoadPrapNet. Operations are
        // stored there under their number plus OperationNumberBase.
        const auto drawn = [this](std::int32_t operation) {
            return FNetPanel.Drawing().Transitions.FindObject(operation + OperationNumberBase) !=
                   nullptr;
        };
        if (drawn(instance->TargetOperation)) DrawnOperation = instance->TargetOperation;
        // DrawnOperation must be settled first, as it is the fallback here. With launch 3, target
        // 7 in the net and an active operation that is not, both DrawnOperation and the active
        // operation become 7; if the target is missing too, both become 3.
        if (!drawn(instance->ActiveOperation)) instance->SetActiveOperation(DrawnOperation);
    }

    FControls.CycleTimeText = IntToStr(static_cast<std::int32_t>(FResource->GetCycleTime()));
    ControlsChanged();
    FNetPanel.Marking().SetOnline(true);
    // Comes after the shown instance, its operations, the net and the online marking are set,
    // since the refresh displays that state.
    OnNewVisuSequence();
    if (live)
        ClearMessages();
    else if (fromMenu)
        AddStatusLine(std::string("[Hint]  => ") + SituationChangeText(AutoSituationChange));
}

void TOnlineView::ClearPanel() {
    FNetPanel.ClearGraphicPanel();
    // The panel shows no instance any more: a refresh marks nothing.
    ForgetShownInstance();
    FControls.MultipleDebugEnabled = true;
    FControls.UnselectMultipleEnabled = true;
    FControls.UnselectAllEnabled = true;
    ControlsChanged();
}

// ------------------------------------------------------------ multiple debugging

std::vector<TNetPanelView*> TOnlineView::FloatingPanels() const {
    // An unset hook gives an empty list, so callers can loop without a test. The vector is
    // returned by value, which lets a caller free windows while looping over it.
    return GetFloatingPanelList ? GetFloatingPanelList() : std::vector<TNetPanelView*>{};
}

void TOnlineView::MultipleDebugging1Click() {
    TInstance* instance = SelectedInstance();
    if (instance == nullptr) return;
    // Done before the tests below, so the main panel is emptied even when the selected instance
    // turns out not to be a function block or already has a floating window.
    FNetPanel.ClearGraphicPanel();
    ForgetShownInstance();
    ControlsChanged();
    if (instance->ContainerType != cntFBInstance || instance->MultiDebug || !CreateFloatingPanel)
        return;
    TStringList graph;
    TStringList script;
    TStringList unused;
    FResource->ReadPrapType(instance->Key, graph, script, unused);
    std::int32_t launch = 0;
    if (!LaunchOperation(*instance, script, launch)) return;

    // A false flag makes DisplayVariables1Click create the variable window without showing it, or
    // leave an existing one alone; the call then sets the flag back to true.
    ShowVarWindow = false;
    DisplayVariables1Click(false);
    // The main panel is empty: it shows no instance, whatever the variable
    // window took as shown.
    ForgetShownInstance();
    // Set after the variable window is made: with the mark already set, DisplayVariables1Click
    // would refresh before the floating net exists.
    instance->MultiDebug = true;
    FControls.SingleDebugEnabled = false;
    ControlsChanged();
    // Resets the actual variables of the whole list, not just this instance's, so opening another
    // net also clears values toggled in the nets already open.
    SetActualVars2False_In_F_A_VarList(FResource->FormalActualVarList);

    TNetPanelView* window = CreateFloatingPanel(*instance, IndexOfInstance(instance));
    if (window == nullptr) return;
    // The launch operation is put into the view, the window and the instance before the net is
    // loaded and refreshed, so that the first marking shows the start of the net.
    DrawnOperation = launch;
    window->DrawnOperation = launch;
    instance->TargetOperation = launch;
    instance->SetActiveOperation(launch);
    window->LoadNet(graph, script);
    window->OnNewVisuSequence();
    window->NetPanel2().Marking().SetOnline(true);
    std::vector<TNetPanelView*> panels = FloatingPanels();
    // With windows 1, 2 and 3 the refresh order is 3, 2, 1, 1, 2, 3. For any two windows, each is
    // thus refreshed once after the other, whichever of them comes first in the list.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) (*it)->OnNewVisuSequence();
    for (TNetPanelView* panel : FloatingPanels()) panel->OnNewVisuSequence();
    if (ShowFloatingPanel) ShowFloatingPanel(*window);
    if (FormResize) FormResize();
}

void TOnlineView::UnselectfromMultipleDebugging1Click() {
    TInstance* instance = SelectedInstance();
    if (instance == nullptr) return;
    instance->MultiDebug = false;
    for (TNetPanelView* panel : FloatingPanels()) {
        // The window is found by its caption, which must equal the instance's member name. The
        // loop stops at the first match.
        if (panel->Caption() != instance->MemberName) continue;
        if (FreeFloatingPanel) FreeFloatingPanel(*panel);
        break;
    }
    // Single debugging becomes available again here only if no floating net window is left.
    FloatingPanelClosed();
}

void TOnlineView::UnselectAll1Click() {
    if (!FResource) return;
    // Loops over its own copy of the list, because the hook removes each window from the real one.
    for (TNetPanelView* panel : FloatingPanels())
        if (FreeFloatingPanel) FreeFloatingPanel(*panel);
    FControls.SingleDebugEnabled = true;
    // The marks are cleared on all instances of the resource, whether or not a window was found
    // for them; a mark left set would make both debugging commands refuse the instance.
    for (std::int32_t i = 0; i < FResource->Instances.Count(); ++i)
        FResource->Instances.GetInstances(i)->MultiDebug = false;
    ControlsChanged();
}

void TOnlineView::FloatingPanelClosed() {
    // Single debugging stays as it is while at least one floating net window is open.
    if (!FloatingPanels().empty()) return;
    FControls.SingleDebugEnabled = true;
    ControlsChanged();
}

void TOnlineView::RefreshFloatingPanels(const std::string& caption) {
    // The windows with this caption come first, so the net in which the value was toggled is
    // refreshed before the rounds over all windows.
    for (TNetPanelView* panel : FloatingPanels())
        if (panel->Caption() == caption) panel->OnNewVisuSequence();
    std::vector<TNetPanelView*> panels = FloatingPanels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) (*it)->OnNewVisuSequence();
    for (TNetPanelView* panel : FloatingPanels()) panel->OnNewVisuSequence();
}

// ------------------------------------------------------------ variable windows

TVarGrid* TOnlineView::VarWindowOf(const std::string& name, std::string* caption) const {
    if (!GetFloatingVarGrids || !FResource) return nullptr;
    // The instance's own window first: an earlier window of the resource
    // has other rows.
    const std::vector<TFloatingVarGrid> windows = GetFloatingVarGrids();
    // The names form the outer loop, so the order of the windows does not decide: with windows
    // "Res" and "Inst1" in that order, a search for "Inst1" gives the second. The caption found
    // tells the caller which of the two names matched; it is left unchanged when none did.
    for (const std::string& wanted : {name, FResource->GetName()})
        for (const TFloatingVarGrid& window : windows) {
            if (window.Caption != wanted) continue;
            if (caption != nullptr) *caption = window.Caption;
            return window.Grid;
        }
    return nullptr;
}

void TOnlineView::DisplayVariables1Click(bool fromMenu) {
    if (!FResource || FSelectedNode < 0 || FSelectedNode >= static_cast<std::int32_t>(FTree.size()))
        return;
    const TInstanceNode& node = FTree[static_cast<std::size_t>(FSelectedNode)];
    TInstance* instance = node.Instance;
    std::string caption;
    if (instance != nullptr) {
        caption = instance->MemberName;
    } else if (node.Text == FResource->GetName()) {
        caption = node.Text;
        // The root node has no instance of its own, so the first entry of the resource's instances
        // stands in for it, or null when there are none.
        instance = FResource->Instances.Count() > 0 ? FResource->Instances.GetInstances(0) : nullptr;
    } else {
        return;
    }

    TVarGrid* grid = nullptr;
    // One window per caption: an existing one is used again and keeps its binding and values; only
    // a missing one is made and filled below.
    if (GetFloatingVarGrids)
        for (const TFloatingVarGrid& window : GetFloatingVarGrids())
            if (window.Caption == caption) {
                grid = window.Grid;
                break;
            }
    if (grid == nullptr) {
        std::int32_t launch = 0;
        const bool fb = instance != nullptr && instance->ContainerType == cntFBInstance;
        // Looked up before the window is created, so a function block whose structure list names
        // no launch operation gets no window. Without a structure list, launch stays 0.
        if (fb && instance->fStructureList.Count() > 0 &&
            !LaunchOperation(*instance, instance->fStructureList, launch)) {
            ShowVarWindow = true;
            return;
        }
        if (!CreateFloatingVarGrid || (grid = CreateFloatingVarGrid(caption)) == nullptr) return;
        BindGrid(*grid);
        grid->SetAsByteDoBit(true);
        if (instance != nullptr) {
            grid->SetExtendedDataView(true);
            grid->SetInstance(instance);
            if (fb) {
                const std::int32_t index = IndexOfInstance(instance);
                // When no instance is shown, this one takes the place. MultipleDebugging1Click
                // depends on an empty main panel and therefore forgets the shown instance again
                // after its call.
                if (ShownInstanceIndex == -1) ShownInstanceIndex = index;
                grid->UpdateValues(GetTrueOpVars(launch, index), &FResource->FormalActualVarList);
                if (instance->MultiDebug) OnNewVisuSequence();
                // From the tree or from multiple debugging the flag keeps its value, so the new
                // window can stay hidden; a menu command asks for it to be seen.
                if (fromMenu) ShowVarWindow = true;
            } else {
                grid->UpdateValues("", &FResource->FormalActualVarList);
                ShowVarWindow = true;
            }
        }
    }
    if (ShowVarWindow) {
        if (ShowFloatingVarGrid) ShowFloatingVarGrid(*grid);
    } else {
        // A false flag holds back a single showing: it is set to true here, so the next call for
        // the same window shows it.
        ShowVarWindow = true;
    }
}

// ------------------------------------------------------------ toggling

void TOnlineView::ValueToggleInStringGrid(TVarGrid&, std::int32_t, std::int32_t row,
                                          std::int32_t addressCol, std::int32_t valueCol,
                                          std::int32_t usageCol, TInstance* instance) {
    // Toggles the value in a grid row in one of four ways: at resource level without an instance;
    // by a plain flip when the list has no line for the value; through the resource's own
    // variable; or by walking the coupled instances. The list line "actual,value" decides which,
    // with its formal name on the line above.
    if (!FResource) return;
    if (instance == nullptr) {
        ToggleResourceLevel(row, addressCol, valueCol);
        return;
    }
    TStringList& list = FResource->FormalActualVarList;
    TInstance& k = *instance;
    std::string caption;
    TVarGrid* w = VarWindowOf(k.MemberName, &caption);
    if (w == nullptr) return;
    const TStorageType usage = str2StorageType(w->Cell(usageCol, row).Text);
    const std::string shown = w->Cell(valueCol, row).Text;
    const std::string rowName = w->Cell(TVarGrid::ColName, row).Text;
    const std::string a = w->Cell(addressCol, row).Text;
    std::string v;
    if (usage == ioIn || usage == ioAddrIn)
        v = shown;
    else if (usage == ioOut || usage == ioInAndOut || usage == ioAddrOut)
        v = UpperCase(shown);
    // The list may hold the value in its CC form alone. For "Main.x" showing "TRUE", if there is
    // no line "Main.x,TRUE" but one "Main.x,CCTRUE", v becomes "CCTRUE" and the searches below
    // find that line.
    if (list.IndexOf(a + "," + v) < 0 && list.IndexOf(a + ",CC" + v) >= 0) v = "CC" + v;
    const int first = list.IndexOf(a + "," + v);
    const bool floatingNets = !FloatingPanels().empty();

    // A usable hit needs a formal line before it, so index 0 is treated like -1.
    if (first < 1) {
        // No line holds the actual variable with this value.
        TInstance* owner = nullptr;
        // The part before the first dot names the instance that owns the actual variable; a name
        // without a dot is taken whole. If no instance has that name, nothing is toggled.
        const std::string ownerName = a.substr(0, a.find('.'));
        for (std::int32_t i = 0; i < FResource->Instances.Count() && owner == nullptr; ++i)
            if (FResource->Instances.GetInstances(i)->MemberName == ownerName)
                owner = FResource->Instances.GetInstances(i);
        if (owner == nullptr) return;
        if (owner->MultiDebug) {
            if ((v == strFALSE && list.IndexOf(a + "," + strCCFALSE) >= 0) ||
                (v == strTRUE && list.IndexOf(a + "," + strCCTRUE) >= 0))
                MessageDlg(CouplingItemText(a), mtInformation, mbOKOnly());
            else
                MessageDlg(DataMistakeText, mtError, mbOKOnly());
            return;
        }
        v = SameText(v, strFALSE) ? strTRUE : strFALSE;
        // Without floating nets the flip is local: it needs an open variable window and the live
        // display off, and reaches the grid cell and the shown instance's variable of the same row
        // name.
        if (!floatingNets) {
            if (!GetFloatingVarGrids || GetFloatingVarGrids().empty() || FResource->VisuOnline())
                return;
            w->SetVarValue(row, v);
            if (TInstance* main = ShownInstance())
                if (TOnlineVariable* variable = main->GetVarByName(rowName)) variable->SetValue(v);
            OnNewVisuSequence();
            return;
        }
        // With floating nets the new value is passed on through the list, and the nets are then
        // refreshed to take it up.
        if (FVarGrid != nullptr) FVarGrid->Value2AllVars(a, list, owner->MemberType, usage, v);
        RefreshFloatingPanels(caption);
        return;
    }

    const std::string& formal = list[first - 1];
    const std::size_t dot = formal.find('.');
    const std::string instanceName = formal.substr(0, dot);
    // The formal name belongs to the resource itself, so there is no instance to walk to; a name
    // its variable list does not know ends the toggle before any change.
    if (instanceName == FResource->DisplayName) {
        TStorageType storage = ioNotSpecified;
        const std::string formalName = dot == std::string::npos ? "" : formal.substr(dot + 1);
        if (!ResourceVariableStorage(FResource->VariableList, formalName, storage)) return;
        const std::string old = w->Cell(valueCol, row).Text;
        const std::string value = IsFalse(v) ? strTRUE : strFALSE;
        w->SetVarValue(row, value);
        TInstance* target = &k;
        // VarWindowOf fell back to the resource's window, so the row belongs to the instance with
        // the resource's name rather than to k.
        if (caption == FResource->GetName())
            for (std::int32_t i = 0; i < FResource->Instances.Count(); ++i)
                if (FResource->Instances.GetInstances(i)->MemberName == caption) {
                    target = FResource->Instances.GetInstances(i);
                    break;
                }
        if (TOnlineVariable* variable = target->GetVarByName(rowName))
            variable->SetBool(value == strTRUE);
        // The value is spread when k has a floating net, or when k is a program or resource and
        // some floating net is open. Otherwise a message appears and the cell gets its old text
        // back.
        if (k.MultiDebug ||
            ((k.MemberType == etTypeProgram || k.MemberType == etResource) && floatingNets)) {
            w->Value2AllVars(a, list, k.MemberType, usage, value);
            RefreshFloatingPanels(caption);
            return;
        }
        MessageDlg(TogglePrapText, mtInformation, mbOKOnly());
        w->SetVarValue(row, old);
        return;
    }

    // Follow the lines of the actual variable from instance to instance.
    std::int32_t state = 0;
    TInstance* i = nullptr;
    std::string formalName = dot == std::string::npos ? "" : formal.substr(dot + 1);
    for (std::int32_t n = 0; n < FResource->Instances.Count(); ++n)
        if (FResource->Instances.GetInstances(n)->MemberName == instanceName) {
            i = FResource->Instances.GetInstances(n);
            break;
        }
    std::string operationVariable;
    int position = first;
    while (i != nullptr) {
        TOnlineVariable* variable = i->GetVarByName(formalName);
        if (variable == nullptr) break;
        // An operation variable ends the walk; its name is kept for the message of the -2 case.
        if (variable->ListType == ltOVar) {
            state = i->MultiDebug ? -2 : -1;
            operationVariable = variable->Name;
            break;
        }
        if (variable->ListType == ltPVar) {
            // A -3 from an earlier step is kept, because the toggled value has then already been
            // written to the cell.
            if (state != -3) state = -1;
        } else {
            state = -3;
            // The new value is the opposite of the old: v "False" gives true here, so the cell
            // shows "True" and the variable is set.
            const bool value = IsFalse(v);
            w->SetVarValue(row, value ? strTRUE : strFALSE);
            variable->SetBool(value);
        }
        // The next line of the same actual variable and value.
        const int next = NextLine(list, a + "," + v, position);
        // Each hit lies after the one before, so position grows and the walk comes to an end.
        if (next < 1) break;
        position = next;
        const std::string& nextFormal = list[next - 1];
        const std::size_t nextDot = nextFormal.find('.');
        TInstance* nextInstance = nullptr;
        for (std::int32_t n = 0; n < FResource->Instances.Count(); ++n)
            if (FResource->Instances.GetInstances(n)->MemberName ==
                nextFormal.substr(0, nextDot)) {
                nextInstance = FResource->Instances.GetInstances(n);
                break;
            }
        // The walk goes on only into instances that are in multiple debugging; otherwise i stays
        // at the last instance visited, whose type is used below.
        if (nextInstance == nullptr || !nextInstance->MultiDebug) break;
        i = nextInstance;
        formalName = nextDot == std::string::npos ? "" : nextFormal.substr(nextDot + 1);
    }
    switch (state) {
    case -3:
    case -1: {
        std::string value = w->Cell(valueCol, row).Text;
        // For -3 the walk has already put the new value into the cell, so it is taken as it
        // stands; for -1 the flip is made here.
        if (state == -1) value = value == strFALSE ? strTRUE : strFALSE;
        if (FVarGrid != nullptr)
            FVarGrid->Value2AllVars(a, list, i->MemberType, state == -3 ? ioOut : ioIn, value);
        const bool typed = k.MemberType == etTypePrapFB || k.MemberType == etTypeProgram ||
                           k.MemberType == etResource;
        if (k.MultiDebug || (typed && floatingNets)) RefreshFloatingPanels(caption);
        return;
    }
    case -2:
        MessageDlg(CouplingPropertyText(a, operationVariable, i->MemberName), mtInformation,
                   mbOKOnly());
        return;
    default:
        // Reached with state 0: no instance has the formal name's instance part, or the instance
        // found has no variable of that name.
        MessageDlg(NoCouplingPropertyText(a), mtInformation, mbOKOnly());
        return;
    }
}

void TOnlineView::ToggleResourceLevel(std::int32_t row, std::int32_t addressCol,
                                      std::int32_t valueCol) {
    const std::string resourceName = FResource->GetName();
    TVarGrid* w = nullptr;
    std::string caption;
    if (GetFloatingVarGrids)
        for (const TFloatingVarGrid& window : GetFloatingVarGrids())
            if (window.Caption == resourceName) {
                w = window.Grid;
                caption = window.Caption;
                break;
            }
    // The variable's name is read from the column left of the address, so the address column must
    // be at least 1.
    if (w == nullptr || addressCol < 1) return;
    const std::string name = w->Cell(addressCol - 1, row).Text;
    TStorageType storage = ioNotSpecified;
    if (!ResourceVariableStorage(FResource->VariableList, name, storage)) return;
    const std::string value = IsFalse(w->Cell(valueCol, row).Text) ? strTRUE : strFALSE;
    w->SetVarValue(row, value);
    // The list names the variable with the resource in front, so "x" of the resource "Res" is
    // passed on as "Res.x". The cell is set beforehand, and the floating nets are refreshed last,
    // once the list has been dealt with.
    w->Value2AllVars(resourceName + "." + name, FResource->FormalActualVarList, etResource,
                     storage, value);
    RefreshFloatingPanels(caption);
}

}  // namespace zelk
