/*
 * Runs the database, transaction and prepared statement classes against a real Firebird file. The
 * fixture creates the file with a table T for each of its tests and drops it afterwards. The tests
 * mostly write through one transaction and check the outcome with All(), which reads in a
 * transaction of its own and so sees only what was committed. Values come back as text, and a null
 * reads as an empty string, so tests that care about the difference ask the engine with IS NULL.
 * The last test needs no database and checks which identifiers count as plain.
 */
#include "projectdb/firebird/fb_connection.h"
#include "shared/exception.h"

#include "projectdb/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;

class FbConnectionTest : public ::testing::Test {
protected:
    // No commit follows the CREATE TABLE, so the tests rely on ExecuteImmediate making its
    // statement permanent for the transactions that come after it.
    void SetUp() override {
        Path = Folder.File("test.fdb");
        Db.CreateDatabase(Path);
        Db.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(20))");
    }
    // A test may drop or detach the database itself, as DropRemovesTheFile does; Drop() is then
    // not called a second time.
    void TearDown() override {
        if (Db.Connected())
            Db.Drop();
    }

    // The transaction ends uncommitted, which loses nothing because it only reads. The ORDER BY
    // gives the rows a fixed order, which the comparisons with whole vectors need.
    std::vector<TFbRow> All() {
        TFbTransaction tr(Db);
        return tr.Query("SELECT ID, NAME FROM T ORDER BY ID");
    }

    // Members are destroyed in reverse order, so Db goes before the folder that holds its file.
    test::TTempFolder Folder;
    std::string Path;
    TFbDatabase Db;
};

TEST_F(FbConnectionTest, BoundValuesAreStoredAndReadAsText) {
    {
        TFbTransaction tr(Db);
        // The INTEGER column takes its value as a number or as text, and std::monostate stands for
        // null. The apostrophe in O'Brien needs no doubling because the value is bound and never
        // becomes part of the SQL text.
        const TFbParams rows[] = {
            {std::int64_t{1}, std::string("O'Brien")},
            {std::string("2"), std::string("\xe4\xf6\xfc")},  // ISO-8859-1 bytes
            {std::int64_t{3}, std::monostate{}},
        };
        for (const TFbParams& row : rows)
            tr.Execute("INSERT INTO T (ID, NAME) VALUES (?, ?)", row);
        tr.Commit();
        EXPECT_FALSE(tr.Active());
    }
    const std::vector<TFbRow> expected{{"1", "O'Brien"}, {"2", "\xe4\xf6\xfc"}, {"3", ""}};
    EXPECT_EQ(All(), expected);

    // The null came back as "" above, just as an empty string would. Counting with IS NULL proves
    // that row 3 holds a real null.
    TFbTransaction tr(Db);
    EXPECT_EQ(tr.Query("SELECT COUNT(*) FROM T WHERE NAME IS NULL"), std::vector<TFbRow>{{"1"}});
}

TEST_F(FbConnectionTest, TransactionLeftWithoutCommitIsRolledBack) {
    {
        // Leaving the block destroys the transaction while it is still active, and its row must
        // vanish with it.
        TFbTransaction tr(Db);
        tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{1}});
    }
    {
        TFbTransaction tr(Db);
        tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{2}});
        tr.Rollback();
        // After the rollback no transaction is active, so there is nothing left to commit and the
        // call must report that instead of passing silently.
        EXPECT_THROW(tr.Commit(), EDatabaseError);
    }
    EXPECT_TRUE(All().empty());
}

TEST_F(FbConnectionTest, CommitRetainingKeepsTheTransactionAndSavepointsUndoTheirPart) {
    TFbTransaction tr(Db);
    tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{1}});
    tr.CommitRetaining();
    EXPECT_TRUE(tr.Active());

    // Row 2 is undone with its savepoint while the transaction goes on. Row 3 is kept when its
    // savepoint is released, but a release commits nothing, so the final rollback still removes
    // it.
    tr.Savepoint("BEFORE_TWO");
    tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{2}});
    tr.RollbackToSavepoint("BEFORE_TWO");
    tr.Savepoint("BEFORE_THREE");
    tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{3}});
    tr.ReleaseSavepoint("BEFORE_THREE");
    EXPECT_THROW(tr.RollbackToSavepoint("BEFORE_THREE"), EFbError);
    // SQL cannot bind a savepoint name as a parameter; it has to stand in the statement text, so
    // anything but an identifier must be refused.
    EXPECT_THROW(tr.Savepoint("X; DROP TABLE T"), EDatabaseError);
    tr.Rollback();

    // The retained commit stays; everything after it went with the rollback.
    EXPECT_EQ(All(), (std::vector<TFbRow>{{"1", ""}}));
    // The same object can begin a new transaction after a rollback; the row 4 committed in it
    // joins the retained row 1.
    tr.Start();
    tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{4}});
    tr.Commit();
    EXPECT_EQ(All(), (std::vector<TFbRow>{{"1", ""}, {"4", ""}}));
}

