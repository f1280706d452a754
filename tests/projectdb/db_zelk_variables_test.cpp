// Access variables and variables of the project database component: the
// list-index question, the usage to show, removing a structure instance,
// the search, failed writers that keep the other pending work, and the
// readers against the real schema.

#include "projectdb/component_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::Column;
using test::ListValues;
using test::TMessageLine;

// Runs the variable store and the search against a database and checks what they leave in its
// tables. A variable is held in two places: an ACCESS row with name, address and data type, and a
// VARIABLES row that ties it by ACCESSKEY to a member with usage, list kind and list index. Tests
// write through the component or by plain SQL, then compare SQL results or reader rows. Answers to
// dialogs are queued in Ui before the call that asks, and messages are gathered in Lines. Tests
// about pending work set lmUser first and lmUnlocked before they look at the stored result.
class VariablesTest : public test::VariableComponentTest {};

// Fields of the variable readers' rows, for Column.
std::string NameOf(const TVariableRow& row) { return row.Name; }
std::string AddressOf(const TVariableRow& row) { return row.Address; }
std::int32_t KeyOf(const TVariableRow& row) { return row.VariablesKey; }
std::int32_t MemberOf(const TVariableRow& row) { return row.MemberKey; }
// Kind is an enumeration used as the index into strListType, so it is shown as the text the KINDOF
// column holds, such as "Operation Variable".
std::string KindOf(const TVariableRow& row) { return strListType[row.Kind]; }
std::string UsageOf(const TVariableRow& row) { return row.Usage; }
std::string MemberNameOf(const TVariableRow& row) { return row.MemberName; }
std::string AccessKindOf(const TVariableRow& row) { return row.AccessKind; }
// A number that may be NULL as its column reads: empty for NULL.
std::string Number(const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : std::string();
}
// A use without a list index in its column shows as an empty string here, while a stored -1 would
// show as "-1".
std::string ListIndexOf(const TVariableRow& row) { return Number(row.ListIndex); }
// The row of a reader of one row as the rows of a reader of many.
std::vector<TVariableRow> AsRows(const std::optional<TVariableRow>& row) {
    // An empty optional becomes an empty list, so a lookup that finds nothing fails the comparison
    // of values instead of being dereferenced.
    return row ? std::vector<TVariableRow>{*row} : std::vector<TVariableRow>{};
}

// Two operation variables of one member clash when they share a list index other than 0. OK hands
// back the key of the variable already there and inserts nothing, No inserts the second one beside
// it. Each case works in a member of its own, so the rows of earlier cases cannot cause a clash.
TEST_F(VariablesTest, TheListIndexQuestionDecidesWhetherASecondVariableIsInserted) {
    struct Case {
        const char* What;
        std::int32_t Existing;       // list index of the operation variable there
        std::int32_t Inserted;       // list index of the new one
        bool OfExistingAccess;       // a use of an access variable, not a new one
        // mrNone marks the cases in which no question is expected, so no answer is queued for
        // them.
        TModalResult Answer;
        bool Asked;
        bool TakesExisting;
        std::vector<std::string> Rows;  // VARLISTINDICATOR:VARNAME of the member's rows
    };
    const Case cases[] = {
        {"no clash", 4, 5, false, mrNone, false, false, {"4:Step", "5:New"}},
        {"clash answered OK", 5, 5, false, mrOk, true, true, {"5:Step"}},
        {"clash answered No", 5, 5, false, mrNo, true, false, {"5:Step", "5:New"}},
        {"a use, clash answered OK", 5, 5, true, mrOk, true, true, {"5:Step"}},
        {"a use, clash answered No", 5, 5, true, mrNo, true, false, {"5:Step", "5:Shared"}},
        {"index 0 never asks", 0, 0, false, mrNone, false, false, {"0:Step", "0:New"}},
    };
    // The shared access variable belongs to the fixture's member, whose name does not begin with
    // M, so this first use stays out of the rows read at the end.
    const std::int32_t shared = AddVariable(Member, "Shared");
    const std::string sharedAccess = AccessKeyOf(shared);
    // Collected over all cases, because the database is read once, after the loop.
    std::vector<std::string> expected;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The letter M is what the closing query selects by, and the rising number keeps the
        // members apart: M1 to M6.
        const std::int32_t member = AddMember("M" + std::to_string(++number));
        const std::int32_t existing = AddVariable(member, "Step", ltOVar, c.Existing, ioLocalTemp);
        ASSERT_GT(existing, 0);
        // Forgets the questions of the case before, so that the count below concerns this insert
        // alone.
        Ui.ClearShown();
        if (c.Answer != mrNone)
            Ui.Answer(c.Answer);
        // The two overloads differ in the access row: the first takes the key of one that exists,
        // the second creates it from name, comment, address, initial value, measurement and data
        // type. The list index comes before the list kind in both, and the closing -1, -1 stand
        // for no formula and no coupled variable.
        const std::int32_t key =
            c.OfExistingAccess ? Data.Variables().InsertInVariables("use", std::stoi(sharedAccess),
                                                                    ioLocalTemp, member, c.Inserted,
                                                                    ltOVar, fcNotSpecified, -1, -1)
                               : Data.Variables().InsertInVariables(
                                     "New", "new", "", "", "", dtBOOL, false, ioLocalTemp, member,
                                     false, c.Inserted, ltOVar, fcNotSpecified, -1, -1);
        // Keys rise with each insert, so a larger key proves a new row, and an equal key proves
        // that the existing variable was handed back.
        if (c.TakesExisting)
            EXPECT_EQ(key, existing);
        else
            EXPECT_GT(key, existing);
        // Stops the test on a wrong count, because the checks below read the first question shown.
        ASSERT_EQ(Ui.Shown().size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            // The number in the text is the clashing list index. It can be written out as 5 since
            // the cases that ask all use that index.
            EXPECT_EQ(Ui.LastText(), "Variables with Nbr:5 already exists!\n\r Take existing?");
            EXPECT_EQ(Ui.Shown().front().Kind, mtConfirmation);
            EXPECT_EQ(Ui.Shown().front().Buttons, (TMsgDlgButtons{mbOK, mbNo}));
        }
        // Puts the member's name before the row, as the query does: the third case expects "M3
        // 5:Step" and "M3 5:New".
        for (const std::string& row : c.Rows)
            expected.push_back("M" + std::to_string(number) + " " + row);
    }
    // A negative member key inserts nothing.
    EXPECT_EQ(AddVariable(-2, "Nowhere"), -1);
    // Neither a declined question nor the refused member key counts as an error worth a message.
    EXPECT_TRUE(Lines.empty());

    // The rows as another program sees them, the database closed here.
    Data.Disconnect();
    // Both connections are given up before isql opens the same database. Another attachment sees
    // committed rows only, so this also proves that the inserts were committed.
    Db.Detach();
    // Members were added in the order of the cases and keys rise, so sorting by member key and
    // then by variable key gives the rows in the order in which the loop collected them.
    const std::string output = test::RunIsql(
        Folder, Path,
        "SELECT m.MEMBER || ' ' || v.VARLISTINDICATOR || ':' || a.VARNAME AS VARROW "
        "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY WHERE m.MEMBER STARTING WITH 'M' "
        "ORDER BY v.MEMBERKEY, v.SERIALNO;\n"
        "SELECT COUNT(*) AS NEWCOUNT FROM ACCESS WHERE VARNAME = 'New';");
    EXPECT_EQ(ListValues(output, "VARROW"), expected) << output;
    // New access rows come from three cases: no clash, the clash answered No, and index 0. The
    // clash answered OK must not leave an access row behind that no variable uses.
    EXPECT_EQ(ListValues(output, "NEWCOUNT"), std::vector<std::string>{"3"});
}

