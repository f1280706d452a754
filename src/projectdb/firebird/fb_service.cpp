/*
 * Drives Firebird's service manager for backups, restores, the user list and server facts. Attach
 * opens the handle; StartAction sends a request block, and the output is then fetched through
 * Query, whose raw buffer TSpbReader takes apart. Texts such as user names cross in UTF-8 and come
 * back as ISO-8859-1. With an empty server name the engine works inside this process, so
 * StartAction notes the threads that appeared and WaitForServiceThreads waits for them to go, once
 * the output has been read to its end or the service is detached. StartAction and Query throw when
 * nothing is attached.
 */
#include "projectdb/firebird/fb_service.h"

#include "projectdb/firebird/fb_status.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace zelk {

using namespace Firebird;
using namespace zelk::fbdetail;

namespace {

// The service manager speaks UTF-8 (the attachment says so); our texts are
// ISO-8859-1 bytes. File names are the file system's bytes and go as they
// are, as an attachment hands them over: a system that names its files in
// UTF-8 reads them alike, so the service reaches the file an attachment
// opens.
std::string ToUtf8(const std::string& latin1) {
    // Each byte is its own code point and gives one or two bytes: 0xE9 becomes 0xC3 (0xC0 | 3) and
    // 0xA9 (0x80 | 0x29).
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// A character beyond ISO-8859-1, or bytes that are no UTF-8, become "?".
std::string FromUtf8(const std::string& utf8) {
    // The lead byte gives the length and the top bits, and each continuation byte adds six more:
    // 0xC3 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9. The euro sign's three bytes give 0x20AC,
    // beyond 0xFF, and so a single "?".
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        std::uint32_t code = byte;
        if (byte >= 0xC0 && byte < 0xE0) {
            length = 2;
            code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte < 0xF0) {
            length = 3;
            code = byte & 0x0F;
        } else if (byte >= 0xF0 && byte < 0xF8) {
            length = 4;
            code = byte & 0x07;
        } else if (byte >= 0x80) {
            code = '?';  // a lone continuation byte
        }
        // A sequence cut off by the end of the text is invalid, and the loop below then reads
        // nothing past it.
        bool valid = i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        latin1 += valid && code <= 0xFF ? static_cast<char>(code) : '?';
        // After a bad sequence only its first byte is skipped, so a good character right behind it
        // is still read.
        i += valid ? length : 1;
    }
    return latin1;
}

// Reads an answer of the service manager: tags, numbers of four bytes and
// texts of a two-byte length, all little-endian. The answer comes from the
// server: whatever would read past its end is refused.
class TSpbReader {
public:
    TSpbReader(const unsigned char* data, std::size_t size) : FData(data), FSize(size) {}

    bool AtEnd() const { return FPos >= FSize; }
    unsigned char Tag() {
        Need(1);
        return FData[FPos++];
    }
    std::int32_t Int() {
        Need(4);
        // Built unsigned from the highest byte down, so no shift touches a sign bit: the bytes 10
        // 27 00 00 (hex) give 0x2710, which is 10000.
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | FData[FPos + i];
        FPos += 4;
        return static_cast<std::int32_t>(value);
    }
    std::string Text() {
        Need(2);
        // The length does not count its own two bytes: 05 01 (hex) is 0x105, so 261 bytes must
        // follow.
        const std::size_t length = FData[FPos] | (FData[FPos + 1] << 8);
        FPos += 2;
        Need(length);
        std::string text(reinterpret_cast<const char*>(FData + FPos), length);
        FPos += length;
        return text;
    }
    // A text of the server's: in ISO-8859-1.
    std::string Latin1Text() { return FromUtf8(Text()); }

private:
    // Runs before each read, so FPos cannot pass FSize. Comparing with the bytes left, instead of
    // adding to FPos, keeps a huge length from wrapping around.
    void Need(std::size_t bytes) const {
        if (FPos > FSize || FSize - FPos < bytes)
            throw EDatabaseError("The service manager gave a malformed answer");
    }

    // Borrowed, not copied: the buffer must outlive the reader.
    const unsigned char* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

using TThreadName = std::pair<long, unsigned long long>;

// The threads of this process, sorted, each named by its id and its start
// time (clock ticks since boot), which together name it even when the
// system gives the id anew.
std::vector<TThreadName> ProcessThreads() {
    std::vector<TThreadName> threads;
    // With the error code, a system that lacks this directory gives an empty range instead of an
    // exception: no threads are noted and none are waited for.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream statFile(task.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        // After the command name in parentheses: the state (field 3) up to
        // the start time (field 22).
        const std::size_t nameEnd = stat.rfind(')');
        // The last parenthesis counts, as the command name may hold some itself. A thread that
        // ended since it was listed leaves the text empty and is passed over.
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(nameEnd + 1));
        std::string field;
        // Skips the 19 fields from 3 to 21, so that the next read meets field 22.
        for (int i = 3; i < 22 && fields >> field; ++i) {
        }
        unsigned long long startTime = 0;
        if (fields >> startTime)
            threads.emplace_back(std::strtol(task.path().filename().c_str(), nullptr, 10),
                                 startTime);
    }
    // The binary search in ForgetEnded and the set difference in StartAction both need this order.
    std::sort(threads.begin(), threads.end());
    return threads;
}

