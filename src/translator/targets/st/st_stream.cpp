// The online presentation attachment of Structured Text: the assignments
// that copy a member's live values into the byte array ONLPRES_ARRAY, which
// the resource's program Send_OnlPres sends as one UDP datagram.
//
// The array holds the stream body: five header words that the resource
// writes (the stream length, 0, 0, the first byte of the function-block
// instances less 10, 0), the resource's values, each program type's values
// and, from the instance offset on, one block per called function-block
// instance. Resources and programs write at absolute indexes (the build's
// counter ByteCount); a function block writes relative to its in-out OffSet,
// which the calling program sets to the instance's block and the block
// moves on by its length. Words and double words go low byte first.
//
// A member's values come in sections by usage, each made of groups of
// values of one width. BOOL values are packed eight to a byte; in a
// function block a BOOL group goes on in a byte that the section before left
// open, and words after BOOL data start at an even byte.

#include "translator/targets/st/st_program_entry.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/msr_list.h"
#include "translator/targets/online_presentation.h"
#include "translator/targets/st/st_stream_declarations.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace zelk {

namespace {

constexpr char kCommunication[] = "(*Communication Data of Online Presentation*)";
constexpr char kOnlPresCode[] = "OnlPresCode";

enum TStreamKind : std::uint8_t { skNone, skBool, sk8Bit, sk16Bit, sk32Bit };

TStreamKind KindOf(TDataType type) {
    switch (type) {
    case dtBOOL: return skBool;
    case dtBYTE:
    case dtSINT:
    case dtUSINT: return sk8Bit;
    case dtWORD:
    case dtINT:
    case dtUINT:
    case dtBCD:
    case dtCTUD: return sk16Bit;
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtTIME:
    case dtTON:
    case dtREAL: return sk32Bit;
    default: return skNone;
    }
}

const char* KindText(TStreamKind kind) {
    switch (kind) {
    case skBool: return "BOOL";
    case sk8Bit: return "8bit";
    case sk16Bit: return "16bit";
    default: return "32bit";
    }
}

// The stream section of one or two usages.
struct TSection {
    TStorageType Usage;
    std::string Comment;
    std::vector<const TMsr*> Variables;
};

bool IsFunctionBlock(TMemberType type) { return type == etTypeForeignFB || type == etTypePrapFB; }

// Deletes the first line equal to text; false when there is none.
bool DeleteLine(TStringList& lines, const std::string& text) {
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] == text) {
            lines.Delete(i);
            return true;
        }
    return false;
}

int FindLine(const TStringList& lines, const std::string& text) {
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] == text) return i;
    return -1;
}

class TSTStreamWriter {
public:
    TSTStreamWriter(TStringList& lines, TMsrList& list)
        : FLines(lines), FList(list), FFunctionBlock(IsFunctionBlock(list.MemberType)) {}

    // The collected variables of the usages, in list order; the section
    // counts into the total and the widest value.
    TSection Collect(std::initializer_list<TStorageType> usages, const std::string& comment) {
        TSection section{*usages.begin(), comment, {}};
        std::unique_ptr<TStringList> names;
        for (const TStorageType usage : usages)
            FTotalBits += TProgramEntry::GetDataOfBytes(usage, FList, names, FMaxBits);
        if (names)
            for (int i = 1; i < names->Count(); i += 2)
                if (const TMsr* v = FList.GetMsrByName((*names)[i])) section.Variables.push_back(v);
        return section;
    }

    // One header word at A, low byte first; the counter moves by two.
    void HeaderWord(std::int32_t value, const std::string& label) {
        if (value < 0 || value > MaxStreamLength)
            throw Exception(Format("The online presentation header word \"%s\" cannot hold %d: a "
                                   "stream longer than %d bytes cannot be sent.",
                                   label.empty() ? std::string("reserved") : label, value,
                                   static_cast<int>(MaxStreamLength)));
        std::int32_t& a = Globals().ByteCount;
        const std::string comment = value < 1280 ? " (*" + label + "*)" : std::string();
        FLines.Add(Format("ONLPRES_ARRAY[%d]:=BYTE#%d;%s", a, value % 256, comment));
        FLines.Add(Format("ONLPRES_ARRAY[%d]:=BYTE#%d;", a + 1, value / 256));
        a += 2;
    }

