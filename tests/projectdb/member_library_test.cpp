// The formats of member library files: the library a chosen file belongs
// to, file names that stay in their folder, the "~" variable table written
// and read back, the graph file's header line, the block number of a
// description, and the operands of a formula text.

#include "projectdb/dialogs/member_import.h"
#include "projectdb/member_library.h"
#include "projectdb/temp_folder.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelk {
namespace {

TEST(MemberLibraryTest, TheLibraryOfAChosenFile) {
    struct Case {
        std::string File;
        std::string Name;
        std::string Folder;
        bool Marked;
    };
    // The folder ends at the last slash or backslash, and the name at the first dot after it. A
    // trailing _VAR or _OPVar, with or without a number, is then cut off and sets Marked. So
    // Motor_VAR_7.txt gives Motor, while Motor.v2_VAR.txt is cut to Motor before its marker is
    // seen and stays unmarked.
    const Case cases[] = {
        {"/lib/Motor_VAR.txt", "Motor", "/lib/", true},
        {"/lib/Motor_OPVar.txt", "Motor", "/lib/", true},
        {"/lib/Motor_VAR_7.txt", "Motor", "/lib/", true},
        {"/lib/Motor.txt", "Motor", "/lib/", false},
        {"/my.lib/Motor_VAR.txt", "Motor", "/my.lib/", true},  // the folder's dot counts not
        {"/lib/Motor.v2_VAR.txt", "Motor", "/lib/", false},    // the name ends at its first dot
        {"C:\\lib\\Pump_VAR.csv", "Pump", "C:\\lib\\", true},
        {"Motor_VAR.txt", "Motor", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const TLibraryName library = LibraryNameOfFile(c.File);
        EXPECT_EQ(library.Name, c.Name);
        EXPECT_EQ(library.Folder, c.Folder);
        EXPECT_EQ(library.Marked, c.Marked);
    }
    const TLibraryName dotted = LibraryNameOfFile("/my.lib/Motor_VAR.txt");
    // The parts must fit together again: folder, name and formula number rebuild a path in the
    // same folder, even when the folder's own name has a dot.
    EXPECT_EQ(FormulaFileName(dotted.Folder, dotted.Name, "7"), "/my.lib/Motor_VAR_7.txt");
}

TEST(MemberLibraryTest, TheImportWarnsOfAFileWithoutMarker) {
    // Never passed to the import, yet it records the import's messages, so it must exist before
    // the calls below.
    TScriptedUserInteraction ui;
    TMemberImport import;
    import.SetLibraryFile("/lib/Motor_VAR.txt");
    EXPECT_TRUE(ui.Shown().empty());
    import.SetLibraryFile("/lib/Motor.txt");
    // The missing marker only causes a warning; the file is still taken, as the values below show.
    EXPECT_EQ(ui.LastText(), "Attention, probable wrong TXT-File!");
    EXPECT_EQ(import.LibraryName, "Motor");  // used as it is
    EXPECT_EQ(import.LibraryFolder, "/lib/");
    EXPECT_EQ(import.Library, "/lib/Motor.txt");
}

TEST(MemberLibraryTest, FileNamesStayInTheirFolder) {
    EXPECT_EQ(VariableTableFileName("/lib/", "Motor"), "/lib/Motor_VAR.txt");
    // A folder given without its final slash gets one.
    EXPECT_EQ(ScriptFileName("/lib", "Motor"), "/lib/Motor.mtx");
    EXPECT_EQ(GraphFileName("/lib/", "Motor"), "/lib/Motor.prap");
    // A name with a separator or ".." could lead out of the folder. The check is strict: "x..y" is
    // refused too, although it names no parent folder.
    for (const std::string name : {"", "../Motor", "a/b", "a\\b", "..", "x..y"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(VariableTableFileName("/lib/", name), EMemberLibrary);
    }
    // A formula number consists of digits alone; a sign, a letter, a path or even a trailing blank
    // is refused, and so is an empty number.
    for (const std::string number : {"", "-1", "7a", "../7", "1 "}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(FormulaFileName("/lib/", "Motor", number), EMemberLibrary);
    }
}

// Lets a braced list mix texts and std::nullopt. The values stand in the column order of the
// table's header line.
TLibraryRow Row(std::vector<std::optional<std::string>> values) { return values; }

// A library file that is written anew and cut off midway (the disk full,
// the writing program killed) is still the file it was.
TEST(MemberLibraryTest, AWriteCutOffMidwayLeavesTheFileAsItWas) {
    test::TTempFolder folder;
    const std::string file = folder.File("Pump.mtx");
    WriteLibraryFile(file, TStringList{"[Pump]", "old"});
    const std::string before = ReadLibraryFile(file);
    TStringList large;
    // Each line has at least 36 bytes, so the whole is over 700,000 bytes and far beyond the 4096
    // byte limit set below.
    for (int i = 0; i < 20000; ++i)
        large.Add("new line " + std::to_string(i) + " of the member's variables");
    // The order matters: a killed writer has no chance to tidy up, so it comes last. Run first,
    // anything it left in the folder would spoil the count of files made for the refused write.
    const struct {
        const char* What;
        bool Killed;  // by the signal of the file size limit; else refused
    } cases[] = {{"the write refused", false}, {"the writer killed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The limit is set in a child process because it would otherwise hold for the whole test
        // program, and an unprivileged process cannot raise a lowered hard limit again.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A file may grow to 4 KiB: the write stops midway.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // By default SIGXFSZ ends the process at the limit. Once it is ignored, the write call
            // fails with an error instead, which WriteLibraryFile has to turn into its exception.
            if (!c.Killed)
                std::signal(SIGXFSZ, SIG_IGN);
            try {
                WriteLibraryFile(file, large);
            } catch (const EMemberLibrary&) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.Killed) {
            // Confirms that the child really died at the limit; a child that ended normally would
            // prove nothing about a write cut off midway.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            // The child exits with 3 only from its catch block and with 0 when the write succeeds.
            EXPECT_EQ(WEXITSTATUS(status), 3);  // the refusal reached the writer
        }
        EXPECT_EQ(ReadLibraryFile(file), before);
        // A refused write leaves nothing beside the file.
        if (!c.Killed)
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                    std::filesystem::directory_iterator()),
                      1);
    }
}

TEST(MemberLibraryTest, TheVariableTableIsWrittenAndReadBack) {
    // Between them the two rows cover a byte above 127, an empty text, and missing values both in
    // the middle and at the end of a line.
    const std::vector<TLibraryRow> rows = {
        Row({"Input", "Process Variable", "Ger\xE4t an", "3", "not specified", "Start", "BOOL",
             "E1.0", "actual", "N", "N", std::nullopt, std::nullopt}),
        Row({"Local Static", "Variable", "", "0", "Create Timer", "Delay", "TIME", std::nullopt,
             "formal", "Y", "N", "12", "T#5s"}),
    };
    const TStringList lines = VariableTableLines(rows);
    // Thirteen columns need twelve separators, and a missing value leaves its field empty. The
    // first row therefore ends in "N~~": both FORMULANO and INITIAL are absent.
    EXPECT_EQ(lines.Text(),
              "VARSTORAGETYPE~KINDOF~VARLISTCOMMENT~VARLISTINDICATOR~VARFUNCTION~VARNAME~"
              "VARDATATYPE~VARADDRESS~ACCESSKIND~ACCESSPATH~AUTOGENERATED~FORMULANO~INITIAL\r\n"
              "Input~Process Variable~Ger\xE4t an~3~not specified~Start~BOOL~E1.0~actual~N~N~~\r\n"
              "Local Static~Variable~~0~Create Timer~Delay~TIME~~formal~Y~N~12~T#5s\r\n");
    // Read back: no value stays no value, but the texts the project database
    // requires are empty texts.
    std::vector<TLibraryRow> expected = rows;
    expected[1][lcVarListComment] = "";
    // The additional line break makes an empty last line, which must not count as a row.
    EXPECT_EQ(ParseVariableTable(lines.Text() + "\r\n", "Motor_VAR.txt"), expected);
    // Twelve separators make thirteen empty fields. In the file an empty text and a missing value
    // look alike, so the column decides: the three named below read as "", the others as no value.
    const auto empty = ParseVariableTable("header\r\n~~~~~~~~~~~~\r\n", "x");
    ASSERT_EQ(empty.size(), 1u);
    for (std::size_t column = 0; column < empty[0].size(); ++column) {
        const bool text = column == lcVarStorageType || column == lcVarListComment ||
                          column == lcVarDataType;
        EXPECT_EQ(empty[0][column], text ? std::optional<std::string>("") : std::nullopt)
            << LibraryTableColumns[column];
    }
}

TEST(MemberLibraryTest, ValuesNoReaderCouldSplitAreRefused) {
    // The format has no quoting or escaping. A "~" inside a value would read as one more field,
    // and a line break, even a lone CR or LF, as one more line.
    for (const std::string value : {"a~b", "two\r\nlines", "cr\rhere", "lf\nhere"}) {
        SCOPED_TRACE(value);
        TLibraryRow row(LibraryTableColumns.size(), std::string("x"));
        row[lcVarName] = "Motor_On";
        row[lcInitial] = value;
        try {
            VariableTableLines({row});
            ADD_FAILURE() << "written";
        } catch (const EMemberLibrary& e) {
            // The message takes the variable from the row's name column and also names the
            // offending column, so the user can find the value.
            EXPECT_EQ(e.Message(), "Variable Motor_On cannot be exported: its INITIAL holds "
                                   "\"~\" or a line break!");
        }
    }
}

TEST(MemberLibraryTest, ALineWithAnotherNumberOfFieldsIsAnError) {
    const std::string twelve = "a~b~c~d~e~f~g~h~i~j~k~l";
    // A row needs 13 fields; these lines have 12, 14 and 1.
    for (const std::string line : {twelve, twelve + "~m~n", std::string("garbage")}) {
        SCOPED_TRACE(line);
        try {
            ParseVariableTable("header\r\n" + twelve + "~m\r\n\r\n" + line + "\r\n", "M_VAR.txt");
            ADD_FAILURE() << "read";
        } catch (const EMemberLibrary& e) {
            // rfind with position 0 matches only at the start, so this tests the beginning of the
            // message.
            EXPECT_EQ(e.Message().rfind("Line 4 of M_VAR.txt has ", 0), 0u) << e.Message();
        }
    }
    // An empty file or a lone header is an empty table, not an error; the header's own field count
    // is not checked.
    EXPECT_TRUE(ParseVariableTable("", "x").empty());
    EXPECT_TRUE(ParseVariableTable("only a header", "x").empty());
}

TEST(MemberLibraryTest, TheHeaderLineNamesTheFirstBlockNumberAndTheDescription) {
    struct Case {
        std::string Definitions;
        std::string Header;
    };
    // Only the [S7] section counts, so the FC number under [ST] is passed over and FB3 is used. A
    // key without a value is skipped, which makes SFC7 the first in the second case. With no
    // number at all the line begins with the slash.
    const Case cases[] = {
        {"[S7]\r\nFCSyNumber=12\r\nFBSyNumber=3\r\n", "FC12/\xA7/Drive"},
        {"[S7]\r\nFCSyNumber=\r\nSFCNumber=7\r\nFBSyNumber=3\r\n", "SFC7/\xA7/Drive"},
        {"[ST]\r\nFCSyNumber=5\r\n[S7]\r\nFBSyNumber=3\r\n", "FB3/\xA7/Drive"},
        {"", "/\xA7/Drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Definitions);
        TStringList definitions;
        definitions.SetText(c.Definitions);
        EXPECT_EQ(GraphHeaderLine(definitions, "Drive"), c.Header);
    }
}

TEST(MemberLibraryTest, AGraphFileIsSplitAtItsHeader) {
    struct Case {
        std::string File;
        bool HasHeader;
        std::string Header;
        std::string Graph;
    };
    const std::string graph = "[Main]\r\nKind=PRAP\r\n";
    // The first line is a header only if it has the "/\xA7/" mark. Header comes without its line
    // break and Graph starts right after it. Without the mark the whole file is the graph,
    // including leading lines such as "x" and "y".
    const Case cases[] = {
        {"FC12/\xA7/Drive\r\n" + graph, true, "FC12/\xA7/Drive", graph},
        {"/\xA7/Drive\r\n" + graph, true, "/\xA7/Drive", graph},
        {graph, false, "", graph},                          // no header line
        {"/\xA7/Drive\r\n", true, "/\xA7/Drive", ""},       // a member without graph
        {"x\r\ny\r\n[Main]\r\n", false, "", "x\r\ny\r\n[Main]\r\n"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const TGraphFileParts parts = SplitGraphFile(c.File);
        EXPECT_EQ(parts.HasHeader, c.HasHeader);
        EXPECT_EQ(parts.Header, c.Header);
        EXPECT_EQ(parts.Graph, c.Graph);
    }
}

TEST(MemberLibraryTest, TheBlockNumberOfADescription) {
    struct Case {
        std::string Block;
        bool Found;
        std::string Key;
        std::string Number;
    };
    // Letters and digits are collected separately, wherever they stand: F1C2 gives the letters FC
    // and the number 12. The key for SFC lacks the "Sy" that the other two have.
    const Case cases[] = {
        {"FC12", true, "FCSyNumber", "12"}, {"FB3", true, "FBSyNumber", "3"},
        {"SFC7", true, "SFCNumber", "7"},   {"F1C2", true, "FCSyNumber", "12"},
        {"Drive", false, "", ""},           {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Block);
        std::string key;
        std::string number;
        EXPECT_EQ(BlockNumberKey(c.Block, key, number), c.Found);
        // For a text without a block number only the result false is checked, not what becomes of
        // key and number.
        if (c.Found) {
            EXPECT_EQ(key, c.Key);
            EXPECT_EQ(number, c.Number);
        }
    }
}

TEST(MemberLibraryTest, TheOperandsOfAFormulaText) {
    const std::string text = "Sum := Speed_1 + 3*Offset; (* Ger\xE4t *)\r\n";
    // An operand is a run of ASCII letters, digits and underscores. Constants such as 3 count,
    // comments are not skipped, and the byte 0xE4 separates, so the commented word becomes "Ger"
    // and "t".
    EXPECT_EQ(Operands(text),
              (std::vector<std::string>{"Sum", "Speed_1", "3", "Offset", "Ger", "t"}));
    EXPECT_EQ(GetOperand(text, 1), "Sum");
    EXPECT_EQ(GetOperand(text, 4), "Offset");
    // Positions count from 1. The text has six operands, so the seventh is empty rather than an
    // error.
    EXPECT_EQ(GetOperand(text, 7), "");
    EXPECT_EQ(GetOperand("", 1), "");

    struct Case {
        TFormulaType Function;
        std::size_t Slots;
    };
    // All cases use the same text with six operands. The arithmetic types need a slot for each of
    // them, while the others get 2 or 1 however many the text has.
    const Case cases[] = {{fcCreateTimer, 2},  {fcInitCounter, 2},     {fcCompare, 2},
                          {fcArithmetic, 6},   {fcSingleArithmetic, 6}, {fcRaisingEdge, 1},
                          {fcTimerGoneOff, 1}, {fcCounterReset, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(FormulaSlotCount(c.Function, text), c.Slots) << strFormulaType[c.Function];
    // A text without operands needs no slots, which is a valid answer.
    EXPECT_EQ(FormulaSlotCount(fcArithmetic, ":= ;"), 0u);
    try {
        // A formula of no specified type has no meaningful count, so it raises an error instead of
        // returning 0.
        FormulaSlotCount(fcNotSpecified, text);
        ADD_FAILURE() << "counted";
    } catch (const EMemberLibrary& e) {
        EXPECT_EQ(e.Message(), "Failure in Formula!");
    }
}

}  // namespace
}  // namespace zelk
