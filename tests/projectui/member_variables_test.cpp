// The member dialog's parameter grid over a real embedded project database:
// the grid of a type, connecting variables, FirstRun, the I/O list.

#include "projectui/access/access_table.h"
#include "projectui/member/member_dialog.h"
#include "projectui/member_dialog_fixture.h"
#include "projectui/member/param_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Base of the tests below. Resources and members are created before Open and variables after it,
// since AddVariable goes through the opened Data. A variable has two keys that must not be mixed
// up: the key of its VARIABLES record, which says where it is used, and the access key, which
// several such records can share.
class MemberVariablesTest : public test::MemberDialogTest {
protected:
    // Builds the dialog for a member of the given resource. The resource's own member key is
    // passed along with its resource and configuration keys, so one TResourceKeys is enough for a
    // caller.
    std::unique_ptr<TMemberDialog> Make(std::int32_t member, const TResourceKeys& resource,
                                        bool newMember = false) {
        return CreateMemberDialog(Frame, &Data, member, resource.Resource, resource.Member,
                                  resource.Configuration, newMember);
    }
    // Returns the key of the new VARIABLES record, not the access key; AccessKeyOf leads from the
    // one to the other. The defaults give a BOOL input in the member's own variable list.
    std::int32_t AddVariable(std::int32_t member, const std::string& name,
                             const std::string& dataType = "BOOL", TStorageType usage = ioIn,
                             TListType listType = ltVar) {
        return Data.Variables().InsertInVariables(name, "comment", "", "", "", dataType, false,
                                                  usage, member, false, -1, listType,
                                                  fcNotSpecified, -1, -1);
    }
    // Writes the index straight into the record, past the dialog's numbering, so that a test can
    // create gaps. The commit makes the change permanent and keeps the transaction usable.
    void SetIndex(std::int32_t variables, int index) {
        Data.Transaction().Execute("UPDATE VARIABLES SET MSRINDEX = ? WHERE SERIALNO = ?",
                                   {std::int64_t{index}, std::int64_t{variables}});
        Data.Transaction().CommitRetaining();
    }
    // The value() call throws if the record has no access variable, so a wrong key fails at this
    // point and not in a later comparison.
    std::string AccessKeyOf(std::int32_t variables) {
        return std::to_string(Data.Variables().GetAccessVar(variables).value().AccessKey);
    }
    // The rows of the grid's first column, data rows only.
    static std::vector<std::string> Names(const TParamGrid& grid) {
        // Row 0 is the header, and the empty row at the end has no Object, so neither of them gets
        // into the result.
        std::vector<std::string> names;
        for (int row = 1; row < grid.RowCount(); ++row)
            if (grid.Row(row).Object)
                names.push_back(grid.Cell(0, row));
        return names;
    }
    // Counts all records of the table with isql, outside of Data, so only committed rows are seen.
    // Data has to let go of the database file for that and is opened again afterwards. Call it
    // only when no dialog is alive, as a dialog works on the connection that is closed here.
    int VariablesRows() {
        Data.Disconnect();
        Db.Detach();
        const std::string count = test::ListValues(
            test::RunIsql(Folder, Path, "SELECT COUNT(*) AS N FROM VARIABLES;"), "N").at(0);
        Db.Attach(Path);
        Open();
        return std::stoi(count);
    }

    // The access table handed to the dialogs. As a member of the fixture it outlives the dialogs,
    // which are local to the tests.
    TAccessTable Frame;
};

