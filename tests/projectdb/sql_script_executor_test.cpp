// Running SQL scripts against embedded databases, checked from outside with
// isql-fb: what the statements leave in the database, the events and the
// statistics of a run, its failures, INPUT files and Cancel.

#include "projectdb/sqlscript/sql_script_executor.h"

#include "projectdb/project_db_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;
using test::ListValues;

// Runs SQL scripts through TIBSQLObj on a new embedded database for each test and judges them from
// two sides: the events, progress calls and exceptions the executor gives its caller, and the rows
// isql-fb finds afterwards. Prepare connects an executor to the fixture's script lines, database
// and recording handlers, Run also executes the script, and RunFailing returns the exception that
// ends it. Isql detaches Db before it looks, so a test that goes on using Db has to attach it
// again. Work still pending counts only once the script or executor.Commit() commits it.
struct TRecordedEvent {
    TSQLEvent Event;
    TSQLSubEvent SubEvent;
    TISQLEventData Data;

    bool operator==(const TRecordedEvent&) const = default;
};

// GoogleTest finds this overload through the type's namespace and uses it when an event list
// differs. The casts print the enumerators as numbers, to be looked up in the order of their
// enums.
void PrintTo(const TRecordedEvent& e, std::ostream* os) {
    *os << "{" << int(e.Event) << ", " << int(e.SubEvent) << ", "
        << ::testing::PrintToString(e.Data) << "}";
}

class SqlScriptExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Path = Folder.File("script.fdb");
        Db.CreateDatabase(Path);
        Db.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
    }

    // The executor on the test's database, its events recorded; every
    // handler must run on the test's thread.
    void Prepare(TIBSQLObj& executor, const std::string& script) {
        // The executor is given the addresses of Lines and Db, so both are fixture members that
        // outlive the executors local to a test. A further call replaces the text but keeps Events
        // and Progress, which go on growing until a test clears them.
        Lines.SetText(script);
        executor.SetQuery(&Lines);
        executor.SetDatabase(&Db);
        executor.SetScriptFolder(Folder.Path().string());
        executor.OnISQLEvent = [this](TSQLEvent event, TSQLSubEvent subEvent,
                                      const TISQLEventData& data, TFbDatabase* database) {
            EXPECT_EQ(std::this_thread::get_id(), TestThread);
            EXPECT_EQ(database, &Db);
            Events.push_back({event, subEvent, data});
        };
        executor.OnQueryProgress = [this](TIBSQLObj&) {
            EXPECT_EQ(std::this_thread::get_id(), TestThread);
            ++Progress;
        };
    }

    void Run(TIBSQLObj& executor, const std::string& script) {
        Prepare(executor, script);
        executor.DoISQL();
    }

    // The failure of the script's run on a new executor.
    EISQLException RunFailing(const std::string& script) {
        // The executor is local, so it is gone before the caller sees the exception, and work it
        // had not committed goes with it. Callers can therefore run one failing script after
        // another on the same Db.
        TIBSQLObj executor;
        Prepare(executor, script);
        try {
            executor.DoISQL();
        } catch (const EISQLException& e) {
            return e;
        }
        // ADD_FAILURE records the failure without returning, since the fatal macros cannot be used
        // in a function that returns a value. The placeholder exception after it then fails the
        // caller's comparisons too.
        ADD_FAILURE() << "no failure: " << script;
        return EISQLException(0, "", eeUnsupt, "");
    }

    // isql-fb on the test's database (which is detached for it).
    std::string Isql(const std::string& script) {
        // isql-fb always opens Path here, whatever database a script has connected Db to. Tests
        // that end on another database call RunIsql with its name or query through Db instead.
        Db.Detach();
        return test::RunIsql(Folder, Path, script);
    }
    // Each row becomes one string, such as "1:one; two". COALESCE is needed because joining a NULL
    // name would make the whole text NULL; a row with ID 1 and no name gives "1:".
    std::vector<std::string> RowsOfT() {
        return ListValues(
            Isql("SELECT ID || ':' || COALESCE(NAME, '') AS ROWTEXT FROM T ORDER BY ID;"),
            "ROWTEXT");
    }

    // One insert a line.
    static std::string InsertScript(int count) {
        // The IDs run from 1 to count, so no insert breaks the primary key. The script has no
        // COMMIT: the caller decides whether the rows stay.
        std::string script;
        for (int i = 1; i <= count; ++i)
            script += "INSERT INTO T (ID) VALUES (" + std::to_string(i) + ");\n";
        return script;
    }

    void WriteFile(const std::string& name, const std::string& text) {
        // An output stream does not create folders, so "Sub/Rows.sql" needs Sub made first. The
        // temporary stream closes at the end of its statement, so the text is on disk before an
        // executor reads it.
        fs::create_directories(fs::path(Folder.File(name)).parent_path());
        std::ofstream(Folder.File(name)) << text;
    }

    // Declared before Db, because members are destroyed in reverse order: Db goes before the
    // folder that holds its file.
    test::TTempFolder Folder;
    std::string Path;
    TFbDatabase Db;
    TStringList Lines;
    std::vector<TRecordedEvent> Events;
    int Progress = 0;
    // Taken when the fixture is built, which GoogleTest does on the thread that runs the test
    // body. The handlers compare their own thread with it.
    const std::thread::id TestThread = std::this_thread::get_id();
};

