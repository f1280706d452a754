/*
 * Turns names, comments and initial values into text that can stand in C or C++ source. CValue is
 * the centre: it cleans a value, drops a type prefix and lets the data type choose between the
 * helpers for strings, integers and reals. The helpers report a text they cannot read by an empty
 * result, so that CValue can try another form before it raises an Exception with the original
 * value and its owner. The comment functions build on each other, the block form on the line form.
 */
#include "translator/targets/c_cpp/c_cpp_texts.h"

#include "shared/ascii_chars.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/tools.h"

#include <algorithm>
#include <cstdint>

namespace zelk {

namespace {

bool IsIdentifier(const std::string& text) {
    if (text.empty() || IsAsciiDigit(text[0])) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return IsAsciiDigit(c) || c == '_' || IsAsciiLetter(c);
    });
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would be found without end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

[[noreturn]] void NoCValue(const std::string& value, const std::string& owner) {
    throw Exception(
        Format("The value \"%s\" of \"%s\" cannot be written in C or C++.", value, owner));
}

// The value after a type prefix ("INT#5" gives 5, "T#5s" 5s); the value
// itself when the text before its first "#" names no type.
std::string WithoutTypePrefix(const std::string& value) {
    // Only the first # counts, so a based number keeps its base: INT#16#FF gives 16#FF, which
    // IntegerLiteral can read.
    const std::size_t hash = value.find('#');
    if (hash == std::string::npos) return value;
    const std::string prefix = UpperCase(value.substr(0, hash));
    if (prefix == "T" || prefix == "TIME" || Str2DataType(prefix) != dtNotSpecified)
        return value.substr(hash + 1);
    return value;
}

// A decimal or based integer ("16#FF", "8#17", "2#101") with an optional
// sign as a C integer literal; empty when the text is none.
std::string IntegerLiteral(const std::string& text) {
    std::string digits = text;
    std::string sign;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        if (digits[0] == '-') sign = "-";
        digits.erase(0, 1);
    }
    const std::size_t hash = digits.find('#');
    if (hash == std::string::npos)
        return StringDigitTest(digits, false) ? sign + digits : std::string();
    const std::string base = digits.substr(0, hash);
    const std::string number = digits.substr(hash + 1);
    // 64 digits are enough for the longest 64-bit number, one in base 2. Leading zeros count
    // towards the limit.
    if (number.empty() || number.size() > 64) return std::string();
    int radix = 0;
    if (base == "16")
        radix = 16;
    else if (base == "8")
        radix = 8;
    else if (base == "2")
        radix = 2;
    else
        return std::string();
    std::uint64_t v = 0;
    for (char c : number) {
        int d = -1;
        if (IsAsciiDigit(c))
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0 || d >= radix) return std::string();
        // Tests before multiplying, since unsigned arithmetic would wrap around unnoticed. For
        // 16#1 followed by 16 zeros, v is 2^60 at the last digit, above the limit of 2^60 - 1, and
        // the text is refused.
        if (v > (UINT64_MAX - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(radix))
            return std::string();
        v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    }
    // Base 16 keeps its digits, so v served only as the range check: 16#ff gives 0xFF. The other
    // bases are written in decimal: 8#17 gives 15, 2#101 gives 5.
    if (radix == 16) return sign + "0x" + UpperCase(number);
    return sign + std::to_string(v);
}

// A decimal real "1.5", "2", "1.5E3", "-0.5e-2" as a C floating literal,
// which always has a point or an exponent; empty when the text is none.
std::string RealLiteral(const std::string& text) {
    // Reads from left to right and demands digits before the point, after it and in the exponent,
    // so ".5", "5." and "1E" are refused.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t intStart = i;
    while (i < text.size() && IsAsciiDigit(text[i]))
        ++i;
    if (i == intStart) return std::string();
    bool point = false, exponent = false;
    if (i < text.size() && text[i] == '.') {
        point = true;
        const std::size_t fraction = ++i;
        while (i < text.size() && IsAsciiDigit(text[i]))
            ++i;
        if (i == fraction) return std::string();
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t digits = i;
        while (i < text.size() && IsAsciiDigit(text[i]))
            ++i;
        if (i == digits) return std::string();
    }
    if (i != text.size()) return std::string();
    // Without the added ".0" a text such as 2 would be an integer in C, and a division by it could
    // drop the fraction.
    return point || exponent ? text : text + ".0";
}

} // namespace

