// Check lists of the domain enumerations used as CHECK constraints of
// database domains: listed values are stored, others refused by the database.

#include "projectdb/firebird/fb_connection.h"
#include "shared/domain_enums.h"
#include "shared/exception.h"
#include "shared/string_list.h"

#include "projectdb/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;

// An embedded database in a temporary folder of its own, removed afterwards.
class CheckListDomainTest : public ::testing::Test {
protected:
    void SetUp() override { Db.CreateDatabase(Folder.File("project.fdb")); }
    void TearDown() override {
        if (Db.Connected())
            Db.Drop();
        EXPECT_FALSE(fs::exists(Folder.File("project.fdb")));
    }

    // A domain over the check list and a table with one column of it.
    void CreateDomainAndTable(const std::string& checkList) {
        Db.ExecuteImmediate("CREATE DOMAIN D_DATATYPE AS VARCHAR(64) CHECK (VALUE IN (" +
                            checkList + "))");
        Db.ExecuteImmediate("CREATE TABLE TYPES (ID INTEGER NOT NULL, DATATYPE D_DATATYPE)");
    }

    // Inserts the value in a transaction of its own; true when the database
    // accepted it, which a read with the value bound confirms.
    bool Insert(const std::string& value) {
        const std::int64_t id = ++LastId;
        try {
            TFbTransaction tr(Db);
            tr.Execute("INSERT INTO TYPES (ID, DATATYPE) VALUES (?, ?)", {id, value});
            tr.Commit();
        } catch (const Exception& e) {
            LastError = e.Message();
            return false;
        }
        TFbTransaction tr(Db);
        const auto rows =
            tr.Query("SELECT ID FROM TYPES WHERE DATATYPE = ?", {value});
        EXPECT_EQ(rows, std::vector<TFbRow>{{std::to_string(id)}}) << value;
        return true;
    }

    test::TTempFolder Folder;
    TFbDatabase Db;
    std::int64_t LastId = 0;
    std::string LastError;
};

struct Case {
    const char* Value;
    bool Accepted;
};

TEST_F(CheckListDomainTest, DataTypeDomainTakesBuiltInAndListedUserTypes) {
    TStringList userTypes;
    userTypes.Add("T_Motor");
    userTypes.Add("Valve2");
    CreateDomainAndTable(AllstrDataType(&userTypes));

    const Case cases[] = {
        {"T_Motor", true}, {"Valve2", true}, {"BOOL", true},   {"INT", true},
        {"Pump", false},   {"t_motor", false}, {"T_Motor2", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(Insert(c.Value), c.Accepted) << LastError;
        if (!c.Accepted) {
            EXPECT_NE(LastError.find("validation error"), std::string::npos) << LastError;
        }
    }
}

TEST_F(CheckListDomainTest, QuotedTextsStaySingleValuesOfTheList) {
    // "a', 'b" must stay one value: a broken quote would have made it two.
    CreateDomainAndTable(QuotedCheckList({"O'Brien", "a', 'b", "plain"}));

    const Case cases[] = {
        {"O'Brien", true}, {"a', 'b", true}, {"plain", true},
        {"O", false},      {"a", false},     {"b", false},   {"O''Brien", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(Insert(c.Value), c.Accepted) << LastError;
    }
}

TEST(CheckListTest, DataTypeListRefusesNamesThatAreNoTypeNames) {
    for (const char* name : {"O'Brien", "T_Motor')) --", "Two words"}) {
        SCOPED_TRACE(name);
        TStringList userTypes;
        userTypes.Add("T_Motor");
        userTypes.Add(name);
        EXPECT_THROW(AllstrDataType(&userTypes), Exception);
    }
}

}  // namespace
}  // namespace zelk
