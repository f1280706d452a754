// End to end: the compiler builds a resource in C from its members as the
// project database holds them: a PRAP net's script becomes a state machine,
// the C target writes it as a function-block type used twice by a program
// in the resource; gcc links it with the runtime, and the program runs
// cycles whose inputs come from a script. Its printed outputs must be the steps the net prescribes,
// worked out here by a model of the net written from its description, not from the generated code.

#include "shared/scripted_user_interaction.h"
#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <gtest/gtest.h>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

class CEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
    TScriptedUserInteraction UI;
};

TEST_F(CEndToEnd, ResourceRunsTheNetsStepsCycleByCycle) {
    TCResourceBuild build;
    ASSERT_TRUE(build.Translate()) << UI.LastText();
    const std::string program = build.Folder.File("Res");
    const TRunResult link = LinkC(build.Sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;

    RunScript(StepInputs(), kStepCycles, kStepPeriod).SaveToFile(build.Folder.File("script"));
    const TRunResult run =
        RunCommand("IOPLC_SCRIPT=" + Quoted(build.Folder.File("script")) + " " + Quoted(program));
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string expected = ExpectedRun(StepInputs(), kStepCycles, kStepPeriod);
    EXPECT_EQ(run.Output, expected);
    // The run went through every step of both instances.
    for (const char* seen : {"Q0.2=1 Q1.0=1", "Q1.1=1", "Q1.2=1 Q1.3=1"})
        EXPECT_NE(expected.find(seen), std::string::npos) << seen;
}

TEST_F(CEndToEnd, AScriptThatCannotBeReadEndsTheProgram) {
    TCResourceBuild build;
    ASSERT_TRUE(build.Translate()) << UI.LastText();
    const std::string program = build.Folder.File("Res");
    ASSERT_EQ(LinkC(build.Sources, program).Status, 0);
    for (const char* bad : {"print Q0.9", "print QW3", "at 1 I0.0", "cycles many", "stop"}) {
        TStringList{bad}.SaveToFile(build.Folder.File("script"));
        const TRunResult run = RunCommand("IOPLC_SCRIPT=" + Quoted(build.Folder.File("script")) +
                                          " " + Quoted(program));
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_NE(run.Output.find("ioplc: "), std::string::npos) << bad;
    }
}

} // namespace
