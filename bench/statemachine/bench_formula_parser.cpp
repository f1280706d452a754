// Parsing the formulas of a member: 2,000 assignments, each naming a number
// of variables of a large variable list, parsed through the list's statement
// entry with the keys the formula names. Names are found through the list's
// name index and keys are checked by position, so the time per formula grows
// with the formula's length and not with the list's.

#include "shared/format.h"
#include "shared/integer_list.h"
#include "statemachine/ari_node.h"
#include "statemachine/msr_list.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zelk;

constexpr std::int32_t FormulaCount = 2000;

struct TFormula {
    std::string Text;
    TIntegerList Keys;
};

std::unique_ptr<TMsrList> MakeList(std::int32_t variables) {
    auto list = std::make_unique<TMsrList>("Bench", "", etTypeProgram, "", false, false, false);
    for (std::int32_t i = 0; i < variables; ++i)
        list->AddMsr(Format("Var_%d", i), "", "", "", "", ioLocalStatic, dtDINT, "DINT",
                     list->GetNextLocalVarKey(), etNotSpecified);
    return list;
}

// "Var_a := Var_b + Var_c - ...;" with names spread over the list.
std::vector<TFormula> MakeFormulas(const TMsrList& list, std::int32_t names) {
    std::vector<TFormula> formulas(FormulaCount);
    std::uint32_t seed = 12345;
    for (auto& formula : formulas) {
        for (std::int32_t n = 0; n < names; ++n) {
            seed = seed * 1103515245u + 12345u;
            const auto index = static_cast<std::int32_t>((seed >> 8) % list.Count());
            const TMsr& msr = *list.GetMsr(index);
            const char* next = n == 0 ? " := " : n + 1 == names ? ";" : n % 2 ? " + " : " - ";
            formula.Text += msr.Name + next;
            formula.Keys.Add(msr.VarKey);
        }
    }
    return formulas;
}

void Parse(benchmark::State& state, std::int32_t variables, std::int32_t names) {
    auto list = MakeList(variables);
    const std::vector<TFormula> formulas = MakeFormulas(*list, names);
    for (auto _ : state) {
        TStatementList target;
        for (const auto& formula : formulas) {
            TIntegerList keys(formula.Keys);
            list->AddToStatementList(formula.Text, keys, target);
        }
        benchmark::DoNotOptimize(target.Count());
    }
    state.SetItemsProcessed(state.iterations() * FormulaCount);
}

// 2,000 formulas against 20,000 variables, by names per formula.
void BM_ParseFormulasByNames(benchmark::State& state) {
    Parse(state, 20000, static_cast<std::int32_t>(state.range(0)));
    state.SetComplexityN(state.range(0));
}

// 2,000 formulas of 20 names, by the length of the variable list.
void BM_ParseFormulasByListLength(benchmark::State& state) {
    Parse(state, static_cast<std::int32_t>(state.range(0)), 20);
}

BENCHMARK(BM_ParseFormulasByNames)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Arg(80)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseFormulasByListLength)->Arg(2000)->Arg(20000)->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
