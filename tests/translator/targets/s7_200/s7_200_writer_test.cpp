// The S7-200 statement writer: formulas written as S7-200 lines, run on a
// small S7-200 machine to see what they compute; the processor-dependent
// comparisons, timers, labels, and the constructs that fail a member.

#include "translator/targets/s7_200/s7_200_writer.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"

#include "translator/echo_target.h"
#include "translator/member_fixture.h"
#include "translator/targets/s7_200/s7_200_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

class S7_200WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_200;
        Globals().ProcessorType = "CPU 224";
        for (int k = 0; k < 100; ++k)
            Keys.Add(-1);  // any variable
        // Inputs and outputs of the formulas; on the 22x processors they
        // are written by their symbols, "#a" and so on.
        for (const char* name : {"a", "b", "c"})
            Declare(name, ioIn, dtINT);
        Declare("e", ioIn, dtDINT);
        Declare("s", ioIn, dtSINT);
        Declare("f", ioIn, dtREAL);
        for (const char* name : {"q", "r", "go"})
            Declare(name, ioIn, dtBOOL);
        Declare("y", ioOut, dtINT);
        Declare("d", ioOut, dtDINT);
        Declare("x", ioOut, dtREAL);
        Declare("p", ioOut, dtBOOL);
        Member.Msr.AddMsr("Edge", "", "", "", "", ioLocalStatic, dtR_Trig, "R_TRIG", 990,
                          etNotSpecified);
    }
    void TearDown() override { Globals().Reset(); }

    void Declare(const std::string& name, TStorageType storage, TDataType type,
                 const std::string& address = "", const std::string& value = "") {
        Member.Msr.AddMsr(name, address, value, "", "", storage, type, strDataType[type], ++FKey,
                          etNotSpecified);
    }

    // The formula compiled and written by a new writer; its lines without
    // the leading tabs and empty lines.
    Lines Write(const std::string& formula) {
        Out.Clear();
        List = std::make_unique<TStatementList>();
        Member.Msr.AddToStatementList(formula, Keys, *List);
        Writer = std::make_unique<TS7_200>(Member.Msr, Out, nullptr);
        Writer->CompileStatementList(*List);
        Writer->WriteStatementList(*List);
        return Statements(Out);
    }

    // The message of the exception that writing the formula raises.
    std::string Failure(const std::string& formula) {
        return Message([&] { Write(formula); });
    }

    TMemberFixture Member;
    TIntegerList Keys;
    TStringList Out;
    std::unique_ptr<TStatementList> List;
    std::unique_ptr<TS7_200> Writer;
    TScriptedUserInteraction UI;

private:
    std::int32_t FKey = 0;
};

// ---------------------------------------------------------------- what the lines compute