// Literals quoted alternatively (q'...') hold terminators, quotes and
// comment marks: the executor runs the script as isql-fb runs it.
TEST_F(SqlScriptExecutorTest, AlternativelyQuotedLiteralsRunAsIsqlRunsThem) {
    // Each literal holds something that would mislead a simple splitter: a quote and a semicolon,
    // a semicolon and a line comment mark, and an opening block comment with a semicolon. Both
    // cases of the prefix letter occur.
    const std::string script = "INSERT INTO T VALUES (1, q'{it's; here}');\n"
                               "INSERT INTO T VALUES (2, Q'!a;--b!');\n"
                               "INSERT INTO T VALUES (3, q'<x /*;>');\n"
                               "COMMIT;\n";
    TIBSQLObj executor;
    Run(executor, script);
    const std::vector<std::string> rows = RowsOfT();
    EXPECT_EQ(rows, (std::vector<std::string>{"1:it's; here", "2:a;--b", "3:x /*;"}));

    // The same script goes through isql-fb into a second database, so the expected rows are
    // checked against isql's own reading and not just against the strings above.
    test::TTempFolder other;
    const std::string copy = other.File("isql.fdb");
    TFbDatabase(TFbConnectParams{}).CreateDatabase(copy);
    test::RunIsql(other, copy, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));");
    test::RunIsql(other, copy, script);
    EXPECT_EQ(ListValues(test::RunIsql(other, copy,
                                       "SELECT ID || ':' || COALESCE(NAME, '') AS ROWTEXT FROM T "
                                       "ORDER BY ID;"),
                         "ROWTEXT"),
              rows);
}

TEST_F(SqlScriptExecutorTest, StatementsRunByTheirTypeAndAreSeenFromOutside) {
    TIBSQLObj executor;
    Run(executor, R"(CREATE TABLE U (ID INTEGER);
INSERT INTO T VALUES (1, 'one; two');
INSERT INTO T (ID, NAME) VALUES (2, 'it''s') /* the second */;
UPDATE T SET NAME = 'none' WHERE ID = 3;
SELECT * FROM T;
EXIT;
INSERT INTO U VALUES (4);
COMMIT;)");
    // Eight statements give six events, since SELECT and EXIT report none. The UPDATE matches no
    // row and reports 0. EXIT does not end the run: the insert into U after it still has its event
    // and its row.
    const std::vector<TRecordedEvent> events = {
        {evntCreate, seTable, std::string()},
        {evntRows, seUnk, std::int64_t{1}},
        {evntRows, seUnk, std::int64_t{1}},
        {evntRows, seUnk, std::int64_t{0}},
        {evntRows, seUnk, std::int64_t{1}},
        {evntTransaction, seUnk, false},
    };
    EXPECT_EQ(Events, events);
    EXPECT_EQ(Progress, 8);
    // Statements() is the index of the last statement, counted from zero: 7 for eight statements,
    // while Progress counts all 8.
    EXPECT_EQ(executor.Statements(), 7);
    EXPECT_EQ(executor.StatisticsList().Count(), 10);

    EXPECT_EQ(RowsOfT(), (std::vector<std::string>{"1:one; two", "2:it's"}));
    EXPECT_EQ(ListValues(Isql("SELECT ID AS UID FROM U;"), "UID"), std::vector<std::string>{"4"});
}

