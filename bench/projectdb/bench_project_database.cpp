// Creating a project database, and inserting variables through the stored
// procedures (with every trigger they fire) in one transaction. Inserting
// must stay linear in the number of variables.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectdb/schema/project_schema.h"

#include "bench_project.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zelk {
namespace {

namespace fs = std::filesystem;

using bench::CreateProject;
using bench::NewResource;
using bench::OwnerParams;
using bench::TBenchFolder;

// Both benchmarks work on a project file in a temporary bench folder and stop the clock around
// file handling. The first times CreateProject alone, deleting the file after each pass so that
// the next one starts without it. The second builds a fresh project with one resource and one
// member per pass, then times the inserts and their commit.
void BM_CreateProjectDatabase(benchmark::State& state) {
    TBenchFolder folder;
    const std::string path = folder.File("project.fdb");
    for (auto _ : state) {
        CreateProject(path);
        state.PauseTiming();
        fs::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateProjectDatabase)->Unit(benchmark::kMillisecond);

void BM_InsertVariablesInOneTransaction(benchmark::State& state) {
    const auto count = static_cast<std::int64_t>(state.range(0));
    TBenchFolder folder;
    const std::string path = folder.File("project.fdb");
    for (auto _ : state) {
        state.PauseTiming();
        // The previous pass leaves its file behind; on the first pass there is none, and remove
        // then just returns false.
        fs::remove(path);
        CreateProject(path);
        TFbDatabase db(OwnerParams());
        db.Attach(path);
        TFbTransaction tr(db);
        const std::int64_t resource = NewResource(tr);
        // The procedure's first result column is the new member's key as text; every variable
        // below is bound to it.
        const std::int64_t member = std::stoll(
            tr.Execute("EXECUTE PROCEDURE INSMEMBER('M', '', 'Program (Type)', ?, 0, 0, 0, 0)",
                       {resource})
                .at(0));
        // One statement serves all rows, its four placeholders taking name, address, member key
        // and i in that order.
        TFbStatement insert(tr, "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, 'comment', ?, '', '', "
                                "'BOOL', 'N', 'Input', ?, 'N', ?, 'Variable', 'not specified', "
                                "0, 0)");
        state.ResumeTiming();

        for (std::int64_t i = 0; i < count; ++i) {
            // Eight addresses share each number before the dot: i = 13 gives E1.5.
            std::string address = "E";
            address += std::to_string(i / 8);
            address += '.';
            address += std::to_string(i % 8);
            insert.Execute({"Var" + std::to_string(i), address, member, i});
        }
        // The commit is timed too, as part of the cost of storing the rows.
        tr.Commit();

        state.PauseTiming();
        db.Detach();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InsertVariablesInOneTransaction)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zelk
