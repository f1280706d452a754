// The graph panel without a window: scroll ranges from the drawing's extent,
// scroll steps by wheel, keys and drags, and the layout of its parts.

#include "neteditor/surface/graph_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Answers the focus questions as a test sets them.
class TFocus final : public IGraphPanelView {
public:
    bool ScrollBarFocused(TScrollBarKind kind) const override {
        // Every kind other than sbHorizontal is answered with the Vertical flag.
        return kind == sbHorizontal ? Horizontal : Vertical;
    }
    bool GraphPanelFocused() const override { return Graph; }
    bool GraphPanelVisible() const override { return true; }
    void FocusGraphPanel() override { ++FocusRequests; }
    void LayoutChanged() override { ++Layouts; }

    bool Horizontal = false;
    bool Vertical = false;
    // On by default, so a test sees the panel as focused unless it says otherwise.
    bool Graph = true;
    int FocusRequests = 0;
    int Layouts = 0;
};

// Each range is the larger of control size and drawing extent, plus the overhead, divided by a
// part of the scroll unit. The expected divisors equal unit - unit div 4: 32 gives 24, 8 gives 6,
// and 2 stays 2 because 2 div 4 is 0. In the raster 8 case the width gives (400 + 48) / 6 = 74 and
// the height (300 + 48) / 6 = 58.
TEST(GraphPanel, AdaptingSizesTheRangesToTheDrawingPlusOverhead) {
    const struct {
        const char* name;
        std::int32_t objectSize, raster, overhead, extentX, extentY;
        std::int32_t unit, horzMax, vertMax;
    } cases[] = {
        // Step 0 x 0 is taken as 32: ranges of the control's size in 24-unit parts.
        {"empty, no step", 0, 0, 0, 0, 0, 32, 400 / 24, 300 / 24},
        {"overhead added", 0, 0, 100, 0, 0, 32, 500 / 24, 400 / 24},
        {"drawing beyond the control", 0, 0, 0, 1000, 50, 32, 1000 / 24, 300 / 24},
        {"object size 1 x raster 8", 1, 8, 48, 0, 0, 8, 448 / 6, 348 / 6},
        {"object size 1 x raster 2", 1, 2, 0, 0, 0, 2, 400 / 2, 300 / 2},
    };
    for (const auto& c : cases) {
        TGraphPanel panel;
        panel.SetSize(400, 300);
        panel.SetObjectSize(c.objectSize);
        panel.SetRaster(c.raster);
        panel.SetOverhead(c.overhead);
        // The extent is returned through the two references, and the handler must be connected
        // before Adapting asks for it. The axes are independent: an extent of 1000 x 50 widens the
        // horizontal range to 41 but leaves the vertical one at 300 / 24 = 12.
        panel.OnExtent = [&c](std::int32_t& x, std::int32_t& y) {
            x = c.extentX;
            y = c.extentY;
        };
        panel.Adapting();
        EXPECT_EQ(panel.HorizontalUnit(), c.unit) << c.name;
        EXPECT_EQ(panel.VerticalUnit(), c.unit) << c.name;
        EXPECT_EQ(panel.HorzScroller.Max(), c.horzMax) << c.name;
        EXPECT_EQ(panel.VertScroller.Max(), c.vertMax) << c.name;
    }
}

TEST(GraphPanel, AdaptingTakesThePositionsFromTheOriginAndSwallowsFailures) {
    TGraphPanel panel;
    panel.SetSize(400, 300);
    // With a unit of 32 the origin 100, 70 becomes positions 100 div 32 = 3 and 70 div 32 = 2.
    // Setting them moves the origin back to 3 * 32 = 96 and 2 * 32 = 64, so the remainder within a
    // step is lost.
    panel.PaintBox.CoordX = 100;
    panel.PaintBox.CoordY = 70;
    panel.Adapting();
    EXPECT_EQ(panel.HorzScroller.Position(), 3);
    EXPECT_EQ(panel.VertScroller.Position(), 2);
    // The origin follows the scroll steps it moved to.
    EXPECT_EQ(panel.PaintBox.CoordX, 96);
    EXPECT_EQ(panel.PaintBox.CoordY, 64);

    // An extent handler that throws must not stop the adapting: the exception stays inside and the
    // range falls back on the control size alone, 400 / 24 = 16.
    panel.OnExtent = [](std::int32_t&, std::int32_t&) { throw std::runtime_error("no extent"); };
    EXPECT_NO_THROW(panel.Adapting());
    EXPECT_EQ(panel.HorzScroller.Max(), 400 / 24);
}

