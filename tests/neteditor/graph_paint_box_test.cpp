/*
 * Checks the paint box without a window, through its public members, callbacks and the canvases
 * handed to it. The first two tests follow how the canvases set on a box decide where it paints
 * and measures text. The others cover the double-click and view-rectangle callbacks, the feedback
 * shapes kept in the overlay, and the separation of view state between boxes. Each test builds its
 * own boxes, while the measuring test also resets the process-wide settings.
 */
#include "neteditor/surface/graph_paint_box.h"

#include "neteditor/fixed_metrics_canvas.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// The order of the calls matters, not just which canvases end up set. The metafile is painted only
// together with a printer, yet setting it alone already makes GetIsLogical false while the kind
// stays ckLogical and the screen is used. Bitmap and the other two exclude each other: the later
// call wins.
TEST(GraphPaintBoxTest, TheCanvasPaintingGoesTo) {
    TFixedMetricsCanvas screen, printer, metafile, bitmap;
    enum Step { Printer, Metafile, Bitmap, NoPrinter, NoMetafile, NoBitmap };
    struct Case {
        std::vector<Step> steps;
        TCanvasKind kind;
        TCanvas* canvas;
        bool logical;
    } const cases[] = {
        {{}, ckLogical, &screen, true},
        {{Printer}, ckPrinter, &printer, false},
        {{Metafile}, ckLogical, &screen, false},  // a metafile alone is not painted
        {{Metafile, Printer}, ckMetaFile, &metafile, false},
        {{Printer, Metafile, NoMetafile}, ckPrinter, &printer, false},
        {{Bitmap}, ckBitmap, &bitmap, true},
        {{Printer, Metafile, Bitmap}, ckBitmap, &bitmap, true},  // the bitmap wins and switches both off
        {{Bitmap, Printer}, ckPrinter, &printer, false},          // a printer switches the bitmap off
        {{Bitmap, Metafile}, ckLogical, &screen, false},
        {{Bitmap, NoBitmap}, ckLogical, &screen, true},
        {{Printer, NoPrinter}, ckLogical, &screen, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A fresh box for each case keeps canvases set by earlier steps out of the next one.
        TGraphPaintBox box;
        box.SetLogicalCanvas(&screen);
        for (const Step s : c.steps) {
            switch (s) {
                case Printer: box.SetPrintCanvas(&printer); break;
                case Metafile: box.SetMetafileCanvas(&metafile); break;
                case Bitmap: box.SetBitMapCanvas(&bitmap); break;
                case NoPrinter: box.SetPrintCanvas(nullptr); break;
                case NoMetafile: box.SetMetafileCanvas(nullptr); break;
                case NoBitmap: box.SetBitMapCanvas(nullptr); break;
            }
        }
        EXPECT_EQ(box.InternalStatus(), c.kind) << "case " << i;
        EXPECT_EQ(box.GetCanvas(), c.canvas) << "case " << i;
        EXPECT_EQ(box.GetIsLogical(), c.logical) << "case " << i;
    }
}

TEST(GraphPaintBoxTest, TextExtentOnAPrinterIsMeasuredThereAndConvertedBack) {
    // Globals() outlives a single test, so it is reset before checking results that depend on the
    // metric conversion.
    Globals().Reset();
    TFixedMetricsCanvas screen, printer;
    TGraphPaintBox box;
    box.SetLogicalCanvas(&screen);
    EXPECT_EQ(box.TextLineWidth("abcd"), 4 * TFixedMetricsCanvas::CharWidth);
    EXPECT_EQ(box.TextLineHeight("abcd"), TFixedMetricsCanvas::LineHeight);
    box.SetPrintCanvas(&printer);
    // 24 page units at 300 dpi: (24 * 1000 div 1000) * 300 div 1000 = 7.
    EXPECT_EQ(box.TextLineWidth("abcd"), XMetricInDots(24));
    EXPECT_EQ(box.TextLineWidth("abcd"), 7);
    EXPECT_EQ(box.TextLineHeight("abcd"), YMetricInDots(TFixedMetricsCanvas::LineHeight));
    // The font size is that of the canvas painting goes to.
    box.SetBoxFontSize(20);
    EXPECT_EQ(printer.Font.Size, 20);
    EXPECT_EQ(box.GetBoxFontSize(), 20);

    // With no canvas at all, measurements and the font size read as 0, so they can be asked for
    // before one is attached.
    TGraphPaintBox bare;
    EXPECT_EQ(bare.TextLineWidth("abcd"), 0);
    EXPECT_EQ(bare.GetBoxFontSize(), 0);
    bare.PaintRectangle(0, 0, 10, 10);  // no canvas: nothing happens
    bare.PaintInsidePoint(5, 5);
}

TEST(GraphPaintBoxTest, DoubleClickKeepsItsPositionThenReports) {
    TGraphPaintBox box;
    std::vector<std::pair<int, int>> seen;
    // The handler takes no arguments and reads the position from the box, so DblClick must store
    // 12 and 34 before calling it.
    box.OnDblClick = [&] { seen.emplace_back(box.DblClickX(), box.DblClickY()); };
    box.DblClick(12, 34);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{12, 34}}));
    EXPECT_EQ(box.DoOnViewRect(), TRect{});
    // The handler reads CoordX through its sender when it is called, so the 3 assigned afterwards
    // shows up in the result.
    box.OnViewRect = [](TGraphPaintBox* sender) { return TRect{sender->CoordX, 0, 10, 10}; };
    box.CoordX = 3;
    EXPECT_EQ(box.DoOnViewRect(), (TRect{3, 0, 10, 10}));
}

