/*
 * Pins down how formula text is cut into tokens and how the lexer reports what it cannot read.
 * Each read puts the result into TokenType and TokenText and moves Position, which counts
 * characters from 1. There is no end token: a read after the last one throws an ELexException, so
 * a caller has to stop at the semicolon by itself. The look-ahead and the conditional read are
 * checked against the same fields, since the parser relies on the current token staying put.
 */
#include "statemachine/formula_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelk;

namespace {

// Both texts are compared whole; the offending character comes separately in Detail, and the place
// in Position.
constexpr const char* EndOfCode = ": End of code reached but token expected or \";\" expected";
constexpr const char* WrongChar = "Wrong char detected ... reading misc";

struct Token {
    TLexerTokenType Type;
    std::string Text;
    // Lets EXPECT_EQ compare whole token vectors by type and text.
    bool operator==(const Token&) const = default;
};

// Stands in the namespace of Token so that the test library finds it and prints tokens readably
// when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << "{" << static_cast<int>(t.Type) << ", \"" << t.Text << "\"}";
}

// All tokens of a text; reading past the last one must raise the end-of-code
// error, which is checked here.
std::vector<Token> Tokens(const std::string& text) {
    TLexer_IEC_1131_ST lexer(text);
    std::vector<Token> tokens;
    // Left only by the exception at the end of the text or by the guard below.
    for (;;) {
        try {
            lexer.ReadNextToken();
        } catch (const ELexException& e) {
            // A different lexer error also lands here. It fails the check, and the tokens read so
            // far are returned for the comparison.
            EXPECT_EQ(e.Message(), EndOfCode) << text;
            // One past the last character: "a mod b" has 7 characters, so the error stands at 8.
            EXPECT_EQ(e.Position, static_cast<int>(text.size()) + 1) << text;
            EXPECT_EQ(e.Text, text);
            EXPECT_EQ(e.Detail, "");
            return tokens;
        }
        tokens.push_back({lexer.TokenType, lexer.TokenText});
        // A token takes at least one character, so more tokens than characters means that the
        // lexer no longer moves on. Without this the loop would never end.
        if (tokens.size() > text.size()) {
            ADD_FAILURE() << "no end of code for " << text;
            return tokens;
        }
    }
}

}  // namespace

