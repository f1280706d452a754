/*
 * Feeds formula texts to the structured text parser and compares the trees, the variables added to
 * the list, the key list and the exact error texts. Expressions go straight to a parser object;
 * whole formulas go through the list's AddToStatementList, which prepares the text first and fills
 * a statement list. Both ways share List, where names are looked up and literals are added, and
 * Keys, against which variables are checked, so the keys have to be filled before a parse.
 * Grouping and Printed turn the trees back into text for the comparison.
 */
#include "statemachine/formula_parser.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

using namespace zelk;

namespace {

// Gives every test seven INT variables, three BOOL ones and the REAL variable f. Trees point to
// variables owned by List, so they must not outlive the fixture; as locals of the test bodies they
// do not.
class FormulaParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are global to the process. Resetting them before and after keeps a
        // ProjectLanguage set by one test away from the next.
        Globals().Reset();
        for (const char* name : {"a", "b", "c", "d", "x", "y", "z"}) Var(name, dtINT);
        for (const char* name : {"p", "q", "r"}) Var(name, dtBOOL);
        Var("f", dtREAL);
    }
    void TearDown() override { Globals().Reset(); }

    // Draws a key, adds the variable under it and fetches it again by that key. Without a typeName
    // the text comes from strDataType; an array needs its own, such as "ARRAY[1..10] OF INT",
    // because the element type is taken from it.
    TMsr& Var(const std::string& name, TDataType dataType, TStorageType storage = ioLocalStatic,
              const std::string& typeName = "", TMemberType memberType = etNotSpecified) {
        const std::int32_t key = List.GetNextLocalVarKey();
        List.AddMsr(name, "", "", "comment of " + name, "", storage, dataType,
                    typeName.empty() ? strDataType[dataType] : typeName, key, memberType);
        return *List.GetMsrByVarKey(key);
    }
    // The lookup result is used unchecked, so the name must already be in the list.
    std::int32_t KeyOf(const std::string& name) const { return List.GetMsrByName(name)->VarKey; }
    // The names are given in the order in which the formula uses them, the target of an assignment
    // first.
    void ExpectKeys(const std::vector<std::string>& names) {
        for (const auto& name : names) Keys.Add(KeyOf(name));
    }
    // Keys that accept any variable: none matches a variable, so each
    // variable's key is appended behind them and the parse goes on.
    void AcceptAnyKeys() {
        for (int i = 0; i < 1000; ++i) Keys.Add(-1);
    }

    // The expression of a text that ends with ";".
    std::unique_ptr<TExpression> ParseExpression(const std::string& text) {
        TParser_IEC_1131_ST parser(text, List, Keys);
        auto node = parser.Expression();
        // The expression ends at the first token that cannot continue it. Anything but the
        // semicolon here means that part of the text was left unread.
        EXPECT_EQ(parser.Lexer->TokenType, tkEnd) << text;
        return node;
    }
    std::string Formula(const std::string& text) {
        return ParseExpression(text)->GetFormula(std::string());
    }
    // Returns the error text, or "<no error>" so that a parse that wrongly succeeds fails the
    // comparison. An exception not derived from E is not caught and fails the test itself.
    template <class E = EParseException> std::string ExpressionError(const std::string& text) {
        try {
            ParseExpression(text);
        } catch (const E& e) {
            return e.what();
        }
        return "<no error>";
    }

    // The statements of a whole formula, through the variable list's entry.
    std::unique_ptr<TStatementList> Parse(const std::string& formula) {
        auto target = std::make_unique<TStatementList>();
        // A fresh target for each call keeps the formulas of one test apart and leaves the list's
        // own pre and post statements alone.
        List.AddToStatementList(formula, Keys, *target);
        return target;
    }
    template <class E = EParseException> std::string ParseError(const std::string& formula) {
        try {
            Parse(formula);
        } catch (const E& e) {
            return e.what();
        }
        return "<no error>";
    }

    TMsrList List{"Member", "", etTypeProgram, "", false, false, false};
    TIntegerList Keys;
    // No test passes this object on; being alive is enough for Shown() to record the message boxes
    // raised during a parse.
    TScriptedUserInteraction UI;
};

// The message part of an EParseException raised at the formula and token.
std::string ParseMessage(const std::string& message, const std::string& text,
                         const std::string& token) {
    // The break is line feed before carriage return, and comparisons are exact, so the order
    // matters.
    return message + " Look for \"" + text + "\"\n\rThe actual parsed Token:--> \"" + token + "\"";
}

// Grouping shown by bracketing each binary node: "((a - b) - c)".
std::string Grouping(const TExpression& node) {
    // Brackets come from the tree, not from the text: "a - b - c" gives "((a - b) - c)". Unary
    // nodes get square brackets. Other nodes, a bracket in the formula among them, print their own
    // formula and are not opened up.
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
    // Power groups from the left too: "2 ** 3 ** 2" is (2 ** 3) ** 2, that is 64 and not 512. OR
    // binds weaker than XOR, and XOR weaker than AND. The names are those of the operators, so a
    // written "mod" shows up as "MOD".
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
    // After the first NOT a primary has to follow, and the second NOT is none. Prefix operators
    // can be nested only through brackets, as in "- (- (a))".
    EXPECT_EQ(ExpressionError("NOT NOT p;"),
              ParseMessage("constant (literal), variable or function expected. Regarding the "
                           "correct data type or spelling!!",
                           "NOT NOT p;", "NOT"));
}

