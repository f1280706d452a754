// The Petri-net layout from the net model with the routing of every edge:
// generated nets of 250 to 4,000 nodes (13 places to 7 transitions, each
// transition with one pre and one post place). The layout must grow about
// linearly with the nodes.

#include "neteditor/net_panel.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"

#include "layout_sizes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace zelk {
namespace {

// Place ids run from 1 to places and transition ids from 100000 up, so the two ranges stay apart
// only while places is below 100000.
TStringList PetriScript(int places, int transitions) {
    TStringList s;
    for (const char* line : {"VERSION = 1.1.1.0", "NETKIND = PETRI-NET", "[MODUL] 0", "ID = 9",
                             "NAME = Generated", "TYPE = START", "[STEP] 0"})
        s.Add(line);
    // Writes the same three lines for a place in the step section and under a transition, so an id
    // has the same name and type wherever it recurs.
    const auto place = [&](int id) {
        s.Add("ID = " + std::to_string(id));
        s.Add("NAME = P" + std::to_string(id));
        s.Add(id == 1 ? "TYPE = START" : "TYPE = STEP");
    };
    for (int p = 1; p <= places; ++p) place(p);
    s.Add("[END STEP] 0");
    for (int t = 0; t < transitions; ++t) {
        const std::string id = std::to_string(100000 + t);
        s.Add("[TRANSITION] " + id);
        s.Add("ID = " + id);
        s.Add("NAME = T" + id);
        s.Add("TYPE = STEP");
        s.Add("[PRE PLACES] " + id);
        place(t % places + 1);
        s.Add("[END PRE] " + id);
        s.Add("[POST PLACES] " + id);
        // With 13 places, transition 0 leads from place 1 to place 4 and transition 1 from 2 to
        // 11; transition 6 has place 7 on both sides.
        place((t * 7 + 3) % places + 1);
        s.Add("[END POST] " + id);
        s.Add("[END TRANSITION] " + id);
    }
    s.Add("[END MODUL] 0");
    return s;
}

void BM_GetStaProData(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    // The division rounds down and the places take the rest, so the sum stays exact: 250 nodes
    // give 87 transitions and 163 places.
    const int transitions = nodes * 7 / 20;
    const int places = nodes - transitions;
    TNetInterface model;
    model.OnDataChange = [](TNetInterfaceState, TInterField*, bool& accept) { accept = true; };
    TNetPanel panel;
    panel.SetNetKind(knPetri);
    panel.SetNetInterface(&model);
    model.DataFieldGraph()->Assign(PetriScript(places, transitions));
    model.DataFieldGraph()->ReadDataFieldGraph(flInfo);
    // The script is built and read before the loop, so only the layout is timed.
    for (auto _ : state) {
        panel.Layout().GetStaProData();
        benchmark::DoNotOptimize(panel.Drawing().Edges.Count());
    }
    state.SetComplexityN(nodes);
    state.counters["edges"] = panel.Drawing().Edges.Count();
    // Unbinds the model while both objects still exist; the panel, declared later, is destroyed
    // first.
    panel.SetNetInterface(nullptr);
}
BENCHMARK(BM_GetStaProData)->Apply(LayoutSizes);

}  // namespace
}  // namespace zelk