// Three ways of inserting leave out different values; the stored rows show what is filled in for
// them.
TEST_F(VariablesTest, InsertsFillWhatTheyDoNotTake) {
    // A use of an existing access variable: the listener has the last word.
    const std::int32_t first = AddVariable(Member, "Motor", ltVar, -1, ioOut, "A1.0");
    // The listener gets the finished record by reference before it is written, with usage and list
    // kind already turned into their column texts. Its change to the comment must reach the table,
    // and finding "changed" there also proves that the listener ran at all.
    Data.OnNewVariablesRecord = [](TNewVariablesRecord& record) {
        EXPECT_EQ(record.VarStorageType, "Input");
        EXPECT_EQ(record.KindOf, "Process Variable");
        EXPECT_EQ(record.VarListComment, "second use");
        EXPECT_EQ(record.VarListIndicator, 7);
        record.VarListComment = "changed";
    };
    const std::int32_t other = AddMember("Other");
    // Read before the second use is inserted, so that the check below holds whatever the counter
    // starts from.
    const std::string counter = Counter(std::stoll(AccessKeyOf(first)));
    const std::int32_t use =
        Data.Variables().InsertInVariables("second use", std::stoi(AccessKeyOf(first)), ioIn, other,
                                           7, ltPVar, fcNotSpecified, -1, -1);
    ASSERT_GT(use, 0);
    // The comparisons are made in SQL because the key is not known beforehand. A coupled key of -1
    // is stored as the variable's own key, and a formula key of -1 as NULL. Were COUPLEDVARIABLE
    // NULL, the comparison would give NULL and not TRUE.
    EXPECT_EQ(Rows("SELECT VARLISTCOMMENT, VARLISTINDICATOR, KINDOF, COUPLEDVARIABLE = SERIALNO, "
                   "FORMULAKEY IS NULL FROM VARIABLES WHERE SERIALNO = ?",
                   {std::int64_t{use}}),
              (std::vector<TFbRow>{{"changed", "7", "Process Variable", "TRUE", "TRUE"}}));
    // One more use raises the counter of the access variable by exactly one.
    EXPECT_EQ(std::stoi(Counter(std::stoll(AccessKeyOf(first)))), std::stoi(counter) + 1);

    // Without list index, function, formula and coupled variable.
    const std::int32_t plain = Data.Variables().Insert2Variables(
        "Lamp", "lamp", "M7", "BOOL", "Q0.1", "TRUE", true, ioAddrOut, Member, true, ltVar);
    // The two flags are stored as Y, a missing list index as -1, a missing function as "not
    // specified", and the coupled key again points to the variable itself.
    EXPECT_EQ(Rows("SELECT a.VARADDRESS, a.ACCESSINITIAL, a.MEASUREMENT, a.AUTOGENERATED, "
                   "a.ACCESSPATH, v.VARLISTINDICATOR, v.VARFUNCTION, v.COUPLEDVARIABLE = "
                   "v.SERIALNO FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
                   "WHERE v.SERIALNO = ?",
                   {std::int64_t{plain}}),
              (std::vector<TFbRow>{{"Q0.1", "TRUE", "M7", "Y", "Y", "-1", "not specified",
                                    "TRUE"}}));

    // An instance as a variable of its type, once.
    const std::int32_t type = AddMember("DriveType", etTypeStructure);
    // The instance lies under the fixture's member and refers to its type by key; the name of that
    // type becomes the data type of the variable.
    const std::int32_t instance = AddMember("Drive1", etInstanceStructure, Member, type);
    EXPECT_TRUE(Data.Variables().UDTsAsVariable(Member, instance, "drive", ioLocalStatic));
    // The repeated call also reports success but adds nothing, which the single row in the query
    // below confirms.
    EXPECT_TRUE(Data.Variables().UDTsAsVariable(Member, instance, "drive", ioLocalStatic));
    EXPECT_EQ(Rows("SELECT a.VARDATATYPE, v.VARSTORAGETYPE FROM VARIABLES v JOIN ACCESS a ON "
                   "a.SERIALNO = v.ACCESSKEY WHERE a.VARNAME = 'Drive1'"),
              (std::vector<TFbRow>{{"DriveType", "Local Static"}}));
    EXPECT_TRUE(Lines.empty());
}

