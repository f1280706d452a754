// An S7-300 resource built through the compiler with the online
// presentation and saved into a folder: one source and one symbol table
// named after the root, holding every member's text in build order (the
// golden files of the build), and the online data file, read back by
// TOnlineFile and by the independent reader with one container per member.

#include "shared/clock.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"

#include "projectdb/temp_folder.h"
#include "translator/memory_compiler.h"
#include "onlinefile/onl_reader.h"
#include "onlinefile/online_file.h"
#include "translator/targets/golden_file.h"
#include "translator/targets/step7/step7_plant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines FileLines(const fs::path& path) {
    TStringList lines;
    lines.LoadFromFile(path.string());
    return lines.Lines();
}

TEST(Step7Save, ResourceSavedWithItsOnlineDataFile) {
    Globals().Reset();
    Globals().ProjectLanguage = Lng_S7_300;
    TScriptedUserInteraction ui;
    TFixedClock clock{{2024, 3, 5, 14, 30, 0}};
    TMemoryCompiler compiler;
    compiler.EchoLanguages.clear();
    AddPlant(compiler);
    for (TModalResult answer : {mrOk, mrYes, mrYes}) ui.Answer(answer);
    ASSERT_TRUE(compiler.TranslateTree(kRes, kRes, true, false, ""))
        << testing::PrintToString(compiler.Texts(flError));

    test::TTempFolder folder;
    compiler.SetRepository(folder.Path().string());
    compiler.SaveGenerated(kRes, 0, kRes, false, true, TStringList{"Lamp", "Start"}, "Plant",
                           false);
    EXPECT_EQ(compiler.Texts(flInfo).back(), "Save to File: Done=> Plant");
    Lines files;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (Lines{"Plant.awl", "Plant.onl", "Plant.sdf"}));
    // The build's text in build order, with the resource's global data
    // block moved to the top, before the blocks that use its variables.
    Lines source = GoldenLines("step7/step7_resource.awl");
    const auto block = std::find(source.begin(), source.end(), "DATA_BLOCK  \"Plant\"");
    ASSERT_NE(block, source.end());
    const auto blockEnd = std::find(block, source.end(), "END_DATA_BLOCK");
    ASSERT_NE(blockEnd, source.end());
    std::rotate(source.begin(), block, blockEnd + 1);
    EXPECT_EQ(FileLines(folder.Path() / "Plant.awl"), source);
    ExpectGolden(FileLines(folder.Path() / "Plant.sdf"), "step7/step7_resource.sdf");

    const std::string onlName = (folder.Path() / "Plant.onl").string();
    // One container per member the live display shows (the instances of the
    // program type and the resource's program instance; the function and
    // its call are not shown), the resource as two.
    Lines containers;
    for (const std::string& line : RunOnlReader(onlName)) {
        if (line.rfind("container ", 0) != 0) continue;
        const std::size_t area = line.find("area=") + 5;
        const std::size_t name = line.find("name=") + 5;
        containers.push_back(line.substr(area, line.find(' ', area) - area) + " " +
                             line.substr(name, line.find(" values=") - name));
    }
    EXPECT_EQ(containers, (Lines{"0 Hardware", "1 Pump", "2 Filling", "5 Line", "6 Pump1",
                                 "6 Pump2", "9 Plant", "9 Plant"}));

    TOnlineFile onl(onlName, omRead, true);
    EXPECT_EQ(onl.GetResName(), "Plant");
    EXPECT_EQ(onl.GetResLanguage(), Lng_S7_300);
    EXPECT_EQ(onl.GetResKey(), kRes);
    const TTypeContainer pump = onl.ReadPrapType(kPump);
    EXPECT_EQ(pump.Text2, compiler.Member(kPump).Script);
    EXPECT_NE(pump.Text3.find("Delay"), std::string::npos);
    std::int32_t parent = 0, type = 0;
    std::string name;
    TStringList definitions;
    onl.ReadInstance(0, cntResource, parent, type, name, definitions);
    EXPECT_EQ(onl.ResourceText().rfind("Lamp\r\nStart\r\nvariables count: ", 0), 0U);
    // The communication processor carries the online presentation.
    EXPECT_EQ(TMappedIniFile(definitions).ReadString("S7", "EnableOnline", ""), "true");
    Globals().Reset();
}

}  // namespace
