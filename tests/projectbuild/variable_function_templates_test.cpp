// The templates of the variable functions without a database: the exact
// statement texts with the keys of their variables, the list they go to,
// the variables they need generated, and the counter-sequence check.

#include "projectbuild/variable_function_templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Generated variables get keys from 100 on, in the order they are asked for.
struct TKeys {
    std::map<std::string, std::int32_t> Given;
    std::int32_t operator()(const std::string& name) {
        // The size is taken before the insertion, so the first name gets 100 and the second 101.
        // For a name already known try_emplace changes nothing and gives back the earlier key, so
        // one name keeps one key.
        return Given.try_emplace(name, 100 + static_cast<std::int32_t>(Given.size()))
            .first->second;
    }
};

// One row of the table: the owner, its operands and formula go in, and the statements come out
// with their keys. Keys are listed in the order the variables stand in the text, repeats included.
struct TemplateCase {
    TFormulaType Function;
    TStatementVariable Owner;
    std::vector<TStatementVariable> Operands;
    std::string Formula;
    std::vector<TFunctionStatement> Expected;
    bool Post;
};

TEST(VariableFunctionTemplates, StatementsNameTheirVariablesWithTheirKeys) {
    // The keys are chosen so that their origin can be read from them: 1 to 6 are these operands,
    // 10 is the owner, 11 a second operand and 100 upwards a generated variable.
    const TStatementVariable t1{"T1", 1}, c1{"C1", 2}, btn{"Btn", 3}, a{"A", 4}, b{"B", 5},
        cnt{"Cnt", 6};
    // T1.Q counts as a generated variable of its own, hence key 100 and not the 1 of T1. For the
    // double edge the owner's flags are asked for first: Go_R 100, Go_F 101, then A_R 102, A_F
    // 103, B_R 104, B_F 105. The second statement reuses 100, 101 and 10.
    const TemplateCase cases[] = {
        {fcCreateTimer, {"Start", 10}, {t1, {"T_Delay", 11}}, "T1;T_Delay;",
         {{"T1(IN:= Start, PT:= T_Delay);", {1, 10, 11}}}, true},
        {fcTimerGoneOff, {"Done", 10}, {t1}, "", {{"Done:= T1.Q;", {10, 100}}}, false},
        {fcInitCounter, {"Set", 10}, {c1, {"Preset", 11}}, "C1;Preset;",
         {{"C1(LD:= Set, PV:= Preset);", {2, 10, 11}}}, true},
        {fcCounterUpOff, {"Full", 10}, {c1}, "", {{"Full:= C1.QU;", {10, 100}}}, false},
        {fcCounterDownOff, {"Empty", 10}, {c1}, "", {{"Empty:= C1.QD;", {10, 100}}}, false},
        {fcCounterFrontEntry, {"Inc", 10}, {c1}, "", {{"C1(CU:= Inc);", {2, 10}}}, true},
        {fcCounterBackEntry, {"Dec", 10}, {c1}, "", {{"C1(CD:= Dec);", {2, 10}}}, true},
        {fcCounterReset, {"Rst", 10}, {c1}, "", {{"C1(R:= Rst);", {2, 10}}}, true},
        {fcCompare, {"Hot", 10}, {a, b}, "A > B;", {{"Hot := A > B;", {10, 4, 5}}}, false},
        {fcRaisingEdge, {"Go", 10}, {btn}, "Btn", {{"Btn_R(CLK:= Btn, Q=> Go);", {100, 3, 10}}},
         false},
        {fcFallingEdge, {"Go", 10}, {btn}, "Btn", {{"Btn_F(CLK:= Btn, Q=> Go);", {100, 3, 10}}},
         false},
        // One statement per signal, each with its own nine keys; the owner's
        // flags are the same in both.
        {fcRaiseFallEdge,
         {"Go", 10},
         {a, b},
         "",
         {{"A_R(CLK:= A, Q=> Go_R);A_F(CLK:= A, Q=> Go_F);Go := Go_R OR Go_F;",
           {102, 4, 100, 103, 4, 101, 10, 100, 101}},
          {"B_R(CLK:= B, Q=> Go_R);B_F(CLK:= B, Q=> Go_F);Go := Go_R OR Go_F;",
           {104, 5, 100, 105, 5, 101, 10, 100, 101}}},
         false},
        {fcArithmetic, {"Go", 10}, {cnt, cnt}, "Cnt := Cnt + 1;",
         {{"IF Go THEN Cnt := Cnt + 1; END_IF;", {10, 6, 6}}}, true},
        {fcSingleArithmetic, {"Go", 10}, {cnt, cnt}, "Cnt := Cnt + 1;",
         {{"Go_R(CLK:= Go, Q=> Go_RKey);IF Go_RKey THEN Cnt := Cnt + 1; END_IF;",
           {100, 10, 101, 101, 6, 6}}},
         true},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(strFormulaType[c.Function]);
        // A new map for each case, so the generated keys start at 100 again and do not depend on
        // the order of the table.
        TKeys keys;
        // std::ref passes the object itself and not a copy, so all requests of one call share the
        // same map, even if the callable is copied on the way.
        const std::vector<TFunctionStatement> statements =
            FunctionStatements(c.Function, c.Owner, c.Operands, c.Formula, std::ref(keys));
        // Has to stop the test on a mismatch: the loop uses the same index for both vectors and
        // would run past the end of the shorter one.
        ASSERT_EQ(statements.size(), c.Expected.size());
        for (std::size_t i = 0; i < statements.size(); ++i) {
            EXPECT_EQ(statements[i].Text, c.Expected[i].Text);
            EXPECT_EQ(statements[i].Keys, c.Expected[i].Keys);
        }
        // Which list a statement goes to depends on the function alone; neither the operands nor
        // the formula are asked.
        EXPECT_EQ(IsPostStatement(c.Function), c.Post);
    }
}

