#include "statemachine/formula_parser.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/scripted_user_interaction.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/msr_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

class FormulaParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        for (const char* name : {"a", "b", "c", "d", "x", "y", "z"}) Var(name, dtINT);
        for (const char* name : {"p", "q", "r"}) Var(name, dtBOOL);
        Var("f", dtREAL);
    }
    void TearDown() override { Globals().Reset(); }

    TMsr& Var(const std::string& name, TDataType dataType, TStorageType storage = ioLocalStatic,
              const std::string& typeName = "", TMemberType memberType = etNotSpecified) {
        const std::int32_t key = List.GetNextLocalVarKey();
        List.AddMsr(name, "", "", "comment of " + name, "", storage, dataType,
                    typeName.empty() ? strDataType[dataType] : typeName, key, memberType);
        return *List.GetMsrByVarKey(key);
    }
    std::int32_t KeyOf(const std::string& name) const { return List.GetMsrByName(name)->VarKey; }
    void ExpectKeys(const std::vector<std::string>& names) {
        for (const auto& name : names) Keys.Add(KeyOf(name));
    }
    // Keys that accept any variable: the first differs from every variable,
    // so each variable's key is appended and the parse goes on.
    void AcceptAnyKeys() { Keys.Add(-1); }

    // The expression of a text that ends with ";".
    std::unique_ptr<TExpression> ParseExpression(const std::string& text) {
        TParser_IEC_1131_ST parser(text, List, Keys);
        auto node = parser.Expression();
        EXPECT_EQ(parser.Lexer->TokenType, tkEnd) << text;
        return node;
    }
    std::string Formula(const std::string& text) {
        return ParseExpression(text)->GetFormula(std::string());
    }
    template <class E = EParseException> std::string ExpressionError(const std::string& text) {
        try {
            ParseExpression(text);
        } catch (const E& e) {
            return e.what();
        }
        return "<no error>";
    }

    TMsrList List{"Member", "", etTypeProgram, "", false, false, false};
    TIntegerList Keys;
    TScriptedUserInteraction UI;
};

// The message part of an EParseException raised at the formula and token.
std::string ParseMessage(const std::string& message, const std::string& text,
                         const std::string& token) {
    return message + " Look for \"" + text + "\"\n\rThe actual parsed Token:--> \"" + token + "\"";
}

// Grouping shown by bracketing each binary node: "((a - b) - c)".
std::string Grouping(const TExpression& node) {
    if (const auto* op = dynamic_cast<const TBinaryOperator*>(&node))
        return "(" + Grouping(*op->LeftNode) + " " + op->Name + " " + Grouping(*op->RightNode) +
               ")";
    if (const auto* unary = dynamic_cast<const TUnaryOperator*>(&node))
        return "[" + unary->Name + " " + Grouping(*unary->Operand) + "]";
    return node.GetFormula(std::string());
}

// --- Expressions -------------------------------------------------------------

TEST_F(FormulaParserTest, OperatorsGroupByPrecedenceAndFromTheLeft) {
    struct Case {
        const char* Text;
        const char* Grouping;
    };
    const Case cases[] = {
        {"2 ** 3 ** 2;", "((2 ** 3) ** 2)"},
        {"a - b - c;", "((a - b) - c)"},
        {"-a - b;", "([- a] - b)"},
        {"a = b AND c < d;", "((a = b) AND (c < d))"},
        {"NOT p OR q;", "([NOT p] OR q)"},
        {"p OR q XOR r AND p;", "(p OR (q XOR (r AND p)))"},
        {"a + b * c ** d;", "(a + (b * (c ** d)))"},
        {"a / b MOD c * d;", "(((a / b) MOD c) * d)"},
        {"a <> b = p;", "((a <> b) = p)"},
        {"a + b >= c - d;", "((a + b) >= (c - d))"},
        {"(a + b) * c;", "((a + b) * c)"},
        {"a mod b;", "(a MOD b)"},
        {"not p and q;", "([NOT p] AND q)"},
    };
    for (const auto& c : cases) {
        AcceptAnyKeys();
        EXPECT_EQ(Grouping(*ParseExpression(c.Text)), c.Grouping) << c.Text;
    }
}

