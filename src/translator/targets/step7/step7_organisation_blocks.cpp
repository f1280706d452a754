// The organisation blocks of a STEP 7 resource: one per task, calling the
// task's instances, and the trigger of the online presentation stream,
// either a cyclic interrupt OB of its own ("ONL_PRES") or an edge of a
// clock-memory bit in OB 1.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "shared/user_interaction.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/resource_s7.h"
#include "translator/s7_texts.h"
#include "translator/translator_windows.h"

#include <array>

namespace zelk {

namespace {

constexpr std::int32_t kTaskProblemHelp = 254;
constexpr std::int32_t kStreamHelp = 261;
constexpr char kSendCall[] = "CALL \"Send_OnlPres\";";

struct TCycle {
    std::int32_t Milliseconds;
    std::int32_t Value;  // the OB, or the clock-memory bit
};
// The cyclic interrupt OBs and their default cycles.
constexpr std::array<TCycle, 9> kInterruptOBs{
    {{5000, 30}, {2000, 31}, {1000, 32}, {500, 33}, {200, 34}, {100, 35}, {50, 36}, {20, 37},
     {10, 38}}};
// The bits of the clock memory byte and their periods.
constexpr std::array<TCycle, 8> kClockBits{
    {{100, 0}, {200, 1}, {400, 2}, {500, 3}, {800, 4}, {1000, 5}, {1600, 6}, {2000, 7}}};

template <std::size_t N>
std::int32_t Lookup(const std::array<TCycle, N>& table, std::int32_t milliseconds) {
    for (const TCycle& cycle : table)
        if (cycle.Milliseconds == milliseconds) return cycle.Value;
    return -1;
}

std::string TaskKey(const TTaskEntry& task, const char* key) {
    return task.Definitions->ReadString(TProgramEntry_Step7::Section, key, "");
}

// The priority of an OB with start information; 0 for the others.
std::int32_t Priority(std::int32_t ob) {
    if (ob == 1) return 1;
    if (ob >= 10 && ob <= 17) return 2;
    if (ob >= 20 && ob <= 23) return ob - 17;
    if (ob >= 30 && ob <= 38) return ob - 23;
    if (ob >= 40 && ob <= 47) return ob - 24;
    if (ob >= 100 && ob <= 102) return 27;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- symbol rows and trigger

void TProgramEntry_Step7::WriteDeclarationOB() {
    if (!Instances) return;
    const TTaskDict& tasks = *Instances->TaskDict;
    for (std::int32_t i = 0; i < tasks.Count(); ++i) {
        const TTaskEntry& task = *tasks.GetTaskEntry(i);
        const std::string ob = TaskKey(task, "OBNumber");
        const std::string single = TaskKey(task, "SINGLE");
        const std::string intervalText = TaskKey(task, "INTERVAL");
        const std::string priority = TaskKey(task, "PRIORITY");
        const std::string interval =
            intervalText.empty() ? std::string() : ConvertTime(intervalText, "OB NUMBER " + ob);
        if (!OB_Test(ob, single, interval, priority)) {
            MessageDlg("There are unfortunately some Problems with the Task \"" + task.Name +
                           "\"\n\rLook for a mistake of these parameters:\n\rOBNumber = " + ob +
                           "\n\rSINGLE   = " + single + "\n\rINTERVAL = " + interval +
                           "\n\rPRIORITY = " + priority,
                       mtError, {mbOK, mbHelp}, kTaskProblemHelp);
            continue;
        }
        if (!ob.empty() &&
            UseBlock("OB", ob, task.Name,
                     Format("The OB %s of the task \"%s\" is given to another task too.", ob,
                            task.Name)))
            Declaration->Add(SymbolRow(task.Name, "OB " + ob, "OB " + ob, task.Description));
        if (ob == "1" && WithOnlineStream()) WriteStreamTrigger();
    }
}

void TProgramEntry_Step7::WriteStreamTrigger() {
    TS7Globals& s7 = Globals().S7;
    std::string cpu = DeleteSpace(S7Key("Processor"));
    if (const std::size_t at = cpu.find("CPU"); at != std::string::npos) cpu.erase(0, at + 3);
    if (cpu.find("PN") == std::string::npos && cpu.find("CP") == std::string::npos) {
        MessageDlg("The processor " + cpu +
                       "\n\ris not suited for a connection type UDP because\n\rthere is neither "
                       "\"PN\" within the CPU description nor \"CP\".",
                   mtError, {mbOK, mbHelp}, kStreamHelp);
        throw Exception(Format("The translation of \"%s\" will be canceled.", GetName()));
    }
    const std::int32_t clockBit = AskStreamInterval();
    TStringList& out = *Implementation;
    if (s7.fOB) {
        const std::string ob = IntToStr(s7.fOnlOB);
        if (UseBlock("OB", ob, "ONL_PRES",
                     Format("The OB %s of the online presentation is given to a task too.", ob)))
            Declaration->Add(SymbolRow("ONL_PRES", "OB " + ob, "OB " + ob,
                                       "Online Presentation Task"));
        WriteImplementationOB("ONL_PRES");
        WriteVariablesDeclarationOB(s7.fOnlOB);
        out.Add(kSendCall);
        WriteTailOB();
        // The data block written before the OB was chosen gets its edge flag.
        const int offset = out.IndexOf("OffSetRsce : INT; //aut. inserted");
        if (offset >= 0 && out.IndexOf("ClM : BOOL;//aut. inserted") < 0)
            out.Insert(offset + 2, "ClM : BOOL;//aut. inserted");
    }
    WriteStreamGates(clockBit);
    MsrList->LanguageDefinitions->WriteString(Section, "ONLPRS_INTERVAL", IntToStr(s7.fOnlTask));
}

std::string TProgramEntry_Step7::IntervalRefusal(const std::string& interval,
                                                 std::int32_t& clockBit) const {
    const TS7Globals& s7 = Globals().S7;
    std::int32_t ms = -1;
    if (StringDigitTest(interval, false) && interval.size() <= 6) ms = StrToInt(interval);
    if (!s7.fOB) {
        clockBit = Lookup(kClockBits, ms);
        if (clockBit >= 0) return std::string();
        return "Please type in once more one of the values:\n\r     100, 200, 400, 500, "
               "800\n\r        1000, 1600 or 2000";
    }
    clockBit = -1;
    const std::int32_t ob = Lookup(kInterruptOBs, ms);
    if (ob < 0)
        return "Please type in one of the default cycles of the cyclic interrupt OBs:\n\r     "
               "5000, 2000, 1000, 500, 200\n\r        100, 50, 20 or 10";
    if (!s7.fOBs.Contains(ob)) {
        std::string list;
        for (const TCycle& cycle : kInterruptOBs)
            if (s7.fOBs.Contains(cycle.Value))
                list += Format("OB%d: %dms", static_cast<int>(cycle.Value),
                               static_cast<int>(cycle.Milliseconds)) +
                        "\n\r";
        return "Your project contains the CPU " + S7Key("PROCESSOR") + "\n\r" +
               "and it handles the alarm OBs that are linked with" + "\n\r" +
               "default cycles: " + list + "Type in one of these values (without \"ms\").";
    }
    // The stream's OB must be a block of its own.
    const TTaskDict& tasks = *Instances->TaskDict;
    for (std::int32_t i = 0; i < tasks.Count(); ++i) {
        const TTaskEntry& task = *tasks.GetTaskEntry(i);
        if (TaskKey(task, "OBNumber") == IntToStr(ob))
            return Format("The interval %d ms belongs to OB %d, which is the organisation block "
                          "of the task \"%s\".\n\rType in another interval for the online "
                          "presentation.",
                          static_cast<int>(ms), static_cast<int>(ob), task.Name);
    }
    return std::string();
}

std::int32_t TProgramEntry_Step7::AskStreamInterval() {
    TS7Globals& s7 = Globals().S7;
    TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    std::int32_t clockBit = -1;
    if (Globals().TaskDataDone) {
        // The main pass writes what the pre-pass settled.
        const std::string refusal = IntervalRefusal(IntToStr(s7.fOnlTask), clockBit);
        if (!refusal.empty()) throw Exception(refusal);
    } else {
        s7.fOB = MessageDlg("Please decide the method calling the UDP connection:\n\r>> By an "
                            "Organization Block (Click YES)\n\r>> By the clock memory of the CPU "
                            "(Click OK)",
                            mtConfirmation, {mbYes, mbOK, mbHelp}, kStreamHelp) == mrYes;
        std::string value = S7Key("ONLPRS_INTERVAL");
        for (;;) {
            const bool confirmed = TranslatorWindows().AskUserDefinedValue(
                "Online Presentation Interval", "Interval of the online presentation",
                "Value in ms:", value);
            const std::string refusal = IntervalRefusal(value, clockBit);
            if (refusal.empty()) break;
            if (!confirmed) throw Exception(refusal);
            MessageDlg(refusal, mtCustom, mbOKOnly());
        }
        s7.fOnlTask = StrToInt(value);
        if (s7.fOB) s7.fOnlOB = Lookup(kInterruptOBs, s7.fOnlTask);
    }
    if (s7.fOB) return -1;
    std::string clock = S7Key("CLOCKMEM");
    if (!Globals().TaskDataDone) {
        for (;;) {
            const bool confirmed = TranslatorWindows().AskUserDefinedValue(
                "Online Presentation Clock Memory", "The clock memory byte of the CPU",
                "Value from CPU properties", clock);
            if (StringDigitTest(clock, confirmed)) break;
            if (!confirmed)
                throw Exception(Format("No clock memory byte of the CPU is given to RESOURCE "
                                       "\"%s\".",
                                       GetName()));
        }
        definitions.WriteString(Section, "CLOCKMEM", clock);
    } else if (!StringDigitTest(clock, false)) {
        throw Exception(
            Format("No clock memory byte of the CPU is given to RESOURCE \"%s\".", GetName()));
    }
    return clockBit;
}

void TProgramEntry_Step7::WriteStreamGates(std::int32_t clockBit) {
    const TS7Globals& s7 = Globals().S7;
    TStringList& out = *Implementation;
    const std::string r = Format("\"%s\"", GetName());
    const std::string task = IntToStr(s7.fOnlTask);
    const std::string bit = Format("M%s.%d", S7Key("CLOCKMEM"), static_cast<int>(clockBit));
    // PN interface: the connection is served on the clock bit; in interrupt
    // mode the interrupt OB is the gate.
    const int pn = out.IndexOf("CALL \"TCON\", \"TCON_Inst\" (");
    if (pn >= 2 && !s7.fOB) {
        out.Insert(pn - 2, "SPBN END;");
        out.Insert(pn - 2, "UN " + bit + ";// Clock Memory, " + task + "ms");
    }
    const int fp = out.IndexOf("FP    " + r + ".CLOCKFP;");
    const int fn = out.IndexOf("FN    " + r + ".CLOCKFN;");
    if (fp < 0 || fn < fp) return;
    if (s7.fOB) {
        // The send request alternates with every call of the interrupt OB.
        out.Insert(fn, "U " + r + ".ClM;");
        out.Insert(fp, "= " + r + ".ClM;");
        out.Insert(fp, "UN " + r + ".ClM; // Clock Memory, " + task + "ms");
    } else {
        out.Insert(fn, "U " + bit + ";");
        out.Insert(fp, "U " + bit + ";// Clock Memory, " + task + "ms");
    }
}

// ---------------------------------------------------------------- the blocks

void TProgramEntry_Step7::WriteTaskDict() {
    WriteInstanceDBs();
    if (!Instances) return;
    const TS7Globals& s7 = Globals().S7;
    const TTaskDict& tasks = *Instances->TaskDict;
    TStringList& out = *Implementation;
    for (std::int32_t i = 0; i < tasks.Count(); ++i) {
        const TTaskEntry& task = *tasks.GetTaskEntry(i);
        const std::int32_t ob = task.Definitions->ReadInteger(Section, "OBNumber", -1);
        WriteImplementationOB(task.Name);
        WriteVariablesDeclarationOB(ob);
        std::int32_t firstCall = 0;
        for (std::int32_t k = 0; k < Instances->Count(); ++k) {
            TInstanceEntry& instance = *Instances->GetInstanceEntry(k);
            if (instance.TaskKey == task.TaskKey) WriteInstance(instance, firstCall);
        }
        if (!NoOnline) {
            const std::int32_t config = s7.SoftwareConfig;
            // In clock-memory mode OB 1 sends the stream, through either link.
            if (config >= 21 && config <= 24 && ob == 1 && !s7.fOB) out.Add(kSendCall);
            if ((config == 22 || config == 24) && ob >= 100 && ob <= 103)
                out.Add("CALL \"UDT_INIT\";");
        }
        WriteTailOB();
    }
}

void TProgramEntry_Step7::WriteImplementationOB(const std::string& name) {
    TStringList& out = *Implementation;
    out.Add(Format("ORGANIZATION_BLOCK  \"%s\"", name));
    out.Add(Format("TITLE =  %s (%s)", MsrList->Description, DateTimeToStr(NowLocal())));
    out.Add(Format("VERSION : %s", Version));
    out.Add("VAR_TEMP");
}

void TProgramEntry_Step7::WriteTailOB() {
    Implementation->Add(_SENDORGANIZATIONBLOCK);
    Implementation->Add(" ");
}

void TProgramEntry_Step7::WriteVariablesDeclarationOB(std::int32_t obNumber) {
    const int n = obNumber;
    const int p = Priority(obNumber);
    const auto line = [n](const char* field, const char* rest) {
        return Format("OB%d_%s ;\t//%s", n, field, rest);
    };
    const std::string evClass =
        line("EV_CLASS : BYTE", "Bits 0-3 = 1 (Coming event), Bits 4-7 = 1 (Event class 1)");
    const std::string strtInf =
        Format("OB%d_STRT_INF : BYTE ;\t//16#%d (OB %d has started)", n, n + 1, n);
    const std::string priority =
        Format("OB%d_PRIORITY : BYTE ;\t//%d (Priority of 1 is lowest)", n, p);
    const std::string obNumbr =
        Format("OB%d_OB_NUMBR : BYTE ;\t//%d (Organization block %d, OB%d)", n, n, n, n);
    const std::string reserved1 = line("RESERVED_1 : BYTE", "Reserved for system");
    const std::string reserved2 = line("RESERVED_2 : BYTE", "Reserved for system");
    const std::string reserved3 = line("RESERVED_3 : INT", "Reserved for system");
    const std::string dateTime =
        Format("OB%d_DATE_TIME : DATE_AND_TIME ;\t//Date and time OB%d started", n, n);

    // The start information the interrupt OBs share, their own words after it.
    const std::vector<std::string> head = {evClass,  strtInf,   priority,
                                           obNumbr, reserved1, reserved2};
    const auto interrupt = [&](std::initializer_list<std::string> own) {
        std::vector<std::string> all = head;
        all.insert(all.end(), own);
        all.push_back(dateTime);
        return all;
    };
    std::vector<std::string> lines;
    if (n == 1) {
        lines = {evClass,
                 line("SCAN_1 : BYTE", "1 (Cold restart scan 1 of OB 1), 3 (Scan 2-n of OB 1)"),
                 line("PRIORITY : BYTE", "1 (Priority of 1 is lowest)"),
                 line("OB_NUMBR : BYTE", "1 (Organization block 1, OB1)"),
                 reserved1,
                 reserved2,
                 line("PREV_CYCLE : INT", "Cycle time of previous OB1 scan (milliseconds)"),
                 line("MIN_CYCLE : INT", "Minimum cycle time of OB1 (milliseconds)"),
                 line("MAX_CYCLE : INT", "Maximum cycle time of OB1 (milliseconds)"),
                 line("DATE_TIME : DATE_AND_TIME", "Date and time OB1 started")};
    } else if (n >= 10 && n <= 17) {
        lines = {evClass,
                 Format("OB%d_STRT_INFO : BYTE ;\t//16#%d (OB %d has started)", n, n + 1, n),
                 priority,
                 obNumbr,
                 reserved1,
                 reserved2,
                 line("PERIOD_EXE : WORD",
                      "Period of execution (once, per minute/hour/day/week/month/year)"),
                 reserved3,
                 line("RESERVED_4 : INT", "Reserved for system"),
                 dateTime};
    } else if (n >= 20 && n <= 23) {
        lines = interrupt({line("SIGN : WORD", "Identifier input (SIGN) attached to SRT_DINT"),
                           line("DTIME : TIME", "Delay time (DTIME) input to SRT_DINT instruction")});
    } else if (n >= 30 && n <= 38) {
        lines = interrupt({line("PHASE_OFFSET : WORD", "Phase offset (msec)"), reserved3,
                           line("EXC_FREQ : INT", "Frequency of execution (msec)")});
    } else if (n >= 40 && n <= 47) {
        lines = interrupt({line("MDL_ADDR : WORD", "Base address of module initiating interrupt"),
                           line("POINT_ADDR : DWORD", "Address of interrupt point on module")});
    } else if (n == 60) {
        lines = {evClass,
                 line("STRT_INF : BYTE", "16#61 (self generated), 16#62 (external generated)"),
                 line("PRIORITY : BYTE", "25 (Priority of 1 is lowest)"),
                 line("OB_NUMBR : BYTE", "60 (Organization block 60, OB60)"),
                 reserved1,
                 reserved2,
                 line("JOB : INT", "Job sign"),
                 reserved3,
                 line("RESERVED_4 : INT", "Reserved for system"),
                 dateTime};
    } else if (n >= 100 && n <= 102) {
        lines = {line("EV_CLASS : BYTE", "16#13, Event class 1, Entering event state, Event "
                                         "logged in diagnostic buffer"),
                 n == 102 ? line("STRTUP : BYTE", "16#85...8B Method of startup")
                          : line("STRTUP : BYTE", "16#81/82/83/84 Method of startup"),
                 priority,
                 obNumbr,
                 reserved1,
                 reserved2,
                 line("STOP : WORD", "Event that caused CPU to stop (16#4xxx)"),
                 line("STRT_INFO : DWORD", "Information on how system started"),
                 dateTime};
    } else {
        throw Exception(
            Format("SORRY, by the present version unrecognized/unsupported OB NUMBER: \"%d\"", n));
    }
    TStringList& out = *Implementation;
    for (const std::string& text : lines) out.Add(text);
    out.Add("END_VAR");
    out.Add(_SBEGIN);
    out.Add(_SNETWORK);
    out.Add("");
}

}  // namespace zelk
