// The variable grid's refresh: UpdateValues of five grids, each over a
// function-block instance of 500 variables (BOOL inputs and outputs, INT
// statics), against a formal/actual list of 2,000 lines; the live display
// runs at 100 refreshes a second, so one refresh of all five has 10 ms.

#include "online/var_grid.h"
#include "runtimelink/online_fixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zelk;
using namespace zelk::fixtures;

constexpr int Variables = 500;
constexpr int Grids = 5;
constexpr int ListLines = 2000;

struct TBenchResource {
    TBenchResource() {
        TOnlSpec spec;
        spec.Language = Lng_Cpp;
        TStringList lines;
        for (int i = 0; i < Variables; ++i) {
            const std::string name = "v" + std::to_string(i);
            if (i % 3 == 0) lines.Add(Var(ioIn, "BOOL", name, i + 1));
            else if (i % 3 == 1) lines.Add(Var(ioOut, "BOOL", name, i + 1));
            else lines.Add(Var(ioLocalStatic, "INT", name, i + 1));
        }
        TStringList text;
        text.Add("variables count: " + std::to_string(Variables));
        text.AddStrings(lines);
        TTypeSpec type{200, "F", text.Text(), {}};
        for (int g = 0; g < Grids; ++g) type.Instances.push_back({"FI" + std::to_string(g), 10});
        spec.Blocks.push_back(type);
        Resource = CreateResource<TTestResource>(Fx.Write(spec));
        // Pairs of lines: the formal variables of the instances, each bound
        // to an actual variable of the resource.
        for (int i = 0; i < ListLines / 2; ++i) {
            List.Add("FI" + std::to_string(i % Grids) + ".v" + std::to_string(i / Grids));
            List.Add("Res.a" + std::to_string(i % 97) + ",False");
        }
        for (int g = 0; g < Grids; ++g) {
            auto grid = std::make_unique<TVarGrid>();
            grid->Resource = Resource.get();
            grid->SetInstance(Resource->Instances.GetInstances(g + 1));
            GridList.push_back(std::move(grid));
        }
    }

    TOnlFixture Fx;
    std::unique_ptr<TTestResource> Resource;
    TStringList List;
    std::vector<std::unique_ptr<TVarGrid>> GridList;
};

void BM_UpdateValuesOfFiveGrids(benchmark::State& state) {
    TBenchResource bench;
    for (auto _ : state) {
        for (auto& grid : bench.GridList) grid->UpdateValues(",3,12,", &bench.List);
        benchmark::DoNotOptimize(bench.List);
    }
    state.counters["refreshes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateValuesOfFiveGrids)->Unit(benchmark::kMillisecond);

}  // namespace
