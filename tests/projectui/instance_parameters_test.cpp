// Instances, calls and structure instances in the member dialog over a real
// embedded project database: binding actual parameters, coupled outputs,
// the fields of structure instances.

#include "projectui/access/access_table.h"
#include "projectui/member/member_dialog.h"
#include "projectui/member_dialog_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMessageLine;

// Fixture for the member dialog's parameter grid. Each test adds resources and members first,
// calls Open, and only then adds variables through Data. It then opens a dialog with Make and
// plays the access table's answer into a grid row. Frame and Status belong to the fixture and are
// shared by all dialogs a test opens one after the other, so a filter or message left by one is
// still there for the next.
class InstanceParametersTest : public test::MemberDialogTest {
protected:
    // The callback keeps a pointer to the fixture and appends to Status, so a dialog must not
    // outlive the test body. Messages pile up over several dialogs; a test that counts them clears
    // Status before it opens the next one.
    std::unique_ptr<TMemberDialog> Make(std::int32_t member, const TResourceKeys& resource,
                                        std::int32_t parent) {
        return CreateMemberDialog(Frame, &Data, member, resource.Resource, parent,
                                  resource.Configuration, false,
                                  [this](TProjectMsgFlags kind, const std::string& text) {
                                      Status.push_back({kind, text});
                                  });
    }
    // Returns the key in VARIABLES, not the access key. The defaults give a BOOL input, which
    // suits a formal parameter of a block type; actual parameters are added with their own usage.
    std::int32_t AddVariable(std::int32_t member, const std::string& name,
                             const std::string& dataType = "BOOL", TStorageType usage = ioIn) {
        return Data.Variables().InsertInVariables(name, "", "", "", "", dataType, false, usage,
                                                  member, false, -1, ltVar, fcNotSpecified, -1, -1);
    }
    // Turns a VARIABLES key into the ACCESS key that the dialog expects as the result of a choice.
    // Calls that write INSTANCES directly take the VARIABLES key instead, so the two must not be
    // mixed up.
    std::int32_t AccessOf(std::int32_t variables) {
        return Data.Variables().GetAccessVar(variables).value().AccessKey;
    }
    // Binds the access variable to the grid row as the frame's result does.
    void Bind(TMemberDialog& dialog, int row, std::int32_t access) {
        // DoOnSingleResult is given no row, so the selection has to be set before it: it decides
        // which formal parameter receives the variable.
        dialog.cbParams1.SetSingleSelection(row);
        TStorageParams params{ioIn, "", "", ""};
        dialog.Variables().DoOnSingleResult(&dialog, access, params);
    }
    // Counts the INSTANCES rows of the member as Data sees them. Edits of a dialog that is still
    // open count too, so this alone does not prove that a binding was stored.
    int Bindings(std::int32_t member) {
        return static_cast<int>(Data.Instances().ParameterExists(member).size());
    }

    TAccessTable Frame;
    std::vector<TMessageLine> Status;
};

