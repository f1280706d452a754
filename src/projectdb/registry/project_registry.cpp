// The registrations of servers and project databases in the database
// console's tree, kept in the user's settings of organisation "Borland",
// application "InterBase" (under Windows the registry key
// HKEY_CURRENT_USER\Software\Borland\InterBase, the console's own), below
// the groups "IBConsole/Servers":
//
//   <server key>/ServerName, Protocol, Username, Description, Last Accessed
//   <server key>/Databases/<alias>/DatabaseFiles, Username, Role,
//                                  CaseSensitiveRole
//
// Key and value names are matched without regard to letter case (of the
// ISO-8859-1 letters), as the registry does, and a value is written under
// the name it already has. A key's name is stored escaped (EscapedKeyName):
// a server on a port of its own, "host/port", is one key. No password is
// ever written here.

#include "projectdb/registry/project_registry.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/settings_store.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace zelk {

namespace {

constexpr char ConsoleKey[] = "IBConsole";
constexpr char ServersKey[] = "Servers";
constexpr char DatabasesKey[] = "Databases";
constexpr char LocalServer[] = "Local_Server";

// The letter of an ISO-8859-1 byte in lower case (the letters with a case
// of their own; others as they are).
unsigned char FoldedLatin1(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<unsigned char>(byte + 0x20);
    return byte;
}

bool SameLatin1Text(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldedLatin1(a[i]) != FoldedLatin1(b[i]))
            return false;
    return true;
}

// The tree as one settings store; every path is below IBConsole/Servers.
class TConsoleTree {
public:
    TConsoleTree() : FSettings(UserSettings().Open("Borland", "InterBase")) {}

    // The stored path of the key named by the names below Servers, each
    // escaped (EscapedKeyName) and matched in any letter case. Missing
    // names are taken as given when creating, else there is no such key. An
    // empty name names no key.
    std::optional<std::string> Key(std::initializer_list<std::string> names, bool create) {
        std::optional<std::string> path = Child(std::string(), ConsoleKey, create);
        if (path)
            path = Child(*path, ServersKey, create);
        for (const std::string& name : names) {
            if (!path || !IsRegistryKeyName(name))
                return std::nullopt;
            path = Child(*path, EscapedKeyName(name), create);
        }
        return path;
    }

    // The names of the keys below the key, unescaped.
    std::vector<std::string> SubKeys(const std::string& key) {
        std::vector<std::string> names;
        for (const std::string& stored : FSettings->ChildGroups(key))
            names.push_back(UnescapedKeyName(stored));
        return names;
    }
    // The stored path of a key below the key, named as SubKeys gives it.
    static std::string SubKey(const std::string& key, const std::string& name) {
        return key + "/" + EscapedKeyName(name);
    }

    // The value's text (a list of texts joined by ", "); empty when it is
    // missing.
    std::string Text(const std::string& key, const char* name) {
        const std::optional<std::string> stored = ValueName(key, name);
        if (!stored)
            return std::string();
        const std::string path = key + "/" + *stored;
        if (const std::optional<std::vector<std::string>> list = FSettings->TextList(path)) {
            std::string joined;
            for (std::size_t i = 0; i < list->size(); ++i)
                joined += (i == 0 ? "" : ", ") + (*list)[i];
            return joined;
        }
        return FSettings->Text(path);
    }

    // The value as an integer; none when it is missing or no integer.
    std::optional<int> Integer(const std::string& key, const char* name) {
        const std::optional<std::string> stored = ValueName(key, name);
        return stored ? FSettings->Integer(key + "/" + *stored) : std::nullopt;
    }

    void SetText(const std::string& key, const char* name, const std::string& text) {
        FSettings->SetText(ValuePath(key, name), text);
    }
    void SetInteger(const std::string& key, const char* name, int value) {
        FSettings->SetInteger(ValuePath(key, name), value);
    }
    void SetBytes(const std::string& key, const char* name, const std::string& bytes) {
        FSettings->SetBytes(ValuePath(key, name), bytes);
    }

    void Remove(const std::string& key) { FSettings->Remove(key); }

    // Writes what was changed; true when the settings took it.
    bool Sync() { return FSettings->Sync(); }

private:
    std::optional<std::string> Child(const std::string& parent, const std::string& name,
                                     bool create) {
        const std::string prefix = parent.empty() ? std::string() : parent + "/";
        for (const std::string& group : FSettings->ChildGroups(parent))
            if (SameLatin1Text(group, name))
                return prefix + group;
        if (create)
            return prefix + name;
        return std::nullopt;
    }

    std::optional<std::string> ValueName(const std::string& key, const char* name) {
        for (const std::string& stored : FSettings->ChildKeys(key))
            if (SameLatin1Text(stored, name))
                return stored;
        return std::nullopt;
    }

