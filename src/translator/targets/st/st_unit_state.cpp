/*
 * Holds the one state object the writers share, created at the first call, and derives the
 * output-assignment mode from the global settings.
 */
#include "translator/targets/st/st_unit_state.h"

#include "shared/global_settings.h"
#include "shared/string_list.h"

namespace zelk {

TST1131UnitState& ST1131Unit() {
    static TST1131UnitState state;
    return state;
}

std::int32_t OutputAssignmentMode() {
    if (IsStructuredTextVendor(Globals().ProjectLanguage)) return 2;
    return Globals().AusgangInParamList == 2 ? 2 : 1;
}

}  // namespace zelk
