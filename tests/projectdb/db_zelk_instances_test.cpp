// Instances and parameters of the project database component: binding a
// formal parameter, faulty and doubly bound bindings, the deleters of
// bindings, and the readers against the real schema.

#include "projectdb/component_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::Column;
using test::TMessageLine;

// A timer type with the formal parameters In1 and Out1, its instances T1
// and T2 in the fixture's member, and the member's variables Start (input)
// and Q1 (address output).
class InstancesTest : public test::VariableComponentTest {
protected:
    // The fixture's base set-up creates Member, which everything here hangs on, so it runs first.
    // Timer comes next because its key is passed as the type of T1 and T2.
    void SetUp() override {
        VariableComponentTest::SetUp();
        Timer = AddMember("Timer");
        // The formal parameters belong to the type and not to its instances: T1 and T2 share the
        // keys of In1 and Out1, so a binding is identified by the instance and the formal key
        // together.
        In1 = AddVariable(Timer, "In1", ltVar, -1, ioIn);
        Out1 = AddVariable(Timer, "Out1", ltVar, -1, ioOut);
        T1 = AddMember("T1", etInstanceFB, Member, Timer);
        T2 = AddMember("T2", etInstanceFB, Member, Timer);
        Start = AddVariable(Member, "Start", ltVar, -1, ioIn);
        Q1 = AddVariable(Member, "Q1", ltVar, -1, ioAddrOut, "A0.0");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the key of Q1.
        ASSERT_GT(Q1, 0);
    }
    // The bindings of the instance's formal variable: SERIALNO, ACTUALVARKEY,
    // ACTUALMEMBERID.
    std::vector<TFbRow> Bindings(std::int32_t instance, std::int32_t formal) {
        // Sorted by serial number, so expected rows can be written in the order of their keys. A
        // NULL column comes back as empty text.
        return Rows("SELECT SERIALNO, ACTUALVARKEY, ACTUALMEMBERID FROM INSTANCES "
                    "WHERE MEMBERKEY = ? AND FORMALVARKEY = ? ORDER BY SERIALNO",
                    {std::int64_t{instance}, std::int64_t{formal}});
    }
    // Binds with the fixture's member as the source of the actual variable. The result is the
    // serial number of a new binding, or -1 when no row was added.
    std::int32_t Bind(std::int32_t instance, std::int32_t actual, std::int32_t formal,
                      std::int32_t actualMember) {
        return Data.Instances().InsertInInstances(instance, actual, Member, formal, actualMember);
    }

    std::int32_t Timer = 0, In1 = 0, Out1 = 0, T1 = 0, T2 = 0, Start = 0, Q1 = 0;
};

// Rows returns its columns as text, so keys are turned into text before they are compared.
std::string Text(std::int32_t key) { return std::to_string(key); }

