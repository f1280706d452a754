// The synthetic resource (synthetic_resource.h) stored in an embedded
// project database through the project database component, and built from
// there through the database compiler per target language, beside the same
// build fed from memory in the same run.
//
// BM_StoreResource stores a resource of n members as an editor does, one
// call of the component per member, variable and formula (the formulas as
// comparisons owned by v1 .. v20), while a user's dialog holds the
// component; BM_StoreResource/DialogPerMember stores each member in a
// dialog of its own, committed when it ends. The storing must grow linearly
// with n. The resource stored is kept for the builds of the run (a build
// whose size was not stored before stores it first, outside its time).
//
// BM_BuildFromDatabase is TranslateTree over the stored resource without
// the online presentation: the members read from their rows, each member's
// variable list, formulas and instances read through queries, and every
// member's code and definitions stored back in its row. BM_BuildFromMemory
// is the same build fed from memory (BM_Build of bench_build.cpp); the
// database-fed build of 2,000 members should stay within 1.5 times its wall
// time in one run. A language is set as the stored resource's before its
// runs.
//
// The database's writes are synchronous: on a busy disk the wall time of
// the storing and of the database-fed build is much theirs, the CPU time
// shows the work (with TMPDIR on a memory file system the two agree).
//
// Release, C, 2,000 members, TMPDIR on disk, a machine loaded 13-17 (8
// cores), wall / CPU time: each formula read with two queries of its own,
// the database-fed build took 95.0 s / 19.1 s against 13.1 s / 13.0 s from
// memory (7.2 times in wall time), in a second run 129.4 s / 26.1 s against
// 20.8 s / 12.8 s. The build holds one transaction and commits once at its
// end; the wall time beyond the CPU time is the engine's own page writes
// while the build updates the member rows (about 27 synchronous writes of a
// page per member at 250 members, with no commit in between).
// With a member's formulas read in one query (same machine, later, load
// 13): 167.9 s / 26.5 s against 22.5 s / 12.6 s from memory (7.5 times in
// wall time); the CPU time matches the earlier runs, the wall time is still
// the engine's synchronous page writes. On a memory file system, 250
// members, the database-fed build costs as before (1.68-1.74 s of CPU
// time against 1.69-1.74 s).
// Where the writes come from (Release, C, 250 members, TMPDIR on disk, load
// 30 on 8 cores; strace of the build alone): 4.8 s / 2.0 s against 1.6 s /
// 0.86 s from memory. The file is opened with O_DSYNC (forced writes), no
// fsync; the build wrote 8,185 pages of 4 KB (33 per member) to 7,295
// distinct pages (1.12 writes per page; the page inventory page 150 times),
// all from the engine's cache writer thread, none from a commit (there is
// one, at the end). So the writes are the pages the build changes: the new
// implementation and declaration blobs and the member rows' pages, each
// written about once; a larger page cache (NumBuffers) would only move them
// to the commit at the end. Each write took 35 us here (0.3 s in all); the
// 7.5 times in wall time above is a busy disk's latency per synchronous
// write.
// Where the CPU time goes (Release, C, TMPDIR=/dev/shm, the time of each
// statement summed in a scratch build): per member the build reads its
// variables (0.84 ms at 250 members, 0.83 at 1,000, 0.94 at 2,000) and its
// formulas (0.39, 0.42, 0.47 ms) with one query each, its row once, and
// updates the row; no query grows with the project beyond that (the engine's
// page cache holds less of a larger file). At 2,000 members the statements
// took 4.5 s of the build's 12.3 s / 10.1 s against 8.1 s / 7.7 s from
// memory (1.5 times in wall time); the rest is the build proper. The CPU
// time beyond that on disk is the kernel's per synchronous write (250
// members on the loaded disk: 3.0-3.8 s of CPU time against 1.3-1.4 s on
// /dev/shm), so it follows the pages written, not the queries.
// The implementation and the declaration are now written in one update of
// the row (DATECOMPILAT stamped as before): 250 members wrote 6,338 pages
// against 6,721 with two updates (25 instead of 27 per member). What is
// left is the generated text itself, about 48 KB of implementation and 44
// KB of declaration per member, 23 pages of 4 KB. Pages of 16 KB (what
// new projects now get; a project keeps the page size it was made with) wrote
// 2,028 pages for the same build, 10.7 s / 2.6 s and 14.1 s / 2.8 s against
// 15.1 s / 3.0 s and 28.0 s / 3.8 s with 4 KB pages in the same runs (a
// disk at 2-4 ms per synchronous write then; memory 1.3-2.7 s). With one
// update, 2,000 members on /dev/shm (load about 18): 13.0 s / 11.7 s
// against 8.5 s / 7.6 s from memory, 1.53 times in wall time.

#include "projectdb/db_zelk_data.h"
#include "projectbuild/db_compiler.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"

