// The project check over real embedded project databases with planted
// defects: the exact lines it writes, what it repairs (read back with
// isql-fb), the block numbers of the S7 languages, the structure fields of
// a resource without instances, a failing step, and the deletion of double
// instance rows behind a finding.

#include "manager/project_check_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TCheckLine;

class ProjectCheckPlantedTest : public test::ProjectCheckTest {};

TEST_F(ProjectCheckPlantedTest, PlantedDefectsGiveTheirLinesAndAreRepaired) {
    const std::int32_t conveyor = Member;
    const std::int32_t res = Add("Res", etResource);
    const std::int32_t fast = Add("Fast", etTask, res);
    const std::int32_t slow = Add("Slow", etTask, res);
    const std::int32_t alpha = Add("Alpha", etTypeProgram, res);
    const std::int32_t main = Add("Main", etTypeProgram, res);
    const std::int32_t omega = Add("Omega", etTypeProgram, res);
    // The programs Alpha and Omega stand first and last in the program list;
    // neither calls an instance.
    Add("AlphaInst", etInstanceProgram, res, alpha);
    SetTask(Add("MainInst", etInstanceProgram, res, main), fast);
    SetTask(Add("OmegaInst", etInstanceProgram, res, omega), slow);
    // Main runs in Fast: Motor2 runs in another task. Motor1 is named three
    // times under Main.
    const std::int32_t motor1 = Add("Motor1", etInstanceFB, main, conveyor);
    SetTask(motor1, fast);
    const std::int32_t motor2 = Add("Motor2", etInstanceFB, main, conveyor);
    SetTask(motor2, slow);
    const std::int32_t motor1b = Add("Motor1", etInstanceFB, main, conveyor);
    Add("Motor1", etInstanceFB, main, conveyor);

    const std::int32_t in1 = Variable(conveyor, "In1", ioIn);
    const std::int32_t out1 = Variable(conveyor, "Out1", ioOut);
    // Speed is bound twice and so used; Spare1 is bound nowhere.
    const std::int32_t speed = Variable(main, "Speed", ioLocalStatic, "INT");
    Variable(main, "Spare1", ioLocalStatic, "INT");
    Variable(main, "Bad", ioIn);
    const std::int32_t lamp = Variable(res, "Lamp", ioAddrOut);
    const std::int32_t horn = Variable(res, "Horn", ioAddrOut);
    // Lamp is the output of two instances; Motor2 binds In1 twice.
    Bind(motor1, in1, speed, conveyor);
    Bind(motor1, out1, lamp, conveyor);
    Bind(motor2, in1, speed, conveyor);
    Bind(motor2, out1, lamp, conveyor);
    Bind(motor2, in1, speed, conveyor);
    Bind(motor1b, in1, speed, conveyor);
    // Rows without formal or without actual variable.
    Data.ExecuteWriter("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, ACTUALVARKEY) "
                       "VALUES (GEN_ID(GEN_INSTANCESID, 1), ?, ?)",
                       {std::int64_t{motor1b}, std::int64_t{speed}});
    Data.ExecuteWriter("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, FORMALVARKEY) "
                       "VALUES (GEN_ID(GEN_INSTANCESID, 1), ?, ?)",
                       {std::int64_t{motor1b}, std::int64_t{out1}});

    // An orphaned row, a condition with a function and no formula, a timer
    // whose formula has one operand, and a formula object nobody uses.
    Data.InsertInVariables("Lost", 0, ioIn, conveyor, 4, ltOVar, fcNotSpecified, -1, -1);
    Variable(conveyor, "Cond", ioLocalStatic, "BOOL", ltPVar, 3, fcCompare);
    const std::int32_t timer = Data.InsertFormula({speed}, "T1(IN := Speed)");
    Variable(conveyor, "T1", ioLocalStatic, "BOOL", ltOVar, 1, fcCreateTimer, timer);
    Data.InsertFormula({}, "unused := TRUE");
    // A corrupt counter.
    const std::string hornAccess = AccessKeyOf(horn);
    Data.ExecuteWriter("UPDATE ACCESS SET ACCESSCOUNTER = 0 WHERE SERIALNO = ?",
                       {std::stoll(hornAccess)});
    Connect();

    ShowHints = false;
    ShowWarnings = false;
    RunCheck();

    const std::vector<TCheckLine> expected = {
        {flInfo, -1, "Checking instanciated Types and Programs..."},
        {flInfo, -1, "Checking Running Tasks..."},
        {flInfo, -1, "Checking Running Tasks...solved"},
        {flInfo, -1, "Checking actual Parameters of Type-Instances..."},
        {flInfo, -1, "Checking actual Parameters of Type-Instances ...solved"},
        {flInfo, -1, "Checking Unused Variables ..."},
        {flInfo, -1, "Checking Orphaned Variables in FB-Types..."},
        {flInfo, -1, "Checking Variable usage in Structs..."},
        {flInfo, -1, "Checking Variable usage in Structs...solved"},
        {flInfo, -1, "Checking Orphaned Variables ..."},
        {flInfo, -1, "Checking Orphaned Variables in FB-Types..."},
        {flInfo, -1, "Checking Orphaned Variables in FB-Instances..."},
        {flInfo, -1, "Checking Orphaned Variables in Resources..."},
        {flInfo, -1, "Checking Orphaned Variables in Configuration..."},
        {flInfo, -1, "Checking Formulas..."},
        {flInfo, -1, "Checking AccessCounter..."},
        {flInfo, -1, "Checking multiple Outputs and Instances..."},
        {flInfo, -1, "Checking formal and actual Variables..."},
        {flError, 7, "[ERROR] The MEMBER \"Main\" repeatedly calls the INSTANCE NAME \"Motor1\"."},
        {flError, 7, "[ERROR] The MEMBER \"Main\" repeatedly calls the INSTANCE NAME \"Motor1\"."},
        {flWarning, 7, "[WARNING] PROGRAM \"Alpha\" in project tree without any called instance!"},
        {flWarning, 7, "[WARNING] PROGRAM \"Omega\" in project tree without any called instance!"},
        {flHint, 1,
         "[HINT] FB-Instance \"Motor2\" runs with different Task according Prog-Instance "
         "\"Main\"!"},
        {flWarning, 7,
         "[WARNING] Parameter list of instance \"Motor2\" is not correct: There are 2 formal "
         "parameters and 3 actuals."},
        {flWarning, 7,
         "[WARNING] Parameter list of instance \"Motor1\" is not correct: There are 2 formal "
         "parameters and 1 actuals."},
        {flWarning, 4, "[WARNING] In \"Res\" declared variable \"Horn\" is unused!"},
        {flWarning, 4, "[WARNING] In \"Main\" declared variable \"Spare1\" is unused!"},
        {flError, 4, "[ERROR] In \"Main\" declared variable \"Bad\" has a wrong usage!"},
        {flError, 4,
         "[ERROR] Orphaned Link - Variable  with Comment (\"Lost\") and Usage (\"Input\") in "
         "Member (\"Conveyor\") found!"},
        {flError, 13,
         "[ERROR] Wrong Flag \"Operation Variable\" (T1 comment with Nbr 1) for formula ('not "
         "specified') in (Member ('Main'))!"},
        {flError, 13,
         "[ERROR] Flag \"Cond comment\" (Process Variable with Nbr 3) has no formula "
         "(Comparison) attached in Member ('Conveyor'))!"},
        {flError, 4,
         "[ERROR] Accesscounter of access variable \"Horn\" (ID = " + hornAccess +
             ") in Member \"Res\" corrupt --> increments to Value = 1!"},
        {flError, 5,
         "[ERROR] Multiple Address Output assigned! More: Click here in Message Box (not "
         "Compiler Notes)"},
        {flError, 6,
         "[ERROR] Found Double Instances in Member(s) \"Motor2\". Please delete all Doubles!"},
        {flInfo, -1, "[Check result] 1 Hints, 6 Warnings and 9 Errors found!"},
    };
    EXPECT_EQ(Output, expected);
    // The formula finding refers to the member, the formula and the operand.
    const auto wrongFlag = std::find_if(Output.begin(), Output.end(), [](const TCheckLine& line) {
        return line.Text.find("Wrong Flag") != std::string::npos;
    });
    ASSERT_NE(wrongFlag, Output.end());
    EXPECT_EQ(References.at(static_cast<std::size_t>(wrongFlag - Output.begin())),
              (TErrorReference{main, timer, speed}));
    // With hints and warnings hidden, the summary still counts them.
    for (const std::string& line : Shown)
        EXPECT_TRUE(line.rfind("[HINT]", 0) != 0 && line.rfind("[WARNING]", 0) != 0) << line;
    EXPECT_EQ(Shown.back(), "[Check result] 1 Hints, 6 Warnings and 9 Errors found!");

    // Repaired: the counter, the rows without formal or actual variable and
    // the unused formula object; the orphan and the doubles stay.
    EXPECT_EQ(Isql("SELECT (SELECT ACCESSCOUNTER FROM ACCESS WHERE SERIALNO = " + hornAccess +
                       ") || ' ' || (SELECT COUNT(*) FROM INSTANCES WHERE FORMALVARKEY IS NULL "
                       "OR ACTUALVARKEY IS NULL) || ' ' || (SELECT COUNT(*) FROM INSTANCES) "
                       "|| ' ' || (SELECT COUNT(*) FROM FORMULACOMPARTMENT) || ' ' || "
                       "(SELECT COUNT(*) FROM VARIABLES WHERE ACCESSKEY IS NULL) AS COUNTS "
                       "FROM RDB$DATABASE;",
                   "COUNTS"),
              std::vector<std::string>{"1 0 6 2 1"});
}

}  // namespace
}  // namespace zelk
