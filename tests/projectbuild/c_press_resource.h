#pragma once
// A C resource in a real project database, for the tests that build it: the
// resource Res runs the program type Main through its instance P1; Main
// calls F1, an instance of the PRAP type Press (a ring of three operations,
// op 1 and op 3 leaving on p1, op 2 on p2), and wires p1, p2 to the inputs
// I0.0, I0.1 and Out1 .. Out3 to the outputs Q0.0 .. Q0.2. Its stored code
// is saved as the C target names the files.

#include "projectbuild/db_compiler.h"
#include "projectbuild/db_compiler_fixture.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "translator/targets/c_cpp/c_program_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zelk::test {

class CPressResourceTest : public DBCompilerTest {
protected:
    void MakePressResource() {
        Res = NewResource("Res", Lng_C);
        Press = RingType("Press", "[C]\r\nNumber=1\r\n", 3, 2);
        ASSERT_GT(Data.Variables().InsertInVariables("FirstRun", "", "", "TRUE", "", "BOOL", false,
                                                     ioLocalStatic, Press, false, -1, ltVar,
                                                     fcNotSpecified, -1, -1),
                  0);
        Main = Add("Main", etTypeProgram, Res, 0, 2);
        Add("P1", etInstanceProgram, Res, Main, 1);
        const std::int32_t f1 = Add("F1", etInstanceFB, Main, Press, 3);
        const struct {
            const char* Formal;
            const char* Actual;
            const char* Address;
            TStorageType Usage;
        } wires[] = {{"p1", "a1", "I0.0", ioAddrIn},    {"p2", "a2", "I0.1", ioAddrIn},
                     {"Out1", "q1", "Q0.0", ioAddrOut}, {"Out2", "q2", "Q0.1", ioAddrOut},
                     {"Out3", "q3", "Q0.2", ioAddrOut}};
        const auto pressVariables = Data.Variables().GetVarData(Press, ltNotSpecified);
        for (const auto& w : wires) {
            const std::int32_t actual = Data.Variables().InsertInVariables(
                w.Actual, "", w.Address, "", "", "BOOL", false, w.Usage, Main, false, -1, ltVar,
                fcNotSpecified, -1, -1);
            std::int32_t formal = -1;
            for (const TVariableRow& variable : pressVariables)
                if (variable.Name == w.Formal)
                    formal = variable.VariablesKey;
            ASSERT_GT(Data.Instances().InsertInInstances(f1, actual, Press, formal, -1), 0)
                << w.Formal;
        }
    }

    // Each member's stored files as the save step writes them; the source
    // files.
    std::vector<std::string> SaveStoredCode(TDBCompiler& compiler) {
        const TProgramEntry_C names(etNotSpecified, nullptr, nullptr, "", nullptr);
        std::vector<std::string> sources;
        for (const auto& [key, name] :
             {std::pair{Press, "Press"}, std::pair{Main, "Main"}, std::pair{Res, "Res"}}) {
            TStringList implementation, declaration;
            compiler.GetCodeLists(key, implementation, declaration, nullptr);
            EXPECT_EQ(declaration.Count(), 1) << name;
            EXPECT_EQ(implementation.Count(), 1) << name;
            if (declaration.Count() != 1 || implementation.Count() != 1)
                return {};
            const std::string path = Folder.File(name);
            TStringList header, source;
            header.SetText(declaration[0]);
            source.SetText(implementation[0]);
            header.SaveToFile(names.FormatDeclarationFileName(path));
            sources.push_back(names.FormatImplementationFileName(path));
            source.SaveToFile(sources.back());
        }
        return sources;
    }

    std::int32_t Res = -1;
    std::int32_t Press = -1;
    std::int32_t Main = -1;
};

}  // namespace zelk::test
