// The online presentation attachment of STEP 7: the transfers it writes
// are run on a memory image, and the datagram that results is read by the
// layout of the stream (step7_stream_reader.h), not by the writer's rules.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"

#include "translator/targets/step7/step7_entry_fixture.h"
#include "translator/targets/step7/step7_stream_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

constexpr std::int32_t kFirstMB = 100;

// A variable of a stream member, its width in the stream and the value the
// test gives it.
struct TStreamVar {
    const char* Name;
    TDataType Type;
    TStorageType Storage;
    std::int64_t Value;
};

int WidthOf(TDataType type) {
    switch (type) {
    case dtBOOL: return 1;
    case dtBYTE: return 8;
    case dtINT:
    case dtWORD:
    case dtBCD: return 16;
    default: return 32;
    }
}

class Step7StreamTest : public Step7EntryTest {
protected:
    void SetUp() override {
        Step7EntryTest::SetUp();
        Globals().S7.SoftwareConfig = 21;
    }

    // The member with the variables, and the machine's values of them.
    std::unique_ptr<TMsrList> Stream(const std::string& name, TMemberType type,
                                     const std::vector<TStreamVar>& vars, TS7Machine& machine,
                                     const std::string& prefix) {
        auto list = Member(name, type, "");
        for (const TStreamVar& v : vars) {
            TMsr& msr = Var(*list, v.Name, v.Type, v.Storage, v.Storage >= ioAddrIn ? "1" : "");
            machine.Values[type == etResource && v.Storage == ioLocalStatic
                               ? prefix + v.Name
                               : TProgramEntry_Step7::FormatVariablenName(msr)] = v.Value;
        }
        return list;
    }

    // The groups of the layout, widths in bits, in the order the layout
    // gives: a block's inputs, outputs, in/outs, statics and memory
    // addresses; a member's input, output and memory addresses with statics.
    static std::vector<std::vector<int>> Groups(const std::vector<TStreamVar>& vars,
                                                bool block) {
        const std::vector<std::vector<TStorageType>> order =
            block ? std::vector<std::vector<TStorageType>>{{ioIn}, {ioOut}, {ioInAndOut},
                                                           {ioLocalStatic, ioAddrMem}}
                  : std::vector<std::vector<TStorageType>>{{ioAddrIn}, {ioAddrOut},
                                                           {ioLocalStatic, ioAddrMem}};
        std::vector<std::vector<int>> groups;
        for (const auto& storages : order) {
            groups.emplace_back();
            for (TStorageType storage : storages)
                for (const TStreamVar& v : vars)
                    if (v.Storage == storage) groups.back().push_back(WidthOf(v.Type));
        }
        return groups;
    }

    // The values in group order, as Groups places them.
    static std::vector<std::int64_t> ValuesInOrder(const std::vector<TStreamVar>& vars,
                                                   bool block) {
        std::vector<std::int64_t> values;
        const std::vector<TStorageType> order =
            block ? std::vector<TStorageType>{ioIn, ioOut, ioInAndOut, ioLocalStatic, ioAddrMem}
                  : std::vector<TStorageType>{ioAddrIn, ioAddrOut, ioLocalStatic, ioAddrMem};
        for (TStorageType storage : order)
            for (const TStreamVar& v : vars)
                if (v.Storage == storage) values.push_back(v.Value);
        return values;
    }

    // The attachment of a member.
    static Lines Attachment(TMsrList& list, const std::string& resource, std::int32_t& own) {
        TStringList lines;
        TProgramEntry_Step7::WriteAttachmentOnlPres(lines, list, resource, -1, own, kFirstMB);
        return LinesOf(lines);
    }

    // The datagram in the memory image: from FirstMB on, with the six
    // bytes below it when the prefix is due.
    static std::vector<std::uint8_t> Datagram(const TS7Machine& machine, std::int32_t length,
                                              bool prefix = false) {
        const std::int32_t start = kFirstMB - (prefix ? 6 : 0);
        return std::vector<std::uint8_t>(machine.Memory.begin() + start,
                                         machine.Memory.begin() + kFirstMB + length);
    }
};