TEST_F(MemberVariablesTest, APrapTypeWithAGapInItsIndicesIsRenumberedWhenOpened) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t gap = AddMember("Gap", res, etTypePrapFB, res.Member);
    const std::int32_t clean = AddMember("Clean", res, etTypePrapFB, res.Member);
    Open();
    // The first member gets the indices 1, 2, 4 and the second 1, 2, 3, so that only the first one
    // needs new numbers.
    for (const auto& [member, indices] :
         {std::pair{gap, std::vector<int>{1, 2, 4}}, std::pair{clean, std::vector<int>{1, 2, 3}}}) {
        // The counter starts again for each member, so both have variables called V1 to V3.
        int n = 0;
        for (const int index : indices)
            SetIndex(AddVariable(member, "V" + std::to_string(++n)), index);
    }
    auto dialog = Make(gap, res);
    // Renumbering counts as a change to the member, although the user has not done anything yet.
    EXPECT_TRUE(dialog->Dirty);
    std::vector<int> indices;
    for (const TMsrGridRow& row : dialog->MSRGridRows())
        indices.push_back(row.Index);
    // The indices 1, 2, 4 have become 1, 2, 3: the gap is closed and the order of the variables
    // stays.
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Names(dialog->cbParams1), (std::vector<std::string>{"V1", "V2", "V3"}));
    // Ends the first dialog before the next one is built. A plain assignment would construct the
    // new dialog while the old one is still alive.
    dialog.reset();
    dialog = Make(clean, res);
    EXPECT_FALSE(dialog->Dirty);
}

TEST_F(MemberVariablesTest, AVariableUsedTwiceIsShownOnceAndListedOnce) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    Open();
    const std::int32_t level = AddVariable(mixer, "Level");
    AddVariable(mixer, "Valve", "BOOL", ioOut);
    const std::string access = AccessKeyOf(level);
    // Takes the overload with an access key, which adds a second use of the existing variable
    // instead of a new variable. Level now has two records, one as a declared variable and one in
    // the ltPVar list.
    Data.Variables().InsertInVariables("process", std::stoi(access), ioIn, mixer, 1, ltPVar,
                                       fcNotSpecified, -1, -1);
    auto dialog = Make(mixer, res);
    EXPECT_EQ(Names(dialog->cbParams1), (std::vector<std::string>{"Level", "Valve"}));
    ASSERT_TRUE(Globals().MultipleVars);
    // Only Level is listed, since Valve has a single use. The entry names the access key and the
    // comment of the second use, "process".
    ASSERT_EQ(Globals().MultipleVars->Count(), 1);
    EXPECT_EQ((*Globals().MultipleVars)[0], "No: " + access + " - Level,  BOOL,  Input,  process");
}

TEST_F(MemberVariablesTest, RowsSelectionAndKeys) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    Open();
    // Speed is created first but has to appear second, which shows that the grid goes by usage and
    // not by creation.
    const std::int32_t speed = AddVariable(line, "Speed", "INT", ioLocalStatic);
    const std::int32_t start = AddVariable(line, "Start");
    auto dialog = Make(line, res);
    TParamGrid& grid = dialog->cbParams1;
    EXPECT_EQ(grid.Header(), (std::vector<std::string>{"NAME", "DATATYPE", "USAGE"}));
    // Grouped by usage: Input before Local Static; the empty row last.
    EXPECT_EQ(grid.Cell(0, 1), "Start");
    EXPECT_EQ(grid.Cell(2, 2), "Local Static");
    // Four rows: the header, Start, Speed and the empty row.
    EXPECT_EQ(grid.RowCount(), 4);
    // Selecting the header does not count as a selection, so the key lookup gives -1.
    grid.SetSingleSelection(0);
    EXPECT_FALSE(grid.SingleSelection());
    EXPECT_EQ(grid.GetAccessID(), -1);
    grid.SetSingleSelection(1);
    EXPECT_TRUE(grid.SingleSelection());
    EXPECT_EQ(std::to_string(grid.GetAccessID()), AccessKeyOf(start));
    EXPECT_EQ(grid.GetVariablesID(), start);
    // With two rows selected there is no single variable to name, so the key is -1 here as well.
    // Callers have to check for it before they use the key.
    grid.SetSelection(1, 2);
    EXPECT_TRUE(grid.MultipleSelection());
    EXPECT_EQ(grid.GetVariablesID(), -1);
    EXPECT_EQ(grid.RowOfVariablesID(speed), 2);
}

