#include "projectui/access/pickers.h"

#include "shared/format.h"

namespace zelk {

namespace {

constexpr char AllConfigurations[] =
    "SELECT CONFTYPES, NAME, PROJECT, SERIALNO, VERTICALPOS FROM CONFIGURATION ORDER BY SERIALNO";
constexpr char OneConfiguration[] = "SELECT * FROM CONFIGURATION WHERE SERIALNO = :aNo";
constexpr char MembersWithResource[] =
    "SELECT m.MEMBER, m.MEMBERTYPE, m.SERIALNO, m.DESCRIPTION, r.NAME AS RESOURCE "
    "FROM MEMBER m JOIN RESOURCE r ON r.SERIALNO = m.RESOURCEKEY";
constexpr char StructFields[] =
    "SELECT a.VARNAME, a.VARDATATYPE AS DATATYPE, a.VARADDRESS AS ADDRESS "
    "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
    "WHERE v.MEMBERKEY = :aMemID ORDER BY a.SERIALNO";

// Starts the component's transaction when a project is connected and none
// is active; true when one is active then.
bool ActivateTransaction(TDBZelkData& data) {
    if (!data.InTransaction() && data.Connected())
        data.Transaction();
    return data.InTransaction();
}

}  // namespace

// --- TKeyPicker ----------------------------------------------------------------------

std::string TKeyPicker::CurrentText(const char* field) const {
    const TProjectDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->RecNo() < 0)
        return {};
    return dataSet->FieldByName(field);
}

std::string TKeyPicker::CurrentKeyText() const { return CurrentText(KeyField()); }
std::string TKeyPicker::CurrentNameText() const { return CurrentText(NameField()); }

// --- TSerialNoPicker -----------------------------------------------------------------

void TSerialNoPicker::Accept() {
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
    configurations.Close();
    configurations.SetSelectSQL(AllConfigurations);
    configurations.Open();
    FShown = true;
    if (!configurations.IsEmpty())
        for (configurations.First();
             !configurations.Eof() && configurations.AsInteger("SERIALNO") != FOldSerialNo;)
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
    FShown = false;
    TProjectDataSet& configurations = GetDataModule().Q_CONFIGURATION();
    configurations.Close();
    configurations.SetSelectSQL(OneConfiguration);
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
    if (!FQuery)
        FQuery = data.Sets().CreateWorkDataSet();
    if (!FQuery)
        return;
    FQuery->Close();
    if (all) {
        FQuery->SetSelectSQL(std::string(MembersWithResource) + " ORDER BY m.SERIALNO");
    } else {
        FQuery->SetSelectSQL(std::string(MembersWithResource) + " WHERE m.SERIALNO = :aNo");
        FQuery->SetParam("aNo", std::int64_t{StrToIntDef(FOldSerialNo, -1)});
    }
    FQuery->Open();
}

// --- TStructInstances ----------------------------------------------------------------

void TStructInstances::Show(void* sender) {
    TDBZelkData& data = GetDataModule();
    if (!ActivateTransaction(data)) {
        data.DoOnMessages(flInfo, NoSessionText, sender);
        throw EDatabaseError("Access Variable not active!");
    }
    if (!FQuery)
        FQuery = data.Sets().CreateWorkDataSet();
    if (!FQuery)
        throw EDatabaseError("Access Variable not active!");
    FQuery->Close();
    FQuery->SetSelectSQL(StructFields);
    FQuery->SetParam("aMemID", std::int64_t{MemberKey});
    ActivateStructQuery();
}

void TStructInstances::ActivateStructQuery() {
    if (!FQuery)
        return;
    FQuery->Close();
    FQuery->Open();
}

// --- TKeyedChoice --------------------------------------------------------------------

std::optional<TKeyedName> TKeyedChoice::Current() const {
    if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Entries.size()))
        return std::nullopt;
    return Entries[static_cast<std::size_t>(ItemIndex)];
}

}  // namespace zelk
