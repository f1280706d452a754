// Reading a PRAP net the way every reader of a stored script does (the model
// built, the equivalence classes computed and compared with the stored ones),
// the hand-over of its first module to the translator, and the cycle check on
// the model read. Nets of 1,000 to 20,000 operations; each grows about
// linearly with the number of operations.
//
// Two shapes: mutually exclusive pairs (every pair one equivalence class,
// stored in the script) and a net without classes whose operations lead to
// the next three.

#include "netmodel/net_data_field_graph.h"
#include "netmodel/prap_export.h"

#include "prap_script.h"

#include <benchmark/benchmark.h>

namespace zelk {
namespace {

TStringList Script(int operations, bool paired) {
    return paired ? bench::MakePairedScript(operations, 300)
                  : bench::MakeScript(operations, 300, true);
}

void BM_ReadPrapNet(benchmark::State& state) {
    const int operations = static_cast<int>(state.range(0));
    bench::ReadEachIteration(state, Script(operations, state.range(1) != 0));
    state.SetComplexityN(operations);
}

void BM_HandOverPrapNet(benchmark::State& state) {
    const int operations = static_cast<int>(state.range(0));
    const TStringList script = Script(operations, state.range(1) != 0);
    for (auto _ : state) {
        TPrapSrcOpDict graph;
        TEquivalenceRelation relation;
        std::int32_t launch = -1;
        ReadPrapGraph(script, graph, relation, launch);
        benchmark::DoNotOptimize(graph.Count() + relation.Count() + launch);
    }
    state.SetComplexityN(operations);
}

// Reading, then the cycle check twice (as the editor panel checks a net again
// after a change that was undone): the classes are not computed anew.
void BM_ReadAndCheckPrapNet(benchmark::State& state) {
    const int operations = static_cast<int>(state.range(0));
    const TStringList script = Script(operations, state.range(1) != 0);
    TNetDataFieldGraph model(knPRAP);
    for (auto _ : state) {
        model.Assign(script);
        model.ReadDataFieldGraph(flRedraw);
        TGraphFlags flag = flClear;
        model.GetCycles(0, flag);
        model.GetCycles(0, flag);
        benchmark::DoNotOptimize(flag);
    }
    state.SetComplexityN(operations);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int paired : {1, 0})
        for (int n : {1000, 2000, 5000, 10000, 20000}) b->Args({n, paired});
    b->ArgNames({"ops", "paired"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadPrapNet)->Apply(Sizes);
BENCHMARK(BM_HandOverPrapNet)->Apply(Sizes);
BENCHMARK(BM_ReadAndCheckPrapNet)->Apply(Sizes);

}  // namespace
}  // namespace zelk
