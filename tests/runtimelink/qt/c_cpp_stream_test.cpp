// The online presentation stream of C and C++ resources, end to end: the
// compiler builds a resource with online presentation and saves it with
// its online data file; gcc or g++ links it with the runtime; it runs with
// scripted inputs and sends its datagrams over UDP on 127.0.0.1 to a PC
// resource opened on that file, which reads them as the live display does.
// Where the reader finds a value is worked out here from the layout, and
// what a value must be from the script and the model of the net.

#include "projectdb/temp_folder.h"
#include "runtimelink/cpp_resource.h"
#include "runtimelink/qt/listening_resource.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"
#include "translator/memory_compiler.h"
#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

// --- What the reader finds where ---------------------------------------------------

TOnlineVariable& VariableOf(TResource& r, const std::string& instance, const std::string& name) {
    TOnlineVariable* v = InstanceNamed(r, instance).GetVarByName(name);
    if (!v) throw Exception("no variable " + instance + "." + name);
    return *v;
}

// Bytes of the windows of the resource and its programs, as the reader
// lays them out: the first length of the datagram's header.
std::int32_t WindowBytes(TCppResource& r) {
    std::int32_t bytes = 0;
    for (const TInstance* instance : r.InProvider->Instances) bytes += instance->SizeInBit / 8;
    return bytes;
}

// Bytes of the function blocks' data as the reader takes them.
std::int32_t BlockBytes(TCppResource& r) {
    const TDataBlockList& blocks = r.LocalProvider->DataBlocks;
    return blocks.Empty() ? 0 : blocks.GetDataBlock(0)->SizeInByte();
}

// The bit of the datagram at which the reader takes the variable: in its
// window (the resource's and the programs' windows one after the other, in
// each the input, output and memory parts) or in the blocks' data after
// all windows.
std::int32_t ReaderBit(TCppResource& r, const std::string& instance, const std::string& name) {
    const TInstance& owner = InstanceNamed(r, instance);
    const TOnlineVariable& v = VariableOf(r, instance, name);
    std::int32_t at = 16 * 8;  // the header: four 32-bit words
    const auto& windows = r.InProvider->Instances;
    const auto window = std::find(windows.begin(), windows.end(), &owner);
    if (window == windows.end()) return at + WindowBytes(r) * 8 + v.HWStartBit();
    for (auto before = windows.begin(); before != window; ++before) at += (*before)->SizeInBit;
    const auto bytes = [](std::int32_t bits) { return bits > 0 ? (bits + 7) / 8 * 8 : 0; };
    if (v.StorageType != ioAddrIn) at += bytes(owner.InSizeInBit);
    if (v.StorageType != ioAddrIn && v.StorageType != ioAddrOut) at += bytes(owner.OutSizeInBit);
    return at + v.HWStartBit();
}

std::int32_t HeaderWord(const std::vector<std::uint8_t>& datagram, int k) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | datagram.at(static_cast<std::size_t>(4 * k + i));
    return static_cast<std::int32_t>(word);
}

// Waits until the resource has recorded the cycles.
bool Recorded(TResource& r, std::int32_t cycles) {
    return QTest::qWaitFor([&] { return r.GetDataCount() >= cycles; }, WaitMs) &&
           r.GetDataCount() == cycles;
}

std::string Onl(const TTempFolder& folder) { return folder.File("Res.onl"); }

// --- A resource of every kind of place ---------------------------------------------

// Res holds a BYTE; its program instance P1 of Prog reads BOOL, BOOL,
// BYTE, INT from the inputs, writes a BOOL output and keeps an INT, and
// calls B1 of the block Blk (BOOL in, BOOL out = NOT in, a DINT, a REAL, a
// TIME, an up-down counter counting the input's rising edges, a timer); its
// program instance P2 of Prog2 reads a BYTE and keeps a DINT; P3 is a
// second instance of Prog.
class TPlacesBuild {
public:
    enum : std::int32_t {
        kRes = 1, kP1 = 2, kProg = 3, kB1 = 4, kBlk = 5, kP2 = 6, kProg2 = 7, kP3 = 8
    };