TEST_F(SqlScriptExecutorTest, DataDefinitionsWithoutAutoDDLWaitForCommit) {
    const struct {
        const char* Script;
        const char* Count;
    } cases[] = {
        {"SET AUTODDL OFF;\nCREATE TABLE U (ID INTEGER);", "0"},
        {"SET AUTODDL OFF;\nCREATE TABLE U (ID INTEGER);\nCOMMIT;", "1"},
    };
    for (const auto& c : cases) {
        {
            // The inner block destroys the executor before Isql looks, so an uncommitted CREATE
            // TABLE is dropped with it and the first case counts 0 tables.
            TIBSQLObj executor;
            Events.clear();
            Run(executor, c.Script);
            EXPECT_FALSE(executor.AutoDDL());
            EXPECT_EQ(Events.front(), (TRecordedEvent{evntISQL, seAutoDDL, false}));
        }
        EXPECT_EQ(ListValues(Isql("SELECT COUNT(*) AS TABLES FROM RDB$RELATIONS "
                                  "WHERE RDB$RELATION_NAME = 'U';"),
                             "TABLES"),
                  std::vector<std::string>{c.Count})
            << c.Script;
        // Isql left Db detached, and the next case needs the connection again.
        Db.Attach(Path);
    }
}

TEST_F(SqlScriptExecutorTest, FailingInsertEndsTheRunAndKeepsTheWorkBefore) {
    TIBSQLObj executor;
    Prepare(executor, R"(INSERT INTO T VALUES (1, 'committed');
COMMIT;
INSERT INTO T VALUES (2, 'pending');
INSERT INTO T VALUES (1, 'twice');
INSERT INTO T VALUES (3, 'never');)");
    try {
        executor.DoISQL();
        FAIL() << "no failure";
    } catch (const EISQLException& e) {
        EXPECT_EQ(e.ErrorCode(), 48);
        EXPECT_EQ(e.ExceptionCode(), eeDML);
        EXPECT_EQ(e.ExceptionData(), "INSERT INTO T VALUES (1, 'twice')");
        EXPECT_NE(std::string(e.what()).find("PRIMARY"), std::string::npos) << e.what();
    }
    // The failing statement is reported as well: two inserts, the COMMIT and the duplicate make 4.
    // The fifth statement is never reached.
    EXPECT_EQ(Progress, 4);
    // The failure leaves the transaction open with row 2 pending in it. This commit keeps that
    // row; without it only row 1 would be certain to be found.
    executor.Commit();
    EXPECT_EQ(RowsOfT(), (std::vector<std::string>{"1:committed", "2:pending"}));
}

// One script and the failure it must end in. Data is compared whole, while Message need only occur
// somewhere in what(), so text around it may differ.
struct TFailureCase {
    const char* Script;
    TISQLExceptionCode Code;
    int ErrorCode;
    std::string Data;
    std::string Message;  // a part of it
};

