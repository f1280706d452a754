// One cycle of the live display on a net panel of 300 elements (the bench
// PRAP drawing of 300 nodes: 150 operations, 150 conditions, 450 edges):
// every condition takes a new value, the active operation moves on, and
// only the elements whose marks changed are painted again into an image.
// At 50 cycles a second a cycle must stay well below 20 ms.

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

void StartApplication() { bench::StartOffscreenApplication("neteditor_bench_net_panel_online"); }

void BM_OnlineCycle(benchmark::State& state) {
    StartApplication();
    TNetPanel panel;
    panel.SetNetKind(knPRAP);
    panel.View().SetShowText(true);
    panel.GraphPanel().SetSize(2016, 1516);
    std::deque<TInterField> fields;
    TPrapBenchDrawing(panel.Drawing(), panel.PaintBox(), fields,
                      static_cast<int>(state.range(0)));
    QImage image(2000, 1500, QImage::Format_RGB32);
    TQtCanvas canvas(image);
    panel.PaintBox().SetLogicalCanvas(&canvas);
    panel.Marking().SetOnline(true);
    const std::int32_t operations = panel.Drawing().Transitions.Count();
    std::int32_t active = 1, cycle = 0;
    for (auto _ : state) {
        panel.Marking().StopDrawingOnPanel();
        std::int32_t reached = 0;
        panel.Marking().OnlineOperation(active, reached, false, true);
        for (std::int32_t c = 1; c <= operations; ++c)
            panel.Marking().DoChangePlaceItem(c, ((c + cycle) % 3) == 0);
        panel.Marking().OnlineOperation(active, reached, true, true);
        panel.Marking().DrawOnPanelWhileDataChanged();
        active = active % operations + 1;
        ++cycle;
    }
    panel.PaintBox().SetLogicalCanvas(nullptr);
    state.counters["elements"] = panel.Drawing().Places.Count() +
                                 panel.Drawing().Transitions.Count();
}
BENCHMARK(BM_OnlineCycle)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
