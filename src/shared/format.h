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

// What printf reads for an argument: an int (anything promoted to int), an
// 8-byte integer, a double, a long double, a C string or another pointer.
enum class TFormatKind { fkInt, fkInt8, fkDouble, fkLongDouble, fkString, fkPointer, fkNone };

template <class T>
consteval TFormatKind FormatKindOf() {
    using U = std::remove_cvref_t<std::decay_t<T>>;
    if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*> ||
                  std::is_same_v<U, char*>)
        return TFormatKind::fkString;
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>)
        return sizeof(U) <= sizeof(int) ? TFormatKind::fkInt : TFormatKind::fkInt8;
    else if constexpr (std::is_same_v<U, long double>)
        return TFormatKind::fkLongDouble;
    else if constexpr (std::is_floating_point_v<U>)
        return TFormatKind::fkDouble;
    else if constexpr (std::is_pointer_v<U>)
        return TFormatKind::fkPointer;
    else
        return TFormatKind::fkNone;
}

// Reads the printf format and gives true when it takes exactly the
// arguments of the given kinds, in order (a "*" width or precision takes an
// int). Flags, widths, precisions and the lengths hh, h, l, ll, L, z, j and
// t are known; %n and positional arguments are refused.
constexpr bool FormatFits(std::string_view format, const TFormatKind* kinds, std::size_t count) {
    std::size_t next = 0;
    auto take = [&](TFormatKind kind) {
        if (next >= count || kinds[next] != kind) return false;
        ++next;
        return true;
    };
    // A width or precision: digits, or "*" taking an int argument.
    auto widthOrPrecision = [&](std::size_t& i) {
        if (i < format.size() && format[i] == '*') {
            ++i;
            return take(TFormatKind::fkInt);
        }
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        return true;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i >= format.size()) return false;
        if (format[i] == '%') continue;
        while (i < format.size() && (format[i] == '-' || format[i] == '+' || format[i] == ' ' ||
                                     format[i] == '#' || format[i] == '0' || format[i] == '\''))
            ++i;
        if (!widthOrPrecision(i)) return false;
        if (i < format.size() && format[i] == '$') return false;
        if (i < format.size() && format[i] == '.' && !widthOrPrecision(++i)) return false;
        enum { lnNone, lnShort, lnLong, lnLongDouble } length = lnNone;
        while (i < format.size()) {
            const char c = format[i];
            if (c == 'h')
                length = lnShort;
            else if (c == 'l' || c == 'z' || c == 'j' || c == 't')
                length = lnLong;
            else if (c == 'L')
                length = lnLongDouble;
            else
                break;
            ++i;
        }
        if (i >= format.size()) return false;
        switch (format[i]) {
            case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
                if (length == lnLongDouble) return false;
                if (!take(length == lnLong ? TFormatKind::fkInt8 : TFormatKind::fkInt)) return false;
                break;
            case 'c':
                if (length != lnNone || !take(TFormatKind::fkInt)) return false;
                break;
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                if (length == lnShort) return false;
                if (!take(length == lnLongDouble ? TFormatKind::fkLongDouble : TFormatKind::fkDouble))
                    return false;
                break;
            case 's':
                if (length != lnNone || !take(TFormatKind::fkString)) return false;
                break;
            case 'p':
                if (length != lnNone || !take(TFormatKind::fkPointer)) return false;
                break;
            default:
                return false;
        }
    }
    return next == count;
}

// The kinds of the arguments, in order (ended by fkNone, so that no
// arguments still make an array).
template <class... Args>
inline constexpr TFormatKind FormatKinds[] = {FormatKindOf<Args>()..., TFormatKind::fkNone};

// The format filled in as it stands, after its check.
template <class... Args>
std::string FormatChecked(const char* format, const Args&... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    return FormatV(format, FormatArg(args)...);
#pragma GCC diagnostic pop
}

// Called where a format and its arguments do not fit: a compile-time check
// that reaches it names it in the compiler's error.
void FormatDoesNotFitItsArguments();
}  // namespace detail

// A format known while compiling, checked against the kinds of the
// arguments it is given.
template <class... Args>
struct TCheckedFormat {
    const char* Text;
    template <class S>
        requires std::is_convertible_v<const S&, const char*>
    consteval TCheckedFormat(const S& text) : Text(text) {
        if (!detail::FormatFits(Text, detail::FormatKinds<Args...>, sizeof...(Args)))
            detail::FormatDoesNotFitItsArguments();
    }
};

// Format("%s = %s", key, value): like sprintf, returning a std::string. The
// format is checked against the arguments by the compiler.
template <class... Args>
std::string Format(TCheckedFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    return detail::FormatChecked(format.Text, args...);
}

// The same for a format chosen while running (from a table by an index):
// a format that does not fit its arguments raises EConvertError ("Format
// '<format>' invalid or incompatible with argument") instead of reading
// what was not given.
[[noreturn]] void FormatMismatch(const char* format);
template <class... Args>
std::string FormatChosen(const char* format, const Args&... args) {
    if (!detail::FormatFits(format, detail::FormatKinds<Args...>, sizeof...(Args)))
        FormatMismatch(format);
    return detail::FormatChecked(format, args...);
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
