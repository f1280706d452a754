#pragma once
// Attachment to the service manager of a Firebird server or of the embedded
// engine (no server name): back-up and restore of a database file with the
// service's report line by line, the server's properties, and the users of
// its security database.

#include "projectdb/firebird/fb_connection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Firebird {
class IService;
}

namespace zelk {

// What a server tells of itself: its version and implementation, the
// version of its service manager, and the databases it has open with the
// number of attachments to them.
struct TFbServerInfo {
    std::string ServerVersion;
    std::string Implementation;
    std::int32_t ServiceVersion = 0;
    std::int32_t Attachments = 0;
    std::int32_t Databases = 0;
    std::vector<std::string> DatabaseNames;
};

// A user of the server's security database.
struct TFbUser {
    std::string UserName;
    std::string FirstName;
    std::string MiddleName;
    std::string LastName;

    bool operator==(const TFbUser&) const = default;
};

class TFbService {
public:
    // The user, the password and the providers of the parameters log in to
    // the service manager.
    explicit TFbService(TFbConnectParams params = {});
    ~TFbService();
    TFbService(const TFbService&) = delete;
    TFbService& operator=(const TFbService&) = delete;

    // Attaches to the service manager of the server, of the embedded engine
    // when the server name is empty.
    void Attach(const std::string& serverName = {});
    // Ends the attachment; a service still running is stopped with it.
    void Detach();
    bool Attached() const { return FService != nullptr; }

    // Bytes of each answer of the service; 16384 unless set.
    void SetBufferSize(unsigned size) { FBufferSize = size; }

    // Starts a back-up of the database into the file, with a verbose
    // report read by ReadLine.
    void StartBackup(const std::string& databaseFile, const std::string& backupFile);
    // Starts a restore of the back-up into a new database file (replacing an
    // existing one only when asked to), with the page size given or, for 0,
    // the back-up's own; its verbose report is read by ReadLine.
    void StartRestore(const std::string& backupFile, const std::string& databaseFile,
                      int pageSize = 0, bool replace = false);
    // The next line the running service reports; false once it has
    // finished. A failure of the service is raised here.
    bool ReadLine(std::string& line);

    // Backs the database up into the file and gives the service's report
    // lines once it has finished.
    std::vector<std::string> Backup(const std::string& databaseFile,
                                    const std::string& backupFile);
    // Restores the back-up into a new database file (replacing an existing
    // one only when asked to) and gives the report lines.
    std::vector<std::string> Restore(const std::string& backupFile,
                                     const std::string& databaseFile, int pageSize = 4096,
                                     bool replace = false);

    // The server's properties.
    TFbServerInfo ServerInfo();
    // The users of the server's security database, as it lists them.
    std::vector<TFbUser> Users();
    // Adds the user with the password; raises the server's refusal (a user
    // of that name exists, the login may not manage users).
    void AddUser(const TFbUser& user, const std::string& password);

private:
    // Starts the service action with the items that addItems puts in.
    template <class F>
    void StartAction(unsigned char action, F&& addItems);
    // Waits until the threads of the service actions started here are gone.
    void WaitForServiceThreads();
    std::vector<std::string> ReadReport();
    // Asks the service for the items; gives its answer.
    std::vector<unsigned char> Query(const std::vector<unsigned char>& items);

    TFbConnectParams FParams;
    // The server of the attachment; empty: the embedded engine.
    std::string FServerName;
    unsigned FBufferSize = 16384;
    struct TServiceRelease {
        void operator()(Firebird::IService* service) const noexcept;
    };
    std::unique_ptr<Firebird::IService, TServiceRelease> FService;
    // The threads the engine started for this object's service actions, each
    // named by its id and its start time. The engine reports an action
    // finished and lets the thread end afterwards; a shutdown of the engine
    // in between (at process exit) unloads the code that thread still runs.
    std::vector<std::pair<long, unsigned long long>> FServiceThreads;
};

}  // namespace zelk
