#pragma once
// Free routines used on texts typed by the engineer: checks of initial-value
// literals, the double-use check of controller addresses, TIME literal and
// S5TIME/BCD conversions, delimited fields, paths and name clean-up (names
// themselves are checked by CheckName in domain_enums.h). The checks tell the
// user in message boxes and go on; their callers use the result.

#include "shared/domain_enums.h"

#include <array>
#include <cstdint>
#include <string>

namespace zelk {

// --- Field and text helpers ---------------------------------------------

// Field = the part of text before the first separator, text = the part after
// it; without a separator field = the whole text and text becomes empty.
void CutFirstDataField(const std::string& separator, std::string& text, std::string& field);
// The same with the separator ",".
void CutFirstDataField(std::string& text, std::string& field);

// The text with every blank removed.
std::string DeleteSpace(const std::string& text);
// Deletes count characters from the 1-based position; only for position > 0.
void delete2(std::string& text, int position, int count);
int Max(int a, int b);
// Sets the whole buffer to zero.
void Zeros(std::array<char, 256>& buffer);
// The part before the first "@" (the whole text when there is none).
std::string TestASCII(const std::string& text);
// The value in decimal with leading zeros to at least digits digits.
std::string int2str(int value, int digits);
// A copy with every "/" replaced by a backslash.
std::string Slash2BackSlash(const std::string& path);
// Drops the "-" of the first "-\n" (backslash, n) and then every "\n" pair.
std::string Comment(const std::string& text);

// ".\x" below base becomes base + "\x"; other paths stay.
std::string Rel2AbsPath(const std::string& path, const std::string& base);
// A path below base (base followed by a separator) becomes "." + the rest.
std::string Abs2RelPath(const std::string& path, const std::string& base);

// Letters and digits stay, other characters but "." become "_"; then the
// first "." is deleted while more than count remain.
std::string OnlyUseASCIICharSet(const std::string& text, int count);
// Name clean-up: German umlauts spelled out, blanks to "_" (underline true),
// characters a name cannot hold dropped.
std::string Umlaut(const std::string& text, bool underline);
// Display text of a generated status or operation variable ("Operation n").
std::string st_2_op(const std::string& name);

// --- Number and time conversions ----------------------------------------

// True when the text is not empty and holds only the digits 0 to 9.
bool StringDigitTest(const std::string& text, bool show);
// The four BCD digits of the low 16 bits as a decimal number.
int BCD2Int(std::uint32_t word);
// Milliseconds of an S5TIME value; 0 when bit 14 or 15 is set.
int S5Time2Int(std::uint32_t word);
// Decimal number with "." as decimal point (C locale, whatever the process
// locale is): optional sign, digits, optional fraction and exponent, blanks
// around allowed; false for any other text and for a value out of range.
bool TryParseDecimal(const std::string& text, double& value);
// IEC TIME literal ("T#01M30S000MS") or clock text ("00:01:30.000").
std::string TIME2IECstring(std::int64_t milliseconds, bool clock);
// Milliseconds of a TIME literal as decimal text; the text as typed when it
// cannot be read.
std::string ConvertTime(const std::string& timeText, const std::string& variable);

// --- Literal checks -----------------------------------------------------

// Integer literal without "_"; range checked for SINT, INT and DINT. A failed
// conversion is shown and raised as EConvertError.
std::string IntegerTest(TDataType dataType, const std::string& value, const std::string& variable,
                        const std::string& member);
// The value as an IEC REAL literal (decimal point ".", at least one).
std::string RealTest(const std::string& value, const std::string& variable, const std::string& member);
// The value when it is a BOOL literal (1, 0, TRUE, FALSE), else the empty text.
std::string BoolTest(const std::string& value, const std::string& variable, const std::string& member);

// --- Address check ------------------------------------------------------

// False when the address, or a bit of its range, was already assigned in the
// current build (lists and flags in Globals()), or when it is malformed.
bool AddressTest(const std::string& address);

}  // namespace zelk
