/*
 * Exercises an INI file held in memory: lines enter through the constructor or SetStrings, are
 * split into sections, and leave through GetStrings, the section reads or the typed reads. Typed
 * writes store plain text, so several tests check both the raw text and the value read back.
 * Sections and keys match without regard to case, and the first match wins. Reads return the
 * caller's default when a key is absent or, for typed values, when its text does not parse.
 */
#include "shared/mapped_ini_file.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zelk {
namespace {

using namespace std::chrono;

// The first two lines stand ahead of any section header, so nothing of them may survive loading.
TStringList SampleLines() { return {"; comment", "k=v", "[A]", "x=1", "[B]", "y=2"}; }

TEST(MappedIniFileTest, ReadsSectionsAndDropsLinesBeforeTheFirst) {
    const TMappedIniFile ini(SampleLines());
    EXPECT_EQ(ini.FileName(), "InternalModel");
    TStringList lines;
    ini.ReadSections(lines);
    EXPECT_EQ(lines, (TStringList{"A", "B"}));
    // The section reads replace what the list held: "A" and "B" from the call before are gone.
    ini.ReadSectionValues("A", lines);
    EXPECT_EQ(lines, (TStringList{"x=1"}));
    ini.ReadSectionValues("b", lines);
    EXPECT_EQ(lines, (TStringList{"y=2"}));
    EXPECT_EQ(ini.ReadString("a", "X", "d"), "1");
    EXPECT_EQ(ini.ReadString("A", "k", "d"), "d");
}

TEST(MappedIniFileTest, GetStringsAppendsTheWholeText) {
    const TMappedIniFile ini(SampleLines());
    TStringList lines;
    ini.GetStrings(lines);
    // Every section is followed by an empty line, the last one included. Unlike the section reads,
    // GetStrings keeps what the list already holds.
    EXPECT_EQ(lines, (TStringList{"[A]", "x=1", "", "[B]", "y=2", ""}));
    TStringList more{"first"};
    ini.GetStrings(more);
    EXPECT_EQ(more, (TStringList{"first", "[A]", "x=1", "", "[B]", "y=2", ""}));
}

TEST(MappedIniFileTest, LineKinds) {
    // A header needs "[" as its first and "]" as its last character, so " [T]", "[x" and "x]" are
    // ordinary lines of S. Empty lines and the one starting with ";" are dropped, but a line of
    // blanks is kept. "[]" opens a section whose name is empty.
    const TMappedIniFile ini(TStringList{"[S]", "a=1", "", ";a=2", " [T]", "[x", "   ", "no value",
                                         "x]", "[]", "b=2"});
    TStringList lines;
    ini.ReadSections(lines);
    EXPECT_EQ(lines, (TStringList{"S", ""}));
    ini.ReadSectionValues("S", lines);
    EXPECT_EQ(lines, (TStringList{"a=1", " [T]", "[x", "   ", "no value", "x]"}));
    ini.ReadSection("S", lines);
    // One name per kept line: those without "=" give an empty name instead of being skipped.
    EXPECT_EQ(lines, (TStringList{"a", "", "", "", "", ""}));
    EXPECT_EQ(ini.ReadString("", "b", "d"), "2");
}

TEST(MappedIniFileTest, ReadStringKeyMatch) {
    // Lines split at the first "=" and nothing is trimmed: "eq=a=b" has the value "a=b", and "key
    // = spaced" has the key "key " with a trailing blank.
    const TMappedIniFile ini(TStringList{"[S]", "key = spaced", "Empty=", "dup=first",
                                         "dup=second", "eq=a=b", "=nokey"});
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"S", "key", "default"},      // blanks around "=" keep the key from matching
        {"S", "key ", " spaced"},
        {"s", "EMPTY", ""},
        {"S", "dup", "first"},
        {"S", "eq", "a=b"},
        {"S", "", "nokey"},
        {"S", "missing", "default"},
        {"T", "key", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected)
            << c.section << "/" << c.key;
}

TEST(MappedIniFileTest, WriteStringReplacesInPlaceOrAppends) {
    TMappedIniFile ini(SampleLines());
    // A section that does not exist yet is created after the others.
    ini.WriteString("C", "z", "3");
    // Replaces the whole line where it stands, so the key takes the new spelling and "x=1" becomes
    // "X=9".
    ini.WriteString("a", "X", "9");
    ini.WriteString("A", "w", "4");
    TStringList lines;
    ini.GetStrings(lines);
    EXPECT_EQ(lines,
              (TStringList{"[A]", "X=9", "w=4", "", "[B]", "y=2", "", "[C]", "z=3", ""}));
}