// Each formula runs on the machine with the inputs given; the outputs must
// be what the formula says, and the inputs must keep their values.
TEST_F(S7_200WriterTest, FormulasComputeWhatTheySay) {
    struct Case {
        const char* formula;
        std::function<void(TS7_200Machine&)> inputs;
        std::function<void(const TS7_200Machine&)> check;
    };
    const auto ints = [](int a, int b, int c) {
        return [=](TS7_200Machine& m) {
            m.SetInt("#a", a);
            m.SetInt("#b", b);
            m.SetInt("#c", c);
        };
    };
    const auto bits = [](bool q, bool r) {
        return [=](TS7_200Machine& m) {
            m.SetBit("#q", q);
            m.SetBit("#r", r);
            m.SetBit("#p", !q);  // a stale output the formula must overwrite
        };
    };
    const auto y = [](int expected) {
        return [=](const TS7_200Machine& m) { EXPECT_EQ(m.Int("#y"), expected); };
    };
    const auto p = [](bool expected) {
        return [=](const TS7_200Machine& m) { EXPECT_EQ(m.Bit("#p"), expected); };
    };
    const Case cases[] = {
        // Arithmetic keeps the order of its operands.
        {"y := a - b;", ints(7, 3, 0), y(4)},
        {"y := a / b;", ints(20, 4, 0), y(5)},
        {"y := a - b * c;", ints(20, 3, 4), y(8)},
        {"y := (a - b) - (b - c);", ints(10, 4, 1), y(3)},
        {"y := a + b * c;", ints(1, 2, 3), y(7)},
        {"y := -a;", ints(5, 0, 0), y(-5)},
        {"y := ABS(a);", ints(-6, 0, 0), y(6)},
        {"y := ABS(a);", ints(6, 0, 0), y(6)},
        {"y := SHL(IN := a, N := 2);", ints(3, 0, 0), y(12)},
        // BOOL logic, NOT included.
        {"p := NOT q;", bits(true, false), p(false)},
        {"p := q AND NOT r;", bits(true, true), p(false)},
        {"p := q AND NOT r;", bits(true, false), p(true)},
        {"p := NOT (q OR r);", bits(false, false), p(true)},
        {"p := q OR (r AND NOT q);", bits(false, true), p(true)},
        {"p := FALSE;", bits(false, false), p(false)},
        {"p := q AND TRUE;", bits(true, false), p(true)},
        // Comparisons, also with a computed operand inside a BOOL term.
        {"p := a < b;", ints(1, 2, 0), p(true)},
        {"p := a < b;", ints(2, 2, 0), p(false)},
        {"p := a <> b;", ints(2, 2, 0), p(false)},
        {"p := go AND (a + b > c);",
         [](TS7_200Machine& m) {
             m.SetBit("#go", true);
             m.SetInt("#a", 2);
             m.SetInt("#b", 3);
             m.SetInt("#c", 4);
         },
         p(true)},
        {"p := go AND (a + b > c);",
         [](TS7_200Machine& m) {
             m.SetBit("#go", false);
             m.SetInt("#a", 2);
             m.SetInt("#b", 3);
             m.SetInt("#c", 4);
         },
         p(false)},
        // Data type changes, on either side.
        {"d := a + e;",
         [](TS7_200Machine& m) {
             m.SetInt("#a", -2);
             m.SetInt("#e", 100000);
         },
         [](const TS7_200Machine& m) { EXPECT_EQ(m.DInt("#d"), 99998); }},
        {"d := e - a;",
         [](TS7_200Machine& m) {
             m.SetInt("#a", -2);
             m.SetInt("#e", 100000);
         },
         [](const TS7_200Machine& m) { EXPECT_EQ(m.DInt("#d"), 100002); }},
        {"y := s;", [](TS7_200Machine& m) { m.SetInt("#s", 0xFF); }, y(-1)},
        {"y := s;", [](TS7_200Machine& m) { m.SetInt("#s", 0x7F); }, y(127)},
        {"x := a;", ints(-3, 0, 0),
         [](const TS7_200Machine& m) { EXPECT_EQ(m.Real("#x"), -3.0f); }},
        {"d := REAL_TO_DINT(f);", [](TS7_200Machine& m) { m.SetReal("#f", 2.6f); },
         [](const TS7_200Machine& m) { EXPECT_EQ(m.DInt("#d"), 3); }},
        {"y := DINT_TO_INT(e);", [](TS7_200Machine& m) { m.SetInt("#e", 1234); }, y(1234)},
        // IF chains jump to labels of their own.
        {"IF q THEN y := 1; ELSE y := 2; END_IF;", bits(false, false), y(2)},
        {"IF q THEN y := 1; ELSIF r THEN y := 2; ELSE y := 3; END_IF;", bits(false, true), y(2)},
        {"IF q THEN y := 1; ELSIF r THEN y := 2; ELSE y := 3; END_IF;", bits(true, true), y(1)},
        {"y := 0; IF q THEN IF r THEN y := 1; END_IF; END_IF;", bits(true, false), y(0)},
        {"y := 0; IF q THEN IF r THEN y := 1; END_IF; END_IF;", bits(true, true), y(1)},
        // An edge detector: its output holds in the cycle its input rises.
        {"Edge(CLK := q, Q => p);", bits(true, false), p(true)},
        {"Edge(CLK := q, Q => p);", bits(false, false), p(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const Lines lines = Write(c.formula);
        TS7_200Machine machine(lines);
        c.inputs(machine);
        const auto before = machine.Cells;
        machine.Run();
        EXPECT_EQ(machine.Error, "");
        c.check(machine);
        for (const auto& [cell, value] : before) {
            if (cell != "#p" && cell != "#y") {
                EXPECT_EQ(machine.Cells[cell], value) << cell;
            }
        }
    }
}

// ---------------------------------------------------------------- written forms

TEST_F(S7_200WriterTest, AssignmentsAndArithmeticAsWritten) {
    // The left operand is moved into the accumulator first, the right one
    // applied to it; the result is moved into the target.
    EXPECT_EQ(Write("y := a - b;"), (Lines{"LD    SM0.0", "MOVW  #a,AC0 ", "-I #b,AC0 \t// -b",
                                           "MOVW AC0,#y\t// y := a - b"}));
    EXPECT_EQ(Write("y := b;"), (Lines{"LD    SM0.0", "MOVW #b,#y\t// y := b"}));
    EXPECT_EQ(Write("p := q;"), (Lines{"LD       #q", "// p := q", "=        #p"}));
    EXPECT_EQ(Write("p := q AND NOT r;"),
              (Lines{"LD #q", "UN #r", "// p := q AND NOT r", "=        #p"}));
    EXPECT_EQ(Write("p := NOT q;")[0], "LDN      #q");
}

// "<", ">" and "<>" are the negations of the comparisons the processors 210
// to 216 have; the 22x processors have them.
TEST_F(S7_200WriterTest, ComparisonsByProcessor) {
    struct Case {
        const char* processor;
        const char* formula;
        Lines expected;
        int boxes;
    } cases[] = {
        {"CPU 214", "p := m1 < m2;", {"LDW>= VW10,VW12 ", "NOT "}, 0},
        {"CPU 214", "p := m1 > m2;", {"LDW<= VW10,VW12 ", "NOT "}, 0},
        {"CPU 214", "p := m1 <> m2;", {"LDW= VW10,VW12 ", "NOT "}, 0},
        {"CPU 214", "p := m1 <= m2;", {"LDW<=  VW10,VW12 "}, 0},
        {"CPU 224", "p := m1 < m2;", {"LDW< VW10,VW12 "}, 0},
        {"CPU 226", "p := m1 <> m2;", {"LDW<> VW10,VW12 "}, 0},
        // A processor text that names no CPU: the plain comparison, after a note.
        {"S7-214", "p := m1 < m2;", {"LDW< VW10,VW12 "}, 1},
    };
    Declare("m1", ioAddrMem, dtINT, "VW10");
    Declare("m2", ioAddrMem, dtINT, "VW12");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.processor) + " " + c.formula);
        Globals().ProcessorType = c.processor;
        UI.ClearShown();
        const Lines lines = Write(c.formula);
        ASSERT_GE(lines.size(), c.expected.size());
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.expected.size())),
                  c.expected);
        EXPECT_EQ(static_cast<int>(UI.Shown().size()), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(UI.LastText(),
                      "Enter the real used Processor to resource!\n\rLower Than as < set");
        }
    }
}

