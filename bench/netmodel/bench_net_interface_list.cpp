// Reading a PRAP net interface script the way the net model reads it: every
// module header, condition, operation, executed-variables line, stability
// path and destination with its transition paths. The section lines are
// indexed once per change of the lines, so the reading grows about linearly
// with the size of the script (2,000 operations x 3 destinations and 300
// conditions at the top of the range).

#include "netmodel/net_interface_list.h"

#include "prap_script.h"

#include <benchmark/benchmark.h>

namespace zelk {
namespace {


void BM_ReadPrapScript(benchmark::State& state) {
    const int operations = static_cast<int>(state.range(0));
    const TStringList script = bench::MakeScript(operations, operations * 3 / 20, true);
    TNetInterfaceList list;
    for (auto _ : state) {
        list.Assign(script);
        std::size_t values = 0;
        for (int i = 0; i < list.GetNumOfPetriNets(); ++i) {
            const std::int32_t m = list.ModulAdressNumber(i);
            benchmark::DoNotOptimize(list.ReadInterfaceField(m, 0, gntModul, 0));
            for (int k = 1; k <= list.GetNumofConditions(m); ++k)
                benchmark::DoNotOptimize(list.ReadInterfaceField(m, 0, gntCondition, k));
            for (int j = 1; j <= list.GetNumofOperation(m); ++j) {
                const std::int32_t n = list.OperationAdressNumber(m, j);
                benchmark::DoNotOptimize(list.ReadInterfaceField(m, n, gntOperation, 1));
                values += list.ReadRawData(m, n, 0, gntOccupancy)->Count();
                values += list.ReadRawData(m, n, 0, gntStabilityPath)->Count();
                for (int k = 1; k <= list.GetNumofDestination(m, n); ++k) {
                    const std::int32_t d = list.DestinationAdressNumber(m, n, k);
                    values += list.ReadRawData(m, n, d, gntTransitionPath)->Count();
                }
            }
            values += list.ReadRawData(m, 0, 0, gntEqual)->Count();
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetComplexityN(operations);
}
BENCHMARK(BM_ReadPrapScript)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
