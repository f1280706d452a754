// The PC resource without its socket: the layouts of programs and function
// blocks as the controller code sends them, the areas of a datagram in
// every form, timers and counters, and the link's bookkeeping.

#include "runtimelink/cpp_resource.h"

#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

using TMessages = std::vector<std::pair<TProjectMsgFlags, std::string>>;

// The process-wide settings of a test, restored afterwards.
class TSettings {
public:
    // FSaved copies the settings in the initialiser list, before the body overwrites them. An
    // object of this class has to exist before the layout or the resource is made, as these depend
    // on the language.
    TSettings(TLanguage language, std::int32_t config = 0) : FSaved(Globals()) {
        Globals().ProjectLanguage = language;
        Globals().S7.SoftwareConfig = config;
    }
    // The placeholder switch is put back as well, although the constructor leaves it alone,
    // because a test may change it while the object lives. Being a destructor, this also runs when
    // an ASSERT or FAIL leaves the test early.
    ~TSettings() {
        Globals().ProjectLanguage = FSaved.ProjectLanguage;
        Globals().S7.SoftwareConfig = FSaved.S7.SoftwareConfig;
        Globals().AddressPlaceHolder = FSaved.AddressPlaceHolder;
    }

private:
    // Holds copies of just the three values that are restored. Other global settings changed by a
    // test would stay changed.
    struct TSaved {
        explicit TSaved(const TGlobalSettings& g)
            : ProjectLanguage(g.ProjectLanguage), S7{g.S7.SoftwareConfig},
              AddressPlaceHolder(g.AddressPlaceHolder) {}
        TLanguage ProjectLanguage;
        struct {
            std::int32_t SoftwareConfig;
        } S7;
        bool AddressPlaceHolder;
    } FSaved;
};

// Builds an instance from variable texts without a file or a resource. The language has to be set
// beforehand if the instance is to be laid out for it.
std::unique_ptr<TInstance> InstanceOf(TMemberType memberType,
                                      std::initializer_list<std::string> vars) {
    TStringList lines;
    lines.SetText(VarText(vars));
    return std::make_unique<TInstance>("I", cntProgInstance, 1, 2, TStringList(), lines,
                                       memberType);
}

// Gives the start bit of each variable in list order, counted from the start of the instance's own
// data, with -1 for one that is not sent. For a timer, a LINT and a BOOL on STEP 7 the result is
// 0, -1, 16.
std::vector<std::int32_t> Places(const TInstance& instance) {
    std::vector<std::int32_t> places;
    for (std::int32_t i = 0; i < instance.Count(); ++i) {
        const TOnlineVariable& v = *instance.GetOnlineVariable(i);
        places.push_back(v.HasBits() ? v.HWStartBit() : -1);
    }
    return places;
}