TEST(GraphPanel, ResizeLaysTheScrollBarsAlongTheEdges) {
    TGraphPanel panel;
    TFocus view;
    panel.SetView(&view);
    panel.SetSize(400, 300);
    panel.ScrollArrowSize = 16;
    panel.ScrollThumbMinSize = 8;
    panel.ChangeScrollerWidth(16);
    // Each bar ends where the other begins, which leaves the 16 x 16 corner at the bottom right to
    // neither. The paint area gets what remains, 400 - 16 by 300 - 16.
    EXPECT_EQ(panel.HorzScroller.Bounds, (TRect{0, 284, 384, 300}));
    EXPECT_EQ(panel.VertScroller.Bounds, (TRect{384, 0, 400, 284}));
    EXPECT_EQ(panel.PaintBox.Width(), 384);
    EXPECT_EQ(panel.PaintBox.Height(), 284);
    // (length - two arrows) div (range + 1), at least the thumb's least size.
    EXPECT_EQ(panel.HorzScroller.PageSize, std::max((384 - 32) / (400 / 24 + 1), 8));
    EXPECT_EQ(panel.VertScroller.PageSize, std::max((284 - 32) / (300 / 24 + 1), 8));
    EXPECT_GT(view.Layouts, 0);

    // 0 keeps the thickness.
    panel.ChangeScrollerWidth(0);
    EXPECT_EQ(panel.ScrollerWidth(), 16);
    panel.ChangeScrollerWidth(8);
    EXPECT_EQ(panel.PaintBox.Width(), 392);
}

// The order is part of the contract: the before handler runs ahead of the repaint, the after
// handler follows it, and the focus request comes last. One position change causes a single
// repaint.
TEST(GraphPanel, AScrollStepMovesTheOriginBetweenTheMarkNotifications) {
    TGraphPanel panel;
    TFocus view;
    panel.SetView(&view);
    panel.SetSize(400, 300);
    // Sets the ranges first, so that positions 5 and 2 below lie within 16 and 12.
    panel.Adapting();
    std::vector<std::string> calls;
    panel.OnBeforeScroll = [&] { calls.push_back("before"); };
    panel.OnAfterScroll = [&] { calls.push_back("after"); };
    panel.PaintBox.OnInvalidate = [&] { calls.push_back("repaint"); };
    panel.OnFocusRequest = [&] { calls.push_back("focus"); };

    panel.HorzScroller.SetPosition(5);
    EXPECT_EQ(panel.PaintBox.CoordX, 5 * 32);
    EXPECT_EQ(panel.PaintBox.CoordY, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "repaint", "after", "focus"}));

    // Without both notifications the repaint goes alone.
    calls.clear();
    // OnBeforeScroll is still connected here, yet it is not called either: the two handlers work
    // only as a pair, so a before is never left without its after.
    panel.OnAfterScroll = nullptr;
    panel.VertScroller.SetPosition(2);
    EXPECT_EQ(panel.PaintBox.CoordY, 2 * 32);
    EXPECT_EQ(calls, (std::vector<std::string>{"repaint", "focus"}));
}

TEST(GraphPanel, WheelStepsStayWithinTheRange) {
    TGraphPanel panel;
    panel.SetSize(400, 300);
    panel.Adapting();
    // For a height of 300 this is 300 / 24 = 12. A wheel step moves by 1, or by 10 with Shift, so
    // the second step down goes from 1 to 11.
    const std::int32_t max = panel.VertScroller.Max();

    panel.DoMouseWheelUP({});
    EXPECT_EQ(panel.VertScroller.Position(), 0);
    panel.DoMouseWheelDown({});
    EXPECT_EQ(panel.VertScroller.Position(), 1);
    panel.DoMouseWheelDown({ssShift});
    EXPECT_EQ(panel.VertScroller.Position(), std::min(11, max));
    EXPECT_EQ(panel.PaintBox.CoordY, panel.VertScroller.Position() * 32);

    panel.VertScroller.SetPosition(max);
    panel.DoMouseWheelDown({});
    EXPECT_EQ(panel.VertScroller.Position(), max);
    // A step past the end stops at the maximum and the excess is not remembered: the next Shift
    // step up starts from 12 and lands on 2.
    panel.DoMouseWheelDown({ssShift});
    EXPECT_EQ(panel.VertScroller.Position(), max);
    panel.DoMouseWheelUP({ssShift});
    EXPECT_EQ(panel.VertScroller.Position(), max - 10);
}

