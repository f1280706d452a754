#include "statemachine/formula_lexer.h"

#include "shared/ascii_chars.h"
#include "shared/domain_enums.h"
#include "shared/format.h"

#include <string_view>

namespace zelk {

namespace {

struct TTokenSpelling {
    std::string_view Text;
    TLexerTokenType Type;
};

// Keywords, compared with the identifier in upper case.
constexpr TTokenSpelling Keywords[] = {
    {"AND", tkAND},     {"NOT", tkNOT},     {"OR", tkOR},         {"XOR", tkXOR},
    {"IF", tkIF},       {"THEN", tkTHEN},   {"ELSIF", tkELSIF},   {"ELSE", tkELSE},
    {"END_IF", tkEND_IF}, {"FOR", tkFOR},   {"TO", tkTO},         {"BY", tkBY},
    {"DO", tkDO},       {"END_FOR", tkEND_FOR}, {"EXIT", tkExit}, {"MOD", tkmultiply},
};

// Operators and punctuation; a two-character spelling comes before the
// one-character spelling it starts with.
constexpr TTokenSpelling Punctuation[] = {
    {"(", tkOpenParan},       {")", tkCloseParan},  {"**", tkPower},       {"*", tkmultiply},
    {"/", tkmultiply},        {"+", tkAdd},         {"-", tkAdd},          {",", tkParamSeparator},
    {":=", tkAssign},         {";", tkEnd},         {"<>", tkEqu},         {"<=", tkComparision},
    {"<", tkComparision},     {"=>", tkOutAssign},  {"=", tkEqu},          {">=", tkComparision},
    {">", tkComparision},
};

constexpr const char* EndOfCodeMessage =
    ": End of code reached but token expected or \";\" expected";

bool IsQuote(char c) { return c == '"' || c == '\''; }
// Identifiers take dots and brackets, so that T1.Q, Arr[3] and Arr[3].X5 are
// one token each.
bool IsIdentifierChar(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.' || c == '[' || c == ']';
}
bool IsNumberChar(char c) { return IsAsciiDigit(c) || c == '.' || c == '_'; }

}  // namespace

ELexException::ELexException(const std::string& message, const std::string& text,
                             const std::string& detail, std::int32_t position)
    : Exception(message), Position(position), Text(text), Detail(detail) {}

TLexer_IEC_1131_ST::TLexer_IEC_1131_ST(const std::string& text) : Text(text) {}

char TLexer_IEC_1131_ST::CharAt(std::int32_t position) const {
    if (position < 1 || position > Length()) return '\0';
    return Text[static_cast<std::size_t>(position - 1)];
}

void TLexer_IEC_1131_ST::RaiseEndOfCode() const {
    throw ELexException(EndOfCodeMessage, Text, std::string(), Position);
}

std::string TLexer_IEC_1131_ST::TextFrom(std::int32_t start) const {
    return Text.substr(static_cast<std::size_t>(start - 1),
                       static_cast<std::size_t>(Position - start));
}

void TLexer_IEC_1131_ST::CheckInText() const {
    if (Position < 1 || Position > Length()) RaiseEndOfCode();
}

void TLexer_IEC_1131_ST::ReadNextToken() {
    // A string literal stays current with Position at its opening quote; the
    // read after it passes over the literal first.
    if (TokenType == tkString && IsQuote(CharAt(Position))) {
        const auto close = Text.find('"', static_cast<std::size_t>(Position));
        Position = close == std::string::npos ? Length() + 1 : static_cast<std::int32_t>(close) + 2;
    }
    for (;;) {
        if (Length() < Position) RaiseEndOfCode();
        const char c = CharAt(Position);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++Position;
            continue;
        }
        if (c == '.') {
            ++Position;
            TokenType = tkDotSeparator;
            TokenText = ".";
        } else if (IsQuote(c)) {
            ReadString();
        } else if (IsAsciiDigit(c)) {
            ReadNumber();
        } else if (IsAsciiLetter(c) || c == '_') {
            ReadIdentifier();
        } else {
            ReadMisc();
        }
        return;
    }
}

bool TLexer_IEC_1131_ST::ReadNextTokenIfMatch(const TLexerTokenTypes& types) {
    if (!types.Contains(TokenType)) return false;
    ReadNextToken();
    return true;
}

bool TLexer_IEC_1131_ST::IsNextTokenType(TLexerTokenType type) {
    const std::string savedText = TokenText;
    const TLexerTokenType savedType = TokenType;
    const std::int32_t savedPosition = Position;
    if (Length() > Position) ReadNextToken();
    const bool result = TokenType == type;
    TokenText = savedText;
    TokenType = savedType;
    Position = savedPosition;
    return result;
}

void TLexer_IEC_1131_ST::ReadIdentifier() {
    CheckInText();
    const std::int32_t start = Position;
    while (Position <= Length() && IsIdentifierChar(CharAt(Position))) ++Position;
    TokenText = TextFrom(start);
    TokenType = tkID;
    // Standard functions only as written (in capitals); the parser accepts
    // any case.
    if (str2TIEC1131StdFct(TokenText) != fctUnknown) {
        TokenType = tkStdFc;
        return;
    }
    const std::string upper = UpperCase(TokenText);
    for (const auto& k : Keywords) {
        if (upper == k.Text) {
            TokenType = k.Type;
            return;
        }
    }
}

void TLexer_IEC_1131_ST::ReadNumber() {
    CheckInText();
    // No sign and no "#": typed literals such as INT#5 are put together by
    // the parser.
    const std::int32_t start = Position;
    while (Position <= Length() && IsNumberChar(CharAt(Position))) ++Position;
    TokenText = TextFrom(start);
    TokenType = tkNumber;
}

void TLexer_IEC_1131_ST::ReadString() {
    CheckInText();
    // The literal ends at the next double quote, whichever quote opened it.
    const auto close = Text.find('"', static_cast<std::size_t>(Position));
    if (close == std::string::npos) {
        // Unterminated: the scan stops at the end of the text.
        Position = Length() + 1;
        RaiseEndOfCode();
    }
    const auto open = static_cast<std::size_t>(Position - 1);
    TokenText = Text.substr(open, close - open + 1);
    TokenType = tkString;
    // Position stays at the opening quote; the next read passes over it.
}

void TLexer_IEC_1131_ST::ReadMisc() {
    CheckInText();
    TokenType = tkUnknown;
    const auto rest = std::string_view(Text).substr(static_cast<std::size_t>(Position - 1));
    for (const auto& p : Punctuation) {
        if (rest.starts_with(p.Text)) {
            TokenType = p.Type;
            TokenText = std::string(p.Text);
            Position += static_cast<std::int32_t>(p.Text.size());
            return;
        }
    }
    const char c = rest.front();
    if (c == ':') {
        throw ELexException("There is a mistake within the expression:" + Text +
                                "(Tried to read assignment statement)",
                            Text, std::string(rest.substr(0, 2)), Position);
    }
    throw ELexException("Wrong char detected ... reading misc", Text, std::string(1, c), Position);
}

}  // namespace zelk
