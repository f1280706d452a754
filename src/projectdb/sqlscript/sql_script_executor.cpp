/*
 * Runs SQL scripts on a worker and hands their events back to the caller. Start copies the script
 * and start values into the executor and gives FRun a call of Run, which sets up a sink and a
 * script run over the session. The sink posts each event to FRun as a call, made later through
 * DeliverPending or Finish.
 */
#include "projectdb/sqlscript/sql_script_executor.h"

#include "projectdb/sqlscript/sql_script_run.h"

#include <utility>

namespace zelk {

TAppSettings& gAppSettings() {
    static TAppSettings settings;
    return settings;
}

namespace {

// Puts a run's events into the queue as calls of the executor's handlers.
class TQueuedSink : public IISQLEventSink {
public:
    TQueuedSink(TIBSQLObj& executor, TWorkerRun& run) : FExecutor(executor), FRun(run) {}

    // The calls outlive the run (and this sink): they hold the executor.
    void QueryProgress() override {
        // The handler is looked up when the call is made, not when it is posted, so one set or
        // cleared in between takes effect.
        FRun.Post([executor = &FExecutor] {
            if (executor->OnQueryProgress)
                executor->OnQueryProgress(*executor);
        });
    }
    void DataOutput(std::string info) override {
        FRun.Post([executor = &FExecutor, info = std::move(info)] {
            if (executor->OnDataOutput)
                executor->OnDataOutput(info);
        });
    }
    void ISQLEvent(TSQLEvent event, TSQLSubEvent subEvent, TISQLEventData data) override {
        FRun.Post([executor = &FExecutor, event, subEvent, data = std::move(data)] {
            if (executor->OnISQLEvent)
                executor->OnISQLEvent(event, subEvent, data, executor->Database());
        });
    }

private:
    TIBSQLObj& FExecutor;
    TWorkerRun& FRun;
};

}  // namespace

// --- TIBSQLObj -------------------------------------------------------------

TIBSQLObj::TIBSQLObj() : FSession(std::make_unique<TISQLSession>()) {}

// Members go in reverse order of declaration, so FRun is destroyed while the session, lines and
// start values that Run uses still exist.
TIBSQLObj::~TIBSQLObj() = default;

void TIBSQLObj::CheckIdle() const {
    if (FRun.Running())
        throw Exception("A script run is still going on");
}

void TIBSQLObj::Start(TRunKind kind) {
    CheckIdle();
    // The session is kept while the database stays the same, so pending work carries over to the
    // next run; a change with work pending throws before anything is replaced.
    if (FSession->Database() != FDatabase) {
        if (FSession->Pending())
            throw Exception("The executor's transactions hold work not yet committed or rolled "
                            "back on its former database");
        FSession = std::make_unique<TISQLSession>(FDatabase);
    }
    FLines = FQuery != nullptr ? *FQuery : TStringList();
    FStartValues = gAppSettings();
    FRun.Start([this, kind] { Run(kind); }, OnPending);
}

void TIBSQLObj::Run(TRunKind kind) {
    TQueuedSink sink(*this, FRun);
    TISQLRunContext context{*FSession, sink, FRun.CancelFlag(), FStartValues, {}};
    TISQLRun run(context, false, FAutoDDL, FStatistics, FStats, FScriptFolder);
    try {
        if (kind == rkISQL)
            run.DoISQL(FLines, FStatisticsList);
        else
            run.DoPrepare(FLines);
    } catch (...) {
        // Stored on failure too, so Statements() describes this run and not the one before.
        FStatements = run.Statements();
        throw;
    }
    FStatements = run.Statements();
}

void TIBSQLObj::StartISQL() { Start(rkISQL); }

void TIBSQLObj::StartPrepare() { Start(rkPrepare); }

bool TIBSQLObj::WaitForPending(std::chrono::milliseconds timeout) {
    return FRun.WaitForPending(timeout);
}

bool TIBSQLObj::DeliverPending() { return FRun.DeliverPending(); }

void TIBSQLObj::Finish() { FRun.Finish(); }

void TIBSQLObj::DoISQL() {
    StartISQL();
    Finish();
}

void TIBSQLObj::DoPrepare() {
    StartPrepare();
    Finish();
}

void TIBSQLObj::Commit() {
    // The worker uses this same session during a run, so its transactions are ended from here only
    // between runs.
    CheckIdle();
    FSession->Commit();
}

void TIBSQLObj::Rollback() {
    CheckIdle();
    FSession->Rollback();
}

}  // namespace zelk
