// The read cycle of the PC resource: 10,000 datagrams of the Structured
// Text form into a resource of 200 program instances (each a window of 4
// BOOL inputs, 2 INT outputs and 4 DINT statics), with live display, and
// with logging into the online data file as well. The cost of a cycle
// should not grow with the instances before a window.

#include "runtimelink/cpp_resource.h"
#include "runtimelink/online_fixture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace zelk;
using namespace zelk::fixtures;

constexpr int Programs = 200;

std::string ResourceFile() {
    static test::TTempFolder folder;
    static std::string path;
    if (!path.empty()) return path;
    TStringList vars;
    vars.Add("variables count: 10");
    std::int32_t key = 1;
    for (int i = 0; i < 4; ++i, ++key)
        vars.Add(Var(ioAddrIn, "BOOL", Format("in%d", i), key, "", Format("I%d.0", i)));
    for (int i = 0; i < 2; ++i, ++key)
        vars.Add(Var(ioAddrOut, "INT", Format("out%d", i), key, "", Format("QW%d", 2 * i)));
    for (int i = 0; i < 4; ++i, ++key) vars.Add(Var(ioLocalStatic, "DINT", Format("s%d", i), key));
    TOnlSpec spec;
    spec.Language = Lng_ST_Phoenix;
    TTypeSpec program{100, "P", vars.Text(), {}};
    for (int i = 0; i < Programs; ++i) program.Instances.push_back({Format("P%d", i), spec.ResKey});
    spec.Programs.push_back(program);
    path = folder.File("cycle.onl");
    WriteOnlFile(path, spec);
    return path;
}

void BM_ReadCycle(benchmark::State& state) {
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    const std::string path = ResourceFile();
    // A fresh copy of the file, so that logged records do not pile up.
    const std::string copy = path + ".run";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    auto resource = CreateResource<TCppResource>(copy);
    resource->SetVisuOnline(true);
    resource->SetLogging(state.range(0) != 0);
    // The header: stream length, two zero words, the block data after the
    // windows (less 10), a zero word; then the windows.
    const std::int32_t windows = resource->DataSizeInBit / 8;
    std::vector<std::uint8_t> datagram(static_cast<std::size_t>(10 + windows), 0x5A);
    const std::int32_t words[] = {10 + windows, 0, 0, windows, 0};
    for (int k = 0; k < 5; ++k) {
        datagram[2 * k] = static_cast<std::uint8_t>(words[k] & 0xFF);
        datagram[2 * k + 1] = static_cast<std::uint8_t>(words[k] >> 8);
    }
    for (auto _ : state) {
        datagram[12] ^= 1;
        resource->PlcLink->PacketRead(datagram.data(), datagram.size());
    }
    if (resource->GetDataCount() != (state.range(0) ? state.iterations() : 0))
        state.SkipWithError("a cycle was not logged");
    state.counters["instances"] = Programs;
    state.counters["bytes"] = windows;
    state.SetItemsProcessed(state.iterations());
    resource.reset();
    std::filesystem::remove(copy);
}
BENCHMARK(BM_ReadCycle)
    ->ArgName("logging")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
