// STRING variables with a length and an initial value, s : STRING[20] :=
// 'abc', as every target writes them: Structured Text and its Phoenix
// variant declare them with length and value, C and C++ set them when the
// data is started (compiled and run), STEP 7 and S7-200, whose blocks
// declare no STRING variables, fail the member naming the variable.

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_member_fixture.h"
#include "translator/targets/s7_200/s7_200_program_entry.h"
#include "translator/targets/step7/s7_variants.h"
#include "translator/targets/st/st_program_entry.h"
#include "translator/targets/st/st_vendor_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// The two strings of the member "Texts": one whose value is plain text, one
// whose value came written as a literal.
void AddStrings(TMsrList& list) {
    // The fourth argument comes back as the comment of the declaration, (*a text*); "t" leaves it
    // empty and so expects (**). The value has no quotes here, and Structured Text has to add
    // them.
    list.AddMsr("s", "", "abc", "a text", "", ioLocalStatic, dtString, "STRING[20]", 101,
                etNotSpecified);
    // The value already has its quotes, so Structured Text must not add a second pair, and C must
    // drop them. The failure messages of STEP 7 and S7-200 name this variable and quote its value
    // as it was given, although "s" is added first.
    list.AddMsr("t", "", "'xyz'", "", "", ioIn, dtString, "STRING[8]", 102, etNotSpecified);
}

// Fixture that resets the global settings before and after a test, because the tests write the
// project language and the processor type there and would otherwise pass them on. Translate leads
// a member list through an entry of the wanted class, and Holds looks for a line in the result.
class StringInitialValuesTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }

    // The entry gets the address of the list, not a list of its own from the caller. The callers
    // therefore declare the list before the entry, so that it is destroyed after it.
    template <class TEntry>
    std::unique_ptr<TEntry> Translate(TLanguage language, TMsrList& list) {
        // The language is no argument of Create; it reaches the entry through the global settings
        // and so is set before the entry exists.
        Globals().ProjectLanguage = language;
        auto entry = TProgramEntry::Create<TEntry>(etTypeForeignFB, &list, nullptr, nullptr,
                                                   nullptr, 0, "1.0", nullptr, true);
        entry->Compile();
        entry->TranslateFunction(true);
        return entry;
    }

    // Compares whole lines, so a declaration with other spacing, a missing semicolon or a
    // different comment does not count as found.
    static bool Holds(const TStringList& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TScriptedUserInteraction UI;
    TFixedClock Clock{{2024, 3, 5, 7, 8, 9}};
};

// Declares the same two strings in both dialects: Structured Text puts the length in square
// brackets, Phoenix in round ones. "abc" and "'xyz'" both end up with a single pair of quotes.
TEST_F(StringInitialValuesTest, StructuredTextDeclaresLengthAndValue) {
    struct Case {
        TLanguage Language;
        const char* S;
        const char* T;
    } cases[] = {
        {Lng_Structured_Text, "s : STRING[20] := 'abc'; (*a text*)",
         "t : STRING[8] := 'xyz'; (**)"},
        {Lng_ST_Phoenix, "s : STRING(20) := 'abc'; (*a text*)",
         "t : STRING(8) := 'xyz'; (**)"},
    };
    // Both cases use the same entry class, so the difference in brackets comes from the language
    // alone. A new list per case keeps one translation from affecting the next.
    for (const Case& c : cases) {
        TMsrList list("Texts", "", etTypeForeignFB, "", false, false, false);
        AddStrings(list);
        const auto entry = Translate<TProgramEntry_ST1131>(c.Language, list);
        EXPECT_TRUE(Holds(*entry->Implementation, c.S)) << entry->Implementation->Text();
        EXPECT_TRUE(Holds(*entry->Implementation, c.T)) << entry->Implementation->Text();
    }
    // The Phoenix entry class writes its declaration as XML, which is checked apart from the text
    // lines above.
    TMsrList list("Texts", "", etTypeForeignFB, "", false, false, false);
    AddStrings(list);
    const auto phoenix = Translate<TProgramEntry_PhoenixContactST>(Lng_ST_Phoenix, list);
    const std::string xml = phoenix->Declaration->Text();
    // The attribute holds the value as a Structured Text literal, quotes included: abc becomes
    // 'abc', and each quote is escaped as &apos; in the XML.
    EXPECT_NE(xml.find("<initialValue><simpleValue value=\"&apos;abc&apos;\"/></initialValue>"),
              std::string::npos)
        << xml;
}

