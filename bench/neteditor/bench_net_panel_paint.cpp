// A full repaint of the net panel into a 2,000 x 1,500 image: the bench PRAP
// drawing of 2,000 nodes and 3,000 edges, texts shown, the grid on; at
// 100 % with raster 8 (part of the drawing in view) and at 25 % with raster 2
// (the whole drawing, four raster points on every pixel).
//
// BM_FixedView repaints the same view (100 %, raster 8, the top left of the
// drawing) while the drawing grows from 2,000 to 32,000 nodes: the cost must
// follow the view, not the drawing.
// Before the panel painted only what is in view (Release, CPU time, shared
// machine): 65 / 244 / 953 ms at 2,000 / 8,000 / 32,000 nodes.
// Conditions and operations out of view left out (still measured, edges all
// painted): 45 / 78 / 281 ms. With the texts' widths kept per element:
// 23 / 58 / 214 ms (the edges, all painted, are most of what still grows).
// Edges out of view left out too, the canvas's font set only when it
// changes, longer runs (--benchmark_min_time=2): 18-25 / 27-35 / 58-75 ms;
// what still grows is the walk over every element asking whether it reaches
// into the view (the meeting points and the text measures per edge).
// With the view's element grids (only the elements kept in the cells the
// view meets are asked): 19.5 / 20.4 / 30.4 ms CPU, on a machine with a load
// of about 27 on 8 cores. What still grew was the pass over every element
// that hides the selection marks before a repaint and shows them again
// after it: callgrind counted the same instructions per repaint beside the
// grids' one build (127.7 million at 2,000, 131.6 at 32,000, 1.8 of the
// growth in those two passes), but each pass touched every element's memory.
// With the element lists keeping their selected elements, so that the
// passes visit those alone (127.5 and 127.4 million): 16.9 / 17.0 / 18.1 ms
// CPU (--benchmark_min_time=2, medians of three, load about 23; a second
// run 23.8 / 20.1 / 18.0).

#include "neteditor/net_panel.h"
#include "neteditor/qt/qt_canvas.h"
#include "prap_bench_drawing.h"
#include "offscreen_application.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <deque>

namespace zelk {
namespace {

// Texts need an application object.
void StartApplication() { bench::StartOffscreenApplication("neteditor_bench_net_panel_paint"); }

// A net panel as the design environment sets it up, showing the bench
// drawing.
class TBenchPanel {
public:
    explicit TBenchPanel(int nodes) {
        Panel.SetNetKind(knPRAP);
        Panel.View().SetShowText(true);
        Panel.View().SetScrollerWidth(16);
        Panel.GraphPanel().SetSize(2016, 1516);
        TPrapBenchDrawing(Panel.Drawing(), Panel.PaintBox(), FFields, nodes);
    }

    // One full repaint into the image.
    void Paint(QImage& image) {
        TQtCanvas canvas(image);
        Panel.PaintBox().SetLogicalCanvas(&canvas);
        Panel.View().DoOnPaint();
        Panel.PaintBox().SetLogicalCanvas(nullptr);
    }

    TNetPanel Panel;

private:
    std::deque<TInterField> FFields;
};

void BM_FullRepaint(benchmark::State& state, TRasterValue raster, double zoom) {
    StartApplication();
    TBenchPanel bench(2000);
    bench.Panel.View().SetRaster(raster);
    bench.Panel.PaintBox().Zoom = zoom;
    QImage image(2000, 1500, QImage::Format_RGB32);
    for (auto _ : state) bench.Paint(image);
    state.counters["nodes"] = bench.Panel.Drawing().Places.Count() +
                              bench.Panel.Drawing().Transitions.Count();
    state.counters["edges"] = bench.Panel.Drawing().Edges.Count();
}
void BM_FixedView(benchmark::State& state) {
    StartApplication();
    TBenchPanel bench(static_cast<int>(state.range(0)));
    bench.Panel.View().SetRaster(Raster8);
    QImage image(2000, 1500, QImage::Format_RGB32);
    for (auto _ : state) bench.Paint(image);
    state.counters["nodes"] = bench.Panel.Drawing().Places.Count() +
                              bench.Panel.Drawing().Transitions.Count();
}
BENCHMARK(BM_FixedView)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_FullRepaint, zoom100_raster8, Raster8, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaint, zoom25_raster2, Raster2, 0.25)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
