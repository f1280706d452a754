// The variable functions of a member with many counters, read as the
// database compiler reads the member: 100 or 500 counters, each created by a
// "Create Counter" formula and used by a "Count Up" and a "Counter Output
// QU" formula, in a project of 20,000 formulas. Every counter is checked
// against the functions that use it: the formulas on the counter are read by
// its key, so the check costs the same per counter whatever the number of
// the project's formulas.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectbuild/db_msr_list.h"
#include "shared/global_settings.h"

#include "../projectdb/bench_project.h"

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>

namespace zelk {
namespace {

using bench::CreateProject;
using bench::OpenProject;
using bench::OwnerParams;
using bench::TBenchFolder;

constexpr int ProjectFormulas = 20000;

std::int32_t Variable(TDBZelkData& data, std::int32_t member, const std::string& name,
                      TDataType dataType, TFormulaType function = fcNotSpecified,
                      std::int32_t formula = -1) {
    const std::int32_t key =
        data.Variables().InsertInVariables(name, "", "", "", "", dataType, false, ioLocalStatic,
                                           member, false, -1, ltVar, function, formula, -1);
    if (key < 0) throw std::runtime_error("a variable was not inserted");
    return key;
}

// The project, made once: a member of 100 and one of 500 counters and, in
// another member, the formulas that make up the rest of the project.
struct TProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;
    std::map<int, std::int32_t> MemberOfCounters;

    TProject() {
        CreateProject(Path);
        OpenProject(Data, Path);
        const std::int32_t other = Data.Members().InsertInMember("Other", "", etTypePrapFB, 0, 0, 0, 0,
                                                       "Res", ptEntry, 0, Lng_Structured_Text,
                                                       "", ptEntry, 0, "Conf");
        const std::int32_t resource = Data.Members().GetMembersByIndex(other)->ResourceKey;
        Data.SetLockMode(lmUser);
        const std::int32_t signal = Variable(Data, other, "Signal", dtBOOL);
        int formulas = 0;
        for (const int counters : {100, 500}) {
            const std::int32_t member = Data.Members().InsertInMember(
                "Counters" + std::to_string(counters), "", etTypePrapFB, resource, 0, 0, 0, 0);
            MemberOfCounters[counters] = member;
            for (int i = 0; i < counters; ++i) {
                const std::string n = std::to_string(i);
                const std::int32_t counter = Variable(Data, member, "C" + n, dtCTUD);
                const std::int32_t preset = Variable(Data, member, "P" + n, dtINT);
                Variable(
                    Data, member, "Set" + n, dtBOOL, fcInitCounter,
                    Data.Formulas().InsertFormula({counter, preset}, "C" + n + ";P" + n + ";"));
                Variable(Data, member, "Up" + n, dtBOOL, fcCounterFrontEntry,
                         Data.Formulas().InsertFormula({counter}, "C" + n));
                Variable(Data, member, "Full" + n, dtBOOL, fcCounterUpOff,
                         Data.Formulas().InsertFormula({counter}, "C" + n));
                formulas += 3;
            }
        }
        Data.SetLockMode(lmUnlocked);
        Data.Disconnect();

        // The rest of the project's formulas, written straight.
        TFbDatabase db(OwnerParams());
        db.Attach(Path);
        TFbTransaction tr(db);
        TFbStatement compartment(tr, "EXECUTE PROCEDURE INSFCOMPARTMENT('', 'Signal;', -1)");
        TFbStatement operand(tr, "EXECUTE PROCEDURE INSFVARIABLES('', ?, ?, 1)");
        for (; formulas < ProjectFormulas; ++formulas)
            operand.Execute({std::int64_t{signal}, std::stoll(compartment.Execute().at(0))});
        tr.Commit();
        OpenProject(Data, Path);
    }
};

TProject& Project() {
    static TProject project;
    return project;
}

void BM_ReadMemberWithCheckedCounters(benchmark::State& state) {
    const int counters = static_cast<int>(state.range(0));
    TProject& project = Project();
    const std::int32_t member = project.MemberOfCounters.at(counters);
    Globals().ProjectLanguage = Lng_Structured_Text;
    for (auto _ : state) {
        TDBMsrList list("Counters", member, -1, "", project.Data, "", etTypePrapFB, "Counters",
                        true, false, false);
        if (list.PostStatements->Count() != 2 * counters)
            throw std::runtime_error("statements missing");
        benchmark::DoNotOptimize(list.Count());
    }
    Globals().Reset();
    state.SetItemsProcessed(state.iterations() * counters);
}
BENCHMARK(BM_ReadMemberWithCheckedCounters)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
