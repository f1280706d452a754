// The STEP 7 statement writer: assignments, operators, functions, type
// changes in the accumulator, IF, FOR and EXIT, labels, temporaries and the
// edge memories.

#include "translator/targets/step7/step7_writer.h"

#include "shared/exception.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"

#include "translator/targets/step7/step7_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// The instruction of a line: without its leading tabs, its terminator and
// its comment, a label kept in front; empty for a comment line.
std::string Instruction(std::string line) {
    if (const std::size_t comment = line.find("\t//"); comment != std::string::npos)
        line.erase(comment);
    line.erase(0, line.find_first_not_of('\t') == std::string::npos ? line.size()
                                                                    : line.find_first_not_of('\t'));
    if (!line.empty() && line.back() == ';') line.pop_back();
    return line;
}

Lines Instructions(const Lines& lines) {
    Lines result;
    for (const std::string& line : lines)
        if (std::string i = Instruction(line); !i.empty()) result.push_back(i);
    return result;
}

struct TInstructionCase {
    const char* Formula;
    Lines Expected;
};

class Step7StatementsTest : public Step7Test {
protected:
    // Each formula written on its own gives the instructions expected.
    void ExpectInstructions(const std::vector<TInstructionCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Formula);
            Clear();
            EXPECT_EQ(Instructions(Write(c.Formula)), c.Expected);
        }
    }

    void SetUp() override {
        Step7Test::SetUp();
        for (const char* name : {"p", "q", "r"}) Var(name, dtBOOL);
        for (const char* name : {"i", "j", "k", "n"}) Var(name, dtINT);
        for (const char* name : {"d", "e", "f"}) Var(name, dtDINT);
        for (const char* name : {"re", "rs", "rt"}) Var(name, dtREAL);
        for (const char* name : {"w", "v", "u"}) Var(name, dtWORD);
        for (const char* name : {"dw", "dv"}) Var(name, dtDWORD);
        Var("bt", dtBYTE);
        Var("s", dtSINT);
    }
};

TEST_F(Step7StatementsTest, BoolAssignment) {
    Var("a", dtBOOL, ioIn, "in a");
    Var("b", dtBOOL, ioIn, "in b");
    Var("x", dtBOOL, ioOut, "out x");
    EXPECT_EQ(Write("x := a AND NOT b;"),
              (Lines{"\tU    #a;\t// in a", "\tUN    #b;\t// in b", "\t\t// x := a AND NOT b",
                     "\t=        #x;\t// out x"}));
}

TEST_F(Step7StatementsTest, IntSubtraction) {
    Var("x", dtINT, ioOut);
    Var("y", dtINT, ioIn, "minuend");
    Var("z", dtINT, ioIn);
    EXPECT_EQ(Write("x := y - z;"), (Lines{"\tL        #y;\t// minuend", "\tL        #z;", "\t-I;",
                                           "\t\t// x := y - z", "\tT        #x;"}));
}

// Only instructions STEP 7 has: NEGI/NEGD/NEGR, INVI/INVD, MOD on double
// integers, comparisons of words as integers; untyped literals are written
// in the type of the operation they take part in.
TEST_F(Step7StatementsTest, InstructionsOfOperators) {
    ExpectInstructions({
        {"i := -j;", {"L        #j", "NEGI", "T        #i"}},
        {"d := -e;", {"L        #e", "NEGD", "T        #d"}},
        {"re := -rs;", {"L        #rs", "NEGR", "T        #re"}},
        {"i := NOT j;", {"L        #j", "INVI", "T        #i"}},
        {"d := NOT e;", {"L        #e", "INVD", "T        #d"}},
        {"w := NOT v;", {"L        #v", "INVI", "T        #w"}},
        {"d := e MOD f;", {"L        #e", "L        #f", "MOD", "T        #d"}},
        {"i := j MOD k;",
         {"L        #j", "L        #k", "ITD", "TAK", "ITD", "TAK", "MOD", "T        #i"}},
        {"w := v AND u;", {"L        #v", "L        #u", "UW", "T        #w"}},
        {"dw := dw XOR dv;", {"L        #dw", "L        #dv", "XOD", "T        #dw"}},
        {"p := v = u;", {"L        #v", "L        #u", "==I", "=        #p"}},
        {"p := dw <> dv;", {"L        #dw", "L        #dv", "<>D", "=        #p"}},
        {"p := i < j;", {"L        #i", "L        #j", "<I", "=        #p"}},
        {"p := re >= rs;", {"L        #re", "L        #rs", ">=R", "=        #p"}},
        {"re := rs + 2;", {"L        #rs", "L        2.0", "+R", "T        #re"}},
        {"d := e * 5;", {"L        #e", "L        L#5", "*D", "T        #d"}},
        {"re := 3;", {"L        3.0", "T        #re"}},
        {"p := 1;", {"SET", "=        #p"}},
        {"re := rs ** rt;",
         {"L        #rs", "L        #rt", "TAK", "LN", "*R", "EXP", "T        #re"}},
        // A power of integers is carried out on REAL operands.
        {"re := j ** k;",
         {"L        #j", "ITD", "DTR", "L        #k", "ITD", "DTR", "TAK", "LN", "*R", "EXP",
          "T        #re"}},
        {"d := e + j;", {"L        #e", "L        #j", "ITD", "+D", "T        #d"}},
    });
}

