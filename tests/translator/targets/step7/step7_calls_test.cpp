// STEP 7 calls: timers on S5 timers, counters, edge detectors, calls of user
// function blocks and call statements, block returns.

#include "translator/targets/step7/step7_writer.h"

#include "shared/exception.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"
#include "statemachine/statements.h"

#include "translator/targets/step7/step7_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// Checks, line by line, the STEP 7 instructions written for calls of timers, counters, edge
// detectors, function blocks and call statements, and for block returns. A test declares
// variables, lets Write or WriteCallFunction append to the shared Out, and compares the lines;
// refused input comes back as an exception text through Failure or Message. Variables and the
// writer live for the whole test, while formulas and lines pile up until Clear drops them, so a
// test with several formulas clears in between. Some tests also look in Msr for helper variables
// that the writer declared itself.
class Step7CallsTest : public Step7Test {
protected:
    // The base SetUp comes first because it resets the globals and fills Keys before variables are
    // added. The comment "start" of a reappears behind the expected U #a lines, while b and y have
    // no comment and give bare lines.
    void SetUp() override {
        Step7Test::SetUp();
        Var("a", dtBOOL, ioIn, "start");
        Var("b", dtBOOL, ioIn);
        Var("y", dtBOOL, ioOut);
    }

    // A variable of a derived function block type with INT parameters.
    void Instance(const std::string& name, const std::string& type) {
        // The parameters live in a list of their own, named after the type, with keys counted from
        // 1 independently of the keys in Msr.
        auto params = std::make_unique<TMsrList>(type, "", etTypePrapFB, "", false, false, false);
        std::int32_t key = 1;
        for (const auto& [param, storage] :
             {std::tuple{"a", ioIn}, std::tuple{"b", ioIn}, std::tuple{"c", ioOut}})
            params->Add(
                std::make_unique<TMsrParam>(nullptr, name, param, "", dtINT, storage, key++));
        // Ownership of the parameter list passes to the instance here, so params must not be used
        // afterwards. The text "an instance" is what the CALL line later shows as its comment.
        Msr.Add(std::make_unique<TMsrFunctionBlock>(name, "", "an instance", dtBlock_FB, type,
                                                    ioLocalStatic, Msr.GetNextLocalVarKey(),
                                                    etTypePrapFB, "", false, std::move(params)));
    }
};

TEST_F(Step7CallsTest, TimerWithAFixedTime) {
    Var("T1", dtTON, ioIn, "timer one");
    Var("Preset", dtTIME, ioConstant, "five seconds", "5000");
    // The preset is known while writing, so the S5 word is loaded directly: 5000 ms is 500 steps
    // of 10 ms, giving base digit 0 and count 500, W#16#0500.
    EXPECT_EQ(Write("T1(IN := a, PT := Preset);"),
              (Lines{"\tU        #a;\t// start", "\tL    W#16#0500;\t// five seconds",
                     "\tSE       #T1;\t// timer one"}));
    // A TIME literal as preset is the same fixed time.
    Clear();
    // Without the Clear before it, this call would be written together with the first one and the
    // line count of 3 would not hold.
    const Lines literal = Write("T1(IN := a, PT := TIME#5000);");
    ASSERT_EQ(literal.size(), 3U);
    EXPECT_EQ(literal[1], "\tL    W#16#0500;");
    // Neither form of fixed preset may leave a conversion variable behind in the member.
    EXPECT_EQ(Msr.GetMsrByName("TempTimerVariable"), nullptr);
}

