// A Structured Text resource: its tasks and program instances, and for the
// Phoenix variant the online presentation's sender with the questions of
// the build's pre-pass; the sender's stream is run and read back by the
// layout.

#include "translator/targets/st/st_program_entry.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"

#include "translator/scripted_prompts.h"
#include "translator/targets/st/st_resource_fixture.h"
#include "translator/targets/st/st_stream_machine.h"
#include "translator/targets/stream_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

// Copies the list into a vector, which gtest compares and prints as a whole and whose iterators
// allow the slices taken in the tests below.
Lines LinesOf(const TStringList& list) { return Lines(list.begin(), list.end()); }

// Finds the first line equal to the whole text. A missing line gives lines.size(), so a test asks
// for "less than the size" to prove presence and for "equal to the size" to prove absence.
std::size_t IndexOf(const Lines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// The message of the exception the call raises; empty when none.
template <class F>
std::string Refusal(F&& call) {
    // Only the project's Exception is turned into text; an exception of another type leaves the
    // helper and fails the test by itself.
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return std::string();
}

// The two Processor keys serve different ends: the one under [ST] is the name written behind ON in
// the RESOURCE line, the one under [ST-Phoenix] decides whether the controller can send.
constexpr char kPhoenixDefinitions[] =
    "[ST]\r\nProcessor=ILC350PN\r\n[ST-Phoenix]\r\nProcessor=ILC 350 PN, ARM\r\n";

TEST(STResource, TasksAndProgramInstances) {
    // The fixture's constructor resets Globals() and sets the language, so a test has to set its
    // own global fields after this line.
    TSTResource r(Lng_Structured_Text, "[ST]\r\nProcessor=PLC1\r\n");
    TScriptedUserInteraction ui;
    r.Var("Run", dtBOOL, ioLocalStatic);
    // The returned key ties an instance to its task. Keys count up from 50, so Fast gets 50, Once
    // 51 and Background 52.
    const std::int32_t fast = r.Task("Fast", "ST", "INTERVAL=T#100ms\r\nPRIORITY=1\r\n");
    r.Task("Once", "ST", "SINGLE=Run\r\nPRIORITY=2\r\n");
    const std::int32_t background = r.Task("Background", "ST", "PRIORITY=9\r\n");
    // The FB_INST value is split at its comma: "In1 := Run" and "Out1 => Done" become the two
    // parameter lines in the parentheses of PROGRAM Main.
    r.Instance("Main", "Line", etInstanceProgram, fast,
               "[ST]\r\nFB_INST=In1 := Run,Out1 => Done\r\n");
    // A function block instance belongs to no task (key 0). It is expected among the variables of
    // VAR_GLOBAL, not as a PROGRAM line.
    r.Instance("M1", "Motor", etInstanceFB, 0);
    r.Instance("Aux", "Line", etInstanceProgram, background);
    bool noOnline = true;
    auto entry = r.Translate(noOnline);
    // The whole text is compared, so the order of the sections counts too. The date comes from the
    // fixture's fixed clock, 2024-03-05 07:08:09, and the last element is the empty line behind
    // END_RESOURCE.
    EXPECT_EQ(LinesOf(*entry->Implementation),
              (Lines{"RESOURCE Plant ON PLC1  (*the plant*)",
                     "(* DATE & TIME :  05.03.2024 07:08:09 *)",
                     "VAR_GLOBAL",
                     "Run : BOOL; (**)",
                     "M1 : Motor; (*the M1*)",
                     "END_VAR",
                     "(* Declaration of Tasks *)",
                     "TASK Fast(INTERVAL := T#100ms, PRIORITY := 1);",
                     "TASK Once(SINGLE := Run, PRIORITY := 2);",
                     "TASK Background(PRIORITY := 9);",
                     "  (* Call of the Programme Instances *)",
                     "PROGRAM Main WITH Fast : Line (",
                     "    In1 := Run,",
                     "    Out1 => Done);",
                     "PROGRAM Aux WITH Background : Line;",
                     "END_RESOURCE",
                     ""}));
    // A task with PRIORITY only is asked about in the pre-pass.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Text,
              "The TASK \"Background\"\n\rhas neither an entry in SINGLE nor INTERVAL.\n\rIf it "
              "is correct then click OK, otherwise CANCEL.");
    // TaskDataDone marks the pre-pass as over. The second translation must not repeat the
    // question, so the count of boxes stays at 1.
    Globals().TaskDataDone = true;
    r.Translate(noOnline);
    EXPECT_EQ(ui.Shown().size(), 1u);
}

