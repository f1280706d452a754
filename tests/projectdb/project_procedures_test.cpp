// Stored procedures and triggers of a project database, run on a new one.

#include "projectdb/firebird/fb_events.h"
#include "projectdb/project_db_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace std::chrono_literals;
using test::ProjectDbTest;

using TRows = std::vector<TFbRow>;

// Rows come back as text, with null as an empty string, so keys are turned into text before they
// are compared.
std::string Str(std::int64_t value) { return std::to_string(value); }

TEST_F(ProjectDbTest, ProjectTreeWalksDepthFirstInPositionOrder) {
    const std::int64_t res = NewResource();
    const std::int64_t root = NewMember("Root", res);
    // B is inserted before A but has the higher position, so a walk in key order would give B
    // first and fail the test.
    const std::int64_t b = NewMember("B", res, root, 2);
    const std::int64_t a = NewMember("A", res, root, 1);
    const std::int64_t a1 = NewMember("A1", res, a, 1);
    const std::int64_t b1 = NewMember("B1", res, b, 1);
    const char* tree = "SELECT MEMID, MEMLEVEL FROM PROJECTTREE(?, ?)";
    // MEMLEVEL counts from 1 at the start row. Each child comes right after its parent's row and
    // before the next sibling, so A1 at level 3 stands between A and B, both at level 2.
    EXPECT_EQ(Rows(tree, {root, std::int64_t{1}}),
              (TRows{{Str(root), "1"}, {Str(a), "2"}, {Str(a1), "3"}, {Str(b), "2"},
                     {Str(b1), "3"}}));
    // The level belongs to the walk, not to the member: A1 had level 3 from Root and has 1 when
    // the walk starts there.
    EXPECT_EQ(Rows(tree, {a1, std::int64_t{1}}), (TRows{{Str(a1), "1"}}));
    // An unknown start key gives no rows and no error.
    EXPECT_EQ(Rows(tree, {std::int64_t{999999}, std::int64_t{1}}), TRows{});

    // A subtree moves to another resource as a whole.
    const std::int64_t other = NewResource("Other");
    // The resource comes first, then the member. Only A is named, yet A1 goes with it, while Root,
    // B and B1 stay behind.
    Run("EXECUTE PROCEDURE UPDATEMEMBER2(?, ?)", {other, a});
    EXPECT_EQ(Rows("SELECT SERIALNO FROM MEMBER WHERE RESOURCEKEY = ? ORDER BY SERIALNO", {other}),
              (TRows{{Str(a)}, {Str(a1)}}));
}

