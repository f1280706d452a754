// The program-entry base: construction by member type, time literals, the
// address check of the online presentation link and the online-presentation
// sizes and padding.

#include "translator/program_entry.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/state_machine.h"

#include "translator/echo_target.h"
#include "translator/member_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// Exercises the program-entry base through the smallest entry these tests need, one whose only
// override picks the echo target as its language class. The first test builds entries over the
// fixture member and compiles them; the later ones call the converters, the address check and the
// static size and padding functions directly. Those static functions take no language argument: it
// reaches them through Globals(), which the fixture class resets around each test and some tests
// overwrite per case. Sizes are counted in bits, padding in bytes.
class TEchoEntry : public TProgramEntry {
public:
    using TProgramEntry::TProgramEntry;
    TSprache0Class GetPrapTypeSprachClass() const override {
        return TSprache0Class::Of<TEchoTarget>();
    }
};

class ProgramEntryTest : public ::testing::Test {
protected:
    // Globals() outlives a single test, so it is reset here and again in TearDown; otherwise a
    // language or byte count set by one test would carry over into the next.
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
    }
    void TearDown() override { Globals().Reset(); }

    // Not handed to GetDataOfBytes, yet the message that function shows is read back from here, so
    // it must exist before the call.
    TScriptedUserInteraction UI;
};

TEST_F(ProgramEntryTest, LanguageObjectByMemberType) {
    // Three outcomes are covered: a PRAP function block gets a language object with a state
    // machine, a foreign function block or function gets the object alone, and the remaining types
    // get neither.
    struct Case {
        TMemberType memberType;
        bool languageObject;
        bool stateMachine;
    } cases[] = {{etTypePrapFB, true, true},      {etTypeForeignFB, true, false},
                 {etFunction, true, false},        {etTypeSystemFB, false, false},
                 {etTypeProgram, false, false},    {etResource, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.memberType));
        TMemberFixture member(c.memberType);
        std::vector<std::string> messages;
        const auto klass = TProgramEntryClass::Of<TEchoEntry>();
        // The callback holds messages by reference, so messages is declared before entry and
        // outlives it.
        auto entry = klass.CreateFull(
            c.memberType, &member.Msr, &member.Graph, nullptr, &member.Relation, member.LaunchOp,
            "1.0", [&messages](TCompilerFlags, const std::string& text) { messages.push_back(text); },
            false);
        EXPECT_EQ(entry->GetName(), "Fixture");
        EXPECT_EQ(entry->Version, "1.0");
        EXPECT_TRUE(entry->Declaration->Empty());
        // Fatal on a mismatch, because the checks after Compile dereference LanguageObject.
        ASSERT_EQ(entry->LanguageObject != nullptr, c.languageObject);
        entry->Compile();
        if (!c.languageObject) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        // The language object writes straight into the entry's own Implementation list, which the
        // entry keeps owning; OutList is just a plain pointer to it.
        EXPECT_EQ(entry->LanguageObject->OutList, entry->Implementation.get());
        EXPECT_EQ(entry->LanguageObject->StateMachine != nullptr, c.stateMachine);
        EXPECT_EQ(entry->LanguageObject->IsFunctionOnly, !c.stateMachine);
        // Must stop the test when nothing was reported, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "PREPARING : Fixture");
    }
    // A PRAP function-block type cannot be built without its PRAP graph.
    TMemberFixture member;
    EXPECT_THROW(TProgramEntry::Create<TEchoEntry>(etTypePrapFB, &member.Msr, nullptr, nullptr,
                                                   nullptr, -1, "", nullptr, false),
                 EAccessViolation);
    // The short form needs no graph for a program type. TranslatePrAP is not overridden here, so
    // calling it ends in EAbstractError.
    auto entry = TProgramEntryClass::Of<TEchoEntry>().CreateShort(etTypeProgram, &member.Msr,
                                                                   nullptr, "", nullptr);
    EXPECT_EQ(entry->LanguageObject, nullptr);
    EXPECT_THROW(entry->TranslatePrAP(false), EAbstractError);
}