// A task is left out only when no program instance runs in it; values that
// cannot stand in a TASK line stop the translation.
TEST(STResource, TasksThatCannotBeWritten) {
    // The values are chosen to break the line they would be put into: the priority "1); x := (2"
    // would give "PRIORITY := 1); x := (2);", which closes the TASK early and adds a statement.
    // The interval appears in upper case in the messages, the SINGLE as it was written.
    struct Case {
        const char* name;
        const char* keys;
        bool named;
        const char* refusal;  // part of the exception's message; "" for none
        const char* box;      // the first box shown; "" for none
    } cases[] = {
        {"a task without PRIORITY", "INTERVAL=T#1s\r\n", false, "",
         "The TASK \"T\" misses an entry for PRIORITY."},
        {"a task without PRIORITY that runs a program", "INTERVAL=T#1s\r\n", true,
         "The TASK \"T\" misses an entry for PRIORITY, and program instances run WITH it.", ""},
        {"a priority that is no number", "INTERVAL=T#1s\r\nPRIORITY=1); x := (2\r\n", true,
         "The PRIORITY \"1); x := (2\" of TASK \"T\" cannot stand in its TASK line.", ""},
        {"an interval that is no time", "INTERVAL=fast\r\nPRIORITY=1\r\n", true,
         "The INTERVAL \"FAST\" of TASK \"T\" cannot stand in its TASK line.",
         "The value FAST of the name T"},
        {"a single that is no variable", "SINGLE=a b\r\nPRIORITY=1\r\n", true,
         "The SINGLE \"a b\" of TASK \"T\" cannot stand in its TASK line.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSTResource r(Lng_Structured_Text, "[ST]\r\nProcessor=PLC1\r\n");
        TScriptedUserInteraction ui;
        const std::int32_t task = r.Task("T", "ST", c.keys);
        if (c.named) r.Instance("Main", "Line", etInstanceProgram, task);
        bool noOnline = true;
        // Declared outside the lambda so that the result outlives the call; it stays null when
        // Translate throws.
        std::unique_ptr<TProgramEntry_ST1131> entry;
        // A find result of 0 means that the message begins with the expected text. An empty
        // expected text is found at 0 as well, which lets the rows without refusal share this
        // check.
        EXPECT_EQ(Refusal([&] { entry = r.Translate(noOnline); }).find(c.refusal), 0u);
        if (*c.box) {
            ASSERT_FALSE(ui.Shown().empty());
            EXPECT_EQ(ui.Shown()[0].Text.rfind(c.box, 0), 0u) << ui.Shown()[0].Text;
        }
        // After a refusal there is no text to look at. The row that goes on is the task without
        // PRIORITY and without program instance, whose TASK line must be left out.
        if (!entry) continue;
        for (const std::string& line : LinesOf(*entry->Implementation))
            EXPECT_NE(line.rfind("TASK ", 0), 0u) << line;
    }

    // Cancel on the question about a task without SINGLE and INTERVAL.
    TSTResource r(Lng_Structured_Text, "[ST]\r\nProcessor=PLC1\r\n");
    TScriptedUserInteraction ui;
    r.Task("T", "ST", "PRIORITY=3\r\n");
    // The answer has to be queued before Translate runs, because the question is put and answered
    // inside that call. Without a queued answer the translation goes on, as the first test shows.
    ui.Answer(mrCancel);
    bool noOnline = true;
    EXPECT_EQ(Refusal([&] { r.Translate(noOnline); }), "User has to complete an entry in TASK T.");

    // A processor that is no name cannot stand behind ON.
    for (const char* processor : {"", "ILC 150", "PLC;"}) {
        // No task is added here, so no task question can come first and the processor name alone
        // causes the refusal. The three names fail for being empty, for a blank and for a
        // semicolon.
        TSTResource bad(Lng_Structured_Text, std::string("[ST]\r\nProcessor=") + processor);
        EXPECT_NE(Refusal([&] { bad.Translate(noOnline); }).find("is no name that can stand"),
                  std::string::npos)
            << processor;
    }
}

// The vendor variants keep the forms of their tools: the B&R variant the
// interval as written, both "INTERVAL := 0" for a task with a priority only
// and the instance line without PROGRAM.
TEST(STResource, VendorVariantsReadTheirOwnTaskSection) {
    // The processor is still read from [ST], while the tasks keep their keys under [ST-BuR].
    TSTResource r(Lng_ST_BuR, "[ST]\r\nProcessor=X20CP1484\r\n");
    TScriptedUserInteraction ui;
    const std::int32_t fast = r.Task("Fast", "ST-BuR", "INTERVAL=T#10ms\r\nPRIORITY=1\r\n");
    r.Task("Idle", "ST-BuR", "PRIORITY=9\r\n");
    r.Instance("Main", "Line", etInstanceProgram, fast);
    bool noOnline = false;
    auto entry = r.Translate(noOnline);
    for (const char* line : {"TASK Fast(INTERVAL := T#10ms, PRIORITY := 1);",
                             "TASK Idle(INTERVAL := 0, PRIORITY := 9);", "Main  WITH Fast: Line;"})
        EXPECT_LT(IndexOf(LinesOf(*entry->Implementation), line), entry->Implementation->Count())
            << line;
    // The sender belongs to the Phoenix variant; an index equal to the count shows that its
    // program was not written here.
    EXPECT_EQ(IndexOf(LinesOf(*entry->Implementation), "PROGRAM Send_OnlPres"),
              entry->Implementation->Count());
}

class STResourceSender : public ::testing::Test {
protected:
    // R is built before this body runs and resets Globals() in its constructor, so the stream
    // settings have to be set here and not earlier. The 300 returns as the array bound and as
    // header word 0, the "40" as the instance offset. Level is declared before Alarm on purpose:
    // the global section keeps that order, the sender's external section sorts by name.
    STResourceSender() : R(Lng_ST_Phoenix, kPhoenixDefinitions) {
        Globals().NumberOfBytesInStream = 300;
        Globals().LastByteOfLastProgram = "40";
        R.Var("Level", dtINT, ioLocalStatic);
        R.Var("Alarm", dtBOOL, ioLocalStatic);
        R.Var("Start", dtBOOL, ioAddrIn, "I0.1");
        const std::int32_t task = R.Task("Main", "ST-Phoenix", "INTERVAL=T#20ms\r\nPRIORITY=5\r\n");
        R.Instance("PI", "P", etInstanceProgram, task);
    }

    // A reference into the resource's own definitions, so what a test writes here is what the next
    // Translate reads.
    TMappedIniFile& Definitions() { return *R.Msr.LanguageDefinitions; }
    // A missing key reads as an empty string.
    std::string Key(const char* key) { return Definitions().ReadString("ST-Phoenix", key, ""); }

    TSTResource R;
    TScriptedUserInteraction UI;
    TScriptedPrompts Prompts;
};

// The pre-pass asks for the link until its address passes the check, and
// for the sender task's interval (without "ms") and priority.
TEST_F(STResourceSender, PrePassAsksForTheLinkAndTheTask) {
    // The answers are used up in order. Port "50a" is no number and is refused, so the second pair
    // is needed. Both task questions share one title and one list: "100ms" is refused for its
    // unit, "100" becomes the interval and "15" the priority.
    Prompts.Connections = {{"50a", "127.0.0.1"}, {"5000", "127.0.0.1"}};
    Prompts.Values["Task for Online Presentation"] = {"100ms", "100", "15"};
    bool noOnline = false;
    auto entry = R.Translate(noOnline);
    EXPECT_FALSE(noOnline);
    EXPECT_TRUE(Globals().MakeXML_File);
    ASSERT_EQ(UI.Shown().size(), 2u);
    EXPECT_EQ(UI.Shown()[0].Text,
              "Your input was incorrect:\n\rPORT: 50a\n\rIP: 127.0.0.1\n\rPlease enter new values.");
    EXPECT_EQ(UI.Shown()[1].Text,
              "You have to enter a value of task interval without \"ms\". Click HELP if necessary");
    EXPECT_EQ(Prompts.Asked,
              (Lines{"Connection  ", "Connection 50a 127.0.0.1",
                     "Task for Online Presentation / Task interval in milli seconds / ",
                     "Task for Online Presentation / Task interval in milli seconds / 100ms",
                     "Task for Online Presentation / Recommended Priority: 10 .. 25 /  "}));
    // The accepted answers are stored in the definitions, from which the main pass takes them
    // without asking again.
    EXPECT_EQ(Key("ConnProtocol"), "UDP");
    EXPECT_EQ(Key("PortLabel"), "5000");
    EXPECT_EQ(Key("IP"), "127.0.0.1");
    EXPECT_EQ(Key("ONLPRS_INTERVAL"), "100");
    EXPECT_EQ(Key("ONLPRS_PRIORITY"), "15");
    const Lines lines = LinesOf(*entry->Implementation);
    // The pre-pass only collects the data; the sender's task line must not appear yet.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("TASK ONLPRS", 0) == 0; }),
              0);

    // A prompt closed without an address that passes stops the build.
    Prompts.Connections = {{"5000", "127.0.0"}};
    // With a valid address stored the link would not be asked for again, so the IP is cleared
    // first. The one scripted answer has only three number groups and fails the check, and no
    // further answer follows.
    Definitions().WriteString("ST-Phoenix", "IP", "");
    EXPECT_EQ(Refusal([&] { R.Translate(noOnline); }),
              "The online presentation of RESOURCE \"Plant\" needs the port and the IP address of "
              "the computer that shows it.");
}

