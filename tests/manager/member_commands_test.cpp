// The design manager's member commands over a real project database (rows
// read back through another connection), their dialogs scripted: the delete
// with its refusals and as one unit, the unique member name, the members a
// formula inserts, new instances, configurations and resources, a failed
// change of owner, and the formula of a function.

#include "manager/build_commands_fixture.h"

#include "projectdb/firebird/fb_connection.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

constexpr char Removed[] = "The member has been successfully removed from the project tree.\n\rThe "
                           "variables joined "
                           "with the member have to delete, if necessary, by\n\r\"VIEW|ALL "
                           "VARIABLES\" and click \"-\" "
                           "for single marked variables or \"delete unused variables\".";

class MemberCommandsTest : public test::BuildCommandsTest {
protected:
    // Res with the program type Main, its instance P1, the FB type Motor and
    // its instance M1 in Main with the instance variable "M1" of Motor.
    void MakeProject() {
        Res = NewResource("Res", Lng_C);
        Main = Add("Main", etTypeProgram, Res, 0, 1);
        Instance = Add("P1", etInstanceProgram, Res, Main, 2);
        Motor = Add("Motor", etTypePrapFB, Res, 0, 3);
        M1 = Add("M1", etInstanceFB, Main, Motor, 4);
        Var(Main, "M1", "Motor");
        Var(Main, "other", "BOOL");
    }
    std::string Exists(std::int32_t member) {
        return Value("SELECT COUNT(*) FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{member}});
    }
    // The names of Main's variables as another connection reads them.
    std::string MainVariables() {
        return Value("SELECT LIST(a.VARNAME, ' ') FROM (SELECT a.VARNAME FROM VARIABLES v "
                     "JOIN "
                     "ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE v.MEMBERKEY = ? ORDER BY "
                     "a.VARNAME) a",
                     {std::int64_t{Main}});
    }

    std::int32_t Res = -1, Main = -1, Instance = -1, Motor = -1, M1 = -1;
};

TEST_F(MemberCommandsTest, ATypeGoesOnlyWithoutInstancesAndAnInstanceTakesItsVariable) {
    MakeProject();
    Open();
    Select(Main);
    Design->actDeleteMemberExecute();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Please delete all associated Members before!");

    // The FB instance goes with Main's variable of its name and type.
    Ui.ClearShown();
    Select(M1);
    Design->actDeleteMemberExecute();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, Removed);
    EXPECT_EQ(Exists(M1), "0");
    EXPECT_EQ(MainVariables(), "other");

    // Main has an instance (P1): refused until it is gone.
    Ui.ClearShown();
    Select(Main);
    Design->actDeleteMemberExecute();
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "Please delete all instances of the type or application first!");
    EXPECT_EQ(Exists(Main), "1");
    Select(Instance);
    Design->actDeleteMemberExecute();
    EXPECT_EQ(Exists(Instance), "0");
    Ui.ClearShown();
    Select(Main);
    Design->actDeleteMemberExecute();
    EXPECT_EQ(Ui.LastText(), Removed);
    EXPECT_EQ(Exists(Main), "0");
}

TEST_F(MemberCommandsTest, TheMemberWhoseNetIsLoadedStays) {
    MakeProject();
    Open();
    Design->NetMemberKey = Motor;
    Select(Motor);
    Design->actDeleteMemberExecute();
    EXPECT_EQ(Ui.LastText(), "Please close the opened graphic before!");
    EXPECT_EQ(Exists(Motor), "1");
}

// The member row held by another connection: the delete fails, is
// reported, and the parent's variable deleted before is back.
TEST_F(MemberCommandsTest, AFailedDeleteIsUndoneWhole) {
    MakeProject();
    Open();
    TFbTransaction lock(Db);
    lock.Execute("UPDATE MEMBER SET DESCRIPTION = 'held' WHERE SERIALNO = ?", {std::int64_t{M1}});
    Select(M1);
    Design->actDeleteMemberExecute();
    lock.Rollback();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(Exists(M1), "1");
    EXPECT_EQ(MainVariables(), "M1 other");
    bool reported = false;
    for (const std::string& note : View.Notes)
        reported |= note.find("The member was not deleted") != std::string::npos;
    EXPECT_TRUE(reported) << testing::PrintToString(View.Notes);
}

