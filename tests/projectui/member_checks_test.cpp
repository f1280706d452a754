/*
 * Runs the member checks on plain values, without a dialog or a database. Each check returns a
 * list of findings, where an empty list means that the input passes, Blocks separates a refusal
 * from a mere remark, and HelpContext carries the help page in some cases. Several checks also
 * write back through reference parameters, such as the warned flag, the OB number or the two
 * timing values, so the tests look at those after the call too. Definitions are handed over either
 * as text in rows or as an object read from such text.
 */
#include "projectui/member/member_checks.h"

#include "projectui/language_definitions.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

// Looks for a fragment in any finding, so a test need not fix the full wording. An empty fragment
// would match the first finding there is, which is why the callers ask for an empty expected
// message first.
bool Contains(const TCheckFindings& findings, const std::string& part) {
    for (const TCheckFinding& f : findings)
        if (f.Text.find(part) != std::string::npos) return true;
    return false;
}

// The row carries its kind as text, taken from the same table the project uses, so the check has
// to recognise the kind by that text.
TMemberCheckRow Row(std::int32_t serial, const std::string& name, TMemberType kind,
                    const std::string& definitions) {
    return TMemberCheckRow{serial, name, strMemberType[kind], definitions};
}

// A number is compared only with numbers of its own sort: UDT 12 passes although the resource has
// DB 12 and Motor has FB 12, while UDT 7 meets Recipe.
TEST(MemberChecks, NamesAndNumbersAreSingleInTheResource) {
    // Valve has no definitions and so no number to clash with. Pump holds 012, which does not
    // count as equal to 12: the case with FB number 12 expects Motor alone.
    const std::vector<TMemberCheckRow> rows = {
        Row(1, "Res1", etResource, "[S7]\r\nDBNumber=12\r\n"),
        Row(2, "Motor", etTypePrapFB, "[S7]\r\nFBNumber=12\r\n"),
        Row(3, "Valve", etTypePrapFB, ""),
        Row(4, "Pump", etTypePrapFB, "[S7]\r\nFBNumber=012\r\n"),
        Row(5, "Calc", etFunction, "[S7]\r\nFCNumber=3\r\n"),
        Row(6, "Recipe", etTypeStructure, "[S7]\r\nUDTNumber=7\r\n"),
    };
    struct Case {
        const char* what;
        TMemberType kind;
        std::string name;
        TMemberNumberFields numbers;
        std::vector<std::string> messages;  // the conflicting members, in order
    };
    TMemberNumberFields fb12;
    fb12.edFBNumber = "12";
    TMemberNumberFields fb13;
    fb13.edFBNumber = "13";
    TMemberNumberFields udt12;
    udt12.edUDTNumber = "12";
    TMemberNumberFields udt7;
    udt7.edUDTNumber = "7";
    // The name cases use the free number 13, so that a finding can only come from the name. A new
    // FB called Calc meets the function of that name; one called Motor is not reported against the
    // FB type Motor.
    const Case cases[] = {
        {"same FB number", etTypePrapFB, "Drive", fb12, {"Motor"}},
        {"other FB number", etTypePrapFB, "Drive", fb13, {}},
        {"UDT meets no DB number", etTypeStructure, "Batch", udt12, {}},
        {"UDT meets UDT number", etTypeStructure, "Batch", udt7, {"Recipe"}},
        {"named like a function", etTypePrapFB, "Calc", fb13, {"Calc"}},
        {"named like an FB type", etTypePrapFB, "Motor", fb13, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Serial number 99 belongs to no row, so each row counts as another member.
        TMemberCheckNode node{c.name, 99, 0, c.kind, false, c.numbers};
        const TCheckFindings f = CheckNameAndNumbersAsSingleInProject(node, rows, Lng_S7_300);
        // The sizes must agree before the loop, which uses the index of the findings for the
        // expected names as well.
        ASSERT_EQ(f.size(), c.messages.size());
        for (std::size_t i = 0; i < f.size(); ++i) {
            EXPECT_TRUE(f[i].Blocks);
            // The quotes are part of the search, so a name does not match inside a longer one.
            EXPECT_NE(f[i].Text.find("\"" + c.messages[i] + "\""), std::string::npos) << f[i].Text;
        }
    }
    TMemberCheckNode node{"Drive", 99, 0, etTypePrapFB, false, fb12};
    const TCheckFindings f = CheckNameAndNumbersAsSingleInProject(node, rows, Lng_S7_300);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].Text, "ERROR in Member \"Drive\": The FB-Number FB12 exists already in RESOURCE "
                         "\"Res1\" / MEMBER \"Motor\". Choose an other one.");
    // The node itself is no conflict.
    node.SerialNo = 2;
    // Serial number 2 is Motor's row, the one that clashed before; the check now skips it by its
    // number, although the node is still named Drive.
    EXPECT_TRUE(CheckNameAndNumbersAsSingleInProject(node, rows, Lng_S7_300).empty());
}

