// The PC resource on real UDP (127.0.0.1, a free port): datagrams as the
// generated controller code writes them, built and run by the tests'
// controller machines, read back through the online variables; logging and
// stepping through the records; datagrams and ports that are refused.

#include "runtimelink/qt/plc_link.h"

#include "projectdb/temp_folder.h"
#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/cpp_resource.h"
#include "runtimelink/online_fixture.h"
#include "runtimelink/qt/listening_resource.h"
#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/scripted_user_interaction.h"
#include "shared/tools.h"
#include "translator/memory_compiler.h"
#include "translator/onl_reader.h"
#include "translator/scripted_prompts.h"
#include "translator/targets/st/st_plant.h"
#include "translator/targets/st/st_stream_machine.h"
#include "translator/targets/step7/step7_plant.h"
#include "translator/targets/step7/step7_stream_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;
using Lines = std::vector<std::string>;

// --- Datagrams of built resources ---------------------------------------------------

Lines LinesOf(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines.Lines();
}

// The lines from the first at or after at that begins with from, up to the
// first after it that begins with to (included when asked).
Lines Segment(const Lines& lines, const std::string& from, const std::string& to,
              bool included = false, std::size_t at = 0) {
    const auto begins = [](const std::string& head) {
        return [head](const std::string& line) { return line.rfind(head, 0) == 0; };
    };
    const auto first =
        std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), begins(from));
    EXPECT_NE(first, lines.end()) << from;
    auto last = std::find_if(first, lines.end(), begins(to));
    if (included && last != lines.end()) ++last;
    return Lines(first, last);
}

// A value the machine gives a variable, and what the online variable shows.
struct TGiven {
    std::string Instance;
    std::string Variable;
    std::int64_t Value;
    std::string Shown;
};

std::string Hex(std::int64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(v));
    return text;
}

// A value for every variable of an instance that the resource places,
// seed telling instances apart; give(variable, value) hands it to the
// machine.
template <class Give>
void GiveValues(const TInstance& instance, int seed, Give give, std::vector<TGiven>& given) {
    for (std::int32_t i = 0; i < instance.Count(); ++i) {
        const TOnlineVariable& v = *instance.GetOnlineVariable(i);
        if (!v.IsPlaced()) continue;
        std::int64_t value = 0;
        std::string shown;
        switch (v.DataType) {
        case dtBOOL:
            value = (i + seed) % 2;
            shown = value ? "True" : "False";
            break;
        case dtBYTE:
            value = 0x10 + i + seed;
            shown = Hex(value);
            break;
        case dtINT:
            value = 0x0100 * (seed + 1) + i;
            shown = std::to_string(value);
            break;
        case dtDINT:
            value = 0x01000000LL * (seed + 1) + i;
            shown = std::to_string(value);
            break;
        case dtTIME:
            value = 1000 * (seed + 1) + i;
            shown = TIME2IECstring(value, false);
            break;
        case dtTON:  // an S5TIME of time base 100 ms
            value = 0x1000 | (seed + 1) << 4 | i % 10;
            shown = TIME2IECstring(100 * ((seed + 1) * 10 + i % 10), false);
            break;
        default:
            ADD_FAILURE() << "no value for " << v.Name << " of " << strDataType[v.DataType];
            continue;
        }
        give(v, value);
        given.push_back({instance.MemberName, v.Name, value, shown});
    }
}

// The names the controller code uses, by the names the online model shows
// (generated operation variables it shows as "Operation ...").
std::map<std::string, std::string> CodeNames(TResource& r) {
    std::map<std::string, std::string> names;
    const auto add = [&names](const std::string& text) {
        TStringList lines;
        lines.SetText(text);
        for (std::int32_t i = 1; i < lines.Count(); ++i) {
            TStringList fields;
            fields.SetCommaText(lines[i]);
            if (fields.Count() > 2) names.emplace(st_2_op(fields[2]), fields[2]);
        }
    };
    add(r.VariableList.Text());
    TOnlineFile& file = *r.OnlineFile;
    for (std::int32_t i = 0; i < file.GetCount(cntProgType); ++i)
        add(file.ReadProgType(file.ReadInstanceHeaderByIndex(i, cntProgType).Key).Text3);
    for (std::int32_t i = 0; i < file.GetCount(cntFBType); ++i)
        add(file.ReadPrapType(file.ReadInstanceHeaderByIndex(i, cntFBType).Key).Text3);
    return names;
}

