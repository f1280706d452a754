// Pushing a routed point off the edges: CheckCollision asked for each of the
// 26 moves SingleNodeChange makes at most, against 3,000 edges of 20 way
// points; and SingleNodeChange itself from points lying on edges.

#include "neteditor/net_panel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace zelk {
namespace {

// A panel whose drawing holds the edges, with the start points of their
// second segments (points lying on an edge).
struct TCrowdedPanel {
    explicit TCrowdedPanel(int edges) {
        std::mt19937 random(64);
        std::uniform_int_distribution<int> place(0, 250), step(-4, 4);
        for (int i = 0; i < edges; ++i) {
            auto e = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.View().Colors().EdgeColors(), 32, 4,
                                                knPetri, nullptr);
            int x = place(random) * 16, y = place(random) * 16;
            for (int w = 0; w < 20; ++w) {
                e->WayPoints.Add(WayPointText(x, y));
                if (w == 1) OnEdges.push_back({x, y});
                x += step(random) * 16;
                y += step(random) * 16;
            }
            e->SetObjNr(i + 1);
            Panel.Drawing().Edges.Add(std::move(e));
        }
    }
    TNetPanel Panel;
    std::vector<TPoint> OnEdges;
};

void BM_CheckCollision26Moves(benchmark::State& state) {
    TCrowdedPanel crowd(static_cast<int>(state.range(0)));
    const TPoint from{2000, 2000};
    int collisions = 0;
    for (auto _ : state) {
        TPoint p = crowd.OnEdges.front();
        collisions = 0;
        for (int move = 0; move < 26; ++move) {
            collisions += crowd.Panel.Layout().CheckCollision(from, p);
            (move % 2 == 0 ? p.X : p.Y) += 16;
        }
        benchmark::DoNotOptimize(collisions);
    }
    state.counters["collisions"] = collisions;
}
BENCHMARK(BM_CheckCollision26Moves)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_SingleNodeChange(benchmark::State& state) {
    TCrowdedPanel crowd(static_cast<int>(state.range(0)));
    const TPoint from{2000, 2000};
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(crowd.Panel.Layout().SingleNodeChange(from, crowd.OnEdges[i]));
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SingleNodeChange)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
