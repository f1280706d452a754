// The resource selection window without the window: the resources with
// their configurations, the row it starts on, the chosen key, and the
// message without a session.

#include "projectdb/dialogs/resource_selection.h"

#include "projectdb/component_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::test {
namespace {

// Drives the selection directly, calling the handlers that a window would: FormShow opens the
// resources and places the row, btnOKClick takes the key of the current row. SetUp adds a second
// resource, connects and hands over Data; each test sets KeyToReplace before FormShow, since the
// starting row depends on it. The fixture passes itself as the sender, so that the message can be
// traced to it.
class ResourceSelectionTest : public ProjectComponentTest {
protected:
    void SetUp() override {
        ProjectComponentTest::SetUp();
        Second = NewResource("Second");
        Connect();
        Selection.SetDataModule(&Data);
    }

    // The current row's key, resource and configuration.
    std::vector<std::string> Current() const {
        // Resources() is null without a session, so callers check it before they come here.
        const TProjectDataSet& rows = *Selection.Resources();
        return {rows.FieldByName("SERIALNO"), rows.FieldByName("RESDESCRIPTION"),
                rows.FieldByName("CONFDESCRIPTION")};
    }

    std::int64_t Second = 0;
    TResourceSelection Selection;
};

TEST_F(ResourceSelectionTest, StartsOnTheKeyToBeReplacedAndGivesTheChosenKey) {
    Selection.KeyToReplace = std::to_string(Resource);
    Selection.FormShow(this);
    ASSERT_NE(Selection.Resources(), nullptr);
    EXPECT_EQ(Selection.Resources()->RecordCount(), 2);
    EXPECT_EQ(Current(), (std::vector<std::string>{std::to_string(Resource), "Res", "Conf"}));

    Selection.Resources()->Last();
    Selection.btnOKClick();
    EXPECT_EQ(Selection.SelectedResource, Selection.Resources()->AsInteger("SERIALNO"));
    EXPECT_TRUE(Lines.empty());
}

TEST_F(ResourceSelectionTest, AnUnknownKeyEndsOnTheLastResource) {
    // One selection is shown three times, so the later passes also start from the row an earlier
    // one left.
    for (const std::string key : {"999", "", " 1"}) {
        SCOPED_TRACE(key);
        Selection.KeyToReplace = key;
        Selection.FormShow(this);
        ASSERT_NE(Selection.Resources(), nullptr);
        TProjectDataSet& rows = *Selection.Resources();
        // RecNo counts from 0: the last of two rows is 1.
        EXPECT_EQ(rows.RecNo(), rows.RecordCount() - 1);
    }
}

TEST_F(ResourceSelectionTest, WithoutASessionItSaysSoAndHasNoRows) {
    Commands.Closeproject();
    Lines.clear();
    std::vector<void*> senders;
    Data.OnMessages = test::RecordMessages(Lines, &senders);
    Selection.KeyToReplace = std::to_string(Resource);
    Selection.FormShow(this);
    EXPECT_EQ(Selection.Resources(), nullptr);
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{{flInfo, "No ZELK - Session available...."}}));
    EXPECT_EQ(senders, std::vector<void*>{this});
    // With no rows OK must not fail; the selection stays at -1, no resource.
    Selection.btnOKClick();
    EXPECT_EQ(Selection.SelectedResource, -1);
}

}  // namespace
}  // namespace zelk::test
