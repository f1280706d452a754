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
// so on), every insert committed. The counters give the time of the median
// member of the first and of the last hundred stored, as wall time and as
// the process's processor time (the embedded engine works in its threads),
// last to first, and the database pages the engine fetched per member in
// each of the two hundreds (its work, unmoved by the machine's other load):
// counting a name in its member must not grow with the other members.

#include "projectdb/db_zelk_data.h"
#include "projectdb/fb_connection.h"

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

// Arguments: the number of variables, and 1 to commit every insert.
void InsertVariables(benchmark::State& state, TListType listType) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const bool commitEach = state.range(1) != 0;
    state.SetLabel(commitEach ? "each committed" : "one transaction");
    TBenchFolder folder;
    const std::string path = folder.File("project.fdb");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        CreateProject(path);
        TDBZelkData data;
        OpenProject(data, path);
        const std::int32_t member =
            data.InsertInMember("M", "", etTypeProgram, 0, 0, 0, 0, "Res", ptEntry, 0,
                                spr_none_Language, "", ptEntry, 0, "Conf");
        if (!commitEach)
            data.SetLockMode(lmUser);
        state.ResumeTiming();

        for (std::int32_t i = 0; i < count; ++i) {
            const std::string address =
                "E" + std::to_string(i / 8) + "." + std::to_string(i % 8);
            if (data.InsertInVariables("Var" + std::to_string(i), "comment", address, "", "",
                                       dtBOOL, false, ioAddrIn, member, false,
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

// The pages the engine has fetched for the other attachments of the
// database so far (its work, whether from its cache or from the file), read
// from its monitoring tables in a transaction of their own.
std::int64_t PagesFetchedByOthers(TFbDatabase& monitor) {
    TFbTransaction transaction(monitor);
    const TFbRow row = transaction.Execute(
        "SELECT SUM(i.MON$PAGE_FETCHES) FROM MON$ATTACHMENTS a "
        "JOIN MON$IO_STATS i ON i.MON$STAT_ID = a.MON$STAT_ID "
        "WHERE a.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND a.MON$SYSTEM_FLAG = 0");
    transaction.Commit();
    return std::stoll(row.at(0));
}

// Argument: the number of members (at least two hundred).
void BM_StoreMembersWithSharedNames(benchmark::State& state) {
    constexpr std::size_t Hundred = 100;
    const auto members = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> names = SharedNames();
    TBenchFolder folder;
    const std::string path = folder.File("project.fdb");
    // Milliseconds of each member stored, wall and processor, and the pages
    // fetched for the first and the last hundred.
    std::vector<double> wall(members), cpu(members);
    std::int64_t pagesFirst = 0, pagesLast = 0;
    std::int64_t pagesBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        CreateProject(path);
        TDBZelkData data;
        OpenProject(data, path);
        const std::int32_t first =
            data.InsertInMember("Member0", "", etTypePrapFB, 0, 0, 0, 0, "Res", ptEntry, 0,
                                spr_none_Language, "", ptEntry, 0, "Conf");
        const std::int32_t resource = data.GetResourceIndex("Res");
        TFbDatabase monitor(bench::OwnerParams());
        monitor.Attach(path);
        const auto pagesSince = [&](std::int64_t before) {
            state.PauseTiming();
            const std::int64_t pages = PagesFetchedByOthers(monitor) - before;
            state.ResumeTiming();
            return pages;
        };
        state.ResumeTiming();

        for (std::size_t m = 0; m < members; ++m) {
            if (m == Hundred)
                pagesFirst = pagesSince(pagesBefore);
            if (m == 0 || m == members - Hundred)
                pagesBefore = pagesSince(0);
            const double wallStart = WallMs();
            const double cpuStart = ProcessCpuMs();
            const std::int32_t member =
                m == 0 ? first
                       : data.InsertInMember("Member" + std::to_string(m), "", etTypePrapFB,
                                             resource, static_cast<std::int32_t>(m), 0, 0, 0);
            if (member < 0)
                throw std::runtime_error("a member was not inserted");
            for (const std::string& name : names)
                if (data.InsertInVariables(name, "comment", "", "", "", dtBOOL, false, ioIn,
                                           member, false, -1, ltVar, fcNotSpecified, -1,
                                           -1) < 0)
                    throw std::runtime_error("a variable was not inserted");
            wall[m] = WallMs() - wallStart;
            cpu[m] = ProcessCpuMs() - cpuStart;
        }

        pagesLast = pagesSince(pagesBefore);
        state.PauseTiming();
        monitor.Detach();
        data.Disconnect();
        state.ResumeTiming();
    }
    // The median member of the first and of the last hundred (of the last
    // run): a member slowed by the machine's other work does not count.
    const auto hundred = [](const std::vector<double>& times, std::size_t from) {
        const auto begin = times.begin() + static_cast<std::ptrdiff_t>(from);
        return Median(std::vector<double>(begin, begin + Hundred));
    };
    const double wallFirst = hundred(wall, 0);
    const double wallLast = hundred(wall, members - Hundred);
    const double cpuFirst = hundred(cpu, 0);
    const double cpuLast = hundred(cpu, members - Hundred);
    state.counters["wall_ms_first_100"] = wallFirst;
    state.counters["wall_ms_last_100"] = wallLast;
    state.counters["wall_last_to_first"] = wallLast / wallFirst;
    state.counters["cpu_ms_first_100"] = cpuFirst;
    state.counters["cpu_ms_last_100"] = cpuLast;
    state.counters["cpu_last_to_first"] = cpuLast / cpuFirst;
    state.counters["pages_per_member_first_100"] = static_cast<double>(pagesFirst) / Hundred;
    state.counters["pages_per_member_last_100"] = static_cast<double>(pagesLast) / Hundred;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(members));
}
BENCHMARK(BM_StoreMembersWithSharedNames)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
