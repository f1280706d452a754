// A resource built in S7-200 through the compiler and its language switch:
// every member is translated and stored, and every source takes the rules
// of S7-200.

#include "translator/compiler.h"

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/scripted_user_interaction.h"
#include "shared/string_list.h"

#include "translator/memory_compiler.h"
#include "translator/targets/s7_200_source_check.h"

#include <gtest/gtest.h>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// Builds a small project in memory, translates it from the resource down and checks the text
// stored for the block type, the program type and the resource. Instances point to their types by
// key, so the tree runs from resource through program and block instance to the block.
enum : std::int32_t { kRes = 1, kProgInst = 2, kProg = 3, kFBInst = 4, kFB = 5 };

TEST(S7_200Build, AResourceBuildsIntoSourcesS7_200Takes) {
    Globals().Reset();
    Globals().ProjectLanguage = Lng_S7_200;
    Globals().ProcessorType = "CPU 224 XP";
    TScriptedUserInteraction ui;
    TFixedClock clock({2024, 3, 5, 0, 0, 0});
    TMemoryCompiler compiler;
    TMemoryMember& resource = compiler.Add("R", kRes, etResource, 0, kRes, 0);
    resource.Language = strLanguage[Lng_S7_200];
    compiler.Add("PI", kProgInst, etInstanceProgram, kRes, kProg, 1);
    compiler.Add("P", kProg, etTypeProgram, kRes, kProg, 2).LanguageDefinitions =
        "[S7_2]\r\nSubRoutNumber=2\r\n";
    compiler.Add("FBI", kFBInst, etInstanceFB, kProg, kFB, 3);
    TMemoryMember& fb = compiler.Add("F", kFB, etTypePrapFB, 0, kFB, 4);
    fb.LanguageDefinitions = "[S7_2]\r\nSubRoutNumber=3\r\n";
    // Script and variables are both made from 5 and 3; change the pair in both places.
    fb.Script = RingScript(5, 3);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 5, 3);
        list.AddMsr("FirstRun", "", "", "", "", ioInAndOut, dtBOOL, "BOOL", 900, etNotSpecified);
        list.AddMsr("Count", "", "", "", "", ioOut, dtINT, "INT", 901, etNotSpecified);
    };
    // Count is listed twice because the formula names it twice, once written and once read.
    fb.Formulas = {{"Count := Count + 1;", {"Count", "Count"}}};

    EXPECT_TRUE(compiler.TranslateTree(kRes, kRes, true, true, ""));
    // Comparing with an empty list prints the error texts on failure.
    EXPECT_EQ(compiler.Texts(flError), std::vector<std::string>{});
    for (std::int32_t key : {kFB, kProg, kRes}) {
        const TMemoryMember& member = compiler.Member(key);
        SCOPED_TRACE(member.Name);
        EXPECT_GT(member.Stored, 0);
        TStringList source;
        source.SetText(member.Implementation);
        // Ensures the next check has text to judge.
        EXPECT_FALSE(source.Empty());
        EXPECT_EQ(CheckSource(source), "");
    }
    // Expectations don't end the test, so this runs even after one fails.
    Globals().Reset();
}

}  // namespace