TEST_F(FormulaParserTest, BracketsKeepTheirFormula) {
    AcceptAnyKeys();
    // Each pair of brackets is a node of its own, so doubled ones are kept and printed again.
    EXPECT_EQ(Formula("((a + b)) * - (c);"), "((a + b)) * - (c)");
    // The token named is the one found where the closing bracket should be.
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
    // Name keeps the written text while Value loses type prefix, underscores and quotes: "1_000"
    // has the value "1000". A whole number without prefix is dtANY, so its surroundings decide the
    // type; one with a decimal point is REAL. A string carries its length in the type name,
    // STRING[3] for abc. In a negated number the blank after the sign goes, and "-INT#5" has the
    // value "-5".
    const Case cases[] = {
        {"1_000;", "1_000", "1000", dtANY, "ANY", "NumericalLiteral"},
        {"3.5;", "3.5", "3.5", dtREAL, "REAL", "NumericalLiteral"},
        {"INT#7;", "INT#7", "7", dtINT, "INT", "NumericalLiteral"},
        {"tRuE;", "tRuE", "tRuE", dtBOOL, "BOOL", "NumericalLiteral"},
        {"BOOL#TRUE;", "BOOL#TRUE", "TRUE", dtBOOL, "BOOL", "NumericalLiteral"},
        {"\"abc\";", "\"abc\"", "abc", dtString, "STRING[3]", "StringCharLiteral"},
        // A negated number is a literal of the number's type.
        {"-1;", "-1", "-1", dtANY, "ANY", "NumericalLiteral"},
        {"- 1;", "-1", "-1", dtANY, "ANY", "NumericalLiteral"},
        {"-2.5;", "-2.5", "-2.5", dtREAL, "REAL", "NumericalLiteral"},
        {"-INT#5;", "-INT#5", "-5", dtINT, "INT", "NumericalLiteral"},
    };
    for (const auto& c : cases) {
        // New literals go to the end, so the count before the parse is the index of the new entry.
        const std::int32_t before = List.Count();
        const auto node = ParseExpression(c.Text);
        // Exactly one more, also for a negated number: the plain number is not left behind beside
        // it. "-1" occurs twice in the table and adds an entry both times, so equal literals are
        // not merged.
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
        // LocalVarKey holds the key given out last, here the literal's.
        EXPECT_EQ(msr.VarKey, List.LocalVarKey);
    }
    EXPECT_TRUE(Keys.Values().empty());  // literals are not checked against keys
}

// A negated literal stands wherever its number may, also beside an
// operator; a negated name or bracket stays a prefix operator.
TEST_F(FormulaParserTest, NegatedLiteralsAreTypedAsTheirNumber) {
    AcceptAnyKeys();
    struct Case {
        const char* Text;
        const char* Formula;
        // The untyped number takes the type of its partner: in "a / -1" the INT of a. In "a * - 1
        // + f" the root is the sum, and f makes its operand type REAL.
        TDataType OperandType;
    } cases[] = {
        {"a / -1;", "a / -1", dtINT},
        {"a * - 1 + f;", "a * -1 + f", dtREAL},
        {"f / -2.5;", "f / -2.5", dtREAL},
        {"-3 < a;", "-3 < a", dtINT},
    };
    for (const Case& c : cases) {
        const auto node = ParseExpression(c.Text);
        const auto* op = dynamic_cast<const TBinaryOperator*>(node.get());
        ASSERT_TRUE(op) << c.Text;
        EXPECT_EQ(op->GetFormula(""), c.Formula);
        EXPECT_EQ(op->OperandType, c.OperandType) << c.Text;
    }
    // Untyped negated numbers fit an INT target as well as a REAL one; "-a" stays a prefix
    // operator on the variable.
    const auto statements = Parse("a := -1; f := -2; a := -a;");
    ASSERT_EQ(statements->Count(), 3);
    // The first minus before b is the binary one and the second its prefix, which shows as the
    // square brackets around "- b".
    EXPECT_EQ(Grouping(*ParseExpression("- (a + b) - -b;")), "([- (a + b)] - [- b])");
}

TEST_F(FormulaParserTest, TypePrefixTakesTheOneTokenAfterTheNumberSign) {
    // The parser is used directly because ParseExpression demands a semicolon at the end. Here the
    // expression stops at "s": the lexer cuts "5s" into a number and a name, and only the number
    // joins the prefix.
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
    // Unlike the errors above, this one does not stop the parse. It appears as a single box, and
    // the size is asserted first because the entry is then read by index.
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_EQ(UI.Shown()[0].Text, "Regarding member \"Member\" and the literal \"(\":\n\rA numeric "
                                  "literal has to match to IEC 61131-3, Tab. 4");
    EXPECT_EQ(UI.Shown()[0].Kind, mtError);
    EXPECT_EQ(UI.Shown()[0].HelpContext, 303);
}

TEST_F(FormulaParserTest, BracketFollowedByAStringIsNoStringLiteral) {
    const auto node = ParseExpression("(\"abc\");");
    EXPECT_EQ(node->GetFormula(std::string()), "(\"abc\")");
    // The bracket takes the type of the string inside it.
    EXPECT_EQ(node->GetDataType(), dtString);
}

TEST_F(FormulaParserTest, NamedConstantIsALeafWithoutKeyCheck) {
    Var("Limit", dtINT, ioConstant);
    // Keys is empty here, which would make an ordinary variable raise. The parse succeeds because
    // a constant is never looked up in it.
    const auto node = ParseExpression("Limit;");
    EXPECT_EQ(node->NodeType, ndLiteral);
    EXPECT_EQ(node->Name, "Limit");
}

// --- Variables and keys --------------------------------------------------------

TEST_F(FormulaParserTest, VariablesAreCheckedAgainstTheExpectedKeys) {
    ExpectKeys({"a", "b"});
    const auto node = ParseExpression("a + b;");
    EXPECT_EQ(node->GetFormula(std::string()), "a + b");
    // Matching keys are only compared; nothing is appended.
    EXPECT_EQ(Keys.GetValuesAsString(), std::to_string(KeyOf("a")) + "," + std::to_string(KeyOf("b")));
}

TEST_F(FormulaParserTest, EmptyKeyListRaisesAtTheFirstVariable) {
    // With no key at all the parse stops at a and never reaches b. A key that is there but differs
    // is handled more gently, as the next test shows.
    EXPECT_EQ(ExpressionError("a + b;"),
              ParseMessage("Variableskey of " + std::to_string(KeyOf("a")) +
                               " not found! Check Formula before BUILD, resp: Is variable \"a\" "
                               "valid?",
                           "a + b;", "a"));
}

TEST_F(FormulaParserTest, DifferingKeyIsAppendedAndTheParseGoesOn) {
    ExpectKeys({"x"});
    ParseExpression("a + b;");
    // The key of x matches neither variable, so both are added behind it and the list becomes x,
    // a, b.
    EXPECT_EQ(Keys.GetValuesAsString(), std::to_string(KeyOf("x")) + "," +
                                            std::to_string(KeyOf("a")) + "," +
                                            std::to_string(KeyOf("b")));
}