// Forgets the threads that are no longer among the running ones.
void ForgetEnded(std::vector<TThreadName>& threads, const std::vector<TThreadName>& running) {
    std::erase_if(threads, [&](const TThreadName& thread) {
        return !std::binary_search(running.begin(), running.end(), thread);
    });
}

}  // namespace

// Starts an action: the block opens with the action's tag, and addItems appends the arguments
// behind it. It does not read the output, which is left to the caller.
template <class F>
void TFbService::StartAction(unsigned char action, F&& addItems) {
    if (!FService)
        throw EDatabaseError("The service manager is not attached");
    // A server's service runs in the server; the embedded engine's in a
    // thread of this process.
    const bool inProcess = FServerName.empty();
    // Taken before the start, or the action's own thread would count as an old one.
    const std::vector<TThreadName> before = inProcess ? ProcessThreads() : std::vector<TThreadName>();
    Guarded([&] {
        TStatus status;
        TXpbPtr spb(Master()->getUtilInterface()->getXpbBuilder(status.get(),
                                                                IXpbBuilder::SPB_START,
                                                                nullptr, 0));
        spb->insertTag(status.get(), action);
        addItems(status.get(), spb.get());
        FService->start(status.get(), spb->getBufferLength(status.get()),
                        spb->getBuffer(status.get()));
    });
    if (!inProcess)
        return;
    // The threads gained meanwhile are the action's.
    const std::vector<TThreadName> after = ProcessThreads();
    // Drops the ended threads of earlier actions. Those still running are in the earlier list too,
    // so the difference does not add them twice: with A and B before and A, B and C after, only C
    // is added.
    ForgetEnded(FServiceThreads, after);
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(FServiceThreads));
}

