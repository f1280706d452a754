#pragma once
// Hand-over of a PRAP net to the translator: the net interface script is read
// into a headless net model and its first module is exported as the PRAP
// graph, with the launch operation and the equivalence classes stored in the
// script.

#include "shared/controller/prap_graph.h"
#include "shared/string_list.h"

#include <cstdint>

namespace zelk {

// Reads the script as a PRAP net (through a TNetInterface of its own, enabled,
// no events assigned) and fills:
// - graph: emptied, then a copy of every operation of the first module read,
//   in script order, keyed by operation number;
// - launchOp: the ID of the first module's header field;
// - relation: one class appended per "EQUIVALENCE RELATIONS" line of the
//   module numbered 0 (none when the script has no such module).
// A net without launch operation (header ID -1, or no module at all) raises
// Exception "No Launch Operation found!" after the graph was filled; launchOp
// is then -1 and the relation unchanged. Nothing of the model outlives the call.
void ReadPrapGraph(const TStringList& script, TPrapSrcOpDict& graph,
                   TEquivalenceRelation& relation, std::int32_t& launchOp);

}  // namespace zelk