// A variable time is converted by the library function TIM_S5TI into one
// S5TIME variable that all timers of the member share.
TEST_F(Step7CallsTest, TimersWithVariableTimesShareTheConversion) {
    Var("T1", dtTON, ioIn);
    Var("T2", dtTON, ioIn);
    Var("Time1", dtTIME, ioIn, "first time");
    Var("Time2", dtTIME, ioIn);
    // Sharing one variable works because the T1 lines load it before the conversion for T2
    // overwrites it. SE acts on the result of the U before it, which L leaves alone, so the
    // conversion call stands ahead of the U.
    const Lines lines = Write("T1(IN := a, PT := Time1); T2(IN := b, PT := Time2);");
    const std::string library =
        "\t// Please insert \"FC 40\" from \"Standard Library -> IEC "
        "Function Blocks -> Blocks\" into your project";
    EXPECT_EQ(
        lines,
        (Lines{"\tCALL  \"TIM_S5TI\" (" + library, "\t   IN:= #Time1,\t// first time",
               "\t   RET_VAL:= #TempTimerVariable);\t// TempVariable", "\tU        #a;\t// start",
               "\tL        #TempTimerVariable;\t// IECTime -> S5Time Value", "\tSE       #T1;",
               "\tCALL  \"TIM_S5TI\" (" + library, "\t   IN:= #Time2,",
               "\t   RET_VAL:= #TempTimerVariable);\t// TempVariable", "\tU        #b;",
               "\tL        #TempTimerVariable;\t// IECTime -> S5Time Value", "\tSE       #T2;"}));
    // Counting through the list by index would reveal a second variable of the same name, which a
    // single lookup by name would not.
    int conversions = 0;
    for (std::int32_t i = 0; i < Msr.Count(); ++i) {
        const TMsr& v = *Msr.GetMsr(i);
        if (v.Name != "TempTimerVariable") continue;
        ++conversions;
        EXPECT_EQ(v.DataType, dtWORD);
        EXPECT_EQ(v.StorageType, ioLocalTemp);
    }
    EXPECT_EQ(conversions, 1);
    // No elapsed time is read: no variable for one.
    EXPECT_EQ(Msr.GetMsrByName("TempTimerTime"), nullptr);
}

// The S5 timer's time is converted back by S5TI_TIM into a TIME variable
// of its own: the S5TIME word holds no TIME (and no time above 65535 ms).
TEST_F(Step7CallsTest, ElapsedTimeReadBackThroughTheLibrary) {
    Var("T1", dtTON, ioIn);
    Var("Time1", dtTIME, ioIn);
    Var("t", dtTIME, ioOut);
    const Lines lines = Write("T1(IN := a, PT := Time1); t := T1.ET;");
    // The first six lines are the T1 call itself (three for the conversion, then U, L and SE), so
    // only the reading of ET is compared.
    const Lines elapsed(lines.begin() + 6, lines.end());
    // An S5 timer counts down, so LC gives the time still to run, and ET is preset minus
    // remainder. The preset is loaded first because -D subtracts the last loaded value from the
    // one before: with 5000 ms preset and 3000 ms left the result is 2000 ms.
    EXPECT_EQ(elapsed,
              (Lines{"\tLC   #T1;\t// BCD value of timer", "\tT    #TempTimerVariable;",
                     "\tCALL  \"S5TI_TIM\" (\t// Please insert \"FC 33\" from \"Standard Library "
                     "-> IEC Function Blocks -> Blocks\" into your project",
                     "\t   IN:= #TempTimerVariable,\t// Format S5Time",
                     "\t   RET_VAL:= #TempTimerTime);\t// Timerwert im Format TIME",
                     "\tL   #Time1;", "\tL    #TempTimerTime;\t// Value of timer",
                     "\t-D;\t// Der Akku enth\xE4lt ET", "\t\t// t := T1.ET", "\tT        #t;"}));
    const TMsr* time = Msr.GetMsrByName("TempTimerTime");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->DataType, dtTIME);
    EXPECT_EQ(time->StorageType, ioLocalTemp);
    EXPECT_EQ(Msr.GetMsrByName("TempTimerVariable")->DataType, dtWORD);  // declared S5TIME

}

