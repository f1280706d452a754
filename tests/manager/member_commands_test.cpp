// The design manager's member commands over a real project database (rows
// read back through another connection): the delete with its refusals and
// as one unit, the unique member name, and the members a formula inserts.

#include "manager/build_commands_fixture.h"

#include "projectdb/fb_connection.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace zelk
