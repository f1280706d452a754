// The online presentation attachment of Structured Text: the assignments it
// writes into ONLPRES_ARRAY are run by a machine written from IEC 61131-3
// (st_stream_machine.h), and the array that results is read by the layout
// of the stream (stream_layout.h), not by the writer's rules.

#include "translator/targets/st/st_program_entry.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"

#include "translator/targets/st/st_stream_machine.h"
#include "translator/targets/stream_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

// A variable of a member, and the value the test gives it.
struct TStreamVar {
    const char* Name;
    TDataType Type;
    TStorageType Usage;
    std::int64_t Value;
};

int WidthOf(TDataType type) {
    switch (type) {
    case dtBOOL: return 1;
    case dtBYTE:
    case dtSINT:
    case dtUSINT: return 8;
    case dtWORD:
    case dtINT:
    case dtUINT:
    case dtBCD: return 16;
    default: return 32;
    }
}

// What the stream holds of a value: its bits of the width; a REAL's
// bit pattern.
std::int64_t InStream(const TStreamVar& v) {
    if (v.Type == dtREAL) {
        const float f = static_cast<float>(v.Value);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        return bits;
    }
    const int width = WidthOf(v.Type);
    return width == 1 ? v.Value : v.Value & ((std::int64_t{1} << width) - 1);
}

Lines LinesOf(const TStringList& list) { return Lines(list.begin(), list.end()); }

class STStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_ST_Phoenix;
    }
    void TearDown() override { Globals().Reset(); }

    // The member with the variables; the machine gets their values.
    static std::unique_ptr<TMsrList> Member(const std::string& name, TMemberType type,
                                            const std::vector<TStreamVar>& vars,
                                            TOnlPresMachine* machine = nullptr) {
        auto list = std::make_unique<TMsrList>(name, "[ST-Phoenix]\r\n", type, "", false, false,
                                               false);
        for (const TStreamVar& v : vars) {
            list->AddMsr(v.Name, "", "", "", "", v.Usage, v.Type, strDataType[v.Type],
                         list->Count() + 1, etNotSpecified);
            if (!machine) continue;
            if (v.Type == dtREAL)
                machine->Reals[v.Name] = static_cast<float>(v.Value);
            else
                machine->Values[v.Name] = v.Value;
        }
        return list;
    }

    // The attachment of a member written at the stream counter start.
    static Lines Attachment(TMsrList& list, std::int32_t start, std::int32_t& end,
                            std::int32_t firstCall = -1) {
        Globals().ByteCount = start;
        TStringList lines;
        TProgramEntry_ST1131::WriteAttachmentOnlPres(lines, list, end, firstCall);
        return LinesOf(lines);
    }

    // The layout's groups, widths in bits: a block's inputs, outputs,
    // in/outs and statics; a member's input, output and memory addresses
    // with statics.
    static std::vector<std::vector<int>> Groups(const std::vector<TStreamVar>& vars, bool block) {
        std::vector<std::vector<int>> groups;
        for (const auto& usages : Order(block)) {
            groups.emplace_back();
            for (TStorageType usage : usages)
                for (const TStreamVar& v : vars)
                    if (v.Usage == usage) groups.back().push_back(WidthOf(v.Type));
        }
        return groups;
    }

    // The values in the order of the groups.
    static std::vector<std::int64_t> Values(const std::vector<TStreamVar>& vars, bool block) {
        std::vector<std::int64_t> values;
        for (const auto& usages : Order(block))
            for (TStorageType usage : usages)
                for (const TStreamVar& v : vars)
                    if (v.Usage == usage) values.push_back(InStream(v));
        return values;
    }

    static std::vector<std::vector<TStorageType>> Order(bool block) {
        if (block) return {{ioIn}, {ioOut}, {ioInAndOut}, {ioLocalStatic}};
        return {{ioAddrIn}, {ioAddrOut}, {ioLocalStatic, ioAddrMem}};
    }

    TScriptedUserInteraction UI;
};

