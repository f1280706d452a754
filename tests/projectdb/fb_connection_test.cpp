#include "projectdb/fb_connection.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;

class FbConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zelk_db_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Path = (Folder / "test.fdb").string();
        Db.CreateDatabase(Path);
        Db.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(20))");
    }
    void TearDown() override {
        if (Db.Connected())
            Db.Drop();
        fs::remove_all(Folder);
    }

    std::vector<TFbRow> All() {
        TFbTransaction tr(Db);
        return tr.Query("SELECT ID, NAME FROM T ORDER BY ID");
    }

    fs::path Folder;
    std::string Path;
    TFbDatabase Db;
};

TEST_F(FbConnectionTest, BoundValuesAreStoredAndReadAsText) {
    {
        TFbTransaction tr(Db);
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

    TFbTransaction tr(Db);
    EXPECT_EQ(tr.Query("SELECT COUNT(*) FROM T WHERE NAME IS NULL"), std::vector<TFbRow>{{"1"}});
}

TEST_F(FbConnectionTest, TransactionLeftWithoutCommitIsRolledBack) {
    {
        TFbTransaction tr(Db);
        tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{1}});
    }
    {
        TFbTransaction tr(Db);
        tr.Execute("INSERT INTO T (ID) VALUES (?)", {std::int64_t{2}});
        tr.Rollback();
        EXPECT_THROW(tr.Commit(), Exception);
    }
    EXPECT_TRUE(All().empty());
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
    };
    const Case cases[] = {
        {"INSERT INTO NOWHERE (ID) VALUES (1)", {}, "NOWHERE"},
        {"INSERT INTO T (ID) VALUES (?)", {std::monostate{}}, "ID"},
        {"INSERT INTO T (ID) VALUES (?)", {std::string("abc")}, "conversion"},
        {"INSERT INTO T (ID) VALUES (?)", {}, "parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        TFbTransaction tr(Db);
        try {
            tr.Execute(c.Sql, c.Params);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.Text), std::string::npos) << e.Message();
        }
    }
    TFbDatabase other;
    EXPECT_THROW(other.Attach((Folder / "missing.fdb").string()), Exception);
    EXPECT_FALSE(other.Connected());
    EXPECT_THROW(TFbTransaction{other}, Exception);
}

TEST_F(FbConnectionTest, DropRemovesTheFile) {
    ASSERT_TRUE(fs::exists(Path));
    Db.Drop();
    EXPECT_FALSE(Db.Connected());
    EXPECT_FALSE(fs::exists(Path));
}

}  // namespace
}  // namespace zelk
