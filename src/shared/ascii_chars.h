#pragma once
// The character classes of names and numbers as the controllers read them:
// ASCII letters and decimal digits only, whatever the locale or the
// ISO-8859-1 letters of a text.

namespace zelk {

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace zelk
