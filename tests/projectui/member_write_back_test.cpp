// What OK of the member dialog stores, through the dialog over a real
// embedded project database; what is committed is read back with isql-fb.

#include "projectui/member/member_write_back.h"

#include "projectui/access/access_table.h"
#include "projectui/language_definitions.h"
#include "projectui/member/member_dialog.h"
#include "projectui/member_dialog_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMessageLine;

// A dialog whose parameter grid holds the rows a test gives it.
class TGridDialog : public TMemberDialog {
public:
    using TMemberDialog::TMemberDialog;
    // The rows are handed out as a copy, so a test sets Rows after Make and before OK. A test that
    // leaves Rows empty gives OK a grid without parameters.
    std::vector<TMsrGridRow> MSRGridRows() override { return Rows; }
    std::vector<TMsrGridRow> Rows;
};

// The dump is compared as text before and after a cancelled dialog. ORDER BY SERIALNO gives equal
// tables equal text, and SET BLOB ALL prints the contents of the blobs, so a changed definition
// shows up too.
constexpr char ProjectDump[] =
    "SET BLOB ALL;\n"
    "SELECT * FROM MEMBER ORDER BY SERIALNO;\n"
    "SELECT * FROM RESOURCE ORDER BY SERIALNO;\n"
    "SELECT * FROM ACCESS ORDER BY SERIALNO;\n"
    "SELECT * FROM VARIABLES ORDER BY SERIALNO;";

// A test builds its project in one order: member rows first, then Open, then variables through the
// component, since AddVariable works on the opened Data. After that it runs a dialog with Make and
// OK and destroys it before it calls Isql, because Isql disconnects the component the dialog was
// made with.
class MemberWriteBackTest : public test::MemberDialogTest {
protected:
    // The status callback captures the fixture, so a dialog must not outlive its test. The parent
    // is the key of the member above the edited one, which is the resource's own member for
    // anything directly under the resource.
    std::unique_ptr<TGridDialog> Make(std::int32_t member, const TResourceKeys& resource,
                                      std::int32_t parent) {
        auto dialog = CreateMemberDialog<TGridDialog>(
            Frame, &Data, member, resource.Resource, parent, resource.Configuration, false,
            [this](TProjectMsgFlags kind, const std::string& text) {
                Status.push_back({kind, text});
            });
        // Showing the form comes first, as it fills the fields the tests read and edit. Boxes
        // shown on the way are then forgotten, so a test counts just those that OK raises. Status
        // is not cleared here.
        dialog->FormShow();
        Ui.ClearShown();
        return dialog;
    }
    // OK after the description changed; true when the dialog may close.
    bool OK(TMemberDialog& dialog, const std::string& description = "changed") {
        // The result comes from the close query and not from the click: an OK that is refused or
        // fails leaves the dialog unwilling to close, which the tests see as false.
        dialog.DBDescriptionChange(description);
        dialog.OKBtnClick();
        return dialog.FormCloseQuery();
    }
    // A variable of the member through the component (committed at once
    // outside a dialog); its VARIABLES key.
    std::int32_t AddVariable(std::int32_t member, const std::string& name,
                             const std::string& dataType, TListType listType = ltVar,
                             std::int32_t formula = -1) {
        // The default of -1 leaves the variable without a formula. The member's key goes in as the
        // owner, which is what queries on VARIABLES.MEMBERKEY select by.
        return Data.Variables().InsertInVariables(name, "", "", "", "", dataType, false,
                                                  ioLocalStatic, member, false, -1, listType,
                                                  fcNotSpecified, formula, -1);
    }
    // isql-fb reads the file only while no attachment of this process holds
    // it: the component and the fixture let go and come back afterwards.
    std::string Isql(const std::string& sql) {
        // Both connections must be gone before isql-fb starts, and both are back before the output
        // is returned, so a test can go on with Data and Value. Member and variable keys taken
        // earlier stay usable, since they are SERIALNO values in the file and not handles of a
        // connection.
        Data.Disconnect();
        Db.Detach();
        const std::string output = RunIsql(Folder, Path, sql);
        Db.Attach(Path);
        Open();
        return output;
    }
    // Takes in the whole ACCESS table, so a comparison of two calls also finds changes to rows a
    // test did not mean to touch.
    std::string AccessRows() {
        return Isql("SELECT SERIALNO, VARNAME, VARDATATYPE, VARADDRESS FROM ACCESS "
                    "ORDER BY SERIALNO;");
    }
    // The definitions of the member as the component's transaction sees
    // them.
    std::string PendingDefinitions(std::int32_t member) {
        // Reading through Data is what makes uncommitted work visible; Isql would show committed
        // rows only. An unknown key makes value() throw, which fails the test.
        return Data.Members().GetMembersByIndex(member).value().LanguageDefinitions;
    }
    bool BoxShown(const std::string& part) {
        for (const auto& shown : Ui.Shown())
            if (shown.Text.find(part) != std::string::npos)
                return true;
        return false;
    }