TEST_F(MemberVariablesTest, ConnectingAskForTheUsageTheKindExpects) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    Open();
    const std::int32_t access = std::stoi(AccessKeyOf(AddVariable(line, "Start")));
    // Taken before the dialog exists, because counting closes and reopens the database. The later
    // checks look only at the difference to this number.
    const int before = VariablesRows();

    // Opens the dialog for the resource's own member, where an input is an accepted usage and no
    // question comes up.
    auto dialog = Make(res.Member, res);
    // The access table has to stand on the variable to be connected before DoOnSingleResult is
    // called.
    Data.Sets().GetAccessSelectSQL(access);
    TStorageParams input{ioIn, "", "", ""};
    dialog->Variables().DoOnSingleResult(dialog.get(), access, input);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(Names(dialog->cbParams1), std::vector<std::string>{"Start"});
    // The dialog is closed before counting, and the new record must still be there afterwards.
    dialog.reset();
    EXPECT_EQ(VariablesRows(), before + 1);

    // With -1 for member, resource and type, only the configuration is given. This kind expects
    // the usage Address, so the same input that went through above now leads to a question.
    dialog = CreateMemberDialog(Frame, &Data, -1, -1, -1, res.Configuration, false);
    Data.Sets().GetAccessSelectSQL(access);
    Ui.Answer(mrNo);
    dialog->Variables().DoOnSingleResult(dialog.get(), access, input);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "Usage for Address expected!\n\rContinue Assignment?");
    dialog.reset();
    // Answering No leaves the table as it was: the count still holds only the record from the
    // first connection.
    EXPECT_EQ(VariablesRows(), before + 1);
}

TEST_F(MemberVariablesTest, AStructureUsesOnlyTheStructuresAboveIt) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    // Motor is created before Gear and so stands above it in the project tree. That order decides
    // which of the two may contain the other.
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t gear = AddMember("Gear", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    Open();
    // The two variables in Line only supply access variables of the types Gear and Motor, which
    // are then offered to the structures.
    const std::int32_t ofGear = std::stoi(AccessKeyOf(AddVariable(line, "G1", "Gear")));
    const std::int32_t ofMotor = std::stoi(AccessKeyOf(AddVariable(line, "M1", "Motor")));
    TStorageParams usage{ioLocalStatic, "", "", ""};

    auto dialog = Make(motor, res);
    Data.Sets().GetAccessSelectSQL(ofGear);
    dialog->Variables().DoOnSingleResult(dialog.get(), ofGear, usage);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "Within the project tree\n\rthe member Gear\n\rmust be deklared "
                             "before the member Motor.\n\rHINT: Use Drag and Drop to shift the "
                             "members to a correct position.");
    // The refusal must also leave nothing behind in the database, not just show the message.
    EXPECT_EQ(Data.Variables().GetVarData(motor, ltVar).size(), 0u);
    dialog.reset();

    Ui.ClearShown();
    // The reverse direction: Motor is declared above Gear, so Gear may have a field of that type
    // and no message appears.
    dialog = Make(gear, res);
    Data.Sets().GetAccessSelectSQL(ofMotor);
    dialog->Variables().DoOnSingleResult(dialog.get(), ofMotor, usage);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(Names(dialog->cbParams1), std::vector<std::string>{"M1"});
}

TEST_F(MemberVariablesTest, DisconnectingAStructureVariableTakesTheClickedRowsInstance) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    // Each structure instance is a member of its own below Line and has the same name as the
    // variable that declares it. Deleting the variable therefore has to delete the matching
    // instance too.
    const std::int32_t pump = AddMember("Pump", res, etInstanceStructure, line, "", motor);
    const std::int32_t fan = AddMember("Fan", res, etInstanceStructure, line, "", motor);
    Open();
    AddVariable(line, "Pump", "Motor", ioLocalStatic);
    const std::int32_t fanVariable = AddVariable(line, "Fan", "Motor", ioLocalStatic);
    auto dialog = Make(line, res);
    ASSERT_EQ(Names(dialog->cbParams1), (std::vector<std::string>{"Pump", "Fan"}));
    // The access table stands on another variable than the clicked row's.
    Data.Sets().GetAccessSelectSQL(std::stoi(AccessKeyOf(fanVariable)));
    // Row 1 is Pump, while the access table is on Fan. If the deletion followed the access table,
    // the wrong instance would be lost.
    dialog->cbParams1.SetSingleSelection(1);
    dialog->Variables().actDeleteVarExecute();
    EXPECT_EQ(Names(dialog->cbParams1), std::vector<std::string>{"Fan"});
    // The instance of the clicked row is gone along with its variable, and the other instance of
    // the same type is untouched.
    EXPECT_FALSE(Data.Members().GetMembersByIndex(pump).has_value());
    EXPECT_TRUE(Data.Members().GetMembersByIndex(fan).has_value());
    EXPECT_TRUE(dialog->Dirty);
}

