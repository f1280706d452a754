// The texts of the C and C++ writers made from the engineer's input.

#include "translator/targets/c_cpp/c_cpp_texts.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "translator/targets/c_cpp/c_compile.h"

#include <gtest/gtest.h>

using namespace zelk;
using namespace zelk::fixtures;

TEST(CCppTexts, ValuesAsCLiterals) {
    struct Case {
        const char* Value;
        TDataType Type;
        const char* Literal;
    } cases[] = {
        {"TRUE", dtBOOL, "true"},
        {"false", dtBOOL, "false"},
        {"1", dtBOOL, "true"},
        {"BOOL#0", dtBOOL, "false"},
        {"INT#5", dtINT, "5"},
        {"-5", dtINT, "-5"},
        {"1_000", dtDINT, "1000"},
        {"16#ff", dtWORD, "0xFF"},
        {"2#101", dtBYTE, "5"},
        {"8#17", dtINT, "15"},
        {"WORD#16#1F", dtWORD, "0x1F"},
        {"T#2s", dtTIME, "2000"},
        {"TIME#1m30s", dtTIME, "90000"},
        {"t#250ms", dtTIME, "250"},
        {"30", dtTIME, "30"},
        {"2", dtREAL, "2.0"},
        {"1.5E3", dtLREAL, "1.5E3"},
        {"-0.25", dtREAL, "-0.25"},
        {"5", dtANY, "5"},
        {"2.5", dtANY, "2.5"},
        {"RED", dtEnum, "RED"},
        {"'a\"b'", dtString, "\"a\\\"b\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CValue(c.Value, c.Type, "v"), c.Literal) << c.Value;

    TScriptedUserInteraction ui; // the time conversion tells what it cannot read
    for (const auto& [value, type] :
         std::initializer_list<std::pair<const char*, TDataType>>{{"maybe", dtBOOL},
                                                                  {"12abc", dtINT},
                                                                  {"1.5", dtINT},
                                                                  {"16#FG", dtWORD},
                                                                  {"T#soon", dtTIME},
                                                                  {"1.5.2", dtREAL},
                                                                  {"a b", dtEnum},
                                                                  {"", dtINT},
                                                                  {"16#", dtWORD},
                                                                  {"2#1012", dtBYTE}})
        EXPECT_THROW(CValue(value, type, "v"), Exception) << value;
    try {
        CValue("maybe", dtBOOL, "Flag");
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "The value \"maybe\" of \"Flag\" cannot be written in C or C++.");
    }
}

TEST(CCppTexts, CommentsStayComments) {
    EXPECT_EQ(CLineComment("one\r\ntwo\tthree"), "one  two three");
    EXPECT_EQ(CLineComment("path C:\\ \\\\  "), "path C:\\ \\/");
    EXPECT_EQ(CLineComment("what??/"), "what? ?/");
    EXPECT_EQ(CBlockComment("a */ b /* c"), "a * / b /* c");
}

// The literal is read back by a C program byte for byte.
TEST(CCppTexts, StringLiteralsKeepEveryByte) {
    const std::string text = "quote\" backslash\\ ??/ tab\t line\r\n high\xE9\xFF end";
    const std::string literal = CStringLiteral(text);
    EXPECT_EQ(literal.find_first_of("\t\r\n\xE9"), std::string::npos);
    TTempFolder folder;
    const TStringList program{"#include <stdio.h>",
                              "static const char text[] = " + literal + ";",
                              "int main(void) {",
                              "  for (unsigned i = 0; i + 1 < sizeof text; ++i) printf(\"%02x\", "
                              "(unsigned char)text[i]);",
                              "  return 0;",
                              "}"};
    program.SaveToFile(folder.File("echo.c"));
    const TRunResult link = LinkC({folder.File("echo.c")}, folder.File("echo"));
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output, "");
    std::string hex;
    for (unsigned char c : text)
        hex += Format("%02x", static_cast<unsigned>(c));
    EXPECT_EQ(RunCommand(Quoted(folder.File("echo"))).Output, hex);
}

TEST(CCppTexts, FileStemsAndCasts) {
    EXPECT_EQ(CFileStem(std::string(40, 'x')), std::string(32, 'x'));
    EXPECT_EQ(CFileStem("Short"), "Short");
    struct Case {
        TDataType Type;
        const char* Cast;
    } cases[] = {{dtBYTE, "(unsigned char)"},  {dtSINT, "(signed char)"},
                 {dtWORD, "(unsigned short)"}, {dtINT, "(short int)"},
                 {dtDWORD, "(unsigned int)"},  {dtDINT, "(int)"},
                 {dtREAL, "(float)"},          {dtBOOL, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CCast(c.Type), c.Cast) << strDataType[c.Type];
}
