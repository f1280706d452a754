/*
 * Sends each drawing primitive to the logical, printer, metafile or bitmap canvas that is current,
 * and converts drawing dots to page units for the printer and metafile. The canvas setters keep a
 * set of box kinds, from which InternalStatus picks the canvas anew at each call. Without a canvas
 * the primitives do nothing. Mouse, paint and invalidate events are passed on to callbacks when
 * these are set. Feedback shapes are kept apart in a list, which PaintOverlay draws and whose
 * changes invalidate just the area concerned.
 */
#include "neteditor/surface/graph_paint_box.h"

#include "shared/global_settings.h"
#include "shared/io_const.h"

#include <algorithm>

namespace zelk {

void TGraphPaintBox::SetPrintCanvas(TCanvas* canvas) {
    FPrintCanvas = canvas;
    if (canvas) AddBoxKind(ckPrinter);
    else DeleteBoxKind(ckPrinter);
    // InternalStatus prefers the bitmap over everything else, so its kind has to go or the print
    // canvas would not be reached. The metafile's kind stays, because the two work together.
    DeleteBoxKind(ckBitmap);
}

void TGraphPaintBox::SetMetafileCanvas(TCanvas* canvas) {
    FMetafileCanvas = canvas;
    if (canvas) AddBoxKind(ckMetaFile);
    else DeleteBoxKind(ckMetaFile);
    DeleteBoxKind(ckBitmap);
}

void TGraphPaintBox::SetBitMapCanvas(TCanvas* canvas) {
    FBitMapCanvas = canvas;
    if (canvas) AddBoxKind(ckBitmap);
    else DeleteBoxKind(ckBitmap);
    // Printing and metafile end here even when null is passed; their canvas pointers stay but are
    // no longer chosen.
    DeleteBoxKind(ckPrinter);
    DeleteBoxKind(ckMetaFile);
}

// The order of the tests is the priority. A metafile counts only together with a printer, whose
// canvas measures its texts; with ckMetaFile alone the logical canvas is used.
TCanvasKind TGraphPaintBox::InternalStatus() const {
    if (HasBoxKind(ckBitmap)) return ckBitmap;
    if (HasBoxKind(ckMetaFile) && HasBoxKind(ckPrinter)) return ckMetaFile;
    if (HasBoxKind(ckMetaFile)) return ckLogical;
    if (HasBoxKind(ckPrinter)) return ckPrinter;
    return ckLogical;
}

// The result is null when the chosen canvas was not set, so callers test it before use.
TCanvas* TGraphPaintBox::GetCanvas() const {
    switch (InternalStatus()) {
        case ckPrinter: return FPrintCanvas;
        case ckMetaFile: return FMetafileCanvas;
        case ckBitmap: return FBitMapCanvas;
        case ckLogical: break;
    }
    return FLogicalCanvas;
}

bool TGraphPaintBox::GetIsLogical() const {
    // This asks for the kinds themselves, not for InternalStatus: a bitmap counts as logical here,
    // while a metafile without a printer does not.
    return !HasBoxKind(ckPrinter) && !HasBoxKind(ckMetaFile);
}

std::int32_t TGraphPaintBox::GetBoxFontSize() const {
    const TCanvas* canvas = GetCanvas();
    return canvas ? canvas->Font.Size : 0;
}

void TGraphPaintBox::SetBoxFontSize(std::int32_t size) {
    if (TCanvas* canvas = GetCanvas()) canvas->Font.Size = size;
}

bool TGraphPaintBox::OnPrinterPage() const {
    const TCanvasKind kind = InternalStatus();
    return kind == ckPrinter || kind == ckMetaFile;
}

std::int32_t TGraphPaintBox::TextLineHeight(const std::string& text) const {
    // On a page the print canvas measures, for the metafile too. The result is turned back into
    // drawing dots, so callers lay out text in the same unit on screen and on paper.
    if (OnPrinterPage()) return FPrintCanvas ? YMetricInDots(FPrintCanvas->TextHeight(text)) : 0;
    TCanvas* canvas = GetCanvas();
    return canvas ? canvas->TextHeight(text) : 0;
}

std::int32_t TGraphPaintBox::TextLineWidth(const std::string& text) const {
    if (OnPrinterPage()) return FPrintCanvas ? XMetricInDots(FPrintCanvas->TextWidth(text)) : 0;
    TCanvas* canvas = GetCanvas();
    return canvas ? canvas->TextWidth(text) : 0;
}

// --- Printer transform ---------------------------------------------------------

TPoint TGraphPaintBox::PrinterPoint(std::int32_t x, std::int32_t y) const {
    const TGlobalSettings& g = Globals();
    // The converted value passes the page limits first and is then counted from the page's
    // minimum: with limits 100 and 2000, a converted 500 becomes 400.
    return {ValueBetween(g.XPrinterMin, g.XPrinterMax, XDotsInMetric(x)) - g.XPrinterMin,
            ValueBetween(g.YPrinterMin, g.YPrinterMax, YDotsInMetric(y)) - g.YPrinterMin};
}

TPoint TGraphPaintBox::PageCorner(std::int32_t x, std::int32_t y) const {
    const TGlobalSettings& g = Globals();
    // Unlike PrinterPoint this sets no limits, so a corner outside the page stays outside: with a
    // minimum of 100, a converted 50 becomes -50.
    return {XDotsInMetric(x) - g.XPrinterMin, YDotsInMetric(y) - g.YPrinterMin};
}

TRect TGraphPaintBox::PageRect(const TRect& rect) const {
    const TPoint a = PageCorner(rect.Left, rect.Top);
    const TPoint b = PageCorner(rect.Right, rect.Bottom);
    return {a.X, a.Y, b.X, b.Y};
}

template <class Draw>
void TGraphPaintBox::PaintPrinterShape(TCanvas& canvas, Draw draw) {
    // Shapes on a page are outlines only. The brush stays clear afterwards and the pen width ends
    // at m1, whatever both were before, so a caller that needs other values must set them again.
    canvas.Brush.Style = bsClear;
    canvas.Pen.Width = m25;
    draw();
    canvas.Pen.Width = m1;
}

// --- Primitives ------------------------------------------------------------------

void TGraphPaintBox::PaintRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                    std::int32_t y2) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    // Off the page the coordinates go through unchanged, and the caller's pen and brush apply. The
    // other shapes below follow the same pattern.
    if (!OnPrinterPage()) return canvas->Rectangle(x1, y1, x2, y2);
    PaintPrinterShape(*canvas, [&] {
        const TPoint a = PrinterPoint(x1, y1), b = PrinterPoint(x2, y2);
        canvas->Rectangle(a.X, a.Y, b.X, b.Y);
    });
}

