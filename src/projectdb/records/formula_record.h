#pragma once
// The formula data sets' current rows: the formula object Q_FCOMPARTMENT
// stands on, and the operand of Q_FVARIABLES that is pointed at another
// variable.

#include "projectdb/project_data_set.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelk {

// A FORMULACOMPARTMENT row: its key, name, text as stored (its lines kept)
// and reference counter (-1 for none).
struct TFormulaRecord {
    std::int32_t Key = -1;
    std::string Name;
    std::string Formula;
    std::int32_t ReferenceCounter = -1;
};

// The formula object the data set stands on; none when it is closed or
// empty.
std::optional<TFormulaRecord> CurrentFormula(const TProjectDataSet& compartment);

// Points the operand the data set stands on at the variable and posts it.
void SetOperandVariable(TProjectDataSet& operands, std::int32_t variablesKey);

}  // namespace zelk