// A structure instance goes with its variable and its fields in the parent,
// and the user is told of nothing that did not happen.
TEST_F(MemberCommandsTest, AStructureInstanceGoesWithItsVariableAndFields) {
    MakeProject();
    const std::int32_t structure = Add("S", etTypeStructure, Res, 0, 5);
    const std::int32_t s1 = Add("s1", etInstanceStructure, Main, structure, 6);
    Var(Main, "s1", "S");
    Var(Main, "s1.a", "BOOL");
    Open();
    Select(s1);
    Ui.Answer(mrOk);
    Design->actDeleteMemberExecute();
    std::vector<std::string> shown;
    for (const auto& box : Ui.Shown()) shown.push_back(box.Text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Delete all Member in Structure?", Removed}));
    EXPECT_EQ(Exists(s1), "0");
    EXPECT_EQ(Exists(structure), "1");
    EXPECT_EQ(MainVariables(), "M1 other");
}

TEST_F(MemberCommandsTest, AMemberNameIsUniqueByExactComparison) {
    MakeProject();
    Open();
    try {
        Design->CheckUniqueMemberName("Main", -1);
        ADD_FAILURE() << "no exception";
    } catch (const EAccessViolation& e) {
        EXPECT_EQ(e.Message(), "ERROR: The Name \"Main\" exists already. Choose an other one.");
    }
    EXPECT_NO_THROW(Design->CheckUniqueMemberName("Main", Main));
    EXPECT_NO_THROW(Design->CheckUniqueMemberName("MAIN", -1));
}

TEST_F(MemberCommandsTest, AFormulasMembersAreInsertedOnceBelowTheSelectedMember) {
    MakeProject();
    const std::int32_t function = Add("Scale", etFunction, Res, 0, 5);
    const std::int32_t call = Add("Scale", etCallFunction, Main, function, 6);
    Open();
    Select(Main);
    std::int32_t key = 0;
    Design->InsertSubMember(etCallFunction, "Scale", "", Main, key);
    EXPECT_EQ(key, -call);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE MEMBER = 'Scale' AND "
                    "PARENTKEY = ?",
                    {std::int64_t{Main}}),
              "1");
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();

    // Another owner: the timer function raises no selection error, any
    // other name does and inserts nothing.
    key = 0;
    Design->InsertSubMember(etCallFunction, "TIM_S5TI", "", Motor, key);
    // (The project has no such function: the tree says so, not the
    // selection.)
    for (const auto& shown : Ui.Shown())
        EXPECT_EQ(shown.Text.find("SELECTION ERROR"), std::string::npos) << shown.Text;
    Ui.ClearShown();
    key = 0;
    Design->InsertSubMember(etInstanceFB, "M2", "Motor", Motor, key);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Text, "There is a SELECTION ERROR within a subsystem of the project "
                                  "tree:\n\rThe "
                                  "main-member \"Main\" is not selected!\n\rIt must be so because "
                                  "the sub-member "
                                  "\"M2\" should be inserted to be called.\n\rClick Ok and select "
                                  "the main-member.");
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE MEMBER = 'M2'"), "0");

    // A new FB instance below the selected member.
    Ui.ClearShown();
    Select(Main);
    Design->InsertSubMember(etInstanceFB, "M2", "Motor", Main, key);
    EXPECT_GT(key, 0) << Ui.LastText();
    EXPECT_EQ(Value("SELECT PARENTKEY FROM MEMBER WHERE MEMBER = 'M2'"), std::to_string(Main));
}

// The notes of the router contain the text.
bool Noted(const test::TRecordingView& view, const std::string& text) {
    for (const std::string& note : view.Notes)
        if (note.find(text) != std::string::npos)
            return true;
    return false;
}