    // Writes the sections that have variables, in order.
    void Write(const std::vector<TSection>& sections) {
        std::size_t last = sections.size();
        for (std::size_t i = 0; i < sections.size(); ++i)
            if (!sections[i].Variables.empty()) last = i;
        for (std::size_t i = 0; i < sections.size(); ++i)
            if (!sections[i].Variables.empty()) WriteStream(sections[i], i == last);
    }

    // A function block whose values hold words starts at an even byte: an
    // odd start leaves the block's first byte unwritten.
    void StartBlock() {
        if (Globals().ByteCount % 2 != 0 && (FMaxBits == 16 || FMaxBits == 32)) Advance();
    }

    // Pads the member's values to an even end when they hold words.
    void WriteAlignment(const std::string& comment) {
        if (FMaxBits % 16 != 0 || Globals().ByteCount % 2 == 0) return;
        if (FFunctionBlock) {
            FLines.Add(ByteIndexLine());
            FLines.Add("ONLPRES_ARRAY[ByteIndex]:=BYTE#0; " + comment);
        } else {
            FLines.Add(Format("ONLPRES_ARRAY[%d]:=BYTE#0; %s", Globals().ByteCount, comment));
        }
        Advance();
    }

    // Removes the declarations of working variables the member did not use,
    // adds the REAL_TO_BUF instances beyond the first that it used, and an
    // empty VAR section that this leaves.
    void RemoveUnneededWorkingVariables() {
        if (!FWrote16Bit) DeleteLine(FLines, st_stream::k16BitChange);
        if (!FWrote32Bit) DeleteLine(FLines, st_stream::k32BitChange);
        const int first = FindLine(FLines, st_stream::kRealToBuf1);
        if (FRealCount > 0) {
            // Without the first instance's declaration there is no place
            // for the others; the declaration writer always gives one.
            if (first >= 0)
                for (int k = FRealCount; k >= 2; --k)
                    FLines.Insert(FindLine(FLines, st_stream::kRealToBuf1),
                                  Format("REAL_TO_BUF_%d:REAL_TO_BUF; (*automatically inserted*)",
                                         k));
        } else if (first >= 0) {
            for (const char* line : st_stream::kRealDeclarations) DeleteLine(FLines, line);
        }
        for (int i = 0; i + 1 < FLines.Count();) {
            if (FLines[i] == "VAR" && FLines[i + 1] == "END_VAR") {
                FLines.Delete(i + 1);
                FLines.Delete(i);
            } else {
                ++i;
            }
        }
    }

    std::int32_t Relative() const { return FRelative; }
    std::int32_t MaxBits() const { return FMaxBits; }
    std::int32_t TotalBits() const { return FTotalBits; }

private:
    bool Program() const { return !FFunctionBlock; }

    std::string ByteIndexLine() const {
        return Format("ByteIndex := %s+%d;", strOffSet, FRelative);
    }

    // Both counters past the current byte, without writing it.
    void Advance(std::int32_t bytes = 1) {
        Globals().ByteCount += bytes;
        FRelative += bytes;
    }

    // The lines that set the current byte to value, the counters unmoved.
    void SetByte(const std::string& value) {
        if (FFunctionBlock) {
            FLines.Add(ByteIndexLine());
            FByteIndex = FRelative;
            FLines.Add("ONLPRES_ARRAY[ByteIndex]:=" + value + ";");
        } else {
            FLines.Add(Format("ONLPRES_ARRAY[%d]:=%s;", Globals().ByteCount, value));
        }
    }

    // The byte set to value; the counters move on.
    void Byte(const std::string& value) {
        SetByte(value);
        Advance();
    }