// Three BOOL inputs take bits 0 to 2 of a byte that is cleared first; the
// INT output starts at the next even byte, the skipped byte zero, low byte
// first. The block hands its end on through OffSet.
TEST_F(STStreamTest, FunctionBlockPacksBitsAndAlignsItsWord) {
    TOnlPresMachine machine(64);
    auto fb = Member("Valve", etTypePrapFB,
                     {{"a", dtBOOL, ioIn, 1}, {"b", dtBOOL, ioIn, 0}, {"c", dtBOOL, ioIn, 1},
                      {"q", dtINT, ioOut, 0x1234}},
                     &machine);
    std::int32_t end = -1;
    const Lines lines = Attachment(*fb, 12, end);
    EXPECT_EQ(lines, (Lines{"(*Communication Data of Online Presentation*)",
                            "  (* Input *)",
                            "ByteIndex := OffSet+0;",
                            "ONLPRES_ARRAY[ByteIndex]:=BYTE#0;",
                            "    ONLPRES_ARRAY[ByteIndex].X0:=a;",
                            "    ONLPRES_ARRAY[ByteIndex].X1:=b;",
                            "    ONLPRES_ARRAY[ByteIndex].X2:=c;",
                            "  (* Output *)",
                            "ByteIndex := OffSet+1;",
                            "ONLPRES_ARRAY[ByteIndex]:=BYTE#0;",
                            "OnlPres16BitChange:=INT_TO_WORD(q);",
                            "ByteIndex := OffSet+2;",
                            "ONLPRES_ARRAY[ByteIndex]:=WORD_TO_BYTE(OnlPres16BitChange);",
                            "OnlPres16BitChange:=SHR(OnlPres16BitChange,8);",
                            "ByteIndex := OffSet+3;",
                            "ONLPRES_ARRAY[ByteIndex]:=WORD_TO_BYTE(OnlPres16BitChange);",
                            "OffSet := OffSet+4;"}));
    EXPECT_EQ(end, 4);
    EXPECT_EQ(Globals().ByteCount, 16);

    machine.Values["OffSet"] = 20;
    machine.Run(lines);
    EXPECT_EQ((std::vector<int>(machine.Array.begin() + 20, machine.Array.begin() + 24)),
              (std::vector<int>{0x05, 0x00, 0x34, 0x12}));
    EXPECT_EQ(machine.Values.at("OffSet"), 24);
}

// Nine BOOLs of a section fill a byte, which needs no clearing, and bit 0 of
// the next one, which is cleared first.
TEST_F(STStreamTest, NineBoolsFillAByteAndBitZeroOfTheNext) {
    std::vector<TStreamVar> vars;
    static const char* const names[] = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"};
    for (int i = 0; i < 9; ++i) vars.push_back({names[i], dtBOOL, ioAddrIn, i % 2});
    TOnlPresMachine machine(32);
    auto program = Member("P", etTypeProgram, vars, &machine);
    std::int32_t end = 0;
    const Lines lines = Attachment(*program, 10, end);
    Lines expected = {"  (* Address Input *)"};
    for (int i = 0; i < 8; ++i)
        expected.push_back("    ONLPRES_ARRAY[10].X" + std::to_string(i) + ":=b" +
                           std::to_string(i + 1) + ";");
    expected.push_back("ONLPRES_ARRAY[11]:=BYTE#0;");
    expected.push_back("    ONLPRES_ARRAY[11].X0:=b9;");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Globals().ByteCount, 12);

    machine.Array[10] = 0xFF;  // bits the BOOLs overwrite
    machine.Run(lines);
    EXPECT_EQ(machine.Array[10], 0xAA);
    EXPECT_EQ(machine.Array[11], 0x00);
}