// Tries three actuals on BOOL inputs: an INT is refused with a message box, an ANY is accepted,
// and a variable of an unrelated program is refused with an exception. Neither refusal may leave a
// row behind, which the count, the reopened dialog and the outside query check in turn.
TEST_F(InstanceParametersTest, BindingChecksDataTypeAndOwner) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t other = AddMember("Other", res, etTypeProgram, res.Member);
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line, "", mixer);
    Open();
    AddVariable(mixer, "IN");
    AddVariable(mixer, "IN2");
    const std::int32_t anyVar = AccessOf(AddVariable(line, "AnyVar", "ANY", ioLocalStatic));
    const std::int32_t intVar = AccessOf(AddVariable(line, "IntVar", "INT", ioLocalStatic));
    const std::int32_t foreign = AccessOf(AddVariable(other, "Foreign", "BOOL", ioLocalStatic));

    auto dialog = Make(m1, res, line);
    TParamGrid& grid = dialog->cbParams1;
    // Cells are addressed as column, then row, and parameters start at row 1. Cell(0, 1) is thus
    // the ACTUAL of the first parameter and Cell(1, 2) the FORMAL name of the second.
    ASSERT_EQ(grid.Header(), (std::vector<std::string>{"ACTUAL", "FORMAL", "DATATYPE", "USAGE"}));
    ASSERT_EQ(grid.Cell(0, 1), "none");
    ASSERT_EQ(grid.Cell(1, 1), "IN");
    ASSERT_EQ(grid.Cell(1, 2), "IN2");

    // A wrong data type is reported in a box only; Bind returns normally and the row keeps "none".
    Bind(*dialog, 1, intVar);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "Wrong Data Type! (IN)");
    EXPECT_EQ(grid.Cell(0, 1), "none");
    EXPECT_EQ(Bindings(m1), 0);

    Ui.ClearShown();
    Bind(*dialog, 1, anyVar);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(grid.Cell(0, 1), "Line.AnyVar");
    EXPECT_EQ(Bindings(m1), 1);

    Ui.ClearShown();
    // Unlike the wrong data type, a foreign owner both shows a box and throws. The count stays at
    // 1 because the binding on row 1 is untouched.
    EXPECT_THROW(Bind(*dialog, 2, foreign), EAccessViolation);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_NE(Ui.LastText().find("The variable \"Foreign\" belongs to the member \"Other\"."),
              std::string::npos)
        << Ui.LastText();
    EXPECT_EQ(Bindings(m1), 1);
    dialog->OKBtnClick();
    EXPECT_TRUE(dialog->FormCloseQuery()) << Ui.LastText();
    dialog.reset();
    // Reopened, the binding shows as member and variable.
    dialog = Make(m1, res, line);
    EXPECT_EQ(dialog->cbParams1.Cell(0, 1), "Line.AnyVar");
    dialog.reset();

    // Read from outside: the one INSTANCES row binds the ANY variable.
    Data.Disconnect();
    // Both connections are closed before isql opens the file by its path, so the query sees what
    // was stored and not the state of an open transaction. Db is attached again afterwards for the
    // rest of the fixture.
    Db.Detach();
    // INSTANCES holds only the key of the actual variable, and the name stands in ACCESS, hence
    // the two joins. A list with the single entry AnyVar also shows that the refused IntVar and
    // Foreign left no rows.
    const std::string rows = test::RunIsql(
        Folder, Path,
        "SELECT a.VARNAME FROM INSTANCES i JOIN VARIABLES v ON v.SERIALNO = i.ACTUALVARKEY "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE i.MEMBERKEY = " +
            std::to_string(m1) + ";");
    Db.Attach(Path);
    EXPECT_EQ(test::ListValues(rows, "VARNAME"), std::vector<std::string>{"AnyVar"});
}

// Covers an error in the middle of a session: one binding is stored from an earlier dialog, one is
// new in this dialog, and removing the stored one fails. Only the removal may be undone; a
// rollback of the whole session would lose Line.Stop as well.
TEST_F(InstanceParametersTest, AFailingUnbindTakesBackOnlyItselfAndEarlierBindingsStay) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line, "", mixer);
    Open();
    AddVariable(mixer, "IN");
    AddVariable(mixer, "IN2");
    const std::int32_t start = AccessOf(AddVariable(line, "Start", "BOOL", ioLocalStatic));
    const std::int32_t stop = AccessOf(AddVariable(line, "Stop", "BOOL", ioLocalStatic));
    auto dialog = Make(m1, res, line);
    // This binding has to be stored by OK before the second dialog opens, because another
    // transaction can lock only a row it can see.
    Bind(*dialog, 1, start);
    dialog->OKBtnClick();
    ASSERT_TRUE(dialog->FormCloseQuery()) << Ui.LastText();
    dialog.reset();

    dialog = Make(m1, res, line);
    TParamGrid& grid = dialog->cbParams1;
    Bind(*dialog, 2, stop);  // an edit of this session
    ASSERT_EQ(grid.Cell(0, 2), "Line.Stop");
    // Another user holds the first binding: it cannot be removed now.
    TFbTransaction holder(Db);
    // Setting the column to its own value changes no data, but it makes the holder's transaction
    // the writer of the row until it ends. The dialog's attempt to remove the same row then runs
    // into a conflict.
    holder.Execute("UPDATE INSTANCES SET ACTUALMEMBERID = ACTUALMEMBERID WHERE MEMBERKEY = ?",
                   {std::int64_t{m1}});
    grid.SetSingleSelection(1);
    EXPECT_THROW(dialog->Instances().actDisconnectActualParamExecute(), EDatabaseError);
    // The lock has to go before OK, so that the dialog can finish its own work; what follows tests
    // the state after the failure and not the conflict.
    holder.Rollback();
    EXPECT_EQ(grid.Cell(0, 1), "Line.Start");
    EXPECT_EQ(Bindings(m1), 2);
    dialog->OKBtnClick();
    ASSERT_TRUE(dialog->FormCloseQuery()) << Ui.LastText();
    dialog.reset();
    // Both bindings are stored.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INSTANCES WHERE MEMBERKEY = ?", {std::int64_t{m1}}), "2");
}

