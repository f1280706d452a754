#pragma once
// Attachment to the service manager of a Firebird server or of the embedded
// engine (no server name): back-up and restore of a database file.

#include "projectdb/fb_connection.h"

#include <memory>
#include <string>
#include <vector>

namespace Firebird {
class IService;
}

namespace zelk {

class TFbService {
public:
    explicit TFbService(TFbConnectParams params = {});
    ~TFbService();
    TFbService(const TFbService&) = delete;
    TFbService& operator=(const TFbService&) = delete;

    // Attaches to the service manager of the server, of the embedded engine
    // when the server name is empty.
    void Attach(const std::string& serverName = {});
    void Detach();
    bool Attached() const { return FService != nullptr; }

    // Backs the database up into the file and gives the service's report
    // lines once it has finished.
    std::vector<std::string> Backup(const std::string& databaseFile,
                                    const std::string& backupFile);
    // Restores the back-up into a new database file (replacing an existing
    // one only when asked to) and gives the report lines.
    std::vector<std::string> Restore(const std::string& backupFile,
                                     const std::string& databaseFile, int pageSize = 4096,
                                     bool replace = false);

private:
    std::vector<std::string> ReadReport();

    TFbConnectParams FParams;
    struct TServiceRelease {
        void operator()(Firebird::IService* service) const noexcept;
    };
    std::unique_ptr<Firebird::IService, TServiceRelease> FService;
};

}  // namespace zelk
