#pragma once
// The registrations of database servers and project databases, as the
// database console keeps them below its key
//   Software\Borland\InterBase\IBConsole\Servers
// one key per server with its databases below it. These are the lists the
// project database component reads them into.

#include "shared/string_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// Network protocol of a project database.
enum TProtocol : std::uint8_t { TCP, SPX, NamedPipe, Local };

inline constexpr std::array<const char*, Local + 1> strProtocol = {"TCP", "SPX", "NamedPipe",
                                                                  "Local"};

// The console stores the protocol in its own numbering: 0 TCP, 1 named pipe,
// 2 SPX, 3 local. Any other stored number reads as Local.
int RegistryProtocol(TProtocol protocol);
TProtocol ProtocolFromRegistry(int stored);

// The server keys, with the "ServerName", "UserName" and "Protocol" values of
// each server in three lists beside it (Protocols in the console's
// numbering, as decimal text).
class TServerList : public TStringList {
public:
    // Clears the keys and the three lists beside them.
    void Clear();

    TStringList ServerNames;
    TStringList UserNames;
    TStringList Protocols;
};

// One registered project database.
class TIBListedDataBases {
public:
    TIBListedDataBases(std::string server, std::string alias, std::string databaseFile,
                       std::string userName, std::string role, TProtocol protocol);

    void SetProtocol(TProtocol value) { Protocol = value; }

    std::string Alias;         // the database's key
    std::string Server;        // the "ServerName" of its server
    std::string UserName;
    std::string Role;
    std::string DatabaseFile;  // the file on the server, without the server
    TProtocol Protocol;
};

// The registered project databases, in reading order.
class TIBListedDataBaseList {
public:
    void Add(const std::string& server, const std::string& alias,
             const std::string& databaseFile, const std::string& userName,
             const std::string& role, TProtocol protocol);
    // Removes the first item with exactly this alias; nothing when none.
    void Delete(const std::string& alias);
    // nullptr for an index outside the list.
    TIBListedDataBases* GetItem(int index) const;
    // Replaces the item at the index (an index outside the list is ignored).
    void PutItem(int index, std::unique_ptr<TIBListedDataBases> item);
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TIBListedDataBases>> FItems;
};

// True when the text can name one key of the tree: not empty.
bool IsRegistryKeyName(const std::string& name);

// A name as the key below its parent is stored: "%", "/" and "\" as "%25",
// "%2F" and "%5C", so that a server named "host/port" (a server on a port of
// its own) is one key and no name reaches another key's place. Unescaped
// gives the name back; other "%" texts stay as they are.
std::string EscapedKeyName(const std::string& name);
std::string UnescapedKeyName(const std::string& key);

}  // namespace zelk
