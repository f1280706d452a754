/*
 * Tests a list of variables: how it groups them into sections by storage type, finds them by name,
 * key or number, rejects bad additions, and is written to and read back from comma-separated text.
 * Most tests fill a fresh list and compare its names joined into one string, which shows content
 * and order together. For the text form, CarriedList and CarriedText belong together: one builds
 * the list, the other holds the exact bytes expected from it, so a change to one needs the same
 * change to the other. A Python script parses that text too, as a check that does not depend on
 * the list's own reader.
 */
#include "statemachine/msr_list.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/run_command.h"
#include "shared/string_list.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zelk;

namespace {

std::unique_ptr<TMsrList> NewList(bool insertBySection = false, bool sortBySize = false,
                                  bool caseSensitive = false) {
    return std::make_unique<TMsrList>("Pump", "[S7]\r\nBlock=FB5\r\n", etTypePrapFB, "a pump",
                                      insertBySection, sortBySize, caseSensitive);
}

// Gives back the index at which AddMsr placed the variable. The type name comes from the table for
// the data type, so the two cannot disagree.
std::int32_t AddVar(TMsrList& list, const std::string& name, TStorageType storage,
                    TDataType dataType, std::int32_t key, const std::string& comment = "") {
    return list.AddMsr(name, "", "", comment, "", storage, dataType, strDataType[dataType], key,
                       etNotSpecified);
}

std::string Names(const TMsrList& list) {
    std::string s;
    for (std::int32_t i = 0; i < list.Count(); ++i) s += (i ? "," : "") + list.GetMsr(i)->Name;
    return s;
}

TStringList Lines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// A new variable goes to the end of its section, not of the list: "in2" is added last but lands at
// index 2, behind "in" and before "out".
TEST(TMsrList, InsertBySectionKeepsTheSectionsInStorageTypeOrder) {
    auto list = NewList(true);
    EXPECT_EQ(AddVar(*list, "out", ioOut, dtBOOL, 1), 0);
    EXPECT_EQ(AddVar(*list, "in", ioIn, dtBOOL, 2), 0);
    EXPECT_EQ(AddVar(*list, "const", ioConstant, dtBOOL, 3), 0);
    EXPECT_EQ(AddVar(*list, "in2", ioIn, dtBOOL, 4), 2);
    EXPECT_EQ(Names(*list), "const,in,in2,out");

    // Start and End are inclusive list indexes. The empty sections tested here stand behind the
    // outputs and give start 4 and end 3 in a list of four, so a loop from start to end runs zero
    // times.
    struct Row {
        TStorageType Storage;
        std::int32_t Start, End;
        bool Has;
    } rows[] = {{ioConstant, 0, 0, true},   {ioIn, 1, 2, true},        {ioOut, 3, 3, true},
                {ioInAndOut, 4, 3, false},  {ioLocalStatic, 4, 3, false}, {ioExternal, 4, 3, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(strStorageType[r.Storage]);
        EXPECT_EQ(list->GetStartSec(r.Storage), r.Start);
        EXPECT_EQ(list->GetEndSec(r.Storage), r.End);
        EXPECT_EQ(list->HasVariablesByStorageType(r.Storage), r.Has);
    }
}

TEST(TMsrList, WithoutInsertBySectionVariablesStayInOrderYetSectionsCount) {
    auto list = NewList(false);
    AddVar(*list, "out", ioOut, dtBOOL, 1);
    AddVar(*list, "in", ioIn, dtBOOL, 2);
    EXPECT_EQ(Names(*list), "out,in");
    // The order of adding stays, with an output before an input, so these answers cannot depend on
    // the sections standing in storage type order.
    EXPECT_TRUE(list->HasVariablesByStorageType(ioOut));
    EXPECT_TRUE(list->HasVariablesByStorageType(ioIn));
    EXPECT_FALSE(list->HasVariablesByStorageType(ioConstant));
}

// Within the static section the order is BOOL with 1 bit, INT with 16, DINT with 32, then the
// string, whose size is unknown. The equal "b" and "b2" keep the order of adding. The section
// outranks the size: "in" is a 64 bit LREAL and still comes first.
TEST(TMsrList, SortBySizeOrdersASectionByBitSizeUnknownSizesLast) {
    auto list = NewList(true, true);
    AddVar(*list, "d", ioLocalStatic, dtDINT, 1);
    AddVar(*list, "b", ioLocalStatic, dtBOOL, 2);
    AddVar(*list, "s", ioLocalStatic, dtString, 3);
    AddVar(*list, "i", ioLocalStatic, dtINT, 4);
    AddVar(*list, "b2", ioLocalStatic, dtBOOL, 5);
    AddVar(*list, "in", ioIn, dtLREAL, 6);
    EXPECT_EQ(Names(*list), "in,b,b2,i,d,s");
}

TEST(TMsrList, AddRejectsAnUnspecifiedStorageTypeAndADuplicateKey) {
    auto list = NewList(true);
    AddVar(*list, "a", ioIn, dtBOOL, 1);
    try {
        AddVar(*list, "bad", ioNotSpecified, dtBOOL, 2);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Storagetype \"NotSpecified\" of Variable \"bad\" in Member \"Pump\" not valid");
    }
    // Key 1 is taken, so Add throws even though the name and the section are new.
    EXPECT_THROW(AddVar(*list, "again", ioOut, dtBOOL, 1), EListError);
    EXPECT_EQ(Names(*list), "a");
    // A rejected variable must leave no trace in the section bounds or the name look-up either, or
    // both would disagree with the list.
    EXPECT_FALSE(list->HasVariablesByStorageType(ioOut));
    EXPECT_EQ(list->GetMsrByName("again"), nullptr);
}

// AddMsr chooses the class of the entry from the data type and, where that is not specified, from
// the last argument: "Motor" with etTypePrapFB becomes a function block, "Rec" with
// etInstanceStructure does not.
TEST(TMsrList, AddMsrMakesBlocksOfStandardAndDerivedTypes) {
    auto list = NewList();
    list->AddMsr("T1", "", "T#1s", "", "m", ioLocalStatic, dtTON, "TON", 1, etNotSpecified);
    list->AddMsr("M1", "", "", "", "", ioLocalStatic, dtNotSpecified, "Motor", 2, etTypePrapFB);
    list->AddMsr("S1", "", "", "", "", ioLocalStatic, dtNotSpecified, "Rec", 3,
                 etInstanceStructure);
    list->AddMsr("x", "", "4", "", "m", ioLocalStatic, dtINT, "INT", 4, etNotSpecified);
    // A STRING named with its length is no block: it keeps its initial value.
    list->AddMsr("s", "", "abc", "", "m", ioLocalStatic, dtString, "STRING[20]", 5,
                 etNotSpecified);
    auto* t1 = dynamic_cast<TMsrFunctionBlock*>(list->GetMsrByVarKey(1));
    ASSERT_NE(t1, nullptr);
    // The block does not keep the initial value "T#1s" and the measurement "m" passed to AddMsr,
    // while the plain variables below keep theirs.
    EXPECT_EQ(t1->InitialValue(), "");
    EXPECT_EQ(t1->Measurement, "");
    // A parameter is asked for by its short name but carries the instance name in front.
    EXPECT_EQ(t1->GetParamByName("PT")->Name, "T1.PT");
    EXPECT_NE(dynamic_cast<TMsrFunctionBlock*>(list->GetMsrByVarKey(2)), nullptr);
    EXPECT_EQ(dynamic_cast<TMsrFunctionBlock*>(list->GetMsrByVarKey(3)), nullptr);
    EXPECT_EQ(list->GetMsrByVarKey(4)->InitialValue(), "4");
    EXPECT_EQ(list->GetMsrByVarKey(4)->Number, -1);
    const TMsr& text = *list->GetMsrByVarKey(5);
    EXPECT_EQ(dynamic_cast<const TMsrFunctionBlock*>(&text), nullptr);
    EXPECT_EQ(text.InitialValue(), "abc");
    EXPECT_EQ(text.TypeName, "STRING[20]");
    EXPECT_EQ(text.Measurement, "m");
    // Of the five entries only the TON counts here; the "Motor" block does not.
    EXPECT_EQ(list->GetZeitgliederCount(), 1);
    EXPECT_TRUE(list->HasVariablesByDataType(dtTON));
    EXPECT_FALSE(list->HasVariablesByDataType(dtREAL));
}

TEST(TMsrList, LocalVarKeysFollowTheCounter) {
    auto list = NewList();
    EXPECT_EQ(list->GetNextLocalVarKey(), 1000000001);
    EXPECT_EQ(list->GetNextLocalVarKey(), 1000000002);
    // Clear does not wind the counter back. After ...001 and ...002 comes ...003, so a key given
    // out before is not given out again.
    list->Clear();
    EXPECT_EQ(list->GetNextLocalVarKey(), 1000000003);
}

// Both lists end up as "LEVEL" with key 2, then "Level" with key 1, because inputs stand before
// outputs. Ignoring case, the first match in list order wins, so even the exact spelling "Level"
// finds key 2.
TEST(TMsrList, GetMsrByNameFindsTheFirstInListOrder) {
    auto exact = NewList(true, false, true);
    auto loose = NewList(true, false, false);
    for (TMsrList* list : {exact.get(), loose.get()}) {
        AddVar(*list, "Level", ioOut, dtINT, 1);
        AddVar(*list, "LEVEL", ioIn, dtINT, 2);  // inserted before the first one
    }
    EXPECT_EQ(exact->GetMsrByName("Level")->VarKey, 1);
    EXPECT_EQ(exact->GetMsrByName("LEVEL")->VarKey, 2);
    EXPECT_EQ(exact->GetMsrByName("level"), nullptr);
    EXPECT_EQ(loose->GetMsrByName("level")->VarKey, 2);
    EXPECT_EQ(loose->GetMsrByName("Level")->VarKey, 2);
    EXPECT_EQ(loose->GetMsrByName("Flow"), nullptr);
}

TEST(TMsrList, NameLookUpFollowsRenamesAndRemovals) {
    auto list = NewList(true);
    AddVar(*list, "a", ioIn, dtINT, 1);
    AddVar(*list, "b", ioIn, dtINT, 2);
    TMsr source("c", "", "", "", "", dtINT, "INT", ioIn, 99, etNotSpecified, -1, ltNotSpecified);
    // Copy renames the variable while it is in the list, and the look-up has to follow at once.
    // The variable keeps its own key 1 and does not take 99 from the source.
    list->GetMsrByVarKey(1)->Copy(source);
    EXPECT_EQ(list->GetMsrByName("a"), nullptr);
    EXPECT_EQ(list->GetMsrByName("c")->VarKey, 1);

    // Extract takes an index, not a key: index 1 holds "b" with key 2. Ownership passes to the
    // caller, and the input section shrinks to end at index 0.
    std::unique_ptr<TMsr> b = list->Extract(1);
    EXPECT_EQ(list->GetMsrByName("b"), nullptr);
    EXPECT_EQ(list->GetEndSec(ioIn), 0);
    b->Copy(source);  // no longer in a list: nothing to tell
    EXPECT_EQ(list->GetMsrByName("c")->VarKey, 1);
}

TEST(TMsrList, GetMsrByVarKeyRaisesAndTellsAboutTheMissingActual) {
    // Nothing below is handed this object, yet it records the message boxes, so it has to exist
    // before the first look-up and live until the last check.
    TScriptedUserInteraction ui;
    auto list = NewList();
    AddVar(*list, "a", ioIn, dtINT, 7);
    EXPECT_EQ(list->GetMsrByVarKey(7)->Name, "a");
    EXPECT_EQ(list->GetMsrByVarKey(7, "Plant", "Start")->Name, "a");
    EXPECT_TRUE(ui.Shown().empty());
    // Both forms throw on an unknown key. Only the one given the member and parameter names shows
    // a box first.
    EXPECT_THROW(list->GetMsrByVarKey(8), EVarKeyNotFound);
    EXPECT_TRUE(ui.Shown().empty());
    try {
        list->GetMsrByVarKey(8, "Plant", "Start");
        FAIL() << "no exception";
    } catch (const EVarKeyNotFound& e) {
        EXPECT_EQ(e.VarKey, 8);
    }
    ASSERT_EQ(ui.Shown().size(), 1u);
    const TShownMessage& box = ui.Shown()[0];
    EXPECT_EQ(box.Text,
              "The formal parameter \"Start\" needs an actual one.\n\r\n\r"
              "The searched belongs neither to the member \"Plant\", just precompiling\n\r"
              "nor to the resource or an other derived type with global variables.\n\r\n\r"
              "The precompiling will be stopped by an exception after OK click.\n\r"
              "(The displayed number is of the not found actual parameter)");
    EXPECT_EQ(box.Kind, mtError);
    EXPECT_EQ(box.Buttons, (TMsgDlgButtons{mbOK, mbHelp}));
    EXPECT_EQ(box.HelpContext, 126);
}

TEST(TMsrList, OperationAndProcessVariables) {
    auto list = NewList();
    list->AddMsrPVarOpVar("op_1_001", "", "", "", "", ioLocalStatic, ltOVar, 1, 101);
    list->AddMsrPVarOpVar("pv_3", "", "", "", "", ioLocalStatic, ltPVar, 3, 103);
    list->AddMsrPVarOpVar("op_1_002", "", "", "", "", ioLocalStatic, ltOVar, 2, 102);
    // Numbers are looked up within one list type. Number 3 exists only as a process variable, so
    // asking for it as an operation variable does not give key 103.
    EXPECT_EQ(list->GetVarKey(2, ltOVar), 102);
    EXPECT_EQ(list->GetVarKey(3, ltOVar), 3);  // no such operation variable: the number
    EXPECT_EQ(list->FindPVarOpVar(ltPVar, 3)->Name, "pv_3");
    EXPECT_EQ(list->FindPVarOpVar(ltPVar, 1), nullptr);
    EXPECT_EQ(list->GetPVarCount(), 1);
    // The list of lines is appended to, not cleared. Each match adds two lines, the name and then
    // the number.
    TStringList lines{"kept"};
    list->FindPVarOpVarAsList(ltOVar, lines);
    EXPECT_EQ(lines.Text(), "kept\r\nop_1_001\r\n1\r\nop_1_002\r\n2\r\n");
}

TEST(TMsrList, EnumerationsAndTheirMembers) {
    auto list = NewList();
    list->AddEnum("Colour", "Red", "Colours", "", ioConstant, 0, 10);
    list->AddEnumMember("Red", "", 10, ioIn, 11);
    list->AddEnum("Colour", "", "Shades", "", ioConstant, 0, 20);  // name taken, type new
    list->AddEnumMember("Green", "", 10, ioIn, 12);
    list->AddEnum("Tint", "", "Colours", "", ioConstant, 0, 30);  // type taken, name new
    list->AddEnumMember("Dark", "", 20, ioIn, 21);
    // All six entries go into the list, repeated names and types included. The first result has
    // the keys of the entries that bring a new type, 10 and 20. The second has list indexes, not
    // keys, of those that bring a new name: "Colour" at 0 and "Tint" at 4.
    EXPECT_EQ(list->GetEnumTypes()->GetValuesAsString(), "10,20");
    EXPECT_EQ(list->GetEnumVarKey()->GetValuesAsString(), "0,4");
    // Members belong to an enumeration by its key, not by position: "Green" was added after the
    // second enumeration and still counts for key 10.
    EXPECT_EQ(list->GetEnumMembers(10)->GetValuesAsString(), "11,12");
    // "Red" was added as ioIn, but an enumeration member is stored as a constant.
    EXPECT_EQ(list->GetMsrByVarKey(11)->StorageType, ioConstant);
}

TEST(TMsrList, LanguageDefinitionsAndStatementListsAreBuilt) {
    auto list = NewList();
    EXPECT_EQ(list->LanguageDefinitions->ReadString("S7", "Block", ""), "FB5");
    EXPECT_EQ(list->PreStatements->Count(), 0);
    EXPECT_EQ(list->PostStatements->Count(), 0);
}

// --- Variable list text ------------------------------------------------------

// A list of every kind of line the text carries, with texts that need quoting.
std::unique_ptr<TMsrList> CarriedList() {
    auto list = NewList(true);
    // The comment holds a comma and quotes, so its field has to be quoted and the inner quotes
    // doubled.
    list->AddMsr("Level", "DB5.DBW12", "17", "tank level, \"raw\"", "+L1", ioIn, dtINT, "INT", 1,
                 etNotSpecified);
    list->AddMsr("Alarm", "A4.0", "", "", "", ioOut, dtBOOL, "BOOL", 2, etNotSpecified);
    list->AddMsr("T1", "", "", "delay\tline", "", ioLocalStatic, dtTON, "TON", 3,
                 etNotSpecified);
    // The byte fc stands for itself and has to come through unchanged. The escape ends there
    // because the next letter is no hex digit.
    list->AddMsrPVarOpVar("op_1_002", "", "", "F\xfcllen", "", ioLocalStatic, ltOVar, 2, 1000000004);
    list->AddMsrPVarOpVar("pv_7", "M1.0", "", "", "", ioLocalStatic, ltPVar, 7, 1000000005);
    return list;
}

// After the count line come ten fields per variable: storage type, data type, name, address,
// initial value, comment, measurement, key, list type and number. Fields with a space, tab, comma
// or quote are quoted, and empty ones stay bare. The number is -1 except for operation and process
// variables.
const char* const CarriedText =
    "variables count: 5\r\n"
    "Input,INT,Level,DB5.DBW12,17,\"tank level, \"\"raw\"\"\",+L1,1,\"not specified\",-1\r\n"
    "Output,BOOL,Alarm,A4.0,,,,2,\"not specified\",-1\r\n"
    "\"Local Static\",TON,T1,,,\"delay\tline\",,3,\"not specified\",-1\r\n"
    "\"Local Static\",BOOL,op_1_002,,,F\xfcllen,,1000000004,\"Operation Variable\",2\r\n"
    "\"Local Static\",BOOL,pv_7,M1.0,,,,1000000005,\"Process Variable\",7\r\n";

TEST(TMsrList, VariableListTextIsWrittenAndReadBackByteForByte) {
    auto list = CarriedList();
    const std::string text = list->GetCommaText();
    EXPECT_EQ(text, CarriedText);

    // The copy starts with both switches on, to show that reading turns them off. The second text
    // equals the first only if the lines also kept their order.
    auto copy = NewList(true, true);
    copy->LoadFromVarList(Lines(text));
    EXPECT_EQ(copy->GetCommaText(), text);
    EXPECT_FALSE(copy->InsertBySection);
    EXPECT_FALSE(copy->SortBySize);
    EXPECT_EQ(copy->GetMsrByName("Level")->Comment, "tank level, \"raw\"");
    // The entries come back in their own classes, not as plain variables: the list type decides
    // for "pv_7", the data type for "T1".
    EXPECT_NE(dynamic_cast<TMsrPVarOpVar*>(copy->GetMsrByName("pv_7")), nullptr);
    EXPECT_NE(dynamic_cast<TMsrFunctionBlock*>(copy->GetMsrByName("T1")), nullptr);
}

// Each variable is left out for one reason: temporary storage, a dot in the name, or the types
// STRING and DATE. The count line gives the variables written, 0, not the four held.
TEST(TMsrList, TextLeavesOutTemporariesDottedNamesAndUncarriedTypes) {
    auto list = NewList();
    AddVar(*list, "tmp", ioLocalTemp, dtINT, 1);
    AddVar(*list, "T1.Q", ioLocalStatic, dtBOOL, 2);
    AddVar(*list, "Text", ioLocalStatic, dtString, 3);
    AddVar(*list, "When", ioLocalStatic, dtDATE, 4);
    EXPECT_EQ(list->GetCommaText(), "variables count: 0\r\n");
}

TEST(TMsrList, ReadingTakesTheListTypeOverTheDataTypeAndFiltersTheRest) {
    auto list = NewList();
    // The count of 99 does not match the five lines that follow, and reading goes through
    // regardless: the lines themselves decide.
    list->LoadFromVarList(Lines("variables count: 99\r\n"
                                "Input,INT,pv_3,,,,,5,\"Process Variable\",3\r\n"
                                "Input,INT,st_Efz_001_002,,,,,6,Variable,0\r\n"
                                "Input,INT,STATE_1,,,,,7,Variable,0\r\n"
                                "\"Local Temporary\",INT,t,,,,,8,Variable,0\r\n"
                                "Input,R_TRIG,E1,,,,,9,Variable,0\r\n"));
    // Two of five lines survive. "st_Efz_001_002" comes in under the name "Operation 002"; the
    // STATE_1, temporary and R_TRIG lines are skipped without an error.
    EXPECT_EQ(Names(*list), "pv_3,Operation 002");
    TMsr* pv = list->GetMsrByVarKey(5);
    // The line says INT, but a process variable is read as BOOL.
    EXPECT_EQ(pv->DataType, dtBOOL);
    EXPECT_EQ(pv->ListType, ltPVar);
    EXPECT_EQ(pv->Number, 3);
    // The 0 in the text is not taken over: a line that is neither an operation nor a process
    // variable gets number -1.
    EXPECT_EQ(list->GetMsrByVarKey(6)->Number, -1);
    EXPECT_EQ(list->GetMsrByVarKey(6)->ListType, ltNotSpecified);
}

TEST(TMsrList, ReloadStartsFromEmptySections) {
    auto list = NewList();
    const TStringList lines = Lines(CarriedText);
    list->LoadFromVarList(lines);
    // The second reading brings the same keys again, so the old entries have to go first, and the
    // section bounds with them. Otherwise the static section would not be 2 to 4 again.
    list->LoadFromVarList(lines);
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(list->GetStartSec(ioIn), 0);
    EXPECT_EQ(list->GetEndSec(ioIn), 0);
    EXPECT_EQ(list->GetStartSec(ioLocalStatic), 2);
    EXPECT_EQ(list->GetEndSec(ioLocalStatic), 4);
    EXPECT_FALSE(list->HasVariablesByStorageType(ioExternal));
    EXPECT_EQ(list->GetCommaText(), CarriedText);
}

TEST(TMsrList, BadLinesGiveAClearErrorAndKeepWhatWasRead) {
    struct Row {
        const char* Line;
        const char* Message;
    } rows[] = {
        {"Input,INT,x,,,,,5,Variable",
         "Variable list line 2 has 9 fields instead of 10: \"Input,INT,x,,,,,5,Variable\""},
        {"", "Variable list line 2 has 0 fields instead of 10: \"\""},
        {"Input,INT,x,,,,,5x,Variable,0",
         "Variable list line 2: field 7 (\"5x\") is no integer: \"Input,INT,x,,,,,5x,Variable,0\""},
        {"Input,INT,x,,,,,5,\"Operation Variable\",two",
         "Variable list line 2: field 9 (\"two\") is no integer: "
         "\"Input,INT,x,,,,,5,\"Operation Variable\",two\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Line);
        auto list = NewList();
        // The line break at the end adds no empty line, so the bad line added next really is
        // number 2.
        TStringList lines = Lines("variables count: 2\r\nOutput,BOOL,ok,,,,,1,Variable,0\r\n");
        lines.Add(r.Line);
        try {
            list->LoadFromVarList(lines);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), r.Message);
        }
        // Reading is not rolled back: the line before the bad one stays in the list.
        EXPECT_EQ(Names(*list), "ok");
    }
}