    explicit TPlacesBuild(TLanguage language) {
        Compiler.EchoLanguages.clear();
        TMemoryMember& res = Compiler.Add("Res", kRes, etResource, 0, kRes, 0);
        res.Language = strLanguage[language];
        res.LanguageDefinitions =
            "[" + LanguageShortCut(language) + "]\r\nPortLabel=4951\r\nIP=127.0.0.1\r\n";
        res.Variables = [](TMsrList& list) { Var(list, "rb", ioLocalStatic, dtBYTE, "17"); };
        res.Instances = [] {
            auto instances = std::make_unique<TInstancesDict>();
            std::int32_t sort = 0;
            for (const auto& [name, type, typeKey, key] :
                 {std::tuple{"P1", "Prog", kProg, kP1}, std::tuple{"P2", "Prog2", kProg2, kP2},
                  std::tuple{"P3", "Prog", kProg, kP3}})
                instances->Add(std::make_unique<TInstanceEntry>(name, type, "", "", typeKey, key,
                                                                0, etInstanceProgram, ++sort,
                                                                "a program", false, false, false));
            return instances;
        };
        Compiler.Add("P1", kP1, etInstanceProgram, kRes, kProg, 1);
        TMemoryMember& prog = Compiler.Add("Prog", kProg, etTypeProgram, kRes, kProg, 2);
        prog.Variables = [](TMsrList& list) {
            Var(list, "a", ioAddrIn, dtBOOL, "", "I0.0", 11);
            Var(list, "b", ioAddrIn, dtBOOL, "", "I0.1");
            Var(list, "c", ioAddrIn, dtBYTE, "", "I1.0");
            Var(list, "d", ioAddrIn, dtINT, "", "I2.0");
            Var(list, "q", ioAddrOut, dtBOOL, "", "Q0.0", 12);
            Var(list, "s", ioLocalStatic, dtINT, "300");
            // The block instance, whose type's parameters say it has the C
            // form in C++.
            auto params = std::make_unique<TMsrList>("B1", "", etTypeForeignFB, "", false, false,
                                                     false);
            params->Add(std::make_unique<TMsrParam>(nullptr, "B1", "x", "", dtBOOL, ioIn, 1));
            params->Add(std::make_unique<TMsrParam>(nullptr, "B1", "y", "", dtBOOL, ioOut, 2));
            list.AddMsr("B1", "", "", "", "", ioLocalStatic, dtNotSpecified, "Blk",
                        list.GetNextLocalVarKey(), etInstanceFB, std::move(params));
        };
        prog.Instances = [] {
            auto instances = std::make_unique<TInstancesDict>();
            auto b1 = std::make_unique<TInstanceEntry>("B1", "Blk", "", "", kBlk, kB1, 0,
                                                       etInstanceFB, 1, "a block", false, false,
                                                       false);
            b1->Add(std::make_unique<TFormalParam>("x", 101, dtBOOL, "BOOL", 11, kProg, ioIn, ""));
            b1->Add(std::make_unique<TFormalParam>("y", 102, dtBOOL, "BOOL", 12, kProg, ioOut, ""));
            instances->Add(std::move(b1));
            return instances;
        };
        Compiler.Add("B1", kB1, etInstanceFB, kProg, kBlk, 3);
        TMemoryMember& blk = Compiler.Add("Blk", kBlk, etTypeForeignFB, 0, kBlk, 4);
        blk.Variables = [](TMsrList& list) {
            Var(list, "x", ioIn, dtBOOL);
            Var(list, "y", ioOut, dtBOOL);
            Var(list, "n", ioLocalStatic, dtDINT, "123456");
            Var(list, "r", ioLocalStatic, dtREAL, "2.5");
            Var(list, "tm", ioLocalStatic, dtTIME, "T#1s");
            Var(list, "cnt", ioLocalStatic, dtCTUD);
            Var(list, "t", ioLocalStatic, dtTON);
        };
        blk.Formulas = {{"y := NOT x;", {"y", "x"}, true},
                        {"cnt(CU := x, PV := INT#5);", {"cnt", "x"}, true}};
        Compiler.Add("P2", kP2, etInstanceProgram, kRes, kProg2, 5);
        TMemoryMember& prog2 = Compiler.Add("Prog2", kProg2, etTypeProgram, kRes, kProg2, 6);
        prog2.Variables = [](TMsrList& list) {
            Var(list, "e", ioAddrIn, dtBYTE, "", "I8.0");
            Var(list, "t2", ioLocalStatic, dtDINT, "70000");
        };
        Compiler.Add("P3", kP3, etInstanceProgram, kRes, kProg, 7);
    }

    TMemoryCompiler Compiler;
    TTempFolder Folder;

private:
    static void Var(TMsrList& list, const std::string& name, TStorageType storage, TDataType type,
                    const std::string& initial = "", const std::string& address = "",
                    std::int32_t key = 0) {
        list.AddMsr(name, address, initial, "", "", storage, type, strDataType[type],
                    key ? key : list.GetNextLocalVarKey(), etNotSpecified);
    }
};