TEST(CppLayoutTest, ProgramWindowsNumberedAsTheCodeSendsThem) {
    const struct {
        const char* What;
        TLanguage Language;
        std::vector<std::string> Vars;
        // The byte at which the window begins within the data. It does not shift the places, which
        // count from the window, but it decides whether the window ends at an even byte and so how
        // large it becomes.
        std::int64_t WindowStart;
        std::vector<std::int32_t> Places;  // in list order (sections ordered by storage)
        // All in bits. The parts count the bits used, while Size is in whole bytes: 33 output bits
        // give 40. On STEP 7 one input bit takes a byte and 24 memory bits take three. From byte 0
        // these four bytes end evenly, giving 32; from byte 1 they would end at byte 5, so one
        // more is added, giving 40.
        std::int32_t In, Out, Mem, Size;
    } cases[] = {
        {"BOOL, BOOL, BYTE, INT",
         Lng_Cpp,
         {Var(ioAddrIn, "BOOL", "a", 1, "", "I0.0"), Var(ioAddrIn, "BOOL", "b", 2, "", "I0.1"),
          Var(ioAddrIn, "BYTE", "c", 3, "", "IB1"), Var(ioAddrIn, "INT", "d", 4, "", "IW2")},
         0,
         {0, 1, 8, 16},
         32,
         0,
         0,
         32},
        {"a BOOL after bit 7 of byte 3",
         Lng_Cpp,
         {Var(ioAddrOut, "BYTE", "b0", 1, "", "x"), Var(ioAddrOut, "BYTE", "b1", 2, "", "x"),
          Var(ioAddrOut, "BYTE", "b2", 3, "", "x"), Var(ioAddrOut, "BOOL", "x0", 4, "", "x"),
          Var(ioAddrOut, "BOOL", "x1", 5, "", "x"), Var(ioAddrOut, "BOOL", "x2", 6, "", "x"),
          Var(ioAddrOut, "BOOL", "x3", 7, "", "x"), Var(ioAddrOut, "BOOL", "x4", 8, "", "x"),
          Var(ioAddrOut, "BOOL", "x5", 9, "", "x"), Var(ioAddrOut, "BOOL", "x6", 10, "", "x"),
          Var(ioAddrOut, "BOOL", "x7", 11, "", "x"), Var(ioAddrOut, "BOOL", "y", 12, "", "x")},
         0,
         {0, 8, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32},
         0,
         33,
         0,
         40},
        // A memory part cut by inputs is counted once; the STEP 7 code ends
        // the member's data at an even byte when they hold a word.
        {"statics, inputs and memory on STEP 7",
         Lng_S7_300,
         {Var(ioLocalStatic, "BOOL", "s", 1), Var(ioAddrIn, "BOOL", "i", 2, "", "E0.0"),
          Var(ioAddrMem, "INT", "m", 3, "", "MW4")},
         0,
         {0, 0, 8},
         1,
         0,
         24,
         32},
        {"the same from an odd byte",
         Lng_S7_300,
         {Var(ioLocalStatic, "BOOL", "s", 1), Var(ioAddrIn, "BOOL", "i", 2, "", "E0.0"),
          Var(ioAddrMem, "INT", "m", 3, "", "MW4")},
         1,
         {0, 0, 8},
         1,
         0,
         24,
         40},
        {"bytes only from an odd byte",
         Lng_S7_300,
         {Var(ioLocalStatic, "BYTE", "s", 1), Var(ioLocalStatic, "BYTE", "t", 2)},
         1,
         {0, 8},
         0,
         0,
         16,
         16},
        {"nothing on STEP 7 from an odd byte", Lng_S7_400, {}, 3, {}, 0, 0, 0, 8},
        {"nothing on Structured Text from an odd byte", Lng_ST_Phoenix, {}, 3, {}, 0, 0, 0, 0},
        {"timer and counter on Structured Text",
         Lng_ST_Phoenix,
         {Var(ioLocalStatic, "TON", "t", 1), Var(ioLocalStatic, "CTUD", "c", 2)},
         0,
         {0, 128},
         0,
         0,
         256,
         256},
        {"timer on STEP 7, a type not sent",
         Lng_S7_300,
         {Var(ioLocalStatic, "TON", "t", 1), Var(ioLocalStatic, "LINT", "l", 2),
          Var(ioLocalStatic, "BOOL", "b", 3)},
         0,
         {0, -1, 16},
         0,
         0,
         17,
         32},
        {"timer on C++",
         Lng_Cpp,
         {Var(ioLocalStatic, "TON", "t", 1), Var(ioLocalStatic, "INT", "i", 2)},
         0,
         {0, 32},
         0,
         0,
         48,
         48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Declared inside the loop, so every case starts from the settings that were in force
        // before the test and none inherits the language of the one before.
        TSettings settings(c.Language);
        TStringList lines;
        // The text of an instance opens with its count of variables, which therefore has to agree
        // with the lines added after it.
        lines.Add(Format("variables count: %d", static_cast<int>(c.Vars.size())));
        for (const std::string& v : c.Vars) lines.Add(v);
        TInstance program("P", cntProgInstance, 1, 2, TStringList(), lines, etTypeProgram);
        // Laying out needs neither a resource nor a link, since it works on the instance it is
        // given. Both pointers can be null here.
        TCppProvider provider(provLocal, nullptr, nullptr);
        provider.LayoutByAddress(program, c.WindowStart);
        EXPECT_EQ(Places(program), c.Places);
        EXPECT_EQ(program.InSizeInBit, c.In);
        EXPECT_EQ(program.OutSizeInBit, c.Out);
        EXPECT_EQ(program.MemSizeInBit, c.Mem);
        EXPECT_EQ(program.SizeInBit, c.Size);
    }
}

TEST(CppLayoutTest, AnAddressIsNeededUnlessThePlaceHolderIsOn) {
    TSettings settings(Lng_Cpp);
    // The output has no address, while the static variable needs none. The error must therefore
    // name lamp and not s.
    auto program = InstanceOf(
        etTypeProgram, {Var(ioLocalStatic, "INT", "s", 1), Var(ioAddrOut, "BOOL", "lamp", 2)});
    TCppProvider provider(provLocal, nullptr, nullptr);
    // Set explicitly instead of relying on the value in force, because the outcome of both halves
    // hangs on this switch. TSettings puts it back.
    Globals().AddressPlaceHolder = false;
    try {
        provider.LayoutByAddress(*program);
        FAIL() << "laid out";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "In Variable: lamp no Address given. Set \"AddressPlaceHolder\" "
                     "in Options and build the Resource new.");
    }
    Globals().AddressPlaceHolder = true;
    // The same instance is laid out again after the failed attempt, so a refusal must not leave it
    // in a state that spoils the next layout. The lamp then takes its one output bit.
    EXPECT_NO_THROW(provider.LayoutByAddress(*program));
    EXPECT_EQ(program->OutSizeInBit, 1);
}

