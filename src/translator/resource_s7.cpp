/*
 * Answers questions about S7 processors from fixed tables and number ranges. The OB routines share
 * the cyclic table and FixedPriority: Fill_OBNumber_Sheet goes from task values to an OB,
 * Fill_Priority_Interval goes back, and OB_Test compares the two sides. CPU_Data cuts a processor
 * text down to a family and a two-digit version and looks the pair up in kCpuTable. S7-200
 * routines without a processor parameter read Globals().ProcessorType, which has to be set first.
 * GetNextVariableAddr and CheckMultipleSymbolUsage keep state in S7Globals(), so their effect
 * depends on the calls made before.
 */
#include "translator/resource_s7.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/operator_kinds.h"
#include "shared/tools.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace zelk {

TS7Globals& S7Globals() { return Globals().S7; }

namespace {

constexpr char kCRLF[] = "\r\n";
constexpr char kNoOBNumber[] = "Without an OB NUMBER you must fill in INTERVAL and PRIORITY,resp!";
constexpr std::int32_t kOBHelp = 225;
constexpr std::int32_t kProcessorHelp = 264;
constexpr std::int32_t kTimerHelp = 268;

// An empty text counts as not numeric, which lets CPU_Data refuse an entry without a family. The
// unsigned char parameter is needed because std::isdigit is undefined for negative char values.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
}

// Decimal value of a digit text, held at a bound far above every table value
// so that long digit runs cannot overflow.
std::int32_t BoundedNumber(const std::string& digits) {
    constexpr std::int32_t bound = 1000000000;
    std::int32_t value = 0;
    for (unsigned char c : digits) {
        // Other characters are skipped rather than ending the number, so "3x7" would read as 37.
        if (!std::isdigit(c)) continue;
        // Below bound / 10 the largest step is 99999999 * 10 + 9 = 999999999, which fits 32 bits.
        // From 100000000 on, one more digit sets the value to the bound, where it stays for the
        // rest of the text.
        value = value >= bound / 10 ? bound : value * 10 + (c - '0');
    }
    return value;
}

// --- OB table ---------------------------------------------------------------

struct TCyclicOB {
    std::int32_t OB;
    std::int32_t Priority;
    std::int32_t IntervalMs;
};
// Each priority is the OB number minus 23 and occurs once, so a priority fits at most one row.
constexpr std::array<TCyclicOB, 9> kCyclicOBs{{{30, 7, 5000},
                                               {31, 8, 2000},
                                               {32, 9, 1000},
                                               {33, 10, 500},
                                               {34, 11, 200},
                                               {35, 12, 100},
                                               {36, 13, 50},
                                               {37, 14, 20},
                                               {38, 15, 10}}};

// Null doubles as the answer "not a cyclic OB", after which the callers go on to their other
// rules. The pointer leads into the constant table and stays valid.
const TCyclicOB* FindCyclicOB(std::int32_t ob) {
    for (const TCyclicOB& row : kCyclicOBs)
        if (row.OB == ob) return &row;
    return nullptr;
}

// Priority of an OB that runs without an interval and is not triggered
// singly; 0 when the OB is none of these.
std::int32_t FixedPriority(std::int32_t ob) {
    if (ob == 1) return 1;
    if (ob >= 10 && ob <= 17) return 2;
    // OB 20 to 23 get the priorities 3 to 6. This reverses the prio + 17 in Fill_OBNumber_Sheet,
    // so the two must change together.
    if (ob >= 20 && ob <= 23) return ob - 17;
    if (ob == 60 || ob == 70 || ob == 80) return 25;
    if (ob >= 100 && ob <= 102) return 27;
    return 0;
}

// OB_Test lets these pass without comparing interval or priority, provided no single trigger is
// given. FixedPriority gives 0 for them, so Fill_Priority_Interval reports them as not assignable.
bool AlwaysAcceptedOB(std::int32_t ob) {
    return (ob >= 81 && ob <= 87) || ob == 90 || ob == 121 || ob == 122;
}

// --- Processor table ----------------------------------------------------------

enum TOBKind : std::uint8_t { obk35, obk32and35, obk32to35, obk30to38 };

