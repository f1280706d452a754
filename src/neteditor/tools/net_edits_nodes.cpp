// The tools' way-point moves: dragging a node with every edge that meets
// there, the rubber lines following the pointer, and the drop.

#include "neteditor/tools/net_edits.h"

#include "neteditor/tools/net_tool_state.h"
#include "neteditor/tools/net_tools_host.h"

#include <algorithm>
#include <vector>

namespace zelk {

// --- Moving a node -------------------------------------------------------------------

TPoint TNetEdits::NodeMovePrepare(std::int32_t X, std::int32_t Y) {
    // A miss leaves this list empty, the edit mode as it was and {0, 0} as the result, and
    // DropNode then has no edge to change.
    FTools.MoveList().clear();
    TPoint point{0, 0};
    const TGraphPaintBox& box = PaintBox();
    const std::vector<int> found = NodeCheck(box.XLogic2World(X), box.YLogic2World(Y));
    if (found.empty()) return point;
    for (int index : found) FTools.MoveList().Add(TMoveNode(Drawing().Edges.GetItem(index), X, Y));
    FTools.MoveList().UnSelect();
    for (TMoveNode& node : FTools.MoveList()) node.ElasticRopePoints();
    FTools.MoveList().RopePoints_dupIgnore();
    bool first = true;
    for (TMoveNode& node : FTools.MoveList()) {
        point = node.AssignNode();
        // One rectangle is enough here because the entries share the node being moved, so only the
        // first one repaints its surroundings.
        if (first) FView.PaintARect(node.EdgeRectOnPoint(point, FView.ObjectSize()), -1);
        first = false;
        // The two segments at the node give way to the rubber lines.
        node.Edge->Paint(static_cast<std::int32_t>(node.Index));
    }
    // These lines end at the node itself. The first DragNode toggles the same lines again to take
    // them away, which works only if EditState.LastPoint then holds the point returned here.
    NodeRubberLines(FTools.MoveList().FirstPoints, point);
    NodeRubberLines(FTools.MoveList().SecondPoints, point);
    FTools.SetBS_Mode(esMoveNode);
    return point;
}

// Toggles one line from each stored point to the given one, so a second call with the same
// arguments erases what the first drew. A stored point with a -1 coordinate gets no line.
void TNetEdits::NodeRubberLines(const TNodePoints& points, TPoint to) {
    for (int i = 0; i < points.Count(); ++i) {
        const TPoint from = points.GetPoint(i);
        FTools.Feedback().MakeLine(from.X, from.Y, to.X, to.Y);
    }
}

void TNetEdits::DragNode(std::int32_t X, std::int32_t Y) {
    const TPoint last = FTools.EditState.LastPoint;
    if (FTools.EditState.Mode == esMoveEndNode) {
        NodeRubberLines(FTools.MoveList().FirstPoints, last);
        NodeRubberLines(FTools.MoveList().SecondPoints, {X, Y});
        FTools.MoveList().Select();
        return;
    }
    const TMoveNodeList& moves = FTools.MoveList();
    for (const TNodePoints* points : {&moves.FirstPoints, &moves.SecondPoints}) {
        // The first call erases the lines to the last point and the second draws them to the new
        // one. LastPoint is only read here, so it must advance between calls.
        NodeRubberLines(*points, last);
        NodeRubberLines(*points, {X, Y});
    }
}

void TNetEdits::DropNode() {
    TPoint to = FTools.EditState.LastPoint;
    // Erasing has to come before the grid correction below, since the lines were drawn to the
    // uncorrected point.
    NodeRubberLines(FTools.MoveList().FirstPoints, to);
    NodeRubberLines(FTools.MoveList().SecondPoints, to);
    if (FTools.MoveList().empty() || to.X < 0 || to.Y < 0) return;
    if (FView.FitOnGrid()) Recorrect(to.X, to.Y, PaintBox().InZoom(FView.GetRasterAsInteger()));
    // The area the edges covered before and after, repainted at once.
    TRect area{0, 0, 0, 0};
    bool any = false;
    // The first rectangle replaces the zero area instead of joining it, otherwise the union would
    // always reach to the origin. For example, (50, 40, 90, 80) joined with (70, 30, 120, 60)
    // gives (50, 30, 120, 80).
    const auto cover = [&](const TRect& r) {
        area = any ? TRect{std::min(area.Left, r.Left), std::min(area.Top, r.Top),
                           std::max(area.Right, r.Right), std::max(area.Bottom, r.Bottom)}
                   : r;
        any = true;
    };
    std::vector<TNetEdge*> reselect;
    for (TMoveNode& node : FTools.MoveList()) {
        TNetEdge* edge = node.Edge;
        if (!edge) continue;
        if (edge->GetSelected()) {
            edge->UnSelect();
            reselect.push_back(edge);
        }
        // Taken once before and once after Replace, so that the area holds both the old and the
        // new course of the edge.
        cover(edge->OwnRect());
        edge->Paint(true);
        if (FTools.EditState.Mode == esMoveEndNode) {
            // An end node is either the first or the last way point: with five way points, index 0
            // stays 0 and any other index becomes 4.
            const int end = node.Index != 0 ? edge->WayPoints.Count() - 1 : 0;
            edge->WayPoints.Replace(to.X, to.Y, end);
        } else {
            edge->WayPoints.Replace(to.X, to.Y, node.Index);
        }
        cover(edge->OwnRect());
    }
    FView.PaintARect(area, -1);
    // A second pass, so that partners are painted only after all edges have their new way points
    // and the area is repainted.
    for (TMoveNode& node : FTools.MoveList())
        if (node.Edge) node.Edge->PaintPartners(PaintElements{pre, post});
    for (TNetEdge* edge : reselect) edge->Select();
    FTools.MoveList().Select();
    FHost.GraphIsChanged();
}

}  // namespace zelk
