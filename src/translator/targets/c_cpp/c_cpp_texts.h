#pragma once
// Texts of the C and C++ writers that come from the engineer's input and
// must not change the meaning of the generated code: comments, string
// literals and the values of constants and initial values as C literals;
// and the names and casts both languages share.

#include "shared/domain_enums.h"

#include <string>

namespace zelk {

// The most characters of a member name that name its files.
inline constexpr std::size_t CFileNameLength = 32;

// The name part of a member's files: its name cut to CFileNameLength
// characters. Every file name and every include line uses it.
std::string CFileStem(const std::string& memberName);

// The text of a "//" comment: control characters become blanks, a backslash
// at its end cannot continue the comment onto the next line, and "??" cannot
// start a trigraph.
std::string CLineComment(const std::string& text);
// The same for a "/* */" comment, which "*/" cannot close early.
std::string CBlockComment(const std::string& text);

// A C string literal of a Latin-1 text: quotes, backslashes, question marks,
// control characters and the bytes above 127 are escaped.
std::string CStringLiteral(const std::string& text);

// The C literal of a value of the data type as the engineer wrote it:
// "TRUE" gives true, "INT#5" 5, "16#FF" 0xFF, "2#101" 5, a TIME its
// milliseconds, a REAL always with a decimal point or an exponent, a STRING
// its C string literal (from the text between its quotes, if it has them).
// A value that has no C form raises Exception naming the value and owner
// (the variable or constant it belongs to): no such text is written.
std::string CValue(const std::string& value, TDataType dataType, const std::string& owner);
// The text of a STRING value: between its quotes, if it has them.
std::string CStringText(const std::string& value);

// The cast that puts a value into a parameter of the data type: "(unsigned
// char)" for BYTE, "(signed char)" for SINT, "(unsigned short)" for WORD and
// so on; empty for a type that needs none.
std::string CCast(TDataType dataType);

} // namespace zelk