    // A function block's pad to an even absolute byte: the open byte is
    // closed, and on an even counter a zero byte follows.
    void Incrementation() {
        TProgramEntry::WriteIncrementation(true, FList, FLines, FRelative);
        FByteIndex = -1;
    }

    void CloseBoolByte() {
        if (!FBoolOpen) return;
        Advance();
        FBoolOpen = false;
    }

    // The resource's values are globals of the resource, which the sending
    // program Send_OnlPres declares as externals.
    void DeclareResourceExternal(const TMsr& v) {
        if (FList.MemberType != etResource) return;
        const int section = FindLine(FLines, "VAR_EXTERNAL");
        if (section < 0) return;
        const std::string line =
            TProgramEntry_ST1131::FormatVariablenName(v) + ": " + strDataType[v.DataType] + ";";
        if (FindLine(FLines, line) < 0) FLines.Insert(section + 1, line);
    }

    // One section: its comment, then its groups of one kind each.
    void WriteStream(const TSection& section, bool lastSection) {
        FLines.Add(section.Comment);
        const std::string storage = strStorageType[section.Usage];
        if (Program()) FPrevious.clear();
        FSectionClosedByte = false;
        const std::vector<const TMsr*>& vars = section.Variables;
        for (std::size_t from = 0; from < vars.size();) {
            const TStreamKind kind = KindOf(vars[from]->DataType);
            std::size_t to = from;
            while (to < vars.size() && KindOf(vars[to]->DataType) == kind) ++to;
            const TStreamKind next = to < vars.size() ? KindOf(vars[to]->DataType) : skNone;
            switch (kind) {
            case skBool: WriteBoolGroup(vars, from, to, next, lastSection); break;
            case sk8Bit: Write8BitGroup(vars, from, to); break;
            case sk16Bit:
            case sk32Bit: WriteWordGroup(vars, from, to, kind); break;
            case skNone: break;
            }
            if (kind != skNone) FPrevious = storage + "," + KindText(kind);
            from = to;
        }
    }

    void WriteBoolGroup(const std::vector<const TMsr*>& vars, std::size_t from, std::size_t to,
                        TStreamKind next, bool lastSection) {
        for (std::size_t k = from; k < to; ++k) {
            if (FBoolOpen && FBit == 8) CloseBoolByte();
            if (!FBoolOpen) {
                // A byte that the group does not fill is cleared first.
                FBit = 0;
                FBoolOpen = true;
                if (to - k < 8) SetByte("BYTE#0");
            }
            const TMsr& v = *vars[k];
            const std::string x = TProgramEntry_ST1131::FormatVariablenName(v);
            if (FFunctionBlock) {
                if (FByteIndex != FRelative) {
                    FLines.Add(ByteIndexLine());
                    FByteIndex = FRelative;
                }
                FLines.Add(Format("    ONLPRES_ARRAY[ByteIndex].X%d:=%s;", FBit, x));
            } else {
                FLines.Add(
                    Format("    ONLPRES_ARRAY[%d].X%d:=%s;", Globals().ByteCount, FBit, x));
                const TStorageType usage = v.StorageType;
                if (usage == ioLocalStatic || usage == ioLocalTemp || IsAddressedStorage(usage))
                    DeclareResourceExternal(v);
            }
            ++FBit;
        }
        if (next != skNone) {
            // Another group follows in the section: it starts at the next
            // byte, words in a function block at an even one.
            if (FFunctionBlock && (next == sk16Bit || next == sk32Bit)) {
                Incrementation();
                FBoolOpen = false;
            } else {
                CloseBoolByte();
            }
            FSectionClosedByte = true;
        } else if (Program()) {
            CloseBoolByte();
        } else if (lastSection) {
            // The block ends after its last BOOL byte, even when it holds
            // words and the bits are few.
            if (FRelative * 8 < FTotalBits && (FMaxBits == 16 || FMaxBits == 32)) {
                Incrementation();
                FBoolOpen = false;
            } else {
                CloseBoolByte();
            }
        }
        // else: a function block's byte stays open for the next section.
    }