// Polls until the noted threads are gone, for about five seconds at most, and gives no sign of
// which of the two ended the wait. With nothing noted it returns on the first pass.
void TFbService::WaitForServiceThreads() {
    // A finished action's thread ends at once; the bound keeps a thread that
    // is no service's (started by another part of the process meanwhile)
    // from holding the caller up for long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // Id and start time must both match, so a new thread that was given an old id does not
        // prolong the wait.
        ForgetEnded(FServiceThreads, ProcessThreads());
        if (FServiceThreads.empty() || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs when FService is reset or destroyed while it holds a handle. Detach calls the engine itself
// and takes the handle out before this can run.
void TFbService::TServiceRelease::operator()(IService* service) const noexcept {
    CloseOrRelease(service, [](IService* s, CheckStatusWrapper* st) { s->detach(st); });
}

// Only keeps the parameters; no service is reached before Attach.
TFbService::TFbService(TFbConnectParams params) : FParams(std::move(params)) {}

TFbService::~TFbService() {
    // Detaches; a failed detach releases the handle alone.
    FService.reset();
    // Must follow the reset: an action still running would otherwise keep its thread alive and use
    // up the time limit.
    WaitForServiceThreads();
}

void TFbService::Attach(const std::string& serverName) {
    // Ends an earlier attachment first, while FServerName still belongs to it.
    Detach();
    FServerName = serverName;
    // The server "alpha" gives "alpha:service_mgr"; an empty name gives plain "service_mgr", and
    // StartAction takes the same empty name as the sign of a service in this process.
    const std::string name = serverName.empty() ? "service_mgr" : serverName + ":service_mgr";
    Guarded([&] {
        TStatus status;
        TXpbPtr spb(Master()->getUtilInterface()->getXpbBuilder(status.get(),
                                                                IXpbBuilder::SPB_ATTACH,
                                                                nullptr, 0));
        spb->insertString(status.get(), isc_spb_user_name, ToUtf8(FParams.UserName).c_str());
        // An empty password is left out of the block instead of being sent as an empty text.
        if (!FParams.Password.empty())
            spb->insertString(status.get(), isc_spb_password, ToUtf8(FParams.Password).c_str());
        spb->insertTag(status.get(), isc_spb_utf8_filename);
        if (!FParams.Providers.empty())
            spb->insertString(status.get(), isc_spb_config,
                              ("Providers=" + FParams.Providers).c_str());
        TRef<IProvider> provider(Master()->getDispatcher());
        // If the attach throws, FService stays empty after the Detach above, so later requests are
        // refused.
        FService.reset(provider->attachServiceManager(status.get(), name.c_str(),
                                                      spb->getBufferLength(status.get()),
                                                      spb->getBuffer(status.get())));
    });
}

void TFbService::Detach() {
    if (!FService)
        return;
    Guarded([&] {
        TStatus status;
        FService->detach(status.get());
        // A successful detach uses up the handle, so it is let go without its deleter, which would
        // detach it a second time. If the detach throws, this line is skipped and FService keeps
        // the handle.
        [[maybe_unused]] IService* released = FService.release();
    });
    // A running action stops with the attachment: its thread ends soon.
    WaitForServiceThreads();
}

// Only starts the backup. The verbose tag makes the service report its progress as lines, to be
// fetched with ReadLine or ReadReport until they end.
void TFbService::StartBackup(const std::string& databaseFile, const std::string& backupFile) {
    StartAction(isc_action_svc_backup,
                [&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
                    spb->insertString(status, isc_spb_dbname, databaseFile.c_str());
                    spb->insertString(status, isc_spb_bkp_file, backupFile.c_str());
                    spb->insertTag(status, isc_spb_verbose);
                });
}

// Only starts the restore; its progress lines are read as for a backup.
void TFbService::StartRestore(const std::string& backupFile, const std::string& databaseFile,
                              int pageSize, bool replace) {
    StartAction(isc_action_svc_restore,
                [&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
                    spb->insertString(status, isc_spb_bkp_file, backupFile.c_str());
                    spb->insertString(status, isc_spb_dbname, databaseFile.c_str());
                    // Zero or less sends no page size and leaves the choice to the engine.
                    if (pageSize > 0)
                        spb->insertInt(status, isc_spb_res_page_size, pageSize);
                    // With the create option the engine refuses a database file that already
                    // exists; with replace it overwrites it.
                    spb->insertInt(status, isc_spb_options,
                                   replace ? isc_spb_res_replace : isc_spb_res_create);
                    spb->insertTag(status, isc_spb_verbose);
                });
}

// Sends the wanted items and returns the whole buffer, not just the part that was filled. Callers
// must therefore find the end of the answer by its tags, not by its size.
std::vector<unsigned char> TFbService::Query(const std::vector<unsigned char>& items) {
    if (!FService)
        throw EDatabaseError("The service manager is not attached");
    // At least 16 bytes, however small FBufferSize is: a setting of 4 gives 16, one of 1024 stays
    // 1024.
    std::vector<unsigned char> buffer(FBufferSize > 16 ? FBufferSize : 16);
    Guarded([&] {
        TStatus status;
        FService->query(status.get(), 0, nullptr, static_cast<unsigned>(items.size()),
                        items.data(), static_cast<unsigned>(buffer.size()), buffer.data());
    });
    return buffer;
}

// Fetches one line of the running action's output with a query of its own. False means that no
// further line came; a different tag leaves the caller's text untouched, while the finishing empty
// line clears it.
bool TFbService::ReadLine(std::string& line) {
    const std::vector<unsigned char> answer = Query({isc_info_svc_line});
    TSpbReader reader(answer.data(), answer.size());
    if (reader.Tag() != isc_info_svc_line)
        return false;
    line = reader.Latin1Text();
    // An empty line: the service has finished.
    if (!line.empty())
        return true;
    // Before the end is reported, the action's thread gets time to go, so that a caller who then
    // moves on does not meet it still running.
    WaitForServiceThreads();
    return false;
}

// Blocks until the action's output has ended. A failure thrown by a query passes through, and the
// lines gathered so far are lost.
std::vector<std::string> TFbService::ReadReport() {
    std::vector<std::string> lines;
    std::string line;
    while (ReadLine(line))
        lines.push_back(line);
    return lines;
}

// Starts the backup and stays until its report is complete; use StartBackup and ReadLine to follow
// the progress line by line.
std::vector<std::string> TFbService::Backup(const std::string& databaseFile,
                                            const std::string& backupFile) {
    StartBackup(databaseFile, backupFile);
    return ReadReport();
}

// The blocking form of StartRestore, which likewise returns the full report.
std::vector<std::string> TFbService::Restore(const std::string& backupFile,
                                             const std::string& databaseFile, int pageSize,
                                             bool replace) {
    StartRestore(backupFile, databaseFile, pageSize, replace);
    return ReadReport();
}

// Asks for four items in one query and takes them in whatever order the answer has them. An item
// that does not come leaves its field as the default.
TFbServerInfo TFbService::ServerInfo() {
    const std::vector<unsigned char> answer =
        Query({isc_info_svc_server_version, isc_info_svc_implementation, isc_info_svc_version,
               isc_info_svc_svr_db_info});
    TFbServerInfo info;
    TSpbReader reader(answer.data(), answer.size());
    for (;;) {
        switch (reader.Tag()) {
        case isc_info_svc_server_version: info.ServerVersion = reader.Latin1Text(); break;
        case isc_info_svc_implementation: info.Implementation = reader.Latin1Text(); break;
        case isc_info_svc_version: info.ServiceVersion = reader.Int(); break;
        case isc_info_svc_svr_db_info:
            // A nested list with an end tag of its own: two counts and one entry for each database
            // name, so names add up while counts are overwritten.
            for (unsigned char item = reader.Tag(); item != isc_info_flag_end;
                 item = reader.Tag()) {
                if (item == isc_spb_num_att)
                    info.Attachments = reader.Int();
                else if (item == isc_spb_num_db)
                    info.Databases = reader.Int();
                else if (item == isc_spb_dbname)
                    info.DatabaseNames.push_back(reader.Latin1Text());
                else
                    throw EDatabaseError("The service manager gave a malformed answer");
            }
            // Leaves only the switch; the loop goes on with the next item.
            break;
        // The only regular way out. An answer without this end tag ends in an exception, through
        // the default case or the reader's bounds check.
        case isc_info_end: return info;
        default: throw EDatabaseError("The service manager gave a malformed answer");
        }
    }
}

// Works in two passes: first the pieces are gathered until an empty one or another tag comes, then
// the joined bytes are parsed as items.
std::vector<TFbUser> TFbService::Users() {
    StartAction(isc_action_svc_display_user, [](auto*, auto*) {});
    // The list comes in pieces, each as long as the buffer allows: together
    // they are one run of items.
    std::vector<unsigned char> items;
    for (;;) {
        const std::vector<unsigned char> answer = Query({isc_info_svc_get_users});
        TSpbReader reader(answer.data(), answer.size());
        if (reader.Tag() != isc_info_svc_get_users)
            break;
        // Kept as raw bytes, since a piece may end in the middle of an item or of a UTF-8
        // character; texts are converted only after joining.
        const std::string piece = reader.Text();
        if (piece.empty())
            break;
        items.insert(items.end(), piece.begin(), piece.end());
    }
    WaitForServiceThreads();
    std::vector<TFbUser> users;
    // Here the size is exact, as the joined bytes carry no padding, so AtEnd can end the loop.
    TSpbReader reader(items.data(), items.size());
    while (!reader.AtEnd()) {
        const unsigned char tag = reader.Tag();
        if (tag == isc_spb_sec_username) {
            // A user name opens a new entry, and the name fields that follow go to the last one.
            // The items username ANNA, firstname Anna, username BOB give two users, the second
            // with empty name fields.
            users.push_back({reader.Latin1Text(), {}, {}, {}});
            continue;
        }
        std::string* field = nullptr;
        // The check for an empty list keeps back() valid: a name field before the first user name
        // finds no target and is refused below as malformed.
        if (!users.empty() && tag == isc_spb_sec_firstname)
            field = &users.back().FirstName;
        else if (!users.empty() && tag == isc_spb_sec_middlename)
            field = &users.back().MiddleName;
        else if (!users.empty() && tag == isc_spb_sec_lastname)
            field = &users.back().LastName;
        // Ids and the admin flag are read and dropped, because the position must move past their
        // four bytes to reach the next tag.
        if (field != nullptr)
            *field = reader.Latin1Text();
        else if (tag == isc_spb_sec_userid || tag == isc_spb_sec_groupid ||
                 tag == isc_spb_sec_admin)
            reader.Int();
        else
            throw EDatabaseError("The service manager gave a malformed answer");
    }
    return users;
}

// Sends the names even when they are empty. The report is read only to wait for the end and to let
// a failure surface; its lines are dropped.
void TFbService::AddUser(const TFbUser& user, const std::string& password) {
    StartAction(isc_action_svc_add_user,
                [&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
                    spb->insertString(status, isc_spb_sec_username, ToUtf8(user.UserName).c_str());
                    spb->insertString(status, isc_spb_sec_password, ToUtf8(password).c_str());
                    spb->insertString(status, isc_spb_sec_firstname, ToUtf8(user.FirstName).c_str());
                    spb->insertString(status, isc_spb_sec_middlename, ToUtf8(user.MiddleName).c_str());
                    spb->insertString(status, isc_spb_sec_lastname, ToUtf8(user.LastName).c_str());
                });
    // The refusal comes with the answer.
    ReadReport();
}

}  // namespace zelk