// A coupling is stored under the member that receives the value, here V1, and not under M1. That
// is why M1.OUT can show "Is Connected..." while Bindings(m1) is 0.
TEST_F(InstanceParametersTest, AnOutputCoupledToInputsIsConnected) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t valve = AddMember("Valve", res, etTypePrapFB, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line, "", mixer);
    const std::int32_t v1 = AddMember("V1", res, etInstanceFB, line, "", valve);
    Open();
    // These two stay VARIABLES keys, without AccessOf, because InsertInInstances links variables
    // directly. Flag below goes through the dialog and needs its access key.
    const std::int32_t out = AddVariable(mixer, "OUT", "BOOL", ioOut);
    const std::int32_t valveIn = AddVariable(valve, "Open", "BOOL", ioIn);
    // V1.Open takes M1.OUT.
    Data.Instances().InsertInInstances(v1, out, valve, valveIn, m1);
    const std::int32_t flag = AccessOf(AddVariable(line, "Flag", "BOOL", ioLocalStatic));

    auto dialog = Make(m1, res, line);
    TParamGrid& grid = dialog->cbParams1;
    ASSERT_EQ(grid.Cell(1, 1), "OUT");
    EXPECT_EQ(grid.Cell(0, 1), "Is Connected...");
    grid.SetSingleSelection(1);
    dialog->Instances().Connectedwith1Click();
    EXPECT_EQ(Ui.LastText(), "The variable is connected with 1 inputs:\n\rV1.Open");

    // An output may feed inputs and have an actual of its own at the same time. The cell then
    // shows the actual, and the coupling is visible only through the command.
    Bind(*dialog, 1, flag);
    EXPECT_EQ(grid.Cell(0, 1), "Line.Flag");
    // A bound output with couplings: the inputs, then what it is bound to.
    grid.SetSingleSelection(1);
    // The first click already left a box; without clearing, the count below would be 3 instead of
    // 2.
    Ui.ClearShown();
    dialog->Instances().Connectedwith1Click();
    ASSERT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Ui.Shown()[0].Text, "The variable is connected with 1 inputs:\n\rV1.Open");
    EXPECT_EQ(Ui.Shown()[1].Text, "Additional connectet with Line.Flag");
    grid.SetSingleSelection(1);
    // Removes only M1's own row. The coupling under V1 remains, so the cell goes back to "Is
    // Connected..." and not to "none".
    dialog->Instances().actDisconnectActualParamExecute();
    EXPECT_EQ(grid.Cell(0, 1), "Is Connected...");
    EXPECT_EQ(Bindings(m1), 0);
}

// Follows the fields of Pump from being created on opening, through a recalculation for another
// data block that is cancelled, to a field added to the type later. The expected addresses are
// computed with CalculateBitPosition, so the test checks order and block number, not the layout
// rules themselves.
TEST_F(InstanceParametersTest, StructureFieldsTakeTheirAddressesInTheDataBlock) {
    const TResourceKeys res = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t pump =
        AddMember("Pump", res, etInstanceStructure, line, "[S7]\r\nDBNumber=5\r\n", motor);
    Open();
    AddVariable(motor, "On", "BOOL", ioLocalStatic);
    AddVariable(motor, "Speed", "INT", ioLocalStatic);
    std::int32_t position = 0;
    // One position runs from On to Speed, in the order in which the type got its fields, and it
    // must start at 0 again for the second block. The "DB5." in front matches DBNumber=5 in Pump's
    // properties.
    const std::string on5 = "DB5." + CalculateBitPosition(dtBOOL, Lng_S7_300, position);
    const std::string speed5 = "DB5." + CalculateBitPosition(dtINT, Lng_S7_300, position);
    position = 0;
    const std::string on6 = "DB6." + CalculateBitPosition(dtBOOL, Lng_S7_300, position);
    const std::string speed6 = "DB6." + CalculateBitPosition(dtINT, Lng_S7_300, position);

    auto dialog = Make(pump, res, line);
    EXPECT_EQ(dialog->cbParams1.Cell(0, 1), "On");
    EXPECT_EQ(dialog->cbParams1.Cell(2, 1), on5);
    EXPECT_EQ(dialog->cbParams1.Cell(2, 2), speed5);
    // Opening the dialog is enough to create the missing fields, with one message for each in the
    // type's order.
    EXPECT_EQ(Status, (std::vector<TMessageLine>{
                          {flInfo, "inserting structure variable \"On\" with Address \"" + on5 + "\""},
                          {flInfo, "inserting structure variable \"Speed\" with Address \"" +
                                       speed5 + "\""}}));
    dialog.reset();

    Status.clear();
    dialog = Make(pump, res, line);
    // The first dialog was closed without OK, yet its fields are still there: reopening finds
    // both, inserts nothing and so reports nothing.
    EXPECT_TRUE(Status.empty());
    EXPECT_EQ(Data.Variables().GetVarData(pump, ltVar).size(), 2u);
    // The new number must be entered before the recalculation, which then moves the existing
    // fields from DB5 to DB6 and names the old and new address in its messages.
    dialog->LanguagePages().edDBNumberChange("6");
    dialog->Instances().actReCalcStructInstanceExecute();
    EXPECT_EQ(dialog->cbParams1.Cell(2, 1), on6);
    ASSERT_EQ(Status.size(), 2u);
    EXPECT_EQ(Status[0].Text, "updating structure variable \"On\" (old Address \"" + on5 +
                                  "\") with Address \"" + on6 + "\"");
    EXPECT_EQ(Data.Variables().GetVarData(pump, "Speed").at(0).Address, speed6);
    // Cancel discards the DB6 addresses although Data already returned them; the last check of
    // this test finds Speed in DB5 again.
    dialog->CancelBtnClick();
    dialog.reset();

    // OK of the type gives its instances the field it got.
    AddVariable(motor, "Temp", "REAL", ioLocalStatic);
    // This is the dialog of the type Motor, not of Pump. Its OK has to bring Temp into Pump
    // without Pump's dialog being opened.
    dialog = Make(motor, res, res.Member);
    dialog->DBDescriptionChange("with a temperature");
    dialog->OKBtnClick();
    EXPECT_TRUE(dialog->FormCloseQuery()) << Ui.LastText();
    dialog.reset();
    EXPECT_EQ(Data.Variables().GetVarData(pump, "Temp").size(), 1u);
    EXPECT_EQ(Data.Variables().GetVarData(pump, "Speed").at(0).Address, speed5);
}

