// The variables table view over a project of 50,000 VARIABLES rows (50
// members of 1,000 variables each, operation and plain variables in turn):
// opening it with every row, and filtering by one member, by one member
// and list kind, and by a list kind alone. Items are the rows shown.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectui/tables/variables_table.h"
#include "shared/global_settings.h"

#include "../projectdb/bench_project.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace zelk {
namespace {

using bench::CreateProject;
using bench::OpenProject;
using bench::OwnerParams;
using bench::TBenchFolder;

// The row counts checked in the benchmarks derive from these constants, so a change here carries
// through to them; VariablesPerMember must stay even for the halves to be exact.
constexpr int Members = 50;
constexpr int VariablesPerMember = 1000;
constexpr int Rows = Members * VariablesPerMember;

struct TProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;

    TProject() {
        CreateProject(Path);
        {
            TFbDatabase db(OwnerParams());
            db.Attach(Path);
            TFbTransaction tr(db);
            const std::int64_t resource = bench::NewResource(tr);
            // Both statements are created once and executed repeatedly with new parameters: 50
            // times for the members, 50,000 times for the variables.
            TFbStatement member(tr, "EXECUTE PROCEDURE INSMEMBER(?, '', ?, ?, ?, ?, 0, 0)");
            TFbStatement variable(
                tr, "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, 'comment', '', '', '', 'BOOL', "
                    "'N', 'Output', ?, 'N', ?, ?, 'not specified', 0, 0)");
            for (int m = 0; m < Members; ++m) {
                const std::int64_t key = std::stoll(
                    member
                        .Execute({"M" + std::to_string(m), std::string("Prap FB (Type)"),
                                  resource, std::int64_t{0}, std::int64_t{m}})
                        .at(0));
                for (int v = 0; v < VariablesPerMember; ++v) {
                    // Even v makes an operation variable numbered v / 2 + 1, odd v a plain one
                    // with -1: v = 0 gives 1, v = 1 gives -1, v = 998 gives 500. Each member so
                    // owns 500 of each kind.
                    const bool operation = v % 2 == 0;
                    variable.Execute({"V" + std::to_string(m) + "_" + std::to_string(v), key,
                                      std::int64_t{operation ? v / 2 + 1 : -1},
                                      std::string(operation ? "Operation Variable" : "Variable")});
                }
            }
            // The commit has to come before the block ends, as the project is then opened over
            // another connection that sees committed rows alone.
            tr.Commit();
        }
        OpenProject(Data, Path);
        // This is process-wide state, set once when the project is first built; neither benchmark
        // sets it again.
        Globals().ProjectLanguage = Lng_Structured_Text;
    }
};

TProject& Project() {
    static std::unique_ptr<TProject> project;
    if (!project)
        project = std::make_unique<TProject>();
    return *project;
}

void BM_OpenView(benchmark::State& state) {
    TProject& project = Project();
    // The filter options live in the shared data module, not in the view, so they are cleared here
    // for the new view to start with all 50,000 rows.
    project.Data.Sets().VarFilterOptions = {};
    for (auto _ : state) {
        // The view is created and destroyed inside the loop, so both count towards the measured
        // time along with FormShow.
        TVariablesTable view;
        view.SetDataModule(&project.Data);
        view.FormShow();
        if (view.Rows()->RecordCount() != Rows)
            state.SkipWithError("not every row is shown");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_OpenView)->Unit(benchmark::kMillisecond);

// The values 0, 1 and 2 are the benchmark's arguments and are cast straight back in BM_Filter, so
// the order must match the legend at the registration.
enum TFilterCase { fcMemberOnly, fcMemberAndKind, fcKindOnly };

void BM_Filter(benchmark::State& state) {
    TProject& project = Project();
    const auto filter = static_cast<TFilterCase>(state.range(0));
    TVariablesTable view;
    view.SetDataModule(&project.Data);
    view.FormShow();
    // Member is checked for cases 0 and 1, kind for cases 1 and 2. The click handler is called by
    // hand once both flags are set, and before the values to filter by are picked.
    view.FilterChecks[fiMember] = filter != fcKindOnly;
    view.FilterChecks[fiKind] = filter != fcMemberOnly;
    view.frmchkFilterOptionsClickCheck();
    view.MemberValues.ItemIndex = view.MemberValues.IndexOf("M7");
    view.KindValues.ItemIndex = view.KindValues.IndexOf("Operation Variable");
    // Expected rows are 1,000 for member M7, 500 for its operation variables and 25,000 for the
    // operation variables of all members.
    const int expected = filter == fcMemberOnly      ? VariablesPerMember
                         : filter == fcMemberAndKind ? VariablesPerMember / 2
                                                     : Rows / 2;
    // The action runs twice a pass: the first call is timed and must show the expected rows, the
    // second runs with the clock stopped and takes the filter off again, so that each pass times
    // setting it.
    for (auto _ : state) {
        view.actSetFilterExecute();
        if (view.Rows()->RecordCount() != expected)
            state.SkipWithError("wrong rows shown");
        state.PauseTiming();
        view.actSetFilterExecute();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * expected);
    // Clears the options in the shared project, so that this run's filter does not reach the next
    // one.
    project.Data.Sets().VarFilterOptions = {};
}
BENCHMARK(BM_Filter)
    ->ArgName("filter")  // 0 member, 1 member and kind, 2 kind
    ->Arg(fcMemberOnly)
    ->Arg(fcMemberAndKind)
    ->Arg(fcKindOnly)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