// StorageTypeCheck reduces the uses of one access variable to a single usage and the name of one
// member. Ordinary and process variables go before operation variables, two different usages
// within one member give ioNotSpecified, and uses in several members are reported while the first
// one decides.
TEST_F(VariablesTest, TheUsageToShowComesFromTheUsesOfTheAccessVariable) {
    struct Case {
        const char* What;
        // Uses: member (0 the fixture's member, 1 a second one), list kind, usage.
        std::vector<std::tuple<int, TListType, TStorageType>> Uses;
        TStorageType Usage;
        // The name of the member whose use decided: "Conveyor" is the fixture's own, "Second" the
        // one added here.
        std::string Section;
        std::vector<std::string> Reported;
    };
    const Case cases[] = {
        {"one member", {{0, ltVar, ioIn}}, ioIn, "Conveyor", {}},
        {"one member, two usages",
         {{0, ltVar, ioIn}, {0, ltVar, ioOut}},
         ioNotSpecified,
         "Conveyor",
         {}},
        {"two members",
         {{1, ltVar, ioOut}, {0, ltVar, ioIn}},
         ioOut,
         "Second",
         {"Variable: \"Flag ,Flag\" used in ( Second ,Conveyor )"}},
        {"operation variables only", {{1, ltOVar, ioLocalTemp}}, ioLocalTemp, "Second", {}},
        {"process variables before operation variables",
         {{1, ltOVar, ioLocalTemp}, {0, ltPVar, ioLocalStatic}},
         ioLocalStatic,
         "Conveyor",
         {}},
    };
    // The position is the member number used in the cases.
    const std::int32_t members[] = {Member, AddMember("Second")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The uses go before the access rows they point to. Without this, uses left from an
        // earlier case would count in the next one.
        Run("DELETE FROM VARIABLES");
        Run("DELETE FROM ACCESS");
        const std::int64_t access =
            NewKey("EXECUTE PROCEDURE INSACCESS('Flag', '', '', 'P5', 'BOOL', 'N', 'N')", {});
        // Written in the order given, which matters for the case of two members: its first use is
        // in Second, so Second decides. Ordinary variables get list index -1 and the other kinds
        // 3; usage and kind are stored as texts.
        for (const auto& [member, listType, usage] : c.Uses)
            Run("EXECUTE PROCEDURE INSVARIABLES('', ?, ?, ?, ?, 'not specified', 0, 0, ?)",
                {std::string(strStorageType[usage]), std::int64_t{members[member]},
                 std::int64_t{listType == ltVar ? -1 : 3}, std::string(strListType[listType]),
                 access});
        Connect();
        // Asked for the fixture's member: with uses in several members the
        // first listed use still decides.
        const TStorageParams params =
            Data.Variables().StorageTypeCheck(static_cast<std::int32_t>(access), Member);
        EXPECT_EQ(params.StorageType, c.Usage);
        EXPECT_EQ(params.Section, c.Section);
        EXPECT_EQ(params.Text2, "Flag");
        EXPECT_EQ(params.Text3, "P5");
        std::vector<std::string> reported;
        for (const TMessageLine& line : Lines)
            reported.push_back(line.Text);
        EXPECT_EQ(reported, c.Reported);
    }
    // An access key that does not exist gives the result its empty values. The three texts are
    // joined so that one comparison shows that each of them is empty.
    const TStorageParams none = Data.Variables().StorageTypeCheck(99999, Member);
    EXPECT_EQ(none.StorageType, ioNotSpecified);
    EXPECT_EQ(none.Section + none.Text2 + none.Text3, "");
}

// Removing an instance takes away its field variables, named instance.field, and the instance
// itself in the member table. Everything of a similar name, and the same names in another member,
// must stay.
TEST_F(VariablesTest, RemovingAStructureInstanceTouchesOnlyThatMembersInstance) {
    const std::int32_t type = AddMember("Valves", etTypeStructure);
    const std::int32_t other = AddMember("B");
    const std::int32_t ownInstance = AddMember("S1", etInstanceStructure, Member, type);
    const std::int32_t otherInstance = AddMember("S1", etInstanceStructure, other, type);
    // Two real fields and three near misses: "S10.x" begins with S1 but has no dot after it,
    // "XS1.z" holds "S1." in its middle, and "S1" is the bare name without a field.
    for (const char* name : {"S1.x", "S1.y", "S10.x", "XS1.z", "S1"})
        AddVariable(Member, name, ltVar, -1, ioLocalStatic, "", "Valves");
    AddVariable(other, "S1.x", ltVar, -1, ioLocalStatic, "", "Valves");
    // Reads anew at each call, so it shows the state after the removal.
    const auto names = [&](std::int32_t member) {
        return Column(Data.Variables().GetVarData(member, ltVar), NameOf);
    };

    // A data type of its own is no structure: nothing happens.
    Data.Variables().DeleteStructureInstance(Member, "S1", "INT");
    EXPECT_TRUE(Ui.Shown().empty());

    // The answer has to be queued first, because the question is shown and acted upon within the
    // call that follows.
    Ui.Answer(mrOk);
    Data.Variables().DeleteStructureInstance(Member, "S1", "Valves");
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "Delete all Member in Structure?");
    EXPECT_EQ(Ui.Shown().front().Buttons, (TMsgDlgButtons{mbOK, mbNo, mbCancel}));
    // The variable called S1 stays although the instance S1 goes. That is why the third message
    // below, "Delete S1", belongs to the instance and not to a variable.
    EXPECT_EQ(names(Member), (std::vector<std::string>{"S10.x", "XS1.z", "S1"}));
    EXPECT_EQ(names(other), (std::vector<std::string>{"S1.x"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{ownInstance}}),
              "0");
    // This instance has the same name and the same type and differs just in the member it lies
    // under.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE SERIALNO = ?",
                    {std::int64_t{otherInstance}}),
              "1");
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                         {flInfo, "Delete S1.x"}, {flInfo, "Delete S1.y"}, {flInfo, "Delete S1"}}));

    // The fields that cannot be read are reported, not taken for none.
    Lines.clear();
    // A name of 300 characters makes the query fail, and the result is then no list at all. A
    // caller has to tell this from an empty list, which means that there are no fields.
    EXPECT_EQ(Data.Variables().GetStructureFieldInstances(std::string(300, 'S'), Member),
              std::nullopt);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines.front().Kind, flError);
    // Finding the text at position 0 means that the message begins with it; what follows the name
    // is left open.
    EXPECT_EQ(Lines.front().Text.rfind("[Error] Fields of the structure instance SSS", 0), 0u);
    // The reader itself sees every member and every name holding "S1.".
    EXPECT_EQ(Column(*Data.Variables().GetStructureFieldInstances("s1", Member), NameOf),
              (std::vector<std::string>{"XS1.z", "S1.x"}));
    // An unknown member is no failure: the list is there and is empty.
    EXPECT_EQ(Data.Variables().GetStructureFieldInstances("S1", 99999)->size(), 0u);
}

