// Storing a PRAP drawing as net graph file and loading it again: n nodes
// (operations and conditions in turn) and 1.5 n edges of three way points
// each; every operation leads to its condition, every condition to the next
// two operations.

#include "neteditor/net_graph_file.h"
#include "netmodel/net_interface.h"
#include "shared/inter_field.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>

namespace zelk {
namespace {

class TBenchDrawing {
public:
    explicit TBenchDrawing(int nodes) {
        const int half = nodes / 2;
        for (int i = 0; i < half; ++i) {
            TNetTransition* op = FDrawing.Transitions.CreateNewTransition(
                FBox, Field(i + 1, ft_Operation), knPRAP, nullptr, 2, TNetTransition::GetInitialColors());
            At(*op, i, 0);
            TNetPlace* condition = FDrawing.Places.CreateNewPlace(
                FBox, Field(i + 1, ft_Condition), knPRAP, nullptr, 2, TNetPlace::GetInitialColors());
            condition->SetContents(TStringList{"Condition " + std::to_string(i + 1)});
            At(*condition, i, 80);
        }
        for (int i = 0; i < half; ++i) {
            TNetPlace* condition = FDrawing.Places.GetItem(i);
            Edge(FDrawing.Transitions.GetItem(i), condition);
            Edge(condition, FDrawing.Transitions.GetItem((i + 1) % half));
            Edge(condition, FDrawing.Transitions.GetItem((i + 2) % half));
        }
    }

    const TNetDrawing& Drawing() const { return FDrawing; }
    TGraphPaintBox& Box() { return FBox; }

private:
    TInterField& Field(std::int32_t id, TFieldTypes type) {
        TInterField& field = FFields.emplace_back();
        field.SetID(id);
        field.SetFieldType(type);
        field.SetName("Field " + std::to_string(id));
        return field;
    }
    static void At(TNetObject& node, int column, std::int32_t y) {
        node.Position().SetX(40 + column % 40 * 120);
        node.Position().SetY(y + column / 40 * 160);
    }
    void Edge(TNetObject* from, TNetObject* to) {
        auto edge = std::make_unique<TNetEdge>(FBox, TNetEdge::GetInitialColors(), 2, 4, knPRAP,
                                               nullptr);
        edge->SetObjNr(FDrawing.Edges.Count() + 1);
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
        FDrawing.Edges.Add(std::move(edge));
    }

    TGraphPaintBox FBox;
    std::deque<TInterField> FFields;
    TNetDrawing FDrawing;
};

void BM_StoreGraphFile(benchmark::State& state) {
    TBenchDrawing drawing(static_cast<int>(state.range(0)));
    TNetGraphFile file;
    for (auto _ : state) file.StoreData(drawing.Drawing(), knPRAP);
    TStringList lines;
    file.GetPlexorFile(&lines);
    state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_StoreGraphFile)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadGraphFile(benchmark::State& state) {
    TBenchDrawing drawing(static_cast<int>(state.range(0)));
    TNetGraphFile stored;
    stored.StoreData(drawing.Drawing(), knPRAP);
    TStringList lines;
    stored.GetPlexorFile(&lines);
    TNetInterface model;
    model.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) { accept = true; };
    const TGraphLoadSettings settings;
    TNetGraphFile file;
    int edges = 0;
    for (auto _ : state) {
        file.SetPlexorFile(&lines);
        TKindOfNet kind = knPRAP;
        const std::unique_ptr<TNetDrawing> loaded =
            file.RetrieveData(drawing.Box(), model, settings, kind);
        edges = loaded ? loaded->Edges.Count() : -1;
    }
    state.counters["edges"] = edges;
}
BENCHMARK(BM_LoadGraphFile)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