TOBNumbers OBsOf(TOBKind kind) {
    switch (kind) {
    case obk35: return TOBNumbers{35};
    case obk32and35: return TOBNumbers{32, 35};
    case obk32to35: return TOBNumbers::Range(32, 35);
    case obk30to38: return TOBNumbers::Range(30, 38);
    }
    // Reached when kind holds a value outside the enumeration; the set is then empty.
    return {};
}

struct TCpuRow {
    std::int32_t NLow, NHigh;  // processor family, e.g. 315
    std::int32_t VLow, VHigh;  // last two digits of the order number
    std::int32_t DBmax, FBFCmax;
    std::int32_t MemoryMax, MemoryMax314;
    TOBKind OBs;
};

// FindCpuRow takes the first matching row. The ranges do not overlap now, so their order is free,
// but a new row overlapping an older one must stand before it to take effect. The array size must
// follow the number of rows: a size set too high leaves zeroed rows, which would match family 0
// with version 0.
constexpr std::array<TCpuRow, 19> kCpuTable{{
    {312, 314, 0, 2, 511, 2047, 72, 255, obk35},
    {312, 314, 3, 4, 127, 128, 255, 255, obk35},
    {312, 314, 83, 84, 127, 128, 255, 255, obk35},
    {312, 314, 10, 13, 511, 2047, 127, 255, obk35},
    {312, 314, 14, 14, 16000, 7999, 255, 255, obk32to35},
    {315, 315, 0, 2, 127, 128, 255, 255, obk35},
    {315, 315, 3, 3, 255, 128, 255, 255, obk35},
    {315, 315, 82, 83, 255, 128, 255, 255, obk35},
    {315, 315, 10, 10, 1023, 2047, 2047, 2047, obk35},
    {315, 315, 13, 13, 1023, 2047, 2047, 2047, obk35},
    {317, 317, 10, 10, 2047, 2047, 4095, 4095, obk32to35},
    {317, 317, 14, 14, 16000, 7999, 4095, 4095, obk32to35},
    {319, 319, 0, 99, 16000, 7999, 8191, 8191, obk32to35},
    {412, 413, 0, 4, 512, 255, 4095, 4095, obk32and35},
    {414, 414, 0, 2, 1024, 1024, 8191, 8191, obk32to35},
    {414, 414, 3, 4, 4095, 2048, 8191, 8191, obk32to35},
    {412, 414, 5, 6, 16000, 7999, 8190, 8190, obk32to35},
    {416, 417, 0, 4, 4095, 2048, 16383, 16383, obk30to38},
    {416, 417, 5, 6, 16000, 7999, 8190, 8190, obk30to38},
}};

// Both ends of a range belong to it: family 313 with version 11 falls into the 312 to 314 row for
// versions 10 to 13. Null means that no row covers the pair.
const TCpuRow* FindCpuRow(std::int32_t n, std::int32_t v) {
    for (const TCpuRow& row : kCpuTable)
        if (n >= row.NLow && n <= row.NHigh && v >= row.VLow && v <= row.VHigh) return &row;
    return nullptr;
}

// A processor text of three characters or fewer gives an empty number, on which StrToInt raises
// the conversion error. GetNextVariableAddr and AcceptedDataType pass that error on to their
// callers.
std::int32_t S7_200ProcessorValue() { return StrToInt(S7_200ProcessorNumber()); }

// The memory generated S7-200 variables are placed in: its top bit (0 for a
// processor without one) and, when the processor text lacks the version the
// full size depends on, the texts of the warning.
struct TVariableMemory {
    // A zero-based bit index, so a full memory ends on bit 7 of its last byte: 8191 = 1023 * 8 + 7
    // stands for 1024 bytes.
    std::int32_t TopBit = 0;
    const char* MissingVersion = nullptr;  // the other marking that would do ("XP", "XM")
    const char* FullSizes = nullptr;       // the sizes the full memory would have
};

