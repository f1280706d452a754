#pragma once
// The online presentation stream of the C and C++ resources. After every
// cycle, once the process image is written, the resource copies the live
// values of itself, its programs and their function blocks into one byte
// array and hands it to the runtime (ioplc_send_stream), which sends it as
// one UDP datagram to the live display. The datagram, values little-endian:
//
//   bytes 0..15  four signed 32-bit words: 0, 0, the bytes of the windows,
//                the bytes of the function blocks' data
//   from 16      one window per resource and program instance, the resource
//                first, then its program instances in their order: the
//                window's input, output and memory parts one after the
//                other, each numbered from its first byte in the order of
//                the member's variables, BOOLs packed from bit 0
//   then         the data of the function-block instances, one block each,
//                in the order of a walk through the instances from the
//                resource down (an instance's blocks right after it; the
//                instances of a type only below its first instance), each
//                laid out by its variables' types and aligned to its widest
//
// The live display takes the places of the values from the variable lists
// of the online data file; the places here follow the same rules from the
// members' variable lists, in the order in which it reads them.
//
// The resource is translated after its programs and blocks, but it sees
// only their names. So each program and block type translated with online
// presentation records what the resource needs of it (its values and how
// to reach them, its block instances) in the build's hand-over list
// (Globals().C_Cpp_OnlineTypes; outside a build a list of this file), and
// the resource plans the whole datagram from those records.

#include "shared/domain_enums.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelk {

class TStringList;

// The header of the datagram: four 32-bit words.
inline constexpr std::int32_t StreamHeaderBytes = 16;

// How the resource reaches a value of a member.
enum TStreamReach : std::uint8_t {
    srData,      // in the member's data: the text follows the data's text
    srImage,     // in the process image: the text is the whole access
    srResource,  // a variable of the resource, named by the text
    srNone       // not reachable, or nothing the live display reads: zero
};

// A variable of a member as the live display reads it.
struct TStreamVariable {
    std::string Name;
    TStorageType Storage = ioNotSpecified;
    TDataType DataType = dtNotSpecified;
    TStreamReach Reach = srNone;
    std::string Text;
};

// A function-block instance of a member: the text in front of its values
// within the data that holds it ("F1." in C), and its type.
struct TStreamInstance {
    std::string DataText;
    std::string TypeName;
};

// A program or block type, or the resource, as its online presentation
// carries it: its variables in the order in which the live display reads
// them (the variable list's order, one storage section after the other)
// and its function-block instances in their order.
struct TStreamMember {
    std::string Name;
    bool FunctionBlock = false;
    std::vector<TStreamVariable> Variables;
    std::vector<TStreamInstance> Instances;

    // The member as one line of text, and back. A record that cannot be
    // read raises Exception.
    std::string Record() const;
    static TStreamMember FromRecord(const std::string& name, const std::string& record);
};

// Puts the member's record into the build's hand-over list, replacing one
// of the same name.
void RecordStreamType(const TStreamMember& member);
// The members recorded, by name.
std::map<std::string, TStreamMember> RecordedStreamTypes();
// Empties the list this file keeps outside a build (the build's own list
// lives as long as the build).
void DropRecordedStreamTypes();

// The place of a variable: its first bit from the start of its window or
// block, and its size in bits; size 0: the variable has no place.
struct TStreamPlace {
    std::int32_t Bit = 0;
    std::int32_t SizeInBit = 0;
};

// The window of a program or the resource: the places of the variables
// (one per variable, the input, output and memory parts each numbered from
// 0) and the sizes of the three parts in bits.
struct TStreamWindow {
    std::vector<TStreamPlace> Places;
    std::int32_t InSizeInBit = 0;
    std::int32_t OutSizeInBit = 0;
    std::int32_t MemSizeInBit = 0;

    // Whole bytes of the window: the three parts, each rounded up.
    std::int32_t Bytes() const;
    // Byte of the window at which the part of the storage begins.
    std::int32_t PartStart(TStorageType storage) const;
};
TStreamWindow LayoutByAddress(const TStreamMember& member);

// The data of a function block: the places of its inputs, outputs,
// in/outs and statics by their types, its size (rounded up to its
// alignment) and its alignment in bits (0 without variables). A type of no
// known size raises Exception naming the block and the variable.
struct TStreamBlock {
    std::vector<TStreamPlace> Places;
    std::int32_t SizeInBit = 0;
    std::int32_t Alignment = 0;
};
TStreamBlock LayoutByOrder(const TStreamMember& member, TLanguage language);

// One value of the datagram: the expression that gives it, written as a
// value of the data type at the bit from the datagram's start.
struct TStreamValue {
    std::string Text;
    TDataType DataType = dtNotSpecified;
    std::int32_t Bit = 0;
};

struct TStreamPlan {
    std::int32_t WindowBytes = 0;
    std::int32_t BlockBytes = 0;
    std::vector<TStreamValue> Values;

    std::int32_t Length() const { return StreamHeaderBytes + WindowBytes + BlockBytes; }
};

// The datagram of a resource: its own window (its data reached through
// resourceData, "Data->" in C), the windows of its program instances (each
// reached through its DataText, "Data->P1." in C) and the blocks of the
// instances below them, of the types recorded. A program instance of a type
// not recorded raises Exception; a block instance of a type not recorded
// (a system block) is not shown.
TStreamPlan PlanStream(const TStreamMember& resource, const std::string& resourceData,
                       const std::vector<TStreamInstance>& programs,
                       const std::map<std::string, TStreamMember>& types, TLanguage language);

// The statements that fill the array, send it to the port and address and
// close the block they open, one a line.
void WriteStream(const TStreamPlan& plan, const std::string& port, const std::string& ip,
                 TStringList& lines);

}  // namespace zelk
