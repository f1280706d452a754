// Hit tests of the pointer over a drawing: 1,000 pointer moves, each tested
// against 2,000 edges of 20 way points (the band test with its handles).

#include "neteditor/elements/net_edge.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zelk {
namespace {

// The edges and the pointer positions are made once before the timed loop, from a fixed seed, so
// every iteration tests the same points against the same edges.
void BM_PointerOverEdges(benchmark::State& state) {
    const int edges = static_cast<int>(state.range(0));
    TGraphPaintBox box;
    std::mt19937 random(56);
    std::uniform_int_distribution<int> place(0, 4000), step(-60, 60);
    std::vector<std::unique_ptr<TNetEdge>> drawn;
    for (int i = 0; i < edges; ++i) {
        auto e = std::make_unique<TNetEdge>(box, TNetEdge::GetInitialColors(), 2, 4, knPRAP, nullptr);
        int x = place(random), y = place(random);
        // Each way point lies at most 60 from the one before on either axis, so an edge stays
        // within 19 * 60 = 1,140 of its start and may run outside 0 to 4,000.
        for (int w = 0; w < 20; ++w) {
            e->WayPoints.Add(std::to_string(x) + " " + std::to_string(y));
            x += step(random);
            y += step(random);
        }
        drawn.push_back(std::move(e));
    }
    std::vector<TPoint> moves;
    for (int i = 0; i < 1000; ++i) moves.push_back({place(random), place(random)});

    int hits = 0;
    for (auto _ : state) {
        // Reset per iteration, so the counter reports one pass over the moves.
        hits = 0;
        for (const TPoint& p : moves)
            for (const auto& e : drawn) hits += e->PointOnKante(p.X, p.Y);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PointerOverEdges)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
