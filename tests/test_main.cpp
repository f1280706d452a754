// The main of every test program. A program holds the tests of one folder;
// CTest runs the tests of each source file in a process of their own, named
// by --unit=<path of the file below tests/>. --units=<path>,<path>,... lists
// every file of the program instead and fails when a test of the program
// comes from none of them, so that no test goes unrun. Without either, the
// program runs as GoogleTest's own main would.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// True when the test was written in the file: its recorded name ends with
// the file's path below tests/.
bool WrittenIn(const std::string& testFile, const std::string& unit) {
    const std::string suffix = "tests/" + unit;
    return testFile.size() >= suffix.size() &&
           testFile.compare(testFile.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           (testFile.size() == suffix.size() ||
            testFile[testFile.size() - suffix.size() - 1] == '/');
}

bool WrittenInAny(const std::string& testFile, const std::vector<std::string>& units) {
    for (const std::string& unit : units)
        if (WrittenIn(testFile, unit))
            return true;
    return false;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos;
         start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

template <class F>
void ForEachTest(F&& visit) {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            visit(*suite.GetTestInfo(t));
    }
}

std::string FullName(const ::testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + "." + test.name();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<std::string> units;
    std::vector<std::string> programUnits;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--unit=", 0) == 0) {
            units.push_back(argument.substr(7));
        } else if (argument.rfind("--units=", 0) == 0) {
            programUnits = SplitAtCommas(argument.substr(8));
        } else {
            std::fprintf(stderr, "Unknown argument: %s\n", argument.c_str());
            return 2;
        }
    }

    if (!programUnits.empty()) {
        int strays = 0;
        ForEachTest([&](const ::testing::TestInfo& test) {
            if (!WrittenInAny(test.file(), programUnits)) {
                std::fprintf(stderr, "%s (%s) is in no file the tests are run by\n",
                             FullName(test).c_str(), test.file());
                ++strays;
            }
        });
        return strays == 0 ? 0 : 1;
    }

    if (!units.empty()) {
        std::string filter;
        ForEachTest([&](const ::testing::TestInfo& test) {
            if (WrittenInAny(test.file(), units))
                filter += (filter.empty() ? "" : ":") + FullName(test);
        });
        if (filter.empty()) {
            std::fprintf(stderr, "No test is written in %s\n", units.front().c_str());
            return 1;
        }
        GTEST_FLAG_SET(filter, filter);
    }
    return RUN_ALL_TESTS();
}
