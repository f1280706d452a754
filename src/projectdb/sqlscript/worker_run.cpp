#include "projectdb/sqlscript/worker_run.h"

#include "shared/exception.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace zelk {

// The events of a run on their way from the worker to the caller's thread,
// each as the call of its handler. The worker waits while the queue is full,
// until the caller has delivered or has given up the run.
class TWorkerEventQueue {
public:
    static constexpr std::size_t Capacity = 256;

    explicit TWorkerEventQueue(std::function<void()> onPending)
        : FOnPending(std::move(onPending)) {}

    // On the worker.
    void Post(std::function<void()> event) {
        bool wake = false;
        {
            std::unique_lock lock(FMutex);
            FSpace.wait(lock, [&] { return FEvents.size() < Capacity || FAbandoned; });
            if (FAbandoned)
                return;
            // A caller waits only for the first event of a batch.
            wake = FEvents.empty();
            FEvents.push_back(std::move(event));
        }
        if (!wake)
            return;
        FArrived.notify_all();
        if (FOnPending)
            FOnPending();
    }

    // On the worker, as its last step.
    void End(std::exception_ptr error) {
        {
            std::lock_guard lock(FMutex);
            FEnded = true;
            FError = std::move(error);
        }
        FArrived.notify_all();
        if (FOnPending)
            FOnPending();
    }

    bool Wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(FMutex);
        return FArrived.wait_for(lock, timeout, [&] { return !FEvents.empty() || FEnded; });
    }

    void Wait() {
        std::unique_lock lock(FMutex);
        FArrived.wait(lock, [&] { return !FEvents.empty() || FEnded; });
    }

    // Calls the waiting events; true when the run had ended before, so that
    // these were its last.
    bool Deliver() {
        std::deque<std::function<void()>> events;
        bool ended = false;
        {
            std::lock_guard lock(FMutex);
            events.swap(FEvents);
            ended = FEnded;
        }
        FSpace.notify_all();
        for (auto& event : events)
            event();
        return ended;
    }

    // The caller gives the run up: the worker posts no more and never waits.
    void Abandon() {
        {
            std::lock_guard lock(FMutex);
            FAbandoned = true;
            FEvents.clear();
        }
        FSpace.notify_all();
    }

    std::exception_ptr TakeError() {
        std::lock_guard lock(FMutex);
        return std::exchange(FError, nullptr);
    }

private:
    std::function<void()> FOnPending;
    std::mutex FMutex;
    std::condition_variable FArrived;
    std::condition_variable FSpace;
    std::deque<std::function<void()>> FEvents;
    bool FEnded = false;
    bool FAbandoned = false;
    std::exception_ptr FError;
};

TWorkerRun::TWorkerRun() = default;

TWorkerRun::~TWorkerRun() { Abandon(); }

void TWorkerRun::Start(std::function<void()> work, std::function<void()> onPending) {
    if (Running())
        throw Exception("A run is still going on");
    FCancelled = false;
    FQueue = std::make_unique<TWorkerEventQueue>(std::move(onPending));
    FWorker = std::thread([this, work = std::move(work)] {
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        FQueue->End(std::move(error));
    });
}

void TWorkerRun::Post(std::function<void()> event) { FQueue->Post(std::move(event)); }

bool TWorkerRun::WaitForPending(std::chrono::milliseconds timeout) {
    return FQueue && FQueue->Wait(timeout);
}

bool TWorkerRun::DeliverPending() { return !FQueue || FQueue->Deliver(); }

void TWorkerRun::Finish() {
    if (!Running())
        return;
    try {
        while (!FQueue->Deliver())
            FQueue->Wait();
    } catch (...) {
        // A handler failed: the run is given up.
        Abandon();
        throw;
    }
    FWorker.join();
    if (std::exception_ptr error = FQueue->TakeError())
        std::rethrow_exception(error);
}

void TWorkerRun::Abandon() {
    if (!Running())
        return;
    Cancel();
    FQueue->Abandon();
    FWorker.join();
}

}  // namespace zelk
