// Inserting the variables of one member through the component, as the
// member dialog and the variable import do: each insert runs the list-index
// test, its own savepoint and the procedures with every trigger they fire
// (the rename trigger counts the new name in the member). Plain variables
// have no list index; operation variables each have their own, so that
// every insert looks for a clash first. Measured at 1,000 and 5,000
// variables, once with every insert committed (no dialog holds the
// transaction) and once pending in one transaction (a dialog holds it): the
// time per variable (items per second) shows any cost that grows with the
// member.
//
// Beside it, a project filled member by member as blocks share their names:
// 1,000 members with the same 50 variable names each ("Start", "Q", "p1" and
// so on), every insert committed. The first hundred members of a new project
// and the last hundred of one filled with the 900 before them are stored in
// turn (so that the machine's other load meets both alike). The counters give
// the time of the median member of each hundred, as wall time and as the
// process's processor time (the embedded engine works in its threads), last
// to first, and the database pages the engine fetched per member in each
// hundred (its work, unmoved by the machine's load): counting a name in its
// member must not grow with the other members.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"

#include "bench_project.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;

using bench::CreateProject;
using bench::OpenProject;
using bench::TBenchFolder;

// A new project at the path, the component logged in to it, and its first
// member with the resource "Res" in the configuration "Conf"; the member key.
std::int32_t NewProjectWithMember(TDBZelkData& data, const std::string& path,
                                  const std::string& name, TMemberType type) {
    fs::remove(path);
    CreateProject(path);
    OpenProject(data, path);
    return data.Members().InsertInMember(name, "", type, 0, 0, 0, 0, "Res", ptEntry, 0, spr_none_Language,
                               "", ptEntry, 0, "Conf");
}