// The characters % and _ are wildcards of SQL patterns but must be taken literally in a search
// text. The names are chosen so that a wildcard would find too much: "50%" would also hit
// Valve500, and "50_" would also hit Pump5001.
TEST_F(VariablesTest, SearchesMatchTheTextAsItIs) {
    // The three valves get the address E1.0 and the two pumps none, which gives the address search
    // something to tell apart.
    for (const char* name : {"Valve50%A", "Valve50%B", "Valve500", "Pump50_1", "Pump5001"})
        AddVariable(Member, name, ltVar, -1, ioIn, std::string(name).substr(0, 1) == "V"
                                                        ? "E1.0"
                                                        : "");
    struct Case {
        std::string Text;
        TSearchType Type;
        bool CaseSensitive;
        std::vector<std::string> Found;
    };
    // The name and address searches are tried with and without regard to case. The last text is
    // far longer than a name can be and must count as no hit, not as a failure.
    const Case cases[] = {
        {"50%", stName, true, {"Valve50%A", "Valve50%B"}},
        {"50_", stName, true, {"Pump50_1"}},
        {"valve50%", stName, false, {"Valve50%A", "Valve50%B"}},
        {"valve50%", stName, true, {}},
        {"e1.0", stAddress, false, {"Valve50%A", "Valve50%B", "Valve500"}},
        {"e1.0", stAddress, true, {}},
        {"%", stMeasurement, true, {}},
        {std::string(300, '5'), stName, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // With this flag off the search starts from the beginning; with it on it would go on from
        // the hit before.
        Data.Search().SearchContinue = false;
        // A search without a hit leaves the row set as it was, so the set is emptied first.
        // Otherwise the cases that expect nothing would read the hits of the case before.
        Data.Sets().GetAccessSelectSQL(-1);  // what a search without hit leaves
        EXPECT_EQ(Data.Search().LookForAccessVariable(c.Text, c.Type, c.CaseSensitive),
                  !c.Found.empty());
        std::vector<std::string> found;
        for (Data.Q_ACCESS().First(); !Data.Q_ACCESS().Eof(); Data.Q_ACCESS().Next())
            found.push_back(Data.Q_ACCESS().FieldByName("VARNAME"));
        EXPECT_EQ(found, c.Found);
    }

    // Going on moves to the next hit, through the data-type filter.
    Data.Search().SearchContinue = false;
    ASSERT_TRUE(Data.Search().LookForAccessVariable("50%", stName, true));
    EXPECT_EQ(Data.Q_ACCESS().FieldByName("VARNAME"), "Valve50%A");
    // From here the search does not start again but moves on from Valve50%A. The filter set next
    // is applied on the way, and the second hit passes it.
    Data.Search().SearchContinue = true;
    Data.Sets().DataTypeFilter = "BOOL";
    // The result is false even though the row set now stands on the second hit, so the position
    // has to be checked apart from the result.
    EXPECT_FALSE(Data.Search().LookForAccessVariable("50%", stName, true));
    EXPECT_TRUE(Data.Q_ACCESS().Filtered());
    EXPECT_EQ(Data.Q_ACCESS().FieldByName("VARNAME"), "Valve50%B");
    // The shared access filter remembers the row reached.
    EXPECT_EQ(Data.Sets().VarFilters.Bookmark, Data.Q_ACCESS().AsInteger("SERIALNO"));

    // The uses of the access variables whose name begins with the text.
    EXPECT_TRUE(Data.Search().LookForVariablesbyAccessJoin("valve50%", stName, false));
    // Rows of uses are counted, not access variables: two valves match, each with one use.
    EXPECT_EQ(Data.Q_VARIABLES().RecordCount(), 2);
    // Taken literally, "Pump50%" begins no name, while "Pump50_" begins Pump50_1 but not Pump5001.
    EXPECT_FALSE(Data.Search().LookForVariablesbyAccessJoin("Pump50%", stName, true));
    EXPECT_TRUE(Data.Search().LookForVariablesbyAccessJoin("Pump50_", stName, true));
    EXPECT_EQ(Data.Q_VARIABLES().RecordCount(), 1);
    // The number 7 is none of the search kinds used above; the search answers false.
    EXPECT_FALSE(
        Data.Search().LookForVariablesbyAccessJoin("x", static_cast<TSearchType>(7), true));
}

// While a dialog keeps its transaction open, a writer that fails must take back its own changes
// and leave the rest of that transaction usable. Three failures are tried: a locked access row, a
// locked variable row and a name that is too long.
TEST_F(VariablesTest, FailingWritersUndoOnlyThemselves) {
    const std::int32_t other = AddMember("Other");
    // This variable and the next are stored before the lock mode changes. Rows still pending in
    // the dialog's transaction would be invisible to the second transaction, which could then not
    // lock them.
    const std::int32_t locked = AddVariable(other, "Locked");
    const std::int32_t kept = AddVariable(other, "Kept");
    Data.SetLockMode(lmUser);  // a dialog holds its changes
    const std::int32_t pending = AddVariable(Member, "Pending");
    ASSERT_GT(pending, 0);
    std::vector<TKeyedName> renamed;
    // Each renamed variable is added to the list with its new name and key, so the list also tells
    // later whether a failed call added anything.
    ASSERT_TRUE(
        Data.Variables().UpDateVariables(pending, "PendingRenamed", "M1.0", dtINT, &renamed));
    EXPECT_EQ(renamed, (std::vector<TKeyedName>{{"PendingRenamed", pending}}));

    // Another user edits the other member's variables.
    TFbTransaction user(Db);
    // The change is not committed, so the row stays locked against other writers. Renaming needs
    // the ACCESS row and deleting needs the VARIABLES row, hence one update in each table, on two
    // different variables.
    user.Execute("UPDATE ACCESS SET MEASUREMENT = 'busy' WHERE SERIALNO = ?",
                 {std::stoll(AccessKeyOf(locked))});
    user.Execute("UPDATE VARIABLES SET VARLISTCOMMENT = 'busy' WHERE SERIALNO = ?",
                 {std::int64_t{kept}});
    EXPECT_FALSE(Data.Variables().UpDateVariables(locked, "Renamed", "", "BOOL", &renamed));
    EXPECT_FALSE(Data.Variables().DeleteVariables(kept));
    // A name of 65 characters does not fit its column, so the insert itself fails and gives -1 for
    // the key.
    EXPECT_EQ(AddVariable(Member, std::string(65, 'L')), -1);
    // The failed renaming added nothing; the one entry is still that of the pending variable.
    EXPECT_EQ(renamed.size(), 1u);
    // The locks may go now, since the calls they were meant to disturb are done.
    user.Rollback();
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{{flError, "[Error] Access Variable not updated!"},
                                                {flError, "[Error] Variable not deleted!"},
                                                {flError, "[Error] Variables not inserted!"}}));

    // The dialog ends: what it had pending is there.
    Data.SetLockMode(lmUnlocked);
    // The renamed variable is the member's single row: the pending insert and its update survived
    // three failures, and the variable with the long name left no trace.
    EXPECT_EQ(Rows("SELECT a.VARNAME, a.VARADDRESS, a.VARDATATYPE FROM VARIABLES v JOIN ACCESS a "
                   "ON a.SERIALNO = v.ACCESSKEY WHERE v.MEMBERKEY = ?",
                   {std::int64_t{Member}}),
              (std::vector<TFbRow>{{"PendingRenamed", "M1.0", "INT"}}));
    // Neither the renaming nor the deletion took effect in part.
    EXPECT_EQ(Column(Data.Variables().GetVarData(other, ltVar), NameOf),
              (std::vector<std::string>{"Locked", "Kept"}));
    // A negative key is refused, and the list for the renamed variables may be left out.
    EXPECT_FALSE(Data.Variables().UpDateVariables(-1, "Nothing", "", "BOOL", nullptr));
}

