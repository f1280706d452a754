// C and C++ through save to file: the resource the end-to-end tests build,
// compile and run, saved by the compiler, gives byte for byte the files
// those tests save member by member, one header and one source each.

#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"

#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CSave, SavedFilesAreTheFilesTheResourceRunsFrom) {
    for (TLanguage language : {Lng_C, Lng_Cpp}) {
        Globals().Reset();
        TScriptedUserInteraction ui;
        TCResourceBuild build(language);
        ASSERT_TRUE(build.Translate()) << ui.LastText();
        TTempFolder saved;
        build.Compiler.SetRepository(saved.Path().string());
        build.Compiler.SaveGenerated(TCResourceBuild::kRes, 0, TCResourceBuild::kRes, false,
                                     true, {}, "Res", false);
        std::vector<std::string> expected = FilesIn(build.Folder.Path());
        expected.push_back("Res.onl");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(saved.Path()), expected) << strLanguage[language];
        for (const std::string& name : FilesIn(build.Folder.Path()))
            EXPECT_EQ(ReadFile(saved.Path() / name), ReadFile(build.Folder.Path() / name))
                << name;
    }
    Globals().Reset();
}

}  // namespace