TVariableMemory VariableMemoryOf(std::int32_t cpu, const std::string& type) {
    // The marks are searched in the text as it stands, blanks included, so "V2.01" is found but "V
    // 2.01" is not. A version decides before the XP marking: a 224 with both V2. and XP gets
    // 65535.
    const bool v1 = Contains(type, "V1.") || Contains(type, "01.");
    const bool v2 = Contains(type, "V2.") || Contains(type, "02.");
    switch (cpu) {
    case 210: return {47};
    case 212: return {8191};
    case 214: return {32767};
    case 215: case 216: return {40959};
    case 221: case 222: return {16383};
    case 224:
        if (v1) return {40959};
        if (v2) return {65535};
        if (Contains(type, "XP")) return {81919};
        // Without any marking the smallest of the three sizes is taken, so the addresses exist in
        // each variant. 40959 is bit 7 of byte 5119, the figure named in the warning.
        return {40959, "XP", "8191 or 10239, resp"};
    case 226:
        if (v1) return {40959};
        if (v2 || Contains(type, "XM")) return {81919};
        return {40959, "XM", "10239"};
    default: return {};
    }
}

// Software configuration code of a processor text.
std::int32_t SoftwareConfigOf(const std::string& processor) {
    const std::string s = DeleteSpace(processor);
    // In a text that starts with "CPU" the first "CP" is that of the prefix, so rest begins with
    // "U" and the family. "CPU 315-2 DP" leaves "U315-2DP", where "U3" tells the family and "DP"
    // the link, giving 21. A further "CP" in rest then comes from a communication processor.
    const std::size_t cp = s.find("CP");
    const std::string rest = cp == std::string::npos ? std::string() : s.substr(cp + 2);
    std::int32_t code = 0;
    if (Contains(rest, "DP") || Contains(rest, "CP")) {
        if (Contains(rest, "U3")) code = 21;
        if (Contains(rest, "U4")) code = 23;
    }
    // Tested after DP so that PN wins: "PN/DP" contains both, and a 315 with it goes from 21 to
    // 22.
    if (Contains(rest, "PN")) {
        if (Contains(rest, "U3")) code = 22;
        if (Contains(rest, "U4")) code = 24;
    }
    return code;
}

// Entries of the symbol list (each written after " ,").
std::vector<std::string> SymbolEntries(const std::string& list) {
    std::vector<std::string> entries;
    // Text before the first " ," is no entry. " ,A ,B" gives "A" and "B", and an empty list gives
    // nothing.
    std::size_t pos = list.find(" ,");
    while (pos != std::string::npos) {
        const std::size_t start = pos + 2;
        const std::size_t next = list.find(" ,", start);
        entries.push_back(list.substr(start, next == std::string::npos ? next : next - start));
        pos = next;
    }
    return entries;
}

// Whether the entry names the symbol: the entry is the symbol itself or a
// qualified name ending in "." and the symbol.
bool EntryNamesSymbol(const std::string& entry, const std::string& symbol) {
    if (entry == symbol) return true;
    // The strict size test guarantees a character in front of the symbol, so the index of the dot
    // cannot wrap below zero. "Main.Start" names "Start", but "ReStart" does not.
    return entry.size() > symbol.size() &&
           entry.compare(entry.size() - symbol.size(), symbol.size(), symbol) == 0 &&
           entry[entry.size() - symbol.size() - 1] == '.';
}

}  // namespace

// --- OB assignment ----------------------------------------------------------------

std::string Fill_OBNumber_Sheet(const std::string& priority, const std::string& single,
                                const std::string& interval, bool show) {
    std::string result = "-1";
    const std::int32_t prio = StrToInt(priority.empty() ? std::string("0") : priority);
    if (!single.empty()) {
        // Priorities 16 to 23 lead to OB 40 to 47, for example 18 to OB 42. The interval is not
        // looked at once a single trigger is given.
        if (prio >= 16 && prio <= 23) result = IntToStr(prio + 24);
    } else if (interval.empty()) {
        switch (prio) {
        case 1: result = "1"; break;
        case 2: result = "10"; break;
        case 3: case 4: case 5: case 6: result = IntToStr(prio + 17); break;
        case 25: result = "70"; break;
        case 27: result = "only one:100,101,102"; break;
        default: break;
        }
    } else {
        // Priority and interval must fit the same row: 12 with "100" gives OB 35, while 12 with
        // "200" leaves "-1". The interval is compared as text, so "T#100MS" does not match.
        for (const TCyclicOB& row : kCyclicOBs)
            if (row.Priority == prio && interval == IntToStr(row.IntervalMs))
                result = IntToStr(row.OB);
    }
    if (result == "-1" && show)
        MessageDlg(std::string("There is a problem to assign any OB number. Check the values:") +
                       kCRLF + "SINGLE:   " + single + "            INTERVAL:   " + interval +
                       kCRLF + "          PRIORITY: " + priority,
                   mtError, {mbOK, mbHelp}, kOBHelp);
    return result;
}

