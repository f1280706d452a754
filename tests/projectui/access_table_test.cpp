/*
 * Drives the access variable frame against a real project database and checks what the user would
 * see and what the database then holds. A test adds members and variables through the component,
 * shows a frame over it, calls the frame's handlers directly in place of clicks, and compares the
 * lists, the message boxes and the stored rows. The frame and the component share the access data
 * set and the filter settings, so moving the current row or changing a filter in one is felt in
 * the other. Most steps therefore depend on order: the frame needs its component before it is
 * shown, and a row must be current before it is edited, deleted or connected.
 */
#include "projectui/access/access_table.h"

#include "projectdb/component_fixture.h"
#include "shared/exception.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zelk {
namespace {

// The project of the component fixture ("Res" with the PRAP type
// "Conveyor"), messages recorded with their sender, the project language
// set per test.
class AccessTableTest : public test::SenderComponentTest {
protected:
    // The language is a global that the frame reads when it fills its data type lists, so it is
    // set before a test creates a frame. Tests that need another language overwrite it themselves.
    void SetUp() override {
        SenderComponentTest::SetUp();
        Globals().ProjectLanguage = Lng_Structured_Text;
    }
    // The global settings outlive the test object; without the reset a language or the address
    // placeholder switch set here would carry over into the next test.
    void TearDown() override {
        Globals().Reset();
        SenderComponentTest::TearDown();
    }

    // Turns a variable's key into the key of its access row, which is what Navigate and the host
    // events work with. The two are different numbers. std::stoi throws if no number comes back,
    // so a missing row stops the test here.
    std::int32_t Access(std::int32_t variable) { return std::stoi(AccessKeyOf(variable)); }
    // A frame shown over the component with the filter off (every row).
    void Show(TAccessTable& frame) {
        // The order matters: FormShow throws without a component, and ShowVariables comes after it
        // to open the rows. The frame must outlive the use of those rows, because its destruction
        // closes the access data set.
        frame.SetDataModule(&Data);
        frame.FormShow(nullptr);
        frame.ShowVariables();
    }
    // The names of the rows the access data set shows, in its order.
    std::vector<std::string> Shown() {
        // Walks the data set itself, so afterwards its last row is the current one. A test that
        // goes on to edit or delete must choose its row again with Navigate or Locate.
        std::vector<std::string> names;
        TProjectDataSet& access = Data.Q_ACCESS();
        for (int row = 0; row < access.RecordCount(); ++row) {
            access.MoveTo(row);
            names.push_back(access.FieldByName("VARNAME"));
        }
        return names;
    }
    // Used where the selection promises no order, so that a comparison checks which rows are shown
    // and not how they are arranged.
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Texts(const TDropDownList& list) {
        std::vector<std::string> texts;
        for (const TKeyedName& item : list.Items)
            texts.push_back(item.Name);
        return texts;
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const TShownMessage& shown : Ui.Shown())
            texts.push_back(shown.Text);
        return texts;
    }
};

// The two S7-300/400 languages offer six more types than the others, 33 against 27. Concept and
// the unset language offer no built-in types at all.
TEST(AccessTableHelpers, DataTypesOfferedByLanguage) {
    struct TCase {
        TLanguage Language;
        std::size_t Count;
        TDataType Last;
    };
    // dtANY .. dtRF_Trig without BCD, ENUMERATION, STRUCTURE and ARRAY; STEP 7 up to POINTER.
    for (const TCase& c : {TCase{Lng_S7_200, 27, dtRF_Trig}, TCase{Lng_Structured_Text, 27, dtRF_Trig},
                           TCase{Lng_C, 27, dtRF_Trig}, TCase{Lng_S7_300, 33, dtPointer},
                           TCase{Lng_S7_400, 33, dtPointer}, TCase{Lng_Concept, 0, dtNotSpecified},
                           TCase{spr_none_Language, 0, dtNotSpecified}}) {
        SCOPED_TRACE(strLanguage[c.Language]);
        const std::vector<TDataType> types = OfferedDataTypes(c.Language);
        // Must stop the test on a wrong count, because front() and back() below are undefined on
        // an empty vector. The languages with a count of 0 leave the loop for the same reason.
        ASSERT_EQ(types.size(), c.Count);
        if (c.Count == 0)
            continue;
        EXPECT_EQ(types.front(), dtANY);
        EXPECT_EQ(types.back(), c.Last);
        for (const TDataType never : {dtNotSpecified, dtBCD, dtEnum, dtStruct, dtArray})
            EXPECT_EQ(std::count(types.begin(), types.end(), never), 0);
        // dtS5Time belongs to the longer list alone, so it is expected once where the list ends
        // with dtPointer and nowhere else.
        EXPECT_EQ(std::count(types.begin(), types.end(), dtS5Time), c.Last == dtPointer ? 1 : 0);
    }
}

