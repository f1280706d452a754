// Double-use check of n distinct bit addresses in one build: the cost per
// address must not grow with the number of addresses already recorded.

#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "shared/tools.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace zelk;

static void BM_AddressTestDistinctBits(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> addresses;
    addresses.reserve(n);
    for (int i = 0; i < n; ++i) addresses.push_back("I" + std::to_string(i / 8) + "." + std::to_string(i % 8));

    for (auto _ : state) {
        TStringList in;
        Globals().Reset();
        Globals().InValueList = &in;
        Globals().DisplayInput = true;
        for (const std::string& a : addresses) benchmark::DoNotOptimize(AddressTest(a));
        if (in.Count() != n) state.SkipWithError("an address was not recorded");
    }
    Globals().Reset();
    state.SetComplexityN(n);
}
BENCHMARK(BM_AddressTestDistinctBits)->RangeMultiplier(2)->Range(1000, 20000)->Complexity();

// Byte ranges: eight bits a call, every bit checked against the list.
static void BM_AddressTestByteRanges(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> addresses;
    addresses.reserve(n);
    for (int i = 0; i < n; ++i) addresses.push_back("MB" + std::to_string(i));

    for (auto _ : state) {
        TStringList mem;
        Globals().Reset();
        Globals().MemValueList = &mem;
        Globals().DisplayMem = true;
        for (const std::string& a : addresses) benchmark::DoNotOptimize(AddressTest(a));
    }
    Globals().Reset();
    state.SetComplexityN(n);
}
BENCHMARK(BM_AddressTestByteRanges)->RangeMultiplier(2)->Range(1000, 20000)->Complexity();