// One form of the stream: the saved online data file of a built resource
// and the settings the live display takes from it, a datagram of one cycle
// and the values it carries.
struct TStreamForm {
    std::string File;
    TLanguage Language = spr_none_Language;
    std::int32_t Config = 0;
    std::vector<std::uint8_t> Datagram;
    std::vector<TGiven> Given;
    std::size_t Prefix = 0;
};

void Settings(const TStreamForm& form) {
    Globals().Reset();
    Globals().ProjectLanguage = form.Language;
    Globals().S7.SoftwareConfig = form.Config;
}

// The S7-300 plant through the compiler, with a communication processor
// (code 21) or a PN interface (code 22): one cycle of its STEP 7 stream
// run by the machine over the memory bytes.
TStreamForm Step7Form(const test::TTempFolder& folder, bool pn) {
    TStreamForm form;
    Globals().Reset();
    Globals().ProjectLanguage = Lng_S7_300;
    TScriptedUserInteraction ui;
    TScriptedPrompts prompts;
    TFixedClock clock{{2024, 3, 5, 14, 30, 0}};
    TMemoryCompiler compiler;
    compiler.EchoLanguages.clear();
    AddPlant(compiler);
    if (pn) {
        std::string& definitions = compiler.Member(kRes).LanguageDefinitions;
        definitions.replace(definitions.find("CPU 315-2 DP EH13 CP 343-1"), 26,
                            "CPU 317-2 PN/DP EK14");
        prompts.Values["Value of Connection ID"] = {"7"};
    }
    for (TModalResult answer : {mrOk, mrYes, mrYes}) ui.Answer(answer);
    EXPECT_TRUE(compiler.TranslateTree(kRes, kRes, true, false, ""))
        << testing::PrintToString(compiler.Texts(flError));
    form.Config = Globals().S7.SoftwareConfig;
    EXPECT_EQ(form.Config, pn ? 22 : 21);
    const std::int32_t length = Globals().NumberOfBytesInStream;
    // The stream's body begins at this memory byte, its address bytes before it.
    const std::int32_t firstMB = Globals().S7.FirstMB;
    const std::string name = pn ? "PlantPN" : "Plant";
    const std::string sub = (folder.Path() / name).string();
    std::filesystem::create_directory(sub);
    compiler.SetRepository(sub);
    compiler.SaveGenerated(kRes, 0, kRes, false, true, TStringList{"Lamp", "Start"}, "Plant",
                           false);
    form.File = sub + "/Plant.onl";
    form.Language = Lng_S7_300;
    form.Prefix = pn ? 0 : 6;

    // The values, given by what the online model places.
    Settings(form);
    auto model = CreateResource<TCppResource>(form.File);
    TS7Machine machine(65536);
    // Address variables by their symbol, the others in their block.
    const std::map<std::string, std::string> names = CodeNames(*model);
    const auto operand = [&machine, &names](const std::string& block) {
        return [&machine, &names, block](const TOnlineVariable& v, std::int64_t value) {
            const std::string& name = names.at(v.Name);
            machine.Values[v.StorageType >= ioAddrIn ? "\"" + name + "\"" : block + name] = value;
        };
    };
    GiveValues(InstanceNamed(*model, "Plant"), 0, operand("\"Plant\"."), form.Given);
    GiveValues(InstanceNamed(*model, "Line"), 0, operand("#"), form.Given);

    // One cycle: the program starts its instances' offset chain, each
    // instance writes its block and hands the offset on, the program writes
    // its data, the sender the header and the resource's data.
    const Lines program = LinesOf(compiler.Member(kProg).Implementation);
    const Lines pump = LinesOf(compiler.Member(kPump).Implementation);
    const Lines resource = LinesOf(compiler.Member(kRes).Implementation);
    const Lines start = Segment(program, "NETWORK", "CALL");
    machine.Run(Lines(start.begin() + 1, start.end()));
    int seed = 1;
    for (const char* instance : {"Pump1", "Pump2"}) {
        GiveValues(InstanceNamed(*model, instance), seed++, operand("#"), form.Given);
        machine.Values["#OffSet"] = machine.Values.at("#OffSetPgm");
        machine.Run(Segment(pump, "//Communication Data", "LAR1 #RettAR1;", true));
        machine.Values["#OffSetPgm"] = machine.Values.at("#OffSet");
    }
    machine.Run(Segment(program, "//Communication Data", "END_FUNCTION_BLOCK"));
    const auto sender = static_cast<std::size_t>(
        std::find(resource.begin(), resource.end(), "FUNCTION \"Send_OnlPres\" : VOID") -
        resource.begin());
    // Up to the sending, which begins with the clock (CP) or the connection (PN).
    machine.Run(Segment(resource, pn ? "//Communication Data" : "//Header SEND", "UN \"Plant\".",
                        false, sender));
    const auto begin = machine.Memory.begin() + firstMB - static_cast<std::ptrdiff_t>(form.Prefix);
    form.Datagram.assign(begin, begin + length);
    return form;
}