// InsertMemberVariables stores a member's variables together. It must leave the same rows as one
// insert per variable, give back the keys in the order of the input, and store either the whole
// set or nothing of it.
TEST_F(VariablesTest, AMembersVariablesAreStoredSetWiseAndUndoneTogether) {
    using TRow = TVariableStore::TMemberVariable;
    // Keys are left out of the columns, because they differ between the two members that are
    // compared. The order by key keeps the rows in the order in which they were stored.
    const auto columns = [&](std::int32_t member) {
        return Rows("SELECT a.VARNAME, a.VARADDRESS, a.ACCESSINITIAL, a.VARDATATYPE, "
                    "v.VARSTORAGETYPE, v.VARLISTINDICATOR, v.KINDOF, v.VARLISTCOMMENT "
                    "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
                    "WHERE v.MEMBERKEY = ? ORDER BY v.SERIALNO",
                    {std::int64_t{member}});
    };
    // Three different shapes: an input with an address, a static number with an initial value, and
    // an operation variable with a list index. Fields not set here keep the defaults of the row
    // type, and both writers are given those same defaults.
    std::vector<TRow> rows(3);
    rows[0].Name = "Start", rows[0].Comment = "start", rows[0].Address = "E0.0";
    rows[0].DataType = "BOOL", rows[0].Usage = ioAddrIn;
    rows[1].Name = "Count", rows[1].Initial = "5", rows[1].DataType = "INT";
    rows[1].Usage = ioLocalStatic;
    rows[2].Name = "Step", rows[2].DataType = "BOOL", rows[2].Usage = ioLocalTemp;
    rows[2].ListIndex = 3, rows[2].ListType = ltOVar;

    // The same rows as the row-wise writer stores them.
    const std::int32_t rowWise = AddMember("RowWise");
    for (const TRow& r : rows)
        ASSERT_GT(Data.Variables().InsertInVariables(
                      r.Name, r.Comment, r.Address, r.Initial, r.Measurement, r.DataType,
                      r.AutoGenerated, r.Usage, rowWise, r.AccessPath, r.ListIndex, r.ListType,
                      r.Function, r.FormulaKey, r.CoupledKey),
                  0);
    Data.SetLockMode(lmUser);  // a dialog holds its changes
    const std::int32_t setWise = AddMember("SetWise");
    // Done while the dialog's transaction is open, so that the failure further down has pending
    // rows beside it which it could damage.
    const std::vector<std::int32_t> keys = Data.Variables().InsertMemberVariables(setWise, rows);
    ASSERT_EQ(keys.size(), 3u);
    // Rising keys let a caller match keys[i] with rows[i].
    EXPECT_TRUE(keys[0] > 0 && keys[0] < keys[1] && keys[1] < keys[2]);

    // A failing row undoes its member's rows, not what is pending beside it.
    const std::int32_t failing = AddMember("Failing");
    std::vector<TRow> bad = rows;
    // The bad name is in the last row, so there are two good rows before it that have to disappear
    // as well.
    bad[2].Name = std::string(65, 'L');
    EXPECT_TRUE(Data.Variables().InsertMemberVariables(failing, bad).empty());
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{{flError, "[Error] Variables not inserted!"}}));
    EXPECT_TRUE(Data.Variables().InsertMemberVariables(-1, rows).empty());
    Data.SetLockMode(lmUnlocked);  // the dialog ends: its pending work is there
    EXPECT_EQ(columns(setWise), columns(rowWise));
    // The keys handed back must be those really stored, not merely three rising numbers.
    EXPECT_EQ(Rows("SELECT SERIALNO FROM VARIABLES WHERE MEMBERKEY = ? ORDER BY SERIALNO",
                   {std::int64_t{setWise}}),
              (std::vector<TFbRow>{{std::to_string(keys[0])},
                                   {std::to_string(keys[1])},
                                   {std::to_string(keys[2])}}));
    EXPECT_TRUE(columns(failing).empty());
}

