// A member carried through a member library: the export of its variable
// table with the formula files, script and graph file, and the import of
// that library as a new member of a second project database, through the
// plain class of the import window (IMPORTTABLE filled, member, variables,
// formula objects with their operands bound, all committed at the end).
// Measured at 1,250 variables with 125 formulas and at 5,000 variables with
// 500 formulas: the time per variable (items per second) shows any cost
// that grows with the member.

#include "projectdb/db_zelk_data.h"
#include "projectdb/dialogs/member_import.h"

#include "shared/format.h"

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

// The member "Motor" with the variables, every tenth carrying a
// calculation over itself and its two neighbours; its key.
std::int32_t FillMember(TDBZelkData& data, std::int32_t count) {
    const std::int32_t member =
        data.Members().InsertInMember("Motor", "Drive", etTypePrapFB, 0, 0, 0, 0, "Res", ptEntry, 0,
                            spr_none_Language, "", ptEntry, 0, "Conf");
    data.SetLockMode(lmUser);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = "Var" + std::to_string(i);
        std::int32_t formula = -1;
        if (i % 10 == 0)
            formula = data.Formulas().InsertFormula(
                {}, Format("%s := Var%d + Var%d;", name, i + 1, i + 2));
        if (data.Variables().InsertInVariables(
                name, "comment", "", "", "", dtINT, false, ioLocalStatic, member, false, 0, ltVar,
                formula > 0 ? fcArithmetic : fcNotSpecified, formula, -1) < 0)
            throw std::runtime_error("a variable was not inserted");
    }
    TStringList script;
    TStringList graph;
    for (std::int32_t i = 0; i < count / 10; ++i) {
        script.Add(Format("[Step%d]", i));
        script.Add(Format("Operation=Var%d", i * 10));
        graph.Add(Format("[Node%d]", i));
        graph.Add(Format("Position=%d,%d", i * 40, i * 20));
    }
    graph.Insert(0, "[Main]");
    data.MemberTexts().SetStructurefile(member, script);
    data.MemberTexts().SetGraphicfile(member, graph);
    data.SetLockMode(lmUnlocked);
    return member;
}

// A project with the member, and its library in the folder.
class TLibrarySource {
public:
    TLibrarySource(const TBenchFolder& folder, std::int32_t count)
        : FLibrary(folder.File("lib") + "/") {
        const std::string path = folder.File("source.fdb");
        fs::remove(path);
        CreateProject(path);
        OpenProject(FData, path);
        FData.Library().CurrentMemberID = FillMember(FData, count);
        FData.Library().ExportMemberName = "Motor";
        FData.Library().ExportFolder = FLibrary;
        fs::create_directories(FLibrary);
    }

    bool Export() { return FData.Library().ExportMemberTables(); }
    const std::string& Library() const { return FLibrary; }

private:
    std::string FLibrary;
    TDBZelkData FData;
};

void BM_ExportMember(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    TBenchFolder folder;
    TLibrarySource source(folder, count);
    for (auto _ : state)
        if (!source.Export())
            throw std::runtime_error("the export failed");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ExportMember)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ImportMember(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    TBenchFolder folder;
    TLibrarySource source(folder, count);
    if (!source.Export())
        throw std::runtime_error("the export failed");
    const std::string path = folder.File("target.fdb");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        CreateProject(path);
        TDBZelkData data;
        OpenProject(data, path);
        const std::int32_t resource = data.Members().InsertInResource(
            "Target", ptEntry, 0, spr_none_Language, "", ptEntry, 0, "Plant");
        state.ResumeTiming();

        {
            TMemberImport import;
            import.SetDataModule(&data);
            import.Target = {resource, -1, 0, 1};
            import.FormShow();
            if (!import.BrowseAndRead(source.Library() + "Motor_VAR.txt"))
                throw std::runtime_error("the library was not read");
            import.btnOKClick();
            if (import.NewMemberID() < 0)
                throw std::runtime_error("the import failed");
        }

        state.PauseTiming();
        data.Disconnect();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ImportMember)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
