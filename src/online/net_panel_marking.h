#pragma once
// TNetPanelMarking: the online marking of a refresh carried out on a real
// net panel: painting suspended and resumed, operations marked and followed
// through the conditions, condition values set.

#include "online/online_view.h"

#include <cstdint>

namespace zelk {

class TNetPanel;

class TNetPanelMarking final : public IOnlineNetMarking {
public:
    explicit TNetPanelMarking(TNetPanel& panel) : FPanel(panel) {}

    void StopDrawingOnPanel() override;
    void StartDrawingOnPanel() override;
    void OnlineOperation(std::int32_t operation, std::int32_t& activeOp, bool active,
                         bool follow) override;
    void DoChangePlaceItem(std::int32_t conditionId, bool value) override;
    bool HasNet() const override;
    bool HasOperation(std::int32_t operation) const override;

private:
    TNetPanel& FPanel;
};

}  // namespace zelk
