/*
 * Checks the S7 rules of the translator: organization block numbers, processor limits, S7-200
 * addresses and timers, operand types and symbol names. Most tests run a table of literal cases
 * against functions that take part of their input from global state. UseProcessor sets the
 * processor type, while S7Globals holds the address counter and the symbol list, which grow from
 * call to call. The fixture therefore resets both globals around each test, and loops over
 * processors set the counter back to zero. Messages land in the scripted `ui`, which is cleared
 * between cases to tell whether a call showed a box.
 */
#include "translator/resource_s7.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "statemachine/msr_list.h"
#include "translator/s7_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

class ResourceS7 : public ::testing::Test {
protected:
    // Resets before the test as well as after it, so neither leftovers of other tests nor this
    // test's own settings reach the next one.
    ResourceS7() {
        Globals().Reset();
        S7Globals().Reset();
    }
    ~ResourceS7() override {
        Globals().Reset();
        S7Globals().Reset();
    }
    static void UseProcessor(const std::string& processor) { Globals().ProcessorType = processor; }

    TScriptedUserInteraction ui;
};

TOBNumbers Range(int low, int high) { return TOBNumbers::Range(low, high); }

// --- OB table ---------------------------------------------------------------

TEST_F(ResourceS7, OBNumberFromPriorityAndInterval) {
    struct Case {
        const char* priority;
        // "x" marks the single-run column as set, and an empty text leaves it unset.
        const char* single;
        const char* interval;
        const char* ob;
    };
    // Priority, single mark and interval have to fit one row together. Priority 7 with 5000 gives
    // OB 30, but 7 with 500 gives "-1", because 500 ms belongs to priority 10 (OB 33 in the
    // reverse table below). Priority 27 fits three OBs, so the answer is a text listing them and
    // not a number.
    const Case cases[] = {
        {"1", "", "", "1"},       {"2", "", "", "10"},      {"3", "", "", "20"},
        {"6", "", "", "23"},      {"25", "", "", "70"},     {"7", "", "5000", "30"},
        {"8", "", "2000", "31"},  {"12", "", "100", "35"},  {"15", "", "10", "38"},
        {"16", "x", "", "40"},    {"23", "x", "100", "47"}, {"27", "", "", "only one:100,101,102"},
        {"7", "", "500", "-1"},   {"1", "", "100", "-1"},   {"15", "x", "", "-1"},
        {"", "", "", "-1"},       {"24", "x", "", "-1"},    {"7", "", "", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.priority) + "/" + c.single + "/" + c.interval);
        ui.ClearShown();
        // The last argument switches the message for a miss. With false, even the "-1" cases stay
        // silent.
        EXPECT_EQ(Fill_OBNumber_Sheet(c.priority, c.single, c.interval, false), c.ob);
        EXPECT_TRUE(ui.Shown().empty());
    }
}

TEST_F(ResourceS7, OBNumberMissShowsTheValuesWhenAsked) {
    EXPECT_EQ(Fill_OBNumber_Sheet("7", "", "500", true), "-1");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Text,
              "There is a problem to assign any OB number. Check the values:\r\n"
              "SINGLE:               INTERVAL:   500\r\n"
              "          PRIORITY: 7");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
    EXPECT_EQ(ui.Shown()[0].Buttons, (TMsgDlgButtons{mbOK, mbHelp}));
    EXPECT_EQ(ui.Shown()[0].HelpContext, 225);
    // A priority that is not a number throws even with messages switched off, whereas an empty one
    // is an ordinary miss and gives "-1".
    EXPECT_THROW(Fill_OBNumber_Sheet("high", "", "", false), EConvertError);
}

TEST_F(ResourceS7, PriorityAndIntervalOfAnOB) {
    struct Case {
        const char* ob;
        const char* priority;
        const char* interval;
    };
    // The reverse direction. A cyclic OB gives its interval as a time literal, such as 33 to
    // "T#500MS"; the others give a single blank and not an empty text.
    const Case cases[] = {
        {"1", "1", " "},   {"10", "2", " "},  {"17", "2", " "},          {"20", "3", " "},
        {"23", "6", " "},  {"30", "7", "T#5000MS"}, {"33", "10", "T#500MS"}, {"38", "15", "T#10MS"},
        {"40", "16", " "}, {"47", "23", " "}, {"70", "25", " "},         {"100", "27", " "},
        {"102", "27", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ob);
        // Starting with "?" makes an output that was never written visible.
        std::string priority = "?", interval = "?";
        Fill_Priority_Interval(c.ob, priority, interval);
        EXPECT_EQ(priority, c.priority);
        EXPECT_EQ(interval, c.interval);
    }
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(ResourceS7, PriorityAndIntervalOfUnknownOrEmptyOB) {
    // For a number without a row both outputs keep their old values and one message is shown.
    // OB_Test below accepts 60, 80 and 82, so the two functions do not cover the same set of
    // numbers.
    for (const char* ob : {"60", "80", "82", "39", "0"}) {
        SCOPED_TRACE(ob);
        ui.ClearShown();
        std::string priority = "p", interval = "i";
        Fill_Priority_Interval(ob, priority, interval);
        EXPECT_EQ(priority, "p");
        EXPECT_EQ(interval, "i");
        // An ASSERT, because the first message is read by index further down.
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.LastText(), std::string("There is a problem to assign an OB Number:  ") + ob);
        EXPECT_EQ(ui.Shown()[0].HelpContext, 225);
    }
    ui.ClearShown();
    std::string priority = "p", interval = "i";
    // An empty number has a message of its own, and the outputs are left alone here too.
    Fill_Priority_Interval("", priority, interval);
    EXPECT_EQ(priority, "p");
    EXPECT_EQ(ui.LastText(), "Without an OB NUMBER you must fill in INTERVAL and PRIORITY,resp!");
    EXPECT_THROW(Fill_Priority_Interval("OB1", priority, interval), EConvertError);
}

