// A small S7-300 resource built through the compiler with the online
// presentation (a communication processor, the stream sent from a cyclic
// interrupt OB): a PRAP function-block type with a timer, a function, a
// program type calling two instances of the function-block type and the
// function, a resource with two tasks. The source of all members, as save
// to file joins it, keeps the rules of STEP 7 and is compared with a golden
// file, as are the symbol rows; one cycle of the stream's transfers, run on
// a memory image, gives a datagram that reads back by the stream's layout.

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"

#include "translator/memory_compiler.h"
#include "translator/targets/golden_file.h"
#include "translator/targets/step7/step7_plant.h"
#include "translator/targets/step7/step7_rules.h"
#include "translator/targets/step7/step7_stream_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using BuildLines = std::vector<std::string>;

BuildLines Split(const std::string& text) {
    TStringList list;
    list.SetText(text);
    return BuildLines(list.begin(), list.end());
}

class Step7BuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_S7_300;
        Compiler.EchoLanguages.clear();
        AddPlant(Compiler);
    }
    void TearDown() override { Globals().Reset(); }

    // The members' stored texts in build order (the main pass stores last).
    std::vector<std::int32_t> BuildOrder() const {
        std::vector<std::int32_t> order;
        for (auto it = Compiler.StoredKeys.rbegin(); it != Compiler.StoredKeys.rend(); ++it)
            if (std::find(order.begin(), order.end(), *it) == order.end())
                order.insert(order.begin(), *it);
        return order;
    }

    // Builds the resource with the online presentation (through the UDP
    // link, sent from an interrupt OB); the source and the symbol rows of
    // all members in build order, as save to file joins them.
    void Build(BuildLines& awl, BuildLines& sdf) {
        for (TModalResult answer : {mrOk, mrYes, mrYes}) UI.Answer(answer);
        ASSERT_TRUE(Compiler.TranslateTree(kRes, kRes, true, false, ""))
            << testing::PrintToString(Compiler.Texts(flError));
        for (std::int32_t key : BuildOrder()) {
            const TMemoryMember& member = Compiler.Member(key);
            for (const std::string& line : Split(member.Implementation)) awl.push_back(line);
            const BuildLines declaration = Split(member.Declaration);
            // The first stored line is the member's variable list.
            sdf.insert(sdf.end(), declaration.begin() + 1, declaration.end());
        }
    }

    // The variable list a member was stored with.
    std::unique_ptr<TMsrList> StoredVariables(std::int32_t key) const {
        const TMemoryMember& member = Compiler.Member(key);
        TStringList text;
        text.SetCommaText(Split(member.Declaration).front());
        auto list = std::make_unique<TMsrList>(member.Name, member.LanguageDefinitions,
                                               member.MemberType, "", false, false, false);
        list->LoadFromVarList(text);
        return list;
    }

    TScriptedUserInteraction UI;
    TFixedClock Clock{{2024, 3, 5, 14, 30, 0}};
    TMemoryCompiler Compiler;
};

// The lines from the first that starts with from up to, not including, the
// first after it that starts with to (inclusive when included is set).
BuildLines Segment(const BuildLines& lines, std::size_t at, const std::string& from, const std::string& to,
              bool included = false) {
    std::size_t begin = at;
    while (begin < lines.size() && lines[begin].rfind(from, 0) != 0) ++begin;
    std::size_t end = begin;
    while (end < lines.size() && lines[end].rfind(to, 0) != 0) ++end;
    if (included && end < lines.size()) ++end;
    return BuildLines(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                 lines.begin() + static_cast<std::ptrdiff_t>(end));
}