    // The path of the value under the name it already has, else as given.
    std::string ValuePath(const std::string& key, const char* name) {
        return key + "/" + ValueName(key, name).value_or(name);
    }

    std::unique_ptr<ISettingsStore> FSettings;
};

// "Last Accessed": the local date and time as a double-precision count of
// days since 30 December 1899 (the fraction is the time of day), in its
// eight little-endian bytes.
std::string LastAccessedNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const year_month_day date{year{local.tm_year + 1900},
                              month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    const auto sinceStart = (sys_days{date} - sys_days{year{1899} / December / 30}).count();
    const auto millisecond =
        duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const double msecsOfDay = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) *
                                  1000.0 + static_cast<double>(millisecond);
    const double days = static_cast<double>(sinceStart) + msecsOfDay / 86400000.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &days, sizeof bits);
    std::string bytes(8, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

// The file on the server as the console stores it: for TCP and SPX the
// connection string without the server and the one separator after it,
// for named pipes and local databases the whole connection string.
std::string StoredDatabaseFile(const std::string& server, const std::string& databaseFile,
                               TProtocol protocol) {
    switch (protocol) {
    case TCP:
    case SPX:
        // Only a server that is really in front is cut off: a connection
        // string without it stays whole rather than losing its first
        // characters.
        if (!server.empty() && databaseFile.size() > server.size() + 1 &&
            SameText(databaseFile.substr(0, server.size()), server))
            return databaseFile.substr(server.size() + 1);
        return databaseFile;
    case NamedPipe:
    case Local:
        return databaseFile;
    }
    return std::string();
}

}  // namespace

void TProjectRegistry::ReadAtStart() {
    InitRegistry();
    ReadRegistry(FRegistryWarning);
}

void TProjectRegistry::InitRegistry() {
    // Settings hold no empty keys: the console's keys come into being with
    // their first value, and a missing key reads as one without entries.
}

void TProjectRegistry::ReadRegistry(std::string& warning) {
    TConsoleTree tree;
    const std::optional<std::string> servers = tree.Key({}, false);
    if (!servers)
        return;
    FServerList.Clear();
    for (const std::string& key : tree.SubKeys(*servers))
        FServerList.Add(key);

    int index = 0;
    while (index < FServerList.Count()) {
        const std::string serverKey = FServerList[index];
        const std::optional<std::string> server = tree.Key({serverKey}, false);
        const std::optional<int> stored =
            server ? tree.Integer(*server, "Protocol") : std::nullopt;
        if (!stored) {
            // A server without a protocol cannot be reached; it is left out
            // and the servers after it are read.
            if (server) {
                if (!warning.empty())
                    warning += '\n';
                warning += Format("Registered server \"%s\" has no protocol description, please "
                                  "do not use it, ask your system administrator!",
                                  serverKey);
            }
            FServerList.Delete(index);
            continue;
        }
        const std::string serverName = tree.Text(*server, "ServerName");
        FServerList.ServerNames.Add(serverName);
        FServerList.UserNames.Add(tree.Text(*server, "UserName"));
        FServerList.Protocols.Add(IntToStr(*stored));
        const TProtocol protocol = ProtocolFromRegistry(*stored);
        if (const std::optional<std::string> databases = tree.Key({serverName, DatabasesKey}, false)) {
            for (const std::string& alias : tree.SubKeys(*databases)) {
                const std::string database = TConsoleTree::SubKey(*databases, alias);
                FDataBaseList.Add(serverName, alias, tree.Text(database, "DatabaseFiles"),
                                  tree.Text(database, "Username"), tree.Text(database, "Role"),
                                  protocol);
            }
        }
        ++index;
    }
    UserInteraction().ProcessMessages();
}

void TProjectRegistry::UpDateDataBaseList() {
    FServerList.Clear();
    FDataBaseList.Clear();
    std::string dropped;
    ReadRegistry(dropped);
}

bool TProjectRegistry::RegisterServer(const std::string& serverName, const std::string& serverKey,
                                 const std::string& userName, const std::string& description,
                                 TProtocol protocol) {
    std::string storedName = serverName;
    std::string key = serverKey;
    if (protocol == Local) {
        if (storedName.empty())
            storedName = LocalServer;
        if (key.empty())
            key = LocalServer;
        DoOnStatusInformation(flInfo, Format("[Info] '%s' registered...", serverName));
    }
    TConsoleTree tree;
    const std::optional<std::string> server = tree.Key({key}, true);
    if (!server) {
        DoOnStatusInformation(flError, Format("[Error] '%s' is no valid server key!", key));
        return false;
    }
    tree.SetText(*server, "ServerName", storedName);
    tree.SetInteger(*server, "Protocol", RegistryProtocol(protocol));
    tree.SetText(*server, "Username", userName.empty() ? std::string("SYSDBA") : userName);
    tree.SetText(*server, "Description", description.empty() ? std::string("keine") : description);
    tree.SetBytes(*server, "Last Accessed", LastAccessedNow());
    return tree.Sync();
}

