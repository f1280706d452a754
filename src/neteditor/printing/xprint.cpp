/*
 * Wraps a printer device so that callers can work in a chosen unit with margins, scaled fonts and
 * turned text. BeginDoc and BeginLayout both read the device values and go through StartPrinting,
 * which sets the mapping, saves the canvas font and scales it; ClosePrinting undoes the font
 * change. FPrinting covers jobs and mere layouts, while FJob marks a real job and decides whether
 * page and end calls reach the device. The settings can also be taken out as a record, written as
 * a fixed-width string with a check value, and read back.
 */
#include "neteditor/printing/xprint.h"

#include "shared/format.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zelk {

TXPrint::TXPrint(TXPrinterDevice& device) : FDevice(device) {
    if (GetPrinterAvailable()) {
        // -1 selects the default printer; its values can only be read after that.
        FDevice.SetPrinterIndex(-1);
        DriverParams();
    }
}

// --- Properties ------------------------------------------------------------------

void TXPrint::SetScaling(TScaling value) {
    if (FPrinting) return;
    // The margins are turned into dots while the old unit still applies, then into the new unit.
    // At 600 dpi a 20 mm margin goes from 2000 hundredths by way of about 472 dots to about 200
    // tenths.
    const std::int32_t l = FUnits.DotValX(MarginLeft), t = FUnits.DotValY(MarginTop),
                       r = FUnits.DotValX(MarginRight), b = FUnits.DotValY(MarginBottom);
    FUnits.Scaling = value;
    MarginLeft = FUnits.ScaleValX(l);
    MarginTop = FUnits.ScaleValY(t);
    MarginRight = FUnits.ScaleValX(r);
    MarginBottom = FUnits.ScaleValY(b);
}

void TXPrint::SetFont(const TFont& font) {
    // Copied field by field so that Orientation, which belongs to the text rotation, is left
    // alone. The size goes in unscaled, unlike in SetFontSize, which is what ClosePrinting needs
    // to restore a saved font.
    TFont& f = Canvas().Font;
    f.Color = font.Color;
    f.Name = font.Name;
    f.Pitch = font.Pitch;
    f.Size = font.Size;
    f.Style = font.Style;
    FFontSize = font.Size;
}

void TXPrint::SetAngleText() { Canvas().Font.Orientation = FAngle10; }

void TXPrint::UnsetAngleText() { Canvas().Font.Orientation = 0; }

void TXPrint::SetTextRotation(bool on) {
    // An angle of 0 does not switch rotation on, so FRotating stays false and a later call can
    // still turn it on.
    if (on && !FRotating && FAngle10 != 0) {
        SetAngleText();
        FRotating = true;
    } else if (!on && FRotating) {
        UnsetAngleText();
        FRotating = false;
    }
}

void TXPrint::SetAngle10(std::int32_t value) {
    if (FRotating) UnsetAngleText();
    // 3600 is a full turn, so 3700 becomes 100. The remainder keeps its sign: -900 stays -900.
    FAngle10 = value % 3600;
    // If the new angle is 0 while text is turned, rotation ends, and a later angle does not bring
    // it back without SetTextRotation(true).
    if (FRotating && FAngle10 != 0)
        SetAngleText();
    else
        FRotating = false;
}

// --- Pass-through -------------------------------------------------------------------

