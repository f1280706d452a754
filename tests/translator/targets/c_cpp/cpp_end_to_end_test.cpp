// End to end in C++: the compiler builds the resource of the C end-to-end
// test in C++. Every member compiles with g++ against the runtime without a
// warning; a harness creates the resource's object and calls its Run() for
// the cycles of a script. What it prints must be the steps the model of the
// net prescribes, and what the C program of the same resource prints.

#include "shared/scripted_user_interaction.h"
#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <gtest/gtest.h>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

class CppEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }

    // Runs the program with the script of the step inputs.
    TRunResult RunSteps(const TTempFolder& folder, const std::string& program) {
        const std::string script = folder.File("script");
        RunScript(StepInputs(), kStepCycles, kStepPeriod).SaveToFile(script);
        return RunCommand("IOPLC_SCRIPT=" + Quoted(script) + " " + Quoted(program));
    }

    TScriptedUserInteraction UI;
};

TEST_F(CppEndToEnd, ResourceRunsTheNetsStepsAsTheCProgramDoes) {
    TCResourceBuild build(Lng_Cpp);
    ASSERT_TRUE(build.Translate()) << UI.LastText();
    ASSERT_EQ(build.Sources.size(), 3u);
    for (const std::string& source : build.Sources) {
        const TRunResult compiled = CompileCpp(source);
        EXPECT_EQ(compiled.Status, 0) << source << "\n" << compiled.Output;
        EXPECT_EQ(compiled.Output, "") << source;
    }
    const std::string& resource = build.Implementation(TCResourceBuild::kRes);
    EXPECT_NE(resource.find("ioplc.ReadIO();//reading process IO"), std::string::npos);
    EXPECT_EQ(resource.find("main("), std::string::npos);

    std::vector<std::string> sources = build.Sources;
    sources.push_back(CppHarness(build.Folder, kStepCycles));
    const std::string program = build.Folder.File("Res");
    const TRunResult link = LinkCpp(sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    const TRunResult run = RunSteps(build.Folder, program);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, ExpectedRun(StepInputs(), kStepCycles, kStepPeriod));

    // The same resource in C, on the same script.
    Globals().Reset();
    TCResourceBuild c(Lng_C);
    ASSERT_TRUE(c.Translate()) << UI.LastText();
    const std::string cProgram = c.Folder.File("Res");
    ASSERT_EQ(LinkC(c.Sources, cProgram).Status, 0);
    const TRunResult cRun = RunSteps(c.Folder, cProgram);
    ASSERT_EQ(cRun.Status, 0) << cRun.Output;
    EXPECT_EQ(run.Output, cRun.Output);
}

} // namespace
