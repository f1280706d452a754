#pragma once
// Lexer of the Structured Text formula language: cuts one formula into tokens
// for the parser, with one current token, one token of look-ahead and a
// 1-based position into the text.

#include "shared/enum_set.h"
#include "shared/exception.h"

#include <cstdint>
#include <string>

namespace zelk {

// Token kinds, grouped as the parser's precedence levels need them: tkEqu for
// "=" and "<>", tkComparision for "<", "<=", ">", ">=", tkAdd for "+" and
// "-", tkmultiply for "*", "/" and MOD.
enum TLexerTokenType : std::uint8_t {
    tkUnknown, tkOR, tkXOR, tkAND, tkComparision, tkEqu, tkAdd, tkPower, tkID, tkAssign,
    tkOutAssign, tkIF, tkTHEN, tkELSIF, tkELSE, tkEND_IF, tkFOR, tkTO, tkDO, tkBY, tkEND_FOR,
    tkmultiply, tkEnd, tkOpenParan, tkCloseParan, tkParamSeparator, tkNOT, tkDotSeparator,
    tkNumber, tkString, tkExit, tkStdFc
};
using TLexerTokenTypes = EnumSet<TLexerTokenType, 32>;

// A formula text that cannot be cut into tokens.
class ELexException : public Exception {
public:
    ELexException(const std::string& message, const std::string& text, const std::string& detail,
                  std::int32_t position);
    std::int32_t Position;  // lexer position at the error
    std::string Text;       // the formula
    std::string Detail;     // the offending characters, empty where none
};

class TLexer_IEC_1131_ST {
public:
    // No token is current yet; the parser reads the first one at once.
    explicit TLexer_IEC_1131_ST(const std::string& text);

    // Makes the next token current. Raises ELexException at the end of the
    // text and on characters that start no token.
    void ReadNextToken();
    // When the current token is of one of the types: reads the next token and
    // answers true; otherwise changes nothing and answers false.
    bool ReadNextTokenIfMatch(const TLexerTokenTypes& types);
    // Whether the token after the current one is of the type; the lexer is
    // left as it was. At the end of the text the current token is asked.
    bool IsNextTokenType(TLexerTokenType type);

    // The character at a 1-based position, or '\0' outside the text.
    char CharAt(std::int32_t position) const;

    // Readers of one kind of token, starting at Position.
    void ReadIdentifier();
    void ReadNumber();
    void ReadString();
    void ReadMisc();

    std::string Text;       // the formula
    std::string TokenText;  // current token as written (keywords keep their spelling)
    TLexerTokenType TokenType = tkUnknown;
    // 1-based index of the next character to read; while a string literal is
    // current it points at the literal's opening quote.
    std::int32_t Position = 1;

private:
    std::int32_t Length() const { return static_cast<std::int32_t>(Text.size()); }
    [[noreturn]] void RaiseEndOfCode() const;
    // The readers never look outside the text: a reader called there raises
    // the end-of-code error.
    void CheckInText() const;
    // The text from the 1-based start up to (not including) Position.
    std::string TextFrom(std::int32_t start) const;
};

}  // namespace zelk
