/*
 * Fixes the exact results of helpers for texts, paths, times, numbers and addresses, mostly by
 * tables of input and expected output. Helpers that complain do so through message boxes, which a
 * TScriptedUserInteraction records in place of a user, so the tests look at the returned value as
 * well as the number, kind and text of the boxes. The address tests share more state: AddressTest
 * records used bits in the lists that Globals() points to, so a call depends on the calls before
 * it and on the display flags.
 */
#include "shared/tools.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"

#include <gtest/gtest.h>

using namespace zelk;

namespace {
// The line break inside the box texts is line feed first, then carriage return, the reverse of the
// CR LF that TStringList writes. The expected texts must keep this order to match.
const std::string LB = "\n\r";
}

TEST(Tools, CutFirstDataField) {
    struct Case { std::string sep, text, field, rest; };
    const Case cases[] = {
        {",", "a,b,c", "a", "b,c"},
        {",", "abc", "abc", ""},
        {"::", "x::y::z", "x", "y::z"},
        {";", "", "", ""},
    };
    for (const auto& c : cases) {
        // The field starts with "old" so that a call which leaves it untouched shows up: an empty
        // text must still set the field to empty.
        std::string text = c.text, field = "old";
        CutFirstDataField(c.sep, text, field);
        EXPECT_EQ(field, c.field) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    std::string text = "1,2", field;
    // Without a separator argument the text is cut at the comma.
    CutFirstDataField(text, field);
    EXPECT_EQ(field, "1");
    EXPECT_EQ(text, "2");
}

TEST(Tools, SmallTextHelpers) {
    EXPECT_EQ(DeleteSpace(" a b  c "), "abc");
    EXPECT_EQ(TestASCII("name@host"), "name");
    EXPECT_EQ(TestASCII("plain"), "plain");
    EXPECT_EQ(int2str(7, 3), "007");
    // The width is a minimum: shorter numbers are filled with zeros, longer ones are never cut.
    EXPECT_EQ(int2str(1234, 3), "1234");
    EXPECT_EQ(Slash2BackSlash("C:/a/b"), "C:\\a\\b");
    EXPECT_EQ(Max(3, -4), 3);

    struct Case { std::string text; int pos, count; std::string result; };
    // Positions count from 1, so deleting 3 from position 2 of "abcdef" removes "bcd" and leaves
    // "aef". Position 0 or one past the end changes nothing, and a count that is too large stops
    // at the end of the text.
    const Case cases[] = {
        {"abcdef", 2, 3, "aef"}, {"abcdef", 0, 3, "abcdef"}, {"abc", 3, 10, "ab"}, {"abc", 9, 1, "abc"}};
    for (const auto& c : cases) {
        std::string s = c.text;
        delete2(s, c.pos, c.count);
        EXPECT_EQ(s, c.result) << c.pos;
    }

    std::array<char, 256> buffer;
    // Filled with a letter first, so that a byte left out by Zeros is found.
    buffer.fill('x');
    Zeros(buffer);
    for (char b : buffer) ASSERT_EQ(b, 0);
}

TEST(Tools, Comment) {
    struct Case { std::string text, result; };
    // The breaks here are the two characters backslash and n, not real line feeds. Each is
    // removed, but a hyphen goes with it only at the first pair: "a-\nb-\nc" becomes "ab-c".
    const Case cases[] = {
        {"Makes-\\nInitial State\\n", "MakesInitial State"},
        {"a-\\nb-\\nc", "ab-c"},
        {"no pairs", "no pairs"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Comment(c.text), c.result) << c.text;
}

TEST(Tools, RelativeAndAbsolutePaths) {
    EXPECT_EQ(Rel2AbsPath(".\\x.prap", "C:\\p"), "C:\\p\\x.prap");
    EXPECT_EQ(Rel2AbsPath("D:\\x.prap", "C:\\p"), "D:\\x.prap");
    struct Case { std::string path, base, result; };
    // The relative form keeps the kind of slash that follows the base in the path, and the base
    // itself becomes a single point. A path outside the base, or an empty base, leaves the path as
    // it is.
    const Case cases[] = {
        {"C:\\p\\x.prap", "C:\\p", ".\\x.prap"},
        {"C:\\p/x.prap", "C:\\p", "./x.prap"},
        {"C:\\p", "C:\\p", "."},
        {"C:\\pq\\x.prap", "C:\\p", "C:\\pq\\x.prap"},  // C:\p is no base of C:\pq
        {"D:\\x.prap", "C:\\p", "D:\\x.prap"},
        {"C:\\p\\x.prap", "", "C:\\p\\x.prap"},
    };
    for (const auto& c : cases) EXPECT_EQ(Abs2RelPath(c.path, c.base), c.result) << c.path;
    EXPECT_EQ(Rel2AbsPath(Abs2RelPath("C:\\p\\x.prap", "C:\\p"), "C:\\p"), "C:\\p\\x.prap");
}

TEST(Tools, OnlyUseASCIICharSet) {
    // With 1 the last of the two points stays and the first is dropped; with 0 the only point goes
    // too. Other signs, such as a hyphen, a blank or a letter beyond ASCII, become an underline.
    EXPECT_EQ(OnlyUseASCIICharSet("a.b.c-d", 1), "ab.c_d");
    EXPECT_EQ(OnlyUseASCIICharSet("a.b c", 0), "ab_c");
    EXPECT_EQ(OnlyUseASCIICharSet("x\xE4y", 5), "x_y");
}

TEST(Tools, UmlautSpellsOutLatin1Letters) {
    struct Case { std::string text; bool underline; std::string result; };
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows, so the "b" of "ber" would become part of the letter's code. With the flag set,
    // outer blanks are trimmed, inner ones become underlines and other signs are dropped; without
    // it, blanks and signs stay.
    const Case cases[] = {
        {" \xC4rger \xDC""ber\xDF""e ", true, "Aerger_Uebersse"},
        {"\xD6l \xE4\xF6\xFC", false, "Oel aeoeue"},
        {"a(b)*c-d/e", false, "a(b)*c-d/e"},
        {"a(b)*c-d/e", true, "abcde"},
        {"x\xE9y!z#", true, "xyz"},
    };
    for (const auto& c : cases) EXPECT_EQ(Umlaut(c.text, c.underline), c.result) << c.text;
}

TEST(Tools, st_2_op) {
    struct Case { std::string name, result; };
    // Only names of the expected form with a number at the end are changed, and that last number
    // is kept with its zeros. A name that lacks the number or has another part where digits are
    // expected comes back unchanged.
    const Case cases[] = {
        {"st_Efz_003_012", "Operation 012"},
        {"op_5_003", "Operation 003"},
        {"st_Mfz_003", "st_Mfz_003"},
        {"st_Efz_x_1", "st_Efz_x_1"},
        {"op_5_", "op_5_"},
        {"Motor", "Motor"},
    };
    for (const auto& c : cases) EXPECT_EQ(st_2_op(c.name), c.result) << c.name;
}

TEST(Tools, StringDigitTest) {
    TScriptedUserInteraction ui;
    // The second argument decides whether a failure shows a box; the result is the same either
    // way.
    EXPECT_TRUE(StringDigitTest("0123", true));
    EXPECT_FALSE(StringDigitTest("", false));
    EXPECT_FALSE(StringDigitTest("12a", false));
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_FALSE(StringDigitTest("12a", true));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.LastText(), "The string \"12a\" contains others than only digits!" + LB + "Correct it instantly.");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
}

TEST(Tools, BcdAndS5Time) {
    EXPECT_EQ(BCD2Int(0x1234), 1234);
    // Only the lower 16 bits are read, one decimal digit for every four bits.
    EXPECT_EQ(BCD2Int(0xFFFF1234), 1234);
    struct Case { std::uint32_t word; int ms; };
    // The top digit picks the unit: 0 is 10 ms, 1 is 100 ms, 2 is 1 s and 3 is 10 s. The other
    // three digits are the count in BCD, so 0x2123 is 123 times 1 s, or 123000 ms. A top digit of
    // 4 or 8 gives 0.
    const Case cases[] = {{0x2123, 123000}, {0x4001, 0}, {0x8001, 0}, {0x0999, 9990}, {0x1010, 1000}, {0x3999, 9990000}};
    for (const auto& c : cases) EXPECT_EQ(S5Time2Int(c.word), c.ms) << std::hex << c.word;
}

TEST(Tools, TIME2IECstring) {
    struct Case { std::int64_t ms; std::string iec, clock; };
    // The IEC form leaves out leading units that are zero but keeps zeros after the first unit
    // written, so 3600000 ms shows its minutes and seconds. The clock form always writes hours,
    // minutes and seconds.
    const Case cases[] = {
        {90000, "T#01M30S000MS", "00:01:30.000"},
        {7, "T#007MS", "00:00:00.007"},
        {-1500, "-T#01S500MS", "00:00:01.500"},
        {1500, "T#01S500MS", "00:00:01.500"},
        {3600000, "T#01H00M00S000MS", "01:00:00.000"},
        {216000000, "T#60H00M00S000MS", "60:00:00.000"},          // hours stay whole
        {3600000LL * 1000 + 1, "T#1000H00M00S001MS", "1000:00:00.001"},  // beyond 32 bits
        {0, "T#000MS", "00:00:00.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TIME2IECstring(c.ms, false), c.iec) << c.ms;
        EXPECT_EQ(TIME2IECstring(c.ms, true), c.clock) << c.ms;
    }
}

TEST(Tools, ConvertTime) {
    struct Case { std::string text, result; bool box; };
    // The result is a count of milliseconds as text. The prefix is optional and its case does not
    // matter, a comma serves as decimal point, and a number without a unit is already in
    // milliseconds. A refused text comes back without its prefix and in capitals, so the caller
    // gets no number to use.
    const Case cases[] = {
        {"T#1H30M", "5400000", false},
        {"2,5S", "2500", false},
        {"T#2.5S", "2500", false},
        {"t#5s", "5000", false},
        {"T#0S", "0", false},
        {"T#0H0M0S0MS", "0", false},
        {"250", "250", false},
        {"1S500MS", "1500", false},
        {"500MS", "500", false},
        {" T#1.5H", "5400000", false},
        {"", "", false},
        {"x5", "X5", true},
        {"T#", "", true},
        {"T#597H", "597H", true},  // beyond 2^31-1 ms
        {"1.2.3S", "1.2.3S", true},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case keeps the box count to that case alone.
        TScriptedUserInteraction ui;
        EXPECT_EQ(ConvertTime(c.text, "Tim"), c.result) << c.text;
        EXPECT_EQ(ui.Shown().size(), c.box ? 1u : 0u) << c.text;
        if (c.box) {
            EXPECT_EQ(ui.Shown()[0].Kind, mtError);
        }
    }
    TScriptedUserInteraction ui;
    ConvertTime("x5", "Tim");
    EXPECT_EQ(ui.LastText(), "The value X5 of the name Timdoes not match with a Time," + LB +
                                 "the first sign has to be a digit. Please fix it and try again.");
    ConvertTime("T#597H", "Tim");
    EXPECT_EQ(ui.LastText(), "The value 597H of the name Tim exceeds the range of a Time," + LB +
                                 "at most 2147483647 ms are allowed. Please fix it and try again.");
    // 596 hours are 2145600000 ms and 31 minutes add 1860000, just below the limit of 2147483647;
    // 597 hours would be 2149200000.
    EXPECT_EQ(ConvertTime("T#596H31M", "Tim"), "2147460000");  // still within 32 bits  // still within 32 bits
}

TEST(Tools, IntegerTest) {
    TScriptedUserInteraction ui;
    // Underlines between digits are dropped from the result, while the box still quotes the value
    // as it was given. Being out of range brings a box but does not change the returned number.
    EXPECT_EQ(IntegerTest(dtINT, "40_000", "Cnt", "Mix"), "40000");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.LastText(), "Regarding Member \"Mix\":" + LB + "The Value 40_000" + LB + "of the variable \"Cnt\"" + LB +
                                 "exeeds the INT limits -32768 .. +32767.");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);

    // The bounds themselves are accepted, and a value one or two beyond them is reported. A value
    // with a decimal separator is returned as it stands, together with a box.
    struct Case { TDataType type; std::string value, result; bool box; };
    const Case cases[] = {
        {dtSINT, "127", "127", false},     {dtSINT, "-129", "-129", true}, {dtINT, "-32768", "-32768", false},
        {dtDINT, "2147483647", "2147483647", false}, {dtDINT, "-2147483648", "-2147483648", false},
        {dtWORD, "99999", "99999", false}, {dtINT, "1.5", "1.5", true},
    };
    for (const auto& c : cases) {
        ui.ClearShown();
        EXPECT_EQ(IntegerTest(c.type, c.value, "V", ""), c.result) << c.value;
        EXPECT_EQ(ui.Shown().size(), c.box ? 1u : 0u) << c.value;
    }
    ui.ClearShown();
    IntegerTest(dtINT, "1,5", "V", "");
    // With an empty member name the text has no leading "Regarding Member" line.
    EXPECT_EQ(ui.LastText(), "The Variable \"V\" with Data Type INT" + LB + " does not match the value: 1,5");

    ui.ClearShown();
    // A number that does not fit 32 bits cannot be converted at all, so even for DINT it raises
    // instead of returning. The box is shown before the exception leaves, hence two boxes for the
    // two calls.
    EXPECT_THROW(IntegerTest(dtDINT, "2147483648", "V", ""), EConvertError);
    EXPECT_THROW(IntegerTest(dtINT, "abc", "V", ""), EConvertError);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.LastText(), "Variable \"V\" raises following exception: 'abc' is not a valid integer value");
}

