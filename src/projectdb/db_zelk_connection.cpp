// Connecting to a project database, the login, and the check every project
// operation makes first.

#include "projectdb/db_zelk_data.h"

#include "projectdb/schema/project_schema.h"
#include "shared/format.h"

#include <filesystem>

namespace zelk {

namespace {

std::string LoginRole(const std::string& userName) {
    return UpperCase(userName) == GuestUser ? RoleReadOnly : RoleReadAndWrite;
}

}  // namespace

TProtocol TDBZelkData::str2Protocol(const std::string& text) {
    for (std::size_t i = 0; i < strProtocol.size(); ++i)
        if (text == strProtocol[i])
            return static_cast<TProtocol>(i);
    return Local;
}

bool TDBZelkData::DataBaseReadOnly() const { return UpperCase(UserName) == GuestUser; }

void TDBZelkData::AfterConnect() {
    DoOnStatusInformation(flHint, "[Hint] Database connected");
    DoOnStatusInformation(flProjectLoaded, "CONNECTED");
}

void TDBZelkData::Disconnect() {
    if (!FDatabase.Connected())
        return;
    DoOnStatusInformation(flWarning, "Database connection closed!");
    FSets.CloseDataSets();
    FViewActualProject.Close();
    FSession.DropTransaction();  // rolls back what is open
    FDatabase.Detach();
    DoOnStatusInformation(flHint, "[Hint] Database disconnected");
    DoOnStatusInformation(flProjectClosed, "DISCONNECTED");
}

void TDBZelkData::DeactivateTransaction() {
    FSets.CloseDataSets();
    FViewActualProject.Close();
    FSession.Rollback();
}

bool TDBZelkData::LoadStandardDataBase(const std::string& databaseName,
                                       const std::string& userName, const std::string& password,
                                       const std::string& server, TProtocol protocol) {
    Disconnect();
    FSession.DropTransaction();
    DoOnStatusInformation(flHint, "[Hint] DataBase loading...");
    // Local names a file this process opens itself; TCP goes to a server and
    // never falls back to the file. Named pipes and SPX do not exist here.
    if (protocol != Local && protocol != TCP) {
        DoOnStatusInformation(
            flError, Format("[Error] Database not available (the protocol %s is not supported)!",
                            protocol < strProtocol.size() ? strProtocol[protocol]
                                                          : IntToStr(protocol).c_str()));
        return false;
    }
    // User, password and role go to the engine in the connection's parameter
    // block, never into a statement.
    TFbConnectParams params;
    params.UserName = userName;
    params.Password = password;
    params.CharacterSet = ProjectCharacterSet;
    params.RoleName = LoginRole(userName);
    params.Providers = protocol == Local ? EmbeddedProvider : ServerProvider;
    FDatabase.SetParams(std::move(params));
    try {
        FDatabase.Attach(databaseName);
        AfterConnect();
        Transaction();
    } catch (const EFbError& e) {
        DoOnStatusInformation(flError,
                              Format("Database not available (%s with Errorcode %d)!",
                                     e.Message(), static_cast<int>(e.ErrorCode())));
        return false;
    }
    return FDatabase.Connected();
}

bool TDBZelkData::CheckIn() {
    if (DatabaseName.empty())
        return false;
    bool reachable = false;
    switch (Protocol) {
    case TCP:
    case SPX:
        reachable = true;  // the server holds the file
        break;
    case Local: {
        std::error_code error;
        reachable = std::filesystem::exists(DatabaseName, error);
        break;
    }
    case NamedPipe:
        break;
    }
    if (reachable && FDatabase.Connected())
        return !UserName.empty() && !DatabaseName.empty() && !Password.empty() &&
               !AliasName.empty();
    if (!reachable)
        DoOnStatusInformation(
            flError, Format("[Error] Databasefile (%s) not exists or Access denied!", DatabaseName));
    Disconnect();
    DoOnStatusInformation(flHint, Format("[Hint] Database (%s) not connected!", DatabaseName));
    return false;
}

bool TDBZelkData::CheckUser(std::string& userName, std::string& password) {
    if (!LoginDialog)
        return false;
    std::string user = userName;
    std::string typed;  // the dialog starts without a password
    if (!LoginDialog(AliasName, user, typed))
        return false;
    // Without either the project would open half: connected, but refused
    // by every command that asks whether it is open.
    if (user.empty() || typed.empty()) {
        DoOnStatusInformation(flError, std::string("[Error] ") +
                                           (user.empty() ? LoginNameMissing : LoginPasswordMissing));
        return false;
    }
    userName = user;
    password = typed;
    return true;
}

void TDBZelkData::RefreshConstraints() {
    TBusyCursor busy;
    FSets.CloseDataSets();
    FViewActualProject.Close();
    if (InTransaction())
        FTransaction->Commit();
    FSession.DropTransaction();
    FDatabase.Detach();
    FDatabase.Attach(DatabaseName);
    Transaction();
}

}  // namespace zelk
