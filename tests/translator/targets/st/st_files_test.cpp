// The files of the Structured Text languages in save to file: what ST B&R
// writes, and how ST Phoenix merges the type blocks of its file. (Structured
// Text with its configuration and ST Phoenix with its project:
// save_generated_test, plcopen_xml_test.)

#include "translator/targets/st/st_files.h"

#include "projectdb/temp_folder.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "translator/memory_compiler.h"
#include "onlinefile/online_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

namespace fs = std::filesystem;

// ST B&R writes the Structured Text file alone, named after the member also
// when a configuration is saved, and no "EnableOnline".
TEST(STFiles, BernUndRainWritesTheStructuredTextFileAlone) {
    Globals().Reset();
    Globals().ProjectLanguage = Lng_ST_BuR;
    test::TTempFolder folder;
    TMemoryCompiler compiler;
    compiler.EchoLanguages.clear();
    compiler.SetRepository(folder.Path().string());
    TMemoryMember& resource = compiler.Add("Res", 1, etResource, 0, 1, 0);
    resource.Language = strLanguage[Lng_ST_BuR];
    resource.Implementation = "RESOURCE Res\r\nEND_RESOURCE\r\n";
    resource.CompileDate = 10;
    for (const std::int32_t resourceCount : {0, 1}) {
        compiler.SaveGenerated(1, resourceCount, 1, false, true, {}, "Conf", false);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"Res.ST", "Res.onl"})) << resourceCount;
        TStringList text;
        text.LoadFromFile((folder.Path() / "Res.ST").string());
        EXPECT_EQ(text.Text(), "RESOURCE Res\r\nEND_RESOURCE\r\n");
        TOnlineFile onl((folder.Path() / "Res.onl").string(), omRead, true);
        std::int32_t parent = 0, type = 0;
        std::string name;
        TStringList lines;
        onl.ReadInstance(0, cntResource, parent, type, name, lines);
        TMappedIniFile definitions(lines);
        EXPECT_EQ(definitions.ReadString(LanguageShortCut(Lng_ST_BuR), "EnableOnline", "none"),
                  "none");
    }
    Globals().Reset();
}

// The type blocks merge into the first; a type keeps its inner blanks.
TEST(PackTypesDeclaration, MergesTheTypeBlocksIntoTheFirst) {
    TStringList list{"TYPE  \r\nA:\r\n  STRUCT\r\n   x : INT ;\r\n  END_STRUCT;\r\nEND_TYPE\r\n",
                     "PROGRAM P\r\nEND_PROGRAM\r\n",
                     "TYPE  \r\n  B : ARRAY [1..9] OF INT;  \r\nEND_TYPE\r\n",
                     "TYPE  \r\nC:\r\n  STRUCT\r\n   y : BOOL ;\r\n  END_STRUCT;\r\nEND_TYPE\r\n",
                     "FUNCTION F : INT\r\nEND_FUNCTION\r\n"};
    TPhoenixContactSTFiles::PackTypesDeclaration(list);
    EXPECT_EQ(list, (TStringList{"TYPE  \r\nA:\r\n  STRUCT\r\n   x : INT ;\r\n  END_STRUCT;\r\n"
                                 "B : ARRAY [1..9] OF INT;\r\nC:\r\nSTRUCT\r\ny : BOOL ;\r\n"
                                 "END_STRUCT;\r\nEND_TYPE\r\n",
                                 "PROGRAM P\r\nEND_PROGRAM\r\n",
                                 "FUNCTION F : INT\r\nEND_FUNCTION\r\n"}));
}

}  // namespace