void Fill_Priority_Interval(const std::string& OB, std::string& priority, std::string& interval) {
    if (OB.empty()) {
        MessageDlg(kNoOBNumber, mtError, {mbOK});
        return;
    }
    const std::int32_t ob = StrToInt(OB);
    // The cyclic OBs are looked up first because FixedPriority gives 0 for them. OB 35 yields "12"
    // and "T#100MS".
    if (const TCyclicOB* row = FindCyclicOB(ob)) {
        priority = IntToStr(row->Priority);
        interval = Format("T#%dMS", row->IntervalMs);
        return;
    }
    // OB 40 to 47 go back to the priorities 16 to 23. A 0 from here on means that the OB cannot be
    // assigned to a task.
    std::int32_t prio = ob >= 40 && ob <= 47 ? ob - 24 : FixedPriority(ob);
    // Of the priority-25 OBs only OB 70 is assigned to tasks.
    if (ob == 60 || ob == 80) prio = 0;
    if (prio == 0) {
        MessageDlg("There is a problem to assign an OB Number:  " + OB, mtError, {mbOK, mbHelp},
                   kOBHelp);
        return;
    }
    priority = IntToStr(prio);
    interval = " ";
}

bool OB_Test(const std::string& OB, const std::string& single, const std::string& interval,
             const std::string& priority) {
    if (OB.empty()) {
        MessageDlg(kNoOBNumber, mtError, {mbOK});
        return false;
    }
    const std::int32_t ob = StrToInt(OB);
    // A single trigger is decided here, so neither a cyclic nor an always accepted OB can pass
    // with one. The priority is compared as text: OB 42 needs exactly "18".
    if (!single.empty())
        return ob >= 40 && ob <= 47 && interval.empty() && priority == IntToStr(ob - 24);
    if (AlwaysAcceptedOB(ob)) return true;
    if (const TCyclicOB* row = FindCyclicOB(ob))
        return interval == IntToStr(row->IntervalMs) && priority == IntToStr(row->Priority);
    const std::int32_t prio = FixedPriority(ob);
    // The test for 0 is needed because an unknown OB would otherwise pass with the priority "0"
    // and no interval.
    return prio != 0 && interval.empty() && priority == IntToStr(prio);
}

// --- Processor limits ---------------------------------------------------------------