TEST_F(MemberCommandsTest, AnFBInstanceBecomesAVariableOfTheSelectedProgramType) {
    MakeProject();
    Open();
    // The member dialog's OK with Motor chosen as the type.
    Tree.ShowMemberDialog = [](const TMemberDialogArgs& args) {
        args.DataModule.Session().ExecuteWriter(
            "UPDATE MEMBER SET TYPEKEY = (SELECT SERIALNO FROM MEMBER WHERE MEMBER = 'Motor') "
            "WHERE SERIALNO = ?",
            {std::int64_t{args.MemberKey}});
        return true;
    };
    Select(Main);
    Design->actInsertMemberExecute(etInstanceFB);
    const std::string instance = Value(
        "SELECT MEMBER FROM MEMBER WHERE PARENTKEY = ? AND SERIALNO <> ?",
        {std::int64_t{Main}, std::int64_t{M1}});
    ASSERT_NE(instance, "<no row>");
    EXPECT_EQ(Value("SELECT a.VARDATATYPE || ' ' || v.VARSTORAGETYPE || ' ' || v.VARLISTCOMMENT "
                    "FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
                    "WHERE v.MEMBERKEY = ? AND a.VARNAME = ?",
                    {std::int64_t{Main}, instance}),
              "Motor Local Static FB-Instance - Variable");
    EXPECT_FALSE(Noted(View, "Variable in Parent not assigned!"));
}

