// The access table frame over a project of 50,000 access variables (50
// members of 1,000 variables each, four data types in turn, one FB instance
// of the first member): opening it with every row (its logic alone, and the
// real frame offscreen with its grid), filtering by one member, by an FB
// instance (its type's variables), by one data type, and ordering the grid
// by name. Items are the rows the selection shows.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectui/access/access_table.h"
#include "projectui/qt/access_tbl_frame.h"
#include "shared/global_settings.h"

#include "../projectdb/bench_project.h"
#include "offscreen_application.h"

#include <QApplication>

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

constexpr int Members = 50;
constexpr int VariablesPerMember = 1000;
constexpr int Rows = Members * VariablesPerMember;
constexpr const char* DataTypes[] = {"BOOL", "INT", "REAL", "TIME"};

void StartApplication() { bench::StartOffscreenApplication<QApplication>("bench_access_table"); }

struct TProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;
    std::int64_t FirstMember = 0;
    std::int64_t Instance = 0;

    TProject() {
        CreateProject(Path);
        {
            TFbDatabase db(OwnerParams());
            db.Attach(Path);
            TFbTransaction tr(db);
            const std::int64_t resource = bench::NewResource(tr);
            // Name, kind, resource, type key, position.
            TFbStatement member(tr, "EXECUTE PROCEDURE INSMEMBER(?, '', ?, ?, ?, ?, 0, 0)");
            TFbStatement variable(
                tr, "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, 'comment', '', '', '', ?, 'N', "
                    "'Input', ?, 'N', -1, 'Variable', 'not specified', 0, 0)");
            for (int m = 0; m < Members; ++m) {
                const std::int64_t key = std::stoll(
                    member
                        .Execute({"M" + std::to_string(m), std::string("Prap FB (Type)"),
                                  resource, std::int64_t{0}, std::int64_t{m}})
                        .at(0));
                if (m == 0)
                    FirstMember = key;
                for (int v = 0; v < VariablesPerMember; ++v)
                    variable.Execute({"V" + std::to_string(m) + "_" + std::to_string(v),
                                      std::string(DataTypes[v % 4]), key});
            }
            Instance = std::stoll(member
                                      .Execute({std::string("Instance"), std::string("FB Instance"),
                                                resource, FirstMember, std::int64_t{Members}})
                                      .at(0));
            tr.Commit();
        }
        OpenProject(Data, Path);
        Globals().ProjectLanguage = Lng_Structured_Text;
    }
};

TProject& Project() {
    static std::unique_ptr<TProject> project;
    if (!project)
        project = std::make_unique<TProject>();
    return *project;
}

// The frame shown over the project: every row selected.
void ShowFrame(TAccessTable& frame, TProject& project) {
    frame.SetDataModule(&project.Data);
    frame.FormShow(nullptr);
    frame.ShowVariables();
}

template <class TFrame>
void BM_OpenFrame(benchmark::State& state) {
    StartApplication();
    TProject& project = Project();
    for (auto _ : state) {
        TFrame frame;
        ShowFrame(frame, project);
        if (project.Data.Q_ACCESS().RecordCount() != Rows)
            state.SkipWithError("not every row is shown");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK_TEMPLATE(BM_OpenFrame, TAccessTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenFrame, TAccessTblFrame)->Unit(benchmark::kMillisecond);

enum TFilterCase { fcMember, fcInstance, fcDataType };

// Filtering the open frame: the filter switched on with the chosen value.
void BM_Filter(benchmark::State& state) {
    StartApplication();
    TProject& project = Project();
    TAccessTblFrame frame;
    ShowFrame(frame, project);
    const auto filter = static_cast<TFilterCase>(state.range(0));
    const bool byType = filter == fcDataType;
    frame.frmchkFilterOptionsClickCheck(byType ? 1 : 0, true);
    if (byType)
        frame.frmfvDataTypeChange(frame.FilterDataTypes.IndexOf("INT"));
    else
        frame.frmfvmemberChange(frame.FilterMembers.IndexOfKey(
            static_cast<std::int32_t>(filter == fcMember ? project.FirstMember : project.Instance)));
    const int expected = byType ? Rows / 4 : VariablesPerMember;
    for (auto _ : state) {
        frame.frmActToggleFilterExecute(nullptr);  // on: the filtered rows
        if (project.Data.Q_ACCESS().RecordCount() != expected)
            state.SkipWithError("the filter shows other rows");
        state.PauseTiming();
        frame.SetFilterSwitch(false);
        state.ResumeTiming();
    }
    frame.SetUnchecked();
    state.SetItemsProcessed(state.iterations() * expected);
}
BENCHMARK(BM_Filter)
    ->ArgName("member0_instance1_type2")
    ->Arg(fcMember)
    ->Arg(fcInstance)
    ->Arg(fcDataType)
    ->Unit(benchmark::kMillisecond);

// Ordering every row by name in the grid, and back.
void BM_OrderByName(benchmark::State& state) {
    StartApplication();
    TProject& project = Project();
    TAccessTblFrame frame;
    ShowFrame(frame, project);
    for (auto _ : state) {
        frame.OrderByName();
        frame.OrderByName();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_OrderByName)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
