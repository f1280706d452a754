// Reading an SQL script without a database: the split into statements, the
// interactive-SQL commands and the CREATE and CONNECT statements.

#include "projectdb/sqlscript/sql_script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Breaks the script into lines with SetText, runs ParseSQL with ";" as the starting terminator and
// returns the statements it collected. The parse result is passed on only when the caller gives a
// pointer, so a caller that needs to know about failure must ask for it.
std::vector<std::string> Split(const std::string& script, bool* ok = nullptr) {
    TStringList source;
    source.SetText(script);
    TStringList dest;
    const bool parsed = ParseSQL(source, dest, ";");
    if (ok != nullptr)
        *ok = parsed;
    return dest.Lines();
}

// Name is printed when a case fails. Statements holds the exact text expected, in which the lines
// of one statement are joined by \r\n although the scripts themselves use \n.
struct TSplitCase {
    const char* Name;
    const char* Script;
    std::vector<std::string> Statements;
};

// Statements are expected without their terminator, and SET TERM lines yield no statement of their
// own. In the second case "SET TERM ^ ;" makes ^ the terminator, so the ";" after EXIT stays
// inside the procedure, "END^" ends it, and "SET TERM ; ^" brings ";" back for the INSERT.
TEST(SqlScriptParser, SplitsScriptsIntoStatements) {
    // Comments are treated by kind and place: a block comment behind the terminator joins the
    // statement before it, while one ahead of a statement, or a "--" comment after the terminator,
    // is dropped. Blank lines vanish between the lines of a statement but stay inside a literal,
    // where they are data: 'a\n\nb;' keeps its empty line.
    const TSplitCase cases[] = {
        {"plain script with the start terminator",
         "CREATE TABLE T (ID INTEGER);\nINSERT INTO T VALUES (1);\n",
         {"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (1)"}},
        {"SET TERM to ^ and back",
         "SET TERM ^ ;\nCREATE PROCEDURE P AS\nBEGIN\n  EXIT;\nEND^\nSET TERM ; ^\n"
         "INSERT INTO T VALUES (1);",
         {"CREATE PROCEDURE P AS\r\nBEGIN\r\n  EXIT;\r\nEND", "INSERT INTO T VALUES (1)"}},
        {"SET TERM ; first keeps the terminator",
         "SET TERM ;\nINSERT INTO T VALUES (1);\nINSERT INTO T VALUES (2);",
         {"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"}},
        {"trailing comment stays with its statement",
         "INSERT INTO T VALUES (1); /* note */\nINSERT INTO T VALUES (2);",
         {"INSERT INTO T VALUES (1) /* note */", "INSERT INTO T VALUES (2)"}},
        {"trailing comment over several lines",
         "INSERT INTO T VALUES (1); /* note\n  goes on */\nINSERT INTO T VALUES (2);",
         {"INSERT INTO T VALUES (1) /* note\r\n  goes on */", "INSERT INTO T VALUES (2)"}},
        {"comment over several lines before a statement, text after it kept",
         "/* first;\n   second */ INSERT INTO T VALUES (1);\n"
         "/* one line */ INSERT INTO T VALUES (2);",
         {"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"}},
        {"a comment that opens without terminator continues the statement",
         "SELECT * /* all\ncolumns; */ FROM T;",
         {"SELECT * /* all\r\ncolumns; */ FROM T"}},
        {"literal holding the terminator and comment marks",
         "INSERT INTO T VALUES ('a;b /* c', 'it''s; -- d');\nINSERT INTO \"X;Y\" VALUES (2);",
         {"INSERT INTO T VALUES ('a;b /* c', 'it''s; -- d')", "INSERT INTO \"X;Y\" VALUES (2)"}},
        {"literal over several lines keeps its blank line",
         "INSERT INTO T VALUES ('a\n\nb;');",
         {"INSERT INTO T VALUES ('a\r\n\r\nb;')"}},
        {"-- comments",
         "-- header; with a terminator\nINSERT INTO T VALUES (1); -- after\n"
         "SELECT * -- all; not the end\nFROM T;",
         {"INSERT INTO T VALUES (1)", "SELECT * -- all; not the end\r\nFROM T"}},
        {"continuation line with blanks after the terminator",
         "SELECT *\n\n   FROM T;   \nINSERT INTO T VALUES (1);",
         {"SELECT *\r\n   FROM T", "INSERT INTO T VALUES (1)"}},
        {"two statements on one line",
         "INSERT INTO T VALUES (1); INSERT INTO T VALUES (2);",
         {"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"}},
        {"a last statement without terminator", "COMMIT;\nINSERT INTO T VALUES (1)",
         {"COMMIT", "INSERT INTO T VALUES (1)"}},
        {"blank statements are dropped", ";\n  ;  \n\n", {}},
        {"alternative quoting with brackets",
         "INSERT INTO T (A) VALUES (q'{it's; here}');\nINSERT INTO T (A) VALUES (Q'(a;)');"
         "INSERT INTO T (A) VALUES (q'[b;]'), (q'<c;>');",
         {"INSERT INTO T (A) VALUES (q'{it's; here}')", "INSERT INTO T (A) VALUES (Q'(a;)')",
          "INSERT INTO T (A) VALUES (q'[b;]'), (q'<c;>')"}},
        {"alternative quoting with a repeated delimiter, over lines",
         "INSERT INTO T (A) VALUES (q'!one; -- two\n\n/* three'!');\nCOMMIT;",
         {"INSERT INTO T (A) VALUES (q'!one; -- two\r\n\r\n/* three'!')", "COMMIT"}},
        {"q at the end of a name starts no alternative literal",
         "SELECT Xq'(;' FROM T; SELECT 1 FROM T;", {"SELECT Xq'(;' FROM T", "SELECT 1 FROM T"}},
    };
    for (const TSplitCase& c : cases) {
        // Starts as the opposite of what is expected, so the check below passes only if ParseSQL
        // really reported success.
        bool ok = false;
        EXPECT_EQ(Split(c.Script, &ok), c.Statements) << c.Name;
        EXPECT_TRUE(ok) << c.Name;
    }
}