TEST_F(InstancesTest, AFormalParameterIsBoundOnceAndThenOnlyItsActualMemberChanges) {
    const std::int32_t first = Bind(T1, Start, In1, Member);
    ASSERT_GT(first, 0);
    const std::int32_t line = AddMember("Line");
    struct Case {
        const char* What;
        std::int32_t ActualMember;
        std::string Stored;  // ACTUALMEMBERID of the one binding afterwards
    };
    // The cases run in this order on one binding. The third replaces Member by Line, so a case
    // without actual member placed after it would find Line and not Member.
    const Case cases[] = {
        {"the same actual member writes nothing", Member, Text(Member)},
        {"no actual member writes nothing", -1, Text(Member)},
        {"another actual member is written into the binding", line, Text(line)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The result is -1 in all three cases, also in the third, which does write: it means that
        // no row was added, not that nothing changed. Only the stored row tells the cases apart.
        EXPECT_EQ(Bind(T1, Start, In1, c.ActualMember), -1);
        // Comparing the whole list also shows that no second row appeared and that the binding
        // kept its serial number.
        EXPECT_EQ(Bindings(T1, In1), (std::vector<TFbRow>{{Text(first), Text(Start), c.Stored}}));
    }

    // A new binding without actual member stores none.
    const std::int32_t output = Bind(T1, Q1, Out1, -1);
    ASSERT_GT(output, 0);
    EXPECT_EQ(Bindings(T1, Out1), (std::vector<TFbRow>{{Text(output), Text(Q1), ""}}));
    // Rows shows NULL as empty text, so the test for NULL is made in SQL. Only the output binding
    // lacks the actual member here, hence 1.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INSTANCES WHERE ACTUALMEMBERID IS NULL"), "1");

    // A formal variable bound twice shows as a fault, and a further binding
    // is a third one.
    Run("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, ACTUALVARKEY, ACTUALSOURCEKEY, "
        "FORMALVARKEY) VALUES (900, ?, ?, ?, ?)",
        {std::int64_t{T1}, std::int64_t{Start}, std::int64_t{Member}, std::int64_t{In1}});
    // The row with serial number 900 was written by plain SQL past the component, which connects
    // again before it reads.
    Connect();
    const std::vector<TInstanceFailure> failures = Data.Instances().GetInstancefailures();
    // The reader lists each of the two rows of the doubly bound parameter. InstanceKey is the
    // serial number of the binding, not the key of the instance member T1.
    EXPECT_EQ(Column(failures, [](const TInstanceFailure& f) { return f.InstanceKey; }),
              (std::vector<std::string>{Text(first), "900"}));
    EXPECT_EQ(Column(failures, [](const TInstanceFailure& f) { return f.FormalKey; }),
              (std::vector<std::string>{Text(In1), Text(In1)}));
    // With exactly one binding the same call returned -1. With two there is no single row to bring
    // up to date, so it inserts: 2 rows become 3.
    EXPECT_GT(Bind(T1, Start, In1, line), 0);
    EXPECT_EQ(Bindings(T1, In1).size(), 3u);
    EXPECT_TRUE(Lines.empty());
}

TEST_F(InstancesTest, DeletersOfBindingsTakeOnlyTheirRowsAndFailAlone) {
    // The generated key is expected before the fixed numbers 801 to 803 in every sorted list
    // below, so the keys the database hands out here must stay under 801.
    const std::int32_t bound = Bind(T1, Start, In1, Member);
    Run("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, ACTUALVARKEY) VALUES (801, ?, ?)",
        {std::int64_t{T2}, std::int64_t{Start}});  // no formal variable
    Run("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, FORMALVARKEY) VALUES (802, ?, ?)",
        {std::int64_t{T2}, std::int64_t{Out1}});  // no actual variable
    Run("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY, FORMALVARKEY, ACTUALVARKEY) "
        "VALUES (803, ?, ?, ?)",
        {std::int64_t{T2}, std::int64_t{Out1}, std::int64_t{Q1}});
    Connect();
    // Reads the table anew at each call, so the same lambda gives the state after each delete.
    const auto keys = [&] {
        std::vector<std::string> values;
        for (const TFbRow& row : Rows("SELECT SERIALNO FROM INSTANCES ORDER BY SERIALNO"))
            values.push_back(row.at(0));
        return values;
    };
    // As a formal key, -1 stands for rows whose formal variable is NULL. That takes 801 alone; 802
    // and 803 both name Out1.
    EXPECT_TRUE(Data.Instances().DeleteInstancesByformalVarID(-1));
    EXPECT_EQ(keys(), (std::vector<std::string>{Text(bound), "802", "803"}));
    // Takes the rows whose actual variable is NULL, which is 802. The two complete bindings stay.
    EXPECT_TRUE(Data.Instances().DeleteInstancesByAccKey_isNull());
    EXPECT_EQ(keys(), (std::vector<std::string>{Text(bound), "803"}));

    // A dialog holds a new binding when a delete meets another user's edit.
    Data.SetLockMode(lmUser);
    // In lmUser the new row stays pending until the lock mode returns to lmUnlocked, so a failing
    // delete that rolled back too much would lose it.
    const std::int32_t pending = Bind(T2, Start, In1, Member);
    ASSERT_GT(pending, 0);
    // The uncommitted update keeps row 803 locked. That row binds Out1 to Q1, so the delete by
    // formal variable and the delete by actual variable both run into it.
    TFbTransaction user(Db);
    user.Execute("UPDATE INSTANCES SET ACTUALSOURCEKEY = NULL WHERE SERIALNO = 803");
    EXPECT_FALSE(Data.Instances().DeleteInstancesByformalVarID(Out1));
    EXPECT_FALSE(Data.Instances().DeleteInstancesByVarID(Q1));
    // The other user's edit is given up before the dialog ends, so row 803 is unchanged and free
    // again for what follows.
    user.Rollback();
    // Two failed calls leave three lines: the delete by actual variable first warns with the name
    // of the variable and then reports its failure, while the delete by formal variable reports
    // only the failure.
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{{flError, "[Error] Instances not deleted!"},
                                                {flWarning, "[Warning] Trying to delete all "
                                                            "references of Q1!"},
                                                {flError, "[Error] Instances not deleted!"}}));
    // Leaving lmUser makes the pending binding visible to the reads of the fixture. The list then
    // shows it next to 803, which neither failed delete removed.
    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(keys(), (std::vector<std::string>{Text(bound), Text(pending), "803"}));
    // The formal key is shared by all instances of the type, so one call removes the binding of T1
    // and the one of T2.
    EXPECT_TRUE(Data.Instances().DeleteInstancesByformalVarID(In1));
    EXPECT_EQ(keys(), (std::vector<std::string>{"803"}));
}

