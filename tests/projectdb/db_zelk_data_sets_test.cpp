// The data sets of the project database component: new access rows, the
// data-type check, the name check, the delete guards with their questions,
// the default formula entry and the table-name check.

#include "projectdb/component_fixture.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMessageLine;

// Each test drives the real data sets of Data and then checks the outcome in two places: the rows
// in the database, read through Rows and Value, and the messages gathered in Lines. Where a guard
// may ask a question, the number of questions shown is checked too.
class DataSetTest : public test::ProjectComponentTest {
protected:
    TScriptedUserInteraction Ui;
};

// Append alone has to carry the row all the way. It sets the defaults, lets OnNewAccessRecord
// change them, and posts, so the data set is back in dsBrowse instead of waiting in dsInsert.
TEST_F(DataSetTest, ANewAccessRowIsInTheTableBeforeItIsEdited) {
    struct Case {
        const char* What;
        // A null listener leaves the defaults as they are, so the first case shows what a row
        // holds without any help.
        std::function<void(TNewAccessRecord&)> Listener;
        std::vector<std::string> Stored;  // VARNAME, VARDATATYPE, ACCESSKIND, ACCESSPATH
    };
    const Case cases[] = {
        {"defaults", nullptr, {"xyVariable", "BOOL", "formal", "N"}},
        {"the listener's values",
         [](TNewAccessRecord& r) {
             // The byte E4 is an a-umlaut in ISO 8859-1, so the case also shows that a character
             // outside ASCII is stored unchanged. It stands last in the literal because a hex
             // escape would swallow hex digits that follow it. The listener leaves the access kind
             // alone, which is why "formal" is still expected.
             r.VarName = "Motor\xE4";
             r.VarDataType = "INT";
             r.AccessPath = "Y";
         },
         {"Motor\xE4", "INT", "formal", "Y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Data.OnNewAccessRecord = c.Listener;
        // Selecting again in each round also drops the row of the round before from the data set,
        // though that row stays in the table.
        Data.Sets().GetAccessSelectSQL(-1);  // no row
        Data.Q_ACCESS().Append();
        // Posted at once and committed: another attachment sees it.
        EXPECT_EQ(Data.Q_ACCESS().State(), dsBrowse);
        // The key is read back from the posted row, since both rounds add to the same table and a
        // fixed number or a plain count would not single out the new row.
        const std::string key = Data.Q_ACCESS().FieldByName("SERIALNO");
        const auto rows = Rows(
            "SELECT VARNAME, VARDATATYPE, ACCESSKIND, ACCESSPATH FROM ACCESS WHERE SERIALNO = ?",
            {key});
        // Fatal on purpose: front() on an empty result would be undefined behaviour.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front(), c.Stored);
    }
}

// The missing type is noticed during the post that Append starts. The listener gets one chance to
// fill it in, and the type is looked at again afterwards: "REAL" lets the post pass, while a type
// still empty ends in EDatabaseError.
TEST_F(DataSetTest, AnAccessRowWithoutDataTypeAsksTheListenerOnceBeforeItFails) {
    // Without this the default "BOOL" would be in place and the listener would not be asked.
    Data.OnNewAccessRecord = [](TNewAccessRecord& r) { r.VarDataType.clear(); };
    int asked = 0;
    // Captured by reference, so assigning to it switches the listener between helping and not
    // helping without installing another one.
    std::string filledIn;
    Data.OnScrollAccessTable = [&](void* sender) {
        EXPECT_EQ(sender, &Data);
        // The same event also reports scrolling. Only a call in dsInsert belongs to the post, and
        // counting the others would spoil the expected single call.
        if (Data.Q_ACCESS().State() != dsInsert)
            return;  // a scroll, not the post
        ++asked;
        if (!filledIn.empty())
            Data.Q_ACCESS().SetFieldValue("VARDATATYPE", filledIn);
    };
    Data.Sets().GetAccessSelectSQL(-1);

    // The listener fills the data type in: the post passes.
    filledIn = "REAL";
    Data.Q_ACCESS().Append();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Value("SELECT VARDATATYPE FROM ACCESS WHERE SERIALNO = ?",
                    {Data.Q_ACCESS().FieldByName("SERIALNO")}),
              "REAL");

    // It does not: the post fails with the message and nothing is stored.
    asked = 0;
    filledIn.clear();
    // Emptied so that the comparison below sees only the line of the failing post.
    Lines.clear();
    try {
        Data.Q_ACCESS().Append();
        ADD_FAILURE() << "posted without data type";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Please insert the data type!");
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Lines,
              (std::vector<TMessageLine>{{flError, "[Error] Please insert the data type!"}}));
    // The refused row is still being inserted, so it has to be dropped before the data set can
    // move. The one row counted next is the "REAL" row of the first half.
    Data.Q_ACCESS().Cancel();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS"), "1");

    // Typing an empty data type is refused the same way.
    Data.Q_ACCESS().First();
    // Moves to the stored "REAL" row, so that this refusal concerns an edit and not an insert.
    Data.Q_ACCESS().Edit();
    // The exception comes from SetFieldText itself; no Post is needed to provoke it.
    EXPECT_THROW(Data.Q_ACCESS().SetFieldText("VARDATATYPE", ""), EDatabaseError);
    Data.Q_ACCESS().Cancel();
}

// A name clashes when it equals a name of the member in all but letter case. With "Valve" and
// "Speed" present, "VALVE" and "speed" are refused, while the exact spellings and the new name
// "Pump" pass.
TEST_F(DataSetTest, ARenameThatDiffersOnlyInLetterCaseIsRefused) {
    NewVariable(Member, "Valve");
    const std::int64_t speed = NewVariable(Member, "Speed");
    Connect();
    // Set before the edits, because the clash is looked for within a member and the messages name
    // it: here Conveyor.
    Data.Sets().ActiveMemberID = static_cast<std::int32_t>(Member);
    Data.Sets().GetAccessSelectSQL(static_cast<std::int32_t>(AccessOf(speed)));
    // The line feed comes before the carriage return. The texts are compared byte for byte, so the
    // order matters.
    const std::string clashHint =
        "\n\rHINT:\n\rType in an OTHER NAME or click the UNDO-CROSS \"cancel edit\".";
    struct Case {
        const char* NewName;
        std::string Error;  // empty: accepted
    };
    const Case cases[] = {
        {"VALVE", "ERROR: The Name \"VALVE\" is already assigned to the member \"Conveyor!" +
                      clashHint},
        {"speed", "ERROR: The Name \"speed\" is already assigned to the member \"Conveyor!" +
                      clashHint},  // its own name in other letters too
        {"Valve", ""},              // exactly a name of the member: no clash
        {"Speed", ""},
        {"Pump", ""},
        {"2Pump", "The first character of the name \"2Pump\"\n\rhas to be a letter or an "
                  "underline."},
    };
    // Accepted names are really posted, so the cases build on each other: the row is called
    // "Valve" when "Speed" is typed, and "Pump" when "2Pump" is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.NewName);
        Lines.clear();
        Data.Q_ACCESS().Edit();
        try {
            Data.Q_ACCESS().SetFieldText("VARNAME", c.NewName);
            // Reached only when the name was taken. If a refusal was expected, this prints the
            // text that should have come.
            EXPECT_EQ(c.Error, "");
            Data.Q_ACCESS().Post();
            EXPECT_EQ(Value("SELECT VARNAME FROM ACCESS WHERE SERIALNO = ?",
                            {std::int64_t{AccessOf(speed)}}),
                      c.NewName);
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.Error);
            // Leaves the edit that the refusal interrupted, so the next round can call Edit from a
            // browsing data set.
            Data.Q_ACCESS().Cancel();
        }
        // Only the clash has its log line checked. It is shorter than the exception text, as it
        // carries no hint. The text for "2Pump" starts with "The first", so that case skips this
        // comparison.
        if (c.Error.starts_with("ERROR"))
            EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                                 {flError, "[Error]: The Name \"" + std::string(c.NewName) +
                                               "\" is already assigned to the member "
                                               "\"Conveyor!"}}));
    }
}

