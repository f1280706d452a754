// The formula editor's tokenizer without a database: the tokens of a text,
// the findings between them and what the user answers, the literal test,
// the operators a comparison allows, and how a name finds its line in the
// editor's identifier list.

#include "projectui/formula/formula_check.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using Texts = std::vector<std::string>;

// The tokens GetOperand hands out one after the other, up to the first
// empty one or a signal.
Texts Tokens(TFormulaCheck& check, const std::string& text) {
    check.SetFormulaText(text);
    Texts tokens;
    std::int32_t position = 0;
    for (std::int32_t n = 1;; ++n) {
        std::string token;
        check.GetOperand(n, position, token);
        if (token.empty())
            break;
        tokens.push_back(token);
        if (token == TFormulaCheck::StopToken || token == TFormulaCheck::RefusedToken)
            break;
    }
    return tokens;
}

std::string Finding(const std::string& found, const std::string& before,
                    const std::string& after) {
    return "There is found \"" + found + "\", is it wrong here?\n\rThe preceeding character:  \"" +
           before + "\"\n\rThe succeeding character:  \"" + after +
           "\"\n\rDelete it now and check once more (OK).";
}

class FormulaTokenizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_Structured_Text;
    }
    void TearDown() override { Globals().Reset(); }

    TScriptedUserInteraction Ui;
    TFormulaCheck Check;
};

