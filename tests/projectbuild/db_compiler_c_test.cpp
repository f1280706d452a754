// A C resource built from a real project database: what the build stores,
// read back for saving and written out as the members' .h and .c files,
// compiles and links with gcc against the runtime, and the program steps
// through the net (the resource of c_press_resource.h).

#include "projectbuild/db_compiler.h"

#include "c_press_resource.h"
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

class DBCompilerCTest : public test::CPressResourceTest {};

TEST_F(DBCompilerCTest, TheStoredCodeOfACResourceCompilesAndRuns) {
    Globals().ProjectLanguage = Lng_C;
    MakePressResource();

    TDBCompiler compiler;
    compiler.SetDBZelkData(&Data);
    std::vector<std::string> errors;
    compiler.OnCompilerMessages = [&](TProjectMsgFlags kind, const std::string& text, void*) {
        if (kind == flError) errors.push_back(text);
    };
    ASSERT_TRUE(compiler.TranslateTree(ResourceKey, Res, true, true, "Press"))
        << testing::PrintToString(errors) << Ui.LastText();

    // Each member's files as the save step writes them.
    const std::vector<std::string> sources = SaveStoredCode(compiler);
    ASSERT_EQ(sources.size(), 3u);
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
