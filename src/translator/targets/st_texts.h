#pragma once
// The lexical forms of IEC 61131-3 Structured Text that the Structured Text
// writers put around texts of the engineer's: comments, string literals and
// TIME literals. What the engineer typed is never trusted to fit inside them.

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

// The TIME literal of a duration in milliseconds, in the form TIME2IECstring
// gives ("T#01S500MS"); a negative duration carries its sign behind "T#"
// ("T#-05S000MS").
std::string IECTimeLiteral(std::int64_t milliseconds);

}  // namespace zelk
