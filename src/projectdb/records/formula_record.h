#pragma once
// The formula data sets' current rows: the formula object Q_FCOMPARTMENT
// stands on, and the operand of Q_FVARIABLES that is pointed at another
// variable.

#include "projectdb/project_data_set.h"
#include "projectdb/stores/formula_store.h"

#include <cstdint>

namespace zelk {

// The formula object the data set stands on: TFormulaRecord and
// CurrentFormula (stores/formula_store.h), which the formula store reads too.

// Points the operand the data set stands on at the variable and posts it.
void SetOperandVariable(TProjectDataSet& operands, std::int32_t variablesKey);

}  // namespace zelk