TEST_F(ResourceS7, OBTestAgainstTheTable) {
    struct Case {
        const char* ob;
        const char* single;
        const char* interval;
        const char* priority;
        bool fits;
    };
    // A cyclic OB needs its own pair: 35 fits 100 with 12, but not with 11 and not without an
    // interval. OBs 40 to 47 need the single mark, while 1 refuses it. 122 is accepted even with
    // interval 7 and priority 99, so its values are not compared with a row.
    const Case cases[] = {
        {"35", "", "100", "12", true},  {"35", "", "100", "11", false},
        {"35", "", "", "12", false},    {"30", "", "5000", "7", true},
        {"1", "", "", "1", true},       {"1", "", "", "2", false},
        {"1", "", "10", "1", false},    {"13", "", "", "2", true},
        {"21", "", "", "4", true},      {"60", "", "", "25", true},
        {"80", "", "", "25", true},     {"101", "", "", "27", true},
        {"82", "", "", "", true},       {"82", "x", "", "", false},
        {"122", "", "7", "99", true},   {"90", "", "", "", true},
        {"40", "x", "", "16", true},    {"47", "x", "", "23", true},
        {"47", "x", "", "22", false},   {"45", "x", "10", "21", false},
        {"40", "", "", "16", false},    {"1", "x", "", "1", false},
        {"88", "", "", "", false},      {"50", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ob) + "/" + c.single + "/" + c.interval + "/" + c.priority);
        EXPECT_EQ(OB_Test(c.ob, c.single, c.interval, c.priority), c.fits);
    }
    // A mismatch is reported by the result alone; only the empty number in the next call shows a
    // message.
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_FALSE(OB_Test("", "", "", ""));
    EXPECT_EQ(ui.LastText(), "Without an OB NUMBER you must fill in INTERVAL and PRIORITY,resp!");
}

// --- Processor limits and software configuration ------------------------------

constexpr char kNoCPNote[] =
    "The hardware configuration without a suitable communication processor\n\rdoes not allow "
    "the ONLINE PRESENTATION via Ethernet/Profinet!\n\r\n\r      BUT the STATIC or MANUAL CHECK "
    "is POSSIBLE.";

struct CpuCase {
    const char* processor;
    bool result;
    // Expected limits. -1 means that the function did not write the value, since the test passes
    // -1 in; 0 means that it wrote zero.
    std::int32_t db, f, m;
    TOBNumbers obs;
    const char* box;  // nullptr: no box
};

TEST_F(ResourceS7, ProcessorTable) {
    // 99 occurs in no expected result, so finding it again proves that the set was not written.
    const TOBNumbers untouched{99};
    // The limits depend on the processor together with its order code: 315-2 DP gives
    // 1023/2047/2047 with AG10, 255/128/255 with AF83, and is unknown with AG07. An unknown pair
    // still returns true, so the result alone does not tell that the limits were filled in.
    const CpuCase cases[] = {
        // No communication processor and no PN: the note, outputs unchanged.
        {"CPU 315-2 DP", false, -1, -1, -1, untouched, kNoCPNote},
        {"CPU 416-3 DP", false, -1, -1, -1, untouched, kNoCPNote},
        // PN processors without an order number: no limits known.
        {"CPU 315-2 PN/DP", true, 0, 0, 0, TOBNumbers{0}, nullptr},
        {"CPU 412-2 PN", true, 0, 0, 0, TOBNumbers{0}, nullptr},
        // Full processor texts.
        {"CPU 315-2 DP AG10 CP 343", true, 1023, 2047, 2047, TOBNumbers{35}, nullptr},
        {"CPU 315-2 PN/DP EH13", true, 1023, 2047, 2047, TOBNumbers{35}, nullptr},
        {"CPU 317-2 DP AK14 CP 343-1", true, 16000, 7999, 4095, Range(32, 35), nullptr},
        {"CPU 314-1 AG02 CP 343", true, 511, 2047, 255, TOBNumbers{35}, nullptr},
        {"CPU 312-1 AE02 CP 343", true, 511, 2047, 72, TOBNumbers{35}, nullptr},
        {"CPU 313-1 AD03 CP 343", true, 127, 128, 255, TOBNumbers{35}, nullptr},
        {"CPU 315-2 DP AF83 CP 343", true, 255, 128, 255, TOBNumbers{35}, nullptr},
        {"CPU 319-3 PN/DP EL00", true, 16000, 7999, 8191, Range(32, 35), nullptr},
        {"CPU 412-2 DP XG04 CP 443", true, 512, 255, 4095, TOBNumbers{32, 35}, nullptr},
        {"CPU 414-3 DP XJ05 CP 443", true, 16000, 7999, 8190, Range(32, 35), nullptr},
        {"CPU 416-2 DP XK04 CP 443", true, 4095, 2048, 16383, Range(30, 38), nullptr},
        // A 416 outside the table still gets its cyclic OBs.
        {"CPU 416-2 DP XK07 CP 443", true, -1, -1, -1, Range(30, 38), nullptr},
        // A pair not in the table leaves everything unchanged.
        {"CPU 315-2 DP AG07 CP 343", true, -1, -1, -1, untouched, nullptr},
        // Not a processor entry: the build must stop.
        {"CPU ABC-1 CP 343", false, 0, 0, 0, TOBNumbers{0}, "ABC"},
        {"", false, 0, 0, 0, TOBNumbers{0}, "\"\""},
    };
    for (const CpuCase& c : cases) {
        SCOPED_TRACE(c.processor);
        ui.ClearShown();
        // Set again for each case, so values written by the case before cannot pass for results of
        // this one.
        std::int32_t db = -1, f = -1, m = -1;
        TOBNumbers obs = untouched;
        EXPECT_EQ(CPU_Data(c.processor, db, f, m, obs), c.result);
        EXPECT_EQ(db, c.db);
        EXPECT_EQ(f, c.f);
        EXPECT_EQ(m, c.m);
        EXPECT_TRUE(obs == c.obs);
        if (c.box == nullptr) {
            EXPECT_TRUE(ui.Shown().empty());
            continue;
        }
        ASSERT_EQ(ui.Shown().size(), 1u);
        // The table holds only a fragment of the message. For the empty processor that is the pair
        // of quotes around the missing entry.
        EXPECT_NE(ui.LastText().find(c.box), std::string::npos);
        EXPECT_EQ(ui.Shown()[0].HelpContext, 264);
        EXPECT_EQ(ui.Shown()[0].Buttons, (TMsgDlgButtons{mbOK, mbHelp}));
    }
}