// The limit is 40 characters and applies to S7 only: 41 characters pass under ST. The finding
// blocks the first time and sets the warned flag, so a second call with the same flag lets the
// same text through.
TEST(MemberChecks, S7DescriptionWarnsOncePerOK) {
    const std::string d40(40, 'd'), d41(41, 'd');
    struct Case {
        const char* shortCut;
        std::string text;
        bool blocks;
    } cases[] = {{"S7", d41, true}, {"S7", d40, false}, {"ST", d41, false}};
    for (const Case& c : cases) {
        for (int ok = 0; ok < 2; ++ok) {  // every OK starts unwarned
            // The flag belongs inside the loop. If it outlived one round, the second round would
            // start warned and the long description would give no finding.
            bool warned = false;
            TCheckFindings f = CheckS7Description(c.shortCut, c.text, warned);
            EXPECT_EQ(AnyBlocks(f), c.blocks) << c.shortCut << c.text.size();
            EXPECT_EQ(f.size(), c.blocks ? 1u : 0u);
            EXPECT_TRUE(CheckS7Description(c.shortCut, c.text, warned).empty());
        }
    }
}

// A task has either a single event or an interval, so storing one removes the key of the other,
// and an empty text removes both. A refused text leaves both keys and both values as they were.
TEST(MemberChecks, TaskTimingText) {
    struct Case {
        const char* text;
        const char* single;    // key after, "-" when missing
        const char* interval;  // key after
        const char* message;
    } cases[] = {
        {"T#5s", "-", "T#5s", ""},
        {"Tx", "Tx", "-", ""},
        {".x", ".x", "-", ""},
        {"_x", "Old", "T#1s", "Begin your Text by a letter! Text not stored."},
        {"T#x", "Old", "T#1s", "Begin your Text by a digit! Text not stored."},
        {"", "-", "-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both keys are there at the start of each case, so a removal can be told from a key that
        // never existed.
        auto ini = ReadLanguageDefinitions("[S7]\r\nSINGLE=Old\r\nINTERVAL=T#1s\r\n");
        std::string single = "Old", interval = "1000";
        const TCheckFindings f = StoreTaskTiming(*ini, "S7", c.text, "Task1", single, interval);
        // The default "-" marks a missing key, which an empty default could not tell from an empty
        // value.
        EXPECT_EQ(ini->ReadString("S7", ldSingle, "-"), c.single);
        EXPECT_EQ(ini->ReadString("S7", ldInterval, "-"), c.interval);
        if (*c.message) {
            ASSERT_EQ(f.size(), 1u);
            EXPECT_EQ(f[0].Text, c.message);
            EXPECT_EQ(single, "Old");
            EXPECT_EQ(interval, "1000");
        } else {
            EXPECT_TRUE(f.empty());
        }
    }
    std::string single, interval;
    auto ini = ReadLanguageDefinitions("");
    StoreTaskTiming(*ini, "S7", "T#5s", "Task1", single, interval);
    // The value is in milliseconds, 5 s giving 5000, whereas the INTERVAL key keeps the text as
    // typed, T#5s.
    EXPECT_EQ(interval, "5000");
    EXPECT_EQ(single, "");
}

// Both limits are tested on their edge: a name of 7 characters passes and one of 8 is refused;
// priority 31 passes and 32 is refused. A priority that is no number is refused as well.
TEST(MemberChecks, PhoenixTaskLimits) {
    EXPECT_FALSE(AnyBlocks(CheckPhoenixTaskName("Task_07")));
    EXPECT_TRUE(AnyBlocks(CheckPhoenixTaskName("Task_008")));
    EXPECT_FALSE(AnyBlocks(CheckPhoenixTaskPriority("31")));
    EXPECT_TRUE(Contains(CheckPhoenixTaskPriority("32"), "The maximum priority 31 for tasks"));
    EXPECT_TRUE(Contains(CheckPhoenixTaskPriority("3x"), "PRIORITY"));
}

// The OB number is passed by reference and may be changed. OB 35 does not go with priority 1 and
// is refused, OB 1 passes, and -1 stands for no number yet and is replaced by the fitting 1.
TEST(MemberChecks, TaskOBNumberFitsPriorityAndInterval) {
    std::string ob = "35";
    TCheckFindings f = CheckTaskOBNumber(ob, "1", "", "");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].Blocks);
    EXPECT_EQ(f[0].HelpContext, 225);
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(f[0].Text.rfind("There is a trouble with the parameters\n\rOB-Number:  35", 0), 0u);
    ob = "1";
    EXPECT_TRUE(CheckTaskOBNumber(ob, "1", "", "").empty());
    ob = "-1";
    EXPECT_TRUE(CheckTaskOBNumber(ob, "1", "", "").empty());
    EXPECT_EQ(ob, "1");
}

