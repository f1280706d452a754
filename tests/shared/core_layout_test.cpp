// The libraries' cores stand on the standard library: no file outside a qt/
// folder includes a Qt header or a header of a qt/ folder, and no core
// target links Qt. Windows, Qt models, the settings store and the event
// loop sit in the qt/ folders over the cores' plain interfaces.

#include "test_paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(ZELK_SOURCE_DIR) / "src";

bool InQtFolder(const fs::path& file) {
    for (const fs::path& part : fs::relative(file, kSources).parent_path())
        if (part == "qt")
            return true;
    return false;
}

std::string Relative(const fs::path& file) { return fs::relative(file, kSources).string(); }

// The header an #include line names, with its opening bracket or quote;
// empty for any other line.
std::string IncludedHeader(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    at = line.find_first_of("<\"", at + 7);
    if (at == std::string::npos)
        return {};
    const std::size_t end = line.find_first_of(">\"", at + 1);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool IsQtHeader(const std::string& header) {
    if (header.size() < 3)
        return false;
    const std::string name = header.substr(1);
    if (header[0] == '<' && name[0] == 'Q' &&
        (std::isupper(static_cast<unsigned char>(name[1])) || name.compare(0, 2, "Qt") == 0))
        return true;
    return name.rfind("qt/", 0) == 0 || name.find("/qt/") != std::string::npos;
}

TEST(CoreLayout, NoCoreFileIncludesQtOrAQtFolder) {
    std::set<std::string> including;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || InQtFolder(file) ||
            (file.extension() != ".h" && file.extension() != ".cpp"))
            continue;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (IsQtHeader(IncludedHeader(line)))
                including.insert(Relative(file));
    }
    EXPECT_EQ(including, std::set<std::string>{});
}

TEST(CoreLayout, NoCoreTargetLinksQt) {
    std::set<std::string> linking;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& file = entry.path();
        if (file.filename() != "CMakeLists.txt" || InQtFolder(file))
            continue;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const std::size_t comment = line.find('#');
            if (line.substr(0, comment).find("Qt6::") != std::string::npos)
                linking.insert(Relative(file));
        }
    }
    EXPECT_EQ(linking, std::set<std::string>{});
}

TEST(CoreLayout, TheChecksSeeQtIncludes) {
    const struct {
        const char* Line;
        bool Qt;
    } cases[] = {
        {"#include <QObject>", true},
        {"#include <QtEndian>", true},
        {"#  include <QString>", true},
        {"#include \"shared/qt/latin1_text.h\"", true},
        {"#include \"projectdb/qt/project_db_windows.h\"", true},
        {"#include <queue>", false},
        {"#include \"projectdb/sqlscript/sql_script_run.h\"", false},
        {"// #include <QObject> named in a comment", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsQtHeader(IncludedHeader(c.Line)), c.Qt) << c.Line;
}

}  // namespace
