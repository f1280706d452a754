// The variable search of the component: the access variables and their uses
// by name, address or point of automation, the search action, and the
// history of the values searched, kept between runs in the search history
// file.

#include "projectdb/stores/search_store.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/settings_store.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace zelk {

namespace {

namespace fs = std::filesystem;

constexpr char HistorySection[] = "Searching";
constexpr char CountKey[] = "ValueCount";
constexpr char ValueKey[] = "Value";
constexpr char HistoryFileName[] = "zelk.dat";

// The user's configuration folder of the design environment: where the
// window positions are kept (organisation "BRELMARK", application "ZELK").
// The program's own folder is not writable for its users.
std::string ConfigurationFolder() { return UserSettings().Folder("BRELMARK", "ZELK"); }

// The longest text a search compares: longer than every searched column,
// so that a longer text can hold no value of them.
constexpr std::size_t MaxSearchText = 255;

const char* SearchColumn(TSearchType searchType) {
    switch (searchType) {
        case stName:
            return "VARNAME";
        case stAddress:
            return "VARADDRESS";
        case stMeasurement:
            return "MEASUREMENT";
    }
    return nullptr;
}

// The condition that the column holds (or, prefix, begins with) the text of
// the parameter, compared as it is or both in upper case. The text is
// bound, and neither test knows wildcards: "%" and "_" are only themselves.
std::string MatchCondition(const std::string& column, const std::string& parameter,
                           bool caseSensitive, bool prefix) {
    const std::string text = "CAST(" + parameter + " AS VARCHAR(255))";
    const std::string value = caseSensitive ? column : "UPPER(" + column + ")";
    const std::string wanted = caseSensitive ? text : "UPPER(" + text + ")";
    return prefix ? value + " STARTING WITH " + wanted
                  : "POSITION(" + wanted + " IN " + value + ") > 0";
}

}  // namespace

// --- Search --------------------------------------------------------------------------

bool TSearchStore::LookForAccessVariable(const std::string& text, TSearchType searchType,
                                         bool caseSensitive) {
    TProjectDataSet& access = FSession.Q_ACCESS();
    std::optional<std::int32_t>& bookmark = FSession.SearchBookmark();
    access.SetFiltered(false);
    access.DisableControls();
    TBusyCursor busy;
    struct TEnableControls {
        TProjectDataSet& DataSet;
        ~TEnableControls() { DataSet.EnableControls(); }
    } enable{access};
    access.Open();
    if (!SearchContinue) {
        bookmark.reset();
        access.First();
    }
    if (bookmark) {
        // Going on from the last hit, through the data-type filter.
        access.SetFiltered(true);
        if (access.Locate("SERIALNO", IntToStr(*bookmark)))
            access.Next();
        bookmark.reset();
        if (!access.IsEmpty())
            bookmark = access.AsInteger("SERIALNO");
        return false;
    }
    const char* column = SearchColumn(searchType);
    if (column == nullptr || text.size() > MaxSearchText)
        return false;
    const std::int32_t found = FSession.FirstKey(
        "SELECT COUNT(*) FROM ACCESS WHERE " + MatchCondition(column, "?", caseSensitive, false),
        {text});
    if (found <= 0)
        return false;
    FSession.Repoint(access,
                     "SELECT * FROM ACCESS WHERE " +
                         MatchCondition(column, ":aText", caseSensitive, false) +
                         " ORDER BY SERIALNO",
                     {{"aText", text}});
    bookmark = access.AsInteger("SERIALNO");
    return true;
}

bool TSearchStore::LookForVariablesbyAccessJoin(const std::string& text, TSearchType searchType,
                                                bool caseSensitive) {
    TProjectDataSet& uses = FSession.Q_VARIABLES();
    uses.Close();
    const char* column = SearchColumn(searchType);
    if (column == nullptr || text.size() > MaxSearchText)
        return false;
    FSession.Repoint(
        uses,
        "SELECT v.* FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE " +
            MatchCondition(std::string("a.") + column, ":aText", caseSensitive, true) +
            " ORDER BY v.SERIALNO",
        {{"aText", text}});
    return !uses.IsEmpty();
}

