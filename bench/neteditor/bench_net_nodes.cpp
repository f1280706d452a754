// The condition paths of a PRAP condition over a chain of k conditions whose
// "Y" and "N" edges both lead to the next condition: the number of paths
// doubles with every condition (2^k paths of k entries each).

#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_nodes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace zelk {
namespace {

// Owns the chain and the edges that join it. The constructor makes all nodes before it connects
// them, because an edge takes pointers to both its ends; Search can then be repeated on the
// unchanged chain.
class TConditionChain {
public:
    explicit TConditionChain(int k) {
        for (int i = 1; i <= k; ++i) {
            auto c = std::make_unique<TNetPlace>(FBox, TNetPlace::GetInitialColors(), 2, nullptr, knPRAP);
            c->SetObjNr(i);
            FConditions.push_back(std::move(c));
        }
        for (const std::int32_t nr : {10001, 10002}) {
            auto op = std::make_unique<TNetTransition>(FBox, TNetTransition::GetInitialColors(), 2,
                                                       nullptr, knPRAP);
            op->SetObjNr(nr);
            FOperations.push_back(std::move(op));
        }
        for (int i = 0; i < k; ++i) {
            // With k = 3, both edges of condition 1 lead to 2 and both of 2 lead to 3; condition 3
            // has no successor, so its yes edge ends at operation 10001 and its no edge at 10002.
            TNetObject* yes = i + 1 < k ? static_cast<TNetObject*>(FConditions[i + 1].get())
                                        : FOperations[0].get();
            TNetObject* no = i + 1 < k ? static_cast<TNetObject*>(FConditions[i + 1].get())
                                       : FOperations[1].get();
            Connect(*FConditions[i], yes, true);
            Connect(*FConditions[i], no, false);
        }
    }

    int Search() {
        TPathList paths;
        TIntegerList targets;
        // The search starts at the first condition with an empty path and gets edges by number
        // through the callback, which answers null for a number outside FEdges.
        FConditions[0]->GetPathInfo(
            TPath(), paths, targets,
            [this](std::int32_t n) {
                return n >= 0 && n < static_cast<std::int32_t>(FEdges.size()) ? FEdges[n].get() : nullptr;
            },
            nullptr, nullptr);
        return paths.Count();
    }

private:
    void Connect(TNetPlace& from, TNetObject* to, bool yes) {
        auto e = std::make_unique<TNetEdge>(FBox, TNetEdge::GetInitialColors(), 2, 4, knPRAP, nullptr);
        // The number is the index the edge gets in FEdges below, which the lookup in Search relies
        // on.
        const auto nr = static_cast<std::int32_t>(FEdges.size());
        e->SetObjNr(nr);
        e->SetEdgeProp(yes);
        e->SetPreObject(&from);
        e->SetPostObject(to);
        from.PostLines.Add(nr);
        from.PostObjects.Add(to);
        FEdges.push_back(std::move(e));
    }

    // Declared first and so destroyed last, after the elements constructed with it.
    TGraphPaintBox FBox;
    std::vector<std::unique_ptr<TNetPlace>> FConditions;
    std::vector<std::unique_ptr<TNetTransition>> FOperations;
    std::vector<std::unique_ptr<TNetEdge>> FEdges;
};

void BM_GetPathInfoChain(benchmark::State& state) {
    TConditionChain chain(static_cast<int>(state.range(0)));
    int paths = 0;
    for (auto _ : state) benchmark::DoNotOptimize(paths = chain.Search());
    state.counters["paths"] = paths;
}
// k runs 10, 12 and so on to 20, so each step has four times the paths of the one before, from
// 1,024 up to 1,048,576.
BENCHMARK(BM_GetPathInfoChain)->DenseRange(10, 20, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