// A configuration and its resources as the input box names them.
TEST_F(MemberCommandsTest, ConfigurationsAndResourcesTakeTheNamesOfTheInputBox) {
    MakeProject();
    Open();
    View.Notes.clear();
    std::vector<std::string> answers;
    std::vector<std::string> asked;
    Design->InputQuery = [&](const std::string& caption, const std::string& prompt,
                             std::string& value) {
        asked.push_back(caption + "|" + prompt + "|" + value);
        if (answers.empty())
            return false;
        value = answers.front();
        answers.erase(answers.begin());
        return true;
    };
    const std::string configurations = Value("SELECT COUNT(*) FROM CONFIGURATION");

    // A configuration may repeat a member's name.
    answers = {"Main"};
    Design->actInsertConfigurationExecute();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Input Configuration Identification|IDENTIFICATION|Configuration_" +
                            configurations);
    const std::string conf = Value("SELECT SERIALNO FROM CONFIGURATION WHERE NAME = 'Main'");
    ASSERT_NE(conf, "<no row>") << testing::PrintToString(View.Notes);
    EXPECT_EQ(Value("SELECT MEMBERTYPE || '|' || DESCRIPTION FROM MEMBER WHERE MEMBER = 'Main' "
                    "AND SERIALNO <> ?",
                    {std::int64_t{Main}}),
              "Configuration|global Member of Configuration");

    // Its global resource current: a resource goes in, named once only.
    Design->DBZelkData.Sets().CurrentConfID = std::stoi(conf);
    Design->DBZelkData.Sets().CurrentResID = std::stoi(
        Value("SELECT SERIALNO FROM RESOURCE WHERE CONFIGURATIONKEY = ?", {std::stoll(conf)}));
    answers = {"R1"};
    Design->actInsertResourceExecute();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RESOURCE WHERE NAME = 'R1' AND CONFIGURATIONKEY = ?",
                    {std::stoll(conf)}),
              "1");
    EXPECT_EQ(Value("SELECT m.DESCRIPTION FROM MEMBER m JOIN MEMBER c ON c.SERIALNO = "
                    "m.PARENTKEY WHERE m.MEMBER = 'R1' AND c.MEMBERTYPE = 'Configuration'"),
              "global Member of Resource");
    const std::string resources = Value("SELECT COUNT(*) FROM RESOURCE");
    answers = {"R1"};
    try {
        Design->actInsertResourceExecute();
        ADD_FAILURE() << "no exception";
    } catch (const EAccessViolation& e) {
        EXPECT_EQ(e.Message(), "ERROR: The Name \"R1\" exists already. Choose an other one.");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RESOURCE"), resources);
    EXPECT_EQ(asked.back(), "Input Resource Identification|IDENTIFICATION|Resource_" + resources);

    // Cancelled (or left empty): nothing but the error line.
    View.Notes.clear();
    Design->actInsertResourceExecute();
    answers = {" "};
    Design->actInsertConfigurationExecute();
    EXPECT_EQ(View.Notes, (std::vector<std::string>{"", "Text expected!", "", "Text expected!"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RESOURCE"), resources);

    // Not on the global resource: refused.
    View.Notes.clear();
    Design->DBZelkData.Sets().CurrentResID = std::stoi(
        Value("SELECT SERIALNO FROM RESOURCE WHERE NAME = 'R1'"));
    answers = {"R2"};
    Design->actInsertResourceExecute();
    EXPECT_TRUE(Noted(View, "Wrong Active Project Node!"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RESOURCE"), resources);
}

// The member row held by another connection: the new owner is not written,
// and the failure is one error line.
TEST_F(MemberCommandsTest, AFailedChangeOfOwnerIsRolledBackAndReported) {
    MakeProject();
    const std::int32_t other = Add("Other", etTypeProgram, Res, 0, 7);
    Open();
    Design->ChooseParent = [&](const TChooseParentArgs& args) -> std::optional<std::int32_t> {
        EXPECT_EQ(args.Name, "M1");
        EXPECT_EQ(args.Preselected, Main);
        return other;
    };
    TFbTransaction lock(Db);
    lock.Execute("UPDATE MEMBER SET DESCRIPTION = 'held' WHERE SERIALNO = ?", {std::int64_t{M1}});
    Select(M1);
    View.Notes.clear();
    Design->actChangeOwnerExecute();
    lock.Rollback();
    EXPECT_EQ(Value("SELECT PARENTKEY FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{M1}}),
              std::to_string(Main));
    ASSERT_EQ(View.Notes.size(), 2u) << testing::PrintToString(View.Notes);
    EXPECT_EQ(View.Notes[1].rfind("[Error] The owner of \"M1\" was not changed: ", 0), 0u)
        << View.Notes[1];
    EXPECT_EQ(View.Notes[1].find_first_of("\r\n"), std::string::npos) << View.Notes[1];

    // Free again, the change goes through.
    Design->actChangeOwnerExecute();
    EXPECT_EQ(Value("SELECT PARENTKEY || ' ' || VERTICALPOS FROM MEMBER WHERE SERIALNO = ?",
                    {std::int64_t{M1}}),
              std::to_string(other) + " 8");
}

// The formula editor on a function's body, with the member dialog made
// unshown meanwhile; the member dialog of the selected node.
TEST_F(MemberCommandsTest, TheFunctionBodyOpensInTheFormulaEditor) {
    MakeProject();
    Open();
    Tree.ShowMemberDialog = [](const TMemberDialogArgs&) { return true; };
    Select(Res);
    const std::int32_t function = Tree.InsertMember(etFunction);
    ASSERT_GT(function, 0);
    Select(function);

    std::vector<std::int32_t> made;
    auto alive = std::make_shared<int>(0);
    Design->CreateHiddenMemberDialog = [&](const TMemberDialogArgs& args) {
        made.push_back(args.MemberKey);
        EXPECT_FALSE(args.NewMember);
        return std::shared_ptr<void>(alive);
    };
    std::vector<std::int32_t> edited;
    Design->EditFunctionFormula = [&](const TFunctionFormulaArgs& args) {
        EXPECT_EQ(args.DataModule.GetLockMode(), lmUser);
        EXPECT_EQ(alive.use_count(), 2);
        EXPECT_EQ(args.FormulaType, fcArithmetic);
        EXPECT_EQ(args.MemberKey, function);
        edited.push_back(args.FormulaKey);
        // The editor asks for a call of its own member's body: handed on
        // to InsertSubMember, which finds no such function.
        std::int32_t key = 0;
        args.OnInsertMember(etNotSpecified, " ", " ", 0, key);
        EXPECT_EQ(key, 0);
        return true;
    };
    Design->actEditFunctionExecute();
    EXPECT_EQ(made, std::vector<std::int32_t>{function});
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], Design->DBZelkData.Formulas().GetFunctionByMember(function));
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_EQ(Design->DBZelkData.GetLockMode(), lmUnlocked);

    // A member without a function flag: no editor.
    Select(Main);
    Design->actEditFunctionExecute();
    EXPECT_EQ(edited.size(), 1u);

    std::vector<std::int32_t> opened;
    Tree.ShowMemberDialog = [&](const TMemberDialogArgs& args) {
        opened.push_back(args.MemberKey);
        return false;
    };
    Select(M1);
    Design->actOpenMemberDlgExecute();
    EXPECT_EQ(opened, std::vector<std::int32_t>{M1});
}

}  // namespace
}  // namespace zelk