// Runs the independent CSV reader on the text and gives its rows of fields.
std::vector<std::vector<std::string>> ReadWithPython(const std::string& text) {
    const std::string script = std::string(ZELK_TEST_DATA_DIR) + "/../statemachine/msr_csv_reader.py";
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("msr_list_test_" + std::to_string(getpid()) + ".txt");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the script opens the file. Binary mode keeps the line breaks as they are.
    std::ofstream(file, std::ios::binary) << text;
    const test::TRunResult run =
        test::RunCommand("python3 '" + script + "' '" + file.string() + "'");
    // ASSERT_EQ does not compile in a function that returns a value; with EXPECT_EQ the file is
    // also still removed after a failure.
    EXPECT_EQ(run.Status, 0);
    const std::string& output = run.Output;
    std::filesystem::remove(file);

    std::vector<std::vector<std::string>> rows;
    TStringList lines = Lines(output);
    for (const std::string& line : lines) {
        // A row starts with one empty field, because a comma only opens the next one.
        std::vector<std::string>& row = rows.emplace_back(1);
        // The script gives each byte as two hex digits, so commas and line breaks inside a field
        // cannot be taken for separators. "41,,42" becomes "A", an empty field and "B".
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == ',') {
                row.emplace_back();
            } else {
                row.back() += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
                // Steps over the second digit of the pair; the loop itself steps over the first.
                ++i;
            }
        }
    }
    return rows;
}

TEST(TMsrList, AnIndependentCsvReaderSeesTheSameFields) {
    auto list = CarriedList();
    const auto rows = ReadWithPython(list->GetCommaText());
    // The rows hold the variables without the count line, so row i belongs to variable i. This has
    // to stop the test on a mismatch, since the loop below indexes the rows by the list's count.
    ASSERT_EQ(rows.size(), 5u);
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        const TMsr* v = list->GetMsr(i);
        SCOPED_TRACE(v->Name);
        // The expected fields come from the variables themselves and not from CarriedText, in the
        // order in which the text carries them.
        const std::vector<std::string> expected = {strStorageType[v->StorageType],
                                                   strDataType[v->DataType],
                                                   v->Name,
                                                   v->Address,
                                                   v->InitialValue(),
                                                   v->Comment,
                                                   v->Measurement,
                                                   std::to_string(v->VarKey),
                                                   strListType[v->ListType],
                                                   std::to_string(v->Number)};
        EXPECT_EQ(rows[static_cast<std::size_t>(i)], expected);
    }
}

}  // namespace
