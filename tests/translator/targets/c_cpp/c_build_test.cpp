// C through the build: the language switch gives the C program entry, the
// compiler translates a resource's PRAP function-block type from its net
// interface script, and what it stores compiles.

#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"

#include "translator/memory_compiler.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_program_entry.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

TEST(CBuild, ThePrapBlockTheCompilerStoresCompiles) {
    Globals().Reset();
    TScriptedUserInteraction ui;
    TMemoryCompiler compiler;
    compiler.EchoLanguages.clear();
    TMemoryMember& resource = compiler.Add("R", 1, etResource, 0, 1, 0);
    resource.Language = strLanguage[Lng_C];
    TMemoryMember& fb = compiler.Add("Ring", 2, etTypePrapFB, 0, 2, 1);
    fb.LanguageDefinitions = "[C]\r\nNumber=1\r\n";
    fb.Script = RingScript(3, 2);
    fb.Variables = [](TMsrList& list) {
        AddRingVariables(list, 3, 2);
        list.AddMsr("FirstRun", "", "TRUE", "", "", ioLocalStatic, dtBOOL, "BOOL", 100,
                    etNotSpecified);
    };
    ASSERT_TRUE(compiler.TranslateTree(1, 2, true, true, "")) << ui.LastText();
    ASSERT_EQ(compiler.StoredKeys, (std::vector<std::int32_t>{2}));

    // Stored as the design stores it: the variable list text before the
    // declaration lines.
    TStringList declaration, implementation;
    declaration.SetText(fb.Declaration);
    declaration.Delete(0);
    implementation.SetText(fb.Implementation);
    EXPECT_EQ(declaration[0], "#ifndef Ring_H");
    EXPECT_EQ(implementation[0], "#include \"Ring.h\"");
    EXPECT_NE(fb.Implementation.find("switch (Data->StatusEnum) {"), std::string::npos);

    TTempFolder folder;
    const TProgramEntry_C entry(etTypePrapFB, nullptr, nullptr, "", nullptr);
    declaration.SaveToFile(entry.FormatDeclarationFileName(folder.File("Ring")));
    const std::string source = entry.FormatImplementationFileName(folder.File("Ring"));
    implementation.SaveToFile(source);
    const TRunResult compiled = CompileC(source);
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;
    Globals().Reset();
}

} // namespace
