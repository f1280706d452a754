// A full repaint of the net panel into a 2,000 x 1,500 image: a PRAP drawing
// of 2,000 nodes (operations and conditions in turn, 40 to a row) and 3,000
// edges of three way points each (every operation leads to its condition,
// every condition to the next two operations), texts shown, the grid on; at
// 100 % with raster 8 (part of the drawing in view) and at 25 % with raster 2
// (the whole drawing, four raster points on every pixel).

#include "neteditor/net_edge.h"
#include "neteditor/net_nodes.h"
#include "neteditor/net_panel.h"
#include "neteditor/qt/qt_canvas.h"
#include "shared/inter_field.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>

namespace zelk {
namespace {

// Texts need an application object.
void StartApplication() {
    static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "neteditor_bench_net_panel_paint";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    benchmark::DoNotOptimize(application);
}

std::string WayPointText(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + " " + std::to_string(y);
}

class TBenchPanel {
public:
    explicit TBenchPanel(int nodes) {
        Panel.SetNetKind(knPRAP);
        Panel.SetShowText(true);
        Panel.SetScrollerWidth(16);
        Panel.GraphPanel().SetSize(2016, 1516);
        TNetDrawing& d = Panel.Drawing();
        const int half = nodes / 2;
        for (int i = 0; i < half; ++i) {
            TNetTransition* op = d.Transitions.CreateNewTransition(
                Panel.PaintBox(), Field(i + 1, ft_Operation), knPRAP, Panel.PictureEvent(), 8,
                Panel.TransitionColors());
            At(*op, i, 0);
            TNetPlace* condition = d.Places.CreateNewPlace(
                Panel.PaintBox(), Field(i + 1, ft_Condition), knPRAP, Panel.PictureEvent(), 8,
                Panel.PlaceColors());
            condition->SetContents(TStringList{"Condition " + std::to_string(i + 1)});
            At(*condition, i, 80);
        }
        for (int i = 0; i < half; ++i) {
            TNetPlace* condition = d.Places.GetItem(i);
            Edge(d.Transitions.GetItem(i), condition);
            Edge(condition, d.Transitions.GetItem((i + 1) % half));
            Edge(condition, d.Transitions.GetItem((i + 2) % half));
        }
    }

    // One full repaint into the image.
    void Paint(QImage& image) {
        TQtCanvas canvas(image);
        Panel.PaintBox().SetLogicalCanvas(&canvas);
        Panel.DoOnPaint();
        Panel.PaintBox().SetLogicalCanvas(nullptr);
    }

    TNetPanel Panel;

private:
    TInterField& Field(std::int32_t id, TFieldTypes type) {
        TInterField& field = FFields.emplace_back();
        field.SetID(id);
        field.SetFieldType(type);
        field.SetName("Field " + std::to_string(id));
        return field;
    }
    static void At(TNetObject& node, int column, std::int32_t y) {
        node.Position().SetX(60 + column % 40 * 160);
        node.Position().SetY(40 + y + column / 40 * 200);
    }
    void Edge(TNetObject* from, TNetObject* to) {
        TNetDrawing& d = Panel.Drawing();
        auto edge = std::make_unique<TNetEdge>(Panel.PaintBox(), Panel.EdgeColors(), 8,
                                               Panel.ArrowSize(), knPRAP, nullptr);
        edge->SetObjNr(d.Edges.Count() + 1);
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        const TWayPoint &a = from->Position(), &b = to->Position();
        edge->WayPoints.Add(WayPointText(a.X(), a.Y()));
        edge->WayPoints.Add(WayPointText(a.X() + 7, (a.Y() + b.Y()) / 2));
        edge->WayPoints.Add(WayPointText(b.X(), b.Y()));
        from->PostLines.Add(edge->GetObjNr());
        to->PreLines.Add(edge->GetObjNr());
        from->PostObjects.Add(to);
        to->PreObjects.Add(from);
        d.Edges.Add(std::move(edge));
    }

    std::deque<TInterField> FFields;
};

void BM_FullRepaint(benchmark::State& state, TRasterValue raster, double zoom) {
    StartApplication();
    TBenchPanel bench(2000);
    bench.Panel.SetRaster(raster);
    bench.Panel.PaintBox().Zoom = zoom;
    QImage image(2000, 1500, QImage::Format_RGB32);
    for (auto _ : state) bench.Paint(image);
    state.counters["nodes"] = bench.Panel.Drawing().Places.Count() +
                              bench.Panel.Drawing().Transitions.Count();
    state.counters["edges"] = bench.Panel.Drawing().Edges.Count();
}
BENCHMARK_CAPTURE(BM_FullRepaint, zoom100_raster8, Raster8, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaint, zoom25_raster2, Raster2, 0.25)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