    void Write8BitGroup(const std::vector<const TMsr*>& vars, std::size_t from, std::size_t to) {
        if (FFunctionBlock) CloseBoolByte();
        for (std::size_t k = from; k < to; ++k) {
            const TMsr& v = *vars[k];
            const std::string x = TProgramEntry_ST1131::FormatVariablenName(v);
            if (v.DataType == dtSINT)
                Byte("SINT_TO_BYTE(" + x + ")");
            else if (v.DataType == dtUSINT)
                Byte("USINT_TO_BYTE(" + x + ")");
            else
                Byte(x);
            DeclareResourceExternal(v);
        }
    }

    // Words start at an even byte after BOOL data of a function block.
    void AlignWord() {
        if (!FFunctionBlock) return;
        if (FBoolOpen) {
            Incrementation();
            FBoolOpen = false;
            return;
        }
        const bool afterBools = FPrevious == std::string(strStorageType[ioIn]) + ",BOOL" ||
                                FPrevious == std::string(strStorageType[ioOut]) + ",BOOL" ||
                                FPrevious == std::string(strStorageType[ioInAndOut]) + ",BOOL";
        if (afterBools && FSectionClosedByte && Globals().ByteCount % 2 != 0) Advance();
    }

    // A timer or counter leads its value with zero bytes, as its block
    // takes more room than the value.
    void ZeroBytes(int count) {
        for (int i = 0; i < count; ++i) Byte("BYTE#0");
    }

    void WriteWordGroup(const std::vector<const TMsr*>& vars, std::size_t from, std::size_t to,
                        TStreamKind kind) {
        AlignWord();
        for (std::size_t k = from; k < to; ++k) {
            const TMsr& v = *vars[k];
            const std::string x = TProgramEntry_ST1131::FormatVariablenName(v);
            DeclareResourceExternal(v);
            if (kind == sk16Bit) {
                switch (v.DataType) {
                case dtINT: FLines.Add("OnlPres16BitChange:=INT_TO_WORD(" + x + ");"); break;
                case dtUINT: FLines.Add("OnlPres16BitChange:=UINT_TO_WORD(" + x + ");"); break;
                case dtCTUD:
                    ZeroBytes(14);
                    FLines.Add("OnlPres16BitChange:=INT_TO_WORD(" + x + ".CV);");
                    break;
                default:  // WORD, and BCD as the word that holds its digits
                    FLines.Add("OnlPres16BitChange:=" + x + ";");
                    break;
                }
                Byte("WORD_TO_BYTE(OnlPres16BitChange)");
                FLines.Add("OnlPres16BitChange:=SHR(OnlPres16BitChange,8);");
                Byte("WORD_TO_BYTE(OnlPres16BitChange)");
                FWrote16Bit = true;
                continue;
            }
            switch (v.DataType) {
            case dtREAL: WriteReal(x); continue;
            case dtDINT: FLines.Add("OnlPres32BitChange:=DINT_TO_DWORD(" + x + ");"); break;
            case dtUDINT: FLines.Add("OnlPres32BitChange:=UDINT_TO_DWORD(" + x + ");"); break;
            case dtTIME:
                FLines.Add("OnlPres32BitChange:=DINT_TO_DWORD(TIME_TO_DINT(" + x + "));");
                break;
            case dtTON:
                ZeroBytes(12);
                FLines.Add("OnlPres32BitChange:=DINT_TO_DWORD(TIME_TO_DINT(" + x + ".ET));");
                break;
            default: FLines.Add("OnlPres32BitChange:=" + x + ";"); break;
            }
            for (int i = 0; i < 4; ++i) {
                Byte("DWORD_TO_BYTE(OnlPres32BitChange)");
                FLines.Add("OnlPres32BitChange:=SHR(OnlPres32BitChange,8);");
            }
            FWrote32Bit = true;
        }
    }

