/*
 * Forwards the marking calls of a refresh to the panel's marking object and asks the panel's
 * drawing whether it holds a net or a given operation.
 */
#include "online/net_panel_marking.h"

#include "neteditor/net_panel.h"

namespace zelk {

void TNetPanelMarking::StopDrawingOnPanel() { FPanel.Marking().StopDrawingOnPanel(); }

void TNetPanelMarking::StartDrawingOnPanel() { FPanel.Marking().StartDrawingOnPanel(); }

void TNetPanelMarking::OnlineOperation(std::int32_t operation, std::int32_t& activeOp,
                                       bool active, bool follow) {
    FPanel.Marking().OnlineOperation(operation, activeOp, active, follow);
}

void TNetPanelMarking::DoChangePlaceItem(std::int32_t conditionId, bool value) {
    FPanel.Marking().DoChangePlaceItem(conditionId, value);
}

bool TNetPanelMarking::HasNet() const { return FPanel.Drawing().Transitions.Count() > 0; }

bool TNetPanelMarking::HasOperation(std::int32_t operation) const {
    // Transitions are looked up by the operation number shifted by OperationNumberBase, so callers
    // pass the plain number.
    return FPanel.Drawing().Transitions.FindObject(operation + OperationNumberBase) != nullptr;
}

}  // namespace zelk
