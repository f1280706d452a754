/*
 * Drives one floating net window: binds the panel to a net model of its own, marks the instance's
 * situation and moves on from operation to operation until the net settles. A pass takes the
 * condition values from the resource's formal/actual list, marks the target operation and makes
 * the follower found in NextOperation the next target. A toggle changes a condition or the target
 * and then refreshes this window and the other floating ones. The resource is fetched from the
 * main view at each use, and without one a refresh does nothing.
 */
#include "online/net_panel_view.h"

#include "neteditor/net_panel.h"
#include "netmodel/net_data_field_graph.h"
#include "online/online_texts.h"
#include "runtimelink/instance.h"
#include "shared/canvas.h"
#include "shared/controller/inter_field.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

namespace {

// The floating net window's presets of its net panel.
void SetFloatingPresets(TNetPanel& panel) {
    panel.SetNetKind(knPRAP);
    panel.View().SetRaster(Raster8);
    panel.View().SetArrowSize(12);
    panel.View().Colors().SetPlaceColor(clWhite);
    panel.View().Colors().SetTransitionColor(clWhite);
    panel.View().Colors().SetPlacePenColor(clOlive);
    panel.View().Colors().SetTransitionPenColor(clBlack);
    panel.View().Colors().SetEdgeColor(clBlack);
    panel.View().Colors().SetConnectColor(clWhite);
    panel.View().Colors().SetSignaledColor(clGreen);
    panel.View().Colors().SetBackgroundColor(clWhite);
    // $0080FF: orange.
    panel.View().Colors().SetGridColor(RGB(0xFF, 0x80, 0x00));
    // $FA0000: a strong blue.
    panel.View().Colors().SetPageMarkerColor(RGB(0, 0, 0xFA));
}

}  // namespace

TNetPanelView::TNetPanelView(TOnlineView& main, TNetPanel& panel, TInstance& instance,
                             std::int32_t instanceIndex)
    : Instance(&instance), InstanceIndex(instanceIndex), FMain(main), FPanel(panel) {
    SetFloatingPresets(FPanel);
    // The live display accepts every change of its net model.
    FNetInterface.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
        accept = true;
    };
    // The panel is handed a pointer to this member model and, below, a handler that captures this;
    // the destructor takes both back.
    FPanel.SetNetInterface(&FNetInterface);
    FPanel.OnRightButtonDown = [this](TInterField* sender, TPoint position, TGraphicTypes kinds,
                                      bool& accept, bool forced) {
        NetPanel2RightButtonDown(sender, position, kinds, accept, forced);
    };
}

TNetPanelView::~TNetPanelView() {
    // The panel is held by reference and may outlive this view, so neither handler nor model
    // pointer may stay behind in it.
    FPanel.OnRightButtonDown = nullptr;
    FPanel.SetNetInterface(nullptr);
}

const std::string& TNetPanelView::Caption() const { return Instance->MemberName; }

void TNetPanelView::LoadNet(const TStringList& graph, const TStringList& script) {
    LoadPrapNet(FPanel, FNetInterface, graph, script);
}

void TNetPanelView::OnNewVisuSequence() {
    TResource* resource = FMain.OnlineResource();
    if (resource == nullptr) return;
    // The passes below do not read this flag; it is set on the main view and stays set afterwards.
    FMain.AutoSituationChange = true;
    // Each pass adds a new operation to the cycle list or ends: at most one
    // pass per operation plus one.
    TStringList cycleList;
    while (RefreshPass(cycleList)) {
    }
}

bool TNetPanelView::RefreshPass(TStringList& cycleList) {
    TResource& resource = *FMain.OnlineResource();
    TStringList& list = resource.FormalActualVarList;
    const std::int32_t p = Instance->TargetOperation;
    {
        // Lives to the end of this block, so the suspension is over before OnRefresh, the variable
        // windows or the message box run.
        const TNetOnlineMarking::TDrawingSuspension suspended(FPanel.Marking());
        // The old path's marks go before the new values are set.
        std::int32_t scratch = 0;
        // DrawnOperation starts at 0 and need not be in the net, hence the lookup. The follower
        // goes to scratch, so NextOperation is not disturbed.
        if (FPanel.Drawing().Transitions.FindObject(DrawnOperation + OperationNumberBase))
            FPanel.Marking().OnlineOperation(DrawnOperation, scratch, false, true);
        for (std::int32_t i = 0; i < Instance->Count(); ++i) {
            TOnlineVariable& variable = *Instance->GetOnlineVariable(i);
            if (variable.ListType != ltPVar) continue;
            // The list keeps a pair of lines per variable: for instance Pump and variable Start
            // the line "Pump.Start", then the actual name and the value parted by a comma. Without
            // such a pair, or with another value text, the variable keeps its old value, which is
            // marked all the same.
            const int line = list.IndexOf(Instance->MemberName + "." + variable.Name);
            if (line >= 0 && line + 1 < list.Count()) {
                std::string actual;
                std::string value;
                SplitAtComma(list[line + 1], actual, value);
                if (value == strCCTRUE || value == strTRUE)
                    variable.SetBool(true);
                else if (value == strCCFALSE || value == strFALSE)
                    variable.SetBool(false);
            }
            // The net numbers its conditions as the list numbers them.
            FPanel.Marking().DoChangePlaceItem(variable.Number, variable.GetBOOL());
        }
        // Comes after the conditions are set, because the follower put into NextOperation depends
        // on them.
        FPanel.Marking().OnlineOperation(p, NextOperation, true, true);
    }
    DrawnOperation = p;
    Instance->SetActiveOperation(NextOperation);
    if (OnRefresh) OnRefresh();
    if (NextOperation == p) {
        RefreshVarWindows(p);
        return false;
    }
    const std::string entry = std::string(CycleListIndent, ' ') + IntToStr(NextOperation);
    // Example: from target 1 with followers 2, 3 and 2 again, the passes add 2, then 3, and the
    // third finds 2 in the list. The cycle is reported and the target stays at 3, where the next
    // refresh starts.
    if (cycleList.IndexOf(entry) < 0) {
        cycleList.Add(entry);
        Instance->TargetOperation = NextOperation;
        return true;
    }
    MessageDlg(InstableCycleBoxText(Instance->MemberName, cycleList), mtError, mbOKOnly());
    FMain.AddStatusLine(InstableCycleLine(Instance->MemberName, cycleList));
    return false;
}

