#pragma once
// A PRAP net interface script of a given size for the benchmarks: module 0
// with the conditions, and per operation its executed variables, stability
// path and three destinations with their transition paths.

#include "shared/format.h"
#include "shared/string_list.h"

namespace zelk::bench {

inline TStringList MakeScript(int operations, int conditions, bool withNetCheck) {
    TStringList s;
    s.Add("VERSION = 1.1.1.0");
    s.Add("NETKIND = ZUVI-ZEZ");
    s.Add("TIME STAMP = 19.11.01 19:51:20");
    s.Add("[MODUL] 0");
    s.Add("ID = 0");
    s.Add("NAME = Op Nr. 10000");
    s.Add("TYPE = INITIAL_OPERATION");
    s.Add("[CONDITIONS] 0");
    for (int c = 1; c <= conditions; ++c) {
        s.Add(Format("ID = %d", c));
        s.Add(Format("NAME = PV Nr. %d", c));
        s.Add("TYPE = CONDITION");
    }
    s.Add("[END CONDITIONS] 0");
    for (int n = 0; n < operations; ++n) {
        s.Add(Format("[SOURCE] %d", n));
        s.Add(Format("ID = %d", n));
        s.Add(Format("NAME = Op Nr. %d", 10000 + n));
        s.Add("TYPE = OPERATION");
        s.Add(Format("EXECUTED VARIABLES IN OPERATION = %d,%d", n % 50, n % 70));
        s.Add(Format("STABILITY PATH = %d", 1 + n % conditions));
        for (int k = 1; k <= 3; ++k) {
            const int d = (n + k) % operations;
            s.Add(Format("[DESTINATION] %d", d));
            s.Add(Format("TRANSITION PATH = %d,-%d", 1 + d % conditions, 1 + n % conditions));
            s.Add(Format("[END DESTINATION] %d", d));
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

}  // namespace zelk::bench
