/*
 * Checks a list of text lines through its text forms, sorting and name lookup, then number
 * formatting and parsing, then recorded message boxes. The list tests mostly go both ways: what
 * the list writes must read back to the same items, and the free text functions must agree with
 * the list itself. In the name/value and sorted tests each expectation builds on the items left by
 * the calls before it, so the order of the calls matters.
 */
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"

#include <gtest/gtest.h>

#include <climits>

using namespace zelk;

TEST(StringList, TextJoinsWithCrLfAndSplitsAnyLineBreak) {
    TStringList l;
    l.SetText("a\r\nb\nc\rd\r\n");
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[3], "d");
    EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
    // An empty line between two breaks counts as an item, while the break at the end of the first
    // text above opens no fifth one.
    l.SetText("x\r\n\r\ny");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l[1], "");
}

TEST(StringList, CommaTextQuotesAndParsesBack) {
    struct Case { std::vector<std::string> items; std::string text; };
    // An item is quoted when it holds a blank, a quote or a comma, and a quote inside is doubled.
    // An empty item among others needs no quotes, but a lone one is written as a quoted pair, so
    // that it reads back as one item.
    const Case cases[] = {
        {{"a", "b", "c"}, "a,b,c"},
        {{"with blank", "q\"uote", "com,ma"}, "\"with blank\",\"q\"\"uote\",\"com,ma\""},
        {{"a", "", "c"}, "a,,c"},
        {{""}, "\"\""},
    };
    for (const auto& c : cases) {
        TStringList l;
        for (const auto& s : c.items) l.Add(s);
        EXPECT_EQ(l.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(back.Lines(), c.items) << c.text;
    }
    TStringList blanks;
    // Unquoted blanks separate items just as commas do, a blank after a comma adds nothing, and
    // the comma at the end leaves an empty fourth item.
    blanks.SetCommaText("a b, c,");
    EXPECT_EQ(blanks.Lines(), (std::vector<std::string>{"a", "b", "c", ""}));
}

// The text forms give what the list would give back, for texts split by
// every kind of line break, quoted items and stray blanks and commas.
TEST(StringList, TextFormsGiveWhatTheListGivesBack) {
    // The text with a zero character is built with its length of 6, since a plain literal would
    // end at the zero.
    const std::string texts[] = {"",         "a",           "a\r\n",        "a\nb\rc\r\nd",
                                 "\r\n\r\n", "\n\r",        "x\r\r\ny\n\n",  std::string("n\0ul\r\n", 6),
                                 "a,b, c",   " a b ,, c,",  "\"q\"\"u,o\" x",  "\"open,end",
                                 "\"\"",     ",",           "a,\"\",\"\r\nb\"", "  "};
    for (const std::string& text : texts) {
        TStringList lines, items;
        lines.SetText(text);
        items.SetCommaText(text);
        EXPECT_EQ(LinesText(text), lines.Text()) << text;
        EXPECT_EQ(CommaLinesText(text), items.Text()) << text;
    }
}

TEST(StringList, NameValueAndCaseInsensitiveLookup) {
    TStringList l{"Key=1", "other=x=y", "plain"};
    EXPECT_EQ(l.IndexOf("KEY=1"), 0);
    EXPECT_EQ(l.Values("KEY"), "1");
    // Only the first equals sign divides name from value, so the rest of the line belongs to the
    // value.
    EXPECT_EQ(l.Values("other"), "x=y");
    EXPECT_EQ(l.Names(2), "");
    l.SetValues("new", "5");
    EXPECT_EQ(l[3], "new=5");
    // Setting an empty value removes the whole line, which leaves three items and puts position 9
    // far outside.
    l.SetValues("key", "");
    EXPECT_EQ(l.IndexOfName("Key"), -1);
    EXPECT_THROW(l.Strings(9), EListError);
}

TEST(StringList, SortedListKeepsDuplicatesPolicy) {
    TStringList l;
    l.SetSorted(true);
    l.Add("b");
    l.Add("A");
    l.Add("c");
    // Duplicates are ignored by default and compared without case: "B" is not added, and the
    // result is the position of the "b" already there, 1 after "A".
    EXPECT_EQ(l.Add("B"), 1);
    EXPECT_EQ(l.Count(), 3);
    l.SetDuplicates(dupError);
    EXPECT_THROW(l.Add("a"), EListError);
    l.SetDuplicates(dupAccept);
    l.Add("a");
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0], "a");  // an accepted duplicate goes before its equals
    EXPECT_EQ(l[1], "A");

    // Lines read from a text, a comma text or another list take their
    // sorted places too, duplicates ignored.
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetText("c\r\na\r\nC\r\nb\r\n");
    EXPECT_EQ(sorted.Lines(), (std::vector<std::string>{"a", "b", "c"}));
    sorted.SetCommaText("z,\"y y\",z");
    EXPECT_EQ(sorted.Lines(), (std::vector<std::string>{"y y", "z"}));
    sorted.AddStrings(TStringList{"x", "Z", "a"});
    EXPECT_EQ(sorted.Lines(), (std::vector<std::string>{"a", "x", "y y", "z"}));
    TStringList plain{"q"};
    plain.AddStrings(l);
    EXPECT_EQ(plain.Lines(), (std::vector<std::string>{"q", "a", "A", "b", "c"}));
}

TEST(Format, DesignFormatStrings) {
    EXPECT_EQ(Format("st_Mfz_%.3d", 7), "st_Mfz_007");
    EXPECT_EQ(Format("%s = %s", std::string("ID"), "12"), "ID = 12");
    EXPECT_EQ(Format("%s", std::string(400, 'x')).size(), 400u);
    // The extremes matter because LLONG_MIN has no positive counterpart in the same type.
    for (long long n : {0LL, 7LL, -12LL, 2147483647LL, -2147483648LL, LLONG_MAX, LLONG_MIN})
        EXPECT_EQ(IntToStr(n), Format("%lld", n));
    std::int32_t v = 0;
    EXPECT_TRUE(TryStrToInt("-2147483648", v));
    EXPECT_EQ(v, INT32_MIN);
    EXPECT_FALSE(TryStrToInt("2147483648", v));
    EXPECT_FALSE(TryStrToInt(" 1", v));
    EXPECT_FALSE(TryStrToInt("", v));
    EXPECT_THROW(StrToInt("1x"), EConvertError);
}

TEST(UserInteraction, ScriptedAnswersAndRecordsBoxes) {
    TScriptedUserInteraction ui;
    // One answer is queued and the first box uses it up; the second box finds none and gets mrYes.
    ui.Answer(mrNo);
    EXPECT_EQ(MessageDlg("first", mtWarning, mbYesNo(), 7), mrNo);
    EXPECT_EQ(MessageDlg("second", mtError, mbYesNo()), mrYes);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].HelpContext, 7);
    EXPECT_EQ(ui.Shown()[1].Kind, mtError);
    {
        TBusyCursor busy;
        EXPECT_EQ(ui.BusyDepth(), 1);
    }
    EXPECT_EQ(ui.BusyDepth(), 0);
}
