/*
 * Tests the two table views that show and edit the PROJECT text of resources and configurations. A
 * view opens its rows, ShowPROJECT copies the current row's text into Memo, and the set of enabled
 * actions follows from whether that text exists and whether it is being edited. Insert or edit
 * unlocks the memo, post stores it, delete clears it. Moving the data set's cursor is followed by
 * a ShowPROJECT call before memo and actions are checked. Database contents are read back
 * separately through the fixture to confirm what was really stored.
 */
#include "projectui/tables/project_text_tables.h"

#include "projectui/access/pickers.h"
#include "projectui/table_frames_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMessageLine;

// The flags are positional, in the order edit, insert, post, delete; the four constants name the
// combinations the tests expect.
constexpr TProjectTextActions OnlyInsert{false, true, false, false};
constexpr TProjectTextActions OnlyEdit{true, false, false, false};
constexpr TProjectTextActions OnlyPost{false, false, true, false};
constexpr TProjectTextActions EditAndDelete{true, false, false, true};

class ProjectTextTablesTest : public test::TableFrameTest {
protected:
    // A second resource in the fixture's configuration, PROJECT null.
    std::int32_t SecondResource() {
        return Data.Members().InsertInResource(static_cast<std::int32_t>(Configuration), 1, "Second", "/x",
                                     ptEntry, Lng_C);
    }
};

TEST_F(ProjectTextTablesTest, AResourceWithoutTextIsInsertedTypedAndPosted) {
    // Written before the component connects, so its first read of the table already finds this
    // text.
    Run("UPDATE RESOURCE SET PROJECT = ? WHERE SERIALNO = ?",
        {std::string("[Debugger]\r\nActive=1\r\n"), Resource});
    Connect();
    const std::int32_t second = SecondResource();
    // Forgets messages from connecting and inserting; the later check for an empty list then
    // covers the table view alone.
    Sent.clear();

    TResourceTable table(&Data);
    ASSERT_TRUE(table.FormShow());
    TProjectDataSet& rows = table.DataSet();
    EXPECT_EQ(rows.RecordCount(), 2);
    // The first row's text; "Resource Table : unfiltered" went with it.
    EXPECT_EQ(table.Memo, "[Debugger]\r\nActive=1\r\n");
    EXPECT_EQ(table.Actions, EditAndDelete);
    EXPECT_TRUE(table.MemoReadOnly);

    // Locate only moves the cursor. The memo and the actions are brought in line with the new row
    // by the ShowPROJECT call after it.
    ASSERT_TRUE(rows.Locate("SERIALNO", std::to_string(second)));
    table.ShowPROJECT();
    EXPECT_EQ(table.Memo, NoProjectInformation);
    EXPECT_EQ(table.Actions, OnlyInsert);

    // While the text is being typed, posting is the sole action offered and the memo is writable.
    table.actInsertExecute();
    EXPECT_EQ(table.Actions, OnlyPost);
    EXPECT_FALSE(table.MemoReadOnly);
    // The hex escape ends before the r, which is no hex digit, so this is the single byte C4. It
    // has to come back unchanged. The text deliberately has no final line break.
    table.Memo = "[Project]\r\nName=\xC4rger";
    ASSERT_TRUE(table.actPostExecute());
    // Delete is not offered straight after posting; it returns once ShowPROJECT has read the row
    // again.
    EXPECT_EQ(table.Actions, OnlyEdit);
    EXPECT_TRUE(table.MemoReadOnly);
    EXPECT_EQ(rows.State(), dsBrowse);
    EXPECT_TRUE(Sent.empty());

    // Shown again from the row, and stored as the frame's lines.
    table.ShowPROJECT();
    // The text is stored line by line, each line closed by a break, so the memo gains a trailing
    // one that was not typed.
    EXPECT_EQ(table.Memo, "[Project]\r\nName=\xC4rger\r\n");
    EXPECT_EQ(table.Actions, EditAndDelete);
    // Stored puts a text in brackets with its line breaks spelled out, while a null appears as a
    // bare NULL. This keeps an empty text and a null apart.
    EXPECT_EQ(Stored("RESOURCE", "PROJECT"),
              (std::vector<std::string>{"[[Debugger]\\r\\nActive=1\\r\\n]",
                                        "[[Project]\\r\\nName=\xC4rger\\r\\n]"}));
}

TEST_F(ProjectTextTablesTest, DeletingAResourceTextEnablesInsertAndShowsNoInformation) {
    Run("UPDATE RESOURCE SET PROJECT = 'old' WHERE SERIALNO = ?", {Resource});
    Connect();
    TResourceTable table(&Data);
    ASSERT_TRUE(table.FormShow());
    table.actEditExecute();
    EXPECT_EQ(table.Actions, OnlyPost);
    // Deletes while the edit is still open and unposted; the row must nevertheless end up without
    // text.
    table.actDeleteExecute();
    EXPECT_EQ(table.Memo, "");
    EXPECT_EQ(table.Actions, OnlyInsert);
    table.ShowPROJECT();
    EXPECT_EQ(table.Memo, NoProjectInformation);
    EXPECT_EQ(table.Actions, OnlyInsert);
    // A resource loses its text to a real null, whereas deleting a configuration's text stores an
    // empty string.
    EXPECT_EQ(Stored("RESOURCE", "PROJECT"), std::vector<std::string>{"NULL"});
}

