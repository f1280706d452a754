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

#include "projectdb/db_zelk_data.h"

#include "bench_project.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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

}  // namespace
}  // namespace zelk
