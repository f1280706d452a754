// End to end: the compiler builds a resource in C from its members as the
// project database holds them: a PRAP net's script becomes a state machine,
// the C target writes it as a function-block type used twice by a program
// in the resource; gcc links it with the runtime, and the program runs
// cycles whose inputs come from a script. Its printed outputs must be the steps the net prescribes,
// worked out here by a model of the net written from its description, not from the generated code.

#include "shared/scripted_user_interaction.h"
#include "translator/targets/c_resource_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// One instance of Press as its net prescribes it: one step at most per
// cycle, the first cycle only takes the initial operation; Out1n shows
// operation n; Done follows a 30 ms on-delay of Out12.
struct TPressModel {
    bool FirstRun = true;
    int Op = 1;
    bool TimerRunning = false;
    int TimerStart = 0;
    bool Done = false;

    void Cycle(int now, bool p1, bool p2, bool p3, bool p8) {
        if (FirstRun) {
            FirstRun = false;
            Op = 1;
        } else if (Op == 1 && p1) {
            Op = 2;
        } else if (Op == 2 && p2) {
            Op = 3;
        } else if (Op == 3 && (p3 || (!p2 && p8))) {
            Op = 1;
        }
        if (Op != 3) {
            TimerRunning = false;
            Done = false;
        } else {
            if (!TimerRunning) TimerStart = now;
            TimerRunning = true;
            Done = now - TimerStart >= 30;
        }
    }
};

// The inputs of the script, from their cycle on (address -> value).
using TInputs = std::map<int, std::map<std::string, int>>;

std::string Expected(const TInputs& script, int cycles, int period) {
    std::map<std::string, int> image;
    TPressModel f1, f2;
    bool lamp = false;
    std::ostringstream out;
    for (int c = 0; c < cycles; ++c) {
        if (const auto at = script.find(c); at != script.end())
            for (const auto& [address, value] : at->second)
                image[address] = value;
        const int now = c * period;
        f1.Cycle(now, image["I0.0"], image["I0.1"], image["I0.2"], image["I0.3"]);
        f2.Cycle(now, lamp, image["I1.1"], image["I1.2"], image["I1.3"]);
        lamp = f1.Done;
        out << "cycle " << c << ": Q0.0=" << (f1.Op == 1) << " Q0.1=" << (f1.Op == 2)
            << " Q0.2=" << (f1.Op == 3) << " Q1.0=" << (f2.Op == 1) << " Q1.1=" << (f2.Op == 2)
            << " Q1.2=" << (f2.Op == 3) << " Q1.3=" << f2.Done << "\n";
    }
    return out.str();
}

TStringList Script(const TInputs& inputs, int cycles, int period) {
    TStringList lines{"cycles " + std::to_string(cycles), "period " + std::to_string(period),
                      "print Q0.0 Q0.1 Q0.2 Q1.0 Q1.1 Q1.2 Q1.3"};
    for (const auto& [cycle, values] : inputs) {
        std::string line = "at " + std::to_string(cycle);
        for (const auto& [address, value] : values)
            line += " " + address + "=" + std::to_string(value);
        lines.Add(line);
    }
    return lines;
}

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

    // F1 walks 1 -> 2 -> 3; its timer runs out three cycles later, which F2
    // sees one cycle after that through the resource's Lamp and follows;
    // F2 leaves 3 by "not p2 and p8", F1 by p3.
    const TInputs inputs = {
        {2, {{"I0.0", 1}}},
        {3, {{"I0.0", 0}}},
        {4, {{"I0.1", 1}, {"I1.1", 1}}},
        {12, {{"I0.2", 1}}},
        {13, {{"I0.2", 0}, {"I1.1", 0}}},
        {15, {{"I1.3", 1}}},
        {17, {{"I1.3", 0}, {"I0.0", 1}}},
    };
    const int cycles = 20, period = 10;
    Script(inputs, cycles, period).SaveToFile(build.Folder.File("script"));
    const TRunResult run =
        RunCommand("IOPLC_SCRIPT=" + Quoted(build.Folder.File("script")) + " " + Quoted(program));
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string expected = Expected(inputs, cycles, period);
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
    for (const char* bad : {"print Q0.9", "at 1 I0.0", "cycles many", "stop"}) {
        TStringList{bad}.SaveToFile(build.Folder.File("script"));
        const TRunResult run = RunCommand("IOPLC_SCRIPT=" + Quoted(build.Folder.File("script")) +
                                          " " + Quoted(program));
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_NE(run.Output.find("ioplc: "), std::string::npos) << bad;
    }
}

} // namespace
