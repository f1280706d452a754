// Opening an online resource: reading its instances from the online data
// file, giving them their providers and laying out the bit buffer. Half of
// the instances are programs (windows of the fixed providers), half are
// function-block instances (the local data); each has 50 variables. The
// cost per instance should stay flat as the resource grows.

#include "runtimelink/online_fixture.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace zelk;
using namespace zelk::fixtures;

std::string VariablesOf(const std::vector<std::pair<TStorageType, const char*>>& groups) {
    TStringList lines;
    lines.Add("variables count: 50");
    std::int32_t key = 1;
    for (const auto& [storage, type] : groups)
        for (int i = 0; i < 10; ++i, ++key)
            lines.Add(Var(storage, type, Format("v%d", key), key, key % 3 == 0 ? "1" : ""));
    return lines.Text();
}

// A file of the given number of instances, written once per size.
std::string FileWith(int instances) {
    static test::TTempFolder folder;
    static std::map<int, std::string> built;
    std::string& path = built[instances];
    if (!path.empty()) return path;
    TOnlSpec spec;
    TTypeSpec program{100,
                      "Prog",
                      VariablesOf({{ioLocalStatic, "INT"},
                                   {ioAddrIn, "BOOL"},
                                   {ioAddrIn, "BYTE"},
                                   {ioAddrOut, "INT"},
                                   {ioAddrMem, "DINT"}}),
                      {}};
    TTypeSpec block{200,
                    "Block",
                    VariablesOf({{ioIn, "BOOL"},
                                 {ioIn, "INT"},
                                 {ioOut, "DINT"},
                                 {ioInAndOut, "BYTE"},
                                 {ioLocalStatic, "TIME"}}),
                    {}};
    for (int i = 0; i < instances / 2; ++i) {
        program.Instances.push_back({Format("P%d", i), spec.ResKey});
        block.Instances.push_back({Format("F%d", i), 100});
    }
    spec.Programs.push_back(program);
    spec.Blocks.push_back(block);
    path = folder.File(Format("r%d.onl", instances));
    WriteOnlFile(path, spec);
    return path;
}

void BM_OpenResource(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    const std::string path = FileWith(instances);
    Globals().ProjectLanguage = Lng_Cpp;
    std::int32_t bits = 0;
    for (auto _ : state) {
        auto resource = CreateResource<TTestResource>(path);
        bits = resource->DataSizeInBit;
        benchmark::DoNotOptimize(resource);
    }
    state.counters["instances"] = instances;
    state.counters["bufferBytes"] = bits / 8;
    state.SetItemsProcessed(state.iterations() * instances);
}
BENCHMARK(BM_OpenResource)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
