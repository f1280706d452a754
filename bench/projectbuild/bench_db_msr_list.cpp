// Reading the variable list of one member from the project database, as the
// database compiler does for every member it translates: a member of 500 or
// 2,000 variables in a project with 200 structure types (half of them
// structures, half arrays). Every fourth variable is typed by a structure
// type and has its structure instance, so that it runs through the type
// look-ups; the others are plain, some with initial values to check. The
// look-ups are read once per list: the time per variable (items per
// second) stays the same at both sizes.

#include "projectdb/db_zelk_data.h"
#include "projectbuild/db_msr_list.h"
#include "shared/global_settings.h"

#include "../projectdb/bench_project.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk {
namespace {

using bench::CreateProject;
using bench::OpenProject;
using bench::TBenchFolder;

constexpr int StructureTypes = 200;

// The project, made once for the whole run: one member per size.
struct TProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;
    std::int32_t Resource = -1;
    std::vector<std::string> TypeNames;

    TProject() {
        CreateProject(Path);
        OpenProject(Data, Path);
        const std::int32_t root =
            Data.Members().InsertInMember("Types", "", etTypeProgram, 0, 0, 0, 0, "Res", ptEntry, 0,
                                Lng_Structured_Text, "", ptEntry, 0, "Conf");
        Resource = Data.Members().GetMembersByIndex(root)->ResourceKey;
        Data.SetLockMode(lmUser);
        for (int i = 0; i < StructureTypes; ++i) {
            const std::string name = "T" + std::to_string(i);
            const std::int32_t type = Data.Members().InsertInMember(name, "", etTypeStructure, Resource, 0,
                                                          0, 0, 0);
            Data.Variables().InsertInVariables("Field", "", "", "", "", dtINT, false, ioLocalStatic,
                                               type, false, -1, ltVar, fcNotSpecified, -1, -1);
            TStringList definitions;
            definitions.Add("[ST]");
            definitions.Add(i % 2 == 0 ? "STRUCTURE (TYPE)=STRUCTURE (TYPE)"
                                       : "ARRAY=ARRAY[1..8] OF INT");
            Data.MemberTexts().SetLanguageFile(type, definitions);
            TypeNames.push_back(name);
        }
        Data.SetLockMode(lmUnlocked);
    }

    // A member of the given number of variables; its key.
    std::int32_t Member(int variables) {
        const std::string name = "M" + std::to_string(variables);
        const std::int32_t member =
            Data.Members().InsertInMember(name, "", etTypePrapFB, Resource, 0, 0, 0, 0);
        Data.SetLockMode(lmUser);
        for (int i = 0; i < variables; ++i) {
            const std::string variable = name + "_V" + std::to_string(i);
            std::int32_t key = -1;
            if (i % 4 == 0) {
                const std::size_t type = static_cast<std::size_t>(i / 4) % TypeNames.size();
                Data.Members().InsertInMember(variable, "", etInstanceStructure, Resource, 0, 0, member,
                                    0);
                key = Data.Variables().InsertInVariables(variable, "", "", "", "", TypeNames[type],
                                                         false, ioLocalStatic, member, false, -1,
                                                         ltVar, fcNotSpecified, -1, -1);
            } else {
                const bool number = i % 4 == 1;
                key = Data.Variables().InsertInVariables(
                    variable, "comment", "", number ? "12" : "", "", number ? dtINT : dtBOOL, false,
                    ioIn, member, false, -1, ltVar, fcNotSpecified, -1, -1);
            }
            if (key < 0) throw std::runtime_error("a variable was not inserted");
        }
        Data.SetLockMode(lmUnlocked);
        return member;
    }
};

TProject& Project() {
    static TProject project;
    return project;
}

void BM_ReadMemberVariableList(benchmark::State& state) {
    const int variables = static_cast<int>(state.range(0));
    TProject& project = Project();
    const std::int32_t member = project.Member(variables);
    Globals().ProjectLanguage = Lng_Structured_Text;
    for (auto _ : state) {
        TDBMsrList list("M", member, -1, "", project.Data, "", etTypePrapFB, "M", true, false,
                        false);
        if (list.Count() < variables) throw std::runtime_error("variables missing");
        benchmark::DoNotOptimize(list.Count());
    }
    Globals().Reset();
    state.SetItemsProcessed(state.iterations() * variables);
}
BENCHMARK(BM_ReadMemberVariableList)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
