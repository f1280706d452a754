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

// Plants known defects row by row in an embedded project database, runs the project check over it
// and compares what comes out. Rows are written through Data with the fixture's Add, Variable,
// Bind and SetTask; then the test connects, or logs in as a reader, before RunCheck. Output holds
// the reported lines with kind, code and text, References the keys behind them, and Shown the text
// left after the hint and warning switches. Where a run repairs something, the rows are read back
// with SQL, so report and database are checked apart. The last test skips the run and calls the
// detail action of a finding directly.
class ProjectCheckPlantedTest : public test::ProjectCheckTest {};

// Each defect is planted so that it gives its own line without disturbing the others. Together
// they add up to 1 hint, 6 warnings and 9 errors, so a new planted row usually means changing the
// expected list, the summary and the row counts at the end.
TEST_F(ProjectCheckPlantedTest, PlantedDefectsGiveTheirLinesAndAreRepaired) {
    // The fixture's own member serves as the block type of the three motors; the messages show it
    // as "Conveyor".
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
    // The task of the program instance is what the block instances under Main are compared with.
    // Fast here and Slow at Motor2 give the one hint; Motor1, set to Fast as well, gives none.
    SetTask(Add("MainInst", etInstanceProgram, res, main), fast);
    SetTask(Add("OmegaInst", etInstanceProgram, res, omega), slow);
    // Main runs in Fast: Motor2 runs in another task. Motor1 is named three
    // times under Main.
    const std::int32_t motor1 = Add("Motor1", etInstanceFB, main, conveyor);
    SetTask(motor1, fast);
    const std::int32_t motor2 = Add("Motor2", etInstanceFB, main, conveyor);
    SetTask(motor2, slow);
    // A second instance of the same name under the same program. It gets no task, and the expected
    // lines hold no task hint for it.
    const std::int32_t motor1b = Add("Motor1", etInstanceFB, main, conveyor);
    // The third namesake. Only the repetitions are reported, so three instances called "Motor1"
    // give two error lines. Nothing is bound to this one, and the expected list has no parameter
    // warning for it, which is why its key is not kept.
    Add("Motor1", etInstanceFB, main, conveyor);

    // In1 and Out1 are the "2 formal parameters" of the parameter messages. Cond and T1, added to
    // the same type further down, are local statics, and the orphaned Lost is not counted although
    // its usage is Input.
    const std::int32_t in1 = Variable(conveyor, "In1", ioIn);
    const std::int32_t out1 = Variable(conveyor, "Out1", ioOut);
    // Speed is bound twice and so used; Spare1 is bound nowhere.
    const std::int32_t speed = Variable(main, "Speed", ioLocalStatic, "INT");
    Variable(main, "Spare1", ioLocalStatic, "INT");
    // An input declared in a program is a wrong usage. Bad is bound nowhere either, but it gives
    // just the one error and no additional line as unused.
    Variable(main, "Bad", ioIn);
    const std::int32_t lamp = Variable(res, "Lamp", ioAddrOut);
    // Horn is never bound, so it gives the unused warning; its counter is also spoiled below,
    // which gives a second, separate finding for the same variable.
    const std::int32_t horn = Variable(res, "Horn", ioAddrOut);
    // Lamp is the output of two instances; Motor2 binds In1 twice.
    Bind(motor1, in1, speed, conveyor);
    Bind(motor1, out1, lamp, conveyor);
    Bind(motor2, in1, speed, conveyor);
    Bind(motor2, out1, lamp, conveyor);
    Bind(motor2, in1, speed, conveyor);
    // The only complete row of the second Motor1: 1 actual against 2 formals. Motor2 errs in the
    // other direction with In1, Out1 and In1 again, which makes 3 actuals.
    Bind(motor1b, in1, speed, conveyor);
    // Rows without formal or without actual variable.
    Data.Session().ExecuteWriter("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, ACTUALVARKEY) "
                       "VALUES (GEN_ID(GEN_INSTANCESID, 1), ?, ?)",
                       {std::int64_t{motor1b}, std::int64_t{speed}});
    // With this row and the one above, the second Motor1 has three rows in INSTANCES, yet the
    // message must speak of 1 actual: incomplete rows do not count as parameters.
    Data.Session().ExecuteWriter("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, FORMALVARKEY) "
                       "VALUES (GEN_ID(GEN_INSTANCESID, 1), ?, ?)",
                       {std::int64_t{motor1b}, std::int64_t{out1}});

    // An orphaned row, a condition with a function and no formula, a timer
    // whose formula has one operand, and a formula object nobody uses.
    Data.Variables().InsertInVariables("Lost", 0, ioIn, conveyor, 4, ltOVar, fcNotSpecified, -1,
                                       -1);
    // A process variable with number 3 and the function Comparison, but no formula key: the case
    // reported as having no formula attached.
    Variable(conveyor, "Cond", ioLocalStatic, "BOOL", ltPVar, 3, fcCompare);
    // The key is kept because the finding about T1 must refer to this formula. Its single operand
    // is Speed, which belongs to Main, and so the message names Main although T1 itself is
    // declared in the block type.
    const std::int32_t timer = Data.Formulas().InsertFormula({speed}, "T1(IN := Speed)");
    Variable(conveyor, "T1", ioLocalStatic, "BOOL", ltOVar, 1, fcCreateTimer, timer);
    Data.Formulas().InsertFormula({}, "unused := TRUE");
    // A corrupt counter.
    const std::string hornAccess = AccessKeyOf(horn);
    // The counter is set behind the back of the data classes, with plain SQL, because the normal
    // calls would keep it right. The check has to raise it from 0 to 1.
    Data.Session().ExecuteWriter("UPDATE ACCESS SET ACCESSCOUNTER = 0 WHERE SERIALNO = ?",
                       {std::stoll(hornAccess)});
    Connect();

    // The two switches must affect only what is shown. Output is still expected to hold the hint
    // and the warnings, while Shown must be free of them.
    ShowHints = false;
    ShowWarnings = false;
    RunCheck();

    // The progress lines come first, then the findings, then the summary. Several steps leave out
    // their closing "solved" line when they found something, as with formulas and counters here;
    // the task and parameter steps write theirs in spite of the findings about Motor2. Progress
    // lines carry the code -1, findings the code that later selects help and details.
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
    // The whole list is compared, so an additional line, a missing one or a changed order fails
    // the test.
    EXPECT_EQ(Output, expected);
    // The formula finding refers to the member, the formula and the operand.
    const auto wrongFlag = std::find_if(Output.begin(), Output.end(), [](const TCheckLine& line) {
        return line.Text.find("Wrong Flag") != std::string::npos;
    });
    // Stops here if the line is missing, because the index computed from the end iterator would
    // point behind the last reference.
    ASSERT_NE(wrongFlag, Output.end());
    // References runs parallel to Output: the entry at the index of a line belongs to that line.
    // The three keys are Main, the timer's formula and Speed.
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

// The fields of a structure are variables named with the instance and a dot. Fields of one
// instance must agree in their usage, and this has to be checked even where no instance is listed
// to start from.
TEST_F(ProjectCheckPlantedTest, StructureFieldsAreCheckedInAResourceWithoutInstances) {
    // A structure instance without type: the resource lists no instance.
    Add("Tank", etInstanceStructure);
    Variable(Member, "Tank.Level", ioIn, "INT");
    // Written with a small t on purpose: the field must still be matched to "Tank". Level as input
    // and Valve as output then differ, which gives the one error with code 12.
    Variable(Member, "tank.Valve", ioOut);
    // Silo is not an instance and has a single field, so it must add no finding.
    Variable(Member, "Silo.Level", ioLocalStatic, "INT");
    Connect();

    RunCheck();

    // The counterpart to the list of the first test: the steps for unused and orphaned variables,
    // formulas, counters and multiple outputs find nothing and write their closing lines, while
    // the structure step now lacks its own.
    const std::vector<TCheckLine> expected = {
        {flInfo, -1, "Checking instanciated Types and Programs..."},
        {flInfo, -1, "Checking Running Tasks..."},
        {flInfo, -1, "Checking Running Tasks...solved"},
        {flInfo, -1, "Checking actual Parameters of Type-Instances..."},
        {flInfo, -1, "Checking actual Parameters of Type-Instances ...solved"},
        {flInfo, -1, "Checking Unused Variables ..."},
        {flInfo, -1, "Checking Orphaned Variables in FB-Types..."},
        {flInfo, -1, "Checking Unused Variables...solved"},
        {flInfo, -1, "Checking Variable usage in Structs..."},
        {flInfo, -1, "Checking Orphaned Variables ..."},
        {flInfo, -1, "Checking Orphaned Variables in FB-Types..."},
        {flInfo, -1, "Checking Orphaned Variables in FB-Instances..."},
        {flInfo, -1, "Checking Orphaned Variables in Resources..."},
        {flInfo, -1, "Checking Orphaned Variables in Configuration..."},
        {flInfo, -1, "Checking Orphaned Variables...solved"},
        {flInfo, -1, "Checking Formulas..."},
        {flInfo, -1, "Checking Formulas...solved"},
        {flInfo, -1, "Checking AccessCounter..."},
        {flInfo, -1, "Checking AccessCounter...solved"},
        {flInfo, -1, "Checking multiple Outputs and Instances..."},
        {flInfo, -1, "Checking formal and actual Variables..."},
        {flInfo, -1, "Checking multiple Outputs...OK"},
        {flError, 12, "[ERROR] Different Variable Usage of Structure Fields in  ('Tank') found!"},
        {flInfo, -1, "[Check result] 0 Hints, 0 Warnings and 1 Errors found!"},
    };
    EXPECT_EQ(Output, expected);
}

// A variable in a block type whose usage was never chosen must be reported as an error that lists
// the permitted usages.
TEST_F(ProjectCheckPlantedTest, AVariableOfATypeKeptAtUsageNotSpecifiedIsAnError) {
    const std::int32_t pump = Add("PumpCtl", etTypePrapFB);
    Variable(pump, "Pump", ioOut);
    // Only this variable is at fault. Pump, declared as an output beside it, is bound nowhere and
    // still gives no line, as the summary of exactly one error shows.
    Variable(pump, "Lamp", ioNotSpecified, "BOOL", ltOVar, 2);
    Connect();

    RunCheck();

    const auto found = std::find_if(Output.begin(), Output.end(), [](const TCheckLine& line) {
        return line.Text.find("Lamp") != std::string::npos;
    });
    ASSERT_NE(found, Output.end());
    EXPECT_EQ(*found, (TCheckLine{flError, 4,
                                  "[ERROR] Member \"PumpCtl\", variable \"Lamp\": usage "
                                  "\"NotSpecified\"; choose one of Constant, Input, Output, "
                                  "Input/Output, Local Static, Local Temporary, Address Input, "
                                  "Address Output, Address Memory, External."}));
    EXPECT_EQ(Output.back().Text, "[Check result] 0 Hints, 0 Warnings and 1 Errors found!");
}

// Runs the check five times over one database and changes nothing but the project language, so a
// difference in the number lines can come only from the language.
TEST_F(ProjectCheckPlantedTest, BlockNumbersAreCheckedOnlyForTheS7Languages) {
    // The resource's node (shown with the resource's name) uses DB 5 before
    // an instance does; two types share FB 3, a type and a function FC 7,
    // two structure types UDT 9.
    const std::int32_t node = Add("ResNode", etResource);
    const std::int32_t main = Add("Main", etTypeProgram, node);
    const std::int32_t motor = Add("Motor", etInstanceFB, main, Member);
    const std::int32_t pump = Add("Pump", etTypePrapFB, node);
    const std::int32_t calc = Add("Calc", etFunction, node);
    const std::int32_t recA = Add("RecA", etTypeStructure, node);
    const std::int32_t recB = Add("RecB", etTypeStructure, node);
    // Pump carries two numbers and collides twice: FB 3 with Conveyor and FC 7 with Calc. Main has
    // both keys with empty values, which must count as no number and give no line.
    const std::pair<std::int32_t, const char*> numbers[] = {
        {node, "DBNumber=5"},   {Member, "FBNumber=3"}, {motor, "DBNumber=5"},
        {pump, "FBNumber=3\r\nFCNumber=7"}, {calc, "FCNumber=7"}, {recA, "UDTNumber=9"},
        {recB, "UDTNumber=9"},  {main, "FBNumber=\r\nFCNumber="}};
    for (const auto& [member, text] : numbers) {
        TStringList lines;
        // The numbers are stored as the text of the member's language file, as keys in a section
        // [S7] with CR LF line ends.
        lines.SetText(std::string("[S7]\r\n") + text + "\r\n");
        ASSERT_TRUE(Data.MemberTexts().SetLanguageFile(member, lines));
    }
    Connect();

    const std::vector<std::string> s7Lines = {
        "Checking the DB, FB, FC, UDT numbers on multiple use ...",
        "Checking all DB, FB, FC and UDT numbers on multiple entry ... solved",
        "[ERROR] The DB number \"5\" repeated exists in \"Res\", for the last time in member "
        "\"Motor\".",
        "[ERROR] The FB number \"3\" repeated exists in \"Conveyor\", for the last time in member "
        "\"Pump\".",
        "[ERROR] The FC number \"7\" repeated exists in \"Pump\", for the last time in member "
        "\"Calc\".",
        "[ERROR] The UDT number \"9\" repeated exists in \"RecA\", for the last time in member "
        "\"RecB\".",
    };
    // One code for each line above: -1 for the two progress lines, 8 for DB, 9 for both FB and FC,
    // and 11 for UDT.
    const std::vector<std::int32_t> codes = {-1, -1, 8, 9, 9, 11};
    struct TCase {
        TLanguage Language;
        bool Checked;
    };
    for (const TCase& c : {TCase{Lng_S7_200, true}, TCase{Lng_S7_300, true},
                           TCase{Lng_S7_400, true}, TCase{Lng_C, false},
                           TCase{Lng_Structured_Text, false}}) {
        SCOPED_TRACE(strLanguage[c.Language]);
        Globals().ProjectLanguage = c.Language;
        // Lines of the previous language must not be counted for this one; otherwise the cases
        // that expect no number lines would see those of the S7 runs before them.
        Output.clear();
        RunCheck();
        std::vector<std::string> numberLines;
        std::vector<std::int32_t> numberCodes;
        for (const TCheckLine& line : Output)
            if (line.Text.find("number") != std::string::npos ||
                line.Text.find("DB, FB") != std::string::npos) {
                numberLines.push_back(line.Text);
                numberCodes.push_back(line.Code);
            }
        // For the other languages not even the progress lines of the number step may appear, so
        // the expected list is empty.
        EXPECT_EQ(numberLines, c.Checked ? s7Lines : std::vector<std::string>{});
        EXPECT_EQ(numberCodes, c.Checked ? codes : std::vector<std::int32_t>{});
    }
}

// An exception in one step must not swallow what was found before it: the output step, the
// collected findings and the summary still have to be written before the error reaches the caller.
TEST_F(ProjectCheckPlantedTest, AFailingStepStillEndsWithOutputsFindingsAndSummary) {
    const std::int32_t node = Add("Res", etResource);
    const std::int32_t horn = Variable(node, "Horn", ioAddrOut);
    Variable(node, "Bad", ioIn);
    const std::string access = AccessKeyOf(horn);
    // The zero counter forces the check to write. It has to be planted before the login as GUEST,
    // whose writes are refused.
    Data.Session().ExecuteWriter("UPDATE ACCESS SET ACCESSCOUNTER = 0 WHERE SERIALNO = ?",
                       {std::stoll(access)});
    // A reader may look, but repairing the counter is refused.
    Data.Disconnect();
    ASSERT_TRUE(Login("GUEST"));
    // Sets a known state, so that the last expectation shows that the failed run has not left a
    // lock behind.
    Data.SetLockMode(lmUnlocked);

    // The database error is passed on to the caller and not turned into a finding.
    EXPECT_THROW(RunCheck(), EDatabaseError);

    // Must hold before the next line, since stepping back seven places in a shorter list would
    // leave its range.
    ASSERT_GE(Output.size(), 7u);
    const std::vector<TCheckLine> end(Output.end() - 7, Output.end());
    // The counter step has its opening line but no "solved", and the spoiled counter itself is not
    // among the findings. Horn as unused and Bad as wrong usage give the 1 warning and 1 error of
    // the summary.
    EXPECT_EQ(end, (std::vector<TCheckLine>{
                       {flInfo, -1, "Checking AccessCounter..."},
                       {flInfo, -1, "Checking multiple Outputs and Instances..."},
                       {flInfo, -1, "Checking formal and actual Variables..."},
                       {flInfo, -1, "Checking multiple Outputs...OK"},
                       {flWarning, 4,
                        "[WARNING] In \"Res\" declared variable \"Horn\" is unused!"},
                       {flError, 4,
                        "[ERROR] In \"Res\" declared variable \"Bad\" has a wrong usage!"},
                       {flInfo, -1, "[Check result] 0 Hints, 1 Warnings and 1 Errors found!"}}));
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
}

// The doubles are deleted one by one. A delete that fails is undone alone and reported with its
// serial number; the deletes before and after it remain in force.
TEST_F(ProjectCheckPlantedTest, EachDoubleInstanceDeleteUndoesOnlyItself) {
    const std::int32_t main = Add("Main", etTypeProgram);
    const std::int32_t motor = Add("Motor", etInstanceFB, main, Member);
    const std::int32_t in1 = Variable(Member, "In1", ioIn);
    const std::int32_t out1 = Variable(Member, "Out1", ioOut);
    const std::int32_t speed = Variable(main, "Speed", ioLocalStatic, "INT");
    std::vector<std::int32_t> rows;
    // Five rows with the same instance and actual variable differ only in the formal one: rows 0
    // to 2 for In1, rows 3 and 4 for Out1. The first row of each group is the one to keep, so rows
    // 1, 2 and 4 are the doubles.
    for (const std::int32_t formal : {in1, in1, in1, out1, out1})
        rows.push_back(Bind(motor, formal, speed, Member));
    Connect();
    // Another user holds the third row: its delete fails, while the other
    // doubles go and stay gone.
    TFbTransaction other(Db);
    // The update stays uncommitted, so its transaction keeps the row locked against the delete. It
    // must remain open until the detail action below has run.
    other.Execute("UPDATE INSTANCES SET ACTUALMEMBERID = NULL WHERE SERIALNO = ?",
                  {std::int64_t{rows[2]}});

    Check.ShowMessageDetail(ec_DoubleInstances);
    // Gives the row back unchanged, so the query below sees it as it was bound.
    other.Rollback();

    EXPECT_EQ(Output, (std::vector<TCheckLine>{
                          {flError, -1,
                           "[Error] Double Instance (" + std::to_string(rows[2]) +
                               ") not deleted!"}}));
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    // Row 0 and row 3 are the kept originals, and row 2 is the double that was locked. Row 4 is
    // gone although it comes after the failure. The expected order relies on serial numbers rising
    // in the order of binding.
    EXPECT_EQ(Isql("SELECT SERIALNO FROM INSTANCES ORDER BY SERIALNO;", "SERIALNO"),
              (std::vector<std::string>{std::to_string(rows[0]), std::to_string(rows[2]),
                                        std::to_string(rows[3])}));
}

}  // namespace
}  // namespace zelk
