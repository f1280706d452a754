// The STEP 7 program entry around the statements: the blocks of each member
// type, their variable sections, the calls of instances and the rows of the
// symbol table, read back by the rules of STEP 7.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/exception.h"
#include "shared/integer_list.h"
#include "statemachine/msr_list.h"

#include "statemachine/node_fixture.h"
#include "translator/member_fixture.h"
#include "translator/targets/golden_file.h"
#include "translator/targets/step7/step7_entry_fixture.h"
#include "translator/targets/step7/step7_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// Builds small members in memory, runs one translation or declaration step of the S7-300 program
// entry on them, and compares the text it leaves behind. Each entry collects block source in
// Implementation and symbol rows in Declaration, so most checks split one of these into lines.
// Given block numbers outlive the single entry, which is why the order of calls inside a test
// matters. Failures are read as message texts, while refused addresses appear as boxes in UI.
class Step7BlocksTest : public Step7EntryTest {
protected:
    // The entry of an S7-300 member without statement writer.
    std::unique_ptr<TProgramEntry_S7_300> Entry(TMsrList& list, TInstancesDict* instances = nullptr) {
        // The list is handed over by address, so a test keeps the member alive in its own variable
        // for as long as it uses the entry. The text "1.0" comes back in the block header as
        // "VERSION : 1.0".
        return std::make_unique<TProgramEntry_S7_300>(list.MemberType, &list, instances, "1.0",
                                                      nullptr);
    }

    // Expects the source and the symbol rows to keep the rules of STEP 7.
    static void ExpectStep7(const TProgramEntry& entry) {
        // Both checkers return their findings as lists of texts, and the expectations do not
        // abort, so a broken source still lets the symbol rows be checked and reported in the same
        // run.
        const TStep7Source source = CheckStep7Source(LinesOf(*entry.Implementation));
        EXPECT_TRUE(source.Violations.empty()) << testing::PrintToString(source.Violations);
        const Lines rows = LinesOf(*entry.Declaration);
        const std::vector<std::string> table = CheckSymbolTable(rows);
        EXPECT_TRUE(table.empty()) << testing::PrintToString(table);
    }
};