TEST_F(InstancesTest, AnAddressOutputBoundToTwoFormalOutputsIsFound) {
    EXPECT_FALSE(Data.Instances().GetDoubleAddressOutput(static_cast<std::int32_t>(Resource)));
    Bind(T1, Q1, Out1, Member);
    // One use of an address output is no fault; the reader answers true from the second binding
    // on.
    EXPECT_FALSE(Data.Instances().GetDoubleAddressOutput(static_cast<std::int32_t>(Resource)));
    EXPECT_TRUE(Data.Instances().GetDoubleAddressOutPutAsView().empty());
    // The formal variable is Out1 again, but in the other instance. That counts as a second output
    // writing to the address of Q1.
    Bind(T2, Q1, Out1, Member);
    EXPECT_TRUE(Data.Instances().GetDoubleAddressOutput(static_cast<std::int32_t>(Resource)));
    const std::vector<TDoubleAddressOutput> view = Data.Instances().GetDoubleAddressOutPutAsView();
    // The view has a row for each binding involved, not one for each address, so Q1 appears twice.
    // Declaration names the member that declares it and Implementation the instance that uses it.
    EXPECT_EQ(Column(view, [](const TDoubleAddressOutput& o) { return o.Name; }),
              (std::vector<std::string>{"Q1", "Q1"}));
    EXPECT_EQ(Column(view, [](const TDoubleAddressOutput& o) { return o.StorageType; }),
              (std::vector<std::string>{"Address Output", "Address Output"}));
    EXPECT_EQ(Column(view, [](const TDoubleAddressOutput& o) { return o.Declaration; }),
              (std::vector<std::string>{"Conveyor", "Conveyor"}));
    EXPECT_EQ(Column(view, [](const TDoubleAddressOutput& o) { return o.Implementation; }),
              (std::vector<std::string>{"T1", "T2"}));
    // Another resource has none.
    EXPECT_FALSE(
        Data.Instances().GetDoubleAddressOutput(static_cast<std::int32_t>(Resource) + 100));
}

