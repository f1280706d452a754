#include "netmodel/prap_export.h"

#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/exception.h"

namespace zelk {

void ReadPrapGraph(const TStringList& script, TPrapSrcOpDict& graph,
                   TEquivalenceRelation& relation, std::int32_t& launchOp) {
    TNetInterface net;
    net.SetEnabled(true);
    TNetDataFieldGraph& model = *net.DataFieldGraph();
    // The kind first: copying the lines clears the model, not its kind.
    model.SetKindOfNet(knPRAP);
    model.Assign(script);
    // Reading sets the editing state piInsert before it asks the gate, so an
    // enabled component without OnDataChange lets it through.
    model.ReadDataFieldGraph(flRedraw);
    model.ExportModul2PrapGraph(0, graph);

    // Without any module there is no header field, hence no launch operation.
    const TInterField* header = model.GeTInterField(0, 0, gntInitialOperation, 0);
    launchOp = header ? header->ID() : -1;
    if (launchOp == -1) throw Exception("No Launch Operation found!");

    if (auto classes = model.ReadRawData(0, 0, 0, gntEqual)) {
        for (int i = 0; i < classes->Count(); ++i) {
            auto cls = std::make_unique<TEquivalenceClass>();
            cls->ImportList(classes->Strings(i));
            relation.Add(std::move(cls));
        }
    }
}

}  // namespace zelk
