// Storing a PRAP drawing as net graph file and loading it again: n nodes
// (operations and conditions in turn) and 1.5 n edges of three way points
// each; every operation leads to its condition, every condition to the next
// two operations.

#include "neteditor/document/net_graph_file.h"
#include "netmodel/net_interface.h"
#include "prap_bench_drawing.h"
#include "shared/controller/inter_field.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace zelk {
namespace {

class TBenchDrawing {
public:
    explicit TBenchDrawing(int nodes) { TPrapBenchDrawing(FDrawing, FBox, FFields, nodes); }

    const TNetDrawing& Drawing() const { return FDrawing; }
    TGraphPaintBox& Box() { return FBox; }

private:
    TGraphPaintBox FBox;
    std::deque<TInterField> FFields;
    TNetDrawing FDrawing;
};

void BM_StoreGraphFile(benchmark::State& state) {
    TBenchDrawing drawing(static_cast<int>(state.range(0)));
    TNetGraphFile file;
    for (auto _ : state) file.StoreData(drawing.Drawing(), knPRAP);
    TStringList lines;
    file.GetPlexorFile(&lines);
    state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_StoreGraphFile)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadGraphFile(benchmark::State& state) {
    TBenchDrawing drawing(static_cast<int>(state.range(0)));
    TNetGraphFile stored;
    stored.StoreData(drawing.Drawing(), knPRAP);
    TStringList lines;
    stored.GetPlexorFile(&lines);
    TNetInterface model;
    model.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) { accept = true; };
    const TGraphLoadSettings settings;
    TNetGraphFile file;
    int edges = 0;
    for (auto _ : state) {
        file.SetPlexorFile(&lines);
        TKindOfNet kind = knPRAP;
        const std::unique_ptr<TNetDrawing> loaded =
            file.RetrieveData(drawing.Box(), model, settings, kind);
        edges = loaded ? loaded->Edges.Count() : -1;
    }
    state.counters["edges"] = edges;
}
BENCHMARK(BM_LoadGraphFile)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