// A fixed preset needs no conversion to start the timer, but reading its
// elapsed time does.
TEST_F(Step7CallsTest, ElapsedTimeOfAFixedPreset) {
    Var("T1", dtTON, ioIn);
    Var("Preset", dtTIME, ioConstant, "", "70000");
    Var("t", dtTIME, ioOut);
    // Reading ET needs the preset as a TIME for the subtraction, so 70000 ms appears as
    // T#01M10S000MS, which is 1 min 10 s. The lines are searched one by one, so their order and
    // the jumps of the IF are not fixed by this test.
    const Lines lines = Write("T1(IN := a, PT := Preset); IF a THEN t := T1.ET; END_IF;");
    for (const char* line : {"\t   IN:= #TempTimerVariable,\t// Format S5Time",
                             "\t   RET_VAL:= #TempTimerTime);\t// Timerwert im Format TIME",
                             "\tL   T#01M10S000MS;"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// Beyond what an S5 timer or counter holds the member fails: no box after
// which a timer would run with a wrong time.
TEST_F(Step7CallsTest, TimeAndCountBeyondTheLimitsFail) {
    Var("T1", dtTON, ioIn);
    Var("C1", dtCTUD, ioIn);
    // Both constants lie just past what three BCD digits can hold: a count of 1000 against 999,
    // and 10000000 ms against 999 steps of 10 s, which is 9990000 ms.
    Var("Long", dtTIME, ioConstant, "", "10000000");
    Var("Many", dtINT, ioConstant, "", "1000");
    Var("Out", dtTIME, ioOut);
    EXPECT_EQ(Failure("T1(IN := a, PT := Long);"),
              "For S7-Timer until to 2H 46,5Min (9990000ms) is implemented.\n\rThe required "
              "current value is higher and corresponds to 10000000ms.");
    // The refused formula is already among the post-statements when the exception comes, so it has
    // to be dropped or the next Write would meet it again.
    Clear();
    // The expected text is in Latin-1 bytes. The literal is split after \xFC because the following
    // b is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(Failure("C1(CU := a, LD := b, PV := Many);"),
              "Der Z\xE4hlwert \"1000\"\r\ndarf 999 nicht \xFC"
              "bersteigen. Siehe Z\xE4hlglied: \"C1");
    // A time variable of a usage that gives the timer no time.
    Clear();
    EXPECT_EQ(Failure("T1(IN := a, PT := Out);"),
              "The TIMER INPUT with the NAME Out and with the statement \n\rEITHER includes a "
              "wrong USAGE: Output  Please assign \"constant\" if there is a fixed time value or "
              "\"input\" otherwise.\n\rOR if it is hard addressed, a wrong Datatype:TIME");
    // The refusals reach the caller as exceptions alone; no message box may have been shown.
    EXPECT_TRUE(UI.Shown().empty());
}

TEST_F(Step7CallsTest, Counters) {
    Var("C1", dtCTUD, ioIn, "counter");
    // The constant sits exactly on the highest permitted count, so it must still be accepted and
    // appear as the literal C#999.
    Var("Limit", dtINT, ioConstant, "", "999");
    Var("Count", dtINT, ioIn);
    EXPECT_EQ(Write("C1(CU := a, CD := b, LD := y, PV := Limit);"),
              (Lines{"\tU        #a;\t// start", "\tZV       #C1;\t// counter", "\tU        #b;",
                     "\tZR       #C1;\t// counter", "\tU        #y;", "\tL    C#999;",
                     "\tS        #C1;\t// counter"}));
    Clear();
    // A variable count is an INT, but the counter is set from BCD, hence ITB after the load. The
    // second U #y combines y with itself, so the S still depends on y alone.
    EXPECT_EQ(Write("C1(CU := a, R := b, LD := y, PV := Count);"),
              (Lines{"\tU        #a;\t// start", "\tZV       #C1;\t// counter", "\tU        #b;",
                     "\tR        #C1;\t// counter", "\tU        #y;", "\tL        #Count;",
                     "\tITB;\t// INT to BCD (Signum + 3 digits)", "\tU        #y;",
                     "\tS        #C1;\t// counter"}));
    // Without LD the counter is only counted and reset.
    Clear();
    EXPECT_EQ(Write("C1(CU := a, R := b);"),
              (Lines{"\tU        #a;\t// start", "\tZV       #C1;\t// counter", "\tU        #b;",
                     "\tR        #C1;\t// counter"}));
}

TEST_F(Step7CallsTest, EdgeDetectorsKeepTheirInputInTheOldMemory) {
    Var("x", dtBOOL, ioIn);
    Var("E", dtR_Trig, ioLocalStatic);
    Var("F", dtF_Trig, ioLocalStatic);
    // FP and FN compare the input with the bit kept from the previous pass and then store the new
    // value. Each detector therefore needs its own bit, E_OLD and F_OLD, even though both watch x
    // here.
    EXPECT_EQ(Write("E(CLK := x, Q => y); F(CLK := x, Q => y);"),
              (Lines{"\tU        #x;", "\tFP  #E_OLD;", "\t=    #y;", "\tU        #x;",
                     "\tFN  #F_OLD;", "\t=    #y;"}));
    // Its Q has no memory of its own to be read from.
    Clear();
    EXPECT_EQ(Failure("y := E.Q AND x;"),
              "The output \"E.Q\" of an edge detector can not be read in STEP 7; give it a "
              "variable in the call (Q => variable).");
}

TEST_F(Step7CallsTest, DerivedFunctionBlockCall) {
    Instance("Inst", "MyFB");
    Var("xi", dtINT, ioIn);
    Var("yi", dtINT, ioOut);
    Var("di", dtDINT, ioIn);
    // The output is written with := like the inputs, the last parameter has no comma, and the
    // comment of the instance follows the opening bracket.
    EXPECT_EQ(Write("Inst(a := xi, b := 5, c => yi);"),
              (Lines{"\tCALL    #Inst (\t// an instance", "\t  a := #xi,", "\t  b := 5,",
                     "\t  c := #yi", "\t);"}));
    Clear();
    // The types of formal and actual parameter are compared: a DINT is not narrowed to the INT
    // parameter a.
    EXPECT_EQ(Failure("Inst(a := di);"),
              "Mismatch of Data Types: FORMAL \"a / INT\" | ACTUAL \"di / DINT\"");
    Clear();
    // The type would fit here, but a sum is not a single operand that the CALL could take, so the
    // expression is refused with its text.
    EXPECT_EQ(Failure("Inst(a := xi + 1);"),
              "The actual parameter \"xi + 1\" of \"a\" in the call of \"Inst\" must be a "
              "variable or a literal in STEP 7.");
}

TEST_F(Step7CallsTest, CallStatements) {
    Var("i1", dtINT, ioIn);
    // The call text goes straight to the writer without passing through the post-statements.
    // Variable names gain their #, and => turns into :=.
    Writer().WriteCallFunction("FC7(IN:=a,OUT=>b)");
    EXPECT_EQ(Written(Out), (Lines{"\tCALL FC7(", "\t\tIN:=#a,", "\t\tOUT:=#b);"}));
    // Literals stay literals; blanks of a formula's call text are dropped.
    Out.Clear();
    // Clearing Out is enough here, since no formula was added to the member.
    Writer().WriteCallFunction("FC8(IN := 5,EN := TRUE,RET_VAL:=i1)");
    EXPECT_EQ(Written(Out),
              (Lines{"\tCALL FC8(", "\t\tIN:=5,", "\t\tEN:=TRUE,", "\t\tRET_VAL:=#i1);"}));
    EXPECT_EQ(Message([&] { Writer().WriteCallFunction("FC9(IN:=a+1)"); }),
              "The actual parameter \"a+1\" of the call \"FC9(IN:=a+1)\" must be a variable or a "
              "literal in STEP 7.");
}

TEST_F(Step7CallsTest, Returns) {
    EXPECT_EQ(Write("RETURN;"), (Lines{"\tBEA;"}));
    TFBReturn open("Open", "", "AUF  DB 5");
    Writer().WriteAriNode(open);
    // Out still holds the lines of the RETURN above, so only the last line is looked at. The value
    // of the node is written as it stands, with its two blanks, plus a tab and a semicolon.
    EXPECT_EQ(Written(Out).back(), "\tAUF  DB 5;");
    TFBReturn jump("Jump", "", "JU 3");
    // A value that is not accepted as an instruction raises an exception naming both the node and
    // its value.
    EXPECT_EQ(Message([&] { Writer().WriteAriNode(jump); }),
              "The expression \"Jump\" with the value \"JU 3\" is not valid in Step 7.");
}

}  // namespace
