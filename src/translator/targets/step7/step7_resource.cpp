// A resource in STEP 7: its global data block, and for the online
// presentation the connection data and the function "Send_OnlPres" that
// sends the stream, through "AG_LSEND" of a communication processor
// (configurations 21 and 23) or "TCON"/"TUSEND" of a PN interface (22 and
// 24). The organisation blocks are in step7_organisation_blocks.cpp.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "shared/user_interaction.h"
#include "statemachine/msr_list.h"
#include "translator/resource_s7.h"
#include "translator/targets/online_presentation.h"
#include "translator/translator_windows.h"

#include <cctype>
#include <vector>

namespace zelk {

namespace {

constexpr char kProperties[] = "NetPro: Properties of UDP connection";
constexpr char kDemanded[] = "Insert the demanded value";

bool CPConfig(std::int32_t config) { return config == 21 || config == 23; }
bool PNConfig(std::int32_t config) { return config == 22 || config == 24; }

std::string LanguageSection() { return LanguageShortCut(Globals().ProjectLanguage); }

// The four octets of an accepted IPv4 address as two hexadecimal digits each.
std::vector<std::string> HexOctets(const std::string& ip) {
    std::vector<std::string> octets;
    std::string rest = ip, field;
    for (int i = 0; i < 4; ++i) {
        CutFirstDataField(".", rest, field);
        octets.push_back(Format("%.2X", static_cast<unsigned>(StrToInt(field))));
    }
    return octets;
}

// A word literal as a LADDR: "W#16#" and one to four hexadecimal digits.
bool IsWordLiteral(const std::string& text) {
    if (text.size() < 6 || text.size() > 9 || UpperCase(text.substr(0, 5)) != "W#16#") return false;
    for (std::size_t i = 5; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- the resource

void TProgramEntry_Step7::TranslateResource(bool& noOnline) {
    TGlobalSettings& g = Globals();
    TS7Globals& s7 = g.S7;
    NoOnline = noOnline;
    if (!NoOnline && !CPU_Data(S7Key("PROCESSOR"), s7.fDBmax, s7.fFmax, s7.fMmax, s7.fOBs))
        noOnline = NoOnline = true;
    if (!g.TaskDataDone) {
        s7.fConnID.clear();
        s7.fLADDR.clear();
        s7.fOnlOB = -1;
    }
    s7.S7ResourceName = GetName();
    const bool globalData = HasGlobalData();
    WriteDeclarationFB();
    const std::string db = S7Key("DBNumber");
    if (globalData) {
        if (db.empty())
            throw Exception(Format("There is no DB number inserted to RESOURCE \"%s\". Type in a "
                                   "number and build new.",
                                   GetName()));
        WriteImplementationRes();
    } else if (!NoOnline) {
        if (!db.empty())
            throw Exception(Format("There is a DB number inserted to RESOURCE \"%s\". Delete it "
                                   "and build new.",
                                   GetName()));
        WriteImplementationRes();
    } else if (!db.empty()) {
        MessageDlg("There are no declarations of local variables, therefore\n\rthe DB number " + db +
                       " is senceless in the RESOURCE " + GetName() + ".",
                   mtInformation, mbOKOnly());
    }
    WriteDeclarationOB();
    WriteDeclarationDB();
    WriteInstanceDeclarationFC();
    WriteTaskDict();
}

bool TProgramEntry_Step7::HasGlobalData() const {
    const TStringList* types = Globals().DDT_List;
    const bool derivedTypes = types && !types->Empty();
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        const TDataType declared = Str2DataType(v.TypeName);
        if (v.DataType < dtBOOL || v.DataType > dtRF_Trig || declared < dtANY ||
            declared > dtTIME)
            continue;
        const TStorageType s = v.StorageType;
        const bool global =
            s == ioLocalStatic || s == ioAddrIn || s == ioAddrOut || s == ioAddrMem;
        if ((global && v.Name.find('.') == std::string::npos) || derivedTypes) return true;
    }
    return false;
}

void TProgramEntry_Step7::WriteImplementationRes() {
    TStringList& out = *Implementation;
    const std::int32_t start = out.Count();
    out.Add(Format("DATA_BLOCK  \"%s\"", GetName()));
    out.Add(Format("TITLE =  %s (%s)", "Global Variables", DateTimeToStr(NowLocal())));
    out.Add(Format("VERSION : %s", Version));
    out.Add("STRUCT");
    WriteAllVariablesByStorageType(ioLocalStatic);
    if (const TStringList* types = Globals().DDT_List)
        for (const std::string& type : *types) out.Add(type.substr(0, type.find('\r')) + ";");
    if (WithOnlineStream()) WriteConnectionData();
    if (out[out.Count() - 1] == "STRUCT") {
        // No component: no data block.
        while (out.Count() > start) out.Delete(out.Count() - 1);
    } else {
        out.Add("END_STRUCT;");
        out.Add("BEGIN");
        out.Add("END_DATA_BLOCK");
        out.Add("");
    }
    const std::int32_t config = Globals().S7.SoftwareConfig;
    if (NoOnline || !(CPConfig(config) || PNConfig(config))) return;
    // STEP 7 wants the blocks the function uses ahead of it.
    if (PNConfig(config)) WriteProfinetBlocks();
    WriteSendFunction();
}

// ---------------------------------------------------------------- connection data

void TProgramEntry_Step7::AskConnection() {
    AskOnlineConnection(*MsrList->LanguageDefinitions, LanguageSection(), GetName(), FPort, FIP);
}

void TProgramEntry_Step7::AskConnectionID() {
    TS7Globals& s7 = Globals().S7;
    if (!s7.fConnID.empty()) return;
    TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    std::string value = definitions.ReadString(LanguageSection(), "UDP_ConnID", "");
    for (std::string description = kProperties;; description = kDemanded) {
        const bool confirmed = TranslatorWindows().AskUserDefinedValue(
            "Value of Connection ID", description, "ID", value);
        if (StringDigitTest(value, confirmed)) break;
        if (!confirmed)
            throw Exception(Format("No connection ID of the UDP connection is given to RESOURCE "
                                   "\"%s\" (%s).",
                                   GetName(), kProperties));
    }
    s7.fConnID = value;
    definitions.WriteString(LanguageSection(), "UDP_ConnID", value);
}

void TProgramEntry_Step7::AskLADDR() {
    TS7Globals& s7 = Globals().S7;
    if (!s7.fLADDR.empty()) return;
    TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    std::string value = definitions.ReadString(LanguageSection(), "UDP_LADDR", "");
    const std::string label = value.empty() ? "LADDR(replace the x)" : "LADDR";
    if (value.empty()) value = "W#16#xxxx";
    for (std::string description = kProperties;; description = kDemanded) {
        const bool confirmed =
            TranslatorWindows().AskUserDefinedValue("Value of CP LADDR", description, label, value);
        if (IsWordLiteral(value)) break;
        const std::string refusal = Format("The LADDR \"%s\" of the communication processor of "
                                           "RESOURCE \"%s\" is no word such as W#16#0100.",
                                           value, GetName());
        if (!confirmed) throw Exception(refusal);
        MessageDlg(refusal, mtError, mbOKOnly());
    }
    s7.fLADDR = value;
    definitions.WriteString(LanguageSection(), "UDP_LADDR", value);
}

void TProgramEntry_Step7::WriteConnectionData() {
    TS7Globals& s7 = Globals().S7;
    TStringList& out = *Implementation;
    AskConnection();
    s7.SoftwareConfig = DecideSoftwareConfig(*MsrList);
    const std::int32_t config = s7.SoftwareConfig;
    // The connection ID of either link is written into the code.
    if (CPConfig(config) || PNConfig(config)) AskConnectionID();
    out.Add("OffSetRsce : INT; //aut. inserted");
    out.Add("");
    if (s7.fOnlOB != -1) out.Add("ClM : BOOL;//aut. inserted");
    if (CPConfig(config)) {
        AskLADDR();
        for (const char* line :
             {"SEND_REQ : BOOL; //aut. inserted", "SEND_ID : WORD; //aut. inserted",
              "SEND_DONE : BOOL; //aut.inserted", "SEND_ERROR : BOOL; //aut.inserted",
              "SEND_STATUS : WORD; //aut.inserted", "CLOCKFP : BOOL; //aut.inserted",
              "CLOCKFN : BOOL; //aut.inserted"})
            out.Add(line);
    }
    if (PNConfig(config)) {
        for (const char* line :
             {"CONN_REQ : BOOL; //aut. inserted", "CONN_ID : WORD; //aut. inserted",
              "CONN_DONE : BOOL; //aut.inserted", "CONN_BUSY : BOOL;//aut.inserted",
              "CONN_ERROR : BOOL;//aut.inserted", "CONN_STATUS : WORD;//aut.inserted", "",
              "USEND_REQ : BOOL; //aut. inserted", "USEND_ID : WORD; //aut. inserted",
              "USEND_DONE : BOOL; //aut.inserted", "USEND_BUSY : BOOL; //aut.inserted",
              "USEND_ERROR : BOOL;//aut.inserted", "USEND_STATUS : WORD;//aut.inserted"})
            out.Add(line);
    }
}

// ---------------------------------------------------------------- Send_OnlPres

void TProgramEntry_Step7::WriteSendFunction() {
    TGlobalSettings& g = Globals();
    const TS7Globals& s7 = g.S7;
    TStringList& out = *Implementation;
    const std::string r = "\"" + GetName() + "\"";
    const std::int32_t m = s7.FirstMB;
    const std::string length = IntToStr(g.NumberOfBytesInStream);
    const std::string port = Format("%.4X", static_cast<unsigned>(StrToInt(FPort)));
    const std::vector<std::string> octets = HexOctets(FIP);

    out.Add("FUNCTION \"Send_OnlPres\" : VOID");
    out.Add("TITLE = Online Presentation");
    out.Add("VERSION : 0.1");
    out.Add("BEGIN");
    out.Add("NETWORK");
    const std::string fc = IntToStr(s7.fFmax);
    if (UseBlock("FC", fc, "Send_OnlPres",
                 "The FC number \"" + fc + "\" of \"Send_OnlPres\" (the highest of the CPU) is "
                 "given to another block too. Correct immediately!"))
        Declaration->Add(
            SymbolRow("Send_OnlPres", "FC " + fc, "FC " + fc, "Programm Online Presentation"));

    const bool cp = CPConfig(s7.SoftwareConfig);
    if (cp) {
        // The receiver's port and address ahead of the body.
        out.Add("//Header SEND");
        out.Add("L W#16#" + port.substr(0, 2) + ";");
        out.Add("T MB" + IntToStr(m - 6) + "; //Port: " + FPort);
        out.Add("L W#16#" + port.substr(2, 2) + ";");
        out.Add("T MB" + IntToStr(m - 5) + ";");
        for (int i = 0; i < 4; ++i) {
            out.Add("L B#16#" + octets[i] + ";" + (i == 0 ? " //IP: " + FIP : std::string()));
            out.Add("T MB" + IntToStr(m - 4 + i) + ";");
        }
        out.Add("//End Header");
    }
    WriteAttachmentOnlPres(out, *MsrList, GetName(), -1, OwnStreamBytes, m);
    if (!cp) {
        WriteProfinetConnection();
        return;
    }

    out.Add("FP    " + r + ".CLOCKFP;");
    out.Add("=     " + r + ".SEND_DONE;//Hier Hilfsvariable!");
    out.Add("FN    " + r + ".CLOCKFN;");
    out.Add("O     " + r + ".SEND_DONE;");
    out.Add("=     " + r + ".SEND_REQ;");
    out.Add("UN    " + r + ".SEND_REQ;      //In der Pause wird nicht gesendet");
    out.Add("SPB   END;");
    if (UseBlock("FC", "50", "AG_LSEND",
                 "The FC number \"50\" of the library function \"AG_LSEND\" is given to another "
                 "block too. Correct immediately!"))
        Declaration->Add(SymbolRow("AG_LSEND", "FC 50", "FC 50", "Send Function of Byte Stream"));
    const auto call = [&] {
        out.Add("CALL  \"AG_LSEND\"(");
        out.Add("  ACT   := " + r + ".SEND_REQ,");
        out.Add("  ID    := " + s7.fConnID + ",               // aus NetPro-UDP-Verbindung");
        out.Add("  LADDR := " + s7.fLADDR + ",                //aus NetPro-UDP-Verbindung");
        out.Add("  SEND  := P#M" + IntToStr(m - 6) + ".0 BYTE " + length + ",");
        out.Add("  LEN   := " + length + ",");
        out.Add("  DONE  := " + r + ".SEND_DONE,");
        out.Add("  ERROR := " + r + ".SEND_ERROR,");
        out.Add("  STATUS:= " + r + ".SEND_STATUS");
        out.Add("  );");
    };
    call();
    out.Add("");
    out.Add("U     " + r + ".SEND_DONE;");
    out.Add("U     " + r + ".SEND_REQ;");
    out.Add("NOT;");
    out.Add("=     " + r + ".SEND_REQ;      //bei DONE=1 wird mit ACT=0 gesendet");
    out.Add("SPB   END;                         //ansonsten nicht.");
    call();
    out.Add("END:  NOP   0;");
    out.Add("END_FUNCTION");
    out.Add("");
}

// ---------------------------------------------------------------- PN interface

void TProgramEntry_Step7::WriteProfinetBlocks() {
    struct TBlock {
        const char* Name;
        const char* Title;
        const char* Type;
    };
    static constexpr TBlock kBlocks[] = {
        {"TCON_PAR_Inst", "TITLE = Daten f\xFCr Verbindungsaufbau ", "TCON_PAR"},
        {"TADDR_PAR_Inst", "TITLE = Daten f\xFCr TUSEND", "TADDR_PAR"},
        {"TCON_Inst", "TITLE = Daten f\xFCr Verbindungsaufbau", "TCON"},
        {"TUSEND_Inst", "TITLE = Senden der Daten", "TUSEND"},
    };
    TStringList& out = *Implementation;
    for (const TBlock& block : kBlocks) {
        out.Add(Format("DATA_BLOCK \"%s\"", block.Name));
        out.Add(block.Title);
        out.Add("VERSION : " + Version);
        out.Add(Format("\"%s\"", block.Type));
        out.Add("BEGIN");
        out.Add("END_DATA_BLOCK");
        out.Add("");
    }
}

void TProgramEntry_Step7::WriteProfinetConnection() {
    const TGlobalSettings& g = Globals();
    const TS7Globals& s7 = g.S7;
    TStringList& out = *Implementation;
    const std::string r = "\"" + GetName() + "\"";
    const std::string length = IntToStr(g.NumberOfBytesInStream);
    const std::string port = Format("%.4X", static_cast<unsigned>(StrToInt(FPort)));
    const std::vector<std::string> octets = HexOctets(FIP);

    // The local device ID of the CPU's PN interface.
    const std::string cpu = DeleteSpace(S7Key("Processor"));
    const std::size_t at = cpu.find("CPU");
    const std::string family = at == std::string::npos ? std::string() : cpu.substr(at + 3, 3);
    std::string device;
    switch (StrToInt(family)) {
    case 317:
    case 319:
        if (cpu.find("317-2PN/DP") != std::string::npos) device = "B#16#02";
        if (cpu.find("319-3PN/DP") != std::string::npos) device = "B#16#03";
        break;
    case 414:
    case 416:
        for (const char* model : {"414-3PN/DP", "416-3PN/DP", "416-3FPN/DP"})
            if (cpu.find(model) != std::string::npos) device = "B#16#05";
        break;
    default: break;
    }
    if (device.empty()) {
        MessageDlg("The CPU " + family + " is not suited for UDP by Functions like TCON and TUSEND.",
                   mtError, mbOKOnly());
        throw Exception(Format("The translation of \"%s\" will be canceled.", GetName()));
    }

    for (const std::string& line :
         {std::string(), "UN " + r + ".CONN_REQ;", "=  " + r + ".CONN_REQ;",
          std::string("CALL \"TCON\", \"TCON_Inst\" ("), "REQ := " + r + ".CONN_REQ,",
          "ID := W#16#" + s7.fConnID + ",", "DONE := " + r + ".CONN_DONE,",
          "BUSY := " + r + ".CONN_BUSY,", "ERROR := " + r + ".CONN_ERROR,",
          "STATUS := " + r + ".CONN_STATUS,", std::string("CONNECT := P#DB651.DBX0.0 BYTE 64"),
          std::string(");"), std::string(), "U  " + r + ".CONN_DONE;", std::string("SPBN END;"),
          std::string("CLR;"), "= " + r + ".CONN_REQ;", "UN " + r + ".USEND_REQ;",
          "=  " + r + ".USEND_REQ;", std::string(),
          std::string("CALL \"TUSEND\", \"TUSEND_Inst\"("), "REQ := " + r + ".USEND_REQ,",
          "ID := W#16#" + s7.fConnID + ",", "LEN := " + length + ",",
          "DONE := " + r + ".USEND_DONE,", "BUSY := " + r + ".USEND_BUSY,",
          "ERROR := " + r + ".USEND_ERROR,", "STATUS := " + r + ".USEND_STATUS,",
          "DATA := P#M" + IntToStr(s7.FirstMB) + ".0 BYTE " + length + ",",
          std::string("ADDR := P#DB661.DBX0.0 BYTE 8"), std::string(");"),
          std::string("END: CLR;"), std::string("END_FUNCTION"), std::string()})
        out.Add(line);

    // The connection parameters, set at start-up.
    out.Add("FUNCTION \"UDT_INIT\" : VOID");
    if (UseBlock("FC", "2046", "UDT_INIT",
                 "The FC number \"2046\" of \"UDT_INIT\" is given to another block too. Correct "
                 "immediately!"))
        Declaration->Add(SymbolRow("UDT_INIT", "FC 2046", "FC 2046", "UDT Online Presentation"));
    for (const std::string& line :
         {std::string("TITLE = UDT Online Presentation"), std::string("VERSION : 1.4"),
          std::string("BEGIN"), std::string("NETWORK"),
          std::string("//Actual Connection Parameter"),
          "L W#16#" + s7.fConnID + ";  //aus der Hardwarekonfiguration",
          std::string("T \"TCON_PAR_Inst\".id;"), std::string("L B#16#13; //steht f\xFCr UDP"),
          std::string("T \"TCON_PAR_Inst\".connection_type;"), std::string("CLR;"),
          std::string("= \"TCON_PAR_Inst\".active_est;"), "L " + device + ";",
          std::string("T \"TCON_PAR_Inst\".local_device_id;"),
          "//aktuale Adress-Parameter:" + FIP + ", Port " + FPort})
        out.Add(line);
    for (int i = 0; i < 4; ++i) {
        out.Add("L B#16#" + octets[i] + ";");
        out.Add(Format("T \"TADDR_PAR_Inst\".rem_ip_addr[%d];", i + 1));
    }
    out.Add("L B#16#" + port.substr(0, 2) + ";");
    out.Add("T \"TADDR_PAR_Inst\".rem_port_nr[1];");
    out.Add("L B#16#" + port.substr(2, 2) + ";");
    out.Add("T \"TADDR_PAR_Inst\".rem_port_nr[2];");
    out.Add("END_FUNCTION");
    out.Add("");
}

}  // namespace zelk
