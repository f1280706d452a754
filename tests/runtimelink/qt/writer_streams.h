#pragma once
// Resources built through the compiler in the STEP 7 and Structured Text
// forms of the online presentation stream, saved with their online data
// files, and one cycle of their generated stream code run by the tests'
// machines into the datagram the controller would send.
//
// STEP 7: the S7-300 plant (step7_plant.h) with a communication processor
// (code 21) or a PN interface (code 22). Structured Text: the resource R of
// the Phoenix variant (st_plant.h) with a TIME in its program and a DINT in
// its block. The values of a cycle come from the test, variable by
// variable, as the online model over the saved file places them.

#include "projectdb/temp_folder.h"
#include "runtimelink/cpp_resource.h"
#include "runtimelink/qt/listening_resource.h"
#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/tools.h"
#include "translator/memory_compiler.h"
#include "translator/scripted_prompts.h"
#include "translator/targets/st/st_plant.h"
#include "translator/targets/st/st_stream_machine.h"
#include "translator/targets/step7/step7_plant.h"
#include "translator/targets/step7/step7_stream_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

using TStreamLines = std::vector<std::string>;

inline TStreamLines StreamLinesOf(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines.Lines();
}

// The lines from the first at or after at that begins with from, up to the
// first after it that begins with to (included when asked).
inline TStreamLines StreamSegment(const TStreamLines& lines, const std::string& from,
                                  const std::string& to, bool included = false,
                                  std::size_t at = 0) {
    const auto begins = [](const std::string& head) {
        return [head](const std::string& line) { return line.rfind(head, 0) == 0; };
    };
    const auto first =
        std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), begins(from));
    EXPECT_NE(first, lines.end()) << from;
    auto last = std::find_if(first, lines.end(), begins(to));
    if (included && last != lines.end()) ++last;
    return TStreamLines(first, last);
}