TEST(Tools, RealTest) {
    const std::string appendNote = "The Initial Value 12" + LB + "of the variable \"R\"" + LB +
                                   "is not conform to IEC 61131-3 REAL literal." + LB +
                                   "Please append \".0\" and this message never appears.";
    struct Case { std::string value, result; std::vector<TMsgDlgType> boxes; };
    // A lone comma becomes the decimal point with a note. In "1.000,25" the point groups thousands
    // and is removed before the comma takes its place. A separator that occurs twice leaves the
    // value alone and reports an error, and so does 4.0e38, which is beyond the largest single
    // precision number of about 3.4e38.
    const Case cases[] = {
        {"1,5", "1.5", {mtInformation}},
        {"12", "12.0", {mtInformation}},
        {"1_000.25", "1000.25", {}},
        {"1.000,25", "1000.25", {mtInformation}},
        {"1.2.3", "1.2.3", {mtError}},
        {"1,2,3", "1,2,3", {mtError}},
        {"-1.5e3", "-1.5e3", {}},
        {"4.0e38", "4.0e38", {mtError}},
    };
    for (const auto& c : cases) {
        TScriptedUserInteraction ui;
        EXPECT_EQ(RealTest(c.value, "R", ""), c.result) << c.value;
        ASSERT_EQ(ui.Shown().size(), c.boxes.size()) << c.value;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(ui.Shown()[i].Kind, c.boxes[i]) << c.value;
    }
    TScriptedUserInteraction ui;
    RealTest("12", "R", "");
    EXPECT_EQ(ui.LastText(), appendNote);
    RealTest("1.2.3", "R", "");
    EXPECT_EQ(ui.LastText(), "More than one Separator \".\" not allowed in Variable \"R\"." + LB +
                                 "Please fix it and repeat the action.");
    EXPECT_THROW(RealTest("abc", "R", ""), EConvertError);
    EXPECT_EQ(ui.LastText(), "Variable \"R\" is not a valid real type");
    // Standard C number parsing would read "inf" as infinity, so the word has to be refused on
    // purpose.
    EXPECT_THROW(RealTest("inf", "R", ""), EConvertError);
}

