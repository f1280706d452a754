// The printer component: units and margins, the page size and mapping in
// the user's unit, rotated text, the neutral answers without a printer, and
// the printer configuration string.

#include "neteditor/printing/xprint.h"

#include "fake_printer_device.h"

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// Checks the print component against a fake device that records what it is told, and the text form
// of its configuration. FullConfig gives the string tests a record with distinct values in its
// fields, which they write with ConfigToStr, alter and read back with StrToConfig. That string has
// fixed places: 171 characters of fields and a check value of three digits. The component tests go
// through units, page mapping, fonts and the start of a job, and compare results with numbers
// worked out from the resolution of the device.
TXPrintConfig FullConfig() {
    TXPrintConfig c;
    c.Valid = true;
    c.PrinterIndex = 2;
    c.Scaling = pscMetric100;
    c.MarginLeft = 2000;
    c.MarginTop = -12;
    c.MarginRight = 1500;
    c.MarginBottom = 99999999;
    c.FontCharset = 238;
    c.FontColor = 16711680;
    c.FontHeight = -33;
    c.FontName = "DejaVu Sans";
    c.FontPitch = fpFixed;
    c.FontSize = 8;
    c.FontStyle = {fsBold, fsStrikeOut};
    c.Copies = 3;
    c.Orientation = xpoLandscape;
    c.Angle10 = 900;
    c.TextRotation = true;
    c.Title = "Net of Tank 1";
    return c;
}

// The string with its check value written anew.
std::string Rechecked(std::string s) {
    // The check value is the exclusive or of the first 171 bytes. It stays within 0 to 255, so
    // three digits and the closing zero fill the buffer exactly.
    unsigned x = 0;
    for (int i = 0; i < 171; ++i) x ^= static_cast<unsigned char>(s[i]);
    char check[4];
    std::snprintf(check, sizeof check, "%03u", x);
    s.replace(171, 3, check);
    return s;
}

TEST(XPrintConfigString, EveryFieldComesBack) {
    const TXPrintConfig c = FullConfig();
    const std::string s = TXPrint::ConfigToStr(c);
    ASSERT_EQ(s.size(), 174u);
    EXPECT_EQ(s.substr(0, 4), "RRP0");
    // MarginTop is -12: the sign takes the first of eight places and zeros fill the rest.
    EXPECT_EQ(s.substr(16, 8), "-0000012");
    // The name takes 11 characters and the code 127 marks its end.
    EXPECT_EQ(s.substr(58, 12), "DejaVu Sans\x7f");
    EXPECT_EQ(TXPrint::StrToConfig(s, TXPrintConfig{}), c);
}

TEST(XPrintConfigString, AnyChangedByteOrAnotherHeadIsInvalid) {
    const std::string s = TXPrint::ConfigToStr(FullConfig());
    for (int i = 0; i < 171; ++i) {
        std::string changed = s;
        // Flipping one bit in one byte always changes the exclusive or, so no position can slip
        // through.
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_FALSE(TXPrint::StrToConfig(changed, TXPrintConfig{}).Valid) << i;
    }
    std::string head = s;
    head[3] = '1';
    // The check value is made right again, so only the comparison of the head can refuse this
    // string.
    EXPECT_FALSE(TXPrint::StrToConfig(Rechecked(head), TXPrintConfig{}).Valid);
    // A field that does not convert: the fields before it are kept.
    std::string letters = s;
    // The string is cut into fields by position, so the replacement keeps the length. The font
    // name lies before this field and is read; the copies come after it and stay at 0.
    letters.replace(96, 5, "0000x");
    const TXPrintConfig read = TXPrint::StrToConfig(Rechecked(letters), TXPrintConfig{});
    EXPECT_FALSE(read.Valid);
    EXPECT_EQ(read.FontName, "DejaVu Sans");
    EXPECT_EQ(read.Copies, 0);
}

TEST(XPrintConfigString, ShortOrCutTextsAreInvalid) {
    const std::string s = TXPrint::ConfigToStr(FullConfig());
    // The last of these lacks just one character of the full 174.
    for (const std::string& text : {std::string(), std::string("RRP0"), std::string("RRP0123"),
                                    s.substr(0, 100), s.substr(0, 173)})
        EXPECT_FALSE(TXPrint::StrToConfig(text, TXPrintConfig{}).Valid) << text.size();
}

