#pragma once
// TGraphPanel: the scrollable drawing surface of the net panel. It holds the
// paint box the net is drawn on and two scroll bars (horizontal along the
// bottom, vertical along the right edge), maps the scroll positions onto the
// paint box's world origin, sizes the scroll ranges to the extent of the
// drawing, scrolls with the wheel and the arrow keys and while a drag leaves
// the visible area, and forwards the paint box's mouse, paint and double
// click events. It knows nothing of net elements: what it needs of the net
// panel reaches it through the notifications the panel connects.
//
// The scroll bars are plain state; the window that shows the panel
// (qt/graph_panel_widget.h) mirrors them into its own scroll bars, feeds in
// the size, keys and wheel, and answers the focus questions (IGraphPanelView).

#include "neteditor/surface/graph_paint_box.h"
#include "shared/canvas.h"

#include <cstdint>
#include <functional>

namespace zelk {

// Virtual key codes, as the keyboard reports them to the panels.
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_DOWN = 40;
inline constexpr std::uint16_t VK_DELETE = 46;

enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

// What the window of a graph panel answers and is told.
class IGraphPanelView {
public:
    virtual ~IGraphPanelView() = default;
    virtual bool ScrollBarFocused(TScrollBarKind kind) const = 0;
    // The graph panel itself (its drawing area) has the focus.
    virtual bool GraphPanelFocused() const = 0;
    virtual bool GraphPanelVisible() const = 0;
    virtual void FocusGraphPanel() = 0;
    // A scroll bar's range, position, steps or place changed, or the paint
    // box's size: the window follows.
    virtual void LayoutChanged() = 0;
};

// One scroll bar's state. Setting the position keeps it within Min..Max and
// raises OnChange when it moved; so does a new maximum that cuts it.
class TScrollBar {
public:
    explicit TScrollBar(TScrollBarKind kind) : FKind(kind) {}
    TScrollBar(const TScrollBar&) = delete;
    TScrollBar& operator=(const TScrollBar&) = delete;

    TScrollBarKind Kind() const { return FKind; }
    std::int32_t Min() const { return FMin; }
    std::int32_t Max() const { return FMax; }
    std::int32_t Position() const { return FPosition; }
    void SetMax(std::int32_t value);
    void SetPosition(std::int32_t value);

    std::int32_t PageSize = 0;
    std::int32_t LargeChange = 10;
    std::int32_t SmallChange = 1;
    // Place in the graph panel, pixels.
    TRect Bounds;

    // The bar's own key handling while another control has the focus: Left
    // (horizontal) or Up (vertical) goes back, Right or Down forward, by the
    // large change with Shift, else by the small change, within 0..Max.
    // Nothing while the bar has the focus: it then handles its keys itself.
    void DoOnKeyDown(std::uint16_t key, TShiftState shift);

    // The position moved.
    std::function<void()> OnChange;
    // The bar was clicked.
    std::function<void()> OnClick;
    // Asks whether the bar has the focus (false when unassigned).
    std::function<bool()> OnQueryFocus;

private:
    TScrollBarKind FKind;
    std::int32_t FMin = 0;
    std::int32_t FMax = 100;
    std::int32_t FPosition = 0;
};

class TGraphPanel {
public:
    TGraphPanel();
    TGraphPanel(const TGraphPanel&) = delete;
    TGraphPanel& operator=(const TGraphPanel&) = delete;
    ~TGraphPanel();

    TGraphPaintBox PaintBox;
    TScrollBar HorzScroller{sbHorizontal};
    TScrollBar VertScroller{sbVertical};

    // The window (not owned); none without one: nothing has the focus and
    // the panel is not visible.
    void SetView(IGraphPanelView* view) { FView = view; }
    IGraphPanelView* View() const { return FView; }

    // Size of the whole control in pixels; the window feeds it in, then
    // calls DoOnResize.
    void SetSize(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }

    // World units per scroll step (set by Adapting).
    std::int32_t HorizontalUnit() const { return FHorzUnit; }
    std::int32_t VerticalUnit() const { return FVertUnit; }
    std::int32_t ScrollerWidth() const { return FScrollerWidth; }
    std::int32_t Overhead() const { return FOverhead; }

    // System sizes the page size is computed from: the arrow buttons along
    // a bar and the smallest thumb (pixels); the window gives its style's.
    std::int32_t ScrollArrowSize = 16;
    std::int32_t ScrollThumbMinSize = 8;

    // Recomputes the scroll ranges from the drawing's extent (at least the
    // control's size) plus the overhead, in steps of object size x raster
    // (32 when that is 0), and the positions from the paint box's origin.
    void Adapting();
    // A non-zero width becomes the scroll bars' thickness; then DoOnResize.
    void ChangeScrollerWidth(std::int32_t width);
    // The paint box takes the font and its size as its box font size.
    void SetGraphPanelFont(const TFont& font);
    const TFont& Font() const { return FFont; }
    // Stored only; the next Adapting uses them.
    void SetOverhead(std::int32_t value) { FOverhead = value; }
    void SetObjectSize(std::int32_t value) { FObjectSize = value; }
    void SetRaster(std::int32_t value) { FRaster = value; }

    // While the mouse moves over the paint box (its pixels): true when the
    // point lies beyond one of the paint area's edges (left, top, right,
    // bottom, in this order). With scroll set, the view then moves one step
    // that way through the arrow-key handling, unless it is at that end.
    bool MousePointerBorders(std::int32_t X, std::int32_t Y, bool scroll, TShiftState shift);

    // --- Event handlers ---
    // Adapting, then, with a size, the scroll bars along the edges and the
    // paint box in the rest.
    void DoOnResize();
    // The origin follows the scroll position (bracketed by the before- and
    // after-scroll notifications when both are connected), the paint box is
    // repainted, the focus asked for, and the panel relaid out.
    void DoOnHorizScrollChange();
    void DoOnVertScrollChange();
    // Paint notification, then DoOnResize: the ranges follow every repaint.
    void DoGraphOnPaint();
    void DoGraphOnMouseDown(TMouseButton button, TShiftState shift, std::int32_t X, std::int32_t Y);
    void DoGraphOnMouseMove(TShiftState shift, std::int32_t X, std::int32_t Y);
    void DoGraphOnMouseUp(TMouseButton button, TShiftState shift, std::int32_t X, std::int32_t Y);
    void DoOnDblClick();
    void DoOnGraphSetFocus();
    // Left and Right to the horizontal bar's key handling, Up and Down to
    // the vertical one's; nothing while a scroll bar has the focus.
    void DoOnGraphPanelkeyDown(std::uint16_t key, TShiftState shift);
    // One wheel step: the vertical position moves by the large change with
    // Shift, else by the small change, within 0..Max.
    void DoMouseWheelDown(TShiftState shift);
    void DoMouseWheelUP(TShiftState shift);

    // --- Notifications the net panel connects ---
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    std::function<void()> OnPaint;
    // The drawing's largest x and y, world units.
    std::function<void(std::int32_t& X, std::int32_t& Y)> OnExtent;
    std::function<void()> OnBeforeScroll;
    std::function<void()> OnAfterScroll;
    std::function<void()> OnFocusRequest;
    std::function<void()> OnDblClick;

private:
    bool ScrollBarFocused(TScrollBarKind kind) const;
    void ScrollChanged(std::int32_t& coord, const TScrollBar& bar, std::int32_t unit);
    void WheelStep(TShiftState shift, std::int32_t direction);
    void Relayout();

    IGraphPanelView* FView = nullptr;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    std::int32_t FHorzUnit = 0;
    std::int32_t FVertUnit = 0;
    std::int32_t FScrollerWidth = 0;
    std::int32_t FOverhead = 0;
    std::int32_t FObjectSize = 0;
    std::int32_t FRaster = 0;
    TFont FFont;
};

}  // namespace zelk