TEST_F(FormulaParserTest, UnknownNameIsNoPrimary) {
    AcceptAnyKeys();
    // An unknown name is not created on the fly; it is reported like any other token that cannot
    // start an operand.
    EXPECT_EQ(ExpressionError("a + nope;"),
              ParseMessage("constant (literal), variable or function expected. Regarding the "
                           "correct data type or spelling!!",
                           "a + nope;", "nope"));
}

TEST_F(FormulaParserTest, ExternalVariableTakesANewKey) {
    TMsr& ext = Var("Ext", dtINT, ioExternal);
    const auto node = ParseExpression("Ext;");
    EXPECT_EQ(dynamic_cast<const TAriVariable&>(*node).Msr, &ext);
    // Keys was empty, yet an external variable does not raise: a key is added for it, equal to the
    // last one the list gave out. The leaf still points to the variable itself.
    EXPECT_EQ(Keys.GetValuesAsString(), std::to_string(List.LocalVarKey));
}

TEST_F(FormulaParserTest, ArrayElementsOfStructuredTextAreVariablesOfTheirOwn) {
    // The project language decides how an index is handled, so it has to be set before the parse.
    // In structured text each element used becomes a variable of its own.
    Globals().ProjectLanguage = Lng_Structured_Text;
    Var("Arr", dtArray, ioLocalStatic, "ARRAY[1..10] OF INT");
    const std::int32_t count = List.Count();
    const auto element = ParseExpression("Arr[3];");
    const auto bit = ParseExpression("Arr[3].X5;");
    // Two parses, two new entries: the access to a bit of Arr[3] adds only the bit.
    ASSERT_EQ(List.Count(), count + 2);
    const TMsr& e = *List.GetMsrByName("Arr[3]");
    EXPECT_EQ(e.DataType, dtINT);
    EXPECT_EQ(e.TypeName, "INT");
    EXPECT_EQ(e.Comment, "One variable of: comment of Arr");
    const TMsr& b = *List.GetMsrByName("Arr[3].X5");
    // A bit is BOOL although the element it belongs to is INT.
    EXPECT_EQ(b.DataType, dtBOOL);
    EXPECT_EQ(b.Comment, "Bitzugriff");
    EXPECT_EQ(element->Name, "Arr[3]");
    EXPECT_EQ(bit->Name, "Arr[3].X5");
    EXPECT_EQ(Keys.GetValuesAsString(), std::to_string(e.VarKey) + "," + std::to_string(b.VarKey));
}

TEST_F(FormulaParserTest, ArrayElementOfOtherLanguagesIsTheArray) {
    Globals().ProjectLanguage = Lng_S7_300;
    TMsr& arr = Var("Arr", dtArray, ioLocalStatic, "ARRAY[1..10] OF INT");
    // The leaf is the array itself, so the array's key is the one expected.
    Keys.Add(arr.VarKey);
    const std::int32_t count = List.Count();
    EXPECT_EQ(ParseExpression("Arr[3];")->Name, "Arr");
    // In this language the index creates no variable.
    EXPECT_EQ(List.Count(), count);
    // An index on a variable that is no array is refused, with the type that was found.
    EXPECT_EQ(ExpressionError("a[1];"),
              ParseMessage("Internal Error: The variable a has data type INT, but not ARRAY.",
                           "a[1];", "a[1]"));
}

TEST_F(FormulaParserTest, ParameterOfABlockVariable) {
    Var("T1", dtTON);
    // The two spellings reach the parser differently: "T1.Q" is one token, while "T1 . ET" comes
    // as name, dot and name. Both have to end in a variable leaf.
    for (const char* text : {"T1.Q;", "T1 . ET;"}) {
        AcceptAnyKeys();
        const auto node = ParseExpression(text);
        EXPECT_EQ(node->NodeType, ndVariable) << text;
    }
    EXPECT_EQ(ParseExpression("T1.Q;")->GetDataType(), dtBOOL);
    // Raised without formula and token, so the wider exception type is caught and the text
    // compared bare.
    EXPECT_EQ(ExpressionError<Exception>("T1.Nope;"),
              "Parameter \"Nope\" in functionblock \"T1\" not found!");
}

// "T1.Q" names the timer's output even where the list holds a variable the
// text after the dot also names: "q" in a list that ignores letter case, "Q"
// in one that does not. A name before the dot that is no block still leaves
// the variable after it.
TEST_F(FormulaParserTest, DottedNameOfABlockBindsItsParameter) {
    for (const bool caseSensitive : {false, true}) {
        // A list of its own, because the handling of letter case is fixed at construction and the
        // fixture's list ignores case.
        TMsrList list("Member", "", etTypeProgram, "", false, false, caseSensitive);
        std::int32_t key = 0;
        // Adds a variable under the next key and returns it, so that bindings can be compared by
        // address later.
        const auto add = [&](const std::string& name, TDataType type,
                             TMemberType memberType = etNotSpecified,
                             const std::string& typeName = "") {
            list.AddMsr(name, "", "", "", "", ioLocalStatic, type,
                        typeName.empty() ? strDataType[type] : typeName, ++key, memberType);
            return list.GetMsrByVarKey(key);
        };
        auto* timer = dynamic_cast<TMsrFunctionBlock*>(add("T1", dtTON));
        // The checks below ask the timer for its parameters, so the list must have made a function
        // block of it.
        ASSERT_NE(timer, nullptr);
        add("x", dtBOOL);
        TMsr* member = add(caseSensitive ? "Q" : "q", dtBOOL);
        add(caseSensitive ? "ET" : "et", dtTIME);
        add("S", dtStruct, etInstanceStructure, "MyStruct");
        struct Case {
            const char* Formula;
            TMsr* Bound;
        };
        const Case cases[] = {
            {"x := T1.Q;", timer->GetParamByName("Q")},
            {"x := T1 . Q;", timer->GetParamByName("Q")},
            {"T1.ET := T1.ET;", timer->GetParamByName("ET")},
            {"x := S.Q;", member},  // S is a structure, not a block
        };
        for (const auto& c : cases) {
            const std::string where = std::string(c.Formula) + (caseSensitive ? " (case)" : "");
            TIntegerList keys;
            // None of these keys matches, so variables are accepted without naming their keys; ten
            // are plenty for such short formulas.
            for (int i = 0; i < 10; ++i) keys.Add(-1);
            TStatementList target;
            list.AddToStatementList(c.Formula, keys, target);
            ASSERT_EQ(target.Count(), 1) << where;
            const auto& a = dynamic_cast<const TAssignmentStatement&>(*target.GetStatement(0));
            // Only the right side is examined; a value that is no plain variable leaf gives null
            // and stops the test.
            const auto* value = dynamic_cast<const TAriVariable*>(a.Assignment->RightNode.get());
            ASSERT_NE(value, nullptr) << where;
            // Compared by address, since the parameter Q and the variable Q can have the same name
            // and a comparison of texts would not tell them apart.
            EXPECT_EQ(value->Msr, c.Bound) << where;
        }
    }
}