TEST_F(SqlScriptExecutorTest, FailuresEndAsExceptionsWithTheirCodes) {
    // The value of SET SQL DIALECT comes back in upper case, so x is reported as X. CONNECT is
    // refused while an insert is pending, before the named file matters. Only the INPUT file that
    // cannot be opened gives 61 instead of 48.
    const TFailureCase cases[] = {
        {"INSERT INTO T VALUES (1, 'a');\n/* open\ncomment", eeParse, 48, "",
         "Unable to parse script"},
        {"INSERT INTO T VALUES (1, 'a');\nOUTPUT out.txt;\nINSERT INTO T VALUES (2, 'b');",
         eeStatement, 48, "OUTPUT out.txt", "Token unknown"},
        {"SELECT * FROM NOWHERE;", eeStatement, 48, "SELECT * FROM NOWHERE", "NOWHERE"},
        {"INSERT INTO T VALUES (1, 'a');\nSELECT 1/0 FROM RDB$DATABASE;", eeQuery, 48,
         "SELECT 1/0 FROM RDB$DATABASE", "divide by zero"},
        {"CREATE TABLE T (ID INTEGER);", eeDDL, 48, "CREATE TABLE T (ID INTEGER)",
         "already exists"},
        {"SET SQL DIALECT x;", eeInvDialect, 48, "X", "not a valid integer"},
        {"SET SQL DIALECT 5;", eeInvDialect, 48, "5", "dialect"},
        {"CREATE DATABASE 'open.fdb;", eeParse, 48, "",
         "An error occured parsing CREATE statement."},
        {"CONNECT;", eeParse, 48, "", "An error occured parsing CONNECT statement."},
        {"INSERT INTO T VALUES (1, 'a');\nCONNECT 'other.fdb';", eeConnect, 48, "other.fdb",
         "\r\nCommit or Rollback the current transaction"},
        {"CONNECT 'other.fdb' USER 'u' TIMEOUT 5;", eeConnect, 48, "other.fdb", "TIMEOUT=5"},
        {"INPUT 'missing.sql';", eeFOpen, 61, "missing.sql", "missing.sql"},
    };
    for (const TFailureCase& c : cases) {
        const EISQLException e = RunFailing(c.Script);
        EXPECT_EQ(e.ExceptionCode(), c.Code) << c.Script;
        EXPECT_EQ(e.ErrorCode(), c.ErrorCode) << c.Script;
        EXPECT_EQ(e.ExceptionData(), c.Data) << c.Script;
        EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos)
            << c.Script << "\n" << e.what();
        // The cases share one connection, so a script that lost it would make the later ones fail
        // for the wrong reason; the test stops here instead.
        ASSERT_TRUE(Db.Connected()) << c.Script;
    }
    // Not one of the scripts left a row: the parse failure ran nothing, the
    // others ended before a commit.
    EXPECT_TRUE(RowsOfT().empty());
}

TEST_F(SqlScriptExecutorTest, StatementWithoutConnectionFails) {
    // The executor still receives Db, only detached, so the failure belongs to the first statement
    // that needs a connection and carries its text.
    Db.Detach();
    const EISQLException e = RunFailing("INSERT INTO T VALUES (1, 'a');");
    EXPECT_EQ(e.ExceptionCode(), eeStatement);
    EXPECT_EQ(e.ExceptionData(), "INSERT INTO T VALUES (1, 'a')");
    EXPECT_STREQ(e.what(), "No active connection");
}

