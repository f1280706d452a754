/*
 * Works out where the live values of a resource, its programs and its function blocks lie in one
 * datagram, and writes the C statements that fill and send it. Translated types go as text records
 * into a shared list, the build's or the one held here, and come back as a map from type name to
 * member. PlanStream lays out the windows from that map, walks the block instances and yields
 * expressions with bit positions, which WriteStream turns into lines. A type must therefore be
 * recorded before the map is read, and the map read before planning.
 */
#include "translator/targets/c_cpp/c_cpp_stream.h"

#include "shared/controller/stream_part_placer.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "translator/targets/c_cpp/c_cpp_facts.h"
#include "translator/targets/c_cpp/c_cpp_texts.h"
#include "translator/targets/online_presentation.h"

#include <algorithm>
#include <memory>
#include <set>

namespace zelk {

namespace {

// --- Records --------------------------------------------------------------------

constexpr char kBlockKind[] = "FB";
constexpr char kProgramKind[] = "PROGRAM";

// The list this file keeps outside a build.
std::unique_ptr<TStringList>& OwnList() {
    static std::unique_ptr<TStringList> list;
    return list;
}

// The build's list wins whenever it is set. Otherwise the own list is created on first use, so a
// call after DropRecordedStreamTypes starts with an empty one.
TStringList& RecordList() {
    if (TStringList* list = Globals().C_Cpp_OnlineTypes) return *list;
    std::unique_ptr<TStringList>& own = OwnList();
    if (!own) own = std::make_unique<TStringList>();
    return *own;
}

// Reads the fields of a record in order; a field that is missing or no
// number in range raises.
class TRecordReader {
public:
    TRecordReader(const std::string& name, const std::string& record) : FName(name) {
        FFields.SetCommaText(record);
    }
    const std::string& Text() {
        if (FNext >= FFields.Count()) Fail();
        return FFields[FNext++];
    }
    // Accepts 0 to last, both included. FromRecord casts the result to an enumeration or uses it
    // as a loop count, so the range check has to come before either.
    std::int32_t Number(std::int32_t last) {
        std::int32_t value = 0;
        if (!TryStrToInt(Text(), value) || value < 0 || value > last) Fail();
        return value;
    }
    bool AtEnd() const { return FNext == FFields.Count(); }
    [[noreturn]] void Fail() const {
        throw Exception(
            Format("The online presentation record of \"%s\" cannot be read.", FName));
    }

private:
    std::string FName;
    TStringList FFields;
    int FNext = 0;
};

// --- Sizes ----------------------------------------------------------------------

// Bits of a value in a window (a timer 32); 0 for a type that has no place
// there.
std::int32_t WindowBits(TDataType type) { return StreamBits(type, 32); }

// Alignment and size in bits of a value in a block; size 0 for a type of
// no known size.
struct TBlockType {
    std::int32_t Alignment;
    std::int32_t SizeInBit;
};

// The 64-bit types align to 32 bits, not 64: an LREAL behind an INT at bit 0 starts at bit 32. A
// type that falls to the default, dtRF_Trig among them, makes LayoutByOrder raise.
TBlockType BlockType(TDataType type, TLanguage language) {
    switch (type) {
    case dtBOOL: return {8, 1};
    case dtBYTE:
    case dtSINT:
    case dtUSINT:
    case dtR_Trig:
    case dtF_Trig: return {8, 8};
    case dtWORD:
    case dtINT:
    case dtUINT: return {16, 16};
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtTIME:
    case dtEnum: return {32, 32};
    case dtLWORD:
    case dtLINT:
    case dtULINT:
    case dtLREAL: return {32, 64};
    // Timers and counters as wide as the live link reads them.
    case dtTON: return {16, (language == Lng_Cpp ? CppStream : CStream).BlockTimerBits};
    case dtCTUD: return {16, (language == Lng_Cpp ? CppStream : CStream).BlockCounterBits};
    default: return {0, 0};
    }
}

// Gives the next multiple of step, or the value itself when it is one already: 17 with step 16
// gives 32 / 16 * 16 = 32. A step of 0, the alignment of a block without variables, leaves the
// value unchanged.
std::int32_t RoundUp(std::int32_t value, std::int32_t step) {
    return step > 0 ? (value + step - 1) / step * step : value;
}

// Counts a begun byte as a whole one: 8 bits give 7 / 8 + 1 = 1, 9 bits give 2. Zero needs its own
// case, as the formula would give 1.
std::int32_t Bytes(std::int32_t bits) { return bits > 0 ? (bits - 1) / 8 + 1 : 0; }

// Whether the live display shows a value of the type: it reads nothing of
// timers and edge detectors.
bool Valued(TDataType type) {
    return type != dtTON && type != dtR_Trig && type != dtF_Trig && type != dtRF_Trig;
}

}  // namespace

// --- TStreamMember ------------------------------------------------------------------

std::string TStreamMember::Record() const {
    // The order of the fields is the format: kind, number of variables, five fields per variable,
    // number of instances, two per instance. FromRecord reads by position, so both must change
    // together. A program without variables and instances gives PROGRAM,0,0. The name is left out,
    // since it is the key in the list.
    TStringList fields;
    fields.Add(FunctionBlock ? kBlockKind : kProgramKind);
    fields.Add(IntToStr(static_cast<std::int32_t>(Variables.size())));
    for (const TStreamVariable& v : Variables) {
        fields.Add(v.Name);
        fields.Add(IntToStr(v.Storage));
        fields.Add(IntToStr(v.DataType));
        fields.Add(IntToStr(v.Reach));
        fields.Add(v.Text);
    }
    fields.Add(IntToStr(static_cast<std::int32_t>(Instances.size())));
    for (const TStreamInstance& instance : Instances) {
        fields.Add(instance.DataText);
        fields.Add(instance.TypeName);
    }
    return fields.CommaText();
}

TStreamMember TStreamMember::FromRecord(const std::string& name, const std::string& record) {
    TRecordReader reader(name, record);
    TStreamMember member;
    member.Name = name;
    const std::string& kind = reader.Text();
    if (kind != kBlockKind && kind != kProgramKind) reader.Fail();
    member.FunctionBlock = kind == kBlockKind;
    // Every item takes at least one field, so a count beyond the record's
    // length cannot be right.
    const std::int32_t fields = static_cast<std::int32_t>(record.size());
    for (std::int32_t n = reader.Number(fields); n > 0; --n) {
        TStreamVariable v;
        v.Name = reader.Text();
        // ioExternal, dtPointer and srNone are the highest numbers accepted here. If an enumerator
        // is added behind one of them, the limit has to move too, or records that Record wrote
        // with it will fail to read.
        v.Storage = static_cast<TStorageType>(reader.Number(ioExternal));
        v.DataType = static_cast<TDataType>(reader.Number(dtPointer));
        v.Reach = static_cast<TStreamReach>(reader.Number(srNone));
        v.Text = reader.Text();
        member.Variables.push_back(std::move(v));
    }
    for (std::int32_t n = reader.Number(fields); n > 0; --n) {
        TStreamInstance instance;
        instance.DataText = reader.Text();
        instance.TypeName = reader.Text();
        member.Instances.push_back(std::move(instance));
    }
    // Fields left over mean that the counts and the contents disagree, so the record is refused as
    // a whole instead of being used in part.
    if (!reader.AtEnd()) reader.Fail();
    return member;
}

void RecordStreamType(const TStreamMember& member) {
    RecordList().SetValues(member.Name, member.Record());
}

std::map<std::string, TStreamMember> RecordedStreamTypes() {
    std::map<std::string, TStreamMember> types;
    const TStringList& list = RecordList();
    for (int i = 0; i < list.Count(); ++i) {
        const std::string name = list.Names(i);
        // One unreadable record raises and ends the whole call, so the caller gets either the
        // complete map or none.
        types.insert_or_assign(name, TStreamMember::FromRecord(name, list.ValueFromIndex(i)));
    }
    return types;
}

void DropRecordedStreamTypes() { OwnList().reset(); }

// --- Layouts ------------------------------------------------------------------------

std::int32_t TStreamWindow::Bytes() const {
    // Rounds the parts one by one, because each begins on a byte of its own: 3 input bits and 17
    // output bits take 1 + 3 = 4 bytes, although 20 bits would fit into 3. The qualifier is
    // needed, since the member function hides the free one.
    return zelk::Bytes(InSizeInBit) + zelk::Bytes(OutSizeInBit) + zelk::Bytes(MemSizeInBit);
}

// The memory part is the default, which serves ioLocalStatic and ioAddrMem alike. The result is
// right only once the input and output sizes are final.
std::int32_t TStreamWindow::PartStart(TStorageType storage) const {
    switch (storage) {
    case ioAddrIn: return 0;
    case ioAddrOut: return zelk::Bytes(InSizeInBit);
    default: return zelk::Bytes(InSizeInBit) + zelk::Bytes(OutSizeInBit);
    }
}

TStreamWindow LayoutByAddress(const TStreamMember& member) {
    TStreamWindow window;
    // One place per variable, also for those that get none, so that an index into Variables fits
    // Places as well. Size 0 marks a variable without a place.
    window.Places.resize(member.Variables.size());
    // Each part numbered from 0.0 in the variables' order.
    const auto part = [&](std::initializer_list<TStorageType> storages, std::int32_t& size) {
        // A fresh placer for each part restarts the numbering at 0. Static and memory variables
        // share one call below and so one placer, which keeps them from overlapping.
        TStreamPartPlacer placer;
        for (std::size_t i = 0; i < member.Variables.size(); ++i) {
            const TStreamVariable& v = member.Variables[i];
            if (std::find(storages.begin(), storages.end(), v.Storage) == storages.end()) continue;
            const std::int32_t bits = WindowBits(v.DataType);
            if (bits == 0) continue;
            const auto start = static_cast<std::int32_t>(placer.Place(bits));
            window.Places[i] = {start, bits};
            size = start + bits;
        }
    };
    part({ioAddrIn}, window.InSizeInBit);
    part({ioAddrOut}, window.OutSizeInBit);
    part({ioLocalStatic, ioAddrMem}, window.MemSizeInBit);
    // Moves the places from the start of their part to the start of the window. This has to wait
    // for all three parts, because PartStart uses their sizes: with 3 input bits, an output at bit
    // 0 moves to bit 8.
    for (std::size_t i = 0; i < member.Variables.size(); ++i)
        if (window.Places[i].SizeInBit > 0)
            window.Places[i].Bit += window.PartStart(member.Variables[i].Storage) * 8;
    return window;
}

// Walks the variables with a running bit offset. BOOL, BOOL, INT, BOOL get the bits 0, 1, 16 and
// 32; the end at 33 is rounded up to the alignment 16 of the INT, which makes 48 bits.
TStreamBlock LayoutByOrder(const TStreamMember& member, TLanguage language) {
    TStreamBlock block;
    block.Places.resize(member.Variables.size());
    std::int32_t offset = 0;
    for (std::size_t i = 0; i < member.Variables.size(); ++i) {
        const TStreamVariable& v = member.Variables[i];
        // Relies on the order of the enumerators: the storages from ioIn to ioLocalStatic belong
        // to the block's data. Others keep size 0 and take no room, so their types are not checked
        // either.
        if (v.Storage < ioIn || v.Storage > ioLocalStatic) continue;
        const TBlockType type = BlockType(v.DataType, language);
        if (type.SizeInBit == 0)
            throw Exception(Format("The variable \"%s\" of \"%s\" is of the data type %s, which "
                                   "the online presentation cannot carry.",
                                   v.Name, member.Name, strDataType[v.DataType]));
        // A BOOL takes the next bit.
        if (v.DataType != dtBOOL) offset = RoundUp(offset, type.Alignment);
        block.Places[i] = {offset, type.SizeInBit};
        offset += type.SizeInBit;
        block.Alignment = std::max(block.Alignment, type.Alignment);
    }
    block.SizeInBit = RoundUp(offset, block.Alignment);
    return block;
}

// --- The plan ------------------------------------------------------------------------

namespace {

// Collects the plan in a fixed order of calls: Window for the resource and the programs, then
// Below and Block, then Done once, since a second call would append the block values again. It
// keeps references to the resource and the types, and pointers into the map, so both must outlive
// it and stay unchanged.
class TStreamPlanner {
public:
    TStreamPlanner(const TStreamMember& resource, const std::string& resourceData,
                   const std::map<std::string, TStreamMember>& types, TLanguage language)
        : FResource(resource), FResourceData(resourceData), FTypes(types), FLanguage(language) {}

