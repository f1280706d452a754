#include "shared/tools.h"

#include "shared/format.h"
#include "shared/user_interaction.h"

namespace zelk {

namespace {

const char* const LineBreak = "\n\r";
const char* const FirstRunName = "FirstRun";
constexpr std::size_t MaxNameLength = 64;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void CutFirstDataField(const std::string& separator, std::string& text, std::string& field) {
    const std::size_t pos = separator.empty() ? std::string::npos : text.find(separator);
    if (pos == std::string::npos) {
        field = text;
        text.clear();
        return;
    }
    field = text.substr(0, pos);
    text.erase(0, pos + separator.size());
}

void CutFirstDataField(std::string& text, std::string& field) { CutFirstDataField(",", text, field); }

bool CheckName(const std::string& name, TMemberType /*memberType*/, std::string& fault) {
    bool result = true;
    fault = CheckNameDefaultFault;
    if (SameText(name, "none")) {
        result = false;
        fault = "The name \"none\" is an internal keyword and not allowed as a name.";
    }
    const std::string head = name.substr(0, std::string(FirstRunName).size());
    if (SameText(head, FirstRunName) && head != FirstRunName) {
        result = false;
        fault = Format("The name \"%s\" must exactly be written: %s\n\rPlease correct it immediately!"
                       "\n\r\n\rRemember: Only Input or Input/Output declaration is valid as Usage.",
                       name, FirstRunName);
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!IsAsciiLetter(c) && !IsDigit(c) && c != '_') {
            result = false;
            fault = Format("The character \"%s\" of the name \"%s\" %s has to be a letter,a digit or an underline.",
                           std::string(1, c), name, LineBreak);
        } else if (i == 0 && IsDigit(c)) {
            result = false;
            fault = Format("The first character of the name \"%s\"%shas to be a letter or an underline.", name,
                           LineBreak);
        } else if (c == '_' && i + 1 < name.size() && name[i + 1] == '_') {
            result = false;
            fault = Format("Regarding the name %s:%s The character \"_\" must not be double: \"__\".", name,
                           LineBreak);
        } else if (c == '_' && i + 1 == name.size()) {
            result = false;
            fault = Format("The last character of the name \"%s\"%shas to be a letter or a digit.%sAn underline is "
                           "not allowed!",
                           name, LineBreak, LineBreak);
        }
    }
    if (name.size() > MaxNameLength) {
        result = false;
        MessageDlg(Format("The entered NAME %s must not be longer than 64 signs. Shorten it instantly!", name),
                   mtError, mbOKOnly());
    }
    return result;
}

}  // namespace zelk
