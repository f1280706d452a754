/*
 * Draws the shapes, texts and pictures of TCanvas through a QPainter that is either borrowed or
 * owned. A drawing method carries Pen, Brush or Font over to the painter just before it draws, so
 * a caller may change these fields freely between calls. After drawing it calls Changed(), which a
 * subclass can use to refresh its view; the early returns skip that call. Painter settings stay in
 * place from one call to the next, so a method sets what it depends on, the composition mode
 * included.
 */
#include "neteditor/qt/qt_canvas.h"

#include "shared/qt/latin1_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace zelk {

namespace {

QPolygon ToQPolygon(const std::vector<TPoint>& points) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points) polygon << QPoint(p.X, p.Y);
    return polygon;
}

// An unlisted value ends up as a solid line, just as psSolid does.
Qt::PenStyle ToQtPenStyle(TPenStyle style) {
    switch (style) {
        case psDash: return Qt::DashLine;
        case psDot: return Qt::DotLine;
        case psDashDot: return Qt::DashDotLine;
        case psDashDotDot: return Qt::DashDotDotLine;
        case psClear: return Qt::NoPen;
        case psSolid: break;
    }
    return Qt::SolidLine;
}

// Angle in degrees, counter-clockwise on the screen, of the ray from the
// centre to a point.
double RayAngle(double cx, double cy, std::int32_t x, std::int32_t y) {
    // The y difference is negated because y grows downwards on the screen. From the centre (10,
    // 10) the point (10, 0) gives atan2(10, 0), which is 90 degrees, straight up.
    return std::atan2(-(y - cy), x - cx) * 180.0 / std::numbers::pi;
}

// The colour of the bottom-left pixel becomes transparent.
QImage WithTransparentBottomLeft(const QImage& image) {
    // The loop below reads the rows as QRgb and writes alpha 0, so it needs 32 bits a pixel with
    // an alpha channel.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked out, so the colour alone decides. Matching pixels inside the picture turn
    // transparent as well, not just the background around it. The image must not be null, which
    // StretchDraw checks first.
    const QRgb key = result.pixel(0, result.height() - 1) & RGB_MASK;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
    return result;
}

}  // namespace

TQtCanvas::TQtCanvas(QPainter& painter) : FPainter(&painter) {}

// FOwnPainter is declared before FPainter and therefore initialised first; with the members
// swapped, get() would read a pointer not yet set. The device has to outlive the canvas, whose
// destructor ends the painter.
TQtCanvas::TQtCanvas(QPaintDevice& device)
    : FOwnPainter(std::make_unique<QPainter>(&device)), FPainter(FOwnPainter.get()) {}

TQtCanvas::~TQtCanvas() = default;