    void Window(const TStreamMember& member, const std::string& dataText) {
        const TStreamWindow window = LayoutByAddress(member);
        // The first window starts at bit 16 * 8 = 128. WindowBytes grows only after the values are
        // placed, so here it still counts just the windows before this one; behind a first window
        // of 4 bytes the next starts at bit 160.
        const std::int32_t start = (StreamHeaderBytes + FPlan.WindowBytes) * 8;
        for (std::size_t i = 0; i < member.Variables.size(); ++i)
            if (window.Places[i].SizeInBit > 0)
                Value(member.Variables[i], dataText, start + window.Places[i].Bit, false);
        FPlan.WindowBytes += window.Bytes();
    }

    // The blocks below an instance of the type, once per type.
    void Below(const std::string& typeName, const std::string& dataText) {
        const auto type = FTypes.find(typeName);
        // The type is marked before its instances are walked, so a type that leads back to itself
        // ends the walk. A second instance still gets its own block from Block, but nothing below
        // it.
        if (type == FTypes.end() || !FEntered.insert(typeName).second) return;
        for (const TStreamInstance& instance : type->second.Instances)
            Block(instance, dataText + instance.DataText);
    }

    void Block(const TStreamInstance& instance, const std::string& dataText) {
        const auto found = FTypes.find(instance.TypeName);
        // An instance whose type is not recorded, or is no function block, takes no room at all,
        // so the following blocks move up.
        if (found == FTypes.end() || !found->second.FunctionBlock) return;
        const TStreamMember& type = found->second;
        const TStreamBlock block = LayoutByOrder(type, FLanguage);
        // Each block aligned to its widest value behind the blocks before.
        if (FBlockBits > 0) FBlockBits = RoundUp(FBlockBits, block.Alignment);
        const std::int32_t start = FBlockBits;
        // The start counts from the first block, not from the datagram. The block is noted before
        // the walk goes below it, which puts its inner blocks right behind it.
        FBlocks.push_back({&type, dataText, start});
        FBlockBits += block.SizeInBit;
        Below(instance.TypeName, dataText);
    }