TEST_F(SqlScriptExecutorTest, CreateDatabaseMakesAFileIsqlOpens) {
    Db.Detach();
    // The file name contains a double quote. In the script it is doubled inside the quoted name,
    // and the events and DatabaseName() must give it back single.
    const std::string created = Folder.File("new\"base.fdb");
    TIBSQLObj executor;
    Run(executor, "SET SQL DIALECT 3;\nCREATE DATABASE \"" + Folder.File("new\"\"base.fdb") +
                      "\" PAGE_SIZE 8192 DEFAULT CHARACTER SET ISO8859_1;\n"
                      "CREATE TABLE N (ID INTEGER);\nINSERT INTO N VALUES (7);\nCOMMIT;");
    // After CREATE DATABASE the table's event carries the new file's name, where a script run on
    // the fixture's own database gives an empty string.
    const std::vector<TRecordedEvent> events = {
        {evntDialect, seDialect3, std::int64_t{3}},
        {evntCreate, seDatabase, created},
        {evntCreate, seTable, created},
        {evntRows, seUnk, std::int64_t{1}},
        {evntTransaction, seUnk, false},
    };
    EXPECT_EQ(Events, events);
    ASSERT_TRUE(Db.Connected());
    EXPECT_EQ(Db.DatabaseName(), created);
    Db.Detach();
    const std::string output = test::RunIsql(Folder, created, R"(
SELECT MON$PAGE_SIZE AS PAGESIZE, MON$SQL_DIALECT AS DIALECT FROM MON$DATABASE;
SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CHARSET FROM RDB$DATABASE;
SELECT ID AS NID FROM N;)");
    EXPECT_EQ(ListValues(output, "PAGESIZE"), std::vector<std::string>{"8192"}) << output;
    EXPECT_EQ(ListValues(output, "DIALECT"), std::vector<std::string>{"3"});
    EXPECT_EQ(ListValues(output, "CHARSET"), std::vector<std::string>{"ISO8859_1"});
    EXPECT_EQ(ListValues(output, "NID"), std::vector<std::string>{"7"});

    // DROP DATABASE fails while another attachment uses the database, and
    // then removes it with the work pending on it; what follows has no
    // connection.
    Db.Attach(created);
    TFbDatabase user;
    user.Attach(created);
    const EISQLException inUse = RunFailing("DROP DATABASE;");
    EXPECT_EQ(inUse.ExceptionCode(), eeStatement);
    EXPECT_EQ(inUse.ExceptionData(), "DROP DATABASE");
    user.Detach();
    Events.clear();
    // The first insert is pending when DROP DATABASE runs and does not hinder it. The second then
    // has no connection, so the exception names that insert and not the drop.
    const EISQLException e =
        RunFailing("INSERT INTO N VALUES (8);\nDROP DATABASE;\nINSERT INTO N VALUES (9);\n");
    EXPECT_EQ(Events.back(), (TRecordedEvent{evntDrop, seDatabase, created}));
    EXPECT_EQ(e.ExceptionData(), "INSERT INTO N VALUES (9)");
    EXPECT_STREQ(e.what(), "No active connection");
    EXPECT_FALSE(fs::exists(created));
}

TEST_F(SqlScriptExecutorTest, ConnectAttachesTheNamedDatabaseWithItsClauses) {
    const std::string other = Folder.File("other.fdb");
    {
        TFbDatabase db;
        db.CreateDatabase(other);
        db.ExecuteImmediate("CREATE TABLE O (NAME VARCHAR(10))");
    }
    TIBSQLObj executor;
    // The two bytes are the ISO8859_1 codes of two umlauts and are not valid UTF-8. SET NAMES
    // stands before CONNECT because the character set belongs to the attachment being made.
    Run(executor, "SET NAMES ISO8859_1;\nCONNECT '" + other +
                      "' USER 'sysdba' CACHE 300;\nINSERT INTO O VALUES ('\xe4\xf6');\nCOMMIT;");
    EXPECT_EQ(Events.front(), (TRecordedEvent{evntConnect, seDatabase, other}));
    EXPECT_EQ(Db.DatabaseName(), other);
    EXPECT_EQ(Db.Params().UserName, "sysdba");
    EXPECT_EQ(Db.Params().NumBuffers, 300);
    EXPECT_EQ(Db.Params().CharacterSet, "ISO8859_1");
    TFbTransaction tr(Db);
    EXPECT_EQ(tr.Query("SELECT NAME FROM O"), std::vector<TFbRow>{{"\xe4\xf6"}});
}

