#pragma once
// The SQL script executor: runs a script, given as lines, against a
// database. It splits the script into statements, carries out CREATE
// DATABASE, CREATE SCHEMA, CONNECT and DROP DATABASE itself, understands
// the interactive-SQL commands INPUT and SET, and sends every other
// statement to the database, routed by the statement type the engine
// reports when it prepares it: queries (fetched to their end, so that a
// selectable procedure does its work) and data changes run in the
// executor's query transaction, data definitions in its DDL transaction
// (committed after each one while AutoDDL is on), COMMIT and ROLLBACK end
// both.
//
// A run goes on a worker thread. Its events are queued and reach the
// caller's thread only when the caller delivers them: DoISQL and DoPrepare
// deliver them themselves while they wait for the run to end. A caller that
// must stay free meanwhile (a window) starts the run with StartISQL or
// StartPrepare, lets OnPending wake it, calls DeliverPending and, once that
// gives true, Finish. The queue holds a bounded number of events: a worker
// that gets far ahead of its caller waits for it. Cancel may be called from
// any thread, an event handler included: the run stops before its next
// statement and ends as if the script ended there.
//
// While a run goes on, the database belongs to it, and the executor's
// properties are left alone.

#include "projectdb/firebird/fb_connection.h"
#include "projectdb/sqlscript/sql_script_types.h"
#include "projectdb/sqlscript/worker_run.h"
#include "shared/string_list.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelk {

// The start values of this process; a run reads them when it starts.
TAppSettings& gAppSettings();

class TISQLSession;

class TIBSQLObj {
public:
    // An output line of DoPrepare.
    using TDataOutput = std::function<void(const std::string& Info)>;
    // An executed database, data-definition, data-changing, transaction or
    // SET statement.
    using TISQLEvent = std::function<void(TSQLEvent ISQLEvent, TSQLSubEvent ISQLSubEvent,
                                          const TISQLEventData& Data, TFbDatabase* Database)>;
    using TNotifyEvent = std::function<void(TIBSQLObj& Sender)>;

    TIBSQLObj();
    // A run still going on is cancelled and its undelivered events dropped;
    // what the executor's transactions hold pending is rolled back.
    ~TIBSQLObj();
    TIBSQLObj(const TIBSQLObj&) = delete;
    TIBSQLObj& operator=(const TIBSQLObj&) = delete;

    // Commit the DDL transaction after every data-definition statement;
    // on after construction. SET AUTODDL in the script changes it.
    bool AutoDDL() const { return FAutoDDL; }
    void SetAutoDDL(bool value) { FAutoDDL = value; }
    // The script lines; not owned, copied when a run starts.
    const TStringList* Query() const { return FQuery; }
    void SetQuery(const TStringList* query) { FQuery = query; }
    // The target database; not owned, and it must outlive the executor. A
    // CREATE DATABASE or CONNECT in the script attaches it anew.
    TFbDatabase* Database() const { return FDatabase; }
    void SetDatabase(TFbDatabase* database) { FDatabase = database; }
    // The folder of the script: INPUT names relative to it. Empty: the
    // working folder.
    const std::string& ScriptFolder() const { return FScriptFolder; }
    void SetScriptFolder(std::string folder) { FScriptFolder = std::move(folder); }
    // Measure time and memory of each query and data change; off after
    // construction.
    bool Statistics() const { return FStatistics; }
    void SetStatistics(bool value) { FStatistics = value; }

    // Number of statements the last run found, minus one.
    int Statements() const { return FStatements; }
    // The lines every finished run appends: label "~|" value.
    const TStringList& StatisticsList() const { return FStatisticsList; }

    TDataOutput OnDataOutput;
    TISQLEvent OnISQLEvent;
    // Before each statement of the script (not those of its INPUT files).
    TNotifyEvent OnQueryProgress;
    // Called on the worker thread when events are waiting: wake the caller's
    // thread, nothing more. Taken when a run starts.
    std::function<void()> OnPending;

    // Runs the script; raises EISQLException on the first statement that
    // fails (the statements before it stay executed).
    void DoISQL();
    // Prepares each statement of the script and reports it with its plan.
    void DoPrepare();
    // Stops the run before its next statement.
    void Cancel() { FRun.Cancel(); }

    // The same runs, started on the worker; they return at once.
    void StartISQL();
    void StartPrepare();
    // Waits until events are waiting or the run has ended, at most the time
    // given; true when there is something to deliver.
    bool WaitForPending(std::chrono::milliseconds timeout);
    // Calls the handlers of the events waiting, on this thread; true once
    // the run has ended and every event of it was delivered.
    bool DeliverPending();
    // Delivers the rest of the run's events, waiting for them, and ends the
    // run: raises its EISQLException.
    void Finish();

    // Ends what the runs left pending in the executor's query and DDL
    // transactions (a script without a closing COMMIT, a cancelled run).
    void Commit();
    void Rollback();

private:
    enum TRunKind : std::uint8_t { rkISQL, rkPrepare };
    void Start(TRunKind kind);
    void Run(TRunKind kind);
    void CheckIdle() const;

    bool FAutoDDL = true;
    const TStringList* FQuery = nullptr;
    TFbDatabase* FDatabase = nullptr;
    std::string FScriptFolder;
    bool FStatistics = false;
    int FStatements = -1;
    TStringList FStatisticsList;
    TQueryStats FStats;

    // The run's copy of the script and its start values.
    TStringList FLines;
    TAppSettings FStartValues;
    std::unique_ptr<TISQLSession> FSession;
    // Last: a run still going on ends before the session goes.
    TWorkerRun FRun;
};

}  // namespace zelk
