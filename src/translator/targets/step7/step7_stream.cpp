// The online presentation attachment of STEP 7: the statements that copy a
// member's live values into the memory bytes of the stream, from which the
// sending function of the resource sends them as one UDP datagram.
//
// The stream body begins at memory byte FirstMB. Its first 8 bytes are the
// header words the resource writes; then follow the resource's data, each
// program type's data and, from the instance offset on, one block per
// called function-block instance. Resources and programs write to absolute
// memory bytes; a function-block type writes its block relative to address
// register 1, which points at FirstMB + OffSet, the instance's place that
// the calling program hands it (the offset chain: each instance moves
// OffSet on by its block length). Words and double words are stored
// little-endian: the accumulator's bytes are swapped before the transfer.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "translator/targets/online_presentation.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace zelk {

namespace {

constexpr char kCommunication[] = "//Communication Data of Online Presentation";

enum TStreamMember : std::uint8_t { smFunctionBlock, smProgram, smResource };

// The bits a value takes in the stream (a timer its S5TIME word); 0 for
// values it does not carry.
std::int32_t StreamWidth(TDataType t) { return StreamBits(t, 16); }

bool ReadInteger(const std::string& text, std::int64_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// The variables of one group of the stream, in list order.
using TGroup = std::vector<const TMsr*>;

class TStreamWriter {
public:
    TStreamWriter(TStringList& lines, const TMsrList& list, TStreamMember member,
                  const std::string& resourceName, std::int32_t firstMB)
        : FLines(lines), FList(list), FMember(member), FResource(resourceName),
          FFirstMB(firstMB), FBase(Globals().ByteCount) {}

    // The variables of the storage types the stream carries, and the widest.
    TGroup Collect(std::initializer_list<TStorageType> storages) {
        TGroup group;
        for (const TStorageType storage : storages) {
            std::unique_ptr<TStringList> names;
            TProgramEntry::GetDataOfBytes(storage, FList, names, MaxBits);
            if (!names) continue;
            for (int i = 1; i < names->Count(); i += 2)
                if (const TMsr* v = FList.GetMsrByName((*names)[i])) group.push_back(v);
        }
        return group;
    }

    std::int32_t& ByteCount() { return Globals().ByteCount; }
    // The place of the next byte in the function-block type's block.
    std::int32_t Offset() const { return Globals().ByteCount - FBase; }
    bool Wide() const { return MaxBits == 16 || MaxBits == 32; }

    // The block of a function-block type starts at an even ByteCount when
    // it holds words: an odd start leaves the first byte unwritten.
    void StartBlock() {
        if (ByteCount() % 2 != 0 && Wide()) ++ByteCount();
    }

    // Writes the transfer of accumulator 1 into the next bytes; a constant
    // Value in the type's range is loaded first. Out-of-range dummies ("500",
    // "50000") and an empty Value write the transfer only.
    void WriteValue(const std::string& value, TDataType dataType, const std::string& comment) {
        const bool fb = FMember == smFunctionBlock;
        const std::string remark = comment.empty() ? std::string() : " //" + comment;
        std::int64_t v = 0;
        const bool constant = ReadInteger(value, v);
        const std::int32_t width = StreamWidth(dataType);
        bool load = false;
        switch (width) {
        case 8: load = constant && v >= -127 && v < 127; break;
        case 16: load = constant && v >= -32767 && v < 32767; break;
        default:
            load = dataType == dtREAL ? !value.empty()
                                      : constant && v >= -2147483646 && v < 2147483646;
            break;
        }
        if (load) FLines.Add("L " + value + ";" + remark);
        const bool zero = constant && v == 0;
        switch (width) {
        case 8: FLines.Add("T " + Target("MB") + ";"); break;
        case 16:
            if ((dataType == dtTON || dataType == dtCTUD) && !fb)
                FLines.Add("TAW;");
            else if (!zero)
                FLines.Add(fb ? "TAW;//Change lower with higher signif. byte"
                              : "TAW; //Change lower with higher signif. byte");
            FLines.Add("T " + Target("MW") + ";");
            break;
        default:
            if (!zero || dataType == dtREAL)
                FLines.Add("TAD;//Change lower with higher signif. word/byte");
            FLines.Add("T " + Target("MD") + ";");
            break;
        }
        ByteCount() += width / 8;
        FBoolOpen = false;
    }

    // The code of one group: BOOL runs packed into bytes, the other values
    // byte after byte.
    void WriteStream(const TGroup& group, TStorageType storage) {
        const bool fb = FMember == smFunctionBlock;
        FLines.Add(!fb && (storage == ioLocalStatic || storage == ioAddrMem)
                       ? std::string("  // Address Memory / Local Static")
                       : std::string("  // ") + strStorageType[storage]);
        // In resources and programs a group begins at a fresh byte.
        if (!fb) FBoolOpen = false;
        for (std::size_t i = 0; i < group.size();) {
            const TMsr& v = *group[i];
            const std::int32_t width = StreamWidth(v.DataType);
            if (width == 1) {
                std::size_t end = i;
                while (end < group.size() && StreamWidth(group[end]->DataType) == 1) ++end;
                WriteBoolRun(group, i, end);
                i = end;
                continue;
            }
            ++i;
            if (width == 0) continue;
            // Words after BOOL data of a block start at an even place.
            if (fb && FBoolOpen && width > 8 && ByteCount() % 2 != 0) WriteValue("0", dtBYTE, "");
            const bool counter = v.DataType == dtTON || v.DataType == dtCTUD;
            FLines.Add((counter ? "LC " : "L ") + Operand(v, storage) + ";");
            WriteValue(width == 8 ? "500" : width == 16 ? "50000" : "", v.DataType, "");
        }
    }

    // Pads the member's data to an even length.
    void WriteAlignment(bool due, const std::string& comment) {
        if (due && ByteCount() % 2 != 0) WriteValue("0", dtBYTE, comment);
    }

    std::int32_t MaxBits = 0;

private:
    std::string Target(const char* area) const {
        if (FMember == smFunctionBlock)
            return Format("%s[AR1,P#%d.0]", area, static_cast<int>(Offset()));
        return area + IntToStr(static_cast<long long>(FFirstMB) + Globals().ByteCount);
    }

    std::string Operand(const TMsr& v, TStorageType storage) const {
        // The statics of a resource are components of its data block.
        if (FMember == smResource && storage == ioLocalStatic && v.StorageType == ioLocalStatic)
            return "\"" + FResource + "\"." + v.Name;
        return TProgramEntry_Step7::FormatVariablenName(v);
    }

    // A run of BOOLs: consecutive bits of a byte, eight to a byte. A byte
    // that the run does not fill from bit 0 on is cleared first. In a block
    // the run goes on in the byte that a BOOL run before it left open.
    void WriteBoolRun(const TGroup& group, std::size_t from, std::size_t to) {
        const bool fb = FMember == smFunctionBlock;
        if (!fb) FBoolOpen = false;
        for (std::size_t k = from; k < to; ++k) {
            if (!FBoolOpen || FBit == 8) {
                if (to - k < 8) {
                    WriteValue("0", dtBYTE, fb ? "less than 7 bit set" : "less then 7 bit set");
                    --ByteCount();
                }
                FBoolByte = ByteCount()++;
                FBit = 0;
                FBoolOpen = true;
            }
            FLines.Add("    U " + Operand(*group[k], ioLocalStatic) + ";");
            if (fb)
                FLines.Add(Format("    = M[AR1,P#%d.%d];", static_cast<int>(FBoolByte - FBase),
                                  static_cast<int>(FBit)));
            else
                FLines.Add(Format("    = M%lld.%d;", static_cast<long long>(FFirstMB) + FBoolByte,
                                  static_cast<int>(FBit)));
            ++FBit;
        }
    }

    TStringList& FLines;
    const TMsrList& FList;
    TStreamMember FMember;
    std::string FResource;
    std::int32_t FFirstMB;
    std::int32_t FBase;         // ByteCount at the start of a block
    bool FBoolOpen = false;     // the last value written is a BOOL of FBoolByte
    std::int32_t FBoolByte = 0;
    std::int32_t FBit = 0;      // the next bit of FBoolByte
};

std::string SectionOf() { return LanguageShortCut(Globals().ProjectLanguage); }

}  // namespace

void TProgramEntry_Step7::WriteAttachmentOnlPres(TStringList& lines, TMsrList& msrList,
                                                 const std::string& resourceName,
                                                 std::int32_t firstCall, std::int32_t& ownBytes,
                                                 std::int32_t firstMB) {
    TGlobalSettings& g = Globals();
    TMappedIniFile& definitions = *msrList.LanguageDefinitions;
    const std::string section = SectionOf();
    const TMemberType type = msrList.MemberType;
    const TStreamMember member = type == etResource      ? smResource
                                 : type == etTypeProgram ? smProgram
                                                         : smFunctionBlock;
    if (member == smResource) {
        lines.Add(kCommunication);
        g.ByteCount = 0;
    }
    TStreamWriter writer(lines, msrList, member, resourceName, firstMB);
    std::vector<std::pair<TGroup, TStorageType>> groups;
    if (member == smFunctionBlock) {
        lines.Add(kCommunication);
        groups = {{writer.Collect({ioIn}), ioIn},
                  {writer.Collect({ioOut}), ioOut},
                  {writer.Collect({ioInAndOut}), ioInAndOut},
                  {writer.Collect({ioLocalStatic, ioAddrMem}), ioLocalStatic}};
    } else {
        groups = {{writer.Collect({ioAddrIn}), ioAddrIn},
                  {writer.Collect({ioAddrOut}), ioAddrOut},
                  {writer.Collect({ioLocalStatic, ioAddrMem}), ioLocalStatic}};
    }
    bool anyGroup = false;
    for (const auto& [group, storage] : groups) anyGroup = anyGroup || !group.empty();

    if (member == smResource) {
        // The header: four words, the third the instance offset.
        std::int32_t instances = 0;
        const std::int32_t config = g.S7.SoftwareConfig;
        if (!g.LastByteOfLastProgram.empty()) {
            const std::int32_t last = StrToIntDef(g.LastByteOfLastProgram, 0);
            if (config == 21 || config == 23) instances = last - 8;
            if (config == 22 || config == 24) instances = last - 10;
        }
        writer.WriteValue("0", dtWORD, "");
        writer.WriteValue("0", dtWORD, "");
        writer.WriteValue(IntToStr(instances), dtWORD, "First Start Byte of Instances");
        writer.WriteValue("0", dtWORD, "");
    } else if (member == smProgram) {
        const bool chained = lines.IndexOf(OffSetPgmDeclaration) >= 0;
        if (!g.ProgramNo.empty() && chained) {
            // Hands the running instance offset on to the next program.
            lines.Add("L #OffSetPgm;");
            lines.Add("T \"" + resourceName + "\".OffSetRsce;");
        }
        const std::string code = definitions.ReadString(section, "OnlPresCode", "");
        if (code != "NO" && !code.empty()) {
            lines.Add("");
            lines.Add(kCommunication);
        }
    }

    if (member == smFunctionBlock) {
        if (anyGroup) {
            writer.StartBlock();
            lines.Add("TAR1  #RettAR1;\t// Inhalt AR1 merken");
            lines.Add("L P#M" + IntToStr(firstMB) + ".0; // erste Merker-Byte-Adresse in Akku1 laden");
            lines.Add("L #OffSet;");
            lines.Add("SLD 3; //OffSet ins Pointerformat konvertieren");
            lines.Add("+D;");
            lines.Add("LAR1;  //Adressregister erh\xE4lt Pointer auf erste Merker-Byte-Adresse");
        }
        for (const auto& [group, storage] : groups)
            if (!group.empty()) writer.WriteStream(group, storage);
        if (anyGroup) writer.WriteAlignment(writer.Wide(), "FB-Ausrichtung gew\xE4hren");
        ownBytes = writer.Offset();
    } else {
        for (const auto& [group, storage] : groups)
            if (!group.empty()) writer.WriteStream(group, storage);
        writer.WriteAlignment(writer.Wide() || writer.MaxBits == 0, "Ausrichtung gew\xE4hren");
    }

    // A member without data for the stream; a program that calls
    // instances still carries their offset chain.
    if (!anyGroup && !(member == smProgram && firstCall > 0))
        definitions.WriteString(section, "OnlPresCode", "NO");

    if (member != smProgram) return;
    // The start of the program's offset chain, right after its block start:
    // the first program starts it at the instance offset, the others go on
    // where the program before them ended.
    const bool chained = lines.IndexOf(OffSetPgmDeclaration) >= 0;
    std::vector<std::string> start;
    if (definitions.ReadString(section, "OnlPresCode", "") == "YES_1") {
        start.push_back("L " + g.LastByteOfLastProgram + ";");
        if (chained) start.push_back("T #OffSetPgm;");
        start.push_back("T \"" + resourceName + "\".OffSetRsce;");
    } else if (chained) {
        start = {"", "L \"" + resourceName + "\".OffSetRsce;", "T #OffSetPgm;"};
    }
    if (start.empty()) return;
    int at = -1;
    if (firstCall > 0) {
        for (int i = firstCall; i > 0 && at < 0; --i)
            if (lines[i] == "NETWORK" && lines[i - 1] == "BEGIN") at = i + 1;
    } else {
        for (int i = 1; i < lines.Count() && at < 0; ++i)
            if (lines[i] == "NETWORK" && lines[i - 1] == "BEGIN") at = i + 1;
    }
    if (at < 0) return;
    for (const std::string& line : start) lines.Insert(at++, line);
}

// ---------------------------------------------------------------- bookkeeping

void TProgramEntry_Step7::WriteProgramStream(std::int32_t firstCall) {
    TGlobalSettings& g = Globals();
    RecordProgramStream(*MsrList->LanguageDefinitions, SectionOf(), [&] {
        std::int32_t ownBytes = 0;
        WriteAttachmentOnlPres(*Implementation, *MsrList, g.S7.S7ResourceName, firstCall, ownBytes,
                               g.S7.FirstMB);
    });
}

void TProgramEntry_Step7::WriteFunctionBlockStream() {
    TGlobalSettings& g = Globals();
    TMappedIniFile& definitions = *MsrList->LanguageDefinitions;
    const std::string section = SectionOf();
    const std::string first = definitions.ReadString(section, "FirstByteCount", "");
    bool alone = false;
    if (g.ByteCount > 0) {
        if (!g.TaskDataDone)
            definitions.WriteString(section, "FirstByteCount", IntToStr(g.ByteCount));
        else if (!first.empty())
            g.ByteCount = StrToIntDef(first, g.ByteCount);
    } else if (!first.empty()) {
        g.ByteCount = StrToIntDef(first, g.ByteCount);
        alone = true;
    } else {
        MessageDlg("You are translating the FB member " + GetName() +
                       " as a single one\n\rand the result will become not correct.\n\r   "
                       "Please first translate the RESOUCE that contains the FB.",
                   mtWarning, mbOKOnly());
    }
    WriteAttachmentOnlPres(*Implementation, *MsrList, "", -1, OwnStreamBytes, g.S7.FirstMB);
    const std::string last = definitions.ReadString(section, "LastByteCount", "");
    const std::string now = IntToStr(g.ByteCount);
    if (last != now) {
        definitions.WriteString(section, "LastByteCount", now);
        if (!last.empty() && alone)
            MessageDlg("Did you change the FB " + GetName() +
                           "? If it is so, then translate\n\rthe RESOUCE that contains the "
                           "FB,\n\rafterwards translate it as a single once more.",
                       mtInformation, mbOKOnly());
    }
    Implementation->Add("L  #OffSet;");
    Implementation->Add("L  " + IntToStr(OwnStreamBytes) + ";");
    Implementation->Add("+I;");
    Implementation->Add("T  #OffSet;");
    Implementation->Add("LAR1 #RettAR1;");
}

}  // namespace zelk
