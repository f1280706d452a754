// A resource in Structured Text: RESOURCE ... END_RESOURCE with its global
// variables, its tasks and the program instances that run in them. The
// build's save step puts the configuration around it.
//
// For the Phoenix variant with online presentation the resource is led by
// the stream's array type TONLPRES_ARRAY and the program Send_OnlPres: it
// writes the stream header and the resource's values into the array, keeps
// the UDP link of the controller's block IP_CONNECT and, while the link is
// valid, sends the array with IP_USEND every second cycle of its task
// ONLPRS, which runs at half the interval the engineer gave, so that one
// datagram leaves per interval.
//
// The values of the engineer's that stand in a TASK line or behind ON are
// checked to be numbers or names there, so that no text of theirs ends the
// line or the declaration.
//
// The generic target writes its task and program instance lines as IEC
// 61131-3 has them ("TASK Fast(INTERVAL := T#100ms, PRIORITY := 1);",
// "TASK Idle(PRIORITY := 9);", "PROGRAM Main WITH Fast : Line;"). The
// vendor variants keep the forms their tools take, which the PLCopen XML
// writer of the Phoenix variant reads: the interval as a number of
// milliseconds (B&R: as written), "INTERVAL := 0" for a task with a
// priority only, "Main  WITH Fast: Line;".

#include "translator/targets/st/st_program_entry.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/targets/online_presentation.h"
#include "translator/targets/st/st_stream_declarations.h"
#include "translator/targets/st/st_texts.h"
#include "translator/targets/st/st_unit_state.h"
#include "translator/translator_windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zelk {

namespace {

constexpr char kPhoenix[] = "ST-Phoenix";
constexpr char kSenderCaption[] = "Task for Online Presentation";
constexpr std::int32_t kProcessorHelp = 256;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// A decimal number of at most nine digits (so that it fits an INT range
// check and a DINT).
bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), IsDigitChar);
}

// An identifier of Structured Text.
bool IsName(const std::string& text) {
    return !text.empty() && IsLetter(text[0]) &&
           std::all_of(text.begin(), text.end(), [](char c) { return IsLetter(c) || IsDigitChar(c); });
}

// One word of letters, digits and the characters given: a variable, a
// direct address or a literal such as T#100ms.
bool IsWord(const std::string& text, const std::string& others) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
        return IsLetter(c) || IsDigitChar(c) || others.find(c) != std::string::npos;
    });
}

}  // namespace

// ---------------------------------------------------------------- the resource

void TProgramEntry_ST1131::TranslateResource(bool& noOnline) {
    TGlobalSettings& g = Globals();
    const bool phoenix = g.ProjectLanguage == Lng_ST_Phoenix;
    if (phoenix && !noOnline) WriteOnlinePresentationSender(noOnline);
    PresentationOff = noOnline;
    WriteImplementationRes();
    WriteStructByStorageType(ioLocalStatic, "VAR_GLOBAL");
    Implementation->Add("(* Declaration of Tasks *)");
    WriteTasks();
    const bool sender = phoenix && !PresentationOff;
    TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    if (sender) {
        if (!g.TaskDataDone) {
            AskSenderTask();
        } else {
            const std::string interval = definitions.ReadString(kPhoenix, "ONLPRS_INTERVAL", "");
            const std::string priority = definitions.ReadString(kPhoenix, "ONLPRS_PRIORITY", "");
            if ((!interval.empty() && !IsNumber(interval)) || !IsNumber(priority))
                throw Exception(Format("The task of the online presentation of RESOURCE \"%s\" "
                                       "needs a number as interval and as priority (interval "
                                       "\"%s\", priority \"%s\").",
                                       GetName(), interval, priority));
            Implementation->Add(
                Format("TASK ONLPRS(INTERVAL := %d, PRIORITY := %s);",
                       interval.empty() ? 0 : StrToInt(interval) / 2, priority));
        }
    }
    Implementation->Add("  (* Call of the Programme Instances *)");
    WriteProgramInstances();
    if (sender && !definitions.ReadString(kPhoenix, "ONLPRS_INTERVAL", "").empty())
        Implementation->Add("Send_OnlPres_Inst WITH ONLPRS: Send_OnlPres;");
    Implementation->Add("END_RESOURCE");
    Implementation->Add("");
}

std::string TProgramEntry_ST1131::ProcessorRefusal(const TMappedIniFile& definitions,
                                                   const std::string& resource) {
    const std::string processor = Trim(definitions.ReadString("ST", "Processor", ""));
    if (IsName(processor))
        return std::string();
    return Format("The processor \"%s\" of RESOURCE \"%s\" (key \"Processor\" of section "
                  "\"ST\") is no name that can stand behind ON.",
                  processor, resource);
}

void TProgramEntry_ST1131::WriteImplementationRes() {
    const std::string processor = Trim(MsrList->LanguageDefinitions->ReadString("ST", "Processor", ""));
    if (const std::string refusal = ProcessorRefusal(*MsrList->LanguageDefinitions, GetName());
        !refusal.empty())
        throw Exception(refusal);
    Implementation->Add("RESOURCE " + GetName() + " ON " + processor + "  (*" +
                        IECCommentText(MsrList->Description) + "*)");
    Implementation->Add(Format("(* DATE & TIME :  %s *)", DateTimeToStr(NowLocal())));
}

