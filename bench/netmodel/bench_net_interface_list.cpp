// Reading a PRAP net interface script the way the net model reads it: every
// module header, condition, operation, executed-variables line, stability
// path and destination with its transition paths. The section lines are
// indexed once per change of the lines, so the reading grows about linearly
// with the size of the script (2,000 operations x 3 destinations and 300
// conditions at the top of the range).

#include "netmodel/net_interface_list.h"

#include "shared/format.h"

#include <benchmark/benchmark.h>

namespace zelk {
namespace {

TStringList MakeScript(int operations, int conditions) {
    TStringList s;
    s.Add("VERSION = 1.1.1.0");
    s.Add("NETKIND = ZUVI-ZEZ");
    s.Add("TIME STAMP = 19.11.01 19:51:20");
    s.Add("[MODUL] 0");
    s.Add("ID = 0");
    s.Add("NAME = Op Nr. 10000");
    s.Add("TYPE = INITIAL_OPERATION");
    s.Add("[CONDITIONS] 0");
    for (int c = 1; c <= conditions; ++c) {
        s.Add(Format("ID = %d", c));
        s.Add(Format("NAME = PV Nr. %d", c));
        s.Add("TYPE = CONDITION");
    }
    s.Add("[END CONDITIONS] 0");
    for (int n = 0; n < operations; ++n) {
        s.Add(Format("[SOURCE] %d", n));
        s.Add(Format("ID = %d", n));
        s.Add(Format("NAME = Op Nr. %d", 10000 + n));
        s.Add("TYPE = OPERATION");
        s.Add(Format("EXECUTED VARIABLES IN OPERATION = %d,%d", n % 50, n % 70));
        s.Add(Format("STABILITY PATH = %d", 1 + n % conditions));
        for (int k = 1; k <= 3; ++k) {
            const int d = (n + k) % operations;
            s.Add(Format("[DESTINATION] %d", d));
            s.Add(Format("TRANSITION PATH = %d,-%d", 1 + d % conditions, 1 + n % conditions));
            s.Add(Format("[END DESTINATION] %d", d));
        }
        s.Add(Format("[END SOURCE] %d", n));
    }
    s.Add("EQUIVALENCE RELATIONS = 1,2");
    s.Add("[END MODUL] 0");
    s.Add("[NetCheck]");
    s.Add("Value = True");
    return s;
}

void BM_ReadPrapScript(benchmark::State& state) {
    const int operations = static_cast<int>(state.range(0));
    const TStringList script = MakeScript(operations, operations * 3 / 20);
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