TEST(VariableFunctionTemplates, OperandCountsPerFunction) {
    struct Case {
        TFormulaType Function;
        std::vector<std::int32_t> Fitting;
        std::vector<std::int32_t> NotFitting;
    };
    // Creating a timer or counter takes exactly two operands, the block and its preset. Reading an
    // output, resetting or watching a single edge takes one. The double edge, the comparison and
    // the arithmetic accept several but not zero.
    const Case cases[] = {
        {fcCreateTimer, {2}, {0, 1, 3}},    {fcInitCounter, {2}, {1, 3}},
        {fcTimerGoneOff, {1}, {0, 2}},      {fcCounterReset, {1}, {2}},
        {fcRaisingEdge, {1}, {2}},          {fcRaiseFallEdge, {1, 2, 5}, {0}},
        {fcCompare, {1, 3}, {0}},           {fcSingleArithmetic, {1, 4}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(strFormulaType[c.Function]);
        for (const std::int32_t rows : c.Fitting) EXPECT_TRUE(OperandCountFits(c.Function, rows));
        // The counts that must be refused lie next to the accepted ones where there is a fixed
        // number, so a limit that is off by one is noticed.
        for (const std::int32_t rows : c.NotFitting)
            EXPECT_FALSE(OperandCountFits(c.Function, rows));
    }
}

// Joins the fields into one line, so a single comparison covers them all and a failure prints
// readable text. The enum values serve as indexes into the name tables.
std::string Describe(const TGeneratedVariable& v) {
    return v.Name + " " + v.TypeName + " " + strDataType[v.DataType] + " " +
           strStorageType[v.StorageType] + " " + v.Comment;
}

// The owner is called Go in each case. Names are built from the operand for outputs and edges,
// such as T1.Q or Btn_R, and from the owner for the flags and for the single arithmetic.
TEST(VariableFunctionTemplates, GeneratedVariablesPerFunction) {
    struct Case {
        TFormulaType Function;
        std::vector<std::string> Operands;
        TLanguage Language;
        std::vector<std::string> Expected;
    };
    // The order of the result is part of the check. For two signals, A's triggers come first, then
    // the owner's flags, then B's triggers. The language matters for Go_RKey: local temporary in
    // Structured Text, local static for Phoenix. Functions that need nothing generated give an
    // empty list.
    const Case cases[] = {
        {fcTimerGoneOff, {"T1"}, Lng_Structured_Text,
         {"T1.Q BOOL BOOL Output binary output of timer (\"T1\")"}},
        {fcCounterUpOff, {"C1"}, Lng_Structured_Text,
         {"C1.QU BOOL BOOL Output binary ouput of counter (\"C1\")"}},
        {fcCounterDownOff, {"C1"}, Lng_Structured_Text,
         {"C1.QD BOOL BOOL Output binary ouput of counter (\"C1\")"}},
        {fcRaisingEdge, {"Btn"}, Lng_Structured_Text,
         {"Btn_R R_TRIG R_TRIG Local Static trigger FB of  \"Btn\""}},
        {fcFallingEdge, {"Btn"}, Lng_Structured_Text,
         {"Btn_F F_TRIG F_TRIG Local Static trigger FB of  \"Btn\""}},
        // The owner's flags once, whatever the number of signals.
        {fcRaiseFallEdge, {"A", "B"}, Lng_Structured_Text,
         {"A_R R_TRIG R_TRIG Local Static trigger FB of  \"A\"",
          "A_F F_TRIG F_TRIG Local Static trigger FB of  \"A\"",
          "Go_R BOOL BOOL Local Static trigger FB of  \"Go_R\"",
          "Go_F BOOL BOOL Local Static trigger FB of  \"Go_F\"",
          "B_R R_TRIG R_TRIG Local Static trigger FB of  \"B\"",
          "B_F F_TRIG F_TRIG Local Static trigger FB of  \"B\""}},
        {fcSingleArithmetic, {"", ""}, Lng_Structured_Text,
         {"Go_RKey BOOL BOOL Local Temporary trigger FB of  \"Go\"",
          "Go_R R_TRIG R_TRIG Local Static trigger FB of  \"Go\""}},
        {fcSingleArithmetic, {""}, Lng_ST_Phoenix,
         {"Go_RKey BOOL BOOL Local Static trigger FB of  \"Go\"",
          "Go_R R_TRIG R_TRIG Local Static trigger FB of  \"Go\""}},
        {fcCreateTimer, {"T1", "T_Delay"}, Lng_Structured_Text, {}},
        {fcArithmetic, {""}, Lng_ST_Phoenix, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(strFormulaType[c.Function]);
        std::vector<std::string> described;
        for (const TGeneratedVariable& v : GeneratedVariables(c.Function, "Go", c.Operands,
                                                              c.Language))
            described.push_back(Describe(v));
        EXPECT_EQ(described, c.Expected);
    }
}

// An output of a counter may be read only after counting in its own direction. A sequence without
// any counting is accepted, so a lone output is no fault.
TEST(VariableFunctionTemplates, CounterSequences) {
    // Short names keep the sequences readable. QU belongs to Up and QD to Down.
    constexpr TFormulaType Up = fcCounterFrontEntry, Down = fcCounterBackEntry,
                           QU = fcCounterUpOff, QD = fcCounterDownOff;
    struct Case {
        std::vector<TFormulaType> Sequence;
        // The index of the first function that breaks the order, or no value for a good sequence.
        std::optional<std::size_t> Fault;
    };
    // In Up, QD, Down the fault is at 1, because QD follows an Up. A reset between Up and QU is
    // itself the fault, also at 1. In Up, Down, QU, QD it is at 2: the latest counting before QU
    // was Down.
    const Case cases[] = {
        {{Up, Up, QU, Down, QD}, std::nullopt},
        {{QU, Up}, 0},  // an output before the counting
        {{}, std::nullopt},
        {{QD}, std::nullopt},
        {{Down, QD, Up, QU}, std::nullopt},
        {{Up, QD, Down}, 1},  // the other direction's output
        {{Up, fcCounterReset, QU}, 1},
        {{Up, Down, QU, QD}, 2},
    };
    for (const Case& c : cases) {
        // Copied into a vector of int so that the trace prints plain numbers for the functions.
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.Sequence.begin(),
                                                             c.Sequence.end())));
        // The cast comes before the subtraction: size() is unsigned, so 0 - 1 would wrap to a huge
        // number. The empty sequence thus gives -1 as its last index.
        const auto last = static_cast<std::int64_t>(c.Sequence.size()) - 1;
        EXPECT_EQ(CounterSequenceFault(c.Sequence, last), c.Fault);
    }
}

}  // namespace
}  // namespace zelk
