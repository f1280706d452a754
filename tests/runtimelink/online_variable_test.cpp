// The values of online variables as texts: what the windows show and what
// they and the initial values store.

#include "runtimelink/online_variable.h"

#include "runtimelink/online_fixture.h"
#include "shared/exception.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

using namespace fixtures;

// Stores texts in online variables and reads them back, as text and as typed value, through a
// resource built from a data file. SetUp writes and loads that file for each test, and V then
// finds a variable by name in whichever instance holds it. The plain variables lie in the
// resource's memory part, TON and CTUD in the local data of one function-block instance. The last
// test builds an instance of its own without a provider, to show what fails before a variable has
// a size and a place.
class OnlineVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        TOnlSpec spec;
        // Structured Text gives a TON a size of its own.
        spec.Language = Lng_Structured_Text;
        spec.ResourceVariables =
            VarText({Var(ioConstant, "INT", "limit", 1, "10"), Var(ioLocalStatic, "BOOL", "on", 2),
                     Var(ioLocalStatic, "BYTE", "b", 3), Var(ioLocalStatic, "WORD", "w", 4),
                     Var(ioLocalStatic, "DWORD", "dw", 5), Var(ioLocalStatic, "SINT", "s", 6),
                     Var(ioLocalStatic, "INT", "i", 7), Var(ioLocalStatic, "DINT", "d", 8),
                     Var(ioLocalStatic, "REAL", "r", 9), Var(ioLocalStatic, "TIME", "t", 10),
                     Var(ioLocalStatic, "LINT", "big", 13)});
        // Timers and counters of programs belong to no provider on these
        // targets; those of function blocks lie in their local data.
        spec.Blocks.push_back(
            {200,
             "Timing",
             VarText({Var(ioLocalStatic, "TON", "ton", 1), Var(ioLocalStatic, "CTUD", "ctud", 2)}),
             {{"T1", 10}}});
        Resource = CreateResource<TTestResource>(Fx.Write(spec));
    }

    // The first instance that knows the name wins, so names must stay unique across the resource
    // and its function block. The reference points into Resource and must not outlive it.
    TOnlineVariable& V(const std::string& name) {
        for (std::int32_t i = 0; i < Resource->Instances.Count(); ++i)
            if (TOnlineVariable* v = Resource->Instances.GetInstances(i)->GetVarByName(name))
                return *v;
        throw Exception("no variable " + name);
    }

    // Declared before Resource and therefore destroyed after it, so the project language is put
    // back only once the resource is gone.
    TOnlFixture Fx;
    std::unique_ptr<TTestResource> Resource;
};

// Rows run in order on the same variables: on is True when "1" is stored, so the False after it
// shows that "1" was stored as false and not ignored. Decimal 4660 comes back in hex as 1234. A
// REAL shows six decimals under Lng_Cpp, seven under Structured Text and S7-300, and no text under
// the last two languages tried. The constant limit keeps its initial 10 whatever is stored.
TEST_F(OnlineVariableTest, TextsStoredAndShownByDataType) {
    const struct {
        const char* Variable;
        TLanguage Language;
        const char* Stored;
        const char* Shown;
    } cases[] = {
        {"on", Lng_Cpp, "true", "True"},
        {"on", Lng_Cpp, "1", "False"},
        {"b", Lng_Cpp, "255", "ff"},
        {"b", Lng_Cpp, "$10", "10"},
        {"w", Lng_Cpp, "4660", "1234"},
        {"dw", Lng_Cpp, "-1", "ffffffff"},
        {"s", Lng_Cpp, "-100", "-100"},
        {"i", Lng_Cpp, "-300", "-300"},
        {"d", Lng_Cpp, "123456", "123456"},
        {"r", Lng_Cpp, "1.5", "1.500000"},
        {"r", Lng_Cpp, "1,5", "1.500000"},
        {"r", Lng_Structured_Text, "-1,25", "-1.2500000"},
        {"r", Lng_S7_300, "2.5e3", "2500.0000000"},
        {"r", Lng_ST_BuR, "1.5", ""},
        {"r", Lng_Concept, "1.5", ""},
        {"t", Lng_Cpp, "T#1s", "T#01S000MS"},
        {"t", Lng_Cpp, "t#1m30s", "T#01M30S000MS"},
        {"t", Lng_Cpp, "250", "T#250MS"},
        {"ton", Lng_Cpp, "T#2s", "T#02S000MS"},
        {"limit", Lng_Cpp, "99", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Variable) + " " + c.Stored);
        Globals().ProjectLanguage = c.Language;
        V(c.Variable).SetValue(c.Stored);
        EXPECT_EQ(V(c.Variable).GetValue(), c.Shown);
    }
}

