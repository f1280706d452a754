// A STEP 7 resource: its global data block, the sending function of the
// online presentation for a communication processor (21) and a PN
// interface (22), the trigger of the stream and the organisation blocks;
// and the S7-300 and S7-400 variants.

#include "translator/targets/step7/s7_variants.h"

#include "shared/exception.h"
#include "shared/mapped_ini_file.h"
#include "statemachine/msr_list.h"
#include "translator/language_switch.h"

#include "statemachine/node_fixture.h"
#include "translator/targets/step7/step7_entry_fixture.h"
#include "translator/targets/step7/step7_rules.h"
#include "translator/targets/step7/step7_stream_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// The processor text steers the choice of configuration: from the 20 set in SetUp, a translation
// with kCP ends at 21 and one with kPN at 22.
constexpr char kCP[] = "CPU 315-2 DP EH13 CP 343-1";
constexpr char kPN[] = "CPU 317-2 PN/DP EK14";
// Serves as the key under which the tests queue answers for the interval prompt.
constexpr char kInterval[] = "Online Presentation Interval";

// Runs whole resource translations with scripted answers. Resource fills Instances, the test
// queues its answers in UI and Prompts, Translate runs the writer, and ExpectStep7 checks the form
// of what came out. Answers must be queued before Translate, because the dialogs come up during
// it.
class Step7ResourceTest : public Step7EntryTest {
protected:
    void SetUp() override {
        Step7EntryTest::SetUp();
        TGlobalSettings& g = Globals();
        g.S7.SoftwareConfig = 20;  // the build chose the UDP link
        g.NumberOfBytesInStream = 60;
        // The stream's bytes start at marker byte 1900. The CP variant puts six header bytes in
        // front, which is why its tests expect 1894, while the PN variant sends from 1900 itself.
        g.S7.FirstMB = 1900;
        g.LastByteOfLastProgram = "40";
    }

    // A resource with a task in OB 1 calling a program instance; with
    // more "DBNumber=..." it has a static.
    std::unique_ptr<TMsrList> Resource(const std::string& processor,
                                       const std::string& more = "") {
        // CLOCKMEM gives the marker byte and the stored interval picks the bit in it, so 10 and
        // 400 ms lead to M10.2 in clock mode.
        auto list = Member("R", etResource,
                           "PROCESSOR=" + processor + "\r\nIP=127.0.0.1\r\nPortLabel=4951\r\n" +
                               "ONLPRS_INTERVAL=400\r\nCLOCKMEM=10\r\n" + more,
                           "Plant");
        // The number and the global data go together because the translation can refuse either one
        // without the other, as DataBlockNumberAndGlobalData shows.
        if (more.find("DBNumber") != std::string::npos) Var(*list, "Counter", dtINT, ioLocalStatic);
        Task(Instances, 1, "Main", "OBNumber=1\r\nPRIORITY=1\r\n", "main cycle");
        // The 1 after the type's settings is the number of the task "Main" above, which puts the
        // call of this instance into OB 1.
        Instance(Instances, "PI", "Prog", etInstanceProgram, "DBNumber=5\r\n", "FBNumber=9\r\n", 1,
                 "the program");
        return list;
    }

    // The entry is given the addresses of the list and of Instances, so both should outlive the
    // returned entry. With noOnline set, the resource is translated without the online
    // presentation.
    std::unique_ptr<TProgramEntry_S7_300> Translate(TMsrList& list, bool noOnline = false) {
        auto entry = std::make_unique<TProgramEntry_S7_300>(etResource, &list, &Instances, "1.0",
                                                            nullptr);
        entry->TranslateResource(noOnline);
        return entry;
    }

    // Checks form, not content: the source goes by block structure, labels, jumps and declared
    // names, the table by its fields and duplicates. Empty output has no violations either, so
    // tests also look for the particular lines they expect.
    static void ExpectStep7(const TProgramEntry& entry) {
        const TStep7Source source = CheckStep7Source(LinesOf(*entry.Implementation));
        EXPECT_TRUE(source.Violations.empty()) << testing::PrintToString(source.Violations);
        const std::vector<std::string> table = CheckSymbolTable(LinesOf(*entry.Declaration));
        EXPECT_TRUE(table.empty()) << testing::PrintToString(table);
    }

