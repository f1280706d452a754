// The layering of the translator's sources: the core reaches the targets
// through the language switch alone, a target reaches the core only through
// its program entry and what it is handed (never the build driver), and a
// target folder uses no other target's folder, only the pieces several
// targets share directly in targets/. Outside the translator no library
// tells the languages apart by name: it asks the targets' facts.

#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(ZELK_SOURCE_DIR) / "src";
const fs::path kTargets = kSources / "translator" / "targets";

bool IsSource(const fs::path& path) {
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// The project headers a source file includes, as written ("translator/...").
std::vector<std::string> Includes(const fs::path& file) {
    std::vector<std::string> result;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#include \"", 0) != 0) continue;
        const std::size_t end = line.find('"', 10);
        if (end != std::string::npos) result.push_back(line.substr(10, end - 10));
    }
    return result;
}

std::string Relative(const fs::path& file) { return fs::relative(file, kSources).string(); }

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(TranslatorLayout, OnlyTheLanguageSwitchNamesTheTargets) {
    std::set<std::string> naming;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& file = entry.path();
        if (!IsSource(file) || StartsWith(Relative(file), "translator/targets/")) continue;
        for (const std::string& header : Includes(file))
            if (StartsWith(header, "translator/targets/")) naming.insert(Relative(file));
    }
    EXPECT_EQ(naming, std::set<std::string>{"translator/language_switch.cpp"});
}

TEST(TranslatorLayout, OnlyTheTargetsFactsNameTheLanguages) {
    // Where the languages are declared with their facts' face.
    const std::set<std::string> declaring{"shared/language_facts.h"};
    std::set<std::string> naming;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& file = entry.path();
        if (!IsSource(file) || StartsWith(Relative(file), "translator/")) continue;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.find("Lng_") != std::string::npos) naming.insert(Relative(file));
    }
    EXPECT_EQ(naming, declaring);
}

TEST(TranslatorLayout, TargetsUseNeitherTheBuildDriverNorEachOther) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kTargets)) {
        const fs::path& file = entry.path();
        if (!IsSource(file)) continue;
        ++files;
        const fs::path folder = fs::relative(file.parent_path(), kTargets);
        // A target's own folder; the shared pieces in targets/ use no folder.
        const std::string own =
            folder == "." ? std::string() : "translator/targets/" + folder.string() + "/";
        for (const std::string& header : Includes(file)) {
            EXPECT_NE(header, "translator/compiler.h") << Relative(file);
            if (!StartsWith(header, "translator/targets/")) continue;
            const bool shared = header.find('/', std::string("translator/targets/").size()) ==
                                std::string::npos;
            EXPECT_TRUE(shared || (!own.empty() && StartsWith(header, own)))
                << Relative(file) << " includes " << header;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
