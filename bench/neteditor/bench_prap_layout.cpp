// The PRAP layout from generated net interface scripts of 250 to 4,000
// nodes (an operation to three conditions: 2,000 nodes are 500 operations
// with 1,500 conditions), which must grow about linearly with the nodes, and
// the net check of the drawing it gives.

#include "../netmodel/prap_script.h"

#include "neteditor/net_panel.h"
#include "netmodel/net_interface.h"

#include "layout_sizes.h"

#include <benchmark/benchmark.h>

namespace zelk {
namespace {

// A panel bound to a model that holds the script, laid out once.
struct TLaidOut {
    TLaidOut(int operations, int conditions) {
        Model.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) {
            accept = true;
        };
        Panel.SetNetKind(knPRAP);
        Panel.SetNetInterface(&Model);
        Model.DataFieldGraph()->Assign(bench::MakeScript(operations, conditions, false));
        Model.DataFieldGraph()->ReadDataFieldGraph(flBuild);
    }
    ~TLaidOut() { Panel.SetNetInterface(nullptr); }
    TNetInterface Model;
    TNetPanel Panel;
};

void BM_GetPrapData(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    TLaidOut net(nodes / 4, nodes - nodes / 4);
    for (auto _ : state) {
        net.Panel.Layout().GetPrapData();
        benchmark::DoNotOptimize(net.Panel.Drawing().Edges.Count());
    }
    state.SetComplexityN(nodes);
    state.counters["places"] = net.Panel.Drawing().Places.Count();
    state.counters["edges"] = net.Panel.Drawing().Edges.Count();
}
BENCHMARK(BM_GetPrapData)->Apply(LayoutSizes);

void BM_GetGraphIsCorrect(benchmark::State& state) {
    TLaidOut net(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool passed = false;
    for (auto _ : state) {
        passed = net.Panel.ModelLink().GetGraphIsCorrect();
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = passed;
}
BENCHMARK(BM_GetGraphIsCorrect)->Args({100, 300})->Args({500, 1500})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