    // A REAL goes through the controller's block REAL_TO_BUF, one instance
    // per value of the member.
    void WriteReal(const std::string& x) {
        const int k = ++FRealCount;
        if (k == 1) FLines.Add("OnlPresRealREQ := NOT(OnlPresRealREQ);");
        FLines.Add("OnlPresRealChange:=" + x + ";");
        const std::string offset = FFunctionBlock
                                       ? Format("%s+%d", strOffSet, FRelative)
                                       : Format("INT#%d", Globals().ByteCount);
        FLines.Add(Format("REAL_TO_BUF_%d(REQ:=OnlPresRealREQ,BUF_FORMAT:=FALSE,BUF_OFFS:=INT_TO_"
                          "DINT(%s),",
                          k, offset));
        FLines.Add("                 BUF_CNT:=DINT#4,SRC:=OnlPresRealChange,BUFFER:=ONLPRES_ARRAY);");
        FLines.Add(Format("OnlPresRealDONE:=REAL_TO_BUF_%d.DONE;", k));
        FLines.Add(Format("OnlPresRealERROR:=REAL_TO_BUF_%d.ERROR;", k));
        FLines.Add(Format("OnlPresRealSTATUS:=REAL_TO_BUF_%d.STATUS;", k));
        FLines.Add(Format("OnlPresRealChange:=REAL_TO_BUF_%d.SRC;", k));
        FLines.Add(Format("ONLPRES_ARRAY:=REAL_TO_BUF_%d.BUFFER;", k));
        Advance(4);
    }

    TStringList& FLines;
    TMsrList& FList;
    bool FFunctionBlock;
    std::int32_t FRelative = 0;    // R: the member's own byte count
    std::int32_t FMaxBits = 0;     // M: the widest value
    std::int32_t FTotalBits = 0;   // T: the bits of all sections
    std::string FPrevious;         // G: storage text and kind of the last group
    bool FBoolOpen = false;        // the current byte holds BOOLs of FBit bits
    std::int32_t FBit = 0;         // n: the next bit of the open byte
    bool FSectionClosedByte = false;
    std::int32_t FByteIndex = -1;  // R of the last ByteIndex line
    int FRealCount = 0;            // k: REAL_TO_BUF instances used
    bool FWrote16Bit = false;
    bool FWrote32Bit = false;
};

std::string CodeSection() { return LanguageShortCut(Globals().ProjectLanguage); }

// The declaration end of a unit: the first empty line after its heading;
// -1 when the lines hold no unit.
int DeclarationEnd(const TStringList& lines) {
    for (int i = 1; i < lines.Count(); ++i)
        if (lines[i].empty()) return i;
    return -1;
}

// Declares the externals among lines that are not declared yet, in the
// unit's VAR_EXTERNAL section or a new one at the end of its declarations;
// gives the number of lines inserted.
int DeclareExternals(TStringList& lines, const std::vector<std::string>& externals) {
    std::vector<std::string> missing;
    for (const std::string& line : externals)
        if (FindLine(lines, line) < 0) missing.push_back(line);
    const int end = DeclarationEnd(lines);
    if (missing.empty() || end < 0) return 0;
    int section = -1;
    for (int i = 1; i < end && section < 0; ++i)
        if (lines[i] == "VAR_EXTERNAL") section = i;
    int at = section >= 0 ? section + 1 : end;
    int inserted = 0;
    if (section < 0) {
        lines.Insert(at++, "VAR_EXTERNAL");
        ++inserted;
    }
    for (const std::string& line : missing) {
        lines.Insert(at++, line);
        ++inserted;
    }
    if (section < 0) {
        lines.Insert(at, "END_VAR");
        ++inserted;
    }
    return inserted;
}

