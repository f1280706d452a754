/*
 * Runs a script statement by statement: the text is split, commands for the executor itself are
 * carried out here, and the rest is prepared to learn its type and then run in the session's query
 * or data-definition transaction. An INPUT file becomes a nested run that shares the session, the
 * sink and the cancel flag, so connections and pending work carry over between files. Failures of
 * the database layer are turned into EISQLException, which ends the run. Work left uncommitted
 * stays in the session for the caller to end, and it also blocks a switch to another database.
 */
#include "projectdb/sqlscript/sql_script_run.h"

#include "projectdb/sqlscript/sql_script_parser.h"
#include "shared/format.h"

#include <system_error>
#include <utility>

namespace zelk {

namespace {

using TClock = std::chrono::steady_clock;

constexpr char NoConnection[] = "No active connection";
constexpr char StillConnected[] =
    "The database is still connected\r\nCommit or Rollback the current transaction";

// Measured on the steady clock, so a change of the system time cannot distort a duration. The cast
// truncates: 1.9 ms counts as 1.
std::chrono::milliseconds Since(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
}

[[noreturn]] void Fail(TISQLExceptionCode code, const std::string& data,
                       const std::string& message) {
    throw EISQLException(ISQLErrorStatement, data, code, message);
}

// Runs the step; a failure of the database layer (or of a conversion) ends
// the run as EISQLException with the code and data given.
template <class F>
void Step(TISQLExceptionCode code, const std::string& data, F&& step) {
    try {
        step();
    } catch (const EISQLException&) {
        // An error that already carries its own code passes unchanged, so an inner step's code is
        // not replaced by that of the step around it.
        throw;
    } catch (const Exception& e) {
        Fail(code, data, e.what());
    }
}

// The connect parameters of CONNECT's parameter lines ("name=value", the
// name with or without "isc_dpb_", in any case).
TFbConnectParams ConnectParams(const TStringList& lines, const std::string& providers) {
    TFbConnectParams params;
    // Stands unless a line sets lc_ctype; Connect therefore adds no such line for an empty or NONE
    // character set.
    params.CharacterSet = "NONE";
    params.Providers = providers;
    for (const std::string& line : lines) {
        // Split at the first '=', so a value may itself contain one. For "isc_dpb_sql_dialect=3"
        // the name becomes "sql_dialect" and the value "3". Without '=' the whole line is the name
        // and the value is empty. When a name occurs twice, the later line wins.
        const std::size_t equals = line.find('=');
        std::string name = LowerCase(Trim(line.substr(0, equals)));
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (name.starts_with("isc_dpb_"))
            name.erase(0, 8);
        if (name == "user_name")
            params.UserName = value;
        else if (name == "password")
            params.Password = value;
        else if (name == "sql_role_name")
            params.RoleName = value;
        else if (name == "lc_ctype")
            params.CharacterSet = value;
        else if (name == "num_buffers")
            params.NumBuffers = StrToInt(value);
        else if (name == "sql_dialect")
            params.SQLDialect = StrToInt(value);
        else
            throw EDatabaseError(Format("Unknown connect parameter \"%s\"", line));
    }
    return params;
}

// The duration as hours, minutes, seconds and milliseconds.
std::string DurationText(const char* format, std::chrono::milliseconds duration) {
    // Hours are not wrapped into days. 3725042 ms gives 1, 2, 5 and 42: 3725042 / 3600000 = 1, 62
    // % 60 = 2, 3725 % 60 = 5, and 42 ms remain.
    const long long ms = duration.count();
    return FormatChosen(format, "~|", static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                  static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
}

}  // namespace

// --- TISQLSession ----------------------------------------------------------

bool TISQLSession::Pending() const {
    return (FQuery && FQuery->Active()) || (FDDL && FDDL->Active());
}

// Creates the transaction on first use and restarts the same object after a commit or rollback, so
// an active one is handed back with its pending work.
TFbTransaction& TISQLSession::Started(TFbDatabase& database, std::unique_ptr<TFbTransaction>& t) {
    if (!t)
        t = std::make_unique<TFbTransaction>(database);
    else if (!t->Active())
        t->Start();
    return *t;
}

// Needs a database, as the pointer is dereferenced unchecked; DatabaseStatement tests Connected()
// before it gets here.
TFbTransaction& TISQLSession::QueryTransaction() { return Started(*FDatabase, FQuery); }

TFbTransaction& TISQLSession::DDLTransaction() { return Started(*FDatabase, FDDL); }

// The query transaction goes first; if its commit throws, the data-definition one is left active.
// The objects are kept, and Started() starts them again when next needed.
void TISQLSession::Commit() {
    for (auto* t : {&FQuery, &FDDL})
        if (*t && (*t)->Active())
            (*t)->Commit();
}

void TISQLSession::Rollback() {
    for (auto* t : {&FQuery, &FDDL})
        if (*t && (*t)->Active())
            (*t)->Rollback();
}

void TISQLSession::Forget() noexcept {
    FQuery.reset();
    FDDL.reset();
}

// Called while another error is being reported, so a failing rollback must not replace that error.
void TISQLSession::RollbackDDL() noexcept {
    try {
        if (FDDL && FDDL->Active())
            FDDL->Rollback();
    } catch (const Exception&) {
        // The failure that led here is the one to report.
    }
}

// --- TISQLRun --------------------------------------------------------------

TISQLRun::TISQLRun(TISQLRunContext& context, bool nested, bool& autoDDL, bool statistics,
                   TQueryStats& stats, std::filesystem::path folder)
    : FContext(context), FNested(nested), FAutoDDL(autoDDL), FStatistics(statistics),
      FStats(stats), FFolder(std::move(folder)), FDialect(context.StartValues.DefaultDialect),
      FCharSet(context.StartValues.CharacterSet) {}

TStringList TISQLRun::Split(const TStringList& query) {
    TStringList statements;
    if (!ParseSQL(query, statements, FContext.StartValues.ISQLTerminator))
        Fail(eeParse, "", "Unable to parse script");
    // One less than the count: three statements give 2, an empty script gives -1, which is also
    // the value before any split. Statements of INPUT files are counted in their own nested run.
    FStatements = statements.Count() - 1;
    return statements;
}

// This transaction only serves to prepare statements. Being separate from the session's two, it
// never makes Pending() true.
TFbTransaction& TISQLRun::PrepareTransaction() {
    if (!FPrepare)
        FPrepare = std::make_unique<TFbTransaction>(*FContext.Session.Database(), ftaReadOnly);
    else if (!FPrepare->Active())
        FPrepare->Start();
    return *FPrepare;
}

void TISQLRun::DoISQL(const TStringList& query, TStringList& statisticsList) {
    const TStringList statements = Split(query);
    // A trial start before the first statement: a connection that cannot start a transaction fails
    // here as eeInitialization instead of being blamed on a statement.
    if (FContext.Session.Connected())
        Step(eeInitialization, "", [&] { PrepareTransaction().Commit(); });
    for (const std::string& statement : statements) {
        // Tested between statements only; one already running is finished first. After a cancel
        // the statistics and the cleanup below still follow.
        if (FContext.Cancelled)
            break;
        if (!FNested)
            FContext.Sink.QueryProgress();
        Execute(statement);
    }
    AppendStatistics(statisticsList);
    Step(eeFree, "", [&] {
        if (FPrepare && FPrepare->Active())
            FPrepare->Commit();
        FPrepare.reset();
    });
}

// Nothing is executed, so a CONNECT in the script opens no connection; the database must be
// connected beforehand.
void TISQLRun::DoPrepare(const TStringList& query) {
    for (const std::string& statement : Split(query)) {
        if (FContext.Cancelled)
            break;
        if (!FContext.Session.Connected())
            Fail(eeStatement, statement, NoConnection);
        std::string plan;
        Step(eeStatement, statement, [&] {
            TFbTransaction transaction(*FContext.Session.Database(), ftaReadOnly);
            // The statement is a temporary, gone at the end of this line and so before its
            // transaction is committed.
            plan = TFbStatement(transaction, statement).Plan();
            transaction.Commit();
        });
        FContext.Sink.DataOutput(Format("Statement: %s", statement));
        FContext.Sink.DataOutput(plan.empty() ? "Not Available" : plan);
    }
}

void TISQLRun::Execute(const std::string& statement) {
    TISQLValue value;
    // The action fixes which type the value holds: text for INPUT and NAMES, an integer for the
    // dialect, a bool for AutoDDL. A mismatch with the parser would make std::get throw
    // std::bad_variant_access.
    switch (IsISQLCommand(statement, value)) {
    case actInput:
        Input(std::get<std::string>(value));
        return;
    case actNames:
        // Only remembered here; the next CONNECT of this run passes it on as lc_ctype.
        FCharSet = std::get<std::string>(value);
        return;
    case actDialect:
        Dialect(std::get<int>(value));
        return;
    case actAutoDDL:
        // A reference, so the change reaches the variable of whoever created this run; for an
        // INPUT file that is the local copy in Input().
        FAutoDDL = std::get<bool>(value);
        FContext.Sink.ISQLEvent(evntISQL, seAutoDDL, FAutoDDL);
        return;
    case actCount:
    case actEcho:
    case actList:
    case actPlan:
    case actStats:
    case actTime:
    case actUnSup:
        return;
    case actOutput:
    case actUnk:
        break;
    }
    // The upper-case copy is only for comparing. The handlers get the statement as written, since
    // file names and passwords may depend on case.
    const std::string upper = UpperCase(statement);
    if (upper.starts_with("DROP DATABASE"))
        DropDatabase(statement);
    else if (upper.starts_with("CREATE DATABASE") || upper.starts_with("CREATE SCHEMA"))
        CreateDatabase(statement);
    else if (upper.starts_with("CONNECT"))
        Connect(statement);
    else
        DatabaseStatement(statement);
}

void TISQLRun::Input(const std::string& name) {
    std::filesystem::path path(name);
    // Relative names count from the folder of the script being read, not from the process's
    // current directory.
    if (path.is_relative())
        path = FFolder / path;
    std::error_code error;
    // Brings different spellings of one file to the same path, so that "a.sql" and "sub/../a.sql"
    // compare equal below. If that fails, the path is normalised as text instead.
    std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error)
        file = std::filesystem::absolute(path, error).lexically_normal();
    // Stops endless recursion when a file reads itself, directly or through others. Only files
    // still open count: once its run has ended, a file may be read again.
    for (const std::filesystem::path& open : FContext.InputFiles)
        if (open == file)
            throw EISQLException(ISQLErrorFile, name, eeFOpen,
                                 Format("The file \"%s\" is already being read", name));
    TStringList lines;
    try {
        lines.LoadFromFile(path.string());
    } catch (const Exception& e) {
        throw EISQLException(ISQLErrorFile, name, eeFOpen, e.what());
    }