TEST(MappedIniFileTest, DuplicateSectionsAreKeptAndTheFirstIsUsed) {
    TMappedIniFile ini(TStringList{"[A]", "x=1", "[B]", "[a]", "x=2"});
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    ini.WriteString("A", "x", "3");
    // Deleting an absent key changes nothing.
    ini.DeleteKey("A", "nothing");
    TStringList lines;
    ini.GetStrings(lines);
    EXPECT_EQ(lines, (TStringList{"[A]", "x=3", "", "[B]", "", "[a]", "x=2", ""}));
    // Removes only the first section that matches. "[a]" then becomes the first match for "A", so
    // x reads 2 from there.
    ini.EraseSection("a");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
    // Does not look for an existing B: it appends a second one and returns that section's lines
    // for direct editing.
    TStringList& added = ini.AddSection("B");
    added.Add("q=1");
    ini.ReadSections(lines);
    EXPECT_EQ(lines, (TStringList{"B", "a", "B"}));
    // Reads stop at the first B, which is empty, so q in the second one is not found.
    EXPECT_EQ(ini.ReadString("B", "q", "none"), "none");
}

TEST(MappedIniFileTest, DeleteKeyEraseSectionAndClear) {
    TMappedIniFile ini(TStringList{"[A]", "x=1", "y=2", "x=3", "[B]", "z=1"});
    // Only the first x goes. "x=3" stays and is what a later read of x would find.
    ini.DeleteKey("a", "X");
    TStringList lines;
    ini.ReadSectionValues("A", lines);
    EXPECT_EQ(lines, (TStringList{"y=2", "x=3"}));
    ini.EraseSection("B");
    ini.EraseSection("missing");
    ini.ReadSections(lines);
    EXPECT_EQ(lines, (TStringList{"A"}));
    // Reading a missing section still empties the list, which held "A" before.
    ini.ReadSection("missing", lines);
    EXPECT_TRUE(lines.Empty());
    ini.Clear();
    ini.ReadSections(lines);
    EXPECT_TRUE(lines.Empty());
    ini.SetStrings(TStringList{"[N]", "n=1"});
    EXPECT_EQ(ini.ReadString("N", "n", ""), "1");
}

TEST(MappedIniFileTest, LineBreaksInWrittenTextsStayOnOneLine) {
    TMappedIniFile ini(TStringList{});
    // Each carriage return and each line feed becomes one blank, so "\r\n" leaves two.
    ini.WriteString("S", "k", "one\r\ntwo\rthree\nfour");
    ini.WriteString("S", "a\nb", "v");
    // Were the break kept, "[U]" would start a line of its own and open another section on
    // reading. As written, only the outermost brackets count as the header's.
    ini.WriteString("T\r\n[U]", "k", "v");
    TStringList lines;
    ini.GetStrings(lines);
    EXPECT_EQ(lines, (TStringList{"[S]", "k=one  two three four", "a b=v", "", "[T  [U]]", "k=v",
                                  ""}));
    // The text read back gives the same values.
    TStringList reread;
    reread.SetText(lines.Text());
    const TMappedIniFile again(reread);
    EXPECT_EQ(again.ReadString("S", "k", ""), "one  two three four");
    EXPECT_EQ(again.ReadString("S", "a b", ""), "v");
    EXPECT_EQ(again.ReadString("T  [U]", "k", ""), "v");
}

TEST(MappedIniFileTest, IntegersAndBooleans) {
    // "4x" is no integer and gives the default, while "$1F" is read as hexadecimal: 16 + 15 = 31.
    TMappedIniFile ini(TStringList{"[S]", "i=42", "neg=-7", "bad=4x", "hex=$1F", "b=2", "no=0",
                                   "word=TRUE", "blank="});
    const struct {
        const char* key;
        std::int32_t expected;
    } ints[] = {{"i", 42}, {"neg", -7}, {"bad", -1}, {"hex", 31}, {"blank", -1}, {"missing", -1}};
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("S", c.key, -1), c.expected) << c.key;
    // Booleans are read as integers, with non-zero meaning true, as for 42. "TRUE" is no number,
    // so the default decides, which is why the key word appears with both defaults.
    const struct {
        const char* key;
        bool def, expected;
    } bools[] = {{"b", false, true},       {"no", true, false},     {"word", true, true},
                 {"word", false, false},   {"missing", true, true}, {"i", false, true}};
    for (const auto& c : bools) EXPECT_EQ(ini.ReadBool("S", c.key, c.def), c.expected) << c.key;

    // The smallest 32-bit value is spelled as a subtraction because 2147483648 by itself does not
    // fit a 32-bit int.
    ini.WriteInteger("S", "i", -2147483647 - 1);
    ini.WriteBool("S", "b", true);
    ini.WriteBool("S", "no", false);
    EXPECT_EQ(ini.ReadString("S", "i", ""), "-2147483648");
    EXPECT_EQ(ini.ReadInteger("S", "i", 0), -2147483647 - 1);
    EXPECT_EQ(ini.ReadString("S", "b", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "no", ""), "0");
}