// The main pass writes the stream's array type and the sender ahead of the
// resource, and the sender's task at half the interval.
TEST_F(STResourceSender, MainPassWritesTheSender) {
    // These are the values the pre-pass stores in the test above, written directly so that this
    // test does not depend on the prompts.
    for (const auto& [key, value] :
         {std::pair{"ConnProtocol", "UDP"}, {"PortLabel", "5000"}, {"IP", "127.0.0.1"},
          {"ONLPRS_INTERVAL", "100"}, {"ONLPRS_PRIORITY", "15"}})
        Definitions().WriteString("ST-Phoenix", key, value);
    Globals().TaskDataDone = true;
    bool noOnline = false;
    auto entry = R.Translate(noOnline);
    EXPECT_TRUE(Prompts.Asked.empty());
    const Lines lines = LinesOf(*entry->Implementation);
    const std::size_t attachment = IndexOf(lines, "(*Header SEND*)");
    // The slices below are cut at this index, so a missing marker has to stop the test here.
    ASSERT_LT(attachment, lines.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(attachment)),
              (Lines{"TYPE ",
                     " TONLPRES_ARRAY : ARRAY[0..300] OF BYTE;",
                     "END_TYPE",
                     "",
                     "PROGRAM Send_OnlPres",
                     "VAR",
                     "IP_CONNECT_Inst:IP_CONNECT;",
                     "ConnValid:BOOL;",
                     "ConnID:INT;",
                     "ConnError:BOOL;",
                     "ConnStatus:INT;",
                     "Count:INT;",
                     "IP_USEND_VARS:IP_USEND;",
                     "Send_REQ:BOOL;",
                     "UsendDone:BOOL;",
                     "UsendErr:BOOL;",
                     "UsendStatus:INT;",
                     "OnlPres16BitChange:WORD; (*automatically inserted*)",
                     "END_VAR",
                     "VAR_EXTERNAL",
                     "Alarm: BOOL;",
                     "Level: INT;",
                     "Start: BOOL;",
                     "ONLPRES_ARRAY:TONLPRES_ARRAY;",
                     "END_VAR"}));
    // The PARTNER text is put together from ConnProtocol, PortLabel and IP. The line also marks
    // the end of the part that fills the stream.
    const std::size_t connect = IndexOf(
        lines, "IP_CONNECT_Inst(EN_C:=TRUE, PARTNER:='/UDP /ACTIVE /PORT=5000 /IP=127.0.0.1');");
    ASSERT_LT(connect, lines.size());
    const std::size_t resource = IndexOf(lines, "RESOURCE Plant ON ILC350PN  (*the plant*)");
    ASSERT_LT(resource, lines.size());
    // One line stands between the sender's END_PROGRAM and the RESOURCE line, hence the distance
    // of 2.
    EXPECT_EQ(lines[resource - 2], "END_PROGRAM");
    // Starts two lines on, behind the RESOURCE line and the date line. Intervals are plain
    // milliseconds here: T#20ms is written as 20, and the stored 100 is halved to 50 for ONLPRS.
    EXPECT_EQ(Lines(lines.begin() + static_cast<long>(resource) + 2, lines.end()),
              (Lines{"VAR_GLOBAL",
                     "Level : INT; (**)",
                     "Alarm : BOOL; (**)",
                     "OffSetRsce:INT;(*automatically inserted*)",
                     "ONLPRES_ARRAY:TONLPRES_ARRAY;(*automatically inserted*)",
                     "Start AT %IX 2 : BOOL;(**)",
                     "END_VAR",
                     "(* Declaration of Tasks *)",
                     "TASK Main(INTERVAL := 20, PRIORITY := 5);",
                     "TASK ONLPRS(INTERVAL := 50, PRIORITY := 15);",
                     "  (* Call of the Programme Instances *)",
                     "PI  WITH Main: P;",
                     "Send_OnlPres_Inst WITH ONLPRS: Send_OnlPres;",
                     "END_RESOURCE",
                     ""}));

    // One cycle of the sender's attachment, read back by the layout.
    TOnlPresMachine machine(301);
    // The two bytes of Level differ, so a swapped byte order would be noticed: 0x0A0B is 2571,
    // 0x0B0A would read as 2826.
    machine.Values = {{"Level", 0x0A0B}, {"Alarm", 1}, {"Start", 1}};
    // Runs from the header marker up to, but not including, the IP_CONNECT call, so the machine
    // executes the filling of the array and none of the communication blocks.
    machine.Run(Lines(lines.begin() + static_cast<long>(attachment),
                      lines.begin() + static_cast<long>(connect)));
    const TDatagramReader reader(machine.Array, TDatagramReader::StructuredText);
    EXPECT_EQ(reader.HeaderWord(0), 300);
    EXPECT_EQ(reader.InstanceOffset(), 40);
    std::int32_t end = 0;
    // The widths 1, 16 and 1 stand for Alarm, Level and Start, in the order of the sender's
    // VAR_EXTERNAL section. The call also sets end, the position behind the last value.
    const std::vector<TPlace> places =
        TStreamLayout::Member(reader.DataStart(), {{1}, {}, {16, 1}}, end, false);
    EXPECT_EQ(reader.Value(places[0]), 1);
    EXPECT_EQ(reader.Value(places[1]), 0x0A0B);
    EXPECT_EQ(reader.Value(places[2]), 1);
    // The byte count kept by the writer has to agree with the end that the layout works out
    // independently.
    EXPECT_EQ(Globals().ByteCount, end);
}

