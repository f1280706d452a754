#pragma once
// The sizes the layout benchmarks run: 250 to 4,000 nodes, with the fitted
// growth over them.

#include <benchmark/benchmark.h>

namespace zelk {

inline void LayoutSizes(benchmark::internal::Benchmark* b) {
    for (const int nodes : {250, 500, 1000, 2000, 4000}) b->Arg(nodes);
    b->Complexity()->Unit(benchmark::kMillisecond);
}

}  // namespace zelk
