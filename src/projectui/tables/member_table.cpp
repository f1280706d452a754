/*
 * Runs the commands of a member table on one working data set: selecting rows in an order, showing
 * a text column, choosing a resource, posting, cancelling and exporting the current member. The
 * data set is created on first use and kept, and most commands need a current row in it. Edits
 * stay pending until Post, whose handler then commits according to the lock mode. Edit, post and
 * export failures caught here go out as messages through the data module.
 */
#include "projectui/tables/member_table.h"

#include "projectdb/member_library.h"
#include "projectdb/records/member_record.h"
#include "projectui/access/pickers.h"
#include "shared/format.h"

namespace zelk {

namespace {

constexpr char BrowseModus[] = "Browse Modus";
constexpr char CancelText[] = "Cancel...";

}  // namespace

TMemberTable::TMemberTable(TDBZelkData* dataModule, TStatusInformation status)
    : TDataModuleRef(dataModule), OnStatusInformation(std::move(status)) {
    DoOnStatusInformation(flInfo, BrowseModus);
}

void TMemberTable::DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) {
    if (OnStatusInformation)
        OnStatusInformation(kind, text);
}

// The handlers are attached once, at creation, and stay in place through later selections. They
// refer to the data module and to this object, so both must outlive the data set's use.
TProjectDataSet& TMemberTable::Members() {
    TDBZelkData& data = GetDataModule();
    if (!FMembers) {
        FMembers = data.Sets().CreateWorkDataSet();
        if (!FMembers)
            throw EDatabaseError(NoSessionText);
        WriteMemberTable(*FMembers);
        // Posted rows follow the component's commit policy: at once unless a
        // dialog holds the transaction.
        FMembers->AfterPost = [&data](TProjectDataSet&) {
            // A retaining commit saves the row but keeps the transaction's context, so the open
            // data set can go on being used.
            if (data.GetLockMode() != lmUser && data.InTransaction())
                data.Transaction().CommitRetaining();
        };
        FMembers->OnEditError = [this](TProjectDataSet&, const Exception& error) {
            Report(flError, "[Error] " + error.Message());
        };
    }
    return *FMembers;
}

void TMemberTable::Select(TMemberOrder order) {
    TProjectDataSet& members = Members();
    SelectAllMembers(members, order != moName);
    members.Open();
}

// The transaction must be active before the rows are read. The first selection uses moName,
// whatever Order holds.
bool TMemberTable::FormShow() {
    TDBZelkData& data = GetDataModule();
    if (!ActivateTransaction(data)) {
        Report(flInfo, NoSessionText);
        return false;
    }
    Select(moName);
    return true;
}

// Does not create the data set, unlike Members(); a negative record number means no row.
bool TMemberTable::HasCurrentRow() const {
    return FMembers && FMembers->Active() && FMembers->RecNo() >= 0;
}

void TMemberTable::ShowColumn(TMemoInMember text) {
    GetDataModule();
    // Cleared first, so the previous row's text does not linger when there is no row or the data
    // set is read-only.
    Memo.clear();
    if (HasCurrentRow() && !FMembers->ReadOnly())
        Memo = ReadMemberText(*FMembers, text).value_or(std::string());
}

bool TMemberTable::ViewResourceActionExecute() {
    TDBZelkData& data = GetDataModule();
    if (!HasCurrentRow() || !SelectResourceDialog)
        return false;
    const std::optional<std::int32_t> chosen =
        SelectResourceDialog(data, ReadMemberRow(*FMembers).ResourceKey);
    if (!chosen)
        return false;
    try {
        // The row must be in edit state before its key is set. It is left unposted, so true means
        // changed but not yet saved: Post or Cancel has to follow.
        FMembers->Edit();
        SetMemberResourceKey(*FMembers, *chosen);
        return true;
    } catch (const Exception& e) {
        Report(flError, "[Error] " + e.Message());
        return false;
    }
}

TExportOutcome TMemberTable::btnExportMemberClick() {
    TDBZelkData& data = GetDataModule();
    if (!HasCurrentRow())
        return eoNotExported;
    const TMemberRecord member = ReadMemberRow(*FMembers);
    const std::int32_t key = member.Key;
    const std::string name = Trim(member.Name);
    data.Library().CurrentMemberID = key;
    // A resource key of 0 or less counts as none.
    if (member.ResourceKey <= 0) {
        ReportExport(flWarning,
                     Format("[Warning] Member \"%s\" has no resource: nothing exported!", name));
        return eoNotExported;
    }
    // ExportToLibraryExecute is not told which member to export, so the current member id and this
    // selection are set before it.
    data.Sets().GetMemberSelectSQL(key);
    const TExportOutcome outcome = data.Library().ExportToLibraryExecute(nullptr);
    switch (outcome) {
    case eoWritten:
        ReportExport(flInfo,
                     Format("[Info] Member \"%s\" exported to %s", name,
                            VariableTableFileName(data.Library().ExportFolder, data.Library().ExportMemberName)));
        break;
    case eoCancelled:
        ReportExport(flInfo, CancelText);
        break;
    case eoFailed:
    // Reported as an error here, while a member without resource has already left above with a
    // warning.
    case eoNotExported:
        ReportExport(flError, Format("[Error] Member \"%s\" not exported!", name));
        break;
    }
    return outcome;
}

// Reads the rows again in the order now held in Order.
void TMemberTable::frmLMDSpeedButton2Click() { Select(Order); }

bool TMemberTable::Post() {
    GetDataModule();
    if (!FMembers || !FMembers->Active())
        return false;
    try {
        FMembers->Post();
        // EAbort is caught ahead of Exception, so a deliberate abort returns false without a
        // message.
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        Report(flError, "[Error] " + e.Message());
        return false;
    }
}

void TMemberTable::Cancel() {
    GetDataModule();
    if (FMembers)
        FMembers->Cancel();
}

void TMemberTable::Report(TProjectMsgFlags kind, const std::string& text) {
    GetDataModule().DoOnMessages(kind, text, this);
}

// Also keeps the text in ExportReport. An export tried without a current row does not get here and
// leaves the earlier report standing.
void TMemberTable::ReportExport(TProjectMsgFlags kind, const std::string& text) {
    ExportReport = text;
    Report(kind, text);
}

}  // namespace zelk