int TXPrint::PrintersInstalled() const { return std::max(0, FDevice.PrintersInstalled()); }
bool TXPrint::GetPrinterAvailable() const { return PrintersInstalled() > 0; }
int TXPrint::GetCopies() const { return GetPrinterAvailable() ? FDevice.Copies() : 1; }
void TXPrint::SetCopies(int copies) {
    if (GetPrinterAvailable()) FDevice.SetCopies(copies);
}
std::vector<std::string> TXPrint::GetPrinters() const {
    return GetPrinterAvailable() ? FDevice.Printers() : std::vector<std::string>{};
}
int TXPrint::GetPageNumber() const { return GetPrinterAvailable() ? FDevice.PageNumber() : 0; }
int TXPrint::GetCurrentPrinter() const {
    return GetPrinterAvailable() ? FDevice.PrinterIndex() : 0;
}
void TXPrint::SetCurrentPrinter(int index) {
    if (!GetPrinterAvailable()) return;
    FDevice.SetPrinterIndex(index);
    // Resolution and paper size belong to the printer, so they are read again after the switch.
    DriverParams();
}
std::string TXPrint::PrinterName() const {
    if (!GetPrinterAvailable()) return {};
    const std::vector<std::string> names = FDevice.Printers();
    const int i = FDevice.PrinterIndex();
    // An index outside the list, such as -1, falls through to the first name.
    if (i >= 0 && i < static_cast<int>(names.size())) return names[i];
    return names.empty() ? std::string() : names.front();
}
TXPrinterOrientation TXPrint::GetOrientation() const {
    return GetPrinterAvailable() ? FDevice.Orientation() : xpoPortrait;
}
void TXPrint::SetOrientation(TXPrinterOrientation value) {
    if (GetPrinterAvailable()) FDevice.SetOrientation(value);
}
TXPrinterCapabilities TXPrint::GetPrinterCapabilities() const {
    return GetPrinterAvailable() ? FDevice.Capabilities() : TXPrinterCapabilities{};
}
int TXPrint::GetColorDepth() const { return GetPrinterAvailable() ? FDevice.ColorDepth() : 0; }

// --- Geometry ---------------------------------------------------------------------

void TXPrint::DriverParams() {
    // Without a printer the values read last stay in place.
    if (GetPrinterAvailable()) FUnits.Params = FDevice.DriverParams();
}

TRect TXPrint::XBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                       std::int32_t Height) {
    return {Left, Top, Left + Width, Top + Height};
}

void TXPrint::SetupPrinter() {
    if (!GetPrinterAvailable()) return;
    const TXDeviceParams& p = FUnits.Params;
    TXMapping mapping;
    // In dots, or without a usable resolution, nothing needs converting: a physical width of 4960
    // with margins of 100 on both sides leaves 4759. The mapping stays unscaled.
    if (FUnits.Scaling == pscDot || p.DpiX <= 0 || p.DpiY <= 0) {
        FPrintWidth = p.PhysicalWidth - MarginLeft - MarginRight - 1;
        FPrintHeight = p.PhysicalHeight - MarginTop - MarginBottom - 1;
    } else {
        // The margins are subtracted in dots, the unit of the physical size, and only the result
        // is converted to the user's unit.
        FPrintWidth = FUnits.ScaleValX(p.PhysicalWidth - FUnits.DotValX(MarginLeft) -
                                       FUnits.DotValX(MarginRight) - 1);
        FPrintHeight = FUnits.ScaleValY(p.PhysicalHeight - FUnits.DotValY(MarginTop) -
                                        FUnits.DotValY(MarginBottom) - 1);
        mapping.Scaled = true;
        const std::int64_t upi = FUnits.UnitsPerInch();
        // Window and viewport describe the same length, once in units and once in dots. At 300 dpi
        // with 2540 units per inch this starts as 24 * 2540 = 60960 units on 7200 dots. The ratio
        // is exact for resolutions that divide 7200, such as 300, 600 and 1200.
        std::int64_t wx = (7200 / p.DpiX) * upi, vx = 7200;
        // Keeps the extent within a signed 16-bit number. Both sides are halved together to hold
        // the ratio: 60960 on 7200 becomes 30480 on 3600, which is 12 inches either way at 300
        // dpi.
        while (wx > 32767) {
            wx /= 2;
            vx /= 2;
        }
        std::int64_t wy = (7200 / p.DpiY) * upi, vy = 7200;
        while (wy > 32767) {
            wy /= 2;
            vy /= 2;
        }
        // An extent of 0 would make the mapping meaningless, so 1 is the least.
        mapping.WindowExtX = static_cast<std::int32_t>(std::max<std::int64_t>(1, wx));
        mapping.WindowExtY = static_cast<std::int32_t>(std::max<std::int64_t>(1, wy));
        mapping.ViewportExtX = static_cast<std::int32_t>(std::max<std::int64_t>(1, vx));
        mapping.ViewportExtY = static_cast<std::int32_t>(std::max<std::int64_t>(1, vy));
        // Margins count from the paper's edge, but the origin counts from the corner of the
        // printable area, so the unprintable strip is taken off: a margin of 472 dots with an
        // offset of 100 gives 372. The result is negative when the margin is smaller than the
        // strip.
        mapping.OriginX = FUnits.DotValX(MarginLeft) - p.OffsetX;
        mapping.OriginY = FUnits.DotValY(MarginTop) - p.OffsetY;
    }
    // Set in both cases, so an unscaled layout also replaces a scaled mapping from before.
    FDevice.SetMapping(mapping);
}

