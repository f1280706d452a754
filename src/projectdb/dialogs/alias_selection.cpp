/*
 * Copies the registered databases into rows and turns a chosen row into the result fields, from
 * which the connection string and the TAliasChoice are built. FormShow has to run first, since it
 * fills the rows the other actions work on. Loading and unregistering both pass RefusedWhileOpen
 * and then LoadRow, which also sets the flag that FormCloseQuery tests.
 */
#include "projectdb/dialogs/alias_selection.h"

#include "shared/interaction/user_interaction.h"

namespace zelk {

std::string ProtocolName(std::uint8_t protocol) {
    return protocol < strProtocol.size() ? strProtocol[protocol] : "";
}

void TAliasSelection::FormShow() {
    TDBZelkData& data = GetDataModule();
    FSelected = false;
    FSelectedRow = -1;
    FRows.clear();
    const TIBListedDataBaseList& list = data.Registry().DataBaseList();
    for (int i = 0; i < list.Count(); ++i) {
        const TIBListedDataBases& item = *list.GetItem(i);
        FRows.push_back({item.Alias, item.DatabaseFile, item.UserName, item.Role, item.Server,
                         item.Protocol});
    }
}

// A row outside the list leaves the earlier selection as it was, so LoadRow can use FSelectedRow
// as an index without a further check.
void TAliasSelection::ListBoxSelectCell(int row) {
    if (row >= 0 && row < static_cast<int>(FRows.size()))
        FSelectedRow = row;
}

bool TAliasSelection::RefusedWhileOpen() {
    if (!GetDataModule().CheckIn())
        return false;
    MessageDlg("Please close Project first!", mtCustom, mbOKOnly());
    return true;
}

bool TAliasSelection::LoadRow() {
    if (FRows.empty())
        return false;
    const TAliasRow& row = FRows[FSelectedRow >= 0 ? FSelectedRow : 0];
    AliasName = row.Alias;
    DatabaseName = row.DatabaseFile;
    UserName = row.UserName;
    ServerName = row.Server;
    Protocol = row.Protocol;
    FSelected = true;
    return true;
}

void TAliasSelection::OkBtnClick() {
    if (!RefusedWhileOpen())
        LoadRow();
}

bool TAliasSelection::FormCloseQuery() {
    if (FSelected)
        return true;
    MessageDlg("Please select a line or cancel action!", mtInformation, mbOKOnly());
    return false;
}

void TAliasSelection::CancelBtnClick() {
    // Cancelling counts as selected, or FormCloseQuery would keep the window open; the empty
    // AliasName tells it from a real choice.
    FSelected = true;
    AliasName.clear();
}

bool TAliasSelection::UnregisterDatabase1Click() {
    if (RefusedWhileOpen() || !LoadRow())
        return false;
    TDBZelkData& data = GetDataModule();
    const TProtocol protocol = Protocol <= Local ? static_cast<TProtocol>(Protocol) : Local;
    if (!data.Registry().UnRegisterDataBase(ServerName, AliasName, GetDBName(), protocol))
        return false;
    data.Registry().DataBaseList().Delete(AliasName);
    MessageDlg("Database unregistered!", mtCustom, mbOKOnly());
    data.Registry().UpDateDataBaseList();
    // Besides reading the rows again, this resets FSelected, so the removed entry no longer lets
    // the window close.
    FormShow();
    return true;
}

// With server "srv" and file "C:\p.gdb", TCP gives "srv:C:\p.gdb", SPX "srv@C:\p.gdb" and
// NamedPipe "\\srv\C:\p.gdb".
std::string TAliasSelection::GetDBName() const {
    switch (Protocol) {
    case TCP: return ServerName + ":" + DatabaseName;
    case SPX: return ServerName + "@" + DatabaseName;
    case NamedPipe: return "\\\\" + ServerName + "\\" + DatabaseName;
    case Local: return DatabaseName;
    default: return std::string();
    }
}

TAliasChoice TAliasSelection::Choice() const {
    TAliasChoice choice;
    choice.UserName = UserName;
    choice.Password = Password;
    choice.DatabaseName = GetDBName();
    choice.AliasName = AliasName;
    choice.ServerName = ServerName;
    // Only the listed protocols reach here; any other opens nothing.
    choice.Protocol = Protocol <= Local ? static_cast<TProtocol>(Protocol) : Local;
    return choice;
}

}  // namespace zelk
