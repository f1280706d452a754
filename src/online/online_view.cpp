/*
 * Carries out the window's commands on the open file: stepping through its records, saving and
 * deleting them, the offline check, renaming a net object and the help boxes. The step commands
 * compute a record number and hand it to StepTo, which passes it to FResource. Commands that
 * change an operation or a variable end the recorded cycle and finish with OnNewVisuSequence, so
 * that the display follows the new state.
 */
#include "online/online_view.h"

#include "neteditor/net_panel.h"
#include "online/online_texts.h"
#include "shared/controller/inter_field.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"

#include <utility>

namespace zelk {

TOnlineView::TOnlineView(IOnlineWindow& window, TNetPanel& netPanel, TOnlineLinks links)
    : TOnlineSession(window, netPanel, std::move(links)) {}

// ------------------------------------------------------------ stepping

void TOnlineView::StepTo(std::int32_t sequence) {
    if (!FResource) return;
    FResource->SetVisuSequence(sequence);
}

void TOnlineView::btnOneStepBackClick() {
    if (FResource) StepTo(FResource->GetVisuSequence() - 1);
}

void TOnlineView::btnOneStepForwardClick() {
    if (FResource) StepTo(FResource->GetVisuSequence() + 1);
}

void TOnlineView::btnOnePercentBackClick() {
    // Integer division: with 57 records the step is 5, and with fewer than ten it is 0, so the
    // same record is set again.
    if (FResource) StepTo(FResource->GetVisuSequence() - FResource->GetDataCount() / 10);
}

void TOnlineView::btnOnePercentForwardClick() {
    if (FResource) StepTo(FResource->GetVisuSequence() + FResource->GetDataCount() / 10);
}

void TOnlineView::sldPosSeqChange(std::int32_t position) {
    if (!FResource || FResource->VisuOnline()) return;
    StepTo(position);
}

void TOnlineView::btnAddVisuDataClick() {
    TInstance* instance = ShownInstance();
    if (instance == nullptr) return;
    // Read once, so that the active operation saved with the record and the target set after
    // saving are the same number.
    const std::int32_t reached = NextOperation;
    instance->SetActiveOperation(reached);
    FResource->EndRecordedCycle();
    FResource->SaveVisuData();
    instance->TargetOperation = reached;
    OnNewVisuSequence();
}

void TOnlineView::actDeleteLoggedDataExecute() {
    if (!FResource || !LoggingBuffer) return;
    std::string startIndex;
    std::string endIndex;
    if (!LoggingBuffer(startIndex, endIndex)) return;
    const std::int32_t last = StrToInt(Trim(endIndex));
    const std::int32_t first = StrToInt(Trim(startIndex));
    FResource->DeleteLoggedData(first, last);
}

// ------------------------------------------------------------ offline check

void ToggleActualVar(TStringList& list, const std::string& key) {
    const int line = list.IndexOf(key);
    if (line < 0 || line + 1 >= list.Count()) return;
    std::string actual;
    std::string value;
    SplitAtComma(list[line + 1], actual, value);
    std::string flipped = strCCFALSE;
    if (value == strTRUE)
        flipped = strFALSE;
    else if (value == strFALSE)
        flipped = strTRUE;
    else if (value == strCCTRUE)
        flipped = strCCFALSE;
    else if (value == strCCFALSE)
        flipped = strCCTRUE;
    list.SetStrings(line + 1, actual + "," + flipped);
}

void TOnlineView::GraphCheck1Execute() {
    if (!FResource) return;
    if (FResource->VisuOnline()) {
        FControls.GraphCheckEnabled = false;
        ControlsChanged();
        return;
    }
    FControls.GraphCheckEnabled = true;
    AutoSituationChange = !AutoSituationChange;
    // The caption names the mode the next click would choose, the hint below the mode now in
    // force: once automatic, the item offers "Set situation manually".
    FControls.GraphCheckCaption =
        AutoSituationChange ? "Set situation manually" : "Set situation automatically";
    ControlsChanged();
    DoOnMessages(flHint, AutoSituationChange ? "Situation changes automatically"
                                             : "Situation changes manually step by step");
}

void TOnlineView::actToggelValueExecute() {
    TInstance* instance = ShownInstance();
    if (instance == nullptr || SelectedField == nullptr) return;
    // From here on the offline check decides the situation.
    FResource->EndRecordedCycle();
    if (SelectedField->NodeType() == gntCondition) {
        TOnlineVariable* variable = instance->FindPVarOpVar(ltPVar, SelectedField->ID());
        variable->SetBool(!variable->GetBOOL());
        // Offline, the formal/actual list holds the value as well, so its entry is flipped along
        // with the variable and the grid is filled from the list again.
        if (!FResource->VisuOnline()) {
            ToggleActualVar(FResource->FormalActualVarList,
                            instance->MemberName + "." + variable->Name);
            if (FVarGrid != nullptr) FVarGrid->UpdateValues("", &FResource->FormalActualVarList);
        }
    } else if (SelectedField->NodeType() == gntOperation) {
        // The clicked operation becomes the target; the active operation is not touched here.
        instance->TargetOperation = SelectedField->ID();
    }
    OnNewVisuSequence();
}

void TOnlineView::GraphDataAccess1Execute() {
    if (SelectedField == nullptr || !InputQuery) return;
    std::string name = SelectedField->Name();
    if (!InputQuery("Input Datafield-Name", "Prompt", name)) return;
    SelectedField->SetName(name);
    FNetPanel.View().Repaint();
}

// ------------------------------------------------------------ help

void TOnlineView::actAboutExecute() {
    if (StampVersionDate) StampVersionDate();
    MessageDlg(OnlineAboutText(Globals().VersionDate), mtInformation, mbOKOnly());
}

void TOnlineView::actHelpExecute() { UserInteraction().ShowHelp(HelpContextMain); }
void TOnlineView::Help2Click() { UserInteraction().ShowHelp(HelpContextInstance); }
void TOnlineView::Help3Click() { UserInteraction().ShowHelp(HelpContextPanel); }

}  // namespace zelk
