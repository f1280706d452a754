// The paint box and the element base drawn into images: the red cross, the
// printed page, a box's own view, and the selection handles.

#include "neteditor/surface/graph_paint_box.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/qt/graph_paint_box_widget.h"
#include "neteditor/qt/qt_canvas.h"
#include "shared/global_settings.h"
#include "rendered_image.h"
#include "shared/qt/qt_test_environment.h"

#include <QImage>
#include <QPicture>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

// Paints a paint box and the elements in it into 32-bit images and then reads the pixels back.
// Some tests hand the box a logical, print or metafile canvas; others put it in a widget, where a
// grab makes the box call OnPaint. Canvases live in inner blocks, because an image or recording
// can be read only after painting on it has ended. The printing tests also set the shared global
// settings, so the fixture resets these around each test.
QImage Render(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A node that paints its painting rectangle: enough to see where a box
// draws.
class TBoxNode final : public TNetObject {
public:
    TBoxNode(TGraphPaintBox& box, std::int32_t size)
        : TNetObject(box, GetInitialColors(), size, nullptr, knPetri) {}
    using TNetObject::Paint;
    // PaintingRect gives the rectangle, and the pen and brush are set on the box's canvas if it
    // has one. The base call comes last, so whatever it adds lies over the rectangle instead of
    // under it.
    void Paint(bool erase) override {
        const TRect r = PaintingRect(true);
        if (TCanvas* c = FPaintBox->GetCanvas()) {
            c->Pen.Color = GetLineColor(erase);
            c->Brush = {GetBgColor(erase), bsSolid};
        }
        FPaintBox->PaintRectangle(r.Left, r.Top, r.Right, r.Bottom);
        TNetObject::Paint(erase);
    }
};

// Paints the background and the element on every full repaint.
void PaintOnRequest(TGraphPaintBox& box, TNetObject& element) {
    // The handler keeps references to the box and the element, so both must outlive the last
    // repaint. Tests declare the widget after them for that reason: it is destroyed first.
    box.OnPaint = [&box, &element] {
        TCanvas* c = box.GetCanvas();
        c->Brush = {clWhite, bsSolid};
        c->FillRect({0, 0, box.Width(), box.Height()});
        element.Paint(false);
    };
}

class PaintBoxRenderTest : public ::testing::Test {
protected:
    void SetUp() override { Globals().Reset(); }
    void TearDown() override { Globals().Reset(); }
};

TEST_F(PaintBoxRenderTest, TheRedCrossMarksAPointAnEdgeCannotMeet) {
    for (const double zoom : {1.0, 2.0}) {
        QImage image = White(40, 40);
        {
            TQtCanvas canvas(image);
            canvas.Pen.Color = clBlue;
            TGraphPaintBox box;
            box.Zoom = zoom;
            box.SetLogicalCanvas(&canvas);
            box.PaintInsidePoint(20, 20);
            // The red of the cross must not leak into later drawing: the caller's blue pen is back
            // afterwards, and the pen stands on the marked point.
            EXPECT_EQ(canvas.Pen.Color, clBlue);
            EXPECT_EQ(canvas.PenPos(), (TPoint{20, 20}));
        }
        // InZoom(3) is 3 at zoom 1 and 6 at zoom 2, while the sideways reach stays 3 at both.
        const int dy = zoom == 1.0 ? 3 : 6;
        const QRect cross = Extent(image, Rgb(clRed));
        EXPECT_EQ(image.pixel(20, 20), Rgb(clRed)) << zoom;
        // Arms 3 pixels to the sides and InZoom(3) up and down.
        EXPECT_GE(cross.left(), 17) << zoom;
        EXPECT_LE(cross.right(), 23) << zoom;
        EXPECT_GE(cross.width(), 6) << zoom;
        EXPECT_GE(cross.top(), 20 - dy) << zoom;
        EXPECT_LE(cross.bottom(), 20 + dy) << zoom;
        EXPECT_GE(cross.height(), 2 * dy) << zoom;
        // Half way up an arm, at (20, 19) or (20, 17), the strokes have left the middle column. An
        // upright stroke through the centre would colour this pixel.
        EXPECT_EQ(image.pixel(20, 20 - dy / 2), Rgb(clWhite)) << zoom;  // a cross, no bar
    }
}

TEST_F(PaintBoxRenderTest, TextOnThePrintableBorderIsNotPrinted) {
    TGlobalSettings& g = Globals();
    g.XResolution = g.YResolution = 7200;  // page units are pixels
    g.XPrinterMin = 0;
    g.XPrinterMax = 100;
    g.YPrinterMin = 0;
    g.YPrinterMax = 100;
    struct Case {
        int x, y;
        bool printed;
    } const cases[] = {{50, 50, true}, {0, 50, false}, {100, 20, false}, {50, 0, false},
                       {1, 1, true}, {120, 50, false}};
    // The borders themselves count as outside: 0 and 100 print nothing, 1 does. The image is 140
    // wide, so text at x = 120 would show up if it were let through.
    for (const Case& c : cases) {
        QImage page = White(140, 140);
        {
            TQtCanvas canvas(page);
            TGraphPaintBox box;
            box.SetPrintCanvas(&canvas);
            box.PaintTextOut(c.x, c.y, "W");
        }
        EXPECT_EQ(!Extent(page, Rgb(clBlack)).isNull(), c.printed) << c.x << " " << c.y;
    }

    // The second column of pages: its left border becomes the page's origin.
    g.XPrinterMin = 100;
    g.XPrinterMax = 200;
    QImage page = White(140, 140);
    {
        TQtCanvas canvas(page);
        TGraphPaintBox box;
        box.SetPrintCanvas(&canvas);
        // With XPrinterMin at 100, the logical x of 150 lands at 150 - 100 = 50 on the page. The y
        // range still starts at 0, so y stays 50.
        box.PaintTextOut(150, 50, "W");
    }
    const QRect text = Extent(page, Rgb(clBlack));
    ASSERT_FALSE(text.isNull());
    // The tolerances leave room for the blank margin between the text origin and the first inked
    // pixel of the glyph.
    EXPECT_NEAR(text.left(), 50, 3);
    EXPECT_NEAR(text.top(), 50, 4);
}

TEST_F(PaintBoxRenderTest, AMetafileWithAPrinterRecordsThePage) {
    TGlobalSettings& g = Globals();
    g.XResolution = g.YResolution = 7200;
    g.XPrinterMax = g.YPrinterMax = 200;
    QImage printerPage = White(10, 10);
    QPicture recorded;
    {
        TQtCanvas printer(printerPage);
        // The recording is complete once this canvas is gone, so the block has to end before the
        // picture is replayed.
        TQtCanvas metafile(recorded);
        TGraphPaintBox box;
        box.SetPrintCanvas(&printer);
        // With both canvases set the text goes to the metafile; the printer's image must stay
        // white, as the last check shows.
        box.SetMetafileCanvas(&metafile);
        box.PaintTextOut(50, 50, "Op");
    }
    QImage replay = White(200, 200);
    {
        QPainter painter(&replay);
        painter.drawPicture(0, 0, recorded);
    }
    const QRect drawn = Extent(replay, Rgb(clBlack));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_NEAR(drawn.left(), 50, 3);
    EXPECT_NEAR(drawn.top(), 50, 4);
    EXPECT_TRUE(Extent(printerPage, Rgb(clBlack)).isNull());
}

TEST_F(PaintBoxRenderTest, TwoBoxesScrolledApartDrawAndHitApart) {
    TGraphPaintBox a, b;
    TBoxNode inA(a, 20), inB(b, 20);
    for (TBoxNode* n : {&inA, &inB}) {
        n->Position().SetX(60);
        n->Position().SetY(40);
    }
    PaintOnRequest(a, inA);
    PaintOnRequest(b, inB);
    TGraphPaintBoxWidget wa(a), wb(b);
    wa.resize(120, 80);
    wb.resize(120, 80);
    b.CoordX = 30;
    const QImage beforeA = Render(wa);
    const QImage imageB = Render(wb);
    // The node of size 20 sits on world (60, 40), so its left top corner is (50, 30). Box b is
    // scrolled by 30, which puts the same corner at x = 20 there.
    EXPECT_EQ(Extent(beforeA, Rgb(clBlack)), QRect(50, 30, 20, 20));
    EXPECT_EQ(Extent(imageB, Rgb(clBlack)), QRect(20, 30, 20, 20));
    // The pixel (25, 40) holds the element in b only.
    EXPECT_FALSE(inA.IsAssigned(TPoint{a.XLogic2World(25), a.YLogic2World(40)}));
    // Pixel 25 is world x 55 in b, inside 50 to 70; in a it is world x 25, left of the node.
    EXPECT_TRUE(inB.IsAssigned(TPoint{b.XLogic2World(25), b.YLogic2World(40)}));

    // Zooming and scrolling b moves nothing in a.
    b.Zoom = 2.0;
    b.CoordX = 0;
    b.Invalidate();
    // At zoom 2 the centre moves to (120, 80) and the half size to 20, so the node starts at (100,
    // 60). The window ends at 120 by 80, which leaves 20 by 20 pixels visible.
    EXPECT_EQ(Extent(Render(wb), Rgb(clBlack)), QRect(100, 60, 40, 40).intersected(QRect(0, 0, 120, 80)));
    a.Invalidate();
    EXPECT_EQ(Render(wa), beforeA);
}

TEST_F(PaintBoxRenderTest, HandlesGoAfterUnSelect) {
    TGraphPaintBox box;
    TBoxNode node(box, 20);
    node.Position().SetX(60);
    node.Position().SetY(40);
    PaintOnRequest(box, node);
    TGraphPaintBoxWidget widget(box);
    widget.resize(120, 80);
    const QImage plain = Render(widget);

    node.Select();
    const QImage selected = Render(widget);
    const QRgb handle = qRgb(222, 222, 222);
    // Four squares of half-size 4 on the middles of the sides (±10).
    for (const QPoint centre : {QPoint(60, 30), QPoint(50, 40), QPoint(70, 40), QPoint(60, 50)})
        EXPECT_EQ(selected.pixel(centre + QPoint(1, 1)), handle) << centre.x() << " " << centre.y();
    // Squares of half-size 4 around x = 50 and x = 70 reach from 46 to 74. Their grey is expected
    // from 47 to 72, which is 26 pixels, and the same holds for y between 27 and 52.
    EXPECT_EQ(Extent(selected, handle), QRect(47, 27, 26, 26));

    node.UnSelect();
    // Comparing whole images also catches remains of a handle outside the node's own rectangle.
    EXPECT_EQ(Render(widget), plain);
}

TEST_F(PaintBoxRenderTest, TheWindowPassesDoubleClicksToTheBox) {
    TGraphPaintBox box;
    int clicks = 0;
    box.OnDblClick = [&] { ++clicks; };
    TGraphPaintBoxWidget widget(box);
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(box.Width(), 100);
    // The click position must arrive in the box unchanged, and one double click must raise the
    // event once.
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, QPoint(12, 34));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.DblClickX(), 12);
    EXPECT_EQ(box.DblClickY(), 34);
}

}  // namespace
}  // namespace zelk
