#pragma once
// Inside the SQL script executor only: one run of a script on the worker
// thread, and what it shares with the runs of the files it reads by INPUT.

#include "projectdb/firebird/fb_connection.h"
#include "projectdb/sqlscript/sql_script_types.h"
#include "shared/string_list.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// Where a run's events go.
class IISQLEventSink {
public:
    virtual ~IISQLEventSink() = default;
    virtual void QueryProgress() = 0;
    virtual void DataOutput(std::string info) = 0;
    virtual void ISQLEvent(TSQLEvent event, TSQLSubEvent subEvent, TISQLEventData data) = 0;
};

// The database and the two transactions the statements of a script and of
// its INPUT files run in; they outlive a run, so that its caller can commit
// what it left pending.
class TISQLSession {
public:
    explicit TISQLSession(TFbDatabase* database = nullptr) : FDatabase(database) {}

    TFbDatabase* Database() const { return FDatabase; }
    bool Connected() const { return FDatabase != nullptr && FDatabase->Connected(); }
    // True while either transaction holds work not yet ended.
    bool Pending() const;
    // The transactions, started when inactive.
    TFbTransaction& QueryTransaction();
    TFbTransaction& DDLTransaction();
    // Ends whichever of the two is active.
    void Commit();
    void Rollback();
    // Undoes the data definitions not yet committed, after one failed.
    void RollbackDDL() noexcept;
    // Drops the transactions of a database that is gone.
    void Forget() noexcept;

private:
    static TFbTransaction& Started(TFbDatabase& database, std::unique_ptr<TFbTransaction>& t);

    TFbDatabase* FDatabase;
    std::unique_ptr<TFbTransaction> FQuery;
    std::unique_ptr<TFbTransaction> FDDL;
};

// What every run of one script shares with the runs of its INPUT files.
struct TISQLRunContext {
    TISQLSession& Session;
    IISQLEventSink& Sink;
    const std::atomic<bool>& Cancelled;
    const TAppSettings& StartValues;
    // The INPUT files being read, outermost first.
    std::vector<std::filesystem::path> InputFiles;
};

class TISQLRun {
public:
    // A nested run (an INPUT file) reports no progress.
    TISQLRun(TISQLRunContext& context, bool nested, bool& autoDDL, bool statistics,
             TQueryStats& stats, std::filesystem::path folder);

    // Runs the script; appends the statistics lines when it has run to its
    // end (or was cancelled).
    void DoISQL(const TStringList& query, TStringList& statisticsList);
    void DoPrepare(const TStringList& query);
    int Statements() const { return FStatements; }

private:
    TStringList Split(const TStringList& query);
    void Execute(const std::string& statement);
    void Input(const std::string& name);
    void Dialect(int dialect);
    void DropDatabase(const std::string& statement);
    void CreateDatabase(const std::string& statement);
    void Connect(const std::string& statement);
    void CloseForSwitch(const std::string& name, TISQLExceptionCode code);
    void DatabaseStatement(const std::string& statement);
    void AppendStatistics(TStringList& list) const;
    TFbTransaction& PrepareTransaction();

    TISQLRunContext& FContext;
    bool FNested;
    bool& FAutoDDL;
    bool FStatistics;
    TQueryStats& FStats;
    std::filesystem::path FFolder;
    int FStatements = -1;
    int FDialect;
    std::string FCharSet;
    // The database of the last CREATE or CONNECT of this run.
    std::string FDatabaseName;
    std::unique_ptr<TFbTransaction> FPrepare;
};

}  // namespace zelk