TEST(Tools, BoolTest) {
    TScriptedUserInteraction ui;
    // An accepted value is returned in the letters it was written in, not brought to one spelling;
    // a refused one gives an empty text.
    for (const std::string v : {"1", "0", "true", "FALSE", "True"}) EXPECT_EQ(BoolTest(v, "B", "M"), v);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(BoolTest("yes", "B", "M"), "");
    EXPECT_EQ(ui.LastText(), "Regarding Member \"M\":" + LB + "The Initial Value yes" + LB + "of the variable \"B\"" +
                                 LB + "is not conform to IEC 61131-3 BOOL literal." + LB +
                                 "Choose: 1 | 0 | True | False ");
}

// Gives each address test three empty lists and a recorder of its own, and hooks the lists into
// the global settings that AddressTest reads. All three display flags start set, because a cleared
// flag changes what is checked as well as what is shown.
class AddressTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        Globals().InValueList = &In;
        Globals().OutValueList = &Out;
        Globals().MemValueList = &Mem;
        Globals().DisplayInput = Globals().DisplayOutput = Globals().DisplayMem = true;
    }
    // Runs before the lists below are destroyed, so the global settings are reset while their
    // pointers are still valid.
    void TearDown() override { Globals().Reset(); }

    TScriptedUserInteraction Ui;
    TStringList In, Out, Mem;
};

