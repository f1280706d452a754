// What the message window shows: caption and icon by the number's range,
// the summary from the catalog, the detail cleaned up, and the detail of a
// failed script run by the step that failed.

#include "projectdb/dialogs/message_content.h"

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// The cases sit at the edges of the ranges, so a limit moved by one shows: 2999 is still an error
// and 3000 a warning, 336920607 an error and 336920608 a plain message. Numbers in no range, such
// as 0 and 10000, get the neutral caption.
TEST(MessageContentTest, TheNumberGivesCaptionAndIcon) {
    struct TCase {
        std::int64_t Number;
        const char* Caption;
        TMsgDlgType Kind;
    };
    const TCase cases[] = {
        {48, "Error", mtError},           {1, "Error", mtError},
        {2999, "Error", mtError},         {335544321, "Error", mtError},
        {336920607, "Error", mtError},    {3000, "Warning", mtWarning},
        {5999, "Warning", mtWarning},     {6000, "Information", mtInformation},
        {9999, "Information", mtInformation}, {0, "Message", mtCustom},
        {10000, "Message", mtCustom},     {336920608, "Message", mtCustom},
    };
    for (const TCase& test : cases) {
        TMessageContent content;
        content.SetMessage(test.Number, "detail");
        EXPECT_EQ(content.Caption(), test.Caption) << test.Number;
        EXPECT_EQ(content.Kind(), test.Kind) << test.Number;
    }
}

TEST(MessageContentTest, TheSummaryComesFromTheCatalogOrTheDetail) {
    struct TCase {
        std::int64_t Number;
        const char* Detail;
        const char* Summary;
        bool ShowDetail;
    };
    // 48 and 61 have a catalog text, so the detail is shown beside it. 335544321 has none, its
    // detail becomes the summary and is not shown a second time. 3000 has neither, so a fixed text
    // is used and ShowDetail stays true.
    const TCase cases[] = {
        {48, "bad statement", "SQL Error", true},
        {61, "no file", "Error occured opening file.", true},
        {335544321, "arithmetic overflow", "arithmetic overflow", false},
        {3000, "", "An Unknown Error Occured", true},
    };
    for (const TCase& test : cases) {
        TMessageContent content;
        content.SetMessage(test.Number, test.Detail);
        EXPECT_EQ(content.Summary(), test.Summary) << test.Number;
        EXPECT_EQ(content.ShowDetail(), test.ShowDetail) << test.Number;
    }
}

TEST(MessageContentTest, TheDetailIsCleanedUp) {
    // Runs of blanks shrink to one, blanks at the ends of a line go and the first letter becomes a
    // capital, while the line break stays.
    EXPECT_EQ(CleanMessageText("  table   unknown\r\nStatement:  x  "),
              "Table unknown\r\nStatement: x");
    // A leading digit has no capital form, so only the blanks around the text go, the tab
    // included.
    EXPECT_EQ(CleanMessageText("\t 42 rows "), "42 rows");
    EXPECT_EQ(CleanMessageText(""), "");
    TMessageContent content;
    // SetMessage cleans the detail itself, so callers can pass raw text.
    content.SetMessage(48, " dynamic   SQL error ");
    EXPECT_EQ(content.Detail(), "Dynamic SQL error");
}

TEST(MessageContentTest, AFailedRunIsDetailedByTheStepThatFailed) {
    struct TCase {
        TISQLExceptionCode Code;
        const char* Detail;
    };
    // The code picks the label put before the data on a second line. The last three codes add no
    // line, so their data does not appear at all.
    const TCase cases[] = {
        {eeInvDialect, "failed\r\nInvalid client dialect data"},
        {eeFOpen, "failed\r\nUnable to open file data"},
        {eeCreate, "failed\r\nDatabase: data"},
        {eeConnect, "failed\r\nDatabase: data"},
        {eeStatement, "failed\r\nStatement: data"},
        {eeCommit, "failed\r\nStatement: data"},
        {eeRollback, "failed\r\nStatement: data"},
        {eeDDL, "failed\r\nStatement: data"},
        {eeDML, "failed\r\nStatement: data"},
        {eeQuery, "failed\r\nStatement: data"},
        {eeInitialization, "failed"},
        {eeParse, "failed"},
        {eeFree, "failed"},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(ISQLExceptionDetail(EISQLException(48, "data", test.Code, "failed")),
                  test.Detail)
            << static_cast<int>(test.Code);
}

}  // namespace
}  // namespace zelk
