#pragma once
// The independent reader of online data files (onl_reader.py beside this
// header, written from the file's layout, not from the code) run on a file:
// its output lines, one per header field, container and data record.

#include "shared/string_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zelk::fixtures {

inline const std::string OnlReaderScript = ZELK_TEST_DATA_DIR "/../translator/onl_reader.py";

// Runs the reader; gives its output lines, and its exit status in status
// (without status, an exit status other than 0 fails the test).
inline std::vector<std::string> RunOnlReader(const std::string& file, int* status = nullptr) {
    const std::string command = "python3 '" + OnlReaderScript + "' '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int rc = pipe ? pclose(pipe) : -1;
    if (status) {
        *status = rc;
    } else {
        EXPECT_EQ(rc, 0) << out;
    }
    TStringList lines;
    lines.SetText(out);
    return lines.Lines();
}

}  // namespace zelk::fixtures