bool CPU_Data(const std::string& processor, std::int32_t& DBmax, std::int32_t& FBFCmax,
              std::int32_t& memoryMax, TOBNumbers& cyclicOBs) {
    std::string s = DeleteSpace(processor);
    if (s.rfind("CPU", 0) == 0) {
        // The prefix must go before the search for "CP", which would otherwise hit the prefix
        // itself and cut the whole text away. What stands before a later "CP" is the processor:
        // "315-2DPEH13CP343" becomes "315-2DPEH13".
        s = s.substr(3);
        const std::size_t cp = s.find("CP");
        if (cp != std::string::npos) {
            s = s.substr(0, cp);
        } else if (!Contains(s, "PN")) {
            MessageDlg("The hardware configuration without a suitable communication "
                       "processor\n\rdoes not allow the ONLINE PRESENTATION via "
                       "Ethernet/Profinet!\n\r\n\r      BUT the STATIC or MANUAL CHECK is "
                       "POSSIBLE.",
                       mtInformation, {mbOK, mbHelp}, kProcessorHelp);
            return false;
        }
    }

    // Without a '-' the find gives npos, and the whole text is taken as the family.
    const std::string n = s.substr(0, s.find('-'));
    const bool numericFamily = AllDigits(n);
    if (numericFamily) {
        // Drop the interface part: "315-2PN/DPEH13" becomes "315-2EH13".
        std::size_t cut = s.find("PN/DP");
        // "PN/DP" has to be tried before "DP", which it contains; cutting just "DP" would leave
        // "PN/" in the text and spoil its length.
        std::size_t cutLength = 5;
        if (cut == std::string::npos) {
            cut = s.find("DP");
            cutLength = 2;
        }
        if (cut != std::string::npos)
            s = s.substr(0, std::min<std::size_t>(cut, 9)) + s.substr(cut + cutLength);
    }

    // The length is tested first because substr throws when it starts past the end. In "315-2EH13"
    // the last two characters give version 13, and the row for 315 sets DBmax to 1023 and FBFCmax
    // to 2047.
    if (s.size() == 9 && AllDigits(s.substr(7))) {
        const std::int32_t family = BoundedNumber(n);
        const std::int32_t v = BoundedNumber(s.substr(7));
        if (const TCpuRow* row = FindCpuRow(family, v)) {
            DBmax = row->DBmax;
            FBFCmax = row->FBFCmax;
            // The families 312 to 314 share rows but not always the memory limit: version 0 gives
            // 72 for a 312 and 255 for a 314.
            memoryMax = family == 314 ? row->MemoryMax314 : row->MemoryMax;
            cyclicOBs = OBsOf(row->OBs);
        }
        // This also serves a 416 or 417 whose version is in no row; for the others it repeats the
        // set of their row.
        if (family == 416 || family == 417) cyclicOBs = OBsOf(obk30to38);
        return true;
    }

    // The entry tells the user that the build stops; the result says so too.
    const bool badEntry = processor.empty() || !numericFamily;
    if (badEntry)
        MessageDlg("The entry \"" + processor + "\" is not correct.\n\r"
                   "Please click the HELP button and pay attention reading.\n\r"
                   "The compiling will be breaked after a click on OK button\n\r"
                   "for a new entry into the RESOURCE field \"PROCESSOR\".",
                   mtError, {mbOK, mbHelp}, kProcessorHelp);
    DBmax = 0;
    FBFCmax = 0;
    memoryMax = 0;
    cyclicOBs = TOBNumbers{0};
    // A numeric family whose remaining text is not nine characters long ends here with zeroed
    // limits, no message and the answer true.
    return !badEntry;
}

bool MaxSubRoutine(const std::string& processorNumber, std::int32_t number) {
    bool accepted = false;
    if (processorNumber.empty()) {
        MessageDlg("You did not enter the projected CPU, so you are responsible for the maximal "
                   "subroutine number.",
                   mtCustom, {mbOK});
    } else {
        const std::int32_t cpu = StrToInt(processorNumber);
        // With -1 a processor outside the ranges below accepts no number, as a number must be at
        // least 0.
        std::int32_t highest = -1;
        if (cpu >= 212 && cpu <= 224) highest = 63;
        // Must follow the range test, since it replaces the 63 set there. The marking comes from
        // Globals() and the number from the parameter, so both have to describe the same
        // processor.
        if (cpu == 224 && Contains(Globals().ProcessorType, "XP")) highest = 127;
        if (cpu == 226 || cpu == 290) highest = 127;
        accepted = number >= 0 && number <= highest;
    }
    if (!accepted)
        MessageDlg(Format("The choosed CPU \"%s\" does not accept the subroutine number \"%d\".",
                          processorNumber, number),
                   mtCustom, {mbOK});
    return accepted;
}

// --- S7-200 rules -------------------------------------------------------------------

std::string S7_200ProcessorNumber() {
    const std::string s = DeleteSpace(Globals().ProcessorType);
    // The first three characters are dropped without being looked at. The size test keeps substr
    // from throwing on shorter texts, which give an empty number.
    return s.size() > 3 ? s.substr(3, 3) : std::string();
}

std::string AUSG_AVOR_LBL(const std::string& processor, const std::string& part) {
    // Any part other than "AUSG" counts as preparation, whose label lies one below the output
    // label.
    const bool output = part == "AUSG";
    // "CPU 212" is the same processor as "CPU212": its labels end at 63.
    if (DeleteSpace(processor) == "CPU212") return output ? "063" : "062";
    return output ? "255" : "254";
}

