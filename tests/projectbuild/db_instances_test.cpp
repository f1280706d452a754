// The instances and tasks of a member read from a real project database:
// the children in their project-tree order, the count of block types in a
// program type, the tasks of a member's instances and of the instances
// inside its program instances' types, the letter-case setting of each
// child's resource, and the bindings of an instance's formal parameters.

#include "projectbuild/db_instances.h"

#include "db_compiler_fixture.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using test::DBCompilerTest;

using Texts = std::vector<std::string>;

class DBInstancesTest : public DBCompilerTest {
protected:
    static Texts Names(const TInstancesDict& dict) {
        Texts names;
        for (std::int32_t i = 0; i < dict.Count(); ++i) {
            const TInstanceEntry& entry = *dict.GetInstanceEntry(i);
            names.push_back(entry.MemberName + ":" + entry.TypeName + "@" +
                            std::to_string(entry.SortNumber));
        }
        return names;
    }
    static Texts Tasks(const TInstancesDict& dict) {
        Texts names;
        for (std::int32_t i = 0; i < dict.TaskDict->Count(); ++i)
            names.push_back(dict.TaskDict->GetTaskEntry(i)->Name);
        return names;
    }
};

TEST_F(DBInstancesTest, ChildrenInTreeOrderWithTheirTasksAndTheCountOfBlockTypes) {
    const std::int32_t res = NewResource("Res", Lng_Structured_Text);
    const std::int32_t prog = Add("Prog", etTypeProgram, res, 0, 10);
    const std::int32_t motor = Add("Motor", etTypePrapFB, 0, 0, 40);
    const std::int32_t valve = Add("Valve", etTypePrapFB, 0, 0, 41);
    const std::int32_t pair = Add("Pair", etTypeStructure, 0, 0, 42);
    const std::int32_t fast = Add("Fast", etTask, res, 0, 1);
    Definitions(fast, "[ST]\r\nINTERVAL=T#10ms\r\n");
    // Made in another order than the tree shows them.
    const std::int32_t m2 = Add("M2", etInstanceFB, prog, motor, 15);
    const std::int32_t m1 = Add("M1", etInstanceFB, prog, motor, 16);
    Add("V1", etInstanceFB, prog, valve, 14);
    Add("S1", etInstanceStructure, prog, pair, 12);
    Add("Local", etTypeStructure, prog, 0, 11);  // no instance: not taken
    Task(m1, fast);
    Task(m2, fast);

    TStringList counts;
    Globals().DDT_Inst = &counts;
    const TDBInstancesDict program(prog, Data, 10);
    EXPECT_EQ(Names(program), (Texts{"S1:Pair@2", "V1:Valve@4", "M2:Motor@5", "M1:Motor@6"}));
    EXPECT_EQ(counts.Lines(), (Texts{"Valve", "1", "Motor", "2"}));
    // One task used twice gives one entry.
    EXPECT_EQ(Tasks(program), Texts{"Fast"});
    const TTaskEntry& task = *program.TaskDict->GetTaskEntry(0);
    EXPECT_EQ(task.TaskKey, fast);
    EXPECT_EQ(task.MemberType, etTask);
    EXPECT_EQ(task.Definitions->ReadString("ST", "INTERVAL", ""), "T#10ms");
    EXPECT_EQ(program.FindByMemberKey(m1)->TaskKey, fast);
    EXPECT_EQ(program.FindByMemberKey(m1)->Description, "about M1");
    EXPECT_EQ(program.GetInstanceEntry(0)->TaskKey, 0);

    // The resource runs its program instance, and with it the tasks of the
    // instances inside the program type, whatever child comes first there;
    // block types are counted only inside program types.
    const std::int32_t slow = Add("Slow", etTask, res, 0, 2);
    const std::int32_t pi = Add("PI", etInstanceProgram, res, prog, 3);
    Task(pi, slow);
    const TDBInstancesDict resource(res, Data, 0);
    EXPECT_EQ(Names(resource), Texts{"PI:Prog@3"});
    EXPECT_EQ(Tasks(resource), (Texts{"Slow", "Fast"}));
    EXPECT_EQ(counts.Lines(), (Texts{"Valve", "1", "Motor", "2"}));

    // A member without children.
    const TDBInstancesDict none(motor, Data, 40);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.TaskDict->Count(), 0);
}

