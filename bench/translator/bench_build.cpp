// A whole build of a synthetic resource, fed from memory, per target
// language: the resource, one program type with its program instance, and
// n function-block types, each a PRAP net of 100 operations in a ring with
// 20 formulas, each called through an instance by the program type. A run
// is TranslateTree over the resource without the online presentation: the
// dependence tree and build order, reading every member (its variables and
// its formulas parsed), the hand-over of each net, the completed net,
// automaton and state machine, the writing of every member and storing its
// lines. The cost must grow linearly with n.
//
// Languages: "Echo" is the tests' echo target (an instruction-list writer
// that echoes the framework's instructions and each formula) standing in
// for the target writers; it measures the driver and the framework without
// any target's own work. Each target language adds its line to kLanguages
// once its writer exists.
//
// Save to file of the same resource after one build (BM_Save): every
// member's stored texts read back, the files of the language and the
// online data file with one container per member written into a temporary
// folder. It must cost little beside the build.
//
// S7-200: a subroutine takes 16 parameters at most, so the conditions and
// operations of its nets are input and output addresses; and V memory holds
// the generated bits of 250 such members at most.

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "translator/compiler.h"

#include "translator/memory_compiler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zelk;
using namespace zelk::fixtures;

struct TBuildLanguage {
    const char* Name;
    TLanguage Language;
    // Built through the tests' echo entry instead of the language switch.
    bool Echo;
    // The processor of the resource.
    const char* Processor = "";
    // The conditions and operations on addresses instead of parameters.
    bool AddressedIO = false;
    // The largest resource of the language.
    int MaxMembers = 500;
};

const TBuildLanguage kLanguages[] = {
    {"Echo", Lng_S7_300, true},
    {"S7-300", Lng_S7_300, false},
    {"S7-200", Lng_S7_200, false, "CPU 226 XM", true, 250},
    {"C", Lng_C, false},
    {"C++", Lng_Cpp, false},
    {"Structured Text", Lng_Structured_Text, false},
    // One line per target writer, e.g. {"S7-300", Lng_S7_300, false},
};

constexpr int kOperations = 100;
constexpr int kConditions = 10;
constexpr int kFormulas = 20;
const char kSections[] =
    "[S7_2]\r\nNumber=1\r\nSubRoutNumber=1\r\n[S7]\r\nNumber=1\r\n[ST]\r\nNumber=1\r\nProcessor=PLC1\r\n[ST-Phoenix]\r\nNumber=1\r\n"
    "[ST-BuR]\r\nNumber=1\r\n[Cpp]\r\nNumber=1\r\n[C]\r\nNumber=1\r\n";

// The sections of every language; the S7 section also names the member's
// block (STEP 7 gives each block a number of its own).
std::string Sections(const std::string& s7Keys) {
    std::string text = kSections;
    const std::string s7 = "[S7]\r\nNumber=1\r\n";
    return text.replace(text.find(s7), s7.size(), s7 + s7Keys);
}

// The variables of one function-block type: the ring's, and v1 .. v20 that
// the formulas set.
void AddFBVariables(TMsrList& list, bool addressedIO) {
    if (addressedIO) {
        for (int n = 1; n <= kConditions; ++n)
            list.AddMsrPVarOpVar(Format("p%d", n), Format("E%d.%d", n / 8, n % 8), "", "", "",
                                 ioAddrIn, ltPVar, n, n);
        for (int n = 1; n <= kOperations; ++n)
            list.AddMsrPVarOpVar(Format("Out%d", n), Format("A%d.%d", n / 8, n % 8), "", "", "",
                                 ioAddrOut, ltOVar, 1000 + n, kConditions + n);
    } else {
        AddRingVariables(list, kOperations, kConditions);
    }
    for (int k = 1; k <= kFormulas; ++k)
        list.AddMsr(Format("v%d", k), "", "", "", "", ioLocalStatic, dtBOOL, "BOOL",
                    5000 + k, etNotSpecified);
}

// v<k> := p<a> AND p<b> OR NOT v<k-1>; the first one without v0.
std::vector<TMemoryFormula> FBFormulas() {
    std::vector<TMemoryFormula> formulas;
    for (int k = 1; k <= kFormulas; ++k) {
        const std::string v = "v" + std::to_string(k);
        const std::string a = "p" + std::to_string(k % kConditions + 1);
        const std::string b = "p" + std::to_string((k + 3) % kConditions + 1);
        if (k == 1) {
            formulas.push_back({v + " := " + a + " AND " + b + ";", {v, a, b}});
        } else {
            const std::string last = "v" + std::to_string(k - 1);
            formulas.push_back(
                {v + " := " + a + " AND " + b + " OR NOT " + last + ";", {v, a, b, last}});
        }
    }
    return formulas;
}

