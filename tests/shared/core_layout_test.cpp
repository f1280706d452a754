// The libraries' cores stand on the standard library: no file outside a qt/
// folder includes a Qt header or a header of a qt/ folder, and no core
// target or core test program links Qt. Windows, Qt models, the settings store and the event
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

// Whether a line of a CMakeLists.txt names Qt's targets or a zelk_..._qt
// target; what follows a '#' is a comment.
bool NamesQt(const std::string& line) {
    const std::string code = line.substr(0, line.find('#'));
    if (code.find("Qt6::") != std::string::npos)
        return true;
    for (std::size_t at = code.find("zelk_"); at != std::string::npos;
         at = code.find("zelk_", at + 1)) {
        std::size_t end = at;
        while (end < code.size() &&
               (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_'))
            ++end;
        const std::string target = code.substr(at, end - at);
        if (target.size() > 3 && (target.ends_with("_qt") || target.find("_qt_") != std::string::npos))
            return true;
    }
    return false;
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

// The core test programs (every CMakeLists.txt under tests/ outside a qt/
// folder) build without Qt as their libraries do; the window tests sit in
// tests/<lib>/qt/. tests/CMakeLists.txt itself defines the fixtures of both.
TEST(CoreLayout, NoCoreTestProgramLinksQt) {
    const fs::path tests = fs::path(ZELK_SOURCE_DIR) / "tests";
    std::set<std::string> linking;
    for (const auto& entry : fs::recursive_directory_iterator(tests)) {
        const fs::path& file = entry.path();
        if (file.filename() != "CMakeLists.txt" || file.parent_path() == tests ||
            InQtFolder(file))
            continue;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (NamesQt(line))
                linking.insert(fs::relative(file.parent_path(), tests).generic_string());
    }
    EXPECT_EQ(linking, std::set<std::string>{});
}

TEST(CoreLayout, TheChecksSeeQtInACMakeLists) {
    const struct {
        const char* Line;
        bool Qt;
    } cases[] = {
        {"  LIBS zelk_projectdb zelk_shared_qt zelk_test_paths", true},
        {"target_link_libraries(x PRIVATE Qt6::Widgets)", true},
        {"  LIBS zelk_projectdb_qt_extra", true},
        {"  LIBS zelk_projectdb zelk_test_paths NO_LEAK_CHECK)", false},
        {"add_subdirectory(qt)", false},
        {"# the window tests link zelk_shared_qt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesQt(c.Line), c.Qt) << c.Line;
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