std::string CFileStem(const std::string& memberName) {
    return memberName.substr(0, CFileNameLength);
}

std::string CLineComment(const std::string& text) {
    std::string comment = text;
    // A line break inside the text would end a // comment and leave the rest as code.
    for (char& c : comment)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    ReplaceAll(comment, "??", "? ?");
    // Trimming comes before the test below, so that a backslash followed by blanks is found at the
    // end too.
    comment = TrimRight(comment);
    // A backslash at the end of a line joins the next line to the comment.
    if (!comment.empty() && comment.back() == '\\') comment.back() = '/';
    return comment;
}

std::string CBlockComment(const std::string& text) {
    std::string comment = CLineComment(text);
    ReplaceAll(comment, "*/", "* /");
    return comment;
}

std::string CStringLiteral(const std::string& text) {
    std::string literal = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The question mark is escaped as well, so that two in a row cannot begin a trigraph.
        if (c == '"' || c == '\\' || c == '?') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            // An octal escape ends after three digits, so a digit that follows stays a character
            // of its own: a line feed and 5 give \0125. A hexadecimal escape would swallow it.
            literal += Format("\\%03o", static_cast<unsigned>(byte));
        } else {
            literal += c;
        }
    }
    return literal + "\"";
}

std::string CStringText(const std::string& value) {
    // The length test keeps a single quote character from counting as a pair, for which size() - 2
    // would wrap around. One pair is removed, and only if both ends match.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string CValue(const std::string& value, TDataType dataType, const std::string& owner) {
    // Strings leave before the clean-up below, because their blanks and underscores are content.
    if (dataType == dtString) return CStringLiteral(CStringText(value));
    std::string text = Trim(value);
    // Removes the underscores that group digits, so 1_000 reaches the digit tests as 1000.
    text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
    if (dataType == dtEnum) {
        if (!IsIdentifier(text)) NoCValue(value, owner);
        return text;
    }
    text = WithoutTypePrefix(text);
    if (dataType == dtBOOL) {
        const std::string upper = UpperCase(text);
        if (upper == "TRUE" || upper == "1") return "true";
        if (upper == "FALSE" || upper == "0") return "false";
        NoCValue(value, owner);
    }
    if (dataType == dtTIME) {
        if (StringDigitTest(text, false)) return text;
        // A duration such as 5s, left over from T#5s, goes through ConvertTime, and its result is
        // taken only if it passes the digit test.
        if (!text.empty() && IsAsciiDigit(text[0])) {
            const std::string millis = ConvertTime(text, owner);
            if (StringDigitTest(millis, false)) return millis;
        }
        NoCValue(value, owner);
    }
    if (dataType == dtREAL || dataType == dtLREAL) {
        std::string literal = RealLiteral(text);
        if (literal.empty()) {
            // Based numbers such as 16#FF are no decimal reals, so they get a second try as
            // integers.
            literal = IntegerLiteral(text);
            if (literal.empty()) NoCValue(value, owner);
        }
        return literal;
    }
    std::string literal = IntegerLiteral(text);
    // An untyped literal may be a real one.
    if (literal.empty() && dataType == dtANY) literal = RealLiteral(text);
    if (literal.empty()) NoCValue(value, owner);
    return literal;
}

// Types without an entry, such as BOOL, LREAL and the 64-bit integers, give an empty text, so the
// result can be put in front of an expression without a test.
std::string CCast(TDataType dataType) {
    switch (dataType) {
    case dtBYTE:
    case dtUSINT: return "(unsigned char)";
    case dtSINT: return "(signed char)";
    case dtWORD: return "(unsigned short)";
    case dtUINT: return "(unsigned short int)";
    case dtINT: return "(short int)";
    case dtDWORD:
    case dtUDINT: return "(unsigned int)";
    case dtDINT:
    case dtTIME: return "(int)";
    case dtREAL: return "(float)";
    default: return std::string();
    }
}

} // namespace zelk