TEST_F(MemberVariablesTest, TheFirstRunVariableByLanguage) {
    // One resource and one new member per case. Usage and Initial are the values expected in the
    // FirstRun variable, and Box tells whether a message about a shortened name must appear.
    struct TCase {
        const char* Name;
        TLanguage Language;
        const char* Definitions;
        const char* Member;
        std::string Usage, Initial;
        bool Box;
    };
    // The processor matters as well as the language: CPU 214 gets an address memory and CPU 224 an
    // input/output. The initial value follows the spelling of the language, "TRUE" for Phoenix and
    // "true" for C.
    const TCase cases[] = {
        {"S7-200 CPU 214", Lng_S7_200, "[S7_2]\r\nProcessor=CPU 214\r\n", "Mixer",
         "Address Memory", "", false},
        {"S7-200 CPU 214, long name", Lng_S7_200, "[S7_2]\r\nProcessor=CPU 214\r\n",
         "Mixer_With_Long_Name", "Address Memory", "", true},
        {"S7-200 CPU 224", Lng_S7_200, "[S7_2]\r\nProcessor=CPU 224\r\n", "Mixer",
         "Input/Output", "", false},
        {"PhoenixContact", Lng_ST_Phoenix, "[ST-Phoenix]\r\nProcessor=ILC150\r\n", "Mixer",
         "Input", "TRUE", false},
        {"C", Lng_C, "[C]\r\nProcessor=PC\r\n", "Mixer", "Local Static", "true", false},
    };
    // Holds the keys in the order of the cases, since all records are created before Open and the
    // dialogs are opened only in the second loop.
    std::vector<std::pair<std::int32_t, TResourceKeys>> made;
    int n = 0;
    for (const TCase& c : cases) {
        const TResourceKeys res = AddResource("R" + std::to_string(++n), c.Language, c.Definitions);
        made.push_back({AddMember(c.Member, res, etTypePrapFB, res.Member), res});
    }
    Open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        Ui.ClearShown();
        // The last argument marks the member as new, which makes the dialog insert the FirstRun
        // variable while it is being built.
        auto dialog = Make(made[i].first, made[i].second, true);
        EXPECT_TRUE(dialog->FirstRunInserted);
        const std::vector<TVariableRow> firstRun =
            Data.Variables().GetAccessVarByMemIDAndName(made[i].first, strFirstrun);
        // Exactly one record is expected, as front() is read below and a second one would mean
        // that the variable was inserted twice.
        ASSERT_EQ(firstRun.size(), 1u);
        EXPECT_EQ(firstRun.front().Usage, c.Usage);
        EXPECT_EQ(firstRun.front().Initial, c.Initial);
        EXPECT_EQ(firstRun.front().DataType, "BOOL");
        if (c.Box) {
            ASSERT_EQ(Ui.Shown().size(), 1u);
            // "FirstRun_" has 9 characters, so 14 of the member's name fit into the 23:
            // "Mixer_With_Lon".
            EXPECT_NE(Ui.LastText().find("is shortened to the first 23 characters: "
                                         "FirstRun_Mixer_With_Lon\n\r"),
                      std::string::npos)
                << Ui.LastText();
        } else {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        }
        // Each dialog is cancelled before the next case opens its own.
        dialog->CancelBtnClick();
    }
}

