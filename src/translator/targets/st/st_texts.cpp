#include "translator/targets/st/st_texts.h"

#include "shared/ascii_chars.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/tools.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace zelk {

namespace {

// Relies on the order of TDataType, where the types from dtBOOL to dtLREAL stand together and
// dtTIME stands apart. IECLiteral asks this before it uses a type as an index into strDataType.
bool IsLiteralType(TDataType t) { return (t >= dtBOOL && t <= dtLREAL) || t == dtTIME; }

std::string WithoutUnderscores(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
    return text;
}

// A signed decimal integer: its sign and magnitude; false for any other text
// and for a magnitude beyond 64 bits (reported as out of range by the caller).
enum class TDecimal { None, Number, TooLarge };
// The three results let IECLiteral tell text that is no number (None) from a number that is too
// big (TooLarge), as the two raise different messages. The magnitude is meaningful only for
// Number. For example "-1_000" gives negative = true and magnitude 1000.
TDecimal ReadDecimal(const std::string& text, bool& negative, std::uint64_t& magnitude) {
    std::string digits = WithoutUnderscores(text);
    negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.erase(0, 1);
    // An empty text must be refused by itself, because all_of is true for an empty range and a
    // lone "-" would otherwise pass.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsAsciiDigit))
        return TDecimal::None;
    // Only digits are left at this point, so the one way from_chars can fail is a magnitude beyond
    // 64 bits.
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    return error == std::errc() && end == digits.data() + digits.size() ? TDecimal::Number
                                                                        : TDecimal::TooLarge;
}

// "2#1010", "8#17", "16#FF": a based integer, its digits upper-cased.
bool BasedInteger(const std::string& text, std::string& written) {
    const std::size_t hash = text.find('#');
    if (hash == std::string::npos) return false;
    const std::string base = text.substr(0, hash);
    const std::string digits = text.substr(hash + 1);
    // The base is compared as text, so a sign in front ("-16#FF") is refused here. IECLiteral then
    // finds no decimal number in it either and reports that it is no literal.
    if ((base != "2" && base != "8" && base != "16") || digits.empty() || digits[0] == '_')
        return false;
    for (char c : digits) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool valid = u == '_' || (base == "2" && (u == '0' || u == '1')) ||
                           (base == "8" && u >= '0' && u <= '7') ||
                           (base == "16" && (IsAsciiDigit(u) || (u >= 'A' && u <= 'F')));
        if (!valid) return false;
    }
    // Underscores between the digits stay in the written form: "16#ff_0a" becomes "16#FF_0A".
    written = UpperCase(text);
    return true;
}

// A real number with a digit on each side of its point: "2" -> "2.0",
// "2." -> "2.0", ".5" -> "0.5", "1e5" -> "1.0e5"; false for any other text.
bool RealNumber(const std::string& text, std::string& written) {
    std::string v = WithoutUnderscores(text);
    std::string sign;
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
        // A minus is carried over to the result and a plus is dropped, so "+1.5" is written as
        // "1.5".
        if (v[0] == '-') sign = "-";
        v.erase(0, 1);
    }
    // Without an exponent e is npos, and substr(0, e) then takes the whole text as the mantissa.
    // The same holds for point and the whole part below.
    const std::size_t e = v.find_first_of("eE");
    std::string mantissa = v.substr(0, e);
    std::string exponent = e == std::string::npos ? std::string() : v.substr(e + 1);
    const std::size_t point = mantissa.find('.');
    std::string whole = mantissa.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    const auto digits = [](const std::string& d) {
        return std::all_of(d.begin(), d.end(), IsAsciiDigit);
    };
    // One side of the point may be empty, but not both, so "." is refused. A second point lands in
    // the fraction and fails the digit check: "1.2.3" leaves "2.3".
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return false;
    if (e != std::string::npos) {
        std::string expDigits = exponent;
        if (!expDigits.empty() && (expDigits[0] == '-' || expDigits[0] == '+'))
            expDigits.erase(0, 1);
        if (expDigits.empty() || !digits(expDigits)) return false;
        // The exponent keeps its sign and gets an upper-case "E", so "1e-5" comes out as "1.0E-5".
        exponent = "E" + exponent;
    }
    written =
        sign + (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + exponent;
    return true;
}