TEST(XPrintConfigString, NumbersThatDoNotFitAndInvalidRecordsGiveTheEmptyString) {
    TXPrintConfig c = FullConfig();
    c.Valid = false;
    EXPECT_EQ(TXPrint::ConfigToStr(c), "");
    const struct {
        std::int32_t Margin;
        const char* Expected;  // the field, or null: no string
    } cases[] = {{-9999999, "-9999999"}, {99999999, "99999999"}, {-10000000, nullptr},
                 {123456789, nullptr}, {0, "00000000"}};
    for (const auto& k : cases) {
        c = FullConfig();
        c.MarginLeft = k.Margin;
        const std::string s = TXPrint::ConfigToStr(c);
        if (k.Expected)
            EXPECT_EQ(s.substr(8, 8), k.Expected) << k.Margin;
        else
            EXPECT_EQ(s, "") << k.Margin;
    }
    c = FullConfig();
    c.Angle10 = -3599;  // "-3599" in five places
    EXPECT_EQ(TXPrint::StrToConfig(TXPrint::ConfigToStr(c), TXPrintConfig{}).Angle10, -3599);
}

TEST(XPrintConfigString, ANameWithACodeAbove126ComesBackCut) {
    TXPrintConfig c = FullConfig();
    // Reading a text stops at the first code above 126. The 0xE9 cuts the name to three letters,
    // and the 0x7F in the title is the end mark itself. The record remains valid, because the
    // check value covers the bytes as written.
    c.FontName = "Caf\xE9 Sans";
    c.Title = "Tank\x7F" "1";
    const TXPrintConfig read = TXPrint::StrToConfig(TXPrint::ConfigToStr(c), TXPrintConfig{});
    EXPECT_TRUE(read.Valid);
    EXPECT_EQ(read.FontName, "Caf");
    EXPECT_EQ(read.Title, "Tank");
}

TEST(XPrint, ScalingKeepsTheMarginsPhysicalSize) {
    TFakePrinterDevice device(1, 300);
    TXPrint p(device);
    // At 300 dots per inch this is one inch, hence 2540 hundredths of a millimetre and later 1000
    // mil; the top margin is half an inch.
    p.MarginLeft = 300;
    p.MarginTop = 150;
    p.SetScaling(pscMetric100);
    EXPECT_EQ(p.MarginLeft, 2540);
    EXPECT_EQ(p.MarginTop, 1270);
    EXPECT_EQ(p.Units().DotValX(2540), 300);
    EXPECT_EQ(p.Units().ScaleValY(600), 5080);
    p.SetScaling(pscMil);
    EXPECT_EQ(p.MarginLeft, 1000);
    // The unprintable border: 30 dots left, 60 dots top.
    EXPECT_EQ(p.Units().GetMinMarginLeft(), 100);
    EXPECT_EQ(p.Units().GetMinMarginTop(), 200);
    EXPECT_EQ(p.Units().GetMinMarginRight(), 100);
}

TEST(XPrint, SetupPutsTheOriginAtTheMarginCorner) {
    TFakePrinterDevice device(1, 300);
    TXPrint p(device);
    p.SetScaling(pscMetric100);
    // Margins become whole dots first: 2000 * 300 / 2540 gives 236, 1500 gives 177 and 1000 gives
    // 118. The expected sizes below start from these rounded values.
    p.MarginLeft = 2000;
    p.MarginTop = 1000;
    p.MarginRight = 1500;
    p.MarginBottom = 2000;
    ASSERT_TRUE(p.BeginDoc());
    // (2480 - 236 - 177 - 1) dots of 2540 / 300 units.
    EXPECT_EQ(p.PrintWidth(), 17492);
    EXPECT_EQ(p.PrintHeight(), (3507 - 236 - 118 - 1) * 2540 / 300);
    const TXMapping m = device.Mapping;
    EXPECT_TRUE(m.Scaled);
    // 30480 to 3600 is the ratio 2540 to 300, both times 12.
    EXPECT_EQ(m.WindowExtX, 30480);
    EXPECT_EQ(m.ViewportExtX, 3600);
    // The margin counts from the edge of the paper, but the origin from the printable corner, so
    // the unprintable border of 30 and 60 dots is taken off.
    EXPECT_EQ(m.OriginX, 236 - 30);
    EXPECT_EQ(m.OriginY, 118 - 60);
    // Fonts are scaled into the unit while printing and come back after.
    TFont six;
    six.Size = 6;
    p.SelectFont(six);
    // Integer division: 15240 / 300 gives 50.
    EXPECT_EQ(p.Canvas().Font.Size, 6 * 2540 / 300);
    p.EndDoc();
    EXPECT_FALSE(p.GetPrinting());
    EXPECT_EQ(device.Ended, 1);
}