    // Resource adds to this dictionary without emptying it, so a test that builds a second
    // resource has to clear the instances and replace the task dictionary first.
    TInstancesDict Instances;
};

// Configuration 21: the receiver's port 4951 and address 127.0.0.1 ahead of
// the body, sent through AG_LSEND on the clock-memory bit of 400 ms.
TEST_F(Step7ResourceTest, CommunicationProcessorInClockMode) {
    auto list = Resource(kCP, "UDP_ConnID=1\r\nUDP_LADDR=W#16#0110\r\nDBNumber=2\r\n");
    UI.Answer(mrOk);  // the clock memory, not an interrupt OB
    auto entry = Translate(*list);
    ExpectStep7(*entry);
    EXPECT_EQ(Globals().S7.SoftwareConfig, 21);
    const Lines awl = LinesOf(*entry->Implementation);

    // The global data block with the connection's variables.
    for (const char* line : {"DATA_BLOCK  \"R\"", "TITLE =  Global Variables (05.03.2024 14:30:00)",
                             "Counter : INT; // ", "OffSetRsce : INT; //aut. inserted",
                             "SEND_REQ : BOOL; //aut. inserted", "END_STRUCT;",
                             "FUNCTION \"Send_OnlPres\" : VOID",
                             "  ID    := 1,               // aus NetPro-UDP-Verbindung",
                             "  LADDR := W#16#0110,                //aus NetPro-UDP-Verbindung",
                             "  SEND  := P#M1894.0 BYTE 60,"})
        EXPECT_TRUE(Contains(awl, line)) << line;
    // The clock bit gates the send request.
    const auto fp = std::find(awl.begin(), awl.end(), "FP    \"R\".CLOCKFP;");
    ASSERT_NE(fp, awl.end());
    // Byte 10 comes from CLOCKMEM and bit 2 from the 400 ms interval. The same bit is read once
    // for the rising edge (FP) and once for the falling edge (FN), each with its own edge memory
    // in the data block.
    EXPECT_EQ(*(fp - 1), "U M10.2;// Clock Memory, 400ms");
    const auto fn = std::find(awl.begin(), awl.end(), "FN    \"R\".CLOCKFN;");
    EXPECT_EQ(*(fn - 1), "U M10.2;");
    // OB 1 calls the instance and sends.
    const auto ob = std::find(awl.begin(), awl.end(), "ORGANIZATION_BLOCK  \"Main\"");
    ASSERT_NE(ob, awl.end());
    // The search starts at the head of "Main", so that the end found belongs to this block. The
    // two lines before it fix the order: first the program instance, then the sending function.
    const auto end = std::find(ob, awl.end(), "END_ORGANIZATION_BLOCK");
    EXPECT_EQ(Lines(end - 2, end), (Lines{"CALL \"Prog\", \"PI\" ;", "CALL \"Send_OnlPres\";"}));

    // The rows are compared as a whole, so an extra row or a changed order fails as well.
    EXPECT_EQ(LinesOf(*entry->Declaration),
              (Lines{"\"R\",\"DB 2\",\"DB 2\",\"CPU 315-2 DP EH13 CP 343-1 / Plant\"",
                     "\"Send_OnlPres\",\"FC 2047\",\"FC 2047\",\"Programm Online Presentation\"",
                     "\"AG_LSEND\",\"FC 50\",\"FC 50\",\"Send Function of Byte Stream\"",
                     "\"Main\",\"OB 1\",\"OB 1\",\"main cycle\"",
                     "\"PI\",\"DB 5\",\"FB 9\",\"the program\""}));
    // The translation itself writes the protocol into the resource's settings; Resource did not
    // put it there.
    EXPECT_EQ(list->LanguageDefinitions->ReadString("S7", "ConnProtocol", ""), "UDP");

    // The header statements give the datagram's six address bytes.
    const auto header = std::find(awl.begin(), awl.end(), "//Header SEND");
    const auto headerEnd = std::find(awl.begin(), awl.end(), "//End Header");
    ASSERT_NE(header, awl.end());
    // The port is split into two bytes, high byte first: 4951 is 16#1357, so 16#13 goes to MB1894
    // and 16#57 is loaded next.
    EXPECT_EQ(Lines(header + 1, header + 4),
              (Lines{"L W#16#13;", "T MB1894; //Port: 4951", "L W#16#57;"}));
    // Running the header statements tests the bytes they leave in memory, whatever instructions
    // produce them. The memory must reach past byte 1894, where the header begins.
    TS7Machine machine(2000);
    machine.Run(Lines(header, headerEnd));
    // The reader gets the memory from the header's first byte on, and 21 tells it which
    // configuration's layout to read: two bytes of port and four of address.
    const TDatagramReader reader(
        std::vector<std::uint8_t>(machine.Memory.begin() + 1894, machine.Memory.end()), 21);
    EXPECT_EQ(reader.Port(), 4951);
    EXPECT_EQ(reader.Address(), "127.0.0.1");
}