// A duration with units as IEC writes it after "T#": digits, letters, ".",
// "_" and a leading "-" only.
bool DurationText(const std::string& text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool valid = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' ||
                           (c == '-' && i == 0);
        if (!valid) return false;
    }
    return true;
}

}  // namespace

std::string IECCommentText(const std::string& text) {
    // The clean-up runs first, so the separation below works on the text that is really written.
    const std::string cleaned = Comment(text);
    std::string result;
    result.reserve(cleaned.size() + 4);
    for (char c : cleaned) {
        // A line break becomes a blank before the pair check, so "(" and "*" on two lines are
        // already apart and get no second blank.
        if (c == '\r' || c == '\n') c = ' ';
        // The previous character is read from the result, not from the input, so a blank just
        // inserted counts. "(*)" becomes "( * )": one blank before "*" and another before ")".
        const char previous = result.empty() ? '\0' : result.back();
        if ((previous == '(' && c == '*') || (previous == '*' && c == ')')) result += ' ';
        result += c;
    }
    // The text stands right behind "(*" and right before "*)".
    if (!result.empty() && result.front() == ')') result.insert(0, 1, ' ');
    if (!result.empty() && result.back() == '(') result += ' ';
    return result;
}

std::string IECPragmaText(const std::string& text) {
    std::string result = IECCommentText(text);
    for (char& c : result) {
        if (c == '{') c = '(';
        if (c == '}') c = ')';
    }
    return result;
}

std::string IECStringLiteral(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        switch (c) {
        // "$" introduces an escape and must itself be doubled, or it would combine with the
        // character behind it. The text 5$' is written as '5$$$''.
        case '$': result += "$$"; break;
        case '\'': result += "$'"; break;
        case '\n': result += "$L"; break;
        case '\r': result += "$R"; break;
        case '\t': result += "$T"; break;
        default: result += c; break;
        }
    }
    return result + "'";
}

std::string IECStringValue(const std::string& value) {
    // Trimming only serves to recognise a value that is already quoted. Any other value is quoted
    // untrimmed, so its outer blanks stay part of the string. The length check keeps a single "'"
    // from counting as both the opening and the closing quote.
    const std::string v = Trim(value);
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') return v;
    return IECStringLiteral(value);
}

std::string IECTimeLiteral(std::int64_t milliseconds) {
    if (milliseconds >= 0) return TIME2IECstring(milliseconds, false);
    // The magnitude of the most negative value does not fit; one millisecond
    // less is as far as a TIME goes anyway.
    const std::int64_t magnitude = milliseconds == std::numeric_limits<std::int64_t>::min()
                                       ? std::numeric_limits<std::int64_t>::max()
                                       : -milliseconds;
    // substr(2) removes the "T#" that TIME2IECstring puts in front, so that the sign can stand
    // behind it: -5000 gives "T#05S000MS" and then "T#-05S000MS".
    return "T#-" + TIME2IECstring(magnitude, false).substr(2);
}

