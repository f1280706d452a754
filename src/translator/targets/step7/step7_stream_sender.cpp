// The sending of a STEP 7 resource's online presentation stream: the
// connection data, "Send_OnlPres" and its trigger (step7_stream_sender.h).

#include "translator/targets/step7/step7_stream_sender.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/resource_s7.h"
#include "translator/targets/online_presentation.h"
#include "translator/targets/step7/step7_program_entry.h"
#include "translator/translator_windows.h"

#include <array>
#include <cctype>
#include <vector>

namespace zelk {

namespace {

constexpr char kProperties[] = "NetPro: Properties of UDP connection";
constexpr char kDemanded[] = "Insert the demanded value";
constexpr std::int32_t kStreamHelp = 261;

// Configurations 21 and 23 take the CP link and 22 and 24 the PN interface. The two tests never
// hold at once. With a configuration that meets neither, WriteSendBlocks writes nothing and
// WriteConnectionData declares just the members that depend on no link.
bool CPConfig(std::int32_t config) { return config == 21 || config == 23; }
bool PNConfig(std::int32_t config) { return config == 22 || config == 24; }

std::string LanguageSection() { return LanguageShortCut(Globals().ProjectLanguage); }

// The four octets of an accepted IPv4 address as two hexadecimal digits each.
std::vector<std::string> HexOctets(const std::string& ip) {
    std::vector<std::string> octets;
    std::string rest = ip, field;
    for (int i = 0; i < 4; ++i) {
        CutFirstDataField(".", rest, field);
        // The precision pads an octet to two digits, so 10 becomes "0A" and 192 becomes "C0". The
        // callers put the text straight behind "B#16#".
        octets.push_back(Format("%.2X", static_cast<unsigned>(StrToInt(field))));
    }
    return octets;
}

// A word literal as a LADDR: "W#16#" and one to four hexadecimal digits.
bool IsWordLiteral(const std::string& text) {
    // The lengths 6 to 9 are the five characters of the prefix plus one to four digits. The prefix
    // may be in either case. The template "W#16#xxxx" that AskLADDR offers has a fitting length
    // but fails on the x, so it cannot be accepted unchanged.
    if (text.size() < 6 || text.size() > 9 || UpperCase(text.substr(0, 5)) != "W#16#") return false;
    for (std::size_t i = 5; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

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

// Finds exact matches only: 1000 gives OB 32 in one table and bit 5 in the other, while 1001 gives
// -1. Since 0 is a real result (100 ms is clock bit 0), callers must test for a negative value and
// not for zero.
template <std::size_t N>
std::int32_t Lookup(const std::array<TCycle, N>& table, std::int32_t milliseconds) {
    for (const TCycle& cycle : table)
        if (cycle.Milliseconds == milliseconds) return cycle.Value;
    return -1;
}

}  // namespace

// Needs what WriteConnectionData settles beforehand: the software configuration, the connection
// ID, the receiver's port and address and, for a CP, the LADDR. WriteSendFunction puts these
// values into the code as text.
void TStep7StreamSender::WriteSendBlocks() {
    const std::int32_t config = Globals().S7.SoftwareConfig;
    if (!(CPConfig(config) || PNConfig(config))) return;
    // STEP 7 wants the blocks the function uses ahead of it.
    if (PNConfig(config)) WriteProfinetBlocks();
    WriteSendFunction();
}

// ---------------------------------------------------------------- connection data

void TStep7StreamSender::AskConnection() {
    AskOnlineConnection(*FEntry.MsrList->LanguageDefinitions, LanguageSection(), FEntry.GetName(),
                        FPort, FIP);
}

void TStep7StreamSender::AskConnectionID() {
    TS7Globals& s7 = Globals().S7;
    // A connection ID already held in the global settings ends the method without a dialog.
    // Otherwise the value stored in the definitions is offered as the default, and the accepted
    // one is kept in both places.
    if (!s7.fConnID.empty()) return;
    TMappedIniFile& definitions = *FEntry.MsrList->LanguageDefinitions;
    std::string value = definitions.ReadString(LanguageSection(), "UDP_ConnID", "");
    // The first dialog shows the title of the connection's properties, each repetition the demand
    // for a value. The description changes only when the loop goes round again, that is after a
    // confirmed but unusable entry.
    for (std::string description = kProperties;; description = kDemanded) {
        const bool confirmed = TranslatorWindows().AskUserDefinedValue(
            "Value of Connection ID", description, "ID", value);
        // The value is tested before the confirmation. A dialog that was not confirmed therefore
        // still succeeds if the value passes the digit test; the exception is left for an
        // unconfirmed, unusable value.
        if (StringDigitTest(value, confirmed)) break;
        if (!confirmed)
            throw Exception(Format("No connection ID of the UDP connection is given to RESOURCE "
                                   "\"%s\" (%s).",
                                   FEntry.GetName(), kProperties));
    }
    s7.fConnID = value;
    definitions.WriteString(LanguageSection(), "UDP_ConnID", value);
}

void TStep7StreamSender::AskLADDR() {
    TS7Globals& s7 = Globals().S7;
    if (!s7.fLADDR.empty()) return;
    TMappedIniFile& definitions = *FEntry.MsrList->LanguageDefinitions;
    std::string value = definitions.ReadString(LanguageSection(), "UDP_LADDR", "");
    // The label must be chosen before the template is filled in, because afterwards the value is
    // no longer empty and the hint to replace the x would never show.
    const std::string label = value.empty() ? "LADDR(replace the x)" : "LADDR";
    if (value.empty()) value = "W#16#xxxx";
    for (std::string description = kProperties;; description = kDemanded) {
        const bool confirmed =
            TranslatorWindows().AskUserDefinedValue("Value of CP LADDR", description, label, value);
        // As with the connection ID, a valid word counts even without confirmation. An invalid one
        // cancels the translation if unconfirmed; otherwise the refusal is shown and the dialog
        // returns.
        if (IsWordLiteral(value)) break;
        const std::string refusal = Format("The LADDR \"%s\" of the communication processor of "
                                           "RESOURCE \"%s\" is no word such as W#16#0100.",
                                           value, FEntry.GetName());
        if (!confirmed) throw Exception(refusal);
        MessageDlg(refusal, mtError, mbOKOnly());
    }
    s7.fLADDR = value;
    definitions.WriteString(LanguageSection(), "UDP_LADDR", value);
}

void TStep7StreamSender::WriteConnectionData() {
    TS7Globals& s7 = Globals().S7;
    TStringList& out = *FEntry.Implementation;
    AskConnection();
    // The configuration has to be decided before the questions that follow, since it determines
    // whether a connection ID and a LADDR are needed at all.
    s7.SoftwareConfig = DecideSoftwareConfig(*FEntry.MsrList);
    const std::int32_t config = s7.SoftwareConfig;
    // The connection ID of either link is written into the code.
    if (CPConfig(config) || PNConfig(config)) AskConnectionID();
    // WriteStreamTrigger later searches for exactly this text and inserts ClM two lines further
    // on, behind the empty line added next. A change to the wording, the spacing or the empty line
    // must be made there too.
    out.Add("OffSetRsce : INT; //aut. inserted");
    out.Add("");
    // ClM is needed when an interrupt OB triggers the sending. If the OB is not known yet (-1),
    // the member is left out here and WriteStreamTrigger adds it afterwards.
    if (s7.fOnlOB != -1) out.Add("ClM : BOOL;//aut. inserted");
    if (CPConfig(config)) {
        AskLADDR();
        // WriteSendFunction addresses these members by name. CLOCKFP and CLOCKFN are the edge
        // memory bits of its FP and FN instructions, so each needs a bit of its own that keeps its
        // value from call to call.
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

void TStep7StreamSender::WriteSendFunction() {
    // Writes the function in three stages: for a CP the receiver's header, then the statements
    // that copy the resource's values into the stream, then the sending itself. For the PN
    // interface WriteProfinetConnection writes the last stage, including END_FUNCTION.
    TGlobalSettings& g = Globals();
    const TS7Globals& s7 = g.S7;
    TStringList& out = *FEntry.Implementation;
    const std::string r = "\"" + FEntry.GetName() + "\"";
    const std::int32_t m = s7.FirstMB;
    const std::string length = IntToStr(g.NumberOfBytesInStream);
    // Four digits let the port be cut into its high and low byte: 2000 becomes "07D0", hence 07
    // and D0. The cut relies on a port of at most 65535, which needs no fifth digit.
    const std::string port = Format("%.4X", static_cast<unsigned>(StrToInt(FPort)));
    const std::vector<std::string> octets = HexOctets(FIP);

    out.Add("FUNCTION \"Send_OnlPres\" : VOID");
    out.Add("TITLE = Online Presentation");
    out.Add("VERSION : 0.1");
    out.Add("BEGIN");
    out.Add("NETWORK");
    const std::string fc = IntToStr(s7.fFmax);
    if (FEntry.UseBlock("FC", fc, "Send_OnlPres",
                        "The FC number \"" + fc +
                            "\" of \"Send_OnlPres\" (the highest of the CPU) is given to "
                            "another block too. Correct immediately!"))
        FEntry.Declaration->Add(
            FEntry.SymbolRow("Send_OnlPres", "FC " + fc, "FC " + fc,
                             "Programm Online Presentation"));

    const bool cp = CPConfig(s7.SoftwareConfig);
    if (cp) {
        // The receiver's port and address ahead of the body.
        out.Add("//Header SEND");
        // The header fills the six bytes directly below FirstMB, high port byte first. With
        // FirstMB 100 the port lies in MB94 and MB95, the address in MB96 to MB99, and the body
        // starts at MB100. FirstMB must therefore be at least 6 for a CP.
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
    // The copying stands ahead of every jump to END, so the memory bytes are refreshed on each
    // call of the function, even when nothing is sent. The -1 says that there is no instance call;
    // a resource does not use it.
    TProgramEntry_Step7::WriteAttachmentOnlPres(out, *FEntry.MsrList, FEntry.GetName(), -1,
                                                FEntry.OwnStreamBytes, m);
    if (!cp) {
        WriteProfinetConnection();
        return;
    }

    // SEND_DONE serves here as a helper for the rising edge, and SEND_REQ becomes 1 on a rising or
    // a falling edge. The signal whose edges are meant is not loaded yet: WriteStreamGates inserts
    // it ahead of the FP and FN lines, which it finds by their exact text, spaces included.
    out.Add("FP    " + r + ".CLOCKFP;");
    out.Add("=     " + r + ".SEND_DONE;//Hier Hilfsvariable!");
    out.Add("FN    " + r + ".CLOCKFN;");
    out.Add("O     " + r + ".SEND_DONE;");
    out.Add("=     " + r + ".SEND_REQ;");
    out.Add("UN    " + r + ".SEND_REQ;      //In der Pause wird nicht gesendet");
    out.Add("SPB   END;");
    if (FEntry.UseBlock("FC", "50", "AG_LSEND",
                        "The FC number \"50\" of the library function \"AG_LSEND\" is given to another "
                        "block too. Correct immediately!"))
        FEntry.Declaration->Add(
            FEntry.SymbolRow("AG_LSEND", "FC 50", "FC 50", "Send Function of Byte Stream"));
    // Both calls must have the same parameters, so one lambda writes them. They differ at run time
    // only in the value of SEND_REQ, which is 1 at the first call.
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
    // With DONE = 1 and SEND_REQ = 1, NOT gives 0: SEND_REQ is cleared, SPB does not jump, and the
    // second call runs with ACT = 0. With DONE = 0, NOT gives 1: SEND_REQ stays set and SPB skips
    // the second call.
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

void TStep7StreamSender::WriteProfinetBlocks() {
    struct TBlock {
        const char* Name;
        const char* Title;
        const char* Type;
    };
    // The names must match those WriteProfinetConnection uses in its calls and parameter
    // assignments. In the titles \xFC is a single byte; a hex escape takes in every hexadecimal
    // digit after it, so a title in which such a digit follows needs a split literal.
    static constexpr TBlock kBlocks[] = {
        {"TCON_PAR_Inst", "TITLE = Daten f\xFCr Verbindungsaufbau ", "TCON_PAR"},
        {"TADDR_PAR_Inst", "TITLE = Daten f\xFCr TUSEND", "TADDR_PAR"},
        {"TCON_Inst", "TITLE = Daten f\xFCr Verbindungsaufbau", "TCON"},
        {"TUSEND_Inst", "TITLE = Senden der Daten", "TUSEND"},
    };
    TStringList& out = *FEntry.Implementation;
    for (const TBlock& block : kBlocks) {
        out.Add(Format("DATA_BLOCK \"%s\"", block.Name));
        out.Add(block.Title);
        out.Add("VERSION : " + FEntry.Version);
        out.Add(Format("\"%s\"", block.Type));
        out.Add("BEGIN");
        out.Add("END_DATA_BLOCK");
        out.Add("");
    }
}

void TStep7StreamSender::WriteProfinetConnection() {
    const TGlobalSettings& g = Globals();
    const TS7Globals& s7 = g.S7;
    TStringList& out = *FEntry.Implementation;
    const std::string r = "\"" + FEntry.GetName() + "\"";
    const std::string length = IntToStr(g.NumberOfBytesInStream);
    const std::string port = Format("%.4X", static_cast<unsigned>(StrToInt(FPort)));
    const std::vector<std::string> octets = HexOctets(FIP);

    // The local device ID of the CPU's PN interface.
    const std::string cpu = DeleteSpace(FEntry.S7Key("Processor"));
    // The family is the three characters behind "CPU": "CPU317-2PN/DP" gives "317". It picks the
    // case, and the full model name then decides the device ID.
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
    // A known family is not enough. A 317 without "317-2PN/DP" in its name leaves the device empty
    // and is refused like an unknown family, because the code could not name the local interface.
    if (device.empty()) {
        MessageDlg("The CPU " + family + " is not suited for UDP by Functions like TCON and TUSEND.",
                   mtError, mbOKOnly());
        throw Exception(Format("The translation of \"%s\" will be canceled.", FEntry.GetName()));
    }

    // The elements must all be std::string, or the type of the braced list cannot be deduced;
    // hence the explicit wrapping of plain literals. In the written code CONN_REQ flips on each
    // pass, giving TCON its rising edges, and TUSEND is reached only when CONN_DONE is 1.
    // WriteStreamGates counts on the two CONN_REQ lines standing directly before the TCON call.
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
    if (FEntry.UseBlock("FC", "2046", "UDT_INIT",
                        "The FC number \"2046\" of \"UDT_INIT\" is given to another block too. "
                        "Correct immediately!"))
        FEntry.Declaration->Add(
            FEntry.SymbolRow("UDT_INIT", "FC 2046", "FC 2046", "UDT Online Presentation"));
    // The connection ID is written as hexadecimal digits, just as in the TCON and TUSEND calls, so
    // all three places name the same connection. These lines must stay in step with the ID
    // parameters there.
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
        // The arrays of the address block count from 1, the octets from 0: the first octet goes to
        // rem_ip_addr[1], the last to rem_ip_addr[4]. The port follows the same way, high byte
        // first.
        out.Add(Format("T \"TADDR_PAR_Inst\".rem_ip_addr[%d];", i + 1));
    }
    out.Add("L B#16#" + port.substr(0, 2) + ";");
    out.Add("T \"TADDR_PAR_Inst\".rem_port_nr[1];");
    out.Add("L B#16#" + port.substr(2, 2) + ";");
    out.Add("T \"TADDR_PAR_Inst\".rem_port_nr[2];");
    out.Add("END_FUNCTION");
    out.Add("");
}

// ---------------------------------------------------------------- trigger and interval

void TStep7StreamSender::WriteStreamTrigger() {
    // Works on text that is already written: it adds the calling OB where one is wanted and then
    // completes the data block and Send_OnlPres by inserting lines. It therefore has to run after
    // both are in the implementation.
    TS7Globals& s7 = Globals().S7;
    std::string cpu = DeleteSpace(FEntry.S7Key("Processor"));
    // "CPU" itself contains "CP", so without this cut the test below would accept every processor.
    // From "CPU317-2PN/DP" remains "317-2PN/DP", which passes because of its "PN".
    if (const std::size_t at = cpu.find("CPU"); at != std::string::npos) cpu.erase(0, at + 3);
    if (cpu.find("PN") == std::string::npos && cpu.find("CP") == std::string::npos) {
        MessageDlg("The processor " + cpu +
                       "\n\ris not suited for a connection type UDP because\n\rthere is neither "
                       "\"PN\" within the CPU description nor \"CP\".",
                   mtError, {mbOK, mbHelp}, kStreamHelp);
        throw Exception(Format("The translation of \"%s\" will be canceled.", FEntry.GetName()));
    }
    const std::int32_t clockBit = AskStreamInterval();
    TStringList& out = *FEntry.Implementation;
    if (s7.fOB) {
        const std::string ob = IntToStr(s7.fOnlOB);
        if (FEntry.UseBlock(
                "OB", ob, "ONL_PRES",
                Format("The OB %s of the online presentation is given to a task too.", ob)))
            FEntry.Declaration->Add(FEntry.SymbolRow("ONL_PRES", "OB " + ob, "OB " + ob,
                                                     "Online Presentation Task"));
        FEntry.WriteImplementationOB("ONL_PRES");
        FEntry.WriteVariablesDeclarationOB(s7.fOnlOB);
        out.Add(SendCall);
        FEntry.WriteTailOB();
        // The data block written before the OB was chosen gets its edge flag.
        const int offset = out.IndexOf("OffSetRsce : INT; //aut. inserted");
        // Position offset + 2 is behind the OffSetRsce line and its empty line. The search for ClM
        // prevents a second declaration when WriteConnectionData already knew the OB.
        if (offset >= 0 && out.IndexOf("ClM : BOOL;//aut. inserted") < 0)
            out.Insert(offset + 2, "ClM : BOOL;//aut. inserted");
    }
    WriteStreamGates(clockBit);
    FEntry.MsrList->LanguageDefinitions->WriteString(TProgramEntry_Step7::Section,
                                                     "ONLPRS_INTERVAL", IntToStr(s7.fOnlTask));
}

std::string TStep7StreamSender::IntervalRefusal(const std::string& interval,
                                                 std::int32_t& clockBit) const {
    const TS7Globals& s7 = Globals().S7;
    std::int32_t ms = -1;
    // The limit of six digits keeps the conversion within a 32-bit integer. Text that fails the
    // test leaves -1, which is in neither table and so leads to the ordinary refusal.
    if (StringDigitTest(interval, false) && interval.size() <= 6) ms = StrToInt(interval);
    if (!s7.fOB) {
        // An empty result means that the interval is accepted. In this mode clockBit then holds
        // the bit, for example 5 for 1000 ms; in interrupt mode it stays -1.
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
    // A default cycle is not sufficient: the CPU must also have the OB. For 200 ms, OB 34 has to
    // be in fOBs; if it is missing, the refusal lists the cycles this CPU does offer, slowest
    // first.
    if (!s7.fOBs.Contains(ob)) {
        std::string list;
        for (const TCycle& cycle : kInterruptOBs)
            if (s7.fOBs.Contains(cycle.Value))
                list += Format("OB%d: %dms", static_cast<int>(cycle.Value),
                               static_cast<int>(cycle.Milliseconds)) +
                        "\n\r";
        return "Your project contains the CPU " + FEntry.S7Key("PROCESSOR") + "\n\r" +
               "and it handles the alarm OBs that are linked with" + "\n\r" +
               "default cycles: " + list + "Type in one of these values (without \"ms\").";
    }
    // The stream's OB must be a block of its own.
    const TTaskDict& tasks = *FEntry.Instances->TaskDict;
    // Compares the OB with the number of every task, as text. Sharing one would put the stream's
    // call and the task into the same block.
    for (std::int32_t i = 0; i < tasks.Count(); ++i) {
        const TTaskEntry& task = *tasks.GetTaskEntry(i);
        if (task.Definitions->ReadString(TProgramEntry_Step7::Section, "OBNumber", "") ==
            IntToStr(ob))
            return Format("The interval %d ms belongs to OB %d, which is the organisation block "
                          "of the task \"%s\".\n\rType in another interval for the online "
                          "presentation.",
                          static_cast<int>(ms), static_cast<int>(ob), task.Name);
    }
    return std::string();
}

std::int32_t TStep7StreamSender::AskStreamInterval() {
    TS7Globals& s7 = Globals().S7;
    TMappedIniFile& definitions = *FEntry.MsrList->LanguageDefinitions;
    std::int32_t clockBit = -1;
    // The user is asked in the pre-pass only. The method of calling, the interval and the OB pass
    // to the main pass through the global settings, the clock byte through the definitions. The
    // interval is checked again because the clock bit is not stored and has to be looked up anew.
    if (Globals().TaskDataDone) {
        // The main pass writes what the pre-pass settled.
        const std::string refusal = IntervalRefusal(IntToStr(s7.fOnlTask), clockBit);
        if (!refusal.empty()) throw Exception(refusal);
    } else {
        // Any answer but Yes selects the clock memory, so closing the dialog does so too if it
        // returns another result.
        s7.fOB = MessageDlg("Please decide the method calling the UDP connection:\n\r>> By an "
                            "Organization Block (Click YES)\n\r>> By the clock memory of the CPU "
                            "(Click OK)",
                            mtConfirmation, {mbYes, mbOK, mbHelp}, kStreamHelp) == mrYes;
        std::string value = FEntry.S7Key("ONLPRS_INTERVAL");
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
        // The lookup cannot fail here, since IntervalRefusal has just accepted this interval for
        // an interrupt OB. For the clock memory fOnlOB is left as it was.
        if (s7.fOB) s7.fOnlOB = Lookup(kInterruptOBs, s7.fOnlTask);
    }
    // The clock memory byte matters only without an interrupt OB. The -1 tells the caller that
    // there is no clock bit.
    if (s7.fOB) return -1;
    std::string clock = FEntry.S7Key("CLOCKMEM");
    if (!Globals().TaskDataDone) {
        for (;;) {
            const bool confirmed = TranslatorWindows().AskUserDefinedValue(
                "Online Presentation Clock Memory", "The clock memory byte of the CPU",
                "Value from CPU properties", clock);
            if (StringDigitTest(clock, confirmed)) break;
            if (!confirmed)
                throw Exception(Format("No clock memory byte of the CPU is given to RESOURCE "
                                       "\"%s\".",
                                       FEntry.GetName()));
        }
        definitions.WriteString(TProgramEntry_Step7::Section, "CLOCKMEM", clock);
    } else if (!StringDigitTest(clock, false)) {
        throw Exception(
            Format("No clock memory byte of the CPU is given to RESOURCE \"%s\".",
                   FEntry.GetName()));
    }
    return clockBit;
}

void TStep7StreamSender::WriteStreamGates(std::int32_t clockBit) {
    const TS7Globals& s7 = Globals().S7;
    TStringList& out = *FEntry.Implementation;
    const std::string r = Format("\"%s\"", FEntry.GetName());
    const std::string task = IntToStr(s7.fOnlTask);
    // Byte 10 and bit 5 give "M10.5". In interrupt mode clockBit is -1 and this text is no valid
    // address, but the branches for that mode do not use it.
    const std::string bit = Format("M%s.%d", FEntry.S7Key("CLOCKMEM"), static_cast<int>(clockBit));
    // PN interface: the connection is served on the clock bit; in interrupt
    // mode the interrupt OB is the gate.
    const int pn = out.IndexOf("CALL \"TCON\", \"TCON_Inst\" (");
    if (pn >= 2 && !s7.fOB) {
        // Both lines go in at the same index, so the one inserted last comes first: UN, then SPBN,
        // then the CONN_REQ lines. While the clock bit is 1 the jump to END is taken; the
        // connection part runs while it is 0.
        out.Insert(pn - 2, "SPBN END;");
        out.Insert(pn - 2, "UN " + bit + ";// Clock Memory, " + task + "ms");
    }
    const int fp = out.IndexOf("FP    " + r + ".CLOCKFP;");
    const int fn = out.IndexOf("FN    " + r + ".CLOCKFN;");
    // Code for the PN interface has neither line, so the method ends here for it.
    if (fp < 0 || fn < fp) return;
    if (s7.fOB) {
        // The send request alternates with every call of the interrupt OB.
        out.Insert(fn, "U " + r + ".ClM;");
        out.Insert(fp, "= " + r + ".ClM;");
        out.Insert(fp, "UN " + r + ".ClM; // Clock Memory, " + task + "ms");
    } else {
        // Here the edges come from the CPU's clock bit. Since FP and FN both lead to SEND_REQ,
        // each change of the bit requests a sending, which makes two in one period.
        out.Insert(fn, "U " + bit + ";");
        out.Insert(fp, "U " + bit + ";// Clock Memory, " + task + "ms");
    }
}

}  // namespace zelk
