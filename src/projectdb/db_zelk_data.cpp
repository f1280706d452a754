/*
 * Holds the project component's life cycle, its event forwarding, the actual-project view, the
 * lock mode and the renewal of the snapshot. Stores, data sets and the view share one transaction,
 * so a commit or rollback here touches the pending work of them all. The lock mode decides when
 * writes become lasting: SetConfigurationfile commits at once only in lmUnlocked, and a change of
 * mode can commit what was left pending. Whatever works in the transaction has to be closed before
 * it is ended for good, an order that the destructor and RefreshSnapshot both keep.
 */
#include "projectdb/db_zelk_data.h"

#include "projectdb/schema/project_schema.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <optional>
#include <vector>

namespace zelk {

namespace {

constexpr char ActualProjectSql[] =
    "SELECT * FROM ACTUALPROJECT ORDER BY CONFSERIAL, RESSERIAL, VERTICALPOS";
constexpr char GlobalConfigurationName[] = "global Project Configuration";
constexpr char GlobalResourceName[] = "global Project Resource";
constexpr char NoPermissionText[] = "No Permission to Project, ask your Databaseadministrator!";

}  // namespace

TDBZelkData::TDBZelkData() : FViewActualProject(ActualProjectSql) {
    FSearchStore.LoadSearchHistory();
    FProjectRegistry.ReadAtStart();
}

TDBZelkData::~TDBZelkData() {
    // Destruction reports nothing: whoever listens may be gone already.
    OnMessages = nullptr;
    FSearchStore.StoreSearchHistory();
    try {
        FProjectRegistry.WriteLastUserToRegistry(ServerName, AliasName, UserName);
    } catch (const std::exception&) {
        // The registrations are only a convenience; closing goes on.
    }
    // The data sets go first, while the transaction they work in still exists; an error must not
    // leave the destructor, as that would end the program.
    try {
        FSets.CloseDataSets();
    } catch (const std::exception&) {
        // Closing commits what a data set wrote; the rest is rolled back.
    }
    FViewActualProject.Close();
    FSession.DropTransaction();  // rolls back what is open
    try {
        FDatabase.Detach();
    } catch (const EDatabaseError&) {
        // The attachment is released with the database object.
    }
}

void TDBZelkData::DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender) {
    if (OnMessages)
        OnMessages(kind, text, sender);
}

void TDBZelkData::DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) {
    DoOnMessages(kind, text, this);
}

// The listener changes the record in place; without one the caller's defaults stand.
void TDBZelkData::DoOnNewVariablesRecord(TNewVariablesRecord& record) {
    if (OnNewVariablesRecord)
        OnNewVariablesRecord(record);
}

void TDBZelkData::DoOnScrollAccessTable() {
    if (OnScrollAccessTable)
        OnScrollAccessTable(this);
}

void TDBZelkData::DoOnScrollVariablesTable() {
    if (OnScrollVariablesTable)
        OnScrollVariablesTable(this);
}

void TDBZelkData::DoOnNewAccessRecord(TNewAccessRecord& record) {
    if (OnNewAccessRecord)
        OnNewAccessRecord(record);
}

std::string TDBZelkData::MemberNodeName(std::int32_t memberKey) {
    std::string name;
    FMembers.GetMemberNameByIndx(memberKey, name);
    return name;
}

bool TDBZelkData::DeleteMemberAsked(std::int32_t memberKey) {
    return FMembers.DeleteMember(memberKey, true);
}

std::optional<TModalResult> TDBZelkData::ShowSearchVariablesDialog(
    TSearchVariablesRequest& request) {
    // No value means that no window is installed, which differs from a window that the user
    // closed.
    if (!SearchVariablesDialog)
        return std::nullopt;
    return SearchVariablesDialog(*this, request);
}

// --- Actual project ----------------------------------------------------------

void TDBZelkData::DoOnChangeActualProject(void* sender) {
    // Held in an optional so that it can be ended before the function returns.
    std::optional<TBusyCursor> busy(std::in_place);
    try {
        OpenActualProject();
    } catch (const EFbError& e) {
        // Ends the busy cursor before the message box waits for the user.
        busy.reset();
        if (e.IsPermissionError())
            MessageDlg(NoPermissionText, mtError, mbOKOnly());
        // The error goes on to the caller, so OnChangeActualProject is not raised for a view that
        // failed to open.
        throw;
    }
    if (OnChangeActualProject)
        OnChangeActualProject(sender);
}

void TDBZelkData::OpenActualProject() {
    if (FViewActualProject.Active())
        return;
    // CheckIn disconnects a project that is not reachable, which also drops its transaction; the
    // test below therefore catches that case too.
    if (CheckIn() && !InTransaction())
        Transaction();
    if (!InTransaction())
        throw EDatabaseError("No project is open");
    FViewActualProject.Open(*FTransaction);
    // A new project holds nothing yet: it gets its global container, which
    // the view then shows.
    if (FViewActualProject.RecordCount() == 0 && CreateGlobalProjectContainer() >= 0)
        FViewActualProject.Open(Transaction());
}

