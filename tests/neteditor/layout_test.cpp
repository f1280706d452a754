// The layering of the net editor's sources: each folder includes only the
// folders below it (the drawing surface, the drawn elements, the document,
// the view that paints and lays the drawing out, then printing, the live
// display's marking and the tools side by side), the panel on top holds them
// all, and only the window side (qt/) reaches Qt.

#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kEditor = fs::path(ZELK_SOURCE_DIR) / "src" / "neteditor";

// The folders by height; folders of the same height do not use each other.
const std::map<std::string, int> kHeight{{"surface", 0},  {"elements", 1}, {"document", 2},
                                         {"view", 3},     {"tools", 4},    {"printing", 4},
                                         {"marking", 4},  {"", 5},         {"qt", 6}};

// The folder of a path below src/neteditor ("" for the top).
std::string FolderOf(const std::string& relative) {
    const std::size_t slash = relative.find('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

TEST(NetEditorLayout, FoldersIncludeOnlyTheFoldersBelowThem) {
    std::set<std::string> wrong;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kEditor)) {
        const fs::path& file = entry.path();
        if (file.extension() != ".cpp" && file.extension() != ".h") continue;
        ++files;
        const std::string own = FolderOf(fs::relative(file, kEditor).generic_string());
        ASSERT_TRUE(kHeight.count(own)) << "folder without a height: " << own;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#include ", 0) != 0) continue;
            if (own != "qt" && (line.find("<Q") != std::string::npos ||
                                line.find("/qt/") != std::string::npos)) {
                wrong.insert(own + ": " + line);
                continue;
            }
            const std::string prefix = "#include \"neteditor/";
            if (line.rfind(prefix, 0) != 0) continue;
            const std::string header = line.substr(prefix.size(), line.find('"', prefix.size()) -
                                                                      prefix.size());
            const std::string used = FolderOf(header);
            const auto height = kHeight.find(used);
            const bool below = height != kHeight.end() &&
                               (used == own || height->second < kHeight.at(own));
            if (!below) wrong.insert(fs::relative(file, kEditor).generic_string() + ": " + line);
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_EQ(wrong, std::set<std::string>{});
}

}  // namespace