TEST_F(FormulaParserTest, PrefixOperatorTakesOnePrimaryOnly) {
    AcceptAnyKeys();
    EXPECT_EQ(ExpressionError("NOT NOT p;"),
              ParseMessage("constant (literal), variable or function expected. Regarding the "
                           "correct data type or spelling!!",
                           "NOT NOT p;", "NOT"));
}

TEST_F(FormulaParserTest, BracketsKeepTheirFormula) {
    AcceptAnyKeys();
    EXPECT_EQ(Formula("((a + b)) * - (c);"), "((a + b)) * - (c)");
    EXPECT_EQ(ExpressionError("(a + b;"),
              ParseMessage("Closing paranthesis after expression expected", "(a + b;", ";"));
}

// --- Literals ----------------------------------------------------------------

TEST_F(FormulaParserTest, LiteralsBecomeConstantsOfTheList) {
    struct Case {
        const char* Text;
        const char* Name;
        const char* Value;
        TDataType Type;
        const char* TypeName;
        const char* Measurement;
    };
    const Case cases[] = {
        {"1_000;", "1_000", "1000", dtANY, "ANY", "NumericalLiteral"},
        {"3.5;", "3.5", "3.5", dtREAL, "REAL", "NumericalLiteral"},
        {"INT#7;", "INT#7", "7", dtINT, "INT", "NumericalLiteral"},
        {"tRuE;", "tRuE", "tRuE", dtBOOL, "BOOL", "NumericalLiteral"},
        {"BOOL#TRUE;", "BOOL#TRUE", "TRUE", dtBOOL, "BOOL", "NumericalLiteral"},
        {"\"abc\";", "\"abc\"", "abc", dtString, "STRING[3]", "StringCharLiteral"},
    };
    for (const auto& c : cases) {
        const std::int32_t before = List.Count();
        const auto node = ParseExpression(c.Text);
        ASSERT_EQ(List.Count(), before + 1) << c.Text;
        const TMsr& msr = *List.GetMsr(before);
        EXPECT_EQ(node->Name, c.Name);
        EXPECT_EQ(node->NodeType, ndLiteral);
        EXPECT_EQ(msr.Name, c.Name);
        EXPECT_EQ(msr.InitialValue(), c.Value) << c.Text;
        EXPECT_EQ(msr.DataType, c.Type) << c.Text;
        EXPECT_EQ(msr.TypeName, c.TypeName) << c.Text;
        EXPECT_EQ(msr.Measurement, c.Measurement);
        EXPECT_EQ(msr.StorageType, ioConstant);
        EXPECT_EQ(msr.VarKey, List.LocalVarKey);
    }
    EXPECT_TRUE(Keys.Values().empty());  // literals are not checked against keys
}

TEST_F(FormulaParserTest, TypePrefixTakesTheOneTokenAfterTheNumberSign) {
    TParser_IEC_1131_ST parser("TIME#5s;", List, Keys);
    const auto node = parser.Expression();
    EXPECT_EQ(node->Name, "TIME#5");
    EXPECT_EQ(node->GetDataType(), dtTIME);
    EXPECT_EQ(parser.Lexer->TokenText, "s");
}

TEST_F(FormulaParserTest, NonLiteralsRaiseWhereThePrimaryIsExpected) {
    const std::string expected = "constant (literal), variable or function expected. Regarding "
                                 "the correct data type or spelling!!";
    // Opened by a single quote: the lexer closes it at the double quote, but
    // the position stands at no double quote.
    EXPECT_EQ(ExpressionError("'abc\";"), ParseMessage(expected, "'abc\";", "'abc\""));
    // A type name without "#".
    EXPECT_EQ(ExpressionError("INT;"), ParseMessage(expected, "INT;", "INT"));
    // 16 becomes a literal; the lexer then refuses the number sign.
    EXPECT_EQ(ExpressionError<ELexException>("16#FF;"), "Wrong char detected ... reading misc");
}

