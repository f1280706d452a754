/*
 * Drives the selection dialogs against a real project database without any window. The usual path
 * is to hand a picker the old key, show it, optionally widen it with a search, accept, and read
 * the chosen key back. The fixture supplies the connected component and a member, and collects
 * messages in Sent with their origins in Senders, so refusals can be checked for both text and
 * sender. The last two tests need no database: one builds the dialogs on a null component, the
 * other works on a plain list of names and keys.
 */
#include "projectui/access/pickers.h"

#include "projectdb/component_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using PickerTest = test::SenderComponentTest;

TEST_F(PickerTest, TheConfigurationPickerStartsOnTheKeyToReplaceOrOnTheLastRow) {
    const std::int32_t second = Data.Members().InsertInConfiguration("Second", ptEntry, 1);
    const std::int32_t third = Data.Members().InsertInConfiguration("Third", ptEntry, 2);
    // Guards the fallback cases below, which take the row inserted last to be the one with the
    // highest key.
    ASSERT_GT(third, second);
    const int sender = 0;

    struct TCase {
        std::int32_t Old;
        std::int32_t Expected;
    };
    // Only the first key exists. 9999 and -1 match no configuration, so both must end on the last
    // row, which is Third.
    for (const TCase& c : {TCase{second, second}, TCase{9999, third}, TCase{-1, third}}) {
        SCOPED_TRACE(c.Old);
        TSelectConfiguration picker(&Data);
        picker.SetOldSerialNo(c.Old);
        // The address serves purely as an identity: it is compared again in Senders once a message
        // has been sent.
        ASSERT_TRUE(picker.Show(const_cast<int*>(&sender)));
        // The fixture already holds one configuration, so two inserts make three rows, whatever
        // the old key was.
        EXPECT_EQ(picker.DataSet()->RecordCount(), 3);
        EXPECT_EQ(picker.CurrentKeyText(), std::to_string(c.Expected));
        picker.Accept();
        EXPECT_EQ(picker.ChosenKey, c.Expected);
        EXPECT_EQ(picker.ChosenName, c.Expected == second ? "Second" : "Third");
        picker.Close();
        // Close has to leave the component's own query inactive and back on its select by key.
        // Code that binds aNo next would otherwise run into the picker's statement.
        EXPECT_FALSE(Data.Q_CONFIGURATION().Active());
        EXPECT_EQ(Data.Q_CONFIGURATION().SelectSQL(),
                  "SELECT * FROM CONFIGURATION WHERE SERIALNO = :aNo");
    }
    EXPECT_TRUE(Sent.empty());

    // Without a session: reported with the sender, nothing shown, nothing chosen.
    Data.Transaction().Commit();
    TSelectConfiguration picker(&Data);
    EXPECT_FALSE(picker.Show(const_cast<int*>(&sender)));
    EXPECT_EQ(picker.DataSet(), nullptr);
    // Accepting after a refused Show must be harmless: there is no data set to read, so the choice
    // stays empty.
    picker.Accept();
    EXPECT_FALSE(picker.ChosenKey);
    EXPECT_EQ(Sent, (std::vector<test::TMessageLine>{{flInfo, "No ZELK - Session available...."}}));
    EXPECT_EQ(Senders, std::vector<void*>{const_cast<int*>(&sender)});
}

TEST_F(PickerTest, TheAccessPickerShowsTheOldRowAndSearchesTheWholeTable) {
    const std::int32_t a = std::stoi(AccessKeyOf(AddVariable(Member, "Alpha")));
    const std::int32_t b = std::stoi(AccessKeyOf(AddVariable(Member, "Beta")));
    TSelectAccess picker(&Data);
    picker.SetOldSerialNo(b);
    picker.Show();
    EXPECT_EQ(Column(*picker.DataSet(), "VARNAME"), std::vector<std::string>{"Beta"});

    picker.Search();
    EXPECT_EQ(Column(*picker.DataSet(), "VARNAME"), (std::vector<std::string>{"Alpha", "Beta"}));
    // Moves off Beta, the old row, so the accepted key can only come from the current row and not
    // from the key set before.
    picker.DataSet()->First();
    picker.Accept();
    EXPECT_EQ(picker.ChosenKey, a);

    // An old key no row has: nothing to choose.
    TSelectAccess none(&Data);
    none.SetOldSerialNo(9999);
    none.Show();
    EXPECT_TRUE(none.DataSet()->IsEmpty());
    none.Accept();
    EXPECT_FALSE(none.ChosenKey);
}

