#pragma once
// The variable search: the access variables and their uses found by name,
// address or point of automation, the search action with its window, and
// the values searched before, kept between runs in the search history file.

#include "projectdb/stores/store_session.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"

#include <cstdint>
#include <string>

namespace zelk {

// The column of the access variables a search looks at: VARNAME,
// VARADDRESS or MEASUREMENT.
enum TSearchType : std::uint8_t { stName, stAddress, stMeasurement };

// What the variable search window is given and gives back: its value list
// (the values searched before, given back with those the user added), the
// search type it shows first and the one chosen, the value and whether
// letter case counts.
struct TSearchVariablesRequest {
    TStringList Values;
    TSearchType SearchType = stName;
    std::string Value;
    bool CaseSensitive = false;
};

class TSearchStore {
public:
    explicit TSearchStore(IStoreSession& session) : FSession(session) {}
    TSearchStore(const TSearchStore&) = delete;
    TSearchStore& operator=(const TSearchStore&) = delete;

    // Search of access variables by the text, which is matched as it is
    // ("%" and "_" are only themselves). A new search re-points Q_ACCESS to
    // the access variables holding it and is true when there are any; with
    // SearchContinue set, a search found before moves Q_ACCESS to its next
    // row (through the data-type filter) and is false. The row reached is
    // kept in the component's VarFilters.Bookmark.
    bool LookForAccessVariable(const std::string& text, TSearchType searchType, bool caseSensitive);
    // Re-points Q_VARIABLES to the uses of the access variables whose column
    // begins with the text; true when there are any.
    bool LookForVariablesbyAccessJoin(const std::string& text, TSearchType searchType,
                                      bool caseSensitive);
    // Set by the search action when the user goes on from the last hit.
    bool SearchContinue = false;

    // The search action: without an open project it says "Please first
    // Check-In!"; otherwise it shows the search window with the history and
    // LastSearchType. "&Search" searches with the chosen type, which becomes
    // LastSearchType; "&Retry..." goes on from the last hit with
    // LastSearchType, whatever the window shows; any other close searches
    // nothing. The access variables are searched, then their uses. In every
    // case the history becomes the window's value list.
    void SearchVariableExecute(void* Sender);
    // The type of the last search: stName, stAddress or stMeasurement.
    TSearchType LastSearchType = stName;
    // The values searched before, sorted, each once (letter case aside).
    const TStringList& SearchHistory() const { return FSearchHistory; }
    // The search history file "zelk.dat" in the user's configuration folder
    // (beside the window positions), fixed when the history is loaded.
    const std::string& EnvironmentFileName() const { return FEnvironmentFile; }
    // Creates the file with "[Searching]" and "ValueCount=0" when it is
    // missing, then reads the history from it: the values "Value0" up to
    // below "ValueCount"; values stored beyond it are ignored. Raises
    // Exception when the file cannot be created or read. Run when the
    // component is created (a failure there leaves the history empty).
    void CreateEnvironmentFile();
    // Writes "ValueCount" and every value under "Value" + its index, the
    // rest of the file kept. Raises Exception when the file cannot be
    // written. Run when the component goes, which reports a failure in a
    // message box instead.
    void SaveEnvironmentFile();

    // The history when the component is created and when it goes: never
    // raising; a history that cannot be written is shown in a message box.
    void LoadSearchHistory() noexcept;
    void StoreSearchHistory() noexcept;

private:
    IStoreSession& FSession;
    std::string FEnvironmentFile;
    TStringList FSearchHistory;
};

}  // namespace zelk
