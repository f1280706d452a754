// The offline check and the recorded cycles: the automatic situation change
// over a chain net of 500 operations (1 -> 2 -> ... -> 500, which is
// stable), with the stack the change uses beside the time; and stepping
// one record at a time through 100,000 recorded records.

#include "neteditor/net_panel.h"
#include "online/online_view.h"
#include "online/online_view_fixture.h"
#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace zelk;
using namespace zelk::fixtures;

constexpr std::int32_t Operations = 500;
constexpr std::int32_t Records = 100000;

// Operation i leads to i + 1; the last one to itself.
class TChainNet : public IOnlineNetMarking {
public:
    void StopDrawingOnPanel() override {}
    void StartDrawingOnPanel() override {}
    void OnlineOperation(std::int32_t operation, std::int32_t& activeOp, bool active,
                         bool follow) override {
        // Adding one stops at Operations: 499 gives 500, and 500 gives 500 again, so the chain
        // ends in a fixed point. Without both flags activeOp keeps the caller's value.
        if (active && follow) activeOp = std::min(operation + 1, Operations);
    }
    void DoChangePlaceItem(std::int32_t, bool) override {}
};

struct TBenchView {
    explicit TBenchView(std::int32_t records) {
        TOnlSpec spec = CppSpec();
        TTypeSpec block{300, "Chain", VarText({Var(ioLocalStatic, "BOOL", "c", 1)}), {{"FB1", 100}}};
        block.Script = "[SOURCE] 1\r\n";
        spec.Blocks.push_back(block);
        View = std::make_unique<TOnlineView>(Window, Panel,
                                             TOnlineLinks{[] { return std::make_unique<TTestLink>(); },
                                                          {}, {}});
        View->OpenFile(Fx.Write(spec));
        TResource& resource = *View->OnlineResource();
        for (std::int32_t i = 0; i < records; ++i) {
            // Each append works on its own copy, so the resource's display record is not the
            // object handed to the file.
            TDataContainer record = resource.DisplayRecord;
            resource.OnlineFile->AddDataContainer(record);
        }
        View->NetMarking = &Net;
        // Picks the last instance in the list; indexes run from 0 to Count() - 1.
        View->ShownInstanceIndex = resource.Instances.Count() - 1;
        View->DrawnOperation = 1;
    }

    TScriptedUserInteraction UI;
    TOnlFixture Fx;
    TRecordingWindow Window;
    TNetPanel Panel;
    TChainNet Net;
    // Declared last and so destroyed first, while Net, whose address the view was given, still
    // exists.
    std::unique_ptr<TOnlineView> View;
};

void BM_AutomaticChangeOverAChain(benchmark::State& state) {
    TBenchView bench(2);
    TOnlineView& view = *bench.View;
    view.AutoSituationChange = true;
    TInstance& instance = *view.OnlineResource()->Instances.GetInstances(view.ShownInstanceIndex);
    // The extremes start reversed, so the first refresh sets both; refreshes all at one stack
    // depth leave a difference of 0.
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    std::int64_t passes = 0;
    view.OnRefresh = [&] {
        // The address of a local stands for the current stack depth. Refreshes run from a loop
        // stay close together, while nested ones move further apart with each level.
        const char here = 0;
        const auto at = reinterpret_cast<std::uintptr_t>(&here);
        low = std::min(low, at);
        high = std::max(high, at);
        ++passes;
    };
    std::int32_t record = 0;
    for (auto _ : state) {
        // Puts the target back to the chain's start, so that an iteration does not begin from
        // where the last one ended.
        instance.TargetOperation = 1;
        // Alternates 1, 0, 1 and so on, which is why the bench is built with two records.
        record = 1 - record;
        view.sldPosSeqChange(record);
    }
    state.counters["passes_per_change"] =
        static_cast<double>(passes) / static_cast<double>(state.iterations());
    state.counters["stack_bytes"] = static_cast<double>(high - low);
}
BENCHMARK(BM_AutomaticChangeOverAChain)->Unit(benchmark::kMillisecond);

void BM_SteppingThroughRecords(benchmark::State& state) {
    TBenchView bench(Records);
    TOnlineView& view = *bench.View;
    for (auto _ : state) {
        // Starts at record 0; the 99,999 clicks after it make up the 100,000 records counted per
        // iteration.
        view.sldPosSeqChange(0);
        for (std::int32_t i = 1; i < Records; ++i) view.btnOneStepForwardClick();
        benchmark::DoNotOptimize(view.OnlineResource()->GetVisuSequence());
    }
    state.SetItemsProcessed(state.iterations() * Records);
}
// One iteration already walks the whole file, so the count is fixed instead of left to the
// library's timing.
BENCHMARK(BM_SteppingThroughRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
