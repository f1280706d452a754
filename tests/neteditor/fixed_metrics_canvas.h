#pragma once
// A canvas with fixed text metrics for the tests of the drawing logic: every
// character is CharWidth wide, every line LineHeight high, whatever the font.
// It draws nothing; drawings are checked on rendered images (tests/neteditor/qt).
// It counts the pixels it is asked to set, single and in batches, and
// records the lines and texts drawn.

#include "shared/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

class TFixedMetricsCanvas final : public TCanvas {
public:
    static constexpr std::int32_t CharWidth = 6;
    static constexpr std::int32_t LineHeight = 12;

    void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void RoundRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t) override {}
    void Ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void Arc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t, std::int32_t) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void Polyline(const std::vector<TPoint>&) override {}
    void FillRect(const TRect&) override {}
    void FrameRect(const TRect&) override {}
    void SetPixel(std::int32_t, std::int32_t, TColor) override { ++SinglePixels; }
    void SetPixels(const std::vector<TPoint>& points, TColor) override {
        PixelBatches.push_back(points);
    }
    void TextOut(std::int32_t, std::int32_t, const std::string& text) override {
        Texts.push_back(text);
    }
    void TextRect(const TRect&, const std::string&, TTextFormat) override {}
    std::int32_t TextWidth(const std::string& text) override {
        return static_cast<std::int32_t>(text.size()) * CharWidth;
    }
    std::int32_t TextHeight(const std::string&) override { return LineHeight; }
    void StretchDraw(const TRect&, const TPicture&) override {}

    int SinglePixels = 0;
    std::vector<std::vector<TPoint>> PixelBatches;
    // The lines drawn with their pen colour, and the texts put out.
    struct TLine {
        TPoint From, To;
        TColor Color;
    };
    std::vector<TLine> Lines;
    std::vector<std::string> Texts;

protected:
    void DrawLine(const TPoint& from, const TPoint& to) override {
        Lines.push_back({from, to, Pen.Color});
    }
};

}  // namespace zelk
