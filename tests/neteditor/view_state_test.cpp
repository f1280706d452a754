/*
 * Checks the arithmetic between world and view coordinates: a world value loses the scroll offset
 * and is multiplied by the zoom, and the way back divides and adds the offset. Results are 32-bit
 * integers, so the cases concentrate on rounding, on what rounding loses, and on values beyond the
 * range.
 */
#include "neteditor/surface/view_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace zelk {
namespace {

TEST(ViewStateTest, InZoomRoundsHalvesToEven) {
    struct Case {
        double zoom;
        double value;
        std::int32_t expected;
    } const cases[] = {
        {1.0, 2.5, 2}, {1.0, 3.5, 4}, {1.0, -2.5, -2}, {1.0, 2.4, 2}, {1.0, 2.6, 3},
        {2.0, 1.25, 2}, {0.5, 5, 2}, {0.5, 7, 4}, {1.5, 3, 4},
    };
    for (const Case& c : cases) {
        TViewState v;
        v.Zoom = c.zoom;
        EXPECT_EQ(v.InZoom(c.value), c.expected) << c.zoom << " " << c.value;
    }
}

TEST(ViewStateTest, WorldAndViewRoundTripWhenTheOffsetIsEven) {
    for (const double zoom : {0.5, 1.0, 2.0}) {
        TViewState v;
        v.Zoom = zoom;
        v.CoordX = 10;
        v.CoordY = -6;
        // Steps of two, because at zoom 0.5 an odd distance is lost: 1 becomes 0.5, rounds to 0
        // and comes back as 0.
        for (std::int32_t x = -40; x <= 40; x += 2) {
            EXPECT_EQ(v.XLogic2World(v.XWorld2Logic(x + v.CoordX)), x + v.CoordX) << zoom << " " << x;
            EXPECT_EQ(v.YLogic2World(v.YWorld2Logic(x + v.CoordY)), x + v.CoordY) << zoom << " " << x;
        }
    }
    TViewState identity;
    EXPECT_EQ(identity.XWorld2Logic(37), 37);
    EXPECT_EQ(identity.YLogic2World(-5), -5);
}

TEST(ViewStateTest, ZoomSplitWithoutPositiveZoomIsZero) {
    TViewState v;
    for (const double zoom : {0.0, -1.0}) {
        v.Zoom = zoom;
        EXPECT_EQ(v.ZoomSplit(100), 0) << zoom;
    }
    v.Zoom = 2.0;
    EXPECT_EQ(v.ZoomSplit(5), 2);  // 2.5 to even
    EXPECT_EQ(v.ZoomSplit(7), 4);  // 3.5 to even
}

TEST(ViewStateTest, HugeValuesStayWithinTheIntegerRange) {
    TViewState v;
    v.Zoom = 1e6;
    EXPECT_EQ(v.InZoom(1e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(v.InZoom(-1e9), std::numeric_limits<std::int32_t>::min());
    v.Zoom = 1.0;
    v.CoordX = std::numeric_limits<std::int32_t>::max();
    // The sum itself would overflow, so the limit has to apply after the offset is added.
    EXPECT_EQ(v.XLogic2World(100), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace zelk