TEST_F(ResourceS7, WrongProcessorEntryStopsTheBuild) {
    // Nonzero at the start, because a wrong entry has to set all outputs to zero. The case without
    // a communication processor also returns false but leaves them unchanged.
    std::int32_t db = 5, f = 5, m = 5;
    TOBNumbers obs{35};
    EXPECT_FALSE(CPU_Data("CPU X-2 PN", db, f, m, obs));
    EXPECT_EQ(ui.LastText(),
              "The entry \"CPU X-2 PN\" is not correct.\n\r"
              "Please click the HELP button and pay attention reading.\n\r"
              "The compiling will be breaked after a click on OK button\n\r"
              "for a new entry into the RESOURCE field \"PROCESSOR\".");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
    EXPECT_EQ(db + f + m, 0);
    EXPECT_TRUE(obs == TOBNumbers{0});
}

TEST_F(ResourceS7, SoftwareConfiguration) {
    struct Case {
        const char* processor;
        std::int32_t code;
    };
    // Family and network type choose the code: a 3xx gives 21 for DP and 22 with PN, a 4xx gives
    // 23 and 24. Text after the type, such as "AG10 CP 343", does not change it. Without "CPU"
    // followed by a 3xx or 4xx type the code is 0.
    const Case cases[] = {
        {"CPU 315-2 DP", 21},
        {"CPU 315-2 PN/DP", 22},
        {"CPU 412-2 PN", 24},
        {"CPU 416-3 DP", 23},
        {"CPU 414-3 PN/DP", 24},
        {"CPU 315-2 DP AG10 CP 343", 21},
        {"CPU 317-2 DP AK14 CP 343-1", 21},
        {"CPU 412-2 PN XR00", 24},
        {"CPU 224 XP", 0},
        {"S7-300 PN DP", 0},
        {"CP 343-1", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processor);
        // The [ST] section names a processor that would give 24, so reading the wrong section
        // shows up in most of the cases.
        TMappedIniFile ini(TStringList{"[ST]", "Processor=CPU 412-2 PN", "[S7]",
                                       std::string("Processor=") + c.processor});
        EXPECT_EQ(DecideSoftwareConfig(ini), c.code);
    }
    // Without an [S7] section the code is 0; the processor in [ST] is not used instead.
    TMappedIniFile noS7(TStringList{"[ST]", "Processor=CPU 412-2 PN"});
    EXPECT_EQ(DecideSoftwareConfig(noS7), 0);
}

TEST_F(ResourceS7, SoftwareConfigurationOfAVariableList) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"[ST]\r\nProcessor=CPU 416-3 DP\r\n[S7]\r\nProcessor=CPU 315-2 PN/DP\r\n", 22},
        {"[S7]\r\nProcessor=CPU 416-3 DP\r\n", 23},
        {"[ST]\r\nProcessor=CPU 416-3 DP\r\n", 0},
        {"", 0},
    };
    for (const auto& [definitions, code] : cases) {
        SCOPED_TRACE(definitions);
        // This overload takes the definitions from the list, where they are held as text. The
        // answers must match those for an ini file: with only [ST] present the result is 0 and not
        // 23.
        TMsrList list("Res", definitions, etResource, "", false, false, false);
        EXPECT_EQ(DecideSoftwareConfig(list), code);
    }
}

// --- S7-200 rules --------------------------------------------------------------