QColor TQtCanvas::ToQColor(TColor color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

void TQtCanvas::UseMode(TPenMode mode) {
    // With pmNotXor, drawing the same shape a second time brings the old pixels back. Every other
    // mode paints plainly over what is there.
    const QPainter::CompositionMode wanted = mode == pmNotXor
                                                 ? QPainter::RasterOp_NotSourceXorDestination
                                                 : QPainter::CompositionMode_SourceOver;
    if (FPainter->compositionMode() != wanted) FPainter->setCompositionMode(wanted);
}

void TQtCanvas::UsePen() {
    UseMode(Pen.Mode);
    // The mode is already set at this point, so a shape without an outline still fills in the
    // right mode.
    if (Pen.Style == psClear) {
        FPainter->setPen(Qt::NoPen);
        return;
    }
    // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale; negative widths are raised
    // to it.
    QPen pen(ToQColor(Pen.Color), std::max(Pen.Width, 0), ToQtPenStyle(Pen.Style), Qt::FlatCap,
             Qt::MiterJoin);
    FPainter->setPen(pen);
}

void TQtCanvas::UseBrush() {
    // Apart from bsClear, every brush style fills with the plain brush colour.
    if (Brush.Style == bsClear) FPainter->setBrush(Qt::NoBrush);
    else FPainter->setBrush(ToQColor(Brush.Color));
}

void TQtCanvas::UseFont() {
    // isCopyOf notices when the painter has been given another font or was exchanged by Rebind,
    // which the comparison of Font alone would miss.
    if (FUsedScale == FontScale && MeasuresAlike(Font, FUsedFont) &&
        FPainter->font().isCopyOf(FUsedQFont))
        return;
    QFont font(FromLatin1(Font.Name));
    // The sign of Font.Size is dropped and the result kept at 1 point or more, since QFont refuses
    // sizes of zero or below. Size -8 at scale 1.5 gives 12 points.
    font.setPointSizeF(std::max(1.0, std::abs(Font.Size) * FontScale));
    font.setBold(Font.Style.Contains(fsBold));
    font.setItalic(Font.Style.Contains(fsItalic));
    font.setUnderline(Font.Style.Contains(fsUnderline));
    font.setStrikeOut(Font.Style.Contains(fsStrikeOut));
    if (Font.Pitch == fpFixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    font.setStyleStrategy(QFont::NoAntialias);
    if (FPainter->font() != font) FPainter->setFont(font);
    // The painter's own copy is remembered, not the local font, because isCopyOf above compares
    // against what the painter returns.
    FUsedQFont = FPainter->font();
    FUsedFont = Font;
    FUsedScale = FontScale;
}

QRect TQtCanvas::OutlineRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const TRect r = NormalizeRect({x1, y1, x2, y2});
    // A one-pixel pen makes drawRect cover one column and one row more than the QRect's size, so
    // one is taken off each. Corners (0, 0) and (10, 5) give a size of 9 by 4, which paints
    // columns 0 to 9 and rows 0 to 4. An empty rectangle stays at size 0.
    return QRect(r.Left, r.Top, std::max(r.Width() - 1, 0), std::max(r.Height() - 1, 0));
}

void TQtCanvas::DrawLine(const TPoint& from, const TPoint& to) {
    UsePen();
    FPainter->drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
    Changed();
}

void TQtCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    UsePen();
    const QRect outline = OutlineRect(x1, y1, x2, y2);
    // Painting a pixel twice in this mode would undo it. For an outline of 9 by 4 at (0, 0) the
    // fill takes columns 1 to 8 and rows 1 to 3, which a one-pixel pen leaves free.
    if (Pen.Mode == pmNotXor && Pen.Style != psClear) {
        // Every pixel is combined once: the fill inside the outline, then
        // the outline.
        if (Brush.Style != bsClear && outline.width() > 1 && outline.height() > 1)
            FPainter->fillRect(outline.adjusted(1, 1, 0, 0), ToQColor(Brush.Color));
        // Without this, drawRect would fill the inside a second time with a brush left from an
        // earlier shape.
        FPainter->setBrush(Qt::NoBrush);
    } else {
        UseBrush();
    }
    FPainter->drawRect(outline);
    Changed();
}

void TQtCanvas::RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          std::int32_t x3, std::int32_t y3) {
    UsePen();
    UseBrush();
    // x3 and y3 are the full width and height of the corner ellipse, while Qt expects radii, hence
    // the halves.
    FPainter->drawRoundedRect(OutlineRect(x1, y1, x2, y2), std::abs(x3) / 2.0, std::abs(y3) / 2.0,
                              Qt::AbsoluteSize);
    Changed();
}

void TQtCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    UsePen();
    UseBrush();
    FPainter->drawEllipse(OutlineRect(x1, y1, x2, y2));
    Changed();
}

void TQtCanvas::Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    const QRect box = OutlineRect(x1, y1, x2, y2);
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    // The two points only give directions from the centre; they need not lie on the ellipse.
    const double start = RayAngle(cx, cy, x3, y3);
    // The arc runs counter-clockwise, so the span must be positive: from 90 to 0 degrees it is -90
    // and becomes 270. Equal directions give 360, the whole ellipse.
    double span = RayAngle(cx, cy, x4, y4) - start;
    while (span <= 0) span += 360.0;
    UsePen();
    // Qt counts arc angles in sixteenths of a degree, so 270 degrees are passed as 4320.
    FPainter->drawArc(box, static_cast<int>(std::lround(start * 16)),
                      static_cast<int>(std::lround(span * 16)));
    Changed();
}

void TQtCanvas::Polygon(const std::vector<TPoint>& points) {
    UsePen();
    UseBrush();
    FPainter->drawPolygon(ToQPolygon(points));
    Changed();
}

void TQtCanvas::Polyline(const std::vector<TPoint>& points) {
    UsePen();
    FPainter->drawPolyline(ToQPolygon(points));
    Changed();
}

void TQtCanvas::FillRect(const TRect& rect) {
    if (Brush.Style == bsClear) return;
    // A preceding shape may have left the painter in pmNotXor; fills are always copied.
    UseMode(pmCopy);
    const TRect r = NormalizeRect(rect);
    // The full width and height are used here, without the reduction of OutlineRect, as no pen
    // adds a pixel.
    FPainter->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
    Changed();
}