// --- Jobs ----------------------------------------------------------------------------

TCanvas& TXPrint::Canvas() { return FDevice.Canvas(); }

// The order matters: FPrinting must be true before SetFontSize, which scales only while printing,
// and the font must be saved before its size is replaced by the scaled one. The callers have read
// the driver values by then, as the mapping and the scaling depend on them.
void TXPrint::StartPrinting() {
    FAborted = false;
    FPrinting = true;
    SetupPrinter();
    FSavedFont = Canvas().Font;
    FFontSaved = true;
    SetFontSize(Canvas().Font.Size);
}

void TXPrint::BeginLayout() {
    // A running job or layout is left as it is, since starting again would save the already scaled
    // font as the original.
    if (!GetPrinterAvailable() || FPrinting) return;
    DriverParams();
    StartPrinting();
}

bool TXPrint::BeginDoc() {
    if (!GetPrinterAvailable() || FPrinting) return false;
    DriverParams();
    // A refused job returns before any state changes, so no EndDoc or Abort is needed after false.
    if (!FDevice.BeginDoc(FTitle)) return false;
    FJob = true;
    StartPrinting();
    return true;
}

void TXPrint::EndDoc() {
    // After BeginLayout there is no device job to end; only the font and the printing state are
    // put back.
    if (FJob) FDevice.EndDoc();
    FJob = false;
    ClosePrinting();
}

void TXPrint::Abort() {
    if (FJob) {
        FDevice.Abort();
        // Set only when a real job was cancelled; the next StartPrinting clears it.
        FAborted = true;
    }
    FJob = false;
    ClosePrinting();
}

void TXPrint::NewPage() {
    if (!FPrinting) return;
    // In a mere layout no page is fed, but mapping and font are still renewed below.
    if (FJob) FDevice.NewPage();
    SetupPrinter();
    // FFontSize holds the size as requested, not the scaled one, so the font does not shrink or
    // grow from page to page.
    SetFontSize(FFontSize);
}

void TXPrint::ClosePrinting() {
    // The flag makes a second call harmless: without a saved font the canvas font is not touched.
    if (FFontSaved) {
        SetFont(FSavedFont);
        FFontSaved = false;
    }
    FPrinting = false;
}

// --- Fonts -----------------------------------------------------------------------------

void TXPrint::SetFontSize(std::int32_t size) {
    FFontSize = size;
    std::int32_t s = std::abs(size);
    // While printing, a point size is converted to the user's unit: size 10 at 600 dpi with 1000
    // units per inch gives 10 * 1000 / 600 = 16. The 64-bit product cannot overflow for large
    // sizes. In dots the size is used as it is.
    if (FPrinting && FUnits.Scaling != pscDot && FUnits.Params.DpiY > 0)
        s = static_cast<std::int32_t>(std::int64_t{s} * FUnits.UnitsPerInch() / FUnits.Params.DpiY);
    Canvas().Font.Size = s;
}

void TXPrint::SelectFont(const TFont& font) {
    TFont& f = Canvas().Font;
    // Unlike SetFont, this leaves the colour alone and sets the size through SetFontSize, so it is
    // scaled while printing.
    f.Name = font.Name;
    f.Pitch = font.Pitch;
    f.Style = font.Style;
    SetFontSize(font.Size);
}