TEST_F(DBInstancesTest, EachChildTakesTheLetterCaseOfItsOwnResource) {
    const std::int32_t on = NewResource("On", Lng_Structured_Text);
    const std::int32_t onResource = ResourceKey;
    Data.Session().ExecuteWriter("UPDATE RESOURCE SET PROJECT = ? WHERE SERIALNO = ?",
                       {std::string("[Debugger]\r\nCase Sensitive=on\r\n"),
                        std::int64_t{onResource}});
    const std::int32_t holder = Add("Holder", etTypeProgram, on, 0, 1);
    const std::int32_t type = Add("Motor", etTypePrapFB, 0, 0, 2);
    Add("A", etInstanceFB, holder, type, 3);
    NewResource("Off", Lng_Structured_Text);
    Add("C", etInstanceFB, holder, type, 5);

    // A child whose resource is gone (a damaged project) is not taken for
    // one of the resource before it.
    Data.Disconnect();
    Run("ALTER TABLE MEMBER DROP CONSTRAINT FK_M_RESOURCEKEY");
    Run("INSERT INTO MEMBER (SERIALNO, MEMBER, MEMBERTYPE, RESOURCEKEY, TYPEKEY, VERTICALPOS, "
        "PARENTKEY) VALUES (GEN_ID(GEN_MEMBERID, 1), 'B', ?, 999, ?, 4, ?)",
        {std::string(strMemberType[etInstanceFB]), std::int64_t{type}, std::int64_t{holder}});
    Connect();

    const TDBInstancesDict dict(holder, Data, 0);
    ASSERT_EQ(dict.Count(), 3);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"A", true}, {"B", false}, {"C", false}};
    for (std::int32_t i = 0; i < dict.Count(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(dict.GetInstanceEntry(i)->MemberName, expected[i].first);
        EXPECT_EQ(dict.GetInstanceEntry(i)->CaseSensitive, expected[i].second);
    }
}

TEST_F(DBInstancesTest, BindingsCarryTheirActualVariableAndItsDataType) {
    Globals().ProjectLanguage = Lng_Structured_Text;
    const std::int32_t res = NewResource("Res", Lng_Structured_Text);
    const std::int32_t prog = Add("Prog", etTypeProgram, res, 0, 1);
    const std::int32_t drive = Add("Drive", etTypePrapFB, 0, 0, 2);
    const std::int32_t older = Add("Older", etTypePrapFB, 0, 0, 3);
    const std::int32_t panel = Add("Panel", etTypeProgram, res, 0, 4);
    const std::int32_t instance = Add("D1", etInstanceFB, prog, drive, 5);
    Structure("Pair", "[ST]\r\nSTRUCTURE (TYPE)=STRUCTURE (TYPE)\r\n");
    Structure("Buf", "[ST]\r\nARRAY=ARRAY[1..8] OF INT\r\n");
    Structure("Name", "[ST]\r\nSTRING=STRING[20]\r\n");
    Structure("Modes", "[ST]\r\nENUMERATION=(On, Off)\r\n");
    const std::int32_t speed = Var(panel, "Speed", "INT", ioOut);

    struct Case {
        const char* Formal;
        const char* ActualType;  // the actual is a variable of Prog; null: Panel.Speed
        TDataType DataType;
    } cases[] = {
        {"In1", "BOOL", dtBOOL},
        {"Cfg", "Pair", dtStruct},
        {"Arr", "Buf", dtArray},
        {"Txt", "Name", dtString},
        {"Mode", "Modes", dtEnum},
        // After an enumeration: a type nobody declares is not specified.
        {"Other", "Nothing", dtNotSpecified},
        {"Spd", nullptr, dtINT},
    };
    std::vector<std::int32_t> actualKeys;
    for (const Case& c : cases) {
        const std::int32_t formal = Var(drive, c.Formal, "BOOL", ioIn);
        const std::int32_t actual =
            c.ActualType ? Var(prog, std::string("a_") + c.Formal, c.ActualType) : speed;
        actualKeys.push_back(actual);
        ASSERT_GT(Data.Instances().InsertInInstances(instance, actual, drive, formal,
                                                     c.ActualType ? -1 : panel),
                  0);
    }
    // A binding made for the instance's former type is left out.
    const std::int32_t stale = Var(older, "Stale", "BOOL", ioIn);
    ASSERT_GT(Data.Instances().InsertInInstances(instance, actualKeys[0], older, stale, -1), 0);

    const TDBInstancesDict dict(prog, Data, 1);
    ASSERT_EQ(dict.Count(), 1);
    const TInstanceEntry& entry = *dict.GetInstanceEntry(0);
    EXPECT_EQ(entry.TypeKey, drive);
    EXPECT_EQ(entry.Count(), static_cast<std::int32_t>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Formal);
        const auto* param = dynamic_cast<const TFormalParam*>(entry.GetMsrByName(c.Formal));
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->DataType, c.DataType);
        EXPECT_EQ(param->TypeName, c.ActualType ? c.ActualType : "INT");
        EXPECT_EQ(param->ActualSourceKey, drive);
        EXPECT_EQ(param->StorageType, ioIn);
        if (c.ActualType) {
            EXPECT_EQ(param->ActualVarKey, actualKeys[i]);
            EXPECT_EQ(param->ActualName, "");
        } else {
            EXPECT_EQ(param->ActualVarKey, TFormalParam::ActualByName);
            EXPECT_EQ(param->ActualName, "Panel.Speed");
        }
    }
    EXPECT_EQ(entry.GetMsrByName("Stale"), nullptr);
}

}  // namespace
}  // namespace zelk