TEST_F(DataSetTest, DeletingAMemberWithVariablesAsksAndCancelKeepsIt) {
    NewVariable(Member, "Valve");
    NewVariable(Member, "Speed");
    Connect();

    // The answer is queued before the call, since the question comes up while DeleteMember is
    // still running.
    Ui.Answer(mrCancel);
    EXPECT_FALSE(Data.Members().DeleteMember(static_cast<std::int32_t>(Member), true));
    // Fatal, because the checks below read the first question shown.
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "Delete All Member Entries in Variables?");
    EXPECT_EQ(Ui.Shown().front().Kind, mtConfirmation);
    EXPECT_EQ(Ui.Shown().front().Buttons, mbOKCancel());
    // Both lines are written even though nothing gets deleted: the announcement comes first, then
    // the guard's count, 2 for "Valve" and "Speed".
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                         {flInfo, "Delete Conveyor"},
                         {flWarning, "[Warning] Member \"Member : Conveyor\"  2 x used in "
                                     "VARIABLES-Table! "}}));
    // A cancelled deletion also leaves the member data set closed.
    EXPECT_FALSE(Data.Q_MEMBER().Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES WHERE MEMBERKEY = ?", {Member}), "2");

    // OK deletes the variables with the member.
    Ui.Answer(mrOk);
    EXPECT_TRUE(Data.Members().DeleteMember(static_cast<std::int32_t>(Member), false));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES"), "0");
    EXPECT_FALSE(Data.Members().DeleteMember(static_cast<std::int32_t>(Member), false));  // gone
}