// A name already used in the member gets changed on insert. The expected names are not written
// out: the same names are stored one by one in a second member, and both members must end up with
// the same list.
TEST_F(VariablesTest, NamesUsedTwiceInAMemberAreRenamedSetWiseAsRowByRow) {
    using TRow = TVariableStore::TMemberVariable;
    const auto names = [&](std::int32_t member) {
        return Rows("SELECT a.VARNAME FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
                    "WHERE v.MEMBERKEY = ? ORDER BY v.SERIALNO",
                    {std::int64_t{member}});
    };
    struct Case {
        const char* What;
        // These are stored one by one in both members and give the later names something to
        // collide with.
        std::vector<std::string> There;  // in the member before
        std::vector<std::string> Added;  // stored together
    };
    // SQL comparison ignores trailing blanks, so "Q" and "Q  " are the same name in the last case,
    // although a plain string comparison in C++ would tell them apart.
    const Case cases[] = {
        {"all new", {"Start"}, {"Stop", "Q"}},
        {"one in the member", {"Start"}, {"Q", "Start"}},
        {"one twice among the new", {}, {"Q", "Start", "Q"}},
        {"trailing blanks do not count", {"Q"}, {"Q  "}},
    };
    // One transaction throughout, as a dialog holds it: what a set-wise
    // store leaves in it must not spare a later row its renaming.
    Data.SetLockMode(lmUser);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::int32_t rowWise = AddMember("RowWise" + std::to_string(++number));
        const std::int32_t setWise = AddMember("SetWise" + std::to_string(number));
        std::vector<TRow> rows;
        for (const std::string& name : c.There) {
            ASSERT_GT(AddVariable(rowWise, name), 0);
            ASSERT_GT(AddVariable(setWise, name), 0);
        }
        // The row-wise member gets its variable at once, while for the other one the row is just
        // collected and stored together with the rest after the loop.
        for (const std::string& name : c.Added) {
            ASSERT_GT(AddVariable(rowWise, name), 0);
            TRow row;
            row.Name = name, row.Comment = "comment", row.DataType = "BOOL", row.Usage = ioIn;
            rows.push_back(row);
        }
        // One key for each row means that colliding names were stored as well and not dropped.
        ASSERT_EQ(Data.Variables().InsertMemberVariables(setWise, rows).size(), rows.size());
        // Adds the first new name once more to both members, row by row. After "Q", "Start", "Q"
        // this is the third Q, so it shows that renaming still works in a transaction that has
        // seen a set-wise store.
        for (const std::int32_t member : {rowWise, setWise})
            ASSERT_GT(AddVariable(member, c.Added.front()), 0);
        EXPECT_EQ(names(setWise), names(rowWise));
    }
    Data.SetLockMode(lmUnlocked);
    EXPECT_TRUE(Lines.empty());
}

