#pragma once
// The synthetic resource (synthetic_resource.h) fed from memory: the
// memory compiler of the tests filled with the resource R, its program type
// P with the program instance PI, and the function-block types FB<i> with
// their instances FBI<i>, each type with its net, variables and formulas.

#include "shared/domain_enums.h"
#include "shared/global_settings.h"
#include "statemachine/instances.h"

#include "synthetic_resource.h"
#include "translator/memory_compiler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk::bench {

inline void AddFBVariables(TMsrList& list, const std::vector<TSyntheticVariable>& variables) {
    std::int32_t key = 0, local = 5000;
    for (const TSyntheticVariable& v : variables) {
        if (v.ListType == ltVar)
            list.AddMsr(v.Name, v.Address, "", "", "", v.Storage, dtBOOL, "BOOL", ++local,
                        etNotSpecified);
        else
            list.AddMsrPVarOpVar(v.Name, v.Address, "", "", "", v.Storage, v.ListType, v.Number,
                                 ++key);
    }
}

// The formulas as the memory compiler takes them: the owner first among
// their variables.
inline std::vector<fixtures::TMemoryFormula> MemoryFormulas() {
    std::vector<fixtures::TMemoryFormula> formulas;
    for (const TSyntheticFormula& f : FBFormulas()) {
        std::vector<std::string> variables{f.Owner};
        variables.insert(variables.end(), f.Operands.begin(), f.Operands.end());
        formulas.push_back({f.Owner + " := " + f.Expression + ";", variables});
    }
    return formulas;
}

inline void FillResource(fixtures::TMemoryCompiler& compiler, const TBuildLanguage& language,
                         int members) {
    using fixtures::TMemoryMember;
    enum : std::int32_t { kRes = 1, kProgInst = 2, kProg = 3, kFirst = 10 };
    TMemoryMember& resource = compiler.Add("R", kRes, etResource, 0, kRes, 0);
    resource.Language = strLanguage[language.Language];
    resource.LanguageDefinitions = kSections;
    compiler.Add("PI", kProgInst, etInstanceProgram, kRes, kProg, 1);
    TMemoryMember& program = compiler.Add("P", kProg, etTypeProgram, kRes, kProg, 2);
    program.LanguageDefinitions = Sections("FBNumber=1\r\n");
    // The program type calls every instance.
    program.Instances = [members] {
        auto instances = std::make_unique<TInstancesDict>();
        for (int i = 0; i < members; ++i) {
            const std::int32_t type = kFirst + 2 * i;
            instances->Add(std::make_unique<TInstanceEntry>(
                "FBI" + std::to_string(i), "FB" + std::to_string(i), "", FBSections(i), type,
                type + 1, 0, etInstanceFB, 1 + 2 * i, "", true, false, false));
        }
        return instances;
    };
    // One script, one list of variables and one list of formulas that every
    // type reads, as the project database hands each type its own from disk:
    // the resource fed in holds little beside what the build keeps.
    const auto script =
        std::make_shared<const std::string>(fixtures::RingScript(kOperations, kConditions));
    const auto variables =
        std::make_shared<const std::vector<TSyntheticVariable>>(FBVariables(language.AddressedIO));
    const auto formulas =
        std::make_shared<const std::vector<fixtures::TMemoryFormula>>(MemoryFormulas());
    for (int i = 0; i < members; ++i) {
        const std::int32_t type = kFirst + 2 * i;
        const std::int32_t instance = type + 1;
        compiler.Add("FBI" + std::to_string(i), instance, etInstanceFB, kProg, type, 3 + 2 * i);
        TMemoryMember& fb =
            compiler.Add("FB" + std::to_string(i), type, etTypePrapFB, 0, type, 4 + 2 * i);
        fb.LanguageDefinitions = FBSections(i);
        fb.SharedScript = script;
        fb.Variables = [variables](TMsrList& list) { AddFBVariables(list, *variables); };
        fb.SharedFormulas = formulas;
    }
}

// The compiler with the synthetic resource of the language; the settings
// of a build of that language.
inline void PrepareMemoryBuild(fixtures::TMemoryCompiler& compiler,
                               const TBuildLanguage& language, int members) {
    compiler.OnCompilerMessages = nullptr;
    if (!language.Echo) compiler.EchoLanguages.clear();
    FillResource(compiler, language, members);
    Globals().Reset();
    Globals().ProjectLanguage = language.Language;
    Globals().ProcessorType = language.Processor;
}

}  // namespace zelk::bench
