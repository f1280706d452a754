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

TEST(STBuild, PrapFunctionBlockIsCompiledAndStored) {
    Globals().Reset();
    TScriptedUserInteraction ui;
    TMemoryCompiler compiler;
    compiler.EchoLanguages.clear();
    TMemoryMember& resource = compiler.Add("R", 1, etResource, 0, 1, 0);
    resource.Language = strLanguage[Lng_Structured_Text];
    TMemoryMember& fb = compiler.Add("F", 2, etTypePrapFB, 0, 2, 1);
    fb.LanguageDefinitions = "[ST]\r\nNumber=1\r\n";
    fb.Script = RingScript(3, 2);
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

}  // namespace
