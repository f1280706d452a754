// The S7-200 program entry: subroutine blocks of function-block types,
// functions and programs, the organisation block of a resource, the symbol
// file and the file names. A small PRAP net is compared with its golden
// file, and every source written is checked as S7-200 takes it: blocks
// closed, jumps to labels of their block, labels in range, only S7-200
// instructions.

#include "translator/targets/s7_200/s7_200_program_entry.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"

#include "translator/member_fixture.h"
#include "translator/targets/s7_200/s7_200_machine.h"
#include "translator/targets/s7_200/s7_200_source_check.h"
#include "translator/targets/s7_200/s7_200_writer.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

// Turns INI text into the definitions a member keeps for its target. The subroutine number is read
// from the section S7_2, and the lowest V address in use is written back there.
std::unique_ptr<TMappedIniFile> Definitions(const std::string& lines) {
    TStringList text;
    text.SetText(lines);
    return std::make_unique<TMappedIniFile>(text);
}

// A file that cannot be opened gives an empty list, so a comparison with it fails instead of
// throwing. Line ends are removed by getline, and a carriage return that the platform does not
// translate would stay in the line.
Lines ReadLines(const std::string& path) {
    std::ifstream file(path);
    Lines lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Holds what an entry needs around it: a member with its net, a scripted user, a fixed clock and
// the list of compiler messages. The 224 XP is the default processor, and tests for the 21x family
// set their own.
class S7_200ProgramEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_200;
        Globals().ProcessorType = "CPU 224 XP";
    }
    void TearDown() override { Globals().Reset(); }

    // The entry receives the addresses of the list and the instances, so both must outlive it. For
    // a PRAP block the graph, the relation and the launch operation come from Member even if
    // another list is passed; a test with a net of its own must call Create itself.
    std::unique_ptr<TProgramEntry_S7_200> Entry(TMemberType type, TMsrList& list,
                                                TInstancesDict* instances = nullptr) {
        // Progress lines and status are dropped, so Messages holds just what the compiler has to
        // say about the member, and a test can expect it to be empty.
        const auto sink = [this](TCompilerFlags kind, const std::string& text) {
            if (kind != flBuilderLines && kind != flBuilderStatus) Messages.push_back(text);
        };
        if (type == etTypePrapFB)
            return TProgramEntry::Create<TProgramEntry_S7_200>(type, &list, &Member.Graph,
                                                               instances, &Member.Relation,
                                                               Member.LaunchOp, "1.0", sink, false);
        return TProgramEntry::Create<TProgramEntry_S7_200>(type, &list, nullptr, instances, nullptr,
                                                           0, "1.0", sink, false);
    }

    TMemberFixture Member;
    TScriptedUserInteraction UI;
    // Titles carry the time of translation. With this clock they always end in 05.03.2024 07:30:00
    // and can be compared as text.
    TFixedClock Clock{{2024, 3, 5, 7, 30, 0}};
    Lines Messages;
};

// ---------------------------------------------------------------- members

