// The Structured Text writer's statements and expressions: formulas of a
// member written as Structured Text, the calls of timers, counters, edge
// detectors, user function blocks and functions in both output modes, what
// the writer refuses, and a corpus of formulas that the formula parser reads
// back from what was written.

#include "translator/targets/st/st_writer.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"
#include "statemachine/operand.h"
#include "statemachine/statements.h"

#include "translator/targets/st/st_readback.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

class STStatementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_Structured_Text;
        Globals().AusgangInParamList = 1;
        for (int k = 0; k < 200; ++k) Keys.Add(-1);  // any variable
        for (const char* name : {"a", "b", "c"}) Var(name, dtBOOL, ioIn);
        Var("y", dtBOOL, ioOut);
        for (const char* name : {"x", "n"}) Var(name, dtINT);
        Var("i", dtINT);
        Var("d", dtDINT);
        for (const char* name : {"r", "s"}) Var(name, dtREAL);
        for (const char* name : {"v", "u", "w"}) Var(name, dtWORD);
        Var("t", dtTIME);
        Var("Delay", dtTIME, ioIn);
        Var("Five", dtTIME, ioConstant, "5000");
        Var("T1", dtTON);
        Var("C1", dtCTUD);
        Var("Trig", dtR_Trig);
        Var("Text1", dtString);
        Var("Text2", dtString);
        Var("Stop", dtBOOL);
        // A user function block: Start in, Q out, Level in-out.
        Block("M1", "Motor", dtBlock_FB, etTypePrapFB,
              {{"Start", dtBOOL, ioIn}, {"Q", dtBOOL, ioOut}, {"Level", dtINT, ioInAndOut}});
        // A user function Add2 of INT with input In1 and output Rest.
        Block("Add2", "Add2", dtINT, etCallFunction,
              {{"In1", dtINT, ioIn}, {"Rest", dtINT, ioOut}, {"Add2", dtINT, ioOut}});
    }
    void TearDown() override {
        ST1131Unit().OutList.reset();
        Globals().Reset();
    }

    void Var(const std::string& name, TDataType type, TStorageType storage = ioLocalStatic,
             const std::string& initial = "") {
        Msr.AddMsr(name, "", initial, "", "", storage, type, strDataType[type],
                   Msr.GetNextLocalVarKey(), etNotSpecified);
    }

    void Block(const std::string& name, const std::string& type, TDataType dataType,
               TMemberType memberType,
               const std::vector<std::tuple<const char*, TDataType, TStorageType>>& params) {
        auto list = std::make_unique<TMsrList>(type, "", memberType, "", false, false, false);
        std::int32_t key = 1;
        for (const auto& [param, paramType, storage] : params)
            list->Add(
                std::make_unique<TMsrParam>(nullptr, name, param, "", paramType, storage, key++));
        Msr.Add(std::make_unique<TMsrFunctionBlock>(name, "", "", dataType, type, ioLocalStatic,
                                                    Msr.GetNextLocalVarKey(), memberType, "", false,
                                                    std::move(list)));
    }

    // The member's post-statements written, as lines without their leading
    // tabs; empty lines and comment lines left out.
    Lines Write(const std::string& formula) {
        Msr.PostStatements->Statements.clear();
        Msr.AddToPostStatementList(formula, Keys);
        return WriteStatements();
    }

    Lines WriteStatements() {
        TStringList out;
        TST1131 writer(Msr, out, nullptr);
        writer.WriteFunction();
        Written = out.Text();
        Lines lines;
        for (const std::string& line : out) {
            const std::string text =
                line.substr(std::min(line.find_first_not_of('\t'), line.size()));
            if (!text.empty() && !text.starts_with("(*")) lines.push_back(text);
        }
        return lines;
    }

    std::string Failure(const std::string& formula) {
        return Message([&] { Write(formula); });
    }

    TMsrList Msr{"Member", "", etTypeForeignFB, "", false, false, false};
    TIntegerList Keys;
    TScriptedUserInteraction UI;
    std::string Written;  // the lines last written, joined
};

int Count(const Lines& lines, const std::regex& pattern) {
    int count = 0;
    for (const std::string& line : lines) count += std::regex_search(line, pattern);
    return count;
}