std::size_t IndexOf(const BuildLines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// A variable as the stream sees it.
struct TStreamEntry {
    std::string Name;
    TStorageType Storage;
    TDataType Type;
};

int StreamWidth(TDataType t) {
    switch (t) {
    case dtBOOL: return 1;
    case dtBYTE: case dtSINT: case dtUSINT: return 8;
    case dtWORD: case dtINT: case dtUINT: case dtBCD: case dtCTUD: case dtTON: return 16;
    case dtDWORD: case dtDINT: case dtUDINT: case dtREAL: case dtTIME: return 32;
    default: return 0;
    }
}

// The variables of a stored variable list, in list order.
std::vector<TStreamEntry> ListVariables(const TMsrList& list) {
    std::vector<TStreamEntry> vars;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        vars.push_back({list.GetMsr(i)->Name, list.GetMsr(i)->StorageType,
                        list.GetMsr(i)->DataType});
    return vars;
}

// The variables a function block declares, section by section in order.
std::vector<TStreamEntry> DeclaredVariables(const BuildLines& awl, const std::string& block) {
    const std::map<std::string, TStorageType> sections{
        {"VAR_INPUT", ioIn}, {"VAR_OUTPUT", ioOut}, {"VAR_IN_OUT", ioInAndOut},
        {"VAR", ioLocalStatic}, {"VAR_TEMP", ioLocalTemp}};
    std::vector<TStreamEntry> vars;
    TStorageType storage = ioNotSpecified;
    for (std::size_t i = IndexOf(awl, "FUNCTION_BLOCK  \"" + block + "\"");
         i < awl.size() && awl[i] != "BEGIN"; ++i) {
        const std::string& line = awl[i];
        if (sections.count(line)) {
            storage = sections.at(line);
            continue;
        }
        const std::size_t colon = line.find(" : ");
        if (storage == ioNotSpecified || colon == std::string::npos) continue;
        const std::string type = line.substr(colon + 3, line.find_first_of(" ;", colon + 3) - colon - 3);
        vars.push_back({line.substr(0, colon), storage,
                        type == "TIMER" ? dtTON : type == "COUNTER" ? dtCTUD : Str2DataType(type)});
    }
    return vars;
}

// A member's variables in the stream: its groups (widths in bits) and the
// variables in group order, by the layout's filter.
struct TStreamVariables {
    std::vector<std::vector<int>> Groups;
    std::vector<TStreamEntry> Order;
};

TStreamVariables InStream(const std::vector<TStreamEntry>& vars, bool block) {
    const std::vector<std::vector<TStorageType>> order =
        block ? std::vector<std::vector<TStorageType>>{{ioIn}, {ioOut}, {ioInAndOut},
                                                       {ioLocalStatic, ioAddrMem}}
              : std::vector<std::vector<TStorageType>>{{ioAddrIn}, {ioAddrOut},
                                                       {ioLocalStatic, ioAddrMem}};
    TStreamVariables result;
    for (const auto& storages : order) {
        result.Groups.emplace_back();
        for (TStorageType storage : storages)
            for (const TStreamEntry& v : vars) {
                if (v.Storage != storage || StreamWidth(v.Type) == 0 ||
                    !FilterVariablesForOnlinePresentation(v.Name, v.Type, v.Storage))
                    continue;
                result.Groups.back().push_back(StreamWidth(v.Type));
                result.Order.push_back(v);
            }
    }
    return result;
}

// Gives each variable a value for the machine, seed making instances
// differ; the values in group order.
std::vector<std::int64_t> GiveValues(const TStreamVariables& vars, TS7Machine& machine,
                                     const std::string& prefix, int seed) {
    std::vector<std::int64_t> values;
    for (const TStreamEntry& v : vars.Order) {
        const int i = static_cast<int>(values.size());
        const int width = StreamWidth(v.Type);
        const std::int64_t value = width == 1    ? (i + seed) % 2
                                   : width == 8  ? 0x10 + i + seed
                                   : width == 16 ? 0x0100 * (seed + 1) + i
                                                 : 0x01000000LL * (seed + 1) + i;
        const bool symbol = v.Storage >= ioAddrIn;
        machine.Values[symbol ? "\"" + v.Name + "\"" : prefix + v.Name] = value;
        values.push_back(value);
    }
    return values;
}

TEST_F(Step7BuildTest, ResourceWithOnlinePresentation) {
    BuildLines awl, sdf;
    Build(awl, sdf);
    // The questions of the build only: online presentation, link, trigger.
    ASSERT_EQ(UI.Shown().size(), 3U) << UI.LastText();
    EXPECT_EQ(UI.Shown()[2].Text.rfind("Please decide the method calling the UDP", 0), 0U);
    const TStep7Source source = CheckStep7Source(awl);
    EXPECT_TRUE(source.Violations.empty()) << testing::PrintToString(source.Violations);
    EXPECT_EQ(source.Blocks,
              (std::set<std::string>{"Pump", "Scale", "Pump1", "Filling", "Plant", "Send_OnlPres",
                                     "ONL_PRES", "Line", "Cycle", "Startup"}));
    for (const std::string& type : source.Types)
        EXPECT_TRUE(source.Blocks.count(type)) << type;
    const std::vector<std::string> table = CheckSymbolTable(sdf);
    EXPECT_TRUE(table.empty()) << testing::PrintToString(table);
    // Every symbol the source names has its row.
    std::set<std::string> rows;
    for (const std::string& row : sdf) rows.insert(row.substr(1, row.find('"', 1) - 1));
    for (const std::string& symbol : source.Symbols)
        EXPECT_TRUE(rows.count(symbol)) << "no row for " << symbol;

    ExpectGolden(awl, "step7/step7_resource.awl");
    ExpectGolden(sdf, "step7/step7_resource.sdf");
}

// One cycle: OB 1 runs the program, whose instances write their blocks at
// the running offset; the interrupt OB's function writes the header and the
// resource's data. The datagram reads back by the stream's layout.
TEST_F(Step7BuildTest, OneCycleOfTheStreamReadsBackByItsLayout) {
    BuildLines awl, sdf;
    Build(awl, sdf);
    const TGlobalSettings& g = Globals();
    // The stream ends at the last memory byte of the CPU (MB 2047).
    const std::int32_t firstMB = 2047 - g.NumberOfBytesInStream;
    TS7Machine machine(2048);

    const TStreamVariables resourceVars = InStream(ListVariables(*StoredVariables(kRes)), false);
    const TStreamVariables programVars = InStream(ListVariables(*StoredVariables(kProg)), false);
    const TStreamVariables pumpVars = InStream(DeclaredVariables(awl, "Pump"), true);
    const auto resourceValues = GiveValues(resourceVars, machine, "\"Plant\".", 0);
    const auto programValues = GiveValues(programVars, machine, "#", 0);

    // The program: the start of its offset chain, the instances, its data.
    const std::size_t filling = IndexOf(awl, "FUNCTION_BLOCK  \"Filling\"");
    const BuildLines pumpAttachment = Segment(awl, IndexOf(awl, "FUNCTION_BLOCK  \"Pump\""),
                                         "//Communication Data", "LAR1 #RettAR1;", true);
    const BuildLines start = Segment(awl, filling, "NETWORK", "CALL");
    machine.Run(BuildLines(start.begin() + 1, start.end()));
    std::vector<std::vector<std::int64_t>> instanceValues;
    for (const char* call : {"CALL \"Pump\", \"Pump1\" (", "CALL #Pump2 ( //second pump"}) {
        ASSERT_LT(IndexOf(awl, call), awl.size()) << call;
        instanceValues.push_back(
            GiveValues(pumpVars, machine, "#", static_cast<int>(instanceValues.size()) + 1));
        machine.Values["#OffSet"] = machine.Values.at("#OffSetPgm");
        machine.Run(pumpAttachment);
        machine.Values["#OffSetPgm"] = machine.Values.at("#OffSet");
    }
    machine.Run(Segment(awl, filling, "//Communication Data", "END_FUNCTION_BLOCK"));
    // The interrupt OB's function: the address header, the stream header
    // and the resource's data.
    machine.Run(Segment(awl, IndexOf(awl, "FUNCTION \"Send_OnlPres\" : VOID"), "//Header SEND",
                        "UN \"Plant\".ClM"));

    const std::vector<std::uint8_t> datagram(
        machine.Memory.begin() + firstMB - 6,
        machine.Memory.begin() + firstMB - 6 + g.NumberOfBytesInStream);
    const TDatagramReader reader(datagram, 21);
    EXPECT_EQ(reader.Port(), 4951);
    EXPECT_EQ(reader.Address(), "127.0.0.1");
    EXPECT_EQ(reader.HeaderWord(0), 0);
    EXPECT_EQ(reader.HeaderWord(1), 0);
    EXPECT_EQ(reader.HeaderWord(3), 0);

    std::int32_t end = 0;
    const std::vector<TPlace> resourcePlaces =
        TStreamLayout::Member(8, resourceVars.Groups, end);
    for (std::size_t i = 0; i < resourcePlaces.size(); ++i)
        EXPECT_EQ(reader.Value(resourcePlaces[i]), resourceValues[i]) << resourceVars.Order[i].Name;
    const std::vector<TPlace> programPlaces = TStreamLayout::Member(end, programVars.Groups, end);
    for (std::size_t i = 0; i < programPlaces.size(); ++i)
        EXPECT_EQ(reader.Value(programPlaces[i]), programValues[i]) << programVars.Order[i].Name;
    // The instance blocks follow the programs' data, in call order.
    EXPECT_EQ(reader.InstanceOffset(), end);
    std::int32_t length = 0;
    const std::vector<TPlace> blockPlaces = TStreamLayout::Block(
        StoredVariables(kPump)->LanguageDefinitions->ReadInteger("S7", "FirstByteCount", -1),
        pumpVars.Groups,
        length);
    for (std::size_t k = 0; k < instanceValues.size(); ++k)
        for (std::size_t i = 0; i < blockPlaces.size(); ++i)
            EXPECT_EQ(reader.Value(blockPlaces[i], end + static_cast<std::int32_t>(k) * length),
                      instanceValues[k][i])
                << "instance " << k + 1 << " " << pumpVars.Order[i].Name;
    // The datagram holds both blocks.
    EXPECT_LE(end + 2 * length + 6, g.NumberOfBytesInStream);
}

}  // namespace
