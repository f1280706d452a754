#pragma once
// One item of a comma text (TStringList::CommaText) written straight into a
// text, for callers that build a comma text without a list of items.

#include <string>
#include <string_view>

namespace zelk {

// Appends item as CommaText writes it: double-quoted, with inner quotes
// doubled, when it holds a blank, a control character, a quote or a comma.
void AppendCommaItem(std::string& text, std::string_view item);

}  // namespace zelk