// Follows one growing record of used bits. A bit address is stored as byte times 8 plus bit plus
// 1, so I0.0 is "1". A byte, word or double word takes 8, 16 or 32 numbers in a row, and a range
// is refused as a whole when one of its bits is taken.
TEST_F(AddressTestFixture, DoubleUseOfBitsAndRanges) {
    EXPECT_TRUE(AddressTest("I0.0"));
    EXPECT_TRUE(Ui.Shown().empty());
    EXPECT_FALSE(AddressTest("I0.0"));
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "The input address I0.0 has been assigned to another input address too." + LB +
                                 "(Complete address crossings show Compiler Notes)" + LB +
                                 "Do you want to see the next warnings?");
    EXPECT_EQ(Ui.Shown()[0].Kind, mtInformation);
    EXPECT_EQ(Ui.Shown()[0].Buttons, (TMsgDlgButtons{mbOK, mbNo}));

    EXPECT_FALSE(AddressTest("IB0"));  // its first bit is taken
    EXPECT_EQ(Ui.LastText(), "The input address IB0 has been assigned to another input address too." + LB +
                                 "(Complete address crossings show Compiler Notes)");
    EXPECT_EQ(Ui.Shown().back().Buttons, mbOKOnly());
    // The refused IB0 added none of its bits, not even the seven that were free.
    EXPECT_EQ(In.Text(), "1\r\n");

    // The percent sign and the X are optional parts of a bit address; 1 times 8 plus 7 plus 1
    // gives 16.
    EXPECT_TRUE(AddressTest("%QX1.7"));
    EXPECT_EQ(Out.Text(), "16\r\n");
    EXPECT_TRUE(AddressTest("E 1 . 0"));
    EXPECT_TRUE(AddressTest("I3"));
    EXPECT_EQ(In.Text(), "1\r\n9\r\n3\r\n");

    EXPECT_TRUE(AddressTest("MW2"));  // bits 17..32
    ASSERT_EQ(Mem.Count(), 16);
    EXPECT_EQ(Mem[0], "17");
    EXPECT_EQ(Mem[15], "32");
    Ui.ClearShown();
    EXPECT_FALSE(AddressTest("MB3"));  // bits 25..32 overlap
    EXPECT_EQ(Ui.LastText(), "The memory address MB3 has been assigned to another memory address too." + LB +
                                 "Look for a solution of this problem! Complete address crossings show Compiler Notes.");
    EXPECT_EQ(Ui.Shown()[0].Kind, mtInformation);

    EXPECT_TRUE(AddressTest("QB0"));  // bits 1..8
    EXPECT_FALSE(AddressTest("QD0"));  // bit 1 taken at once
    EXPECT_EQ(Ui.Shown().back().Kind, mtError);
    // One bit from %QX1.7 and eight from QB0; the refused QD0 left nothing behind.
    EXPECT_EQ(Out.Count(), 9);

    Ui.ClearShown();
    // Texts that are not recognised as an address of the three areas pass without a box, unlike
    // those in the next test, which have a known form but a bad number.
    EXPECT_TRUE(AddressTest("T5"));  // no area
    EXPECT_TRUE(AddressTest("IZ5"));  // no form
    EXPECT_TRUE(AddressTest(""));
    EXPECT_TRUE(Ui.Shown().empty());
}

