// A whole build of the synthetic resource (synthetic_resource.h), fed from
// memory, per target language. A run is TranslateTree over the resource
// without the online presentation: the dependence tree and build order,
// reading every member (its variables and its formulas parsed), the
// hand-over of each net, the completed net, automaton and state machine,
// the writing of every member and storing its lines. The cost must grow
// linearly with n. bench_build_db.cpp builds the same resource from a
// project database.
//
// Figures of BM_Build (process CPU time per member in ms, one build per
// size, on a shared machine under load; peak memory per member at the
// largest size), with the C library's allocator, each member's texts
// stored through lists of lines:
//
//                      250   1,000   4,000  10,000  10,000/250  peak KB
//   Echo              5.98    5.75    6.91   11.92     1.99       111
//   S7-300            4.28    4.66    7.67   13.82     3.23       115
//   S7-200            5.12       -       -       -        -       162
//   C                 6.64    6.74    9.79   10.81     1.63       133
//   C++               6.44    6.79    9.66   13.62     2.12       133
//   Structured Text   6.42    6.95    8.23    9.13     1.42       105
//   ST Phoenix        6.68    8.49   11.31   11.40     1.71       164
//   ST BuR            8.22    8.51   11.16   13.07     1.59       164
//
// A profile at 4,000 members put 43 % of the samples into the allocator
// (_int_malloc, unlink_chunk, malloc_consolidate, free), against 26 % at
// 500: the free lists grow with the results kept between the pieces each
// member frees. With jemalloc (README) and each member's texts stored whole,
// in the same way (stored: the texts the build keeps per member at 10,000,
// in KB):
//
//                      250   1,000  10,000  10,000/250  peak KB  stored KB
//   Echo              3.03    3.44    4.85     1.60       122        74
//   S7-300            4.41    4.62    4.98     1.13       124        70
//   S7-200            4.11       -       -        -       213       110
//   C                 4.34    4.58    5.47     1.26       136       110
//   C++               4.79    4.07    4.77     1.00       136       109
//   Structured Text   3.70    4.78    4.57     1.24       116        66
//   ST Phoenix        5.91    6.90    7.22     1.22       171       192
//   ST BuR            7.70    7.35    6.87     0.89       171       192
//
// On that machine one build of a size varies by a quarter from run to run
// (an earlier run gave Echo 4.52 at 250 and 4.26 at 10,000; a later one Echo
// 2.32 and 4.27, C 3.98 and 4.55, Structured Text 3.28 and 4.23: the echo
// entry, the driver and framework alone, still grows). The peak is
// mostly the resource fed in (about 25 KB per member) and the stored texts:
// the allocator's pieces between them no longer grow with the members.
//
// Most of that resource was a copy of the same net script (23 KB) and of
// the same formulas in every type; the types now share one of each, as
// they share the variables (memory_resource.h). The build itself is
// unchanged (250 / 2,000 / 10,000 in one run before, 250 / 10,000 in one
// run after; peak KB at 10,000):
//
//                      before                       after
//                      250   2,000  10,000  peak    250  10,000  10,000/250  peak
//   Echo                 -       -       -     -    3.56   4.29     1.21       88
//   S7-300            4.54    4.86    5.05   119    4.32   4.26     0.99       88
//   C                 4.37    4.64    4.48   136    3.38   3.95     1.17      106
//   C++                  -       -       -     -    3.86   4.36     1.13      105
//   Structured Text   3.33    3.83    4.31   110    3.21   3.34     1.04       79
//   ST Phoenix           -       -       -     -    6.06   6.61     1.09      142
//   ST BuR               -       -       -     -    6.17   6.68     1.08      141
//
// A run of callgrind counts the same instructions per member at 250 and at
// 1,000 (Structured Text: 27.3 million); what grows is the machine's load
// and the caches (C at 10,000 measured 1.03, 1.07 and 1.17 of 250 in three
// runs). Of the peak at 10,000 what the build stores is most: C 91 KB per
// member, to which the allocator adds its size classes (5 KB) and about
// 8 KB of pages it holds around its pieces; the Structured Text files of the two vendors store 122
// KB per member, more than the 100 KB the peak may reach.
//
// What callgrind still counted growing per member from 250 to 1,000 (C:
// 29.27 and 29.34 million instructions per member in the build) was work
// over all members before: the program type placed each of its instances
// by a walk over those placed before it (19,000 instructions per member at
// 1,000, a hundred times that at 10,000); it now halves its way to the
// place (the build at 1,000: 29.33 -> 29.30 billion instructions). The
// other was each C and C++ member's look for its file name among those of
// all members before it (65,000 instructions per member at 1,000); the
// build keeps those names sorted and halves its way there too (29.30 ->
// 29.23 billion; now 29.23 million per member at 1,000 against 29.27 at 250).
//
// The stored texts are not held twice at the peak: massif (C, 1,000
// members) found the live heap at the peak to be the stored texts (each
// member's implementation, 47.4 KB, and declaration, 43.0 KB, each built
// at its size) and 4.0 KB per member beside them. jemalloc's statistics after
// the build (C, 4,000 members) give what the peak adds to them: allocated
// 97.5 KB per member (each text rounded up to jemalloc's size class of
// 48 KB: 5.0 KB on the declaration, 0.6 on the implementation), active
// 105.6 KB (jemalloc 5.3 puts a page before every large block to spread
// them over the cache, 8 KB per member; it is built in: MALLOC_CONF
// "cache_oblivious:false" is refused as an invalid pair, and the peak of C
// at 10,000 stays 105.6). Only holding a member's two texts in one block, or
// large blocks aligned to a page, would take the page off.
//
// Save to file of the same resource after one build (BM_Save): every
// member's stored texts read back, the files of the language and the
// online data file with one container per member written into a temporary
// folder. It must cost little beside the build.

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "translator/compiler.h"