TEST(CppLayoutTest, FunctionBlocksByOrder) {
    const struct {
        const char* What;
        TLanguage Language;
        std::vector<std::string> Vars;
        // The byte at which the block begins. For Structured Text it moves the contents: from byte
        // 11 an INT goes to byte 12, so its place is bit 8 of the block. The BOOL follows at 24,
        // the SINT at 32, and the size is 40.
        std::int64_t Start;
        std::vector<std::int32_t> Places;
        // In bits. Size includes the filling at the end: on C++ a CTUD of 80 bits and a BYTE make
        // 88, which rises to 96 at an alignment of 16. A block with nothing to send has zero for
        // both.
        std::int32_t Size, Alignment;
    } cases[] = {
        {"C++: BOOL, DINT",
         Lng_Cpp,
         {Var(ioIn, "BOOL", "go", 1), Var(ioLocalStatic, "DINT", "n", 2)},
         0,
         {0, 32},
         64,
         32},
        {"C: BOOL, BOOL, TON, INT",
         Lng_C,
         {Var(ioIn, "BOOL", "a", 1), Var(ioIn, "BOOL", "b", 2), Var(ioIn, "TON", "t", 3),
          Var(ioOut, "INT", "q", 4)},
         0,
         {0, 1, 16, 240},
         256,
         16},
        {"C++: CTUD, R_TRIG-less BYTE",
         Lng_Cpp,
         {Var(ioIn, "CTUD", "c", 1), Var(ioOut, "BYTE", "b", 2)},
         0,
         {0, 80},
         96,
         16},
        // The code packs a block: bits across the groups, a word after bits
        // at an even byte, an even end when it holds a word.
        {"STEP 7: BOOL, DINT",
         Lng_S7_300,
         {Var(ioIn, "BOOL", "go", 1), Var(ioLocalStatic, "DINT", "n", 2)},
         8,
         {0, 16},
         48,
         8},
        {"STEP 7: address inputs are not sent",
         Lng_S7_300,
         {Var(ioIn, "BOOL", "go", 1), Var(ioAddrIn, "INT", "pew", 2, "", "PEWx"),
          Var(ioAddrMem, "BYTE", "m", 3, "", "MB1")},
         8,
         {0, -1, 8},
         16,
         8},
        {"Structured Text from an odd byte",
         Lng_ST_Phoenix,
         {Var(ioIn, "INT", "i", 1), Var(ioOut, "BOOL", "x", 2), Var(ioOut, "SINT", "y", 3)},
         11,
         {8, 24, 32},
         40,
         8},
        {"Structured Text: three bits and a word",
         Lng_Structured_Text,
         {Var(ioIn, "BOOL", "a", 1), Var(ioIn, "BOOL", "b", 2), Var(ioIn, "BOOL", "c", 3),
          Var(ioOut, "INT", "q", 4)},
         12,
         {0, 1, 2, 16},
         32,
         8},
        {"Structured Text: bits only from an odd byte",
         Lng_ST_Phoenix,
         {Var(ioIn, "BOOL", "a", 1), Var(ioOut, "BOOL", "b", 2)},
         11,
         {0, 1},
         8,
         8},
        {"nothing to send",
         Lng_S7_300,
         {Var(ioAddrIn, "INT", "pew", 1, "", "PEWx")},
         8,
         {-1},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TSettings settings(c.Language);
        TStringList lines;
        lines.Add(Format("variables count: %d", static_cast<int>(c.Vars.size())));
        for (const std::string& v : c.Vars) lines.Add(v);
        TInstance block("F", cntFBInstance, 1, 2, TStringList(), lines, etTypePrapFB);
        TCppProvider provider(provLocal, nullptr, nullptr);
        // The start belongs to the call and not to the instance, so the same block could be laid
        // out at another byte with a different size.
        provider.LayoutByOrder(block, c.Start);
        EXPECT_EQ(Places(block), c.Places);
        EXPECT_EQ(block.SizeInBit, c.Size);
        EXPECT_EQ(block.Alignment, c.Alignment);
    }
    // A type without a known size makes the layout raise, so this case stands outside the table.
    // The loop's settings have ended with their scope, and the language has to be set once more.
    TSettings settings(Lng_Cpp);
    auto text = InstanceOf(etTypePrapFB, {Var(ioIn, "STRING", "s", 1)});
    TCppProvider provider(provLocal, nullptr, nullptr);
    try {
        provider.LayoutByOrder(*text);
        FAIL() << "laid out";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot get Size of DataType");
    }
}

// Sends a datagram to the link without a socket and notes the area offsets
// the cycle sees.
struct TAreaProbe {
    // Holds the four offsets in area order. If an area raises, the list stays shorter and Error
    // has the message. Results add up over several calls, so a new probe is used per case.
    std::vector<std::int32_t> Offsets;
    std::string Error;
    void Send(TDatagramLink& link, const std::vector<std::uint8_t>& datagram,
              std::int32_t skipped = 0) {
        // The offsets can be asked for during the cycle, so the work is done in the callback. It
        // captures the probe and the argument by reference, which holds because PacketRead runs it
        // before Send returns.
        link.OnData = [&](TDatagramLink& l) {
            // Set within the cycle, because the link has it back at zero once the datagram has
            // been dealt with.
            l.SkippedAreas = skipped;
            try {
                for (std::int32_t n = 0; n < 4; ++n) Offsets.push_back(l.AreaOffset(n));
            } catch (const EHWLink& e) {
                Error = e.Message();
            }
        };
        link.PacketRead(datagram.data(), datagram.size());
    }
};

// A provider made without a resource has no instances to read a window
// of: reading refuses with the provider's error, and reads nothing.
TEST(CppResourceTest, AProviderWithoutAResourceRefusesToRead) {
    TDatagramLink link;
    for (TProviderType type : {provIn, provOut, provMem}) {
        // The link is a real one, so the missing resource alone is what makes the read fail. All
        // three kinds of provider have to refuse with the same message.
        TCppProvider provider(type, nullptr, &link);
        try {
            provider.ReadFromHardware(0);
            FAIL() << "read";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "This provider belongs to no resource.");
        }
    }
}

