// Opening the member dialog of a type with 2,000 parameters: its parameter
// grid read from the project database (a PRAP FB type: the formal
// parameters with the check of their indices; a program type: its own
// variables grouped by usage). Items are the grid's rows.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectui/access/access_table.h"
#include "projectui/member/member_dialog.h"
#include "shared/global_settings.h"

#include "../projectdb/bench_project.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zelk {
namespace {

using bench::CreateProject;
using bench::OpenProject;
using bench::OwnerParams;
using bench::TBenchFolder;

// Usages is indexed by v % 4, so P0 is an Input, P1 an Output, P2 a Local Static, P3 an
// Input/Output and P4 an Input again; 2,000 parameters give 500 of each usage.
constexpr int Parameters = 2000;
constexpr const char* Usages[] = {"Input", "Output", "Local Static", "Input/Output"};

// Member order matters: Path is built from Folder, and Data, declared after both, is destroyed
// before the folder that holds its file.
struct TProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;
    std::int32_t Resource = 0;
    std::int32_t PrapType = 0;
    std::int32_t ProgramType = 0;

    TProject() {
        CreateProject(Path);
        {
            // The rows are written over a separate owner connection in a block of its own, so
            // statements, transaction and connection are gone before OpenProject opens the same
            // file.
            TFbDatabase db(OwnerParams());
            db.Attach(Path);
            TFbTransaction tr(db);
            Resource = static_cast<std::int32_t>(bench::NewResource(tr));
            tr.Execute("UPDATE RESOURCE SET LANGUAGE = ? WHERE SERIALNO = ?",
                       {std::string(strLanguage[Lng_Structured_Text]), std::int64_t{Resource}});
            TFbStatement member(tr, "EXECUTE PROCEDURE INSMEMBER(?, '', ?, ?, 0, ?, 0, 0)");
            TFbStatement variable(
                tr, "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, 'comment', '', '', '', 'BOOL', "
                    "'N', ?, ?, 'N', -1, 'Variable', 'not specified', 0, 0)");
            // The procedure returns the new member's key as text in its first column; at(0) throws
            // if no column comes back, which ends the setup early.
            const auto add = [&](const char* name, TMemberType kind, int position) {
                return static_cast<std::int32_t>(std::stoll(
                    member.Execute({std::string(name), std::string(strMemberType[kind]),
                                    std::int64_t{Resource}, std::int64_t{position}})
                        .at(0)));
            };
            add("Res", etResource, 0);
            PrapType = add("Mixer", etTypePrapFB, 1);
            ProgramType = add("Line", etTypeProgram, 2);
            // Both types get the same names P0 to P1999; the member key passed last keeps the two
            // sets apart.
            for (const std::int32_t type : {PrapType, ProgramType})
                for (int v = 0; v < Parameters; ++v)
                    variable.Execute({"P" + std::to_string(v), std::string(Usages[v % 4]),
                                      std::int64_t{type}});
            // The indices as the grid orders the rows: by usage, then by key.
            tr.Execute("UPDATE VARIABLES v SET MSRINDEX = (SELECT COUNT(*) FROM VARIABLES w "
                       "WHERE w.MEMBERKEY = v.MEMBERKEY AND (w.VARSTORAGETYPE < "
                       "v.VARSTORAGETYPE OR (w.VARSTORAGETYPE = v.VARSTORAGETYPE AND "
                       "w.SERIALNO <= v.SERIALNO)))");
            // Without the commit the rows would not be visible to the connection that OpenProject
            // makes next.
            tr.Commit();
        }
        OpenProject(Data, Path);
    }
};

TProject& Project() {
    // Built on the first call and shared by both runs, so the 4,000 inserts are paid once and stay
    // outside the timed loops.
    static std::unique_ptr<TProject> project;
    if (!project)
        project = std::make_unique<TProject>();
    return *project;
}

void BM_OpenGrid(benchmark::State& state) {
    TProject& project = Project();
    // Argument 0 opens the PRAP FB type and 1 the program type; both belong to the same resource
    // and own equally many variables, so the two times compare directly.
    const std::int32_t member = state.range(0) == 0 ? project.PrapType : project.ProgramType;
    TAccessTable frame;
    for (auto _ : state) {
        auto dialog = CreateMemberDialog(frame, &project.Data, member, project.Resource, -1, -1,
                                         false);
        // The grid must hold two rows beyond the parameters, 2,002 in all; any other count marks
        // the run as failed, so a partly filled grid is not reported as a fast one.
        if (dialog->cbParams1.RowCount() != Parameters + 2)
            state.SkipWithError("not every parameter is shown");
    }
    state.SetItemsProcessed(state.iterations() * Parameters);
}
BENCHMARK(BM_OpenGrid)->ArgName("prap0_program1")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
