#pragma once
// The node being worked on: every edge that meets at one way point, with the
// neighbouring way points between which the node is dragged (the rubber
// lines), and the edge being drawn, which the list owns until it joins the
// edge list. Points here are view (pixel) points unless said otherwise.

#include "neteditor/elements/net_edge.h"
#include "shared/canvas.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zelk {

// Points, each kept once where the list is filled through AddOnce.
class TNodePoints {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    void Add(TPoint point) { FItems.push_back(point); }
    // Adds the point unless an entry has the same X and Y.
    void AddOnce(TPoint point) {
        if (!hasPoint(point)) Add(point);
    }
    // The point at index; null outside 0..Count-1.
    const TPoint* GetItem(int index) const;
    // The point at index; (0, 0) outside the list.
    TPoint GetPoint(int index) const;
    bool hasPoint(TPoint point) const;
    // Replaces the point at index; nothing outside the list.
    void PutItem(int index, TPoint point);

private:
    std::vector<TPoint> FItems;
};

// One edge meeting the node.
class TMoveNode {
public:
    TMoveNode() = default;
    // The node of the edge at the view point (x, y): Index is the position
    // of the way point there (-1: none).
    TMoveNode(TNetEdge* edge, std::int32_t x, std::int32_t y);

    TNetEdge* Edge = nullptr;
    // The edge being drawn, owned until it joins the edge list.
    std::unique_ptr<TNetEdge> Drawn;
    int Index = -1;
    // The way points before and after the node (view points); for an end
    // point FirstPoint is the fixed neighbour.
    TPoint FirstPoint{-1, -1};
    TPoint SecondPoint{-1, -1};
    // The node's mark is shown.
    bool Selected = false;

    // The node's view position.
    TPoint AssignNode() const;
    // FirstPoint and SecondPoint become the way points before and after the node.
    void ElasticRopePoints();
    // The end point that moves (the last way point unless the node is the
    // first); FirstPoint becomes its neighbour.
    TPoint NewEdgePoint();
    // The end point that moves, FirstPoint unchanged.
    TPoint NewMovePoint() const;
    void SetFirstPoint(TPoint point) { FirstPoint = point; }
    void SetSecondPoint(TPoint point) { SecondPoint = point; }
    // The smallest rectangle holding FirstPoint, P and SecondPoint, Size
    // wider on every side (left and top not below 0), in world units.
    TRect EdgeRectOnPoint(TPoint P, std::int32_t Size) const;

private:
    TPoint ViewPointAt(int index) const;
};

// The edges meeting the node being moved (or the one edge being drawn).
class TMoveNodeList {
public:
    using iterator = std::vector<TMoveNode>::iterator;
    using const_iterator = std::vector<TMoveNode>::const_iterator;

    int Count() const { return static_cast<int>(FItems.size()); }
    std::size_t size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }
    void clear() {
        FItems.clear();
        FirstPoints.Clear();
        SecondPoints.Clear();
        Selected = false;
    }
    TMoveNode& front() { return FItems.front(); }
    const TMoveNode& front() const { return FItems.front(); }
    iterator begin() { return FItems.begin(); }
    iterator end() { return FItems.end(); }
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }
    TMoveNode& Add(TMoveNode node) { return FItems.emplace_back(std::move(node)); }
    // The entry at index; null outside 0..Count-1.
    TMoveNode* GetItem(int index);

    // Shows (hides) the node's mark once, through the first entry whose mark
    // is not yet so; then every entry and the list take the state.
    void Select();
    void UnSelect();
    // FirstPoints and SecondPoints become the entries' neighbours, each point once.
    void RopePoints_dupIgnore();

    bool Selected = false;
    TNodePoints FirstPoints;
    TNodePoints SecondPoints;

private:
    void Mark(bool selected);

    std::vector<TMoveNode> FItems;
};

}  // namespace zelk
