#pragma once
// What kind of operation an operator of the formulas stands for, where the
// formula check and the writers of the targets must tell them apart.

#include "shared/domain_enums.h"

namespace zelk {

// The six comparisons, opLT to opNOTEQ: their result is BOOL whatever the
// type of their operands.
constexpr bool IsComparison(TOperators op) { return op >= opLT && op <= opNOTEQ; }

}  // namespace zelk
