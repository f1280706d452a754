// The build of the synthetic resource (synthetic_resource.h) stored in an
// embedded project database and built through the database compiler, per
// target language, beside the same build fed from memory (BM_Build of
// bench_build.cpp, run here too so that one run shows both). A run is
// TranslateTree over the resource without the online presentation, as
// there, plus what the database side adds: the members read from their
// rows, each member's variable list, formulas and instances read through
// queries, and every member's code and definitions stored back in its row.
//
// Each size of resource is stored once for the whole run (the formulas as
// comparisons owned by v1 .. v20); a language is set as the resource's
// before its runs.

#include "projectdb/db_zelk_data.h"
#include "projectui/db_compiler.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"

#include "../projectdb/bench_project.h"
#include "synthetic_resource.h"
#include "translator/memory_compiler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using bench::TBuildLanguage;

TStringList Lines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// The synthetic resource of one size in a project database of its own.
class TStoredResource {
public:
    TStoredResource(int members, bool addressedIO) {
        bench::CreateProject(FPath);
        bench::OpenProject(Data, FPath);
        Root = Data.InsertInMember("R", "", etResource, 0, 0, 0, 0, "R", ptEntry, 0, Lng_C, "",
                                   ptEntry, 0, "Conf");
        ResourceKey = Data.GetMembersByIndex(Root)->AsInteger(0, "RESOURCEKEY");
        Data.SetLockMode(lmUser);
        Data.SetLanguageFile(Root, Lines(bench::kSections));
        const std::int32_t program =
            Data.InsertInMember("P", "", etTypeProgram, ResourceKey, 2, 0, Root, 0);
        Data.SetLanguageFile(program, Lines(bench::Sections("FBNumber=1\r\n")));
        Data.InsertInMember("PI", "", etInstanceProgram, ResourceKey, 1, 0, Root, program);
        const TStringList script = Lines(fixtures::RingScript(bench::kOperations,
                                                               bench::kConditions));
        const std::vector<bench::TSyntheticVariable> variables =
            bench::FBVariables(addressedIO);
        const std::vector<bench::TSyntheticFormula> formulas = bench::FBFormulas();
        for (int i = 0; i < members; ++i) {
            const std::int32_t type = Data.InsertInMember(Format("FB%d", i), "",
                                                          etTypePrapFB, ResourceKey, 4 + 2 * i,
                                                          0, 0, 0);
            Data.InsertInMember(Format("FBI%d", i), "", etInstanceFB, ResourceKey,
                                3 + 2 * i, 0, program, type);
            if (type < 0 || !Data.SetLanguageFile(type, Lines(bench::FBSections(i))) ||
                !Data.SetStructurefile(type, script))
                throw std::runtime_error("cannot store a function-block type");
            std::map<std::string, std::int32_t> keys;
            for (const bench::TSyntheticVariable& v : variables) {
                if (v.ListType == ltVar) continue;  // set by the formulas below
                keys[v.Name] = Variable(type, v, fcNotSpecified, -1);
            }
            for (const bench::TSyntheticFormula& f : formulas) {
                std::vector<std::int32_t> operands;
                for (const std::string& name : f.Operands) operands.push_back(keys.at(name));
                const std::int32_t formula = Data.InsertFormula(operands, f.Expression + ";");
                keys[f.Owner] = Variable(type, {f.Owner, "", ioLocalStatic, ltVar, -1},
                                         fcCompare, formula);
            }
        }
        Data.SetLockMode(lmUnlocked);
    }

    void SetLanguage(TLanguage language) {
        Data.ExecuteWriter("UPDATE RESOURCE SET LANGUAGE = ? WHERE SERIALNO = ?",
                           {std::string(strLanguage[language]), std::int64_t{ResourceKey}});
    }

    TDBZelkData Data;
    std::int32_t Root = -1;
    std::int32_t ResourceKey = -1;

private:
    std::int32_t Variable(std::int32_t member, const bench::TSyntheticVariable& v,
                          TFormulaType function, std::int32_t formula) {
        const std::int32_t key =
            Data.InsertInVariables(v.Name, "", v.Address, "", "", "BOOL", false, v.Storage,
                                   member, false, v.Number, v.ListType, function, formula, -1);
        if (key < 0) throw std::runtime_error("cannot store the variable " + v.Name);
        return key;
    }

    bench::TBenchFolder FFolder;
    std::string FPath = FFolder.File("project.fdb");
};

// One stored resource per size and kind of variables, made when first used.
TStoredResource& StoredResource(int members, bool addressedIO) {
    static std::map<std::pair<int, bool>, std::unique_ptr<TStoredResource>> resources;
    std::unique_ptr<TStoredResource>& resource = resources[{members, addressedIO}];
    if (!resource) resource = std::make_unique<TStoredResource>(members, addressedIO);
    return *resource;
}

// The database compiler; with the echo target for the "Echo" line.
class TBenchDBCompiler : public TDBCompiler {
public:
    explicit TBenchDBCompiler(bool echo) : FEcho(echo) {}
    const TProgramEntryClass& GetProgramEntrySprachClass() const override {
        static const TProgramEntryClass echo = TProgramEntryClass::Of<fixtures::TEchoEntry>();
        return FEcho ? echo : TDBCompiler::GetProgramEntrySprachClass();
    }

private:
    bool FEcho;
};

void BM_BuildFromDatabase(benchmark::State& state, const TBuildLanguage& language) {
    const int members = static_cast<int>(state.range(0));
    TStoredResource& resource = StoredResource(members, language.AddressedIO);
    resource.SetLanguage(language.Language);
    TBenchDBCompiler compiler(language.Echo);
    compiler.SetDBZelkData(&resource.Data);
    // The reporter keeps the text of a failure after the run.
    static std::string failure;
    failure = "the build failed:";
    compiler.OnCompilerMessages = [](TProjectMsgFlags kind, const std::string& text, void*) {
        if (kind == flError) failure += " " + text;
    };
    Globals().Reset();
    Globals().ProjectLanguage = language.Language;
    Globals().ProcessorType = language.Processor;
    bool built = true;
    for (auto _ : state) {
        if (!compiler.TranslateTree(resource.ResourceKey, resource.Root, true, true, "")) {
            state.SkipWithError(failure.c_str());
            built = false;
            break;
        }
    }
    Globals().Reset();
    if (!built) return;
    state.SetComplexityN(members);
    state.counters["members/s"] = benchmark::Counter(
        static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate);
}

const bool registered = [] {
    for (const TBuildLanguage& language : bench::kLanguages) {
        auto* registration = benchmark::RegisterBenchmark(
            (std::string("BM_BuildFromDatabase/") + language.Name).c_str(),
            BM_BuildFromDatabase, language);
        for (int members : {125, 500})
            if (members <= language.MaxMembers) registration->Arg(members);
        registration->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }
    return true;
}();

}  // namespace
}  // namespace zelk