// A name matches only when no identifier character touches it, and the underscore counts as one.
// In "Calc := CalcTotal + Calc;" the first and last words become Sum while CalcTotal stays, and
// neither xCalc nor Calc_1 is touched.
TEST(AccessTableHelpers, FunctionNamesAreReplacedAsWholeIdentifiers) {
    struct TCase {
        const char* Text;
        const char* Result;
    };
    for (const TCase& c : {TCase{"Calc := CalcTotal + Calc;", "Sum := CalcTotal + Sum;"},
                           TCase{"xCalc:=Calc_1", "xCalc:=Calc_1"},
                           TCase{"IF a THEN Calc:=1; END_IF;\r\nCalc := 2;",
                                 "IF a THEN Sum:=1; END_IF;\r\nSum := 2;"},
                           TCase{"Calc", "Sum"}, TCase{"", ""}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ReplaceIdentifier(c.Text, "Calc", "Sum"), c.Result);
    }
    // The third argument is the text that has to follow the name, with blanks and line breaks
    // allowed between them. In "x := Calc;" the name is there but is followed by ";", so it does
    // not count as an assignment. An empty name finds nothing even where ":=" occurs.
    EXPECT_TRUE(ContainsIdentifier("IF a THEN Calc\r\n := 1;", "Calc", ":="));
    EXPECT_FALSE(ContainsIdentifier("CalcTotal := 1; x := Calc;", "Calc", ":="));
    EXPECT_FALSE(ContainsIdentifier("a := 1;", "", ":="));
}

TEST_F(AccessTableTest, ShowingNeedsASessionAndClosingRestoresTheOneRowSelection) {
    AddVariable(Member, "Alpha");
    {
        // The inner scope ends the frame's life while the component lives on, which lets the
        // checks after it see the state the frame leaves behind.
        TAccessTable frame;
        EXPECT_THROW(frame.FormShow(nullptr), EAccessViolation);  // no component
        Show(frame);
        EXPECT_EQ(frame.LastBoxWidth, 500);
        EXPECT_EQ(frame.LastBoxHeight, 400);
        EXPECT_EQ(frame.FilterButtonText(), std::string(FilterOffText));
        // One row alone, the filter on.
        const std::int32_t beta = Access(AddVariable(Member, "Beta"));
        // Beta was added after the frame was shown, so the filter has to fetch the row afresh.
        // Alpha is in the same member, which makes the single name below a real test of the
        // selection.
        EXPECT_TRUE(frame.FilterAccessProc(beta));
        EXPECT_EQ(Shown(), std::vector<std::string>{"Beta"});
        EXPECT_EQ(Data.Sets().VarFilters.SingleRowKey, beta);
        EXPECT_EQ(frame.FilterButtonText(), std::string(FilterOnText));
    }
    // The frame went: the access data set is closed on its one row again.
    EXPECT_FALSE(Data.Q_ACCESS().Active());
    EXPECT_EQ(Data.Q_ACCESS().SelectSQL(),
              "SELECT ACCESSCOUNTER, ACCESSINITIAL, ACCESSKIND, ACCESSPATH, AUTOGENERATED, "
              "MEASUREMENT, SERIALNO, VARADDRESS, VARDATATYPE, VARNAME FROM ACCESS WHERE "
              "SERIALNO = :SERIALNO");

    // Without a session: told with the frame as sender, then refused.
    Data.Disconnect();
    // Messages from the first part are dropped, so that the comparisons below see just what the
    // refused frame sent and under which sender.
    Sent.clear();
    Senders.clear();
    TAccessTable frame;
    frame.SetDataModule(&Data);
    try {
        frame.FormShow(nullptr);
        ADD_FAILURE() << "shown without a session";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "Access Variable not active!");
    }
    EXPECT_EQ(Sent, (std::vector<test::TMessageLine>{{flInfo, "No ZELK Session available...."}}));
    EXPECT_EQ(Senders, std::vector<void*>{frame.Sender()});
}

// Structures and function block types below TypeParentKey join the built-in types; the one without
// that parent must stay out.
TEST_F(AccessTableTest, DataTypesOfferedWithTheTypeMembers) {
    const std::int32_t program = AddMember("Main", etTypeProgram);
    AddMember("Valve", etTypeStructure, program);
    AddMember("Pump", etTypePrapFB, program);
    AddMember("Elsewhere", etTypeStructure);  // under no parent
    struct TCase {
        TLanguage Language;
        std::vector<std::string> First;
        std::size_t Count;
    };
    // First pins the order of the list, which is by name: Pump comes before Valve although Valve
    // was added first. The count is the built-in types plus these two, so S7-200 gives 27 + 2 =
    // 29, and Concept, without built-in types, gives 2.
    for (const TCase& c : {TCase{Lng_S7_200, {"ANY", "BOOL", "BYTE"}, 27 + 2},
                           TCase{Lng_S7_300, {"ANY", "BLOCK_DB", "BLOCK_FB"}, 33 + 2},
                           TCase{Lng_Concept, {"Pump", "Valve"}, 2}}) {
        SCOPED_TRACE(strLanguage[c.Language]);
        Globals().ProjectLanguage = c.Language;
        TAccessTable frame;
        // Set before the frame is connected and shown, since the lists are filled along that way.
        // ShowVariables is not called here, so the lists cannot depend on it.
        frame.TypeParentKey = program;
        frame.SetDataModule(&Data);
        frame.FormShow(nullptr);
        for (const TDropDownList* list : {&frame.DataTypes, &frame.FilterDataTypes}) {
            const std::vector<std::string> texts = Texts(*list);
            EXPECT_EQ(texts.size(), c.Count);
            EXPECT_TRUE(std::equal(c.First.begin(), c.First.end(), texts.begin()));
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Valve"), texts.end());
            EXPECT_EQ(std::find(texts.begin(), texts.end(), "Elsewhere"), texts.end());
        }
    }
}

