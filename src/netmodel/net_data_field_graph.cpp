#include "netmodel/net_data_field_graph.h"

#include "shared/exception.h"

namespace zelk {

TNetDataFieldGraph::TNetDataFieldGraph(TKindOfNet kind)
    : FKindOfNet(kind), FModulList(std::make_unique<TModulList>()) {}

TNetDataFieldGraph::~TNetDataFieldGraph() = default;

void TNetDataFieldGraph::Clear() {
    FModulList->Clear();
    TNetInterfaceList::Clear();
}

bool TNetDataFieldGraph::ReadDataFieldGraph(TGraphFlags) { throw Exception("not yet built"); }
bool TNetDataFieldGraph::ReadInterface(TKindOfNet) { throw Exception("not yet built"); }
bool TNetDataFieldGraph::WriteInterface(TKindOfNet) { throw Exception("not yet built"); }

}  // namespace zelk

namespace zelk {

void TNetDataFieldGraph::ExportModul2PrapGraph(int m, TPrapSrcOpDict& graph) {
    if (FKindOfNet != knPRAP) return;
    graph.Clear();
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return;
    for (int i = 0; i < modul->Transitions->Count(); ++i)
        if (const TNetOperation* op = modul->GetNetOperation(i))
            graph.Add(std::make_unique<TPrapSrcOpEntry>(static_cast<const TPrapSrcOpEntry&>(*op)));
}

TNetOperation* TModuls::GetNetOperation(int index) const { return Transitions->GetNetOperation(index); }

TNetOperation* TCustomObjectList::GetNetOperation(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)].Operation.get();
}

TModuls* TModulList::GetModuls(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)].get();
}

}  // namespace zelk