TEST(SqlScriptParser, ScriptEndingInsideACommentFails) {
    for (const char* script : {"INSERT INTO T VALUES (1);\n/* open\nstill open",
                               "INSERT INTO T VALUES (1) /* open", "/* */ /*"}) {
        bool ok = true;
        Split(script, &ok);
        EXPECT_FALSE(ok) << script;
    }
}

// Value is compared together with its type: a file name or character set is a string, a switch is
// a bool and the dialect is an int. Empty braces stand for a value that holds nothing.
struct TCommandCase {
    const char* Statement;
    TISQLAction Action;
    TISQLValue Value;
};

// Keywords match in either case and have short forms such as IN and AUTO. File names keep their
// case, but the character set is raised: win1252 gives WIN1252. A switch without ON or OFF counts
// as on, so "SET STATS" gives true. SET TRANSACTION and SET GENERATOR belong to the database and
// must come back as actUnk.
TEST(SqlScriptParser, RecognisesInteractiveCommands) {
    const TCommandCase cases[] = {
        {"EXIT", actUnSup, {}},
        {"show tables", actUnSup, {}},
        {"INPUT Sub/Rows.sql", actInput, std::string("Sub/Rows.sql")},
        {"in 'My Rows.sql'", actInput, std::string("My Rows.sql")},
        {"OUTPUT out.txt", actOutput, std::string("out.txt")},
        {"SET AUTODDL OFF", actAutoDDL, false},
        {"set autoddl on", actAutoDDL, true},
        {"SET AUTO OFF", actAutoDDL, false},
        {"SET AUTODDL", actAutoDDL, true},
        {"SET NAMES win1252", actNames, std::string("WIN1252")},
        {"SET SQL DIALECT 1", actDialect, 1},
        {"SET COUNT OFF", actCount, false},
        {"SET TIME ON", actTime, true},
        {"SET STATS", actStats, true},
        {"INSERT INTO T VALUES (1)", actUnk, {}},
        {"SET TRANSACTION", actUnk, {}},
        {"SET GENERATOR G TO 5", actUnk, {}},
    };
    for (const TCommandCase& c : cases) {
        // Filled beforehand so that the cases expecting an empty value show that IsISQLCommand
        // clears it, even for a statement it does not recognise.
        TISQLValue value = std::string("left over");
        EXPECT_EQ(IsISQLCommand(c.Statement, value), c.Action) << c.Statement;
        EXPECT_EQ(value, c.Value) << c.Statement;
    }
}

TEST(SqlScriptParser, DialectThatIsNoIntegerIsAnInvalidDialect) {
    TISQLValue value;
    // Caught by hand, not with EXPECT_THROW, because the codes and data carried by the exception
    // are checked too. The data is the offending word in upper case: "three" arrives as "THREE".
    try {
        IsISQLCommand("SET SQL DIALECT three", value);
        FAIL() << "no exception";
    } catch (const EISQLException& e) {
        EXPECT_EQ(e.ErrorCode(), 48);
        EXPECT_EQ(e.ExceptionCode(), eeInvDialect);
        EXPECT_EQ(e.ExceptionData(), "THREE");
    }
}

