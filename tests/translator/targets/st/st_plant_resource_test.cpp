// The resource of a small plant in the three Structured Text languages,
// built through the compiler as from the project database: a task with an
// interval, one with a priority only and one with a trigger, program
// instances running in each, located variables. Each resource's text is
// compared with its golden file; the generic one is also read by the
// grammar of IEC 61131-3 for its task, program instance and located
// variable lines.

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"

#include "translator/memory_compiler.h"
#include "translator/targets/golden_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace st_plant_resource_test {

using Lines = std::vector<std::string>;

// The keys given in each of the three languages' sections.
std::string InEverySection(const std::string& keys) {
    std::string text;
    for (const char* section : {"ST", "ST-Phoenix", "ST-BuR"})
        text += std::string("[") + section + "]\r\n" + keys;
    return text;
}

void AddVariable(TMsrList& list, const std::string& name, TDataType type, TStorageType usage,
                 std::int32_t key, const std::string& address = "") {
    list.AddMsr(name, address, "", "", "", usage, type, strDataType[type], key, etNotSpecified);
}

// The resource Plant (key 1): the static Alarm and three located variables;
// the task Fast (every 100 ms) runs the instance Line1 of Filling with a
// parameter, Background (priority only) runs Line2 of Filling, OnAlarm
// (triggered by Alarm) runs Watch of Guard.
void AddPlant(TMemoryCompiler& compiler, TLanguage language) {
    enum : std::int32_t { kPlant = 1, kLine1 = 2, kFilling = 3, kLine2 = 4, kWatch = 5, kGuard = 6 };
    enum : std::int32_t { kFast = 50, kBackground = 51, kOnAlarm = 52 };
    compiler.EchoLanguages.clear();
    TMemoryMember& plant = compiler.Add("Plant", kPlant, etResource, 0, kPlant, 0);
    plant.Language = strLanguage[language];
    plant.Description = "filling plant";
    plant.LanguageDefinitions =
        "[ST]\r\nProcessor=PLC1\r\n[ST-Phoenix]\r\nProcessor=ILC 350 PN, ARM\r\n";
    plant.Variables = [](TMsrList& list) {
        AddVariable(list, "Alarm", dtBOOL, ioLocalStatic, 1);
        AddVariable(list, "Start", dtBOOL, ioAddrIn, 2, "0.0");
        AddVariable(list, "Lamp", dtBOOL, ioAddrOut, 3, "4.1");
        AddVariable(list, "Level", dtINT, ioAddrIn, 4, "2");
    };
    plant.Instances = [] {
        auto dict = std::make_unique<TInstancesDict>();
        const auto task = [&](std::int32_t key, const char* name, const std::string& keys) {
            dict->TaskDict->Add(std::make_unique<TTaskEntry>(key, 0, name, etTask, "",
                                                             InEverySection(keys)));
        };
        task(kFast, "Fast", "INTERVAL=T#100ms\r\nPRIORITY=1\r\n");
        task(kBackground, "Background", "PRIORITY=9\r\n");
        task(kOnAlarm, "OnAlarm", "SINGLE=Alarm\r\nPRIORITY=2\r\n");
        const auto instance = [&](const char* name, const char* type, std::int32_t key,
                                  std::int32_t typeKey, std::int32_t taskKey,
                                  const std::string& definitions) {
            dict->Add(std::make_unique<TInstanceEntry>(name, type, definitions, "", typeKey, key,
                                                       taskKey, etInstanceProgram, dict->Count(),
                                                       "", false, false, false));
        };
        instance("Line1", "Filling", kLine1, kFilling, kFast, "[ST]\r\nFB_INST=Go := Start\r\n");
        instance("Line2", "Filling", kLine2, kFilling, kBackground, "");
        instance("Watch", "Guard", kWatch, kGuard, kOnAlarm, "");
        return dict;
    };
    compiler.Add("Line1", kLine1, etInstanceProgram, kPlant, kFilling, 1);
    TMemoryMember& filling = compiler.Add("Filling", kFilling, etTypeProgram, kPlant, kFilling, 2);
    filling.Variables = [](TMsrList& list) {
        AddVariable(list, "Go", dtBOOL, ioIn, 1);
        AddVariable(list, "Valve", dtBOOL, ioAddrOut, 2, "5.0");
    };
    compiler.Add("Line2", kLine2, etInstanceProgram, kPlant, kFilling, 3);
    compiler.Add("Watch", kWatch, etInstanceProgram, kPlant, kGuard, 4);
    TMemoryMember& guard = compiler.Add("Guard", kGuard, etTypeProgram, kPlant, kGuard, 5);
    guard.Variables = [](TMsrList& list) {
        AddVariable(list, "Siren", dtBOOL, ioAddrOut, 1, "5.1");
    };
}

// The plant's resource built in the language: the lines of its text.
Lines PlantResource(TLanguage language) {
    Globals().Reset();
    Globals().ProjectLanguage = language;
    TScriptedUserInteraction ui;  // the task with a priority only is confirmed
    TMemoryCompiler compiler;
    AddPlant(compiler, language);
    EXPECT_TRUE(compiler.TranslateTree(1, 1, true, true, ""))
        << testing::PrintToString(compiler.Texts(flError));
    TStringList text;
    text.SetText(compiler.Member(1).Implementation);
    Globals().Reset();
    return Lines(text.begin(), text.end());
}

TEST(STPlantResource, EachLanguageWritesItsGoldenResource) {
    const TFixedClock clock({2024, 3, 5, 7, 8, 9});
    const struct {
        TLanguage Language;
        const char* Golden;
    } cases[] = {
        {Lng_Structured_Text, "st/plant_resource.ST"},
        {Lng_ST_Phoenix, "st/plant_resource_phoenix.ST"},
        {Lng_ST_BuR, "st/plant_resource_bur.ST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Golden);
        ExpectGolden(PlantResource(c.Language), c.Golden);
    }
}

// The generic resource's task, program instance and located variable lines
// read by the grammar of IEC 61131-3: a TASK with its optional SINGLE and
// INTERVAL (a TIME literal) before PRIORITY; PROGRAM, the instance, WITH its
// task, the type; a direct address without a blank inside.
TEST(STPlantResource, GenericResourceHasTheFormsOfIec61131) {
    const TFixedClock clock({2024, 3, 5, 7, 8, 9});
    static const std::regex task(
        R"(^TASK [A-Za-z_]\w*\((SINGLE := [A-Za-z_][\w.]*, )?(INTERVAL := T#\d+ms, )?PRIORITY := \d+\);$)");
    static const std::regex program(R"(^PROGRAM [A-Za-z_]\w* WITH [A-Za-z_]\w* : [A-Za-z_]\w*( \(|;)$)");
    static const std::regex located(R"(^[A-Za-z_]\w* AT %[IQM][XBWDL]?\d+(\.\d+)* : \w+;)");
    int tasks = 0, programs = 0, addresses = 0;
    for (const std::string& line : PlantResource(Lng_Structured_Text)) {
        if (line.rfind("TASK ", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, task)) << line;
            ++tasks;
        } else if (line.find(" WITH ") != std::string::npos) {
            EXPECT_TRUE(std::regex_search(line, program)) << line;
            ++programs;
        } else if (line.find(" AT ") != std::string::npos) {
            EXPECT_TRUE(std::regex_search(line, located)) << line;
            ++addresses;
        }
    }
    EXPECT_EQ(tasks, 3);
    EXPECT_EQ(programs, 3);
    EXPECT_EQ(addresses, 3);
}

}  // namespace st_plant_resource_test
