#include "translator/targets/st_texts.h"

#include "shared/tools.h"

#include <limits>

namespace zelk {

std::string IECCommentText(const std::string& text) {
    const std::string cleaned = Comment(text);
    std::string result;
    result.reserve(cleaned.size() + 4);
    for (char c : cleaned) {
        if (c == '\r' || c == '\n') c = ' ';
        const char previous = result.empty() ? '\0' : result.back();
        // Compares with the last character written, not the last one read, so overlapping pairs
        // are parted too: "(*)" becomes "( * )".
        if ((previous == '(' && c == '*') || (previous == '*' && c == ')')) result += ' ';
        result += c;
    }
    // The text stands right behind "(*" and right before "*)".
    if (!result.empty() && result.front() == ')') result.insert(0, 1, ' ');
    if (!result.empty() && result.back() == '(') result += ' ';
    return result;
}

std::string IECPragmaText(const std::string& text) {
    std::string result = IECCommentText(text);
    for (char& c : result) {
        if (c == '{') c = '(';
        if (c == '}') c = ')';
    }
    return result;
}

std::string IECStringLiteral(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        switch (c) {
        // "$" is the escape character itself, so a single one would change the meaning of what
        // follows.
        case '$': result += "$$"; break;
        case '\'': result += "$'"; break;
        case '\n': result += "$L"; break;
        case '\r': result += "$R"; break;
        case '\t': result += "$T"; break;
        default: result += c; break;
        }
    }
    return result + "'";
}

std::string IECTimeLiteral(std::int64_t milliseconds) {
    if (milliseconds >= 0) return TIME2IECstring(milliseconds, false);
    // The magnitude of the most negative value does not fit; one millisecond
    // less is as far as a TIME goes anyway.
    const std::int64_t magnitude = milliseconds == std::numeric_limits<std::int64_t>::min()
                                       ? std::numeric_limits<std::int64_t>::max()
                                       : -milliseconds;
    // TIME2IECstring brings its own "T#"; substr(2) drops it so that the sign can stand behind the
    // new one.
    return "T#-" + TIME2IECstring(magnitude, false).substr(2);
}

}  // namespace zelk
