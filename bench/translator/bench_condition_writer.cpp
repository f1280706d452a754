// Writing the state machine of a PRAP function-block type whose transition
// conditions hold many terms: a ring of states, each leading to the next
// under a condition of random terms (one to four literals over 40 process
// variables). BM_WriteStateMachine keeps 200 states and varies the terms of
// all conditions together (2,000 is the reference size); BM_WriteStates
// keeps ten terms per condition and varies the states. The writing is
// measured: the state machine is built anew, untimed, before each run,
// since writing reduces the conditions in place.

#include "shared/controller/prap_graph.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "translator/instruction_list.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

using namespace zelk;

constexpr int kVariables = 40;

// Echoes the instructions in the style of STEP 7.
class TBenchTarget : public TAwl {
public:
    using TAwl::TAwl;
    std::string Bef(Befehl b) const override {
        switch (b) {
        case _KName_: return "S7";
        case _SprMarkEnd_: return ":";
        case _REM_: return "// ";
        case _ZEndg_: return ";";
        case _LOAD_:
        case _AND_: return "U    ";
        case _NLOAD_:
        case _NAND_: return "UN   ";
        case _OR_: return "O    ";
        case _NOR_: return "ON   ";
        case _ORBl_: return "U(";
        case _ANDBl_: return "O";
        case _ORBlEnd_: return ")";
        case _EQ_: return "=    ";
        case _SET_: return "S    ";
        case _RES_: return "R    ";
        case _JP_: return "SPA  ";
        case _JPE_: return "SPB  ";
        default: return std::string();
        }
    }
};

struct TRing {
    TRing(int states, int terms) : Msr("Ring", "", etTypePrapFB, "", false, false, false) {
        for (int n = 1; n <= kVariables; ++n)
            Msr.AddMsrPVarOpVar("p" + std::to_string(n), "", "", "", "", ioIn, ltPVar, n, n);
        std::mt19937 random(4711);
        std::uniform_int_distribution<int> variable(1, kVariables), length(1, 4), sign(0, 1);
        for (int op = 1; op <= states; ++op) {
            const int output = 1000 + op;
            Msr.AddMsrPVarOpVar("Out" + std::to_string(op), "", "", "", "", ioOut, ltOVar,
                                output, output);
            auto entry = std::make_unique<TPrapSrcOpEntry>(op);
            entry->OpVarList->Add(output);
            // This state's share of the terms, spread evenly over the ring.
            const int count = terms * op / states - terms * (op - 1) / states;
            TPathList paths;
            for (int t = 0; t < count; ++t) {
                auto path = std::make_unique<TPath>();
                for (int k = length(random); k > 0; --k)
                    path->Add(sign(random) ? variable(random) : -variable(random));
                paths.Add(std::move(path));
            }
            entry->Destinations->Add(std::make_unique<TDestOpEntry>(op % states + 1, &paths));
            Graph.Add(std::move(entry));
        }
    }

    TMsrList Msr;
    TPrapSrcOpDict Graph;
    TEquivalenceRelation Relation;
};

void Write(benchmark::State& state, int states, int terms) {
    Globals().Reset();
    Globals().ProjectLanguage = Lng_S7_300;
    std::size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRing ring(states, terms);
        TStringList out;
        auto writer = TReadSprache0::Create<TBenchTarget>(ring.Msr, out, ring.Graph,
                                                          ring.Relation, 1, nullptr, false);
        state.ResumeTiming();
        writer->WriteStateMachine();
        lines = static_cast<std::size_t>(out.Count());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["terms/s"] = benchmark::Counter(static_cast<double>(terms) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

void BM_WriteStateMachine(benchmark::State& state) {
    const int terms = static_cast<int>(state.range(0));
    Write(state, 200, terms);
    state.SetComplexityN(terms);
}
BENCHMARK(BM_WriteStateMachine)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_WriteStates(benchmark::State& state) {
    const int states = static_cast<int>(state.range(0));
    Write(state, states, states * 10);
    state.SetComplexityN(states * 10);
}
BENCHMARK(BM_WriteStates)
    ->RangeMultiplier(2)
    ->Range(50, 800)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
