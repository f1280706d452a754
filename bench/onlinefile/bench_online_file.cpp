// Costs of the online data file on a near-empty file and on one with 2,000
// function-block types and 10,000 data records: appending a record and
// reading a type should cost about the same on both.

#include "onlinefile/online_file.h"

#include "shared/format.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using namespace zelk;
namespace fs = std::filesystem;

constexpr int RecordBytes = 256;

TDataContainer MakeRecord() {
    TDataContainer r;
    r.Header.TotalSize = DataHeaderSize + RecordBytes;
    r.Header.DataLength = RecordBytes;
    r.Data.assign(RecordBytes, 0x11);
    return r;
}

// The folder of the benchmark files, removed when the program ends.
struct BenchFolder {
    fs::path Path = fs::temp_directory_path() / Format("zelk_bench_onl_%d", static_cast<int>(::getpid()));
    BenchFolder() { fs::create_directories(Path); }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
};

// A file with the given numbers of FB types and records, built once per size.
std::string FileWith(int types, int records) {
    static BenchFolder folder;
    static std::map<std::pair<int, int>, std::string> built;
    auto& name = built[{types, records}];
    if (!name.empty()) return name;
    const fs::path& dir = folder.Path;
    name = (dir / Format("R%d_%d.onl", types, records)).string();
    const std::string text(1000, 'x');
    {
        TOnlineFile onl(name, "R1");
        for (int k = 0; k < types; ++k) onl.AddFBType(k, Format("FB%d", k), text, text, text);
        onl.AddProgType(1000000, "P", text);
        onl.AddResource(1000001, "R1", text);
    }
    TOnlineFile onl(name, omReadWrite, true);
    TDataContainer r = MakeRecord();
    for (int i = 0; i < records; ++i) onl.AddDataContainer(r);
    return name;
}

void BM_AppendRecord(benchmark::State& state) {
    const std::string source = FileWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string copy = source + ".work";
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    {
        TOnlineFile onl(copy, omReadWrite, true);
        TDataContainer r = MakeRecord();
        for (auto _ : state) onl.AddDataContainer(r);
    }
    fs::remove(copy);
}
BENCHMARK(BM_AppendRecord)->Args({0, 0})->Args({2000, 10000});

void BM_ReadLastFBType(benchmark::State& state) {
    const int types = static_cast<int>(state.range(0));
    TOnlineFile onl(FileWith(types, static_cast<int>(state.range(1))), omRead, true);
    for (auto _ : state) benchmark::DoNotOptimize(onl.ReadPrapType(types - 1));
}
BENCHMARK(BM_ReadLastFBType)->Args({1, 0})->Args({2000, 10000});

void BM_ReadRecord(benchmark::State& state) {
    TOnlineFile onl(FileWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
                    omRead, true);
    TDataContainer r = MakeRecord();
    r.Header.Sequence = onl.GetCount(cntData) - 1;
    for (auto _ : state) {
        onl.ReadDataContainer(r);
        benchmark::DoNotOptimize(r.Data.data());
    }
}
BENCHMARK(BM_ReadRecord)->Args({0, 1})->Args({2000, 10000});

// Opening reads every container header once to build the index.
void BM_Open(benchmark::State& state) {
    const std::string name =
        FileWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        TOnlineFile onl(name, omRead, true);
        benchmark::DoNotOptimize(onl.GetCount(cntData));
    }
}
BENCHMARK(BM_Open)->Args({0, 0})->Args({2000, 10000});

}  // namespace
