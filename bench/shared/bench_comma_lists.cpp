// Long comma lists: importing the integers of a comma text (path lines,
// executed variables, equivalence relations), writing them back, the string
// list's comma text both ways, and comparing two long integer lists (the set
// operations the net analysis uses on paths). 10,000 to 1,000,000 values;
// each grows about linearly (n log n for the comparisons).

#include "shared/integer_list.h"
#include "shared/string_list.h"

#include "shared/format.h"

#include <benchmark/benchmark.h>

namespace zelk {
namespace {

// Signed values of up to six digits, as path lines hold them.
std::string IntegerText(int values) {
    std::string text;
    for (int i = 0; i < values; ++i) {
        if (i > 0) text += ',';
        text += IntToStr((i % 2 ? -1 : 1) * ((i * 7919) % 1000000));
    }
    return text;
}

void BM_ImportList(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    const std::string text = IntegerText(values);
    for (auto _ : state) {
        TIntegerList list;
        list.ImportList(text);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetComplexityN(values);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_ValuesAsString(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    TIntegerList list;
    list.ImportList(IntegerText(values));
    for (auto _ : state) benchmark::DoNotOptimize(list.GetValuesAsString());
    state.SetComplexityN(values);
}

void BM_SetCommaText(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    // Every tenth item quoted with a blank inside.
    std::string text;
    for (int i = 0; i < values; ++i) {
        if (i > 0) text += ',';
        text += i % 10 ? "item" + IntToStr(i) : "\"item " + IntToStr(i) + "\"";
    }
    for (auto _ : state) {
        TStringList list;
        list.SetCommaText(text);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetComplexityN(values);
}

void BM_CommaText(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    TStringList list;
    for (int i = 0; i < values; ++i)
        list.Add(i % 10 ? "item" + IntToStr(i) : "item " + IntToStr(i));
    for (auto _ : state) benchmark::DoNotOptimize(list.CommaText());
    state.SetComplexityN(values);
}

// Two long paths of the same values in a different order: every value of
// one is looked up in the other.
void BM_CompareLongLists(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    TIntegerList a, b;
    for (int i = 0; i < values; ++i) {
        a.Add(i + 1);
        b.Add(values - i);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.ContainsEqualParts(&b));
        benchmark::DoNotOptimize(a.DifferentialPart(&b));
    }
    state.SetComplexityN(values);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 30000, 100000, 300000, 1000000}) b->Arg(n);
    b->Complexity()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ImportList)->Apply(Sizes);
BENCHMARK(BM_ValuesAsString)->Apply(Sizes);
BENCHMARK(BM_SetCommaText)->Apply(Sizes);
BENCHMARK(BM_CommaText)->Apply(Sizes);
BENCHMARK(BM_CompareLongLists)->Apply(Sizes);

}  // namespace
}  // namespace zelk
