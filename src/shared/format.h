#pragma once
// printf-style formatting with the design's format strings used as written.
// std::string arguments are passed as C strings; numbers use the C locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zelk {

std::string FormatV(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace detail {
inline const char* FormatArg(const std::string& s) { return s.c_str(); }
inline const char* FormatArg(const char* s) { return s; }
template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>)
inline T FormatArg(T v) { return v; }
}  // namespace detail

// Format("%s = %s", key, value): like sprintf, returning a std::string.
template <class... Args>
std::string Format(const char* format, const Args&... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    return FormatV(format, detail::FormatArg(args)...);
#pragma GCC diagnostic pop
}

// Decimal text of an integer (C locale).
std::string IntToStr(long long value);

// Strict decimal conversion of a whole text, as the class library's
// StrToInt: optional sign, digits, optional "$" hex form; no blanks.
// Returns false when the text is no 32-bit integer.
bool TryStrToInt(const std::string& text, std::int32_t& value);
// As TryStrToInt, raising EConvertError ("'<text>' is not a valid integer value").
std::int32_t StrToInt(const std::string& text);
std::int32_t StrToIntDef(const std::string& text, std::int32_t def);

// Upper and lower case of ASCII letters only (ISO-8859-1 texts keep their other bytes).
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b);
int CompareText(const std::string& a, const std::string& b);
// Removes leading and trailing characters up to code 32.
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

// True when the text begins with head.
inline bool StartsWith(std::string_view text, std::string_view head) {
    return text.starts_with(head);
}
// True when the text holds part (a text or one character).
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
inline bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace zelk
