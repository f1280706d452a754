#pragma once
// What every Structured Text writer of the process shares: which variant is
// written, how outputs of calls are assigned, and the state of the
// statement being written. The statement writer (st_writer.h), the naming
// operations (st_names.h) and the program entry read them.

#include "shared/domain_enums.h"

#include <cstdint>
#include <memory>

namespace zelk {

class TStringList;

// The two vendor variants of Structured Text.
inline bool IsStructuredTextVendor(TLanguage language) {
    return language == Lng_ST_Phoenix || language == Lng_ST_BuR;
}

// State that every Structured Text writer of the process shares while one
// statement is written: the depth of the IF chain being written, and the
// output assignments that wait behind the current assignment when outputs
// are assigned outside the calls (Globals().AusgangInParamList 2). Both are
// empty again after every complete statement.
struct TST1131UnitState {
    std::int32_t CountIf = 0;
    std::unique_ptr<TStringList> OutList;  // created on demand
};
TST1131UnitState& ST1131Unit();

// The output-assignment mode the Structured Text writers use: 1 outputs
// inside the call ("Q => y"), 2 outside it ("y := inst.Q;"). The vendor
// variants always assign outside, as the Phoenix entry does; plain
// Structured Text takes the build's choice (Globals().AusgangInParamList)
// and assigns inside while none is chosen, so no output is ever dropped.
std::int32_t OutputAssignmentMode();

}  // namespace zelk
