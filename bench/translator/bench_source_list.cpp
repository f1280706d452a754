// Filling the dependence tree and checking the build order from the root
// must grow about linearly with the number of members, for a long chain
// (no recursion as deep as the chain) as for a wide star (no repeated scans
// of the list per member).

#include "translator/source_list.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using zelk::TSourceEntry;
using zelk::TSourceList;

void AddMember(TSourceList& list, const char* name, std::int32_t key, zelk::TMemberType type,
               std::int32_t parentKey, std::int32_t typeKey, std::int32_t pos) {
    list.Add(std::make_unique<TSourceEntry>(name, key, 0, 0, 0, type, parentKey, typeKey, 0,
                                            &list, pos));
}

// Functions each calling the next: F1 -> call -> F2 -> call -> ... ; n members.
void FillChain(TSourceList& list, int n) {
    for (int i = 0; i < n / 2; ++i) {
        const std::int32_t function = 2 * i + 1, call = 2 * i + 2;
        AddMember(list, "F", function, zelk::etFunction, 0, function, 2 * i);
        if (i + 1 < n / 2)
            AddMember(list, "Call", call, zelk::etCallFunction, function, function + 2, 2 * i + 1);
    }
}

// A resource with n - 1 program instances of one program type, which comes
// last in the list.
void FillStar(TSourceList& list, int n) {
    AddMember(list, "Res", 1, zelk::etResource, 0, 1, 0);
    for (int i = 0; i < n - 2; ++i)
        AddMember(list, "Inst", 10 + i, zelk::etInstanceProgram, 1, 2, 1 + i);
    AddMember(list, "Prog", 2, zelk::etTypeProgram, 0, 2, n);
}

template <void (*Fill)(TSourceList&, int)>
void BM_BuildOrder(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TSourceList list;
        Fill(list, n);
        list.CheckFromRoot(1, true);
        benchmark::DoNotOptimize(list.SourceOrderList().Count());
    }
    state.SetComplexityN(n);
}

BENCHMARK_TEMPLATE(BM_BuildOrder, FillChain)->Arg(1250)->Arg(5000)->Arg(20000)->Complexity();
BENCHMARK_TEMPLATE(BM_BuildOrder, FillStar)->Arg(1250)->Arg(5000)->Arg(20000)->Complexity();

}  // namespace
