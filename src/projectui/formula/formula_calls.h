#pragma once
// How the formula check and the call members find the calls in a formula
// text: a name is called where it stands as a whole word (not the end of a
// longer one) followed, blanks and line breaks aside, by "(". Comments are
// no calls.

#include "shared/ascii_chars.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace zelk {

// A character of a name or a number in a formula: ".", digits, ASCII
// letters and "_".
inline bool IsIdentifierChar(char c) {
    return c == '.' || c == '_' || IsAsciiDigit(c) || IsAsciiLetter(c);
}

// The text with every comment "(* ... *)" replaced by a blank; an open
// comment runs to the end of the text.
std::string WithoutComments(const std::string& text);

// The names the text calls.
std::unordered_set<std::string> CalledNames(const std::string& text);

// The arguments of the first call of the name, up to the first ")", with
// blanks and line breaks removed; none when the text does not call it.
std::optional<std::string> CallArguments(const std::string& text, const std::string& name);

}  // namespace zelk
