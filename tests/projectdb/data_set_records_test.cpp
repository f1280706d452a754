// The typed records of the editable data sets: the columns a select leaves
// out read as none, the current row is the edited one while it is edited,
// and a change writes only the columns it sets.

#include "projectdb/component_fixture.h"
#include "projectdb/records/access_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/member_record.h"
#include "projectdb/records/variables_record.h"

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// Each test adds a variable to the fixture's member, opens one of the component's data sets with a
// select, and turns its current row into a typed record. The select has to run first, because the
// readers, columns and writers work on whatever row is current. A record is a value of its own and
// keeps what it read after the set moves on or the edit is cancelled. Changes go between Edit and
// either Post, which stores them, or Cancel, which drops them.
class DataSetRecordTest : public test::VariableComponentTest {};

TEST_F(DataSetRecordTest, AnAccessRowReadsAlikeThroughEachSelectOfItsTable) {
    const std::int32_t variable = AddVariable(Member, "Pump", ltVar, -1, ioIn, "E1.0", "INT");
    // The key is asked for outside the component, which works because the fixture leaves it
    // unlocked and its writes are committed at once.
    const std::int32_t access = std::stoi(AccessKeyOf(variable));

    // The table's own select has no variable columns: they read as none.
    Data.Sets().GetAccessSelectSQL(access);
    TAccessRecord row = ReadAccessRecord(Data.Q_ACCESS());
    EXPECT_EQ(row.Key, access);
    EXPECT_EQ(row.VarName, "Pump");
    EXPECT_EQ(row.DataType(), dtINT);
    EXPECT_EQ(row.Address, "E1.0");
    // The select has no such column, so the key reads as -1 instead of failing, while VARNAME
    // belongs to the access table itself and is filled.
    EXPECT_EQ(row.VariablesKey, -1);
    EXPECT_EQ(row.Function, "");
    EXPECT_EQ(CurrentKey(Data.Q_ACCESS()), access);

    // The member's accesses bring the variable's key.
    Data.Sets().GetAccessSelectByMemberSQL(Member);
    // This select covers the whole member, so the row is made current by its key before it is
    // read; going on after a miss would check some other row.
    ASSERT_TRUE(LocateKey(Data.Q_ACCESS(), access));
    row = ReadAccessRecord(Data.Q_ACCESS());
    EXPECT_EQ(row.VarName, "Pump");
    EXPECT_EQ(row.VariablesKey, variable);
    EXPECT_EQ(ReadAccessRecord(Data.Q_ACCESS(), Data.Q_ACCESS().RecNo()).VariablesKey, variable);
    EXPECT_FALSE(LocateKey(Data.Q_ACCESS(), access + 1000));
}

TEST_F(DataSetRecordTest, AColumnOfTheRecordsFindsItsPlaceAndReadsAndWritesTheCurrentRow) {
    const std::int32_t variable = AddVariable(Member, "Horn", ltVar, -1, ioOut, "A2.0");
    const std::int32_t access = std::stoi(AccessKeyOf(variable));
    Data.Sets().GetAccessSelectSQL(access);
    TProjectDataSet& set = Data.Q_ACCESS();
    EXPECT_EQ(TAccessColumns::VarName.Index(set), set.FieldIndex("VARNAME"));
    EXPECT_EQ(TAccessColumns::Address.Text(set), "A2.0");
    // A column the select leaves out has no place.
    EXPECT_EQ(TVariablesColumns::Statement.Index(set), -1);
    set.Edit();
    TAccessColumns::Address.SetText(set, "A3.1");
    TAccessColumns::Measurement.SetValue(set, "=H1");
    // The record is taken before Cancel, so it holds the pending address "A3.1"; the read after
    // Cancel gives the stored "A2.0" again.
    const TAccessRecord edited = ReadAccessRecord(set);
    set.Cancel();
    EXPECT_EQ(edited.Address, "A3.1");
    EXPECT_EQ(edited.Measurement, "=H1");
    EXPECT_EQ(ReadAccessRecord(set).Address, "A2.0");
}

TEST_F(DataSetRecordTest, TheEditedRowIsReadAsEditedAndStoredByItsWriters) {
    const std::int32_t variable = AddVariable(Member, "Valve");
    const std::int32_t access = std::stoi(AccessKeyOf(variable));
    Data.Sets().GetAccessSelectSQL(access);
    TProjectDataSet& set = Data.Q_ACCESS();
    set.Edit();
    SetAccessInitial(set, "TRUE");
    SetAccessMeasurement(set, "=B1");
    EXPECT_EQ(ReadAccessRecord(set).Initial, "TRUE");
    set.Post();
    // In SQL a null on either side of || makes the whole text null, so "TRUE/=B1" proves that both
    // columns were stored.
    EXPECT_EQ(Value("SELECT ACCESSINITIAL || '/' || MEASUREMENT FROM ACCESS WHERE SERIALNO = ?",
                    {std::int64_t{access}}),
              "TRUE/=B1");

    Data.Sets().GetMemberSelectSQL(Member);
    const TMemberRecord member = ReadMemberRow(Data.Q_MEMBER());
    EXPECT_EQ(member.Key, Member);
    EXPECT_EQ(member.Name, "Conveyor");
    EXPECT_EQ(member.ResourceKey, Resource);
}

TEST_F(DataSetRecordTest, AVariablesChangeWritesOnlyTheColumnsItSets) {
    const std::int32_t variable = AddVariable(Member, "Lamp", ltVar, -1, ioOut);
    Data.Sets().GetVariablesSelectSQL(variable);
    TProjectDataSet& set = Data.Q_VARIABLES();
    const TVariablesRecord before = ReadVariablesRecord(set);
    // Without a key here the later comparison of the two access keys could pass with none on both
    // sides.
    ASSERT_TRUE(before.AccessKey.has_value());
    EXPECT_FALSE(before.FormulaKey.has_value());
    EXPECT_EQ(before.MemberKey, Member);

    set.Edit();
    // The key 7 needs no formula behind it, since the edit is cancelled and never posted. The
    // fields left out of the braces must keep their values, which the comparisons with the earlier
    // record check.
    WriteVariablesChange(set, {.Statement = "switched", .FormulaKey = 7});
    const TVariablesRecord edited = ReadVariablesRecord(set);
    set.Cancel();
    EXPECT_EQ(edited.Statement, "switched");
    EXPECT_EQ(edited.FormulaKey, 7);
    EXPECT_EQ(edited.AccessKey, before.AccessKey);
    EXPECT_EQ(edited.StorageType, before.StorageType);
    EXPECT_EQ(edited.KindOf, before.KindOf);

    set.Edit();
    WriteVariablesChange(set, {.Statement = ""});
    EXPECT_TRUE(ReadVariablesRecord(set).Statement.empty());
    set.Cancel();
}

}  // namespace
}  // namespace zelk