// Each reader is run once against the same few variables and compared by one telling field. The
// lookups that give a single key, name or text follow after the table.
TEST_F(VariablesTest, ReadersAndFindersWorkOnTheSchema) {
    const std::int32_t valve = AddVariable(Member, "Valve", ltVar, -1, ioIn, "E0.0");
    const std::int32_t step = AddVariable(Member, "Step", ltOVar, 1, ioLocalTemp);
    const std::int32_t level = AddVariable(Member, "Level", ltPVar, 2, ioLocalStatic, "EW2", "INT");
    // A use in a second member coupled to the valve.
    const std::int32_t other = AddMember("Other");
    // Shares the access row of Valve, so that access variable has two uses in two members; the
    // last argument couples the new use to the first one.
    const std::int32_t coupled =
        Data.Variables().InsertInVariables("coupled", std::stoi(AccessKeyOf(valve)), ioIn, other,
                                           -1, ltVar, fcNotSpecified, -1, valve);
    ASSERT_GT(coupled, 0);
    const std::int32_t valveAccess = std::stoi(AccessKeyOf(valve));
    const std::int32_t member = Member;

    struct Case {
        const char* What;
        // Returns texts, so that readers with different row types fit into one table. The calls
        // run later in the loop, and the variables they capture by reference live until the test
        // ends.
        std::function<std::vector<std::string>()> Read;
        std::vector<std::string> Values;
    };
    const std::string v = std::to_string(valve);
    // The order counts here. Rows come in the order stored unless the reader sorts by name, and
    // the two cases that renumber stand last, after the cases that just read.
    const Case cases[] = {
        {"GetVarData all kinds",
         [&] { return Column(Data.Variables().GetVarData(member, ltNotSpecified), NameOf); },
         {"Valve", "Step", "Level"}},
        {"GetVarData of the access variable",
         [&] { return Column(Data.Variables().GetVarData(valveAccess, other, ltVar), KeyOf); },
         {std::to_string(coupled)}},
        {"GetVarData by name",
         [&] { return Column(Data.Variables().GetVarData(member, std::string("Valve")), KeyOf); },
         {v}},
        {"GetOrderByVarnameVarData",
         [&] {
             // Sorted by name this gives Level, Step, Valve, while they were stored as Valve,
             // Step, Level.
             return Column(Data.Variables().GetOrderByVarnameVarData(member, ltNotSpecified),
                           NameOf);
         },
         {"Level", "Step", "Valve"}},
        {"GetListedVarData",
         [&] { return Column(Data.Variables().GetListedVarData(member, ltPVar), ListIndexOf); },
         {"2"}},
        {"GetListedVarData usage",
         [&] { return Column(Data.Variables().GetListedVarData(member, ltVar), UsageOf); },
         {"Input"}},
        {"GetExternalVarData",
         [&] { return Column(Data.Variables().GetExternalVarData(other, ltVar), MemberNameOf); },
         {"Res"}},
        {"GetAccessVarByMemID",
         [&] { return Column(Data.Variables().GetAccessVarByMemID(member), NameOf); },
         {"Valve", "Step", "Level"}},
        {"GetAccessVarByMemIDAndName",
         [&] {
             return Column(Data.Variables().GetAccessVarByMemIDAndName(member, "Level"),
                           AddressOf);
         },
         {"EW2"}},
        {"GetAccessVar",
         [&] { return Column(AsRows(Data.Variables().GetAccessVar(step)), NameOf); },
         {"Step"}},
        {"GetVar",
         [&] { return Column(Data.Variables().GetVar(valveAccess, ltVar), MemberOf); },
         {std::to_string(member), std::to_string(other)}},
        {"GetListVariables",
         [&] { return Column(Data.Variables().GetListVariables(member, ltOVar), ListIndexOf); },
         {"1"}},
        {"VariablesExist",
         [&] { return Column(Data.Variables().VariablesExist(member, ltPVar), KeyOf); },
         {std::to_string(level)}},
        {"GetVariablesByIndex",
         [&] { return Column(AsRows(Data.Variables().GetVariablesByIndex(step)), KindOf); },
         {"Operation Variable"}},
        {"GetAccessListVar variables",
         [&] { return Column(Data.Variables().GetAccessListVar(ltVar), MemberNameOf); },
         {"Conveyor", "Other"}},
        {"GetAccessListVar operations",
         [&] { return Column(Data.Variables().GetAccessListVar(ltOVar), ListIndexOf); },
         {"1"}},
        {"GetExportVariablesByMemID",
         [&] { return Column(Data.Variables().GetExportVariablesByMemID(member), AccessKindOf); },
         {"actual", "formal", "actual"}},
        {"GetDistinctInstancesFields",
         [&] { return Data.Variables().GetDistinctInstancesFields(member, "Val"); },
         {}},
        {"UpDateMSRIndex",
         [&] {
             // One row comes back, with an old value of NULL because Level had no place yet;
             // Number turns that into the empty text.
             return Column(Data.Variables().UpDateMSRIndex(member, level, 4, ltPVar),
                           [](const TRenumberedVariable& row) { return Number(row.OldValue); });
         },
         {""}},
        {"UpDateCounter",
         [&] {
             // One row comes back for each of the member's three variables, with the new value 0.
             return Column(Data.Variables().UpDateCounter(member, 9),
                           [](const TRenumberedVariable& row) { return row.NewValue; });
         },
         {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Read(), c.Values);
    }

    EXPECT_EQ(Data.Variables().GetVariablesIndxFromLineIndicator(member, 2, ltPVar), level);
    // No process variable of this member has list index 3, and -1 stands for not found.
    EXPECT_EQ(Data.Variables().GetVariablesIndxFromLineIndicator(member, 3, ltPVar), -1);
    EXPECT_EQ(Data.Variables().VariablesExist(member, 1, ltOVar), step);
    // The coupled use leads to the access row it shares with Valve, not to one of its own.
    EXPECT_EQ(Data.Variables().GetAccessByVarIndx(coupled), valveAccess);
    std::string text;
    Data.Variables().GetStorageTypeAsStringFromIndex(level, text);
    EXPECT_EQ(text, "Local Static");
    Data.Variables().GetFormulaTypeAsStringFromIndex(level, text);
    EXPECT_EQ(text, "not specified");
    // The text still holds "not specified" from the call before, so the check proves that a key
    // without a variable empties it.
    Data.Variables().GetFormulaTypeAsStringFromIndex(-4, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Data.Variables().GetVariablesIndxFromAddress("E0.0", member), valve);
    // The lookup by address also takes the key of the resource; with -1 in its place further down
    // the same address gives no name.
    EXPECT_EQ(Data.Variables().GetVariableNameFromAddress("EW2", member,
                                                          static_cast<std::int32_t>(Resource)),
              "Level");
    EXPECT_EQ(Data.Variables().GetVariablesIndxFromAddress("E9.9", member), -1);
    EXPECT_EQ(Data.Variables().GetVariableNameFromAddress("EW2", member, -1), "");
    // The lookups that found something reported nothing. The two misses are reported as
    // information, not as errors.
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{{flInfo, "Access-Variable for E9.9 not found"},
                                                {flInfo, "Variable for EW2 not found"}}));
    // The name goes in and the result comes out in the same variable: "Level" is replaced by the
    // access key and the address, joined by a comma.
    std::string name = "Level";
    std::string dataType;
    Data.Variables().SearchAddress(name, dataType);
    EXPECT_EQ(name, AccessKeyOf(level) + ",EW2");
    EXPECT_EQ(dataType, "INT");
    // An unknown name is replaced by an empty text, so the caller loses what it asked for unless
    // it keeps a copy.
    name = "Nothing";
    Data.Variables().SearchAddress(name, dataType);
    EXPECT_EQ(name, "");
}

