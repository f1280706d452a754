#pragma once
// What the "Find Variable?" window does, without the window: its value list
// starts with the values searched before and takes every value the user
// leaves in the value box; "&Search" and "&Retry..." close it only with a
// value to search for, "&Cancel" always. The window
// (projectdb/qt/search_variables.h) shows the request and passes the user's
// actions on.

#include "projectdb/db_zelk_data.h"

#include <array>
#include <string>

namespace zelk {

class TVariableSearch {
public:
    // The search types in the order of the radio group: the columns
    // searched, by the values of TSearchType.
    static constexpr std::array<const char*, 3> SearchTypeItems = {"VARNAME", "VARADDRESS",
                                                                   "MEASUREMENT"};

    explicit TVariableSearch(TSearchVariablesRequest& request) : FRequest(request) {}

    TSearchVariablesRequest& Request() { return FRequest; }
    // The value shown when the window opens: the last of the list (the
    // alphabetically last), -1 for an empty list.
    int FormShow() const { return FRequest.Values.Count() - 1; }
    // The user leaves the value box: a value joins the list, in its sorted
    // place and only once.
    void cbSearchVariablesExit(const std::string& text);
    // "&Search" and "&Retry..." with the value box's text, the chosen type
    // and the case-sensitivity box: true (and mrOk or mrRetry) when the
    // window may close, false for an empty value, which is no search.
    bool SearchClick(const std::string& text, int searchType, bool caseSensitive);
    bool RetryClick(const std::string& text, int searchType, bool caseSensitive);
    // "&Cancel", Escape and the window's close: mrCancel.
    void CancelClick() { FModalResult = mrCancel; }
    TModalResult ModalResult() const { return FModalResult; }

private:
    bool Close(TModalResult result, const std::string& text, int searchType,
               bool caseSensitive);

    TSearchVariablesRequest& FRequest;
    TModalResult FModalResult = mrNone;
};

}  // namespace zelk