TEST_F(AccessTableTest, TheMemberListNamesFunctionsCallsResourcesAndConfigurations) {
    const std::int32_t function = AddMember("Calc", etFunction);
    AddMember("Calc", etCallFunction, Member, function);
    AddMember("ResNode", etResource);
    AddMember("ConfNode", etconfiguration);
    TAccessTable frame;
    Show(frame);
    // A function and a call of it share the name Calc, so the list tells them apart by the
    // suffixes _fc and _callfc. The nodes ResNode and ConfNode do not appear under those names;
    // the list shows Res and Conf.
    EXPECT_EQ(Texts(frame.FilterMembers),
              (std::vector<std::string>{"Calc_callfc", "Calc_fc", "Conf", "Conveyor", "Res"}));
    // In name order "Calc_callfc" comes before "Calc_fc", so index 1 is the function. Its key must
    // be the function's own and not that of the call.
    EXPECT_EQ(frame.FilterMembers.Items[1].Key, function);
    // Members and resources are data types too; functions and configurations are not.
    const std::vector<std::string> types = Texts(frame.DataTypes);
    for (const char* name : {"Conveyor", "Res"})
        EXPECT_NE(std::find(types.begin(), types.end(), name), types.end()) << name;
    for (const char* name : {"Calc", "Conf", "ConfNode"})
        EXPECT_EQ(std::find(types.begin(), types.end(), name), types.end()) << name;
}

TEST_F(AccessTableTest, TheMemberFilterShowsAnInstanceItsTypesVariables) {
    AddVariable(Member, "Start");
    AddVariable(Member, "Stop", ltVar, -1, ioIn, "", "INT");
    const std::int32_t other = AddMember("Other");
    AddVariable(other, "Elsewhere");
    // M1 lies in Other but has Conveyor as its type. Filtering on M1 must therefore give
    // Conveyor's Start and Stop, and not Elsewhere, which belongs to the member that holds the
    // instance.
    const std::int32_t instance = AddMember("M1", etInstanceFB, other, Member);
    TAccessTable frame;
    Show(frame);
    EXPECT_EQ(Sorted(Shown()), (std::vector<std::string>{"Elsewhere", "Start", "Stop"}));

    // Choosing a value switches the filter off and shows every row.
    frame.frmchkFilterOptionsClickCheck(0, true);
    EXPECT_TRUE(frame.FilterMembers.Enabled);
    EXPECT_TRUE(Data.Sets().VarFilters.Options.Contains(vfMember));
    frame.frmActToggleFilterExecute(nullptr);
    ASSERT_TRUE(frame.GetFilterSwitch());
    // The handler takes a position in the list, not a member key, hence the lookup. The filter was
    // switched on just before so that its going off here can be seen.
    frame.frmfvmemberChange(frame.FilterMembers.IndexOfKey(instance));
    EXPECT_FALSE(frame.GetFilterSwitch());
    EXPECT_EQ(frame.FilterButtonText(), std::string(FilterOffText));
    // The options are emptied while the chosen key stays, so all three variables show but the
    // choice is not lost. The next toggle can then apply it without the user picking the member
    // again.
    EXPECT_TRUE(Data.Sets().VarFilters.Options.Empty());
    EXPECT_EQ(Data.Sets().VarFilters.MemberKey, instance);
    EXPECT_EQ(frame.Memo.Text(), "Choosed Member: M1\r\n");
    EXPECT_EQ(Shown().size(), 3u);

    // The toggle runs it again with the chosen value: the type's variables.
    frame.frmActToggleFilterExecute(nullptr);
    EXPECT_EQ(frame.FilterButtonText(), std::string(FilterOnText));
    EXPECT_EQ(Sorted(Shown()), (std::vector<std::string>{"Start", "Stop"}));
    EXPECT_EQ(frame.Memo.Text(), "Actual Member Name: M1\r\n");

    // Ordering twice by name gives back the selection's own order.
    frame.OrderByName();
    EXPECT_EQ(frame.Order, aoVarName);
    frame.OrderByName();
    EXPECT_EQ(frame.Order, aoNone);
    frame.OrderByDataType();
    EXPECT_EQ(frame.Order, aoVarDataType);
    frame.OrderByName();  // resets whichever order was on
    EXPECT_EQ(frame.Order, aoNone);

    // A row of the member's selection is edited and written like any other.
    ASSERT_TRUE(Data.Q_ACCESS().Locate("VARNAME", "Stop"));
    Data.Q_ACCESS().Edit();
    Data.Q_ACCESS().SetFieldValue("MEASUREMENT", std::string("=B1"));
    Data.Q_ACCESS().Post();
    EXPECT_EQ(Value("SELECT MEASUREMENT FROM ACCESS WHERE VARNAME = 'Stop'"), "=B1");
    EXPECT_EQ(Data.Q_ACCESS().FieldByName("VARIABLESID").empty(), false);

    // The filter lives in the component: a host sets it, a new frame shows it.
    TAccessTable again;
    again.SetDataModule(&Data);
    again.FormShow(nullptr);
    // Switch, option and key are set directly in the component, with no click on the new frame.
    // ShowVariables then has to carry them into the check mark and the member list.
    again.SetFilterSwitch(true);
    Data.Sets().VarFilters.Options.Include(vfMember);
    Data.Sets().VarFilters.MemberKey = instance;
    again.ShowVariables();
    EXPECT_TRUE(again.MemberOptionChecked);
    EXPECT_EQ(again.FilterMembers.Text(), "M1");
    EXPECT_EQ(Sorted(Shown()), (std::vector<std::string>{"Start", "Stop"}));
    // Clearing the checks resets the shared settings as well: no options, key -1 for no member,
    // and the member list disabled.
    again.SetUnchecked();
    EXPECT_TRUE(Data.Sets().VarFilters.Options.Empty());
    EXPECT_EQ(Data.Sets().VarFilters.MemberKey, -1);
    EXPECT_FALSE(again.FilterMembers.Enabled);
}