// Name and Params matter only where Ok is true; after a refused statement the outputs are not
// compared.
struct TConnectCase {
    const char* Statement;
    bool Ok;
    std::string Name;
    std::vector<std::string> Params;
};

// Parameters come out as KEY=value in the order of the statement, with CACHE turned into
// NUM_BUFFERS and USERNAME treated like USER. User and password lose their quotes, whereas a role
// keeps its own. A doubled quote inside a quoted name becomes one, and a last keyword without a
// value stays as a bare key.
TEST(SqlScriptParser, ReadsConnectStatements) {
    const TConnectCase cases[] = {
        {"CONNECT '/data/x.fdb' USER 'sysdba' PASSWORD 'secret'", true, "/data/x.fdb",
         {"USER_NAME=sysdba", "PASSWORD=secret"}},
        {"CONNECT x.fdb USER sysdba ROLE 'Rw'", true, "x.fdb",
         {"USER_NAME=sysdba", "SQL_ROLE_NAME='Rw'"}},
        {"CONNECT server:/data/x.fdb ROLE \"Mixed\" USER 'u' CACHE 100", true,
         "server:/data/x.fdb", {"SQL_ROLE_NAME=\"Mixed\"", "USER_NAME=u", "NUM_BUFFERS=100"}},
        {"CONNECT \"it\"\"s.fdb\" USERNAME \"u\"", true, "it\"s.fdb", {"USER_NAME=u"}},
        {"connect 'x.fdb'", true, "x.fdb", {}},
        {"CONNECT 'x.fdb' USER 'u' TIMEOUT 5 PASSWORD", true, "x.fdb",
         {"USER_NAME=u", "TIMEOUT=5", "PASSWORD"}},
        {"CONNECT 'x.fdb USER u", false, "", {}},
        {"CONNECT", false, "", {}},
    };
    for (const TConnectCase& c : cases) {
        std::string name;
        TStringList params;
        EXPECT_EQ(ParseDBConnect(c.Statement, name, params), c.Ok) << c.Statement;
        if (!c.Ok)
            continue;
        EXPECT_EQ(name, c.Name) << c.Statement;
        EXPECT_EQ(params.Lines(), c.Params) << c.Statement;
    }
}

TEST(SqlScriptParser, ReadsCreateStatements) {
    std::string name;
    std::string params;
    // The doubled quote in the name is reduced to one, and a user in double quotes is handed on in
    // single quotes. The rest of the statement is returned as text, leading blanks included, so
    // the comparisons below are sensitive to spacing.
    ASSERT_TRUE(ParseDBCreate("CREATE DATABASE 'it''s.fdb' USER \"sysdba\" PAGE_SIZE 8192", name,
                              params));
    EXPECT_EQ(name, "it's.fdb");
    EXPECT_EQ(params, "  USER 'sysdba' PAGE_SIZE 8192");
    // Reuses name and params from the first call, so the single blank expected below also shows
    // that the old clauses were replaced.
    ASSERT_TRUE(ParseDBCreate("create schema \"x.fdb\"", name, params));
    EXPECT_EQ(name, "x.fdb");
    EXPECT_EQ(params, " ");
    EXPECT_FALSE(ParseDBCreate("CREATE DATABASE 'x.fdb", name, params));
    EXPECT_FALSE(ParseDBCreate("CREATE DATABASE", name, params));
}

TEST(SqlScriptParser, DataDefinitionEvents) {
    const struct {
        const char* Statement;
        TSQLEvent Event;
        TSQLSubEvent SubEvent;
    } cases[] = {
        {"CREATE TABLE T (ID INTEGER)", evntCreate, seTable},
        {"alter procedure P\r\nAS BEGIN END", evntAlter, seProcedure},
        {"DROP VIEW V", evntDrop, seView},
        {"CREATE GENERATOR G", evntCreate, seGenerator},
        {"CREATE UNIQUE INDEX I ON T (ID)", evntCreate, seUnk},
        {"DECLARE EXTERNAL FUNCTION F", evntUnk, seUnk},
    };
    for (const auto& c : cases) {
        // Both start with values that no case expects, so GetEvent must set each of them even when
        // it knows neither word. "CREATE UNIQUE INDEX" shows that the event can be known while the
        // sub-event is not.
        TSQLEvent event = evntISQL;
        TSQLSubEvent subEvent = seAutoDDL;
        GetEvent(c.Statement, event, subEvent);
        EXPECT_EQ(event, c.Event) << c.Statement;
        EXPECT_EQ(subEvent, c.SubEvent) << c.Statement;
    }
}

}  // namespace
}  // namespace zelk