// ---------------------------------------------------------------- tasks and instances

void TProgramEntry_ST1131::WriteTasks() {
    if (!Instances) return;
    const TLanguage language = Globals().ProjectLanguage;
    const bool iec = !IsStructuredTextVendor(language);
    const std::string section = LanguageShortCut(language);
    const TTaskDict& tasks = *Instances->TaskDict;
    for (std::int32_t i = 0; i < tasks.Count(); ++i) {
        const TTaskEntry& task = *tasks.GetTaskEntry(i);
        const std::string& name = task.Name;
        const std::string single = Trim(task.Definitions->ReadString(section, "SINGLE", ""));
        std::string interval = Trim(task.Definitions->ReadString(section, "INTERVAL", ""));
        const std::string priority = Trim(task.Definitions->ReadString(section, "PRIORITY", ""));
        const auto refuse = [&](const char* key, const std::string& value) {
            return Exception(Format("The %s \"%s\" of TASK \"%s\" cannot stand in its TASK line.",
                                    key, value, name));
        };
        if (!interval.empty()) {
            // The B&R variant keeps the interval as the engineer wrote it.
            if (language != Lng_ST_BuR) {
                interval = ConvertTime(interval, name);
                if (!IsNumber(interval)) throw refuse("INTERVAL", interval);
            } else if (!IsWord(interval, "#.")) {
                throw refuse("INTERVAL", interval);
            }
        }
        if (!single.empty() && !IsWord(single, ".%")) throw refuse("SINGLE", single);
        if (!priority.empty() && !IsNumber(priority)) throw refuse("PRIORITY", priority);

        if (priority.empty()) {
            // A task left out cannot run the program instances that name it.
            bool named = false;
            for (std::int32_t k = 0; k < Instances->Count() && !named; ++k) {
                const TInstanceEntry& instance = *Instances->GetInstanceEntry(k);
                named = instance.MemberType == etInstanceProgram &&
                        instance.TaskKey == task.TaskKey;
            }
            if (named)
                throw Exception(Format("The TASK \"%s\" misses an entry for PRIORITY, and program "
                                       "instances run WITH it.",
                                       name));
            MessageDlg("The TASK \"" + name + "\" misses an entry for PRIORITY.", mtError,
                       mbOKOnly());
        } else if (!interval.empty()) {
            Implementation->Add("TASK " + name + "(INTERVAL := " +
                                (iec ? "T#" + interval + "ms" : interval) +
                                ", PRIORITY := " + priority + ");");
        } else if (!single.empty()) {
            Implementation->Add("TASK " + name + "(SINGLE := " + single + ", PRIORITY := " +
                                priority + ");");
        } else if (iec) {
            Implementation->Add("TASK " + name + "(PRIORITY := " + priority + ");");
        } else {
            Implementation->Add("TASK " + name + "(INTERVAL := 0, PRIORITY := " + priority + ");");
        }
        if (single.empty() && interval.empty() && !Globals().TaskDataDone &&
            MessageDlg("The TASK \"" + name +
                           "\"\n\rhas neither an entry in SINGLE nor INTERVAL.\n\rIf it is "
                           "correct then click OK, otherwise CANCEL.",
                       mtConfirmation, mbOKCancel()) != mrOk)
            throw Exception("User has to complete an entry in TASK " + name + ".");
    }
}

void TProgramEntry_ST1131::WriteProgramInstances() {
    if (!Instances) return;
    const char* head = IsStructuredTextVendor(Globals().ProjectLanguage) ? "%s  WITH %s: %s"
                                                                          : "PROGRAM %s WITH %s : %s";
    const TTaskDict& tasks = *Instances->TaskDict;
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        if (instance.MemberType != etInstanceProgram) continue;
        for (std::int32_t t = 0; t < tasks.Count(); ++t) {
            const TTaskEntry& task = *tasks.GetTaskEntry(t);
            if (instance.TaskKey != task.TaskKey) continue;
            std::vector<std::string> parameters;
            std::string rest = instance.LanguageDefinitions->ReadString("ST", "FB_INST", "");
            while (!rest.empty()) {
                std::string field;
                CutFirstDataField(",", rest, field);
                if (!Trim(field).empty()) parameters.push_back(Trim(field));
            }
            const std::string line =
                FormatChosen(head, instance.MemberName, task.Name, instance.TypeName);
            if (parameters.empty()) {
                Implementation->Add(line + ";");
                continue;
            }
            Implementation->Add(line + " (");
            for (std::size_t p = 0; p + 1 < parameters.size(); ++p)
                Implementation->Add("    " + parameters[p] + ",");
            Implementation->Add("    " + parameters.back() + ");");
        }
    }
}

// ---------------------------------------------------------------- the sender

