#pragma once
// TTextGraphicField: the block of text lines drawn with a net element (its
// contents, not owned), placed by its top-left corner in view coordinates and
// painted only on request.

#include "neteditor/surface/graph_paint_box.h"
#include "shared/canvas.h"
#include "shared/string_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// A text width, kept until the lines, the font or the device (told by the
// font's line height and, on a page, the printer's resolution) change.
class TMeasuredWidth {
public:
    // The width kept for these lines, if they were measured in this font at
    // this line height.
    std::optional<std::int32_t> Find(const TGraphPaintBox& box, std::int32_t lineHeight,
                                     const std::vector<std::string>& lines) const;
    // Keeps the width measured for the lines.
    void Keep(const TGraphPaintBox& box, std::int32_t lineHeight,
              const std::vector<std::string>& lines, std::int32_t width);

private:
    std::vector<std::string> FLines;
    TFont FFont;
    std::int32_t FLineHeight = -1;
    std::int32_t FResolution = 0;
    std::int32_t FWidth = 0;
};

class TTextGraphicField {
public:
    TTextGraphicField(TGraphPaintBox& paintBox, TColor textColor, TColor eraseColor,
                      TColor backgroundColor, const TStringList& lines);
    TTextGraphicField(const TTextGraphicField&) = delete;
    TTextGraphicField& operator=(const TTextGraphicField&) = delete;

    void SetColors(TColor textColor, TColor eraseColor, TColor backgroundColor);
    TColor TextColor() const { return FTextColor; }
    TColor EraseColor() const { return FEraseColor; }
    TColor BackgroundColor() const { return FBackgroundColor; }

    const TStringList& Lines() const { return *FLines; }
    // The lines joined as one text.
    std::string Text() const { return FLines->Text(); }
    // The number of lines, at least 2.
    int GetLines() const;
    // The text height of one line times GetLines.
    std::int32_t GetHeight() const;
    // The widest line, 0 without lines; kept until the lines or the font
    // change.
    std::int32_t GetWidth() const;
    // (Left, Top) to the far corner, one zoomed unit beyond the text.
    TRect OwnRect() const;
    // Puts the lines out one below the other. Erasing writes them in the
    // erase colour on the screen and does nothing on a printer or metafile;
    // afterwards the grid under the text is repaired.
    void Paint(bool erase);
    // OnPaintGrid of the paint box with the world rectangle under the view
    // rectangle.
    void DoOnPaintGrid(const TRect& rect);

    // Position in view coordinates.
    std::int32_t Left = 0;
    std::int32_t Top = 0;

private:
    TGraphPaintBox* FPaintBox;
    const TStringList* FLines;
    TColor FTextColor;
    TColor FEraseColor;
    TColor FBackgroundColor;
    mutable TMeasuredWidth FMeasured;
};

}  // namespace zelk
