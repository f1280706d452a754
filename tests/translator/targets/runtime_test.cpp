// The runtime the generated C code links with: its standard function blocks
// behave as IEC 61131-3 describes them, checked by a C program of its own.

#include "translator/targets/c_compile.h"

#include <gtest/gtest.h>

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
