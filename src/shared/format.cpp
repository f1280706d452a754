/*
 * Turns values into text and text into numbers. Formatted output ends in FormatV, which tries a
 * stack buffer first and repeats the pass on the heap for long results; the two mismatch functions
 * serve the checks made before it. Number parsing rests on TryStrToInt, whose failure StrToInt
 * turns into an exception and StrToIntDef into a default. The case and trimming helpers work byte
 * by byte, independent of the locale.
 */
#include "shared/format.h"

#include "shared/exception.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

namespace zelk {

std::string ListIndexErrorText(long long index) {
    return Format("List index out of bounds (%lld)", index);
}

std::string FormatV(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so the second pass for long results needs its own copy.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string result;
    if (n < 0) {
        va_end(copy);
        return result;
    }
    // n leaves out the terminating zero: 255 characters still fit the buffer, 256 take the second
    // pass.
    if (static_cast<size_t>(n) < sizeof small) {
        result.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, copy);
        result.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    return result;
}

// The call from the consteval constructor fails to compile because this function is not constexpr;
// made constexpr, it would let a bad format through.
void detail::FormatDoesNotFitItsArguments() {}

void FormatMismatch(const char* format) {
    throw EConvertError(std::string("Format '") + format + "' invalid or incompatible with argument");
}

// The same text as "%lld", without a pass through printf: long lists of
// numbers (paths of many thousand entries) are written with it.
std::string IntToStr(long long value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// value is written only on success. The sign comes before the hex prefix: "-$10" gives -16, while
// "$-10" is refused.
bool TryStrToInt(const std::string& text, std::int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= text.size()) return false;
    long long v = 0;
    const long long limit = hex ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + digit;
        // Checking after each digit keeps v far below the 64-bit limit, however long the text is.
        // "2147483648" fails here, "-2147483648" passes.
        if (v > limit) return false;
    }
    if (hex) {
        // Hex digits are taken as a 32-bit pattern, so "$FFFFFFFF" gives -1. Negating the unsigned
        // value avoids signed overflow for "-$80000000".
        std::uint32_t u = static_cast<std::uint32_t>(v);
        std::int32_t s = static_cast<std::int32_t>(u);
        value = negative ? static_cast<std::int32_t>(0u - u) : s;
        return true;
    }
    value = static_cast<std::int32_t>(negative ? -v : v);
    return true;
}

std::int32_t StrToInt(const std::string& text) {
    std::int32_t v = 0;
    if (!TryStrToInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

std::int32_t StrToIntDef(const std::string& text, std::int32_t def) {
    std::int32_t v = 0;
    return TryStrToInt(text, v) ? v : def;
}

std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Letters are folded to upper case, so "_" (95) sorts after "a" (65 once folded). After an equal
// start the shorter text comes first.
int CompareText(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

// Without the unsigned cast, bytes above 127 would be negative where char is signed, and would be
// trimmed like blanks.
static bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsTrimmed(s[i])) ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string Trim(const std::string& s) { return TrimRight(TrimLeft(s)); }

}  // namespace zelk