TEST_F(InstanceParametersTest, WhatAKindOffersInSTEP7) {
    const TResourceKeys res = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    const std::int32_t timeFunction = AddMember("TIME_S5TI", res, etTypeSystemFB, res.Member);
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    // With a task in the resource, the empty task list checked for M1 below cannot come from a
    // lack of tasks.
    AddMember("Main", res, etTask, res.Member);
    const std::int32_t call = AddMember("TIME_S5TI", res, etCallFunction, line, "", timeFunction);
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line, "", mixer);
    const std::int32_t longCall =
        AddMember("Call_With_A_Long_Name_025", res, etCallFunction, line, "", timeFunction);
    Open();
    // The name has exactly 25 characters, and the warning comes on opening, before anything is
    // edited. The shorter call TIME_S5TI opens without a box.
    auto dialog = Make(longCall, res, line);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Kind, mtWarning);
    EXPECT_NE(Ui.LastText().find("\"Call_With_A_Long_Name_025\" with 25 characters is a problem."),
              std::string::npos)
        << Ui.LastText();
    dialog.reset();
    Ui.ClearShown();
    dialog = Make(call, res, line);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_FALSE(dialog->GridEnabled);
    EXPECT_FALSE(dialog->btnShowParameter.Enabled);
    EXPECT_FALSE(dialog->DBIdentification.Enabled);
    dialog.reset();
    dialog = Make(m1, res, line);
    EXPECT_FALSE(dialog->cboTASKS.Enabled);
    EXPECT_TRUE(dialog->cboTASKS.Items.empty());
    EXPECT_EQ(dialog->cboTypes.Text, "Mixer");
    // Neither Mixer nor the time function has variables here, so the enabled grid for M1 and the
    // disabled one for the call come from the kind of member, not from missing parameters.
    EXPECT_TRUE(dialog->GridEnabled);
}

