// The registrations of servers and project databases in the database
// console's tree, kept with QSettings in the user's settings of organisation
// "Borland", application "InterBase" (under Windows the registry key
// HKEY_CURRENT_USER\Software\Borland\InterBase, the console's own), below
// the groups "IBConsole/Servers":
//
//   <server key>/ServerName, Protocol, Username, Description, Last Accessed
//   <server key>/Databases/<alias>/DatabaseFiles, Username, Role,
//                                  CaseSensitiveRole
//
// Key and value names are matched without regard to letter case, as the
// registry does, and a value is written under the name it already has. A
// key's name is stored escaped (EscapedKeyName): a server on a port of its
// own, "host/port", is one key. No password is ever written here.

#include "projectdb/db_zelk_data.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"
#include "shared/user_interaction.h"

#include <QByteArray>
#include <QDate>
#include <QSettings>
#include <QStringList>
#include <QTime>
#include <QtEndian>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

namespace zelk {

namespace {

constexpr char ConsoleKey[] = "IBConsole";
constexpr char ServersKey[] = "Servers";
constexpr char DatabasesKey[] = "Databases";
constexpr char LocalServer[] = "Local_Server";

// The tree as one settings object; every path is below IBConsole/Servers.
class TConsoleTree {
public:
    TConsoleTree()
        : FSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Borland"),
                    QStringLiteral("InterBase")) {}

    // The stored path of the key named by the names below Servers, each
    // escaped (EscapedKeyName) and matched in any letter case. Missing
    // names are taken as given when creating, else there is no such key. An
    // empty name names no key.
    std::optional<QString> Key(std::initializer_list<std::string> names, bool create) {
        std::optional<QString> path = Child(QString(), QLatin1String(ConsoleKey), create);
        if (path)
            path = Child(*path, QLatin1String(ServersKey), create);
        for (const std::string& name : names) {
            if (!path || !IsRegistryKeyName(name))
                return std::nullopt;
            path = Child(*path, FromLatin1(EscapedKeyName(name)), create);
        }
        return path;
    }

    // The names of the keys below the key, unescaped.
    std::vector<std::string> SubKeys(const QString& key) {
        FSettings.beginGroup(key);
        const QStringList keys = FSettings.childGroups();
        FSettings.endGroup();
        std::vector<std::string> names;
        for (const QString& stored : keys)
            names.push_back(UnescapedKeyName(ToLatin1(stored)));
        return names;
    }
    // The stored path of a key below the key, named as SubKeys gives it.
    static QString SubKey(const QString& key, const std::string& name) {
        return key + QLatin1Char('/') + FromLatin1(EscapedKeyName(name));
    }

    // The value's text; empty when it is missing.
    std::string Text(const QString& key, const char* name) {
        const QVariant value = Value(key, name);
        if (value.typeId() == QMetaType::QStringList)
            return ToLatin1(value.toStringList().join(QStringLiteral(", ")));
        return ToLatin1(value.toString());
    }

    // The value as an integer; none when it is missing or no integer.
    std::optional<int> Integer(const QString& key, const char* name) {
        const QVariant value = Value(key, name);
        if (!value.isValid() || value.typeId() == QMetaType::QByteArray ||
            value.typeId() == QMetaType::QStringList)
            return std::nullopt;
        bool ok = false;
        const int number = value.toInt(&ok);
        return ok ? std::optional<int>(number) : std::nullopt;
    }

    void SetValue(const QString& key, const char* name, const QVariant& value) {
        const std::optional<QString> stored = ValueName(key, name);
        FSettings.setValue(key + QLatin1Char('/') + stored.value_or(QLatin1String(name)), value);
    }
    void SetText(const QString& key, const char* name, const std::string& text) {
        SetValue(key, name, FromLatin1(text));
    }

    void Remove(const QString& key) { FSettings.remove(key); }

    // Writes what was changed; true when the settings took it.
    bool Sync() {
        FSettings.sync();
        return FSettings.status() == QSettings::NoError;
    }

private:
    std::optional<QString> Child(const QString& parent, const QString& name, bool create) {
        FSettings.beginGroup(parent);
        const QStringList groups = FSettings.childGroups();
        FSettings.endGroup();
        const QString prefix = parent.isEmpty() ? QString() : parent + QLatin1Char('/');
        for (const QString& group : groups)
            if (group.compare(name, Qt::CaseInsensitive) == 0)
                return prefix + group;
        if (create)
            return prefix + name;
        return std::nullopt;
    }