// A processor that cannot send switches the online presentation off; the
// resource is written without sender.
TEST_F(STResourceSender, ProcessorThatCannotSend) {
    // Compared with the accepted "ILC 350 PN, ARM", the first name lacks the ARM part, the second
    // has ETH in place of PN and the third PPC in place of ARM.
    for (const char* processor : {"ILC 350 PN", "ILC 350 ETH, ARM", "ILC 350 PN, PPC"}) {
        SCOPED_TRACE(processor);
        Definitions().WriteString("ST-Phoenix", "Processor", processor);
        // R and UI serve all three rounds. Without clearing, the second round would count two
        // boxes; MakeXML_File is set again because the round before switched it off.
        UI.ClearShown();
        Globals().MakeXML_File = true;
        bool noOnline = false;
        auto entry = R.Translate(noOnline);
        EXPECT_TRUE(noOnline);
        EXPECT_FALSE(Globals().MakeXML_File);
        ASSERT_EQ(UI.Shown().size(), 1u);
        EXPECT_EQ(UI.Shown()[0].HelpContext, 256);
        const Lines lines = LinesOf(*entry->Implementation);
        // The RESOURCE line comes first, so neither the array type nor the sender stands ahead of
        // it. Its name still comes from [ST], which this test leaves alone.
        EXPECT_EQ(lines[0], "RESOURCE Plant ON ILC350PN  (*the plant*)");
        for (const char* absent : {"PROGRAM Send_OnlPres", "OffSetRsce:INT;(*automatically inserted*)",
                                   "Send_OnlPres_Inst WITH ONLPRS: Send_OnlPres;"})
            EXPECT_EQ(IndexOf(lines, absent), lines.size()) << absent;
        EXPECT_TRUE(Prompts.Asked.empty());
    }
}