    TAccessTable Frame;
    // Lines the dialogs reported, oldest first. They pile up over all dialogs of a test, so a test
    // that compares them clears the list itself.
    std::vector<TMessageLine> Status;
};

// Two renames run one after the other. M1 becomes M2 as an instance in Line, and the variable of
// that name in Line must follow. Calc becomes Calc2 as a function, and its result variable, the
// formula that assigns it and the call in Line must follow. M10 and CalcX begin with the old names
// and must stay as they are.
TEST_F(MemberWriteBackTest, RenamesReachTheInstanceVariableTheFormulaAndTheCalls) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    // The last argument is the key of the type this row is an instance of, so the type has to be
    // added first. The call of Calc below is linked to its function in the same way.
    const std::int32_t m1 = AddMember("M1", res, etInstanceFB, line, "", mixer);
    const std::int32_t calc = AddMember("Calc", res, etFunction, res.Member);
    const std::int32_t call = AddMember("Calc", res, etCallFunction, line, "", calc);
    Open();
    AddVariable(line, "M1", "Mixer");
    AddVariable(line, "M10", "Mixer");
    const std::int32_t calcX = AddVariable(calc, "CalcX", "INT");
    // The order of these inserts is fixed by the keys: the formula lists the key of CalcX, and the
    // result variable Calc takes the key of the formula.
    const std::int32_t formula = Data.Formulas().InsertFormula({calcX}, "Calc := CalcX + 1;");
    AddVariable(calc, "Calc", "INT", ltVar, formula);

    auto dialog = Make(m1, res, line);
    // Makes sure the dialog resolved the instance to its type before the rename; otherwise the
    // checks below would say little about instances.
    ASSERT_EQ(dialog->cboTypes.Text, "Mixer");
    dialog->DBIdentificationChange("M2");
    EXPECT_TRUE(OK(*dialog));
    dialog.reset();

    dialog = Make(calc, res, res.Member);
    dialog->DBIdentificationChange("Calc2");
    EXPECT_TRUE(OK(*dialog, "adds one"));
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    dialog.reset();

    // The names come from ACCESS by way of the variables, so a new ACCESS row that no variable
    // points to would not satisfy the checks.
    const std::string variables = Isql(
        "SELECT a.VARNAME FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "ORDER BY v.SERIALNO;");
    // The parent's M10 only looks like the old name.
    EXPECT_NE(variables.find("M2"), std::string::npos);
    EXPECT_NE(variables.find("M10"), std::string::npos);
    // The trailing blank matters: without it the search would also hit M10, which has to be there.
    EXPECT_EQ(variables.find("M1 "), std::string::npos) << variables;
    EXPECT_NE(variables.find("Calc2"), std::string::npos);
    EXPECT_NE(variables.find("CalcX"), std::string::npos);
    // The whole statement is compared: the assigned name changes from Calc to Calc2, while CalcX,
    // which starts with the same four letters, keeps its name.
    EXPECT_NE(Isql("SET LIST ON; SELECT FORMULA FROM FORMULACOMPARTMENT WHERE SERIALNO = " +
                   std::to_string(formula) + ";")
                  .find("Calc2 := CalcX + 1;"),
              std::string::npos);
    // The call is a MEMBER row of its own under Line and was not open in a dialog, so its new name
    // can only come from the rename of the function.
    EXPECT_EQ(Value("SELECT MEMBER FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{call}}),
              "Calc2");
    EXPECT_EQ(Value("SELECT MEMBER FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{calc}}),
              "Calc2");
    EXPECT_EQ(Value("SELECT DESCRIPTION FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{calc}}),
              "adds one");
    EXPECT_EQ(Value("SELECT MEMBER FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{m1}}), "M2");
}

// Motor is renamed to Drive. Pump and Fan in Line and Spare in another program have the type and
// must follow. Drive1 already begins with the new name but is an INT, so it must not be touched.
TEST_F(MemberWriteBackTest, ARenamedTypeIsTheDataTypeOfItsVariablesAndRenamesNoOtherRow) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    AddMember("Pump", res, etInstanceStructure, line, "", motor);
    AddMember("Fan", res, etInstanceStructure, line, "", motor);
    const std::int32_t other = AddMember("Other", res, etTypeProgram, res.Member);
    Open();
    AddVariable(line, "Pump", "Motor");
    AddVariable(line, "Fan", "Motor");
    AddVariable(line, "Start", "BOOL");
    AddVariable(line, "Drive1", "INT");
    AddVariable(other, "Spare", "Motor");
    AddVariable(other, "Speed", "INT");
    // Taken after the last variable is added and before the dialog opens, so the rename is the
    // only thing between the two listings.
    const std::string before = AccessRows();

    auto dialog = Make(motor, res, res.Member);
    dialog->DBIdentificationChange("Drive");
    EXPECT_TRUE(OK(*dialog));
    dialog.reset();

    // Every variable of the type follows its new name; nothing else changes.
    const std::string typed = "VARDATATYPE                     ";
    // The expected listing is made from the old one by changing only values in the data type
    // column, so a variable whose name contained the type's name would not be altered.
    std::string expected = before;
    // The 5 is the length of "Motor". The search may resume at the same place, because the text
    // there now reads "Drive" and no longer matches, so the loop moves on and ends.
    for (std::size_t at = expected.find(typed + "Motor"); at != std::string::npos;
         at = expected.find(typed + "Motor", at))
        expected.replace(at + typed.size(), 5, "Drive");
    EXPECT_EQ(AccessRows(), expected);
    // Guards the comparison above: if the loop had found no Motor, expected would equal before,
    // and an OK that renamed nothing would pass.
    EXPECT_NE(expected, before);
}

// No variable is added here, so the first OK has to create Pump in the parent program Line. The
// second OK on the same instance must find that variable and not insert another.
TEST_F(MemberWriteBackTest, AStructureInstanceGetsItsGlobalVariableOnce) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t motor = AddMember("Motor", res, etTypeStructure, res.Member);
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t pump = AddMember("Pump", res, etInstanceStructure, line, "", motor);
    Open();
    auto dialog = Make(pump, res, line);
    EXPECT_TRUE(OK(*dialog, "first"));
    dialog.reset();
    dialog = Make(pump, res, line);
    EXPECT_TRUE(OK(*dialog, "second"));
    dialog.reset();
    // The complete output is compared and not searched, so a duplicate would show as a second
    // record and fail. The query selects by Line's key, which also shows that the variable belongs
    // to the parent and not to the instance.
    EXPECT_EQ(Isql("SET LIST ON; SELECT a.VARNAME, a.VARDATATYPE, v.VARSTORAGETYPE, v.KINDOF "
                   "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
                   "WHERE v.MEMBERKEY = " + std::to_string(line) + ";"),
              "\nVARNAME                         Pump\n"
              "VARDATATYPE                     Motor\n"
              "VARSTORAGETYPE                  Local Static\n"
              "KINDOF                          Variable\n\n\n");
}

// Two resources, two effects. In the first, data block number 7 of an instance becomes address DB7
// of its variable and DBNumber=7 in its definitions. In the second, a program instance takes the
// subroutine number from its type and the name of its task.
TEST_F(MemberWriteBackTest, DataBlocksAndSubroutinesOfInstances) {
    const TResourceKeys s7 = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    const std::int32_t motor = AddMember("Motor", s7, etTypeStructure, s7.Member);
    const std::int32_t line = AddMember("Line", s7, etTypeProgram, s7.Member);
    const std::int32_t pump = AddMember("Pump", s7, etInstanceStructure, line, "", motor);
    const TResourceKeys s7200 = AddResource("Mini", Lng_S7_200, "[S7_2]\r\nProcessor=CPU 224\r\n");
    // The number 112 stands only in the definitions of the type. M1 starts with empty definitions,
    // so finding 112 there proves that OK copied it.
    const std::int32_t mix = AddMember("Mix", s7200, etTypeProgram, s7200.Member,
                                       "[S7_2]\r\nSubRoutNumber=112\r\n");
    const std::int32_t main = AddMember("Main", s7200, etTask, s7200.Member);
    const std::int32_t m1 = AddMember("M1", s7200, etInstanceProgram, s7200.Member, "", mix);
    // The task is written straight into the row before Open. The dialog then shows it as "Main" in
    // cboTASKS, which the test asserts before OK.
    Run("UPDATE MEMBER SET TASK = ? WHERE SERIALNO = ?", {std::int64_t{main}, std::int64_t{m1}});
    Open();
    AddVariable(line, "Pump", "Motor");

    auto dialog = Make(pump, s7, line);
    // Goes through the change handler of the language pages and not through the field's text
    // alone.
    dialog->LanguagePages().edDBNumberChange("7");
    EXPECT_TRUE(OK(*dialog));
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    dialog.reset();
    // Line has a single variable here, so selecting by its key is enough to reach Pump.
    EXPECT_EQ(Value("SELECT a.VARADDRESS FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = "
                    "v.ACCESSKEY WHERE v.MEMBERKEY = ?",
                    {std::int64_t{line}}),
              "DB7");
    EXPECT_NE(DefinitionsSeenOutside(pump).find("DBNumber=7"), std::string::npos);

    dialog = Make(m1, s7200, s7200.Member);
    ASSERT_EQ(dialog->cboTASKS.Text, "Main");
    EXPECT_TRUE(OK(*dialog));
    dialog.reset();
    const std::string definitions = DefinitionsSeenOutside(m1);
    EXPECT_NE(definitions.find("SubRoutNumber=112\r\n"), std::string::npos) << definitions;
    EXPECT_NE(definitions.find("PROG_INST_Task=Main"), std::string::npos) << definitions;
    // The definitions hold the name of the task, while the TASK column must still hold its key.
    EXPECT_EQ(Value("SELECT TASK FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{m1}}),
              std::to_string(main));
}

// The stored order is Level 1, Valve 2, and the grid swaps it. OK must store both indices and
// report one line for each, in the order of the grid rows and not of the keys.
TEST_F(MemberWriteBackTest, GridRowsGiveTheIndicesAndOneStatusLinePerChange) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t mixer = AddMember("Mixer", res, etTypePrapFB, res.Member);
    Open();
    const std::int32_t first = AddVariable(mixer, "Level", "BOOL", ltPVar);
    const std::int32_t second = AddVariable(mixer, "Valve", "BOOL", ltPVar);
    Data.Transaction().Execute("UPDATE VARIABLES SET MSRINDEX = 1 WHERE SERIALNO = ?",
                               {std::int64_t{first}});
    Data.Transaction().Execute("UPDATE VARIABLES SET MSRINDEX = 2 WHERE SERIALNO = ?",
                               {std::int64_t{second}});
    // The starting indices are committed before the dialog opens, so they are not part of the work
    // that its OK or Cancel decides about.
    Data.Transaction().CommitRetaining();

    auto dialog = Make(mixer, res, res.Member);
    // A row holds the name, the variable's key and the new index: Valve goes from 2 to 1 and Level
    // from 1 to 2.
    dialog->Rows = {{"Valve", second, 1}, {"Level", first, 2}};
    Status.clear();
    EXPECT_TRUE(OK(*dialog));
    EXPECT_EQ(Status, (std::vector<TMessageLine>{
                          {flInfo, "MSRIndex of variable \"Valve\" from 2 to 1 changed"},
                          {flInfo, "MSRIndex of variable \"Level\" from 1 to 2 changed"}}));
    Status.clear();
    // The same rows now equal what is stored, so although the description differs again, no index
    // line may appear.
    EXPECT_TRUE(OK(*dialog, "again"));
    EXPECT_TRUE(Status.empty());
    dialog.reset();
    EXPECT_EQ(Value("SELECT MSRINDEX FROM VARIABLES WHERE SERIALNO = ?", {std::int64_t{second}}),
              "1");
    EXPECT_EQ(Value("SELECT MSRINDEX FROM VARIABLES WHERE SERIALNO = ?", {std::int64_t{first}}),
              "2");
}

// Two dialogs fail in different ways: one is refused by a check, the other by the database halfway
// through its steps. Earlier steps may stay pending while the dialog is open, but after Cancel the
// project must be exactly as it was.
TEST_F(MemberWriteBackTest, ARefusedOrFailingOKKeepsWhatRanBeforeUntilCancel) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t line = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t l1 = AddMember("L1", res, etInstanceProgram, res.Member, "", line);
    const std::int32_t scale = AddMember("Scale", res, etFunction, res.Member);
    Open();
    // Taken once the project is complete and before the first dialog, as the state both cancels
    // have to lead back to.
    const std::string before = Isql(ProjectDump);

    // A program instance without task: its box, and nothing for the task.
    auto dialog = Make(l1, res, res.Member);
    EXPECT_FALSE(OK(*dialog));
    EXPECT_TRUE(dialog->Visible);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_NE(Ui.LastText().find("misses one of the parameters"), std::string::npos);
    // The refused OK must not leave a half-made instance: no task entry in its definitions and no
    // variable under the resource's member.
    EXPECT_EQ(PendingDefinitions(l1).find(ldProgInstTask), std::string::npos);
    EXPECT_EQ(Data.Variables().GetAccessVarByMemID(res.Member).size(), 0u);
    dialog->CancelBtnClick();
    dialog.reset();

    // The description is too long for its column: the types' step stays
    // pending, the description's is undone.
    dialog = Make(scale, res, res.Member);
    Ui.ClearShown();
    // The text passes the dialog's own checks and is refused only on storing, which is what makes
    // the steps before it visible as pending.
    EXPECT_FALSE(OK(*dialog, std::string(300, 'x')));
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
    EXPECT_NE(PendingDefinitions(scale).find("Function (FC)=Scale"), std::string::npos);
    // The pending row still has the description the member was created with, so the failed step
    // took back its own work and not that of the step before.
    EXPECT_EQ(Data.Members().GetMembersByIndex(scale).value().Description, "about Scale");
    // A second attempt with a description that fits would store it.
    dialog->CancelBtnClick();
    dialog.reset();
    EXPECT_EQ(Isql(ProjectDump), before);
    // Guards the comparison above, since two empty or failed dumps would also be equal.
    EXPECT_NE(before.find("Scale"), std::string::npos) << before;
}

// --- The checks of OK ----------------------------------------------------------------

TEST_F(MemberWriteBackTest, TheDescriptionOfSTEP7IsWarnedOfOncePerOK) {
    // The limit lies between 40 and 41 characters and applies to the S7 resource: 41 keeps the
    // dialog open with a warning, 40 is stored without a box, and the same 41 in the structured
    // text resource pass.
    const TResourceKeys s7 = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    const std::int32_t motor =
        AddMember("Motor", s7, etTypeStructure, s7.Member,
                  "[S7]\r\nUDTNumber=3\r\nSTRUCTURE (TYPE)=STRUCTURE (TYPE)\r\n");
    const TResourceKeys st = AddResource("Plc", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t drive = AddMember("Drive", st, etTypeStructure, st.Member,
                                         "[ST]\r\nSTRUCTURE (TYPE)=STRUCTURE (TYPE)\r\n");
    Open();
    auto dialog = Make(motor, s7, s7.Member);
    // The same dialog is tried twice. The warning has to come again on the second OK, and just
    // once, so a refused attempt neither silences it nor adds to it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Ui.ClearShown();
        EXPECT_FALSE(OK(*dialog, std::string(41, 'd')));
        ASSERT_EQ(Ui.Shown().size(), 1u);
        EXPECT_EQ(Ui.Shown()[0].Kind, mtWarning);
        EXPECT_NE(Ui.LastText().find("has 41 charactors"), std::string::npos);
    }
    Ui.ClearShown();
    EXPECT_TRUE(OK(*dialog, std::string(40, 'd')));
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    dialog.reset();
    dialog = Make(drive, st, st.Member);
    EXPECT_TRUE(OK(*dialog, std::string(41, 'd')));
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
}

// Runs a table of edits against one project, in table order. A case opens its own dialog, edits
// it, presses OK and compares the closing, the last box and its help context.
TEST_F(MemberWriteBackTest, TheChecksOfOK) {
    const TResourceKeys s7 =
        AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU315-2PN/DPEH13\r\n");
    const std::int32_t a = AddMember("A", s7, etTypePrapFB, s7.Member, "[S7]\r\nFBNumber=12\r\n");
    const std::int32_t b = AddMember("B", s7, etTypePrapFB, s7.Member, "[S7]\r\nFBNumber=11\r\n");
    const std::int32_t task = AddMember("Main", s7, etTask, s7.Member,
                                        "[S7]\r\nPRIORITY=1\r\nOBNumber=1\r\n");
    const std::int32_t motor = AddMember("Motor", s7, etTypeStructure, s7.Member);
    const std::int32_t pump = AddMember("Pump", s7, etInstanceStructure, s7.Member, "", motor);
    const TResourceKeys c = AddResource("Pc", Lng_C, "[C]\r\nProcessor=PROCESSORzero\r\n");
    const TResourceKeys longName =
        AddResource("Res_With_A_Long_Name", Lng_S7_300, "[S7]\r\nProcessor=CPU315-2PN/DPEH13\r\n");
    Open();
    // Gives the resource a variable whose data type makes the composite name too long: 20
    // characters of resource name, a dot and 15 of type name are the 36 the message reports.
    Data.Variables().Insert2Variables("Drive1", "", "", "Motor_Type_Long", false, ioLocalStatic,
                                      longName.Member, false, ltVar);

    struct TCase {
        const char* Name;
        std::int32_t Member;
        TResourceKeys Resource;
        // May be empty, as in the composite name case, where the project itself causes the
        // refusal.
        std::function<void(TMemberDialog&)> Edit;
        bool Closes;
        std::string Box;  // a part of the last box; empty: none shown
        // Compared only when a box is expected. A box without its own help topic is expected to
        // have 0.
        std::int32_t HelpContext = 0;
    };
    // The inner lambda keeps the pointer, which stays valid because the arguments are string
    // literals. The text is set without calling a change handler, so OK itself has to read the
    // field.
    const auto dbNumber = [](const char* text) {
        return [text](TMemberDialog& d) { d.edDBNumber.Text = text; };
    };
    const auto ob = [](const char* text) {
        return [text](TMemberDialog& d) { d.edOBNumber.Text = text; };
    };
    // Neighbouring cases mark the edges of a check. FB number 12 clashes with member A, but 012
    // does not, as the numbers are compared as text. A DB number of 0 and an empty one give the
    // same message, while 5a is refused as not being a whole number.
    const TCase cases[] = {
        {"FB number of another type", b, s7, [](TMemberDialog& d) { d.LanguagePages().edFBNumberChange("12"); },
         false,
         "ERROR in Member \"B\": The FB-Number FB12 exists already in RESOURCE \"Press\" / "
         "MEMBER \"A\". Choose an other one."},
        {"012 is another text", b, s7, [](TMemberDialog& d) { d.LanguagePages().edFBNumberChange("012"); },
         true, ""},
        {"OB number that does not fit", task, s7, ob("35"), false, "OB-Number:  35", 225},
        {"OB number derived", task, s7, ob("-1"), true, ""},
        {"DB number 0", pump, s7, dbNumber("0"), false, "The DB number must be >=1."},
        {"no DB number", pump, s7, dbNumber(""), false, "The DB number must be >=1."},
        {"DB number 5", pump, s7, dbNumber("5"), true, ""},
        {"DB number 5a", pump, s7, dbNumber("5a"), false, "\"DB Number\" needs a whole number"},
        {"PROCESSOR zero in C", c.Member, c,
         [](TMemberDialog& d) { d.DBmemberType.Text = "PROCESSOR zero"; }, true, ""},
        {"composite name", longName.Member, longName, {}, false,
         "The NAME \"Res_With_A_Long_Name.Motor_Type_Long\" with 36 characters is to long."},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        auto dialog = Make(t.Member, t.Resource, t.Resource.Member);
        // Calling an empty std::function would throw, hence the test.
        if (t.Edit)
            t.Edit(*dialog);
        EXPECT_EQ(OK(*dialog), t.Closes);
        if (t.Box.empty()) {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        } else {
            // Has to be an ASSERT: back() below must not run on an empty list.
            ASSERT_FALSE(Ui.Shown().empty());
            EXPECT_NE(Ui.LastText().find(t.Box), std::string::npos) << Ui.LastText();
            EXPECT_EQ(Ui.Shown().back().HelpContext, t.HelpContext);
        }
        // A typed -1 must be replaced by the derived number in both places, the field the user
        // sees and the definitions that are stored.
        if (std::string(t.Name) == "OB number derived") {
            EXPECT_EQ(dialog->edOBNumber.Text, "1");
            EXPECT_EQ(dialog->GetMappedIniFile().ReadString("S7", "OBNumber", ""), "1");
        }
        // Drops what a refused OK left pending, so that the next case does not start on top of it.
        dialog->CancelBtnClick();
    }
}

// Needs no database: the definitions are read from text, StoreStructureDefinition changes them,
// and they are written back to text. A type keeps one definition, so storing a new kind has to
// remove the entry of the old one.
TEST(StructureDefinitionTest, OKStoresOneDefinitionPerStructureType) {
    struct TCase {
        const char* Name;
        const char* Before;
        std::string TypeField;
        std::string TypeText;
        const char* After;  // the [ST] section afterwards
        // In all these cases the fields come back as they were typed, although the stored
        // definition is in upper case: (red,green) stays in the field and (RED,GREEN) is stored.
        std::string ShownField, ShownText;
        const char* Finding;  // a part of the first finding; empty: none
    };
    // The kind and its definition may stand in either field: "ENUMERATION" with "(red,green)" and
    // "(A,B)" with "ENUMERATION" both give an ENUMERATION entry. The type's own name, Motor,
    // counts as a structure. With nothing chosen the old STRING[8] stays and a finding is
    // returned.
    const TCase cases[] = {
        {"kind in TYPE, definition in cboTypes", "", "ENUMERATION", "(red,green)",
         "[ST]\r\nENUMERATION=(RED,GREEN)\r\n", "ENUMERATION", "(red,green)", ""},
        {"reopened array unchanged", "[ST]\r\nARRAY=ARRAY[1..10] OF INT\r\n",
         "ARRAY[1..10] OF INT", "ARRAY", "[ST]\r\nARRAY=ARRAY[1..10] OF INT\r\n",
         "ARRAY[1..10] OF INT", "ARRAY", ""},
        {"a new kind replaces the old definition", "[ST]\r\nARRAY=ARRAY[1..10] OF INT\r\n",
         "STRING[80]", "STRING", "[ST]\r\nSTRING=STRING[80]\r\n", "STRING[80]", "STRING", ""},
        {"enumeration typed into TYPE", "", "(A,B)", "ENUMERATION",
         "[ST]\r\nENUMERATION=(A,B)\r\n", "(A,B)", "ENUMERATION", ""},
        {"array of a structure is refused but kept", "", "ARRAY[1..2] OF Motor", "ARRAY",
         "[ST]\r\nARRAY=ARRAY[1..2] OF MOTOR\r\n", "ARRAY[1..2] OF Motor", "ARRAY",
         "has to be \"OF <data type: BOOL .. REAL>\""},
        {"the type's own name is a structure", "", "Motor", "STRUCTURE (TYPE)",
         "[ST]\r\nSTRUCTURE (TYPE)=STRUCTURE (TYPE)\r\n", "Motor", "STRUCTURE (TYPE)", ""},
        {"nothing chosen", "[ST]\r\nSTRING=STRING[8]\r\n", "", "Choose the type here ..",
         "[ST]\r\nSTRING=STRING[8]\r\n", "", "Choose the type here ..", "No DDT choosed!"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto definitions = ReadLanguageDefinitions(c.Before);
        // Copies, because the case is const and both strings are compared again after the call.
        std::string field = c.TypeField;
        std::string text = c.TypeText;
        const TCheckFindings findings =
            StoreStructureDefinition(*definitions, "ST", "Motor", field, text, true);
        std::string stored = LanguageDefinitionsText(*definitions);
        // Cuts blank lines at the end down to a single line break, so the cases need not spell
        // them out. The length test comes first because on a shorter text size() - 4 would wrap
        // round and compare would throw.
        while (stored.size() > 4 && stored.compare(stored.size() - 4, 4, "\r\n\r\n") == 0)
            stored.erase(stored.size() - 2);
        EXPECT_EQ(stored, c.After);
        EXPECT_EQ(field, c.ShownField);
        EXPECT_EQ(text, c.ShownText);
        if (*c.Finding) {
            ASSERT_FALSE(findings.empty());
            EXPECT_NE(findings[0].Text.find(c.Finding), std::string::npos) << findings[0].Text;
            // The findings of this table only inform. The array of a structure shows it: it is
            // reported and stored all the same.
            EXPECT_FALSE(findings[0].Blocks);
        } else {
            // The streamed text is evaluated only when the check fails, and then there is a first
            // finding to read.
            EXPECT_TRUE(findings.empty()) << findings[0].Text;
        }
    }
}

// The same replacement through the dialog: an array type is turned into an enumeration by its two
// fields, and OK must both store the new entry and remove the old one.
TEST_F(MemberWriteBackTest, OKOfAStructureTypeStoresItsDefinition) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t colour =
        AddMember("Colour", res, etTypeStructure, res.Member, "[ST]\r\nARRAY=ARRAY[1..2] OF INT\r\n");
    Open();
    auto dialog = Make(colour, res, res.Member);
    dialog->DBmemberType.Text = "(Red,Green)";
    dialog->cboTypes.Text = "ENUMERATION";
    EXPECT_TRUE(OK(*dialog));
    // Read while the dialog still exists, through the component. The definitions are parsed, so
    // the entry has to stand in the ST section and not just somewhere in the text.
    EXPECT_EQ(ReadLanguageDefinitions(PendingDefinitions(colour))->ReadString("ST", "ENUMERATION", ""),
              "(RED,GREEN)");
    // An absent key gives the default, so the empty result shows that the ARRAY entry is gone.
    EXPECT_EQ(ReadLanguageDefinitions(PendingDefinitions(colour))->ReadString("ST", "ARRAY", ""), "");
    dialog.reset();
    // Read again from the file after the dialog is destroyed, which shows that the definition was
    // committed and not merely pending.
    EXPECT_NE(Isql("SET BLOB ALL; SELECT LANGUAGEDEFINITIONS FROM MEMBER WHERE SERIALNO = " +
                   std::to_string(colour) + ";")
                  .find("ENUMERATION=(RED,GREEN)"),
              std::string::npos);
}

}  // namespace
}  // namespace zelk
