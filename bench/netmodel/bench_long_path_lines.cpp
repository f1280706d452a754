// A net interface script whose path lines are very long (a 200,000-entry line
// is about 1.4 MB): reading it into the model (with the equivalence classes),
// the cycle check on it and writing it back each grow about linearly with
// the length of the lines.
//
// Operations 0 and 1 stand on the conditions 1..n and on their negations and
// lead to each other (one class); operation 2, written first, leads to 0 and
// both lead back to it, so the cycle check compares the long paths along
// 2 --> 0 --> 2 and 2 --> 0 --> 1 --> 2.

#include "netmodel/net_data_field_graph.h"

#include "shared/format.h"

#include "prap_script.h"

#include <benchmark/benchmark.h>

namespace zelk {
namespace {

std::string Path(int entries, int sign, int offset = 0) {
    std::string text;
    for (int c = 1; c <= entries; ++c) {
        if (c > 1) text += ',';
        text += IntToStr(sign * (c + offset));
    }
    return text;
}

TStringList LongPathScript(int entries) {
    const std::string on = Path(entries, 1), off = Path(entries, -1);
    TStringList s;
    bench::AddScriptHead(s, 0);
    auto source = [&s](int n, const std::string& stability,
                       std::initializer_list<std::pair<int, std::string>> destinations) {
        bench::AddSourceHead(s, n);
        s.Add("EXECUTED VARIABLES IN OPERATION = " + Path(100, 1));
        s.Add("STABILITY PATH = " + stability);
        for (const auto& [d, path] : destinations) bench::AddDestination(s, d, path);
        s.Add(Format("[END SOURCE] %d", n));
    };
    const std::string other = Path(entries, 1, entries);
    source(2, other, {{0, on}});
    source(0, on, {{1, off}, {2, other}});
    source(1, off, {{0, on}, {2, other}});
    s.Add("EQUIVALENCE RELATIONS = 0,1");
    s.Add("[END MODUL] 0");
    return s;
}

void BM_ReadLongPaths(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    bench::ReadEachIteration(state, LongPathScript(entries));
    state.SetComplexityN(entries);
}

void BM_CheckLongPaths(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    TNetDataFieldGraph model(knPRAP);
    model.Assign(LongPathScript(entries));
    model.ReadInterface(knPRAP);
    for (auto _ : state) {
        TGraphFlags flag = flClear;
        model.GetCycles(0, flag);
        benchmark::DoNotOptimize(flag);
    }
    state.SetComplexityN(entries);
}

void BM_WriteLongPaths(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    TNetDataFieldGraph model(knPRAP);
    model.Assign(LongPathScript(entries));
    model.ReadInterface(knPRAP);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.WriteInterface(knPRAP));
        // The first search after writing indexes the new lines once.
        benchmark::DoNotOptimize(model.LineOfSection("[END MODUL] 0"));
    }
    state.SetComplexityN(entries);
}

void Lengths(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(2)->Range(25000, 200000)->Complexity()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadLongPaths)->Apply(Lengths);
BENCHMARK(BM_CheckLongPaths)->Apply(Lengths);
BENCHMARK(BM_WriteLongPaths)->Apply(Lengths);

}  // namespace
}  // namespace zelk