TEST_F(PickerTest, TheMemberPickerListsOnlyMembersThatHaveAResource) {
    // The schema keeps members without resource out; an older project may
    // still hold one.
    Data.Disconnect();
    // 777 is no resource, so the foreign key has to go before the insert below can succeed. The
    // component logs in again only after both statements.
    Run("ALTER TABLE MEMBER DROP CONSTRAINT FK_M_RESOURCEKEY");
    Run("INSERT INTO MEMBER (SERIALNO, MEMBER, MEMBERTYPE, RESOURCEKEY, TYPEKEY) "
        "VALUES (900, 'Orphan', 'Prap FB (Type)', 777, 900)");
    Connect();

    TSelectMember picker(&Data);
    picker.SetOldSerialNo("900");
    picker.Show();
    // Member 900 exists, yet its missing resource hides it even from a lookup by its own key. The
    // key text is then empty instead of raising.
    EXPECT_TRUE(picker.DataSet()->IsEmpty());
    EXPECT_EQ(picker.CurrentKeyText(), "");

    picker.Search();
    EXPECT_EQ(Column(*picker.DataSet(), "MEMBER"), std::vector<std::string>{"Conveyor"});
    EXPECT_EQ(Column(*picker.DataSet(), "RESOURCE"), std::vector<std::string>{"Res"});
    // This picker passes keys as text in both directions, hence the comparison with the member's
    // number as a string.
    picker.Accept(picker.CurrentKeyText());
    EXPECT_EQ(picker.ChosenKey, std::to_string(Member));

    // A key text that is no number names no member.
    TSelectMember text(&Data);
    text.SetOldSerialNo("12; DROP TABLE MEMBER");
    text.Show();
    EXPECT_TRUE(text.DataSet()->IsEmpty());
    // The same picker is reused: a new key takes effect with the next Show and replaces the empty
    // result.
    text.SetOldSerialNo(std::to_string(Member));
    text.Show();
    EXPECT_EQ(Column(*text.DataSet(), "DESCRIPTION"), std::vector<std::string>{"description"});
}

TEST_F(PickerTest, TheStructureInstanceListShowsTheMembersAccessVariables) {
    const std::int32_t empty = AddMember("Empty", etInstanceStructure);
    // Speed gives type and address explicitly. Run takes the fixture's defaults, which are
    // expected back as BOOL with an empty address.
    AddVariable(Member, "Speed", ltVar, -1, ioIn, "%IW2", "INT");
    AddVariable(Member, "Run");

    TStructInstances list(&Data);
    list.InstanceName = "Motor";
    list.TypeName = "TMotor";
    list.MemberKey = empty;
    list.Show(this);
    EXPECT_TRUE(list.DataSet()->IsEmpty());

    list.MemberKey = Member;
    list.Show(this);
    EXPECT_EQ(Column(*list.DataSet(), "VARNAME"), (std::vector<std::string>{"Speed", "Run"}));
    EXPECT_EQ(Column(*list.DataSet(), "DATATYPE"), (std::vector<std::string>{"INT", "BOOL"}));
    EXPECT_EQ(Column(*list.DataSet(), "ADDRESS"), (std::vector<std::string>{"%IW2", ""}));

    // A variable added meanwhile shows after a refresh.
    AddVariable(Member, "Stop");
    list.ActivateStructQuery();
    EXPECT_EQ(list.DataSet()->RecordCount(), 3);

    // Without a connected project there is no session.
    Data.Disconnect();
    // Drops what earlier steps reported, so that the exact comparisons below see only the messages
    // of the failing Show.
    Sent.clear();
    Senders.clear();
    try {
        list.Show(this);
        ADD_FAILURE() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Access Variable not active!");
    }
    // The failure is reported twice: as a message to the user and as the exception that reaches
    // the caller.
    EXPECT_EQ(Sent, (std::vector<test::TMessageLine>{{flInfo, "No ZELK - Session available...."}}));
    EXPECT_EQ(Senders, std::vector<void*>{this});
}

TEST(PickersWithoutDataModule, ReadingTheComponentRaises) {
    // Building a dialog on a null component is allowed. The error is due at the first call that
    // reads through it.
    TSelectConfiguration configuration(nullptr);
    TSelectAccess access(nullptr);
    TSelectMember member(nullptr);
    TStructInstances instances(nullptr);
    for (const auto& show : std::vector<std::function<void()>>{
             [&] { configuration.Show(nullptr); }, [&] { access.Show(); },
             [&] { member.Search(); }, [&] { instances.Show(nullptr); }}) {
        try {
            show();
            ADD_FAILURE() << "no exception";
        } catch (const EAccessViolation& e) {
            EXPECT_EQ(e.Message(), "DataModule not initialized!");
        }
    }
}

TEST(KeyedChoice, OnlyAnAcceptedEntryIsChosen) {
    TKeyedChoice choice;
    choice.Entries = {{"P1", 11}, {"P2", 12}};
    choice.Accept();  // nothing picked
    EXPECT_FALSE(choice.Chosen);
    // Index 5 lies beyond the two entries and must choose nothing rather than read past the list.
    choice.ItemIndex = 5;
    choice.Accept();
    EXPECT_FALSE(choice.Chosen);
    choice.ItemIndex = 1;
    EXPECT_FALSE(choice.Chosen);  // Cancel: never accepted
    choice.Accept();
    EXPECT_EQ(choice.Chosen, (TKeyedName{"P2", 12}));
}

}  // namespace
}  // namespace zelk