// --- Limits --------------------------------------------------------------------

TEST_F(FormulaParserTest, DeepNestingIsAParseErrorNotACrash) {
    AcceptAnyKeys();
    // 5000 levels are far above the limit of 256. The parser calls itself for each level, so
    // without a limit such a text could use up the stack.
    const std::string deep = std::string(5000, '(') + "a" + std::string(5000, ')') + ";";
    const std::string message = ExpressionError(deep);
    // Only part of the message is searched for, and a failure prints 200 characters, because the
    // message repeats the formula of more than 10000 characters.
    EXPECT_NE(message.find("Formula nested too deeply: more than 256 levels"), std::string::npos)
        << message.substr(0, 200);

    // 200 levels stay below the limit and must still parse.
    const std::string nested = std::string(200, '(') + "a" + std::string(200, ')') + ";";
    EXPECT_EQ(ParseExpression(nested)->GetDataType(), dtINT);

    // A row of NOT does not nest at all: the second one is refused at once, so the error is the
    // one about the missing operand.
    std::string unary;
    for (int i = 0; i < 3000; ++i) unary += "NOT ";
    EXPECT_NE(ExpressionError(unary + "p;").find("constant (literal), variable or function"),
              std::string::npos);
    // With a bracket after each minus the prefixes do nest and run into the depth limit.
    std::string signs = "- (";
    for (int i = 0; i < 3000; ++i) signs += "- (";
    EXPECT_NE(ExpressionError(signs + "a;").find("Formula nested too deeply"), std::string::npos);
}

TEST_F(FormulaParserTest, LongOperatorChainsAreBounded) {
    // All variables are a, so matching keys are enough. The longer chain names it 5001 times, and
    // 10000 keys cover that.
    for (int i = 0; i < 10000; ++i) Keys.Add(KeyOf("a"));
    std::string sum = "a";
    for (int i = 0; i < 2000; ++i) sum += " + a";
    // 2000 additions lie below the limit of 4096 operations. A chain groups from the left, so each
    // addition makes the tree one level deeper even without brackets.
    EXPECT_EQ(ParseExpression(sum + ";")->GetFormula(std::string()), sum);
    // Extends the same text to 5000 additions, which is above the limit.
    for (int i = 0; i < 3000; ++i) sum += " + a";
    EXPECT_NE(ExpressionError(sum + ";").find("more than 4096 operations deep"),
              std::string::npos);
}

// Formula text of statements, as written in the corpus.
std::string Printed(const TAriNode& node);

// Joins the statements with one blank; an empty list gives an empty text.
std::string Printed(const TStatementList& list) {
    std::string text;
    for (const auto& statement : list.Statements)
        text += (text.empty() ? "" : " ") + Printed(*statement);
    return text;
}

std::string FormulaOf(const TExpression& node) { return node.GetFormula(std::string()); }

// Follows the chain through ElsIf and calls itself for each further part. END_IF is left to the
// caller, because a chain of several parts closes only once: "p THEN x := 1; ELSIF q THEN x :=
// 2;".
std::string IfParts(const TIfStatement& part) {
    std::string text = FormulaOf(*part.Condition) + " THEN " + Printed(*part.Branch);
    if (part.ElsIf) text += " ELSIF " + IfParts(*part.ElsIf);
    if (part.ElseBranch) text += " ELSE " + Printed(*part.ElseBranch);
    return text;
}

// Tries one node type after the other and prints it in the spelling of the corpus, so the text can
// be compared with its source. A node that fits none prints as a lone semicolon, which is how an
// empty statement is written.
std::string Printed(const TAriNode& node) {
    if (const auto* a = dynamic_cast<const TAssignmentStatement*>(&node))
        return FormulaOf(*a->Assignment) + ";";
    if (const auto* i = dynamic_cast<const TIfStatement*>(&node)) return "IF " + IfParts(*i) + " END_IF;";
    // BY appears only if the loop has a step.
    if (const auto* f = dynamic_cast<const TForStatement*>(&node))
        return "FOR " + FormulaOf(*f->Init->Assignment) + " TO " + FormulaOf(*f->Limit) +
               (f->Step ? " BY " + FormulaOf(*f->Step) : "") + " DO " + Printed(*f->Body) +
               " END_FOR;";
    if (node.NodeType == ndExitStatement) return "EXIT;";
    if (const auto* call = dynamic_cast<const TFunctionBlock*>(&node)) {
        std::string params;
        // A call keeps all parameters of its block, so those without an actual one are left out.
        // Outputs are printed with "=>", the others, in-out ones included, with ":=".
        for (const auto& p : call->Params)
            if (p->GetIsAssigned())
                params += (params.empty() ? "" : ", ") +
                          p->GetFormula(p->ParamStorage == ioOut ? "=>" : ":=");
        return call->Name + "(" + params + ");";
    }
    // Prints the value and not the name; the two differ for a command variable.
    if (const auto* ret = dynamic_cast<const TFBReturn*>(&node)) return ret->Value + ";";
    return ";";
}

// --- Statements ----------------------------------------------------------------