void WriteFunctionBlockAttachment(TStringList& lines, TMsrList& list, std::int32_t& endOffset) {
    TGlobalSettings& g = Globals();
    TSTStreamWriter writer(lines, list);
    lines.Add(kCommunication);
    const auto comment = [](TStorageType usage) {
        return std::string("  (* ") + strStorageType[usage] + " *)";
    };
    const std::vector<TSection> sections = {
        writer.Collect({ioIn}, comment(ioIn)),
        writer.Collect({ioOut}, comment(ioOut)),
        writer.Collect({ioInAndOut}, comment(ioInAndOut)),
        writer.Collect({ioLocalStatic, ioLocalTemp}, comment(ioLocalStatic)),
    };
    bool any = false;
    for (const TSection& s : sections) any = any || !s.Variables.empty();
    if (any) writer.StartBlock();
    writer.Write(sections);
    if (any)
        writer.WriteAlignment("(*FB-Ausrichtung gew\xE4hren*)");
    else
        list.LanguageDefinitions->WriteString(CodeSection(), kOnlPresCode, "NO");
    endOffset = writer.Relative();
    writer.RemoveUnneededWorkingVariables();
    lines.Add(Format("%s := %s+%d;", strOffSet, strOffSet, writer.Relative()));
    // A structure type's instances each carry a block of the type.
    if (const TStringList* types = g.DDT_Inst)
        for (int i = 0; i + 1 < types->Count(); i += 2)
            if ((*types)[i] == list.MemberName) {
                g.LengthOfStreamAfterTranslation += StrToIntDef((*types)[i + 1], 0) *
                                                    writer.Relative();
                break;
            }
}

std::vector<TSection> MemberSections(TSTStreamWriter& writer) {
    return {writer.Collect({ioAddrIn}, std::string("  (* ") + strStorageType[ioAddrIn] + " *)"),
            writer.Collect({ioAddrOut}, std::string("  (* ") + strStorageType[ioAddrOut] + " *)"),
            writer.Collect({ioLocalStatic, ioAddrMem}, "  (* Address Memory / Local Static *)")};
}

void WriteProgramAttachment(TStringList& lines, TMsrList& list, std::int32_t& endOffset,
                            std::int32_t firstCallLine) {
    TGlobalSettings& g = Globals();
    TMappedIniFile& definitions = *list.LanguageDefinitions;
    TSTStreamWriter writer(lines, list);
    const std::vector<TSection> sections = MemberSections(writer);
    bool any = false;
    for (const TSection& s : sections) any = any || !s.Variables.empty();

    const bool calls = firstCallLine >= 0;
    const bool chained = FindLine(lines, st_stream::kProgramOffset) >= 0;
    const std::string code = definitions.ReadString(CodeSection(), kOnlPresCode, "");
    const std::string chainCode = definitions.ReadString("ST-Phoenix", kOnlPresCode, "");
    // The running instance offset goes on to the next program only from a
    // program that keeps one.
    const bool handOn = code != "NO" && !code.empty() && !g.ProgramNo.empty() && chained;
    // The start of the chain before the first call reads or sets the
    // resource's offset.
    const bool startsChain = calls && (chainCode == "YES_1" || chained);

    // What the attachment writes into the stream and the offsets must be
    // declared, also when the calls pruned the externals.
    std::vector<std::string> externals;
    if (any) externals.push_back(st_stream::kOnlineArray);
    if (handOn || startsChain) externals.push_back(st_stream::kResourceOffset);
    const int inserted = DeclareExternals(lines, externals);
    if (calls) firstCallLine += inserted;

    if (code != "NO" && !code.empty()) {
        if (handOn) lines.Add(Format("%s:=%s;", strOffSetResource, strOffSetPgm));
        lines.Add("");
        lines.Add(kCommunication);
    }
    writer.Write(sections);
    if (any)
        writer.WriteAlignment("(*Ausrichtung gew\xE4hren*)");
    // A program that calls instances keeps its place in the offset chain
    // even without values of its own.
    else if (!calls)
        definitions.WriteString("ST-Phoenix", kOnlPresCode, "NO");
    endOffset = writer.Relative();

    if (calls) {
        // The program's offsets, set before its first call.
        int at = -1;
        for (int i = firstCallLine; i >= 0 && at < 0; --i)
            if (lines[i] == "END_VAR" && i + 1 < lines.Count() && lines[i + 1].empty())
                at = i + 1;
        if (at >= 0) {
            std::vector<std::string> start;
            if (chainCode == "YES_1") {
                const std::string first =
                    g.LastByteOfLastProgram.empty() ? "0" : g.LastByteOfLastProgram;
                start.push_back(Format("%s:=%s;", strOffSetResource, first));
                if (chained) start.push_back(Format("%s:=%s;", strOffSetPgm, strOffSetResource));
                start.push_back("");
            } else if (!chained) {
                start.push_back("");
                definitions.WriteString("ST-Phoenix", kOnlPresCode, "NO");
            } else {
                start.push_back(Format("%s:=%s;", strOffSetPgm, strOffSetResource));
                start.push_back("");
            }
            for (const std::string& line : start) lines.Insert(at++, line);
        }
    }
    writer.RemoveUnneededWorkingVariables();
}

