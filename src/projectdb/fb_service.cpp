/*
 * Runs back-ups and restores as actions of Firebird's service manager. Attach must come first;
 * Backup and Restore then hand their items to StartAction, which raises when no service is
 * attached, and collect the output with ReadReport. The action runs in the service, and reading
 * its report to the end is what makes both calls wait for it. The files are named to the service,
 * so their paths are those the service sees.
 */
#include "projectdb/fb_service.h"

#include "projectdb/fb_status.h"

namespace zelk {

using namespace Firebird;
using namespace zelk::fbdetail;

void TFbService::TServiceRelease::operator()(IService* service) const noexcept {
    CloseOrRelease(service, [](IService* s, CheckStatusWrapper* st) { s->detach(st); });
}

TFbService::TFbService(TFbConnectParams params) : FParams(std::move(params)) {}

TFbService::~TFbService() = default;

void TFbService::Attach(const std::string& serverName) {
    Detach();
    // An empty server name gives "service_mgr", while "db1" gives "db1:service_mgr".
    const std::string name = serverName.empty() ? "service_mgr" : serverName + ":service_mgr";
    Guarded([&] {
        TStatus status;
        TXpbPtr spb(Master()->getUtilInterface()->getXpbBuilder(status.get(),
                                                                IXpbBuilder::SPB_ATTACH,
                                                                nullptr, 0));
        spb->insertString(status.get(), isc_spb_user_name, FParams.UserName.c_str());
        // An empty password is left out of the block instead of being sent as an empty string.
        if (!FParams.Password.empty())
            spb->insertString(status.get(), isc_spb_password, FParams.Password.c_str());
        TRef<IProvider> provider(Master()->getDispatcher());
        FService.reset(provider->attachServiceManager(status.get(), name.c_str(),
                                                      spb->getBufferLength(status.get()),
                                                      spb->getBuffer(status.get())));
    });
}

// The pointer lets go after a successful detach, so that its deleter does not detach again;
// without an attachment nothing happens.
void TFbService::Detach() {
    if (!FService)
        return;
    Guarded([&] {
        TStatus status;
        FService->detach(status.get());
        [[maybe_unused]] IService* released = FService.release();
    });
}

namespace {

// Starts a service action: the start block holds the action, the items that
// addItems puts in, and the request for a verbose report.
template <class F>
void StartAction(IService* service, unsigned char action, F&& addItems) {
    // This check covers ReadReport as well, which uses the service without a test of its own.
    if (service == nullptr)
        throw EDatabaseError("The service manager is not attached");
    Guarded([&] {
        TStatus status;
        TXpbPtr spb(Master()->getUtilInterface()->getXpbBuilder(status.get(),
                                                                IXpbBuilder::SPB_START,
                                                                nullptr, 0));
        // The action tag must open the block, because it decides how the items after it are read.
        spb->insertTag(status.get(), action);
        addItems(status.get(), spb.get());
        // Asks the service for progress lines, which are what ReadReport collects.
        spb->insertTag(status.get(), isc_spb_verbose);
        service->start(status.get(), spb->getBufferLength(status.get()),
                       spb->getBuffer(status.get()));
    });
}

}  // namespace

std::vector<std::string> TFbService::Backup(const std::string& databaseFile,
                                            const std::string& backupFile) {
    StartAction(FService.get(), isc_action_svc_backup,
                [&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
                    spb->insertString(status, isc_spb_dbname, databaseFile.c_str());
                    spb->insertString(status, isc_spb_bkp_file, backupFile.c_str());
                });
    return ReadReport();
}

std::vector<std::string> TFbService::Restore(const std::string& backupFile,
                                             const std::string& databaseFile, int pageSize,
                                             bool replace) {
    StartAction(FService.get(), isc_action_svc_restore,
                [&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
                    spb->insertString(status, isc_spb_bkp_file, backupFile.c_str());
                    spb->insertString(status, isc_spb_dbname, databaseFile.c_str());
                    spb->insertInt(status, isc_spb_res_page_size, pageSize);
                    // Create refuses a database file that already exists; replace overwrites it.
                    spb->insertInt(status, isc_spb_options,
                                   replace ? isc_spb_res_replace : isc_spb_res_create);
                });
    return ReadReport();
}

// Reads the service's output line by line until it has finished; a failure
// of the service is raised by the query that meets it.
std::vector<std::string> TFbService::ReadReport() {
    std::vector<std::string> lines;
    Guarded([&] {
        TStatus status;
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16384);
        for (;;) {
            FService->query(status.get(), 0, nullptr, sizeof items, items,
                            static_cast<unsigned>(buffer.size()), buffer.data());
            if (buffer[0] != isc_info_svc_line)
                break;
            // The length follows the item byte with its low byte first: the bytes 44 and 1 give 44
            // + 256 = 300.
            const unsigned length = buffer[1] | (buffer[2] << 8);
            if (length == 0)
                break;  // the service has finished
            // The item byte and the two length bytes come before the text, so a line may fill at
            // most 16381 of the 16384 bytes.
            if (length + 3 > buffer.size())
                break;
            // The text has no terminating zero, so its length is passed along; it is copied before
            // the next query reuses the buffer.
            lines.emplace_back(reinterpret_cast<const char*>(buffer.data() + 3), length);
        }
    });
    return lines;
}

}  // namespace zelk