TEST_F(S7_200WriterTest, TimerPresetsCountInTheTimersResolution) {
    Member.Msr.AddMsr("T1", "T37", "", "", "", ioIn, dtTON, "TON", 1000, etNotSpecified);
    Declare("Preset", ioConstant, dtTIME, "", "T#1000ms");
    Declare("Factor", ioConstant, dtINT, "", "50");
    Declare("Duration", ioAddrMem, dtTIME, "VD100");
    // T37 counts in 100 ms: 1000 ms are 10 counts, and one more.
    Lines lines = Write("T1(IN := go, PT := Preset);");
    EXPECT_EQ(lines, (Lines{"LD       #go", "TON   T37,11\t// Zeitdauer: 1000ms"}));
    // The timer's output is read at its number.
    EXPECT_EQ(Write("p := T1.Q;")[0], "LD       T37");
    lines = Write("T1(IN := go, PT := Factor);");
    EXPECT_EQ(lines.back(), "TON   T37,50\t// Zeitfaktor: 50");
    // A preset in memory is divided in the accumulator, not in its variable.
    lines = Write("T1(IN := go, PT := Duration);");
    EXPECT_EQ(lines, (Lines{"LD       #go", "MOVD VD100,AC0\t// Duration",
                            "/D 100,AC0\t// Change TIME into Count Value",
                            "TON   T37,AC0\t// Start T1, Zeitfaktor auf AC0"}));
}

// ---------------------------------------------------------------- labels

TEST_F(S7_200WriterTest, LabelsStandOnTheirOwnLinesWithNumbersOfTheirOwn) {
    Write("IF q THEN y := 1; ELSE y := 2; END_IF; IF r THEN y := 3; END_IF;");
    std::set<std::string> labels;
    for (const std::string& line : Out) {
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        const auto at = line.find("LBL ");
        if (at == std::string::npos) continue;
        EXPECT_EQ(line, "\tLBL " + line.substr(at + 4));
        EXPECT_TRUE(labels.insert(line.substr(at + 4)).second) << line;
    }
    EXPECT_EQ(labels, (std::set<std::string>{"000", "001", "002"}));

    // A jump whose label the member never places fails the member.
    TS7_200 writer(Member.Msr, Out, nullptr);
    writer.AusgabeBef(_JPE_, "Z07", "");
    EXPECT_EQ(Message([&] { writer.WriteFunction(); }),
              "internal error: member \"Fixture\" jumps to the label 000, which it does not "
              "place.");
}

