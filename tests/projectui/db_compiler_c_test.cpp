// A C resource built from a real project database: what the build stores,
// read back for saving and written out as the members' .h and .c files,
// compiles and links with gcc against the runtime, and the program steps
// through the net.
//
// The resource Res runs the program type Main through its instance P1;
// Main calls F1, an instance of the PRAP type Press (a ring of three
// operations, op 1 and op 3 leaving on p1, op 2 on p2), and wires p1, p2 to
// the inputs I0.0, I0.1 and Out1 .. Out3 to the outputs Q0.0 .. Q0.2.

#include "projectui/db_compiler.h"

#include "db_compiler_fixture.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_program_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using fixtures::LinkC;
using fixtures::Quoted;
using fixtures::RunCommand;
using fixtures::TRunResult;

class DBCompilerCTest : public test::DBCompilerTest {};

TEST_F(DBCompilerCTest, TheStoredCodeOfACResourceCompilesAndRuns) {
    Globals().ProjectLanguage = Lng_C;
    const std::int32_t res = NewResource("Res", Lng_C);
    const std::int32_t press = RingType("Press", "[C]\r\nNumber=1\r\n", 3, 2);
    ASSERT_GT(Data.InsertInVariables("FirstRun", "", "", "TRUE", "", "BOOL", false, ioLocalStatic,
                                     press, false, -1, ltVar, fcNotSpecified, -1, -1),
              0);
    const std::int32_t main = Add("Main", etTypeProgram, res, 0, 2);
    Add("P1", etInstanceProgram, res, main, 1);
    const std::int32_t f1 = Add("F1", etInstanceFB, main, press, 3);
    const struct {
        const char* Formal;
        const char* Actual;
        const char* Address;
        TStorageType Usage;
    } wires[] = {{"p1", "a1", "I0.0", ioAddrIn},    {"p2", "a2", "I0.1", ioAddrIn},
                 {"Out1", "q1", "Q0.0", ioAddrOut}, {"Out2", "q2", "Q0.1", ioAddrOut},
                 {"Out3", "q3", "Q0.2", ioAddrOut}};
    const auto pressVariables = Data.GetVarData(press, ltNotSpecified);
    for (const auto& w : wires) {
        const std::int32_t actual =
            Data.InsertInVariables(w.Actual, "", w.Address, "", "", "BOOL", false, w.Usage, main,
                                   false, -1, ltVar, fcNotSpecified, -1, -1);
        std::int32_t formal = -1;
        for (int row = 0; row < pressVariables->RecordCount(); ++row)
            if (pressVariables->FieldByName(row, "VARNAME") == w.Formal)
                formal = pressVariables->AsInteger(row, "VARIABLESID");
        ASSERT_GT(Data.InsertInInstances(f1, actual, press, formal, -1), 0) << w.Formal;
    }

    TDBCompiler compiler;
    compiler.SetDBZelkData(&Data);
    std::vector<std::string> errors;
    compiler.OnCompilerMessages = [&](TProjectMsgFlags kind, const std::string& text, void*) {
        if (kind == flError) errors.push_back(text);
    };
    ASSERT_TRUE(compiler.TranslateTree(ResourceKey, res, true, true, "Press"))
        << testing::PrintToString(errors) << Ui.LastText();

    // Each member's files as the save step writes them.
    const TProgramEntry_C names(etNotSpecified, nullptr, nullptr, "", nullptr);
    std::vector<std::string> sources;
    for (const auto& [key, name] : {std::pair{press, "Press"}, std::pair{main, "Main"},
                                    std::pair{res, "Res"}}) {
        TStringList implementation, declaration;
        compiler.GetCodeLists(key, implementation, declaration, nullptr);
        ASSERT_EQ(declaration.Count(), 1) << name;
        ASSERT_EQ(implementation.Count(), 1) << name;
        const std::string path = Folder.File(name);
        TStringList header, source;
        header.SetText(declaration[0]);
        source.SetText(implementation[0]);
        header.SaveToFile(names.FormatDeclarationFileName(path));
        sources.push_back(names.FormatImplementationFileName(path));
        source.SaveToFile(sources.back());
    }
    const std::string program = Folder.File("Res");
    const TRunResult link = LinkC(sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;

    // The first cycle takes op 1; p1 moves it to op 2, where it stays
    // without p2.
    TStringList{"cycles 4", "period 10", "print Q0.0 Q0.1 Q0.2", "at 2 I0.0=1"}.SaveToFile(
        Folder.File("script"));
    const TRunResult run =
        RunCommand("IOPLC_SCRIPT=" + Quoted(Folder.File("script")) + " " + Quoted(program));
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output,
              "cycle 0: Q0.0=1 Q0.1=0 Q0.2=0\n"
              "cycle 1: Q0.0=1 Q0.1=0 Q0.2=0\n"
              "cycle 2: Q0.0=0 Q0.1=1 Q0.2=0\n"
              "cycle 3: Q0.0=0 Q0.1=1 Q0.2=0\n");
}

}  // namespace
}  // namespace zelk
