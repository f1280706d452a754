// Creation of a new project database: its parameters and objects, the checks
// of its domains, and the failures that must leave nothing behind.

#include "projectdb/project_db_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zelk {
namespace {

namespace fs = std::filesystem;
using test::ListValues;
using test::ProjectDbTest;

// The new file is inspected by isql, a separate program, so the checks see what is really stored
// and nothing the component might remember.
TEST_F(ProjectDbTest, NewDatabaseHasItsParametersAndObjectsSeenFromOutside) {
    Db.Detach();  // the embedded engine opens a database for one process only
    // The AS names matter: ListValues picks the values out of the output by them, so each column
    // needs a name of its own. Lists are sorted by the queries because they are compared as a
    // whole, order included.
    const std::string output = test::RunIsql(Folder, Path, R"(
SELECT MON$PAGE_SIZE AS PAGESIZE, MON$SQL_DIALECT AS DIALECT FROM MON$DATABASE;
SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CHARSET FROM RDB$DATABASE;
SELECT TRIM(RDB$RELATION_NAME) || ':' || RDB$RELATION_TYPE AS RELATION FROM RDB$RELATIONS
  WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1;
SELECT TRIM(RDB$FIELD_NAME) AS DOMAINNAME FROM RDB$FIELDS
  WHERE RDB$SYSTEM_FLAG = 0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$' ORDER BY 1;
SELECT TRIM(RDB$ROLE_NAME) AS ROLENAME FROM RDB$ROLES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1;
SELECT TRIM(RDB$USER) || '>' || TRIM(RDB$RELATION_NAME) AS MEMBERSHIP FROM RDB$USER_PRIVILEGES
  WHERE RDB$PRIVILEGE = 'M' ORDER BY 1;
SELECT TRIM(RDB$EXCEPTION_NAME) || ':' || RDB$MESSAGE AS EXCEPTIONTEXT FROM RDB$EXCEPTIONS ORDER BY 1;
SELECT COUNT(*) AS PROCEDURES FROM RDB$PROCEDURES;
SELECT COUNT(*) AS TRIGGERS FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0;
SELECT SERIALNO || '|' || NAME || '|' || FORMULA || '|' || REFERENCECOUNTER AS FORMULAROW
  FROM FORMULACOMPARTMENT;
SELECT GEN_ID(GEN_FORMULACOMPARTMENTID, 1) AS NEXTFORMULA FROM RDB$DATABASE;
SELECT GEN_ID(GEN_ACCESSID, 1) AS NEXTACCESS FROM RDB$DATABASE;
)");
    // The complete output is printed with this first check, as a script that failed to run would
    // show up here.
    EXPECT_EQ(ListValues(output, "PAGESIZE"), std::vector<std::string>{"16384"}) << output;
    EXPECT_EQ(ListValues(output, "DIALECT"), std::vector<std::string>{"3"});
    EXPECT_EQ(ListValues(output, "CHARSET"), std::vector<std::string>{"ISO8859_1"});
    // Tables 0, views 1, the import table global temporary (connection) 4.
    const std::vector<std::string> relations = {
        "ACCESS:0",    "ACTUALPROJECT:1", "CONFIGURATION:0", "CONFTYPES:1",
        "DATAEXPORT:1", "FORMULACOMPARTMENT:0", "FORMULAVARIABLES:0", "IMPORTTABLE:4",
        "INSTANCES:0", "MEMBER:0",        "RESOURCE:0",      "VARIABLES:0"};
    EXPECT_EQ(ListValues(output, "RELATION"), relations);
    // Firebird creates a domain named RDB$ plus a number for a column declared without one. The
    // query leaves those out, so only domains created by name are listed.
    const std::vector<std::string> domains = {
        "TACCESSKIND", "TBOOLEAN",    "TDATATYPES",  "TFUNCTIONS",    "TKEYS",
        "TKINDOF",     "TLONGNAMES",  "TMEMBERTYPES", "TNULLKEYS",    "TPROJECTTYPES",
        "TSHORTNAMES", "TSTORAGETYPE", "TSTRUCTS",   "TTEXTBLOB",     "TVARNAMES",
        "TVERYLONGNAMES"};
    EXPECT_EQ(ListValues(output, "DOMAINNAME"), domains);
    EXPECT_EQ(ListValues(output, "ROLENAME"),
              (std::vector<std::string>{"READANDWRITE", "READONLY"}));
    // Privilege "M" in Firebird marks membership in a role, so each pair reads as user and granted
    // role.
    EXPECT_EQ(ListValues(output, "MEMBERSHIP"),
              (std::vector<std::string>{"GUEST>READONLY", "OWNER>READANDWRITE"}));
    // The list is sorted by name, so index 1 is the second exception. With fewer than two, at()
    // throws and the test fails cleanly.
    EXPECT_EQ(ListValues(output, "EXCEPTIONTEXT").at(1),
              "VARCOUNTING:Failure by Counting Variable!");
    // The expected number follows the list in StoredProcedures(), plus two procedures that the
    // list does not contain. A procedure added to the list needs no change here, but one created
    // outside it does.
    EXPECT_EQ(ListValues(output, "PROCEDURES"),
              std::vector<std::string>{std::to_string(StoredProcedures().size() + 2)});
    EXPECT_EQ(ListValues(output, "TRIGGERS"), std::vector<std::string>{"11"});
    // Comparing with a list of one also proves that the default entry is the only formula in a new
    // database.
    EXPECT_EQ(ListValues(output, "FORMULAROW"),
              std::vector<std::string>{"1|Default Entry|nothing|0"});
    // GEN_ID with step 1 advances the generator and returns the new value. The default entry used
    // up 1, so formulas go on with 2, while the untouched access generator gives 1.
    EXPECT_EQ(ListValues(output, "NEXTFORMULA"), std::vector<std::string>{"2"});
    EXPECT_EQ(ListValues(output, "NEXTACCESS"), std::vector<std::string>{"1"});

    // Registered with the role of its creator; the component reported the start.
    EXPECT_EQ(Registry.Aliases, std::vector<std::string>{"project"});
    EXPECT_EQ(Registry.Roles, std::vector<std::string>{"READANDWRITE"});
    // Only the first message is compared, so later progress messages may change without breaking
    // this.
    EXPECT_EQ(Messages.front(), "[Info] Creating Database...");
}

// Key 1 belongs to the default entry, and code that treats 1 as "no formula" depends on no other
// formula getting it.
TEST_F(ProjectDbTest, FirstFormulaObjectGetsKeyTwo) {
    EXPECT_EQ(NewKey("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                     {std::string("F"), std::string("a := b;"), std::int64_t{0}}),
              2);
    // FORMULACOMPARTMENT is left out, because it now holds two rows: the default entry and the
    // formula just made.
    for (const char* table : {"ACCESS", "CONFIGURATION", "RESOURCE", "MEMBER", "VARIABLES",
                              "FORMULAVARIABLES", "INSTANCES"})
        EXPECT_EQ(Value(std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
}

TEST_F(ProjectDbTest, DomainChecksTakeTheirListsAndRefuseOtherValues) {
    struct Case {
        const char* Domain;
        // A std::monostate stands for NULL, so the table can also ask whether a domain takes NULL.
        TFbValue Value;
        bool Accepted;
    };
    const std::string none;
    // The refused values are mostly near misses, such as another letter case or a shortened word,
    // which shows that the lists are matched exactly. NULL needs its own cases: in SQL a check
    // like VALUE IN (...) is unknown for NULL and lets it pass, as with TKINDOF, so a domain
    // refuses NULL only if it is declared NOT NULL.
    const Case cases[] = {
        {"TFUNCTIONS", std::string("Raising_Falling Edge"), true},  // fills the 20 characters
        {"TFUNCTIONS", std::string("Calculate(single)"), true},
        {"TFUNCTIONS", std::string("Rising Edge"), false},
        {"TKINDOF", std::string("Process Variable"), true},
        {"TKINDOF", std::string("process variable"), false},
        {"TACCESSKIND", std::string("actual"), true},
        {"TACCESSKIND", std::string("virtual"), false},
        {"TSTORAGETYPE", std::string("Input/Output"), true},
        {"TSTORAGETYPE", std::string("InOut"), false},
        {"TMEMBERTYPES", std::string("Structured Variable"), true},
        {"TMEMBERTYPES", std::string("Class"), false},
        {"TPROJECTTYPES", std::string("global Container"), true},
        {"TPROJECTTYPES", std::string("Global Container"), false},
        {"TSTRUCTS", std::string("Subrange Data Type"), true},
        {"TSTRUCTS", std::string("Union"), false},
        {"TDATATYPES", std::string("DATE_AND_TIME"), true},
        {"TDATATYPES", std::string("T_Motor"), false},
        {"TBOOLEAN", std::string("Y"), true},
        {"TBOOLEAN", std::string("N"), true},
        {"TBOOLEAN", std::string("J"), false},
        {"TBOOLEAN", std::monostate{}, false},
        {"TKEYS", std::monostate{}, false},
        {"TNULLKEYS", std::monostate{}, true},
        {"TKINDOF", std::monostate{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Domain);
        bool accepted = true;
        try {
            // A cast to a domain runs its check without a table or a stored row. The domain name
            // is part of the statement text, as only the value can be a parameter.
            Rows(std::string("SELECT CAST(? AS ") + c.Domain + ") FROM RDB$DATABASE", {c.Value});
        } catch (const EFbError& e) {
            // Checks the reason as well. A misspelt domain name would raise an error too, and must
            // not pass for a refused value.
            EXPECT_NE(e.Message().find("validation error"), std::string::npos) << e.Message();
            accepted = false;
        }
        EXPECT_EQ(accepted, c.Accepted);
    }

    // Its check can be replaced, as when structure types are added.
    Run("ALTER DOMAIN TDATATYPES DROP CONSTRAINT");
    // The old check has to go first, since a Firebird domain holds only one. "T_Motor", refused in
    // the cases above, is then accepted.
    Run("ALTER DOMAIN TDATATYPES ADD CONSTRAINT CHECK (VALUE IN ('BOOL', 'T_Motor'))");
    EXPECT_EQ(Value("SELECT CAST(? AS TDATATYPES) FROM RDB$DATABASE", {std::string("T_Motor")}),
              "T_Motor");
}

// The import table is a global temporary table: its definition is shared, its rows are not. They
// outlast a commit but stay with the connection that wrote them.
TEST_F(ProjectDbTest, ImportTableRowsBelongToTheirConnection) {
    // Signed in as the same user with the same role, so only the connection can be what keeps the
    // rows apart.
    TFbDatabase other(test::UserParams(test::ProjectOwner, RoleReadAndWrite));
    other.Attach(Path);
    const char* insert =
        "INSERT INTO IMPORTTABLE (VARSTORAGETYPE, VARNAME, VARDATATYPE, ACCESSPATH, "
        "AUTOGENERATED, VARLISTINDICATOR) VALUES ('Input', ?, 'BOOL', 'N', 'N', ?)";
    {
        // Both transactions are open at once, and the block ends them before anything is read. The
        // reads below therefore run in later transactions and also prove that the rows survive a
        // commit.
        TFbTransaction mine(Db);
        TFbTransaction theirs(other);
        // 40000 is above 32767, so the value would not fit a SMALLINT column.
        mine.Execute(insert, {std::string("mine"), std::int64_t{40000}});
        theirs.Execute(insert, {std::string("theirs"), std::int64_t{2}});
        mine.Commit();
        theirs.Commit();
    }
    EXPECT_EQ(Rows("SELECT VARNAME, VARLISTINDICATOR FROM IMPORTTABLE"),
              (std::vector<TFbRow>{{"mine", "40000"}}));
    TFbTransaction tr(other);
    EXPECT_EQ(tr.Query("SELECT VARNAME FROM IMPORTTABLE"), std::vector<TFbRow>{{"theirs"}});
}

// Creations that fail. Each ends with its result text and leaves no file of
// its own and no registration behind.
class FailedCreationTest : public ::testing::Test {
protected:
    // The registry and the message listener are set before the creation starts, because both are
    // used while it runs. Messages and Kinds are filled side by side, so the same index in each
    // describes the same message. The returned text is the result that the tests compare.
    std::string Create(const std::string& path, const std::string& user, bool create = true) {
        data.Creation().SetDatabaseRegistry(&Registry);
        data.OnMessages = test::RecordTexts(Messages, &Kinds);
        return data.Creation().CreateNewProject("", path, user, "secret", "alias", Local, create);
    }

    test::TSettingsFolder Settings;
    test::TTempFolder Folder;
    test::TRecordingRegistry Registry;
    // Declared after Registry and Folder and therefore destroyed before them, so the registry
    // pointer handed over in Create does not outlive its target.
    TDBZelkData data;
    std::vector<std::string> Messages;
    std::vector<TProjectMsgFlags> Kinds;
};

// The user name is refused only once the file exists, so the failure has to undo finished work:
// close the connection, delete the file and take back the registration.
TEST_F(FailedCreationTest, UserNameThatIsNoIdentifierRemovesTheHalfBuiltDatabase) {
    // Each name breaks the rule for plain identifiers differently: by a space, by a quote and by a
    // digit in front.
    for (const char* user : {"two words", "x'; DROP TABLE ACCESS; --", "1st"}) {
        SCOPED_TRACE(user);
        // The same path is used in each round. A file left over from one round would make the next
        // fail with "Wrong Database!" instead of the expected text.
        const std::string path = Folder.File("project.fdb");
        const std::string result = Create(path, user);
        EXPECT_EQ(result, std::string("Failure Creating Database (The user name \"") + user +
                              "\" is not a plain SQL identifier)!");
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(data.Database().Connected());
        EXPECT_TRUE(Registry.Aliases.empty());
        EXPECT_EQ(Messages.back(), "[Hint] Incomplete Database " + path + " removed");
    }
    // One removal for each of the three failed creations, even though no alias was ever left in
    // the list.
    EXPECT_EQ(Registry.Removed, 3);
}

// The clean-up may delete only a file that this creation has made. Here the file was there before,
// so neither the file nor the registry is touched.
TEST_F(FailedCreationTest, AnExistingFileIsNeitherUsedNorRemoved) {
    const std::string path = Folder.File("taken.fdb");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the creation looks at the path.
    std::ofstream(path) << "someone else's data";
    EXPECT_EQ(Create(path, "OWNER"), "Wrong Database!");
    EXPECT_TRUE(fs::exists(path));
    // The text written above has 19 characters; the same size afterwards shows that it was not
    // overwritten.
    EXPECT_EQ(fs::file_size(path), 19u);
    EXPECT_TRUE(Registry.Aliases.empty());
    EXPECT_EQ(Registry.Removed, 0);
    // Fatal, because the second message and its kind are read by index next.
    ASSERT_GE(Messages.size(), 2u);
    // rfind with position 0 finds the text only at the start, so this compares the beginning and
    // leaves open the reason that follows in the brackets.
    EXPECT_EQ(Messages[1].rfind("[Error] Failure Creating Database (", 0), 0u) << Messages[1];
    EXPECT_EQ(Kinds[1], flError);
}

TEST_F(FailedCreationTest, NoCreationWhileAProjectIsOpen) {
    const std::string open = Folder.File("open.fdb");
    // Opened directly on the component's database, so the registry has recorded nothing before the
    // attempt.
    data.Database().CreateDatabase(open);
    const std::string path = Folder.File("second.fdb");
    EXPECT_EQ(Create(path, "OWNER"), "Wrong Database!");
    EXPECT_EQ(Messages.back(),
              "[Error] Cannot Register Data Base " + path + ": Close the Open Data Base!");
    EXPECT_FALSE(fs::exists(path));
    // The refusal must not close or replace the database that was already open.
    EXPECT_TRUE(data.Database().Connected());
    EXPECT_TRUE(Registry.Aliases.empty());
}

// With create false the call reports success and registers the alias without making a file or
// complaining that there is none.
TEST_F(FailedCreationTest, WithoutCreateOnlyTheRegistrationIsWritten) {
    const std::string path = Folder.File("elsewhere.fdb");
    EXPECT_EQ(Create(path, "OWNER", false), test::CreationFinished);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Registry.Aliases, std::vector<std::string>{"alias"});
}

}  // namespace
}  // namespace zelk