void TQtCanvas::FrameRect(const TRect& rect) {
    UseMode(pmCopy);
    const TRect r = NormalizeRect(rect);
    if (IsRectEmpty(r)) return;
    // The frame takes the brush colour whatever the brush style is; the pen plays no part.
    const QColor color = ToQColor(Brush.Color);
    FPainter->fillRect(QRect(r.Left, r.Top, r.Width(), 1), color);
    FPainter->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), color);
    FPainter->fillRect(QRect(r.Left, r.Top, 1, r.Height()), color);
    FPainter->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), color);
    Changed();
}

void TQtCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
    UseMode(pmCopy);
    // A filled square of one unit leaves the painter's pen alone and grows with the painter's
    // scale.
    FPainter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    Changed();
}

void TQtCanvas::SetPixels(const std::vector<TPoint>& points, TColor color) {
    if (points.empty()) return;
    UseMode(pmCopy);
    QPen pen(ToQColor(color), 1);
    // A cosmetic pen keeps the points at one device pixel under any scale. All points go out in
    // one call, followed by a single Changed().
    pen.setCosmetic(true);
    FPainter->setPen(pen);
    FPainter->drawPoints(ToQPolygon(points));
    Changed();
}

void TQtCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    UseMode(pmCopy);
    // The font is set before any save(), so restore() does not take it away again and the font
    // remembered by UseFont stays valid. TextRect keeps the same order.
    UseFont();
    const QString s = FromLatin1(text);
    const QFontMetrics metrics = FPainter->fontMetrics();
    if (Brush.Style == bsSolid)
        FPainter->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                           ToQColor(Brush.Color));
    FPainter->setPen(ToQColor(Font.Color));
    // Orientation is in tenths of a degree, so multiples of 3600 are full turns and need no
    // rotation.
    if (Font.Orientation % 3600 != 0) {
        // Turned about its top-left corner, counter-clockwise.
        FPainter->save();
        FPainter->translate(x, y);
        // QPainter turns clockwise for positive angles, hence the minus: 900 becomes -90 degrees.
        FPainter->rotate(-Font.Orientation / 10.0);
        FPainter->drawText(QPoint(0, metrics.ascent()), s);
        FPainter->restore();
    } else {
        // drawText wants the baseline, while y is the top of the text, so the ascent is added.
        FPainter->drawText(QPoint(x, y + metrics.ascent()), s);
    }
    Changed();
}

void TQtCanvas::TextRect(const TRect& rect, const std::string& text, TTextFormat format) {
    UseMode(pmCopy);
    UseFont();
    const TRect r = NormalizeRect(rect);
    const QRect box(r.Left, r.Top, r.Width(), r.Height());
    int flags = Qt::AlignLeft | Qt::AlignTop;
    // The default alignment bit is removed before another is set, as Qt would otherwise get two
    // alignments for one direction.
    if (format.Contains(tfCenter)) flags = (flags & ~Qt::AlignLeft) | Qt::AlignHCenter;
    if (format.Contains(tfRight)) flags = (flags & ~Qt::AlignLeft) | Qt::AlignRight;
    if (format.Contains(tfVerticalCenter)) flags = (flags & ~Qt::AlignTop) | Qt::AlignVCenter;
    if (format.Contains(tfBottom)) flags = (flags & ~Qt::AlignTop) | Qt::AlignBottom;
    if (format.Contains(tfWordBreak)) flags |= Qt::TextWordWrap;
    // The clip to the box must end with this call; restore() brings back the earlier clip and pen.
    FPainter->save();
    FPainter->setClipRect(box);
    if (Brush.Style == bsSolid) FPainter->fillRect(box, ToQColor(Brush.Color));
    FPainter->setPen(ToQColor(Font.Color));
    FPainter->drawText(box, flags, FromLatin1(text));
    FPainter->restore();
    Changed();
}

std::int32_t TQtCanvas::TextWidth(const std::string& text) {
    UseFont();
    return FPainter->fontMetrics().horizontalAdvance(FromLatin1(text));
}

// The height is that of the font, so the text does not matter and an empty one has the same
// height.
std::int32_t TQtCanvas::TextHeight(const std::string&) {
    UseFont();
    return FPainter->fontMetrics().height();
}

void TQtCanvas::StretchDraw(const TRect& rect, const TPicture& picture) {
    QImage image;
    // Empty or undecodable picture data draws nothing and does not count as a change.
    if (picture.Data.empty() ||
        !image.loadFromData(picture.Data.data(), static_cast<int>(picture.Data.size())) ||
        image.isNull())
        return;
    if (picture.Transparent) image = WithTransparentBottomLeft(image);
    UseMode(pmCopy);
    const TRect r = NormalizeRect(rect);
    FPainter->drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), image);
    Changed();
}

}  // namespace zelk