// "Yg" has both a tall capital and a descender, so the height covers a full line of text.
std::int32_t TXPrint::FontHeight() { return std::abs(Canvas().TextHeight("Yg")); }

// --- Configuration ---------------------------------------------------------------------

TXPrintConfig TXPrint::GetConfig() const {
    TXPrintConfig c;
    // Valid even without a printer; the pass-through getters then supply their neutral values.
    c.Valid = true;
    c.PrinterIndex = GetCurrentPrinter();
    c.Scaling = FUnits.Scaling;
    c.MarginLeft = MarginLeft;
    c.MarginTop = MarginTop;
    c.MarginRight = MarginRight;
    c.MarginBottom = MarginBottom;
    const TFont& f = FDevice.Canvas().Font;
    c.FontCharset = FFontCharset;
    c.FontColor = f.Color;
    // Points to dots, negative as the convention for character height: size 8 at 600 dpi gives -(8
    // * 600 / 72) = -66. SetConfig does not read this field back; it goes by the size.
    c.FontHeight =
        -static_cast<std::int32_t>(std::abs(f.Size) * std::int64_t{FUnits.Params.DpiY} / 72);
    c.FontName = f.Name.substr(0, FontStringLength);
    c.FontPitch = f.Pitch;
    c.FontSize = f.Size;
    c.FontStyle = f.Style;
    c.Copies = GetCopies();
    c.Orientation = GetOrientation();
    c.Angle10 = FAngle10;
    c.TextRotation = FRotating;
    c.Title = FTitle.substr(0, TitleStringLength);
    return c;
}

void TXPrint::SetConfig(const TXPrintConfig& config) {
    if (!config.Valid || FPrinting) return;
    // The printer comes first, because choosing it reads the resolution with which SetScaling
    // converts the margins.
    SetCurrentPrinter(config.PrinterIndex);
    SetScaling(config.Scaling);
    // Assigned after SetScaling, which would otherwise convert these values, already in the new
    // unit, once more.
    MarginLeft = config.MarginLeft;
    MarginTop = config.MarginTop;
    MarginRight = config.MarginRight;
    MarginBottom = config.MarginBottom;
    FFontCharset = config.FontCharset;
    // Starts from the current font, so attributes the record does not carry stay as they are.
    TFont font = Canvas().Font;
    font.Color = config.FontColor;
    font.Name = config.FontName;
    font.Pitch = config.FontPitch;
    font.Size = config.FontSize;
    font.Style = config.FontStyle;
    SetFont(font);
    SetCopies(config.Copies);
    SetOrientation(config.Orientation);
    // The angle must be in place before rotation is switched on, since SetTextRotation ignores an
    // angle of 0.
    SetAngle10(config.Angle10);
    SetTextRotation(config.TextRotation);
    SetTitle(config.Title);
}

namespace {

constexpr std::size_t ConfigLength = 174;
// The check value takes the last 3 characters, 171 to 173, and covers everything before them.
constexpr std::size_t CheckOffset = 171;
// Fills unused text positions; GetText stops at it, so text shorter than its field comes back
// without the padding.
constexpr char PadChar = 127;
constexpr const char* ConfigHead = "RRP0";

// The field layout of the configuration string: offset and width.
struct TField {
    std::size_t Offset, Width;
};
// The fields follow the 4-character head without gaps: each begins where the one before ends, and
// fCheck ends at ConfigLength. Changing a width therefore shifts the later offsets, CheckOffset
// and ConfigLength, and strings stored earlier no longer match. The widths of fName and fTitle
// equal FontStringLength and TitleStringLength.
constexpr TField fPrinterIndex{4, 3}, fScaling{7, 1}, fMarginLeft{8, 8}, fMarginTop{16, 8},
    fMarginRight{24, 8}, fMarginBottom{32, 8}, fCharset{40, 3}, fColor{43, 11}, fHeight{54, 4},
    fName{58, 32}, fPitch{90, 1}, fSize{91, 4}, fStyle{95, 1}, fCopies{96, 5},
    fOrientation{101, 1}, fAngle{102, 5}, fRotation{107, 1}, fTitle{108, 63}, fCheck{171, 3};

using TBuffer = std::array<char, 256>;

// The number right-aligned and padded with "0"; a negative one with "-" as
// its first character. False when it does not fit the width.
bool PutNumber(TBuffer& b, TField f, std::int64_t value) {
    const bool negative = value < 0;
    // The 64-bit value lets even the lowest 32-bit number be negated; with its sign it fills the
    // 11 characters of fColor exactly.
    const std::string digits = std::to_string(negative ? -value : value);
    // A negative number gives up one place for its sign: -5 in a width of 4 becomes "-005", while
    // a width of 1 takes no negative number.
    const std::size_t room = negative ? f.Width - 1 : f.Width;
    if (digits.size() > room) return false;
    std::string text(f.Width - digits.size(), '0');
    text += digits;
    if (negative) text[0] = '-';
    std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(f.Offset));
    return true;
}

