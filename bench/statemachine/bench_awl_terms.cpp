// Reduction and bracket factoring of large conditions: n random conjunctions
// of 10 literals over 40 indices. The reduction compares a term only with
// the terms that can merge with it or absorb it, found by their literal
// sets, so its cost must grow about linearly with n (up to 8,000 terms).

#include "statemachine/awl_terms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

std::unique_ptr<zelk::TAwlDisjunktionList> RandomCondition(int terms, int literals, int indices) {
    std::mt19937 rng(4711);
    std::vector<std::int32_t> pool(static_cast<size_t>(indices));
    std::iota(pool.begin(), pool.end(), 1);
    auto dis = std::make_unique<zelk::TAwlDisjunktionList>();
    for (int t = 0; t < terms; ++t) {
        std::shuffle(pool.begin(), pool.end(), rng);
        zelk::TIntegerList term;
        for (int k = 0; k < literals; ++k)
            term.Add(rng() % 2 ? pool[static_cast<size_t>(k)] : -pool[static_cast<size_t>(k)]);
        dis->IntListAsKonjunktion2Dis(term);
    }
    return dis;
}

void BM_Reduce(benchmark::State& state) {
    const auto source = RandomCondition(static_cast<int>(state.range(0)), 10, 40);
    for (auto _ : state) {
        zelk::TAwlDisjunktionList dis(*source);
        dis.ReduziereDisjunktionSuboptimal();
        benchmark::DoNotOptimize(dis.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Reduce)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_Factor(benchmark::State& state) {
    auto reduced = RandomCondition(static_cast<int>(state.range(0)), 10, 40);
    reduced->ReduziereDisjunktionSuboptimal();
    for (auto _ : state) {
        auto list = zelk::GemeinsameKonjunktion(*reduced);
        benchmark::DoNotOptimize(list->Count());
    }
    state.counters["terms"] = reduced->Count();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Factor)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