TEST_F(STStatementsTest, FormulasAreWrittenAsStructuredText) {
    struct Case {
        const char* formula;
        Lines lines;
    } cases[] = {
        {"IF a THEN x := 1; ELSIF b THEN x := 2; ELSIF c THEN x := 3; ELSE x := 4; END_IF;",
         {"IF a", "THEN x  :=  INT#1;", "ELSIF b", "THEN x  :=  INT#2;", "ELSIF c",
          "THEN x  :=  INT#3;", "ELSE ", "x  :=  INT#4;", "END_IF;"}},
        // An IF inside a branch of the chain is a statement of its own.
        {"IF a THEN x := 1; ELSIF b THEN IF c THEN x := 2; END_IF; ELSE x := 3; END_IF;",
         {"IF a", "THEN x  :=  INT#1;", "ELSIF b", "THEN IF c", "THEN x  :=  INT#2;", "END_IF;",
          "ELSE ", "x  :=  INT#3;", "END_IF;"}},
        // Conversions of an operand, the operators by data type.
        {"r := d;", {"r  :=  DINT_TO_REAL(d);"}},
        {"w := v XOR u;", {"w  :=  v XOR u;"}},
        {"y := a XOR b;", {"y  :=  a XOR b;"}},
        {"y := x > 5 AND NOT a;", {"y  :=  x > INT#5 AND NOT a;"}},
        {"d := d MOD 3 + (d - 1) * 2;", {"d  :=  d MOD DINT#3+(d-DINT#1)*DINT#2;"}},
        {"r := TIME_TO_REAL(t) / r ** 2;", {"r  :=  TIME_TO_REAL(t)/r**REAL#2.0;"}},
        // Standard functions; the shifts by name.
        {"w := SHL(IN := v, N := 2);", {"w  :=  SHL(IN:=v,N:=2);"}},
        {"w := ROR(IN := v, N := x);", {"w  :=  ROR(IN:=v,N:=x);"}},
        {"r := SQRT(r) + ABS(s);", {"r  :=  SQRT(r)+ABS(s);"}},
        // Literals in the forms of Structured Text.
        {"r := 2;", {"r  :=  REAL#2.0;"}},
        {"y := 1;", {"y  :=  TRUE;"}},
        {"t := t + 500;", {"t  :=  t+T#500MS;"}},
        {"t := -5000;", {"t  :=  -T#05S000MS;"}},
        {"t := Five;", {"t  :=  T#05S000MS;"}},
        // A number beside a TIME in "*" and "/" stays a number.
        {"t := t * 2;", {"t  :=  t*2;"}},
        {"t := 3 * t / x;", {"t  :=  3*t/x;"}},
        // FOR, EXIT and RETURN.
        {"FOR i := 1 TO n BY 2 DO IF i > 5 THEN EXIT; END_IF; x := i; END_FOR;",
         {"FOR i:=INT#1 TO n BY INT#2 DO", "IF i > INT#5", "THEN EXIT;", "END_IF;", "x  :=  i;",
          "END_FOR;"}},
        {"RETURN;", {"RETURN;"}},
        // Timers and counters are called once, after the statements, with
        // every input the statements gave them.
        {"T1(IN := a, PT := Delay); x := 1;", {"x  :=  INT#1;", "T1(IN:=a,PT:=Delay);"}},
        {"T1(IN := a, PT := TIME#1500);", {"T1(IN:=a,PT:=T#01S500MS);"}},
        {"C1(CU := a, PV := 10); C1(CU := b); C1(R := c);", {"C1(CU:=b OR a,PV:=INT#10,R:=c);"}},
        // An edge detector is called where it stands, its output behind.
        {"Trig(CLK := a, Q => y);", {"Trig(CLK := a);", "y := Trig.Q;"}},
        // User function blocks and functions; an empty parameter list.
        {"M1(Start := a, Q => y, Level := x);", {"M1(", "Start := a,", "Q => y,", "Level := x);"}},
        {"M1();", {"M1();"}},
        {"Add2(In1 := x, Rest => n, Add2 => i);", {"i := Add2(", "In1 := x,", "Rest => n);"}},
        {"Add2();", {"Add2();"}},
        {"i := Add2(In1 := 5) + 1;", {"i  :=  Add2(In1 := 5)+INT#1;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        Lines written = Write(c.formula);
        // (Parameter lines begin with two blanks.)
        for (std::string& line : written)
            if (line.starts_with("  ")) line.erase(0, 2);
        EXPECT_EQ(written, c.lines) << Written;
        // One IF and one END_IF per chain.
        EXPECT_EQ(Count(written, std::regex(R"(\bIF )")),
                  Count(written, std::regex(R"(\bEND_IF;)")));
        EXPECT_EQ(ST1131Unit().CountIf, 0);
    }
}

TEST_F(STStatementsTest, OutputsAreAssignedInsideOrOutsideTheCall) {
    struct Case {
        TLanguage language;
        std::int32_t mode;
        Lines lines;
    } cases[] = {
        {Lng_Structured_Text, 1, {"M1(", "  Start := a,", "  Q => y,", "  Level := x);"}},
        {Lng_Structured_Text, 2, {"M1(", "  Start := a,", "  Level := x);", "  y := M1.Q;"}},
        // The B&R variant assigns its outputs as the Phoenix variant does,
        // whatever the build chose.
        {Lng_ST_BuR, 0, {"M1(", "  Start := a,", "  Level := x);", "  y := M1.Q;"}},
        {Lng_ST_BuR, 1, {"M1(", "  Start := a,", "  Level := x);", "  y := M1.Q;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << strLanguage[c.language] << " mode " << c.mode);
        Globals().ProjectLanguage = c.language;
        Globals().AusgangInParamList = c.mode;
        EXPECT_EQ(Write("M1(Start := a, Q => y, Level := x);"), c.lines);
    }

    // A function's outputs in mode 2 follow the assignment of its value; a
    // function without outputs writes only its call.
    Globals().ProjectLanguage = Lng_Structured_Text;
    Globals().AusgangInParamList = 2;
    EXPECT_EQ(Write("i := Add2(In1 := x, Rest => n);"),
              (Lines{"i  :=  Add2(In1:=x);", "n := Add2.Rest;"}));
    EXPECT_EQ(Write("i := Add2(In1 := x);"), (Lines{"i  :=  Add2(In1:=x);"}));
    EXPECT_EQ(Write("Add2(In1 := x, Rest => n);"),
              (Lines{"Add2(", "  In1 := x);", "  n := Add2.Rest;"}));
    EXPECT_EQ(ST1131Unit().OutList, nullptr);
}

// The build leaves the output-assignment mode of the B&R variant at 0 (it
// asks only for Structured Text); the variant still assigns the outputs of
// its calls behind them, of user function blocks and of user functions.
TEST_F(STStatementsTest, BernUndRainAssignsTheOutputsOfItsCalls) {
    struct Case {
        const char* formula;
        Lines lines;
    } cases[] = {
        {"M1(Start := a, Q => y, Level := x);",
         {"M1(", "  Start := a,", "  Level := x);", "  y := M1.Q;"}},
        {"i := Add2(In1 := x, Rest => n);", {"i  :=  Add2(In1:=x);", "n := Add2.Rest;"}},
    };
    Globals().ProjectLanguage = Lng_ST_BuR;
    Globals().AusgangInParamList = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Write(c.formula), c.lines) << Written;
    }
    EXPECT_EQ(Globals().AusgangInParamList, 0);
}

TEST_F(STStatementsTest, WhatStructuredTextCannotExpressFailsTheMember) {
    struct Case {
        const char* formula;
        const char* message;  // a part of it
    } cases[] = {
        {"y := Text1 = Text2;", "Operator = not supported for the data type STRING"},
        {"x := 40000;", "out of the range of the data type INT"},
        {"FOR i := 1 TO n - 1 DO x := i; END_FOR;", "The end value \"n - INT#1\" of a FOR loop"},
        {"Stop();", "The expression \"Stop\" with the value \"\" is not valid in ST."},
        {"w := SHL(IN := v, N := -1);", "\"N:=-1\" must not be less than zero in the function SHL"},
        {"T1(IN := a, PT := Delay); T1(IN := b);", "\"T1\" is given the input IN twice"},
        {"T1(IN := a, PT := Delay, Q => y);", "read T1.Q in an assignment instead"},
        {"IF Add2(In1 := x, Rest => n) > 0 THEN x := 1; END_IF;", "an IF condition"},
        {"M1(Start := a, Q => y, Level := x + 1);", "the in-out parameter Level of M1"},
        {"Add2(In1 := d);", "Mismatch of Data Types: FORMAL \"In1 / INT\" | ACTUAL \"d / DINT\""},
    };
    Globals().AusgangInParamList = 2;
    for (const auto& c : cases) {
        const std::string message = Failure(c.formula);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.formula << "\n" << message;
        // Nothing of the statement is left for the next member.
        EXPECT_EQ(ST1131Unit().CountIf, 0) << c.formula;
        EXPECT_EQ(ST1131Unit().OutList, nullptr) << c.formula;
    }
}

// The formula parser reads what the writer wrote, over the member's own
// variables, and writing what it read gives the same text again, blanks
// and line breaks aside: what was written as a call with its output
// assignments behind reads back as the call and assignments, which the
// writer lays out as assignments.
TEST_F(STStatementsTest, WrittenFormulasReadBackAsWritten) {
    const char* corpus[] = {
        "IF a THEN x := 1; ELSIF b THEN IF c THEN x := 2; END_IF; ELSIF c THEN x := 3; "
        "ELSE x := 4; END_IF;",
        "r := d; r := r * 2.5 + 2; y := x > 5 AND NOT a OR b XOR c;",
        "w := v XOR u AND SHL(IN := w, N := 2); w := ROL(IN := v, N := 1);",
        "d := d MOD 3 + (d - 1) * 2; x := -x; x := ABS(x);",
        "r := SQRT(r) + TIME_TO_REAL(t) / r ** 2; x := DINT_TO_INT(d);",
        "t := t * 2; t := x * t; y := 1; y := FALSE;",
        "FOR i := 1 TO n BY 2 DO IF i > 5 THEN EXIT; END_IF; x := i; END_FOR;",
        "T1(IN := a AND b, PT := Delay); y := T1.Q; C1(CU := a, PV := 10); C1(CU := b);",
        "Trig(CLK := a OR b, Q => y);",
        "M1(Start := a, Q => y, Level := x); M1();",
        "i := Add2(In1 := x + 1); Add2(In1 := x, Rest => n, Add2 => i);",
        "RETURN;",
    };
    const auto normalized = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"(\s+)"), "");
    };
    for (std::int32_t mode : {1, 2}) {
        Globals().AusgangInParamList = mode;
        for (const char* formula : corpus) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ": " << formula);
            Write(formula);
            const std::string first = Written;
            TStringList lines;
            lines.SetText(first);
            std::unique_ptr<TStatementList> read;
            try {
                read = ReadBack(lines, Msr);
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message() << "\n" << first;
                continue;
            }
            Msr.PostStatements = std::move(read);
            WriteStatements();
            EXPECT_EQ(normalized(Written), normalized(first));
        }
    }
}