TEST_F(Step7StatementsTest, BoolTermsAndConstants) {
    ExpectInstructions({
        {"p := q = FALSE;", {"UN    #q", "=        #p"}},
        {"p := q = TRUE;", {"U    #q", "=        #p"}},
        {"p := q = r;", {"X    #q", "XN    #r", "=        #p"}},
        {"p := q XOR r;", {"X    #q", "X    #r", "=        #p"}},
        {"p := NOT q = FALSE;", {"U    #q", "=        #p"}},
        {"p := TRUE;", {"SET", "=        #p"}},
        {"p := FALSE;", {"CLR", "=        #p"}},
        {"p := NOT q;", {"UN       #q", "=        #p"}},
        {"p := q AND TRUE;", {"U    #q", "=        #p"}},
    });
    Clear();
    EXPECT_EQ(Failure("p := q OR TRUE;"),
              "The constant \"TRUE\" decides the term in which it stands; leave the term out of "
              "the formula for STEP 7.");
}

// A SINT widened to INT keeps the left operand in accumulator 2: the sign
// is filled in with OW on accumulator 1 alone, and the status bits stay.
TEST_F(Step7StatementsTest, SintWidenedWithinAccumulatorOne) {
    EXPECT_EQ(Instructions(Write("i := j + s;")),
              (Lines{"L        #j", "L        #s", "RRD  8", "SPZ  C0", "RLD  8", "OW   W#16#FF00",
                     "SPA  C1", "C0:\tRLD 8", "C1:\tNOP 0", "+I", "T        #i"}));
}

TEST_F(Step7StatementsTest, StandardFunctions) {
    ExpectInstructions({
        {"i := ABS(j);",
         {"L        #j", "L    DW#16#0", ">=I", "TAK", "SPB B0", "NEGI", "B0:\tNOP 1",
          "T        #i"}},
        {"re := ABS(rs);", {"L        #rs", "ABS", "T        #re"}},
        {"re := SQRT(rs);", {"L        #rs", "SQRT", "T        #re"}},
        // An INT argument is converted to the REAL the function takes.
        {"re := SQRT(j);", {"L        #j", "ITD", "DTR", "SQRT", "T        #re"}},
        {"re := LOG(rs);", {"L        #rs", "LN", "L    2.302585e+000", "/R", "T        #re"}},
        {"dw := SHL(IN := dw, N := 3);", {"L        3", "L        #dw", "SLD", "T        #dw"}},
        {"w := SHR(IN := v, N := j);", {"L        #j", "L        #v", "SRW", "T        #w"}},
        {"w := INT_TO_BCD_WORD(j);", {"L        #j", "ITB", "T        #w"}},
        {"d := REAL_TO_DINT(rs);", {"L        #rs", "RND", "T        #d"}},
    });
}