// The apostrophe would end an SQL literal if the type name were pasted into the statement, so the
// filter works only when the name is bound as a parameter. Two members use the type and Flag does
// not, which separates the type filter from the member filter.
TEST_F(AccessTableTest, TheDataTypeFilterBindsTypeNamesWithQuotes) {
    const std::int32_t program = AddMember("Main", etTypeProgram);
    NewMember("Tank'Type", Resource, program, 0, "Structure (Type)");
    Connect();
    AddVariable(Member, "Level", ltVar, -1, ioIn, "", "Tank'Type");
    AddVariable(Member, "Flag");
    AddVariable(program, "Other", ltVar, -1, ioIn, "", "Tank'Type");
    TAccessTable frame;
    frame.TypeParentKey = program;
    Show(frame);
    const int type = frame.FilterDataTypes.IndexOf("Tank'Type");
    ASSERT_GE(type, 0);
    frame.frmchkFilterOptionsClickCheck(1, true);
    frame.frmfvDataTypeChange(type);
    frame.frmActToggleFilterExecute(nullptr);
    EXPECT_EQ(Sorted(Shown()), (std::vector<std::string>{"Level", "Other"}));
    // With the member as well.
    frame.frmchkFilterOptionsClickCheck(0, true);
    // Sets the index without calling the change handler, so running the filter has to read the
    // choice from the list. Member and type now apply together: Other has the right type but lies
    // in Main, which leaves Level.
    frame.FilterMembers.ItemIndex = frame.FilterMembers.IndexOfKey(Member);
    frame.frmactRunFilterExecute(nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Level"});
    EXPECT_EQ(Data.Sets().VarFilters.DataTypeName, "Tank'Type");
    // A built-in type is kept as its value.
    frame.frmfvDataTypeChange(frame.FilterDataTypes.IndexOf("BOOL"));
    // Choosing a built-in type must also clear the name kept from Tank'Type; otherwise the two
    // settings would describe different types.
    EXPECT_EQ(Data.Sets().VarFilters.DataType, dtBOOL);
    EXPECT_EQ(Data.Sets().VarFilters.DataTypeName, "");
}

TEST_F(AccessTableTest, AnEmptyAccessKindFollowsTheCurrentMember) {
    const std::int32_t program = AddMember("Main", etTypeProgram);
    int fresh = 0;
    // Empties the access kind so that something else has to supply it, and counts up the names so
    // that every new row gets its own: Fresh1, Fresh2 and so on. The handler stays installed for
    // the rest of the test, including the insert that is refused.
    Data.OnNewAccessRecord = [&fresh](TNewAccessRecord& record) {
        record.VarName = "Fresh" + std::to_string(++fresh);
        record.AccessKind.clear();
    };
    struct TCase {
        std::int32_t Member;
        const char* Kind;
    };
    for (const TCase& c : {TCase{program, "actual"}, TCase{Member, "formal"}}) {
        SCOPED_TRACE(c.Kind);
        // Makes the member current before the frame is shown. The frame derives the kind from it:
        // a program gives "actual", a function block type gives "formal".
        Data.Sets().GetMemberSelectSQL(c.Member);
        TAccessTable frame;
        Show(frame);
        Data.Q_ACCESS().Insert();  // written at once
        EXPECT_EQ(Data.Q_ACCESS().State(), dsBrowse);
        EXPECT_EQ(Value("SELECT ACCESSKIND FROM ACCESS WHERE SERIALNO = ?",
                        {std::int64_t{Data.Q_ACCESS().AsInteger("SERIALNO")}}),
                  c.Kind);
    }
    // Without a frame nobody fills it in, and the database refuses the row.
    Data.Sets().GetAccessSelectAllSQL();
    EXPECT_THROW(Data.Q_ACCESS().Insert(), EDatabaseError);
    // Takes the data set out of the refused insert. The count below stays at 1, the program's row,
    // which shows that the failed one left nothing behind.
    Data.Q_ACCESS().Cancel();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS WHERE ACCESSKIND = 'actual'"), "1");

    // A new row that has no key yet is refused before it is written.
    TProjectDataSet rows("Rows", [this]() -> TFbTransaction& { return Data.Transaction(); });
    rows.SetSelectSQL("SELECT * FROM ACCESS");
    rows.SetTable("ACCESS", {"VARNAME"}, "");
    rows.Open();
    rows.Insert();
    TAccessTable frame;
    frame.SetDataModule(&Data);
    Ui.ClearShown();
    EXPECT_THROW(frame.frmDataSource1UpdateData(rows), EAbort);
    EXPECT_EQ(rows.State(), dsBrowse);
    EXPECT_EQ(Ui.LastText(), InsertFirstText);
}

TEST_F(AccessTableTest, DeletingTellsTheHostFirst) {
    const std::int32_t unused =
        Data.Variables().InsertInVariables("Unused", "c", "", "", "", "BOOL", false, ioIn, Member,
                                           false, -1, ltVar, fcNotSpecified, -1, -1);
    // Read while the variable still exists, since the lookup starts from the variable. Deleting
    // the variable afterwards leaves its access row behind, and that unused row is what the test
    // deletes.
    const std::int32_t key = Access(unused);
    Data.Variables().DeleteVariables(unused);
    TAccessTable frame;
    Show(frame);
    std::vector<std::int32_t> told;
    // The host is called before the row goes, so it can still read the row by its key. The usage
    // it receives is ioNotSpecified because no variable uses the row any more.
    frame.OnDeleteAccessID = [&](void* sender, std::int32_t accessKey, TStorageParams& params) {
        EXPECT_EQ(sender, frame.Sender());
        EXPECT_EQ(params.StorageType, ioNotSpecified);
        // Still there while the host hears of it.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS WHERE SERIALNO = ?", {std::int64_t{accessKey}}),
                  "1");
        told.push_back(accessKey);
    };
    frame.Navigate(frame.Sender(), key);
    EXPECT_TRUE(frame.RowFound);
    frame.DeleteAccessRecord();
    EXPECT_EQ(told, std::vector<std::int32_t>{key});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS WHERE SERIALNO = ?", {std::int64_t{key}}), "0");
    frame.Navigate(frame.Sender(), key);
    EXPECT_FALSE(frame.RowFound);

    // The unused ones all at once; the access rows are shown again.
    const std::int32_t unusedAgain =
        Data.Variables().InsertInVariables("Gone", "c", "", "", "", "BOOL", false, ioIn, Member,
                                           false, -1, ltVar, fcNotSpecified, -1, -1);
    const std::int32_t gone = Access(unusedAgain);
    Data.Variables().DeleteVariables(unusedAgain);
    AddVariable(Member, "Kept");
    frame.frmbtnFetchVariablesClick(nullptr);
    // Removes the access rows that no variable uses. Kept still has its variable and has to
    // survive, and the data set must be open again afterwards for the host to go on working.
    frame.frmDeleteUnusedAcccessExecute(nullptr);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS WHERE SERIALNO = ?", {std::int64_t{gone}}), "0");
    EXPECT_TRUE(Data.Q_ACCESS().Active());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Kept"});
}