TEST_F(MemberVariablesTest, TheIOListOfAMember) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    Open();
    // The variables are created in a different order than the list shows them, and one of them is
    // local, so both sorting and filtering are put to the test.
    AddVariable(mixer, "Mode", "BOOL", ioInAndOut);
    AddVariable(mixer, "Speed", "INT", ioOut);
    AddVariable(mixer, "Local", "INT", ioLocalStatic);
    AddVariable(mixer, "Start", "BOOL", ioIn);
    auto dialog = Make(mixer, res);
    std::string caption;
    std::vector<std::string> lines;
    // Receives the caption and the finished lines in place of a window. They are copied because
    // they are checked after the call.
    dialog->OnShowIOParameters = [&](const std::string& c, const std::vector<std::string>& l) {
        caption = c;
        lines = l;
    };
    dialog->Variables().ShowINOUTParameters1Click();
    EXPECT_EQ(caption, "I/O Variables from Mixer");
    // Inputs come first, then outputs, then the variables that are both; Local is left out. The
    // short usages are followed by two tabs and "Input/Output" by one, so that the data types line
    // up.
    EXPECT_EQ(lines, (std::vector<std::string>{"Input\t\tBOOL\tStart\t", "Output\t\tINT\tSpeed\t",
                                               "Input/Output\tBOOL\tMode\t"}));
}

TEST_F(MemberVariablesTest, NewRecordsAndOrderAndSearch) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t scale = AddMember("Scale", res, etFunction, res.Member);
    Open();
    AddVariable(line, "Zeta");
    AddVariable(line, "Alpha");
    auto dialog = Make(line, res);
    TNewAccessRecord access;
    dialog->Variables().DoOnNewAccessRecord(access);
    EXPECT_EQ(access.VarName, "acVar");
    // Within the same usage the variables first stand in the order of their creation; sorting by
    // name takes its own action.
    EXPECT_EQ(Names(dialog->cbParams1), (std::vector<std::string>{"Zeta", "Alpha"}));
    dialog->Variables().actOrderByVarnameExecute();
    EXPECT_EQ(Names(dialog->cbParams1), (std::vector<std::string>{"Alpha", "Zeta"}));
    // Without the last flag "zet" finds "Zeta", although it is only the beginning and in other
    // case. The result is the grid row, which is 2 after the sorting; with the flag nothing
    // matches and -1 is returned.
    EXPECT_EQ(dialog->cbParams1.FindcbParamsIndex("zet", 0, false), 2);
    EXPECT_EQ(dialog->cbParams1.FindcbParamsIndex("zet", 0, true), -1);
    dialog.reset();

    dialog = Make(scale, res);
    // Reset so that the name checked next cannot be left over from the program's dialog. A
    // function proposes "foVar" where the program proposed "acVar".
    access = {};
    dialog->Variables().DoOnNewAccessRecord(access);
    EXPECT_EQ(access.VarName, "foVar");
    TNewVariablesRecord variables;
    // A new record takes over the usage that was used last, here as the text "Output".
    dialog->LastUsage = ioOut;
    dialog->Variables().DoOnNewVariablesRecord(variables);
    EXPECT_EQ(variables.VarStorageType, "Output");
    EXPECT_EQ(variables.VarListComment, "New variable in FUNCTION");
    EXPECT_EQ(variables.VarFunction, "not specified");
}