TEST_F(ResourceS7, ProcessorNumber) {
    // The number is the run of digits after "CPU", with or without a blank between them; "CPU215-2
    // DP" stops at the dash. Without digits the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"CPU 224 XP", "224"}, {"CPU 212", "212"}, {"CPU215-2 DP", "215"}, {"CPU", ""}, {"", ""}};
    for (const auto& [type, number] : cases) {
        UseProcessor(type);
        EXPECT_EQ(S7_200ProcessorNumber(), number) << type;
    }
}

TEST_F(ResourceS7, SubroutineNumbers) {
    struct Case {
        const char* type;
        const char* cpu;
        std::int32_t number;
        bool accepted;
    };
    // The suffix counts although only the global type carries it: with the same argument "224",
    // plain CPU 224 accepts up to 63 and CPU 224 XP up to 127. CPU 210 and CPU 225 refuse even
    // number 0.
    const Case cases[] = {
        {"CPU 212", "212", 0, true},      {"CPU 212", "212", 63, true},
        {"CPU 212", "212", 64, false},    {"CPU 212", "212", -1, false},
        {"CPU 224", "224", 63, true},     {"CPU 224", "224", 64, false},
        {"CPU 224 XP", "224", 127, true}, {"CPU 224 XP", "224", 128, false},
        {"CPU 226", "226", 127, true},    {"CPU 290", "290", 100, true},
        {"CPU 210", "210", 0, false},     {"CPU 225", "225", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.number));
        UseProcessor(c.type);
        ui.ClearShown();
        EXPECT_EQ(MaxSubRoutine(c.cpu, c.number), c.accepted);
        // A refusal shows a message and an accepted number shows none, so the list of messages has
        // to agree with the result.
        EXPECT_EQ(ui.Shown().empty(), c.accepted);
    }
    ui.ClearShown();
    EXPECT_FALSE(MaxSubRoutine("212", 64));
    EXPECT_EQ(ui.LastText(),
              "The choosed CPU \"212\" does not accept the subroutine number \"64\".");
    EXPECT_EQ(ui.Shown()[0].Kind, mtCustom);

    ui.ClearShown();
    // Without a processor number the note about the user's own responsibility comes first, a
    // second box follows, and the number is still refused.
    EXPECT_FALSE(MaxSubRoutine("", 1));
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].Text, "You did not enter the projected CPU, so you are responsible "
                                  "for the maximal subroutine number.");
    EXPECT_THROW(MaxSubRoutine("2x4", 1), EConvertError);
}

TEST_F(ResourceS7, LabelNumbers) {
    // The label is a text of three digits with leading zeros. On the 212 AUSG gets 063 and AVOR
    // the number just below it; the blank in "CPU 212" makes no difference.
    EXPECT_EQ(AUSG_AVOR_LBL("CPU212", "AUSG"), "063");
    EXPECT_EQ(AUSG_AVOR_LBL("CPU212", "AVOR"), "062");
    EXPECT_EQ(AUSG_AVOR_LBL("CPU 212", "AUSG"), "063");
    EXPECT_EQ(AUSG_AVOR_LBL("CPU214", "AVOR"), "254");
}