// Function-block blocks: the packing of BOOLs, the even place of words
// after BOOL data and the block length.
TEST_F(Step7StreamTest, FunctionBlockBlocks) {
    struct Case {
        const char* name;
        std::int32_t byteCount;  // where the type's block was counted
        std::vector<TStreamVar> vars;
        std::int32_t ownBytes;
    } cases[] = {
        {"a BOOL input and a DINT static", 10,
         {{"a", dtBOOL, ioIn, 1}, {"d", dtDINT, ioLocalStatic, 0x12345678}}, 6},
        {"three BOOL inputs", 10,
         {{"a", dtBOOL, ioIn, 1}, {"b", dtBOOL, ioIn, 0}, {"c", dtBOOL, ioIn, 1}}, 1},
        {"two BOOL inputs and a BOOL output", 10,
         {{"a", dtBOOL, ioIn, 1}, {"b", dtBOOL, ioIn, 1}, {"q", dtBOOL, ioOut, 1}}, 1},
        {"an odd start with a word", 11,
         {{"i", dtINT, ioIn, 0x0102}, {"x", dtBOOL, ioOut, 1}, {"y", dtBYTE, ioOut, 0x33}}, 5},
        {"nine BOOLs, then a word", 4,
         {{"b1", dtBOOL, ioIn, 1}, {"b2", dtBOOL, ioIn, 0}, {"b3", dtBOOL, ioIn, 1},
          {"b4", dtBOOL, ioIn, 0}, {"b5", dtBOOL, ioIn, 1}, {"b6", dtBOOL, ioIn, 1},
          {"b7", dtBOOL, ioIn, 0}, {"b8", dtBOOL, ioOut, 1}, {"b9", dtBOOL, ioOut, 1},
          {"w", dtWORD, ioInAndOut, 0xBEEF}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TS7Machine machine(kFirstMB + 64);
        auto fb = Stream("Valve", etTypePrapFB, c.vars, machine, "");
        Globals().ByteCount = c.byteCount;
        std::int32_t own = -1;
        const Lines lines = Attachment(*fb, "", own);
        EXPECT_EQ(own, c.ownBytes);
        EXPECT_EQ(Globals().ByteCount, c.byteCount + c.ownBytes);

        // An instance at body offset 20 of the stream.
        machine.Values["#OffSet"] = 20;
        machine.Run(lines);
        std::int32_t length = 0;
        const std::vector<TPlace> places =
            TStreamLayout::Block(c.byteCount, Groups(c.vars, true), length);
        EXPECT_EQ(length, c.ownBytes);
        const TDatagramReader reader(Datagram(machine, 64), 22);
        const std::vector<std::int64_t> values = ValuesInOrder(c.vars, true);
        for (std::size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(reader.Value(places[i], 20), values[i]) << "value " << i;
        // A byte skipped before a word is zero.
        if (std::string(c.name) == "a BOOL input and a DINT static") {
            EXPECT_EQ(reader.Byte(21), 0);
            EXPECT_EQ(reader.Byte(20) & 0xFE, 0);  // the BOOL byte was cleared first
        }
    }
}

// A program's BOOL address input and INT address output: one byte with bit
// 0, the INT at the next byte little-endian, a zero byte to an even end.
// BCD values go as words like the other 16-bit values.
TEST_F(Step7StreamTest, ProgramData) {
    struct Case {
        const char* name;
        std::vector<TStreamVar> vars;
        std::int32_t end;
    } cases[] = {
        {"BOOL and INT", {{"in1", dtBOOL, ioAddrIn, 1}, {"out1", dtINT, ioAddrOut, 0x1234}}, 12},
        {"BCD between words",
         {{"w1", dtWORD, ioAddrIn, 0x0A0B}, {"bcd", dtBCD, ioAddrIn, 0x0999},
          {"x", dtDINT, ioLocalStatic, 0x01020304}},
         16},
        {"nothing", {}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TS7Machine machine(kFirstMB + 32);
        auto program = Stream("P", etTypeProgram, c.vars, machine, "");
        Globals().ByteCount = 8;
        std::int32_t own = 0;
        const Lines lines = Attachment(*program, "R", own);
        EXPECT_EQ(Globals().ByteCount, c.end);
        machine.Run(lines);
        std::int32_t end = 0;
        const std::vector<TPlace> places = TStreamLayout::Member(8, Groups(c.vars, false), end);
        EXPECT_EQ(end, c.end);
        const TDatagramReader reader(Datagram(machine, 32), 22);
        const std::vector<std::int64_t> values = ValuesInOrder(c.vars, false);
        for (std::size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(reader.Value(places[i]), values[i]) << "value " << i;
        if (c.end == 12) {
            EXPECT_EQ(reader.Byte(11), 0);
            EXPECT_TRUE(Contains(lines, "L 0; //less then 7 bit set"));
        }
    }
}

// The resource's body header: four words, the third the instance offset
// less 8 (communication processor) or less 10 (PN interface).
TEST_F(Step7StreamTest, ResourceHeader) {
    for (const auto& [config, word] : {std::pair{21, 32}, std::pair{22, 30}}) {
        SCOPED_TRACE(config);
        Globals().S7.SoftwareConfig = config;
        Globals().LastByteOfLastProgram = "40";
        TS7Machine machine(kFirstMB + 16);
        auto resource = Stream("R", etResource, {{"s", dtINT, ioLocalStatic, 0x0506}}, machine,
                               "\"R\".");
        std::int32_t own = 0;
        const Lines lines = Attachment(*resource, "R", own);
        EXPECT_EQ(lines.front(), "//Communication Data of Online Presentation");
        machine.Run(lines);
        const TDatagramReader reader(Datagram(machine, 16, config == 21), config);
        EXPECT_EQ((std::vector<std::int32_t>{reader.HeaderWord(0), reader.HeaderWord(1),
                                             reader.HeaderWord(2), reader.HeaderWord(3)}),
                  (std::vector<std::int32_t>{0, 0, word, 0}));
        EXPECT_EQ(reader.InstanceOffset(), 40);
        EXPECT_EQ(reader.Value({8, -1, 2}), 0x0506);
        EXPECT_EQ(Globals().ByteCount, 10);
    }
}

// A member without variables for the stream is marked "NO".
TEST_F(Step7StreamTest, MemberWithoutStreamData) {
    TS7Machine machine(kFirstMB);
    auto fb = Stream("Empty", etTypePrapFB, {{"t", dtINT, ioLocalTemp, 0}}, machine, "");
    std::int32_t own = -1;
    const Lines lines = Attachment(*fb, "", own);
    EXPECT_EQ(lines, (Lines{"//Communication Data of Online Presentation"}));
    EXPECT_EQ(own, 0);
    EXPECT_EQ(fb->LanguageDefinitions->ReadString("S7", "OnlPresCode", ""), "NO");
}

}  // namespace

namespace {

// A function-block type built alone takes the place the resource's build
// recorded; without one it is built at 0 with a warning. Its tail moves the
// offset on by the block length.
TEST_F(Step7StreamTest, FunctionBlockBuiltAlone) {
    for (const std::string& recorded : {std::string(), std::string("15")}) {
        SCOPED_TRACE(recorded);
        UI.ClearShown();
        auto fb = Member("Valve", etTypePrapFB,
                         "FBNumber=3\r\nFirstByteCount=" + recorded + "\r\nLastByteCount=9\r\n");
        Var(*fb, "i", dtINT, ioIn);
        TProgramEntry_S7_300 entry(etTypePrapFB, fb.get(), nullptr, "1.0", nullptr);
        entry.NoOnline = false;
        Globals().ByteCount = 0;
        entry.WriteTailFB();
        const Lines lines = LinesOf(*entry.Implementation);
        EXPECT_EQ(Lines(lines.end() - 6, lines.end()),
                  (Lines{"L  #OffSet;", recorded.empty() ? "L  2;" : "L  3;", "+I;",
                         "T  #OffSet;", "LAR1 #RettAR1;", "END_FUNCTION_BLOCK"}));
        ASSERT_EQ(UI.Shown().size(), 1U);
        EXPECT_EQ(UI.Shown()[0].Text.rfind(recorded.empty()
                                               ? "You are translating the FB member Valve as a "
                                                 "single one"
                                               : "Did you change the FB Valve?",
                                           0),
                  0U);
        EXPECT_EQ(fb->LanguageDefinitions->ReadString("S7", "LastByteCount", ""),
                  recorded.empty() ? "2" : "18");
    }
}

}  // namespace
