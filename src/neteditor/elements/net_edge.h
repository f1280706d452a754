#pragma once
// TNetEdge: an arc of a net, drawn as a polyline through its way points from
// a pre node to a post node, with an arrow head at its end. In a Petri net an
// inhibitor edge ends in a small circle instead; in a PRAP net the same mark
// tells the two outputs of a condition apart: "Y" (inhibit set) or "N",
// shown near the edge's start.
//
// In a Petri net the first and last way points are the visible ends; in a
// PRAP net they are the centres of the two nodes, and the visible ends are
// where the first and last segments cross the nodes' outlines.

#include "neteditor/elements/net_element.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/elements/way_points.h"
#include "shared/enum_set.h"

#include <cstdint>

namespace zelk {

// The ends of an edge.
enum TPaintElement : std::uint8_t { pre, post };
using PaintElements = EnumSet<TPaintElement, 2>;

class TNetEdge final : public TNetObject {
public:
    TNetEdge(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
             std::int32_t arrowSize, TKindOfNet netKind, const TOnDetectFitNodes& fitNodes);
    ~TNetEdge() override;

    // The element defaults, with the online background in the online line grey.
    static TNetColorsRect GetInitialColors();

    // Petri net: inhibitor edge; PRAP net: the "Y" output of a condition.
    bool IsInhibit = false;
    // Numbers of the two nodes as the graph file names them.
    std::int32_t PreLink = 0;
    std::int32_t PostLink = 0;
    std::int32_t GetPreObjNbr() const { return PreLink; }
    std::int32_t GetPostObjNbr() const { return PostLink; }
    // World points from the start to the end.
    TWayPoints WayPoints;

    // The nodes at the two ends (not owned); a node that is freed leaves
    // its end empty.
    TNetObject* GetPreObject() const { return FPreObject; }
    void SetPreObject(TNetObject* node) { SetReference(FPreObject, node); }
    TNetObject* GetPostObject() const { return FPostObject; }
    void SetPostObject(TNetObject* node) { SetReference(FPostObject, node); }
    const TOnDetectFitNodes& FitNodesEvent() const { return FFitNodes; }

    std::int32_t GetArrowSize() const { return FArrowSize; }
    void ChangeArrowSize(std::int32_t size) {
        FArrowSize = size;
        GeometryChanged();
    }
    // The inhibit mark and the first text line ("Y" or "N").
    void SetEdgeProp(bool flag);

    // The edge's section "K" + number: name, positions, contents, the
    // inhibit mark, the numbers of its nodes and its way points.
    void WriteToFile(TMappedIniFile& ini) const override;
    // Reads the edge's section: the numbers of its nodes stay in PreLink and
    // PostLink until the drawing joins them; way points equal to the one
    // before are dropped. A way point that is not two decimal numbers
    // raises EConvertError.
    void ReadFromFile(const TMappedIniFile& ini) override;

    // The visible start and end in view coordinates; true when the node
    // cannot be met there (a PRAP node whose outline the segment misses).
    // Other net kinds leave the coordinates as given.
    bool GetFirstPoint(std::int32_t& x, std::int32_t& y);
    bool GetLastPoint(std::int32_t& x, std::int32_t& y);

    // The way points' bounding rectangle, 5 world units wider (not beyond
    // the origin); also the edge's size and its position in the middle.
    TRect OwnRect() override;
    using TNetObject::PaintingRect;
    TRect PaintingRect(bool flag) override;
    TRect GetMyRect() { return PaintingRect(); }

    // --- Hit tests, world coordinates ---
    // The point lies on the edge within Q, or on a way point's handle.
    bool PointOnKante(std::int32_t x, std::int32_t y) const;
    // The segment holding the point, from 1 (segment i ends at way point i);
    // -1 when none.
    int MatchedPart(std::int32_t x, std::int32_t y) const;
    // The last way point whose handle square holds the point, -1 when none.
    int Matches(std::int32_t x, std::int32_t y) const;
    // The point lies on the handle of an inner way point.
    bool PointOnNode(std::int32_t x, std::int32_t y) const;
    // A segment lies on the line through p1 and p2 and overlaps p1-p2.
    bool Collisions(const TPoint& p1, const TPoint& p2) const;

    // The handles of the inner way points come and go with the selection.
    void Select() override;
    void UnSelect() override;
    // The handle of an inner way point; drawn again, it goes.
    void PaintNode(int index);

    using TNetObject::Paint;
    void Paint(bool erase) override;
    // The way points, the ends where they meet the nodes, the arrow heads,
    // marks and the Y/N text beside the first segment.
    bool TouchesView(const TRect& view) override;
    bool ViewArea(TRect& area) override;
    // Erases the two segments next to way point index.
    void Paint(std::int32_t index) override;
    // The arrow head at the end of the segment (view coordinates).
    void PaintArrow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool erase);
    // The inhibitor circle before the end of the segment.
    void PaintInihibitor(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // "Y" or "N" beside the start (x, y), towards way point 1 (x1, y1);
    // painted only on an edge leaving a place.
    void Paint_YN(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, bool erase);
    // Repaints the nodes at the ends named, when they are places or transitions.
    void PaintPartners(PaintElements ends);

protected:
    bool HasNodeHandles() const override { return false; }
    void ForgetReferencesTo(const TNetObject* node) override;

private:
    std::vector<TPoint> WorldPoints() const;
    TPoint ViewPoint(int index) const;
    // The end decoration after the last segment.
    void PaintEnd(const TPoint& from, const TPoint& to, const TPoint& start, bool erase);
    bool AskFitNodes(int index) const;

    TOnDetectFitNodes FFitNodes;
    TNetObject* FPreObject = nullptr;
    TNetObject* FPostObject = nullptr;
    std::int32_t FArrowSize;
};

}  // namespace zelk