// Blocks and program data of every width, run and read back by the layout.
TEST_F(STStreamTest, ValuesReadBackByTheLayout) {
    struct Case {
        const char* name;
        bool block;
        std::int32_t start;
        std::vector<TStreamVar> vars;
        std::int32_t length;
    } cases[] = {
        {"a BOOL input and a DINT static", true, 10,
         {{"a", dtBOOL, ioIn, 1}, {"d", dtDINT, ioLocalStatic, 0x12345678}}, 6},
        {"two BOOL inputs and a BOOL output", true, 10,
         {{"a", dtBOOL, ioIn, 1}, {"b", dtBOOL, ioIn, 1}, {"q", dtBOOL, ioOut, 1}}, 1},
        {"an odd start with a word", true, 11,
         {{"i", dtINT, ioIn, -2}, {"x", dtBOOL, ioOut, 1}, {"y", dtSINT, ioOut, -3}}, 5},
        {"nine BOOLs, then a word", true, 4,
         {{"b1", dtBOOL, ioIn, 1}, {"b2", dtBOOL, ioIn, 0}, {"b3", dtBOOL, ioIn, 1},
          {"b4", dtBOOL, ioIn, 0}, {"b5", dtBOOL, ioIn, 1}, {"b6", dtBOOL, ioIn, 1},
          {"b7", dtBOOL, ioIn, 0}, {"b8", dtBOOL, ioOut, 1}, {"b9", dtBOOL, ioOut, 1},
          {"w", dtWORD, ioInAndOut, 0xBEEF}},
         4},
        {"every width", true, 8,
         {{"u", dtUSINT, ioIn, 200}, {"t", dtTIME, ioIn, 90000}, {"r", dtREAL, ioOut, 3},
          {"bcd", dtBCD, ioOut, 0x0999}, {"e", dtBOOL, ioInAndOut, 1},
          {"k", dtUDINT, ioLocalStatic, 0xFEDCBA98}, {"s", dtREAL, ioLocalStatic, -7}},
         20},
        {"program: BOOL and INT", false, 10,
         {{"in1", dtBOOL, ioAddrIn, 1}, {"out1", dtINT, ioAddrOut, 0x1234}}, 4},
        {"program: BCD between words", false, 10,
         {{"w1", dtWORD, ioAddrIn, 0x0A0B}, {"bcd", dtBCD, ioAddrIn, 0x0999},
          {"x", dtDINT, ioLocalStatic, 0x01020304}, {"m", dtUINT, ioAddrMem, 7}},
         10},
        {"program: bytes and a REAL", false, 11,
         {{"flag", dtBOOL, ioLocalStatic, 1}, {"by", dtBYTE, ioLocalStatic, 0x5A},
          {"r", dtREAL, ioAddrMem, 12}, {"dw", dtDWORD, ioAddrOut, 0xA1B2C3D4}},
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOnlPresMachine machine(64);
        auto member = Member("M", c.block ? etTypePrapFB : etTypeProgram, c.vars, &machine);
        std::int32_t end = -1;
        const Lines lines = Attachment(*member, c.start, end);
        EXPECT_EQ(Globals().ByteCount, c.start + c.length);

        // A block at body offset 20; program data where the counter stood.
        const std::int32_t base = c.block ? 20 : 0;
        machine.Values["OffSet"] = base;
        machine.Run(lines);
        std::int32_t length = 0;
        std::vector<TPlace> places;
        if (c.block) {
            places = TStreamLayout::Block(c.start, Groups(c.vars, true), length);
            EXPECT_EQ(end, c.length);
            EXPECT_EQ(machine.Values.at("OffSet"), base + c.length);
        } else {
            std::int32_t stop = 0;
            places = TStreamLayout::Member(c.start, Groups(c.vars, false), stop, false);
            length = stop - c.start;
        }
        EXPECT_EQ(length, c.length);
        const TDatagramReader reader(machine.Array, TDatagramReader::StructuredText);
        const std::vector<std::int64_t> values = Values(c.vars, c.block);
        for (std::size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(reader.Value(places[i], base), values[i]) << "value " << i;
        // Every byte of the block or the member's data is written.
        for (std::int32_t i = 0; i < c.length; ++i) {
            if (c.block && i == 0 && c.start % 2 != 0) continue;  // the unused first byte
            EXPECT_NE(reader.Byte(base + (c.block ? 0 : c.start) + i), 0xEE) << "byte " << i;
        }
    }
}

// A counter takes 14 zero bytes before its value, a timer 12 before its
// elapsed time; in a program they are written at the program's places.
TEST_F(STStreamTest, TimersAndCountersLeadTheirValuesWithZeroBytes) {
    for (const TMemberType type : {etTypePrapFB, etTypeProgram}) {
        SCOPED_TRACE(strMemberType[type]);
        TOnlPresMachine machine(64);
        auto member = Member("M", type,
                             {{"c", dtCTUD, ioLocalStatic, 0}, {"t", dtTON, ioLocalStatic, 0}},
                             &machine);
        machine.Values["c.CV"] = 0x0102;
        machine.Values["t.ET"] = 0x0A0B0C0D;
        std::int32_t end = 0;
        const Lines lines = Attachment(*member, 10, end);
        EXPECT_EQ(Globals().ByteCount, 42);
        const bool byIndex = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("ByteIndex") != std::string::npos;
        });
        EXPECT_EQ(byIndex, type == etTypePrapFB);
        machine.Values["OffSet"] = 10;
        machine.Run(lines);
        std::vector<int> expected(14, 0);
        for (int b : {0x02, 0x01}) expected.push_back(b);
        expected.insert(expected.end(), 12, 0);
        for (int b : {0x0D, 0x0C, 0x0B, 0x0A}) expected.push_back(b);
        EXPECT_EQ(std::vector<int>(machine.Array.begin() + 10, machine.Array.begin() + 42),
                  expected);
    }
}