TEST_F(AccessTableTest, ChoosingAUsageTellsTheHost) {
    const std::int32_t key = Access(AddVariable(Member, "Flag"));
    // Set before the frame is shown so that the usage is looked up in Conveyor, whose name is
    // later expected as the section.
    Data.Sets().VarFilters.MemberKey = Member;
    TAccessTable frame;
    Show(frame);
    frame.Navigate(frame.Sender(), key);
    EXPECT_EQ(frame.StorageTypes.Text(), "Input");
    std::vector<TStorageParams> told;
    frame.OnSetVariableUsage = [&](void*, std::int32_t accessKey, TStorageParams& params) {
        EXPECT_EQ(accessKey, key);
        told.push_back(params);
    };
    // What is typed is written first.
    Data.Q_ACCESS().Edit();
    // The edit is deliberately left without Post. Changing the usage must write it first, as the
    // query below confirms, so that the host does not work on an outdated row.
    Data.Q_ACCESS().SetFieldValue("VARADDRESS", std::string("M1.0"));
    // Selecting sets the list without a user's action, and the change handler is then called as
    // the click would. The host has to be told once for the pair, with the member name in Section
    // and the variable name in Text2.
    frame.SelectStorageType(ioAddrMem);
    frame.frmcbStorageTypeChange(nullptr);
    EXPECT_EQ(Value("SELECT VARADDRESS FROM ACCESS WHERE SERIALNO = ?", {std::int64_t{key}}), "M1.0");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].StorageType, ioAddrMem);
    EXPECT_EQ(told[0].Section, "Conveyor");
    EXPECT_EQ(told[0].Text2, "Flag");
}

TEST_F(AccessTableTest, HelpContextsByMemberKindAndFormula) {
    const std::int32_t program = AddMember("Main", etTypeProgram);
    const std::int32_t function = AddMember("Calc", etFunction);
    const std::int32_t edge = AddVariable(Member, "Edge", ltOVar, 1, ioLocalTemp);
    // The function is written into the row by SQL, and the variable is then made current below. In
    // formula mode the controls take their help from this row, not from the frame's
    // FormulaHelpType.
    Run("UPDATE VARIABLES SET VARFUNCTION = 'Raising Edge' WHERE SERIALNO = ?",
        {std::int64_t{edge}});
    Connect();
    Data.Sets().GetVariablesSelectSQL(edge);
    struct TCase {
        std::int32_t Member;  // current and filtered
        int Tag;
        bool FormulaMode;
        TFormulaType Function;
        std::int32_t HelpAction;
        std::int32_t Name, Usage, Section;
    };
    // Without formula mode the member kind picks the help: 143 for the program, 193 for the
    // function and 234 for a function block type, which also stands in when there is no member.
    // Tag then varies the name and usage contexts. In the sixth case the help action follows the
    // timer (231), while the controls show 212 from the current row's edge.
    const TCase cases[] = {
        {program, 0, false, fcNotSpecified, 143, 222, 220, 219},
        {function, 0, false, fcNotSpecified, 193, 222, 220, 219},
        {Member, 0, false, fcNotSpecified, 234, 80, 239, 226},
        {Member, 1, false, fcNotSpecified, 234, 176, 81, 226},
        {Member, 2, false, fcCreateTimer, 234, 204, 81, 226},
        {Member, 2, true, fcCreateTimer, 231, 212, 212, 226},  // controls: the row's edge
        {Member, 0, true, fcRaisingEdge, 182, 212, 212, 226},
        {-1, 1, false, fcNotSpecified, 234, 176, 81, 226},  // no member: a PRAP type's
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Member) + "/" + std::to_string(c.Tag));
        Data.Sets().GetMemberSelectSQL(c.Member);
        Data.Sets().VarFilters.MemberKey = c.Member;
        TAccessTable frame;
        // Tag and the formula settings have to be in place before Show, because the contexts are
        // read right after it.
        frame.Tag = c.Tag;
        frame.FormulaHelpMode = c.FormulaMode;
        frame.FormulaHelpType = c.Function;
        Show(frame);
        EXPECT_EQ(frame.HelpContexts["frmEditVARNAME"], c.Name);
        EXPECT_EQ(frame.HelpContexts["frmcbStorageType"], c.Usage);
        EXPECT_EQ(frame.HelpContexts["frmedSection"], c.Section);
        frame.frmactHelpExecute(nullptr);
        // Guards back() below, which is undefined on an empty list when no help was opened.
        ASSERT_FALSE(Ui.HelpShown().empty());
        EXPECT_EQ(Ui.HelpShown().back(), c.HelpAction);
    }
}

