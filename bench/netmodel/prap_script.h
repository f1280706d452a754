#pragma once
// PRAP net interface scripts of a given size for the benchmarks: module 0
// with the conditions, and per operation its executed variables, stability
// path and destinations with their transition paths.

#include "netmodel/net_data_field_graph.h"
#include "shared/format.h"
#include "shared/string_list.h"

#include <benchmark/benchmark.h>

#include <string>

namespace zelk::bench {

// The script's head lines and module 0 with launch operation 0 and, when
// there are any, the conditions 1..conditions.
inline void AddScriptHead(TStringList& s, int conditions) {
    s.Add("VERSION = 1.1.1.0");
    s.Add("NETKIND = ZUVI-ZEZ");
    s.Add("TIME STAMP = 19.11.01 19:51:20");
    s.Add("[MODUL] 0");
    s.Add("ID = 0");
    s.Add("NAME = Op Nr. 10000");
    s.Add("TYPE = INITIAL_OPERATION");
    if (conditions <= 0) return;
    s.Add("[CONDITIONS] 0");
    for (int c = 1; c <= conditions; ++c) {
        s.Add(Format("ID = %d", c));
        s.Add(Format("NAME = PV Nr. %d", c));
        s.Add("TYPE = CONDITION");
    }
    s.Add("[END CONDITIONS] 0");
}

// The source header of operation n and its field block.
inline void AddSourceHead(TStringList& s, int n) {
    s.Add(Format("[SOURCE] %d", n));
    s.Add(Format("ID = %d", n));
    s.Add(Format("NAME = Op Nr. %d", 10000 + n));
    s.Add("TYPE = OPERATION");
}

// One destination d with one transition path.
inline void AddDestination(TStringList& s, int d, const std::string& path) {
    s.Add(Format("[DESTINATION] %d", d));
    s.Add("TRANSITION PATH = " + path);
    s.Add(Format("[END DESTINATION] %d", d));
}

inline TStringList MakeScript(int operations, int conditions, bool withNetCheck) {
    TStringList s;
    AddScriptHead(s, conditions);
    for (int n = 0; n < operations; ++n) {
        AddSourceHead(s, n);
        s.Add(Format("EXECUTED VARIABLES IN OPERATION = %d,%d", n % 50, n % 70));
        s.Add(Format("STABILITY PATH = %d", 1 + n % conditions));
        for (int k = 1; k <= 3; ++k) {
            const int d = (n + k) % operations;
            AddDestination(s, d, Format("%d,-%d", 1 + d % conditions, 1 + n % conditions));
        }
        s.Add(Format("[END SOURCE] %d", n));
    }
    if (withNetCheck) s.Add("EQUIVALENCE RELATIONS = 1,2");
    s.Add("[END MODUL] 0");
    if (withNetCheck) {
        s.Add("[NetCheck]");
        s.Add("Value = True");
    }
    return s;
}

// A PRAP net of mutually exclusive pairs: operations 2g and 2g+1 stand on
// condition c and on not c, each leads to the other on the change of c and
// both lead on to the first operation of the next pair (the last pair back to
// the first). Every pair is one equivalence class, stored in the script; an
// odd count leaves the last operation alone. The launch operation is 0.
inline TStringList MakePairedScript(int operations, int conditions) {
    TStringList s;
    AddScriptHead(s, conditions);
    const int pairs = operations / 2;
    for (int n = 0; n < operations; ++n) {
        const int g = n / 2;
        const bool paired = g < pairs;
        const int c = 1 + g % conditions;
        const int partner = paired ? (n % 2 == 0 ? n + 1 : n - 1) : -1;
        const int next = paired ? (2 * (g + 1)) % (2 * pairs) : 0;
        const std::string on = Format("%d", c), off = Format("-%d", c);
        const bool first = n % 2 == 0;
        AddSourceHead(s, n);
        s.Add(Format("EXECUTED VARIABLES IN OPERATION = %d", 1 + n % 50));
        s.Add("STABILITY PATH = " + (first ? on : off));
        if (paired) AddDestination(s, partner, first ? off : on);
        if (next != n && next != partner)
            AddDestination(s, next, Format("%d", 1 + (g + 1) % conditions));
        s.Add(Format("[END SOURCE] %d", n));
    }
    for (int g = 0; g < pairs; ++g)
        s.Add(Format("EQUIVALENCE RELATIONS = %d,%d", 2 * g, 2 * g + 1));
    s.Add("[END MODUL] 0");
    s.Add("[NetCheck]");
    s.Add("Value = True");
    return s;
}

// Reads the script into a PRAP model once per iteration, the complete reading
// step of every reader of a stored script (the classes computed and compared).
inline void ReadEachIteration(benchmark::State& state, const TStringList& script) {
    TNetDataFieldGraph model(knPRAP);
    for (auto _ : state) {
        model.Assign(script);
        benchmark::DoNotOptimize(model.ReadDataFieldGraph(flRedraw));
    }
}

}  // namespace zelk::bench