TEST_F(StringInitialValuesTest, CAndCppSetTheValueWhenTheDataIsStarted) {
    TTempFolder folder;
    for (TLanguage language : {Lng_C, Lng_Cpp}) {
        SCOPED_TRACE(strLanguage[language]);
        const bool c = language == Lng_C;
        TCMember cMember("Texts", etTypeForeignFB);
        TCppMember cppMember("Texts", etTypeForeignFB);
        // A reference, not a copy: the variables have to arrive in the list of the member that is
        // translated below.
        TMsrList& list = c ? cMember.Msr : cppMember.Msr;
        Globals().ProjectLanguage = language;
        AddStrings(list);
        // A cycle that uses the data.
        list.AddMsr("n", "", "", "", "", ioLocalStatic, dtINT, "INT", 103, etNotSpecified);
        c ? cMember.Formula("n := n + 1;") : cppMember.Formula("n := n + 1;");
        // The two Translate results differ in type, so both are cast to the common base; the
        // conditional then gives one reference and copies nothing.
        const TProgramEntry& entry = c ? static_cast<TProgramEntry&>(cMember.Translate())
                                       : static_cast<TProgramEntry&>(cppMember.Translate());
        const std::string source = SaveMember(entry, folder);
        // The data full of other characters: the start writes each string
        // with its closing zero.
        const TStringList harness{
            "#include <stdio.h>",
            "#include \"Texts.h\"",
            "int main(void) {",
            "  struct TextsData d;",
            "  unsigned char *bytes = (unsigned char *)&d;",
            "  for (unsigned int i = 0; i < sizeof d; ++i) bytes[i] = 'x';",
            "  Texts_cold_start(&d);",
            "  printf(\"%s|%s\\n\", d.s, d.t);",
            "  return 0;",
            "}"};
        // The extension matches the compiler of the pass. The harness text itself is valid in both
        // languages, hence "struct TextsData" and the explicit cast.
        const std::string main = folder.File(c ? "harness.c" : "harness.cpp");
        harness.SaveToFile(main);
        const TRunResult link = c ? LinkC({source, main}, folder.File("program"))
                                  : LinkCpp({source, main}, folder.File("program"));
        // Both passes link to the same program name. Stopping here on a failed link keeps the C++
        // pass from running the program left by the C pass.
        ASSERT_EQ(link.Status, 0) << link.Output;
        const TRunResult run = RunCommand(Quoted(folder.File("program")));
        // The quotes of 'xyz' are gone in C. Without the closing zero, printf would go on into the
        // 'x' filling and print more than abc.
        EXPECT_EQ(run.Output, "abc|xyz\n");
    }

    // A value longer than the variable holds is refused, not cut.
    Globals().ProjectLanguage = Lng_C;
    TCMember member("Texts", etTypeForeignFB);
    // Six characters against a length of four. AddMsr stands outside the checked call, so the
    // refusal has to come from Translate.
    member.Msr.AddMsr("s", "", "abcdef", "", "", ioLocalStatic, dtString, "STRING[4]", 101,
                      etNotSpecified);
    EXPECT_EQ(Message([&] { member.Translate(); }),
              "The initial value \"abcdef\" of \"s\" is longer than its STRING[4] holds in C "
              "and C++.");
}

TEST_F(StringInitialValuesTest, Step7AndS7_200FailNamingTheVariable) {
    // The start of the message is the same for both targets; what follows names the target.
    const std::string reason =
        "The STRING variable \"t\" of member \"Texts\" has the initial value \"'xyz'\", which ";
    TMsrList step7("Texts", "[S7]\r\nFBNumber=5\r\n", etTypeForeignFB, "", false, false, false);
    AddStrings(step7);
    // The failure leaves Translate before an entry is returned. It may come from any step in
    // there; the test fixes the text, not the step.
    EXPECT_EQ(Message([&] { Translate<TProgramEntry_S7_300>(Lng_S7_300, step7); }),
              reason + "STEP 7 cannot take: its blocks declare no STRING variables.");
    // Set before the S7-200 entry is created, and undone by the reset in TearDown.
    Globals().ProcessorType = "CPU 224";
    TMsrList s7_200("Texts", "[S7_2]\r\nSubRoutNumber=5\r\n", etTypeForeignFB, "", false, false,
                    false);
    AddStrings(s7_200);
    EXPECT_EQ(Message([&] { Translate<TProgramEntry_S7_200>(Lng_S7_200, s7_200); }),
              reason + "S7-200 cannot take: its blocks declare no STRING variables.");
}

}  // namespace