TEST_F(FormulaParserTest, BadCharacterAfterTypePrefixIsReportedInABox) {
    // No literal: the bracket after the number sign is read as a primary.
    EXPECT_EQ(Formula("INT#(5);"), "(5)");
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_EQ(UI.Shown()[0].Text, "Regarding member \"Member\" and the literal \"(\":\n\rA numeric "
                                  "literal has to match to IEC 61131-3, Tab. 4");
    EXPECT_EQ(UI.Shown()[0].Kind, mtError);
    EXPECT_EQ(UI.Shown()[0].HelpContext, 303);
}

TEST_F(FormulaParserTest, BracketFollowedByAStringIsNoStringLiteral) {
    const auto node = ParseExpression("(\"abc\");");
    EXPECT_EQ(node->GetFormula(std::string()), "(\"abc\")");
    EXPECT_EQ(node->GetDataType(), dtString);
}

TEST_F(FormulaParserTest, NamedConstantIsALeafWithoutKeyCheck) {
    Var("Limit", dtINT, ioConstant);
    const auto node = ParseExpression("Limit;");
    EXPECT_EQ(node->NodeType, ndLiteral);
    EXPECT_EQ(node->Name, "Limit");
}

// --- Variables and keys --------------------------------------------------------

TEST_F(FormulaParserTest, VariablesAreCheckedAgainstTheExpectedKeys) {
    ExpectKeys({"a", "b"});
    const auto node = ParseExpression("a + b;");
    EXPECT_EQ(node->GetFormula(std::string()), "a + b");
    EXPECT_EQ(Keys.GetValuesAsString(), std::to_string(KeyOf("a")) + "," + std::to_string(KeyOf("b")));
}

TEST_F(FormulaParserTest, EmptyKeyListRaisesAtTheFirstVariable) {
    EXPECT_EQ(ExpressionError("a + b;"),
              ParseMessage("Variableskey of " + std::to_string(KeyOf("a")) +
                               " not found! Check Formula before BUILD, resp: Is variable \"a\" "
                               "valid?",
                           "a + b;", "a"));
}

TEST_F(FormulaParserTest, DifferingKeyIsAppendedAndTheParseGoesOn) {
    ExpectKeys({"x"});
    ParseExpression("a + b;");
    EXPECT_EQ(Keys.GetValuesAsString(), std::to_string(KeyOf("x")) + "," +
                                            std::to_string(KeyOf("a")) + "," +
                                            std::to_string(KeyOf("b")));
}

TEST_F(FormulaParserTest, UnknownNameIsNoPrimary) {
    AcceptAnyKeys();
    EXPECT_EQ(ExpressionError("a + nope;"),
              ParseMessage("constant (literal), variable or function expected. Regarding the "
                           "correct data type or spelling!!",
                           "a + nope;", "nope"));
}

TEST_F(FormulaParserTest, ArrayElementsOfStructuredTextAreVariablesOfTheirOwn) {
    Globals().ProjectLanguage = Lng_Structured_Text;
    Var("Arr", dtArray, ioLocalStatic, "ARRAY[1..10] OF INT");
    const std::int32_t count = List.Count();
    const auto element = ParseExpression("Arr[3];");
    const auto bit = ParseExpression("Arr[3].X5;");
    ASSERT_EQ(List.Count(), count + 2);
    const TMsr& e = *List.GetMsrByName("Arr[3]");
    EXPECT_EQ(e.DataType, dtINT);
    EXPECT_EQ(e.TypeName, "INT");
    EXPECT_EQ(e.Comment, "One variable of: comment of Arr");
    const TMsr& b = *List.GetMsrByName("Arr[3].X5");
    EXPECT_EQ(b.DataType, dtBOOL);
    EXPECT_EQ(b.Comment, "Bitzugriff");
    EXPECT_EQ(element->Name, "Arr[3]");
    EXPECT_EQ(bit->Name, "Arr[3].X5");
    EXPECT_EQ(Keys.GetValuesAsString(), std::to_string(e.VarKey) + "," + std::to_string(b.VarKey));
}

