#pragma once
// The drawing surface of the net graphics: colours, rectangles and the
// abstract canvas every net element and print page paints on. One painting
// serves every target: the window layer implements the canvas over a screen
// buffer, an image, a printer or a recorded picture.
//
// The canvas keeps the class library's rules, which the element geometry is
// written for: a rectangle (Left, Top, Right, Bottom) covers the pixels from
// Left to Right - 1 and from Top to Bottom - 1; shapes are outlined with the
// pen and filled with the brush; text is placed by its top-left corner and,
// while the brush is solid, written on the brush colour.

#include "shared/enum_set.h"
#include "shared/io_const.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

// --- Colours -----------------------------------------------------------------

// A colour as the class library stores it: 0x00BBGGRR.
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);

// --- Rectangles --------------------------------------------------------------

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// True when the rectangle holds no pixel (Right <= Left or Bottom <= Top).
bool IsRectEmpty(const TRect& r);
// True when the two rectangles share at least one pixel.
bool IntersectRect(const TRect& a, const TRect& b);
// True when the point lies inside; the right and bottom edges are outside.
bool PtInRect(const TRect& r, const TPoint& p);
// The rectangle with Left <= Right and Top <= Bottom.
TRect NormalizeRect(const TRect& r);
// The rectangle grown by dx on the left and right and dy on top and bottom.
TRect InflateRect(const TRect& r, std::int32_t dx, std::int32_t dy);
// The smallest rectangle holding both; an empty one counts as absent.
TRect UnionRect(const TRect& a, const TRect& b);

// --- Pen, brush, font, picture -----------------------------------------------

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

// How the pen (and the fill of a shape) meets what is there: copied over it,
// or combined as not-xor, which inverts what lies under a black pen and
// shows the pen's own colour on white.
enum TPenMode : std::uint8_t { pmCopy, pmNotXor };

struct TPen {
    TColor Color = clBlack;
    std::int32_t Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    bool operator==(const TPen&) const = default;
};

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = EnumSet<TFontStyle, 4>;

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

struct TFont {
    std::string Name = "Arial";
    // In points.
    std::int32_t Size = 8;
    TColor Color = clBlack;
    TFontStyles Style;
    TFontPitch Pitch = fpDefault;
    // Text is written turned by this angle, tenths of a degree counter-clockwise.
    std::int32_t Orientation = 0;
    bool operator==(const TFont&) const = default;
};

// Fonts that shape and measure text alike: the colour plays no part.
inline bool MeasuresAlike(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style && a.Pitch == b.Pitch &&
           a.Orientation == b.Orientation;
}

// A picture as its image file holds it (a bitmap file, for instance). With
// Transparent set, the colour of its bottom-left pixel lets the background
// show through.
struct TPicture {
    std::vector<std::uint8_t> Data;
    bool Transparent = false;
};

// How TextRect places its text; without flags left- and top-aligned on one line
// per line break.
enum TTextFormatFlag : std::uint8_t { tfCenter, tfRight, tfVerticalCenter, tfBottom, tfWordBreak };
using TTextFormat = EnumSet<TTextFormatFlag, 8>;

// --- Canvas ------------------------------------------------------------------

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    // Read by every primitive when it draws.
    TPen Pen;
    TBrush Brush;
    TFont Font;

    // The current point of LineTo.
    TPoint PenPos() const { return FPenPos; }
    void MoveTo(std::int32_t x, std::int32_t y) { FPenPos = {x, y}; }
    // A line from the current point to (x, y), which becomes the current point.
    void LineTo(std::int32_t x, std::int32_t y);

    virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Corners rounded by an ellipse of width x3 and height y3.
    virtual void RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           std::int32_t x3, std::int32_t y3) = 0;
    virtual void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // The part of the ellipse in (x1, y1, x2, y2) that runs counter-clockwise
    // from its crossing with the ray from the centre to (x3, y3) to its
    // crossing with the ray to (x4, y4); equal rays give the whole ellipse.
    virtual void Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) = 0;
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    virtual void Polyline(const std::vector<TPoint>& points) = 0;
    // The rectangle filled with the brush, without outline.
    virtual void FillRect(const TRect& rect) = 0;
    // A frame one pixel wide in the brush colour.
    virtual void FrameRect(const TRect& rect) = 0;
    virtual void SetPixel(std::int32_t x, std::int32_t y, TColor color) = 0;
    // Every point set to the colour; one call for many points (a grid).
    virtual void SetPixels(const std::vector<TPoint>& points, TColor color);
    virtual void TextOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
    virtual void TextRect(const TRect& rect, const std::string& text, TTextFormat format) = 0;
    // The extent of one line of text in the current font.
    virtual std::int32_t TextWidth(const std::string& text) = 0;
    virtual std::int32_t TextHeight(const std::string& text) = 0;
    // The picture stretched into the rectangle; a picture that cannot be read
    // draws nothing.
    virtual void StretchDraw(const TRect& rect, const TPicture& picture) = 0;

protected:
    virtual void DrawLine(const TPoint& from, const TPoint& to) = 0;

private:
    TPoint FPenPos;
};

}  // namespace zelk