void WriteResourceAttachment(TStringList& lines, TMsrList& list, std::int32_t& endOffset) {
    TGlobalSettings& g = Globals();
    g.ByteCount = 0;
    TSTStreamWriter writer(lines, list);
    lines.Add("(*Header SEND*)");
    writer.HeaderWord(g.NumberOfBytesInStream, "Length of Stream");
    lines.Add("(*End Header*)");
    lines.Add(kCommunication);
    std::vector<TSection> sections;
    sections.push_back(writer.Collect({ioAddrIn}, std::string("  (* ") +
                                                      strStorageType[ioAddrIn] + " *)"));
    writer.HeaderWord(0, "");
    sections.push_back(writer.Collect({ioAddrOut}, std::string("  (* ") +
                                                       strStorageType[ioAddrOut] + " *)"));
    writer.HeaderWord(0, "");
    sections.push_back(
        writer.Collect({ioLocalStatic, ioAddrMem}, "  (* Address Memory / Local Static *)"));
    const std::int32_t instances =
        g.LastByteOfLastProgram.empty() ? 0 : StrToIntDef(g.LastByteOfLastProgram, 0) - 10;
    writer.HeaderWord(instances, "First Start Byte of FB-Instances");
    writer.HeaderWord(0, "");
    writer.Write(sections);
    bool any = false;
    for (const TSection& s : sections) any = any || !s.Variables.empty();
    if (any) writer.WriteAlignment("(*Ausrichtung gew\xE4hren*)");
    endOffset = writer.Relative();
    writer.RemoveUnneededWorkingVariables();
}

}  // namespace

void TProgramEntry_ST1131::WriteAttachmentOnlPres(TStringList& lines, TMsrList& msrList,
                                                  std::int32_t& endOffset,
                                                  std::int32_t firstCallLine) {
    switch (msrList.MemberType) {
    case etTypeForeignFB:
    case etTypePrapFB: WriteFunctionBlockAttachment(lines, msrList, endOffset); break;
    case etTypeProgram: WriteProgramAttachment(lines, msrList, endOffset, firstCallLine); break;
    case etResource: WriteResourceAttachment(lines, msrList, endOffset); break;
    default: break;
    }
}

void TProgramEntry_ST1131::WriteAttachmentOnlPres(std::int32_t firstCallLine) {
    // Only a program that declared the stream and the attachment's working
    // variables (its "OnlPresCode" of the Phoenix section begins with YES)
    // writes into the stream; the byte range is recorded in any case, so
    // that the last program still tells where the instances begin.
    const bool declared = OnlPresCodeYes();
    RecordProgramStream(*MsrList->LanguageDefinitions, CodeSection(), [&] {
        if (declared) WriteAttachmentOnlPres(*Implementation, *MsrList, EndOffset, firstCallLine);
    });
}

}  // namespace zelk
