// Checking a formula in the formula editor, as OK does: the operand rows of
// the formula are rewritten token by token and the member's variable list
// is read and parsed once. The formulas are made of assignments
// "vNN := vMM + 12345;" of 20 characters, two operands each, up to the
// editor's limit of 5,000 characters (500 operands), in a member of 50
// variables. The work per character (items per second) stays the same at
// every length.

#include "projectdb/db_zelk_data.h"
#include "projectui/formula/formula_check.h"
#include "shared/format.h"
#include "shared/global_settings.h"

#include "../projectdb/bench_project.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace zelk {
namespace {

using bench::CreateProject;
using bench::OpenProject;
using bench::TBenchFolder;

constexpr int Variables = 50;

// The project, made once for the whole run: a member with its variables.
struct TProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;
    std::int32_t Member = -1;
    TIdentifierList Identifiers;

    TProject() {
        CreateProject(Path);
        OpenProject(Data, Path);
        Member = Data.Members().InsertInMember("M", "", etTypePrapFB, 0, 0, 0, 0, "Res", ptEntry, 0,
                                     Lng_Structured_Text, "", ptEntry, 0, "Conf");
        for (int i = 0; i < Variables; ++i) {
            const std::string name = Format("v%02d", i);
            const std::int32_t key = Data.Variables().InsertInVariables(
                name, "comment", "", "", "", dtDINT, false, ioLocalStatic, Member, false, -1, ltVar,
                fcNotSpecified, -1, -1);
            if (key < 0) throw std::runtime_error("a variable was not inserted");
            Identifiers.Add(Format("%s==%s (Local Static / DINT)==2", name, name), key);
        }
    }

    // A calculation variable owning a formula of the length; its formula
    // key and text.
    std::int32_t Formula(std::size_t length, std::string& text) {
        text.clear();
        for (int i = 0; text.size() + 22 <= length; ++i)
            text += Format("v%02d := v%02d + 12345; ", i % Variables, (i * 7 + 3) % Variables);
        const std::int32_t formula = Data.Formulas().InsertFormula({}, text);
        Data.Variables().InsertInVariables(Format("Calc%zu", length), "comment", "", "", "", dtBOOL,
                                           false, ioLocalTemp, Member, false, -1, ltVar,
                                           fcArithmetic, formula, -1);
        return formula;
    }
};

TProject& Project() {
    static TProject project;
    return project;
}

void BM_CheckFormula(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    TProject& project = Project();
    Globals().ProjectLanguage = Lng_Structured_Text;
    std::string text;
    TFormulaCheck check(&project.Data);
    check.FMemberKey = project.Member;
    check.FFormulaKey = project.Formula(length, text);
    check.Identifiers = project.Identifiers;
    check.SetFormulaText(text);
    // The editor's transaction holds the rows until OK.
    project.Data.SetLockMode(lmUser);
    for (auto _ : state) {
        if (!check.CheckFormula()) throw std::runtime_error("the formula did not pass");
    }
    project.Data.SetLockMode(lmUnlocked);
    Globals().Reset();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(check.FormulaText().size()));
    state.counters["operands"] = static_cast<double>(text.size() / 10);
}
BENCHMARK(BM_CheckFormula)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