std::string GetNextVariableAddr(TDataType dataType) {
    const std::int32_t cpu = S7_200ProcessorValue();
    const TVariableMemory memory = VariableMemoryOf(cpu, Globals().ProcessorType);
    // Taken by reference, so the position carries over to the next call. Setting the counter to 0
    // makes the next call start at the top of the memory again.
    std::int32_t& counter = S7Globals().VarAddress7_200;
    if (counter == 0) {
        // The counter leaves 0 right after this warning, so it is not repeated for each further
        // variable.
        if (memory.MissingVersion)
            MessageDlg("The processor \"" + Globals().ProcessorType + "\"" + kCRLF +
                           "filled in RESOURCE must be completed" + kCRLF +
                           "by VERSION (V1.nn, V2.nn) or " + memory.MissingVersion +
                           ". Now the maximal assigned address" + kCRLF +
                           "of V is 5119 instead of " + memory.FullSizes + ".",
                       mtWarning, {mbOK});
        counter = memory.TopBit;
    }

    std::int32_t width;
    const char* size;
    switch (dataType) {
    case dtBOOL: width = 1; size = ""; break;
    case dtSINT: width = 8; size = "B"; break;
    case dtINT: width = 16; size = "W"; break;
    case dtDINT: case dtREAL: case dtTIME: width = 32; size = "D"; break;
    default: return std::string();
    }
    // Variables are given out downwards: the counter holds the lowest bit
    // given out so far, or the top bit of the memory while nothing is given
    // out yet. A Boolean takes the bit below the counter. A wider value takes
    // the whole bytes right below the byte of the counter's bit, as that byte
    // may hold Booleans already; only while nothing is given out is that top
    // byte free, and the value ends on it.
    const bool fresh = counter == memory.TopBit;
    // On a 212 with TopBit 8191 a first dtSINT gets 8192 - 8 = 8184, which is VB1023. A dtBOOL
    // then takes 8183, V1022.7. A dtINT after that has to leave byte 1022 alone: 1022 * 8 - 16 =
    // 8160, VW1020.
    const std::int32_t freeBytesEnd = (counter / 8 + (fresh ? 1 : 0)) * 8;
    const std::int32_t next = width == 1 ? counter - 1 : freeBytesEnd - width;
    // No room left (or an unknown processor): no address rather than a negative one.
    if (counter <= 0 || next < 0) return std::string();
    // A counter of 0 means "not started yet"; once bit 0 is given out the
    // memory is used up, which -1 records, so the next call does not start
    // again at the top over the variables already given out.
    counter = next == 0 ? -1 : next;
    const char* area = cpu == 210 ? "M" : "V";
    if (width == 1) return Format("%s%d.%d", area, next / 8, next % 8);
    // For the wider types next is a multiple of 8, so the division loses nothing.
    return Format("%s%s%d", area, size, next / 8);
}

std::int32_t TimerAufloesung(const std::string& timer) {
    std::string digits;
    for (unsigned char c : timer)
        if (std::isdigit(c)) digits += static_cast<char>(c);
    if (digits.empty()) StrToInt(digits);  // raises the conversion error
    const std::int32_t t = BoundedNumber(digits);
    const std::string cpuText = S7_200ProcessorNumber();
    const std::int32_t cpu = StrToInt(cpuText);

    // The timer ranges of the 214 and its successors.
    const auto family214 = [](std::int32_t t) -> std::int32_t {
        if (t == 32 || t == 96) return 1;
        if ((t >= 33 && t <= 36) || (t >= 92 && t <= 95) || (t >= 97 && t <= 100)) return 10;
        if ((t >= 37 && t <= 63) || t >= 101) return 100;
        return 0;
    };
    std::int32_t resolution = 0;
    if (cpu == 210) {
        resolution = 0;
    } else if (cpu == 212) {
        if (t >= 64) return 0;
        // Timers 37 to 63 give 100; the upper end comes from the return above, so the two lines
        // belong together.
        resolution = t == 32 ? 1 : t >= 33 && t <= 36 ? 10 : t >= 37 ? 100 : 0;
    } else if (cpu == 214) {
        if (t >= 128) return 0;
        resolution = family214(t);
    } else if (cpu >= 215 && cpu <= 226) {
        if (t >= 256) return 0;
        resolution = family214(t);
    } else {
        return 0;
    }
    // The box is for a number within the processor's range that has no resolution, such as 64 on a
    // 214, and for each timer on a 210. The returns above pass it by.
    if (resolution == 0)
        MessageDlg("Member: " + S7Globals().fMemberName + "\n\r" + "Timer " + timer +
                       " not allowed in processor " + cpuText + ".",
                   mtError, {mbOK, mbHelp}, kTimerHelp);
    return resolution;
}