// The Structured Text resource R of the Phoenix variant (st_plant.h) with a
// TIME in its program and a DINT in its block: one cycle of its stream run
// by the machine over the stream's array.
TStreamForm PhoenixForm(const test::TTempFolder& folder) {
    TStreamForm form;
    Globals().Reset();
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    TScriptedUserInteraction ui;
    TScriptedPrompts prompts;
    prompts.Connections = {{"5000", "127.0.0.1"}};
    prompts.Values["Task for Online Presentation"] = {"100", "15"};
    TFixedClock clock{{2024, 3, 5, 7, 8, 9}};
    TMemoryCompiler compiler;
    FillResource(compiler, Lng_ST_Phoenix);
    // A TIME in the program, a DINT in the block.
    compiler.Member(3).Variables = [](TMsrList& list) {
        list.AddMsr("Ok", "Q0.0", "", "", "", ioAddrOut, dtBOOL, "BOOL", 1, etNotSpecified);
        list.AddMsr("Count", "", "", "", "", ioLocalStatic, dtINT, "INT", 2, etNotSpecified);
        list.AddMsr("Since", "", "", "", "", ioLocalStatic, dtTIME, "TIME", 3, etNotSpecified);
    };
    compiler.Member(5).Variables = [](TMsrList& list) {
        AddRingVariables(list, 3, 2);
        list.AddMsr("Speed", "", "", "", "", ioLocalStatic, dtDINT, "DINT", 50, etNotSpecified);
    };
    EXPECT_TRUE(compiler.TranslateTree(1, 1, true, false, ""))
        << testing::PrintToString(compiler.Texts(flError));
    const std::int32_t length = Globals().NumberOfBytesInStream;
    Globals().ProcessorType = "ILC350PN,ARM";
    compiler.SetRepository(folder.Path().string());
    compiler.SaveGenerated(1, 0, 1, false, true, {}, "R", false);
    form.File = (folder.Path() / "R.onl").string();
    form.Language = Lng_ST_Phoenix;

    Settings(form);
    auto model = CreateResource<TCppResource>(form.File);
    TOnlPresMachine machine(static_cast<std::size_t>(length) + 1);
    const std::map<std::string, std::string> names = CodeNames(*model);
    const auto give = [&](const TOnlineVariable& v, std::int64_t value) {
        machine.Values[names.at(v.Name)] = value;
    };
    GiveValues(InstanceNamed(*model, "R"), 0, give, form.Given);
    GiveValues(InstanceNamed(*model, "PI"), 0, give, form.Given);
    const Lines resource = LinesOf(compiler.Member(1).Implementation);
    const Lines programLines = LinesOf(compiler.Member(3).Implementation);
    const Lines block = LinesOf(compiler.Member(5).Implementation);
    machine.Run(Segment(programLines, "OffSetRsce:=", "FBI("));
    GiveValues(InstanceNamed(*model, "FBI"), 1, give, form.Given);
    machine.Values["OffSet"] = machine.Values.at("OffSetPgm");
    machine.Run(Segment(block, "(*Communication Data", "OffSet := OffSet+", true));
    machine.Values["OffSetPgm"] = machine.Values.at("OffSet");
    machine.Run(Segment(programLines, "(*Communication Data", "END_PROGRAM"));
    machine.Run(Segment(resource, "(*Header SEND*)", "IP_CONNECT_Inst("));
    form.Datagram = machine.Array;
    return form;
}

