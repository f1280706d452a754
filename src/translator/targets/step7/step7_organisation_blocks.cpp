// The organisation blocks of a STEP 7 resource: one per task, calling the
// task's instances, with the trigger of the online presentation stream from
// the stream's sender (step7_stream_sender.cpp) at OB 1.

#include "translator/targets/step7/step7_program_entry.h"
#include "translator/targets/step7/step7_stream_sender.h"

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/resource_s7.h"
#include "translator/s7_texts.h"

namespace zelk {

namespace {

constexpr std::int32_t kTaskProblemHelp = 254;

// A key the task does not define reads as empty text, so callers test for emptiness instead of
// catching an error.
std::string TaskKey(const TTaskEntry& task, const char* key) {
    return task.Definitions->ReadString(TProgramEntry_Step7::Section, key, "");
}

// The priority of an OB with start information; 0 for the others.
std::int32_t Priority(std::int32_t ob) {
    // The value only fills the remark behind the PRIORITY field; nothing here sets a priority in
    // the CPU. Each range maps onto consecutive numbers: OB 20 to 23 give 3 to 6, OB 30 to 38 give
    // 7 to 15 (OB 35: 35 - 23 = 12), and OB 40 to 47 give 16 to 23.
    if (ob == 1) return 1;
    if (ob >= 10 && ob <= 17) return 2;
    if (ob >= 20 && ob <= 23) return ob - 17;
    if (ob >= 30 && ob <= 38) return ob - 23;
    if (ob >= 40 && ob <= 47) return ob - 24;
    if (ob >= 100 && ob <= 102) return 27;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- symbol rows

void TProgramEntry_Step7::WriteDeclarationOB() {
    if (!Instances) return;
    const TTaskDict& tasks = *Instances->TaskDict;
    for (std::int32_t i = 0; i < tasks.Count(); ++i) {
        const TTaskEntry& task = *tasks.GetTaskEntry(i);
        const std::string ob = TaskKey(task, "OBNumber");
        const std::string single = TaskKey(task, "SINGLE");
        const std::string intervalText = TaskKey(task, "INTERVAL");
        const std::string priority = TaskKey(task, "PRIORITY");
        // An absent interval stays empty and skips ConvertTime, so OB_Test can tell "not given"
        // from a converted time.
        const std::string interval =
            intervalText.empty() ? std::string() : ConvertTime(intervalText, "OB NUMBER " + ob);
        // Rejected parameters do not end the build at this point: the box shows the four values,
        // the task gets no symbol row, and the loop goes on with the next task.
        if (!OB_Test(ob, single, interval, priority)) {
            MessageDlg("There are unfortunately some Problems with the Task \"" + task.Name +
                           "\"\n\rLook for a mistake of these parameters:\n\rOBNumber = " + ob +
                           "\n\rSINGLE   = " + single + "\n\rINTERVAL = " + interval +
                           "\n\rPRIORITY = " + priority,
                       mtError, {mbOK, mbHelp}, kTaskProblemHelp);
            continue;
        }
        // A task without a number gets no row. UseBlock returns false when this task's symbol
        // already holds the number, which prevents a second identical row, and raises Exception
        // when another symbol holds it.
        if (!ob.empty() &&
            UseBlock("OB", ob, task.Name,
                     Format("The OB %s of the task \"%s\" is given to another task too.", ob,
                            task.Name)))
            Declaration->Add(SymbolRow(task.Name, "OB " + ob, "OB " + ob, task.Description));
        // Kept apart from the row's condition, so the trigger is written for OB 1 even when
        // UseBlock found the number already noted.
        if (ob == "1" && WithOnlineStream()) FSender->WriteStreamTrigger();
    }
}

// ---------------------------------------------------------------- the blocks

void TProgramEntry_Step7::WriteTaskDict() {
    // Runs before the check of Instances and before the loop, so the instance data blocks stand in
    // the source ahead of the organisation blocks that call the instances.
    WriteInstanceDBs();
    if (!Instances) return;
    const TS7Globals& s7 = Globals().S7;
    const TTaskDict& tasks = *Instances->TaskDict;
    TStringList& out = *Implementation;
    for (std::int32_t i = 0; i < tasks.Count(); ++i) {
        const TTaskEntry& task = *tasks.GetTaskEntry(i);
        // A missing number becomes -1, which matches no branch of WriteVariablesDeclarationOB and
        // so ends in its Exception.
        const std::int32_t ob = task.Definitions->ReadInteger(Section, "OBNumber", -1);
        WriteImplementationOB(task.Name);
        WriteVariablesDeclarationOB(ob);
        // Restarted for each task and handed by reference through all its calls; its final value
        // is not used here.
        std::int32_t firstCall = 0;
        for (std::int32_t k = 0; k < Instances->Count(); ++k) {
            TInstanceEntry& instance = *Instances->GetInstanceEntry(k);
            // The whole instance list is searched for each task, so the calls inside an
            // organisation block keep the order of that list.
            if (instance.TaskKey == task.TaskKey) WriteInstance(instance, firstCall);
        }
        if (!NoOnline) {
            // The calls are added after those of the instances, so within a cycle of OB 1 the
            // sending follows the task's own work. They must also come before WriteTailOB, which
            // closes the block.
            const std::int32_t config = s7.SoftwareConfig;
            // In clock-memory mode OB 1 sends the stream, through either link.
            if (config >= 21 && config <= 24 && ob == 1 && !s7.fOB)
                out.Add(TStep7StreamSender::SendCall);
            if ((config == 22 || config == 24) && ob >= 100 && ob <= 103)
                out.Add("CALL \"UDT_INIT\";");
        }
        WriteTailOB();
    }
}

// Leaves the block open inside VAR_TEMP. WriteVariablesDeclarationOB has to follow directly to
// fill and close that section, then come the calls, then WriteTailOB. The title holds the current
// time, so two builds of the same task differ in this line.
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

// The CPU puts 20 bytes of start information at the beginning of an organisation block's
// temporaries, and the fields read them by position. Order and types must therefore stay as they
// are; a changed or dropped field shifts all those after it. For OB 1: six BYTE, three INT (6) and
// DATE_AND_TIME (8) make 20.
void TProgramEntry_Step7::WriteVariablesDeclarationOB(std::int32_t obNumber) {
    const int n = obNumber;
    const int p = Priority(obNumber);
    // Prefixes the field with the block's number: for OB 35, "EV_CLASS : BYTE" becomes
    // "OB35_EV_CLASS : BYTE ;", then a tab and the remark.
    const auto line = [n](const char* field, const char* rest) {
        return Format("OB%d_%s ;\t//%s", n, field, rest);
    };
    const std::string evClass =
        line("EV_CLASS : BYTE", "Bits 0-3 = 1 (Coming event), Bits 4-7 = 1 (Event class 1)");
    // The start code is the block number plus one with its decimal digits set behind 16#, so OB 35
    // shows 16#36.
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
    // Works on a copy of head, so the shared fields stay unchanged, and puts DATE_TIME last. The
    // block's own words must fill the 6 bytes between: 6 + 6 + 8 = 20.
    const auto interrupt = [&](std::initializer_list<std::string> own) {
        std::vector<std::string> all = head;
        all.insert(all.end(), own);
        all.push_back(dateTime);
        return all;
    };
    std::vector<std::string> lines;
    if (n == 1) {
        // The second byte tells the first scan from later ones here, so the shared head with
        // STRT_INF does not fit.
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
        // Written out because the second field is called STRT_INFO here, not STRT_INF as in head.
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
        // WORD and TIME take 2 + 4 bytes, the 6 that the interrupt frame leaves open.
        lines = interrupt({line("SIGN : WORD", "Identifier input (SIGN) attached to SRT_DINT"),
                           line("DTIME : TIME", "Delay time (DTIME) input to SRT_DINT instruction")});
    } else if (n >= 30 && n <= 38) {
        lines = interrupt({line("PHASE_OFFSET : WORD", "Phase offset (msec)"), reserved3,
                           line("EXC_FREQ : INT", "Frequency of execution (msec)")});
    } else if (n >= 40 && n <= 47) {
        lines = interrupt({line("MDL_ADDR : WORD", "Base address of module initiating interrupt"),
                           line("POINT_ADDR : DWORD", "Address of interrupt point on module")});
    } else if (n == 60) {
        // Priority() returns 0 for OB 60, so its remark gives 25 directly instead of using the
        // shared priority line.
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
        // The three startup blocks share one layout; only the remark on the startup method differs
        // for OB 102.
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
        // Also reached with -1 for a task without a number. The header lines of the block are
        // already in Implementation by then.
        throw Exception(
            Format("SORRY, by the present version unrecognized/unsupported OB NUMBER: \"%d\"", n));
    }
    // END_VAR closes the VAR_TEMP opened by WriteImplementationOB; after BEGIN and NETWORK the
    // caller can add statements.
    TStringList& out = *Implementation;
    for (const std::string& text : lines) out.Add(text);
    out.Add("END_VAR");
    out.Add(_SBEGIN);
    out.Add(_SNETWORK);
    out.Add("");
}

}  // namespace zelk
