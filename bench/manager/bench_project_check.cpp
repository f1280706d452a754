// The project check of a resource of 250 and 1,000 instances with 20
// variables per instance (resource_project.h). The time per instance stays
// the same at both sizes: every step reads what it needs of the whole
// resource in one or two statements, none per member or variable.

#include "manager/project_check.h"

#include "resource_project.h"

#include <benchmark/benchmark.h>

#include <string>

namespace zelk {
namespace {

using bench::ResourceProject;
using bench::TResourceProject;

void BM_CheckProject(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    TResourceProject& project = ResourceProject(instances);
    TProjectCheck check(project.Data);
    int lines = 0;
    std::string summary;
    check.OnMessage = [&](TProjectMsgFlags, const std::string& text, std::int32_t,
                          const TErrorReference&) {
        ++lines;
        summary = text;
    };
    for (auto _ : state) {
        lines = 0;
        check.ShowEATroubleActionExecute(project.Configuration, project.Resource);
    }
    if (summary.rfind("[Check result] ", 0) != 0)
        state.SkipWithError("the check did not end with its summary");
    state.counters["variables"] = project.Variables;
    state.counters["lines"] = lines;
    state.SetLabel(summary);
    state.SetItemsProcessed(state.iterations() * instances);
}
BENCHMARK(BM_CheckProject)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk
