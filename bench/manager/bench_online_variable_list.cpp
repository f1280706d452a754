// The online variable list of a resource of 250 and 1,000 instances.
//
// BM_OnlineVariableList/Tables answers from tables in memory: FB instances
// of 20 types in programs, each binding all of its formal parameters (10 or
// 20) to variables of its program. BM_OnlineVariableList/Database answers
// through TProjectOnlineQueries from the project database of
// resource_project.h (ten formals bound per FB instance).
//
// Both count the questions put to the query interface: one for the members,
// one for the bindings and one for the formals of each instance and call,
// the variables of each program type and the resource, the access list once
// per program instance, and the member rows asked for by key. The count per
// instance must not grow with the bindings, and the time per instance must
// stay the same at both sizes.

#include "manager/online_variable_list.h"
#include "shared/interaction/user_interaction.h"

#include "resource_project.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Counts the questions and hands them on.
class TCountingQueries : public IOnlineListQueries {
public:
    explicit TCountingQueries(IOnlineListQueries& inner) : FInner(inner) {}

    std::vector<TOnlineMember> Members(std::int32_t resourceKey) override {
        ++Questions;
        return FInner.Members(resourceKey);
    }
    std::optional<TOnlineMember> Member(std::int32_t memberKey) override {
        ++Questions;
        return FInner.Member(memberKey);
    }
    std::string MemberName(std::int32_t memberKey) override {
        ++Questions;
        return FInner.MemberName(memberKey);
    }
    std::vector<TOnlineListVariable> Variables(std::int32_t memberKey) override {
        ++Questions;
        return FInner.Variables(memberKey);
    }
    std::vector<TOnlineAccessVariable> AccessVariables() override {
        ++Questions;
        return FInner.AccessVariables();
    }
    std::vector<TOnlineBinding> Bindings(std::int32_t memberKey) override {
        ++Questions;
        const std::vector<TOnlineBinding> bindings = FInner.Bindings(memberKey);
        BindingRows += static_cast<std::int64_t>(bindings.size());
        return bindings;
    }
    std::vector<std::string> FormalParameters(std::int32_t typeKey) override {
        ++Questions;
        return FInner.FormalParameters(typeKey);
    }

    std::int64_t Questions = 0;
    std::int64_t BindingRows = 0;

private:
    IOnlineListQueries& FInner;
};

// A resource in tables: programs of 100 instances each, FB instances of 20
// types whose formals are all bound to variables of their program.
class TTableQueries : public IOnlineListQueries {
public:
    static constexpr std::int32_t Resource = 1;

    TTableQueries(int instances, int formals) {
        const std::string in = strStorageType[ioIn];
        const std::string stat = strStorageType[ioLocalStatic];
        std::int32_t key = Resource;
        AddRow({key++, etResource, "R", -1, -1});
        FVariables[Resource] = {{"Run", stat, "BOOL"}, {"Speed", stat, "REAL"}};
        std::vector<std::int32_t> types;
        for (int t = 0; t < 20; ++t) {
            types.push_back(key);
            AddRow({key++, etTypePrapFB, "Block" + std::to_string(t), -1, Resource});
            for (int f = 0; f < formals; ++f)
                FParameters[types.back()].push_back("P" + std::to_string(f));
        }
        const int programs = std::max(1, instances / 100);
        std::vector<std::int32_t> programTypes;
        for (int p = 0; p < programs; ++p) {
            const std::string name = "Prog" + std::to_string(p);
            programTypes.push_back(key);
            AddRow({key++, etTypeProgram, name, -1, Resource});
            AddRow({key++, etInstanceProgram, "ProgInst" + std::to_string(p),
                    programTypes.back(), Resource});
            FAccess.push_back({"R", "ProgInst" + std::to_string(p), name});
        }
        for (int i = 0; i < instances - programs; ++i) {
            const std::int32_t type = types[static_cast<std::size_t>(i % 20)];
            const std::int32_t program = programTypes[static_cast<std::size_t>(i % programs)];
            const std::int32_t instance = key++;
            AddRow({instance, etInstanceFB, "Inst" + std::to_string(i), type, program});
            const std::string& programName = FRows[program].Name;
            for (int f = 0; f < formals; ++f) {
                const std::string actual = "V" + std::to_string(i) + "_" + std::to_string(f);
                FVariables[program].push_back({actual, stat, "BOOL"});
                FBindings[instance].push_back(
                    {"P" + std::to_string(f), in, "BOOL", 0, programName, actual, type});
            }
        }
    }