TEST(GraphPaintBoxTest, FeedbackDrawnTwiceIsGoneAndItsPlaceRepainted) {
    TGraphPaintBox box;
    std::vector<TRect> repainted;
    box.OnInvalidateRect = [&](const TRect& r) { repainted.push_back(r); };
    TOverlayShape line{okLine, {10, 10, 30, 20}, {}, {}, nullptr};
    box.ToggleOverlay(line);
    ASSERT_EQ(box.Overlay().size(), 1u);
    box.ToggleOverlay(line);
    EXPECT_TRUE(box.Overlay().empty());
    ASSERT_EQ(repainted.size(), 2u);
    // The repainted area only has to overlap the line, so the box may add a margin around it.
    EXPECT_TRUE(IntersectRect(repainted[1], {10, 10, 31, 21}));

    // Only the address of this variable counts, as the key that marks shapes of one owner.
    int owner = 0;
    TOverlayShape handle{okRectangle, {0, 0, 8, 8}, {}, {}, &owner};
    box.AddOverlay(handle);
    handle.Bounds = {20, 0, 28, 8};
    box.AddOverlay(handle);
    box.ToggleOverlay(line);
    EXPECT_TRUE(box.HasOverlay(&owner));
    // Both handle positions were added under the same owner and go in one call. The line has a
    // null owner and stays, which leaves one shape.
    box.RemoveOverlay(&owner);
    EXPECT_FALSE(box.HasOverlay(&owner));
    EXPECT_EQ(box.Overlay().size(), 1u);
}

TEST(GraphPaintBoxTest, EveryBoxKeepsItsOwnView) {
    TGraphPaintBox a, b;
    b.Zoom = 2.0;
    b.CoordX = 50;
    b.gcShowText = false;
    // World 100 gives 100 in both boxes by coincidence, so 150 is what tells them apart: 150 in
    // the first box, (150 - 50) * 2 = 200 in the second.
    EXPECT_EQ(a.XWorld2Logic(100), 100);
    EXPECT_EQ(b.XWorld2Logic(100), 100);  // (100 - 50) * 2
    EXPECT_EQ(b.XWorld2Logic(150), 200);
    EXPECT_EQ(a.XWorld2Logic(150), 150);
    EXPECT_TRUE(a.gcShowText);
}

}  // namespace
}  // namespace zelk