TEST_F(FormulaParserTest, ArrayElementOfOtherLanguagesIsTheArray) {
    Globals().ProjectLanguage = Lng_S7_300;
    TMsr& arr = Var("Arr", dtArray, ioLocalStatic, "ARRAY[1..10] OF INT");
    Keys.Add(arr.VarKey);
    const std::int32_t count = List.Count();
    EXPECT_EQ(ParseExpression("Arr[3];")->Name, "Arr");
    EXPECT_EQ(List.Count(), count);
    EXPECT_EQ(ExpressionError("a[1];"),
              ParseMessage("Internal Error: The variable a has data type INT, but not ARRAY.",
                           "a[1];", "a[1]"));
}

TEST_F(FormulaParserTest, ParameterOfABlockVariable) {
    Var("T1", dtTON);
    for (const char* text : {"T1.Q;", "T1 . ET;"}) {
        AcceptAnyKeys();
        const auto node = ParseExpression(text);
        EXPECT_EQ(node->NodeType, ndVariable) << text;
    }
    EXPECT_EQ(ParseExpression("T1.Q;")->GetDataType(), dtBOOL);
    EXPECT_EQ(ExpressionError<Exception>("T1.Nope;"),
              "Parameter \"Nope\" in functionblock \"T1\" not found!");
}

// --- Limits --------------------------------------------------------------------

TEST_F(FormulaParserTest, DeepNestingIsAParseErrorNotACrash) {
    AcceptAnyKeys();
    const std::string deep = std::string(5000, '(') + "a" + std::string(5000, ')') + ";";
    const std::string message = ExpressionError(deep);
    EXPECT_NE(message.find("Formula nested too deeply: more than 256 levels"), std::string::npos)
        << message.substr(0, 200);

    const std::string nested = std::string(200, '(') + "a" + std::string(200, ')') + ";";
    EXPECT_EQ(ParseExpression(nested)->GetDataType(), dtINT);

    std::string unary;
    for (int i = 0; i < 3000; ++i) unary += "NOT ";
    EXPECT_NE(ExpressionError(unary + "p;").find("constant (literal), variable or function"),
              std::string::npos);
    std::string signs = "- (";
    for (int i = 0; i < 3000; ++i) signs += "- (";
    EXPECT_NE(ExpressionError(signs + "a;").find("Formula nested too deeply"), std::string::npos);
}

TEST_F(FormulaParserTest, LongOperatorChainsAreBounded) {
    for (int i = 0; i < 10000; ++i) Keys.Add(KeyOf("a"));
    std::string sum = "a";
    for (int i = 0; i < 2000; ++i) sum += " + a";
    EXPECT_EQ(ParseExpression(sum + ";")->GetFormula(std::string()), sum);
    for (int i = 0; i < 3000; ++i) sum += " + a";
    EXPECT_NE(ExpressionError(sum + ";").find("more than 4096 operations deep"),
              std::string::npos);
}

// --- Formula text --------------------------------------------------------------

TEST(PrepareFormulaTest, CutsAfterTheLastSemicolonAndRemovesComments) {
    struct Case {
        const char* Formula;
        const char* Prepared;
    };
    const Case cases[] = {
        {"x := 1; (* a; b *)", "x := 1; "},
        {"x := 1", ""},
        {"", ""},
        {"x (* c *) := 1; y := 2; rest", "x  := 1; y := 2;"},
        {"x := (* one *) 1 (* two *); (* three", "x :=  1 ;"},
        {"x := ((* c *)* d *) 1;", "x :=  1;"},
        {"x := 1 (* (* *) *);", "x := 1  *);"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrepareFormula(c.Formula), c.Prepared) << c.Formula;
}

}  // namespace
