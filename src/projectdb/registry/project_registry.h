#pragma once
// The registrations of servers and project databases that the project data
// keeps: read into a server list and a database list, written when a server
// or a database is registered, removed again when a creation fails, and the
// last user recorded when a project is left. They live in the database
// console's tree (console_registry.h); no password is ever written there.

#include "projectdb/registry/console_registry.h"
#include "shared/domain_enums.h"

#include <functional>
#include <string>
#include <utility>

namespace zelk {

// Where project databases are registered so that they can be opened again by
// their alias. The creation registers every database it creates and removes
// that registration again when the creation fails.
class IDatabaseRegistry {
public:
    virtual ~IDatabaseRegistry() = default;
    // True when it wrote the registration (false: it refused, for example
    // for an alias that exists already).
    virtual bool RegisterDatabase(const std::string& server, const std::string& alias,
                                  const std::string& userName, const std::string& role,
                                  const std::string& databaseFile, TProtocol protocol) = 0;
    // Removes the registration of the alias, without asking.
    virtual bool RemoveRegistration(const std::string& server, const std::string& alias,
                                    const std::string& databaseFile, TProtocol protocol) = 0;
};

// A status, hint, warning or error line of the registrations.
using TRegistryMessage = std::function<void(TProjectMsgFlags kind, const std::string& text)>;

class TProjectRegistry : public IDatabaseRegistry {
public:
    // Reads nothing yet (see ReadAtStart); lines go to the message line.
    explicit TProjectRegistry(TRegistryMessage message) : FMessage(std::move(message)) {}

    // InitRegistry and ReadRegistry, keeping the warning (RegistryWarning).
    void ReadAtStart();
    // Where the servers are kept.
    void InitRegistry();
    // Fills the server list and the database list from the registrations. A
    // server without a usable "Protocol" is left out and named in the
    // warning (one line each); the servers after it are read.
    void ReadRegistry(std::string& warning);
    // Clears both lists and reads them again, dropping the warning.
    void UpDateDataBaseList();
    // Registers a server (for Local an empty name or key is "Local_Server");
    // true when its key was written.
    bool RegisterServer(const std::string& serverName, const std::string& serverKey,
                        const std::string& userName, const std::string& description,
                        TProtocol protocol);
    bool IsServerRegistered(const std::string& serverKey);
    // Registers a database under the server's key; for TCP and SPX the file is
    // stored without the server in front. Refuses (reported, false) an alias
    // that exists or a file already registered when the user does not want
    // it twice.
    bool RegisterDatabase(const std::string& server, const std::string& alias,
                          const std::string& userName, const std::string& role,
                          const std::string& databaseFile, TProtocol protocol) override;
    // Looks for a registration of the same file under the server; when found,
    // gives its alias and asks whether to register it again: true with No.
    bool IsDBRegistered(const std::string& server, const std::string& databaseFile,
                        std::string& alias);
    // Removes the alias after the question of IsDBRegistered was answered
    // with No; true when it was removed.
    bool UnRegisterDataBase(const std::string& server, const std::string& alias,
                            const std::string& databaseFile, TProtocol protocol);
    bool RemoveRegistration(const std::string& server, const std::string& alias,
                            const std::string& databaseFile, TProtocol protocol) override;
    // A database key of that name (in any letter case) under the server.
    bool DBAliasExists(const std::string& server, const std::string& alias);
    // Index of the first listed database with exactly that alias, -1 when none.
    int AliasExists(const std::string& alias) const;
    // Records the user as the last user of the server and of the alias
    // below it; nothing when one of the three is empty.
    void WriteLastUserToRegistry(const std::string& server, const std::string& alias,
                                 const std::string& userName);
    TServerList& ServerList() { return FServerList; }
    TIBListedDataBaseList& DataBaseList() { return FDataBaseList; }
    // What ReadRegistry warned of when the registrations were first read.
    const std::string& RegistryWarning() const { return FRegistryWarning; }

private:
    void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) const {
        if (FMessage)
            FMessage(kind, text);
    }

    TRegistryMessage FMessage;
    TServerList FServerList;
    TIBListedDataBaseList FDataBaseList;
    std::string FRegistryWarning;
};

}  // namespace zelk