TEST_F(OnlineVariableTest, TheTypedValueBehindTheTexts) {
    V("r").SetValue("1,5");
    EXPECT_EQ(V("r").GetREAL(), 1.5f);
    V("r").SetValue("1.5");
    EXPECT_EQ(V("r").GetREAL(), 1.5f);
    V("t").SetValue("T#1s");
    EXPECT_EQ(V("t").GetAsTIME(), 1000);
    EXPECT_EQ(V("t").GetDINT(), 1000);
    // 255 sets all eight bits of the byte, and the same bits read as a signed SINT give -1.
    V("b").SetValue("255");
    EXPECT_EQ(V("b").GetSINT(), -1);
    V("ton").SetValue("T#1s500ms");
    EXPECT_EQ(V("ton").GetTimerValue(), 1500);
    V("ctud").SetCounterValue(7);
    EXPECT_EQ(V("ctud").GetValue(), "7");
}

TEST_F(OnlineVariableTest, ValuesThatCannotBeShownOrStored) {
    // Makes the test provider throw on reading a counter; GetValue answers with 000 instead of
    // passing the exception on.
    Resource->LocalProvider->FailCounter = true;
    EXPECT_EQ(V("ctud").GetValue(), "000");
    try {
        V("big").GetValue();
        FAIL() << "shown";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "DataType \"LINT\" not supported in TOnlineVariable.GetValue");
    }
    EXPECT_THROW(V("ctud").SetValue("3"), Exception);
    EXPECT_THROW(V("big").SetValue("3"), Exception);
    EXPECT_THROW(V("i").SetValue("1.5"), EConvertError);
    EXPECT_THROW(V("r").SetValue("1.5.6"), EConvertError);
    // Well formed, but above the REAL maximum of about 3.4e38, so the conversion has to refuse it.
    EXPECT_THROW(V("r").SetValue("1e99"), EConvertError);
    // Created just before the malformed TIME, whose error is shown to the user as well as raised;
    // the count of one covers that message.
    TScriptedUserInteraction ui;
    EXPECT_THROW(V("t").SetValue("T#soon"), EConvertError);
    EXPECT_EQ(ui.Shown().size(), 1u);
}

TEST_F(OnlineVariableTest, SizesAndAVariableWithoutPlace) {
    TStringList lines;
    lines.SetText(VarText(
        {Var(ioLocalStatic, "STRING", "text", 1), Var(ioLocalStatic, "INT", "free", 2, "5")}));
    TInstance other("O", cntStructureInstance, 1, 2, TStringList(), lines, etInstanceStructure);
    TOnlineVariable& text = *other.GetOnlineVariable(0);
    try {
        text.SetSizeInBit();
        FAIL() << "sized";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot get size of datatype \"STRING\"");
    }
    try {
        text.GetSizeInBit();
        FAIL() << "size given";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "internal error: Size of \"text\" not initialized");
    }
    TOnlineVariable& free = *other.GetOnlineVariable(1);
    EXPECT_FALSE(free.IsPlaced());
    EXPECT_THROW(free.GetINT(), Exception);
    EXPECT_THROW(free.SetValue("5"), Exception);
    EXPECT_THROW(free.GetValue(), Exception);
    // Its initial value has nowhere to go.
    EXPECT_NO_THROW(free.WriteInitialValue());
    // 61001 ms is 60000 + 1000 + 1, hence one minute, one second and one millisecond.
    EXPECT_EQ(TOnlineVariable::TIME2String(61001), "T#01M01S001MS");
}

}  // namespace
}  // namespace zelk