TEST_F(AddressTestFixture, MalformedAddressesAreRefused) {
    // Covers a bit that is no digit, a bit above 7, missing numbers, a negative number and one too
    // large for 32 bits.
    for (const std::string a : {"I1.x", "I0.8", "IX", "I1.", "IBx", "QW-1", "MD99999999999"}) {
        Ui.ClearShown();
        EXPECT_FALSE(AddressTest(a)) << a;
        ASSERT_EQ(Ui.Shown().size(), 1u) << a;
        EXPECT_EQ(Ui.LastText(), "The address " + a + " is not a valid address.");
        EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
    }
    EXPECT_TRUE(In.Empty());
    // Bit 7 is the highest one allowed and gives number 8.
    EXPECT_TRUE(AddressTest("I0.7"));
    EXPECT_EQ(In[0], "8");
}

TEST_F(AddressTestFixture, AnsweringNoClearsTheFlag) {
    EXPECT_TRUE(AddressTest("Q0.0"));
    // The box about a double use also asks whether to show further warnings. Answering no clears
    // the flag of this area only, so inputs still report.
    Ui.Answer(mrNo);
    EXPECT_FALSE(AddressTest("Q0.0"));
    EXPECT_EQ(Ui.Shown().back().Kind, mtWarning);
    EXPECT_FALSE(Globals().DisplayOutput);
    EXPECT_TRUE(Globals().DisplayInput);
    Ui.ClearShown();
    EXPECT_FALSE(AddressTest("Q0.0"));  // still a crossing, no more boxes
    EXPECT_TRUE(AddressTest("QB5"));   // ranges are checked only while the flag is set
    EXPECT_TRUE(Ui.Shown().empty());
    // QB5 was accepted but not recorded, so the list still holds only the bit of Q0.0.
    EXPECT_EQ(Out.Count(), 1);
}