void FillResource(TMemoryCompiler& compiler, const TBuildLanguage& language, int members) {
    enum : std::int32_t { kRes = 1, kProgInst = 2, kProg = 3, kFirst = 10 };
    TMemoryMember& resource = compiler.Add("R", kRes, etResource, 0, kRes, 0);
    resource.Language = strLanguage[language.Language];
    resource.LanguageDefinitions = kSections;
    compiler.Add("PI", kProgInst, etInstanceProgram, kRes, kProg, 1);
    compiler.Add("P", kProg, etTypeProgram, kRes, kProg, 2).LanguageDefinitions =
        Sections("FBNumber=1\r\n");
    const std::string script = RingScript(kOperations, kConditions);
    const std::vector<TMemoryFormula> formulas = FBFormulas();
    for (int i = 0; i < members; ++i) {
        const std::int32_t type = kFirst + 2 * i;
        const std::int32_t instance = type + 1;
        compiler.Add("FBI" + std::to_string(i), instance, etInstanceFB, kProg, type, 3 + 2 * i);
        TMemoryMember& fb =
            compiler.Add("FB" + std::to_string(i), type, etTypePrapFB, 0, type, 4 + 2 * i);
        fb.LanguageDefinitions = Sections(Format("FBNumber=%d\r\n", 10 + i));
        fb.Script = script;
        fb.Variables = [&language](TMsrList& list) { AddFBVariables(list, language.AddressedIO); };
        fb.Formulas = formulas;
    }
}

// The compiler with the synthetic resource of the language.
void Prepare(TMemoryCompiler& compiler, const TBuildLanguage& language, int members) {
    compiler.OnCompilerMessages = nullptr;
    if (!language.Echo) compiler.EchoLanguages.clear();
    FillResource(compiler, language, members);
    Globals().Reset();
    Globals().ProjectLanguage = language.Language;
    Globals().ProcessorType = language.Processor;
}

void BM_Build(benchmark::State& state, const TBuildLanguage& language) {
    const int members = static_cast<int>(state.range(0));
    TMemoryCompiler compiler;
    Prepare(compiler, language, members);
    for (auto _ : state) {
        if (!compiler.TranslateTree(1, 1, true, true, "")) {
            state.SkipWithError("the build failed");
            break;
        }
    }
    state.SetComplexityN(members);
    state.counters["members/s"] =
        benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate);
    Globals().Reset();
}

void BM_Save(benchmark::State& state, const TBuildLanguage& language) {
    const int members = static_cast<int>(state.range(0));
    TMemoryCompiler compiler;
    Prepare(compiler, language, members);
    if (!compiler.TranslateTree(1, 1, true, true, "")) {
        state.SkipWithError("the build failed");
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "zelk_save_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    compiler.SetRepository(folder);
    const TStringList onlineVariables;
    for (auto _ : state) {
        try {
            compiler.SaveGenerated(1, 0, 1, false, true, onlineVariables, "R", false);
        } catch (const Exception& e) {
            state.SkipWithError(e.Message().c_str());
            break;
        }
    }
    std::filesystem::remove_all(folder);
    state.SetComplexityN(members);
    state.counters["members/s"] = benchmark::Counter(static_cast<double>(members),
                                                     benchmark::Counter::kIsIterationInvariantRate);
    Globals().Reset();
}

const bool registered = [] {
    for (const TBuildLanguage& language : kLanguages) {
        using TRun = void (*)(benchmark::State&, const TBuildLanguage&);
        const std::pair<const char*, TRun> runs[] = {{"BM_Build/", BM_Build},
                                                     {"BM_Save/", BM_Save}};
        for (const auto& [name, run] : runs) {
            // The echo entry writes no files.
            if (language.Echo && run == BM_Save) continue;
            auto* registration = benchmark::RegisterBenchmark(
                (std::string(name) + language.Name).c_str(), run, language);
            for (int members : {125, 250, 500})
                if (members <= language.MaxMembers) registration->Arg(members);
            registration->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
        }
    }
    return true;
}();

}  // namespace