// The places of the datagram, written from the layout: the header of 16
// bytes; the windows of Res (1 byte), P1 (4 + 1 + 2 bytes), P2 (1 + 4
// bytes) and P3 (as P1); one block of B1, which the online data file holds
// once for its type Prog, at 36, its DINT at bit 32 as its widest values
// align to 32 bits, the counter's count 6 bytes into its 10.
struct TPlaceCase {
    const char* Instance;
    const char* Variable;
    std::int32_t Bit;
    std::string Shown;
};

// The block's timer takes 224 bits in C, 176 in C++; the block is rounded
// up to 32 bits.
class CCppStreamPlaces : public ::testing::TestWithParam<TLanguage> {};

TEST_P(CCppStreamPlaces, TheWriterPutsEveryValueWhereTheReaderTakesIt) {
    const TLanguage language = GetParam();
    const std::int32_t blockBytes = language == Lng_C ? 56 : 48;
    Globals().Reset();
    Globals().ProjectLanguage = language;
    TScriptedUserInteraction ui;
    TPlacesBuild build(language);
    ASSERT_TRUE(build.Compiler.TranslateTree(TPlacesBuild::kRes, TPlacesBuild::kRes, true, false,
                                             ""))
        << testing::PrintToString(build.Compiler.Texts(flError));
    EXPECT_EQ(Globals().NumberOfBytesInStream, 36 + blockBytes);
    build.Compiler.SetRepository(build.Folder.Path().string());
    build.Compiler.SaveGenerated(TPlacesBuild::kRes, 0, TPlacesBuild::kRes, false, true, {},
                                 "Res", false);
    // The generated code compiles with the runtime's flags (for C++ without
    // a warning at all); the stream's code without a warning.
    const std::string program = build.Folder.File("Res");
    std::vector<std::string> sources;
    for (const char* member : {"Res", "Prog", "Prog2", "Blk"})
        sources.push_back(build.Folder.File(member) + (language == Lng_C ? ".c" : ".cpp"));
    if (language == Lng_Cpp) sources.push_back(CppHarness(build.Folder, 1));
    const TRunResult link =
        language == Lng_C ? LinkC(sources, program) : LinkCpp(sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output.find("OnlPres"), std::string::npos) << link.Output;

    const TPlaceCase cases[] = {
        {"Res", "rb", 16 * 8, "11"},
        {"P1", "a", 17 * 8, "True"},
        {"P1", "b", 17 * 8 + 1, "False"},
        {"P1", "c", 18 * 8, "ab"},
        {"P1", "d", 19 * 8, "-2"},
        {"P1", "q", 21 * 8, "False"},
        {"P1", "s", 22 * 8, "300"},
        {"P2", "e", 24 * 8, "5a"},
        {"P2", "t2", 25 * 8, "70000"},
        {"P3", "a", 29 * 8, "True"},
        {"P3", "d", 31 * 8, "-2"},
        {"P3", "s", 34 * 8, "300"},
        {"B1", "x", 36 * 8, "True"},
        {"B1", "y", 36 * 8 + 1, "False"},
        {"B1", "n", 36 * 8 + 32, "123456"},
        {"B1", "r", 36 * 8 + 64, "2.500000"},
        {"B1", "tm", 36 * 8 + 96, TOnlineVariable::TIME2String(1000)},
        {"B1", "cnt", 36 * 8 + 128, "1"},
        {"B1", "t", 36 * 8 + 208, TOnlineVariable::TIME2String(0)},
    };
    TListeningResource listening(Onl(build.Folder));
    TCppResource& r = *listening.Resource;
    r.SetLogging(true);
    TStringList{"cycles 1", "at 0 I0.0=1 IB1=171 IW2=-2 IB8=90"}.SaveToFile(
        build.Folder.File("script"));
    const TRunResult run = RunCommand("IOPLC_SCRIPT=" + Quoted(build.Folder.File("script")) +
                                      " IOPLC_ONLPRES=127.0.0.1:" +
                                      std::to_string(listening.Port) + " " + Quoted(program));
    ASSERT_EQ(run.Status, 0) << run.Output;
    ASSERT_TRUE(Recorded(r, 1)) << testing::PrintToString(listening.Messages);
    EXPECT_TRUE(listening.Messages.empty()) << testing::PrintToString(listening.Messages);

    const std::vector<std::uint8_t>& datagram = r.PlcLink->Data;
    ASSERT_EQ(datagram.size(), static_cast<std::size_t>(36 + blockBytes));
    EXPECT_EQ(HeaderWord(datagram, 0), 0);
    EXPECT_EQ(HeaderWord(datagram, 1), 0);
    EXPECT_EQ(HeaderWord(datagram, 2), 20);
    EXPECT_EQ(HeaderWord(datagram, 3), blockBytes);
    EXPECT_EQ(WindowBytes(r), 20);
    EXPECT_EQ(BlockBytes(r), blockBytes);
    r.SetVisuSequence(0);
    for (const TPlaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.Instance) + "." + c.Variable);
        EXPECT_EQ(ReaderBit(r, c.Instance, c.Variable), c.Bit);
        EXPECT_EQ(VariableOf(r, c.Instance, c.Variable).GetValue(), c.Shown);
    }
    // The BOOLs of P1's inputs share one byte; nothing else is set in it.
    EXPECT_EQ(datagram[17], 0x01);
    Globals().Reset();
}