bool TProjectRegistry::IsServerRegistered(const std::string& serverKey) {
    return TConsoleTree().Key({serverKey}, false).has_value();
}

bool TProjectRegistry::RegisterDatabase(const std::string& server, const std::string& alias,
                                   const std::string& userName, const std::string& role,
                                   const std::string& databaseFile, TProtocol protocol) {
    const std::string stored = StoredDatabaseFile(server, databaseFile, protocol);
    if (!IsRegistryKeyName(server) || !IsRegistryKeyName(alias)) {
        DoOnStatusInformation(flError, Format("[Error] Server '%s' or Alias '%s' is no valid "
                                              "registry key!",
                                              server, alias));
        return false;
    }
    TConsoleTree tree;
    if (tree.Key({server, DatabasesKey, alias}, false)) {
        DoOnStatusInformation(flError, "[Error] Registry Entry always exists!");
        return false;
    }
    std::string registeredAlias;
    if (IsDBRegistered(server, stored, registeredAlias)) {
        DoOnStatusInformation(
            flError, Format("[Error] Database Alias (%s) or Database File (%s) always exists!",
                            alias, databaseFile));
        return false;
    }
    const std::optional<std::string> database = tree.Key({server, DatabasesKey, alias}, true);
    tree.SetText(*database, "DatabaseFiles", stored);
    tree.SetText(*database, "Username", userName);
    tree.SetText(*database, "Role", role);
    tree.SetInteger(*database, "CaseSensitiveRole", 0);
    return tree.Sync();
}

bool TProjectRegistry::IsDBRegistered(const std::string& server, const std::string& databaseFile,
                                 std::string& alias) {
    TConsoleTree tree;
    const std::optional<std::string> databases = tree.Key({server, DatabasesKey}, false);
    if (!databases)
        return false;
    for (const std::string& key : tree.SubKeys(*databases)) {
        if (tree.Text(TConsoleTree::SubKey(*databases, key), "DatabaseFiles") != databaseFile)
            continue;
        alias = key;
        const std::string question =
            Format("This database is already registered with the following alias: %s.", alias) +
            "\nAre you sure you want to register this database again?"
            "\n\"NO\" will unregister the database.";
        return MessageDlg(question, mtConfirmation, mbYesNo()) != mrYes;
    }
    return false;
}

bool TProjectRegistry::UnRegisterDataBase(const std::string& server, const std::string& alias,
                                     const std::string& databaseFile, TProtocol protocol) {
    const std::string stored = StoredDatabaseFile(server, databaseFile, protocol);
    TConsoleTree tree;
    const std::optional<std::string> database = tree.Key({server, DatabasesKey, alias}, false);
    if (!database) {
        DoOnStatusInformation(flError, "[Error] Registry Entry does not exists!");
        return false;
    }
    std::string registeredAlias;
    if (!IsDBRegistered(server, stored, registeredAlias)) {
        DoOnStatusInformation(flError, "[Error] Database Alias or Database not exists!");
        return false;
    }
    tree.Remove(*database);
    return tree.Sync() && !tree.Key({server, DatabasesKey, alias}, false);
}

bool TProjectRegistry::RemoveRegistration(const std::string& server, const std::string& alias,
                                     const std::string& databaseFile, TProtocol protocol) {
    TConsoleTree tree;
    const std::optional<std::string> database = tree.Key({server, DatabasesKey, alias}, false);
    if (!database)
        return false;
    tree.Remove(*database);
    return tree.Sync();
}

bool TProjectRegistry::DBAliasExists(const std::string& server, const std::string& alias) {
    return TConsoleTree().Key({server, DatabasesKey, alias}, false).has_value();
}

int TProjectRegistry::AliasExists(const std::string& alias) const {
    for (int i = 0; i < FDataBaseList.Count(); ++i)
        if (FDataBaseList.GetItem(i)->Alias == alias)
            return i;
    return -1;
}

void TProjectRegistry::WriteLastUserToRegistry(const std::string& server,
                                               const std::string& alias,
                                               const std::string& userName) {
    if (server.empty() || userName.empty() || alias.empty())
        return;
    TConsoleTree tree;
    const std::optional<std::string> serverKey = tree.Key({server}, true);
    const std::optional<std::string> database = tree.Key({server, DatabasesKey, alias}, true);
    if (!serverKey || !database)
        return;  // names that cannot be keys were never registered
    tree.SetText(*serverKey, "Username", userName);
    tree.SetBytes(*serverKey, "Last Accessed", LastAccessedNow());
    tree.SetText(*database, "Username", userName);
    tree.Sync();
}

}  // namespace zelk
