/*
 * Works out where the edges meeting at a dragged way point have their neighbours, for the rubber
 * lines and the area to repaint. A TMoveNode finds its way point by hit test and then reads
 * positions from the edge on demand; FirstPoint and SecondPoint are copies that stay as they are
 * until ElasticRopePoints, NewEdgePoint or a setter changes them. The list gathers those copies
 * without duplicates and shows one mark for the whole node.
 */
#include "neteditor/elements/move_nodes.h"

#include "neteditor/surface/graph_paint_box.h"

#include <algorithm>

namespace zelk {

// --- TNodePoints ---------------------------------------------------------------------

const TPoint* TNodePoints::GetItem(int index) const {
    // The pointer leads into the vector, so it holds only until points are added or cleared.
    return index >= 0 && index < Count() ? &FItems[static_cast<std::size_t>(index)] : nullptr;
}

TPoint TNodePoints::GetPoint(int index) const {
    const TPoint* point = GetItem(index);
    return point ? *point : TPoint{0, 0};
}

bool TNodePoints::hasPoint(TPoint point) const {
    return std::find(FItems.begin(), FItems.end(), point) != FItems.end();
}

void TNodePoints::PutItem(int index, TPoint point) {
    if (index >= 0 && index < Count()) FItems[static_cast<std::size_t>(index)] = point;
}

// --- TMoveNode -----------------------------------------------------------------------

TMoveNode::TMoveNode(TNetEdge* edge, std::int32_t x, std::int32_t y) : Edge(edge) {
    if (!edge) return;
    const TGraphPaintBox& box = edge->PaintBox();
    // The hit test works in world units, hence the conversion of the view point.
    Index = edge->Matches(box.XLogic2World(x), box.YLogic2World(y));
    // A selected edge shows the node's handle already.
    Selected = Index >= 0 && edge->GetSelected();
}

TPoint TMoveNode::ViewPointAt(int index) const {
    const TWayPoint* w = Edge ? Edge->WayPoints.GetItem(index) : nullptr;
    // (-1, -1) stands for "no point"; EdgeRectOnPoint relies on it to skip missing neighbours.
    return w ? TPoint{w->rX(), w->rY()} : TPoint{-1, -1};
}

TPoint TMoveNode::AssignNode() const { return ViewPointAt(Index); }

void TMoveNode::ElasticRopePoints() {
    FirstPoint = ViewPointAt(Index - 1);
    SecondPoint = ViewPointAt(Index + 1);
}

TPoint TMoveNode::NewEdgePoint() {
    if (!Edge) return {-1, -1};
    const int last = Edge->WayPoints.Count() - 1;
    // Any Index but 0 means the far end, also -1. With three way points, Index 2 gives point 2
    // with point 1 as its neighbour, while Index 0 gives point 0, again with point 1.
    if (Index != 0) {
        FirstPoint = ViewPointAt(last - 1);
        return ViewPointAt(last);
    }
    FirstPoint = ViewPointAt(1);
    return ViewPointAt(0);
}

TPoint TMoveNode::NewMovePoint() const {
    if (!Edge) return {-1, -1};
    return Index != 0 ? ViewPointAt(Edge->WayPoints.Count() - 1) : ViewPointAt(0);
}

TRect TMoveNode::EdgeRectOnPoint(TPoint P, std::int32_t Size) const {
    TRect r{P.X, P.Y, P.X, P.Y};
    for (const TPoint& q : {FirstPoint, SecondPoint}) {
        // A negative coordinate marks a missing neighbour, which must not pull the rectangle
        // towards the origin.
        if (q.X < 0 || q.Y < 0) continue;
        r.Left = std::min(r.Left, q.X);
        r.Top = std::min(r.Top, q.Y);
        r.Right = std::max(r.Right, q.X);
        r.Bottom = std::max(r.Bottom, q.Y);
    }
    // For P (10, 20), FirstPoint (50, 5), no SecondPoint and Size 8, the extent {10, 5, 50, 20}
    // becomes {2, 0, 58, 28}.
    r = {std::max(r.Left - Size, 0), std::max(r.Top - Size, 0), r.Right + Size, r.Bottom + Size};
    // Without an edge there is no paint box to convert with, so the result stays in view units.
    if (!Edge) return r;
    const TGraphPaintBox& box = Edge->PaintBox();
    return {std::max(box.XLogic2World(r.Left), 0), std::max(box.YLogic2World(r.Top), 0),
            box.XLogic2World(r.Right), box.YLogic2World(r.Bottom)};
}

// --- TMoveNodeList -------------------------------------------------------------------

TMoveNode* TMoveNodeList::GetItem(int index) {
    return index >= 0 && index < Count() ? &FItems[static_cast<std::size_t>(index)] : nullptr;
}

void TMoveNodeList::Mark(bool selected) {
    // One mark stands for the whole node: an entry whose edge shows its
    // handles anyway needs none of its own.
    for (TMoveNode& node : FItems) {
        // The first entry in the other state decides alone, then the loop ends. PaintNode toggles
        // the handle for showing and hiding alike, so a call for each entry could cancel the one
        // before.
        if (node.Selected == selected) continue;
        if (node.Edge && !node.Edge->GetSelected()) node.Edge->PaintNode(node.Index);
        break;
    }
    // The flags change only now because the loop above compares them.
    for (TMoveNode& node : FItems) node.Selected = selected;
    Selected = selected;
}

void TMoveNodeList::Select() { Mark(true); }
void TMoveNodeList::UnSelect() { Mark(false); }

void TMoveNodeList::RopePoints_dupIgnore() {
    FirstPoints.Clear();
    SecondPoints.Clear();
    for (const TMoveNode& node : FItems) {
        // The neighbours must have been set beforehand, by ElasticRopePoints for instance. A
        // missing one enters the list too, as a single (-1, -1).
        FirstPoints.AddOnce(node.FirstPoint);
        SecondPoints.AddOnce(node.SecondPoint);
    }
}

}  // namespace zelk