// --- History -------------------------------------------------------------------------

void TSearchStore::LoadSearchHistory() noexcept {
    FSearchHistory.SetSorted(true);
    FSearchHistory.SetDuplicates(dupIgnore);
    try {
        FEnvironmentFile = (fs::path(ConfigurationFolder()) / HistoryFileName).string();
        CreateEnvironmentFile();
    } catch (const std::exception&) {
        // Nobody listens yet: the history starts empty.
        FSearchHistory.Clear();
    }
}

void TSearchStore::StoreSearchHistory() noexcept {
    try {
        SaveEnvironmentFile();
    } catch (const std::exception& e) {
        try {
            MessageDlg(std::string("The search history could not be saved!\n") + e.what(), mtError,
                       mbOKOnly());
        } catch (const std::exception&) {
            // The component goes in any case.
        }
    }
}

void TSearchStore::CreateEnvironmentFile() {
    FSearchHistory.Clear();
    std::error_code error;
    if (!fs::exists(FEnvironmentFile, error)) {
        fs::create_directories(fs::path(FEnvironmentFile).parent_path(), error);
        TStringList{"[Searching]", "ValueCount=0"}.SaveToFile(FEnvironmentFile);
    }
    TStringList lines;
    lines.LoadFromFile(FEnvironmentFile);
    const TMappedIniFile ini(lines);
    // Every value needs a line of its own, so a count beyond the section's
    // lines cannot be met.
    TStringList keys;
    ini.ReadSection(HistorySection, keys);
    const int count = std::min(ini.ReadInteger(HistorySection, CountKey, 0), keys.Count());
    for (int i = 0; i < count; ++i) {
        const std::string value = ini.ReadString(HistorySection, ValueKey + IntToStr(i), "");
        if (!value.empty())
            FSearchHistory.Add(value);
    }
}

void TSearchStore::SaveEnvironmentFile() {
    TStringList lines;
    std::error_code error;
    if (fs::is_regular_file(FEnvironmentFile, error))
        lines.LoadFromFile(FEnvironmentFile);
    TMappedIniFile ini(lines);
    ini.WriteInteger(HistorySection, CountKey, FSearchHistory.Count());
    for (int i = 0; i < FSearchHistory.Count(); ++i)
        ini.WriteString(HistorySection, ValueKey + IntToStr(i), FSearchHistory[i]);
    TStringList text;
    ini.GetStrings(text);
    fs::create_directories(fs::path(FEnvironmentFile).parent_path(), error);
    text.SaveToFile(FEnvironmentFile);
}

void TSearchStore::SearchVariableExecute(void*) {
    if (!FSession.CheckIn()) {
        FSession.DoOnStatusInformation(flInfo, "Please first Check-In!");
        return;
    }
    TSearchVariablesRequest request;
    request.Values = FSearchHistory;
    request.SearchType = LastSearchType;
    const std::optional<TModalResult> shown = FSession.ShowSearchVariablesDialog(request);
    if (!shown)
        return;
    const TModalResult result = *shown;
    FSearchHistory.Clear();
    for (const std::string& value : request.Values)
        if (!value.empty())
            FSearchHistory.Add(value);
    switch (result) {
        case mrOk:
            SearchContinue = false;
            LastSearchType = request.SearchType;
            break;
        case mrRetry:
            SearchContinue = true;
            break;
        default:
            SearchContinue = false;
            return;
    }
    // An empty value is no search: the window does not close with one.
    if (request.Value.empty())
        return;
    LookForAccessVariable(request.Value, LastSearchType, request.CaseSensitive);
    LookForVariablesbyAccessJoin(request.Value, LastSearchType, request.CaseSensitive);
}

}  // namespace zelk
