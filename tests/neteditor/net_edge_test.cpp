/*
 * Checks the geometry of a net edge: its rectangle and centre, the segment or handle under a
 * point, overlaps with other segments, its selection handles and the points where it meets its end
 * nodes. Make builds each edge from a list of points on the fixture's paint box. The box carries
 * zoom, scroll offset and overlay from one step of a test to the next, so the order of the steps
 * counts.
 */
#include "neteditor/elements/net_edge.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "neteditor/elements/net_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

class NetEdgeTest : public ::testing::Test {
protected:
    // Way points go in as text such as "100 50", the form the graph file uses as well. The edge
    // has no end nodes until a test sets them.
    std::unique_ptr<TNetEdge> Make(const std::vector<TPoint>& points, std::int32_t size = 2,
                                   TKindOfNet kind = knPetri) {
        auto e = std::make_unique<TNetEdge>(Box, TNetEdge::GetInitialColors(), size, 4, kind, nullptr);
        for (const TPoint& p : points) e->WayPoints.Add(std::to_string(p.X) + " " + std::to_string(p.Y));
        return e;
    }

    TGraphPaintBox Box;
};

TEST_F(NetEdgeTest, ANewEdgeIsAnNEdge) {
    auto e = Make({});
    EXPECT_EQ(e->GetContents().Lines(), (std::vector<std::string>{"N"}));
    EXPECT_EQ(e->GetObjectSize(), 2);
    EXPECT_EQ(e->GetArrowSize(), 4);
    // Flag and contents change together, so the line "Y" or "N" can be relied on to tell the state
    // of IsInhibit.
    e->SetEdgeProp(true);
    EXPECT_TRUE(e->IsInhibit);
    EXPECT_EQ(e->GetContents().Lines(), (std::vector<std::string>{"Y"}));
    e->SetEdgeProp(false);
    EXPECT_EQ(e->GetContents().Lines(), (std::vector<std::string>{"N"}));
    e->ChangeArrowSize(9);
    EXPECT_EQ(e->GetArrowSize(), 9);
}

// The rectangle is the extent of the points with a margin of 5, and the position is its middle,
// rounded down. A side closer than 5 to the origin gets no margin: X = 3 stays the left side
// instead of -2, and (3 + 8) / 2 gives 5.
TEST_F(NetEdgeTest, OwnRectangleOfTheWayPoints) {
    struct Case {
        std::vector<TPoint> points;
        TRect rect;
        TPoint position;
    } const cases[] = {
        {{{100, 100}}, {95, 95, 105, 105}, {100, 100}},
        {{{100, 100}, {200, 140}}, {95, 95, 205, 145}, {150, 120}},
        // Not beyond 5 units of the origin.
        {{{3, 50}, {3, 90}}, {3, 45, 8, 95}, {5, 70}},
        {{{10, 4}, {60, 4}}, {5, 4, 65, 9}, {35, 6}},
    };
    for (const Case& c : cases) {
        auto e = Make(c.points);
        EXPECT_EQ(e->OwnRect(), c.rect) << c.points.size();
        EXPECT_EQ(e->Position().X(), c.position.X);
        EXPECT_EQ(e->Position().Y(), c.position.Y);
        EXPECT_EQ(e->GetWidth(), c.rect.Right - c.rect.Left);
    }
}

