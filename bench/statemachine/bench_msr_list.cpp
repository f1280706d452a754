// Growth of the variable list: variables inserted into their storage
// sections, then looked up by name and by key. Look-ups go through indexes
// beside the list order and must not grow with the list's length.
//
// Inserting in the middle of the list shifts no entries: the inserts take
// their places together when a list position is next read, so inserting by
// section must grow about linearly with the variables, as appending
// variables that arrive in storage-type order does.

#include "statemachine/msr_list.h"

#include "shared/format.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zelk;

// Storage types in a mixed order, so that most variables go into the middle
// of the list.
constexpr TStorageType Storages[] = {ioOut, ioIn, ioLocalStatic, ioConstant, ioInAndOut,
                                     ioExternal, ioLocalTemp};
constexpr TDataType Types[] = {dtBOOL, dtINT, dtDINT, dtREAL, dtWORD};

std::string NameOf(std::int32_t i) { return Format("Var_%d", i); }

// n variables inserted by section; storage types mixed, or in section order.
std::unique_ptr<TMsrList> Fill(std::int32_t n, bool mixed = true) {
    auto list = std::make_unique<TMsrList>("Bench", "", etTypeProgram, "", true, false, false);
    const auto kinds = static_cast<std::int32_t>(std::size(Storages));
    for (std::int32_t i = 0; i < n; ++i) {
        const TDataType t = Types[i % std::size(Types)];
        const TStorageType s = mixed ? Storages[i % kinds] : TStorageType(1 + i * 10 / n);
        list->AddMsr(NameOf(i), "", "", "", "", s, t, strDataType[t], list->GetNextLocalVarKey(),
                     etNotSpecified);
    }
    return list;
}

void BM_MsrListInsertBySection(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Fill(n)->Count());
    state.SetComplexityN(n);
}

void BM_MsrListInsertInSectionOrder(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Fill(n, false)->Count());
    state.SetComplexityN(n);
}

// Half the variables appended in the last section, then the other half
// inserted before them, each at the end of the first section.
void BM_MsrListInsertAfterAppends(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        auto list = std::make_unique<TMsrList>("Bench", "", etTypeProgram, "", true, false, false);
        for (std::int32_t i = 0; i < n; ++i)
            list->AddMsr(NameOf(i), "", "", "", "", i < n / 2 ? ioLocalTemp : ioIn, dtINT,
                         strDataType[dtINT], list->GetNextLocalVarKey(), etNotSpecified);
        benchmark::DoNotOptimize(list->Count());
    }
    state.SetComplexityN(n);
}

// Twice as many look-ups as variables: every name once, every key once.
void BM_MsrListLookUpByNameAndKey(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    auto list = Fill(n);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < n; ++i) names.push_back(UpperCase(NameOf(i)));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            sum += list->GetMsrByName(names[static_cast<std::size_t>(i)])->VarKey;
            sum += list->GetMsrByVarKey(TMsrList::FirstLocalVarKey + 1 + i)->Number;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
}

// 2,500 to 80,000 variables.
void InsertSizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n = 2500; n <= 80000; n *= 2) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(BM_MsrListInsertBySection)->Apply(InsertSizes);
BENCHMARK(BM_MsrListInsertInSectionOrder)->Apply(InsertSizes);
BENCHMARK(BM_MsrListInsertAfterAppends)->Apply(InsertSizes);
BENCHMARK(BM_MsrListLookUpByNameAndKey)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();

}  // namespace