INSTANTIATE_TEST_SUITE_P(Languages, CCppStreamPlaces, ::testing::Values(Lng_C, Lng_Cpp),
                         [](const auto& info) { return LanguageShortCut(info.param); });

// --- The landed C resource, live ----------------------------------------------------

// The value the model gives each address in each cycle: the inputs as the
// script sets them, the outputs as the model of the net prescribes them
// (the printed lines of the run, "cycle 3: Q0.0=1 ...").
std::vector<std::map<std::string, bool>> ModelCycles() {
    std::vector<std::map<std::string, bool>> cycles;
    std::map<std::string, bool> inputs;
    TStringList lines;
    lines.SetText(ExpectedRun(StepInputs(), kStepCycles, kStepPeriod));
    for (int k = 0; k < kStepCycles; ++k) {
        if (const auto at = StepInputs().find(k); at != StepInputs().end())
            for (const auto& [address, value] : at->second) inputs[address] = value != 0;
        std::map<std::string, bool> cycle = inputs;
        TStringList fields;
        fields.SetCommaText(lines[k]);  // "cycle", "k:", "Q0.0=1", ...
        for (int i = 2; i < fields.Count(); ++i) {
            const std::string& field = fields[i];
            cycle[field.substr(0, field.find('='))] = field.back() == '1';
        }
        cycles.push_back(cycle);
    }
    return cycles;
}

std::string Shown(bool value) { return value ? strTRUE : strFALSE; }

class CResourceStream : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        ASSERT_TRUE(Build.Translate(true)) << UI.LastText();
        Build.SaveWithOnlineData();
        Program = Build.Folder.File("Res");
        const TRunResult link = LinkC(Build.Sources, Program);
        ASSERT_EQ(link.Status, 0) << link.Output;
        RunScript(StepInputs(), kStepCycles, kStepPeriod).SaveToFile(Build.Folder.File("script"));
    }
    void TearDown() override { Globals().Reset(); }

    // The run of the step script with the datagrams sent to the port.
    TRunResult Run(int port) {
        return RunCommand("IOPLC_SCRIPT=" + Quoted(Build.Folder.File("script")) +
                          " IOPLC_ONLPRES=127.0.0.1:" + std::to_string(port) + " " +
                          Quoted(Program));
    }

    TScriptedUserInteraction UI;
    TCResourceBuild Build{Lng_C};
    std::string Program;
};

