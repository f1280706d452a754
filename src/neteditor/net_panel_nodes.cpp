// The net panel's way-point nodes: the junction arrows where edges meet.

#include "neteditor/net_panel.h"

namespace zelk {

// --- Junctions -----------------------------------------------------------------------

void TNetPanel::DoOnDetectFitNodes(std::int32_t X, std::int32_t Y, std::int32_t EdgeNumber,
                                   bool& Accept) const {
    // Set first, so that each early return below means no.
    Accept = false;
    const TEdgeList& edges = Drawing().Edges;
    const TNetEdge* asking = edges.FindObject(EdgeNumber);
    if (!asking) return;
    const int j = asking->WayPoints.WayPointExists(X, Y);
    // The first way point, index 0, has no point before it to compare with.
    if (j <= 0) return;
    const TWayPoint* askingBefore = asking->WayPoints.GetItem(j - 1);
    for (int e = 0; e < edges.Count(); ++e) {
        const TNetEdge* other = edges.GetItem(e);
        if (other == asking || other->GetObjNr() == EdgeNumber) continue;
        const int i = other->WayPoints.WayPointExists(X, Y);
        if (i <= 0) continue;
        const TWayPoint* before = other->WayPoints.GetItem(i - 1);
        // Two edges make a junction only when they reach the point from different places. At
        // (50,50), an edge from (10,50) and one from (50,10) are accepted; two that both come from
        // (10,50) are not.
        if (before->X() != askingBefore->X() || before->Y() != askingBefore->Y()) {
            Accept = true;
            return;
        }
    }
}

TOnDetectFitNodes TNetPanel::FitNodesEvent() const {
    // The returned function keeps a plain pointer to the panel and must not be called after the
    // panel is gone.
    return [this](std::int32_t X, std::int32_t Y, std::int32_t number, bool& accept) {
        DoOnDetectFitNodes(X, Y, number, accept);
    };
}

}  // namespace zelk