    std::vector<TOnlineMember> Members(std::int32_t) override { return FOrder; }
    std::optional<TOnlineMember> Member(std::int32_t memberKey) override {
        const auto row = FRows.find(memberKey);
        if (row == FRows.end())
            return std::nullopt;
        return row->second;
    }
    std::string MemberName(std::int32_t memberKey) override {
        const auto row = FRows.find(memberKey);
        return row == FRows.end() ? std::string() : row->second.Name;
    }
    std::vector<TOnlineListVariable> Variables(std::int32_t memberKey) override {
        return FVariables[memberKey];
    }
    std::vector<TOnlineAccessVariable> AccessVariables() override { return FAccess; }
    std::vector<TOnlineBinding> Bindings(std::int32_t memberKey) override {
        return FBindings[memberKey];
    }
    std::vector<std::string> FormalParameters(std::int32_t typeKey) override {
        return FParameters[typeKey];
    }

private:
    void AddRow(const TOnlineMember& row) {
        FRows[row.Key] = row;
        FOrder.push_back(row);
    }

    std::vector<TOnlineMember> FOrder;
    std::map<std::int32_t, TOnlineMember> FRows;
    std::map<std::int32_t, std::vector<TOnlineListVariable>> FVariables;
    std::vector<TOnlineAccessVariable> FAccess;
    std::map<std::int32_t, std::vector<TOnlineBinding>> FBindings;
    std::map<std::int32_t, std::vector<std::string>> FParameters;
};

// Counts the boxes shown: the benchmark lists program instances that have
// their instance variable, so none must be.
class TBoxCount : public IUserInteraction {
public:
    TModalResult MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons,
                            std::int32_t) override {
        ++Boxes;
        return mrOk;
    }
    void BeginBusy() override {}
    void EndBusy() override {}

    int Boxes = 0;
};

// Makes the list once per iteration; the counters are those of one list.
template <class MakeQueries>
void RunLists(benchmark::State& state, int instances, std::int32_t resource,
              MakeQueries makeQueries) {
    std::int64_t questions = 0;
    std::int64_t bindings = 0;
    int lines = 0;
    TBoxCount boxes;
    IUserInteraction* const before = SetUserInteraction(&boxes);
    for (auto _ : state) {
        auto queries = makeQueries();
        TCountingQueries counting(*queries);
        const TStringList list = BuildOnlineVariableList(counting, resource);
        lines = list.Count();
        questions = counting.Questions;
        bindings = counting.BindingRows;
    }
    SetUserInteraction(before);
    if (boxes.Boxes > 0)
        state.SkipWithError("a program instance was listed without its instance variable");
    state.counters["bindings"] = static_cast<double>(bindings);
    state.counters["lines"] = lines;
    state.counters["questions"] = static_cast<double>(questions);
    state.counters["questions/instance"] = static_cast<double>(questions) / instances;
    state.SetItemsProcessed(state.iterations() * instances);
}

void BM_OnlineVariableListTables(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    const TTableQueries tables(instances, static_cast<int>(state.range(1)));
    RunLists(state, instances, TTableQueries::Resource,
             [&] { return std::make_unique<TTableQueries>(tables); });
}
BENCHMARK(BM_OnlineVariableListTables)
    ->Name("BM_OnlineVariableList/Tables")
    ->ArgNames({"instances", "formals"})
    ->Args({250, 10})
    ->Args({1000, 10})
    ->Args({1000, 20})
    ->Unit(benchmark::kMillisecond);

// A new TProjectOnlineQueries per list, so that every list reads the
// database afresh.
void BM_OnlineVariableListDatabase(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    bench::TResourceProject& project = bench::ResourceProject(instances, true);
    RunLists(state, instances, project.Resource,
             [&] { return std::make_unique<TProjectOnlineQueries>(project.Data); });
}
BENCHMARK(BM_OnlineVariableListDatabase)
    ->Name("BM_OnlineVariableList/Database")
    ->ArgName("instances")
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
