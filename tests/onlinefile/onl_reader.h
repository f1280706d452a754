#pragma once
// The independent reader of online data files (onl_reader.py beside this
// header, written from the file's layout, not from the code) run on a file:
// its output lines, one per header field, container and data record.

#include "shared/run_command.h"
#include "shared/string_list.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::fixtures {

using test::RunCommand;
using test::ShellQuoted;
using test::TRunResult;

inline const std::string OnlReaderScript =
    std::string(ZELK_TEST_DATA_DIR) + "/../onlinefile/onl_reader.py";

// Runs the reader; gives its output lines, and its exit status in status
// (without status, an exit status other than 0 fails the test).
inline std::vector<std::string> RunOnlReader(const std::string& file, int* status = nullptr) {
    const TRunResult run =
        RunCommand("python3 " + ShellQuoted(OnlReaderScript) + " " + ShellQuoted(file));
    const std::string& out = run.Output;
    if (status) {
        *status = run.Status;
    } else {
        EXPECT_EQ(run.Status, 0) << out;
    }
    TStringList lines;
    lines.SetText(out);
    return lines.Lines();
}

}  // namespace zelk::fixtures