TEST_F(ProgramEntryTest, ConvertZeitReadsTheTimeMask) {
    TMemberFixture member;
    TEchoEntry entry(etTypeProgram, &member.Msr, nullptr, "", nullptr);
    // The result is in milliseconds, as text: 1 * 3600000 + 2 * 60000 + 3 * 1000 + 4 = 3723004.
    EXPECT_EQ(entry.ConvertZeit("T#01h02m03s004ms"), "3723004");
    EXPECT_EQ(entry.ConvertZeit("T#00h00m00s000ms"), "0");
    EXPECT_EQ(entry.ConvertZeit("TIME#10h00m00s500ms"), "36000500");
    EXPECT_EQ(entry.ConvertZaehl("C#12"), "C#12");
    // Each field needs its full width and digits only: T#1h2m has one-digit fields, and
    // T#01h02m03s lacks the milliseconds.
    for (const char* malformed : {"", "T#", "T#1h2m", "T#01h02m03s", "T#xxh02m03s004ms"})
        EXPECT_THROW(entry.ConvertZeit(malformed), EConvertError) << malformed;
}

TEST_F(ProgramEntryTest, ConnectionCorrectWantsAnIPv4AddressAndAPort) {
    // An address passes with exactly four non-empty, all-digit parts from 0 to 255. A port passes
    // from 1 to 65535, digits only, so a sign, a leading blank or a number too big for 32 bits is
    // refused.
    struct Case {
        const char* port;
        const char* ip;
        bool correct;
    } cases[] = {
        {"4951", "127.0.0.1", true},       {"4951", "192.168.0.1", true},
        {"1", "0.0.0.0", true},            {"65535", "255.255.255.255", true},
        {"4951", "1..2", false},           {"4951", "256.1.1.1", false},
        {"4951", "1.2.3", false},          {"4951", "1.2.3.4.5", false},
        {"4951", "1.2.3.", false},         {"4951", ".1.2.3", false},
        {"4951", "1.2.3.4a", false},       {"4951", "", false},
        {"4951", "1.2.3.1000", false},     {"0", "127.0.0.1", false},
        {"65536", "127.0.0.1", false},     {"99999999999", "127.0.0.1", false},
        {"", "127.0.0.1", false},          {"49a1", "127.0.0.1", false},
        {"-1", "127.0.0.1", false},        {" 4951", "127.0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TProgramEntry::ConnectionCorrect(c.port, c.ip), c.correct)
            << c.port << " " << c.ip;
}

TEST_F(ProgramEntryTest, GetDataOfBytesCountsTheWidths) {
    TMsrList list("Prog", "", etTypeProgram, "", false, false, false);
    list.AddMsr("Flag", "", "", "", "", ioIn, dtBOOL, "BOOL", 1, etNotSpecified);
    list.AddMsr("Count", "", "", "", "", ioIn, dtINT, "INT", 2, etNotSpecified);
    list.AddMsr("Level", "", "", "", "", ioIn, dtREAL, "REAL", 3, etNotSpecified);
    list.AddMsr("Out", "", "", "", "", ioOut, dtDINT, "DINT", 4, etNotSpecified);
    list.AddMsr("Global", "", "", "", "", ioIn, dtBYTE, "BYTE", 5, etResource);
    std::unique_ptr<TStringList> names;
    std::int32_t maxBits = 0;
    // BOOL 1 + INT 16 + REAL 32 = 49 bits. Out has another storage type, and Global, the entry
    // marked etResource, is left out too; its eight bits would give 57.
    EXPECT_EQ(TProgramEntry::GetDataOfBytes(ioIn, list, names, maxBits), 49);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->Lines(),
              (std::vector<std::string>{"BOOL", "Flag", "INT", "Count", "REAL", "Level"}));
    EXPECT_EQ(maxBits, 32);

    // A type the stream cannot carry is shown for a program and not counted.
    list.AddMsr("Text", "", "", "", "", ioIn, dtString, "STRING", 6, etNotSpecified);
    // Cleared so that the count below shows the second call alone: three type and name pairs, with
    // none for Text.
    names.reset();
    EXPECT_EQ(TProgramEntry::GetDataOfBytes(ioIn, list, names, maxBits), 49);
    EXPECT_EQ(UI.LastText(), "STRING not recognized\n\rfor variables in PROGRAM Prog.");
    EXPECT_EQ(names->Count(), 6);
}

TEST_F(ProgramEntryTest, TimersCountByLanguage) {
    // A TON timer counts 16 bits for the S7 languages and 32 for Structured Text. With Lng_Cpp it
    // counts nothing, and the name list is then not even created.
    struct Case {
        TLanguage language;
        std::int32_t bits;
    } cases[] = {{Lng_S7_300, 16}, {Lng_S7_400, 16}, {Lng_Structured_Text, 32},
                 {Lng_ST_Phoenix, 32}, {Lng_Cpp, 0}};
    for (const auto& c : cases) {
        Globals().ProjectLanguage = c.language;
        TMsrList list("FB", "", etTypePrapFB, "", false, false, false);
        list.AddMsr("T1", "", "", "", "", ioLocalStatic, dtTON, "TON", 1, etNotSpecified);
        std::unique_ptr<TStringList> names;
        std::int32_t maxBits = 0;
        EXPECT_EQ(TProgramEntry::GetDataOfBytes(ioLocalStatic, list, names, maxBits), c.bits)
            << static_cast<int>(c.language);
        EXPECT_EQ(names != nullptr, c.bits > 0);
    }
}

// An even byte count grows by two and one zero byte is written; an odd one grows by one only when
// forced, without a line. Programs take the address from ByteCount (FirstMB 100 + 8 gives MB108, 4
// + 1 gives index 5), function blocks from the running count (10 + 1 = 11). Lng_Cpp advances both
// counters but writes no line.
TEST_F(ProgramEntryTest, WriteIncrementationPadsToAWord) {
    struct Case {
        const char* name;
        TLanguage language;
        TMemberType memberType;
        std::int32_t byteCount;
        bool force;
        std::vector<std::string> lines;
        std::int32_t byteCountAfter, countAfter;
    } cases[] = {
        {"ST program", Lng_Structured_Text, etTypeProgram, 4, false,
         {"ONLPRES_ARRAY[5]:=BYTE#0;"}, 6, 12},
        {"ST odd forced", Lng_Structured_Text, etTypeProgram, 5, true, {}, 6, 11},
        {"ST odd", Lng_Structured_Text, etTypeProgram, 5, false, {}, 5, 10},
        {"ST function block", Lng_ST_Phoenix, etTypePrapFB, 2, false,
         {"ByteIndex := OffSet+11;", "ONLPRES_ARRAY[ByteIndex]:=BYTE#0;"}, 4, 12},
        {"S7 function block", Lng_S7_300, etTypeForeignFB, 0, false,
         {"L 0;", "T MB[AR1,P#11.0];"}, 2, 12},
        {"S7 program", Lng_S7_400, etTypeProgram, 8, false, {"L 0;", "T MB108;"}, 10, 12},
        {"other language", Lng_Cpp, etTypeProgram, 0, false, {}, 2, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals().ProjectLanguage = c.language;
        Globals().ByteCount = c.byteCount;
        Globals().S7.FirstMB = 100;
        TMsrList list("M", "", c.memberType, "", false, false, false);
        TStringList lines;
        // Passed by reference and advanced in step with ByteCount, so it starts afresh at 10 for
        // each case.
        std::int32_t count = 10;
        TProgramEntry::WriteIncrementation(c.force, list, lines, count);
        EXPECT_EQ(lines.Lines(), c.lines);
        EXPECT_EQ(Globals().ByteCount, c.byteCountAfter);
        EXPECT_EQ(count, c.countAfter);
    }
}

}  // namespace