void TGraphPaintBox::PaintRoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                    std::int32_t y2, std::int32_t x3, std::int32_t y3) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    if (!OnPrinterPage()) return canvas->RoundRect(x1, y1, x2, y2, x3, y3);
    PaintPrinterShape(*canvas, [&] {
        const TPoint a = PrinterPoint(x1, y1), b = PrinterPoint(x2, y2), c = PrinterPoint(x3, y3);
        canvas->RoundRect(a.X, a.Y, b.X, b.Y, c.X, c.Y);
    });
}

void TGraphPaintBox::PaintEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                  std::int32_t y2) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    if (!OnPrinterPage()) return canvas->Ellipse(x1, y1, x2, y2);
    PaintPrinterShape(*canvas, [&] {
        const TPoint a = PrinterPoint(x1, y1), b = PrinterPoint(x2, y2);
        canvas->Ellipse(a.X, a.Y, b.X, b.Y);
    });
}

void TGraphPaintBox::PaintArc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    if (!OnPrinterPage()) return canvas->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    PaintPrinterShape(*canvas, [&] {
        const TPoint a = PrinterPoint(x1, y1), b = PrinterPoint(x2, y2), c = PrinterPoint(x3, y3),
                     d = PrinterPoint(x4, y4);
        canvas->Arc(a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y);
    });
}

