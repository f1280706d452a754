// What the C and the C++ target write alike, one table of cases over both
// languages: user data types and constants, each proven by the language's
// compiler against the runtime.

#include "translator/targets/c_cpp/c_program_entry.h"
#include "translator/targets/c_cpp/cpp_program_entry.h"

#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_member_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// What each language writes for the same input.
template <class TEntry>
struct TLanguageRow;

template <>
struct TLanguageRow<TProgramEntry_C> {
    static constexpr TLanguage Language = Lng_C;
    // Heads the language definitions of a user data type, ahead of the line that defines the type.
    static constexpr char Section[] = "[C]";
    static TRunResult Compile(const std::string& source) { return CompileC(source); }
    // The constants' lines in the source.
    static std::vector<std::string> Constants() {
        // The string becomes a static array, while the other constants become macros with their
        // value in parentheses. The quotes and the backslash of 'say "hi"\' are each escaped. A
        // constant without a comment still ends in "//".
        return {
            "static const char TITLE[] = \"say \\\"hi\\\"\\\\\";",
            "// Constants",
            "#define MAX (100) //upper limit",
            "#define MASK (0xFF) //",
            "#define WAIT (2000) //",
            "#define ON (true) //",
            "#define RATE (2.0) //",
        };
    }
};

template <>
struct TLanguageRow<TProgramEntry_Cpp> {
    static constexpr TLanguage Language = Lng_Cpp;
    static constexpr char Section[] = "[Cpp]";
    static TRunResult Compile(const std::string& source) { return CompileCpp(source); }
    static std::vector<std::string> Constants() {
        // Here the constants are typed objects, but the values match those of C: 16#FF gives 0xFF,
        // T#2s gives 2000 and the REAL 2 gives 2.0.
        return {
            "const char TITLE[] = \"say \\\"hi\\\"\\\\\";",
            "// Constants",
            "const INT MAX = 100; //upper limit",
            "const WORD MASK = 0xFF; //",
            "const TIME WAIT = 2000; //",
            "const BOOL ON = true; //",
            "const REAL RATE = 2.0; //",
        };
    }
};

// Each test runs once per entry class; Row supplies what the language is expected to write, and
// TMember builds and translates the input.
template <class TEntry>
class CCppTargetTest : public ::testing::Test {
protected:
    using Row = TLanguageRow<TEntry>;
    using TMember = TMemberOf<TEntry>;

    // The project language is set after the reset, which would otherwise discard it, and before a
    // test body builds its first member.
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Row::Language;
    }
    void TearDown() override { Globals().Reset(); }

    TScriptedUserInteraction UI;
    // Shared by all members that one test saves, so a source can include the header of a type
    // saved before it.
    TTempFolder Folder;
};

// Puts the language into the test names, where GoogleTest would otherwise number the types; the
// index it passes is not needed.
struct TLanguageName {
    template <class TEntry>
    static std::string GetName(int) {
        return TLanguageRow<TEntry>::Language == Lng_C ? "C" : "Cpp";
    }
};

using TLanguages = ::testing::Types<TProgramEntry_C, TProgramEntry_Cpp>;
TYPED_TEST_SUITE(CCppTargetTest, TLanguages, TLanguageName);

// ---------------------------------------------------------------- user data types