void TProgramEntry_ST1131::WriteOnlinePresentationSender(bool& noOnline) {
    TGlobalSettings& g = Globals();
    TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    g.MakeXML_File = true;
    // Only a controller of the PN line on an ARM core sends the stream.
    std::string rest = definitions.ReadString(kPhoenix, "Processor", "");
    std::string first;
    CutFirstDataField(",", rest, first);
    if (!(Contains(rest, "ARM") && Contains(first, "ILC") && Contains(first, "PN"))) {
        noOnline = true;
        PresentationOff = true;
        g.MakeXML_File = false;
        MessageDlg("The entry of the Field 'PROCESSOR' (look POU RESOURCE) is not correct, "
                   "therefore\n\rimplementation or import, resp. to PCWorX is not "
                   "allowed!\n\r\n\r      BUT the STATIC or MANUAL CHECK is POSSIBLE.",
                   mtInformation, mbOKOnly(), kProcessorHelp);
        return;
    }
    std::string port;
    std::string ip;
    AskOnlineConnection(definitions, kPhoenix, GetName(), port, ip);

    TStringList& out = *Implementation;
    out.Add("TYPE ");
    out.Add(Format(" TONLPRES_ARRAY : ARRAY[0..%d] OF BYTE;", g.NumberOfBytesInStream));
    out.Add("END_TYPE");
    out.Add("");
    for (const char* line :
         {"PROGRAM Send_OnlPres", "VAR", "IP_CONNECT_Inst:IP_CONNECT;", "ConnValid:BOOL;",
          "ConnID:INT;", "ConnError:BOOL;", "ConnStatus:INT;", "Count:INT;",
          "IP_USEND_VARS:IP_USEND;", "Send_REQ:BOOL;", "UsendDone:BOOL;", "UsendErr:BOOL;",
          "UsendStatus:INT;"})
        out.Add(line);
    // The attachment's working variables; it removes those it does not use.
    for (const char* line : st_stream::kWorkingVariables) out.Add(line);
    for (const char* line : {"END_VAR", "VAR_EXTERNAL", "ONLPRES_ARRAY:TONLPRES_ARRAY;", "END_VAR"})
        out.Add(line);
    WriteAttachmentOnlPres(out, *MsrList, EndOffset, -1);
    out.Add("IP_CONNECT_Inst(EN_C:=TRUE, PARTNER:='/UDP /ACTIVE /PORT=" + port + " /IP=" + ip +
            "');");
    for (const char* line :
         {"ConnValid:=IP_CONNECT_Inst.VALID;", "ConnError:=IP_CONNECT_Inst.ERROR;",
          "ConnStatus:=IP_CONNECT_Inst.STATUS;", "ConnID:=IP_CONNECT_Inst.ID;",
          "IF ConnValid THEN Count:=Count+1; END_IF;", "IF Count > 1 THEN Send_REQ:=TRUE; Count:=0;",
          "ELSE Send_REQ:=FALSE; END_IF;",
          "IP_USEND_VARS(REQ:=Send_REQ, ID:=ConnID, R_ID:='',SD_1:=ONLPRES_ARRAY);",
          "ONLPRES_ARRAY:=IP_USEND_VARS.SD_1;", "UsendDone:=IP_USEND_VARS.DONE;",
          "UsendErr:=IP_USEND_VARS.ERROR;", "UsendStatus:=IP_USEND_VARS.STATUS;", "END_PROGRAM",
          ""})
        out.Add(line);
}

void TProgramEntry_ST1131::AskSenderTask() {
    TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    const std::string missing =
        Format("The online presentation of RESOURCE \"%s\" needs the interval and the priority "
               "of its task.",
               GetName());
    std::string interval = definitions.ReadString(kPhoenix, "ONLPRS_INTERVAL", "");
    for (;;) {
        const bool confirmed = TranslatorWindows().AskUserDefinedValue(
            kSenderCaption, "", "Task interval in milli seconds", interval);
        const bool ms = Contains(LowerCase(interval), "ms");
        if (!ms && IsNumber(interval)) break;
        if (!confirmed) throw Exception(missing);
        if (ms)
            MessageDlg("You have to enter a value of task interval without \"ms\". Click HELP if "
                       "necessary",
                       mtInformation, mbOKOnly());
        else
            MessageDlg("The task interval \"" + interval + "\" is no number of milli seconds.",
                       mtError, mbOKOnly());
    }
    definitions.WriteString(kPhoenix, "ONLPRS_INTERVAL", interval);

    std::string priority = definitions.ReadString(kPhoenix, "ONLPRS_PRIORITY", "");
    if (priority.empty()) priority.assign(1, ' ');
    for (;;) {
        const bool confirmed = TranslatorWindows().AskUserDefinedValue(
            kSenderCaption, "", "Recommended Priority: 10 .. 25", priority);
        priority = Trim(priority);
        if (IsNumber(priority)) break;
        if (!confirmed) throw Exception(missing);
        MessageDlg("The task priority \"" + priority + "\" is no number.", mtError, mbOKOnly());
    }
    definitions.WriteString(kPhoenix, "ONLPRS_PRIORITY", priority);
}

}  // namespace zelk