    FContext.InputFiles.push_back(file);
    // The nested run starts from the start values and this run's AutoDDL;
    // its own changes of them end with it.
    bool autoDDL = FAutoDDL;
    // Local, so the nested run's figures and statistics lines are discarded and the outer run's
    // stay untouched.
    TQueryStats stats;
    TStringList statistics;
    TISQLRun nested(FContext, true, autoDDL, false, stats, path.parent_path());
    try {
        nested.DoISQL(lines, statistics);
    } catch (...) {
        // The entry must go on failure too, or the list would still name this file as being read.
        FContext.InputFiles.pop_back();
        throw;
    }
    FContext.InputFiles.pop_back();
}

void TISQLRun::Dialect(int dialect) {
    // Kept even without a database, because a later CREATE DATABASE or CONNECT of this run uses
    // it.
    FDialect = dialect;
    TFbDatabase* database = FContext.Session.Database();
    if (database == nullptr)
        return;
    Step(eeInvDialect, IntToStr(dialect), [&] { database->SetSQLDialect(dialect); });
    // The event is found by offset: dialect 3 gives seDialect1 + 2. The enumerators for the
    // dialects must therefore stay consecutive.
    FContext.Sink.ISQLEvent(evntDialect, static_cast<TSQLSubEvent>(seDialect1 + dialect - 1),
                            std::int64_t{dialect});
}

void TISQLRun::DropDatabase(const std::string& statement) {
    if (!FContext.Session.Connected())
        Fail(eeStatement, statement, NoConnection);
    TFbDatabase& database = *FContext.Session.Database();
    // Copied before the drop, since the event below still needs it.
    const std::string name = database.DatabaseName();
    // Unlike CREATE and CONNECT, pending work does not prevent a drop. If Drop() fails, Forget()
    // is not reached and the session keeps its transactions.
    Step(eeStatement, statement, [&] {
        FPrepare.reset();
        database.Drop();
    });
    // Whatever the transactions held went with the database.
    FContext.Session.Forget();
    FContext.Sink.ISQLEvent(evntDrop, seDatabase, name);
}

// Before CREATE or CONNECT: a connected database is closed, unless one of
// the transactions holds work not yet committed or rolled back.
void TISQLRun::CloseForSwitch(const std::string& name, TISQLExceptionCode code) {
    // Both callers dereference Database() right after this call and rely on this check.
    if (FContext.Session.Database() == nullptr)
        Fail(code, name, "The executor has no database");
    if (!FContext.Session.Connected())
        return;
    if (FContext.Session.Pending())
        Fail(code, name, StillConnected);
    Step(code, name, [&] {
        // The prepare transaction belongs to the connection being closed, so it is released before
        // the detach.
        FPrepare.reset();
        FContext.Session.Database()->Detach();
    });
}

void TISQLRun::CreateDatabase(const std::string& statement) {
    std::string name;
    std::string params;
    if (!ParseDBCreate(statement, name, params))
        Fail(eeParse, "", "An error occured parsing CREATE statement.");
    // Comes after parsing, so a malformed statement does not cost the current connection.
    CloseForSwitch(name, eeCreate);
    TFbDatabase& database = *FContext.Session.Database();
    Step(eeCreate, name, [&] {
        // Set before the creation, so that a preceding SET SQL DIALECT applies to the new
        // database.
        database.SetSQLDialect(FDialect);
        database.ExecuteCreateDatabase(name, params);
    });
    FDatabaseName = name;
    FContext.Sink.ISQLEvent(evntCreate, seDatabase, name);
}

void TISQLRun::Connect(const std::string& statement) {
    std::string name;
    TStringList lines;
    if (!ParseDBConnect(statement, name, lines))
        Fail(eeParse, "", "An error occured parsing CONNECT statement.");
    if (!FCharSet.empty() && UpperCase(FCharSet) != "NONE")
        lines.Add("lc_ctype=" + FCharSet);
    // Added after the statement's own clauses; as ConnectParams lets the last line win, the run's
    // dialect prevails.
    lines.Add(Format("isc_dpb_sql_dialect=%d", FDialect));
    // Parameters the connection refuses leave the database as it was.
    TFbConnectParams params;
    Step(eeConnect, name, [&] {
        // SetParams replaces the whole set, so the providers of the present one are carried over.
        params = ConnectParams(lines, FContext.Session.Database() != nullptr
                                          ? FContext.Session.Database()->Params().Providers
                                          : std::string());
        if (params.SQLDialect < 1 || params.SQLDialect > 3)
            throw EDatabaseError(Format("SQL dialect %d is not valid", params.SQLDialect));
    });
    CloseForSwitch(name, eeConnect);
    TFbDatabase& database = *FContext.Session.Database();
    Step(eeConnect, name, [&] {
        database.SetParams(params);
        database.Attach(name);
    });
    FDatabaseName = name;
    FContext.Sink.ISQLEvent(evntConnect, seDatabase, name);
}

void TISQLRun::DatabaseStatement(const std::string& statement) {
    TISQLSession& session = FContext.Session;
    if (!session.Connected())
        Fail(eeStatement, statement, NoConnection);

    // The statement is prepared in a read-only transaction of its own, to
    // learn its type, and then run where its type belongs.
    const TFbDatabaseInfo before = FStatistics ? session.Database()->Info() : TFbDatabaseInfo{};
    TClock::time_point clock = TClock::now();
    std::unique_ptr<TFbStatement> prepared;
    TFbStatementType type = fstUnknown;
    // The transaction is committed as soon as the type is known, while the prepared statement is
    // kept and later run in a session transaction. Being unable to start the transaction is
    // reported as eeStatement as well.
    try {
        prepared = std::make_unique<TFbStatement>(PrepareTransaction(), statement);
        type = prepared->Type();
        FPrepare->Commit();
    } catch (const Exception& e) {
        // The statement is released before the transaction it was prepared in is ended.
        prepared.reset();
        if (FPrepare && FPrepare->Active()) {
            try {
                // The transaction is read-only, so committing has no changes to save. If even that
                // fails, the object is dropped and PrepareTransaction() builds a new one next
                // time.
                FPrepare->Commit();
            } catch (const Exception&) {
                FPrepare.reset();
            }
        }
        Fail(eeStatement, statement, e.what());
    }

    // Runs the statement in the query transaction, measured: its plan and
    // the rows it fetched or changed, and with Statistics its times and the
    // engine's counters.
    const auto measured = [&]() -> std::int64_t {
        if (FStatistics) {
            FStats.StartingMemory = before.CurrentMemory;
            FStats.Statement = statement;
            // The clock has run since before the preparation; it is restarted here so the
            // execution is timed alone.
            FStats.PrepareTime = Since(clock);
            clock = TClock::now();
        }
        const std::int64_t rows = prepared->Run(session.QueryTransaction());
        // Plan and row count are recorded even without statistics. Each measured statement
        // overwrites the last one's figures, so after an INSERT and a SELECT the list describes
        // the SELECT.
        FStats.Plan = prepared->Plan();
        FStats.Rows = rows;
        if (FStatistics) {
            FStats.ExecuteTime = Since(clock);
            const TFbDatabaseInfo after = session.Database()->Info();
            FStats.CurrentMemory = after.CurrentMemory;
            FStats.MaxMemory = after.MaxMemory;
            FStats.NumBuffers = after.NumBuffers;
            FStats.Reads = after.Reads;
            FStats.Writes = after.Writes;
        }
        return rows;
    };

    switch (type) {
    case fstSelect:
    case fstSelectForUpdate:
        // Opened and fetched to the end: a selectable procedure does its
        // work, and a row that fails ends the run.
        Step(eeQuery, statement, [&] { measured(); });
        break;
    case fstExecProcedure:
        // Not measured: the figures of the last measured statement stay in place.
        Step(eeQuery, statement, [&] { prepared->Run(session.QueryTransaction()); });
        break;
    case fstInsert:
    case fstUpdate:
    case fstDelete: {
        std::int64_t rows = 0;
        Step(eeDML, statement, [&] { rows = measured(); });
        // Outside the step, so it is sent only after the statement has succeeded.
        FContext.Sink.ISQLEvent(evntRows, seUnk, rows);
        break;
    }
    case fstDDL:
    case fstSetGenerator: {
        // Not a Step(), because the rollback has to come before the error is raised. The commit is
        // inside the try, so a definition refused only at commit is also undone and reported as
        // eeDDL.
        try {
            prepared->Run(session.DDLTransaction());
            if (FAutoDDL)
                session.DDLTransaction().Commit();
        } catch (const Exception& e) {
            // Released before the rollback of the transaction it ran in. Without AutoDDL nothing
            // is rolled back, and earlier definitions stay pending for the caller to decide on.
            prepared.reset();
            if (FAutoDDL)
                session.RollbackDDL();
            Fail(eeDDL, statement, e.what());
        }
        TSQLEvent event = evntUnk;
        TSQLSubEvent subEvent = seUnk;
        GetEvent(statement, event, subEvent);
        FContext.Sink.ISQLEvent(event, subEvent, FDatabaseName);
        break;
    }
    case fstCommit:
        // The statement itself is not run; the session ends both of its transactions, so data
        // changes and definitions are committed together.
        Step(eeCommit, statement, [&] { session.Commit(); });
        FContext.Sink.ISQLEvent(evntTransaction, seUnk, false);
        break;
    case fstRollback:
        Step(eeRollback, statement, [&] { session.Rollback(); });
        FContext.Sink.ISQLEvent(evntTransaction, seUnk, false);
        break;
    default:
        break;
    }
}

void TISQLRun::AppendStatistics(TStringList& list) const {
    // Each line is a label and a value joined by "~|", as in "Reads~|12"; whoever shows the list
    // can split on that mark.
    list.Add(
        DurationText("Execution Time (hh:mm:ss.ssss)%s%.2d:%.2d:%.2d.%.4d", FStats.ExecuteTime));
    list.Add(
        DurationText("Prepare Time (hh:mm:ss.ssss)%s%.2d:%.2d:%.2d.%.4d", FStats.PrepareTime));
    list.Add(Format("Starting Memory%s%lld", "~|", static_cast<long long>(FStats.StartingMemory)));
    list.Add(Format("Current Memory%s%lld", "~|", static_cast<long long>(FStats.CurrentMemory)));
    // Negative when memory use fell: 5000 at the start and 4200 after gives -800.
    list.Add(Format("Delta Memory%s%lld", "~|",
                    static_cast<long long>(FStats.CurrentMemory - FStats.StartingMemory)));
    list.Add(Format("Number of Buffers%s%lld", "~|", static_cast<long long>(FStats.NumBuffers)));
    list.Add(Format("Reads%s%lld", "~|", static_cast<long long>(FStats.Reads)));
    list.Add(Format("Writes%s%lld", "~|", static_cast<long long>(FStats.Writes)));
    list.Add(Format("Plan%s%s", "~|", FStats.Plan.empty() ? "Not Available" : FStats.Plan));
    list.Add(Format("Records Fetched%s%lld", "~|", static_cast<long long>(FStats.Rows)));
}

}  // namespace zelk
