/*
 * Answers small questions for the main window from the arguments alone and keeps no state between
 * calls. Searches compare the text as it is or, without matchCase, upper-case copies of both
 * sides. EditorSearchStart gives a position that suits the from argument of FindInText, so a
 * repeated search moves past the match already selected. The status bar and view functions map a
 * panel, lock mode or view to a fixed text, image index or action name.
 */
#include "manager/code_views.h"

#include <algorithm>
#include <array>

namespace zelk {

namespace {

// Changes a to z only and keeps the length, so a position found in the folded copy is also valid
// in the original text. FindInText relies on this.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// An empty find text is held by any text, so FindNodeText then stops at the next node, whereas
// FindInText refuses it.
bool Holds(const std::string& text, const std::string& find, bool matchCase) {
    return matchCase ? text.find(find) != std::string::npos
                     : UpperCase(text).find(UpperCase(find)) != std::string::npos;
}

}  // namespace

int CodeEditorGutterWidth(int lineCount) {
    if (lineCount < 100)
        return 24;
    return lineCount <= 1000 ? 28 : 32;
}

std::optional<std::size_t> FindInText(const std::string& text, const std::string& find,
                                      std::size_t from, bool matchCase) {
    if (find.empty() || from > text.size())
        return std::nullopt;
    const std::size_t found =
        matchCase ? text.find(find, from) : UpperCase(text).find(UpperCase(find), from);
    if (found == std::string::npos)
        return std::nullopt;
    return found;
}

std::size_t EditorSearchStart(const std::string& text, const std::string& find,
                              std::size_t selectionStart, std::size_t selectionLength,
                              bool matchCase) {
    // The bounds test comes before substr, which throws for a start beyond the end. With "abcabc",
    // find "abc" and selection 0 of length 3, the result is 3, where the second match begins.
    if (selectionLength == 0 || selectionLength != find.size() ||
        selectionStart + selectionLength > text.size())
        return selectionStart;
    const std::string selected = text.substr(selectionStart, selectionLength);
    const bool isMatch = matchCase ? selected == find : UpperCase(selected) == UpperCase(find);
    return isMatch ? selectionStart + selectionLength : selectionStart;
}

int FindNodeText(const std::vector<std::string>& texts, int selected, const std::string& find,
                 bool down, bool matchCase) {
    const int count = static_cast<int>(texts.size());
    if (down) {
        // With -1 for no selection, searching down starts at node 0.
        for (int index = std::max(selected + 1, 0); index < count; ++index)
            if (Holds(texts[static_cast<std::size_t>(index)], find, matchCase))
                return index;
    } else {
        // From -1 this starts at -2 and finds nothing. A selection past the end is cut to count,
        // so 9 of 4 nodes starts at 3. Neither direction wraps around.
        for (int index = std::min(selected, count) - 1; index >= 0; --index)
            if (Holds(texts[static_cast<std::size_t>(index)], find, matchCase))
                return index;
    }
    return -1;
}

std::string StatusPanelText(int panel, const std::string& text) {
    if (!text.empty())
        return text;
    if (panel == 0)
        return "NO CONNECTION";
    if (panel == 2)
        return "NO DATABASE";
    return text;
}

std::int32_t StatusPanelImage(int panel, bool connected, TDBLockMode lockMode) {
    if (panel == 0)
        return connected ? 65 : 67;
    if (panel != 4)
        return -1;
    switch (lockMode) {
    case lmUser: return 70;
    case lmCompiler: return 71;
    case lmUnlocked: return 69;
    }
    return -1;
}

const char* AdministrationViewAction(TAdministrationView view) {
    static constexpr std::array<const char*, AdministrationViewCount> actions = {
        "actShowConfiguration", "actShowResources", "actShowMember", "actShowVariable",
        "actShowAccessVariables"};
    // The names stand in the order of TAdministrationView, which is the index here; a new view
    // needs its entry at the same place.
    return actions[view];
}

}  // namespace zelk
