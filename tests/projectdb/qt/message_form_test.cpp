// The message window: its caption by the number, the detail shown only
// when it says more than the summary, and Escape.

#include "projectdb/qt/message_form.h"

#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zelk {
namespace {

// Checks how the message window turns a number and a raw text into its caption, summary and
// detail. A TMessageContent takes both first and is then handed to the form, which updates its
// widgets from it. The first test uses a new form for each number, while the second reuses one
// form to see the detail box appear and then vanish.
TEST(MessageFormTest, TheCaptionFollowsTheNumber) {
    struct TCase {
        std::int64_t Number;
        const char* Caption;
    };
    // The caption does not simply follow the size of the number: 3000 and 6000 leave the errors,
    // yet the far larger 335544321 is an error again.
    const TCase cases[] = {
        {48, "Error"}, {335544321, "Error"}, {3000, "Warning"}, {6000, "Information"}};
    for (const TCase& test : cases) {
        TfrmMessage form;
        EXPECT_EQ(form.windowTitle(), "Message");
        TMessageContent content;
        content.SetMessage(test.Number, "some detail");
        form.SetMessage(content);
        EXPECT_EQ(form.windowTitle(), test.Caption) << test.Number;
    }
}

TEST(MessageFormTest, TheDetailShowsWhenItSaysMoreAndEscapeCloses) {
    TMessageContent content;
    // The raw text is tidied on its way to the window: the three blanks become one, the first
    // letter is capitalised and the CR LF pair becomes a single line feed.
    content.SetMessage(48, "table   unknown\r\nStatement: SELECT 1");
    TfrmMessage form;
    form.SetMessage(content);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(FindChild<QLabel>(form, "stxSummaryMsg")->text(), "SQL Error");
    auto* detail = FindChild<QPlainTextEdit>(form, "memDetailMsg");
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->toPlainText(), "Table unknown\nStatement: SELECT 1");
    EXPECT_EQ(FindChild<QLabel>(form, "lblDetailMsg")->text(), "Detail Message:");
    EXPECT_EQ(FindChild<QPushButton>(form, "btnOK")->text(), "&OK");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // A number of no catalog: the detail is the summary, shown once.
    content.SetMessage(335544321, "arithmetic overflow");
    // Content and form still hold the first message, so this also proves that a detail box already
    // shown is hidden again.
    form.SetMessage(content);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(FindChild<QLabel>(form, "stxSummaryMsg")->text(), "arithmetic overflow");
    EXPECT_FALSE(detail->isVisible());
    QTest::mouseClick(FindChild<QPushButton>(form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace zelk
