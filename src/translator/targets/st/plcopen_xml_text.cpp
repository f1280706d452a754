/*
 * Turns type names, initial values, comments and dates into XML text, returned as strings with no
 * state kept between calls. A type text goes through XmlTypeElement, which tries the elementary
 * table, then the string forms, then arrays, and falls back to a derived type. Each reader answers
 * with a null pointer or an empty string for text it does not recognise, so an unreadable type is
 * passed on instead of raising an error. Free text passes through XmlEscape exactly once, and the
 * attribute and line break variants work on its result.
 */
#include "translator/targets/st/plcopen_xml_text.h"

#include "shared/clock.h"
#include "shared/format.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace zelk {

namespace {

std::string Upper(std::string_view text) { return UpperCase(std::string(text)); }

// The result points into the caller's characters, so the string behind it must outlive the view.
std::string_view TrimView(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Takes off one sign at most: "-5" passes, while "-", "--5" and the empty text fail in AllDigits.
bool SignedNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return AllDigits(text);
}

// Elementary IEC types and the TC6 element each is written as.
struct TElementary {
    std::string_view Name;
    std::string_view Element;
};
// The array size has to match the number of rows. A spare entry would have an empty Name, and
// FindElementary would then accept an empty type text.
constexpr std::array<TElementary, 24> kElementary{{
    {"BOOL", "BOOL"},   {"BYTE", "BYTE"},   {"WORD", "WORD"},
    {"DWORD", "DWORD"}, {"LWORD", "LWORD"}, {"SINT", "SINT"},
    {"INT", "INT"},     {"DINT", "DINT"},   {"LINT", "LINT"},
    {"USINT", "USINT"}, {"UINT", "UINT"},   {"UDINT", "UDINT"},
    {"ULINT", "ULINT"}, {"REAL", "REAL"},   {"LREAL", "LREAL"},
    {"TIME", "TIME"},   {"DATE", "DATE"},   {"DT", "DT"},
    {"DATE_AND_TIME", "DT"}, {"TOD", "TOD"}, {"TIME_OF_DAY", "TOD"},
    {"LTIME", "LTIME"}, {"CHAR", "CHAR"},   {"WCHAR", "WCHAR"},
}};

// Compares exactly, so the caller passes trimmed, upper-case text. The pointer refers to the
// constant table and stays valid.
const TElementary* FindElementary(std::string_view upper) {
    for (const TElementary& e : kElementary)
        if (e.Name == upper) return &e;
    return nullptr;
}

// STRING, STRING[n], STRING(n) (and the W forms): the element, or empty.
std::string StringElement(std::string_view type) {
    const std::string upper = Upper(type);
    std::string_view rest = upper;
    std::string element;
    if (rest.substr(0, 7) == "WSTRING") {
        element = "wstring";
        rest.remove_prefix(7);
    } else if (rest.substr(0, 6) == "STRING") {
        element = "string";
        rest.remove_prefix(6);
    } else {
        return {};
    }
    rest = TrimView(rest);
    if (rest.empty()) return "<" + element + "/>";
    const char open = rest.front();
    const char close = open == '[' ? ']' : open == '(' ? ')' : '\0';
    // A lone "[" is refused here because its last character is not "]", so at least two characters
    // remain and size() - 2 below cannot wrap around.
    if (close == '\0' || rest.back() != close) return {};
    const std::string_view length = TrimView(rest.substr(1, rest.size() - 2));
    // Only a plain decimal length is read. "STRING[]" and "STRING[MAX]" give the empty result, and
    // XmlTypeElement then writes them as derived types.
    if (!AllDigits(length)) return {};
    return "<" + element + " length=\"" + std::string(length) + "\"/>";
}

std::string Derived(std::string_view name) {
    return "<derived name=\"" + XmlAttribute(std::string(TrimView(name))) + "\"/>";
}

// ARRAY[l..u, ...] OF t: the element, or empty when it cannot be read.
std::string ArrayElement(std::string_view type, int depth) {
    // Keywords and brackets are sought in the upper-case copy, but the pieces are cut from type so
    // that names keep their case. This relies on both texts having the same length.
    const std::string upper = Upper(type);
    if (upper.substr(0, 5) != "ARRAY") return {};
    // The first closing bracket ends this array's own ranges; in "ARRAY[0..3] OF ARRAY[1..2] OF
    // INT" the second pair belongs to the base type.
    const std::size_t open = upper.find('[', 5);
    const std::size_t close = upper.find(']', 5);
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    // Only blanks may stand between the keyword and the bracket, so a name such as "ARRAYS[1..2]"
    // is not taken for an array.
    if (!TrimView(std::string_view(upper).substr(5, open - 5)).empty()) return {};
    std::string_view after = TrimView(std::string_view(type).substr(close + 1));
    // The size test comes first because after[2] is read below. The blank it demands keeps "OFINT"
    // from being read as "OF INT".
    if (after.size() < 3 || Upper(after.substr(0, 2)) != "OF" ||
        !std::isspace(static_cast<unsigned char>(after[2])))
        return {};
    const std::string_view base = TrimView(after.substr(2));
    if (base.empty()) return {};
    std::string dimensions;
    std::string_view ranges = std::string_view(type).substr(open + 1, close - open - 1);
    // One pass per range: "0..3, -1..1" gives the bounds 0 and 3, then -1 and 1. A trailing comma
    // leaves an empty range without "..", which rejects the whole array, as does a bound that is a
    // named constant.
    while (true) {
        const std::size_t comma = ranges.find(',');
        const std::string_view range = TrimView(ranges.substr(0, comma));
        const std::size_t dots = range.find("..");
        if (dots == std::string_view::npos) return {};
        const std::string_view lower = TrimView(range.substr(0, dots));
        const std::string_view upperBound = TrimView(range.substr(dots + 2));
        if (!SignedNumber(lower) || !SignedNumber(upperBound)) return {};
        dimensions += "<dimension lower=\"" + std::string(lower) + "\" upper=\"" +
                      std::string(upperBound) + "\"/>";
        if (comma == std::string_view::npos) break;
        ranges.remove_prefix(comma + 1);
    }
    std::string baseElement;
    if (depth < 8) baseElement = ArrayElement(base, depth + 1);
    // A base that is no array comes back empty from ArrayElement and is written by the general
    // function, which also covers strings and derived names.
    if (baseElement.empty()) baseElement = XmlTypeElement(std::string(base));
    return "<array>" + dimensions + "<baseType>" + baseElement + "</baseType></array>";
}

}  // namespace

