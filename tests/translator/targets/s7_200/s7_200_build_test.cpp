// A resource built in S7-200 through the compiler and its language switch:
// every member is translated and stored, and every source takes the rules
// of S7-200.

#include "translator/compiler.h"

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"

#include "translator/memory_compiler.h"
#include "translator/targets/s7_200/s7_200_source_check.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// Keys that tie the members together. An instance is added with two of them, its own and that of
// its type: PI with 2 and 3, FBI with 4 and 5.
enum : std::int32_t { kRes = 1, kProgInst = 2, kProg = 3, kFBInst = 4, kFB = 5 };

// Builds the tree from the resource R down: R holds the program P and its instance PI, and P holds
// FBI, an instance of the block F. Subroutine number 3 is written twice, in the definitions of F
// and in the instance entry that P sees, and the two must agree for the call to reach the block.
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
    TMemoryMember& program = compiler.Add("P", kProg, etTypeProgram, kRes, kProg, 2);
    program.LanguageDefinitions = "[S7_2]\r\nSubRoutNumber=2\r\n";
    // The program hands a variable of its own to each parameter of the
    // block: its conditions, operation variables, FirstRun and Count.
    const std::vector<std::tuple<std::string, TDataType, TStorageType>> formals = {
        {"p1", dtBOOL, ioIn},    {"p2", dtBOOL, ioIn},   {"p3", dtBOOL, ioIn},
        {"Out1", dtBOOL, ioOut}, {"Out2", dtBOOL, ioOut}, {"Out3", dtBOOL, ioOut},
        {"Out4", dtBOOL, ioOut}, {"Out5", dtBOOL, ioOut}, {"FirstRun", dtBOOL, ioInAndOut},
        {"Count", dtINT, ioOut}};
    program.Variables = [formals](TMsrList& list) {
        std::int32_t key = 0;
        for (const auto& [name, type, storage] : formals)
            list.AddMsr("P_" + name, "", "", "", "", ioLocalStatic, type, strDataType[type],
                        ++key, etNotSpecified);
    };
    program.Instances = [formals] {
        auto dict = std::make_unique<TInstancesDict>();
        auto instance = std::make_unique<TInstanceEntry>(
            "FBI", "F", "", "[S7_2]\r\nSubRoutNumber=3\r\n", kFB, kFBInst, 0, etInstanceFB,
            kFBInst, "the block", false, false, false);
        std::int32_t key = 0;
        for (const auto& [name, type, storage] : formals) {
            // Formal and actual are paired by key. This counter runs in the order of the formals,
            // as the one in program.Variables does, so p1 (key 11) is bound to P_p1 (key 1) and
            // Count (key 20) to P_Count (key 10). Reordering just one of the loops would bind
            // wrong variables.
            ++key;
            instance->Add(std::make_unique<TFormalParam>(name, 10 + key, type, strDataType[type],
                                                         key, 0, storage, ""));
        }
        dict->Add(std::move(instance));
        return dict;
    };
    compiler.Add("FBI", kFBInst, etInstanceFB, kProg, kFB, 3);
    TMemoryMember& fb = compiler.Add("F", kFB, etTypePrapFB, 0, kFB, 4);
    fb.LanguageDefinitions = "[S7_2]\r\nSubRoutNumber=3\r\n";
    // The numbers 5 and 3 are repeated in AddRingVariables and match the five outputs and three
    // conditions listed in the formals, so the three places change together.
    fb.Script = RingScript(5, 3);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 5, 3);
        // Count has the initial value 0, and a block sets initial values in its first cycle, under
        // FirstRun.
        list.AddMsr("FirstRun", "", "", "", "", ioInAndOut, dtBOOL, "BOOL", 900, etNotSpecified);
        list.AddMsr("Count", "", "0", "", "", ioOut, dtINT, "INT", 901, etNotSpecified);
    };
    fb.Formulas = {{"Count := Count + 1;", {"Count", "Count"}}};

    EXPECT_TRUE(compiler.TranslateTree(kRes, kRes, true, true, ""));
    EXPECT_EQ(compiler.Texts(flError), std::vector<std::string>{});
    // One source of all members, as saved: the calls meet the blocks they call.
    TStringList whole;
    // Called blocks come before their callers: F, then P, then R.
    for (std::int32_t key : {kFB, kProg, kRes}) {
        const TMemoryMember& member = compiler.Member(key);
        SCOPED_TRACE(member.Name);
        EXPECT_GT(member.Stored, 0);
        TStringList source;
        source.SetText(member.Implementation);
        EXPECT_FALSE(source.Empty());
        EXPECT_EQ(CheckSource(source), "");
        whole.AddStrings(source);
    }
    EXPECT_EQ(CheckSource(whole), "");
    const std::string calls = compiler.Member(kProg).Implementation;
    // The comma is part of the check: it shows that actuals follow the number, where a call
    // without parameters would read just CALL 3.
    EXPECT_NE(calls.find("CALL 3,"), std::string::npos) << calls;
    // A failed EXPECT does not leave the test, so the globals are reset for later tests in that
    // case too.
    Globals().Reset();
}

}  // namespace