#include "memory_resource.h"
#include "peak_memory.h"
#include "synthetic_resource.h"
#include "translator/memory_compiler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zelk;
using namespace zelk::fixtures;

using bench::TBuildLanguage;

void BM_Build(benchmark::State& state, const TBuildLanguage& language) {
    const int members = static_cast<int>(state.range(0));
    bench::StartPeakMemory();
    TMemoryCompiler compiler;
    bench::PrepareMemoryBuild(compiler, language, members);
    for (auto _ : state) {
        if (!compiler.TranslateTree(1, 1, true, true, "")) {
            state.SkipWithError("the build failed");
            break;
        }
    }
    state.SetComplexityN(members);
    state.counters["members/s"] =
        benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate);
    // The peak of the whole process per member (the resource fed in, the
    // texts the build stored and what it holds while it runs), and of it
    // the stored texts alone.
    const double perMemberKB = 1024.0 * static_cast<double>(members);
    double stored = 0;
    for (const auto& m : compiler.Members)
        stored += static_cast<double>(m->Implementation.capacity() + m->Declaration.capacity());
    state.counters["peak KB/member"] = static_cast<double>(bench::PeakMemory()) / perMemberKB;
    state.counters["stored KB/member"] = stored / perMemberKB;
    Globals().Reset();
}

void BM_Save(benchmark::State& state, const TBuildLanguage& language) {
    const int members = static_cast<int>(state.range(0));
    TMemoryCompiler compiler;
    bench::PrepareMemoryBuild(compiler, language, members);
    if (!compiler.TranslateTree(1, 1, true, true, "")) {
        state.SkipWithError("the build failed");
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "zelk_save_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    compiler.SetRepository(folder);
    const TStringList onlineVariables;
    for (auto _ : state) {
        try {
            compiler.SaveGenerated(1, 0, 1, false, true, onlineVariables, "R", false);
        } catch (const Exception& e) {
            state.SkipWithError(e.Message().c_str());
            break;
        }
    }
    std::filesystem::remove_all(folder);
    state.SetComplexityN(members);
    state.counters["members/s"] = benchmark::Counter(static_cast<double>(members),
                                                     benchmark::Counter::kIsIterationInvariantRate);
    Globals().Reset();
}

// The largest resource of a run: 500 members unless ZELK_BENCH_MAX_MEMBERS
// asks for more (a build of 10,000 members takes about a minute per
// language), so that a default run stays short.
int LargestResource() {
    const char* value = std::getenv("ZELK_BENCH_MAX_MEMBERS");
    return value && *value ? std::atoi(value) : 500;
}

const bool registered = [] {
    for (const TBuildLanguage& language : bench::kLanguages) {
        using TRun = void (*)(benchmark::State&, const TBuildLanguage&);
        const std::pair<const char*, TRun> runs[] = {{"BM_Build/", BM_Build},
                                                     {"BM_Save/", BM_Save}};
        for (const auto& [name, run] : runs) {
            // The echo entry writes no files.
            if (language.Echo && run == BM_Save) continue;
            auto* registration = benchmark::RegisterBenchmark(
                (std::string(name) + language.Name).c_str(), run, language);
            for (int members : {125, 250, 500, 1000, 2000, 4000, 10000})
                if (members <= std::min(language.MaxMembers, LargestResource()))
                    registration->Arg(members);
            registration->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
        }
    }
    return true;
}();

}  // namespace