TEST_F(MemberVariablesTest, RenamingAStructureVariableWarnsOfItsOldFieldsInInstances) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t pump = AddMember("Pump", res, etInstanceStructure, line, "", motor);
    const std::int32_t drive = AddMember("Drive", res, etTypePrapFB, res.Member);
    const std::int32_t drive1 = AddMember("Drive1", res, etInstanceFB, line, "", drive);
    Open();
    // Builds a chain from field to use: Motor has the field Speed, its instance Pump has a Speed
    // of its own, and the block instance Drive1 gets that one connected to its formal input
    // Setpoint. Renaming the field in Motor has to find the connection at the far end.
    const std::int32_t speed = AddVariable(motor, "Speed", "INT", ioLocalStatic);
    const std::int32_t pumpSpeed = AddVariable(pump, "Speed", "INT", ioAddrMem);
    const std::int32_t formal = AddVariable(drive, "Setpoint", "INT", ioIn);
    ASSERT_GT(Data.Instances().InsertInInstances(drive1, pumpSpeed, drive, formal, -1), 0);
    const std::int32_t access = std::stoi(AccessKeyOf(speed));

    auto dialog = Make(motor, res);
    // Makes sure that row 1 really is the field to be renamed, as the next line selects it by
    // number.
    ASSERT_EQ(dialog->cbParams1.Row(1).Object->FormalVariablesID, speed);
    dialog->cbParams1.SetSingleSelection(1);
    Data.Sets().GetAccessSelectSQL(access);
    // The third value is the new name of the variable. It differs from "Speed", which is what
    // starts the search through the instances.
    TStorageParams renamed{ioLocalStatic, "", "Velocity", ""};
    dialog->Variables().DoOnSingleResult(dialog.get(), access, renamed);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "Old DDT-Variable \"Speed\"  was 1 times found:\n>> Used in instance  "
                             "\"Drive1\" (Member type: FB Instance, TypeID: " +
                                 std::to_string(drive) +
                                 ")\n\n\rChange in the named inctance(s) to new variable "
                                 "\"Velocity\" manually!");
    EXPECT_EQ(Ui.Shown().back().HelpContext, 242);

    // Without a use in an instance; the same name warns of nothing.
    Data.Instances().DeleteInstancesByformalVarID(formal);
    Ui.ClearShown();
    dialog->Variables().DoOnSingleResult(dialog.get(), access, renamed);
    EXPECT_EQ(Ui.LastText(), "Old DDT-Variable \"Speed\"  was 0 times found in instances.");
    Ui.ClearShown();
    // With an unchanged name there is no old field to look for, so not even the message with the
    // count 0 may come.
    TStorageParams same{ioLocalStatic, "", "Speed", ""};
    dialog->Variables().DoOnSingleResult(dialog.get(), access, same);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
}

TEST_F(MemberVariablesTest, ScrollingTheAccessTableAndADoubleClick) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t pump = AddMember("Pump", res, etInstanceStructure, line, "", motor);
    Open();
    const std::int32_t start = AddVariable(line, "Start");
    const std::int32_t pumpVariable = AddVariable(line, "Pump", "Motor", ioLocalStatic);
    auto dialog = Make(line, res);
    std::vector<std::int32_t> opened;
    // Collects the keys of the members to be opened, so no second dialog comes up during the test.
    dialog->OnShowMemberDialog = [&](std::int32_t key) { opened.push_back(key); };
    TParamGrid& grid = dialog->cbParams1;
    const int startRow = grid.RowOfVariablesID(start);
    const int pumpRow = grid.RowOfVariablesID(pumpVariable);

    // The selection stays on Start while the access table moves, which makes the difference
    // between the two scroll checks below.
    grid.SetSingleSelection(startRow);
    dialog->Variables().btnlocalVariablesClick();
    Frame.FormShow(nullptr);
    Data.Sets().GetAccessSelectSQL(std::stoi(AccessKeyOf(start)));
    dialog->Variables().DoOnScrollAccessTable(&Data);
    // The scrolled variable is the one in the selected row, so the row counts as bound and the
    // frame shows its usage.
    EXPECT_TRUE(dialog->ScrolledRowBound);
    EXPECT_EQ(Frame.StorageTypes.Text(), "Input");
    Data.Sets().GetAccessSelectSQL(std::stoi(AccessKeyOf(pumpVariable)));
    dialog->Variables().DoOnScrollAccessTable(&Data);
    // The access table is now on Pump while Start is still selected, so the row is no longer
    // bound. The usage shown nevertheless follows the scrolled variable.
    EXPECT_FALSE(dialog->ScrolledRowBound);
    EXPECT_EQ(Frame.StorageTypes.Text(), "Local Static");

    // "Start" names no member; "Pump" names the structure instance.
    dialog->Variables().cbParamsDblClick();
    EXPECT_TRUE(opened.empty());
    grid.SetSingleSelection(pumpRow);
    dialog->Variables().cbParamsDblClick();
    // The callback receives the key of the instance member Pump, not that of the variable and not
    // that of its type Motor.
    EXPECT_EQ(opened, std::vector<std::int32_t>{pump});
    // The double click must not end the transaction, since the dialog is still open and its
    // changes are not yet decided.
    EXPECT_TRUE(Data.InTransaction());
}

}  // namespace
}  // namespace zelk