TEST_F(STStatementsTest, ConversionCallsByLanguage) {
    struct Case {
        TLanguage language;
        TConversionVector conversion;
        const char* calls;  // nullptr: refused
        std::int32_t count;
    } cases[] = {
        {Lng_Structured_Text, {dtDINT, dtREAL}, "DINT_TO_REAL(", 1},
        {Lng_Structured_Text, {dtINT}, "", 0},
        {Lng_Structured_Text, {dtSINT, dtINT, dtDINT}, "INT_TO_DINT(SINT_TO_INT(", 2},
        {Lng_Structured_Text, {dtTIME, dtREAL}, "TIME_TO_REAL(", 1},
        {Lng_ST_Phoenix, {dtTIME, dtREAL}, "DINT_TO_REAL(TIME_TO_DINT(", 2},
        {Lng_ST_Phoenix, {dtTIME, dtDINT, dtREAL}, "DINT_TO_REAL(TIME_TO_DINT(", 2},
        // IEC 61131-3 converts between TIME and DINT; the vendor variants
        // carry a TIME as a DINT.
        {Lng_Structured_Text, {dtTIME, dtDINT}, "TIME_TO_DINT(", 1},
        {Lng_Structured_Text, {dtDINT, dtTIME}, "DINT_TO_TIME(", 1},
        {Lng_ST_BuR, {dtDINT, dtTIME}, "", 0},
        {Lng_C, {dtTIME, dtREAL}, nullptr, 0},
    };
    TStringList out;
    TST1131 writer(Msr, out, nullptr);
    for (const auto& c : cases) {
        Globals().ProjectLanguage = c.language;
        std::int32_t count = -1;
        if (!c.calls) {
            EXPECT_THROW(writer.WriteAriDataTypeConversion(c.conversion, count), Exception);
            continue;
        }
        EXPECT_EQ(writer.WriteAriDataTypeConversion(c.conversion, count), c.calls)
            << Text(c.conversion);
        EXPECT_EQ(count, c.count) << Text(c.conversion);
    }
}

}  // namespace
