// Two users on one project: the component works in the snapshot of its one
// transaction, renews it when the tree is built or a member is opened with
// nothing pending, and says so when a member it writes was stored by
// another user since. The second user is a component of its own on the
// same database.

#include "projectdb/component_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

class SnapshotTest : public test::ProjectComponentTest {
protected:
    void SetUp() override {
        ProjectComponentTest::SetUp();
        Other.OnMessages = test::RecordMessages(OtherLines);
        Other.UserName = "OWNER";
        Other.Password = "pw";
        Other.DatabaseName = Path;
        Other.AliasName = "project";
        Other.ServerName = "Local_Server";
        ASSERT_TRUE(Other.LoadStandardDataBase(Path, "OWNER", "pw", "Local_Server", Local));
        Other.SetLockMode(lmUnlocked);
    }

    static TStringList Text(const std::string& text) { return test::TextLines(text); }
    std::string Read(TDBZelkData& data) { return test::ReadStructure(data, Member); }
    std::string Stored() {
        return Value("SELECT STRUCTURE FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{Member}});
    }

    TDBZelkData Other;
    std::vector<test::TMessageLine> OtherLines;
};

TEST_F(SnapshotTest, OpeningAMemberShowsWhatAnotherUserStoredAndWritesOverIt) {
    ASSERT_TRUE(Other.MemberTexts().SetStructurefile(Member, Text("by the other\r\n")));
    // Still the snapshot of the login.
    EXPECT_EQ(Read(Data), "");

    ASSERT_TRUE(Data.RefreshSnapshot());
    EXPECT_EQ(Read(Data), "by the other\r\n");
    EXPECT_TRUE(Data.MemberTexts().SetStructurefile(Member, Text("mine\r\n")));
    EXPECT_TRUE(Lines.empty()) << Lines.back();
    EXPECT_EQ(Stored(), "mine\r\n");
}

TEST_F(SnapshotTest, AMemberStoredByAnotherUserSinceItWasOpenedIsRefusedByName) {
    ASSERT_TRUE(Data.RefreshSnapshot());
    ASSERT_TRUE(Other.MemberTexts().SetStructurefile(Member, Text("first\r\n")));
    EXPECT_FALSE(Data.MemberTexts().SetStructurefile(Member, Text("over it\r\n")));
    EXPECT_EQ(Lines, (std::vector<test::TMessageLine>{
                         {flError, "[Error] Conveyor was changed by another user; reopen it"}}));
    EXPECT_EQ(Stored(), "first\r\n");

    // Opened again, it is written.
    Lines.clear();
    ASSERT_TRUE(Data.RefreshSnapshot());
    EXPECT_TRUE(Data.MemberTexts().SetStructurefile(Member, Text("over it\r\n")));
    EXPECT_TRUE(Lines.empty()) << Lines.back();
    EXPECT_EQ(Stored(), "over it\r\n");

    // The member dialog's row says the same.
    Data.Sets().GetMemberSelectSQL(Member);
    Data.SetLockMode(lmUser);
    ASSERT_TRUE(Other.RefreshSnapshot());  // the other opens it too
    Other.Sets().GetMemberSelectSQL(Member);
    Other.Q_MEMBER().Edit();
    Other.Q_MEMBER().SetFieldValue("DESCRIPTION", std::string("the other's"));
    Other.Q_MEMBER().Post();
    Data.Q_MEMBER().Edit();
    Data.Q_MEMBER().SetFieldValue("DESCRIPTION", std::string("mine"));
    try {
        Data.Q_MEMBER().Post();
        FAIL() << "posted";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Conveyor was changed by another user; reopen it");
    }
    Data.Q_MEMBER().Cancel();
    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(Value("SELECT DESCRIPTION FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{Member}}),
              "the other's");
}

TEST_F(SnapshotTest, AMemberAnotherUserHoldsIsRefusedAtOnceAndKeepsTheirText) {
    Other.SetLockMode(lmUser);
    ASSERT_TRUE(Other.MemberTexts().SetStructurefile(Member, Text("held\r\n")));
    ASSERT_TRUE(Data.RefreshSnapshot());
    EXPECT_FALSE(Data.MemberTexts().SetStructurefile(Member, Text("mine\r\n")));
    EXPECT_EQ(Lines, (std::vector<test::TMessageLine>{
                         {flError, "[Error] STRUCTURE of member " + std::to_string(Member) +
                                       " not stored!"}}));
    Other.SetLockMode(lmUnlocked);
    EXPECT_EQ(Stored(), "held\r\n");
}

TEST_F(SnapshotTest, TheSnapshotIsRenewedOnlyWhenNothingIsPendingAndDataSetsKeepTheirRow) {
    const std::int32_t second =
        Data.Members().InsertInMember("Second", "before", etTypePrapFB, static_cast<std::int32_t>(Resource),
                            1, 0, 0, 0);
    Data.Sets().GetMemberSelectAllSQL();
    ASSERT_TRUE(Data.Q_MEMBER().Locate("SERIALNO", std::to_string(second)));
    ASSERT_TRUE(Other.RefreshSnapshot());
    Other.Sets().GetMemberSelectSQL(second);
    Other.Q_MEMBER().Edit();
    Other.Q_MEMBER().SetFieldValue("DESCRIPTION", std::string("after"));
    Other.Q_MEMBER().Post();

    // A dialog holds the component, a row is being edited, a change waits
    // for its commit: the snapshot stays.
    Data.SetLockMode(lmUser);
    EXPECT_FALSE(Data.RefreshSnapshot());
    Data.SetLockMode(lmUnlocked);
    Data.Q_MEMBER().Edit();
    EXPECT_FALSE(Data.RefreshSnapshot());
    Data.Q_MEMBER().Cancel();
    Data.Variables().UpdateAccessAddress(-1, "%I0.0");  // writes nothing, but is a write left open
    EXPECT_FALSE(Data.RefreshSnapshot());
    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(Data.Q_MEMBER().FieldByName("DESCRIPTION"), "before");

    ASSERT_TRUE(Data.RefreshSnapshot());
    ASSERT_TRUE(Data.Q_MEMBER().Active());
    EXPECT_EQ(Data.Q_MEMBER().AsInteger("SERIALNO"), second);
    EXPECT_EQ(Data.Q_MEMBER().FieldByName("DESCRIPTION"), "after");
    EXPECT_EQ(Data.Q_MEMBER().RecordCount(), 2);
    EXPECT_TRUE(Lines.empty()) << Lines.back();
}

}  // namespace
}  // namespace zelk
