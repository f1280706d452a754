// Way-point nodes on the net panel without a window: preparing a node move,
// the junction test, pushing a point off the edges, and the hit tests
// offered to hosts.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace zelk {
namespace {

class NetPanelNodesTest : public NetPanelFixture {
protected:
    NetPanelNodesTest() {
        ShowInView();
        Panel.SetNetKind(knPetri);
    }
    // An edge through the world points, without nodes at its ends.
    TNetEdge* Edge(std::initializer_list<TPoint> points) {
        auto edge = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.View().Colors().EdgeColors(), 16, 4,
                                               knPetri, Panel.Document().FitNodesEvent());
        for (const TPoint& p : points) edge->WayPoints.Add(WayPointText(p.X, p.Y));
        edge->SetObjNr(Panel.Drawing().Edges.Count() + 1);
        return Panel.Drawing().Edges.Add(std::move(edge));
    }
};

TEST_F(NetPanelNodesTest, NodeMovePrepareTakesEveryEdgeThroughTheNode) {
    Edge({{64, 64}, {208, 176}, {352, 176}});
    Edge({{64, 288}, {208, 176}, {352, 176}});
    Edge({{400, 400}, {500, 400}});
    Panel.Tools().SetBS_Mode(esArrow);

    // No way point there: nothing prepared, the mode as it was.
    for (const TPoint at : {TPoint{100, 100}, TPoint{64, 64}}) {
        EXPECT_EQ(Panel.Tools().Edits().NodeMovePrepare(at.X, at.Y), (TPoint{0, 0}));
        EXPECT_TRUE(Panel.Tools().MoveList().empty());
        EXPECT_EQ(Panel.Tools().GetBS_Mode(), esArrow);
    }

    // Within the node's handle: both edges, the rubber lines to the
    // neighbours, each neighbour once.
    EXPECT_EQ(Panel.Tools().Edits().NodeMovePrepare(210, 174), (TPoint{208, 176}));
    EXPECT_EQ(Panel.Tools().GetBS_Mode(), esMoveNode);
    const TMoveNodeList& list = Panel.Tools().MoveList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.front().Index, 1);
    EXPECT_EQ(list.FirstPoints.Count(), 2);
    EXPECT_TRUE(list.FirstPoints.hasPoint({64, 288}));
    ASSERT_EQ(list.SecondPoints.Count(), 1);
    EXPECT_EQ(list.SecondPoints.GetPoint(0), (TPoint{352, 176}));
    EXPECT_EQ(list.SecondPoints.GetPoint(1), (TPoint{0, 0}));
    EXPECT_EQ(list.SecondPoints.GetItem(-1), nullptr);
}

TEST_F(NetPanelNodesTest, TheMoveNodeKnowsItsNeighboursAndItsArea) {
    TNetEdge* edge = Edge({{32, 32}, {96, 160}, {224, 64}});
    TMoveNode node(edge, 96, 160);
    EXPECT_EQ(node.Index, 1);
    EXPECT_EQ(node.AssignNode(), (TPoint{96, 160}));
    node.ElasticRopePoints();
    EXPECT_EQ(node.FirstPoint, (TPoint{32, 32}));
    EXPECT_EQ(node.SecondPoint, (TPoint{224, 64}));
    // Around the first point, the new point and the second, 8 wider.
    EXPECT_EQ(node.EdgeRectOnPoint({120, 200}, 8), (TRect{24, 24, 232, 208}));
    EXPECT_EQ(node.EdgeRectOnPoint({4, 4}, 8), (TRect{0, 0, 232, 72}));

    // An end point: the last one moves unless the node is the first.
    TMoveNode end(edge, 224, 64);
    EXPECT_EQ(end.Index, 2);
    EXPECT_EQ(end.NewMovePoint(), (TPoint{224, 64}));
    EXPECT_EQ(end.NewEdgePoint(), (TPoint{224, 64}));
    EXPECT_EQ(end.FirstPoint, (TPoint{96, 160}));
    TMoveNode start(edge, 32, 32);
    EXPECT_EQ(start.NewEdgePoint(), (TPoint{32, 32}));
    EXPECT_EQ(start.FirstPoint, (TPoint{96, 160}));
    EXPECT_EQ(TMoveNode(edge, 300, 300).Index, -1);
}