// The stored address is checked before it is written into the sender.
TEST_F(STResourceSender, StoredAddressThatFailsTheCheckIsNotWritten) {
    // One part of the pair is wrong in each row: a letter in the port, a quote that would end the
    // PARTNER string early, a port above 65535, and a number group above 255.
    for (const auto& [port, ip] : {std::pair{"50a", "127.0.0.1"}, {"5000", "127.0.0.1' /X"},
                                   {"70000", "127.0.0.1"}, {"5000", "1.2.3.256"}}) {
        SCOPED_TRACE(std::string(port) + " " + ip);
        Definitions().WriteString("ST-Phoenix", "PortLabel", port);
        Definitions().WriteString("ST-Phoenix", "IP", ip);
        // Interval and priority are valid, so that the address is what stops the translation.
        Definitions().WriteString("ST-Phoenix", "ONLPRS_INTERVAL", "100");
        Definitions().WriteString("ST-Phoenix", "ONLPRS_PRIORITY", "15");
        // In the main pass the stored address is not asked for again; a bad one ends in the same
        // message as a prompt closed without a valid address.
        Globals().TaskDataDone = true;
        bool noOnline = false;
        EXPECT_NE(Refusal([&] { R.Translate(noOnline); }).find("needs the port and the IP address"),
                  std::string::npos);
    }
}

}  // namespace