// ---------------------------------------------------------------- failures

// What S7-200 cannot do, or this writer does not build, fails the member
// with a message that names it; nothing is left out silently.
TEST_F(S7_200WriterTest, UnsupportedConstructsFailTheMember) {
    Member.Msr.AddMsr("Z1", "Z5", "", "", "", ioIn, dtCTUD, "CTUD", 1001, etNotSpecified);
    Member.Msr.AddMsr("F1", "", "", "", "", ioLocalStatic, dtBlock_FB, "MyBlock", 1002,
                      etTypePrapFB);
    Member.Msr.AddMsr("T5", "T5", "", "", "", ioIn, dtTON, "TON", 1003, etNotSpecified);
    Member.Msr.AddMsr("T1", "", "", "", "", ioIn, dtTON, "TON", 1004, etNotSpecified);
    Declare("Preset", ioConstant, dtTIME, "", "T#1s");
    Declare("Long", ioConstant, dtTIME, "", "T#1h");
    Member.Msr.AddMsr("T37", "T37", "", "", "", ioIn, dtTON, "TON", 1005, etNotSpecified);
    struct Case {
        const char* formula;
        const char* message;
    } cases[] = {
        {"FOR c := 1 TO 5 DO y := c; END_FOR;", "FOR..TO..DO not yet implemented."},
        {"Z1(CU := go, PV := a);", "Counter not yet implemented."},
        {"F1();", "Calls of user function blocks are not supported in S7-200: \"F1\""},
        {"p := q XOR r;", "The Operator XOR is not allowed for Boolean Variables."},
        {"p := q = r;", "The Operator = is not allowed for Boolean Variables:\n\rLD q = r"},
        {"y := a MOD b;",
         "The operator MOD is not supported by S7-200 for the data type INT: a MOD b"},
        {"x := ASIN(f);", "The function \"ASIN\" does not exist in S7-200: ASIN( f)"},
        {"y := SHL(IN := a, N := b);", "The shift count N of the function SHL must be a constant "
                                       "in S7-200: SHL( IN := a, N := b)"},
        // T5 is no timer of the CPU 224: no resolution to count in.
        {"T5(IN := go, PT := Preset);",
         "The timer T5 of \"T5\" has no resolution on the processor \"CPU 224\": it cannot be "
         "started."},
        {"T1(IN := go, PT := Preset);", "The TIMER T1 is not assigned to a Timer Number!"},
        {"T37(IN := go, PT := Long);",
         "The current timer T37\n\rcannot fullfill the demand of 3600000ms.\n\rPress HELP and "
         "choose another Timer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Failure(c.formula), c.message);
    }

    // A label beyond the processor's range.
    Globals().ProcessorType = "CPU 214";
    TS7_200 writer(Member.Msr, Out, nullptr);
    EXPECT_EQ(writer.MaxLabelCheck(253), "253");
    EXPECT_EQ(Message([&] { writer.MaxLabelCheck(300); }),
              "For CPU 214 and higher the allowed maximal label is 255,\r\nTwo labels, 254 "
              "and 255, are reserved for the output parts.\r\nthe actual value amounts to 300.");
    Globals().ProcessorType = "CPU 212";
    EXPECT_THROW(writer.MaxLabelCheck(62), Exception);
    writer.LabelNumber = 61;
    writer.AusgabeLabel("first");
    EXPECT_THROW(writer.AusgabeLabel("second"), Exception);

    // A processor that cannot compute with the types: on the CPU 212 no REAL.
    Globals().ProcessorType = "CPU 212";
    EXPECT_EQ(Failure("x := f + f;"),
              "The entered processor CPU 212 does not accept the operation +\n\rin connection "
              "with the data types\n\r       REAL\n\rand  REAL\n\rLook for the Manual of SIMATIC "
              "S7-200.");
}

TEST_F(S7_200WriterTest, UserFunctionsFailTheMember) {
    TS7_200 writer(Member.Msr, Out, nullptr);
    TAriFunction call("MYFUNC", "", dtINT, -1);
    EXPECT_EQ(Message([&] { writer.WriteAriFunction(call); }),
              "Internal error: Sorry, we forgot to implement this feature in S7 \"function "
              "MYFUNC\"");
    EXPECT_EQ(Message([&] { writer.WriteCallFunction("MYFUNC(a)"); }),
              "Calls of user functions are not supported in S7-200: \"MYFUNC(a)\"");
    EXPECT_TRUE(Out.Empty());
}

}  // namespace
