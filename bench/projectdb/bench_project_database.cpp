// Creating a project database, and inserting variables through the stored
// procedures (with every trigger they fire) in one transaction. Inserting
// must stay linear in the number of variables.

#include "projectdb/db_zelk_data.h"
#include "projectdb/fb_connection.h"
#include "projectdb/project_schema.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zelk {
namespace {

namespace fs = std::filesystem;

// A temporary folder for the databases of one benchmark.
class TBenchFolder {
public:
    TBenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "zelk_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        FPath = pattern;
    }
    ~TBenchFolder() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    std::string File(const std::string& name) const { return (FPath / name).string(); }

private:
    fs::path FPath;
};

void CreateProject(const std::string& path) {
    TDBZelkData data;
    data.SetDatabaseRegistry(nullptr);  // the user's registrations stay untouched
    const std::string result = data.CreateNewProject("", path, "OWNER", "", "bench", Local, true);
    if (result != "Creating Database finished...")
        throw std::runtime_error(result);
}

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
        fs::remove(path);
        CreateProject(path);
        TFbConnectParams params;
        params.UserName = "OWNER";
        TFbDatabase db(params);
        db.Attach(path);
        TFbTransaction tr(db);
        const std::int64_t resource = std::stoll(
            tr.Execute("EXECUTE PROCEDURE INSRESOVERCONF('Res', 'Container', 0, 'None Language', "
                       "'', 'Container', 0, 'Conf')")
                .at(0));
        const std::int64_t member = std::stoll(
            tr.Execute("EXECUTE PROCEDURE INSMEMBER('M', '', 'Program (Type)', ?, 0, 0, 0, 0)",
                       {resource})
                .at(0));
        TFbStatement insert(tr, "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, 'comment', ?, '', '', "
                                "'BOOL', 'N', 'Input', ?, 'N', ?, 'Variable', 'not specified', "
                                "0, 0)");
        state.ResumeTiming();

        for (std::int64_t i = 0; i < count; ++i) {
            std::string address = "E";
            address += std::to_string(i / 8);
            address += '.';
            address += std::to_string(i % 8);
            insert.Execute({"Var" + std::to_string(i), address, member, i});
        }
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