TEST_F(AccessTableTest, UsageTestByAddressUsageAndInitialValue) {
    const std::int32_t boolKey = Access(AddVariable(Member, "Flag"));
    const std::int32_t textKey = Access(AddVariable(Member, "Text", ltVar, -1, ioIn, "", "STRING"));
    TAccessTable frame;
    Show(frame);
    const std::string addressBox =
        "The variable \"Flag\" without any address is not allowed for usage \"Address Memory\"!"
        "\n\r(Did you forget to set the address place holder?)";
    // Row is the access row made current before the test, because the data type comes from there
    // and not from the arguments. An empty Box means that no message may appear, and a HelpContext
    // of 0 means a box without a help button.
    struct TCase {
        const char* Name;
        const char* Address;
        TStorageType Usage;
        bool PlaceHolder;
        std::int32_t Row;
        const char* Initial2;
        std::string Box;
        std::int32_t HelpContext;
    };
    // An address usage needs an address unless the placeholder setting is on, and a usage such as
    // Local Temporary must not have one. A constant needs an initial value, except for a string,
    // where empty text is a valid value: Flag is refused and Text is accepted. A missing usage is
    // reported only when there is a name.
    const TCase cases[] = {
        {"Flag", "", ioAddrMem, true, boolKey, "", "", 0},
        {"Flag", "", ioAddrMem, false, boolKey, "", addressBox, 311},
        {"Flag", "I1.0", ioLocalTemp, true, boolKey, "",
         "The variable \"Flag\" with address \"I1.0\" is not allowed for usage \"Local "
         "Temporary\"!\n\rChoose one of the \"Address ...\" possibilities.",
         311},
        {"Flag", "I1.0", ioAddrIn, false, boolKey, "", "", 0},
        {"Flag", "", ioConstant, false, boolKey, "",
         "The variable \"Flag\" without any initial value is not allowed for usage \"Constant\"!", 0},
        {"Flag", "", ioConstant, false, boolKey, "1", "", 0},
        {"Text", "", ioConstant, false, textKey, "", "", 0},
        {"Flag", "", ioNotSpecified, false, boolKey, "", "Please choose a correct USAGE now!", 0},
        {"", "", ioNotSpecified, false, boolKey, "", "", 0},
        {"Flag", "", ioIn, false, boolKey, "", "", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + "/" + c.Address + "/" + strStorageType[c.Usage]);
        // Set anew for each case because it is global; the first two cases differ in nothing else,
        // and only the second gives a message.
        Globals().AddressPlaceHolder = c.PlaceHolder;
        frame.Navigate(frame.Sender(), c.Row);
        Ui.ClearShown();
        TStorageParams params;
        params.StorageType = c.Usage;
        frame.UsageTest(c.Name, c.Address, c.Initial2, params);
        if (c.Box.empty()) {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
            continue;
        }
        ASSERT_EQ(Ui.Shown().size(), 1u);
        EXPECT_EQ(Ui.LastText(), c.Box);
        EXPECT_EQ(Ui.Shown().front().Kind, mtError);
        EXPECT_EQ(Ui.Shown().front().HelpContext, c.HelpContext);
        EXPECT_EQ(Ui.Shown().front().Buttons.Contains(mbHelp), c.HelpContext != 0);
    }
}

