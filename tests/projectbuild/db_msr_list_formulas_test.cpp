// The variable functions of a member read from a real project database:
// the statements each template gives, parsed into the right list with the
// variables it needs; generated variables added once; the timer, timer
// output and counter checks; and formulas that do not fit their function.

#include "projectbuild/db_msr_list.h"

#include "db_msr_list_fixture.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using test::Names;
using test::Statements;

// Checks how a variable's function and its formula turn into statements when a member is read.
// Each test writes operand variables first, then a formula over their keys, then the variable that
// owns the formula, because each step needs the key the one before returned. Read then builds a
// TDBMsrList, and the tests compare its PreStatements, PostStatements and generated variables with
// expected texts. Where reading must fail, ReadFailure gives the exception's message, and Ui gives
// the text shown to the user before it.
class VariableFunctionTest : public test::DBMsrListTest {
protected:
    // The message of the exception that reading the member raises.
    std::string ReadFailure(std::int32_t member, bool caseSensitive = false) {
        // The list that Read returns is dropped at once, since constructing it already does the
        // reading and raises the exception. Only the project's Exception is caught; another type
        // would leave the helper and fail the test.
        try {
            Read(member, "M", etTypePrapFB, caseSensitive);
        } catch (const Exception& e) {
            return e.Message();
        }
        // A text of its own makes an expected failure that did not happen readable in the
        // EXPECT_EQ output.
        return "no exception";
    }
    // The number of variables of that name in the list.
    static long Occurrences(const TMsrList& list, const std::string& name) {
        // The comparison is exact in letter case, so two names differing only in case count
        // separately.
        const std::vector<std::string> names = Names(list);
        return std::count(names.begin(), names.end(), name);
    }
};

