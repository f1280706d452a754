#pragma once
// TQtCanvas: the canvas of the net graphics over a QPainter, so that one
// painting serves a widget's buffer, a QImage, a QPrinter and a QPicture.
// The painter is either borrowed or begun on a paint device for the canvas's
// lifetime. Painting is not antialiased: the pixels fall where the class
// library's canvas puts them.

#include "shared/canvas.h"

#include <QFont>
#include <QPainter>

#include <memory>

class QPaintDevice;

namespace zelk {

class TQtCanvas : public TCanvas {
public:
    // Paints with a painter owned by the caller, already begun.
    explicit TQtCanvas(QPainter& painter);
    // Begins a painter on the device; it ends when the canvas goes.
    explicit TQtCanvas(QPaintDevice& device);
    ~TQtCanvas() override;

    QPainter& Painter() { return *FPainter; }
    // Paints with another painter owned by the caller from now on; pen,
    // brush and font stay.
    void Rebind(QPainter& painter) {
        FPainter = &painter;
        FOwnPainter.reset();
    }

    // Font sizes are multiplied by it: a recorded picture in page units
    // shows its texts at their printed size.
    double FontScale = 1.0;

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
             std::int32_t y3, std::int32_t x4, std::int32_t y4) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void FillRect(const TRect& rect) override;
    void FrameRect(const TRect& rect) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
    void SetPixels(const std::vector<TPoint>& points, TColor color) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    void TextRect(const TRect& rect, const std::string& text, TTextFormat format) override;
    std::int32_t TextWidth(const std::string& text) override;
    std::int32_t TextHeight(const std::string& text) override;
    void StretchDraw(const TRect& rect, const TPicture& picture) override;

    static QColor ToQColor(TColor color);

protected:
    void DrawLine(const TPoint& from, const TPoint& to) override;
    // Called after every drawing operation (a window's buffer repaints).
    virtual void Changed() {}

private:
    // The pen mode of shapes and lines; everything else is copied.
    void UseMode(TPenMode mode);
    void UsePen();
    void UseBrush();
    void UseFont();
    // The pixels of a rectangle drawn with the pen (right and bottom edge
    // excluded, as the class library draws them).
    static QRect OutlineRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter;
    // What UseFont made of Font last, and at which scale: set again only
    // when either changed or the painter took another font meanwhile.
    QFont FUsedQFont;
    TFont FUsedFont;
    double FUsedScale = -1.0;
};

}  // namespace zelk