TEST(MappedIniFileTest, Floats) {
    // The decimal sign is a point, so "1,5" gives the default. Blanks around the number are
    // ignored.
    TMappedIniFile ini(TStringList{"[F]", "comma=1,5", "sci=2.5e3", "blank= 0.25 ", "text=abc"});
    const struct {
        const char* key;
        double expected;
    } reads[] = {{"comma", -1.0}, {"sci", 2500.0}, {"blank", 0.25}, {"text", -1.0},
                 {"missing", -1.0}};
    for (const auto& c : reads) EXPECT_EQ(ini.ReadFloat("F", c.key, -1.0), c.expected) << c.key;

    const struct {
        double value;
        const char* text;
    } writes[] = {{0.1, "0.1"}, {-1.5, "-1.5"}, {3.0, "3"}, {1e20, "1e+20"}};
    // The comparison of doubles is exact on purpose: the short text written must give back the
    // very same value.
    for (const auto& c : writes) {
        ini.WriteFloat("F", "v", c.value);
        EXPECT_EQ(ini.ReadString("F", "v", ""), c.text);
        EXPECT_EQ(ini.ReadFloat("F", "v", 0), c.value);
    }
}

TEST(MappedIniFileTest, DatesAndTimes) {
    TMappedIniFile ini(TStringList{});
    const sys_days date = sys_days{2024y / February / 29};
    const sys_seconds stamp = sys_seconds{date} + 13h + 5min + 9s;
    ini.WriteDate("D", "date", date);
    ini.WriteDateTime("D", "stamp", stamp);
    ini.WriteTime("D", "time", 7h + 8min + 9s);
    // Only the time of day is kept: 25 hours wrap to 01:00:00.
    ini.WriteTime("D", "late", 25h);
    // This moment lies before the epoch of sys_seconds, so its count is negative and must be
    // rounded down to the day. Rounding towards zero would give 1899-12-30.
    ini.WriteDateTime("D", "old", sys_seconds{sys_days{1899y / December / 30}} - 1s);
    EXPECT_EQ(ini.ReadString("D", "date", ""), "2024-02-29");
    EXPECT_EQ(ini.ReadString("D", "stamp", ""), "2024-02-29 13:05:09");
    EXPECT_EQ(ini.ReadString("D", "time", ""), "07:08:09");
    EXPECT_EQ(ini.ReadString("D", "late", ""), "01:00:00");
    EXPECT_EQ(ini.ReadString("D", "old", ""), "1899-12-29 23:59:59");
    EXPECT_EQ(ini.ReadDate("D", "date", sys_days{}), date);
    EXPECT_EQ(ini.ReadDateTime("D", "stamp", sys_seconds{}), stamp);
    EXPECT_EQ(ini.ReadTime("D", "time", 0s), 7h + 8min + 9s);

    // Texts out of the fixed forms give the default.
    const sys_days defDate = sys_days{2000y / January / 1};
    // 2023 is no leap year, so its 29 February is rejected although the form is right. The others
    // miss the two-digit month, the exact length or the order.
    for (const char* text : {"2023-02-29", "2024-2-29", "2024-02-29 ", "29.02.2024", ""}) {
        ini.WriteString("D", "bad", text);
        EXPECT_EQ(ini.ReadDate("D", "bad", defDate), defDate) << text;
    }
    // Hour 24 and minute 60 are out of range and do not wrap on reading, and the hour needs two
    // digits.
    for (const char* text : {"24:00:00", "12:60:00", "1:00:00", "12-00-00"}) {
        ini.WriteString("D", "bad", text);
        EXPECT_EQ(ini.ReadTime("D", "bad", 5s), 5s) << text;
    }
    // Date and time need one blank between them, and the seconds may not be left out.
    for (const char* text : {"2024-02-29T13:05:09", "2024-02-29", "2024-02-29 13:05"}) {
        ini.WriteString("D", "bad", text);
        EXPECT_EQ(ini.ReadDateTime("D", "bad", sys_seconds{}), sys_seconds{}) << text;
    }
}

}  // namespace
}  // namespace zelk
