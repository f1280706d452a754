#pragma once
// TGraphPaintBox: the paint box through which every net element paints, on
// the screen, a printer, a recorded picture (metafile) or a bitmap. It holds
// the view state of its window (zoom, scroll offset, text switch), chooses
// the canvas that painting goes to, moves points onto the printed page, and
// keeps the editing feedback (selection handles, rubber shapes) as an overlay
// that the window draws over the drawing and removes by repainting.
//
// The window that shows the box (qt/graph_paint_box_widget.h) gives it the
// screen canvas, feeds it its size, mouse and double clicks, and repaints on
// request; without a window the box paints on whatever canvases it is given.

#include "neteditor/surface/net_editor_types.h"
#include "neteditor/surface/view_state.h"
#include "shared/canvas.h"
#include "shared/enum_set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

enum TCanvasKind : std::uint8_t { ckLogical, ckPrinter, ckMetaFile, ckBitmap };
using TCanvasKinds = EnumSet<TCanvasKind, 4>;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = EnumSet<TShiftStateFlag, 8>;

using TMouseEvent =
    std::function<void(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y)>;
using TMouseMoveEvent = std::function<void(TShiftState Shift, std::int32_t X, std::int32_t Y)>;

// One shape of the editing feedback, in view coordinates.
enum TOverlayKind : std::uint8_t { okRectangle, okLine };

struct TOverlayShape {
    TOverlayKind Kind = okRectangle;
    // The rectangle, or the line from (Left, Top) to (Right, Bottom).
    TRect Bounds;
    TPen Pen;
    TBrush Brush;
    // Who drew it (an element), so that it can take all its shapes back.
    const void* Owner = nullptr;
    bool operator==(const TOverlayShape&) const = default;
};

class TGraphPaintBox : public TViewState {
public:
    TGraphPaintBox() = default;
    TGraphPaintBox(const TGraphPaintBox&) = delete;
    TGraphPaintBox& operator=(const TGraphPaintBox&) = delete;

    // --- Canvases (none of them owned) ---
    // The screen canvas, given by the window that shows the box.
    void SetLogicalCanvas(TCanvas* canvas) { FLogicalCanvas = canvas; }
    TCanvas* LogicalCanvas() const { return FLogicalCanvas; }
    // A canvas switches its kind on, none switches it off. A printer or a
    // metafile canvas switches the bitmap off; a bitmap canvas switches the
    // printer and the metafile off.
    void SetPrintCanvas(TCanvas* canvas);
    void SetMetafileCanvas(TCanvas* canvas);
    void SetBitMapCanvas(TCanvas* canvas);
    TCanvas* PrintCanvas() const { return FPrintCanvas; }
    TCanvas* MetafileCanvas() const { return FMetafileCanvas; }
    TCanvas* BitMapCanvas() const { return FBitMapCanvas; }

    void AddBoxKind(TCanvasKind kind) { FKinds.Include(kind); }
    void DeleteBoxKind(TCanvasKind kind) { FKinds.Exclude(kind); }
    bool HasBoxKind(TCanvasKind kind) const { return FKinds.Contains(kind); }
    // The kind painting goes to: the bitmap when on; the metafile when it and
    // the printer are on; the printer when on; else the screen (also with a
    // metafile alone).
    TCanvasKind InternalStatus() const;
    // The canvas of that kind; null when it has none.
    TCanvas* GetCanvas() const;
    // Neither the printer nor the metafile is on: elements use their own colours.
    bool GetIsLogical() const;

    // Font size of the canvas painting goes to (0 without canvas).
    std::int32_t GetBoxFontSize() const;
    void SetBoxFontSize(std::int32_t size);

    // Text extent in view units. On a printer or metafile the text is
    // measured on the printer canvas and converted back from page units.
    std::int32_t TextLineHeight(const std::string& text) const;
    std::int32_t TextLineWidth(const std::string& text) const;

    // --- Drawing primitives, in view coordinates ---
    // On the printer and the metafile every point goes through the printer
    // transform: converted to page units, clamped into the printable area of
    // the current page and moved to its origin.
    void PaintRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void PaintRoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t x3, std::int32_t y3);
    void PaintEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void PaintArc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4);
    void PaintLineTo(std::int32_t x, std::int32_t y);
    void PaintMoveTo(std::int32_t x, std::int32_t y);
    void PaintStretchDraw(const TRect& rect, const TPicture& graphic);
    // On a printer or metafile a text whose point falls on or outside the
    // border of the printable area is not drawn at all.
    void PaintTextOut(std::int32_t x, std::int32_t y, const std::string& text);
    void PaintPolygon(const std::vector<TPoint>& points);
    void PaintFillRect(const TRect& rect);
    // The red cross marking a point where an edge cannot meet its node (on
    // every canvas kind, untransformed).
    void PaintInsidePoint(std::int32_t x, std::int32_t y);

    // --- Events of the panel ---
    // OnViewRect's answer; the empty rectangle when unassigned.
    TRect DoOnViewRect();
    TOnViewRect OnViewRect;
    // Called by elements after they erased themselves.
    TOnPaintGrid OnPaintGrid;
    TColor GridColor = 0;

    // --- What the window feeds in ---
    // A left double click at (x, y): kept as the double-click position, then
    // OnDblClick.
    void DblClick(std::int32_t x, std::int32_t y);
    std::int32_t DblClickX() const { return FDblClickX; }
    std::int32_t DblClickY() const { return FDblClickY; }
    std::function<void()> OnDblClick;
    void MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void MouseMove(TShiftState shift, std::int32_t x, std::int32_t y);
    void MouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // Size in view units.
    void SetSize(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }
    // The whole drawing is painted anew (the window calls it when it needs
    // its content): raises OnPaint.
    void Paint();
    std::function<void()> OnPaint;
    // Asks the window for a full repaint.
    void Invalidate();
    std::function<void()> OnInvalidate;

    // --- Editing feedback ---
    // The feedback lies over the drawing and never goes into it: drawing a
    // shape a second time at the same place takes it away again, as an
    // inverting drawing would; the window then repaints the rectangle.
    void ToggleOverlay(const TOverlayShape& shape);
    void AddOverlay(const TOverlayShape& shape);
    // Takes back every shape of the owner.
    void RemoveOverlay(const void* owner);
    bool HasOverlay(const void* owner) const;
    const std::vector<TOverlayShape>& Overlay() const { return FOverlay; }
    // Draws the feedback onto the window's canvas, after the drawing.
    void PaintOverlay(TCanvas& canvas) const;
    // The window repaints a rectangle of view coordinates.
    std::function<void(const TRect&)> OnInvalidateRect;

private:
    TPoint PrinterPoint(std::int32_t x, std::int32_t y) const;
    TPoint PageCorner(std::int32_t x, std::int32_t y) const;
    TRect PageRect(const TRect& rect) const;
    bool OnPrinterPage() const;
    // Shape painting on the printer: brush clear, pen m25, back to m1 after.
    template <class Draw>
    void PaintPrinterShape(TCanvas& canvas, Draw draw);
    void InvalidateShape(const TOverlayShape& shape);

    TCanvas* FLogicalCanvas = nullptr;
    TCanvas* FPrintCanvas = nullptr;
    TCanvas* FMetafileCanvas = nullptr;
    TCanvas* FBitMapCanvas = nullptr;
    TCanvasKinds FKinds{ckLogical};
    std::int32_t FDblClickX = 0;
    std::int32_t FDblClickY = 0;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    std::vector<TOverlayShape> FOverlay;
};

}  // namespace zelk