// Arrows move by 1, or by 10 with Shift, and stop at the ends of the range: Shift with Left from
// position 1 gives 0, not -9.
TEST(GraphPanel, ArrowKeysScrollUnlessAScrollBarHasTheFocus) {
    TGraphPanel panel;
    TFocus view;
    panel.SetView(&view);
    panel.SetSize(400, 300);
    panel.Adapting();

    panel.DoOnGraphPanelkeyDown(VK_RIGHT, {});
    panel.DoOnGraphPanelkeyDown(VK_DOWN, {ssShift});
    EXPECT_EQ(panel.HorzScroller.Position(), 1);
    EXPECT_EQ(panel.VertScroller.Position(), 10);
    panel.DoOnGraphPanelkeyDown(VK_LEFT, {ssShift});
    panel.DoOnGraphPanelkeyDown(VK_UP, {});
    EXPECT_EQ(panel.HorzScroller.Position(), 0);
    EXPECT_EQ(panel.VertScroller.Position(), 9);
    // A key that is no arrow leaves both.
    panel.DoOnGraphPanelkeyDown(VK_DELETE, {});
    EXPECT_EQ(panel.VertScroller.Position(), 9);

    // A focused bar moves itself: the panel passes the key on to nobody.
    view.Vertical = true;
    panel.DoOnGraphPanelkeyDown(VK_RIGHT, {});
    panel.VertScroller.DoOnKeyDown(VK_DOWN, {});
    EXPECT_EQ(panel.HorzScroller.Position(), 0);
    EXPECT_EQ(panel.VertScroller.Position(), 9);
}

// The area covers x from 0 to 383 and y from 0 to 283, so 384 and 284 are the first positions
// outside. The result tells only whether the pointer is outside; it is true even when the position
// cannot move further or scrolling was not asked for.
TEST(GraphPanel, MousePointerBordersTakeThePaintAreasOwnEdges) {
    // The paint area is 384 x 284 beside scroll bars 16 pixels thick.
    const struct {
        const char* name;
        std::int32_t x, y;
        bool scroll;
        std::int32_t horzBefore, vertBefore;
        bool border;
        std::int32_t horzAfter, vertAfter;
    } cases[] = {
        {"left of the area at position 0: no scrolling", -3, 10, true, 0, 0, true, 0, 0},
        {"left of the area scrolls back", -3, 10, true, 4, 0, true, 3, 0},
        {"above the area scrolls up", 10, -1, true, 0, 4, true, 0, 3},
        {"right of the area scrolls on", 384, 10, true, 0, 0, true, 1, 0},
        {"below the area scrolls down", 10, 284, true, 0, 0, true, 0, 1},
        {"without the scroll flag only reported", 390, 10, false, 0, 0, true, 0, 0},
        {"inside a scrolled view: no border", 370, 270, true, 12, 10, false, 12, 10},
        {"inside an unscrolled view", 383, 283, true, 0, 0, false, 0, 0},
    };
    // The pointer is compared with the area as seen, not with the scrolled drawing. At position 12
    // the origin is 12 * 32 = 384, yet x = 370 still counts as inside and nothing moves.
    for (const auto& c : cases) {
        TGraphPanel panel;
        TFocus view;
        panel.SetView(&view);
        panel.SetSize(400, 300);
        panel.ChangeScrollerWidth(16);
        // Start positions are set after the size, since the ranges they must fit into follow from
        // it.
        panel.HorzScroller.SetPosition(c.horzBefore);
        panel.VertScroller.SetPosition(c.vertBefore);
        EXPECT_EQ(panel.MousePointerBorders(c.x, c.y, c.scroll, {}), c.border) << c.name;
        EXPECT_EQ(panel.HorzScroller.Position(), c.horzAfter) << c.name;
        EXPECT_EQ(panel.VertScroller.Position(), c.vertAfter) << c.name;
        // The origin has to match the position in every case, including those where no scrolling
        // took place.
        EXPECT_EQ(panel.PaintBox.CoordX, c.horzAfter * 32) << c.name;
    }
}

TEST(GraphPanel, PaintBoxEventsAreForwarded) {
    TGraphPanel panel;
    std::vector<std::string> calls;
    panel.OnMouseDown = [&](TMouseButton b, TShiftState, std::int32_t x, std::int32_t y) {
        calls.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," +
                        std::to_string(y));
    };
    panel.OnMouseMove = [&](TShiftState, std::int32_t x, std::int32_t) {
        calls.push_back("move " + std::to_string(x));
    };
    panel.OnMouseUp = [&](TMouseButton, TShiftState, std::int32_t, std::int32_t) {
        calls.push_back("up");
    };
    // The double click arrives without its position; a handler that needs it has to ask the paint
    // box.
    panel.OnDblClick = [&] { calls.push_back("double"); };
    panel.OnPaint = [&] { calls.push_back("paint"); };
    panel.PaintBox.MouseDown(mbRight, {}, 4, 5);
    panel.PaintBox.MouseMove({}, 6, 7);
    panel.PaintBox.MouseUp(mbLeft, {}, 6, 7);
    panel.PaintBox.DblClick(1, 1);
    panel.PaintBox.Paint();
    // The exact list also shows that each event is forwarded once and in the order it came.
    EXPECT_EQ(calls, (std::vector<std::string>{"down 1 4,5", "move 6", "up", "double", "paint"}));

    // Unconnected notifications do nothing.
    TGraphPanel bare;
    // No assertion follows: the test passes if these calls return without throwing.
    bare.PaintBox.MouseDown(mbLeft, {}, 1, 1);
    bare.PaintBox.Paint();
}

}  // namespace
}  // namespace zelk
