// The runtime the generated C and C++ code links with: its standard function
// blocks behave as IEC 61131-3 describes them, checked by a C program of its
// own; the C++ process image is indexed by element and follows its script.

#include "translator/targets/c_cpp/c_compile.h"

#include <gtest/gtest.h>

using zelk::TStringList;
using namespace zelk::fixtures;

TEST(CRuntime, StandardBlocksFollowTheirDescription) {
    TTempFolder folder;
    const std::string check = std::string(ZELK_TEST_DATA_DIR) + "/runtime/std_fb_check.c";
    const std::string program = folder.File("std_fb_check");
    const TRunResult link = LinkC({check}, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output, ""); // not even a warning
    const TRunResult run = RunCommand(Quoted(program));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, "");
}

TEST(CppRuntime, TheImageIsIndexedByElementAndFollowsItsScript) {
    TTempFolder folder;
    const std::string check = std::string(ZELK_TEST_DATA_DIR) + "/runtime/ioplc_check.cpp";
    const std::string program = folder.File("ioplc_check");
    const TRunResult link = LinkCpp({check}, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    EXPECT_EQ(link.Output, "");
    TStringList{"print QW6 QD8 Q1.2", "at 0 IW4=7 IB5=3 I0.3=1", "at 1 IW4=9",
                "at 2 I0.3=0"}
        .SaveToFile(folder.File("script"));
    const TRunResult run =
        RunCommand("IOPLC_SCRIPT=" + Quoted(folder.File("script")) + " " + Quoted(program));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, "cycle 0: QW6=8 QD8=6 Q1.2=1\n"
                          "cycle 1: QW6=10 QD8=6 Q1.2=0\n"
                          "cycle 2: QW6=10 QD8=6 Q1.2=0\n");
}
