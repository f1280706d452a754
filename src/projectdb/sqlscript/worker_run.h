#pragma once
// A piece of work on a thread of its own whose events reach the thread that
// started it: the work posts each event as the call of a handler; the caller
// lets OnPending wake it, calls DeliverPending and, once that gives true,
// Finish, which gives the work's failure. The queue holds a bounded number
// of events: work that gets far ahead of its caller waits for it. Cancel may
// be called from any thread; the work looks at Cancelled() where it can
// stop.

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace zelk {

class TWorkerEventQueue;

class TWorkerRun {
public:
    TWorkerRun();
    // Work still going on is cancelled and its undelivered events dropped;
    // waits for it to end.
    ~TWorkerRun();
    TWorkerRun(const TWorkerRun&) = delete;
    TWorkerRun& operator=(const TWorkerRun&) = delete;

    // Starts the work; onPending is called on the worker whenever events
    // start waiting and when the work has ended: it wakes the caller's
    // thread, nothing more. An error while work is going on.
    void Start(std::function<void()> work, std::function<void()> onPending = {});
    // True from Start until Finish (or Abandon) has ended the run.
    bool Running() const { return FWorker.joinable(); }

    // On the worker: queues the event for the caller's thread.
    void Post(std::function<void()> event);
    void Cancel() { FCancelled = true; }
    bool Cancelled() const { return FCancelled; }
    // The flag, for work that hands it on.
    const std::atomic<bool>& CancelFlag() const { return FCancelled; }

    // Waits until events are waiting or the work has ended, at most the
    // time given; true when there is something to deliver.
    bool WaitForPending(std::chrono::milliseconds timeout);
    // Calls the waiting events on this thread; true once the work has ended
    // and every event of it was delivered (and always when nothing runs).
    bool DeliverPending();
    // Delivers the rest of the events, waiting for them, and ends the run:
    // raises the work's failure. A handler that fails gives the run up.
    void Finish();
    // Gives the run up: cancels it, drops its events and waits for it.
    void Abandon();

private:
    std::atomic<bool> FCancelled{false};
    std::unique_ptr<TWorkerEventQueue> FQueue;
    std::thread FWorker;
};

}  // namespace zelk