// Unlike a member with variables, a resource in use is not open to negotiation: the delete is
// broken off with EAbort after a warning.
TEST_F(DataSetTest, AResourceStillUsedIsKeptWithoutAQuestion) {
    Data.Sets().GetResourceSelectSQL(static_cast<std::int32_t>(Resource));
    // The inner catch takes EAbort alone. Any other exception passes it and is reported by
    // EXPECT_NO_THROW, so the kind of refusal is tested as well.
    EXPECT_NO_THROW({
        try {
            Data.Q_RESOURCE().Delete();
            ADD_FAILURE() << "deleted";
        } catch (const EAbort&) {
        }
    });
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                         {flWarning, "[Warning] Resource \"Name : Res\"  1 x used in "
                                     "MEMBER-Table! "}}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RESOURCE"), "1");
}

// The entry with key 1 is guarded on both ways to it. The data set breaks off with EAbort, while
// DeleteFormulaObject returns without an exception and leaves the row in place.
TEST_F(DataSetTest, TheDefaultFormulaEntryCannotBeDeleted) {
    const std::int64_t formula = NewKey("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                                        {std::string("F"), std::string("a := b;"),
                                         std::int64_t{0}});
    Connect();
    TProjectDataSet& set = Data.Q_FCOMPARTMENT();
    set.SetParam("aNo", std::int64_t{1});
    set.Open();
    EXPECT_THROW(set.Delete(), EAbort);
    Data.Formulas().DeleteFormulaObject(1);
    EXPECT_EQ(Value("SELECT NAME FROM FORMULACOMPARTMENT WHERE SERIALNO = 1"), "Default Entry");

    // Any other formula object goes.
    set.Close();
    // The parameter picks the row when the data set opens, so a new key needs the close before it
    // and the open after it.
    set.SetParam("aNo", formula);
    set.Open();
    set.Delete();
    // Two entries existed, the default and "F"; the one left is the default.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FORMULACOMPARTMENT"), "1");
}