// The resource writes the header: five words, the stream length first and
// the fourth the first byte of the instances less 10. A value a word cannot
// carry fails the build.
TEST_F(STStreamTest, ResourceHeader) {
    Globals().NumberOfBytesInStream = 300;
    Globals().LastByteOfLastProgram = "40";
    TOnlPresMachine machine(64);
    auto resource = Member("R", etResource,
                           {{"s", dtINT, ioLocalStatic, 0x0506}, {"go", dtBOOL, ioAddrIn, 1}},
                           &machine);
    TStringList lines;
    lines.Add("VAR_EXTERNAL");
    lines.Add("END_VAR");
    std::int32_t end = 0;
    Globals().ByteCount = 99;
    TProgramEntry_ST1131::WriteAttachmentOnlPres(lines, *resource, end, -1);
    const Lines written = LinesOf(lines);
    EXPECT_EQ(Lines(written.begin(), written.begin() + 9),
              (Lines{"VAR_EXTERNAL", "s: INT;", "go: BOOL;", "END_VAR", "(*Header SEND*)",
                     "ONLPRES_ARRAY[0]:=BYTE#44; (*Length of Stream*)", "ONLPRES_ARRAY[1]:=BYTE#1;",
                     "(*End Header*)", "(*Communication Data of Online Presentation*)"}));
    EXPECT_EQ(Globals().ByteCount, 14);
    machine.Run(Lines(written.begin() + 4, written.end()));
    const TDatagramReader reader(machine.Array, TDatagramReader::StructuredText);
    EXPECT_EQ((std::vector<std::int32_t>{reader.HeaderWord(0), reader.HeaderWord(1),
                                         reader.HeaderWord(2), reader.HeaderWord(3),
                                         reader.HeaderWord(4)}),
              (std::vector<std::int32_t>{300, 0, 0, 30, 0}));
    EXPECT_EQ(reader.InstanceOffset(), 40);
    EXPECT_EQ(reader.Value({reader.DataStart(), 0, 0}), 1);
    EXPECT_EQ(reader.Value({reader.DataStart() + 1, -1, 2}), 0x0506);

    // Above 1460 the word cannot be sent; nothing is written.
    Globals().NumberOfBytesInStream = 1500;
    TStringList refused;
    try {
        TProgramEntry_ST1131::WriteAttachmentOnlPres(refused, *resource, end, -1);
        ADD_FAILURE() << "a stream of 1500 bytes was written";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("stream longer than 1460 bytes"), std::string::npos)
            << e.Message();
    }
    EXPECT_EQ(LinesOf(refused), (Lines{"(*Header SEND*)"}));
}