// The interval of an interrupt-mode stream must be a default cycle of an
// OB the CPU has and no task uses; 400 ms is none, in clock mode bit 2.
TEST_F(Step7ResourceTest, StreamInterval) {
    struct Case {
        const char* name;
        TModalResult mode;
        // Answers are used in turn. In the first case 400 is refused as no default cycle, in the
        // second 1000 as the cycle of an OB this CPU does not have; both then go on with 100, the
        // cycle of OB 35.
        std::deque<std::string> answers;  // the prompt's answers (it shows the stored 400)
        const char* refusal;               // the first message, empty for none
        const char* result;                // the line that shows the choice
    } cases[] = {
        {"400 ms in interrupt mode", mrYes, {"400", "100"},
         "Please type in one of the default cycles of the cyclic interrupt OBs:", "OB35_EXC_FREQ : INT ;\t//Frequency of execution (msec)"},
        {"an OB the CPU lacks", mrYes, {"1000", "100"},
         "Your project contains the CPU CPU 315-2 DP EH13 CP 343-1\n\rand it handles the alarm "
         "OBs that are linked with\n\rdefault cycles: OB35: 100ms\n\rType in one of these values "
         "(without \"ms\").",
         "UN \"R\".ClM; // Clock Memory, 100ms"},
        {"400 ms on the clock memory", mrOk, {}, "", "U M10.2;// Clock Memory, 400ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds the same resource, task and instance again, so the blocks, tasks and
        // instances of the case before must go first. The shown messages are cleared too, or an
        // old refusal would be taken for this case's first message.
        Blocks.Clear();
        Instances.TaskDict = std::make_unique<TTaskDict>();
        Instances.Clear();
        UI.ClearShown();
        auto list = Resource(kCP, "UDP_ConnID=1\r\nUDP_LADDR=W#16#0110\r\nDBNumber=2\r\n");
        UI.Answer(c.mode);
        // Drops answers left from the case before, so that they cannot reach this case's prompt.
        Prompts.Values.clear();
        Prompts.Values[kInterval] = c.answers;
        auto entry = Translate(*list);
        ExpectStep7(*entry);
        const Lines awl = LinesOf(*entry->Implementation);
        EXPECT_TRUE(Contains(awl, c.result));
        std::string first;
        // Other kinds of message are passed over, so the question about the sending mode does not
        // count as the refusal unless it is of kind mtCustom.
        for (const TShownMessage& shown : UI.Shown())
            if (shown.Kind == mtCustom && first.empty()) first = shown.Text;
        // Only as much of the message as the expected text is long gets compared, so an
        // expectation may give just its beginning.
        EXPECT_EQ(first.substr(0, std::string(c.refusal).size()), c.refusal);
    }
    // An interval whose OB a task has is refused too; a prompt closed
    // without an accepted value fails the resource.
    Blocks.Clear();
    Instances.TaskDict = std::make_unique<TTaskDict>();
    Instances.Clear();
    auto list = Resource(kCP, "UDP_ConnID=1\r\nUDP_LADDR=W#16#0110\r\nDBNumber=2\r\n");
    // OB 35 is the one cyclic interrupt OB this CPU offers, and the task "Fast" now occupies it,
    // so 100 ms is taken although the CPU supports it.
    Task(Instances, 2, "Fast", "OBNumber=35\r\nINTERVAL=T#100MS\r\nPRIORITY=12\r\n");
    UI.Answer(mrYes);
    // A single answer: once it is refused nothing is left to type in, and the translation ends
    // with the refusal as its error.
    Prompts.Values[kInterval] = {"100"};
    EXPECT_EQ(Message([&] { Translate(*list); }),
              "The interval 100 ms belongs to OB 35, which is the organisation block of the task "
              "\"Fast\".\n\rType in another interval for the online presentation.");
}

// Configuration 22: the connection blocks ahead of the function, whole;
// the PN connection with the CPU's device ID; the connection ID asked for.
TEST_F(Step7ResourceTest, ProfinetInterface) {
    // No further settings means no DB number and no static, which leads to the automatically
    // chosen data block number checked below.
    auto list = Resource(kPN);
    Task(Instances, 3, "Startup", "OBNumber=100\r\nPRIORITY=27\r\n");
    UI.Answer(mrOk);
    // "x7" is refused because it is not made of digits only. "7" is then accepted, appears in the
    // source as W#16#7 and is stored in the settings.
    Prompts.Values["Value of Connection ID"] = {"x7", "7"};
    auto entry = Translate(*list);
    ExpectStep7(*entry);
    EXPECT_EQ(Globals().S7.SoftwareConfig, 22);
    const Lines awl = LinesOf(*entry->Implementation);
    const auto function = std::find(awl.begin(), awl.end(), "FUNCTION \"Send_OnlPres\" : VOID");
    const auto blocks = std::find(awl.begin(), awl.end(), "DATA_BLOCK \"TCON_PAR_Inst\"");
    ASSERT_NE(function, awl.end());
    // This also catches missing connection blocks: find would then return the end, which cannot
    // lie before the function. The assertion above is needed first, since a missing function would
    // make any position count as earlier.
    ASSERT_LT(blocks, function);
    // Seven lines, up to and including the blank one, show that the block was copied whole. The
    // escape \xFC is the single byte for the umlaut in a Latin-1 text, not a UTF-8 sequence.
    EXPECT_EQ(Lines(blocks, blocks + 7),
              (Lines{"DATA_BLOCK \"TCON_PAR_Inst\"", "TITLE = Daten f\xFCr Verbindungsaufbau ",
                     "VERSION : 1.0", "\"TCON_PAR\"", "BEGIN", "END_DATA_BLOCK", ""}));
    // 16#13 and 16#57 are the port 4951 again, and 16#7F is 127, the first number of the address.
    // DATA points at M1900.0 because here the port and address are not sent as a header in front
    // of the stream.
    for (const char* line :
         {"ID := W#16#7,", "DATA := P#M1900.0 BYTE 60,", "L B#16#02;", "L B#16#7F;",
          "L B#16#13;", "L B#16#57;", "UN M10.2;// Clock Memory, 400ms", "CALL \"UDT_INIT\";",
          "CALL \"Send_OnlPres\";"})
        EXPECT_TRUE(Contains(awl, line)) << line;
    // The accepted ID is written back to the settings, from which a later build can read it.
    EXPECT_EQ(list->LanguageDefinitions->ReadString("S7", "UDP_ConnID", ""), "7");
    // Without global variables the data block takes the CPU's last number.
    EXPECT_EQ(LinesOf(*entry->Declaration).front(),
              "\"R\",\"DB 16000\",\"DB 16000\",\"CPU 317-2 PN/DP EK14 / Plant\"");
    // The refusal may stand anywhere among the messages shown, and only its beginning is compared.
    EXPECT_TRUE(std::any_of(UI.Shown().begin(), UI.Shown().end(), [](const TShownMessage& m) {
        return m.Text.rfind("The string \"x7\" contains others than only digits!", 0) == 0;
    }));

    // Without a connection ID there is no connection.
    Blocks.Clear();
    Instances.Clear();
    Instances.TaskDict = std::make_unique<TTaskDict>();
    auto none = Resource(kPN);
    UI.Answer(mrOk);
    // With no answers queued the prompt for the connection ID yields nothing, and the resource has
    // no stored ID to fall back on.
    Prompts.Values.clear();
    EXPECT_EQ(Message([&] { Translate(*none); }),
              "No connection ID of the UDP connection is given to RESOURCE \"R\" (NetPro: "
              "Properties of UDP connection).");
}

// Covers both mismatches between the DB number and the global data. Data without a number is an
// error even without the online presentation. A number without data is an error with the
// presentation under configuration 10, but only a message without it.
TEST_F(Step7ResourceTest, DataBlockNumberAndGlobalData) {
    auto withData = Member("R", etResource, "PROCESSOR=" + std::string(kCP) + "\r\n");
    Var(*withData, "Counter", dtINT, ioLocalStatic);
    EXPECT_EQ(Message([&] { Translate(*withData, true); }),
              "There is no DB number inserted to RESOURCE \"R\". Type in a number and build new.");

    auto superfluous = Member("R", etResource, "DBNumber=4\r\nPROCESSOR=" + std::string(kCP));
    // Replaces the 20 from SetUp, so this part does not take the UDP link.
    Globals().S7.SoftwareConfig = 10;
    EXPECT_EQ(Message([&] { Translate(*superfluous); }),
              "There is a DB number inserted to RESOURCE \"R\". Delete it and build new.");
    // The same list now goes through: the user is told that number 4 has no use, and the
    // translation continues without writing a data block.
    auto entry = Translate(*superfluous, true);
    EXPECT_EQ(UI.LastText(), "There are no declarations of local variables, therefore\n\rthe DB "
                             "number 4 is senceless in the RESOURCE R.");
    EXPECT_FALSE(Contains(LinesOf(*entry->Implementation), "DATA_BLOCK  \"R\""));
}

// Calls the writers of the organisation blocks one by one instead of translating a whole resource,
// so each part's output can be seen alone.
TEST_F(Step7ResourceTest, OrganisationBlocks) {
    auto list = Member("R", etResource, "", "Plant");
    TProgramEntry_S7_300 entry(etResource, list.get(), &Instances, "1.0", nullptr);
    entry.WriteVariablesDeclarationOB(35);
    // The declarations mirror the 20 bytes of start information the CPU puts at the beginning of
    // an OB's local data: six bytes, a WORD and two INT of two bytes each, and eight bytes of date
    // and time. Order and types therefore matter, including the reserved entries.
    EXPECT_EQ(LinesOf(*entry.Implementation),
              (Lines{"OB35_EV_CLASS : BYTE ;\t//Bits 0-3 = 1 (Coming event), Bits 4-7 = 1 (Event "
                     "class 1)",
                     "OB35_STRT_INF : BYTE ;\t//16#36 (OB 35 has started)",
                     "OB35_PRIORITY : BYTE ;\t//12 (Priority of 1 is lowest)",
                     "OB35_OB_NUMBR : BYTE ;\t//35 (Organization block 35, OB35)",
                     "OB35_RESERVED_1 : BYTE ;\t//Reserved for system",
                     "OB35_RESERVED_2 : BYTE ;\t//Reserved for system",
                     "OB35_PHASE_OFFSET : WORD ;\t//Phase offset (msec)",
                     "OB35_RESERVED_3 : INT ;\t//Reserved for system",
                     "OB35_EXC_FREQ : INT ;\t//Frequency of execution (msec)",
                     "OB35_DATE_TIME : DATE_AND_TIME ;\t//Date and time OB35 started", "END_VAR",
                     "BEGIN", "NETWORK", ""}));
    // These numbers stand for different kinds of OB, each with start information of its own. A new
    // entry for each keeps one block's lines out of the next check.
    for (int ob : {1, 10, 20, 40, 60, 100, 102}) {
        TProgramEntry_S7_300 other(etResource, list.get(), &Instances, "1.0", nullptr);
        // The order of the calls makes up the block: head, declarations up to BEGIN and NETWORK, a
        // statement as body, then the end. The checker reports a block that is left open or a
        // statement outside the code part.
        other.WriteImplementationOB("T");
        other.WriteVariablesDeclarationOB(ob);
        other.Implementation->Add("CLR;");
        other.WriteTailOB();
        const TStep7Source source = CheckStep7Source(LinesOf(*other.Implementation));
        EXPECT_TRUE(source.Violations.empty()) << ob << testing::PrintToString(source.Violations);
    }
    // OB 61: the task's problem box and no row, then its block fails.
    Task(Instances, 1, "Odd", "OBNumber=61\r\nPRIORITY=25\r\n");
    TProgramEntry_S7_300 odd(etResource, list.get(), &Instances, "1.0", nullptr);
    // The symbol row is skipped with a message and no exception, so the failure comes only later,
    // when WriteTaskDict has to write the block itself.
    odd.WriteDeclarationOB();
    EXPECT_TRUE(odd.Declaration->Empty());
    EXPECT_EQ(UI.LastText().rfind("There are unfortunately some Problems with the Task \"Odd\"", 0),
              0U);
    EXPECT_EQ(Message([&] { odd.WriteTaskDict(); }),
              "SORRY, by the present version unrecognized/unsupported OB NUMBER: \"61\"");
}

// Pins the limits by which the two CPU families differ, first on the variant classes and then on
// the program entries that the language switch creates.
TEST(Step7VariantsTest, LimitsOfTheProcessors) {
    TStringList out;
    TMsrList list("M", "", etFunction, "", false, false, false);
    const TS7_300 s7_300(list, out, nullptr);
    const TS7_400 s7_400(list, out, nullptr);
    EXPECT_EQ((std::vector<int>{s7_300.MaxTimer(), s7_300.MaxCounter(), s7_300.MaxFB_FC_Nr()}),
              (std::vector<int>{128, 64, 127}));
    EXPECT_EQ((std::vector<int>{s7_400.MaxTimer(), s7_400.MaxCounter(), s7_400.MaxFB_FC_Nr(),
                                s7_400.MaxDB_Nr()}),
              (std::vector<int>{255, 64, 4999, 5999}));
    // The escapes are single Latin-1 bytes. The texts for the last marker differ by family, M255.7
    // against M8191.7, while the text for the first one is the same.
    EXPECT_EQ(s7_300.LetzterMerkerHardware(), "Bis M255.7 oder\r\n    DBn.DBXm.7 (m, n gem\xE4\xDF CPU!)");
    EXPECT_EQ(s7_400.LetzterMerkerHardware(), "Bis M8191.7 oder\r\n    DBn.DBXm.7 (m, n gem\xE4\xDF CPU!)");
    EXPECT_EQ(s7_300.ErsterMerkerHardware(), s7_400.ErsterMerkerHardware());
    // The DB limit lives in different classes for the two families: for the S7-300 the entry
    // answers 127 and this class raises an error, for the S7-400 this class answers 5999 and the
    // entry raises it.
    EXPECT_THROW(s7_300.MaxDB_Nr(), EAbstractError);

    // The language switch builds the two targets' entries.
    auto entry300 = GetProgramEntryClass(Lng_S7_300).CreateShort(etResource, &list, nullptr, "",
                                                                 nullptr);
    auto entry400 = GetProgramEntryClass(Lng_S7_400).CreateShort(etResource, &list, nullptr, "",
                                                                 nullptr);
    // A wrong class stops the test here, before the reference casts below, which would throw.
    ASSERT_NE(dynamic_cast<TProgramEntry_S7_300*>(entry300.get()), nullptr);
    ASSERT_NE(dynamic_cast<TProgramEntry_S7_400*>(entry400.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TProgramEntry_Step7&>(*entry300).MaxDB_Nr(), 127);
    EXPECT_THROW(dynamic_cast<TProgramEntry_Step7&>(*entry400).MaxDB_Nr(), EAbstractError);
    // The extension is appended to the full path as given: ".awl" for the source and ".sdf" for
    // the symbol table.
    EXPECT_EQ(entry300->FormatImplementationFileName("C:\\out\\R"), "C:\\out\\R.awl");
    EXPECT_EQ(entry400->FormatDeclarationFileName("C:\\out\\R"), "C:\\out\\R.sdf");
    EXPECT_FALSE(entry300->SeparateFiles());
}

}  // namespace