bool AcceptedDataType(TOperators op, TDataType left, TDataType right) {
    const auto dintOrReal = [](TDataType t) { return t == dtDINT || t == dtREAL; };
    switch (S7_200ProcessorValue()) {
    case 210: {
        // The operator matters on the 210 alone: it accepts comparisons of two operands of the
        // same word-like type and nothing else.
        const bool wordLike = left == dtWORD || left == dtINT || left == dtUINT ||
                              left == dtBCD || left == dtCTUD;
        return left == right && wordLike && IsComparison(op);
    }
    case 212: return left == right && left != dtREAL;
    case 214:
        // Blanks are removed before the search, so "CPU 214 V1.02" matches. Such a processor may
        // also mix dtDINT and dtREAL.
        return left == right || (Contains(DeleteSpace(Globals().ProcessorType), "214V1") &&
                                 dintOrReal(left) && dintOrReal(right));
    case 215:
    case 216: return left == right && dintOrReal(left);
    default: return true;
    }
}

std::string CheckMultipleSymbolUsage(const std::string& name, TStorageType storageType,
                                     const std::string& listMemberName,
                                     TMemberType listMemberType) {
    const std::string cpu = S7_200ProcessorNumber();
    // A second character '2' fits 221, 224 or 226 but not 214. With such a number, symbols of
    // these storage types are neither compared nor recorded. The size test protects cpu[1] when
    // the processor text is short.
    if (storageType >= ioIn && storageType <= ioLocalTemp && cpu.size() >= 2 && cpu[1] == '2')
        return std::string();

    TS7Globals& g = S7Globals();
    const std::size_t lastDot = name.rfind('.');
    const bool dotted = lastDot != std::string::npos;
    std::string symbol = name;
    std::string entry = listMemberName + "." + name;
    if (dotted) {
        symbol = name.substr(lastDot + 1);
        // For a dot at position 0 the subtraction would wrap to npos and the search would find the
        // same dot again.
        const std::size_t before = lastDot == 0 ? std::string::npos : name.rfind('.', lastDot - 1);
        // Just the part directly before the symbol counts: "A.B.Start" and "B.Start" both give
        // "B".
        const std::string qualifier = before == std::string::npos
                                          ? name.substr(0, lastDot)
                                          : name.substr(before + 1, lastDot - before - 1);
        // A dotted name keeps the member name only in the resource it is qualified with; otherwise
        // the bare symbol is recorded.
        entry = listMemberType == etResource && qualifier == listMemberName
                    ? listMemberName + "." + symbol
                    : symbol;
    }

    // With " ,Main.Start" in the list, "Start" in Main forms "Main.Start" again and passes, while
    // "Start" in Aux forms "Aux.Start" and brings up the box. A symbol is added below only when no
    // entry names it, so the first match settles the question.
    for (const std::string& used : SymbolEntries(g.fSymbolList)) {
        if (!EntryNamesSymbol(used, symbol)) continue;
        // The same variable again is fine; anything else holding the symbol clashes.
        const bool same = used == entry || (dotted && used == symbol);
        if (!same)
            MessageDlg("The symbol \"" + symbol + "\" already exists. Choose another name.",
                       mtError, {mbOK});
        return std::string();
    }
    // The " ," in front is what SymbolEntries splits at; an entry written without it would merge
    // with the one before.
    g.fSymbolList += " ," + entry;
    return std::string();
}

std::string CheckMultipleSymbolUsage(const TMsr& variable, const TMsrList& list) {
    return CheckMultipleSymbolUsage(variable.Name, variable.StorageType, list.MemberName,
                                    list.MemberType);
}

// --- Software configuration ---------------------------------------------------------

std::int32_t DecideSoftwareConfig(const TCustomIniFile& ini) {
    // A missing value reads as an empty text, which gives the code 0.
    return SoftwareConfigOf(ini.ReadString("S7", "Processor", ""));
}

std::int32_t DecideSoftwareConfig(const TMsrList& list) {
    // A list without language definitions gives 0, the same code as a processor without a suitable
    // link.
    return list.LanguageDefinitions ? DecideSoftwareConfig(*list.LanguageDefinitions) : 0;
}

}  // namespace zelk