TEST_F(FormulaParserTest, ElsifChainEndsInAnIfWithTheElseList) {
    AcceptAnyKeys();
    const auto list =
        Parse("IF p THEN x := 1; ELSIF q THEN x := 2; ELSE x := 3; END_IF;");
    ASSERT_EQ(list->Count(), 1);
    const auto& first = dynamic_cast<const TIfStatement&>(*list->GetStatement(0));
    // A part followed by another one is marked ndELSIfStatement, and its own ElseBranch stays
    // null.
    EXPECT_EQ(first.NodeType, ndELSIfStatement);
    EXPECT_EQ(FormulaOf(*first.Condition), "p");
    EXPECT_EQ(Printed(*first.Branch), "x := 1;");
    EXPECT_EQ(first.ElseBranch, nullptr);
    ASSERT_NE(first.ElsIf, nullptr);
    const TIfStatement& last = *first.ElsIf;
    // The last part is a plain IF, and the ELSE list hangs here and not on the first part. Code
    // that looks for the ELSE has to walk the chain to its end.
    EXPECT_EQ(last.NodeType, ndIfStatement);
    EXPECT_EQ(FormulaOf(*last.Condition), "q");
    EXPECT_EQ(Printed(*last.Branch), "x := 2;");
    EXPECT_EQ(last.ElsIf, nullptr);
    ASSERT_NE(last.ElseBranch, nullptr);
    EXPECT_EQ(Printed(*last.ElseBranch), "x := 3;");
}

TEST_F(FormulaParserTest, ForLoopWithStepAndExit) {
    Var("i", dtINT);
    AcceptAnyKeys();
    const auto list = Parse("FOR i := 1 TO 10 BY 2 DO x := i; EXIT; END_FOR;");
    ASSERT_EQ(list->Count(), 1);
    const auto& loop = dynamic_cast<const TForStatement&>(*list->GetStatement(0));
    EXPECT_EQ(loop.NodeType, ndForStatement);
    EXPECT_EQ(FormulaOf(*loop.Init->Assignment), "i := 1");
    EXPECT_EQ(FormulaOf(*loop.Limit), "10");
    EXPECT_EQ(FormulaOf(*loop.Step), "2");
    ASSERT_EQ(loop.Body->Count(), 2);
    const auto& exit = dynamic_cast<const TExitStatement&>(*loop.Body->GetStatement(1));
    EXPECT_EQ(exit.Value, "EXIT");
    ASSERT_NE(exit.LabelHolder, nullptr);
    EXPECT_EQ(exit.LabelHolder->Count(), 1);  // what the assignment at EXIT gave: none
    // The holder has one entry, but that entry is null, so whoever walks it has to expect this.
    EXPECT_EQ(exit.LabelHolder->GetStatement(0), nullptr);
}

TEST_F(FormulaParserTest, EmptyStatementsAndTheFinalSemicolon) {
    AcceptAnyKeys();
    const auto list = Parse("x := 1;; y := 2;");
    // The second of two adjoining semicolons is a statement of its own, while the one that ends
    // the formula adds nothing.
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetStatement(1)->NodeType, ndNilStatement);
    // A formula of a single semicolon gives an empty list, not an empty statement.
    EXPECT_EQ(Parse(";")->Count(), 0);
}

TEST_F(FormulaParserTest, CommentAfterTheLastStatementIsDropped) {
    // Semicolons inside the comments must not count as statement ends. In the last formula the
    // comment is never closed and is dropped up to the end.
    for (const char* formula : {"x := 1; (* note; more *)", "x := 1;   (* note; *)",
                                "x := (* one *) 1; (* two;"}) {
        AcceptAnyKeys();
        const auto list = Parse(formula);
        EXPECT_EQ(Printed(*list), "x := 1;") << formula;
    }
}

TEST_F(FormulaParserTest, StatementErrors) {
    Var("tm", dtTIME);
    struct Case {
        const char* Formula;
        const char* Message;
        const char* Token;
    };
    // The first row lacks the final semicolon. Preparation cuts behind the last one, after "x :=
    // 1", so END_IF is gone before the parse and the token reported is the semicolon.
    const Case cases[] = {
        {"IF p THEN x := 1; END_IF", "\"IF\" statement \"ELSE\" or \"ELSIF\" or \"END_IF\" expected", ";"},
        {"tm := TIME#5s;", "line end \";\" expected, ", "s"},
        {"THEN;", "Statement expected", "THEN"},
        {"x y;", "Assignment statement expected, ", "y"},
        {"x;", "Internal error: Subprogram control statement expected. ", ";"},
        {"IF p x := 1; END_IF;", "Internal parsing error: In \"IF\" statement now \"THEN\" expected", "x"},
        {"IF p THEN x := 1; ELSE x := 2; ;", "Parsing ERROR: In IF statement now \"END_IF;\" expected!", ";"},
        {"IF p THEN x := 1; ELSE x := 2; ELSIF q THEN x := 3; END_IF;", "Parsing ERROR: In IF statement now \"END_IF;\" expected!", "ELSIF"},
        {"FOR TO 10 DO x := 1; END_FOR;", "Parsing error: In \"FOR\" statement now the assignment of the control variable expected", "TO"},
        {"FOR x; TO 10 DO y := 1; END_FOR;", "Parsing error: In \"FOR\" statement now the assignment of the control variable expected", ";"},
        {"FOR x := 1 DO y := 1; END_FOR;", "Parsing error: In \"FOR\" statement now \"TO\" expected", "DO"},
        {"FOR x := 1 TO 10 y := 1; END_FOR;", "Parsing error: In \"FOR\" statement now \"DO\" expected", "y"},
        {"FOR x := 1 TO 10 DO y := 1; END_IF;", "Parsing error: In \"FOR\" statement now \"END_FOR\" expected", "END_IF"},
        {"x := a(1);", "Either: An operator like + or * etc. between \"a\" and \"(\" expected. Or: \"a\" is a function call and you have to choose the same as the Data Type.", "a"},
    };
    for (const auto& c : cases) {
        // The parses append keys of their own; clearing keeps the rows independent.
        Keys.Clear();
        AcceptAnyKeys();
        // The message quotes the prepared text, which can be shorter than the formula given in.
        const std::string text = PrepareFormula(c.Formula);
        EXPECT_EQ(ParseError(c.Formula), ParseMessage(c.Message, text, c.Token)) << c.Formula;
    }
    // Without a semicolon nothing is left after the preparation, so the lexer fails at its first
    // read, just as for the empty formula below.
    EXPECT_EQ(ParseError<ELexException>("x := 1"),
              ": End of code reached but token expected or \";\" expected");
    EXPECT_EQ(ParseError<ELexException>(""),
              ": End of code reached but token expected or \";\" expected");
}