TEST_F(FbConnectionTest, ConcurrentWriteFailsAtOnceWithLockConflict) {
    Db.ExecuteImmediate("INSERT INTO T (ID, NAME) VALUES (1, 'a')");
    // Declared inside the test, so this second attachment is gone before TearDown drops the
    // database.
    TFbDatabase other;
    other.Attach(Path);
    TFbTransaction mine(Db);
    TFbTransaction theirs(other);
    // This leaves an uncommitted version of row 1. The other update must fail rather than wait for
    // it: both run on one thread, and the commit that would end the wait comes only further down.
    mine.Execute("UPDATE T SET NAME = ? WHERE ID = 1", {std::string("mine")});
    try {
        theirs.Execute("UPDATE T SET NAME = ? WHERE ID = 1", {std::string("theirs")});
        ADD_FAILURE() << "no lock conflict";
    } catch (const EFbError& e) {
        constexpr std::int64_t updateConflict = 335544451;  // isc_update_conflict
        EXPECT_TRUE(e.HasCode(updateConflict)) << e.Message();
    }
    theirs.Rollback();
    mine.Commit();
    EXPECT_EQ(All(), (std::vector<TFbRow>{{"1", "mine"}}));
}

TEST_F(FbConnectionTest, TextBlobsTakeAndGiveTheirBytes) {
    Db.ExecuteImmediate(
        "CREATE TABLE B (ID INTEGER NOT NULL, TXT BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)");
    std::string large;
    // Grows past 65535 bytes, the most a single blob segment can hold, so the text cannot travel
    // in one piece. The line breaks and the bytes above 127 must survive as well.
    for (int i = 0; large.size() < 100000; ++i)
        large += "Zeile " + std::to_string(i) + " \xe4\xdf\r\n";
    const std::vector<std::string> texts = {"", "kurz \xfc", large};
    {
        TFbTransaction tr(Db);
        TFbStatement insert(tr, "INSERT INTO B (ID, TXT) VALUES (?, ?)");
        // The type is known from preparing the statement, before any value is bound.
        EXPECT_EQ(insert.Params()[1].Type, fftTextBlob);
        for (std::size_t i = 0; i < texts.size(); ++i)
            insert.Execute({static_cast<std::int64_t>(i), texts[i]});
        insert.Execute({std::int64_t{9}, std::monostate{}});
        tr.Commit();
    }
    TFbTransaction tr(Db);
    // An empty blob and a null one both read as "", so the second column tells them apart. The
    // null row has ID 9 and therefore sorts last, as rows[3].
    const auto rows = tr.Query("SELECT TXT, TXT IS NULL FROM B ORDER BY ID");
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(rows[i][0], texts[i]) << i;
        EXPECT_EQ(rows[i][1], "FALSE") << i;
    }
    EXPECT_EQ(rows[3], (TFbRow{"", "TRUE"}));
    // ISO8859_1 uses one byte per character, so the engine's character count must equal the byte
    // size of the string.
    EXPECT_EQ(tr.Query("SELECT CHAR_LENGTH(TXT) FROM B WHERE ID = 2"),
              (std::vector<TFbRow>{{std::to_string(large.size())}}));
}

