#include "projectdb/sql_script_executor.h"

#include "projectdb/sql_script_run.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace zelk {

TAppSettings& gAppSettings() {
    static TAppSettings settings;
    return settings;
}

// --- TISQLEventQueue -------------------------------------------------------

// The events of a run on their way from the worker to the caller's thread,
// each as the call of its handler. The worker waits while the queue is full,
// until the caller has delivered or has given up the run.
class TISQLEventQueue {
public:
    static constexpr std::size_t Capacity = 256;

    explicit TISQLEventQueue(std::function<void()> onPending) : FOnPending(std::move(onPending)) {}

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

namespace {

// Puts a run's events into the queue as calls of the executor's handlers.
class TQueuedSink : public IISQLEventSink {
public:
    TQueuedSink(TIBSQLObj& executor, TISQLEventQueue& queue) : FExecutor(executor), FQueue(queue) {}

    // The calls outlive the run (and this sink): they hold the executor.
    void QueryProgress() override {
        FQueue.Post([executor = &FExecutor] {
            if (executor->OnQueryProgress)
                executor->OnQueryProgress(*executor);
        });
    }
    void DataOutput(std::string info) override {
        FQueue.Post([executor = &FExecutor, info = std::move(info)] {
            if (executor->OnDataOutput)
                executor->OnDataOutput(info);
        });
    }
    void ISQLEvent(TSQLEvent event, TSQLSubEvent subEvent, TISQLEventData data) override {
        FQueue.Post([executor = &FExecutor, event, subEvent, data = std::move(data)] {
            if (executor->OnISQLEvent)
                executor->OnISQLEvent(event, subEvent, data, executor->Database());
        });
    }

private:
    TIBSQLObj& FExecutor;
    TISQLEventQueue& FQueue;
};

}  // namespace

// --- TIBSQLObj -------------------------------------------------------------

TIBSQLObj::TIBSQLObj() : FSession(std::make_unique<TISQLSession>()) {}

TIBSQLObj::~TIBSQLObj() {
    if (FWorker.joinable()) {
        Cancel();
        FQueue->Abandon();
        FWorker.join();
    }
}

void TIBSQLObj::CheckIdle() const {
    if (FWorker.joinable())
        throw Exception("A script run is still going on");
}

void TIBSQLObj::Start(TRunKind kind) {
    CheckIdle();
    if (FSession->Database() != FDatabase) {
        if (FSession->Pending())
            throw Exception("The executor's transactions hold work not yet committed or rolled "
                            "back on its former database");
        FSession = std::make_unique<TISQLSession>(FDatabase);
    }
    FLines = FQuery != nullptr ? *FQuery : TStringList();
    FStartValues = gAppSettings();
    FCancelled = false;
    FQueue = std::make_unique<TISQLEventQueue>(OnPending);
    FWorker = std::thread([this, kind] {
        std::exception_ptr error;
        try {
            Run(kind);
        } catch (...) {
            error = std::current_exception();
        }
        FQueue->End(std::move(error));
    });
}

void TIBSQLObj::Run(TRunKind kind) {
    TQueuedSink sink(*this, *FQueue);
    TISQLRunContext context{*FSession, sink, FCancelled, FStartValues, {}};
    TISQLRun run(context, false, FAutoDDL, FStatistics, FStats, FScriptFolder);
    try {
        if (kind == rkISQL)
            run.DoISQL(FLines, FStatisticsList);
        else
            run.DoPrepare(FLines);
    } catch (...) {
        FStatements = run.Statements();
        throw;
    }
    FStatements = run.Statements();
}

void TIBSQLObj::StartISQL() { Start(rkISQL); }

void TIBSQLObj::StartPrepare() { Start(rkPrepare); }

bool TIBSQLObj::WaitForPending(std::chrono::milliseconds timeout) {
    return FQueue && FQueue->Wait(timeout);
}

bool TIBSQLObj::DeliverPending() { return !FQueue || FQueue->Deliver(); }

void TIBSQLObj::Finish() {
    if (!FWorker.joinable())
        return;
    try {
        while (!FQueue->Deliver())
            FQueue->Wait();
    } catch (...) {
        // A handler failed: the run is given up.
        Cancel();
        FQueue->Abandon();
        FWorker.join();
        throw;
    }
    FWorker.join();
    if (std::exception_ptr error = FQueue->TakeError())
        std::rethrow_exception(error);
}

void TIBSQLObj::DoISQL() {
    StartISQL();
    Finish();
}

void TIBSQLObj::DoPrepare() {
    StartPrepare();
    Finish();
}

void TIBSQLObj::Commit() {
    CheckIdle();
    FSession->Commit();
}

void TIBSQLObj::Rollback() {
    CheckIdle();
    FSession->Rollback();
}

}  // namespace zelk