TEST(PlcLinkTest, DatagramsOfEveryWriterFormReadBackThroughTheVariables) {
    test::TTempFolder folder;
    std::vector<std::pair<std::string, TStreamForm>> forms;
    forms.emplace_back("STEP 7, code 21", Step7Form(folder, false));
    forms.emplace_back("STEP 7, code 22", Step7Form(folder, true));
    forms.emplace_back("Structured Text", PhoenixForm(folder));
    for (auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        Settings(form);
        ASSERT_FALSE(form.Given.empty());
        TListeningResource listening(form.File);
        TCppResource& r = *listening.Resource;
        r.SetVisuOnline(true);
        ASSERT_TRUE(listening.Send(form.Datagram));
        EXPECT_TRUE(listening.Messages.empty()) << testing::PrintToString(listening.Messages);
        EXPECT_EQ(listening.Refreshes, 2);
        // The six address bytes go before any offset is taken.
        EXPECT_EQ(r.PlcLink->Data.size(), form.Datagram.size() - form.Prefix);
        for (const TGiven& g : form.Given) {
            TOnlineVariable* v = InstanceNamed(r, g.Instance).GetVarByName(g.Variable);
            ASSERT_NE(v, nullptr) << g.Instance << "." << g.Variable;
            EXPECT_EQ(v->GetValue(), g.Shown) << g.Instance << "." << g.Variable;
        }
    }
    Globals().Reset();
}

// --- Logging, records and refused input ---------------------------------------------

std::string Hex2(std::int16_t level) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x", level & 0xFF, level >> 8 & 0xFF);
    return text;
}

TEST(PlcLinkTest, CyclesLoggedStepsThroughThemAndAReopenedFileKeepsThem) {
    TOnlFixture fx;
    TOnlSpec spec = CppSpec();
    spec.ResourceVariables = VarText({Var(ioLocalStatic, "BYTE", "rm", 1, "9"),
                                      Var(ioAddrIn, "BOOL", "go", 2, "", "I0.0"),
                                      Var(ioAddrOut, "INT", "level", 3, "", "QW0")});
    const std::string file = fx.Write(spec);
    {
        TListeningResource listening(file);
        TCppResource& r = *listening.Resource;
        TInstance& res = *r.Instances.GetInstances(0);
        EXPECT_EQ(res.GetVarByName("rm")->GetValue(), "9");
        r.SetLogging(true);
        r.SetVisuOnline(true);
        for (std::int16_t level = 100; level < 105; ++level)
            ASSERT_TRUE(listening.Send(CppDatagram(level % 2 == 0, level)));
        EXPECT_EQ(r.GetDataCount(), 5);
        EXPECT_EQ(listening.Refreshes, 6);
        EXPECT_EQ(res.GetVarByName("level")->GetValue(), "104");

        r.SetVisuSequence(2);
        EXPECT_EQ(listening.Refreshes, 7);
        EXPECT_FALSE(r.VisuOnline());
        EXPECT_EQ(res.GetVarByName("level")->GetValue(), "102");
        EXPECT_EQ(res.GetVarByName("go")->GetValue(), "True");
        r.SetVisuSequence(2);
        EXPECT_EQ(listening.Refreshes, 7);
        EXPECT_TRUE(listening.Messages.empty()) << testing::PrintToString(listening.Messages);
    }
    // Five records of the resource's 44 bytes, read by the file's reader.
    std::vector<std::string> records;
    for (const std::string& line : RunOnlReader(file))
        if (line.rfind("record ", 0) == 0) records.push_back(line);
    ASSERT_EQ(records.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(records[i].find(Format("seq=%d size=321 length=44 data=", i)), std::string::npos)
            << records[i];
        // go, level: the first three data bytes.
        EXPECT_NE(records[i].find("data=0" + std::to_string(i % 2 == 0 ? 1 : 0) +
                                  Hex2(static_cast<std::int16_t>(100 + i)) + "77"),
                  std::string::npos)
            << records[i];
    }

    // Reopened, the file shows its first record and no initial value.
    TListeningResource reopened(file);
    EXPECT_EQ(reopened.Resource->GetDataCount(), 5);
    TInstance& res = *reopened.Resource->Instances.GetInstances(0);
    EXPECT_EQ(res.GetVarByName("rm")->GetValue(), "77");
    EXPECT_EQ(res.GetVarByName("level")->GetValue(), "100");
}