TEST_F(InstancesTest, ReadersWorkOnTheSchema) {
    // The expected values that concern bindings rest on this single row: In1 of T1 is bound to
    // Start, and Out1 stays unbound.
    const std::int32_t binding = Bind(T1, Start, In1, Member);
    ASSERT_GT(binding, 0);
    // GetInstancesByAccessID searches by the key of the ACCESS row, which is not the key of the
    // variable.
    const std::int32_t startAccess = std::stoi(AccessKeyOf(Start));
    // Each reader is wrapped in a function that reduces its rows to one column of text, so readers
    // with different row types fit into one table.
    struct Case {
        const char* What;
        std::function<std::vector<std::string>()> Read;
        std::vector<std::string> Values;
    };
    const auto name = [](const TFormalParameter& p) { return p.Name; };
    const auto varName = [](const TTypeParameter& p) { return p.VarName; };
    const auto formal = [](const TInstanceBinding& b) { return b.FormalVariable; };
    const auto key = [](const TInstanceRecord& r) { return r.Key; };
    auto& store = Data.Instances();
    const Case cases[] = {
        {"GetFormalParameterFromMember",
         [&] { return Column(store.GetFormalParameterFromMember(Timer), name); },
         {"In1", "Out1"}},
        {"GetOrderedFormalParameterFromMember",
         [&] {
             return Column(store.GetOrderedFormalParameterFromMember(Timer),
                           [](const TFormalParameter& p) { return p.Usage; });
         },
         {"Input", "Output"}},
        {"GetParameterFromMember formal",
         [&] { return Column(store.GetParameterFromMember(Timer, akFormalVariable), varName); },
         {"In1", "Out1"}},
        {"GetParameterFromMember actual",
         [&] { return Column(store.GetParameterFromMember(Member, akActualVariable), varName); },
         {"Q1"}},
        {"GetParameterFromMemberOrderedByVarName",
         [&] {
             return Column(store.GetParameterFromMemberOrderedByVarName(Timer, akFormalVariable),
                           varName);
         },
         {"In1", "Out1"}},
        {"GetAssignedActualToFormalParams",
         [&] {
             // Both parameters of the type are expected although only In1 is bound in an instance.
             return Column(store.GetAssignedActualToFormalParams(Timer),
                           [](const TTypeParameter& p) { return p.VariablesKey; });
         },
         {Text(In1), Text(Out1)}},
        {"GetParameterFromStructType",
         [&] {
             return Column(store.GetParameterFromStructType(T1, Member),
                           [](const TStructFieldParameter& p) { return p.VarName; });
         },
         {}},
        {"ParameterExists", [&] { return Column(store.ParameterExists(T1), formal); }, {"In1"}},
        {"ParameterExists of a formal variable",
         [&] { return Column(store.ParameterExists(T1, Out1), formal); },
         {}},
        {"GetActualAndFormalVarData",
         [&] {
             // Works from the bindings that exist: the unbound Out1 gives no row, so Start is the
             // only entry.
             return Column(store.GetActualAndFormalVarData(T1),
                           [](const TInstanceBinding& b) { return b.ActualVariable; });
         },
         {"Start"}},
        {"GetActualAndFormalVarData local instance",
         [&] {
             return Column(store.GetActualAndFormalVarData(T1), [](const TInstanceBinding& b) {
                 // The key is optional. An absent one becomes empty text, which cannot be mistaken
                 // for a key.
                 return b.LocalInstanceMemberID ? Text(*b.LocalInstanceMemberID) : std::string();
             });
         },
         {Text(Member)}},
        {"GetInstancesByAccessID",
         [&] {
             return Column(store.GetInstancesByAccessID(startAccess),
                           [](const TInstanceUse& u) { return u.MemberName; });
         },
         {"T1"}},
        {"GetInstancesbyMemID_VarID",
         [&] { return Column(store.GetInstancesbyMemID_VarID(Member, Start), key); },
         {Text(binding)}},
        {"GetInstanceIDByVarKey formal",
         [&] { return Column(store.GetInstanceIDByVarKey(Member, In1, akFormalVariable), key); },
         {Text(binding)}},
        {"GetInstanceIDByVarKey actual",
         [&] { return Column(store.GetInstanceIDByVarKey(T1, Start, akActualVariable), key); },
         {Text(binding)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Read(), c.Values);
    }
    // Without a kind of variable the reader gives no rows instead of searching both kinds, and the
    // single-key reader below gives -1.
    EXPECT_TRUE(Data.Instances().GetInstanceIDByVarKey(Member, In1, akNotSpecified).empty());
    EXPECT_EQ(Data.Instances().GetInstanceIDByFormalVarKey(Member, In1, akFormalVariable), binding);
    // This reader takes Member for the actual variable too, where the list reader
    // GetInstanceIDByVarKey is called with the instance T1 in its actual case.
    EXPECT_EQ(Data.Instances().GetInstanceIDByFormalVarKey(Member, Start, akActualVariable),
              binding);
    EXPECT_EQ(Data.Instances().GetInstanceIDByFormalVarKey(Member, In1, akNotSpecified), -1);
    EXPECT_TRUE(Data.Instances().ActualVariableExistsInInstances(Start));
    // In1 does occur in a binding, but as the formal variable, and that does not count here.
    EXPECT_FALSE(Data.Instances().ActualVariableExistsInInstances(In1));
}

// A resource's bindings read at once are, member by member, what each
// instance member's own reader gives.
TEST_F(InstancesTest, AResourcesBindingsAreEachInstancesBindings) {
    ASSERT_GT(Bind(T1, Start, In1, Member), 0);
    ASSERT_GT(Bind(T1, Q1, Out1, Member), 0);
    ASSERT_GT(Bind(T2, Start, In1, Member), 0);
    // Joins the compared fields into one text, so a difference shows in the failure message.
    // MemberKey is left out, as it only serves to pick the rows of an instance.
    const auto bindingText = [](const TInstanceBinding& b) {
        return Text(b.ActualVariableID) + "|" + b.ActualVariable + "|" + b.Usage + "|" +
               b.DataType + "|" + b.ActualMember + "|" + Text(b.FormalVariableID) + "|" +
               Text(b.MemberTypeID) + "|" + b.FormalVariable + "|" + b.FormalUsage + "|" +
               (b.LocalInstanceMemberID ? Text(*b.LocalInstanceMemberID) : std::string()) + "|";
    };
    const std::vector<TInstanceBinding> all =
        Data.Instances().GetActualAndFormalVarDataByResource(static_cast<std::int32_t>(Resource));
    for (const std::int32_t instance : {T1, T2}) {
        SCOPED_TRACE(instance);
        std::vector<std::string> fromResource, own;
        for (const TInstanceBinding& binding : all)
            if (binding.MemberKey == instance) fromResource.push_back(bindingText(binding));
        for (const TInstanceBinding& binding : Data.Instances().GetActualAndFormalVarData(instance))
            own.push_back(bindingText(binding));
        // Two empty lists would be equal, so the comparison below needs this check to mean
        // something.
        EXPECT_FALSE(own.empty());
        // Compares the order as well: inside one instance the resource reader must list the
        // bindings as the instance's own reader does.
        EXPECT_EQ(fromResource, own);
    }
    // Two bindings of T1 and one of T2. The loop looks only at these two members, so the total is
    // what rules out rows under another member key.
    EXPECT_EQ(all.size(), 3u);
}

}  // namespace
}  // namespace zelk
