#pragma once
// Database events (POST_EVENT) of one attachment, delivered to the thread
// that owns the listener.
//
// Firebird reports event counts on a thread of its own. That thread only
// stores them and calls OnPending, whose one job is to wake the owning thread
// (for a window program: post a queued call to the main thread). The owning
// thread then calls DeliverPending, which calls OnEvent for each event that
// was posted and listens again. So OnEvent always runs on the owning thread.

#include "projectdb/firebird/fb_connection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Firebird {
class IEvents;
}

namespace zelk {

class TFbEvents {
public:
    // name, number of posts since the last delivery
    using TEventHandler = std::function<void(const std::string& name, std::uint32_t count)>;

    // Listens for the named events (at most 15, each 1..255 bytes) on the
    // database's attachment once registered. The database must outlive it.
    TFbEvents(TFbDatabase& database, std::vector<std::string> names);
    ~TFbEvents();
    TFbEvents(const TFbEvents&) = delete;
    TFbEvents& operator=(const TFbEvents&) = delete;

    // Starts listening; posts from now on are reported.
    void RegisterEvents();
    void UnRegisterEvents();
    bool Registered() const { return FEvents != nullptr; }

    // Blocks the owning thread until counts are pending or the time is over;
    // true when counts are pending. For owners without an event loop.
    bool WaitForPending(std::chrono::milliseconds timeout);
    // Reports the pending counts through OnEvent and listens again; gives the
    // number of events reported.
    int DeliverPending();

    // Called on Firebird's thread when counts arrive: wake the owning thread,
    // nothing more. Taken when the events are registered.
    std::function<void()> OnPending;
    // Called by DeliverPending on the owning thread.
    TEventHandler OnEvent;

private:
    class TCallback;

    void Queue();

    TFbDatabase& FDatabase;
    std::vector<std::string> FNames;
    // Event parameter block: the counts last seen.
    std::vector<unsigned char> FBlock;
    // Shared with Firebird's thread; lives until both let go of it.
    TCallback* FCallback = nullptr;
    struct TEventsRelease {
        void operator()(Firebird::IEvents* events) const noexcept;
    };
    std::unique_ptr<Firebird::IEvents, TEventsRelease> FEvents;
};

}  // namespace zelk
