/*
 * Fills the data sets behind the pickers and turns the current row into their result. Showing
 * selects the rows and, through FShown or FQuery, makes DataSet() return them; CurrentText then
 * reads key and name from whichever row is current at that moment. TSelectConfiguration borrows
 * the component's CONFIGURATION data set, so its Close has to follow a successful Show, while
 * TSelectMember and TStructInstances keep a query of their own between calls.
 */
#include "projectui/access/pickers.h"

#include "projectdb/records/configuration_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/member_record.h"
#include "projectdb/records/variables_record.h"
#include "shared/format.h"

namespace zelk {

// --- TKeyPicker ----------------------------------------------------------------------

std::string TKeyPicker::CurrentText(const TDataSetColumn& field) const {
    const TProjectDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->RecNo() < 0)
        return {};
    return field.Text(*dataSet);
}

std::string TKeyPicker::CurrentKeyText() const { return CurrentText(KeyField()); }
std::string TKeyPicker::CurrentNameText() const { return CurrentText(NameField()); }

// --- TSerialNoPicker -----------------------------------------------------------------

void TSerialNoPicker::Accept() {
    // Without a current row CurrentKeyText is empty; that does not parse, so ChosenKey keeps what
    // it held.
    std::int32_t value = -1;
    if (TryStrToInt(CurrentKeyText(), value))
        ChosenKey = value;
}

// --- TSelectConfiguration ------------------------------------------------------------

TProjectDataSet& TSelectConfiguration::ComponentDataSet() const {
    return GetDataModule().Q_CONFIGURATION();
}

bool TSelectConfiguration::Show(void* sender) {
    TDBZelkData& data = GetDataModule();
    if (!data.InTransaction()) {
        data.DoOnMessages(flInfo, NoSessionText, sender);
        return false;
    }
    TProjectDataSet& configurations = data.Q_CONFIGURATION();
    SelectAllConfigurations(configurations);
    configurations.Open();
    FShown = true;
    // Walks the rows until the key matches: with keys 3, 7, 9 and FOldSerialNo 7 one Next is
    // enough, with 8 the walk runs to Eof.
    if (!configurations.IsEmpty())
        for (configurations.First();
             !configurations.Eof() && CurrentKey(configurations) != FOldSerialNo;)
            configurations.Next();
    return true;
}

void TSelectConfiguration::Accept() {
    TSerialNoPicker::Accept();
    if (ChosenKey)
        ChosenName = CurrentNameText();
}

void TSelectConfiguration::Close() {
    if (!FShown)
        return;
    // Cleared before the statement is changed: DataSet() returns nullptr from here on, and a
    // second Close does nothing.
    FShown = false;
    TProjectDataSet& configurations = GetDataModule().Q_CONFIGURATION();
    SelectOneConfiguration(configurations);
}

// --- TSelectAccess -------------------------------------------------------------------

TProjectDataSet& TSelectAccess::ComponentDataSet() const { return GetDataModule().Q_ACCESS(); }

void TSelectAccess::Show() {
    TDBZelkData& data = GetDataModule();
    ActivateTransaction(data);
    data.Sets().GetAccessSelectSQL(FOldSerialNo);
    FShown = true;
}

void TSelectAccess::Search() {
    GetDataModule().Sets().GetAccessSelectAllSQL();
    FShown = true;
}

// --- TSelectMember -------------------------------------------------------------------

void TSelectMember::Show() { Select(false); }

void TSelectMember::Search() { Select(true); }

void TSelectMember::Select(bool all) {
    TDBZelkData& data = GetDataModule();
    ActivateTransaction(data);
    // Created once and reused, so a Search after a Show runs on the same query object.
    if (!FQuery)
        FQuery = data.Sets().CreateWorkDataSet();
    if (!FQuery)
        return;
    // nullopt asks for the members without naming a key; a text that is no number becomes the key
    // -1.
    SelectMembersWithResource(*FQuery, all ? std::nullopt
                                           : std::optional<std::int32_t>(StrToIntDef(FOldSerialNo, -1)));
    FQuery->Open();
}

// --- TStructInstances ----------------------------------------------------------------

void TStructInstances::Show(void* sender) {
    TDBZelkData& data = GetDataModule();
    if (!ActivateTransaction(data)) {
        data.DoOnMessages(flInfo, NoSessionText, sender);
        throw EDatabaseError("Access Variable not active!");
    }
    // A repeated Show keeps the query and only gives it the statement for the present MemberKey.
    if (!FQuery)
        FQuery = data.Sets().CreateWorkDataSet();
    if (!FQuery)
        throw EDatabaseError("Access Variable not active!");
    SelectStructureFields(*FQuery, MemberKey);
    ActivateStructQuery();
}

void TStructInstances::ActivateStructQuery() {
    if (!FQuery)
        return;
    // Closing first makes Open fetch the rows again, so changes made since the last call appear.
    FQuery->Close();
    FQuery->Open();
}

// --- TKeyedChoice --------------------------------------------------------------------

std::optional<TKeyedName> TKeyedChoice::Current() const {
    // With three entries the indexes 0 to 2 are valid; -1 or 3 gives nullopt, and Accept then
    // empties an earlier choice.
    if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Entries.size()))
        return std::nullopt;
    return Entries[static_cast<std::size_t>(ItemIndex)];
}

}  // namespace zelk