// A name counts only if, trimmed and without regard to letter case, it is a table of the schema: "
// Access " finds ACCESS. Anything else yields 0 and false instead of an exception. RDB$DATABASE
// exists in every Firebird database and holds one row, so its 0 shows that the name was refused,
// not that the table was empty.
TEST_F(DataSetTest, OnlyTheSchemasTablesAreNamedInStatements) {
    // One variable brings one row in VARIABLES and one in ACCESS, hence the counts of 1 below.
    NewVariable(Member, "Valve");
    Connect();
    struct Case {
        const char* Name;
        int Count;
        bool Exists;
    };
    const Case cases[] = {
        {"MEMBER", 1, true},
        {"variables", 1, true},
        {" Access ", 1, true},
        {"RDB$DATABASE", 0, false},
        {"MEMBER; DELETE FROM MEMBER", 0, false},
        {"MEMBER WHERE 1=0 UNION SELECT COUNT(*) FROM RDB$RELATIONS", 0, false},
        {"\"MEMBER\"", 0, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Data.Sets().GetRecordCountFromTable(c.Name), c.Count);
        EXPECT_EQ(Data.Sets().CheckTableExists(c.Name), c.Exists);
    }
    Lines.clear();
    // The whole text is taken as one table name, which the schema does not have, so it comes back
    // complete in the message and both tables keep their row.
    Data.Sets().DropTable("MEMBER CASCADE; DROP TABLE ACCESS");
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                         {flError, "[Error] Table MEMBER CASCADE; DROP TABLE ACCESS does not "
                                   "exists!"}}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS"), "1");
}

TEST_F(DataSetTest, TheProjectTreeListsEveryRootWithItsMembersDepthFirst) {
    const std::int64_t second = NewResource("Second");
    // Program is created before Task and also precedes it by name, yet Task is expected first. Of
    // the two, Task was given the lower number, 1 against 2.
    const std::int64_t program = NewMember("Program", Resource, Member, 2, "Program (Type)");
    const std::int64_t task = NewMember("Task", Resource, Member, 1, "Task");
    const std::int64_t inner = NewMember("Inner", Resource, task, 0, "Task");
    const std::int64_t other = NewMember("Other", second, 0, -1, "Task");
    Connect();
    TProjectDataSet& tree = Data.Q_ProjectTree();
    tree.Open();
    std::vector<std::vector<std::string>> seen;
    for (tree.First(); !tree.Eof(); tree.Next())
        seen.push_back({tree.FieldByName("MEMID"), tree.FieldByName("MEMLEVEL"),
                        tree.FieldByName("MEMBER")});
    const auto row = [](std::int64_t key, const char* level, const char* name) {
        return std::vector<std::string>{std::to_string(key), level, name};
    };
    // The walk finishes a branch before it goes on: Conveyor on level 1, down to Task and Inner,
    // then back up to Program on level 2. Other has no parent and so is a root of its own.
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{
                        row(other, "1", "Other"), row(Member, "1", "Conveyor"),
                        row(task, "2", "Task"), row(inner, "3", "Inner"),
                        row(program, "2", "Program")}));
    EXPECT_TRUE(tree.Locate("MEMBER", "Program"));
    // Locate has made Program the current row, so this is the configuration reached through
    // Program's resource.
    EXPECT_EQ(tree.FieldByName("CONFIGURATIONKEY"),
              Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource}));
    EXPECT_THROW(tree.Edit(), EDatabaseError);  // read only
}

// Opening the view has a side effect that other code can rely on: it sets CurrentConfID and
// CurrentResID from the row found.
TEST_F(DataSetTest, TheConfigurationAndResourceViewSetsTheCurrentKeys) {
    const std::string configuration =
        Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource});
    TProjectDataSet& view = Data.Q_ConfResOnly();
    view.SetParam("aConfID", configuration);
    view.SetParam("aResID", Resource);
    view.Open();
    EXPECT_EQ(Data.Sets().CurrentConfID, std::stoi(configuration));
    EXPECT_EQ(Data.Sets().CurrentResID, Resource);
    EXPECT_EQ(view.FieldByName("RESDESC"), "Res");
}

}  // namespace
}  // namespace zelk
