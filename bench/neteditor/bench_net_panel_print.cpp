// Printing the bench PRAP drawing of 2,000 nodes and 3,000 edges to a PDF
// printer at 300 dpi: the page grid, every page's title block and the
// elements falling on it, texts shown.
// Release, CPU time, shared machine, 200 nodes on 6 pages / 2,000 nodes on
// 24 pages: every page painting the whole drawing 64 / 1,470 ms; each page
// painting what lies on it 48 / 804 ms; with the text widths kept on the
// printer too 47 / 384 ms (8 times for 9.8 times the pages plus nodes).
// Pages painted from the view's element grids, up to 32,000 nodes: 94 / 353 /
// 1,060 / 4,017 ms CPU for 6 / 24 / 84 / 330 pages at 200 / 2,000 / 8,000 /
// 32,000 nodes, 15.6 / 14.7 / 12.6 / 12.2 ms a page.

#include "neteditor/net_panel.h"
#include "neteditor/qt/xprinter_device.h"
#include "prap_bench_drawing.h"
#include "offscreen_application.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <deque>

namespace zelk {
namespace {

// Printers and texts need an application object.
void StartApplication() { bench::StartOffscreenApplication<QApplication>("neteditor_bench_net_panel_print"); }

void BM_PrintToPdf(benchmark::State& state) {
    StartApplication();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("net.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(300);
    TQtPrinterDevice device(&printer);
    TXPrint xprint(device);
    TNetPanel panel;
    std::deque<TInterField> fields;
    panel.SetNetKind(knPRAP);
    panel.View().SetShowText(true);
    TPrapBenchDrawing(panel.Drawing(), panel.PaintBox(), fields, static_cast<int>(state.range(0)));
    panel.Printing().SetPrinter(&xprint);
    for (auto _ : state) panel.Printing().PrintIt(&xprint.Canvas());
    state.counters["nodes"] = panel.Drawing().Places.Count() + panel.Drawing().Transitions.Count();
    TXPrintLayout layout(xprint);
    state.counters["pages"] = PageCountOf(panel.Printing().CalculatePrintPages());
}
BENCHMARK(BM_PrintToPdf)->Arg(200)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