#include "../projectdb/bench_project.h"
#include "memory_resource.h"
#include "synthetic_resource.h"
#include "translator/memory_compiler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using bench::TBuildLanguage;

TStringList Lines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// The folder of the run's project databases and of the settings their
// components write; it goes after the last of them.
bench::TBenchFolder& Folder() {
    static bench::TBenchFolder folder;
    return folder;
}

// The synthetic resource of one size in a project database of its own.
class TStoredResource {
public:
    // A new project database with its schema, holding nothing yet.
    TStoredResource() {
        static int databases = 0;
        FPath = Folder().File(Format("project%d.fdb", ++databases));
        bench::CreateProject(FPath);
        bench::OpenProject(Data, FPath);
    }
    ~TStoredResource() {
        try {
            Data.Disconnect();
        } catch (const EDatabaseError&) {
            // At the program's end the engine may have shut down before.
        }
        std::error_code ignored;
        std::filesystem::remove(FPath, ignored);
    }
    TStoredResource(const TStoredResource&) = delete;
    TStoredResource& operator=(const TStoredResource&) = delete;

    // Stores the resource of the given size: the members in one dialog, or
    // each member in a dialog of its own (a commit per member).
    void Store(int members, bool addressedIO, bool dialogPerMember = false) {
        Root = Data.Members().InsertInMember("R", "", etResource, 0, 0, 0, 0, "R", ptEntry, 0, Lng_C, "",
                                   ptEntry, 0, "Conf");
        ResourceKey = Data.Members().GetMembersByIndex(Root)->ResourceKey;
        Data.SetLockMode(lmUser);
        Data.MemberTexts().SetLanguageFile(Root, Lines(bench::kSections));
        const std::int32_t program =
            Data.Members().InsertInMember("P", "", etTypeProgram, ResourceKey, 2, 0, Root, 0);
        Data.MemberTexts().SetLanguageFile(program, Lines(bench::Sections("FBNumber=1\r\n")));
        Data.Members().InsertInMember("PI", "", etInstanceProgram, ResourceKey, 1, 0, Root, program);
        const TStringList script = Lines(fixtures::RingScript(bench::kOperations,
                                                               bench::kConditions));
        const std::vector<bench::TSyntheticVariable> variables =
            bench::FBVariables(addressedIO);
        const std::vector<bench::TSyntheticFormula> formulas = bench::FBFormulas();
        if (dialogPerMember) Data.SetLockMode(lmUnlocked);
        for (int i = 0; i < members; ++i) {
            if (dialogPerMember) Data.SetLockMode(lmUser);
            const std::int32_t type = Data.Members().InsertInMember(Format("FB%d", i), "",
                                                          etTypePrapFB, ResourceKey, 4 + 2 * i,
                                                          0, 0, 0);
            Data.Members().InsertInMember(Format("FBI%d", i), "", etInstanceFB, ResourceKey,
                                3 + 2 * i, 0, program, type);
            if (type < 0 || !Data.MemberTexts().SetLanguageFile(type, Lines(bench::FBSections(i))) ||
                !Data.MemberTexts().SetStructurefile(type, script))
                throw std::runtime_error("cannot store a function-block type");
            std::map<std::string, std::int32_t> keys;
            for (const bench::TSyntheticVariable& v : variables) {
                if (v.ListType == ltVar) continue;  // set by the formulas below
                keys[v.Name] = Variable(type, v, fcNotSpecified, -1);
            }
            for (const bench::TSyntheticFormula& f : formulas) {
                std::vector<std::int32_t> operands;
                for (const std::string& name : f.Operands) operands.push_back(keys.at(name));
                const std::int32_t formula =
                    Data.Formulas().InsertFormula(operands, f.Expression + ";");
                keys[f.Owner] = Variable(type, {f.Owner, "", ioLocalStatic, ltVar, -1},
                                         fcCompare, formula);
            }
            if (dialogPerMember) Data.SetLockMode(lmUnlocked);
        }
        // The dialog ends: what it stored is committed.
        Data.SetLockMode(lmUnlocked);
    }

    void SetLanguage(TLanguage language) {
        Data.Session().ExecuteWriter("UPDATE RESOURCE SET LANGUAGE = ? WHERE SERIALNO = ?",
                           {std::string(strLanguage[language]), std::int64_t{ResourceKey}});
    }

    TDBZelkData Data;
    std::int32_t Root = -1;
    std::int32_t ResourceKey = -1;

private:
    std::int32_t Variable(std::int32_t member, const bench::TSyntheticVariable& v,
                          TFormulaType function, std::int32_t formula) {
        const std::int32_t key = Data.Variables().InsertInVariables(
            v.Name, "", v.Address, "", "", "BOOL", false, v.Storage, member, false, v.Number,
            v.ListType, function, formula, -1);
        if (key < 0) throw std::runtime_error("cannot store the variable " + v.Name);
        return key;
    }

