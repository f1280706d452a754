/*
 * Draws small shapes, texts and pictures through the canvas and reads single pixels or colour
 * counts back to pin down its drawing rules. Each canvas lives in an inner block, so its painting
 * has ended before the image or the recording is read. Colours are compared exactly, which is why
 * the tests use plain colours and look at points away from doubtful edges.
 */
#include "neteditor/qt/qt_canvas.h"

#include "rendered_image.h"
#include "shared/qt/qt_test_environment.h"

#include <QImage>
#include <QPicture>

#include <gtest/gtest.h>

namespace zelk {
namespace {

// A null area means the whole image. The bounds of a QRect include the last row and column, hence
// the comparisons with <=. The area is not clipped, so it must lie within the image.
int CountColour(const QImage& image, QRgb colour, QRect area = QRect()) {
    if (area.isNull()) area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

TEST(QtCanvasTest, RectanglesLeaveOutTheirRightAndBottomEdge) {
    QImage image = White(60, 40);
    {
        TQtCanvas canvas(image);
        canvas.Pen.Color = clRed;
        canvas.Brush.Color = clYellow;
        // The frame takes columns 10 to 19 and rows 10 to 14, so the pixels at x 20 and y 15 stay
        // white.
        canvas.Rectangle(10, 10, 20, 15);
        canvas.Brush.Color = clBlue;
        canvas.FillRect({30, 10, 35, 12});
    }
    EXPECT_EQ(image.pixel(10, 10), Rgb(clRed));
    EXPECT_EQ(image.pixel(19, 14), Rgb(clRed));
    EXPECT_EQ(image.pixel(20, 14), Rgb(clWhite));
    EXPECT_EQ(image.pixel(19, 15), Rgb(clWhite));
    EXPECT_EQ(image.pixel(15, 12), Rgb(clYellow));
    // Counted over the whole image: the fill has no frame and puts nothing outside its 10 pixels.
    EXPECT_EQ(CountColour(image, Rgb(clBlue)), 5 * 2);
}

TEST(QtCanvasTest, TextIsWrittenOnASolidBrushOnly) {
    QImage image = White(120, 40);
    std::int32_t w = 0, h = 0;
    {
        TQtCanvas canvas(image);
        canvas.Font.Color = clBlack;
        canvas.Brush.Color = clSilver;
        canvas.TextOut(2, 2, "Opposite");
        // Measured while the canvas and its font still exist; the sizes are needed after the
        // block.
        w = canvas.TextWidth("Opposite");
        h = canvas.TextHeight("Opposite");
        canvas.Brush.Style = bsClear;
        canvas.TextOut(2, 20, "Opposite");
    }
    // Without a real size the checks below would mean nothing: a rectangle of zero width and
    // height is null, and CountColour would then search the whole image.
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 5);
    const QRect first(2, 2, w, h), second(2, 20, w, h);
    EXPECT_GT(CountColour(image, Rgb(clSilver), first), w * h / 2);
    EXPECT_GT(CountColour(image, Rgb(clBlack), first), 10);
    // The second text starts 18 pixels below the first, so the silver of the first stays out of
    // this rectangle as long as a line is no higher than that.
    EXPECT_EQ(CountColour(image, Rgb(clSilver), second), 0);
    EXPECT_GT(CountColour(image, Rgb(clBlack), second), 10);
}

TEST(QtCanvasTest, ArcRunsCounterClockwiseFromStartToEnd) {
    QImage image = White(40, 40);
    {
        TQtCanvas canvas(image);
        // From the right to the left through the top: the upper half only.
        canvas.Arc(0, 0, 40, 40, 40, 20, 0, 20);
    }
    // The arc ends at y 20 on both sides. Rows 18 to 22 are left out of both counts, so the
    // thickness of the line at its ends does not matter.
    EXPECT_GT(CountColour(image, Rgb(clBlack), QRect(0, 0, 40, 18)), 20);
    EXPECT_EQ(CountColour(image, Rgb(clBlack), QRect(0, 23, 40, 17)), 0);
}

TEST(QtCanvasTest, PicturesAreStretchedAndTheirCornerColourLetsTheBackgroundThrough) {
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(Qt::green);
    // Stretched from 4 to 20 pixels, this one red pixel becomes a block of 5 by 5, which is why
    // (1, 1) is red and (10, 10) green.
    source.setPixel(0, 0, qRgb(255, 0, 0));
    TPicture picture = BitmapPicture(source);
    ASSERT_FALSE(picture.Data.empty());

    QImage image = White(40, 40);
    {
        TQtCanvas canvas(image);
        canvas.StretchDraw({0, 0, 20, 20}, picture);
        picture.Transparent = true;  // the bottom-left pixel is green
        canvas.StretchDraw({20, 20, 40, 40}, picture);
        // Two bytes that are no picture: nothing is drawn and all 400 pixels of this quarter stay
        // white.
        canvas.StretchDraw({0, 20, 20, 40}, TPicture{{'n', 'o'}, false});
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(21, 21), qRgb(255, 0, 0));
    // Green is the colour of the corner pixel and lets the white through, while the red block at
    // (21, 21) is still painted.
    EXPECT_EQ(image.pixel(30, 30), Rgb(clWhite));
    EXPECT_EQ(CountColour(image, Rgb(clWhite), QRect(0, 20, 20, 20)), 400);
}

TEST(QtCanvasTest, ARecordedPictureReplaysTheDrawing) {
    QPicture recorded;
    {
        TQtCanvas canvas(recorded);
        canvas.Pen.Color = clBlue;
        canvas.MoveTo(5, 5);
        canvas.LineTo(30, 5);
        // The pen position follows the calls even when they are only recorded.
        EXPECT_EQ(canvas.PenPos(), (TPoint{30, 5}));
    }
    QImage image = White(60, 40);
    {
        QPainter painter(&image);
        painter.drawPicture(0, 0, recorded);
    }
    EXPECT_EQ(image.pixel(15, 5), Rgb(clBlue));
    EXPECT_EQ(image.pixel(15, 6), Rgb(clWhite));
}

}  // namespace
}  // namespace zelk