// A keyword that closes no open statement ended the formula's statements
// early, and the text after it was dropped while the parse succeeded.
TEST_F(FormulaParserTest, StrayClosingKeywordIsAParseErrorNamingIt) {
    Var("i", dtINT);
    Var("j", dtINT);
    struct Case {
        const char* Formula;
        const char* Token;
    };
    // The keyword comes before, between and after statements, once without a semicolon in front.
    // The last two rows first close a real IF or FOR and then repeat the keyword.
    const Case cases[] = {
        {"i := 1; END_IF; j := 2;", "END_IF"},
        {"i := 1; ELSE j := 2;", "ELSE"},
        {"i := 1; ELSIF p THEN j := 2;", "ELSIF"},
        {"i := 1; END_FOR; j := 2;", "END_FOR"},
        {"i := 1 END_FOR; j := 2;", "END_FOR"},
        {"END_IF; i := 1;", "END_IF"},
        {"IF p THEN i := 1; END_IF; END_IF; j := 2;", "END_IF"},
        {"FOR i := 1 TO 3 DO j := i; END_FOR; END_FOR; j := 2;", "END_FOR"},
    };
    for (const auto& c : cases) {
        Keys.Clear();
        AcceptAnyKeys();
        // These formulas end with a semicolon and hold no comment, so preparation leaves them as
        // written and the message quotes them whole.
        EXPECT_EQ(ParseError(c.Formula),
                  ParseMessage("\"" + std::string(c.Token) +
                                   "\" without an open IF or FOR statement: the rest of the "
                                   "formula would not be read.",
                               c.Formula, c.Token))
            << c.Formula;
        TStatementList target;
        // The target gets a statement first. If a failing formula left its early part behind, "i
        // := 1;" would show up next to it.
        List.AddToStatementList("i := 0;", Keys, target);
        EXPECT_THROW(List.AddToStatementList(c.Formula, Keys, target), EParseException);
        EXPECT_EQ(Printed(target), "i := 0;") << c.Formula;
    }
}

TEST_F(FormulaParserTest, FailedFormulaLeavesTheTargetAsItWas) {
    AcceptAnyKeys();
    List.AddToPreStatementList("x := 1;", Keys);
    // "y := 2;" is complete before the error in the second statement, yet it must not reach the
    // list. Here the syntax fails; the next formula fails on adding an INT and a BOOL.
    EXPECT_THROW(List.AddToPreStatementList("y := 2; z := 3 +;", Keys), EParseException);
    EXPECT_THROW(List.AddToPostStatementList("y := 2; z := INT#5 + p;", Keys), Exception);
    EXPECT_EQ(Printed(*List.PreStatements), "x := 1;");
    EXPECT_EQ(List.PostStatements->Count(), 0);
    // The failed attempt leaves nothing that would disturb a later good formula.
    List.AddToPostStatementList("y := 2; z := 3;", Keys);
    EXPECT_EQ(Printed(*List.PostStatements), "y := 2; z := 3;");
}

TEST_F(FormulaParserTest, StatementKeysThroughTheListEntry) {
    // The target of the assignment is checked like the variables on the right, and before them.
    ExpectKeys({"y", "a", "b"});
    List.AddToPreStatementList("y := a + b;", Keys);
    EXPECT_EQ(Printed(*List.PreStatements), "y := a + b;");
    Keys.Clear();
    // With no keys the parse therefore stops at y, not at a.
    EXPECT_EQ(ParseError("y := a + b;"),
              ParseMessage("Variableskey of " + std::to_string(KeyOf("y")) +
                               " not found! Check Formula before BUILD, resp: Is variable \"y\" "
                               "valid?",
                           "y := a + b;", "y"));
}

TEST_F(FormulaParserTest, DeeplyNestedStatementsAreAParseError) {
    AcceptAnyKeys();
    std::string formula;
    // Nested statements count as levels just like brackets, so 2000 open IFs end in the same error
    // and not in a stack overflow.
    for (int i = 0; i < 2000; ++i) formula += "IF p THEN ";
    formula += "x := 1;";
    for (int i = 0; i < 2000; ++i) formula += " END_IF;";
    EXPECT_NE(ParseError(formula).find("Formula nested too deeply"), std::string::npos);
}

// Every way a formula can break off or lose a character ends in an error of
// the formula classes or a parse; under the sanitizers nothing built before
// the error leaks or is freed twice.
TEST_F(FormulaParserTest, BrokenFormulasFailCleanly) {
    Var("i", dtINT);
    Var("T1", dtTON);
    // Holds a timer call, a standard function, brackets, an ELSIF with a loop inside, an ELSE and
    // a RETURN, so that the damage strikes most kinds of nodes half built.
    const std::string formula =
        "IF p AND (a < b) THEN T1(IN := NOT q, PT := TIME#10); x := ABS(a - 2) * (b + c); "
        "ELSIF q THEN FOR i := 1 TO 10 BY 2 DO y := y + i; EXIT; END_FOR; ELSE z := -1; "
        "END_IF; RETURN;";
    int failures = 0;
    for (std::size_t k = 0; k < formula.size(); ++k) {
        // Two texts for each position: the formula cut off before k and closed with a semicolon,
        // and the formula with character k left out. At k = 0 the first is a lone semicolon, which
        // parses.
        for (const std::string& broken :
             {formula.substr(0, k) + ";", formula.substr(0, k) + formula.substr(k + 1)}) {
            Keys.Clear();
            AcceptAnyKeys();
            // Some damaged texts are still valid, so success is allowed. Only an exception from
            // outside the Exception family fails the test.
            try {
                Parse(broken);
            } catch (const Exception&) {
                ++failures;
            }
        }
    }
    // There are two parses for each character, so more than half of them must fail. A lower number
    // would mean that damage passes unnoticed.
    EXPECT_GT(failures, static_cast<int>(formula.size()));
    Keys.Clear();
    AcceptAnyKeys();
    // The undamaged formula must parse, otherwise the failures above would prove nothing. Its two
    // statements are the IF and the RETURN.
    EXPECT_EQ(Parse(formula)->Count(), 2);
}

// --- Calls -------------------------------------------------------------------

