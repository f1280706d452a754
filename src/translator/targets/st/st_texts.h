#pragma once
// The lexical forms of IEC 61131-3 Structured Text that the Structured Text
// writers put around texts of the engineer's: comments, string literals and
// TIME literals. What the engineer typed is never trusted to fit inside them.

#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk {

// A text to stand between "(*" and "*)": the design's comment clean-up
// (Comment), then every line break becomes a blank and a blank is put
// between "(" and "*" and between "*" and ")", and in front of a leading ")"
// and behind a trailing "(", so the text can neither end the comment nor
// open a nested one, wherever it stands between the two.
std::string IECCommentText(const std::string& text);

// A text to stand between "{" and "}" (a pragma): as IECCommentText, and
// "{" and "}" become "(" and ")".
std::string IECPragmaText(const std::string& text);

// A character string literal holding text: quoted with "'", and "$", "'",
// line feed, carriage return and tab written as "$$", "$'", "$L", "$R", "$T".
std::string IECStringLiteral(const std::string& text);

// The literal of a STRING's initial value: the value itself when it is one
// already ('abc'), else the literal holding it.
std::string IECStringValue(const std::string& value);

// The TIME literal of a duration in milliseconds, in the form TIME2IECstring
// gives ("T#01S500MS"); a negative duration carries its sign behind "T#"
// ("T#-05S000MS").
std::string IECTimeLiteral(std::int64_t milliseconds);

// The literal of a value of the data type, in a form every IEC 61131-3
// compiler accepts, whatever form the value came in. A value may carry its
// type in front ("INT#5", "TIME#5000"); that type is then the one written.
//   BOOL                  TRUE or FALSE (from 1, 0, TRUE, FALSE)
//   SINT INT DINT LINT    decimal with the type ("INT#-5")
//   UINT UDINT ULINT      the same
//   USINT BYTE WORD       hexadecimal with the type ("BYTE#16#0A"), two
//   DWORD LWORD           digits for a byte, four for a word; a negative
//                         value of a bit string is its bit pattern
//   REAL LREAL            with a digit on each side of the point ("REAL#2.0")
//   TIME                  a number of milliseconds as IECTimeLiteral; a
//                         duration with units ("T#1s500ms") as written
//   STRING                as IECStringLiteral
//   ANY                   the number as written (an untyped literal)
// A based integer ("16#FF") keeps its base. A number out of the range of
// its type, a value that is no literal of the type, and any other type
// raise Exception.
std::string IECLiteral(TDataType type, const std::string& value);

}  // namespace zelk
