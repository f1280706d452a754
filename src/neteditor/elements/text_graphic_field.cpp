/*
 * Measures and draws a block of text lines at a view position. GetWidth first asks the kept
 * measurement and measures the lines only on a miss, while the height is worked out from the paint
 * box on each call. Painting, OwnRect and the grid repair after erasing build on these sizes. The
 * field only points at its paint box and its lines, so both must outlive it.
 */
#include "neteditor/elements/text_graphic_field.h"

#include "neteditor/elements/way_points.h"

#include "shared/global_settings.h"

#include <algorithm>

namespace zelk {

TTextGraphicField::TTextGraphicField(TGraphPaintBox& paintBox, TColor textColor,
                                     TColor eraseColor, TColor backgroundColor,
                                     const TStringList& lines)
    : FPaintBox(&paintBox), FLines(&lines), FTextColor(textColor), FEraseColor(eraseColor),
      FBackgroundColor(backgroundColor) {}

void TTextGraphicField::SetColors(TColor textColor, TColor eraseColor, TColor backgroundColor) {
    FTextColor = textColor;
    FEraseColor = eraseColor;
    FBackgroundColor = backgroundColor;
}

namespace {

// A metafile counts as a page, so it too is measured with the printer's canvas and resolution.
bool OnPage(const TGraphPaintBox& box) {
    const TCanvasKind kind = box.InternalStatus();
    return kind == ckPrinter || kind == ckMetaFile;
}

// The canvas whose font measures the texts: the printer's on a page.
const TCanvas* MeasuringCanvas(const TGraphPaintBox& box) {
    return OnPage(box) ? box.PrintCanvas() : box.GetCanvas();
}

// On a page the widths follow the printer's resolution too.
std::int32_t MeasuringResolution(const TGraphPaintBox& box) {
    return OnPage(box) ? Globals().XResolution : 0;
}

}  // namespace

std::optional<std::int32_t> TMeasuredWidth::Find(const TGraphPaintBox& box,
                                                  std::int32_t lineHeight,
                                                  const std::vector<std::string>& lines) const {
    const TCanvas* canvas = MeasuringCanvas(box);
    // FLineHeight is negative while nothing is kept. The texts are compared last, so a changed
    // font or device is noticed without walking the lines.
    if (canvas && FLineHeight >= 0 && lineHeight == FLineHeight &&
        MeasuringResolution(box) == FResolution && MeasuresAlike(canvas->Font, FFont) &&
        lines == FLines)
        return FWidth;
    return std::nullopt;
}

void TMeasuredWidth::Keep(const TGraphPaintBox& box, std::int32_t lineHeight,
                          const std::vector<std::string>& lines, std::int32_t width) {
    const TCanvas* canvas = MeasuringCanvas(box);
    if (!canvas) {
        // Without a canvas there is no font to compare with later, so the record is emptied and
        // the next Find misses.
        FLineHeight = -1;
        return;
    }
    FFont = canvas->Font;
    FLines = lines;
    FLineHeight = lineHeight;
    FResolution = MeasuringResolution(box);
    FWidth = width;
}

// The minimum also keeps the division in Paint away from zero when the list is empty.
int TTextGraphicField::GetLines() const { return std::max(FLines->Count(), 2); }

std::int32_t TTextGraphicField::GetHeight() const {
    return FPaintBox->TextLineHeight(Text()) * GetLines();
}

std::int32_t TTextGraphicField::GetWidth() const {
    const std::int32_t lineHeight = FPaintBox->TextLineHeight(std::string());
    if (const auto kept = FMeasured.Find(*FPaintBox, lineHeight, FLines->Lines())) return *kept;
    std::int32_t width = 0;
    for (const std::string& line : FLines->Lines())
        width = std::max(width, FPaintBox->TextLineWidth(line));
    FMeasured.Keep(*FPaintBox, lineHeight, FLines->Lines(), width);
    // A new width changes how far the element reaches, so what is kept by place must become stale.
    // A kept width returns earlier and leaves the count alone.
    GeometryChanged();
    return width;
}

TRect TTextGraphicField::OwnRect() const {
    const std::int32_t one = FPaintBox->InZoom(1);
    return {Left, Top, Left + GetWidth() + one, Top + GetHeight() + one};
}

void TTextGraphicField::Paint(bool erase) {
    const bool onScreen = FPaintBox->GetIsLogical();
    if (erase && !onScreen) return;
    TCanvas* canvas = FPaintBox->GetCanvas();
    if (!canvas) return;
    canvas->Brush.Color = FBackgroundColor;
    if (!onScreen) {
        canvas->Brush.Color = clWhite;
        canvas->Font.Color = clBlack;
    } else if (erase) {
        // With no text to overwrite the grid needs no repair either, so this return skips both.
        if (GetWidth() < 1 || GetHeight() < 1 || FLines->Empty()) return;
        canvas->Font.Color = FEraseColor;
    } else {
        canvas->Font.Color = FTextColor;
    }
    // The division gives back the height of one line. A single line of height 12 has a block of
    // 24, and 24 / 2 = 12, so the text stands in the upper half.
    const std::int32_t step = GetHeight() / GetLines();
    for (int i = 0; i < FLines->Count(); ++i)
        FPaintBox->PaintTextOut(Left, Top + i * step, FLines->Strings(i));
    if (erase) DoOnPaintGrid(OwnRect());
}

void TTextGraphicField::DoOnPaintGrid(const TRect& rect) {
    if (!FPaintBox->OnPaintGrid) return;
    const TGraphPaintBox& v = *FPaintBox;
    FPaintBox->OnPaintGrid({v.XLogic2World(rect.Left), v.YLogic2World(rect.Top),
                            v.XLogic2World(rect.Right), v.YLogic2World(rect.Bottom)});
}

}  // namespace zelk