void TDBZelkData::ReadViewActualproject() {
    // Without the close, OpenActualProject would return at once and leave the old rows in place.
    FViewActualProject.Close();
    OpenActualProject();
}

int TDBZelkData::CreateGlobalProjectContainer() {
    return FMembers.InsertInResource(GlobalResourceName, ptGlobalEntry, -1, spr_none_Language, "",
                            ptGlobalEntry, -1, GlobalConfigurationName);
}

// --- Lock mode and writers ---------------------------------------------------

void TDBZelkData::SetLockMode(TDBLockMode value) {
    switch (value) {
    case lmUser:
        // A build in progress keeps lmCompiler: the request is passed over, yet the event at the
        // end is still raised.
        if (FLockMode != lmCompiler) {
            FLockMode = lmUser;
            if (CheckIn() && !InTransaction())
                Transaction();
        }
        break;
    case lmCompiler:
        // Commits what the user mode left pending before the build starts; coming from lmUnlocked
        // this step is skipped.
        if (CheckIn() && FLockMode != lmUnlocked && InTransaction())
            FTransaction->CommitRetaining();
        FLockMode = lmCompiler;
        break;
    case lmUnlocked:
        FLockMode = lmUnlocked;
        // The retaining commit stores the changes but keeps the transaction and its snapshot, so
        // open data sets can stay open.
        if (CheckIn() && InTransaction())
            FTransaction->CommitRetaining();
        FSession.FreeStatements();
        break;
    }
    if (OnChangeActualProject)
        OnChangeActualProject(this);
}

// Every condition is tested before anything is closed, so a refusal leaves data sets, view and
// transaction as they were.
bool TDBZelkData::RefreshSnapshot() {
    if (FLockMode != lmUnlocked || FHeldByRun || !FDatabase.Connected() ||
        !InTransaction() || FTransaction->Changed())
        return false;
    // A row being edited exists only in its data set, and closing the set for the renewal would
    // interfere with it.
    const auto dataSets = FSets.All();
    for (const TProjectDataSet* dataSet : dataSets)
        if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
            return false;
    // The open data sets with the row each showed: its key, or its place
    // for rows without one.
    struct TShown {
        TProjectDataSet* DataSet;
        std::optional<std::string> Key;
        int Row;
    };
    std::vector<TShown> shown;
    for (TProjectDataSet* dataSet : dataSets) {
        if (!dataSet->Active())
            continue;
        // Taken before the close, which loses the position; a negative place means there is no row
        // to return to.
        TShown row{dataSet, std::nullopt, dataSet->RecNo()};
        if (row.Row >= 0 && dataSet->FieldIndex("SERIALNO") >= 0)
            row.Key = dataSet->FieldByName("SERIALNO");
        shown.push_back(row);
    }
    // Remembered because a view that was closed must not be opened by the renewal.
    const bool viewOpen = FViewActualProject.Active();
    try {
        FSession.FreeStatements();
        for (const TShown& row : shown)
            row.DataSet->Close();
        FViewActualProject.Close();
        // Only a full commit ends the snapshot; a retaining one would go on showing the project as
        // it was before.
        FTransaction->Commit();
        Transaction();
        // The key finds the row again even when other users' inserts have moved it; a set without
        // SERIALNO can only go back to the same place, for example row 4 to row 4.
        for (const TShown& row : shown) {
            row.DataSet->Open();
            if (row.Key)
                row.DataSet->Locate("SERIALNO", *row.Key);
            else if (row.Row >= 0)
                row.DataSet->MoveTo(row.Row);
        }
        if (viewOpen)
            FViewActualProject.Open(*FTransaction);
        return true;
    } catch (const EDatabaseError& e) {
        DoOnStatusInformation(flError, "[Error] " + e.Message());
        // Leaves a fresh transaction to work in after the failure; the sets and the view are not
        // reopened here.
        FSession.RestartTransaction();
        return false;
    }
}

void TDBZelkData::SetConfigurationfile(int configurationKey, const TStringList& lines) {
    // A failure undoes only this write: what a dialog holds pending stays.
    TFbTransaction& transaction = Transaction();
    {
        // When the update throws, the savepoint is left without Release and takes back this write
        // alone.
        TSavepoint savepoint(transaction);
        FSession.Statement("UPDATE CONFIGURATION SET PROJECT = ? WHERE SERIALNO = ?")
            ->Execute({lines.Text(), std::int64_t{configurationKey}});
        savepoint.Release();
    }
    // In the other modes the text stays pending with the rest; here the commit covers everything
    // the transaction holds, not just this update.
    if (FLockMode == lmUnlocked)
        transaction.CommitRetaining();
}

}  // namespace zelk