std::string IECLiteral(TDataType type, const std::string& value) {
    // A value that names its type in front: "INT#5", "TIME#5000", "T#1s".
    std::string v = Trim(value);
    // Set when the value itself names TIME or T. Only then may a text with units pass below, so a
    // bare "1s" is refused while "T#1s" is accepted.
    bool durationForm = false;
    if (const std::size_t hash = v.find('#'); hash != std::string::npos) {
        const std::string prefix = UpperCase(v.substr(0, hash));
        const TDataType named = Str2DataType(prefix);
        // The prefix must equal the type's name exactly, apart from case. A number base such as
        // "16" is no type name, so "16#FF" keeps its "#" for BasedInteger.
        if (IsLiteralType(named) && prefix == strDataType[named]) {
            type = named;
            durationForm = named == dtTIME;
            v.erase(0, hash + 1);
        } else if (prefix == "T") {
            type = dtTIME;
            durationForm = true;
            v.erase(0, hash + 1);
        }
    }
    // The bound check keeps a type outside the table from indexing past its end; the messages then
    // carry an empty type name.
    const std::string typeText = type < strDataType.size() ? strDataType[type] : "";
    // The two lambdas return the exception and leave the throw to the caller, so each exit stays
    // visible at its place. They quote the value as it came in, not the trimmed remainder.
    const auto noLiteral = [&] {
        return Exception(Format("\"%s\" is no literal of the data type %s.", value, typeText));
    };
    const auto outOfRange = [&] {
        return Exception(
            Format("The literal \"%s\" is out of the range of the data type %s.", value, typeText));
    };

    std::string based;
    bool negative = false;
    std::uint64_t magnitude = 0;
    switch (type) {
    case dtANY:
        if (v.empty() || !std::all_of(v.begin(), v.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' ||
                       c == '#' || c == '+' || c == '-';
            }))
            throw noLiteral();
        return v;
    case dtBOOL: {
        const std::string upper = UpperCase(v);
        if (upper == "1" || upper == "TRUE") return "TRUE";
        if (upper == "0" || upper == "FALSE") return "FALSE";
        throw noLiteral();
    }
    case dtREAL:
    case dtLREAL: {
        std::string written;
        if (!RealNumber(v, written)) throw noLiteral();
        return typeText + "#" + written;
    }
    case dtTIME: {
        const TDecimal read = ReadDecimal(v, negative, magnitude);
        if (read == TDecimal::Number) {
            // The limit is the largest signed 64-bit number in both directions, which keeps the
            // conversion and the negation below from overflowing.
            if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                throw outOfRange();
            const auto ms = static_cast<std::int64_t>(magnitude);
            return IECTimeLiteral(negative ? -ms : ms);
        }
        if (read == TDecimal::TooLarge) throw outOfRange();
        // Reached when the text is no plain number. "TIME#1s" and "T#1s" both come out as "T#1s".
        if (durationForm && DurationText(v)) return "T#" + v;
        throw noLiteral();
    }
    case dtString: return IECStringLiteral(value);
    default: break;
    }

    // Integers and bit strings: their width and whether they carry a sign.
    int bits = 0;
    bool isSigned = false;
    bool bitString = false;
    switch (type) {
    case dtSINT: bits = 8, isSigned = true; break;
    case dtINT: bits = 16, isSigned = true; break;
    case dtDINT: bits = 32, isSigned = true; break;
    case dtLINT: bits = 64, isSigned = true; break;
    case dtUSINT: bits = 8; break;
    case dtUINT: bits = 16; break;
    case dtUDINT: bits = 32; break;
    case dtULINT: bits = 64; break;
    case dtBYTE: bits = 8, bitString = true; break;
    case dtWORD: bits = 16, bitString = true; break;
    case dtDWORD: bits = 32, bitString = true; break;
    case dtLWORD: bits = 64, bitString = true; break;
    default: throw Exception("Datatype: \"" + typeText + "\" not supported by ST");
    }
    if (BasedInteger(v, based)) return typeText + "#" + based;
    const TDecimal read = ReadDecimal(v, negative, magnitude);
    if (read == TDecimal::None) throw noLiteral();
    if (read == TDecimal::TooLarge) throw outOfRange();
    // Shifting a 64-bit value by 64 is undefined in C++, so the 64-bit types take their maximum
    // directly. For 8 bits the result is 255.
    const std::uint64_t highest =
        bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
    // The magnitude of the lowest signed value. For INT it is 32768, so -32768 passes while the
    // highest positive value is half - 1, 32767. A BYTE may run from -128 to 255.
    const std::uint64_t half = std::uint64_t{1} << (bits - 1);
    // A negative zero is let through for the unsigned types and written without its sign.
    if (negative && magnitude != 0 && !(isSigned || bitString)) throw outOfRange();
    if (negative ? magnitude > half : magnitude > (isSigned ? half - 1 : highest))
        throw outOfRange();
    if (isSigned)
        return typeText + "#" + (negative && magnitude != 0 ? "-" : "") + std::to_string(magnitude);
    // USINT is left out on purpose of this test and falls through to the hexadecimal form: 10
    // becomes "USINT#16#0A".
    if (type == dtUINT || type == dtUDINT || type == dtULINT)
        return typeText + "#" + std::to_string(magnitude);
    // A negative bit string is its pattern: BYTE -5 is 16#FB.
    const std::uint64_t pattern = negative ? (~magnitude + 1) & highest : magnitude;
    // Negation in two's complement is cut to the type's width by highest: for BYTE -5, ~5 + 1
    // masked with 16#FF is 251, or FB. The 32-bit and 64-bit types are written without leading
    // zeros.
    const char* digits = bits == 8 ? "%.2llX" : bits == 16 ? "%.4llX" : "%llX";
    return typeText + "#16#" + FormatChosen(digits, static_cast<unsigned long long>(pattern));
}

}  // namespace zelk
