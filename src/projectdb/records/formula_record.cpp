/*
 * Edit must precede SetFieldValue, which needs a row being edited; Post then stores it.
 */
#include "projectdb/records/formula_record.h"

#include "shared/format.h"

namespace zelk {

void SetOperandVariable(TProjectDataSet& operands, std::int32_t variablesKey) {
    operands.Edit();
    operands.SetFieldValue("VARIABLESKEY", IntToStr(variablesKey));
    operands.Post();
}

}  // namespace zelk