// Text longer than the field is cut off; there is no failure as with PutNumber.
void PutText(TBuffer& b, TField f, const std::string& text) {
    for (std::size_t i = 0; i < f.Width; ++i)
        b[f.Offset + i] = i < text.size() ? text[i] : PadChar;
}

std::uint8_t CheckValue(const TBuffer& b) {
    std::uint8_t x = 0;
    // XOR over the 171 characters before the check field, head and padding included. The result is
    // at most 255 and so fits the 3 digits.
    for (std::size_t i = 0; i < CheckOffset; ++i) x ^= static_cast<std::uint8_t>(b[i]);
    return x;
}

// The class library's integer conversion of the field's characters.
bool GetNumber(const TBuffer& b, TField f, std::int32_t& value) {
    return TryStrToInt(std::string(b.data() + f.Offset, f.Width), value);
}

std::string GetText(const TBuffer& b, TField f) {
    std::string text;
    for (std::size_t i = 0; i < f.Width; ++i) {
        const auto c = static_cast<unsigned char>(b[f.Offset + i]);
        // The padding character ends the text, as does any byte above it or a zero byte, so what
        // is read back is plain 7-bit text.
        if (c >= 127 || c == 0) break;
        text += static_cast<char>(c);
    }
    return text;
}

}  // namespace

std::string TXPrint::ConfigToStr(const TXPrintConfig& config) {
    if (!config.Valid) return {};
    TBuffer b{};
    std::copy_n(ConfigHead, 4, b.begin());
    // One bit per style: bold with underline gives 1 + 4 = 5, stored as the character "5". The
    // four together give 15, stored as "?", the character 15 places after "0".
    int style = 0;
    if (config.FontStyle.Contains(fsBold)) style |= 1;
    if (config.FontStyle.Contains(fsItalic)) style |= 2;
    if (config.FontStyle.Contains(fsUnderline)) style |= 4;
    if (config.FontStyle.Contains(fsStrikeOut)) style |= 8;
    // The chain stops at the first number that does not fit, and the half-filled buffer is then
    // dropped.
    const bool fits =
        PutNumber(b, fPrinterIndex, config.PrinterIndex) &&
        PutNumber(b, fScaling, config.Scaling) && PutNumber(b, fMarginLeft, config.MarginLeft) &&
        PutNumber(b, fMarginTop, config.MarginTop) &&
        PutNumber(b, fMarginRight, config.MarginRight) &&
        PutNumber(b, fMarginBottom, config.MarginBottom) &&
        PutNumber(b, fCharset, config.FontCharset) && PutNumber(b, fColor, config.FontColor) &&
        PutNumber(b, fHeight, config.FontHeight) && PutNumber(b, fPitch, config.FontPitch) &&
        PutNumber(b, fSize, config.FontSize) && PutNumber(b, fCopies, config.Copies) &&
        PutNumber(b, fOrientation, config.Orientation) && PutNumber(b, fAngle, config.Angle10) &&
        PutNumber(b, fRotation, config.TextRotation ? 1 : 0);
    if (!fits) return {};
    PutText(b, fName, config.FontName);
    b[fStyle.Offset] = static_cast<char>('0' + style);
    PutText(b, fTitle, config.Title);
    // A zero byte would end the string early.
    if (std::find(b.begin(), b.begin() + CheckOffset, '\0') != b.begin() + CheckOffset)
        return {};
    // Written last, because it covers the fields above.
    if (!PutNumber(b, fCheck, CheckValue(b))) return {};
    return std::string(b.data(), ConfigLength);
}