    std::string FPath;
};

// One stored resource per size and kind of variables, kept for the run.
std::map<std::pair<int, bool>, std::unique_ptr<TStoredResource>>& StoredResources() {
    Folder();  // made before the resources, so that it goes after them
    static std::map<std::pair<int, bool>, std::unique_ptr<TStoredResource>> resources;
    return resources;
}

// The stored resource of the size and kind, stored when it is not yet.
TStoredResource& StoredResource(int members, bool addressedIO) {
    std::unique_ptr<TStoredResource>& resource = StoredResources()[{members, addressedIO}];
    if (!resource) {
        auto stored = std::make_unique<TStoredResource>();
        stored->Store(members, addressedIO);
        resource = std::move(stored);
    }
    return *resource;
}

void BM_StoreResource(benchmark::State& state, bool dialogPerMember) {
    const int members = static_cast<int>(state.range(0));
    std::unique_ptr<TStoredResource> stored;
    for (auto _ : state) {
        state.PauseTiming();
        stored = std::make_unique<TStoredResource>();
        state.ResumeTiming();
        stored->Store(members, false, dialogPerMember);
    }
    StoredResources()[{members, false}] = std::move(stored);
    state.SetComplexityN(members);
    state.counters["members/s"] = benchmark::Counter(
        static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate);
}

// The database compiler; with the echo target for the "Echo" line.
class TBenchDBCompiler : public TDBCompiler {
public:
    explicit TBenchDBCompiler(bool echo) : FEcho(echo) {}
    const TProgramEntryClass& GetProgramEntrySprachClass() const override {
        static const TProgramEntryClass echo = TProgramEntryClass::Of<fixtures::TEchoEntry>();
        return FEcho ? echo : TDBCompiler::GetProgramEntrySprachClass();
    }

private:
    bool FEcho;
};

// Builds once per iteration and counts the members built per second; a
// failed build ends the run with the text of its failure.
void RunBuilds(benchmark::State& state, int members, const std::function<bool()>& build,
               const std::function<std::string()>& failure) {
    bool built = true;
    for (auto _ : state) {
        if (!build()) {
            // The reporter keeps the text after the run.
            static std::string text;
            text = failure();
            state.SkipWithError(text.c_str());
            built = false;
            break;
        }
    }
    Globals().Reset();
    if (!built) return;
    state.SetComplexityN(members);
    state.counters["members/s"] = benchmark::Counter(
        static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BuildFromDatabase(benchmark::State& state, const TBuildLanguage& language) {
    const int members = static_cast<int>(state.range(0));
    TStoredResource& resource = StoredResource(members, language.AddressedIO);
    resource.SetLanguage(language.Language);
    TBenchDBCompiler compiler(language.Echo);
    compiler.SetDBZelkData(&resource.Data);
    std::string failure = "the build failed:";
    compiler.OnCompilerMessages = [&failure](TProjectMsgFlags kind, const std::string& text,
                                             void*) {
        if (kind == flError) failure += " " + text;
    };
    Globals().Reset();
    Globals().ProjectLanguage = language.Language;
    Globals().ProcessorType = language.Processor;
    RunBuilds(
        state, members,
        [&] { return compiler.TranslateTree(resource.ResourceKey, resource.Root, true, true, ""); },
        [&] { return failure; });
}

void BM_BuildFromMemory(benchmark::State& state, const TBuildLanguage& language) {
    const int members = static_cast<int>(state.range(0));
    fixtures::TMemoryCompiler compiler;
    bench::PrepareMemoryBuild(compiler, language, members);
    RunBuilds(
        state, members, [&] { return compiler.TranslateTree(1, 1, true, true, ""); },
        [] { return std::string("the build failed"); });
}

constexpr int kSizes[] = {250, 1000, 2000};

const bool registered = [] {
    for (const bool dialogPerMember : {false, true}) {
        auto* store = benchmark::RegisterBenchmark(
            dialogPerMember ? "BM_StoreResource/DialogPerMember" : "BM_StoreResource",
            BM_StoreResource, dialogPerMember);
        for (int members : kSizes) store->Arg(members);
        store->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }
    for (const TBuildLanguage& language : bench::kLanguages) {
        using TRun = void (*)(benchmark::State&, const TBuildLanguage&);
        const std::pair<const char*, TRun> runs[] = {
            {"BM_BuildFromDatabase/", BM_BuildFromDatabase},
            {"BM_BuildFromMemory/", BM_BuildFromMemory}};
        for (const auto& [name, run] : runs) {
            auto* registration = benchmark::RegisterBenchmark(
                (std::string(name) + language.Name).c_str(), run, language);
            for (int members : kSizes)
                if (members <= language.MaxMembers) registration->Arg(members);
            registration->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
        }
    }
    return true;
}();

}  // namespace
}  // namespace zelk
