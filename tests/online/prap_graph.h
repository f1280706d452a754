#pragma once
// The net graph file of a PRAP net interface script as the net panel lays
// it out, for tests and benchmarks that need a drawn net.

#include "neteditor/net_panel.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/string_list.h"

#include <string>

namespace zelk::fixtures {

inline std::string PrapGraph(const std::string& script) {
    TNetInterface net;
    TNetPanel panel;
    panel.SetNetKind(knPRAP);
    panel.SetNetInterface(&net);
    TStringList lines;
    lines.SetText(script);
    net.DataFieldGraph()->Assign(lines);
    net.DataFieldGraph()->ReadDataFieldGraph(flBuild);
    TStringList graph;
    panel.Document().GetPlexorFile(&graph);
    panel.SetNetInterface(nullptr);
    return graph.Text();
}

}  // namespace zelk::fixtures