TEST_F(AccessTableTest, ConnectingWorksOutUsageAndSectionAndChecksTheInitialValue) {
    const std::int32_t unused =
        Data.Variables().InsertInVariables("Speed", "c", "", "", "", "INT", false, ioIn, Member,
                                           false, -1, ltVar, fcNotSpecified, -1, -1);
    // Fetched before the variable is deleted. What remains is a declared access row that no member
    // uses, so the frame finds no section and shows NotAssigned.
    const std::int32_t key = Access(unused);
    Data.Variables().DeleteVariables(unused);  // declared, used nowhere
    Data.Sets().GetMemberSelectSQL(Member);
    TAccessTable frame;
    Show(frame);
    std::vector<std::pair<std::int32_t, TStorageParams>> results;
    frame.OnSingleResult = [&](void*, std::int32_t accessKey, TStorageParams& params) {
        results.emplace_back(accessKey, params);
    };
    frame.Navigate(frame.Sender(), key);
    EXPECT_EQ(frame.SectionText, NotAssigned);
    // With no variable there is no usage to work out, so it is chosen here as the user would do
    // it.
    frame.SelectStorageType(ioInAndOut);

    // A value typed into the row is written before it is checked.
    struct TCase {
        const char* Initial;
        bool Connected;
        std::vector<std::string> Boxes;
    };
    const std::string inOut = "In general Input/Output does not allow an initial value.\n\r"
                              "Correct immediately: Variable Speed\n\r"
                              "                     Member Conveyor";
    // An initial value on Input/Output gives a message but does not prevent the connection, so
    // both cases must reach the host. They differ in the box alone.
    for (const TCase& c : {TCase{"", true, {}}, TCase{"12", true, {inOut}}}) {
        SCOPED_TRACE(c.Initial);
        results.clear();
        Ui.ClearShown();
        // Put back before each case, so that the section seen at the end comes from this
        // connection and not from the one before.
        frame.SectionText = NotAssigned;
        Data.Q_ACCESS().Edit();
        Data.Q_ACCESS().SetFieldValue("ACCESSINITIAL", std::string(c.Initial));
        frame.frmbtnOnSingleResultClick(nullptr);
        EXPECT_EQ(Data.Q_ACCESS().State(), dsBrowse);
        EXPECT_EQ(Value("SELECT COALESCE(ACCESSINITIAL, '') FROM ACCESS WHERE SERIALNO = ?",
                        {std::int64_t{key}}),
                  c.Initial);
        EXPECT_EQ(Boxes(), c.Boxes);
        // Ends the test when the host was not called, because results[0] below would then read
        // past the end of the vector.
        ASSERT_EQ(results.size(), c.Connected ? 1u : 0u);
        EXPECT_EQ(results[0].first, key);
        EXPECT_EQ(results[0].second.StorageType, ioInAndOut);
        EXPECT_EQ(results[0].second.Section, "Conveyor");
        EXPECT_EQ(results[0].second.Text2, "Speed");
        // Shown as the variable's usage in the member.
        EXPECT_EQ(frame.SectionText, "Conveyor");
        EXPECT_EQ(frame.StorageTypes.Text(), "Input/Output");
    }
    // A value the integer test refuses stays unconnected; a value beyond the
    // data type's limits is only reported by it and connected.
    frame.SelectStorageType(ioIn);
    // "12a" is no number, and 99999999999 is too large for a 32-bit integer, so neither can be
    // converted and neither is connected. 40000 converts but lies above the INT limit of 32767,
    // which is reported and still connected. "-1_000" passes without a message, so an underscore
    // between digits is accepted.
    for (const TCase& c :
         {TCase{"12a", false, {NumericInitialText}},
          TCase{"99999999999", false,
                {"Regarding Member \"Conveyor\":\n\rVariable \"Speed\" raises following exception: "
                 "'99999999999' is not a valid integer value"}},
          TCase{"40000", true,
                {"Regarding Member \"Conveyor\":\n\rThe Value 40000\n\rof the variable \"Speed\"\n\r"
                 "exeeds the INT limits -32768 .. +32767."}},
          TCase{"-1_000", true, {}}}) {
        SCOPED_TRACE(c.Initial);
        results.clear();
        Ui.ClearShown();
        Data.Q_ACCESS().Edit();
        Data.Q_ACCESS().SetFieldValue("ACCESSINITIAL", std::string(c.Initial));
        frame.frmbtnOnSingleResultClick(nullptr);
        EXPECT_EQ(results.size(), c.Connected ? 1u : 0u);
        EXPECT_EQ(Boxes(), c.Boxes);
    }
}

