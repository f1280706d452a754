// The index of the edges the routing asks: for drawings of many edges
// (steep, flat, straight and slanting segments, edges on one line, single
// points, large and negative coordinates, every handle size) it answers
// every test as asking each edge does.

#include "neteditor/elements/edge_index.h"

#include "neteditor/elements/net_edge.h"
#include "neteditor/surface/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zelk {
namespace {

class EdgeIndexTest : public ::testing::Test {
protected:
    TNetEdge& AddEdge(const std::vector<TPoint>& points, std::int32_t size) {
        auto edge = std::make_unique<TNetEdge>(Box, TNetEdge::GetInitialColors(), size, 4, knPRAP,
                                               nullptr);
        for (const TPoint& p : points) edge->WayPoints.Add(WayPointText(p.X, p.Y));
        Edges.push_back(std::move(edge));
        return *Edges.back();
    }
    // What asking every edge answers.
    bool EveryEdge(const TPoint& A, const TPoint& B) const {
        return std::any_of(Edges.begin(), Edges.end(), [&](const auto& edge) {
            return edge->Collisions(A, B) || edge->PointOnKante(B.X, B.Y);
        });
    }

    TGraphPaintBox Box;
    std::vector<std::unique_ptr<TNetEdge>> Edges;
};

TEST_F(EdgeIndexTest, AnswersAsAskingEveryEdge) {
    for (const double zoom : {0.25, 1.0, 2.0}) {
        for (const std::int32_t spread : {400, 20000, 100000000}) {
            Box.Zoom = zoom;
            Edges.clear();
            std::mt19937 random(static_cast<std::uint32_t>(spread + zoom * 10));
            const auto coordinate = [&](std::int32_t around, std::int32_t by) {
                return around + std::uniform_int_distribution<std::int32_t>(-by, by)(random);
            };
            const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
            TEdgeIndex index(HandleHalfSize(zoom));
            int added = 0;
            const auto addIndexed = [&] {
                for (; added < static_cast<int>(Edges.size()); ++added) index.Add(*Edges[added]);
            };
            // Edges of up to six points, each segment steep, flat, straight
            // or slanting, some continuing one line, some of one point.
            for (int e = 0; e < 150; ++e) {
                std::vector<TPoint> points{{coordinate(0, spread), coordinate(0, spread)}};
                const int count = pick(7);
                for (int i = 1; i < count; ++i) {
                    const TPoint& last = points.back();
                    const std::int32_t step = coordinate(0, spread / 4 + 1);
                    switch (pick(5)) {
                        case 0: points.push_back({last.X, last.Y + step}); break;
                        case 1: points.push_back({last.X + step, last.Y}); break;
                        case 2: points.push_back({last.X + step, last.Y + step}); break;
                        case 3: points.push_back({last.X + step, last.Y + coordinate(0, 3)}); break;
                        default: points.push_back({coordinate(last.X, spread / 4), coordinate(last.Y, spread / 4)});
                    }
                }
                if (count == 0) points.clear();
                TNetEdge& edge = AddEdge(points, 2 * pick(40));
                // Another edge along the same line, overlapping or not.
                if (points.size() >= 2 && pick(4) == 0) {
                    const TPoint a = points[0], b = points[1];
                    const std::int32_t k = coordinate(0, 3);
                    AddEdge({{a.X + k * (b.X - a.X), a.Y + k * (b.Y - a.Y)},
                             {a.X + (k + 1) * (b.X - a.X), a.Y + (k + 1) * (b.Y - a.Y)}},
                            edge.GetObjectSize());
                }
                // Tests while the index grows, as the routing asks them.
                if (e % 10 == 9) addIndexed();
            }
            addIndexed();
            // Tests on and next to the edges, along their segments and
            // anywhere.
            int collisions = 0;
            for (int q = 0; q < 3000; ++q) {
                TPoint A{coordinate(0, spread), coordinate(0, spread)}, B = A;
                const TNetEdge& edge = *Edges[static_cast<std::size_t>(pick(static_cast<int>(Edges.size())))];
                const int count = edge.WayPoints.Count();
                if (count > 0) {
                    const TWayPoint& p = *edge.WayPoints.GetItem(pick(count));
                    const TWayPoint& r = *edge.WayPoints.GetItem(pick(count));
                    const std::int32_t shift = edge.GetObjectSize() / 2;
                    switch (pick(4)) {
                        case 0: B = {coordinate(p.X(), 8), coordinate(p.Y(), 8)}; break;
                        case 1:
                            B = {p.X() + (r.X() - p.X()) / 2 + coordinate(0, 5),
                                 p.Y() + (r.Y() - p.Y()) / 2 + coordinate(0, 5)};
                            break;
                        case 2:
                            A = {p.X() + shift, p.Y() + shift};
                            B = {p.X() + shift + 2 * (r.X() - p.X()), p.Y() + shift + 2 * (r.Y() - p.Y())};
                            break;
                        default: A = {p.X(), p.Y()}; B = {r.X(), r.Y()};
                    }
                }
                const bool expected = EveryEdge(A, B);
                collisions += expected;
                ASSERT_EQ(index.Collides(A, B), expected)
                    << "zoom " << zoom << " spread " << spread << " test " << q << ": (" << A.X
                    << ", " << A.Y << ") - (" << B.X << ", " << B.Y << ")";
            }
            // Both answers occur often.
            EXPECT_GT(collisions, 300) << spread;
            EXPECT_LT(collisions, 2700) << spread;
        }
    }
}

}  // namespace
}  // namespace zelk