// A user data type's header declares it by a typedef, in C and in C++ alike;
// the members after it include its header.
TYPED_TEST(CCppTargetTest, UserDataTypes) {
    using TMember = typename TestFixture::TMember;
    using Row = typename TestFixture::Row;
    // Line is looked for in both languages, CLines is compared only for C. Array bounds turn into
    // lengths: 0..9 gives [10], and 0..2, 0..3 gives [3][4].
    struct Case {
        const char* Name;
        const char* Definition;
        const char* Line;
        std::vector<std::string> CLines;  // from the guard's define to its end
    } cases[] = {
        {"Speed",
         "ARRAY=ARRAY[0..9] OF INT",
         "INT Speed[10];",
         {"#include \"iec1131/iec1131_std_types.h\"", "", "typedef ", "INT Speed[10];", "",
          "#endif // Speed_H"}},
        {"Matrix",
         "ARRAY=ARRAY[0..2, 0..3] OF REAL",
         "REAL Matrix[3][4];",
         {"#include \"iec1131/iec1131_std_types.h\"", "", "typedef ", "REAL Matrix[3][4];", "",
          "#endif // Matrix_H"}},
        {"Colors",
         "ENUMERATION=(RED,GREEN)",
         "enum Colors{RED,GREEN} Colors;",
         {"", "typedef ", "enum Colors{RED,GREEN} Colors;", "", "#endif // Colors_H"}},
        {"Name",
         "STRING=STRING[20]",
         "char Name[20];",
         {"", "typedef ", "char Name[20];", "", "#endif // Name_H"}},
    };
    std::vector<std::unique_ptr<TMember>> types;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        types.push_back(std::make_unique<TMember>(c.Name, etTypeStructure));
        TMember& type = *types.back();
        // The definitions are two lines: the section of the language under test, then the type's
        // own definition.
        type.Msr.LanguageDefinitions->SetStrings(TStringList{Row::Section, c.Definition});
        type.Translate();
        // The typedef keyword stands on a line of its own with a trailing blank, and the
        // declaration follows on the next line.
        EXPECT_TRUE(Has(type.HeaderText(), std::string("\ntypedef \n") + c.Line + "\n"))
            << type.HeaderText();
        if constexpr (Row::Language == Lng_C) {
            std::vector<std::string> lines = type.Entry->Declaration->Lines();
            // Stops the test before the iterator below moves two lines into a header that may be
            // shorter.
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[0], std::string("#ifndef ") + c.Name + "_H");
            // The first line is checked above and the second is left out; from there to the
            // closing guard every line must match, blank ones included.
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.CLines);
        }
        // Saved for C++ as well, although only C compiles the header by itself: the program
        // "Drive" below includes Colors.h from this folder.
        SaveMember(*type.Entry, this->Folder);
        if constexpr (Row::Language == Lng_C) {
            const TRunResult compiled = CompileHeader(this->Folder, std::string(c.Name) + ".h");
            EXPECT_EQ(compiled.Status, 0) << compiled.Output;
        }
    }
    // The list has grown by one include per translated type, so it is compared after the loop and
    // in the order of the cases.
    if constexpr (Row::Language == Lng_C) {
        // Each type's header is included, quoted, by the members after it.
        EXPECT_EQ(Globals().DDT_List->Lines(),
                  (std::vector<std::string>{"#include \"Speed.h\"", "#include \"Matrix.h\"",
                                            "#include \"Colors.h\"", "#include \"Name.h\""}));
    } else {
        // A class with a variable of a user type includes the type's header.
        TMember drive("Drive", etTypeProgram);
        // Var() fills in the standard type name, so the user type's name is set afterwards through
        // the reference it returns.
        drive.Var("c", ioLocalStatic, dtEnum, "GREEN").TypeName = "Colors";
        drive.Translate();
        EXPECT_TRUE(Has(drive.HeaderText(), "\n#include \"Colors.h\"\n"));
        EXPECT_TRUE(Has(drive.HeaderText(), "\nenum Colors c; // \n"));
        // The initial value is written as the enumerator's name, which compiles only because the
        // included header declares it.
        EXPECT_TRUE(Has(drive.CodeText(), "\nData.c = GREEN;\n"));
        const TRunResult compiled = CompileCpp(SaveMember(*drive.Entry, this->Folder));
        EXPECT_EQ(compiled.Status, 0) << compiled.Output;
    }
}

// ---------------------------------------------------------------- constants

TYPED_TEST(CCppTargetTest, ConstantsAreWrittenAsLiteralsOfTheLanguage) {
    using TMember = typename TestFixture::TMember;
    using Row = typename TestFixture::Row;
    // A function takes the default branch of the fixture's Translate(), which calls
    // TranslateFunction().
    TMember member("Consts", etFunction);
    member.Var("MAX", ioConstant, dtINT, "INT#100", "", "upper limit");
    member.Var("MASK", ioConstant, dtWORD, "16#FF");
    member.Var("WAIT", ioConstant, dtTIME, "T#2s");
    member.Var("ON", ioConstant, dtBOOL, "TRUE");
    member.Var("RATE", ioConstant, dtREAL, "2");
    member.Var("TITLE", ioConstant, dtString, "'say \"hi\"\\'");
    member.Var("a", ioIn, dtINT);
    member.Var("b", ioOut, dtINT);
    // Uses one of the constants in a statement, so the compiler run below also proves that MAX is
    // declared where the body can see it.
    member.Formula("IF a < MAX THEN b := a; END_IF;");
    member.Translate();
    const std::vector<std::string> code = member.Code();
    // Each line must occur whole, indentation aside, but its position is free: the order of the
    // constants is not checked here.
    for (const std::string& line : Row::Constants())
        EXPECT_NE(std::find(code.begin(), code.end(), line), code.end()) << line;
    // The condition keeps the name MAX instead of the value 100, and the input is reached through
    // the Data pointer in both languages.
    EXPECT_TRUE(Has(member.CodeText(), "if (Data->a < MAX){"));
    const TRunResult compiled = Row::Compile(SaveMember(*member.Entry, this->Folder));
    EXPECT_EQ(compiled.Status, 0) << compiled.Output;

    // Only a string constant: no "// Constants" line.
    TMember strings("Texts", etFunction);
    // The heading belongs to the constants other than strings; in the expected lines above, TITLE
    // stands before it.
    strings.Var("TITLE", ioConstant, dtString, "'x'");
    strings.Translate();
    EXPECT_FALSE(Has(strings.CodeText(), "// Constants"));
}

}  // namespace
