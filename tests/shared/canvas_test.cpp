// Colours and rectangles of the drawing surface.

#include "shared/canvas.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

TEST(CanvasTest, ColoursAreStoredBlueGreenRed) {
    EXPECT_EQ(RGB(0xFA, 0, 0), 250);  // the grid's red
    EXPECT_EQ(RGB(0, 0, 0xFA), 16384000);  // the page marker's blue
    EXPECT_EQ(clSilver, RGB(192, 192, 192));
    EXPECT_EQ(GetRValue(clOlive), 128);
    EXPECT_EQ(GetGValue(clOlive), 128);
    EXPECT_EQ(GetBValue(clOlive), 0);
}

TEST(CanvasTest, RectanglesExcludeTheirRightAndBottomEdge) {
    const TRect r{10, 10, 20, 20};
    EXPECT_TRUE(PtInRect(r, {10, 10}));
    EXPECT_FALSE(PtInRect(r, {20, 15}));
    EXPECT_FALSE(PtInRect(r, {15, 20}));
    EXPECT_TRUE(IntersectRect(r, {19, 19, 30, 30}));
    EXPECT_FALSE(IntersectRect(r, {20, 0, 30, 30}));
    EXPECT_FALSE(IntersectRect(r, {12, 12, 12, 18}));  // an empty rectangle meets nothing
    EXPECT_TRUE(IsRectEmpty({5, 5, 5, 9}));
    EXPECT_EQ(NormalizeRect({20, 5, 10, 1}), (TRect{10, 1, 20, 5}));
    EXPECT_EQ(InflateRect(r, 2, 3), (TRect{8, 7, 22, 23}));
    EXPECT_EQ(UnionRect(r, {}), r);
    EXPECT_EQ(UnionRect(r, {0, 15, 5, 30}), (TRect{0, 10, 20, 30}));
}

}  // namespace
}  // namespace zelk