TEST_F(ProjectTextTablesTest, DeletingAConfigurationTextStoresAnEmptyTextAndEnablesInsert) {
    Run("UPDATE CONFIGURATION SET PROJECT = 'first' WHERE SERIALNO = ?", {Configuration});
    Connect();
    const std::int32_t second = Data.Members().InsertInConfiguration("Second", ptEntry, 1);
    TConfigurationTable table(&Data);
    ASSERT_TRUE(table.FormShow());
    // The view shows what the data set holds until the whole table is fetched.
    EXPECT_FALSE(table.DataSet().Active());
    table.ShowPROJECT();
    // With the data set closed there is no row to act on, so none of the four actions is enabled.
    EXPECT_EQ(table.Actions, TProjectTextActions{});
    table.btnFetchDataClick();
    ASSERT_EQ(table.DataSet().RecordCount(), 2);
    table.ShowPROJECT();
    EXPECT_EQ(table.Memo, "first");
    EXPECT_EQ(table.Actions, EditAndDelete);

    // The memo is blank directly after the delete. The placeholder text appears only when
    // ShowPROJECT reads the row again.
    ASSERT_TRUE(table.actDeleteExecute());
    EXPECT_EQ(table.Memo, "");
    EXPECT_EQ(table.Actions, OnlyInsert);
    // The rows were read again on the same configuration.
    EXPECT_EQ(table.DataSet().AsInteger("SERIALNO"), Configuration);
    table.ShowPROJECT();
    // The stored text is empty and not null here, yet the view treats it as no information in the
    // same way.
    EXPECT_EQ(table.Memo, NoProjectInformation);

    // The second configuration's lines, posted through the component.
    ASSERT_TRUE(table.DataSet().Locate("SERIALNO", std::to_string(second)));
    table.ShowPROJECT();
    table.actInsertExecute();
    table.Memo = "a\r\nb";
    ASSERT_TRUE(table.actPostExecute());
    EXPECT_EQ(table.Actions, OnlyEdit);
    EXPECT_TRUE(Sent.empty());
    // The first configuration keeps its empty text, and the second shows the added final break: a,
    // b becomes two closed lines.
    EXPECT_EQ(Stored("CONFIGURATION", "PROJECT"),
              (std::vector<std::string>{"[]", "[a\\r\\nb\\r\\n]"}));
}

TEST_F(ProjectTextTablesTest, ChoosingAConfigurationInThePickerRewritesTheKey) {
    const std::int32_t other = Data.Members().InsertInConfiguration("Other", ptEntry, 1);
    const std::int32_t second = SecondResource();
    TResourceTable table(&Data);
    // Collects the key handed to the dialog, which also shows that the dialog was opened exactly
    // once.
    std::vector<std::int32_t> replaced;
    // The picker as its window drives it: every configuration, the last row
    // chosen.
    table.SelectConfigurationDialog = [&](TDBZelkData& data, std::int32_t old) {
        replaced.push_back(old);
        TSelectConfiguration picker(&data);
        picker.SetOldSerialNo(old);
        EXPECT_TRUE(picker.Show(&table));
        // The picker starts on the old key; going to the last row selects Other, the configuration
        // inserted last.
        picker.DataSet()->Last();
        picker.Accept();
        picker.Close();
        return std::optional<std::int32_t>(picker.ChosenKey);
    };
    ASSERT_TRUE(table.FormShow());
    ASSERT_TRUE(table.DataSet().Locate("SERIALNO", std::to_string(second)));
    EXPECT_TRUE(table.btnEditConigurationClick());
    EXPECT_EQ(replaced, std::vector<std::int32_t>{static_cast<std::int32_t>(Configuration)});
    // Read again, still on the resource, with its new key.
    EXPECT_TRUE(table.DataSet().Active());
    EXPECT_EQ(table.DataSet().State(), dsBrowse);
    EXPECT_EQ(table.DataSet().AsInteger("SERIALNO"), second);
    EXPECT_EQ(table.DataSet().AsInteger("CONFIGURATIONKEY"), other);
    EXPECT_TRUE(Sent.empty());

    // Cancel in the picker: nothing written, the rows read again.
    table.SelectConfigurationDialog = [](TDBZelkData&, std::int32_t) {
        return std::optional<std::int32_t>();
    };
    EXPECT_FALSE(table.btnEditConigurationClick());
    EXPECT_TRUE(table.DataSet().Active());

    // The component logs out first, so the values below are what the database holds. The fixture's
    // own resource is checked too, to show that only one row was rewritten.
    Data.Disconnect();
    EXPECT_EQ(Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {second}),
              std::to_string(other));
    EXPECT_EQ(Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource}),
              std::to_string(Configuration));
}