TEST_F(FormulaTokenizerTest, TokensAndFindings) {
    struct Case {
        std::string Text;
        TFormulaType Type;
        Texts Tokens;
        Texts Boxes;
    };
    const std::string comparison = "The operator \":=\" is not allowed\n\r"
                                   "in a comparison expression. Please press CTRL + J.\n\r"
                                   "A comparison is one condition that is TRUE or FALSE, ended "
                                   "by \";\", for example: Level > 10 AND NOT Stop;";
    const Case cases[] = {
        {"IF x THEN y := 1; END_IF;", fcArithmetic, {"IF", "x", "THEN", "y", "1", "END_IF"}, {}},
        {"x := INT#5 + REAL#1.5;", fcArithmetic, {"x", "INT#5", "REAL#1.5"}, {}},
        // No typed literals: the type is a name of its own.
        {"x := T#5s;", fcArithmetic, {"x", "T", "5s"}, {}},
        {"x := TIME#5s;", fcArithmetic, {"x", "TIME", "5s"}, {}},
        // Valid Structured Text: an operator may follow a closing bracket,
        // and a comment stands for nothing.
        {"x := (a + b) / 2;", fcArithmetic, {"x", "a", "b", "2"}, {}},
        {"x := (a) * (b) (* scale *) / c;", fcArithmetic, {"x", "a", "b", "c"}, {}},
        {"IF (a) = (b) THEN x := a MOD 2; END_IF;", fcArithmetic,
         {"IF", "a", "b", "THEN", "x", "a", "MOD", "2", "END_IF"}, {}},
        {"fb1(IN1:=a, OUT1=>b);", fcArithmetic, {"fb1", "IN1", "a", "OUT1", "b"}, {}},
        // Answered with OK, a finding stops the walk.
        {"x := a == b;", fcArithmetic, {"x", "a", ";;"}, {Finding("=", " ", "=")}},
        {"x := a;;", fcArithmetic, {"x", "a", ";;"}, {Finding(";", ";", "\r")}},
        {"x := a : b;", fcArithmetic, {"x", "a", ";;"}, {Finding(":", " ", " ")}},
        {"a := b", fcCompare, {"a", "?"}, {comparison}},
        {"a <= b", fcCompare, {"a", "b"}, {}},
        {"x := a (* scale", fcArithmetic, {"x", "a", ";;"},
         {"The begin of comment \"(*\" found but no end \"*)\""}},
        // A string is a token only where no name follows it.
        {"x := \"abc\";", fcArithmetic, {"x", "\"abc\""}, {}},
        {"x := \"abc\" + y;", fcArithmetic, {"x", "y"}, {}},
        {"x := \"abc;", fcArithmetic, {"x"},
         {"There is an unterminated String in formula:\n\r\"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Ui.ClearShown();
        Check.FFormulaType = c.Type;
        Check.FCanClose = true;
        EXPECT_EQ(Tokens(Check, c.Text), c.Tokens);
        Texts boxes;
        for (const TShownMessage& shown : Ui.Shown())
            boxes.push_back(shown.Text);
        EXPECT_EQ(boxes, c.Boxes);
        // Only a finding answered with OK keeps the editor open.
        EXPECT_EQ(Check.FCanClose, c.Boxes.empty() || c.Boxes[0].rfind("There is found", 0) != 0);
    }
}

TEST_F(FormulaTokenizerTest, AFindingAnsweredWithNoIsShownOnceAndTheWalkGoesOn) {
    Ui.Answer(mrNo);
    Ui.Answer(mrNo);
    EXPECT_EQ(Tokens(Check, "x := a == b + c;"), (Texts{"x", "a", "b", "c"}));
    // Both "=" are found once each, however many operands follow them.
    ASSERT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Ui.Shown()[0].Text, Finding("=", " ", "="));
    EXPECT_EQ(Ui.Shown()[1].Text, Finding("=", "=", " "));
    EXPECT_EQ(Ui.Shown()[0].Buttons, (TMsgDlgButtons{mbNo, mbOK}));
    EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
    EXPECT_TRUE(Check.FCanClose);

    // Asked for an earlier operand, the walk starts again.
    std::int32_t position = 0;
    std::string token;
    Ui.Answer(mrNo);
    Ui.Answer(mrNo);
    Check.GetOperand(2, position, token);
    EXPECT_EQ(token, "a");
    EXPECT_EQ(position, 7);
}

TEST_F(FormulaTokenizerTest, LiteralsDependOnTheProjectLanguage) {
    struct Case {
        std::string Token;
        TLanguage Language;
        bool Literal;
    };
    const Case cases[] = {
        {"INT#5", Lng_Structured_Text, true},   {"INT#5", Lng_S7_300, true},
        {"INT#5", spr_none_Language, false},    {"S5TIME#1s", Lng_S7_200, true},
        {"S5TIME#1s", Lng_S7_400, false},       {"POINTER", Lng_C, true},
        {"true", spr_none_Language, true},      {"1_000.5", spr_none_Language, true},
        {"x1", Lng_Structured_Text, false},     {"TIME", Lng_Structured_Text, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Token + " " + strLanguage[c.Language]);
        Globals().ProjectLanguage = c.Language;
        EXPECT_EQ(TFormulaCheck::IsLiteral(c.Token), c.Literal);
    }
}

TEST_F(FormulaTokenizerTest, AComparisonAllowsComparingCalculatingAndLogicOnly) {
    for (const std::string op : {"<", "<>", "+", "/", "AND", "XOR", "NOT"})
        EXPECT_TRUE(Check.AllowedCompOperators(op)) << op;
    EXPECT_TRUE(Ui.Shown().empty());
    for (const std::string op : {":=", "MOD", "**", "SHL", "IF", "x"})
        EXPECT_FALSE(Check.AllowedCompOperators(op)) << op;
    ASSERT_EQ(Ui.Shown().size(), 6u);
    // The box says what a comparison takes.
    EXPECT_EQ(Ui.LastText(), "The operator \"x\" is not allowed\n\r"
                             "in a comparison expression. Please press CTRL + J.\n\r"
                             "A comparison is one condition that is TRUE or FALSE, ended by "
                             "\";\", for example: Level > 10 AND NOT Stop;");
}

TEST_F(FormulaTokenizerTest, ANameFindsTheLastLineOfItsHeadTailOrWholeName) {
    TIdentifierList& ids = Check.Identifiers;
    ids.Add("Speed==Speed (Input / INT)==2", 11);
    ids.Add("fb1==fb1 (Local Static / FB10)==2", 12);
    ids.Add("Res.Level==Res.Level (Input / REAL)==2", 13);
    ids.Add("Call(x)==Call(x) (Output / BOOL)==2", 14);
    ids.Add("speed==speed (Output / INT)==2", 15);
    // A line comes once.
    EXPECT_FALSE(ids.Add("Speed==Speed (Input / INT)==2", 99));
    EXPECT_EQ(ids.Count(), 5);

    EXPECT_EQ(Check.SelectedVarID("Speed", false), 15);  // the last matching line
    EXPECT_EQ(Check.SelectedVarID("fb1.Q", false), 12);  // by its head
    EXPECT_EQ(Check.SelectedVarID("Res.Level", false), 13);
    EXPECT_EQ(Check.SelectedVarID("Call", false), 14);
    EXPECT_EQ(Check.SelectedVarID("Level", false), -1);
    EXPECT_TRUE(Ui.Shown().empty());

    // In case-sensitive mode every match in other letter case is refused.
    for (int time = 0; time < 3; ++time) {
        try {
            Check.SelectedVarID("FB1", true);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Please correct immediately.");
        }
    }
    ASSERT_EQ(Ui.Shown().size(), 3u);
    EXPECT_EQ(Ui.LastText(), "There are differences in large and lower cases:\n\r"
                             "Compare  \"fb1\"   with   \"FB1\".");
    EXPECT_EQ(Check.FCaseWarning, -1);
    EXPECT_EQ(Check.SelectedVarID("speed", true), 15);
}

}  // namespace
}  // namespace zelk