// The readers must give the same rows in the same order as the procedure VARIABLESBYMEMBERID in
// the schema. The cases cover two members, four list kinds with three readers each, and four
// names, which makes 32 comparisons.
TEST_F(VariablesTest, MemberVariableReadersGiveTheRowsOfTheSchemasProcedure) {
    // A block type with every list kind, two uses of one name, a use
    // without an access row and one of no list kind (in no list), beside a
    // structure type whose fields keep an order of their own.
    const std::int32_t valve = AddVariable(Member, "Valve", ltVar, -1, ioIn, "E0.0");
    AddVariable(Member, "Step", ltOVar, 1, ioLocalTemp);
    AddVariable(Member, "Level", ltPVar, 2, ioLocalStatic, "EW2", "INT");
    AddVariable(Member, "Alarm", ltVar, -1, ioOut, "A1.0");
    AddVariable(Member, "Alarm", ltOVar, 3, ioOut);
    ASSERT_GT(Data.Variables().InsertInVariables("no access row", 0, ioIn, Member, -1, ltVar,
                                                 fcNotSpecified, -1, -1),
              0);
    AddVariable(Member, "NoKind", ltNotSpecified);
    const std::int32_t block = AddMember("Block", etTypeStructure);
    // The number is the place of the field within its structure, and -1 means that it gets none.
    // The order stored, c a b d, differs from the order by place on purpose.
    const std::pair<const char*, int> fields[] = {{"c", 2}, {"a", 0}, {"b", 1}, {"d", -1}};
    std::vector<std::int32_t> keys;
    for (const auto& field : fields)
        keys.push_back(AddVariable(block, field.first, ltVar, -1, ioLocalStatic));
    // The place is written straight into MSRINDEX; field d is skipped and keeps the value it was
    // stored with.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (fields[i].second >= 0)
            Run("UPDATE VARIABLES SET MSRINDEX = ? WHERE SERIALNO = ?",
                {std::int64_t{fields[i].second}, std::int64_t{keys[i]}});
    Connect();
    const std::int64_t valveAccess = std::stoll(AccessKeyOf(valve));

    struct Case {
        std::string What;
        std::function<std::vector<TVariableRow>()> Read;
        // Appended to the query on the procedure, so it is a sorting, a condition or nothing. When
        // it is empty, the procedure's own order is compared too.
        std::string Procedure;  // the same through VARIABLESBYMEMBERID
        // The first two belong to the procedure itself, member key and list kind; a third one is
        // for the condition.
        TFbParams Params;
    };
    std::vector<Case> cases;
    for (const std::int32_t member : {Member, block}) {
        const std::int64_t key = member;
        for (const TListType kind : {ltNotSpecified, ltOVar, ltPVar, ltVar}) {
            const std::string list = strListType[kind];
            const std::string of = std::to_string(member) + " " + list;
            // The calls are kept and run after these loops have ended, so member and kind are
            // captured by value; references to them would be dangling by then.
            cases.push_back({"GetVarData " + of,
                             [=, this] { return Data.Variables().GetVarData(member, kind); },
                             "",
                             {key, list}});
            // The key decides between equal names, which makes the order of the two uses of Alarm
            // definite.
            cases.push_back(
                {"GetOrderByVarnameVarData " + of,
                 [=, this] { return Data.Variables().GetOrderByVarnameVarData(member, kind); },
                 " ORDER BY VARNAME, VARIABLESID",
                 {key, list}});
            // The structure type has no use of this access variable, so for that member both sides
            // have to be empty.
            cases.push_back({"GetVarData of the access variable " + of,
                             [=, this] {
                                 return Data.Variables().GetVarData(
                                     static_cast<std::int32_t>(valveAccess), member, kind);
                             },
                             " WHERE ACCESSKEY = ?",
                             {key, list, valveAccess}});
        }
        // One name with two uses, one with a single use, one that exists in the structure type
        // alone and one that exists nowhere. The reader takes no list kind and is compared with
        // the ordinary variables, so the operation use of Alarm must not appear.
        for (const char* name : {"Alarm", "Valve", "a", "none"})
            cases.push_back(
                {std::string("GetVarData by name ") + name,
                 [=, this] { return Data.Variables().GetVarData(member, std::string(name)); },
                 " WHERE VARNAME = ?",
                 {key, std::string(strListType[ltVar]), std::string(name)}});
    }
    // The procedure is read in a transaction apart from the component's own, so the two sides
    // share just what is committed.
    TFbTransaction outside(Db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The procedure's rows under its own column names, read as the
        // variable readers' rows.
        TWorkQuery procedure([&]() -> TFbTransaction& { return outside; });
        procedure.SQL = "SELECT * FROM VARIABLESBYMEMBERID(?, ?)" + c.Procedure;
        procedure.Params = c.Params;
        procedure.Open();
        EXPECT_EQ(c.Read(), ReadVariableRows(procedure));
    }
    // The lists hold what they should: the fields in their own order, the
    // fields without a place first.
    EXPECT_EQ(Column(Data.Variables().GetVarData(block, ltVar), NameOf),
              (std::vector<std::string>{"d", "a", "b", "c"}));
    // Seven variables were added to the member. The one without an access row and the one without
    // a list kind are left out, which leaves Valve, Step, Level and the two uses of Alarm.
    EXPECT_EQ(Data.Variables().GetVarData(Member, ltNotSpecified).size(), 5u);
}

// UpDateUDTsBitPosition gives each field of a structure its address as byte.bit, going through the
// fields in their order and aligning by data type.
TEST_F(VariablesTest, AStructureIsLaidOutBitByBit) {
    const std::int32_t type = AddMember("Block", etTypeStructure);
    const std::pair<const char*, const char*> fields[] = {
        {"a", "BOOL"}, {"b", "BOOL"}, {"c", "INT"}, {"d", "BYTE"}, {"e", "BOOL"}};
    // The fields are added without an address, so the addresses read below come from the layout.
    for (const auto& [name, dataType] : fields)
        AddVariable(type, name, ltVar, -1, ioLocalStatic, "", dataType);
    EXPECT_TRUE(Data.Variables().UpDateUDTsBitPosition(type));
    // The two BOOL fields take bits 0 and 1 of byte 0. The INT starts at the next even byte, so
    // byte 1 stays unused and c lies at 2.0 over two bytes. The BYTE follows at 4.0, and the last
    // BOOL opens byte 5.
    EXPECT_EQ(Column(Data.Variables().GetVarData(type, ltVar), AddressOf),
              (std::vector<std::string>{"0.0", "0.1", "2.0", "4.0", "5.0"}));
}

}  // namespace
}  // namespace zelk