TEST_F(VariableFunctionTest, TemplatesBecomeStatementsWithTheVariablesTheyNeed) {
    // Pre and Post are the full expected contents of the two statement lists, so an empty one
    // states that nothing may be added there. Generated names the variables the test did not
    // declare, with the storage each must get.
    struct Case {
        std::string Title;
        TFormulaType Function;
        std::vector<std::pair<std::string, std::string>> Operands;  // name, data type
        std::string Owner;
        std::string Formula;
        TLanguage Language;
        std::vector<std::string> Pre;
        std::vector<std::string> Post;
        std::vector<std::pair<std::string, TStorageType>> Generated;
    };
    // In these rows a function that computes its owner, such as Done := T1.Q, lands in Pre, and
    // one that is driven by its owner, such as the timer start, lands in Post. For the single
    // calculation, owner Go first feeds Go_R, whose output Go_RKey then guards the assignment, and
    // the literal 1 takes the type of Cnt as INT#1. The two languages differ only in the storage
    // of Go_RKey: temporary for Lng_Structured_Text, static for Lng_ST_Phoenix.
    const Case cases[] = {
        {"Timer", fcCreateTimer, {{"T1", "TON"}, {"T_Delay", "TIME"}}, "Start", "T1;T_Delay;",
         Lng_Structured_Text, {}, {"T1(IN := Start, PT := T_Delay)"}, {}},
        {"TimerQ", fcTimerGoneOff, {{"T1", "TON"}}, "Done", "T1", Lng_Structured_Text,
         {"Done := T1.Q"}, {}, {{"T1.Q", ioOut}}},
        {"Edge", fcRaisingEdge, {{"Btn", "BOOL"}}, "Go", "Btn", Lng_Structured_Text,
         {"Btn_R(CLK := Btn, Q => Go)"}, {}, {{"Btn_R", ioLocalStatic}}},
        {"CountUp", fcCounterFrontEntry, {{"C1", "CTUD"}}, "Inc", "C1", Lng_Structured_Text, {},
         {"C1(CU := Inc)"}, {}},
        {"Reset", fcCounterReset, {{"C1", "CTUD"}}, "Rst", "C1", Lng_Structured_Text, {},
         {"C1(R := Rst)"}, {}},
        {"Single", fcSingleArithmetic, {{"Cnt", "INT"}}, "Go", "Cnt := Cnt + 1;",
         Lng_Structured_Text, {},
         {"Go_R(CLK := Go, Q => Go_RKey)", "IF Go_RKey THEN Cnt := Cnt + INT#1"},
         {{"Go_RKey", ioLocalTemp}, {"Go_R", ioLocalStatic}}},
        {"SinglePhoenix", fcSingleArithmetic, {{"Cnt", "INT"}}, "Go", "Cnt := Cnt + 1;",
         Lng_ST_Phoenix, {},
         {"Go_R(CLK := Go, Q => Go_RKey)", "IF Go_RKey THEN Cnt := Cnt + INT#1"},
         {{"Go_RKey", ioLocalStatic}, {"Go_R", ioLocalStatic}}},
        {"Compare", fcCompare, {{"Level", "INT"}}, "High", "Level > 10;", Lng_Structured_Text,
         {"High := Level > INT#10"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // Set in every pass and before Read, or the Phoenix setting of one row would carry over
        // into the Compare row after it.
        Globals().ProjectLanguage = c.Language;
        // A member per case keeps the names apart, as T1, C1, Cnt and Go each occur in more than
        // one row.
        const std::int32_t member = AddMember(c.Title);
        std::vector<std::int32_t> operands;
        for (const auto& [name, type] : c.Operands) operands.push_back(Var(member, name, type));
        // Cnt stands twice in "Cnt := Cnt + 1;", and the operand list has one entry for each
        // place, so its key is given twice.
        if (c.Function == fcSingleArithmetic) operands.push_back(operands.front());
        Owner(member, c.Owner, c.Function, c.Formula, operands);

        const auto list = Read(member, c.Title, etTypePrapFB);
        EXPECT_EQ(Statements(*list->PreStatements), c.Pre);
        EXPECT_EQ(Statements(*list->PostStatements), c.Post);
        for (const auto& [name, storage] : c.Generated) {
            const TMsr* generated = list->GetMsrByName(name);
            // Has to be an ASSERT, because the next checks dereference the pointer.
            ASSERT_NE(generated, nullptr) << name;
            EXPECT_EQ(generated->StorageType, storage) << name;
            // Var never inserted these variables, so they have no key from the test's rows; theirs
            // must lie above FirstLocalVarKey.
            EXPECT_GT(generated->VarKey, TMsrList::FirstLocalVarKey) << name;
        }
    }
    // Ui is not cleared between the cases, so this one check covers them all.
    EXPECT_TRUE(Ui.Shown().empty());
}

TEST_F(VariableFunctionTest, AGeneratedVariableIsAddedOnce) {
    // Two timer outputs of one timer, and a raising and falling edge over two
    // signals: each statement with its own keys, every variable once.
    const std::int32_t timer = Var(Member, "T1", "TON");
    const std::int32_t a = Var(Member, "A", "BOOL", ioIn);
    const std::int32_t b = Var(Member, "B", "BOOL", ioIn);
    Owner(Member, "Done1", fcTimerGoneOff, "T1", {timer});
    Owner(Member, "Done2", fcTimerGoneOff, "T1", {timer});
    // The formula text names only A, yet both operands get their statements, three for each
    // signal. The edge blocks are named after the signal (A_R, B_R) but their outputs after the
    // owner, so Go_R and Go_F are asked for twice and must still be added once.
    Owner(Member, "Go", fcRaiseFallEdge, "A", {a, b});

    const auto list = Read(Member, "M", etTypePrapFB);
    // The order is part of the check: owners in the order they were made, and within Go the
    // operands in the order of the formula's list.
    EXPECT_EQ(Statements(*list->PreStatements),
              (std::vector<std::string>{"Done1 := T1.Q", "Done2 := T1.Q",
                                        "A_R(CLK := A, Q => Go_R)", "A_F(CLK := A, Q => Go_F)",
                                        "Go := Go_R OR Go_F", "B_R(CLK := B, Q => Go_R)",
                                        "B_F(CLK := B, Q => Go_F)", "Go := Go_R OR Go_F"}));
    for (const char* name : {"T1.Q", "A_R", "A_F", "B_R", "B_F", "Go_R", "Go_F"})
        EXPECT_EQ(Occurrences(*list, name), 1) << name;
    EXPECT_EQ(list->GetMsrByName("Go_R")->DataType, dtBOOL);
    EXPECT_EQ(list->GetMsrByName("A_R")->DataType, dtR_Trig);
}

TEST_F(VariableFunctionTest, AFormulaHeldByTwoVariablesAddsNothing) {
    // The second holder in the same member or in another one; the member's
    // own formula beside it still gives its statement.
    for (const bool sameMember : {true, false}) {
        SCOPED_TRACE(sameMember ? "same member" : "other member");
        const std::int32_t member = AddMember(sameMember ? "Same" : "Other");
        const std::int32_t btn = Var(member, "Btn", "BOOL", ioIn);
        // One formula row whose key is stored in both Go1 and Go2 below, unlike Owner, which
        // inserts a new formula on each call.
        const std::int32_t formula = Data.Formulas().InsertFormula({btn}, "Btn");
        Var(member, "Go1", "BOOL", ioLocalTemp, ltVar, -1, "comment", fcRaisingEdge, formula);
        Var(sameMember ? member : AddMember("Holder"), "Go2", "BOOL", ioLocalTemp, ltVar, -1,
            "comment", fcRaisingEdge, formula);
        const std::int32_t level = Var(member, "Level", "INT");
        Owner(member, "High", fcCompare, "Level > 10;", {level});

        const auto list = Read(member, "M", etTypePrapFB);
        // Only the comparison is left: neither Go1 nor Go2 gets an edge statement, and the shared
        // formula does not stop the reading of High.
        EXPECT_EQ(Statements(*list->PreStatements),
                  (std::vector<std::string>{"High := Level > INT#10"}));
        EXPECT_EQ(list->PostStatements->Count(), 0);
        // The block variable must be missing too, not just the call that would use it.
        EXPECT_EQ(list->GetMsrByName("Btn_R"), nullptr);
    }
}

TEST_F(VariableFunctionTest, ACounterIsCheckedAgainstTheFunctionsThatUseIt) {
    struct Case {
        std::vector<TFormulaType> Uses;
        std::string Fault;  // the function named, empty when the check passes
    };
    // In the first row each count input is made before the output of its direction. In the second,
    // fcCounterUpOff comes before fcCounterFrontEntry, and the message has to name that output.
    const Case cases[] = {
        {{fcCounterFrontEntry, fcCounterFrontEntry, fcCounterUpOff, fcCounterBackEntry,
          fcCounterDownOff},
         ""},
        {{fcCounterUpOff, fcCounterFrontEntry}, "Counter Output QU"},
        {{}, ""},  // no function uses the counter yet
    };
    int n = 0;
    for (const Case& c : cases) {
        // The trace shows n before it is raised, so trace 1 belongs to member M2.
        SCOPED_TRACE(n);
        // The faulty row leaves a message behind, which would fail the check for an empty Ui in
        // the row after it.
        Ui.ClearShown();
        const std::int32_t member = AddMember("M" + std::to_string(++n));
        // The preset value's row does not follow the counter's.
        const std::int32_t counter = Var(member, "C1", "CTUD");
        Var(member, "Between", "INT");
        const std::int32_t preset = Var(member, "Preset", "INT");
        // Counter first, preset second, matching the order of the names in the text. The key is
        // kept because the exception message quotes it.
        const std::int32_t create = Data.Formulas().InsertFormula({counter, preset}, "C1;Preset;");
        Var(member, "Set", "BOOL", ioIn, ltVar, -1, "comment", fcInitCounter, create);
        int use = 0;
        // The order of Uses becomes the order of the rows. Owner gives each use its own formula,
        // since a formula held by two variables would add no statement.
        for (const TFormulaType function : c.Uses)
            Owner(member, "Use" + std::to_string(++use), function, "C1", {counter});

        if (c.Fault.empty()) {
            EXPECT_NO_THROW(Read(member, "M", etTypePrapFB));
            EXPECT_TRUE(Ui.Shown().empty());
            continue;
        }
        // The key in the message is that of the formula creating the counter, not of the use that
        // caused the fault.
        EXPECT_EQ(ReadFailure(member), "Unexpected Behavior in Formula (Create Counter) (" +
                                           std::to_string(create) + ")");
        EXPECT_EQ(Ui.LastText(), "The Expression of Counter \"C1(LD:= Set, PV:= Preset);\"\n\r"
                                 "contains a mistake connected with \"" +
                                     c.Fault + "\".");
    }
}

TEST_F(VariableFunctionTest, ATimerNeedsBothOperandsAndNamesApartFromItsOwner) {
    struct Case {
        std::string Owner;
        std::string Timer;
        std::string Value;
        bool CaseSensitive;
        bool Refused;
    };
    // The first two rows hold the same names and differ only in the case setting, which decides
    // whether start and START are equal. The third sets the owner against the time value instead
    // of the timer.
    const Case cases[] = {
        {"start", "START", "T_Delay", false, true},
        {"start", "START", "T_Delay", true, false},
        {"Go", "T1", "go", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Owner + " " + c.Timer + " " + c.Value);
        Ui.ClearShown();
        const std::int32_t member = AddMember("M" + std::to_string(++n));
        const std::int32_t timer = Var(member, c.Timer, "TON");
        const std::int32_t value = Var(member, c.Value, "TIME");
        // The text names just the timer; the time value is known only through the second operand
        // key.
        const std::int32_t formula = Data.Formulas().InsertFormula({timer, value}, c.Timer + ";");
        Var(member, c.Owner, "BOOL", ioIn, ltVar, -1, "comment", fcCreateTimer, formula);
        if (!c.Refused) {
            EXPECT_NO_THROW(Read(member, "M", etTypePrapFB, c.CaseSensitive));
            continue;
        }
        // The variable quoted is the timer even in the third row, where the clash is between Go
        // and the time value go.
        EXPECT_EQ(ReadFailure(member, c.CaseSensitive),
                  "Unexpected Behavior in Formula (Create Timer) (" + std::to_string(formula) +
                      ") on Variable (" + std::to_string(timer) + ")!");
        EXPECT_EQ(Ui.LastText(), "Regarding the TIMER \"" + c.Timer +
                                     "\":\n\rThere are equal names\n\r"
                                     "               flag name " +
                                     c.Owner + "\n\r               time value " + c.Value +
                                     "\n\rChange them to different one another!");
    }

    // A timer without its time value stops the build; so does an output of
    // a timer without its timer (both left by an unfinished import).
    Ui.ClearShown();
    const std::int32_t incomplete = AddMember("Incomplete");
    const std::int32_t timer = Var(incomplete, "T1", "TON");
    // Key 0 holds the place of the time value, so the formula has two operands of which one is
    // unassigned.
    const std::int32_t formula = Data.Formulas().InsertFormula({timer, 0}, "T1;");
    Var(incomplete, "Go", "BOOL", ioIn, ltVar, -1, "comment", fcCreateTimer, formula);
    EXPECT_EQ(ReadFailure(incomplete),
              "Unexpected Behavior in Formula (Create Timer) (" + std::to_string(formula) + ")");
    EXPECT_EQ(Ui.LastText(), "Please complete the TIMER \"T1;\" first!\n\r"
                             "In all probability an import was not yet finished. Now an "
                             "exception will follow.");

    const std::int32_t orphan = AddMember("Orphan");
    // Here the only operand is unassigned, and the exception quotes its key as Variable (0).
    const std::int32_t output = Data.Formulas().InsertFormula({0}, "");
    Var(orphan, "Done", "BOOL", ioOut, ltVar, -1, "comment", fcTimerGoneOff, output);
    EXPECT_EQ(ReadFailure(orphan), "Unexpected Behavior in Formula (Timer Output Q) (" +
                                       std::to_string(output) + ") on Variable (0)!");
    EXPECT_EQ(Ui.LastText(), "In all probability you have to open the TIMER Q-output after an "
                             "import of a member that becomes compiled.");
}

TEST_F(VariableFunctionTest, FormulasThatDoNotFitTheirFunctionStopTheReading) {
    // One operand where a timer needs two.
    const std::int32_t m1 = AddMember("M1");
    const std::int32_t t1 = Var(m1, "T1", "TON");
    // The list is one entry short, rather than holding a 0 as in the test above, and ends in the
    // same exception text.
    const std::int32_t timer = Data.Formulas().InsertFormula({t1}, "T1;");
    Var(m1, "Go", "BOOL", ioIn, ltVar, -1, "comment", fcCreateTimer, timer);
    EXPECT_EQ(ReadFailure(m1),
              "Unexpected Behavior in Formula (Create Timer) (" + std::to_string(timer) + ")");

    // A counter that the member's list does not hold.
    const std::int32_t m2 = AddMember("M2");
    // C9 is declared in M1 while the formula's owner Inc is in M2, so reading M2 meets a key that
    // its own list lacks.
    const std::int32_t foreign = Var(m1, "C9", "CTUD");
    const std::int32_t count = Data.Formulas().InsertFormula({foreign}, "C9");
    Var(m2, "Inc", "BOOL", ioIn, ltVar, -1, "comment", fcCounterFrontEntry, count);
    EXPECT_EQ(ReadFailure(m2), "Unexpected Behavior in Formula (Count Up) (" +
                                   std::to_string(count) + ") on Variable (" +
                                   std::to_string(foreign) + ")!");

    // Unassigned operands of a comparison and of a calculation.
    const std::int32_t m3 = AddMember("M3");
    const std::int32_t level = Var(m3, "Level", "INT");
    // No variable named Limit is made; its place in the operand list is 0.
    const std::int32_t compare = Data.Formulas().InsertFormula({level, 0}, "Level > Limit;");
    Var(m3, "High", "BOOL", ioOut, ltVar, -1, "comment", fcCompare, compare);
    Ui.ClearShown();
    EXPECT_EQ(ReadFailure(m3), " Unassigned Variable in Formula (" + std::to_string(compare) +
                                   "): \"High := Level > Limit;\"");
    // rfind from position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the rest open.
    EXPECT_EQ(Ui.LastText().rfind("SORRY, THE BUG IS FOUND NOT YET:\n\rThe formula\n\r"
                                  "Level > Limit;\n\r",
                                  0),
              0u);

    const std::int32_t m4 = AddMember("M4");
    const std::int32_t cnt = Var(m4, "Cnt", "INT");
    const std::int32_t calculation = Data.Formulas().InsertFormula({cnt, 0}, "Cnt := Cnt + Step;");
    Var(m4, "Go", "BOOL", ioIn, ltVar, -1, "comment", fcArithmetic, calculation);
    // The quoted text is the whole statement built around the formula: a calculation is wrapped in
    // IF Go THEN ... END_IF, where the comparison above was given its owner as "High := ".
    EXPECT_EQ(ReadFailure(m4), " Unassigned Variable in Formula (" +
                                   std::to_string(calculation) +
                                   "): \"IF Go THEN Cnt := Cnt + Step; END_IF;\"");
    EXPECT_EQ(Ui.LastText().rfind("The formula\n\rCnt := Cnt + Step;\n\r", 0), 0u);
    EXPECT_NE(Ui.LastText().find("HINT 2: IF YOU INSERTED THE MEMBER BY IMPORT:"),
              std::string::npos);

    // A generated variable's name taken by a declared variable of another
    // type.
    const std::int32_t m5 = AddMember("M5");
    const std::int32_t btn = Var(m5, "Btn", "BOOL", ioIn);
    Var(m5, "Btn_R", "INT");
    // The edge on Btn needs a block named Btn_R. A variable already holding that name as INT can't
    // serve as an R_TRIG, so the reading stops and the message gives both types.
    const std::int32_t edge = Data.Formulas().InsertFormula({btn}, "Btn");
    Var(m5, "Go", "BOOL", ioOut, ltVar, -1, "comment", fcRaisingEdge, edge);
    EXPECT_EQ(ReadFailure(m5), "The function \"Raising Edge\" (formula " + std::to_string(edge) +
                                   ") needs the variable \"Btn_R\" of type R_TRIG, but the "
                                   "member declares \"Btn_R\" of type INT. Rename the declared "
                                   "variable.");
}

}  // namespace
}  // namespace zelk