TEST_F(ResourceS7, VariableAddressesInVMemory) {
    struct Case {
        const char* type;
        std::vector<TDataType> types;
        std::vector<std::string> addresses;
        // The counter holds the bit number at which the last address starts, byte * 8 + bit.
        // V1023.5 leaves 1023 * 8 + 5 = 8189, and VB1022 leaves 1022 * 8 = 8176.
        std::int32_t counterAfter;
    };
    // Addresses are given out from the top of the memory downwards. On the 212 with 1024 bytes the
    // first Boolean is V1023.6, the second V1023.5, and a byte after them goes to VB1022. A type
    // without an address, such as dtWORD here, gives an empty text and uses no memory: the Boolean
    // after it still gets V1023.6.
    const Case cases[] = {
        {"CPU 214", {dtINT}, {"VW4094"}, 32767 - 15},
        {"CPU 212", {dtBOOL, dtBOOL}, {"V1023.6", "V1023.5"}, 8189},
        {"CPU 212", {dtSINT}, {"VB1023"}, 8184},
        {"CPU 212", {dtBOOL, dtBOOL, dtSINT}, {"V1023.6", "V1023.5", "VB1022"}, 8176},
        {"CPU 212", {dtDINT, dtREAL, dtTIME}, {"VD1020", "VD1016", "VD1012"}, 8096},
        {"CPU 212", {dtWORD, dtBOOL}, {"", "V1023.6"}, 8190},
        {"CPU 210", {dtBOOL, dtINT}, {"M5.6", "MW3"}, 24},
        {"CPU 221", {dtBOOL}, {"V2047.6"}, 16382},
        {"CPU 216", {dtBOOL}, {"V5119.6"}, 40958},
        {"CPU 224 XP", {dtBOOL}, {"V10239.6"}, 81918},
        {"CPU 224 V2.01", {dtBOOL}, {"V8191.6"}, 65534},
        {"CPU 224 V1.2", {dtBOOL}, {"V5119.6"}, 40958},
        {"CPU 226 XM", {dtBOOL}, {"V10239.6"}, 81918},
        {"CPU 226 01.22", {dtBOOL}, {"V5119.6"}, 40958},
        // Memory used up: no address rather than a negative one.
        {"CPU 210", {dtDINT, dtDINT, dtBOOL}, {"MD2", "", "M1.7"}, 15},
        // Not an S7-200 processor: nothing to give out.
        {"CPU 315-2 DP", {dtBOOL}, {""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UseProcessor(c.type);
        // Zero makes the next call start at the top of the current processor's memory. Without
        // this line a case would go on from the counter of the processor before it.
        S7Globals().VarAddress7_200 = 0;
        std::vector<std::string> got;
        for (TDataType t : c.types) got.push_back(GetNextVariableAddr(t));
        EXPECT_EQ(got, c.addresses);
        EXPECT_EQ(S7Globals().VarAddress7_200, c.counterAfter);
    }
    EXPECT_TRUE(ui.Shown().empty());
}

// The bits an S7-200 address covers, read from its text alone ("V1022.7",
// "VB1021", "MW1", "VD4091"): bit n of the memory is bit n mod 8 of byte
// n div 8, and a wider value covers whole bytes from its byte upwards.
struct TCoveredBits {
    std::int32_t First = 0;
    std::int32_t Count = 0;
};

// Turns an address back into bit numbers without using the code under test. "V1022.7" gives bit
// 1022 * 8 + 7 = 8183 with count 1, and "VB1021" gives 8 bits from 8168.
TCoveredBits CoveredBits(const std::string& address) {
    std::size_t i = 1;  // after the area letter
    std::int32_t width = 1;
    // at() throws if the address is too short, where the plain index would not check.
    switch (address.at(i)) {
    case 'B': width = 8; ++i; break;
    case 'W': width = 16; ++i; break;
    case 'D': width = 32; ++i; break;
    default: break;
    }
    // Byte, word and double word addresses have no dot, so find gives npos. The length below is
    // then still larger than the text, and substr takes the rest of it.
    const std::size_t dot = address.find('.', i);
    const std::int32_t byte = std::stoi(address.substr(i, dot - i));
    if (width == 1) return {byte * 8 + std::stoi(address.substr(dot + 1)), 1};
    return {byte * 8, width};
}

// Hands out the types in order and checks every address against the bits
// given out before it and against the size of the memory.
std::vector<std::string> AddressesWithoutOverlap(const std::vector<TDataType>& types,
                                                 std::int32_t memoryBytes) {
    // One flag per bit, so overlaps are found between widths as well, such as a Boolean inside a
    // byte given out earlier.
    std::vector<bool> used(static_cast<std::size_t>(memoryBytes) * 8, false);
    std::vector<std::string> addresses;
    for (TDataType t : types) {
        const std::string address = GetNextVariableAddr(t);
        addresses.push_back(address);
        // An empty address means that no memory was given. It stays in the result, so the
        // addresses line up with the requested types, but it marks no bits.
        if (address.empty()) continue;
        const TCoveredBits bits = CoveredBits(address);
        for (std::int32_t b = bits.First; b < bits.First + bits.Count; ++b) {
            // Checked before the flag is read, because the index operator of the vector does not
            // check its range.
            if (b < 0 || b >= static_cast<std::int32_t>(used.size())) {
                ADD_FAILURE() << address << " lies outside the memory";
                // One failure for an address is enough; its remaining bits are left unmarked.
                break;
            }
            if (used[b]) {
                ADD_FAILURE() << address << " covers bit " << b << ", given out before";
                break;
            }
            used[b] = true;
        }
    }
    return addresses;
}

TEST_F(ResourceS7, GeneratedVariablesNeverShareABit) {
    struct Case {
        const char* type;
        std::int32_t memoryBytes;
        std::vector<TDataType> types;
        std::vector<std::string> addresses;
    };
    // In the second case VB1023 takes the top byte and the Boolean gets V1022.7. The next word may
    // not reach into byte 1022, so it takes bytes 1020 and 1021 as VW1020, although seven bits of
    // byte 1022 are still free.
    const Case cases[] = {
        // A Boolean on bit 7 below a byte: the next byte, word or double word
        // starts below the Boolean's byte.
        {"CPU 212", 1024, {dtSINT, dtBOOL, dtSINT}, {"VB1023", "V1022.7", "VB1021"}},
        {"CPU 212", 1024, {dtSINT, dtBOOL, dtINT}, {"VB1023", "V1022.7", "VW1020"}},
        {"CPU 212", 1024, {dtSINT, dtBOOL, dtSINT, dtINT, dtBOOL, dtDINT},
         {"VB1023", "V1022.7", "VB1021", "VW1019", "V1018.7", "VD1014"}},
        {"CPU 214", 4096, {dtBOOL, dtDINT, dtBOOL, dtBOOL, dtINT, dtSINT, dtREAL},
         {"V4095.6", "VD4091", "V4090.7", "V4090.6", "VW4088", "VB4087", "VD4083"}},
        {"CPU 212", 1024,
         {dtBOOL, dtBOOL, dtBOOL, dtBOOL, dtBOOL, dtBOOL, dtBOOL, dtBOOL, dtTIME, dtBOOL},
         {"V1023.6", "V1023.5", "V1023.4", "V1023.3", "V1023.2", "V1023.1", "V1023.0",
          "V1022.7", "VD1018", "V1017.7"}},
        // Until the memory is used up; the Booleans still fill the bits left.
        {"CPU 210", 6, {dtBOOL, dtSINT, dtBOOL, dtINT, dtBOOL, dtBOOL, dtDINT, dtSINT, dtBOOL},
         {"M5.6", "MB4", "M3.7", "MW1", "M0.7", "M0.6", "", "", "M0.5"}},
        // Once byte 0 is given out, nothing starts again at the top.
        {"CPU 210", 6, {dtDINT, dtINT, dtSINT, dtBOOL}, {"MD2", "MW0", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UseProcessor(c.type);
        S7Globals().VarAddress7_200 = 0;
        EXPECT_EQ(AddressesWithoutOverlap(c.types, c.memoryBytes), c.addresses);
    }

    // Long mixed runs to the end of the memory, checked by the bits alone.
    const TDataType kinds[] = {dtBOOL, dtSINT, dtINT, dtDINT, dtBOOL, dtREAL, dtTIME};
    const std::pair<const char*, std::int32_t> memories[] = {{"CPU 210", 6}, {"CPU 212", 1024}};
    for (const auto& [type, bytes] : memories) {
        SCOPED_TRACE(type);
        UseProcessor(type);
        S7Globals().VarAddress7_200 = 0;
        // A fixed seed gives the same sequence of types on every run, so a failure can be
        // repeated.
        std::uint32_t seed = 12345;
        std::vector<TDataType> types;
        // One draw takes about 17 bits on average, (1 + 8 + 16 + 32 + 1 + 32 + 32) / 7, so 2000
        // draws ask for far more than the 8192 bits of the larger memory and it is sure to run
        // out.
        for (int i = 0; i < 2000; ++i) {
            // Relies on unsigned arithmetic wrapping around, which the language defines.
            seed = seed * 1103515245u + 12345u;
            // Uses the upper bits, because the low bits of such a generator repeat after a short
            // period.
            types.push_back(kinds[(seed >> 16) % std::size(kinds)]);
        }
        const auto addresses = AddressesWithoutOverlap(types, bytes);
        EXPECT_EQ(addresses.back(), "");  // the memory is used up
    }
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(ResourceS7, VariableAddressWarnsOnAProcessorWithoutVersion) {
    UseProcessor("CPU 224");
    // The address is still given out, but from the smallest memory of the type. With a V2 version
    // the first Boolean would be V8191.6, and with XP V10239.6.
    EXPECT_EQ(GetNextVariableAddr(dtBOOL), "V5119.6");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.LastText(), "The processor \"CPU 224\"\r\nfilled in RESOURCE must be completed\r\n"
                             "by VERSION (V1.nn, V2.nn) or XP. Now the maximal assigned address\r\n"
                             "of V is 5119 instead of 8191 or 10239, resp.");
    EXPECT_EQ(ui.Shown()[0].Kind, mtWarning);

    UseProcessor("CPU 226");
    // The counter has to return to zero here, otherwise the 226 would continue below the address
    // just given to the 224.
    S7Globals().VarAddress7_200 = 0;
    ui.ClearShown();
    EXPECT_EQ(GetNextVariableAddr(dtBOOL), "V5119.6");
    EXPECT_EQ(ui.LastText(), "The processor \"CPU 226\"\r\nfilled in RESOURCE must be completed\r\n"
                             "by VERSION (V1.nn, V2.nn) or XM. Now the maximal assigned address\r\n"
                             "of V is 5119 instead of 10239.");

    UseProcessor("CPU XYZ");
    // A type without any digits throws, while a processor of another family, such as CPU 315-2 DP
    // above, only gives an empty address.
    EXPECT_THROW(GetNextVariableAddr(dtBOOL), EConvertError);
}

TEST_F(ResourceS7, TimerResolution) {
    struct Case {
        const char* type;
        const char* timer;
        std::int32_t ms;
        // Kept apart from the result, because 0 ms alone does not tell whether a message was
        // shown.
        bool box;
    };
    // The resolution depends on the timer number: T32 has 1 ms, T36 10 ms and T37 100 ms on the
    // 212. A refused timer gives 0 and a box, like T5, but numbers beyond the processor's timers,
    // like T200 on the 212, give 0 silently. Only the digits count, so "T 3-2" is read as 32, and
    // a number too long to convert gives 0 without an exception.
    const Case cases[] = {
        {"CPU 212", "T37", 100, false},  {"CPU 212", "T5", 0, true},
        {"CPU 212", "T200", 0, false},   {"CPU 212", "T32", 1, false},
        {"CPU 212", "T36", 10, false},   {"CPU 212", "T63", 100, false},
        {"CPU 214", "T96", 1, false},    {"CPU 214", "T92", 10, false},
        {"CPU 214", "T100", 10, false},  {"CPU 214", "T127", 100, false},
        {"CPU 214", "T64", 0, true},     {"CPU 214", "T128", 0, false},
        {"CPU 216", "T200", 100, false}, {"CPU 224 XP", "T255", 100, false},
        {"CPU 226", "T256", 0, false},   {"CPU 222", "T31", 0, true},
        {"CPU 210", "T37", 0, true},     {"CPU 315", "T37", 0, false},
        {"CPU 214", "T 3-2", 1, false},  {"CPU 214", "T99999999999999", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.timer);
        UseProcessor(c.type);
        ui.ClearShown();
        EXPECT_EQ(TimerAufloesung(c.timer), c.ms);
        EXPECT_EQ(ui.Shown().size(), c.box ? 1u : 0u);
    }
    UseProcessor("CPU 212");
    // The member name is used for the message, which begins with it, so the user can find the
    // place.
    S7Globals().fMemberName = "FB_Pump";
    ui.ClearShown();
    TimerAufloesung("T5");
    EXPECT_EQ(ui.LastText(), "Member: FB_Pump\n\rTimer T5 not allowed in processor 212.");
    EXPECT_EQ(ui.Shown()[0].HelpContext, 268);
    // A name without any digit throws, unlike the overlong number above.
    EXPECT_THROW(TimerAufloesung("Timer"), EConvertError);
}

TEST_F(ResourceS7, AcceptedDataTypes) {
    struct Case {
        const char* type;
        TOperators op;
        TDataType left, right;
        bool accepted;
    };
    // The full type text matters and not only its number: plain CPU 214 refuses DINT with REAL,
    // CPU 214 V1.1 accepts it, and even that one refuses INT with REAL. CPU 210 compares INT with
    // INT but does not add them.
    const Case cases[] = {
        {"CPU 210", opLT, dtINT, dtINT, true},       {"CPU 210", opNOTEQ, dtCTUD, dtCTUD, true},
        {"CPU 210", opPLUS, dtINT, dtINT, false},    {"CPU 210", opEQ, dtDINT, dtDINT, false},
        {"CPU 210", opEQ, dtINT, dtWORD, false},     {"CPU 212", opPLUS, dtDINT, dtDINT, true},
        {"CPU 212", opPLUS, dtREAL, dtREAL, false},  {"CPU 212", opPLUS, dtINT, dtDINT, false},
        {"CPU 214", opPLUS, dtINT, dtINT, true},     {"CPU 214", opPLUS, dtDINT, dtREAL, false},
        {"CPU 214 V1.1", opPLUS, dtDINT, dtREAL, true},
        {"CPU 214 V1.1", opPLUS, dtINT, dtREAL, false},
        {"CPU 215", opPLUS, dtREAL, dtREAL, true},   {"CPU 216", opPLUS, dtINT, dtINT, false},
        {"CPU 224", opPLUS, dtINT, dtREAL, true},    {"CPU 315-2 DP", opEQ, dtINT, dtREAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UseProcessor(c.type);
        EXPECT_EQ(AcceptedDataType(c.op, c.left, c.right), c.accepted);
    }
}

// --- Symbol check ----------------------------------------------------------------

struct SymbolUse {
    const char* name;
    TStorageType storage;
    const char* member;
    TMemberType memberType;
    // Whether this use has to show a box, given the uses before it in the same table.
    bool clash;
};

// Runs the uses in order against one growing symbol list, so a case depends on those before it,
// and moving a line can change the results.
void RunSymbolUses(TScriptedUserInteraction& ui, const std::vector<SymbolUse>& uses) {
    for (const SymbolUse& u : uses) {
        SCOPED_TRACE(std::string(u.member) + ": " + u.name);
        ui.ClearShown();
        // The returned text is empty for a clash as well, so the box is the only sign of one.
        EXPECT_EQ(CheckMultipleSymbolUsage(u.name, u.storage, u.member, u.memberType), "");
        EXPECT_EQ(ui.Shown().size(), u.clash ? 1u : 0u);
    }
}

TEST_F(ResourceS7, SymbolThatIsAPrefixOfAnotherIsNoClash) {
    UseProcessor("CPU 315-2 DP");
    // The names contain one another: "Valve" is the start of "Valve2", and "alve" is the end of
    // "Valve". A plain text search in the recorded list would find them, so whole names have to be
    // compared.
    RunSymbolUses(ui, {
                          {"Valve2", ioLocalStatic, "FB_A", etTypePrapFB, false},
                          {"Valve", ioLocalStatic, "FB_B", etTypePrapFB, false},
                          {"Val", ioLocalStatic, "FB_A", etTypePrapFB, false},
                          {"G.alve", ioAddrMem, "FB_C", etTypePrapFB, false},
                      });
    // Each entry is written as " ," followed by the member and the name. A reference to a global
    // of another owner is recorded without an owner, here as "alve".
    EXPECT_EQ(S7Globals().fSymbolList, " ,FB_A.Valve2 ,FB_B.Valve ,FB_A.Val ,alve");
}

TEST_F(ResourceS7, SymbolUses) {
    UseProcessor("CPU 315-2 DP");
    // For a reference such as "Cfg.Res.Stop" the part after the last dot counts. "Other.Stop" from
    // a second member therefore meets the same entry without a clash, but "Stop" as that member's
    // own input does clash.
    RunSymbolUses(ui, {
                          // The same variable again is fine, once recorded.
                          {"Speed", ioIn, "FB_A", etTypePrapFB, false},
                          {"Speed", ioIn, "FB_A", etTypePrapFB, false},
                          // The same name in another member clashes.
                          {"Speed", ioIn, "FB_B", etTypePrapFB, true},
                          // A global of the resource, recorded with the resource's name.
                          {"Res.Start", ioAddrIn, "Res", etResource, false},
                          {"Res.Start", ioAddrIn, "Res", etResource, false},
                          {"Start", ioIn, "Res", etResource, false},
                          // Another member's global reference takes the bare symbol.
                          {"Cfg.Res.Stop", ioAddrIn, "FB_A", etTypePrapFB, false},
                          {"Other.Stop", ioAddrIn, "FB_B", etTypePrapFB, false},
                          {"Stop", ioIn, "FB_B", etTypePrapFB, true},
                          {"G.Speed", ioAddrIn, "FB_C", etTypePrapFB, true},
                      });
    // Ten uses leave three entries: repeated uses add nothing, and a name that clashes is not
    // recorded.
    EXPECT_EQ(S7Globals().fSymbolList, " ,FB_A.Speed ,Res.Start ,Stop");
    ui.ClearShown();
    // The clash appears again on a repeated call, because the refused use left no entry behind.
    CheckMultipleSymbolUsage("Speed", ioIn, "FB_B", etTypePrapFB);
    EXPECT_EQ(ui.LastText(), "The symbol \"Speed\" already exists. Choose another name.");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
}

TEST_F(ResourceS7, SymbolCheckOfListVariables) {
    UseProcessor("CPU 315-2 DP");
    TMsrList a("FB_A", "", etTypePrapFB, "", false, false, false);
    TMsrList b("FB_B", "", etTypePrapFB, "", false, false, false);
    // AddMsr gives the index of the new entry, which GetMsr turns into the pointer that the check
    // needs.
    const auto add = [](TMsrList& list, const char* name, std::int32_t key) {
        return list.GetMsr(list.AddMsr(name, "", "", "", "", ioIn, dtINT, "", key, etNotSpecified));
    };
    TMsr* speedA = add(a, "Speed", 1);
    TMsr* speedB = add(b, "Speed", 1);
    TMsr* speedUp = add(b, "SpeedUp", 2);
    // SpeedUp is recorded first, so that "Speed" of the other list also has to pass a longer name
    // that begins with it.
    EXPECT_EQ(CheckMultipleSymbolUsage(*speedUp, b), "");
    EXPECT_EQ(CheckMultipleSymbolUsage(*speedA, a), "");
    EXPECT_TRUE(ui.Shown().empty());
    CheckMultipleSymbolUsage(*speedB, b);
    EXPECT_EQ(ui.LastText(), "The symbol \"Speed\" already exists. Choose another name.");
    // The refused Speed of FB_B is missing from the list, while the two accepted names stand there
    // in the order of the calls.
    EXPECT_EQ(S7Globals().fSymbolList, " ,FB_B.SpeedUp ,FB_A.Speed");
}

TEST_F(ResourceS7, SymbolCheckSkipsLocalsOfS7_200) {
    UseProcessor("CPU 224 XP");
    // On an S7-200 the inputs and temporaries of a member are left out: "Speed" appears in two
    // members without a box and without an entry. The memory variable "Level" is recorded and
    // clashes in the second member.
    RunSymbolUses(ui, {
                          {"Speed", ioIn, "FB_A", etTypePrapFB, false},
                          {"Speed", ioLocalTemp, "FB_B", etTypePrapFB, false},
                          {"Level", ioAddrMem, "FB_A", etTypePrapFB, false},
                          {"Level", ioAddrMem, "FB_B", etTypePrapFB, true},
                      });
    EXPECT_EQ(S7Globals().fSymbolList, " ,FB_A.Level");
}

// --- State and texts ---------------------------------------------------------------

TEST_F(ResourceS7, ResetClearsTheUnitState) {
    // The reference is kept across Reset. Each field gets a value other than its cleared one
    // first, so that a field which Reset skips is noticed.
    TS7Globals& g = S7Globals();
    g.VarAddress7_200 = 17;
    g.fSymbolList = " ,A";
    g.Klammerfolge = std::make_unique<TStringList>();
    g.fOnlOB = 35;
    g.SoftwareConfig = 22;
    g.fOBs = TOBNumbers{35};
    g.Reset();
    EXPECT_EQ(g.VarAddress7_200, 0);
    EXPECT_EQ(g.fSymbolList, "");
    EXPECT_EQ(g.Klammerfolge, nullptr);
    EXPECT_EQ(g.fOnlOB, 0);
    EXPECT_EQ(g.SoftwareConfig, 0);
    EXPECT_TRUE(g.fOBs.Empty());
    // Reset clears the state in place. References taken earlier must go on naming the same object,
    // so it may not be replaced by a new one.
    EXPECT_EQ(&g, &S7Globals());
}

TEST_F(ResourceS7, StatementTextsKeepTheirBlanksAndBytes) {
    EXPECT_STREQ(_NewLine, "\r\n");
    // The comparison includes the trailing blanks, so trimming these texts breaks the test.
    EXPECT_STREQ(_SU, "U    ");
    EXPECT_STREQ(_SLD, "U    ");
    EXPECT_STREQ(_SENDVAR, "   END_VAR");
    EXPECT_STREQ(_SOB1MAXCYCLEINT, "    OB1_MAX_CYCLE  : INT;  ");
    // The character is one Latin-1 byte. Its hex escape ends before "l", which is not a hex digit.
    EXPECT_STREQ(_SSollzeitwertZuHochImVerhLtnisZurBezugszeit,
                 "Sollzeitwert zu hoch im Verh\xE4ltnis zur Bezugszeit!");
    // 50 characters and the closing zero make 51; in UTF-8 the one umlaut would take two bytes and
    // give 52. This works because the text is an array and not a pointer.
    EXPECT_EQ(sizeof(_SSollzeitwertZuHochImVerhLtnisZurBezugszeit), 51u);
}

}  // namespace
}  // namespace zelk