// Segments count from 1 and handles from 0, with -1 for none. Segment 2 runs from way point 1 to
// way point 2, here from (100, 0) down to (100, 100).
TEST_F(NetEdgeTest, SegmentsAndHandlesUnderThePoint) {
    auto e = Make({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    struct Case {
        TPoint p;
        int part;
        int handle;
        bool onNode;
        bool onEdge;
    } const cases[] = {
        {{50, 0}, 1, -1, false, true},
        {{100, 50}, 2, -1, false, true},   // the middle of segment 2
        {{102, 50}, 2, -1, false, true},   // within Q
        {{104, 50}, -1, -1, false, false}, // beyond Q
        {{150, 101}, 3, -1, false, true},
        {{101, 98}, 2, 2, true, true},     // the handle of way point 2
        {{2, 2}, 1, 0, false, true},       // the first point: a handle but no node
        {{198, 100}, 3, 3, false, true},  // the last point: a handle but no node
        {{50, 50}, -1, -1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e->MatchedPart(c.p.X, c.p.Y), c.part) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(e->Matches(c.p.X, c.p.Y), c.handle) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(e->PointOnNode(c.p.X, c.p.Y), c.onNode) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(e->PointOnKante(c.p.X, c.p.Y), c.onEdge) << c.p.X << "," << c.p.Y;
    }
    // A single way point spans no segment, so even a direct hit finds no part.
    EXPECT_EQ(Make({{5, 5}})->MatchedPart(5, 5), -1);
}

TEST_F(NetEdgeTest, TheBandTestServesLongEdges) {
    std::vector<TPoint> zigzag;
    for (int i = 0; i < 150; ++i) zigzag.push_back({i * 10, (i % 2) * 10});
    // The 150 points make 149 segments. The last runs from (1480, 0) to (1490, 10), so (1485, 5)
    // is its middle, and Y = 30 is 20 units off the zigzag.
    auto e = Make(zigzag);
    ASSERT_EQ(e->WayPoints.Count(), 150);
    EXPECT_TRUE(e->PointOnKante(1485, 5));   // on segment 149
    EXPECT_TRUE(e->PointOnKante(5, 5));
    EXPECT_FALSE(e->PointOnKante(1485, 30));
    EXPECT_EQ(e->MatchedPart(1485, 5), 149);
}

// A collision means lying on the same line with a shared stretch. A mere crossing does not count,
// nor does a parallel only one unit away.
TEST_F(NetEdgeTest, CollisionsWithASegmentOnTheSameLine) {
    auto e = Make({{0, 100}, {100, 100}, {200, 100}, {300, 100}}, 0);
    struct Case {
        TPoint p1, p2;
        bool collides;
    } const cases[] = {
        {{150, 50}, {150, 150}, false},   // crossing at right angles
        {{120, 100}, {180, 100}, true},   // lying on segment 2
        {{400, 100}, {500, 100}, false},  // on the line, apart
        {{-50, 100}, {50, 100}, true},    // overlapping the first segment
        {{250, 100}, {350, 100}, true},   // overlapping the last segment
        {{0, 101}, {300, 101}, false},    // parallel
        {{0, 100}, {300, 130}, false},    // another slope
    };
    for (const Case& c : cases)
        EXPECT_EQ(e->Collisions(c.p1, c.p2), c.collides) << c.p1.X << "," << c.p1.Y;
    // A vertical line has no finite slope to compare. Here 120 to 180 lies within segment 2, while
    // 300 starts beyond the edge's end at 200.
    auto vertical = Make({{50, 0}, {50, 100}, {50, 200}}, 0);
    EXPECT_TRUE(vertical->Collisions({50, 120}, {50, 180}));
    EXPECT_FALSE(vertical->Collisions({50, 300}, {50, 400}));
}

TEST_F(NetEdgeTest, SelectionMarksTheInnerWayPoints) {
    auto e = Make({{0, 0}, {50, 0}, {50, 50}, {100, 50}});
    e->Select();
    EXPECT_TRUE(e->GetSelected());
    std::vector<TRect> handles;
    for (const TOverlayShape& s : Box.Overlay()) handles.push_back(s.Bounds);
    // The handles reach 4 units to each side of way points 1 and 2; the two ends get none and stay
    // unmarked.
    EXPECT_EQ(handles, (std::vector<TRect>{{46, -4, 54, 4}, {46, 46, 54, 54}}));
    EXPECT_EQ(e->WayPoints.GetItem(1)->Marked, 1);
    EXPECT_EQ(e->WayPoints.GetItem(0)->Marked, 0);
    // Painting a handle toggles it, so the second call below is needed to have both handles drawn
    // again before UnSelect.
    e->PaintNode(1);  // drawn again: gone
    EXPECT_EQ(Box.Overlay().size(), 1u);
    e->PaintNode(1);
    e->UnSelect();
    EXPECT_TRUE(Box.Overlay().empty());
}

TEST_F(NetEdgeTest, PrapEndsAreWhereTheSegmentsMeetTheNodes) {
    TFixedMetricsCanvas screen;
    Box.SetLogicalCanvas(&screen);
    TNetTransition op(Box, TNetTransition::GetInitialColors(), 2, nullptr, knPRAP);
    TNetPlace condition(Box, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
    op.Position().SetX(100);
    op.Position().SetY(100);
    condition.Position().SetX(100);
    condition.Position().SetY(300);
    op.GetMyRect();
    condition.GetMyRect();
    auto e = Make({{100, 100}, {100, 300}}, 2, knPRAP);
    e->SetPreObject(&op);
    e->SetPostObject(&condition);
    std::int32_t x = 0, y = 0;
    // False means that the crossing with the node's outline was found. The segment runs straight
    // down, so it leaves op at its lower side and enters condition at its upper side.
    EXPECT_FALSE(e->GetFirstPoint(x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100 + op.GetHeight() / 2);
    EXPECT_FALSE(e->GetLastPoint(x, y));
    EXPECT_EQ(y, 300 - condition.GetHeight() / 2);
    // Scrolled and zoomed, the ends are given in view coordinates.
    Box.Zoom = 2.0;
    Box.CoordY = 50;
    op.GetMyRect();
    EXPECT_FALSE(e->GetFirstPoint(x, y));
    // GetHeight is in view units: at zoom 2, half the drawn height is a quarter of that number in
    // world units.
    EXPECT_EQ(y, Box.YWorld2Logic(100 + op.GetHeight() / 4));
    // A node whose outline the segment misses.
    condition.Position().SetX(103);
    condition.Position().SetY(104);
    EXPECT_TRUE(e->GetLastPoint(x, y));
}

}  // namespace
}  // namespace zelk
