// Structured Text through the build: the language switch gives its program
// entry, and a PRAP function-block type is compiled and stored.

#include "shared/global_settings.h"
#include "shared/scripted_user_interaction.h"
#include "shared/string_list.h"

#include "translator/memory_compiler.h"
#include "translator/targets/st_readback.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// A Structured Text resource R (key 1) with a PRAP function-block type F
// (key 2) over a ring of three operations, built through the language switch.
TMemoryMember& RingFunctionBlock(TMemoryCompiler& compiler) {
    compiler.EchoLanguages.clear();
    TMemoryMember& resource = compiler.Add("R", 1, etResource, 0, 1, 0);
    resource.Language = strLanguage[Lng_Structured_Text];
    TMemoryMember& fb = compiler.Add("F", 2, etTypePrapFB, 0, 2, 1);
    fb.LanguageDefinitions = "[ST]\r\nNumber=1\r\n";
    fb.Script = RingScript(3, 2);
    return fb;
}

TEST(STBuild, PrapFunctionBlockIsCompiledAndStored) {
    Globals().Reset();
    TScriptedUserInteraction ui;
    TMemoryCompiler compiler;
    TMemoryMember& fb = RingFunctionBlock(compiler);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 3, 2);
        list.AddMsr("FirstRun", "", "", "", "", ioIn, dtBOOL, "BOOL", 100, etNotSpecified);
    };
    ASSERT_TRUE(compiler.TranslateTree(1, 2, true, true, "")) << ui.LastText();
    ASSERT_EQ(compiler.StoredKeys, (std::vector<std::int32_t>{2}));

    TStringList lines;
    lines.SetText(fb.Implementation);
    EXPECT_EQ(lines[0], "FUNCTION_BLOCK  F");
    EXPECT_EQ(lines[lines.Count() - 1], "END_FUNCTION_BLOCK");
    EXPECT_NE(fb.Implementation.find("\tCASE STATE OF\r\n"), std::string::npos);
    // The body reads back over the variables the unit declares.
    EXPECT_NO_THROW(ReadBack(lines, *DeclaredVariables(lines)));
    Globals().Reset();
}

TEST(STBuild, FunctionBlockWithFormulasIsCompiledAndStored) {
    // The formulas of a PRAP function block, parsed by the build, are written
    // before and after its state machine; its timer is called once, at the end.
    Globals().Reset();
    Globals().ProjectLanguage = Lng_Structured_Text;  // as the host sets it
    TScriptedUserInteraction ui;
    TMemoryCompiler compiler;
    TMemoryMember& fb = RingFunctionBlock(compiler);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 3, 2);
        list.AddMsr("Count", "", "", "", "", ioLocalStatic, dtINT, "INT", 100, etNotSpecified);
        list.AddMsr("Ratio", "", "", "", "", ioOut, dtREAL, "REAL", 101, etNotSpecified);
        list.AddMsr("Delay", "", "", "", "", ioIn, dtTIME, "TIME", 102, etNotSpecified);
        list.AddMsr("T1", "", "", "", "", ioLocalStatic, dtTON, "TON", 103, etNotSpecified);
    };
    fb.Formulas = {
        {"IF p1 THEN Count := Count + 1; ELSIF p2 THEN Count := 0; END_IF;",
         {"p1", "Count", "Count", "p2", "Count"}},
        {"Ratio := Count / 2; T1(IN := p1, PT := Delay);",
         {"Ratio", "Count", "T1", "p1", "Delay"},
         true},
    };
    // Outputs inside the calls, as the build asks once.
    ui.Answer(mrOk);
    ASSERT_TRUE(compiler.TranslateTree(1, 2, true, true, "")) << ui.LastText();

    TStringList lines;
    lines.SetText(fb.Implementation);
    const std::string& text = fb.Implementation;
    EXPECT_NE(text.find("\tIF p1\r\n\tTHEN Count  :=  Count+INT#1;\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\tRatio  :=  INT_TO_REAL(Count/INT#2);\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tT1(IN:=p1,PT:=Delay);\r\n\r\nEND_FUNCTION_BLOCK"), std::string::npos)
        << text;
    Globals().Reset();
}

}  // namespace