TEST_F(NetPanelNodesTest, PointsArePushedOffTheEdges) {
    // Without edges nothing moves; a start on P1 or P2 is moved off them.
    EXPECT_FALSE(Panel.Layout().CheckCollision({0, 0}, {50, 50}));
    EXPECT_EQ(Panel.Layout().SingleNodeChange({100, 300}, {200, 100}), (TPoint{200, 100}));
    EXPECT_EQ(Panel.Layout().DoubleNodeChange({100, 100}, {300, 300}, {50, 50}), (TPoint{50, 50}));
    EXPECT_EQ(Panel.Layout().DoubleNodeChange({100, 100}, {116, 100}, {100, 100}), (TPoint{116, 116}));

    // Raster 16: along x away from From, then along y.
    Edge({{0, 100}, {400, 100}});
    EXPECT_TRUE(Panel.Layout().CheckCollision({100, 300}, {200, 100}));
    EXPECT_TRUE(Panel.Layout().CheckCollision({20, 100}, {60, 100}));
    const TPoint moved = Panel.Layout().SingleNodeChange({100, 300}, {200, 100});
    EXPECT_EQ(moved, (TPoint{216, 84}));
    EXPECT_FALSE(Panel.Layout().CheckCollision({100, 300}, moved));
    EXPECT_EQ(Panel.Layout().DoubleNodeChange({50, 300}, {350, 300}, {200, 100}), (TPoint{216, 116}));

    // Where every raster point lies on an edge the 26th move is the last.
    for (int i = 0; i <= 40; ++i) {
        Edge({{-160, -160 + 16 * i}, {640, -160 + 16 * i}});
        Edge({{-160 + 16 * i, -160}, {-160 + 16 * i, 640}});
    }
    EXPECT_EQ(Panel.Layout().SingleNodeChange({0, 400}, {160, 160}), (TPoint{160 + 13 * 16, 160 - 13 * 16}));
}

TEST_F(NetPanelNodesTest, HostsHitElementsAtAPointAndEdgesInARectangle) {
    At(AddPlace(1), 100, 100);
    At(AddTransition(2), 300, 100);
    At(AddConnector(20001), 500, 100);
    Edge({{0, 300}, {400, 300}});
    TIsNetObject hit;
    Panel.Tools().Hits().IsPosition({100, 100}, -1, hit);
    EXPECT_EQ(hit.Kind, esPlaceDetect);
    EXPECT_EQ(hit.Index, 0);
    EXPECT_GT(hit.Width, 0);
    Panel.Tools().Hits().IsPosition({100, 100}, 3, hit);
    EXPECT_EQ(hit, NoObject);
    Panel.Tools().Hits().IsTransition({300, 100}, 0, hit);
    EXPECT_EQ(hit.Kind, esTransitionDetect);
    Panel.Tools().Hits().IsConnector({300, 100}, -1, hit);
    EXPECT_EQ(hit, NoObject);
    Panel.Tools().Hits().IsConnector({500, 100}, -1, hit);
    EXPECT_EQ(hit.Kind, esConnectorDetect);
    Panel.Tools().Hits().IsEdge({150, 290, 160, 310}, hit);
    EXPECT_EQ(hit.Kind, esEdgeDetect);
    EXPECT_EQ(hit.Index, 0);
    Panel.Tools().Hits().IsEdge({150, 150, 160, 160}, hit);
    EXPECT_EQ(hit, NoObject);
}

TEST_F(NetPanelNodesTest, AJunctionIsWhereEdgesArriveFromDifferentPoints) {
    Edge({{60, 100}, {200, 100}, {200, 260}});
    Edge({{60, 100}, {200, 100}, {340, 100}});
    Edge({{200, 20}, {200, 100}, {340, 40}});
    const struct {
        std::int32_t edge;
        TPoint at;
        bool junction;
    } cases[] = {
        {1, {200, 100}, true},    // edge 3 arrives from above
        {3, {200, 100}, true},
        {1, {60, 100}, false},    // a start point is never a junction
        {1, {200, 260}, false},   // no other edge there
        {9, {200, 100}, false},   // no such edge
    };
    for (const auto& c : cases) {
        bool accept = !c.junction;
        Panel.Document().DoOnDetectFitNodes(c.at.X, c.at.Y, c.edge, accept);
        EXPECT_EQ(accept, c.junction) << c.edge << " at " << c.at.X << "," << c.at.Y;
    }
    // Edges 1 and 2 share the segment before it: alone they meet no junction.
    Panel.Drawing().Edges.Delete(2);
    bool accept = true;
    Panel.Document().DoOnDetectFitNodes(200, 100, 1, accept);
    EXPECT_FALSE(accept);
}

}  // namespace
}  // namespace zelk