    // The values of the blocks, once the windows are known.
    TStreamPlan Done() {
        // Block positions become final only here, as they lie behind the windows. The layouts
        // computed again below match those from Block, because they come from the same type and
        // language.
        const std::int32_t blocks = (StreamHeaderBytes + FPlan.WindowBytes) * 8;
        for (const TPlacedBlock& placed : FBlocks) {
            const TStreamBlock block = LayoutByOrder(*placed.Type, FLanguage);
            for (std::size_t i = 0; i < placed.Type->Variables.size(); ++i)
                if (block.Places[i].SizeInBit > 0)
                    Value(placed.Type->Variables[i], placed.DataText,
                          blocks + placed.Start + block.Places[i].Bit, true);
        }
        FPlan.BlockBytes = Bytes(FBlockBits);
        return FPlan;
    }

private:
    struct TPlacedBlock {
        const TStreamMember* Type;
        std::string DataText;
        std::int32_t Start;
    };

    void Value(const TStreamVariable& v, const std::string& dataText, std::int32_t bit,
               bool block) {
        // Leaving without a value does not shift anything: the places are already fixed, and the
        // bytes stay at the zero with which the array starts.
        if (!Valued(v.DataType)) return;
        std::string text;
        switch (v.Reach) {
        case srData: text = dataText + v.Text; break;
        case srImage: text = v.Text; break;
        case srResource: {
            // Finds the resource's variable by name and takes over its way of access, with the
            // resource's data text in front when it lies in the data. One that is missing or has
            // no access itself gives no value.
            const auto own = std::find_if(
                FResource.Variables.begin(), FResource.Variables.end(),
                [&v](const TStreamVariable& r) { return r.Name == v.Name; });
            if (own == FResource.Variables.end() || own->Reach == srNone) return;
            text = own->Reach == srData ? FResourceData + own->Text : own->Text;
            break;
        }
        case srNone: return;
        }
        // A counter shows its count: a word, 6 bytes into the counter's data
        // of a block.
        if (v.DataType == dtCTUD) {
            // Passing the counter on as dtWORD makes WriteStream write two bytes. In a block the
            // count of a counter at bit 128 is placed at 128 + 48 = 176; in a window it stays at
            // the counter's own bit.
            FPlan.Values.push_back({text, dtWORD, bit + (block ? 48 : 0)});
            return;
        }
        FPlan.Values.push_back({text, v.DataType, bit});
    }