TEST_F(SqlScriptExecutorTest, InputFilesRunNestedRelativeToTheirFolder) {
    // More.sql is named without a folder and lies in Sub beside Rows.sql, so it is found only if
    // the name is resolved from the including file's folder.
    WriteFile("Sub/Rows.sql", "INSERT INTO T VALUES (1, 'first');\nINPUT More.sql;\n");
    WriteFile("Sub/More.sql", "SET AUTODDL OFF;\nINSERT INTO T VALUES (2, 'second');\n");
    TIBSQLObj executor;
    Run(executor, "INPUT 'Sub/Rows.sql';\nCOMMIT;");
    EXPECT_EQ(Progress, 2);  // the INPUT files' statements report none
    const std::vector<TRecordedEvent> events = {
        {evntRows, seUnk, std::int64_t{1}},
        {evntISQL, seAutoDDL, false},
        {evntRows, seUnk, std::int64_t{1}},
        {evntTransaction, seUnk, false},
    };
    EXPECT_EQ(Events, events);
    EXPECT_TRUE(executor.AutoDDL());  // the nested run's setting ended with it
    EXPECT_EQ(RowsOfT(), (std::vector<std::string>{"1:first", "2:second"}));
}

TEST_F(SqlScriptExecutorTest, FilesThatInputEachOtherFail) {
    WriteFile("a.sql", "INSERT INTO T VALUES (1, 'a');\nINPUT b.sql;\n");
    WriteFile("b.sql", "INPUT a.sql;\n");
    // The chain goes from a.sql to b.sql and back to a.sql. The second request for a.sql is the
    // one refused, which is why the exception names it and not b.sql.
    const EISQLException e = RunFailing("INPUT a.sql;");
    EXPECT_EQ(e.ErrorCode(), 61);
    EXPECT_EQ(e.ExceptionCode(), eeFOpen);
    EXPECT_EQ(e.ExceptionData(), "a.sql");
}

TEST_F(SqlScriptExecutorTest, EmptyScriptGivesTheTenStatisticsLines) {
    TIBSQLObj executor;
    Run(executor, "");
    EXPECT_EQ(Progress, 0);
    // With no statements the index of the last one is -1.
    EXPECT_EQ(executor.Statements(), -1);
    const TStringList expected = {
        "Execution Time (hh:mm:ss.ssss)~|00:00:00.0000",
        "Prepare Time (hh:mm:ss.ssss)~|00:00:00.0000",
        "Starting Memory~|0",
        "Current Memory~|0",
        "Delta Memory~|0",
        "Number of Buffers~|0",
        "Reads~|0",
        "Writes~|0",
        "Plan~|Not Available",
        "Records Fetched~|0",
    };
    EXPECT_EQ(executor.StatisticsList(), expected);
}

TEST_F(SqlScriptExecutorTest, StatisticsMeasureTheLastQueryOrDataChange) {
    TIBSQLObj executor;
    executor.SetStatistics(true);
    // The figures belong to the UPDATE, as the COMMIT after it does not replace them. Only 'b' is
    // greater than 'a', so one record counts, and NAME has no index, hence the NATURAL plan.
    Run(executor, "INSERT INTO T VALUES (1, 'a');\nINSERT INTO T VALUES (2, 'b');\n"
                  "UPDATE T SET NAME = 'c' WHERE NAME > 'a';\nCOMMIT;");
    const TStringList& lines = executor.StatisticsList();
    ASSERT_EQ(lines.Count(), 10);
    auto value = [&](int index) { return lines[index].substr(lines[index].find("~|") + 2); };
    EXPECT_GT(std::stoll(value(2)), 0);  // starting memory
    EXPECT_GT(std::stoll(value(3)), 0);  // current memory
    EXPECT_GT(std::stoll(value(5)), 0);  // buffers
    EXPECT_EQ(value(8), "PLAN (T NATURAL)");
    EXPECT_EQ(value(9), "1");

    // A query counts the records it fetched.
    TIBSQLObj reader;
    reader.SetStatistics(true);
    Run(reader, "SELECT * FROM T WHERE ID > 0;");
    const TStringList& read = reader.StatisticsList();
    ASSERT_EQ(read.Count(), 10);
    // The table now holds (1, 'a') and (2, 'c'), both with an ID above 0, so two records are
    // fetched, through the primary key's index.
    EXPECT_EQ(read[9], "Records Fetched~|2");
    EXPECT_NE(read[8].find("PLAN (T INDEX"), std::string::npos) << read[8];
}

