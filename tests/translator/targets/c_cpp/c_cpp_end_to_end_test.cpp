// End to end, in C and in C++: the compiler builds a resource from its
// members as the project database holds them: a PRAP net's script becomes a
// state machine, written as a function-block type used twice by a program
// in the resource; gcc (g++ for C++, where every member compiles without a
// warning and the engineer's program creates the resource's object and
// calls its Run()) links it with the runtime, and the program runs cycles
// whose inputs come from a script. What it prints must be the steps the
// net prescribes, worked out here by a model of the net written from its
// description, not from the generated code; so both languages print the
// same.

#include "shared/interaction/scripted_user_interaction.h"
#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <gtest/gtest.h>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// How a language's build of the resource becomes a program.
struct TEndToEndCase {
    const char* Name;
    TLanguage Language;
    // Compiles each source on its own, which must pass without a word;
    // nullptr where the sources are only linked.
    TRunResult (*Compile)(const std::string& source);
    // Whether the engineer's program is added (the resource has no main).
    bool Harness;
    TRunResult (*Link)(const std::vector<std::string>& sources, const std::string& program);
};

const TEndToEndCase kCases[] = {
    {"C", Lng_C, nullptr, false, LinkC},
    {"Cpp", Lng_Cpp, CompileCpp, true, LinkCpp},
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }

    // Runs the program with the script.
    static TRunResult RunScriptFile(const std::string& script, const std::string& program) {
        return RunCommand("IOPLC_SCRIPT=" + Quoted(script) + " " + Quoted(program));
    }

    TScriptedUserInteraction UI;
};

class CCppEndToEnd : public EndToEndTest, public ::testing::WithParamInterface<TEndToEndCase> {};

TEST_P(CCppEndToEnd, ResourceRunsTheNetsStepsCycleByCycle) {
    const TEndToEndCase& c = GetParam();
    TCResourceBuild build(c.Language);
    ASSERT_TRUE(build.Translate()) << UI.LastText();
    if (c.Compile)
        for (const std::string& source : build.Sources) {
            const TRunResult compiled = c.Compile(source);
            EXPECT_EQ(compiled.Status, 0) << source << "\n" << compiled.Output;
            EXPECT_EQ(compiled.Output, "") << source;
        }
    std::vector<std::string> sources = build.Sources;
    if (c.Harness) sources.push_back(CppHarness(build.Folder, kStepCycles));
    const std::string program = build.Folder.File("Res");
    const TRunResult link = c.Link(sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;

    const std::string script = build.Folder.File("script");
    RunScript(StepInputs(), kStepCycles, kStepPeriod).SaveToFile(script);
    const TRunResult run = RunScriptFile(script, program);
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string expected = ExpectedRun(StepInputs(), kStepCycles, kStepPeriod);
    EXPECT_EQ(run.Output, expected);
    // The run went through every step of both instances.
    for (const char* seen : {"Q0.2=1 Q1.0=1", "Q1.1=1", "Q1.2=1 Q1.3=1"})
        EXPECT_NE(expected.find(seen), std::string::npos) << seen;
}

INSTANTIATE_TEST_SUITE_P(Languages, CCppEndToEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The C++ resource reads the process image in its Run() and leaves main to
// the engineer's program.
TEST_F(EndToEndTest, TheCppResourceLeavesMainToTheEngineer) {
    TCResourceBuild build(Lng_Cpp);
    ASSERT_TRUE(build.Translate()) << UI.LastText();
    ASSERT_EQ(build.Sources.size(), 3u);
    const std::string& resource = build.Implementation(TCResourceBuild::kRes);
    EXPECT_NE(resource.find("ioplc.ReadIO();//reading process IO"), std::string::npos);
    EXPECT_EQ(resource.find("main("), std::string::npos);
}

TEST_F(EndToEndTest, AScriptThatCannotBeReadEndsTheProgram) {
    TCResourceBuild build;
    ASSERT_TRUE(build.Translate()) << UI.LastText();
    const std::string program = build.Folder.File("Res");
    ASSERT_EQ(LinkC(build.Sources, program).Status, 0);
    for (const char* bad : {"print Q0.9", "print QW3", "at 1 I0.0", "cycles many", "stop"}) {
        TStringList{bad}.SaveToFile(build.Folder.File("script"));
        const TRunResult run = RunScriptFile(build.Folder.File("script"), program);
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_NE(run.Output.find("ioplc: "), std::string::npos) << bad;
    }
}

}  // namespace