// The cycle is made by an ordinary UPDATEMEMBER, which accepts it; the refusal comes later, when
// the tree is read. Since A has left Root by then, the walk from Root finds no children and gives
// a single row.
TEST_F(ProjectDbTest, ProjectTreeRefusesAParentCycle) {
    const std::int64_t res = NewResource();
    const std::int64_t root = NewMember("Root", res);
    const std::int64_t a = NewMember("A", res, root);
    const std::int64_t b = NewMember("B", res, a);
    const std::int64_t c = NewMember("C", res, b);
    // Below hangs under B without being part of the cycle and has no children. A walk downwards
    // from it would never meet the cycle, so refusing it depends on looking at its parents.
    const std::int64_t below = NewMember("Below", res, b);
    // A's parent becomes C: A -> C -> B -> A.
    Run("EXECUTE PROCEDURE UPDATEMEMBER(?, ?, ?, ?)", {a, std::int64_t{0}, std::int64_t{0}, c});

    for (const std::int64_t start : {a, b, c, below}) {
        SCOPED_TRACE(start);
        // The time is taken so that a walk which circles for long before it gives up fails the
        // test as well, even if it ends in an error.
        const auto began = std::chrono::steady_clock::now();
        try {
            Rows("SELECT MEMID FROM PROJECTTREE(?, 1)", {start});
            // Reached only when the query returned rows instead of throwing.
            ADD_FAILURE() << "no refusal";
        } catch (const EFbError& e) {
            EXPECT_NE(e.Message().find("PARENTCYCLE"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("lies on or below a parent cycle"), std::string::npos);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    }
    // Moving a member takes its subtree along, so it is refused on a cycle too, here even though A
    // already belongs to this resource.
    EXPECT_THROW(Run("EXECUTE PROCEDURE UPDATEMEMBER2(?, ?)", {res, a}), EFbError);
    // The rest of the tree is still walked.
    EXPECT_EQ(Rows("SELECT MEMID, MEMLEVEL FROM PROJECTTREE(?, 1)", {root}),
              (TRows{{Str(root), "1"}}));
}

// A counter is one more than the uses counted so far, because the access row itself starts at 1.
// Uses are variables that point to the row and formula parameters that point to such a variable.
TEST_F(ProjectDbTest, AccessCountersFollowEveryUse) {
    const std::int64_t m = NewMember("M", NewResource());
    const std::int64_t accA = NewKey("EXECUTE PROCEDURE INSACCESS(?, ?, ?, ?, ?, ?, ?)",
                                     {std::string("A"), std::string(""), std::string(""),
                                      std::string(""), std::string("BOOL"), std::string("N"),
                                      std::string("N")});
    EXPECT_EQ(Counter(accA), "1");  // an inserted access row starts at 1

    // The keys live outside the steps because a later step needs what an earlier one stored: the
    // move to B uses both vA and accB. The steps therefore cannot be reordered or run alone.
    std::int64_t vA = 0, vB = 0, vC = 0, accB = 0, accC = 0, param = 0;
    struct Step {
        const char* What;
        std::function<void()> Do;
        // The expected counters after the step; a null pointer means that the access row does not
        // exist yet.
        const char *A, *B, *C;
    };
    const Step steps[] = {
        {"first use of A",
         [&] {
             // This use points to the access row made above through its last argument, so no new
             // row appears and A goes from 1 to 2.
             vA = NewKey("EXECUTE PROCEDURE INSVARIABLES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {std::string("c"), std::string("Input"), m, std::int64_t{-1},
                          std::string("Variable"), std::string("not specified"), std::int64_t{0},
                          std::int64_t{0}, accA});
         },
         "2", nullptr, nullptr},
        {"B and C with a use each",
         [&] {
             // NewVariable inserts an access row and its first use in one call, so B and C each
             // show 2 at once: 1 for the row and 1 for the use.
             vB = NewVariable(m, "B");
             vC = NewVariable(m, "C");
             accB = AccessOf(vB);
             accC = AccessOf(vC);
         },
         "2", "2", "2"},
        {"the use of A moves to B",
         [&] { Run("UPDATE VARIABLES SET ACCESSKEY = ? WHERE SERIALNO = ?", {accB, vA}); }, "1",
         "3", "2"},
        {"a use set to null counts nothing",
         [&] { Run("UPDATE VARIABLES SET ACCESSKEY = NULL WHERE SERIALNO = ?", {vA}); }, "1", "3",
         "2"},
        {"a formula parameter on B's variable",
         [&] {
             const std::int64_t f = NewKey("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                                           {std::string("F"), std::string("x"), std::int64_t{0}});
             // The parameter names the variable vB, not an access row, yet the count goes up on
             // the row behind that variable. B goes from 3 to 4, because the step before, which
             // set vA's key to null, left B at 3.
             param = NewKey("EXECUTE PROCEDURE INSFVARIABLES(?, ?, ?, ?)",
                            {std::string("p"), vB, f, std::int64_t{1}});
         },
         "1", "4", "2"},
        {"the parameter moves to C's variable",
         [&] { Run("UPDATE FORMULAVARIABLES SET VARIABLESKEY = ? WHERE SERIALNO = ?", {vC, param}); },
         "1", "3", "3"},
        {"B's variable goes",
         [&] { Run("DELETE FROM VARIABLES WHERE SERIALNO = ?", {vB}); }, "1", "2", "3"},
        {"the parameter goes",
         [&] { Run("DELETE FROM FORMULAVARIABLES WHERE SERIALNO = ?", {param}); }, "1", "2", "2"},
    };
    // All steps work on the same database, so each expected number builds on the one before. For B
    // they run 2, 3, 3, 4, 3, 2, 2.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        EXPECT_EQ(Counter(accA), step.A);
        if (step.B) {
            EXPECT_EQ(Counter(accB), step.B);
        }
        if (step.C) {
            EXPECT_EQ(Counter(accC), step.C);
        }
    }
}

TEST_F(ProjectDbTest, DecrementCounterAtZeroRaisesAndKeepsZero) {
    const std::int64_t v = NewVariable(NewMember("M", NewResource()), "A");
    const std::int64_t acc = AccessOf(v);
    // The new variable left the counter at 2. Setting it to 1 by hand lets a single call reach 0,
    // the lowest value the procedure accepts.
    Run("UPDATE ACCESS SET ACCESSCOUNTER = 1 WHERE SERIALNO = ?", {acc});
    Run("EXECUTE PROCEDURE DECREMENTCOUNTER(?)", {acc});
    EXPECT_EQ(Counter(acc), "0");
    // A counter already at 0 and a key without an access row end in the same exception, so callers
    // cannot tell the two apart by the message.
    for (const std::int64_t key : {acc, std::int64_t{999999}}) {
        try {
            Run("EXECUTE PROCEDURE DECREMENTCOUNTER(?)", {key});
            ADD_FAILURE() << "no exception";
        } catch (const EFbError& e) {
            EXPECT_NE(e.Message().find("Failure by Counting Variable!"), std::string::npos)
                << e.Message();
        }
    }
    // Run commits only after the statement has succeeded, so the refused calls leave 0 and not -1.
    EXPECT_EQ(Counter(acc), "0");
    // A use whose count is gone cannot go: the trigger refuses it.
    EXPECT_THROW(Run("DELETE FROM VARIABLES WHERE SERIALNO = ?", {v}), EFbError);
    // The exception in the trigger undoes the delete that fired it, so the variable is still
    // there.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES"), "1");
}

TEST_F(ProjectDbTest, RenamingAMemberRenamesTheVariablesNamedAfterIt) {
    const std::int64_t res = NewResource();
    const std::int64_t type = NewMember("M1", res);
    const std::int64_t user = NewMember("User", res);
    const std::int64_t other = NewMember("Other", res);
    const std::int64_t untouched = NewMember("Untouched", res);
    // The four variables cover a match by name, a match by data type, a match in another member,
    // and M10, which only begins with M1 and must stay as it is.
    const std::int64_t named = NewVariable(user, "M1", "BOOL");
    const std::int64_t typed = NewVariable(user, "inst", "M1");
    const std::int64_t elsewhere = NewVariable(other, "M1", "INT");
    const std::int64_t similar = NewVariable(untouched, "M10", "M10");
    // Clears the time stamps of all members, so that one found after the rename was set by the
    // rename.
    Run("UPDATE MEMBER SET LASTVARIABLEACCESS = NULL");

    Run("UPDATE MEMBER SET MEMBER = 'M2' WHERE SERIALNO = ?", {type});
    // Name and data type are kept in the access row, not in VARIABLES, so the check goes through
    // ACCESSKEY.
    const char* access = "SELECT a.VARNAME, a.VARDATATYPE FROM VARIABLES v "
                         "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE v.SERIALNO = ?";
    // Only the column that held M1 changes: here the name, with BOOL kept, and for the typed
    // variable the data type, with its name inst kept.
    EXPECT_EQ(Rows(access, {named}), (TRows{{"M2", "BOOL"}}));
    EXPECT_EQ(Rows(access, {typed}), (TRows{{"inst", "M2"}}));
    EXPECT_EQ(Rows(access, {elsewhere}), (TRows{{"M2", "INT"}}));
    EXPECT_EQ(Rows(access, {similar}), (TRows{{"M10", "M10"}}));
    // The members whose variables changed carry a new time stamp.
    EXPECT_EQ(Rows("SELECT SERIALNO FROM MEMBER WHERE LASTVARIABLEACCESS IS NOT NULL "
                   "ORDER BY SERIALNO"),
              (TRows{{Str(user)}, {Str(other)}}));

    // An update that keeps the name changes no variable.
    Run("UPDATE MEMBER SET DESCRIPTION = 'new', LASTVARIABLEACCESS = NULL WHERE SERIALNO = ?",
        {type});
    // The instance still has the data type M2 after an update that touched only the description
    // and the time stamp.
    EXPECT_EQ(Rows(access, {typed}), (TRows{{"inst", "M2"}}));
}

TEST_F(ProjectDbTest, SecondUseOfANameInAMemberPostsVarNameChng) {
    const std::int64_t m = NewMember("M", NewResource());
    TFbEvents events(Db, {"VARNAMECHNG"});
    // The interest is registered before the first insert, since an event posted earlier would not
    // be seen as a pending one. Firebird sends events at commit, and each insert here is committed
    // by Run.
    events.RegisterEvents();
    std::vector<std::string> seen;
    events.OnEvent = [&](const std::string& name, std::uint32_t) { seen.push_back(name); };
    NewVariable(m, "X");
    NewVariable(NewMember("N", NewResource()), "X");  // the same name in another member
    // This wait is for something that should not come: an event that arrives within 200 ms is
    // delivered, and then the check for an empty list fails.
    if (events.WaitForPending(200ms))
        events.DeliverPending();
    EXPECT_TRUE(seen.empty());
    NewVariable(m, "X");
    // Waits for up to 50 rounds of 100 ms, five seconds in all, but stops at the first event, so a
    // passing run is short.
    for (int i = 0; i < 50 && seen.empty(); ++i)
        if (events.WaitForPending(100ms))
            events.DeliverPending();
    EXPECT_EQ(seen, std::vector<std::string>{"VARNAMECHNG"});
}

TEST_F(ProjectDbTest, ANameIsCountedAmongTheMembersOwnVariables) {
    // Counted from the member's uses when it has fewer than there are access
    // rows of the name, else from the access rows: the same counts either way.
    const std::int64_t res = NewResource();
    const std::int64_t small = NewMember("Small", res);
    const std::int64_t big = NewMember("Big", res);
    // Adds a use of an existing access row, where NewVariable would also add a new row. This lets
    // the number of uses and the number of access rows of a name differ.
    const auto use = [&](std::int64_t member, std::int64_t access) {
        NewKey("EXECUTE PROCEDURE INSVARIABLES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {std::string("c"), std::string("Input"), member, std::int64_t{-1},
                std::string("Variable"), std::string("not specified"), std::int64_t{0},
                std::int64_t{0}, access});
    };
    // "Start" in five other members, once in Small and twice in Big.
    for (int i = 0; i < 5; ++i)
        NewVariable(NewMember("Other" + Str(i), res), "Start");
    NewVariable(small, "Start");
    NewVariable(big, "Start");
    NewVariable(big, "Start");
    // The global "G", one access row used twice by Big and by two others.
    const std::int64_t global = AccessOf(NewVariable(NewMember("Globals", res), "G"));
    use(big, global);
    use(big, global);
    use(NewMember("User", res), global);
    // Q in Big and Small, Big's own names and a use without access row.
    for (const char* name : {"Q", "R", "S"})
        NewVariable(big, name);
    // An access key of 0 is stored as null, so this use has no name. It still counts as a use and
    // brings Big to 8: two of Start, two of G, Q, R, S and this one.
    use(big, 0);
    NewVariable(small, "Q");

    struct Case {
        std::int64_t Member;
        const char* Name;
        const char* Count;
        const char* NewName;  // of UPDATEACCESSBYVARNAMEINMEMBER
    };
    // The new name gets _1 only when the count is exactly 1; with 0 or 2 the name comes back
    // unchanged. The suffix goes after the name as passed, so "Q  " keeps its blanks. Case
    // matters, as q finds nothing. The row with 8 uses and 8 access rows tests the equal case,
    // which is counted from the access rows.
    const Case cases[] = {
        {small, "Start", "1", "Start_1"},  // 2 uses, 8 access rows of the name
        {big, "Start", "2", "Start"},      // 8 uses, 8 access rows
        {big, "G", "2", "G"},              // 8 uses, 1 access row used 4 times
        {small, "G", "0", "G"},
        {big, "Q", "1", "Q_1"},            // 8 uses, 2 access rows
        {small, "Q", "1", "Q_1"},          // 2 uses, 2 access rows
        {small, "Q  ", "1", "Q  _1"},  // trailing blanks compare equal
        {small, "q", "0", "q"},
        {big, "Nowhere", "0", "Nowhere"},
        {std::int64_t{999999}, "Start", "0", "Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " in " + Str(c.Member));
        EXPECT_EQ(Run("EXECUTE PROCEDURE EQUALVARNAMECNT(?, ?)", {std::string(c.Name), c.Member}),
                  TFbRow{c.Count});
        // The call returns a name but does not store it: Q in Small still counts 1 in the next
        // case, after this one has given Q_1.
        EXPECT_EQ(Run("EXECUTE PROCEDURE UPDATEACCESSBYVARNAMEINMEMBER(?, ?)",
                      {c.Member, std::string(c.Name)}),
                  TFbRow{c.NewName});
    }
}

// 32767 is the largest value of a 16-bit SMALLINT. A parameter or local variable of that type in a
// procedure would overflow with the keys used here, so every call below doubles as a check of its
// declarations.
TEST_F(ProjectDbTest, KeysAbove32767PassEveryProcedure) {
    // The name is joined into the statement because a generator cannot be passed as a parameter.
    // The next key drawn from each one is 40001.
    for (const std::string& generator : ProjectGenerators())
        Run("SET GENERATOR " + generator + " TO 40000");
    const std::int64_t res = NewResource();
    const std::int64_t conf =
        std::stoll(Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {res}));
    const std::int64_t type = NewMember("Type", res);
    const std::int64_t inst = NewMember("Inst", res, type);
    const std::int64_t formal = NewVariable(type, "In1");
    const std::int64_t actual = NewVariable(inst, "Act");
    const std::int64_t formula = NewKey("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                                        {std::string("F"), std::string("x"), std::int64_t{0}});
    const std::int64_t param = NewKey("EXECUTE PROCEDURE INSFVARIABLES(?, ?, ?, ?)",
                                      {std::string("p"), formal, formula, std::int64_t{1}});
    const std::int64_t binding =
        NewKey("EXECUTE PROCEDURE INSINSTANCES(?, ?, ?, ?, ?)", {inst, actual, type, formal, inst});
    // Each of these is the first row drawn from its own generator, so keys of different tables are
    // equal. The second member and the second variable get 40002.
    for (const std::int64_t key : {res, conf, type, formal, formula, param, binding})
        EXPECT_EQ(key, 40001);
    EXPECT_EQ(inst, 40002);
    EXPECT_EQ(actual, 40002);

    struct Read {
        const char* Sql;
        TFbParams Params;
        TRows Expected;
    };
    // Because the keys of different tables coincide, 40002 is what tells Inst and Act from the
    // rest. A read that expects no rows still shows that the procedure accepts the key. The last
    // counter is 3: 1 for the new access row of In1, 1 for its variable and 1 for the formula
    // parameter.
    const Read reads[] = {
        {"SELECT VARIABLESID, ACCESSKEY FROM VARIABLESBYMEMBERID(?, 'not specified')", {type},
         {{"40001", "40001"}}},
        {"SELECT VARIABLESID, ACCESSKEY FROM INLISTVARIABLESBYMEMBERID(?, 'Variable')", {inst},
         {{"40002", "40002"}}},
        {"SELECT INSTANCENBRS FROM INSTANCENBRS_MEMBERVAR(?)", {type}, {{"1"}}},
        {"SELECT INSTANCENBRS FROM INSTANCENBRS_RESOURCEVAR(?)", {res}, {{"2"}}},
        {"SELECT INSTANCENBRS FROM INSTANCENBRS_ACCESSVAR(?)", {std::int64_t{40001}}, {{"1"}}},
        {"SELECT MEMID, MEMLEVEL FROM PROJECTTREE(?, 1)", {type},
         {{"40001", "1"}, {"40002", "2"}}},
        {"SELECT VARIABLESKEY, FORMULAVARIABLESID FROM FORMULAOBJECTBYID(?)", {formula},
         {{"40001", "40001"}}},
        {"SELECT FORMULAID FROM FORMULABYFVAR(?)", {formal}, {{"40001"}}},
        {"SELECT FORMALVARID, ACTUALVARID, ACCESSID, ACTUALMEMBERID, MEMBERTYPEID "
         "FROM INSTANCESBYMEMBERID(?)",
         {inst},
         {{"40001", "40002", "40001", "40002", "40002"}}},
        {"SELECT FORMALVARNAME, ACTUALVARNAME, ACTUALMEMBER FROM INSTANCEPARAMETERBYMEMID(?)",
         {inst},
         {{"In1", "Act", "Inst"}}},
        {"SELECT MEMBERID, ACCESSID FROM ACCESSVARIABLEBYVARKEY(?)", {actual},
         {{"40002", "40002"}}},
        {"SELECT SERIALNO FROM INSTANCESBYMEMIDVARID(?, ?)", {inst, actual}, {{"40001"}}},
        {"SELECT ACTUALMEMBERNAME, VARNAME, FORMALMEMBERNAME FROM ACCESSVARUSEDIN(?)",
         {std::int64_t{40002}},
         {{"Inst", "In1", "Type"}}},
        {"SELECT ACTUALMEMBERKEY FROM INSTANCESOFTYPEMEMBER(?)", {type}, {{"40002"}}},
        {"SELECT MEMBERNAME, ACTUALNAME FROM ALLPARAMETERCONNECTIONSBYMEMID(?)", {inst}, {}},
        {"SELECT ACCESSCOUNTER FROM ACCESS WHERE SERIALNO = 40001", {}, {{"3"}}},
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.Sql);
        EXPECT_EQ(Rows(read.Sql, read.Params), read.Expected);
    }

    EXPECT_EQ(Run("EXECUTE PROCEDURE EQUALVARNAMECNT('In1', ?)", {type}), TFbRow{"1"});

    // Moving and deleting with the same keys.
    Run("EXECUTE PROCEDURE UPDATEMEMBER(?, 1, 2, ?)", {inst, type});
    Run("EXECUTE PROCEDURE UPDATERESOURCE(?, ?)", {conf, res});
    // The variables are removed member by member before the configuration is deleted.
    Run("EXECUTE PROCEDURE DELVARIABLESBYMEMID(?)", {inst});
    Run("EXECUTE PROCEDURE DELVARIABLESBYMEMID(?)", {type});
    // Nothing else here deletes a resource or a member, so the zero counts below show that
    // DELCONFIG takes both along with the configuration.
    Run("EXECUTE PROCEDURE DELCONFIG(?)", {conf});
    for (const char* table : {"CONFIGURATION", "RESOURCE", "MEMBER", "VARIABLES"})
        EXPECT_EQ(Value(std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
}

TEST_F(ProjectDbTest, ParametersCarryTheFullWidthOfTheirColumns) {
    // Each text is as long as its column allows, and Firebird raises a truncation error when a
    // value does not fit a parameter. The different letters make a swap of two columns visible.
    const std::string address(127, 'A');
    const std::string initial(127, 'I');
    const std::string measure(127, 'M');
    const std::string repository(255, 'R');
    const std::int64_t res = NewKey("EXECUTE PROCEDURE INSRESOVERCONF(?, ?, ?, ?, ?, ?, ?, ?)",
                                    {std::string("Res"), std::string("global Container"),
                                     std::int64_t{0}, std::string("None Language"), repository,
                                     std::string("global Container"), std::int64_t{0},
                                     std::string("Conf")});
    const std::int64_t m = NewMember("M", res);
    // The indicator 70000 is too large for 16 bits as well, and comes back below as
    // VARLISTINDICATOR.
    const std::int64_t v = NewKey(
        "EXECUTE PROCEDURE INSVARIABLESOVERACCESS(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {std::string("V"), std::string("c"), address, initial, measure, std::string("BOOL"),
         std::string("N"), std::string("Input"), m, std::string("N"), std::int64_t{70000},
         std::string("Variable"), std::string("not specified"), std::int64_t{0},
         std::int64_t{0}});
    EXPECT_EQ(Rows("SELECT LOCALREPOSITORY FROM RESOURCE"), (TRows{{repository}}));
    EXPECT_EQ(Rows("SELECT VARADDRESS, ACCESSINITIAL, VARLISTINDICATOR FROM ACCESSBYMEMBERID(?)",
                   {m}),
              (TRows{{address, initial, "70000"}}));
    EXPECT_EQ(Rows("SELECT VARADDRESS, MEASUREMENT FROM ACCESSVARIABLES('Variable')"),
              (TRows{{address, measure}}));
    EXPECT_EQ(Rows("SELECT VARADDRESS, ACCESSINITIAL FROM VARIABLESBYMEMBERID(?, 'Variable')",
                   {m}),
              (TRows{{address, initial}}));
    // A new letter at the same full length shows that the row was really changed.
    const std::string other(127, 'B');
    Run("EXECUTE PROCEDURE UPDATEACCESS(?, ?, ?, ?)",
        {v, std::string("V"), other, std::string("BOOL")});
    // No WHERE is needed, since the test has made a single access row.
    EXPECT_EQ(Rows("SELECT VARADDRESS FROM ACCESS"), (TRows{{other}}));
}

TEST_F(ProjectDbTest, DefaultFormulaRowStaysAndComesBack) {
    const char* keys = "SELECT SERIALNO FROM FORMULACOMPARTMENT ORDER BY SERIALNO";
    const std::int64_t used = NewKey("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                                     {std::string("U"), std::string("x"), std::int64_t{0}});
    const std::int64_t unused = NewKey("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                                       {std::string("N"), std::string("y"), std::int64_t{0}});
    // The variable passes the key of formula U as its formula, which is the only thing that sets U
    // apart from N.
    NewKey("EXECUTE PROCEDURE INSVARIABLES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {std::string("c"), std::string("Input"), NewMember("M", NewResource()),
            std::int64_t{-1}, std::string("Variable"), std::string("not specified"), used,
            std::int64_t{0}, std::int64_t{0}});
    Run("EXECUTE PROCEDURE DELUNUSEDFORMULA");
    // Row 1 was there before the test inserted anything. It survives the clean-up although no
    // variable uses it, while N goes.
    EXPECT_EQ(Rows(keys), (TRows{{"1"}, {Str(used)}}));
    EXPECT_NE(unused, used);

    // The variables go first, so that U is no longer in use when it is deleted directly.
    Run("DELETE FROM VARIABLES");
    Run("DELETE FROM FORMULACOMPARTMENT WHERE SERIALNO = ?", {used});
    EXPECT_EQ(Rows(keys), (TRows{{"1"}}));
    // The delete succeeds, but the row is there again afterwards with the same key, its default
    // texts and a counter of 0.
    Run("DELETE FROM FORMULACOMPARTMENT WHERE SERIALNO = 1");
    EXPECT_EQ(Rows("SELECT SERIALNO, NAME, FORMULA, REFERENCECOUNTER FROM FORMULACOMPARTMENT"),
              (TRows{{"1", "Default Entry", "nothing", "0"}}));
}

TEST_F(ProjectDbTest, InsertsFillTheirDefaults) {
    const std::int64_t res = NewResource();
    const std::int64_t m = NewMember("M", res);
    // The member was made without a parent: the 0 passed for it is stored as null, and TYPEKEY is
    // the member's own key.
    EXPECT_EQ(Rows("SELECT TYPEKEY, PARENTKEY FROM MEMBER WHERE SERIALNO = ?", {m}),
              (TRows{{Str(m), ""}}));
    const char* insVariables = "EXECUTE PROCEDURE INSVARIABLES(?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Only the access key varies. It is a TFbValue, so that null can be passed as well as a
    // number.
    const auto insert = [&](TFbValue access) {
        return NewKey(insVariables, {std::string("c"), std::string("Input"), m, std::int64_t{-1},
                                     std::string("Variable"), std::string("not specified"),
                                     std::int64_t{0}, std::int64_t{0}, access});
    };
    // The zeros for formula and access are stored as null, while COUPLEDVARIABLE becomes the
    // variable's own key.
    const std::int64_t plain = insert(std::int64_t{0});
    EXPECT_EQ(Rows("SELECT FORMULAKEY, ACCESSKEY, COUPLEDVARIABLE FROM VARIABLES"),
              (TRows{{"", "", Str(plain)}}));
    // Without an access key nothing is inserted, yet a key is drawn.
    EXPECT_EQ(insert(std::monostate{}), plain + 1);
    // The returned key therefore does not prove that a row exists; the count is still 1.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES"), "1");

    NewVariable(m, "Once");
    EXPECT_EQ(Run("EXECUTE PROCEDURE UPDATEACCESSBYVARNAMEINMEMBER(?, 'Once')", {m}),
              TFbRow{"Once_1"});
    // The second argument decides what is listed: this one gives nothing, while 'formal' gives
    // Once. The first variable, which has no access row, is missing from both.
    EXPECT_EQ(Rows("SELECT VARNAME FROM FORMALTYPEPARAMS(?, 'Not Specified')", {m}), TRows{});
    EXPECT_EQ(Rows("SELECT VARNAME FROM FORMALTYPEPARAMS(?, 'formal')", {m}), (TRows{{"Once"}}));
}

}  // namespace
}  // namespace zelk
