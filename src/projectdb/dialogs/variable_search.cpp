/*
 * Writes the user's entries straight into the caller's request; both closing buttons go through
 * Close, which stores the search settings and the modal result just for a non-empty text.
 */
#include "projectdb/dialogs/variable_search.h"

namespace zelk {

void TVariableSearch::cbSearchVariablesExit(const std::string& text) {
    if (!text.empty())
        FRequest.Values.Add(text);
}

bool TVariableSearch::SearchClick(const std::string& text, int searchType,
                                  bool caseSensitive) {
    return Close(mrOk, text, searchType, caseSensitive);
}

bool TVariableSearch::RetryClick(const std::string& text, int searchType, bool caseSensitive) {
    return Close(mrRetry, text, searchType, caseSensitive);
}

bool TVariableSearch::Close(TModalResult result, const std::string& text, int searchType,
                            bool caseSensitive) {
    cbSearchVariablesExit(text);
    if (text.empty())
        return false;
    FRequest.Value = text;
    // An index outside the list, such as -1 or 3, leaves the request's former search type in
    // place.
    if (searchType >= 0 && searchType < static_cast<int>(SearchTypeItems.size()))
        FRequest.SearchType = static_cast<TSearchType>(searchType);
    FRequest.CaseSensitive = caseSensitive;
    FModalResult = result;
    return true;
}

}  // namespace zelk
