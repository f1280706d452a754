#include "projectdb/firebird/fb_events.h"

#include "projectdb/firebird/fb_status.h"
#include "shared/format.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zelk {

using namespace Firebird;
using namespace zelk::fbdetail;

// Receives the counts on Firebird's thread. Reference counted: Firebird holds
// it while events are queued, the listener until it is destroyed.
class TFbEvents::TCallback final : public IEventCallbackImpl<TFbEvents::TCallback, CheckStatusWrapper> {
public:
    explicit TCallback(std::function<void()> wake) : FWake(std::move(wake)) {}

    void addRef() override { ++FReferences; }
    // Not inlined: GCC 12 misreads the atomic count of an object that frees
    // itself (a false -Wstringop-overflow).
    [[gnu::noinline]] int release() override {
        const int left = --FReferences;
        if (left == 0)
            std::unique_ptr<TCallback> last(this);
        return left;
    }

    // The engine holds no reference while it delivers: the call holds one,
    // so that an owner letting go meanwhile frees the object only when the
    // call has ended. After Cancel nothing reaches the owner any more.
    void eventCallbackFunction(unsigned length, const unsigned char* events) override {
        addRef();
        std::function<void()> wake;
        bool passed = false;
        {
            std::lock_guard lock(FMutex);
            if (!FCancelled) {
                if (events != nullptr)
                    FResult.assign(events, events + length);
                FPending = true;
                wake = FWake;
                ++FCalling;
                passed = true;
            }
        }
        if (passed) {
            FArrived.notify_all();
            if (wake)
                wake();
            {
                std::lock_guard lock(FMutex);
                --FCalling;
            }
            FIdle.notify_all();
        }
        release();
    }

    // Stops passing deliveries on and waits until one being passed on has
    // reached its owner.
    void Cancel() {
        std::unique_lock lock(FMutex);
        FCancelled = true;
        FIdle.wait(lock, [this] { return FCalling == 0; });
    }

    bool Wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(FMutex);
        return FArrived.wait_for(lock, timeout, [this] { return FPending; });
    }

    // The counts that arrived, empty when none are pending.
    std::vector<unsigned char> Take() {
        std::lock_guard lock(FMutex);
        if (!FPending)
            return {};
        FPending = false;
        return std::move(FResult);
    }

private:
    std::atomic<int> FReferences{1};
    std::function<void()> FWake;
    std::mutex FMutex;
    std::condition_variable FArrived;
    std::condition_variable FIdle;
    std::vector<unsigned char> FResult;
    bool FPending = false;
    bool FCancelled = false;
    int FCalling = 0;
};

namespace {

// Version byte of an event parameter block.
constexpr unsigned char EventBlockVersion = 1;

// Count of the event at the given index of an event parameter block.
std::uint32_t CountAt(const std::vector<unsigned char>& block, std::size_t index) {
    std::size_t at = 1;  // version byte
    for (std::size_t i = 0;; ++i) {
        if (at >= block.size())
            return 0;
        const std::size_t nameLength = block[at];
        at += 1 + nameLength;
        if (at + 4 > block.size())
            return 0;
        if (i == index)
            return static_cast<std::uint32_t>(block[at]) | (block[at + 1] << 8) |
                   (block[at + 2] << 16) | (static_cast<std::uint32_t>(block[at + 3]) << 24);
        at += 4;
    }
}

}  // namespace

void TFbEvents::TEventsRelease::operator()(IEvents* events) const noexcept {
    CloseOrRelease(events, [](IEvents* e, CheckStatusWrapper* st) { e->cancel(st); });
}

TFbEvents::TFbEvents(TFbDatabase& database, std::vector<std::string> names)
    : FDatabase(database), FNames(std::move(names)) {
    if (FNames.empty() || FNames.size() > 15)
        throw EDatabaseError(Format("Between 1 and 15 events can be listened for, not %zu",
                                    FNames.size()));
    FBlock.push_back(EventBlockVersion);
    for (const std::string& name : FNames) {
        if (name.empty() || name.size() > 255)
            throw EDatabaseError(Format("\"%s\" is no valid event name", name));
        FBlock.push_back(static_cast<unsigned char>(name.size()));
        FBlock.insert(FBlock.end(), name.begin(), name.end());
        FBlock.insert(FBlock.end(), 4, 0);
    }
}

TFbEvents::~TFbEvents() { UnRegisterEvents(); }

void TFbEvents::RegisterEvents() {
    if (Registered())
        return;
    // Reference counted from here on: released in UnRegisterEvents.
    FCallback = std::make_unique<TCallback>(OnPending).release();
    Queue();
    // The engine answers a new request at once with the counts it holds;
    // they are the baseline, not posts.
    if (FCallback->Wait(std::chrono::seconds(5))) {
        std::vector<unsigned char> baseline = FCallback->Take();
        if (baseline.size() == FBlock.size())
            FBlock = std::move(baseline);
        FEvents.reset();
        Queue();
    }
}

void TFbEvents::UnRegisterEvents() {
    FEvents.reset();
    if (FCallback != nullptr) {
        FCallback->Cancel();
        FCallback->release();
        FCallback = nullptr;
    }
}

void TFbEvents::Queue() {
    IAttachment* attachment = FDatabase.Attachment();
    Guarded([&] {
        TStatus status;
        FEvents.reset(attachment->queEvents(status.get(), FCallback,
                                            static_cast<unsigned>(FBlock.size()), FBlock.data()));
    });
}

bool TFbEvents::WaitForPending(std::chrono::milliseconds timeout) {
    return FCallback != nullptr && FCallback->Wait(timeout);
}

int TFbEvents::DeliverPending() {
    if (FCallback == nullptr)
        return 0;
    std::vector<unsigned char> result = FCallback->Take();
    if (result.size() != FBlock.size())
        return 0;
    std::vector<std::pair<std::size_t, std::uint32_t>> posted;
    for (std::size_t i = 0; i < FNames.size(); ++i) {
        const std::uint32_t before = CountAt(FBlock, i);
        const std::uint32_t now = CountAt(result, i);
        if (now > before)
            posted.emplace_back(i, now - before);
    }
    FBlock = std::move(result);
    // The queued request has fired: listen again before reporting, so that no
    // post is missed while the handlers run.
    FEvents.reset();
    Queue();
    for (const auto& [index, count] : posted)
        if (OnEvent)
            OnEvent(FNames[index], count);
    return static_cast<int>(posted.size());
}

}  // namespace zelk