void TGraphPaintBox::PaintLineTo(std::int32_t x, std::int32_t y) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    // Lines do not go through PaintPrinterShape, so they keep the caller's pen width on a page
    // too.
    const TPoint p = OnPrinterPage() ? PrinterPoint(x, y) : TPoint{x, y};
    canvas->LineTo(p.X, p.Y);
}

void TGraphPaintBox::PaintMoveTo(std::int32_t x, std::int32_t y) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    const TPoint p = OnPrinterPage() ? PrinterPoint(x, y) : TPoint{x, y};
    canvas->MoveTo(p.X, p.Y);
}

void TGraphPaintBox::PaintStretchDraw(const TRect& rect, const TPicture& graphic) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    // PageRect leaves corners beyond the page edge where they are, so an overhanging picture keeps
    // its proportions.
    canvas->StretchDraw(OnPrinterPage() ? PageRect(rect) : rect, graphic);
}

void TGraphPaintBox::PaintFillRect(const TRect& rect) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    canvas->FillRect(OnPrinterPage() ? PageRect(rect) : rect);
}

void TGraphPaintBox::PaintPolygon(const std::vector<TPoint>& points) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    if (!OnPrinterPage()) return canvas->Polygon(points);
    std::vector<TPoint> page;
    page.reserve(points.size());
    // On a page the points are taken relative to CoordX and CoordY: with CoordX at 100, a point at
    // 5 is converted from 105. The caller's pen and brush stay in force, so the polygon can be
    // filled.
    for (const TPoint& p : points) page.push_back(PrinterPoint(p.X + CoordX, p.Y + CoordY));
    canvas->Polygon(page);
}

void TGraphPaintBox::PaintTextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    const TCanvasKind kind = InternalStatus();
    if (kind != ckPrinter && kind != ckMetaFile) return canvas->TextOut(x, y, text);
    const TGlobalSettings& g = Globals();
    const std::int32_t px = XDotsInMetric(x), py = YDotsInMetric(y);
    // Only the starting point is tested, and strictly: a text that starts on a limit or outside is
    // left out whole, while one that starts inside may run over the edge.
    if (!(g.XPrinterMin < px && px < g.XPrinterMax && g.YPrinterMin < py && py < g.YPrinterMax))
        return;
    const TPoint p = PrinterPoint(x, y);
    // The printer draws with the font the caller has set; the settings below are for the metafile
    // alone.
    if (kind == ckPrinter) return canvas->TextOut(p.X, p.Y, text);
    // These settings replace the caller's and remain on the canvas afterwards. The font size is
    // not touched.
    canvas->Brush.Style = bsClear;
    canvas->Font.Color = clBlack;
    canvas->Font.Name = "MS Sans Serif";
    canvas->Font.Style = {};
    canvas->Font.Pitch = fpVariable;
    // TextRect clips to this box. Its size is measured in drawing dots and converted back to page
    // units, starting from the point already moved to the page origin.
    const TRect box{p.X, p.Y, p.X + XDotsInMetric(TextLineWidth(text)),
                    p.Y + YDotsInMetric(TextLineHeight(text))};
    // A text of one character is drawn as it is; any other gets a space at the end, which the box
    // was not measured for.
    canvas->TextRect(box, text.size() == 1 ? text : text + " ", {});
}

void TGraphPaintBox::PaintInsidePoint(std::int32_t x, std::int32_t y) {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    const TColor saved = canvas->Pen.Color;
    canvas->Pen.Color = clRed;
    // Only the vertical reach follows the zoom; the horizontal one is 3 at any zoom.
    const std::int32_t dy = InZoom(3);
    // Four strokes from the centre to the corners form the cross. The coordinates go straight to
    // the canvas without page conversion.
    for (const TPoint end : {TPoint{x - 3, y - dy}, TPoint{x + 3, y - dy}, TPoint{x - 3, y + dy},
                             TPoint{x + 3, y + dy}}) {
        canvas->MoveTo(x, y);
        canvas->LineTo(end.X, end.Y);
    }
    // The drawing position ends at the point itself, so a following PaintLineTo starts from there.
    canvas->MoveTo(x, y);
    canvas->Pen.Color = saved;
}

