// The net model on large PRAP nets: reading a script of operations x 3
// destinations (with 300 conditions) into the model and writing it back both
// grow about linearly with the number of operations (the script is composed
// apart and taken over at once). The cycle check on a ladder net (operation i
// leads to i+1 and i+2) of 30 levels ends: its work is bounded.

#include "netmodel/net_data_field_graph.h"

#include "shared/format.h"

#include "prap_script.h"

#include <benchmark/benchmark.h>

namespace zelk {
namespace {


void BM_ReadPrapModel(benchmark::State& state) {
    const int operations = static_cast<int>(state.range(0));
    const TStringList script = bench::MakeScript(operations, 300, false);
    TNetDataFieldGraph model(knPRAP);
    for (auto _ : state) {
        model.Assign(script);
        benchmark::DoNotOptimize(model.ReadInterface(knPRAP));
    }
    state.SetComplexityN(operations);
}
BENCHMARK(BM_ReadPrapModel)->RangeMultiplier(2)->Range(250, 2000)->Complexity();

void BM_WritePrapModel(benchmark::State& state) {
    const int operations = static_cast<int>(state.range(0));
    TNetDataFieldGraph model(knPRAP);
    model.Assign(bench::MakeScript(operations, 300, false));
    model.ReadInterface(knPRAP);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.WriteInterface(knPRAP));
        // The first search after writing indexes the new lines once.
        benchmark::DoNotOptimize(model.LineOfSection("[END MODUL] 0"));
    }
    state.SetComplexityN(operations);
}
BENCHMARK(BM_WritePrapModel)->RangeMultiplier(2)->Range(250, 2000)->Complexity();

void BM_CyclesOnLadder(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    TStringList s;
    s.Add("NETKIND = ZUVI-ZEZ");
    s.Add("[MODUL] 0");
    for (int i = 0; i < levels; ++i) {
        s.Add(Format("[SOURCE] %d", i));
        s.Add(Format("ID = %d", i));
        s.Add(Format("NAME = Op %d", i));
        s.Add("TYPE = OPERATION");
        s.Add(Format("STABILITY PATH = %d", 100 + i));
        for (int d = i + 1; d <= i + 2 && d < levels; ++d) {
            s.Add(Format("[DESTINATION] %d", d));
            s.Add("TRANSITION PATH = 1");
            s.Add(Format("[END DESTINATION] %d", d));
        }
        s.Add(Format("[END SOURCE] %d", i));
    }
    s.Add("[END MODUL] 0");
    TNetDataFieldGraph model(knPRAP);
    model.Assign(s);
    model.ReadInterface(knPRAP);
    for (auto _ : state) {
        TGraphFlags flag = flClear;
        model.GetCycles(0, flag);
        benchmark::DoNotOptimize(flag);
    }
}
BENCHMARK(BM_CyclesOnLadder)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk

BENCHMARK_MAIN();