TEST(FormulaLexer, CutsFormulasIntoTokens) {
    struct Case { std::string text; std::vector<Token> tokens; };
    // Operators are matched by their longest form: "**" is one power token and "<>" one token,
    // while "(*" falls into two. MOD shares its type with "*" and "/", so only the text tells them
    // apart.
    const Case cases[] = {
        {"x:=a**2;",
         {{tkID, "x"}, {tkAssign, ":="}, {tkID, "a"}, {tkPower, "**"}, {tkNumber, "2"},
          {tkEnd, ";"}}},
        {"a mod b", {{tkID, "a"}, {tkmultiply, "mod"}, {tkID, "b"}}},
        {"a Mod b", {{tkID, "a"}, {tkmultiply, "Mod"}, {tkID, "b"}}},
        {"a MOD b", {{tkID, "a"}, {tkmultiply, "MOD"}, {tkID, "b"}}},
        // Standard functions only in capitals; keywords in any case.
        {"abs(x)", {{tkID, "abs"}, {tkOpenParan, "("}, {tkID, "x"}, {tkCloseParan, ")"}}},
        {"ABS(x)", {{tkStdFc, "ABS"}, {tkOpenParan, "("}, {tkID, "x"}, {tkCloseParan, ")"}}},
        {"INT_TO_WORD DWORD_BCD_TO_DINT Abs",
         {{tkStdFc, "INT_TO_WORD"}, {tkStdFc, "DWORD_BCD_TO_DINT"}, {tkID, "Abs"}}},
        {"end_if", {{tkEND_IF, "end_if"}}},
        {"IF THEN ELSIF ELSE END_IF FOR TO BY DO END_FOR EXIT",
         {{tkIF, "IF"}, {tkTHEN, "THEN"}, {tkELSIF, "ELSIF"}, {tkELSE, "ELSE"},
          {tkEND_IF, "END_IF"}, {tkFOR, "FOR"}, {tkTO, "TO"}, {tkBY, "BY"}, {tkDO, "DO"},
          {tkEND_FOR, "END_FOR"}, {tkExit, "EXIT"}}},
        {"and Or xor NOT", {{tkAND, "and"}, {tkOR, "Or"}, {tkXOR, "xor"}, {tkNOT, "NOT"}}},
        {"TRUE false RETURN _x1",
         {{tkID, "TRUE"}, {tkID, "false"}, {tkID, "RETURN"}, {tkID, "_x1"}}},
        // Structure members, parameters and array elements are one token.
        {"Inst.Q", {{tkID, "Inst.Q"}}},
        {"Arr[2].X3", {{tkID, "Arr[2].X3"}}},
        {"a .b", {{tkID, "a"}, {tkDotSeparator, "."}, {tkID, "b"}}},
        // Blank, tab and line breaks separate alike.
        {"a\tb", {{tkID, "a"}, {tkID, "b"}}},
        {"a\r\n b", {{tkID, "a"}, {tkID, "b"}}},
        {"( ) ** * / + - , ; <> <= < => = >= >",
         {{tkOpenParan, "("}, {tkCloseParan, ")"}, {tkPower, "**"}, {tkmultiply, "*"},
          {tkmultiply, "/"}, {tkAdd, "+"}, {tkAdd, "-"}, {tkParamSeparator, ","}, {tkEnd, ";"},
          {tkEqu, "<>"}, {tkComparision, "<="}, {tkComparision, "<"}, {tkOutAssign, "=>"},
          {tkEqu, "="}, {tkComparision, ">="}, {tkComparision, ">"}}},
        {"a=b > c", {{tkID, "a"}, {tkEqu, "="}, {tkID, "b"}, {tkComparision, ">"}, {tkID, "c"}}},
        // Numbers carry no sign; "." and "_" belong to them.
        {"-1_000 3.14", {{tkAdd, "-"}, {tkNumber, "1_000"}, {tkNumber, "3.14"}}},
        // A comment opener that reaches the lexer.
        {"(*", {{tkOpenParan, "("}, {tkmultiply, "*"}}},
        // String literals: delivered once each, the lexer reads on after them.
        {"s := \"ab\" + \"ab\";",
         {{tkID, "s"}, {tkAssign, ":="}, {tkString, "\"ab\""}, {tkAdd, "+"}, {tkString, "\"ab\""},
          {tkEnd, ";"}}},
        {"\"a\"\"b\"", {{tkString, "\"a\""}, {tkString, "\"b\""}}},
        {"'a;b\";", {{tkString, "'a;b\""}, {tkEnd, ";"}}},
        {"\"\"", {{tkString, "\"\""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(FormulaLexer, ErrorsCarryMessageDetailAndPosition) {
    struct Case {
        std::string text;
        int goodTokens;  // tokens read before the error
        std::string message;
        std::string detail;
        int position;
    };
    // In "x : = 1" the colon at position 3 is read together with the character after it, so Detail
    // is colon and blank; in "x :" nothing follows and Detail is the colon alone. An unterminated
    // literal reports the end of the text: 9 characters give position 10.
    const Case cases[] = {
        {"a # b", 1, WrongChar, "#", 3},
        {"x : = 1", 1,
         "There is a mistake within the expression:x : = 1(Tried to read assignment statement)",
         ": ", 3},
        {"x :", 1,
         "There is a mistake within the expression:x :(Tried to read assignment statement)",
         ":", 3},
        // An unterminated string literal stops at the end of the text.
        {"x := \"abc", 2, EndOfCode, "", 10},
        {"x := 'abc;", 2, EndOfCode, "", 11},
        {"\"", 0, EndOfCode, "", 2},
        {"", 0, EndOfCode, "", 1},
        {"a;  ", 2, EndOfCode, "", 5},
        {"INT#5", 1, WrongChar, "#", 4},
        {"a!b", 1, WrongChar, "!", 2},
        {"$x", 0, WrongChar, "$", 1},
        {"[1]", 0, WrongChar, "[", 1},
        {"a := b\x01", 3, WrongChar, "\x01", 7},
        {"x\xE4", 1, WrongChar, "\xE4", 2},
    };
    for (const auto& c : cases) {
        TLexer_IEC_1131_ST lexer(c.text);
        try {
            // An error in this part is a failure of its own; the row is skipped and the remaining
            // rows still run.
            for (int i = 0; i < c.goodTokens; ++i) lexer.ReadNextToken();
        } catch (const ELexException& e) {
            ADD_FAILURE() << c.text << ": early error " << e.Message();
            continue;
        }
        try {
            lexer.ReadNextToken();
            ADD_FAILURE() << c.text << ": no error";
        } catch (const ELexException& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
            EXPECT_EQ(e.Detail, c.detail) << c.text;
            EXPECT_EQ(e.Position, c.position) << c.text;
            EXPECT_EQ(e.Text, c.text);
            EXPECT_EQ(lexer.Position, c.position) << c.text;  // left at the error
        }
    }
}

TEST(FormulaLexer, StringLiteralKeepsPositionAtItsOpeningQuote) {
    TLexer_IEC_1131_ST lexer("x := \"ab\";");
    // Reads x, the assignment symbol and the literal, whose opening quote is character 6.
    for (int i = 0; i < 3; ++i) lexer.ReadNextToken();
    ASSERT_EQ(lexer.TokenType, tkString);
    EXPECT_EQ(lexer.Position, 6);
    EXPECT_EQ(lexer.CharAt(lexer.Position), '"');
    // Position still stands at the opening quote, so a look-ahead starting there would find the
    // literal again. It has to begin behind the closing quote.
    EXPECT_TRUE(lexer.IsNextTokenType(tkEnd));
    EXPECT_EQ(lexer.TokenText, "\"ab\"");
    lexer.ReadNextToken();
    EXPECT_EQ(lexer.TokenType, tkEnd);
    // Other tokens leave Position behind themselves: the semicolon is character 10, so 11 follows.
    EXPECT_EQ(lexer.Position, 11);
}

TEST(FormulaLexer, LookAheadLeavesTheCurrentToken) {
    TLexer_IEC_1131_ST lexer("F(x)");
    lexer.ReadNextToken();
    // Asked twice on purpose: neither a hit nor a miss may change the current token or Position.
    EXPECT_TRUE(lexer.IsNextTokenType(tkOpenParan));
    EXPECT_FALSE(lexer.IsNextTokenType(tkID));
    EXPECT_EQ(lexer.TokenType, tkID);
    EXPECT_EQ(lexer.TokenText, "F");
    EXPECT_EQ(lexer.Position, 2);

    // At the end of the text the current token is asked.
    TLexer_IEC_1131_ST last("a");
    last.ReadNextToken();
    // Nothing follows "a", so the answer comes from the current token. A true result is therefore
    // no proof that another token exists.
    EXPECT_TRUE(last.IsNextTokenType(tkID));
    EXPECT_FALSE(last.IsNextTokenType(tkEnd));
}

TEST(FormulaLexer, ReadNextTokenIfMatchConsumesOnlyExpectedTokens) {
    TLexer_IEC_1131_ST lexer("a := 1;");
    lexer.ReadNextToken();
    // It is the current token that is compared, not the next one. "a" is an identifier and not in
    // the list, so nothing is read.
    EXPECT_FALSE(lexer.ReadNextTokenIfMatch({tkEnd, tkAssign}));
    EXPECT_EQ(lexer.TokenText, "a");
    EXPECT_TRUE(lexer.ReadNextTokenIfMatch({tkID, tkNumber}));
    EXPECT_EQ(lexer.TokenType, tkAssign);
    EXPECT_TRUE(lexer.ReadNextTokenIfMatch({tkAssign}));
    EXPECT_EQ(lexer.TokenText, "1");
}

TEST(FormulaLexer, ReadersNeverLookOutsideTheText) {
    TLexer_IEC_1131_ST lexer("ab");
    // Valid positions of "ab" are 1 and 2; the neighbours on both sides give a zero character.
    EXPECT_EQ(lexer.CharAt(0), '\0');
    EXPECT_EQ(lexer.CharAt(3), '\0');
    // Position can be set from outside, so every reader has to check it: before the text, just
    // behind it, far behind it and negative.
    for (int position : {0, 3, 100, -5}) {
        lexer.Position = position;
        EXPECT_THROW(lexer.ReadIdentifier(), ELexException) << position;
        EXPECT_THROW(lexer.ReadNumber(), ELexException) << position;
        EXPECT_THROW(lexer.ReadString(), ELexException) << position;
        EXPECT_THROW(lexer.ReadMisc(), ELexException) << position;
        EXPECT_THROW(lexer.ReadNextToken(), ELexException) << position;
    }
}