// A PRAP function-block type with a FirstRun input, a timer whose preset
// is a variable, its elapsed time read, a static with initial value, a
// static of another block type (a multi-instance, its type quoted as a
// symbol) and an output address: one function block, consistent
// declarations and jumps.
TEST_F(Step7BlocksTest, FunctionBlockTypeKeepsTheRulesOfStep7) {
    TMemberFixture member;
    TMsrList& msr = member.Msr;
    msr.Description = "Pump control";
    msr.LanguageDefinitions->WriteString("S7", "FBNumber", "5");
    member.AddVariable("FirstRun", ioIn);
    member.AddVariable("a", ioIn);
    member.AddVariable("T1", ioIn, dtTON);
    member.AddVariable("Time1", ioIn, dtTIME);
    member.AddVariable("t", ioOut, dtTIME);
    // The last three arguments are address, comment and initial value. They become "count : INT :=
    // -2; // pulses", with the address left empty because a static has none.
    Var(msr, "count", dtINT, ioLocalStatic, "", "pulses", "-2");
    // The address lacks an operand letter; the output storage supplies it, giving "A 4.0". Double
    // quotes delimit the fields of a symbol row, so the quoted word in the comment must come out
    // as 'red' or the row would break apart.
    Var(msr, "Lamp", dtBOOL, ioAddrOut, "4.0", "lamp \"red\"");
    msr.AddMsr("Valve1", "", "", "", "", ioLocalStatic, dtNotSpecified, "Valve", 90,
               etTypeForeignFB);
    TIntegerList keys;
    for (int k = 0; k < 20; ++k) keys.Add(-1);
    // The statement needs a time conversion in both directions: PT takes the TIME variable Time1,
    // which a TIMER wants as S5TIME, and T1.ET goes back into the TIME variable t. That accounts
    // for the two temporaries and the rows of FC 40 and FC 33 expected below.
    msr.AddToPostStatementList("T1(IN := a, PT := Time1); t := T1.ET; Lamp := T1.Q;", keys);

    TInstancesDict instances;
    auto entry = TranslatedPrapBlock(member, instances);
    ExpectStep7(*entry);

    const Lines awl = LinesOf(*entry->Implementation);
    // The time stamp in the title is compared literally, so the test depends on a clock standing
    // at that moment.
    EXPECT_EQ(Lines(awl.begin(), awl.begin() + 4),
              (Lines{"FUNCTION_BLOCK  \"Fixture\"", "TITLE = Pump control (05.03.2024 14:30:00)",
                     "VERSION : 1.0", "VAR_INPUT"}));
    // Only the presence of these lines is tested, not their order. The first shows that FirstRun
    // gets the initial value TRUE, although the variable was added without one.
    for (const char* line :
         {"FirstRun : BOOL := TRUE; // Makes Initial State", "T1 : TIMER; // ",
          "count : INT := -2; // pulses", "TempTimerVariable : S5TIME; // IECTime -> S5Time Value",
          "TempTimerTime : TIME; // S5Time -> IECTime Value", "st_Mfz_001 : BOOL; // ",
          "Valve1 : \"Valve\"; // "})
        EXPECT_TRUE(Contains(awl, line)) << line;
    EXPECT_EQ(awl.back(), "END_FUNCTION_BLOCK");

    // The symbol table holds rows only, among them the library functions.
    EXPECT_EQ(LinesOf(*entry->Declaration),
              (Lines{"\"Fixture\",\"FB 5\",\"FB 5\",\"Pump control\"",
                     "\"Lamp\",\"A 4.0\",\"BOOL\",\"Fixture: lamp 'red'\"",
                     "\"TIM_S5TI\",\"FC 40\",\"FC 40\",\"IEC Function Blocks: TIME to S5TIME\"",
                     "\"S5TI_TIM\",\"FC 33\",\"FC 33\",\"IEC Function Blocks: S5TIME to TIME\""}));
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

// Block numbers are given once per build: the same member again writes no
// second row, a number of another symbol fails the member.
TEST_F(Step7BlocksTest, ABlockNumberGivenTwiceFailsTheMember) {
    // Two different symbols claim FB 7. Nothing fails yet, since a number is only taken when a
    // declaration is written.
    auto first = Member("Valve", etTypeForeignFB, "FBNumber=7\r\n");
    auto second = Member("Motor", etTypeForeignFB, "FBNumber=7\r\n");
    // This entry is gone at the end of the statement, yet its number stays taken. The next entry
    // for the same member therefore finds FB 7 under its own name and leaves its Declaration
    // empty.
    Entry(*first)->WriteDeclarationFB();
    auto again = Entry(*first);
    again->WriteDeclarationFB();
    EXPECT_TRUE(again->Declaration->Empty());
    EXPECT_EQ(Message([&] { Entry(*second)->WriteDeclarationFB(); }),
              "There are multiple used marks. Please correct immediately!\n\rFB7 in member "
              "\"Motor\".");

    // A null failure means the write has to succeed. The rows depend on their order: F1 must take
    // FC 7 before F2 can collide with it, and S1 likewise takes UDT 3 before S2. F1 succeeds
    // although FB 7 is in use, because FB and FC numbers are counted apart.
    struct Case {
        const char* name;
        TMemberType type;
        const char* keys;
        const char* failure;
    } cases[] = {
        {"F1", etFunction, "FCNumber=7\r\n", nullptr},
        {"F2", etFunction, "FCNumber=7\r\n", "The FC number \"7\" already exists. Correct immediately!"},
        {"S1", etTypeStructure, "UDTNumber=3\r\n", nullptr},
        {"S2", etTypeStructure, "UDTNumber=3\r\n",
         "Regarding member \"S2\":\n\rThe UDT Number \"3\" already exists. Correct immedeately!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = Member(c.name, c.type, c.keys);
        auto entry = Entry(*list);
        // The call is wrapped so that the same step can be run either under Message, which yields
        // the failure text, or under the check that nothing is thrown.
        const auto write = [&] {
            if (c.type == etFunction)
                entry->WriteDeclarationFC();
            else
                entry->WriteDeclarationUDT();
        };
        if (c.failure)
            EXPECT_EQ(Message(write), c.failure);
        else
            EXPECT_NO_THROW(write());
    }

    // Two instances with one DB number; two instances of one structure
    // type share its UDT number.
    auto program = Member("P", etTypeProgram, "FBNumber=1\r\n");
    TInstancesDict instances;
    // The first key text holds the instance's own number, the second that of its type. Both
    // instances name UDT 3, already given to S1 above, and only the DB numbers 30 and 31 have to
    // differ.
    Instance(instances, "S1a", "S1", etInstanceStructure, "DBNumber=30\r\n", "UDTNumber=3\r\n");
    Instance(instances, "S1b", "S1", etInstanceStructure, "DBNumber=31\r\n", "UDTNumber=3\r\n");
    auto entry = Entry(*program, &instances);
    entry->WriteDeclarationDB();
    EXPECT_EQ(LinesOf(*entry->Declaration),
              (Lines{"\"S1a\",\"DB 30\",\"UDT 3\",\"\"", "\"S1b\",\"DB 31\",\"UDT 3\",\"\""}));
    // DB 31 belongs to S1b by now, so M1 collides on its data block. Its type number FB 7 is the
    // one the member "Motor" failed with, but the message expected here is about the DB.
    Instance(instances, "M1", "Motor", etInstanceFB, "DBNumber=31\r\n", "FBNumber=7\r\n");
    EXPECT_EQ(Message([&] { Entry(*program, &instances)->WriteDeclarationDB(); }),
              "Regarding member \"M1\":\n\rThe DB Number >31< already exists. Correct "
              "immedeately!");
}

// Takes one member through the address forms a variable can have: without operand, with operand
// but no blank, with an operand that does not fit the type, and with no address at all.
TEST_F(Step7BlocksTest, SymbolRowsAreWhatTheImportReads) {
    // Only the first line of the description reaches the row, and it is cut to 80 characters: of
    // the 100 x, 80 remain and "second line" is dropped.
    auto list = Member("Conveyor", etTypeForeignFB, "FBNumber=9\r\n",
                       std::string(100, 'x') + "\r\nsecond line");
    Var(*list, "Start", dtBOOL, ioAddrIn, "0.1", "start button");
    // The operand is already part of the address, so it is kept and only a blank is put in, giving
    // "EW 4".
    Var(*list, "Speed", dtINT, ioAddrIn, "EW4");
    // MW addresses a word, which a BOOL cannot occupy. The refusal is a box and not a failure of
    // the member, so the rows for Level and Count are still written.
    Var(*list, "Flag", dtBOOL, ioAddrMem, "MW 6");
    // The operand width follows the data type: an eight-bit SINT in memory gives "MB 20", listed
    // as BYTE. The counter below becomes "Z 3" of type COUNTER in the same way.
    Var(*list, "Level", dtSINT, ioAddrMem, "20");
    Var(*list, "Count", dtCTUD, ioAddrMem, "3");
    Var(*list, "NoAddress", dtBOOL, ioAddrOut);
    auto entry = Entry(*list);
    entry->WriteDeclarationFB();
    const Lines rows = LinesOf(*entry->Declaration);
    EXPECT_TRUE(CheckSymbolTable(rows).empty()) << testing::PrintToString(CheckSymbolTable(rows));
    EXPECT_EQ(rows, (Lines{"\"Conveyor\",\"FB 9\",\"FB 9\",\"" + std::string(80, 'x') + "\"",
                           "\"Start\",\"E 0.1\",\"BOOL\",\"Conveyor: start button\"",
                           "\"Speed\",\"EW 4\",\"INT\",\"Conveyor: \"",
                           "\"Level\",\"MB 20\",\"BYTE\",\"Conveyor: \"",
                           "\"Count\",\"Z 3\",\"COUNTER\",\"Conveyor: \""}));
    // The word address of a BOOL was refused in a box: no row.
    EXPECT_NE(UI.LastText().find("Prefix MW in address MW 6"), std::string::npos)
        << UI.LastText();
}

// A program type calls its instances: one with a data block, two as
// multi-instances among its statics, declared by the quoted symbol of their
// type as they are called (so is a structure without a data block); the
// last parameter line ends the list. The program as a golden file.
TEST_F(Step7BlocksTest, ProgramTypeCallsItsInstances) {
    auto program = Member("Line1", etTypeProgram, "FBNumber=10\r\n", "line one");
    // Parameters are bound to actuals by variable key, not by name, so the keys are kept here for
    // the Bind calls.
    const std::int32_t go = Var(*program, "go", dtBOOL, ioLocalStatic).VarKey;
    const std::int32_t speed = Var(*program, "speed", dtINT, ioLocalStatic).VarKey;
    const std::int32_t done = Var(*program, "done", dtBOOL, ioLocalStatic).VarKey;
    TInstancesDict instances;
    TInstanceEntry& first = Instance(instances, "M1", "Motor", etInstanceFB, "DBNumber=20\r\n",
                                     "FBNumber=11\r\n", 0, "first motor");
    Bind(first, "Start", dtBOOL, ioIn, go);
    Bind(first, "Speed", dtINT, ioIn, speed);
    Bind(first, "Done", dtBOOL, ioOut, done);
    // An empty key text means no data block of its own, which turns the call into "CALL #M2". The
    // reference is used again near the end, after further instances were added, so it has to stay
    // valid while the dictionary grows.
    TInstanceEntry& second =
        Instance(instances, "M2", "Motor", etInstanceFB, "", "FBNumber=11\r\n", 0, "second motor");
    Bind(second, "Start", dtBOOL, ioIn, go);
    // With no parameter bound the call has no parentheses and closes at once: "CALL #M3;".
    Instance(instances, "M3", "Motor", etInstanceFB, "", "FBNumber=11\r\n", 0, "third motor");
    // A structure is data only. No CALL for it appears between that of M1 and the end of the
    // block.
    Instance(instances, "Recipe1", "Recipe", etInstanceStructure, "", "UDTNumber=3\r\n");

    auto entry = Entry(*program, &instances);
    entry->TranslateTypeProgram(true);
    const Lines awl = LinesOf(*entry->Implementation);
    ExpectGolden(awl, "step7/step7_multi_instance_program.awl");
    const auto at = std::find(awl.begin(), awl.end(), "CALL \"Motor\", \"M1\" (");
    // This has to stop the test, because the ten lines from the position found are read next.
    ASSERT_NE(at, awl.end()) << testing::PrintToString(awl);
    ASSERT_NE(at, awl.end());
    EXPECT_EQ(Lines(at, at + 10),
              (Lines{"CALL \"Motor\", \"M1\" (", "Start := #go,", "Speed := #speed,",
                     "Done := #done", ");", "CALL #M2 ( //second motor", "Start := #go", ");",
                     "CALL #M3; //third motor", "END_FUNCTION_BLOCK"}));
    // Only M1 brings a row for a data block. M2 and M3 live inside the program's own instance data
    // and have no DB number to list.
    EXPECT_EQ(LinesOf(*entry->Declaration),
              (Lines{"\"M1\",\"DB 20\",\"FB 11\",\"first motor\"",
                     "\"Line1\",\"FB 10\",\"FB 10\",\"line one\""}));
    const TStep7Source source = CheckStep7Source(awl);
    EXPECT_TRUE(source.Violations.empty()) << testing::PrintToString(source.Violations);

    // An actual of another type, and an actual that is another instance's
    // parameter, stop the member.
    Bind(second, "Speed", dtINT, ioIn, done);
    EXPECT_EQ(Message([&] { Entry(*program, &instances)->TranslateTypeProgram(true); }),
              "Mismatch of Data Types: FORMAL \"Speed / INT\" | ACTUAL \"done / BOOL\"");
    TInstanceEntry& coupled =
        Instance(instances, "M4", "Motor", etInstanceFB, "DBNumber=24\r\n", "FBNumber=11\r\n");
    Bind(coupled, "Start", dtBOOL, ioIn, TFormalParam::ActualByName);
    Blocks.Clear();
    std::int32_t firstCall = 0;
    // WriteInstance is called for the coupled instance alone. Translating the whole program would
    // also meet the wrong binding of Speed that M2 still carries from the step before.
    EXPECT_EQ(Message([&] { Entry(*program, &instances)->WriteInstance(coupled, firstCall); }),
              "Compiling breaked. Insert a real variable for coupling.");
}

// The online presentation's own variables: an FB type's offset in/out and
// register save, a program's running offset.
TEST_F(Step7BlocksTest, OnlinePresentationDeclarations) {
    Globals().S7.SoftwareConfig = 21;
    // OffSet is an in/out parameter because the offset must come back to the caller advanced. In
    // the program it is a static, OffSetPgm, placed ahead of v in the same VAR section.
    struct Case {
        TMemberType type;
        TStorageType storage;
        Lines sections;
    } cases[] = {
        {etTypeForeignFB, ioIn,
         {"VAR_INPUT", "v : BOOL; // ", "END_VAR", "VAR_IN_OUT", "OffSet : INT; //aut. inserted",
          "END_VAR", "VAR_TEMP", "RettAR1 : DWORD; //aut. inserted", "END_VAR", "BEGIN",
          "NETWORK", ""}},
        {etTypeProgram, ioLocalStatic,
         {"VAR", "OffSetPgm : INT; //aut. inserted", "v : BOOL; // ", "END_VAR", "BEGIN",
          "NETWORK", ""}},
    };
    for (const Case& c : cases) {
        auto list = Member("M", c.type, "FBNumber=3\r\n");
        Var(*list, "v", dtBOOL, c.storage);
        auto entry = Entry(*list);
        // Has to be set before the sections are written, as the inserted variables belong to the
        // online presentation.
        entry->NoOnline = false;
        entry->WriteVariablesDeclarationFB();
        EXPECT_EQ(LinesOf(*entry->Implementation), c.sections);
    }
}

TEST_F(Step7BlocksTest, FunctionsAndStructures) {
    auto function = Member("Scale", etFunction, "FCNumber=12\r\n", "scales");
    // Goes through the factory, then Compile, then TranslateFunction, unlike the later parts of
    // this test, which call single steps on a plainly constructed entry. With no output declared,
    // the return type is VOID.
    auto entry = TProgramEntry::Create<TProgramEntry_S7_300>(etFunction, function.get(), nullptr,
                                                             nullptr, nullptr, -1, "1.0", nullptr,
                                                             true);
    entry->Compile();
    entry->TranslateFunction(true);
    ExpectStep7(*entry);
    EXPECT_EQ(LinesOf(*entry->Implementation).front(), "FUNCTION  \"Scale\" :  VOID");
    EXPECT_EQ(LinesOf(*entry->Declaration),
              (Lines{"\"Scale\",\"FC 12\",\"FC 12\",\"scales\""}));

    auto typed = Member("Twice", etFunction, "FCNumber=13\r\n");
    Var(*typed, "In1", dtINT, ioIn);
    // An output named like the function, compared without regard to case, is its return value. So
    // TWICE sets the type in the header to INT and no VAR_OUTPUT section is written.
    Var(*typed, "TWICE", dtINT, ioOut);
    auto typedEntry = Entry(*typed);
    typedEntry->WriteImplementationFC("Twice");
    typedEntry->WriteVariablesDeclarationFC();
    EXPECT_EQ(LinesOf(*typedEntry->Implementation),
              (Lines{"FUNCTION  \"Twice\" :  INT", "TITLE =   (05.03.2024 14:30:00)",
                     "VERSION : 1.0", "VAR_INPUT", "In1 : INT; // ", "END_VAR", "BEGIN",
                     "NETWORK", ""}));

    auto structure = Member("Recipe", etTypeStructure, "UDTNumber=8\r\nSTRUCTURE (TYPE)=1\r\n",
                            "a recipe");
    // STEP 7 on the S7-300 has no unsigned integer type, so UINT is declared as WORD of the same
    // width.
    Var(*structure, "Amount", dtUINT, ioLocalStatic);
    Var(*structure, "Ready", dtBOOL, ioLocalStatic);
    auto structureEntry = Entry(*structure);
    structureEntry->TranslateStructures();
    EXPECT_EQ(LinesOf(*structureEntry->Implementation),
              (Lines{"TYPE  \"Recipe\"", "  STRUCT", "   Amount : WORD ;", "   Ready : BOOL ;",
                     "  END_STRUCT", "END_TYPE"}));
    EXPECT_EQ(LinesOf(*structureEntry->Declaration),
              (Lines{"\"Recipe\",\"UDT 8\",\"UDT 8\",\"a recipe\""}));
    ExpectStep7(*structureEntry);

    // Each member type has its own wording for a missing number, and the texts are compared
    // exactly as they stand.
    struct Case {
        TMemberType type;
        const char* failure;
    } missing[] = {
        {etTypePrapFB, "No FB number given to FB \"M\""},
        {etTypeProgram, "Neither FB nor FC number given to programm \"M\""},
        {etTypeForeignFB, "No FB number given to Foreign FB \"M\""},
        {etTypeSystemFB, "No number given to FC/SFC \"M\""},
        {etFunction, "No FC number given to FC \"M\""},
        {etTypeStructure, "No UDT number given to member \"M\""},
    };
    for (const Case& c : missing) {
        // The keys contain no block number at all, so whichever translation runs must stop at
        // that.
        auto list = Member("M", c.type, "STRUCTURE (TYPE)=1\r\n");
        auto bare = Entry(*list);
        EXPECT_EQ(Message([&] {
                      switch (c.type) {
                      case etTypePrapFB: bare->TranslatePrAP(true); break;
                      case etTypeProgram: bare->TranslateTypeProgram(true); break;
                      case etTypeStructure: bare->TranslateStructures(); break;
                      // Foreign blocks, system blocks and functions share TranslateFunction, which
                      // picks the message by the member type.
                      default: bare->TranslateFunction(true); break;
                      }
                  }),
                  c.failure);
    }
    // A program may be an FB or an FC. With both numbers given the kind is undecided, and the
    // member fails instead of one number being preferred.
    auto both = Member("M", etTypeProgram, "FBNumber=1\r\nFCNumber=2\r\n");
    EXPECT_EQ(Message([&] { Entry(*both)->TranslateTypeProgram(true); }),
              "Both an FB and an FC number are given to programm \"M\"; delete one of them.");
}

}  // namespace
