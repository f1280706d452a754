/*
 * Drives two table views that show and edit the PROJECT text of the current row in a memo. The
 * base class keeps the memo, its read-only flag and the action states, and leaves reading and
 * writing to ProjectText and StorePROJECT of the derived class. A change runs from actPostExecute
 * or actDeleteExecute through Store, which turns an Exception from StorePROJECT into a reported
 * error and false. The resource view edits and posts its data set row, while the configuration
 * view hands the lines to the component and reads the rows again.
 */
#include "projectui/tables/project_text_tables.h"

#include "projectdb/records/configuration_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/resource_record.h"
#include "projectdb/work_query.h"
#include "projectui/access/pickers.h"
#include "shared/string_list.h"

namespace zelk {

namespace {

constexpr char Unfiltered[] = "Resource Table : unfiltered";

// Reads the rows again and returns to the row of the key when it is still
// there (-1: none).
void ReopenOn(TProjectDataSet& rows, std::int32_t key) {
    rows.Close();
    rows.Open();
    if (key >= 0)
        LocateKey(rows, key);
}

}  // namespace

// --- TProjectTextTable -----------------------------------------------------------

void TProjectTextTable::Report(TProjectMsgFlags kind, const std::string& text) {
    GetDataModule().DoOnMessages(kind, text, this);
}

bool TProjectTextTable::SessionAvailable() {
    if (GetDataModule().InTransaction())
        return true;
    Report(flInfo, NoSessionText);
    return false;
}

// An open data set can still have no current row; RecNo is then below 0, so both tests are needed
// before a row is read.
bool TProjectTextTable::HasCurrentRow() const {
    const TProjectDataSet& rows = DataSet();
    return rows.Active() && rows.RecNo() >= 0;
}

void TProjectTextTable::ShowPROJECT() {
    // The order is Edit, Insert, Post, Delete. A row with text ends as edit and delete only,
    // because Insert is taken back on the last line.
    Actions = {true, true, false, true};
    Memo.clear();
    MemoReadOnly = true;
    if (!HasCurrentRow()) {
        Actions = {};
        return;
    }
    // An empty text is no information either: what a delete leaves.
    const std::string text = ProjectText();
    if (text.empty()) {
        Memo = NoProjectInformation;
        Actions = {};
        Actions.Insert = true;
        return;
    }
    Memo = text;
    Actions.Insert = false;
}

void TProjectTextTable::actEditExecute() {
    GetDataModule();
    MemoReadOnly = false;
    Actions = {};
    Actions.Post = true;
}

void TProjectTextTable::actInsertExecute() { actEditExecute(); }

bool TProjectTextTable::Store(const std::string& text) {
    if (!HasCurrentRow()) {
        Report(flError, "[Error] No row to store the text in!");
        return false;
    }
    // The action methods change the memo state and the enabled actions only after true, so a
    // failed write leaves the user able to try again.
    try {
        StorePROJECT(text);
        return true;
    } catch (const Exception& e) {
        Report(flError, "[Error] " + e.Message());
        return false;
    }
}

bool TProjectTextTable::actPostExecute() {
    GetDataModule();
    TStringList lines;
    lines.SetText(Memo);
    if (!Store(lines.Text()))
        return false;
    MemoReadOnly = true;
    Actions = {};
    Actions.Edit = true;
    return true;
}

bool TProjectTextTable::actDeleteExecute() {
    GetDataModule();
    Memo.clear();
    // Only the text is emptied, the row itself stays. The memo was cleared before this call and
    // remains empty when the write fails.
    if (!Store(std::string()))
        return false;
    MemoReadOnly = true;
    Actions = {};
    Actions.Insert = true;
    return true;
}

void TProjectTextTable::DoOnlocalMessages(const std::string& text) {
    Memo = Memo.empty() ? text : text + "\r\n" + Memo;
}

// --- TResourceTable --------------------------------------------------------------

bool TResourceTable::FormShow() {
    if (!SessionAvailable())
        return false;
    TProjectDataSet& rows = DataSet();
    Memo.clear();
    SelectAllResources(rows);
    rows.Open();
    DoOnlocalMessages(Unfiltered);
    ShowPROJECT();
    return true;
}

void TResourceTable::FormHide() {
    SelectOneResource(DataSet());
}

std::string TResourceTable::ProjectText() const { return ReadResourceRow(DataSet()).Project; }

void TResourceTable::StorePROJECT(const std::string& text) {
    TProjectDataSet& rows = DataSet();
    // Edit is inside the try as well, so a failure in any of the three steps cancels the edit
    // before the exception goes on to Store.
    try {
        rows.Edit();
        SetResourceProject(rows, text);
        rows.Post();
    } catch (...) {
        rows.Cancel();
        throw;
    }
}

bool TResourceTable::btnEditConigurationClick() {
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& rows = DataSet();
    if (!rows.Active() || rows.RecNo() < 0 || !SelectConfigurationDialog)
        return false;
    // Copied before the picker runs, because the key is needed again after the rows have been
    // closed and reopened.
    const TResourceRow current = ReadResourceRow(rows);
    const std::optional<std::int32_t> chosen =
        SelectConfigurationDialog(data, current.ConfigurationKey);
    bool written = false;
    if (chosen) {
        try {
            // A write that fails takes back only itself: whatever else the
            // transaction holds stays.
            TSavepoint savepoint(data.Transaction());
            // The inner handler undoes the row edit and the savepoint and rethrows; the outer one
            // turns the error into a message.
            try {
                rows.Edit();
                SetResourceConfigurationKey(rows, *chosen);
                rows.Post();
            } catch (...) {
                rows.Cancel();
                savepoint.Rollback();
                throw;
            }
            savepoint.Release();
            data.Transaction().CommitRetaining();
            // Reached only after the commit, so a commit that raises an Exception also gives
            // false.
            written = true;
        } catch (const Exception& e) {
            const std::string text = "[Error] Resource update failed! " + e.Message();
            Report(flError, text);
            DoOnlocalMessages(text);
        }
    }
    // Runs after Cancel and after a failed write too. An error here is reported but does not
    // change the result of the write.
    try {
        ActivateTransaction(data);
        ReopenOn(rows, current.Key);
    } catch (const Exception& e) {
        Report(flError, "[Error] " + e.Message());
    }
    return written;
}

void TResourceTable::actDeleteFilterExecute() { DataSet().SetFiltered(false); }

void TResourceTable::LMDDockSpeedButton1Click() { GetDataModule().Sets().GetResourceSelectAllSQL(); }

// --- TConfigurationTable ---------------------------------------------------------

bool TConfigurationTable::FormShow() {
    if (!SessionAvailable())
        return false;
    Memo.clear();
    return true;
}

void TConfigurationTable::btnFetchDataClick() { GetDataModule().Sets().GetConfigurationSelectAllSQL(); }

std::string TConfigurationTable::ProjectText() const {
    return ReadConfigurationRow(DataSet()).Project;
}

void TConfigurationTable::StorePROJECT(const std::string& text) {
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& rows = DataSet();
    // Read first, since ReopenOn closes the rows and needs the key to return to the same one.
    const std::int32_t key = CurrentKey(rows);
    TStringList lines;
    lines.SetText(text);
    data.SetConfigurationfile(key, lines);
    ReopenOn(rows, key);
}

}  // namespace zelk