TEST_F(AccessTableTest, SearchesShowDeclarationsAndInstances) {
    const std::int32_t start = AddVariable(Member, "Start");
    const std::int32_t done = AddVariable(Member, "Done", ltOVar, 1, ioOut);
    const std::int32_t formula = Data.Formulas().InsertFormula({start}, "Start AND Ready");
    // Ties the formula to Done directly in the table. Start is an operand of that formula, so a
    // search from Start has to lead to Done.
    Run("UPDATE VARIABLES SET FORMULAKEY = ?, VARFUNCTION = 'Comparison' WHERE SERIALNO = ?",
        {std::int64_t{formula}, std::int64_t{done}});
    const std::int32_t line = AddMember("Line", etTypeProgram);
    const std::int32_t instance = AddMember("Conveyor1", etInstanceFB, line, Member);
    const std::int32_t actual = AddVariable(line, "Start", ltVar, -1, ioIn);
    // Records that inside Conveyor1 the formal Start of Conveyor is supplied by the variable Start
    // of Line. Both have the same name, so the search must follow the keys.
    Data.Instances().InsertInInstances(instance, actual, Member, start, line);
    Connect();
    TAccessTable frame;
    Show(frame);

    frame.Navigate(frame.Sender(), Access(start));
    frame.SearchMemberOfVariableDeclaration();
    // This is a single memo entry: the \r characters are part of its text and do not split it into
    // lines.
    EXPECT_EQ(frame.Memo.Lines(),
              (std::vector<std::string>{
                  "Member: \"Conveyor\"\rUsage: \"Input\"\rFormula: \r   \"Start AND Ready\" "
                  "appended to Variable \"Done\" with Statement \"comment\" as Function "
                  "\"Comparison\""}));

    frame.Navigate(frame.Sender(), Access(actual));
    // Starts from the actual variable in Line and names the instance, its type and the formal
    // variable it is assigned to, with that variable's data type and usage.
    frame.SearchInstancesUsingTheVariable();
    EXPECT_EQ(frame.Memo.Lines(),
              (std::vector<std::string>{
                  "Variable 1 times found in:",
                  ">> Used in instance  \"Conveyor1\" (FB-Type name: Conveyor)   assigned to "
                  "formal variable \"Start\" (BOOL, Input)."}));
    // The search buttons run the component's search in their mode; the
    // usage of the variable found is shown.
    std::vector<TSearchType> modes;
    // Stands in for the search dialog and answers by mode, so one handler serves both buttons. The
    // address and the name both belong to Done, and either search must end on that row.
    Data.SearchVariablesDialog = [&](TDBZelkData&, TSearchVariablesRequest& request) {
        modes.push_back(request.SearchType);
        request.Value = request.SearchType == stAddress ? "Q4.1" : "Done";
        return mrOk;
    };
    Run("UPDATE ACCESS SET VARADDRESS = 'Q4.1' WHERE SERIALNO = ?", {std::int64_t{Access(done)}});
    Connect();
    // Emptied so that the section checked below can come only from the searches.
    frame.SectionText.clear();
    frame.frmbtnAddressClick(nullptr);
    frame.frmbtnSearchVARNAMEClick(nullptr);
    EXPECT_EQ(modes, (std::vector<TSearchType>{stAddress, stName}));
    EXPECT_EQ(Data.Q_ACCESS().FieldByName("VARNAME"), "Done");
    EXPECT_EQ(frame.SectionText, "Conveyor");
    EXPECT_EQ(frame.StorageTypes.Text(), "Output");

    frame.DoOnInformation("first");
    EXPECT_EQ(frame.Memo[0], "first");
    frame.actClearMemoExecute();
    EXPECT_TRUE(frame.Memo.Empty());
}

// In a function, the output variable that bears the function's name is its result. Renaming it has
// to change the member and each assignment in its formulas too. CalcTotal is there because its
// name begins with the old one and must stay as it is.
TEST_F(AccessTableTest, RenamingAFunctionsResultVariableRenamesTheFunction) {
    const std::int32_t function = AddMember("Calc", etFunction);
    const std::int32_t result = AddVariable(function, "Calc", ltVar, -1, ioOut, "", "INT");
    const std::int32_t total = AddVariable(function, "CalcTotal", ltVar, -1, ioIn, "", "INT");
    const std::int32_t formula =
        Data.Formulas().InsertFormula({total}, "Calc := CalcTotal + 1;\r\nCalc := Calc * 2;");
    // Hangs the formula on a variable of the function through its key, so that the rename has a
    // formula text to rewrite.
    Data.Variables().InsertInVariables("Flag", "Function Flag", "", "", "", dtBOOL, false,
                                       ioLocalTemp, function, false, -1, ltVar, fcArithmetic,
                                       formula, -1);
    Connect();
    Data.Sets().GetMemberSelectSQL(function);
    TAccessTable frame;
    Show(frame);
    frame.frmchkFilterOptionsClickCheck(0, true);
    frame.frmfvmemberChange(frame.FilterMembers.IndexOfKey(function));
    frame.Navigate(frame.Sender(), Access(result));
    EXPECT_EQ(frame.SectionText, "Calc");
    EXPECT_EQ(frame.StorageTypes.Text(), "Output");

    // Only the result's usage renames.
    frame.LastVarName = "Calc";
    frame.SelectStorageType(ioIn);
    EXPECT_FALSE(frame.ChangeFunctionName());
    frame.SelectStorageType(ioOut);

    // The user enters the name edit, renames the variable and connects it.
    frame.LastVarName = "Calc";
    Data.Q_ACCESS().Edit();
    // The new name is left unposted, so the connect click has to write it and rename the function
    // before it calls the host. The host must then receive "Compute" as the section and not the
    // old name.
    Data.Q_ACCESS().SetFieldValue("VARNAME", std::string("Compute"));
    std::vector<std::string> sections;
    frame.OnSingleResult = [&](void*, std::int32_t, TStorageParams& params) {
        sections.push_back(params.Section);
    };
    frame.frmbtnOnSingleResultClick(nullptr);
    EXPECT_TRUE(frame.FunctionRenamed);
    EXPECT_EQ(sections, std::vector<std::string>{"Compute"});
    EXPECT_EQ(frame.SectionText, "Compute");

    // Both connections are closed before the file is read with a separate tool, so the check sees
    // what was committed and not what one session still holds.
    Data.Disconnect();
    Db.Detach();
    const std::string seen = test::RunIsql(
        Folder, Path,
        "SELECT MEMBER FROM MEMBER WHERE SERIALNO = " + std::to_string(function) + ";\n"
        "SELECT FORMULA FROM FORMULACOMPARTMENT WHERE SERIALNO = " + std::to_string(formula) + ";");
    EXPECT_EQ(test::ListValues(seen, "MEMBER"), std::vector<std::string>{"Compute"});
    EXPECT_NE(seen.find("Compute := CalcTotal + 1;"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Compute := Compute * 2;"), std::string::npos) << seen;
    // Shows that no assignment to the old name is left. CalcTotal does not match this text,
    // because "Calc" is followed there by more letters and not by " :=".
    EXPECT_EQ(seen.find("Calc :="), std::string::npos) << seen;

}

}  // namespace
}  // namespace zelk