TEST_F(FormulaParserTest, TimerCallBindsItsParameters) {
    Var("T1", dtTON);
    Var("tm", dtTIME);
    AcceptAnyKeys();
    const auto list = Parse("T1(IN := p, PT := tm);");
    ASSERT_EQ(list->Count(), 1);
    const auto& call = dynamic_cast<const TFunctionBlock&>(*list->GetStatement(0));
    EXPECT_EQ(call.NodeType, ndFB);
    EXPECT_EQ(call.Name, "T1");
    // The call holds all four parameters of the timer, not just those written in the formula.
    EXPECT_EQ(call.Count(), 4);
    EXPECT_EQ(call.ParamCount(), 2);
    EXPECT_EQ(FormulaOf(*call.GetParamByName("IN")->Expression), "p");
    EXPECT_EQ(FormulaOf(*call.GetParamByName("PT")->Expression), "tm");
    // Q was not mentioned, so it is present without an actual one.
    EXPECT_FALSE(call.GetParamByName("Q")->GetIsAssigned());
}

TEST_F(FormulaParserTest, BlockParametersNeedTheirAssignmentSymbol) {
    Var("T1", dtTON);
    AcceptAnyKeys();
    // The direction is checked both ways: an output needs "=>", and an input needs ":=". These
    // texts come without the formula, hence the wider exception type.
    EXPECT_EQ(ParseError<Exception>("T1(Q := r);"),
              "REGARD FUNCTION or FUNCTION BLOCK \"T1\".\n\rThere exists a wrong assignment!\n\r"
              "Actual Output Variables must be assigned by \"=>\":\n\rRigth hand of the variable "
              "\"Q\"!");
    EXPECT_EQ(ParseError<Exception>("T1(IN => p);"),
              "REGARD FUNCTION or FUNCTION BLOCK \"T1\".\n\rThere exists a wrong assignment!\n\r"
              "Actual Variables must be assigned by \":=\":\n\rRigth hand of the variable "
              "\"IN\"!");
    // An unknown name counts as no parameter, so the list is taken to end there and the closing
    // bracket is missed.
    EXPECT_EQ(ParseError("T1(Nope := p);"), ParseMessage("Closing paranthesis expected.",
                                                         "T1(Nope := p);", "Nope"));
    // The name of a block at the start of a statement opens a call, so an assignment to it is
    // refused at the symbol.
    EXPECT_EQ(ParseError("T1 := p;"),
              ParseMessage("opening paranthesis of function parameters expected", "T1 := p;",
                           ":="));
}

TEST_F(FormulaParserTest, ReturnsAndCommands) {
    TMsr& command = Var("Open", dtBOOL);
    // A call with empty brackets on this BOOL variable becomes a command, and the initial value is
    // the text it stands for.
    command.SetInitialValue("AUF DB10");
    AcceptAnyKeys();
    const auto list = Parse("RETURN; Open();");
    ASSERT_EQ(list->Count(), 2);
    const auto& ret = dynamic_cast<const TFBReturn&>(*list->GetStatement(0));
    EXPECT_EQ(ret.Name, "RETURN");
    EXPECT_EQ(ret.Value, "RETURN");
    // The node kind is that of a function, so RETURN is recognised by its class or value, not by
    // NodeType.
    EXPECT_EQ(ret.NodeType, ndFunction);
    const auto& open = dynamic_cast<const TFBReturn&>(*list->GetStatement(1));
    EXPECT_EQ(open.Name, "Open");
    EXPECT_EQ(open.Value, "AUF DB10");
}

TEST_F(FormulaParserTest, StandardFunctionCalls) {
    struct Case {
        const char* Formula;
        const char* Printed;
        TDataType Type;
    };
    Var("w", dtWORD);
    // The function name is printed as written. The lexer takes "sqrt" for an ordinary name, yet
    // the parser still finds the function. ABS and ROL give the type of their argument, here INT,
    // while a conversion gives the type it names.
    const Case cases[] = {
        {"f := SQRT(f);", "f := SQRT( f);", dtREAL},
        {"f := sqrt(f);", "f := sqrt( f);", dtREAL},
        {"x := ABS(a + b);", "x := ABS( a + b);", dtINT},
        {"x := ROL(IN := a, N := 2);", "x := ROL( IN := a, N := 2);", dtINT},
        {"w := INT_TO_WORD(a);", "w := INT_TO_WORD( a);", dtWORD},
    };
    for (const auto& c : cases) {
        Keys.Clear();
        AcceptAnyKeys();
        const auto list = Parse(c.Formula);
        ASSERT_EQ(list->Count(), 1) << c.Formula;
        EXPECT_EQ(Printed(*list), c.Printed);
        const auto& a = dynamic_cast<const TAssignmentStatement&>(*list->GetStatement(0));
        // The right side of the assignment is the call, so this is the result type of the
        // function.
        EXPECT_EQ(a.Assignment->RightNode->GetDataType(), c.Type) << c.Formula;
    }
}

// A function result gets the assignment check of any expression of its
// type: narrowing is refused, widening converts the value, and a target the
// value may be cut to keeps the vector "bt := w" gives it.
TEST_F(FormulaParserTest, FunctionResultsGetTheAssignmentCheck) {
    Var("e", dtDINT);
    Var("k", dtINT);
    Var("dd", dtDINT);
    Var("w", dtWORD);
    Var("bt", dtBYTE);
    Var("dw", dtDWORD);
    struct Case {
        const char* Formula;
        const char* Error;  // the text raised as EWrongAssignement, "" when it passes
        const char* Left = "";   // the target's vector where it passes
        const char* Right = "";  // the value's vector
    };
    // A vector lists the types a side passes through, beginning with its own. An INT for the REAL
    // target f goes "INT, DINT, REAL", while equal types give a single entry. For "bt :=
    // DWORD_TO_WORD(dw)" the left side carries the second type, and the value stays a WORD.
    const Case cases[] = {
        {"e := SQRT(f);", "Cannot assign data type \"REAL\" to \"DINT\" in \"e := SQRT( f)\". "
                          "Please, use either of the two type conversions REAL_TO_DINT or TRUNC."},
        {"k := ABS(dd);", "Cannot assign automatically data type DINT to INT. Statement: \"k := "
                          "ABS( dd)\". Try to use a type conversion **_TO_**."},
        {"x := SIN(f);", "Cannot assign data type \"REAL\" to \"INT\" in \"x := SIN( f)\". "
                         "Please, use either of the two type conversions REAL_TO_DINT or TRUNC."},
        {"e := DWORD_TO_DINT(dw);", "", "DINT", "DINT"},
        {"e := TRUNC(f);", "", "DINT", "DINT"},
        {"e := REAL_TO_DINT(f);", "", "DINT", "DINT"},
        {"k := DINT_TO_INT(dd);", "", "INT", "INT"},
        {"k := ABS(k);", "", "INT", "INT"},
        {"e := ABS(k);", "", "DINT", "INT, DINT"},
        {"f := DINT_TO_INT(dd);", "", "REAL", "INT, DINT, REAL"},
        {"bt := DWORD_TO_WORD(dw);", "", "BYTE, WORD", "WORD"},
    };
    for (const auto& c : cases) {
        Keys.Clear();
        AcceptAnyKeys();
        // An empty Error marks a row that must parse; only then are the vectors compared.
        if (*c.Error) {
            EXPECT_EQ(ParseError<EWrongAssignement>(c.Formula), c.Error) << c.Formula;
            continue;
        }
        const auto list = Parse(c.Formula);
        ASSERT_EQ(list->Count(), 1) << c.Formula;
        const auto& a = dynamic_cast<const TAssignmentStatement&>(*list->GetStatement(0));
        EXPECT_EQ(fixtures::Text(a.Assignment->LeftConversion), c.Left) << c.Formula;
        EXPECT_EQ(fixtures::Text(a.Assignment->RightConversion), c.Right) << c.Formula;
    }
    // A source type the target has no implicit path to fails as "w := a" does.
    Keys.Clear();
    AcceptAnyKeys();
    EXPECT_EQ(ParseError<Exception>("w := ABS(a);"),
              "Cannot change data type \"WORD\" to \"INT\" in \"w := ABS( a)\". Please, try to "
              "use a type conversion function **_TO_**.");
    // The plain variable has to give the same text as the call, apart from the statement quoted in
    // it.
    EXPECT_EQ(ParseError<Exception>("w := a;"),
              "Cannot change data type \"WORD\" to \"INT\" in \"w := a\". Please, try to use a "
              "type conversion function **_TO_**.");
}