TEST(DatagramLinkTest, TheAreasOfEveryForm) {
    const struct {
        const char* What;
        TLanguage Language;
        std::int32_t Config;
        std::vector<std::uint8_t> Datagram;
        std::int32_t Skipped;
        // From the start of the data left after the prefix. On C++ four words of four bytes make a
        // header of 16, so the lengths 2, 3, 0, 5 give 16, 18, 21, 21. On STEP 7 the header takes
        // 8 bytes and the blocks start at 8 + 12 = 20 with CP, but at 22 otherwise. Structured
        // Text has five words, giving 10 + 14 = 24.
        std::vector<std::int32_t> Offsets;
        // With CP the datagram has 6 + 8 + 30 = 44 bytes, and taking off the six in front leaves
        // 38. In the other forms nothing is taken off.
        std::size_t DataBytes;  // after the prefix
    } cases[] = {
        {"C++ lengths", Lng_Cpp, 0, Words(4, {2, 3, 0, 5}, 10), 0, {16, 18, 21, 21}, 26},
        // Its windows lie whole in area 2: an instance without inputs moves no area.
        {"C++ with an area left out", Lng_Cpp, 0, Words(4, {2, 3, 0, 5}, 10), 1, {16, 18, 21, 21},
         26},
        {"C lengths", Lng_C, 0, Words(4, {1, 1, 1, 1}, 4), 0, {16, 17, 18, 19}, 20},
        {"STEP 7 with CP: six bytes go first",
         Lng_S7_300,
         21,
         Words(2, {0, 0, 12, 0}, 30, 6),
         0,
         {8, 8, 8, 20},
         38},
        {"STEP 7 with CP on S7-400",
         Lng_S7_400,
         23,
         Words(2, {0, 0, 12, 0}, 30, 6),
         0,
         {8, 8, 8, 20},
         38},
        {"STEP 7 with PN", Lng_S7_300, 22, Words(2, {0, 0, 12, 0}, 30), 0, {8, 8, 8, 22}, 38},
        {"STEP 7 without UDP", Lng_S7_400, 0, Words(2, {0, 0, 12, 0}, 30), 0, {8, 8, 8, 22}, 38},
        {"Structured Text",
         Lng_ST_Phoenix,
         0,
         Words(2, {40, 0, 0, 14, 0}, 30),
         0,
         {10, 10, 10, 24},
         40},
        {"S7-200 without header", Lng_S7_200, 0, Words(2, {1, 2}, 3), 0, {0, 0, 0, 0}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDatagramLink link;
        link.SetForm(StreamFormOf(c.Language, c.Config));
        TAreaProbe probe;
        probe.Send(link, c.Datagram, c.Skipped);
        EXPECT_EQ(probe.Error, "");
        EXPECT_EQ(probe.Offsets, c.Offsets);
        EXPECT_EQ(link.Data.size(), c.DataBytes);
        // After the cycle the count of skipped areas is back at zero and the link is free again,
        // so one datagram leaves nothing behind that would shift the areas of the next.
        EXPECT_EQ(link.SkippedAreas, 0);
        EXPECT_FALSE(link.Busy());
    }
}

TEST(DatagramLinkTest, WhatADatagramDoesNotHoldIsRefused) {
    const struct {
        // The sizes in the messages follow from the tables: on C the lengths 2, 0, 0 and 100 after
        // a header of 16 bytes end at byte 118, while the datagram has 16 + 8 = 24.
        const char* What;
        TLanguage Language;
        std::vector<std::uint8_t> Datagram;
        const char* Error;
    } cases[] = {
        {"shorter than the header",
         Lng_Cpp,
         {1, 2, 3},
         "The datagram of 3 bytes is refused: it is shorter than its header of 16 bytes."},
        {"a negative length", Lng_Cpp, Words(4, {2, -1, 0, 0}, 8),
         "The datagram of 24 bytes is refused: the length of its area 1 is negative (-1)."},
        {"lengths past the end", Lng_C, Words(4, {2, 0, 0, 100}, 8),
         "The datagram of 24 bytes is refused: its area lengths end at byte 118, past its end."},
        {"a negative block start", Lng_ST_Phoenix, Words(2, {20, 0, 0, -12, 0}, 10),
         "The datagram of 20 bytes is refused: its header word 3, the start of the block data, "
         "is negative (-12)."},
        {"STEP 7 header cut",
         Lng_S7_300,
         {0, 0, 0},
         "The datagram of 3 bytes is refused: it is shorter than its header of 8 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDatagramLink link;
        link.SetForm(StreamFormOf(c.Language, 0));
        TAreaProbe probe;
        probe.Send(link, c.Datagram);
        // Each header is refused with a message naming the offending value. The text is compared
        // in full, so a changed wording has to be changed here too.
        EXPECT_EQ(probe.Error, c.Error);
    }
}

// Every range is checked against the length its own area has: the bytes
// of the next area are never taken for it.
TEST(DatagramLinkTest, ARangeBeyondItsAreasOwnLengthIsRefused) {
    const struct {
        const char* What;
        TLanguage Language;
        std::int32_t Config;
        std::vector<std::uint8_t> Datagram;
        // Counted within the area. In the STEP 7 cases the programs' area ends where the blocks
        // begin: 8 + 2 + 2 = 12, so area 0 has 4 bytes and the remaining 6 of the 18 belong to
        // area 3. On Structured Text the blocks begin at 10 + 4 = 14, which leaves 6 of 20.
        std::int32_t Area, Offset, Count;
        const char* Error;  // empty: read
    } cases[] = {
        {"within area 0", Lng_Cpp, 0, Words(4, {2, 0, 0, 0}, 2), 0, 0, 2, ""},
        {"past area 0 at the datagram's end", Lng_Cpp, 0, Words(4, {2, 0, 0, 0}, 2), 0, 1, 2,
         "The datagram of 18 bytes is refused: area 0 of 2 bytes should hold 2 bytes from its "
         "byte 1 on."},
        {"an empty memory area before 8 local bytes", Lng_C, 0, Words(4, {0, 0, 0, 8}, 8), 2, 0,
         4,
         "The datagram of 24 bytes is refused: area 2 of 0 bytes should hold 4 bytes from its "
         "byte 0 on."},
        {"the local area", Lng_C, 0, Words(4, {0, 0, 0, 8}, 8), 3, 4, 4, ""},
        {"STEP 7 programs up to the blocks", Lng_S7_300, 22, Words(2, {0, 0, 2, 0}, 10), 0, 0,
         5,
         "The datagram of 18 bytes is refused: area 0 of 4 bytes should hold 5 bytes from its "
         "byte 0 on."},
        {"STEP 7 blocks to the end", Lng_S7_300, 22, Words(2, {0, 0, 2, 0}, 10), 3, 0, 6, ""},
        {"Structured Text blocks past the end", Lng_ST_Phoenix, 0,
         Words(2, {20, 0, 0, 4, 0}, 10), 3, 0, 7,
         "The datagram of 20 bytes is refused: area 3 of 6 bytes should hold 7 bytes from its "
         "byte 0 on."},
        {"a negative offset", Lng_Cpp, 0, Words(4, {2, 0, 0, 0}, 2), 0, -1, 1,
         "The datagram of 18 bytes is refused: area 0 of 2 bytes should hold 1 bytes from its "
         "byte -1 on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDatagramLink link;
        link.SetForm(StreamFormOf(c.Language, c.Config));
        // Stays empty if the read succeeds, which is what the cases with an empty Error expect.
        std::string error;
        link.OnData = [&](TDatagramLink& l) {
            // Larger than the largest Count of the table, which is 7, so that even a range wrongly
            // let through would stay inside the buffer.
            std::vector<std::uint8_t> into(16, 0);
            try {
                l.ReadArea(c.Area, c.Offset, c.Count, into.data());
                // 0x55 is what the data bytes are filled with, so reading it shows that the offset
                // led past the header. After a refusal this line is not reached.
                EXPECT_EQ(into[0], 0x55);
            } catch (const EHWLink& e) {
                error = e.Message();
            }
        };
        link.PacketRead(c.Datagram.data(), c.Datagram.size());
        EXPECT_EQ(error, c.Error);
    }
}

TEST(CppResourceTest, EveryDatagramIsOneCycleIntoTheWindowsAndTheLocalData) {
    TOnlFixture fx;
    TSettings settings(Lng_Cpp);
    auto r = CreateResource<TCppResource>(fx.Write(CppSpec()));
    // Resource window, program window and function block one after the other: 44 bytes, or 352
    // bits. If this fails, the datagram built below does not fit the layout either.
    ASSERT_EQ(r->DataSizeInBit, (4 + 6 + 34) * 8);
    TInstance& res = *r->Instances.GetInstances(0);
    TInstance& program = *r->Instances.GetInstances(1);
    TInstance& block = *r->Instances.GetInstances(2);
    // The block starts behind the ten bytes of the windows. Its BOOL takes the first byte, and the
    // alignment to 16 bits moves the timer to byte 2 of the block.
    EXPECT_EQ(block.GetVarByName("t")->BufferStartBit(), (10 + 2) * 8);
    // Switched on before the datagram is delivered, so that the cycle has a display to update.
    r->SetVisuOnline(true);
    const std::vector<std::uint8_t> datagram = CppDatagram(true);
    r->PlcLink->PacketRead(datagram.data(), datagram.size());
    EXPECT_EQ(res.GetVarByName("go")->GetValue(), "True");
    // The bytes arrive as 0x34, 0x12, low byte first. The output part lies behind the one input
    // byte, so a shift by a byte would show up in this value.
    EXPECT_EQ(res.GetVarByName("level")->GetINT(), 0x1234);
    EXPECT_EQ(res.GetVarByName("rm")->GetValue(), "77");
    EXPECT_EQ(program.GetVarByName("pi")->GetValue(), "True");
    EXPECT_EQ(program.GetVarByName("po")->GetValue(), "True");
    // The four bytes 0x78, 0x56, 0x34, 0x12 of the program's memory part, read with the lowest
    // first.
    EXPECT_EQ(program.GetVarByName("count")->GetDINT(), 0x12345678);
    EXPECT_EQ(block.GetVarByName("x")->GetValue(), "True");
    EXPECT_EQ(block.GetVarByName("t")->GetValue(), "T#000MS");
    // The counter starts at byte 24 of the block, after 2 bytes up to the timer and 22 for it. Its
    // value lies 48 bits further on, in the bytes set to 9 and 0.
    EXPECT_EQ(block.GetVarByName("c")->GetValue(), "9");
}

// A datagram whose areas do not hold what the opened file lays out (the
// controller runs another build) is refused unread: nothing of it is shown
// or logged, and a run of datagrams refused alike is one line.
TEST(CppResourceTest, DatagramsThatDisagreeWithTheFilesLayoutAreRefusedUnread) {
    const struct {
        const char* What;
        TLanguage Language;
        std::int32_t Config;
        // The header words from the layout's bytes of windows and blocks.
        std::function<std::vector<std::uint8_t>(std::int32_t windows, std::int32_t blocks)> Datagram;
        const char* Refusal;  // empty: read
    } cases[] = {
        {"C++ as the code sends it", Lng_Cpp, 0,
         [](std::int32_t w, std::int32_t b) { return Words(4, {0, 0, w, b}, w + b); }, ""},
        {"C++ without the windows' length: the blocks' bytes would be read as windows", Lng_Cpp,
         0, [](std::int32_t, std::int32_t b) { return Words(4, {0, 0, 0, b}, b); },
         "Datagrams are refused: their areas hold 0, 0, 0 and 34 bytes (input, output, memory, "
         "local), the layout of the online data file 0, 0, 10 and 34 bytes; the controller may "
         "run another build."},
        {"C++ with each part an area of its own", Lng_Cpp, 0,
         [](std::int32_t w, std::int32_t b) { return Words(4, {w, w, w, b}, 3 * w + b); },
         "Datagrams are refused: their areas hold 10, 10, 10 and 34 bytes (input, output, "
         "memory, local), the layout of the online data file 0, 0, 10 and 34 bytes; the "
         "controller may run another build."},
        {"C with a block more", Lng_C, 0,
         [](std::int32_t w, std::int32_t b) { return Words(4, {0, 0, w, 2 * b}, w + 2 * b); },
         "Datagrams are refused: their areas hold 0, 0, 10 and 80 bytes (input, output, memory, "
         "local), the layout of the online data file 0, 0, 10 and 40 bytes; the controller may "
         "run another build."},
        {"STEP 7 as the code sends it, a reserve after the blocks", Lng_S7_300, 22,
         [](std::int32_t w, std::int32_t b) { return Words(2, {0, 0, w - 2, 0}, w + b + 4); },
         ""},
        {"STEP 7 with its blocks two bytes late", Lng_S7_300, 22,
         [](std::int32_t w, std::int32_t b) { return Words(2, {0, 0, w, 0}, w + b + 4); },
         "Datagrams are refused: their programs' data hold 12 bytes and their blocks' data 8, "
         "the layout of the online data file 10 and 6 bytes; the controller may run another "
         "build."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TOnlFixture fx;
        TSettings settings(c.Language, c.Config);
        TOnlSpec spec = CppSpec();
        // The same variables are laid out per language, so the block takes 34 bytes on C++, 40 on
        // C and 6 on STEP 7, as the refusal texts show.
        spec.Language = c.Language;
        auto r = CreateResource<TCppResource>(fx.Write(spec));
        TMessages messages;
        r->OnMessages = [&](TProjectMsgFlags kind, const std::string& text) {
            messages.emplace_back(kind, text);
        };
        int refreshes = 0;
        r->OnNewVisuDataAvail = [&](TResource*) { ++refreshes; };
        r->SetLogging(true);
        r->SetVisuOnline(true);
        // Counting starts after going online, so the number holds just the refreshes that the
        // datagrams below bring about.
        refreshes = 0;
        const std::vector<std::uint8_t> datagram =
            c.Datagram(static_cast<std::int32_t>(r->ExpectedWindowBytes()),
                       static_cast<std::int32_t>(r->ExpectedBlockBytes()));
        // The display data before the first datagram, to show that a refused one changes none of
        // it.
        const TData before = r->DisplayRecord.Data;
        // The same datagram five times, to tell what happens per datagram from what happens per
        // run: five refusals are counted, but one line is reported.
        for (int n = 0; n < 5; ++n) r->PlcLink->PacketRead(datagram.data(), datagram.size());
        // An empty refusal marks a layout that must be read. Each of the five datagrams then
        // counts as data and brings its own refresh, and no message may appear.
        if (*c.Refusal == '\0') {
            EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
            EXPECT_EQ(r->GetDataCount(), 5);
            EXPECT_EQ(refreshes, 5);
            continue;
        }
        EXPECT_EQ(messages, (TMessages{{flError, c.Refusal}}));
        EXPECT_EQ(r->RefusedDatagrams, 5);
        EXPECT_EQ(r->GetDataCount(), 0);
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(r->DisplayRecord.Data, before);
        // A refusal must not switch logging or the display off, as the next fitting datagram is to
        // be taken without any action by the user.
        EXPECT_TRUE(r->Logging());
        EXPECT_TRUE(r->VisuOnline());
        // A datagram read ends the run: the next refusal is a line again.
        const std::vector<std::uint8_t> fits =
            c.Language == Lng_S7_300
                ? Words(2, {0, 0, static_cast<std::int32_t>(r->ExpectedWindowBytes()) - 2, 0},
                        static_cast<std::size_t>(r->ExpectedWindowBytes() +
                                                 r->ExpectedBlockBytes()))
                : Words(4,
                        {0, 0, static_cast<std::int32_t>(r->ExpectedWindowBytes()),
                         static_cast<std::int32_t>(r->ExpectedBlockBytes())},
                        static_cast<std::size_t>(r->ExpectedWindowBytes() +
                                                 r->ExpectedBlockBytes()));
        r->PlcLink->PacketRead(fits.data(), fits.size());
        EXPECT_EQ(r->GetDataCount(), 1);
        r->PlcLink->PacketRead(datagram.data(), datagram.size());
        // One line from the first run of five and one from the refusal after the datagram that was
        // read. Without the end of the run in between, the count would stay at one.
        EXPECT_EQ(messages.size(), 2u);
    }
}

TEST(CppResourceTest, TimersAndCountersAsTheFormCarriesThem) {
    const struct {
        TLanguage Language;
        // On Structured Text the timer's value lies 96 bits into it and the counter's 112. On C++
        // the counter's lies at 48, the same place the full datagram test uses.
        std::int32_t TimerAt, CounterAt;  // bits from the variables' starts
        // The S5TIME word 0x2123 has the time base 2, one second, and the BCD digits 123: 123
        // seconds, shown as two minutes and three seconds. The 5000 of Structured Text is in
        // milliseconds and gives five seconds. On C++ the same number is expected to show as zero.
        std::int32_t TimerWord;           // a DINT, or the S5TIME word
        // On STEP 7 the count is BCD, so 0x0123 shows as 123. The other two forms carry a plain
        // binary number.
        std::uint16_t CounterWord;
        const char *Timer, *Counter;
    } cases[] = {
        {Lng_S7_300, 0, 0, 0x2123, 0x0123, "T#02M03S000MS", "123"},
        {Lng_ST_Phoenix, 96, 112, 5000, 42, "T#05S000MS", "42"},
        {Lng_Cpp, 0, 48, 5000, 7, "T#000MS", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(strLanguage[c.Language]);
        TOnlFixture fx;
        TOnlSpec spec;
        spec.Language = c.Language;
        spec.Blocks.push_back(
            {200,
             "F",
             VarText({Var(ioLocalStatic, "TON", "t", 1), Var(ioLocalStatic, "CTUD", "c", 2)}),
             {{"FI", 10}}});
        auto r = CreateResource<TCppResource>(fx.Write(spec));
        // Index 0 is the resource's own instance. This file has no program, so the block follows
        // directly, where the other tests find it at 2.
        TInstance& block = *r->Instances.GetInstances(1);
        TOnlineVariable& t = *block.GetVarByName("t");
        TOnlineVariable& c2 = *block.GetVarByName("c");
        // The values are written straight into the buffer of the local provider, so the test
        // covers how they are interpreted and needs no datagram.
        TProvider& local = *r->LocalProvider;
        // STEP 7 sends a timer as one word of 16 bits. Writing 32 bits there would run over into
        // the counter that follows it.
        if (c.Language == Lng_S7_300)
            local.SetAsWORD(t.BufferStartBit(), static_cast<std::uint16_t>(c.TimerWord));
        else
            local.SetDINT(t.BufferStartBit() + c.TimerAt, c.TimerWord);
        local.SetAsWORD(c2.BufferStartBit() + c.CounterAt, c.CounterWord);
        EXPECT_EQ(t.GetValue(), c.Timer);
        EXPECT_EQ(c2.GetValue(), c.Counter);
        try {
            // Timers and counters can be shown here but not set, so both setters have to raise and
            // not silently ignore the value.
            t.SetTimerValue(1);
            FAIL() << "set";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Cannot set timer value");
        }
        try {
            c2.SetCounterValue(1);
            FAIL() << "set";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Cannot set counter value");
        }
        try {
            // The timer provider exists, yet its storage type has no area in a datagram. Reading
            // through it must raise.
            r->TimerProvider->ReadFromHardware(0);
            FAIL() << "read";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Error in Storagetype");
        }
    }
}

TEST(CppResourceTest, SwitchingOffLeavesAFreshLinkOnTheDefaultPort) {
    TOnlFixture fx;
    TSettings settings(Lng_Cpp);
    auto r = CreateResource<TCppResource>(fx.Write(CppSpec()));
    TMessages messages;
    r->OnMessages = [&](TProjectMsgFlags kind, const std::string& text) {
        messages.emplace_back(kind, text);
    };
    // A port other than the default, so that the reset further down can be told from a port simply
    // left as it was.
    r->SetUDPPort(5000);
    EXPECT_EQ(r->PlcLink->DefaultPort, 5000);
    // Kept for comparison alone. After the next call it may point to a link that is gone and must
    // not be used.
    const TDatagramLink* before = r->PlcLink.get();
    r->SetConnectionActive(false);
    EXPECT_NE(r->PlcLink.get(), before);
    EXPECT_EQ(r->PlcLink->DefaultPort, 4951);
    EXPECT_FALSE(r->GetConnectionActive());
    // The providers hold plain pointers to the link. Each has to be moved to the new one, or it
    // would go on using the link that was replaced.
    EXPECT_EQ(r->LocalProvider->PlcLink, r->PlcLink.get());
    EXPECT_EQ(static_cast<TCppProvider&>(*r->InProvider).PlcLink, r->PlcLink.get());
    // The two values just outside the valid range of 1 to 65535. Both have to raise.
    EXPECT_THROW(r->SetUDPPort(0), EHWLink);
    EXPECT_THROW(r->SetUDPPort(65536), EHWLink);
    // A link without a socket cannot listen.
    EXPECT_FALSE(r->Connect("4951", ""));
    EXPECT_EQ(messages, (TMessages{{flError, "This link has no socket to listen on."}}));

    // Switched off from within its own cycle, the link lives on until the
    // cycle ends, and the new one reads the next datagram.
    r->SetVisuOnline(true);
    // The callback runs inside PacketRead of the link it replaces. Destroying that link at once
    // would pull it away from under its own running call.
    r->OnNewVisuDataAvail = [&](TResource*) { r->SetConnectionActive(false); };
    const std::vector<std::uint8_t> datagram = CppDatagram(true);
    TDatagramLink* reading = r->PlcLink.get();
    reading->PacketRead(datagram.data(), datagram.size());
    EXPECT_NE(r->PlcLink.get(), reading);
    // Removed so that the second datagram is read in a plain cycle and does not replace the link
    // once more.
    r->OnNewVisuDataAvail = nullptr;
    r->PlcLink->PacketRead(datagram.data(), datagram.size());
}

TEST(CppResourceTest, ADatagramDuringTheRefreshIsDroppedAndCounted) {
    TOnlFixture fx;
    TSettings settings(Lng_Cpp);
    auto r = CreateResource<TCppResource>(fx.Write(CppSpec()));
    r->SetVisuOnline(true);
    const std::vector<std::uint8_t> first = CppDatagram(true);
    const std::vector<std::uint8_t> second = CppDatagram(false);
    int refreshes = 0;
    r->OnNewVisuDataAvail = [&](TResource*) {
        // Delivers the second datagram while the first is still being shown. The count is raised
        // before the call, so a nested refresh would not send yet another and the test could not
        // recurse endlessly.
        if (++refreshes == 1) r->PlcLink->PacketRead(second.data(), second.size());
    };
    r->PlcLink->PacketRead(first.data(), first.size());
    // A single refresh and one dropped datagram show that the nested call returned without
    // starting a cycle. The value stays that of the first datagram.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(r->PlcLink->DroppedDatagrams, 1);
    EXPECT_EQ(r->Instances.GetInstances(0)->GetVarByName("go")->GetValue(), "True");
    // The next one reads.
    r->PlcLink->PacketRead(second.data(), second.size());
    // The second datagram was refused for its moment and not for its content: delivered again
    // after the refresh has ended, the same bytes are read.
    EXPECT_EQ(r->Instances.GetInstances(0)->GetVarByName("go")->GetValue(), "False");
}

TEST(CppResourceTest, ProvidersFollowTheInstanceTreeEachInstanceOnce) {
    TOnlFixture fx;
    TSettings settings(Lng_Cpp);
    TOnlSpec spec = CppSpec();
    // An instance of F inside F: its parent key is its own type key.
    spec.Blocks[0].Instances.push_back({"Inner", 200});
    // An instance no member holds.
    spec.Blocks[0].Instances.push_back({"Lost", 999});
    auto r = CreateResource<TCppResource>(fx.Write(spec));
    // The resource, the program, FI, Inner and Lost, in this order. The indices 3 and 4 below rest
    // on it.
    ASSERT_EQ(r->Instances.Count(), 5);
    // FI hangs below the program and Inner below F. As Inner is itself an F, following the keys
    // without a check would go round without end or list it repeatedly. Two entries show that each
    // is taken once.
    EXPECT_EQ(r->LocalProvider->Instances.size(), 2u);
    EXPECT_EQ(r->Instances.GetInstances(3)->GetProvider(provLocal), r->LocalProvider);
    // Its parent key 999 belongs to nothing in the file, so the walk through the tree does not
    // reach it. It stays in the list of instances, but neither it nor its variables get a
    // provider.
    EXPECT_EQ(r->Instances.GetInstances(4)->GetProvider(provLocal), nullptr);
    EXPECT_EQ(r->Instances.GetInstances(4)->GetVarByName("x")->Provider(), nullptr);
}

}  // namespace
}  // namespace zelk
