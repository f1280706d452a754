/*
 * Ties two scroll bars to the origin of a paint box and passes the box's mouse, paint and
 * double-click events on through the panel's own notifications. Keys, wheel and drags past an edge
 * move a bar's position; the bar's OnChange then sets the origin to position times unit, asks for
 * a repaint and runs DoOnResize. That calls Adapting, which works the other way and derives units,
 * ranges and positions from the drawing's extent and the origin. The two directions call each
 * other, and the cycle ends because a bar raises OnChange only when its position differs. The
 * units start at 0, so Adapting must run before positions map to origins.
 */
#include "neteditor/surface/graph_panel.h"

#include "neteditor/surface/view_state.h"

#include <algorithm>
#include <exception>

namespace zelk {

// --- TScrollBar ------------------------------------------------------------------

void TScrollBar::SetMax(std::int32_t value) {
    // Keeping the maximum at or above FMin is what makes the std::clamp in SetPosition valid, as
    // its bounds must not cross.
    FMax = std::max(value, FMin);
    // A larger maximum leaves the position alone and raises nothing. Cutting it from 25 to 10 with
    // the position at 20 moves the bar to 10 and raises OnChange.
    if (FPosition > FMax) SetPosition(FMax);
}

void TScrollBar::SetPosition(std::int32_t value) {
    value = std::clamp(value, FMin, FMax);
    if (value == FPosition) return;
    // Stored before the event, because the handler reads Position() to compute the new origin.
    FPosition = value;
    if (OnChange) OnChange();
}

void TScrollBar::DoOnKeyDown(std::uint16_t key, TShiftState shift) {
    if (OnQueryFocus && OnQueryFocus()) return;
    const std::uint16_t back = FKind == sbHorizontal ? VK_LEFT : VK_UP;
    const std::uint16_t forward = FKind == sbHorizontal ? VK_RIGHT : VK_DOWN;
    if (key != back && key != forward) return;
    const std::int32_t step = shift.Contains(ssShift) ? LargeChange : SmallChange;
    SetPosition(std::clamp(FPosition + (key == back ? -step : step), 0, FMax));
}

// --- TGraphPanel -------------------------------------------------------------------

TGraphPanel::TGraphPanel() {
    // The handlers capture this, which stays valid because the panel can be neither copied nor
    // moved.
    HorzScroller.OnChange = [this] { DoOnHorizScrollChange(); };
    VertScroller.OnChange = [this] { DoOnVertScrollChange(); };
    HorzScroller.OnClick = [this] { DoOnGraphSetFocus(); };
    VertScroller.OnClick = [this] { DoOnGraphSetFocus(); };
    HorzScroller.OnQueryFocus = [this] { return ScrollBarFocused(sbHorizontal); };
    VertScroller.OnQueryFocus = [this] { return ScrollBarFocused(sbVertical); };

    PaintBox.OnMouseDown = [this](TMouseButton b, TShiftState s, std::int32_t x, std::int32_t y) {
        DoGraphOnMouseDown(b, s, x, y);
    };
    PaintBox.OnMouseMove = [this](TShiftState s, std::int32_t x, std::int32_t y) {
        DoGraphOnMouseMove(s, x, y);
    };
    PaintBox.OnMouseUp = [this](TMouseButton b, TShiftState s, std::int32_t x, std::int32_t y) {
        DoGraphOnMouseUp(b, s, x, y);
    };
    PaintBox.OnPaint = [this] { DoGraphOnPaint(); };
    PaintBox.OnDblClick = [this] { DoOnDblClick(); };
    SetGraphPanelFont(FFont);
}

TGraphPanel::~TGraphPanel() {
    // The scroll bars change no more once the panel goes.
    HorzScroller.OnChange = nullptr;
    VertScroller.OnChange = nullptr;
}

bool TGraphPanel::ScrollBarFocused(TScrollBarKind kind) const {
    return FView && FView->ScrollBarFocused(kind);
}

void TGraphPanel::SetSize(std::int32_t width, std::int32_t height) {
    FWidth = width;
    FHeight = height;
}

void TGraphPanel::Adapting() {
    try {
        std::int32_t x = 0, y = 0;
        // Asked before anything is stored, so an exception from OnExtent leaves units and ranges
        // untouched. Without a handler the extent is 0 and the control's size decides.
        if (OnExtent) OnExtent(x, y);
        x = std::max(x, FWidth) + FOverhead;
        y = std::max(y, FHeight) + FOverhead;
        std::int32_t step = FObjectSize * FRaster;
        if (step <= 0) step = 32;
        // Three quarters of a step, so that the last scroll step still shows
        // the end of the drawing; at least 1 for the smallest steps.
        const std::int32_t part = std::max(RoundHalfEven(step * 0.75), 1);
        // Set before the bar is touched: SetMax and SetPosition can raise OnChange at once, and
        // ScrollChanged multiplies by this unit.
        FVertUnit = step;
        // With a step of 32 the part is 24, so y = 600 gives a maximum of 25, where whole steps
        // would give 18.
        VertScroller.SetMax(y / part);
        // The division drops the remainder: origin 70 with step 32 gives position 2. If that moves
        // the bar, its OnChange snaps the origin to 64; if the bar already stood at 2, the origin
        // stays 70.
        VertScroller.SetPosition(PaintBox.CoordY / step);
        FHorzUnit = step;
        HorzScroller.SetMax(x / part);
        HorzScroller.SetPosition(PaintBox.CoordX / step);
    } catch (const std::exception&) {
        // The ranges stay as they were.
    }
}

void TGraphPanel::DoOnResize() {
    Adapting();
    // Without a size the ranges are still refreshed, but bars and paint box keep their places and
    // the view is not told.
    if (FWidth <= 0 || FHeight <= 0) return;
    const std::int32_t sw = FScrollerWidth;
    // Spreads the track between the arrows over the bar's positions. A length of 624 with arrows
    // of 16 leaves 592; a maximum of 25 means 26 positions, so the result is 22. It reads Max, so
    // Adapting has to come first.
    auto pageSize = [](std::int32_t length, std::int32_t arrows, const TScrollBar& bar,
                       std::int32_t minimum) {
        const std::int32_t units = bar.Max() - bar.Min() + 1;
        return std::max((length - 2 * arrows) / std::max(units, 1), minimum);
    };
    HorzScroller.Bounds = {0, FHeight - sw, FWidth - sw, FHeight};
    HorzScroller.PageSize =
        pageSize(FWidth - sw, ScrollArrowSize, HorzScroller, ScrollThumbMinSize);
    VertScroller.Bounds = {FWidth - sw, 0, FWidth, FHeight - sw};
    VertScroller.PageSize =
        pageSize(FHeight - sw, ScrollArrowSize, VertScroller, ScrollThumbMinSize);
    PaintBox.SetSize(FWidth - sw, FHeight - sw);
    Relayout();
}

void TGraphPanel::Relayout() {
    if (FView) FView->LayoutChanged();
}

void TGraphPanel::ChangeScrollerWidth(std::int32_t width) {
    if (width != 0) FScrollerWidth = width;
    DoOnResize();
}

void TGraphPanel::SetGraphPanelFont(const TFont& font) {
    FFont = font;
    PaintBox.SetBoxFontSize(font.Size);
}

// The coord argument refers to the paint box's own origin, so it is updated before the repaint is
// requested. Position 3 with unit 32 gives 96, which the closing DoOnResize divides back to 3, so
// no further change is raised.
void TGraphPanel::ScrollChanged(std::int32_t& coord, const TScrollBar& bar, std::int32_t unit) {
    coord = bar.Position() * unit;
    // Both or neither: a handler connected alone is not called, so a before-scroll never lacks its
    // counterpart.
    const bool bracket = OnBeforeScroll && OnAfterScroll;
    if (bracket) OnBeforeScroll();
    PaintBox.Invalidate();
    if (bracket) OnAfterScroll();
    DoOnGraphSetFocus();
    DoOnResize();
}

void TGraphPanel::DoOnHorizScrollChange() {
    ScrollChanged(PaintBox.CoordX, HorzScroller, FHorzUnit);
}

void TGraphPanel::DoOnVertScrollChange() {
    ScrollChanged(PaintBox.CoordY, VertScroller, FVertUnit);
}

void TGraphPanel::DoGraphOnPaint() {
    if (OnPaint) OnPaint();
    DoOnResize();
}

void TGraphPanel::DoGraphOnMouseDown(TMouseButton button, TShiftState shift, std::int32_t X,
                                     std::int32_t Y) {
    if (OnMouseDown) OnMouseDown(button, shift, X, Y);
}

void TGraphPanel::DoGraphOnMouseMove(TShiftState shift, std::int32_t X, std::int32_t Y) {
    if (OnMouseMove) OnMouseMove(shift, X, Y);
}

void TGraphPanel::DoGraphOnMouseUp(TMouseButton button, TShiftState shift, std::int32_t X,
                                   std::int32_t Y) {
    if (OnMouseUp) OnMouseUp(button, shift, X, Y);
}

void TGraphPanel::DoOnDblClick() {
    if (OnDblClick) OnDblClick();
}

void TGraphPanel::DoOnGraphSetFocus() {
    if (OnFocusRequest) OnFocusRequest();
}

void TGraphPanel::DoOnGraphPanelkeyDown(std::uint16_t key, TShiftState shift) {
    // Each bar's key handling asks only about its own focus; this check also stops the horizontal
    // bar from moving while the vertical one is focused, and the reverse.
    if (ScrollBarFocused(sbHorizontal) || ScrollBarFocused(sbVertical)) return;
    if (key == VK_LEFT || key == VK_RIGHT) HorzScroller.DoOnKeyDown(key, shift);
    else if (key == VK_UP || key == VK_DOWN) VertScroller.DoOnKeyDown(key, shift);
}

// A direction of 1 scrolls down, -1 up. Unlike the arrow keys, the wheel does not ask about focus,
// so it also works while a bar has it.
void TGraphPanel::WheelStep(TShiftState shift, std::int32_t direction) {
    const std::int32_t step =
        shift.Contains(ssShift) ? VertScroller.LargeChange : VertScroller.SmallChange;
    // A moved position scrolls through the bar's change event.
    VertScroller.SetPosition(
        std::clamp(VertScroller.Position() + direction * step, 0, VertScroller.Max()));
}

void TGraphPanel::DoMouseWheelDown(TShiftState shift) { WheelStep(shift, 1); }

void TGraphPanel::DoMouseWheelUP(TShiftState shift) { WheelStep(shift, -1); }

// Handles one edge per call: beyond the top left corner only the left edge counts. The result
// tells where the point lies, so it is true even when nothing scrolls, and holding Shift makes the
// step a large change.
bool TGraphPanel::MousePointerBorders(std::int32_t X, std::int32_t Y, bool scroll,
                                      TShiftState shift) {
    // The paint area's own edges: a scrolled view has the same visible
    // area as an unscrolled one.
    if (X < 0) {
        if (scroll && HorzScroller.Position() > 0) DoOnGraphPanelkeyDown(VK_LEFT, shift);
        return true;
    }
    if (Y < 0) {
        if (scroll && VertScroller.Position() > 0) DoOnGraphPanelkeyDown(VK_UP, shift);
        return true;
    }
    // The box's pixels run from 0 to Width() - 1, so X equal to the width is already outside.
    if (X >= PaintBox.Width()) {
        if (scroll && HorzScroller.Position() < HorzScroller.Max())
            DoOnGraphPanelkeyDown(VK_RIGHT, shift);
        return true;
    }
    if (Y >= PaintBox.Height()) {
        if (scroll && VertScroller.Position() < VertScroller.Max())
            DoOnGraphPanelkeyDown(VK_DOWN, shift);
        return true;
    }
    return false;
}

}  // namespace zelk