void TNetPanelView::RefreshVarWindows(std::int32_t operation) {
    if (!FMain.GetFloatingVarGrids) return;
    TResource& resource = *FMain.OnlineResource();
    const std::string resourceName = resource.GetName();
    for (const TFloatingVarGrid& window : FMain.GetFloatingVarGrids()) {
        // The instance's name is tested first, so it wins over a resource or program of the same
        // name.
        if (window.Caption == Instance->MemberName) {
            window.Grid->UpdateValues(FMain.GetTrueOpVars(operation, InstanceIndex),
                                      &resource.FormalActualVarList);
        } else if (window.Caption == resourceName) {
            // The formal/actual lines, "~", the resource's variable list and
            // its name.
            TStringList lines = resource.FormalActualVarList;
            // The lines are added to a copy; the resource's own list must keep its pairs.
            lines.Add("~");
            for (int i = 0; i < resource.VariableList.Count(); ++i)
                lines.Add(resource.VariableList[i]);
            lines.Add(resourceName);
            window.Grid->UpdateValues("", &lines);
        } else {
            for (std::int32_t i = 0; i < resource.Instances.Count(); ++i) {
                const TInstance& other = *resource.Instances.GetInstances(i);
                if (other.MemberName == window.Caption && other.MemberType == etTypeProgram)
                    window.Grid->UpdateValues("", &resource.FormalActualVarList);
            }
        }
    }
}

void TNetPanelView::actToggelValueExecute() {
    TResource* resource = FMain.OnlineResource();
    if (resource == nullptr || SelectedField == nullptr) return;
    if (SelectedField->NodeType() == gntCondition) {
        TOnlineVariable* variable = Instance->FindPVarOpVar(ltPVar, SelectedField->ID());
        TStringList& list = resource->FormalActualVarList;
        const int line = list.IndexOf(Instance->MemberName + "." + variable->Name);
        // Without a pair in the list there is no text to keep in step, so negating the variable is
        // enough.
        if (line < 0 || line + 1 >= list.Count()) {
            variable->SetBool(!variable->GetBOOL());
        } else {
            std::string actual;
            std::string value;
            SplitAtComma(list[line + 1], actual, value);
            // A coupling item is refused before anything is changed, and no refresh follows.
            if (value == strCCFALSE || value == strCCTRUE) {
                MessageDlg(CouplingItemText(actual), mtInformation, mbOKOnly());
                return;
            }
            // Holds the new value: FALSE becomes true, another text false. The list line must be
            // rewritten to match, or the next pass would read the old value back.
            const bool now = value == strFALSE;
            variable->SetBool(now);
            list.SetStrings(line + 1, actual + "," + (now ? strTRUE : strFALSE));
        }
    } else if (SelectedField->NodeType() == gntOperation) {
        Instance->TargetOperation = SelectedField->ID();
    }
    OnNewVisuSequence();
    // Windows on this instance are left out here, as the call above has just refreshed it; the
    // second loop then takes the whole list once more.
    for (TNetPanelView* panel : FMain.FloatingPanels())
        if (panel->InstanceIndex != InstanceIndex) panel->OnNewVisuSequence();
    for (TNetPanelView* panel : FMain.FloatingPanels()) panel->OnNewVisuSequence();
    if (FMain.FormResize) FMain.FormResize();
}

void TNetPanelView::NetPanel2RightButtonDown(TInterField* sender, TPoint position,
                                             TGraphicTypes kinds, bool& accept, bool) {
    accept = false;
    const auto show = [&](TOnlinePopup popup) {
        if (ShowPopup) ShowPopup(popup, position);
    };
    if (!kinds.Contains(gntEdge) && !kinds.Contains(gntNotSpecified)) {
        // Kept for the toggle and the renaming, which work on this field, so it is set before the
        // pop-up opens.
        SelectedField = sender;
        show(popObject);
    }
    if (kinds.Contains(gntNotSpecified) && sender == nullptr) show(popHaupt);
}

void TNetPanelView::GraphDataAccess1Execute() {
    if (SelectedField == nullptr || !FMain.InputQuery) return;
    std::string name = SelectedField->Name();
    // The name is edited in place; on cancel the field is left untouched.
    if (!FMain.InputQuery("Input Datafield-Name", "Prompt", name)) return;
    SelectedField->SetName(name);
    FPanel.View().Repaint();
}

void TNetPanelView::FormClose() { Instance->MultiDebug = false; }

}  // namespace zelk
