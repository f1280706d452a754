// Running an SQL script of inserts through the script executor: split,
// prepared per statement, run in the query transaction, events queued for
// the caller and delivered. Must stay linear in the number of statements.
// The run goes on a worker thread: real time is the measure.

#include "projectdb/firebird/fb_connection.h"
#include "projectdb/sqlscript/sql_script_executor.h"

#include "bench_project.h"

#include <benchmark/benchmark.h>

#include <string>

namespace zelk {
namespace {

void BM_RunInsertScript(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    bench::TBenchFolder folder;
    TFbDatabase db;
    db.CreateDatabase(folder.File("script.fdb"));

    TStringList script;
    for (int i = 1; i <= count; ++i)
        script.Add("INSERT INTO T (ID, NAME) VALUES (" + std::to_string(i) + ", 'row " +
                   std::to_string(i) + "');");
    script.Add("COMMIT;");

    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.ExecuteImmediate("RECREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
        TIBSQLObj executor;
        executor.SetDatabase(&db);
        executor.SetQuery(&script);
        executor.OnISQLEvent = [&](TSQLEvent event, TSQLSubEvent, const TISQLEventData& data,
                                   TFbDatabase*) {
            if (event == evntRows)
                rows += std::get<std::int64_t>(data);
        };
        state.ResumeTiming();

        executor.DoISQL();
    }
    if (rows != static_cast<std::int64_t>(count) * state.iterations())
        state.SkipWithError("the script did not insert every row");
    state.SetComplexityN(count);
    state.SetItemsProcessed(static_cast<std::int64_t>(count) * state.iterations());
}
BENCHMARK(BM_RunInsertScript)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zelk
