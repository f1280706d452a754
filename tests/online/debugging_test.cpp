// What debugging reads from the texts of a net and writes into the
// formal/actual list.

#include "online/online_view.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

// The number has to stand in the line right after the module's opening line. An ID of -1 still
// counts as found, so a true result alone does not promise a usable operation.
TEST(LaunchOperationOfTest, OnlyIdAndANumberAfterModulZero) {
    const struct {
        const char* Script;
        bool Found;
        std::int32_t Operation;
    } cases[] = {
        {"VERSION = 1\r\n[MODUL] 0\r\nID = 12\r\nNAME = x\r\n", true, 12},
        {"[MODUL] 0\r\nID = -1\r\n", true, -1},
        {"[MODUL] 0\r\nID = x\r\n", false, 0},
        {"[MODUL] 0\r\nNAME = 3\r\n", false, 0},
        {"[MODUL] 0\r\n", false, 0},
        {"[MODUL] 1\r\nID = 3\r\n", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        TStringList script;
        script.SetText(c.Script);
        std::int32_t operation = 0;
        EXPECT_EQ(LaunchOperationOf(script, operation), c.Found) << c.Script;
        if (c.Found) EXPECT_EQ(operation, c.Operation) << c.Script;
    }
}

// Lines come in pairs, and only the second of each changes: what follows the comma is replaced,
// CCTRUE also by plain False, and "P.z" without a comma becomes "P.z,False".
TEST(SetActualVars2FalseTest, EveryValueLineBecomesFalse) {
    TStringList list{"FB1.a", "P.x,CCTRUE", "FB2.b", "P.y,True", "FB3.c", "P.z"};
    SetActualVars2False_In_F_A_VarList(list);
    EXPECT_EQ(list.Text(), TStringList({"FB1.a", "P.x,False", "FB2.b", "P.y,False", "FB3.c",
                                        "P.z,False"})
                               .Text());
    // A first line without its partner is left as it is.
    TStringList one{"FB1.a"};
    SetActualVars2False_In_F_A_VarList(one);
    EXPECT_EQ(one[0], "FB1.a");
}

}  // namespace
}  // namespace zelk