TEST_F(CResourceStream, EveryCycleReachesTheLiveDisplayAsTheScriptAndTheNetHaveIt) {
    TListeningResource listening(Onl(Build.Folder));
    TCppResource& r = *listening.Resource;
    r.SetLogging(true);
    const TRunResult run = Run(listening.Port);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, ExpectedRun(StepInputs(), kStepCycles, kStepPeriod));
    ASSERT_TRUE(Recorded(r, kStepCycles))
        << r.GetDataCount() << " " << testing::PrintToString(listening.Messages);
    EXPECT_TRUE(listening.Messages.empty()) << testing::PrintToString(listening.Messages);

    const std::vector<std::map<std::string, bool>> model = ModelCycles();
    TInstance& p1 = InstanceNamed(r, "P1");
    int checked = 0;
    std::string previousLamp = strFALSE;
    for (int k = 0; k < kStepCycles; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        r.SetVisuSequence(k);
        const std::map<std::string, bool>& m = model[static_cast<std::size_t>(k)];
        const auto expect = [&](const std::string& instance, const std::string& name,
                                const std::string& address) {
            const auto value = m.find(address);
            EXPECT_EQ(VariableOf(r, instance, name).GetValue(),
                      Shown(value != m.end() && value->second))
                << instance << "." << name << " (" << address << ")";
            ++checked;
        };
        // The program's window: its inputs and outputs by their addresses.
        for (std::int32_t i = 0; i < p1.Count(); ++i) {
            const TOnlineVariable& v = *p1.GetOnlineVariable(i);
            if (v.StorageType == ioAddrIn || v.StorageType == ioAddrOut)
                expect("P1", v.Name, v.Address);
        }
        // The blocks' data: each instance's operations and inputs.
        for (const auto& [instance, first] : {std::pair{"F1", 0}, std::pair{"F2", 1}}) {
            const std::string byte = std::to_string(first);
            for (int n = 0; n < 3; ++n)
                expect(instance, "Out1" + std::to_string(n), "Q" + byte + "." + std::to_string(n));
            const int op = m.at("Q" + byte + ".0") ? 0 : m.at("Q" + byte + ".1") ? 1 : 2;
            EXPECT_EQ(VariableOf(r, instance, "StatusEnum").GetValue(), std::to_string(op));
        }
        for (const auto& [name, address] : {std::pair{"p2", "I0.1"}, std::pair{"p3", "I0.2"},
                                            std::pair{"p8", "I0.3"}, std::pair{"p1", "I0.0"}})
            expect("F1", name, address);
        expect("F2", "Done", "Q1.3");
        // F1's timer output is the resource's Lamp, in the resource's and
        // the program's window; F2 read it before the cycle.
        const std::string lamp = VariableOf(r, "Res", "Lamp").GetValue();
        EXPECT_EQ(lamp, VariableOf(r, "F1", "Done").GetValue());
        EXPECT_EQ(lamp, VariableOf(r, "P1", "Lamp").GetValue());
        EXPECT_EQ(VariableOf(r, "F2", "p1").GetValue(), previousLamp);
        previousLamp = lamp;
    }
    EXPECT_EQ(checked, kStepCycles * (14 + 6 + 4 + 1));
}

TEST_F(CResourceStream, WithNobodyListeningTheResourceRunsAsBefore) {
    const TRunResult run = Run(FreePort());
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, ExpectedRun(StepInputs(), kStepCycles, kStepPeriod));
}

// --- The same resource in C++ ----------------------------------------------------------

TEST(CppResourceStream, EachRunSendsOneDatagramOfTheLengthTheReaderExpects) {
    Globals().Reset();
    TScriptedUserInteraction ui;
    TCResourceBuild build(Lng_Cpp);
    ASSERT_TRUE(build.Translate(true)) << ui.LastText();
    build.SaveWithOnlineData();
    std::vector<std::string> sources = build.Sources;
    sources.push_back(CppHarness(build.Folder, 3));
    const std::string program = build.Folder.File("Res");
    const TRunResult link = LinkCpp(sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output, "");

    TListeningResource listening(Onl(build.Folder));
    TCppResource& r = *listening.Resource;
    r.SetLogging(true);
    const TRunResult run = RunCommand("IOPLC_ONLPRES=127.0.0.1:" + std::to_string(listening.Port) +
                                      " " + Quoted(program));
    ASSERT_EQ(run.Status, 0) << run.Output;
    ASSERT_TRUE(Recorded(r, 3)) << r.GetDataCount();
    EXPECT_TRUE(listening.Messages.empty()) << testing::PrintToString(listening.Messages);
    // Timers are 176 bits in C++ (224 in C): each Press holds 32 bytes.
    EXPECT_EQ(BlockBytes(r), 64);
    const std::vector<std::uint8_t>& datagram = r.PlcLink->Data;
    EXPECT_EQ(datagram.size(),
              static_cast<std::size_t>(16 + WindowBytes(r) + BlockBytes(r)));
    EXPECT_EQ(HeaderWord(datagram, 2), WindowBytes(r));
    EXPECT_EQ(HeaderWord(datagram, 3), BlockBytes(r));
    // After the first cycle both instances show their initial operation.
    r.SetVisuSequence(2);
    for (const char* instance : {"F1", "F2"})
        EXPECT_EQ(VariableOf(r, instance, "Out10").GetValue(), strTRUE) << instance;
    Globals().Reset();
}

}  // namespace
}  // namespace zelk