// Binds two kinds of actual that do not belong to the program directly: the output of another
// instance and a field of a structure instance.
TEST_F(InstanceParametersTest, ActualsOfAnotherInstanceAndOfStructureFields) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t drive = AddMember("Drive", res, etTypePrapFB, res.Member);
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line, "", mixer);
    const std::int32_t drive1 = AddMember("Drive1", res, etInstanceFB, line, "", drive);
    const std::int32_t pump = AddMember("Pump", res, etInstanceStructure, line, "", motor);
    Open();
    AddVariable(mixer, "IN");
    AddVariable(mixer, "IN2");
    // Done and Busy belong to the type Drive, so their access keys do not tell which instance is
    // meant. The member filter of the frame has to supply Drive1.
    const std::int32_t done = AccessOf(AddVariable(drive, "Done", "BOOL", ioOut));
    const std::int32_t busy = AccessOf(AddVariable(drive, "Busy", "BOOL", ioIn));
    const std::int32_t on = AccessOf(AddVariable(pump, "On", "BOOL", ioAddrMem));

    auto dialog = Make(m1, res, line);
    TParamGrid& grid = dialog->cbParams1;
    // The frame's member filter names the other instance.
    Frame.FilterMembers.Add("Drive1", drive1);
    Frame.FilterMembers.ItemIndex = 0;
    // The inner handler checks the text and throws again, because EXPECT_THROW sees only what
    // leaves the block. Busy is refused as an input of the other instance; Done, an output, is
    // accepted next.
    EXPECT_THROW(
        {
            try {
                Bind(*dialog, 1, busy);
            } catch (const EAccessViolation& e) {
                EXPECT_EQ(e.Message(), "Do not assign a variable \"Busy\" as an actual parameter "
                                       "regarding to USAGE = Input.");
                throw;
            }
        },
        EAccessViolation);
    EXPECT_EQ(Bindings(m1), 0);
    Bind(*dialog, 1, done);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(grid.Cell(0, 1), "Drive1.Done");
    const std::vector<TInstanceBinding> bound = Data.Instances().ParameterExists(m1);
    ASSERT_EQ(bound.size(), 1u);
    // The instance is stored with the binding, since the variable's key leads only to the type
    // Drive.
    EXPECT_EQ(bound.front().LocalInstanceMemberID, drive1);

    // A field of a structure instance of the program: a derived data type,
    // shown with the program in front.
    Frame.FilterMembers.ItemIndex = -1;
    // With the filter cleared, the owner comes from the variable itself, which was added to Pump
    // and not to its type. The cell shows three parts: program, structure instance and field.
    Bind(*dialog, 2, on);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(grid.Cell(0, 2), "Line.Pump.On");
    EXPECT_EQ(Bindings(m1), 2);
    dialog->OKBtnClick();
    ASSERT_TRUE(dialog->FormCloseQuery()) << Ui.LastText();
    dialog.reset();

    // Reopened, both show as they did when they were bound.
    dialog = Make(m1, res, line);
    // The filter is still cleared at this point, so "Drive1" can come only from the stored
    // binding.
    EXPECT_EQ(dialog->cbParams1.Cell(0, 1), "Drive1.Done");
    EXPECT_EQ(dialog->cbParams1.Cell(0, 2), "Line.Pump.On");
}

// Choosing a field's own variable is not a binding: it carries the usage and the current name over
// to the row, and INSTANCES stays without a row for Pump.
TEST_F(InstanceParametersTest, AStructureInstancesOwnFieldChosenByHandTakesUsageAndName) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t pump = AddMember("Pump", res, etInstanceStructure, line, "", motor);
    Open();
    AddVariable(motor, "On", "BOOL", ioLocalStatic);
    auto dialog = Make(pump, res, line);
    TParamGrid& grid = dialog->cbParams1;
    ASSERT_EQ(grid.Cell(0, 1), "On");
    // The dialog created this field on opening, so the test never got its keys from AddVariable
    // and reads them from the grid row.
    const std::int32_t own = grid.Row(1).Object->VariablesID;
    const std::int32_t ownAccess = grid.Row(1).Object->AccessID;
    ASSERT_GT(own, 0);

    // The field's own variable chosen in the access table with the usage
    // Output: only the usage changes, no binding is made.
    dialog->cbParams1.SetSingleSelection(1);
    TStorageParams output{ioOut, "", "", ""};
    // Bind is not used here because it passes the usage Input, and the changed usage is what this
    // step tests.
    dialog->Variables().DoOnSingleResult(dialog.get(), ownAccess, output);
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(Data.Variables().GetAccessVar(own).value().Usage, "Output");
    EXPECT_EQ(grid.Cell(0, 1), "On");
    EXPECT_EQ(grid.Cell(2, 1), "Output");
    EXPECT_EQ(Bindings(pump), 0);

    // Renamed in the access table and chosen again: the row shows the
    // variable's name.
    Data.Sets().GetAccessSelectSQL(ownAccess);
    // The query must already stand on the field's ACCESS record, and Edit must come before the
    // value is set and Post after it. The change bypasses the dialog, so the row learns of the new
    // name only when the variable is chosen again.
    Data.Q_ACCESS().Edit();
    Data.Q_ACCESS().SetFieldValue("VARNAME", "PumpOn");
    Data.Q_ACCESS().Post();
    dialog->Variables().DoOnSingleResult(dialog.get(), ownAccess, output);
    EXPECT_EQ(grid.Cell(0, 1), "PumpOn");
    EXPECT_EQ(Bindings(pump), 0);
}

}  // namespace
}  // namespace zelk