TEST_F(AddressTestFixture, WithoutListsNothingIsRecorded) {
    // A null list turns the record off for its area: the same address passes again and again, as
    // nothing is there to compare with.
    Globals().InValueList = nullptr;
    EXPECT_TRUE(AddressTest("I0.0"));
    EXPECT_TRUE(AddressTest("I0.0"));
    EXPECT_TRUE(AddressTest("IW0"));
    EXPECT_TRUE(Ui.Shown().empty());
}

// The list is the only truth about used bits: entries added, cleared or swapped from outside must
// count at the next call. Anything remembered between calls has to notice all three, or I0.4,
// which is number 5, would pass here.
TEST_F(AddressTestFixture, ListChangedByOthersIsHonoured) {
    EXPECT_TRUE(AddressTest("I0.0"));
    In.Add("5");  // another writer recorded bit 5
    EXPECT_FALSE(AddressTest("I0.4"));
    In.Clear();  // a new build starts with an empty list
    EXPECT_TRUE(AddressTest("I0.0"));
    // Number 2 is I0.1, so the new list blocks that bit while I0.0, taken in the old list, is free
    // again.
    TStringList other{"2"};
    Globals().InValueList = &other;
    EXPECT_FALSE(AddressTest("I0.1"));
    EXPECT_TRUE(AddressTest("I0.0"));
    EXPECT_EQ(other.Text(), "2\r\n1\r\n");
}