    const TStreamMember& FResource;
    const std::string FResourceData;
    const std::map<std::string, TStreamMember>& FTypes;
    const TLanguage FLanguage;
    TStreamPlan FPlan;
    std::set<std::string> FEntered;
    std::vector<TPlacedBlock> FBlocks;
    std::int32_t FBlockBits = 0;
};

}  // namespace

TStreamPlan PlanStream(const TStreamMember& resource, const std::string& resourceData,
                       const std::vector<TStreamInstance>& programs,
                       const std::map<std::string, TStreamMember>& types, TLanguage language) {
    TStreamPlanner planner(resource, resourceData, types, language);
    // The resource comes first and the programs follow in the caller's order, because the order of
    // these calls alone decides where the windows lie.
    planner.Window(resource, resourceData);
    for (const TStreamInstance& program : programs) {
        const auto type = types.find(program.TypeName);
        if (type == types.end() || type->second.FunctionBlock)
            throw Exception(Format("The program \"%s\" of the program instance \"%s\" was not "
                                   "translated with online presentation in this build.",
                                   program.TypeName, program.DataText));
        planner.Window(type->second, program.DataText);
    }
    // The resource's instances in their order: the programs with the
    // blocks below them, then its own blocks.
    for (const TStreamInstance& program : programs)
        planner.Below(program.TypeName, program.DataText);
    // Types already entered below a program are not entered again here, so an own instance of such
    // a type shows its block without the inner ones.
    for (const TStreamInstance& instance : resource.Instances)
        planner.Block(instance, resourceData + instance.DataText);
    return planner.Done();
}

// --- The code ----------------------------------------------------------------------

void WriteStream(const TStreamPlan& plan, const std::string& port, const std::string& ip,
                 TStringList& lines) {
    // Drops the bit within the byte, so it suits values that start on a whole byte: bit 64 gives
    // &OnlPres[8]. A BOOL works out its byte and mask itself.
    const auto at = [](std::int32_t bit) { return Format("&OnlPres[%d]", bit / 8); };
    lines.Add("  {/*online presentation: the live values as one datagram*/");
    // The zeros matter: they fill the first two header words and the places without a value, and
    // the BOOL lines only set bits, never clear them.
    lines.Add(Format("  BYTE OnlPres[%d] = {0};", plan.Length()));
    lines.Add(Format("  ioplc_stream_put(%s, %d, 4);", at(64), plan.WindowBytes));
    lines.Add(Format("  ioplc_stream_put(%s, %d, 4);", at(96), plan.BlockBytes));
    for (const TStreamValue& v : plan.Values) {
        const std::string& x = v.Text;
        switch (v.DataType) {
        case dtBOOL:
            // Bit 133 lies in byte 133 / 8 = 16 with remainder 5, which gives OnlPres[16] |= 0x20.
            // The OR keeps the other BOOLs of the same byte.
            lines.Add(Format("  if (%s) OnlPres[%d] |= 0x%02X;", x, v.Bit / 8, 1 << (v.Bit % 8)));
            break;
        case dtBYTE:
        case dtSINT:
        case dtUSINT: lines.Add(Format("  OnlPres[%d] = (BYTE)(%s);", v.Bit / 8, x)); break;
        case dtWORD:
        case dtINT:
        case dtUINT:
        case dtBCD: lines.Add(Format("  ioplc_stream_put(%s, (WORD)(%s), 2);", at(v.Bit), x)); break;
        case dtREAL:
            // A cast as in the integer cases would convert the number, turning 1.5 into 1, so a
            // REAL goes through ioplc_real_bits first.
            lines.Add(Format("  ioplc_stream_put(%s, ioplc_real_bits(%s), 4);", at(v.Bit), x));
            break;
        case dtLREAL:
            lines.Add(Format("  ioplc_stream_put(%s, ioplc_lreal_bits(%s), 8);", at(v.Bit), x));
            break;
        case dtLWORD:
        case dtLINT:
        case dtULINT:
            lines.Add(Format("  ioplc_stream_put(%s, (LWORD)(%s), 8);", at(v.Bit), x));
            break;
        default:  // the 32-bit values: double words, TIME, enumerations
            lines.Add(Format("  ioplc_stream_put(%s, (DWORD)(%s), 4);", at(v.Bit), x));
            break;
        }
    }
    lines.Add(Format("  ioplc_stream_address(%s, %d);", CStringLiteral(ip), StrToIntDef(port, 0)));
    // sizeof gives the full length because OnlPres is an array in the same braces; for a pointer
    // it would give the pointer's size.
    lines.Add("  ioplc_send_stream(OnlPres, sizeof OnlPres);");
    lines.Add("  }");
}

}  // namespace zelk