TEST_F(FormulaParserTest, StandardFunctionCallErrors) {
    struct Case {
        const char* Formula;
        const char* Message;
        const char* Token;
    };
    // The token tells how far the parse came: an unknown parameter is named itself, while a
    // missing bracket is noticed at the token found in its place.
    const Case cases[] = {
        {"x := ROL(X := a);", "Cannot find Parameter \"X\" of FB \"ROL\"", "X"},
        {"x := ABS(a;", "Closing paranthesis after function parameters expected.", ";"},
        // A second argument finds no parameter and is not read.
        {"x := ABS(a, b);", "Closing paranthesis after function parameters expected.", "b"},
        {"x := ABS a;", "Opening paranthesis expected after function name.", "a"},
    };
    for (const auto& c : cases) {
        Keys.Clear();
        AcceptAnyKeys();
        EXPECT_EQ(ParseError(c.Formula), ParseMessage(c.Message, c.Formula, c.Token)) << c.Formula;
    }
    AcceptAnyKeys();
    // A BOOL argument is refused for its type and not for its syntax, so the message has no
    // formula part.
    EXPECT_EQ(ParseError<Exception>("p := ABS(p);"), "Datatype \"BOOL\" not supported");
}

TEST_F(FormulaParserTest, UserFunctionCallAsOperandIsItsValue) {
    // Describes a function with one input, one output and one in-out parameter, so that the call
    // below can leave the last one open.
    auto params = std::make_unique<TMsrList>("FC", "", etFunction, "", false, false, false);
    std::int32_t key = 1;
    for (const auto& [name, type, storage] :
         {std::tuple{"A", dtINT, ioIn}, std::tuple{"Q", dtBOOL, ioOut},
          std::tuple{"C", dtINT, ioInAndOut}})
        params->Add(std::make_unique<TMsrParam>(nullptr, "FC", name, "", type, storage, key++));
    // The parameter list moves into the block and the block into List, which then owns both.
    List.Add(std::make_unique<TMsrFunctionBlock>("FC", "FC3", "", dtBlock_FC, "FC", ioLocalStatic,
                                                 List.GetNextLocalVarKey(), etFunction, "", false,
                                                 std::move(params)));
    AcceptAnyKeys();
    const auto value = ParseExpression("FC(A := a, Q => p);");
    // Inside an expression the call is wrapped in a node that stands for its result, so that it
    // can serve as an operand.
    EXPECT_NE(dynamic_cast<const TAriFunctionReturn*>(value.get()), nullptr);
    // The name holds the whole call, with no blank after the comma.
    EXPECT_EQ(value->Name, "FC(A := a,Q => p)");
    // The in-out parameter C has no actual one: reported, and the parse goes on.
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_EQ(UI.Shown()[0].Kind, mtWarning);
}

// --- Print and re-parse --------------------------------------------------------

TEST_F(FormulaParserTest, CorpusReadsBackAsPrinted) {
    // The corpus uses these names beyond those the fixture provides.
    Var("i", dtINT);
    Var("tm", dtTIME);
    Var("T1", dtTON);
    // Each line holds one formula. Read as binary, the lines keep their bytes, so a carriage
    // return at the end would make the comparison fail.
    std::ifstream corpus(std::string(ZELK_TEST_DATA_DIR) + "/statemachine/formulas_corpus.txt",
                         std::ios::binary);
    ASSERT_TRUE(corpus.is_open());
    int count = 0;
    for (std::string line; std::getline(corpus, line);) {
        if (line.empty()) continue;
        ++count;
        Keys.Clear();
        AcceptAnyKeys();
        try {
            // The text has to come back character by character, so the corpus must use the spacing
            // and capitals that Printed writes.
            EXPECT_EQ(Printed(*Parse(line)), line);
        } catch (const Exception& e) {
            ADD_FAILURE() << line << ": " << e.what();
        }
    }
    // Guards against a corpus that is empty or cut short, with which the loop would pass without
    // testing much.
    EXPECT_GE(count, 40);
}

// --- Formula text --------------------------------------------------------------

TEST(PrepareFormulaTest, CutsAfterTheLastSemicolonAndRemovesComments) {
    struct Case {
        const char* Formula;
        const char* Prepared;
    };
    // The text is first cut behind its last semicolon, even one inside a comment; then comments
    // are removed, an unclosed one up to the end. Removal starts again after each hit: in "((* c
    // *)* d *)" taking out the inner comment leaves "(* d *)", which goes as well. Comments do not
    // nest: an opener ends at the first closer, so in the last row " *)" remains.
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