// Arguments: the number of variables, and 1 to commit every insert.
void InsertVariables(benchmark::State& state, TListType listType) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const bool commitEach = state.range(1) != 0;
    state.SetLabel(commitEach ? "each committed" : "one transaction");
    TBenchFolder folder;
    const std::string path = folder.File("project.fdb");
    for (auto _ : state) {
        state.PauseTiming();
        TDBZelkData data;
        const std::int32_t member = NewProjectWithMember(data, path, "M", etTypeProgram);
        if (!commitEach)
            data.SetLockMode(lmUser);
        state.ResumeTiming();

        for (std::int32_t i = 0; i < count; ++i) {
            const std::string address =
                "E" + std::to_string(i / 8) + "." + std::to_string(i % 8);
            if (data.Variables().InsertInVariables("Var" + std::to_string(i), "comment", address,
                                                   "", "", dtBOOL, false, ioAddrIn, member, false,
                                                   listType == ltVar ? -1 : i + 1, listType,
                                                   fcNotSpecified, -1, -1) < 0)
                throw std::runtime_error("a variable was not inserted");
        }
        data.SetLockMode(lmUnlocked);  // commits what is pending

        state.PauseTiming();
        data.Disconnect();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_InsertVariablesIntoOneMember(benchmark::State& state) { InsertVariables(state, ltVar); }
BENCHMARK(BM_InsertVariablesIntoOneMember)
    ->ArgsProduct({{1000, 5000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_InsertOperationVariablesIntoOneMember(benchmark::State& state) {
    InsertVariables(state, ltOVar);
}
BENCHMARK(BM_InsertOperationVariablesIntoOneMember)
    ->ArgsProduct({{1000, 5000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The 50 variable names every member of the shared-names project holds.
std::vector<std::string> SharedNames() {
    std::vector<std::string> names{"Start", "Stop", "Q", "Ready", "Fault"};
    for (int i = 1; names.size() < 50; ++i)
        names.push_back("p" + std::to_string(i));
    return names;
}

// The processor time of the process so far (the embedded engine works in
// its threads).
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The median of the values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// A project of the shared-names benchmark: the component logged in to it,
// its resource, the members stored so far and a second attachment that
// reads the engine's work.
struct TSharedNamesProject {
    explicit TSharedNamesProject(const std::string& path)
        : First(NewProjectWithMember(Data, path, "Member0", etTypePrapFB)),
          Resource(Data.Members().GetResourceIndex("Res")) {
        Monitor.Attach(path);
    }
    ~TSharedNamesProject() {
        Monitor.Detach();
        Data.Disconnect();
    }

    // Stores the next member with its 50 variables (the first member exists).
    void StoreMember(const std::vector<std::string>& names) {
        const std::int32_t member =
            Members == 0 ? First
                         : Data.Members().InsertInMember("Member" + std::to_string(Members), "",
                                               etTypePrapFB, Resource, Members, 0, 0, 0);
        if (member < 0)
            throw std::runtime_error("a member was not inserted");
        for (const std::string& name : names)
            if (Data.Variables().InsertInVariables(name, "comment", "", "", "", dtBOOL, false, ioIn,
                                                   member, false, -1, ltVar, fcNotSpecified, -1,
                                                   -1) < 0)
                throw std::runtime_error("a variable was not inserted");
        ++Members;
    }

    // The pages the engine has fetched for the component so far (its work,
    // whether from its cache or from the file), from its monitoring tables.
    std::int64_t PagesFetched() {
        TFbTransaction transaction(Monitor);
        const TFbRow row = transaction.Execute(
            "SELECT SUM(i.MON$PAGE_FETCHES) FROM MON$ATTACHMENTS a "
            "JOIN MON$IO_STATS i ON i.MON$STAT_ID = a.MON$STAT_ID "
            "WHERE a.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND a.MON$SYSTEM_FLAG = 0");
        transaction.Commit();
        return std::stoll(row.at(0));
    }

    TDBZelkData Data;
    std::int32_t First;
    std::int32_t Resource;
    std::int32_t Members = 0;
    TFbDatabase Monitor{bench::OwnerParams()};
};

// The hundred members the benchmark times in one project: milliseconds of
// each, wall and processor, and the pages fetched for all of them.
struct THundred {
    std::vector<double> Wall, Cpu;
    std::int64_t Pages = 0;
};

// Argument: the number of members (at least a hundred).
void BM_StoreMembersWithSharedNames(benchmark::State& state) {
    constexpr int Hundred = 100;
    const auto members = static_cast<int>(state.range(0));
    const std::vector<std::string> names = SharedNames();
    TBenchFolder folder;
    THundred first, last;
    for (auto _ : state) {
        state.PauseTiming();
        // The project that gets its last hundred, filled up to them, and a
        // new one that gets its first hundred.
        TSharedNamesProject full(folder.File("full.fdb"));
        while (full.Members < members - Hundred)
            full.StoreMember(names);
        TSharedNamesProject fresh(folder.File("fresh.fdb"));
        first = last = THundred{};
        const std::int64_t freshPages = fresh.PagesFetched();
        const std::int64_t fullPages = full.PagesFetched();
        state.ResumeTiming();

        // Member by member in turn, so that both hundreds meet the same load
        // of the machine.
        for (int i = 0; i < Hundred; ++i)
            for (auto [project, times] : {std::pair{&fresh, &first}, std::pair{&full, &last}}) {
                const double wallStart = WallMs();
                const double cpuStart = ProcessCpuMs();
                project->StoreMember(names);
                times->Wall.push_back(WallMs() - wallStart);
                times->Cpu.push_back(ProcessCpuMs() - cpuStart);
            }

        state.PauseTiming();
        first.Pages = fresh.PagesFetched() - freshPages;
        last.Pages = full.PagesFetched() - fullPages;
        state.ResumeTiming();
    }
    // The median member of each hundred (of the last run): a member slowed
    // by the machine's other work does not count.
    const double wallFirst = Median(first.Wall);
    const double wallLast = Median(last.Wall);
    const double cpuFirst = Median(first.Cpu);
    const double cpuLast = Median(last.Cpu);
    state.counters["wall_ms_first_100"] = wallFirst;
    state.counters["wall_ms_last_100"] = wallLast;
    state.counters["wall_last_to_first"] = wallLast / wallFirst;
    state.counters["cpu_ms_first_100"] = cpuFirst;
    state.counters["cpu_ms_last_100"] = cpuLast;
    state.counters["cpu_last_to_first"] = cpuLast / cpuFirst;
    state.counters["pages_per_member_first_100"] = static_cast<double>(first.Pages) / Hundred;
    state.counters["pages_per_member_last_100"] = static_cast<double>(last.Pages) / Hundred;
    state.SetItemsProcessed(state.iterations() * 2 * Hundred);
}
BENCHMARK(BM_StoreMembersWithSharedNames)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Storing a project of members of 50 variables each, as a block library
// fills one: every member with its variables in one call of the component
// (one prepared statement for all rows, one savepoint for the member),
// committed when its variables are stored. Counted per member (items per
// second). Argument: the number of members.
//
// Release, TMPDIR=/dev/shm, 2,000 members: each variable inserted on its own
// (a statement prepared, a savepoint and a commit per row) took 38.2 s
// (52.6 members/s); set-wise 21.7 s (92.9 members/s). The rest is the
// engine's: the procedure and the triggers each row fires. Of 400 members
// stored set-wise in 7.8 s, 1.9 s are left with the schema's insert trigger
// of VARIABLES switched off (it counts the new name among the member's
// variables, a walk over the member's uses for every row), and 5.9 s with
// no commit per member.
//
// The insert trigger's cost was counting the new name among the member's
// uses (a walk over the uses stored before it, for every row) and setting
// the member's time stamp a second time through a sort of the access row's
// uses. Now the names are checked once per member (none in the member yet,
// none twice among the rows) and the trigger skips the count for such a
// member; the second time stamp skips a member the statement has stamped
// already, without a sort. The program before and after, one after the
// other on the same machine (Release, TMPDIR=/dev/shm, 2,000 members, load
// 29-31 on 8 cores, so that the wall time is mostly waiting for a
// processor), wall / CPU time: before 159.2 s / 43.6 s (45.8 members/s);
// names checked once 56.1 s / 15.4 s; and the time stamp without a sort
// 47.4 s / 13.0 s (153.4 members/s): 3.35 times the set-wise store before,
// about 5.9 times the statement, savepoint and commit per row at the ratio
// of 1.76 measured above.
void BM_StoreMembersOf50Variables(benchmark::State& state) {
    const auto members = static_cast<int>(state.range(0));
    std::vector<TVariableStore::TMemberVariable> rows;
    for (const std::string& name : SharedNames()) {
        TVariableStore::TMemberVariable row;
        row.Name = name;
        row.Comment = "comment";
        row.DataType = "BOOL";
        row.Usage = ioIn;
        rows.push_back(row);
    }
    TBenchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        TDBZelkData data;
        const std::int32_t first =
            NewProjectWithMember(data, folder.File("members.fdb"), "Member0", etTypePrapFB);
        const std::int32_t resource = data.Members().GetResourceIndex("Res");
        state.ResumeTiming();
        for (int m = 0; m < members; ++m) {
            const std::int32_t member =
                m == 0 ? first
                       : data.Members().InsertInMember("Member" + std::to_string(m), "", etTypePrapFB,
                                             resource, m, 0, 0, 0);
            if (member < 0)
                throw std::runtime_error("a member was not inserted");
            if (data.Variables().InsertMemberVariables(member, rows).size() != rows.size())
                throw std::runtime_error("the variables were not inserted");
        }
        state.PauseTiming();
        data.Disconnect();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_StoreMembersOf50Variables)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