// An empty number is treated like 0 and gets the same message, as a data block must be at least 1.
// 5a fails as a number, with another message.
TEST(MemberChecks, StructureInstanceDataBlock) {
    struct Case {
        const char* db;
        const char* message;  // part of the blocking message, "" when it passes
    } cases[] = {{"0", ">=1"}, {"", ">=1"}, {"5", ""}, {"5a", "DB Number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        const TCheckFindings f = CheckStructureInstanceDB("Recipe1", c.db);
        EXPECT_EQ(AnyBlocks(f), *c.message != '\0');
        if (*c.message) EXPECT_TRUE(Contains(f, c.message));
    }
}

TEST(MemberChecks, Resource) {
    EXPECT_TRUE(CheckResource("Res1", Lng_C, "PROCESSOR zero", {}, "").empty());
    // The checked name joins resource and type with a dot: 20 characters, the dot and 15 more make
    // 36. The instance name M1 does not enter into it.
    const TCheckFindings f = CheckResource("Res_With_A_Long_Name", Lng_S7_300, "CPU315-2DP",
                                           {{"M1", "Motor_Type_Long"}}, "");
    EXPECT_TRUE(AnyBlocks(f));
    EXPECT_TRUE(Contains(f, "The NAME \"Res_With_A_Long_Name.Motor_Type_Long\" with 36 characters "
                            "is to long."));
    EXPECT_FALSE(Contains(f, "PROCESSOR"));
    const TCheckFindings none = CheckResource("Res1", spr_none_Language, "", {}, "");
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(none[0].HelpContext, 149);
    // A BOOL member is refused while the last argument is empty and accepted once it holds 9; all
    // else is the same in both calls.
    EXPECT_TRUE(AnyBlocks(CheckResource("Res1", Lng_S7_300, "CPU315", {{"B1", "BOOL"}}, "")));
    EXPECT_FALSE(AnyBlocks(CheckResource("Res1", Lng_S7_300, "CPU315", {{"B1", "BOOL"}}, "9")));
}

// These findings are remarks only: a faulty definition is reported but does not block. An
// enumeration needs its parentheses, and an array of TON is reported where one of INT passes.
TEST(MemberChecks, StructureDefinitions) {
    struct Case {
        const char* kind;
        const char* text;
        const char* message;  // part of the message, "" when it passes
    } cases[] = {
        {"ENUMERATION", "(a,b)", ""},
        {"ENUMERATION", "a,b", "Missing \"(\" or \")\""},
        {"STRING", "STRING[20]", ""},
        {"ARRAY", "ARRAY[1..10] OF INT", ""},
        {"ARRAY", "ARRAY[1..10] OF TON", "The Choosed DDT: ARRAY[1..10] OF TON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TCheckFindings f = CheckStructureDefinition(c.kind, c.text, false);
        if (*c.message) {
            EXPECT_TRUE(Contains(f, c.message));
            EXPECT_FALSE(AnyBlocks(f));
        } else {
            EXPECT_TRUE(f.empty());
        }
    }
}

// The DB number is required only if the type has an FB number in the section of the language in
// use. FBNumber=12 under [ST] does not count for S7-300, so that case passes without a DB. A task
// of "0" counts as none, like an empty type name.
TEST(MemberChecks, ProgramInstance) {
    struct Case {
        const char* what;
        const char* typeName;
        const char* typeDefinitions;
        const char* task;
        const char* db;
        const char* message;  // part of the blocking message, "" when it passes
    } cases[] = {
        {"type with FB number, no DB", "Prog", "[S7]\r\nFBNumber=12\r\n", "Task1", "",
         "ERROR: Enter a DB number to INSTANCE PROGRAM:  Inst1 "},
        {"type with FB number, DB given", "Prog", "[S7]\r\nFBNumber=12\r\n", "Task1", "4", ""},
        {"FB number of another section", "Prog", "[ST]\r\nFBNumber=12\r\n[S7]\r\nFCNumber=3\r\n",
         "Task1", "", ""},
        {"no task", "Prog", "", "0", "", "misses one of the parameters"},
        {"no type", "", "", "Task1", "", "misses one of the parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TCheckFindings f = CheckProgramInstance(Lng_S7_300, "Inst1", "Inst1", c.typeName,
                                                      c.typeDefinitions, c.task, c.db);
        EXPECT_EQ(AnyBlocks(f), *c.message != '\0');
        if (*c.message) EXPECT_TRUE(Contains(f, c.message));
    }
}

// An empty DB number is allowed, an empty subroutine number is not. The name limits are tested on
// their edge: 12 characters for a Phoenix type and 24 for an S7 function pass, one more gives a
// finding.
TEST(MemberChecks, NumberFields) {
    EXPECT_TRUE(CheckDBNumberField("", "M").empty());
    EXPECT_TRUE(CheckDBNumberField("12", "M").empty());
    EXPECT_TRUE(AnyBlocks(CheckDBNumberField("1x", "M")));
    EXPECT_TRUE(Contains(CheckS7BlockNumber("", "5"), "Type in once more the PROCESSOR of RRESOURCE"));
    bool accepted = true;
    EXPECT_TRUE(Contains(CheckSubRoutineNumber("CPU 222", "", accepted), "Subroutine number is empty!"));
    const TCheckFindings f = CheckSubRoutineNumber("PLC", "3", accepted);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].HelpContext, 249);
    // The flag is an output beside the finding: a processor the check does not take leaves it
    // false.
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(Contains(CheckSubRoutineNumber("CPU222", "x", accepted), "Subroutine number"));
    EXPECT_TRUE(CheckPhoenixTypeName("Type_Name_12").empty());
    EXPECT_TRUE(AnyBlocks(CheckPhoenixTypeName("Type_Name_013")));
    EXPECT_TRUE(CheckS7CallFunctionName(std::string(24, 'f')).empty());
    EXPECT_FALSE(CheckS7CallFunctionName(std::string(25, 'f')).empty());
}

// The second argument is either one number or a list of alternatives, any of which fits. Whole
// numbers are compared: 1 does not fit the list although the digit occurs in each entry, and -1
// fits nothing here.
TEST(MemberChecks, TaskTimingOfAPageChange) {
    EXPECT_TRUE(OBNumberFits("35", "35"));
    EXPECT_TRUE(OBNumberFits("101", "only one:100,101,102"));
    EXPECT_FALSE(OBNumberFits("1", "only one:100,101,102"));
    EXPECT_FALSE(OBNumberFits("35", "-1"));
    struct Case {
        const char* text;
        const char* single;
        const char* interval;
    } cases[] = {{"Start", "Start", ""}, {" ", "", ""}, {"T#5s", "", "5000"}, {"T#100", "", "1"}};
    for (const Case& c : cases) {
        // Both values start filled, so the test also shows that the one not used is cleared; a
        // single blank as text clears both.
        std::string single = "x", interval = "y";
        TaskTimingOfText(c.text, single, interval);
        EXPECT_EQ(single, c.single) << c.text;
        EXPECT_EQ(interval, c.interval) << c.text;
    }
}

}  // namespace
}  // namespace zelk