TXPrintConfig TXPrint::StrToConfig(const std::string& text) const {
    // The present settings are the base, so fields the reading does not reach keep their current
    // values.
    TXPrintConfig start = GetConfig();
    return StrToConfig(text, start);
}

TXPrintConfig TXPrint::StrToConfig(const std::string& text, TXPrintConfig c) {
    // Stays false until the last field has been read. After an early return the record may mix new
    // and old fields, so callers must look at Valid first; SetConfig ignores such a record.
    c.Valid = false;
    if (text.size() <= 4) return c;
    TBuffer b{};
    // A short text leaves zero bytes in the rest of the buffer; characters beyond the 174 of the
    // layout have no effect.
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 255), b.begin());
    if (!std::equal(ConfigHead, ConfigHead + 4, b.begin())) return c;
    std::int32_t check = 0;
    // Tested before a field is taken over, so a text with a wrong check value leaves the starting
    // record's fields unchanged.
    if (!GetNumber(b, fCheck, check) || check != CheckValue(b)) return c;
    std::int32_t v = 0;
    // Leaves the number in v for the caller to store. The limits matter where v is cast to an
    // enumeration, which must not receive a value outside its range.
    auto number = [&](TField f, std::int32_t low, std::int32_t high) {
        return GetNumber(b, f, v) && v >= low && v <= high;
    };
    constexpr std::int32_t any_low = -2147483647 - 1, any_high = 2147483647;
    if (!number(fPrinterIndex, any_low, any_high)) return c;
    c.PrinterIndex = v;
    if (!number(fScaling, pscDot, pscMetric100)) return c;
    c.Scaling = static_cast<TScaling>(v);
    // The loop needs the targets to have one type, so FontColor must remain a 32-bit integer like
    // the others.
    for (auto [field, target] : {std::pair{fMarginLeft, &c.MarginLeft},
                                 std::pair{fMarginTop, &c.MarginTop},
                                 std::pair{fMarginRight, &c.MarginRight},
                                 std::pair{fMarginBottom, &c.MarginBottom},
                                 std::pair{fCharset, &c.FontCharset},
                                 std::pair{fColor, &c.FontColor},
                                 std::pair{fHeight, &c.FontHeight}}) {
        if (!number(field, any_low, any_high)) return c;
        *target = v;
    }
    c.FontName = GetText(b, fName);
    if (!number(fPitch, fpDefault, fpFixed)) return c;
    c.FontPitch = static_cast<TFontPitch>(v);
    if (!number(fSize, any_low, any_high)) return c;
    c.FontSize = v;
    // The low four bits undo the offset from "0", whose own low bits are 0: "5" gives 5, and "?"
    // gives 15.
    const int style = static_cast<unsigned char>(b[fStyle.Offset]) & 0x0F;
    // The starting record may carry styles of its own, which must not mix with those read.
    c.FontStyle = {};
    if (style & 1) c.FontStyle.Include(fsBold);
    if (style & 2) c.FontStyle.Include(fsItalic);
    if (style & 4) c.FontStyle.Include(fsUnderline);
    if (style & 8) c.FontStyle.Include(fsStrikeOut);
    if (!number(fCopies, any_low, any_high)) return c;
    c.Copies = v;
    if (!number(fOrientation, xpoPortrait, xpoLandscape)) return c;
    c.Orientation = static_cast<TXPrinterOrientation>(v);
    if (!number(fAngle, any_low, any_high)) return c;
    c.Angle10 = v;
    if (!number(fRotation, any_low, any_high)) return c;
    c.TextRotation = v > 0;
    c.Title = GetText(b, fTitle);
    // Reached only when every number was readable and within its limits.
    c.Valid = true;
    return c;
}

}  // namespace zelk
