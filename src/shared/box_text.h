#pragma once
// Texts of the message boxes and messages: the lines of a box are joined by
// a line feed and a carriage return, as every box of the system breaks its
// lines.

#include <initializer_list>
#include <string>

namespace zelk {

inline constexpr char BoxLineBreak[] = "\n\r";

template <class TLines>
std::string JoinBoxLines(const TLines& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : BoxLineBreak) + line;
    return text;
}

inline std::string BoxLines(std::initializer_list<std::string> lines) { return JoinBoxLines(lines); }

}  // namespace zelk