TEST_F(SqlScriptExecutorTest, PrepareReportsStatementsAndPlansAndRunsNothing) {
    TIBSQLObj executor;
    Prepare(executor, "SELECT NAME FROM T WHERE ID = 1;\nINSERT INTO T VALUES (1, 'a');");
    std::vector<std::string> output;
    executor.OnDataOutput = [&](const std::string& info) { output.push_back(info); };
    executor.DoPrepare();
    // Each statement gives two lines, its text and its plan; an insert of plain values has no
    // plan. RDB$PRIMARY1 is the name Firebird gave the index of T's unnamed primary key.
    const std::vector<std::string> expected = {
        "Statement: SELECT NAME FROM T WHERE ID = 1", "PLAN (T INDEX (RDB$PRIMARY1))",
        "Statement: INSERT INTO T VALUES (1, 'a')", "Not Available"};
    EXPECT_EQ(output, expected);
    EXPECT_EQ(executor.Statements(), 1);
    EXPECT_TRUE(RowsOfT().empty());
}

TEST_F(SqlScriptExecutorTest, CancelStopsBetweenStatements) {
    TIBSQLObj executor;
    Prepare(executor, InsertScript(10000));
    // Replaces the handler set by Prepare, so it has to count Progress itself. Testing for exactly
    // 100 calls Cancel once, although more progress calls follow from the queue.
    executor.OnQueryProgress = [&](TIBSQLObj& sender) {
        if (++Progress == 100)
            sender.Cancel();
    };
    executor.DoISQL();
    // The run ended as a script ends; the worker ran ahead of the progress
    // events by at most the length of the event queue.
    EXPECT_EQ(executor.StatisticsList().Count(), 10);
    EXPECT_GE(Progress, 100);
    EXPECT_LT(Progress, 1000);
    executor.Commit();
    // The number of rows equals Progress, so the statements the worker ran ahead before it stopped
    // were still reported, and none ran unreported.
    EXPECT_EQ(ListValues(Isql("SELECT COUNT(*) AS ROWCOUNT FROM T;"), "ROWCOUNT"),
              std::vector<std::string>{std::to_string(Progress)});
}

TEST_F(SqlScriptExecutorTest, StartedRunWakesItsCallerAndDeliversOnItsThread) {
    TIBSQLObj executor;
    Prepare(executor, "INSERT INTO T VALUES (1, 'a');\nCOMMIT;");
    // Atomic because OnPending is called on a thread other than the test's, while the test reads
    // the count.
    std::atomic<int> wakes{0};
    executor.OnPending = [&] {
        EXPECT_NE(std::this_thread::get_id(), TestThread);
        ++wakes;
    };
    executor.StartISQL();
    // DeliverPending runs the handlers on the calling thread and returns true once the run is
    // over. Until then the loop sleeps until it is woken, or for ten seconds at most, and tries
    // again.
    while (!executor.DeliverPending())
        executor.WaitForPending(std::chrono::seconds(10));
    executor.Finish();
    EXPECT_GT(wakes, 0);
    EXPECT_EQ(Progress, 2);
    EXPECT_EQ(Events.size(), 2u);
    EXPECT_EQ(RowsOfT(), std::vector<std::string>{"1:a"});
}

TEST_F(SqlScriptExecutorTest, ExecutorLeftDuringARunStopsItAndUndoesItsWork) {
    {
        TIBSQLObj executor;
        Prepare(executor, InsertScript(2000));
        // Nothing is delivered and Finish is not called, so the destructor at the end of the block
        // has to end the run by itself, before RowsOfT detaches the database the worker uses.
        executor.StartISQL();
    }
    EXPECT_TRUE(RowsOfT().empty());
}

}  // namespace
}  // namespace zelk