TEST(PlcLinkTest, RefusedDatagramsAreOneErrorLineAndLeaveNoRecord) {
    TOnlFixture fx;
    const std::string file = fx.Write(CppSpec());
    TListeningResource listening(file);
    TCppResource& r = *listening.Resource;
    r.SetLogging(true);
    r.SetVisuOnline(true);
    const int refreshes = listening.Refreshes;
    const struct {
        const char* What;
        std::vector<std::uint8_t> Datagram;
        std::size_t Lines;
    } cases[] = {
        {"empty", {}, 0},
        {"three bytes", {1, 2, 3}, 1},
        {"a length beyond the end", Words(4, {10, 10, 10, 60}, 64), 1},
        {"a negative length", Words(4, {10, -10, 10, 34}, 64), 1},
        {"64 KiB of 0xFF", std::vector<std::uint8_t>(65507, 0xFF), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        listening.Messages.clear();
        ASSERT_TRUE(listening.Send(c.Datagram));
        ASSERT_EQ(listening.Messages.size(), c.Lines) << testing::PrintToString(listening.Messages);
        if (c.Lines > 0) EXPECT_EQ(listening.Messages[0].first, flError);
        EXPECT_EQ(r.GetDataCount(), 0);
        EXPECT_EQ(listening.Refreshes, refreshes);
        EXPECT_TRUE(r.Logging());
        EXPECT_TRUE(r.GetConnectionActive());
    }
    // The next good one reads.
    listening.Messages.clear();
    ASSERT_TRUE(listening.Send(CppDatagram(true, 7)));
    EXPECT_TRUE(listening.Messages.empty());
    EXPECT_EQ(r.GetDataCount(), 1);
    EXPECT_EQ(r.Instances.GetInstances(0)->GetVarByName("level")->GetValue(), "7");
}

TEST(PlcLinkTest, APortInUseOrNoPortGivesAnErrorLineAndNoConnection) {
    TOnlFixture fx;
    const std::string file = fx.Write(CppSpec());
    TListeningResource first(file);
    ASSERT_TRUE(first.Resource->GetConnectionActive());
    auto second = CreateResource<TCppResource>(file, PlcLinkFactory());
    TMessages messages;
    second->OnMessages = [&](TProjectMsgFlags kind, const std::string& text) {
        messages.emplace_back(kind, text);
    };
    const std::string port = std::to_string(first.Port);
    const struct {
        std::string Port;
        std::string Address;
        std::string Error;
    } cases[] = {
        {port, "127.0.0.1", "Cannot listen for the online data on 127.0.0.1, port " + port + ": "},
        {"0", "127.0.0.1", "The port \"0\" of the online data is no number from 1 to 65535."},
        {"70000", "", "The port \"70000\" of the online data is no number from 1 to 65535."},
        {"x", "", "The port \"x\" of the online data is no number from 1 to 65535."},
        {port, "localhost",
         "Cannot listen for the online data on localhost, port " + port +
             ": \"localhost\" is no IP address."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Port + " " + c.Address);
        messages.clear();
        EXPECT_FALSE(second->Connect(c.Port, c.Address));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, flError);
        EXPECT_EQ(messages[0].second.rfind(c.Error, 0), 0u) << messages[0].second;
        EXPECT_FALSE(second->GetConnectionActive());
    }
    // The first still reads.
    EXPECT_TRUE(first.Send(CppDatagram(true, 5)));
    EXPECT_EQ(first.Resource->LoggingRecord.Data[1], 5);
}

TEST(PlcLinkTest, ADatagramArrivingDuringARefreshRunsNoNestedCycle) {
    TOnlFixture fx;
    const std::string file = fx.Write(CppSpec());
    TListeningResource listening(file);
    TCppResource& r = *listening.Resource;
    r.SetVisuOnline(true);
    int depth = 0;
    int deepest = 0;
    int cycles = 0;
    r.OnNewVisuDataAvail = [&](TResource*) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (++cycles == 1) {
            // A modal box's event loop while the second datagram arrives.
            SendTo(listening.Port, CppDatagram(false, 2));
            QElapsedTimer waited;
            waited.start();
            while (!listening.Socket()->hasPendingDatagrams() && waited.elapsed() < WaitMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::processEvents();
        }
        --depth;
    };
    ASSERT_TRUE(listening.Send(CppDatagram(true, 1)));
    EXPECT_EQ(deepest, 1);
    // The second one was read after the first cycle had ended.
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(r.Instances.GetInstances(0)->GetVarByName("level")->GetValue(), "2");
}

}  // namespace
}  // namespace zelk