TEST(XPrint, AngleIsKeptModulo3600AndTurnsTheFont) {
    TFakePrinterDevice device;
    TXPrint p(device);
    p.SetAngle10(3700);
    EXPECT_EQ(p.Angle10(), 100);
    p.SetTextRotation(true);
    // The angle was set before rotation was switched on and is taken over at that moment; later
    // changes reach the font at once.
    EXPECT_EQ(p.Canvas().Font.Orientation, 100);
    p.SetAngle10(450);
    EXPECT_EQ(p.Canvas().Font.Orientation, 450);
    p.SetAngle10(0);
    // Angle 0 also switches the rotation off.
    EXPECT_FALSE(p.TextRotation());
    EXPECT_EQ(p.Canvas().Font.Orientation, 0);
}

TEST(XPrint, WithoutAPrinterTheNeutralValuesAreGivenAndNoJobStarts) {
    TFakePrinterDevice device(0);
    TXPrint p(device);
    EXPECT_FALSE(p.GetPrinterAvailable());
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_FALSE(p.GetPrinting());
    EXPECT_EQ(p.GetCopies(), 1);
    EXPECT_EQ(p.GetPageNumber(), 0);
    EXPECT_EQ(p.GetCurrentPrinter(), 0);
    EXPECT_EQ(p.GetOrientation(), xpoPortrait);
    EXPECT_TRUE(p.GetPrinters().empty());
    EXPECT_EQ(p.GetColorDepth(), 0);
    // No title reached the device, so the refused BeginDoc did not open a job.
    EXPECT_TRUE(device.Titles.empty());
}

TEST(XPrint, ConfigurationIsAppliedOnlyWhenValidAndNotPrinting) {
    TFakePrinterDevice device;
    TXPrint p(device);
    TXPrintConfig c = FullConfig();
    c.PrinterIndex = 1;
    c.MarginBottom = 2000;
    p.SetConfig(c);
    TXPrintConfig back = p.GetConfig();
    EXPECT_EQ(back.PrinterIndex, 1);
    EXPECT_EQ(back.Scaling, pscMetric100);
    EXPECT_EQ(back.MarginBottom, 2000);
    EXPECT_EQ(back.FontName, "DejaVu Sans");
    EXPECT_EQ(back.Copies, 3);
    EXPECT_EQ(back.Orientation, xpoLandscape);
    EXPECT_EQ(back.Angle10, 900);
    EXPECT_TRUE(back.TextRotation);
    EXPECT_EQ(back.Title, "Net of Tank 1");
    // The configuration read from the component survives the way through the string as well.
    EXPECT_EQ(p.StrToConfig(TXPrint::ConfigToStr(back)), back);
    c.Valid = false;
    // A number unlike the 3 in force, so that a record wrongly applied would show.
    c.Copies = 7;
    p.SetConfig(c);
    EXPECT_EQ(p.GetCopies(), 3);
    c.Valid = true;
    // The record is valid this time, so the running job is the only reason left to refuse it.
    ASSERT_TRUE(p.BeginDoc());
    p.SetConfig(c);
    EXPECT_EQ(p.GetCopies(), 3);
    p.EndDoc();
}

}  // namespace
}  // namespace zelk