// Constructs STEP 7 has no instruction for fail the member with a message,
// rather than writing an invalid line or a display text into the code.
TEST_F(Step7StatementsTest, ConstructsWithoutInstructionFail) {
    const struct {
        const char* Formula;
        const char* Message;
    } cases[] = {
        {"re := rs MOD rt;", "STEP 7 has no instruction for \"MOD\" on REAL."},
        {"re := DWORD_TO_REAL(dw);",
         "The function \"DWORD_TO_REAL\" does not exist in STEP 7.\n\rThe compilat is not "
         "suitable for STEP 7!"},
        {"bt := SHL(IN := bt, N := 1);", "Byte shift/rotate not supported by hardware"},
        {"w := ROL(IN := v, N := 1);", "WORD rotate not supported by hardware, only DWORD"},
        {"w := SHL(IN := v, N := -1);",
         "The initial value of input \"N:=-1\" must not be less than zero in the function SHL"},
        {"bt := 300;", "The value \"300\" of \"300\" is out of the range of BYTE (-128 to 255)."},
        {"FOR i := 5 TO 2 DO j := j + 1; END_FOR;",
         "With regard of the FOR .. TO.. expression\n\rFOR  i := 5  TO  2\n\rthe final value "
         "must be 0 or 1!!"},
        {"FOR i := 5 TO n DO j := j + 1; END_FOR;",
         "With regard of the FOR .. TO.. expression\n\rFOR  i := 5  TO  n\n\rthe final value "
         "must be 0 or 1!!"},
        {"FOR i := 5 TO 1 BY 0 DO j := j + 1; END_FOR;",
         "The step \"0\" of the FOR loop over \"i\" must be an integer from 1 to 256 or -256 to "
         "-1 in STEP 7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Formula);
        Clear();
        EXPECT_EQ(Failure(c.Formula), c.Message);
    }
    EXPECT_TRUE(UI.Shown().empty());
}

TEST_F(Step7StatementsTest, ForLoopCountsDownWithLoop) {
    EXPECT_EQ(Instructions(Write("FOR i := 5 TO 1 DO j := j + 1; END_FOR;")),
              (Lines{"L        5", "B0:\tT        #i", "L        #j", "L        1", "+I",
                     "T        #j", "L        #i", "LOOP  B0"}));
    Clear();
    const Lines stepped = Instructions(Write("FOR i := 9 TO 0 BY -3 DO j := j + 1; END_FOR;"));
    ASSERT_GE(stepped.size(), 2U);
    EXPECT_EQ(stepped[stepped.size() - 2], "DEC  2");
    EXPECT_EQ(stepped.back(), "LOOP  B1");
}

// The jump to the end of an IF is left out only where the THEN part ends
// with an EXIT's jump; an EXIT earlier in the loop does not take it from a
// later IF.
TEST_F(Step7StatementsTest, ExitAndElse) {
    const Lines lines = Instructions(
        Write("FOR i := 5 TO 1 DO IF p THEN EXIT; ELSE j := 1; END_IF; "
              "IF q THEN EXIT; END_IF; IF r THEN j := 2; ELSE j := 3; END_IF; END_FOR;"));
    const Lines expected{
        "L        5",       "B0:\tT        #i", "U        #p", "SPBN B2",      // THEN: EXIT
        "SPA  B1",          "B2:\tL        1",  "T        #j",                 // ELSE
        "B3:\tU        #q", "SPBN B4",          "SPA  B1",                     // IF q THEN EXIT
        "B4:\tU        #r", "SPBN B5",          "L        2",  "T        #j",  // THEN
        "SPA  B6",          "B5:\tL        3",  "T        #j",                 // ELSE
        "B6:\tL        #i", "LOOP  B0",         "B1:\tCLR"};
    EXPECT_EQ(lines, expected);
}

// A label always stands before an instruction: NOP 0 completes one that
// has none; labels are at most four characters long.
TEST_F(Step7StatementsTest, LabelsStandBeforeInstructions) {
    TStep7& writer = Writer();
    writer.AusgabeLabel("B7");
    writer.Ausgabe("", "a comment", true, false);
    writer.AusgabeLabel("B8");
    writer.AusgabeLabel("B9");
    writer.Ausgabe("SET", "", true, true);
    writer.AusgabeLabel("AUSG");
    writer.WriteFunction();
    EXPECT_EQ(Written(Out), (Lines{"B7:\tNOP 0;", "\t\t// a comment", "B8:\tNOP 0;", "B9:\tSET;",
                                   "AUSG:\tNOP 0;"}));
    EXPECT_EQ(Message([&] { writer.AusgabeLabel("B1000"); }),
              "The jump label \"B1000\" of member \"Member\" is not one STEP 7 accepts (1 to 4 "
              "characters).");
}

TEST_F(Step7StatementsTest, TemporariesAndEdgeMemories) {
    Var("E1", dtR_Trig, ioLocalStatic);
    Write("i := (j - k) - (k - n);");
    for (const char* name : {"TMP_1", "TMP_2"}) {
        const TMsr* temp = Msr.GetMsrByName(name);
        ASSERT_NE(temp, nullptr) << name;
        EXPECT_EQ(temp->StorageType, ioLocalTemp);
        EXPECT_EQ(temp->DataType, dtINT);
        EXPECT_EQ(temp->Comment, "Temp Var");
    }
    const TMsr* memory = Msr.GetMsrByName("E1_OLD");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->StorageType, ioLocalStatic);
    EXPECT_EQ(memory->DataType, dtBOOL);
    EXPECT_EQ(memory->Comment, "old trigger value of  \"E1\"");
    // Preparing again adds no second memory.
    Writer().CheckAndSortMsrList();
    std::int32_t memories = 0;
    for (std::int32_t i = 0; i < Msr.Count(); ++i) memories += Msr.GetMsr(i)->Name == "E1_OLD";
    EXPECT_EQ(memories, 1);
}

TEST_F(Step7StatementsTest, SourceFileName) {
    EXPECT_EQ(Writer().FormatAWLFileName("C:\\out\\VeryLongMemberName.txt"),
              "C:\\out\\VeryLongMemberN.awl");
    EXPECT_EQ(Writer().FormatAWLFileName("C:\\out\\abc.txt"), "C:\\out\\abc.awl");
}

}  // namespace