// --- Events ------------------------------------------------------------------------

TRect TGraphPaintBox::DoOnViewRect() { return OnViewRect ? OnViewRect(this) : TRect{}; }

void TGraphPaintBox::DblClick(std::int32_t x, std::int32_t y) {
    // OnDblClick carries no coordinates, so the position is stored before the call for the handler
    // to look up.
    FDblClickX = x;
    FDblClickY = y;
    if (OnDblClick) OnDblClick();
}

void TGraphPaintBox::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x,
                               std::int32_t y) {
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void TGraphPaintBox::MouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
    if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TGraphPaintBox::MouseUp(TMouseButton button, TShiftState shift, std::int32_t x,
                             std::int32_t y) {
    if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

void TGraphPaintBox::SetSize(std::int32_t width, std::int32_t height) {
    // Only the numbers are stored; a repaint has to be asked for separately.
    FWidth = width;
    FHeight = height;
}

void TGraphPaintBox::Paint() {
    if (OnPaint) OnPaint();
}

void TGraphPaintBox::Invalidate() {
    if (OnInvalidate) OnInvalidate();
}

// --- Feedback overlay ----------------------------------------------------------------

void TGraphPaintBox::InvalidateShape(const TOverlayShape& shape) {
    if (!OnInvalidateRect) return;
    // The margin covers the pen's thickness and one pixel more: a width of 3 grows the area by 4,
    // widths 0 and 1 by 2. The bounds are normalised first because a line may run in any
    // direction.
    const std::int32_t grow = std::max(shape.Pen.Width, 1) + 1;
    OnInvalidateRect(InflateRect(NormalizeRect(shape.Bounds), grow, grow));
}

void TGraphPaintBox::ToggleOverlay(const TOverlayShape& shape) {
    // Calling this twice with an equal shape shows it and removes it again, so the caller has to
    // repeat exactly the same values to take it away. One match is erased per call.
    const auto found = std::find(FOverlay.begin(), FOverlay.end(), shape);
    if (found != FOverlay.end()) FOverlay.erase(found);
    else FOverlay.push_back(shape);
    // Both outcomes change the same area, so it is repainted either way.
    InvalidateShape(shape);
}

void TGraphPaintBox::AddOverlay(const TOverlayShape& shape) {
    // Unlike ToggleOverlay this adds without looking for an equal shape, so duplicates are
    // possible; RemoveOverlay clears them together by owner.
    FOverlay.push_back(shape);
    InvalidateShape(shape);
}

void TGraphPaintBox::RemoveOverlay(const void* owner) {
    std::vector<TOverlayShape> kept;
    for (const TOverlayShape& shape : FOverlay) {
        // The owner is compared as an address and not followed. OnInvalidateRect runs while the
        // loop reads FOverlay and before the shapes leave it, so a handler must not change the
        // list.
        if (shape.Owner == owner) InvalidateShape(shape);
        else kept.push_back(shape);
    }
    FOverlay.swap(kept);
}

bool TGraphPaintBox::HasOverlay(const void* owner) const {
    return std::any_of(FOverlay.begin(), FOverlay.end(),
                       [owner](const TOverlayShape& s) { return s.Owner == owner; });
}

void TGraphPaintBox::PaintOverlay(TCanvas& canvas) const {
    // The canvas comes from the caller, so its pen and brush are put back at the end.
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    // Shapes are painted in the order they were added, later ones on top.
    for (const TOverlayShape& shape : FOverlay) {
        canvas.Pen = shape.Pen;
        canvas.Brush = shape.Brush;
        const TRect& b = shape.Bounds;
        if (shape.Kind == okRectangle) {
            canvas.Rectangle(b.Left, b.Top, b.Right, b.Bottom);
        } else {
            // Every other kind is drawn as a line from the first corner to the second, which is
            // why the bounds are not normalised here.
            canvas.MoveTo(b.Left, b.Top);
            canvas.LineTo(b.Right, b.Bottom);
        }
    }
    canvas.Pen = pen;
    canvas.Brush = brush;
}

}  // namespace zelk