TEST_F(FbConnectionTest, PreparedStatementKnowsItsTypesAndRunsAcrossCommits) {
    Db.ExecuteImmediate("CREATE SEQUENCE G");
    TFbTransaction tr(Db);
    TFbStatement insert(tr, "INSERT INTO T (ID, NAME) VALUES (NEXT VALUE FOR G, ?) RETURNING ID");
    // A parameter has no name, while the RETURNING value is described like a result column. The 20
    // is the declared length of NAME, the 4 the bytes of an INTEGER.
    const std::vector<TFbField> params{{"", fftVarchar, 20, 0, true}};
    const std::vector<TFbField> columns{{"ID", fftInteger, 4, 0, true}};
    EXPECT_EQ(insert.Params(), params);
    EXPECT_EQ(insert.Columns(), columns);

    // Execute gives back the RETURNING row. The sequence yields 1, 2 and 3 as the one prepared
    // statement runs first in the original transaction, then after a retaining commit, then in a
    // newly started transaction.
    EXPECT_EQ(insert.Execute({std::string("a")}), TFbRow{"1"});
    tr.CommitRetaining();
    EXPECT_EQ(insert.Execute({std::string("b")}), TFbRow{"2"});
    tr.Commit();
    tr.Start();
    EXPECT_EQ(insert.Execute({std::string("c")}), TFbRow{"3"});
    tr.Commit();
    EXPECT_EQ(All(), (std::vector<TFbRow>{{"1", "a"}, {"2", "b"}, {"3", "c"}}));

    tr.Start();
    // Without a RETURNING clause there are no values to give back, so the row is empty.
    EXPECT_EQ(tr.Execute("DELETE FROM T WHERE ID = ?", {std::int64_t{1}}), TFbRow{});
}

TEST_F(FbConnectionTest, DataSurviveDetachAndAttach) {
    {
        TFbTransaction tr(Db);
        tr.Execute("INSERT INTO T (ID, NAME) VALUES (?, ?)", {std::int64_t{7}, std::string("x")});
        tr.Commit();
    }
    Db.Detach();
    EXPECT_FALSE(Db.Connected());
    Db.Attach(Path);
    const std::vector<TFbRow> expected{{"7", "x"}};
    EXPECT_EQ(All(), expected);
}

TEST_F(FbConnectionTest, FailuresRaiseExceptionWithFirebirdText) {
    struct Case {
        const char* Sql;
        TFbParams Params;
        const char* Text;
        const char* SqlState;  // empty: not a Firebird error
    };
    // Each text is a fragment expected in the message. 1 << 40 is beyond the 2147483647 an INTEGER
    // can hold. In the last case the count of values does not match the one placeholder, which is
    // no Firebird error and so carries no SQLSTATE.
    const Case cases[] = {
        {"INSERT INTO NOWHERE (ID) VALUES (1)", {}, "NOWHERE", "42S02"},
        {"INSERT INTO T (ID) VALUES (?)", {std::monostate{}}, "ID", "23000"},
        {"INSERT INTO T (ID) VALUES (?)", {std::string("abc")}, "conversion", "22018"},
        {"INSERT INTO T (ID) VALUES (?)", {std::int64_t{1} << 40}, "overflow", "22003"},
        {"INSERT INTO T (ID) VALUES (?)", {}, "parameters", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        // A fresh transaction for each case keeps one failure from affecting the next.
        TFbTransaction tr(Db);
        try {
            tr.Execute(c.Sql, c.Params);
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(c.Text), std::string::npos) << e.Message();
            const auto* fb = dynamic_cast<const EFbError*>(&e);
            // An exception that is not an EFbError counts as "", so this also checks which kind of
            // exception was raised.
            EXPECT_EQ(fb ? fb->SqlState() : "", c.SqlState);
            if (fb) {
                EXPECT_NE(fb->ErrorCode(), 0);
                EXPECT_FALSE(fb->IsPermissionError());
            }
        }
    }
    TFbDatabase other;
    // A failed attach must leave the object unconnected, and a transaction on an unconnected
    // database is refused by its constructor.
    EXPECT_THROW(other.Attach(Folder.File("missing.fdb")), EFbError);
    EXPECT_FALSE(other.Connected());
    EXPECT_THROW(TFbTransaction{other}, EDatabaseError);
}

TEST_F(FbConnectionTest, DropRemovesTheFile) {
    ASSERT_TRUE(fs::exists(Path));
    Db.Drop();
    EXPECT_FALSE(Db.Connected());
    EXPECT_FALSE(fs::exists(Path));
}

TEST(FbIdentifierTest, PlainIdentifiers) {
    // A plain identifier starts with an ASCII letter of either case and goes on with letters,
    // digits, "_" or "$". The empty string, quotes, blanks, semicolons and the byte 0xE4 all
    // disqualify it.
    const std::pair<const char*, bool> cases[] = {
        {"SYSDBA", true},  {"user_1", true}, {"A$B", true},       {"x", true},
        {"", false},       {"1abc", false},  {"_abc", false},     {"two words", false},
        {"a'b", false},    {"a\"b", false},  {"a;b", false},      {"\xe4nne", false},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(IsPlainIdentifier(text), plain) << text;
}

}  // namespace
}  // namespace zelk