TEST_F(S7_200ProgramEntryTest, PrapFunctionBlockIsASubroutine) {
    // Translation needs three things in this order: the definitions with the subroutine number,
    // Compile, then TranslatePrAP. The result is checked in two ways, as text against the golden
    // file and by running it, so a change that alters the text on purpose still has to compute the
    // same.
    Member.AddVariable("FirstRun", ioInAndOut);
    Member.Msr.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=3\r\n");
    Member.Msr.Description = "Fixture net";
    auto entry = Entry(etTypePrapFB, Member.Msr);
    entry->Compile();
    entry->TranslatePrAP(false);
    const TStringList& source = *entry->Implementation;
    EXPECT_EQ(source[0], "SUBROUTINE_BLOCK Fixture:SBR3");
    EXPECT_EQ(source[1], "TITLE=Fixture net (05.03.2024 07:30:00)");
    EXPECT_EQ(source[source.Count() - 1], "END_SUBROUTINE_BLOCK");
    EXPECT_EQ(CheckSource(source), "");
    EXPECT_EQ(source.Lines(),
              ReadLines(std::string(ZELK_TEST_DATA_DIR) +
                        "/translator/targets/s7_200/fixture_sbr3.awl"));
    // One cycle after the first run: the initial state 2 with its operation
    // 4 is set, FirstRun is reset, and the outputs follow.
    const auto begin = std::find(source.begin(), source.end(), "BEGIN");
    // Cuts out the statements between BEGIN and the closing line. The machine knows no
    // declarations or block ends and would report them as unknown instructions.
    TS7_200Machine machine(Lines(begin + 1, source.end() - 1));
    machine.SetBit("#FirstRun", true);
    machine.Run();
    EXPECT_EQ(machine.Error, "");
    EXPECT_FALSE(machine.Bit("#FirstRun"));
    // The addresses follow from the order in which generated bits are given out, downwards from
    // the top of V memory. If that order changes, these addresses move together with the golden
    // file.
    EXPECT_TRUE(machine.Bit("V10239.3"));   // st_Mfz_002
    EXPECT_TRUE(machine.Bit("V10239.2"));   // op_2_004
    EXPECT_FALSE(machine.Bit("V10239.6"));  // st_Mfz_001
    // The outputs are read after the same single run, so the states must be written before the
    // outputs that depend on them.
    EXPECT_TRUE(machine.Bit("#Out12"));
    EXPECT_TRUE(machine.Bit("#Out11"));
    EXPECT_FALSE(machine.Bit("#Out10"));
    // Formal parameters only: no symbols. The generated bits were given
    // out from the top of V memory down to V10238.5.
    EXPECT_TRUE(entry->Declaration->Empty());
    // The lowest address used is kept in the definitions of the member, where it can be read after
    // the translation.
    EXPECT_EQ(Member.Msr.LanguageDefinitions->ReadString("S7_2", "VarAddress", ""), "V10238.5");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(S7_200ProgramEntryTest, CPU212KeepsItsLabelsBelow64) {
    Globals().ProcessorType = "CPU 212";
    // Here FirstRun is a memory bit with a fixed address instead of a formal parameter, as the 21x
    // processors name variables by address.
    Member.Msr.AddMsr("FirstRun", "V0.0", "", "", "", ioAddrMem, dtBOOL, "BOOL", 1, etNotSpecified);
    Member.Msr.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=3\r\n");
    auto entry = Entry(etTypePrapFB, Member.Msr);
    entry->Compile();
    entry->TranslatePrAP(false);
    // The second argument is the bound for labels: 0 to 63 are in range. The search below shows
    // that the highest of them is really used, so the bound is not met just because labels are
    // few.
    EXPECT_EQ(CheckSource(*entry->Implementation, 64), "");
    bool output = false;
    for (const std::string& line : *entry->Implementation)
        output |= line == "\tLBL 063";
    EXPECT_TRUE(output);
}

// Each kind of member has its own translate method, and each must find out about the missing
// number before it writes a line: the implementation is still empty after the exception.
TEST_F(S7_200ProgramEntryTest, MembersWithoutSubroutineNumberFail) {
    for (TMemberType type : {etTypePrapFB, etFunction, etTypeProgram}) {
        TMemberFixture member(type);
        auto entry = Entry(type, member.Msr);
        const std::string message = "No number given to Subroutine \"Fixture\"";
        if (type == etTypePrapFB)
            EXPECT_EQ(Message([&] { entry->TranslatePrAP(false); }), message);
        else if (type == etFunction)
            EXPECT_EQ(Message([&] { entry->TranslateFunction(false); }), message);
        else
            EXPECT_EQ(Message([&] { entry->TranslateTypeProgram(false); }), message);
        EXPECT_TRUE(entry->Implementation->Empty());
    }
}

// Compares the whole source, so the layout counts too: an INT is declared as WORD and a DINT as
// DWORD, a parameter without a comment still ends in "// ", and Offset is declared although no
// statement uses it.
TEST_F(S7_200ProgramEntryTest, FunctionWithItsSectionsAndStatements) {
    TMsrList list("Scale", "", etFunction, "Scales a value", false, false, false);
    list.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=9\r\n");
    list.AddMsr("Raw", "", "", "raw value", "", ioIn, dtINT, "INT", 1, etNotSpecified);
    list.AddMsr("Offset", "", "", "", "", ioIn, dtINT, "INT", 2, etNotSpecified);
    list.AddMsr("Scaled", "", "", "", "", ioOut, dtDINT, "DINT", 3, etNotSpecified);
    list.AddMsr("Timer", "T37", "", "", "", ioOut, dtTON, "TON", 4, etNotSpecified);
    list.AddMsr("FIRSTRUN2", "", "", "", "", ioIn, dtBOOL, "BOOL", 5, etNotSpecified);
    TIntegerList keys;
    for (int k = 0; k < 10; ++k)
        keys.Add(-1);
    // The product is formed as a word in AC0 and widened by ITD before MOVD stores it: a Raw of
    // 100 gives 400 in AC0 and then 400 in the double word Scaled.
    list.AddToPostStatementList("Scaled := Raw * 4;", keys);
    auto entry = Entry(etFunction, list);
    entry->Compile();
    entry->TranslateFunction(false);
    EXPECT_EQ(entry->Implementation->Lines(), (Lines{"SUBROUTINE_BLOCK Scale:SBR9",
                                                     "TITLE=Scales a value (05.03.2024 07:30:00)",
                                                     "//VERSION : 1.0",
                                                     "VAR_INPUT",
                                                     "Raw : WORD; // raw value",
                                                     "Offset : WORD; // ",
                                                     "END_VAR",
                                                     "VAR_OUTPUT",
                                                     "Scaled : DWORD; // ",
                                                     "Timer : TON; // ",
                                                     "END_VAR",
                                                     "",
                                                     "BEGIN",
                                                     "NETWORK",
                                                     "\tLD    SM0.0",
                                                     "\tMOVW  #Raw,AC0 ",
                                                     "\t*I 4,AC0 \t// *4",
                                                     "\tITD AC0,AC0\t// INT TO DINT",
                                                     "\tMOVD AC0,#Scaled\t// Scaled := Raw * 4",
                                                     "\tNOP 0",
                                                     "",
                                                     "END_SUBROUTINE_BLOCK"}));
    EXPECT_EQ(CheckSource(*entry->Implementation), "");
    // The misspelt FirstRun is not declared; the timer is no input.
    ASSERT_EQ(UI.Shown().size(), 2U);
    // The ASSERT on the count leaves the test if a message is missing, so both indices are in
    // range. The messages are told apart by their help numbers and not by their texts.
    EXPECT_EQ(UI.Shown()[0].HelpContext, 362);
    EXPECT_EQ(UI.Shown()[1].HelpContext, 250);
}

// A parameter with an initial value is declared as every parameter is; its
// value is set in the first cycle, under FirstRun, and kept afterwards. A
// member without that first cycle cannot set it and fails naming it.
TEST_F(S7_200ProgramEntryTest, ParametersWithInitialValuesAreSetInTheFirstCycle) {
    // A ring of three operations over p1, p2, p8 setting Out10 .. Out12.
    TPrapSrcOpDict graph;
    TEquivalenceRelation relation;
    // Each entry names an operation, its outputs and its successor with the condition: 1 sets
    // Out10 and goes to 2 on p1, 2 sets Out11 and goes to 3 on p2, 3 sets Out12 and returns to 1
    // on p8.
    MakeGraph({{1, {10}, {}, {{2, {{1}}}}},
               {2, {11}, {}, {{3, {{2}}}}},
               {3, {12}, {}, {{1, {{8}}}}}},
              {}, graph, relation);
    TMsrList list("Counter", "", etTypePrapFB, "", false, false, false);
    // The numbers 1, 2 and 8 are those used as conditions in the graph, and each variable carries
    // its number so that the net can find it. Keys are set apart by an offset, 101 to 108 for
    // conditions and 5010 to 5012 for outputs.
    for (int n : {1, 2, 8})
        list.AddMsrPVarOpVar("p" + std::to_string(n), "", "", "", "", ioIn, ltPVar, n, 100 + n);
    for (int n = 10; n <= 12; ++n)
        list.AddMsrPVarOpVar("Out" + std::to_string(n), "", "", "", "", ioOut, ltOVar, n,
                             5000 + n);
    list.AddMsr("FirstRun", "", "", "", "", ioInAndOut, dtBOOL, "BOOL", 900, etNotSpecified);
    list.AddMsr("Count", "", "7", "", "", ioOut, dtINT, "INT", 901, etNotSpecified);
    // 70000 does not fit into 16 bits, so this value shows that a DINT is set by a double-word
    // move; a word move would leave 4464.
    list.AddMsr("Total", "", "70000", "", "", ioOut, dtDINT, "DINT", 902, etNotSpecified);
    list.AddMsr("Level", "", "2.5", "", "", ioInAndOut, dtREAL, "REAL", 903, etNotSpecified);
    list.AddMsr("Ready", "", "TRUE", "", "", ioOut, dtBOOL, "BOOL", 904, etNotSpecified);
    list.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=3\r\n");
    TIntegerList keys;
    for (int k = 0; k < 10; ++k)
        keys.Add(-1);
    list.AddToPostStatementList("Count := Count + 1;", keys);
    // Created directly because Entry would take the graph of Member. The launch operation is 1,
    // the first of the ring, and no message sink is given.
    auto entry = TProgramEntry::Create<TProgramEntry_S7_200>(etTypePrapFB, &list, &graph, nullptr,
                                                             &relation, 1, "1.0", nullptr, false);
    entry->Compile();
    entry->TranslatePrAP(false);
    const TStringList& source = *entry->Implementation;
    EXPECT_EQ(CheckSource(source), "");
    // The declarations must look as they would without initial values: the value appears in the
    // statements and not in the VAR section.
    for (const char* line : {"Count : WORD; // ", "Total : DWORD; // ", "Level : REAL; // ",
                             "Ready : BOOL; // "})
        EXPECT_NE(std::find(source.begin(), source.end(), line), source.end()) << line;

    const auto begin = std::find(source.begin(), source.end(), "BEGIN");
    TS7_200Machine machine(Lines(begin + 1, source.end() - 1));
    machine.SetBit("#FirstRun", true);
    // Count and Level start with values that the first cycle has to overwrite; with cells left at
    // 0 a missing move would be harder to tell from a wrong one.
    machine.SetInt("#Count", 100);
    machine.SetReal("#Level", 9.0f);
    machine.Run();
    EXPECT_EQ(machine.Error, "");
    // The initial value comes before the statement of the same cycle: 7 is moved in, then Count +
    // 1 makes it 8. The other order would leave 7, and without the move the result would be 101.
    EXPECT_EQ(machine.Int("#Count"), 8);
    EXPECT_EQ(machine.DInt("#Total"), 70000);
    EXPECT_EQ(machine.Real("#Level"), 2.5f);
    EXPECT_TRUE(machine.Bit("#Ready"));
    // The reset of FirstRun is what keeps the next run from setting the values again.
    EXPECT_FALSE(machine.Bit("#FirstRun"));
    // Later cycles keep what the member and its caller make of them.
    machine.SetReal("#Level", 4.0f);
    // The same machine runs on with its cells kept: Count goes from 8 to 9, and Level stays at the
    // 4.0 that the caller wrote instead of going back to 2.5.
    machine.Run();
    EXPECT_EQ(machine.Error, "");
    EXPECT_EQ(machine.Int("#Count"), 9);
    EXPECT_EQ(machine.Real("#Level"), 4.0f);

    TMsrList function("Scale", "", etFunction, "", false, false, false);
    function.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=9\r\n");
    function.AddMsr("Offset", "", "5", "", "", ioIn, dtINT, "INT", 1, etNotSpecified);
    auto failing = Entry(etFunction, function);
    // Compile accepts the list; the initial value is refused when the function is translated.
    failing->Compile();
    EXPECT_EQ(Message([&] { failing->TranslateFunction(false); }),
              "The parameter \"Offset\" of member \"Scale\" has the initial value \"5\", which "
              "S7-200 cannot declare: only the first cycle of a function block with FirstRun "
              "sets one. Leave the initial value out.");
}

// Tests both sides of the limit with one list: 17 inputs fail, and after the last one is deleted
// the remaining 16 are accepted. A new entry is made for the second try, so nothing from the
// failed one is carried over.
TEST_F(S7_200ProgramEntryTest, MoreThan16ParametersFail) {
    TMsrList list("Wide", "", etTypeForeignFB, "", false, false, false);
    list.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=2\r\n");
    for (int k = 1; k <= 17; ++k)
        list.AddMsr("In" + std::to_string(k), "", "", "", "", ioIn, dtBOOL, "BOOL", k,
                    etNotSpecified);
    auto entry = Entry(etTypeForeignFB, list);
    EXPECT_EQ(Message([&] { entry->TranslateFunction(false); }),
              "Only 16 formal parameters are allowed in S7-200.\r\nAssign direct adresses to "
              "input, output or in-out addresses, resp.");
    list.Delete(list.Count() - 1);
    auto sixteen = Entry(etTypeForeignFB, list);
    EXPECT_NO_THROW(sixteen->TranslateFunction(false));
}

// ---------------------------------------------------------------- symbol file

TEST_F(S7_200ProgramEntryTest, ProgramStaticsLandInVMemoryAndTheSymbolFile) {
    // The small V memory of this processor ends at byte 1023, which makes the addresses below easy
    // to follow.
    Globals().ProcessorType = "CPU 212";
    TMsrList list("Prog", "", etTypeProgram, "", false, false, false);
    list.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=4\r\n");
    list.AddMsr("Flag", "", "", "a flag", "", ioLocalStatic, dtBOOL, "BOOL", 1, etNotSpecified);
    list.AddMsr("Count", "", "", "", "pieces", ioLocalStatic, dtINT, "INT", 2, etNotSpecified);
    // The number 0.1 gets its area from the storage and appears in the symbol file as A0.1.
    list.AddMsr("Valve", "0.1", "", "", "", ioAddrOut, dtBOOL, "BOOL", 3, etNotSpecified);
    list.AddMsr("Limit", "", "100", "upper limit", "", ioConstant, dtINT, "INT", 4, etNotSpecified);
    list.AddMsr("Late", "V1023.7", "", "", "", ioAddrMem, dtBOOL, "BOOL", 5, etNotSpecified);
    // A literal of a formula is no symbol.
    list.AddMsr("100", "", "100", "", "", ioConstant, dtINT, "INT", list.GetNextLocalVarKey(),
                etNotSpecified);
    auto entry = Entry(etTypeProgram, list);
    entry->TranslateTypeProgram(false);
    // Each line holds name, address and comment, parted by tabs. Statics are placed downwards:
    // Flag takes the bit V1023.6, and Count the word VW1021, which covers the bytes 1021 and 1022
    // below it. A variable's comment starts with the member's name and falls back to the
    // measurement, as in Prog:pieces; the constant has its value in place of an address and no
    // prefix.
    EXPECT_EQ(entry->Declaration->Lines(),
              (Lines{"Flag\tV1023.6\tProg:a flag", "Count\tVW1021\tProg:pieces",
                     "Valve\tA0.1\tProg:", "Limit\t100\tupper limit", "Late\tV1023.7\tProg:"}));
    // V1023.7 lies in the memory given out to generated variables.
    ASSERT_EQ(UI.Shown().size(), 1U);
    // The limit in the message is the lowest address given out, the start of VW1021. The overlap
    // is reported, yet Late still stands in the symbol file with the address its user chose.
    EXPECT_EQ(UI.LastText(), "The Memory Address V1023.7\n\rexeeds the permitted limit of "
                             "V1021.0\n\rIt is the atomatically computed address of internal "
                             "variables.");
    // The same limit is kept in the definitions after the translation.
    EXPECT_EQ(list.LanguageDefinitions->ReadString("S7_2", "VarAddress", ""), "V1021.0");
    EXPECT_EQ(CheckSource(*entry->Implementation), "");
}

TEST_F(S7_200ProgramEntryTest, SymbolFileAndSourceNames) {
    struct Case {
        const char* processor;
        bool symbols;
    } cases[] = {{"CPU 224", true}, {"CPU 226 XM", true}, {"CPU 216", false}, {"CPU 214", false}};
    for (const auto& c : cases) {
        Globals().ProcessorType = c.processor;
        // The answer depends on the global processor type alone, so no entry is needed. The 22x
        // family works with symbols and has the file, also with a suffix such as XM; the 21x
        // family has none.
        EXPECT_EQ(TProgramEntry_S7_200::HasDeclarationFile(), c.symbols) << c.processor;
    }
    auto entry = Entry(etResource, Member.Msr);
    EXPECT_EQ(entry->FormatImplementationFileName("C:\\out\\Plant"), "C:\\out\\Plant.awl");
    // The processor is still the CPU 214 of the last case: the name is formed even where no symbol
    // file is written.
    EXPECT_EQ(entry->FormatDeclarationFileName("C:\\out\\Plant"), "C:\\out\\Plant.txt");
    EXPECT_FALSE(entry->SeparateFiles());
    // The writer's own form of a source name: 15 characters of the name.
    TStringList out;
    // The writer cuts the name and replaces the extension, but leaves the folder alone: the 18
    // characters of VeryLongMemberName become the 15 of VeryLongMemberN.
    TS7_200 writer(Member.Msr, out, nullptr);
    EXPECT_EQ(writer.FormatAWLFileName("C:\\out\\VeryLongMemberName.txt"),
              "C:\\out\\VeryLongMemberN.AWL");
}

// ---------------------------------------------------------------- calls

class S7_200CallsTest : public S7_200ProgramEntryTest {
protected:
    // An instance of a type with the subroutine number given.
    TInstanceEntry& AddInstance(const std::string& name, const std::string& type,
                                const std::string& number, TMemberType kind,
                                std::int32_t taskKey = 0) {
        // The definitions travel with the instance, so the call can be written from this text
        // without the member of the type. The key is one above the last, so the instances count 1,
        // 2 and so on in the order they are added.
        auto instance = std::make_unique<TInstanceEntry>(
            name, type, "", "[S7_2]\r\nSubRoutNumber=" + number + "\r\n", 50, FKey + 1, taskKey,
            kind, FKey + 1, name + " description", false, false, false);
        ++FKey;
        // The reference is taken before the pointer is moved, because instance is empty
        // afterwards. The object itself does not move, so the reference holds as long as Instances
        // keeps the entry.
        TInstanceEntry& added = *instance;
        Instances.Add(std::move(instance));
        return added;
    }
    void AddTask(std::int32_t key, const std::string& name, const std::string& definitions) {
        // An instance belongs to a task through this key, which AddInstance takes as its last
        // argument.
        Instances.TaskDict->Add(
            std::make_unique<TTaskEntry>(key, 60, name, etTask, "", definitions));
    }

    TInstancesDict Instances;

private:
    // Key of the instance added last; 0 means none yet.
    std::int32_t FKey = 0;
};

// The task of an instance decides the condition of its call. Mixer runs under Cyclic with priority
// 0 and gets SM0.0, which is always on; Main runs under Start with priority 1 and gets SM0.1,
// which is on in the first scan alone.
TEST_F(S7_200CallsTest, ResourceCallsItsInstancesInOB1) {
    AddTask(1, "Cyclic", "[S7_2]\r\nPRIORITY=0\r\n");
    AddTask(2, "Start", "[S7_2]\r\nPRIORITY=1\r\n");
    AddInstance("Mixer", "MixerType", "5", etInstanceFB, 1);
    AddInstance("Main", "MainProgram", "7", etInstanceProgram, 2);
    TMsrList list("Plant", "", etResource, "the plant", false, false, false);
    auto entry = Entry(etResource, list, &Instances);
    bool noOnline = false;
    entry->TranslateResource(noOnline);
    // The block is named Cyclic after a task and not Plant after the resource. The condition is
    // loaded anew for each call, and the call of a program also names its type in a comment.
    EXPECT_EQ(entry->Implementation->Lines(),
              (Lines{"ORGANIZATION_BLOCK Cyclic:OB1", "TITLE=the plant(05.03.2024 07:30:00)",
                     "//VERSION : 1.0", "BEGIN", "NETWORK", "LD  SM0.0", "CALL 5", "LD  SM0.1",
                     "CALL 7 //MainProgram", "END_ORGANIZATION_BLOCK", " "}));
    EXPECT_TRUE(entry->Declaration->Empty());
    EXPECT_EQ(CheckSource(*entry->Implementation), "");

    // Without any task the block is named after the resource.
    TInstancesDict none;
    auto bare = Entry(etResource, list, &none);
    bare->TranslateResource(noOnline);
    EXPECT_EQ((*bare->Implementation)[0], "ORGANIZATION_BLOCK Plant:OB1");
}

// Checks how formals are bound to the variables of the program, first in two calls that work and
// then in two that must fail.
TEST_F(S7_200CallsTest, ProgramCallsItsInstancesWithTheirActuals) {
    TMsrList list("Prog", "", etTypeProgram, "", false, false, false);
    list.LanguageDefinitions = Definitions("[S7_2]\r\nSubRoutNumber=4\r\n");
    list.AddMsr("a", "", "", "", "", ioIn, dtBOOL, "BOOL", 1, etNotSpecified);
    list.AddMsr("b", "", "", "", "", ioOut, dtINT, "INT", 2, etNotSpecified);
    TInstanceEntry& mixer = AddInstance("Mixer", "MixerType", "5", etInstanceFB);
    // The fifth argument is the key of the actual: Start is bound to a (key 1) and Level to b (key
    // 2). The actuals appear in the call in the order in which the formals were added.
    mixer.Add(std::make_unique<TFormalParam>("Start", 10, dtBOOL, "BOOL", 1, 0, ioIn, ""));
    mixer.Add(std::make_unique<TFormalParam>("Level", 11, dtINT, "INT", 2, 0, ioOut, ""));
    struct Case {
        const char* processor;
        const char* call;
    } cases[] = {{"CPU 224", "CALL 5,#a,#b"}, {"CPU 214", "CALL 5,a,b // MixerType"}};
    for (const auto& c : cases) {
        Globals().ProcessorType = c.processor;
        auto entry = Entry(etTypeProgram, list, &Instances);
        entry->TranslateTypeProgram(false);
        const TStringList& source = *entry->Implementation;
        int call = -1;
        // Takes the last line that starts with CALL. Since the index must be above 0, the line
        // before it, with the condition, can be read as well.
        for (int i = 0; i < source.Count(); ++i)
            if (source[i].compare(0, 4, "CALL") == 0) call = i;
        ASSERT_GT(call, 0) << c.processor;
        EXPECT_EQ(source[call - 1], "LD  SM0.0");
        EXPECT_EQ(source[call], c.call);
        EXPECT_EQ(source[call + 1], "// MixerType");
        EXPECT_EQ(CheckSource(source), "");
    }

    // An actual of another data type, and one named through another instance.
    mixer.Add(std::make_unique<TFormalParam>("Speed", 12, dtDINT, "DINT", 2, 0, ioIn, ""));
    EXPECT_EQ(Message([&] { Entry(etTypeProgram, list, &Instances)->TranslateTypeProgram(false); }),
              "Mismatch of Data Types: FORMAL \"Speed / DINT\" | ACTUAL \"b / INT\"");
    TInstanceEntry& pump = AddInstance("Pump", "PumpType", "6", etInstanceFB);
    // ActualByName stands where a key would be, and the last argument then names the actual, here
    // a parameter of the instance Mixer and not a variable of the program.
    pump.Add(std::make_unique<TFormalParam>("On", 13, dtBOOL, "BOOL", TFormalParam::ActualByName, 0,
                                            ioIn, "Mixer.Start"));
    // Speed is the last formal of Mixer and has to go first, or its type mismatch would still end
    // the translation before the new case is seen.
    mixer.Delete(mixer.Count() - 1);
    EXPECT_EQ(Message([&] { Entry(etTypeProgram, list, &Instances)->TranslateTypeProgram(false); }),
              "Compiling breaked. Insert a real variable for coupling.");
    // The user is also shown a message; it is the latest one and is recognised by its help number.
    EXPECT_EQ(UI.Shown().back().HelpContext, 371);
}

}  // namespace