// The names the controller code uses, by the names the online model shows
// (generated operation variables it shows as "Operation ...").
inline std::map<std::string, std::string> StreamCodeNames(TResource& r) {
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

// Gives the variables of an instance their values for one cycle: seed
// tells instances apart, give(variable, value) hands a value to the machine.
using TGiveValues = std::function<void(
    const TInstance& instance, int seed,
    const std::function<void(const TOnlineVariable& variable, std::int64_t value)>& give)>;

// A built resource in one form of the stream.
struct TWriterStream {
    std::string File;
    TLanguage Language = spr_none_Language;
    std::int32_t Config = 0;
    std::size_t Prefix = 0;
    // The online model over the saved file, as the live display reads it;
    // it holds no claim on the file.
    std::shared_ptr<TCppResource> Model;
    // One cycle's datagram with the values the test gives.
    std::function<std::vector<std::uint8_t>(const TGiveValues& values)> Cycle;
};

// The settings the live display takes from the file.
inline void StreamSettings(const TWriterStream& form) {
    Globals().Reset();
    Globals().ProjectLanguage = form.Language;
    Globals().S7.SoftwareConfig = form.Config;
}

inline std::shared_ptr<TCppResource> StreamModel(const TWriterStream& form) {
    StreamSettings(form);
    std::shared_ptr<TCppResource> model = CreateResource<TCppResource>(form.File);
    model->Claim.reset();
    return model;
}

// The S7-300 plant through the compiler, with a communication processor
// (code 21) or a PN interface (code 22), its function block Pump drawn as
// graph (none: no drawing).
inline TWriterStream Step7Stream(const test::TTempFolder& folder, bool pn,
                                 const std::string& graph = "") {
    TWriterStream form;
    Globals().Reset();
    Globals().ProjectLanguage = Lng_S7_300;
    TScriptedUserInteraction ui;
    TScriptedPrompts prompts;
    TFixedClock clock{{2024, 3, 5, 14, 30, 0}};
    TMemoryCompiler compiler;
    compiler.EchoLanguages.clear();
    AddPlant(compiler);
    compiler.Member(kPump).Graphic = graph;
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
    form.Model = StreamModel(form);

    const std::shared_ptr<TCppResource> model = form.Model;
    const std::map<std::string, std::string> names = StreamCodeNames(*model);
    const TStreamLines program = StreamLinesOf(compiler.Member(kProg).Implementation);
    const TStreamLines pump = StreamLinesOf(compiler.Member(kPump).Implementation);
    const TStreamLines resource = StreamLinesOf(compiler.Member(kRes).Implementation);
    const std::size_t prefix = form.Prefix;
    form.Cycle = [=](const TGiveValues& values) {
        TS7Machine machine(65536);
        // Address variables by their symbol, the others in their block.
        const auto operand = [&machine, &names](const std::string& block) {
            return [&machine, &names, block](const TOnlineVariable& v, std::int64_t value) {
                const std::string& code = names.at(v.Name);
                machine.Values[v.StorageType >= ioAddrIn ? "\"" + code + "\"" : block + code] =
                    value;
            };
        };
        values(InstanceNamed(*model, "Plant"), 0, operand("\"Plant\"."));
        values(InstanceNamed(*model, "Line"), 0, operand("#"));
        // One cycle: the program starts its instances' offset chain, each
        // instance writes its block and hands the offset on, the program
        // writes its data, the sender the header and the resource's data.
        const TStreamLines start = StreamSegment(program, "NETWORK", "CALL");
        machine.Run(TStreamLines(start.begin() + 1, start.end()));
        int seed = 1;
        for (const char* instance : {"Pump1", "Pump2"}) {
            values(InstanceNamed(*model, instance), seed++, operand("#"));
            machine.Values["#OffSet"] = machine.Values.at("#OffSetPgm");
            machine.Run(StreamSegment(pump, "//Communication Data", "LAR1 #RettAR1;", true));
            machine.Values["#OffSetPgm"] = machine.Values.at("#OffSet");
        }
        machine.Run(StreamSegment(program, "//Communication Data", "END_FUNCTION_BLOCK"));
        const auto sender = static_cast<std::size_t>(
            std::find(resource.begin(), resource.end(), "FUNCTION \"Send_OnlPres\" : VOID") -
            resource.begin());
        // Up to the sending, which begins with the clock (CP) or the connection (PN).
        machine.Run(StreamSegment(resource, pn ? "//Communication Data" : "//Header SEND",
                                  "UN \"Plant\".", false, sender));
        const auto begin =
            machine.Memory.begin() + firstMB - static_cast<std::ptrdiff_t>(prefix);
        return std::vector<std::uint8_t>(begin, begin + length);
    };
    return form;
}

// The Structured Text resource R of the Phoenix variant with a TIME in its
// program and a DINT in its block, its block F drawn as graph.
inline TWriterStream PhoenixStream(const test::TTempFolder& folder,
                                   const std::string& graph = "") {
    TWriterStream form;
    Globals().Reset();
    Globals().ProjectLanguage = Lng_ST_Phoenix;
    TScriptedUserInteraction ui;
    TScriptedPrompts prompts;
    prompts.Connections = {{"5000", "127.0.0.1"}};
    prompts.Values["Task for Online Presentation"] = {"100", "15"};
    TFixedClock clock{{2024, 3, 5, 7, 8, 9}};
    TMemoryCompiler compiler;
    FillResource(compiler, Lng_ST_Phoenix);
    compiler.Member(5).Graphic = graph;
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
    const std::string sub = (folder.Path() / "Phoenix").string();
    std::filesystem::create_directory(sub);
    compiler.SetRepository(sub);
    compiler.SaveGenerated(1, 0, 1, false, true, {}, "R", false);
    form.File = sub + "/R.onl";
    form.Language = Lng_ST_Phoenix;
    form.Model = StreamModel(form);

    const std::shared_ptr<TCppResource> model = form.Model;
    const std::map<std::string, std::string> names = StreamCodeNames(*model);
    const TStreamLines resource = StreamLinesOf(compiler.Member(1).Implementation);
    const TStreamLines programLines = StreamLinesOf(compiler.Member(3).Implementation);
    const TStreamLines block = StreamLinesOf(compiler.Member(5).Implementation);
    form.Cycle = [=](const TGiveValues& values) {
        TOnlPresMachine machine(static_cast<std::size_t>(length) + 1);
        const auto give = [&](const TOnlineVariable& v, std::int64_t value) {
            machine.Values[names.at(v.Name)] = value;
        };
        values(InstanceNamed(*model, "R"), 0, give);
        values(InstanceNamed(*model, "PI"), 0, give);
        machine.Run(StreamSegment(programLines, "OffSetRsce:=", "FBI("));
        values(InstanceNamed(*model, "FBI"), 1, give);
        machine.Values["OffSet"] = machine.Values.at("OffSetPgm");
        machine.Run(StreamSegment(block, "(*Communication Data", "OffSet := OffSet+", true));
        machine.Values["OffSetPgm"] = machine.Values.at("OffSet");
        machine.Run(StreamSegment(programLines, "(*Communication Data", "END_PROGRAM"));
        machine.Run(StreamSegment(resource, "(*Header SEND*)", "IP_CONNECT_Inst("));
        return machine.Array;
    };
    return form;
}

}  // namespace zelk::fixtures
