// Growth of the keyed dictionary: adding, finding by key and a full pass in
// key order must stay within n log n.

#include "shared/dictionary.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Each benchmark builds a scrambled key list outside its timed loop and fills a dictionary of
// heap-allocated entries from it. The add run fills a fresh dictionary per iteration; the find and
// key-order runs fill one beforehand and only read it while timed.
struct Entry {
    explicit Entry(std::int32_t key) : Key(key) {}
    std::int32_t Key;
};

class Dict : public zelk::TDictionary<Entry> {
public:
    std::int32_t GetKeyOfEntry(const Entry& entry) const override { return entry.Key; }
};

// Keys in a scrambled order, so that list order and key order differ.
std::vector<std::int32_t> Keys(int n) {
    // Keys are distinct only while n shares no factor with 7919, a prime; 1000, 10000 and 100000
    // qualify. For n = 1000 they start 0, 919, 838.
    std::vector<std::int32_t> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[static_cast<size_t>(i)] = static_cast<std::int32_t>((static_cast<std::int64_t>(i) * 7919) % n);
    return keys;
}

void Fill(Dict& d, const std::vector<std::int32_t>& keys) {
    for (auto k : keys) d.Add(std::make_unique<Entry>(k));
}

void BM_DictionaryAdd(benchmark::State& state) {
    const auto keys = Keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Constructed inside the loop, so its destruction is timed along with the adds.
        Dict d;
        Fill(d, keys);
        benchmark::DoNotOptimize(d.Count());
    }
    state.SetComplexityN(state.range(0));
}

void BM_DictionaryFindByKey(benchmark::State& state) {
    const auto keys = Keys(static_cast<int>(state.range(0)));
    Dict d;
    Fill(d, keys);
    for (auto _ : state)
        for (auto k : keys) benchmark::DoNotOptimize(d.Find(k));
    state.SetComplexityN(state.range(0));
}

void BM_DictionaryKeyOrderPass(benchmark::State& state) {
    const auto keys = Keys(static_cast<int>(state.range(0)));
    Dict d;
    Fill(d, keys);
    for (auto _ : state) {
        int visited = 0;
        // Each step passes the current key back to Next, and a null entry ends the pass.
        for (Entry* e = d.First(); e; e = d.Next(e->Key)) ++visited;
        benchmark::DoNotOptimize(visited);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

// Runs sizes 1000, 10000 and 100000; Complexity() fits a growth curve to the times using each
// run's SetComplexityN.
BENCHMARK(BM_DictionaryAdd)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_DictionaryFindByKey)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_DictionaryKeyOrderPass)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
