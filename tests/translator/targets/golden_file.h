#pragma once
// Golden files of the target writers under tests/data/translator/targets,
// named by their path below it ("step7/step7_resource.awl"): read them, and
// compare lines with one line by line. With the environment variable
// ZELK_UPDATE_GOLDEN set the comparison writes the file instead (to be
// reviewed before it is committed).

#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zelk::fixtures {

inline std::string GoldenPath(const std::string& name) {
    return std::string(ZELK_TEST_DATA_DIR) + "/translator/targets/" + name;
}

inline std::vector<std::string> GoldenLines(const std::string& name) {
    std::ifstream file(GoldenPath(name), std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

inline void ExpectGolden(const std::vector<std::string>& lines, const std::string& name) {
    if (std::getenv("ZELK_UPDATE_GOLDEN")) {
        std::ofstream file(GoldenPath(name), std::ios::binary);
        for (const std::string& line : lines) file << line << '\n';
        return;
    }
    const std::vector<std::string> golden = GoldenLines(name);
    ASSERT_EQ(lines.size(), golden.size()) << name;
    for (std::size_t i = 0; i < golden.size(); ++i)
        EXPECT_EQ(lines[i], golden[i]) << name << " line " << i + 1;
}

}  // namespace zelk::fixtures