// The working variables a member did not use are removed, a REAL_TO_BUF
// instance is declared for every REAL, and a VAR section left empty goes.
TEST_F(STStreamTest, WorkingVariablesTheMemberDidNotUseAreRemoved) {
    const auto declarations = [] {
        TStringList lines;
        lines.Add("PROGRAM  P  (**)");
        lines.Add("VAR");
        for (const char* line :
             {"OnlPres16BitChange:WORD; (*automatically inserted*)",
              "OnlPres32BitChange:DWORD; (*automatically inserted*)",
              "OnlPresRealREQ:BOOL; (*automatically inserted*)",
              "REAL_TO_BUF_1:REAL_TO_BUF; (*automatically inserted*)",
              "OnlPresRealChange:REAL; (*automatically inserted*)",
              "OnlPresRealDONE:BOOL; (*automatically inserted*)",
              "OnlPresRealERROR:BOOL; (*automatically inserted*)",
              "OnlPresRealSTATUS:INT; (*automatically inserted*)"})
            lines.Add(line);
        lines.Add("END_VAR");
        lines.Add("");
        return lines;
    };
    // The array the attachment writes is declared, also where no call
    // of the program needed it.
    static const char* const kExternals[] = {
        "VAR_EXTERNAL", "ONLPRES_ARRAY:TONLPRES_ARRAY;(*automatically inserted*)", "END_VAR"};
    struct Case {
        const char* name;
        std::vector<TStreamVar> vars;
        Lines declared;
    } cases[] = {
        {"two REALs", {{"r1", dtREAL, ioLocalStatic, 1}, {"r2", dtREAL, ioLocalStatic, 2}},
         {"VAR", "OnlPresRealREQ:BOOL; (*automatically inserted*)",
          "REAL_TO_BUF_2:REAL_TO_BUF; (*automatically inserted*)",
          "REAL_TO_BUF_1:REAL_TO_BUF; (*automatically inserted*)",
          "OnlPresRealChange:REAL; (*automatically inserted*)",
          "OnlPresRealDONE:BOOL; (*automatically inserted*)",
          "OnlPresRealERROR:BOOL; (*automatically inserted*)",
          "OnlPresRealSTATUS:INT; (*automatically inserted*)", "END_VAR", kExternals[0],
          kExternals[1], kExternals[2]}},
        {"an INT", {{"i", dtINT, ioLocalStatic, 1}},
         {"VAR", "OnlPres16BitChange:WORD; (*automatically inserted*)", "END_VAR", kExternals[0],
          kExternals[1], kExternals[2]}},
        {"a BOOL", {{"b", dtBOOL, ioLocalStatic, 1}},
         {kExternals[0], kExternals[1], kExternals[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOnlPresMachine machine(64);
        auto program = Member("P", etTypeProgram, c.vars, &machine);
        TStringList lines = declarations();
        std::int32_t end = 0;
        Globals().ByteCount = 10;
        TProgramEntry_ST1131::WriteAttachmentOnlPres(lines, *program, end, -1);
        const Lines written = LinesOf(lines);
        const auto blank = std::find(written.begin(), written.end(), std::string());
        EXPECT_EQ(Lines(written.begin() + 1, blank), c.declared);
        machine.Run(Lines(blank, written.end()));
        if (c.vars.size() == 2) {
            EXPECT_EQ(machine.RealBlocks, (Lines{"REAL_TO_BUF_1", "REAL_TO_BUF_2"}));
        }
    }
}

// A member with nothing for the stream is marked "NO"; a program that calls
// instances keeps its mark, so that it stays in the chain of offsets.
TEST_F(STStreamTest, MembersWithoutValuesAreMarkedNO) {
    auto fb = Member("Empty", etTypePrapFB, {{"tmp", dtINT, ioLocalTemp, 0}});
    std::int32_t end = -1;
    EXPECT_EQ(Attachment(*fb, 8, end),
              (Lines{"(*Communication Data of Online Presentation*)", "OffSet := OffSet+0;"}));
    EXPECT_EQ(end, 0);
    EXPECT_EQ(fb->LanguageDefinitions->ReadString("ST-Phoenix", "OnlPresCode", ""), "NO");

    for (const std::int32_t firstCall : {-1, 5}) {
        auto program = Member("P", etTypeProgram, {});
        program->LanguageDefinitions->WriteString("ST-Phoenix", "OnlPresCode", "YES");
        TStringList lines;
        for (const char* line : {"PROGRAM  P  (**)", "VAR",
                                 "OffSetPgm:INT; (*automatically inserted*)", "END_VAR", "",
                                 "M1(", "OffSet := OffSetPgm);"})
            lines.Add(line);
        Globals().ByteCount = 8;
        TProgramEntry_ST1131::WriteAttachmentOnlPres(lines, *program, end, firstCall);
        EXPECT_EQ(program->LanguageDefinitions->ReadString("ST-Phoenix", "OnlPresCode", ""),
                  firstCall < 0 ? "NO" : "YES");
    }
}

// The instances of a structure type each carry a block of the type's
// length into the stream's length.
TEST_F(STStreamTest, StructureInstancesCountTheirBlocks) {
    TStringList instances;
    instances.Add("Valve");
    instances.Add("3");
    Globals().DDT_Inst = &instances;
    Globals().LengthOfStreamAfterTranslation = 100;
    auto fb = Member("Valve", etTypeForeignFB, {{"w", dtWORD, ioIn, 0}, {"b", dtBOOL, ioOut, 0}});
    std::int32_t end = 0;
    Attachment(*fb, 8, end);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(Globals().LengthOfStreamAfterTranslation, 112);
}

// A program through its entry: its byte range recorded, the start of its
// instances' offset chain before the first call, the stream and the
// offsets declared as externals although its call uses none of them.
TEST_F(STStreamTest, ProgramThroughItsEntry) {
    struct Case {
        const char* name;
        const char* code;
        const char* programNo;
        Lines chain;        // behind the declarations
        bool handsOn;       // "OffSetRsce:=OffSetPgm;" ahead of its values
    } cases[] = {
        {"the first and last program", "YES_1", "",
         {"OffSetRsce:=18;", "OffSetPgm:=OffSetRsce;", ""}, false},
        {"a program before others", "YES", "0", {"OffSetPgm:=OffSetRsce;", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Globals().AusgangInParamList = 2;
        TFixedClock clock{{2024, 3, 5, 7, 8, 9}};
        TOnlPresMachine machine(32);
        auto program = Member("P", etTypeProgram,
                              {{"Ok", dtBOOL, ioAddrOut, 1}, {"Count", dtINT, ioLocalStatic, 0x0304}},
                              &machine);
        program->GetMsrByName("Ok")->Address = "Q0.0";
        program->LanguageDefinitions->WriteString("ST-Phoenix", "OnlPresCode", c.code);
        TInstancesDict instances;
        instances.Add(std::make_unique<TInstanceEntry>("M1", "Motor", "", "", 0, 100, 0,
                                                       etInstanceFB, 0, "", false, false, false));
        Globals().ByteCount = 14;
        Globals().LastByteOfLastProgram = "18";
        Globals().ProgramNo = c.programNo;
        TProgramEntry_ST1131 entry(etTypeProgram, program.get(), &instances, "1.0", nullptr);
        entry.TranslateTypeProgram(false);
        const Lines lines = LinesOf(*entry.Implementation);

        const auto externals = std::find(lines.begin(), lines.end(), "VAR_EXTERNAL");
        ASSERT_NE(externals, lines.end());
        EXPECT_EQ(Lines(externals, externals + 4),
                  (Lines{"VAR_EXTERNAL", "ONLPRES_ARRAY:TONLPRES_ARRAY;(*automatically inserted*)",
                         "OffSetRsce:INT;(*automatically inserted*)", "END_VAR"}));
        EXPECT_EQ(Lines(externals + 4, externals + 4 + static_cast<long>(c.chain.size())), c.chain);
        const auto values =
            std::find(lines.begin(), lines.end(), "(*Communication Data of Online Presentation*)");
        ASSERT_NE(values, lines.end());
        EXPECT_EQ(*(values - 2) == "OffSetRsce:=OffSetPgm;", c.handsOn);
        EXPECT_EQ(program->LanguageDefinitions->ReadString("ST-Phoenix", "FirstByteCount", ""), "14");
        EXPECT_EQ(program->LanguageDefinitions->ReadString("ST-Phoenix", "LastByteCount", ""), "18");
        EXPECT_EQ(Globals().LastByteOfLastProgram, "18");

        // The values, read back from where the program's range begins.
        machine.Run(Lines(values, lines.end() - 1));
        std::int32_t end = 0;
        const std::vector<TPlace> places = TStreamLayout::Member(14, {{}, {1}, {16}}, end, false);
        const TDatagramReader reader(machine.Array, TDatagramReader::StructuredText);
        EXPECT_EQ(reader.Value(places[0]), 1);
        EXPECT_EQ(reader.Value(places[1]), 0x0304);
        EXPECT_EQ(end, 18);
    }

    // Plain Structured Text declares no stream: its programs write none,
    // but still record their range.
    Globals().ProjectLanguage = Lng_Structured_Text;
    Globals().AusgangInParamList = 2;
    auto program = Member("P", etTypeProgram, {{"Count", dtINT, ioLocalStatic, 0}});
    Globals().ByteCount = 14;
    TProgramEntry_ST1131 entry(etTypeProgram, program.get(), nullptr, "1.0", nullptr);
    entry.TranslateTypeProgram(false);
    EXPECT_EQ(entry.Implementation->IndexOf("(*Communication Data of Online Presentation*)"), -1);
    for (const std::string& line : *entry.Implementation)
        EXPECT_EQ(line.find("ONLPRES_ARRAY"), std::string::npos) << line;
    EXPECT_EQ(program->LanguageDefinitions->ReadString("ST", "FirstByteCount", ""), "14");
}

}  // namespace