TEST_F(ProjectTextTablesTest, AFailingConfigurationChoiceIsShownAndUndoesOnlyItself) {
    // A dialog holds a new configuration pending in the transaction.
    Data.SetLockMode(lmUser);
    ASSERT_GT(Data.Members().InsertInConfiguration("Pending", ptEntry, 1), 0);
    Sent.clear();
    TResourceTable table(&Data);
    ASSERT_TRUE(table.FormShow());
    // A key that no configuration has (taken away meanwhile).
    table.SelectConfigurationDialog = [](TDBZelkData&, std::int32_t) {
        // No configuration has key 9999, so the update itself fails after the dialog has returned
        // normally.
        return std::optional<std::int32_t>(9999);
    };
    EXPECT_FALSE(table.btnEditConigurationClick());
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent.front().Kind, flError);
    // A search limited to position 0 is a test for the beginning of the text. What follows the
    // prefix is left unchecked.
    EXPECT_EQ(Sent.front().Text.rfind("[Error] Resource update failed! ", 0), 0u)
        << Sent.front().Text;
    EXPECT_EQ(Senders.front(), &table);
    EXPECT_EQ(table.Memo.rfind("[Error] Resource update failed! ", 0), 0u);
    // Read again, on the same row, the key unchanged.
    EXPECT_TRUE(table.DataSet().Active());
    EXPECT_EQ(table.DataSet().State(), dsBrowse);
    EXPECT_EQ(table.DataSet().AsInteger("SERIALNO"), Resource);
    EXPECT_EQ(table.DataSet().AsInteger("CONFIGURATIONKEY"), Configuration);
    // The dialog's pending work stays and is committed with it.
    EXPECT_GE(Data.Members().GetConfigurationIndex("Pending"), 0);
    // Releases the lock mode and logs out, so the count below, read from outside, finds Pending
    // only if it survived the failed update and was committed.
    Data.SetLockMode(lmUnlocked);
    Data.Disconnect();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CONFIGURATION WHERE NAME = 'Pending'"), "1");
}

TEST_F(ProjectTextTablesTest, WithoutSessionOrComponent) {
    TResourceTable resources(&Data);
    TConfigurationTable configurations(&Data);
    // Ending the transaction ends the session. Each view must then refuse to show and report once
    // under its own address.
    Data.Transaction().Commit();
    EXPECT_FALSE(resources.FormShow());
    EXPECT_FALSE(configurations.FormShow());
    EXPECT_EQ(Sent, (std::vector<TMessageLine>{{flInfo, "No ZELK - Session available...."},
                                               {flInfo, "No ZELK - Session available...."}}));
    EXPECT_EQ(Senders, (std::vector<void*>{&resources, &configurations}));
    EXPECT_FALSE(resources.DataSet().Active());

    TResourceTable noResources;
    TConfigurationTable noConfigurations;
    // Views built without a component have nothing to read from. The calls are listed singly
    // because each entry point has to raise by itself.
    test::ExpectEachNeedsTheComponent({
        [&] { noResources.FormShow(); },       [&] { noResources.ShowPROJECT(); },
        [&] { noResources.actEditExecute(); }, [&] { noResources.actPostExecute(); },
        [&] { noResources.FormHide(); },       [&] { noResources.btnEditConigurationClick(); },
        [&] { noResources.actDeleteFilterExecute(); },
        [&] { noConfigurations.FormShow(); },  [&] { noConfigurations.actDeleteExecute(); },
        [&] { noConfigurations.btnFetchDataClick(); },
    });
}

TEST_F(ProjectTextTablesTest, HidingRestoresTheOneRowSelectionAndTheFilterGoes) {
    TResourceTable table(&Data);
    ASSERT_TRUE(table.FormShow());
    table.DataSet().SetFiltered(true);
    table.actDeleteFilterExecute();
    EXPECT_FALSE(table.DataSet().Filtered());
    table.DoOnlocalMessages("first");
    table.DoOnlocalMessages("second");
    // New messages go on top, so the memo reads backwards in time. The placeholder at the bottom
    // comes from the resource, which has no text.
    EXPECT_EQ(table.Memo, "second\r\nfirst\r\n" + std::string(NoProjectInformation));

    table.FormHide();
    EXPECT_FALSE(table.DataSet().Active());
    EXPECT_EQ(table.DataSet().SelectSQL(),
              "SELECT CONFIGURATIONKEY, NAME, LANGUAGE, LOCALREPOSITORY, PROJECT, RESTYPES, "
              "SERIALNO, VERTICALPOS FROM RESOURCE WHERE SERIALNO = :aNo");
    // Proves the restored statement works: with aNo bound to the resource's key it opens and
    // returns that row.
    table.DataSet().SetParam("aNo", std::int64_t{Resource});
    table.DataSet().Open();
    EXPECT_EQ(table.DataSet().RecordCount(), 1);

    table.LMDDockSpeedButton1Click();
    EXPECT_EQ(table.DataSet().RecordCount(), 1);
    // The database holds a single resource, so both selects return one row. Only the statement
    // text tells the whole table from the selection by key.
    EXPECT_EQ(table.DataSet().SelectSQL(), "SELECT * FROM RESOURCE ORDER BY SERIALNO");
}

}  // namespace
}  // namespace zelk