// Takes raw text: an entity already in it would have its "&" escaped again.
std::string XmlEscape(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\'': result += "&apos;"; break;
        case '\t':
        case '\n':
        case '\r': result += c; break;
        // Without the cast, bytes above 127 would be negative where char is signed, and accented
        // letters would turn into blanks.
        default:
            // Other control characters cannot stand in XML 1.0 at all.
            result += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
            break;
        }
    }
    return result;
}

// The character references must be added after escaping, since XmlEscape would turn their "&" into
// an entity.
std::string XmlAttribute(const std::string& text) {
    const std::string escaped = XmlEscape(text);
    std::string result;
    result.reserve(escaped.size());
    for (const char c : escaped) {
        switch (c) {
        case '\t': result += "&#9;"; break;
        case '\n': result += "&#10;"; break;
        case '\r': result += "&#13;"; break;
        default: result += c; break;
        }
    }
    return result;
}

bool XmlIsElementaryType(const std::string& type) {
    const std::string_view trimmed = TrimView(type);
    return FindElementary(Upper(trimmed)) != nullptr || !StringElement(trimmed).empty();
}

// With derived set, even a name such as "INT" skips the table and is written as a derived type.
std::string XmlTypeElement(const std::string& type, bool derived) {
    const std::string_view trimmed = TrimView(type);
    if (derived || trimmed.empty()) return Derived(trimmed);
    if (const TElementary* e = FindElementary(Upper(trimmed)))
        return "<" + std::string(e->Element) + "/>";
    if (std::string element = StringElement(trimmed); !element.empty()) return element;
    if (std::string element = ArrayElement(trimmed, 0); !element.empty()) return element;
    return Derived(trimmed);
}

std::string XmlInitialValue(const std::string& value, const std::string& type) {
    const std::string_view trimmed = TrimView(value);
    const bool literal = !trimmed.empty() && (trimmed.front() == '\'' || trimmed.front() == '"');
    const std::string upperType = Upper(TrimView(type));
    // A prefix test, so that a type with a length, such as "STRING[20]", counts too.
    const bool stringType = upperType.rfind("STRING", 0) == 0 || upperType.rfind("WSTRING", 0) == 0;
    if (literal || stringType) return XmlAttribute(std::string(trimmed));
    // The prefix goes only if it matches the type's spelling and something follows "#". For an
    // INT, "int#16#ff" becomes "16#FF", while "INT#" and "DINT#5" keep their prefix; "T#5s" of a
    // TIME becomes "T#5S".
    std::string upper = Upper(trimmed);
    // A typed literal of the variable's own elementary type is its value:
    // INT#5 of an INT is 5.
    if (FindElementary(upperType) != nullptr && upper.size() > upperType.size() + 1 &&
        upper.compare(0, upperType.size(), upperType) == 0 && upper[upperType.size()] == '#')
        upper.erase(0, upperType.size() + 1);
    return XmlAttribute(upper);
}

std::string XmlDocumentation(const std::string& comment, bool lineBreaks) {
    if (comment.empty()) return {};
    const std::string br = lineBreaks ? "\r\n" : "";
    // The optional line breaks stay outside the p element, whose blanks are preserved, so they do
    // not become part of the comment.
    return br + "<documentation>" + br + "<html xmlns=\"" + kXhtmlNamespace + "\"><p xmlns=\"" +
           kXhtmlNamespace + "\" xml:space=\"preserve\">" + XmlEscape(comment) +
           "<br/></p></html>" + br + "</documentation>" + br;
}

std::string XmlDateTime(const TLocalDateTime& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", when.Year, when.Month,
                  when.Day, when.Hour, when.Minute, when.Second);
    return text;
}

std::string XmlDateTime() { return XmlDateTime(NowLocal()); }

std::string XmlLineBreaks(const std::string& text) {
    // Escaping comes first, otherwise the break elements inserted below would be escaped
    // themselves. XmlEscape leaves CR and LF in place for the loop to find.
    const std::string escaped = XmlEscape(text);
    std::string result;
    result.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '\r' || c == '\n') {
            // Only two different characters form a pair: CR LF gives one break, LF LF gives two,
            // so empty lines survive.
            if (i + 1 < escaped.size() && (escaped[i + 1] == '\r' || escaped[i + 1] == '\n') &&
                escaped[i + 1] != c)
                ++i;
            result += "<br/>";
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace zelk