    std::optional<QString> ValueName(const QString& key, const char* name) {
        FSettings.beginGroup(key);
        const QStringList names = FSettings.childKeys();
        FSettings.endGroup();
        for (const QString& stored : names)
            if (stored.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return stored;
        return std::nullopt;
    }

    QVariant Value(const QString& key, const char* name) {
        const std::optional<QString> stored = ValueName(key, name);
        return stored ? FSettings.value(key + QLatin1Char('/') + *stored) : QVariant();
    }

    QSettings FSettings;
};

// "Last Accessed": the local date and time as a double-precision count of
// days since 30 December 1899 (the fraction is the time of day), in its
// eight little-endian bytes.
QByteArray LastAccessedNow() {
    const QDate today = QDate::currentDate();
    const QTime time = QTime::currentTime();
    const double days = static_cast<double>(today.toJulianDay() -
                                            QDate(1899, 12, 30).toJulianDay()) +
                        time.msecsSinceStartOfDay() / 86400000.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &days, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian<std::uint64_t>(bits, bytes.data());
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

void TDBZelkData::InitRegistry() {
    // Settings hold no empty keys: the console's keys come into being with
    // their first value, and a missing key reads as one without entries.
}

void TDBZelkData::ReadRegistry(std::string& warning) {
    TConsoleTree tree;
    const std::optional<QString> servers = tree.Key({}, false);
    if (!servers)
        return;
    FServerList.Clear();
    for (const std::string& key : tree.SubKeys(*servers))
        FServerList.Add(key);

    int index = 0;
    while (index < FServerList.Count()) {
        const std::string serverKey = FServerList[index];
        const std::optional<QString> server = tree.Key({serverKey}, false);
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
        if (const std::optional<QString> databases = tree.Key({serverName, DatabasesKey}, false)) {
            for (const std::string& alias : tree.SubKeys(*databases)) {
                const QString database = TConsoleTree::SubKey(*databases, alias);
                FDataBaseList.Add(serverName, alias, tree.Text(database, "DatabaseFiles"),
                                  tree.Text(database, "Username"), tree.Text(database, "Role"),
                                  protocol);
            }
        }
        ++index;
    }
    UserInteraction().ProcessMessages();
}

void TDBZelkData::UpDateDataBaseList() {
    FServerList.Clear();
    FDataBaseList.Clear();
    std::string dropped;
    ReadRegistry(dropped);
}

bool TDBZelkData::RegisterServer(const std::string& serverName, const std::string& serverKey,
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
    const std::optional<QString> server = tree.Key({key}, true);
    if (!server) {
        DoOnStatusInformation(flError, Format("[Error] '%s' is no valid server key!", key));
        return false;
    }
    tree.SetText(*server, "ServerName", storedName);
    tree.SetValue(*server, "Protocol", RegistryProtocol(protocol));
    tree.SetText(*server, "Username", userName.empty() ? std::string("SYSDBA") : userName);
    tree.SetText(*server, "Description", description.empty() ? std::string("keine") : description);
    tree.SetValue(*server, "Last Accessed", LastAccessedNow());
    return tree.Sync();
}

bool TDBZelkData::IsServerRegistered(const std::string& serverKey) {
    return TConsoleTree().Key({serverKey}, false).has_value();
}

bool TDBZelkData::RegisterDatabase(const std::string& server, const std::string& alias,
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
    const std::optional<QString> database = tree.Key({server, DatabasesKey, alias}, true);
    tree.SetText(*database, "DatabaseFiles", stored);
    tree.SetText(*database, "Username", userName);
    tree.SetText(*database, "Role", role);
    tree.SetValue(*database, "CaseSensitiveRole", 0);
    return tree.Sync();
}

bool TDBZelkData::IsDBRegistered(const std::string& server, const std::string& databaseFile,
                                 std::string& alias) {
    TConsoleTree tree;
    const std::optional<QString> databases = tree.Key({server, DatabasesKey}, false);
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

bool TDBZelkData::UnRegisterDataBase(const std::string& server, const std::string& alias,
                                     const std::string& databaseFile, TProtocol protocol) {
    const std::string stored = StoredDatabaseFile(server, databaseFile, protocol);
    TConsoleTree tree;
    const std::optional<QString> database = tree.Key({server, DatabasesKey, alias}, false);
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

bool TDBZelkData::RemoveRegistration(const std::string& server, const std::string& alias,
                                     const std::string& databaseFile, TProtocol protocol) {
    TConsoleTree tree;
    const std::optional<QString> database = tree.Key({server, DatabasesKey, alias}, false);
    if (!database)
        return false;
    tree.Remove(*database);
    return tree.Sync();
}

bool TDBZelkData::DBAliasExists(const std::string& alias) {
    return TConsoleTree().Key({ServerName, DatabasesKey, alias}, false).has_value();
}

int TDBZelkData::AliasExists(const std::string& alias) const {
    for (int i = 0; i < FDataBaseList.Count(); ++i)
        if (FDataBaseList.GetItem(i)->Alias == alias)
            return i;
    return -1;
}

void TDBZelkData::WriteLastUserToRegistry() {
    if (ServerName.empty() || UserName.empty() || AliasName.empty())
        return;
    TConsoleTree tree;
    const std::optional<QString> server = tree.Key({ServerName}, true);
    const std::optional<QString> database = tree.Key({ServerName, DatabasesKey, AliasName}, true);
    if (!server || !database)
        return;  // names that cannot be keys were never registered
    tree.SetText(*server, "Username", UserName);
    tree.SetValue(*server, "Last Accessed", LastAccessedNow());
    tree.SetText(*database, "Username", UserName);
    tree.Sync();
}

}  // namespace zelk
