#pragma once
// A project database holding one resource of n instances with 20 variables
// per instance (5,000 and 20,000 variables at 250 and 1,000): program types
// with their program instances, FB instances binding ten formal parameters
// each to variables of their program, structure instances with their
// fields, process variables with a formula each in the FB types, and global
// variables of the resource. Filled through the schema's procedures in one
// transaction, then opened through the project database component.

#include "projectdb/db_zelk_data.h"
#include "projectdb/firebird/fb_connection.h"

#include "../projectdb/bench_project.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk::bench {

constexpr int FBTypes = 20;
constexpr int Formals = 10;

struct TResourceProject {
    TBenchFolder Folder;
    std::string Path = Folder.File("project.fdb");
    TDBZelkData Data;
    std::int32_t Configuration = -1;
    std::int32_t Resource = -1;
    int Variables = 0;

    // With programInstanceVariables, each program instance has the variable
    // of the resource that holds it (named as the instance, typed by its
    // program).
    explicit TResourceProject(int instances, bool programInstanceVariables = false)
        : FProgramInstanceVariables(programInstanceVariables) {
        CreateProject(Path);
        {
            TFbDatabase db(OwnerParams());
            db.Attach(Path);
            TFbTransaction tr(db);
            Fill(tr, instances);
            tr.Commit();
        }
        OpenProject(Data, Path);
    }

    void Fill(TFbTransaction& tr, int instances) {
        TFbStatement member(tr, "EXECUTE PROCEDURE INSMEMBER(?, '', ?, ?, ?, ?, 0, ?)");
        TFbStatement variable(tr, "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, ?, '', '', '', ?, "
                                  "'N', ?, ?, 'N', ?, ?, ?, ?, 0)");
        TFbStatement bind(tr, "EXECUTE PROCEDURE INSINSTANCES(?, ?, ?, ?, -1)");
        TFbStatement formula(tr, "EXECUTE PROCEDURE INSFCOMPARTMENT('', ?, -1)");
        TFbStatement operand(tr, "EXECUTE PROCEDURE INSFVARIABLES('', ?, ?, ?)");
        const auto key = [](const TFbRow& row) { return std::stoll(row.at(0)); };
        Resource = static_cast<std::int32_t>(bench::NewResource(tr));
        Configuration = std::stoi(
            tr.Query("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?",
                     {std::int64_t{Resource}})
                .at(0)
                .at(0));
        const std::int64_t res = Resource;
        int position = 0;
        const auto addMember = [&](const std::string& name, TMemberType type,
                                   std::int64_t typeKey, std::int64_t parent) {
            return key(member.Execute({name, std::string(strMemberType[type]), res, typeKey,
                                       std::int64_t{position++}, parent}));
        };
        const auto addVariable = [&](std::int64_t owner, const std::string& name,
                                     const std::string& dataType, TStorageType usage,
                                     TListType listType = ltVar, std::int64_t index = -1,
                                     TFormulaType function = fcNotSpecified,
                                     std::int64_t formulaKey = -1) {
            ++Variables;
            return key(variable.Execute(
                {name, name, dataType, std::string(strStorageType[usage]), owner,
                 index, std::string(strListType[listType]), std::string(strFormulaType[function]),
                 formulaKey}));
        };
        const std::int64_t node = addMember("Res", etResource, 0, 0);
        const std::int64_t task = addMember("Cyclic", etTask, 0, node);
        // The FB types with their formal parameters.
        std::vector<std::int64_t> types;
        std::vector<std::vector<std::int64_t>> formals;
        for (int t = 0; t < FBTypes; ++t) {
            types.push_back(addMember("Block" + std::to_string(t), etTypePrapFB, 0, node));
            formals.emplace_back();
            for (int f = 0; f < Formals; ++f)
                formals.back().push_back(addVariable(types.back(), "P" + std::to_string(f),
                                                     "BOOL", f < Formals / 2 ? ioIn : ioOut));
        }
        const int programs = std::max(2, instances / 100);
        const int structures = instances / 50;
        std::vector<std::int64_t> programTypes;
        for (int p = 0; p < programs; ++p) {
            programTypes.push_back(addMember("Prog" + std::to_string(p), etTypeProgram, 0, node));
            const std::int64_t instance =
                addMember("ProgInst" + std::to_string(p), etInstanceProgram, programTypes.back(),
                          node);
            tr.Execute("UPDATE MEMBER SET TASK = ? WHERE SERIALNO = ?", {task, instance});
            if (FProgramInstanceVariables)
                addVariable(node, "ProgInst" + std::to_string(p), "Prog" + std::to_string(p),
                            ioExternal);
        }
        // The FB instances, each binding its parameters to variables of its
        // program.
        for (int i = 0; i < instances - programs - structures; ++i) {
            const int t = i % FBTypes;
            const std::int64_t program = programTypes[static_cast<std::size_t>(i % programs)];
            const std::int64_t instance =
                addMember("Inst" + std::to_string(i), etInstanceFB, types[t], program);
            for (int f = 0; f < Formals; ++f) {
                const std::int64_t actual = addVariable(
                    program, "V" + std::to_string(i) + "_" + std::to_string(f), "BOOL",
                    ioLocalStatic);
                bind.Execute({instance, actual, types[t], formals[t][f]});
            }
        }
        // The structure instances with their fields.
        const std::int64_t record = addMember("Rec", etTypeStructure, 0, node);
        for (int s = 0; s < structures; ++s) {
            const std::string name = "S" + std::to_string(s);
            addMember(name, etInstanceStructure, record, node);
            for (int f = 0; f < 10; ++f)
                addVariable(node, name + ".F" + std::to_string(f), "INT", ioExternal);
        }
        // Process variables with a comparison of two parameters each, and
        // global variables of the resource, up to 20 variables per instance.
        const int conditions = instances * 5;
        for (int c = 0; c < conditions; ++c) {
            const std::size_t t = static_cast<std::size_t>(c % FBTypes);
            const std::int64_t formulaKey = key(formula.Execute({std::string("P0 > P1")}));
            operand.Execute({formals[t][0], formulaKey, std::int64_t{1}});
            operand.Execute({formals[t][1], formulaKey, std::int64_t{2}});
            addVariable(types[t], "C" + std::to_string(c), "BOOL", ioLocalStatic, ltPVar, c + 1,
                        fcCompare, formulaKey);
        }
        for (int g = 0; Variables < instances * 20; ++g)
            addVariable(node, "G" + std::to_string(g), "INT", ioExternal);
    }

private:
    bool FProgramInstanceVariables = false;
};

// The project of the size, made on first use and kept for the run.
inline TResourceProject& ResourceProject(int instances, bool programInstanceVariables = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<TResourceProject>> projects;
    auto& project = projects[{instances, programInstanceVariables}];
    if (!project)
        project = std::make_unique<TResourceProject>(instances, programInstanceVariables);
    return *project;
}

}  // namespace zelk::bench
