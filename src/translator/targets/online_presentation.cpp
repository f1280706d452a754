/*
 * Keeps the address and the byte range of an online presentation in a section of the definitions,
 * so that the main pass can repeat what the pre-pass settled. AskOnlineConnection fills in the
 * port and IP, by prompt or from the stored keys, and RecordProgramStream sets the stream counter
 * around the attachment. StreamBits gives the width of a value in the stream.
 */
#include "translator/targets/online_presentation.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "translator/program_entry.h"
#include "translator/translator_windows.h"

namespace zelk {

void AskOnlineConnection(TMappedIniFile& definitions, const std::string& section,
                         const std::string& resourceName, std::string& port, std::string& ip) {
    port = definitions.ReadString(section, "PortLabel", "");
    ip = definitions.ReadString(section, "IP", "");
    // Port and IP are dropped together, so a half-correct pair does not show up in the prompt.
    if (!TProgramEntry::ConnectionCorrect(port, ip)) port = ip = "";
    const std::string missing =
        Format("The online presentation of RESOURCE \"%s\" needs the port and the IP address "
               "of the computer that shows it.",
               resourceName);
    if (Globals().TaskDataDone) {
        if (!TProgramEntry::ConnectionCorrect(port, ip)) throw Exception(missing);
        return;
    }
    for (;;) {
        const bool confirmed = TranslatorWindows().AskConnOnlPres(port, ip);
        // The address is tested before the answer: a correct one is taken even when the prompt was
        // not confirmed.
        if (TProgramEntry::ConnectionCorrect(port, ip)) break;
        // The prompt closed without an address: there is nothing to ask again.
        if (!confirmed) throw Exception(missing);
        MessageDlg("Your input was incorrect:\n\rPORT: " + port + "\n\rIP: " + ip +
                       "\n\rPlease enter new values.",
                   mtError, mbOKOnly());
    }
    // Reached only after the loop accepted the address, so a refused entry leaves the stored keys
    // as they were.
    definitions.WriteString(section, "ConnProtocol", "UDP");
    definitions.WriteString(section, "PortLabel", port);
    definitions.WriteString(section, "IP", ip);
}

void RecordProgramStream(TMappedIniFile& definitions, const std::string& section,
                         const std::function<void()>& writeAttachment) {
    TGlobalSettings& g = Globals();
    const std::string first = definitions.ReadString(section, "FirstByteCount", "");
    if (first.empty()) {
        definitions.WriteString(section, "FirstByteCount", IntToStr(g.ByteCount));
    } else if (const std::int32_t start = StrToIntDef(first, -1);
               start >= 0 && start < g.ByteCount) {
        g.ByteCount = start;
    }
    writeAttachment();
    // Read after writeAttachment, which is expected to have moved the counter on.
    definitions.WriteString(section, "LastByteCount", IntToStr(g.ByteCount));
    if (g.ProgramNo.empty()) {
        g.LastByteOfLastProgram = IntToStr(g.ByteCount);
        g.LengthOfStreamAfterTranslation += g.ByteCount;
    }
}

std::int32_t StreamBits(TDataType type, std::int32_t timerBits) {
    switch (type) {
    case dtBOOL: return 1;
    case dtBYTE:
    case dtSINT:
    case dtUSINT: return 8;
    case dtWORD:
    case dtINT:
    case dtUINT:
    case dtBCD:
    case dtCTUD: return 16;
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtTIME: return 32;
    case dtTON: return timerBits;
    default: return 0;
    }
}

}  // namespace zelk
