#include "projectdb/records/formula_record.h"

#include "shared/format.h"

namespace zelk {

std::optional<TFormulaRecord> CurrentFormula(const TProjectDataSet& compartment) {
    if (!compartment.Active() || compartment.IsEmpty())
        return std::nullopt;
    return TFormulaRecord{compartment.AsInteger("SERIALNO"), compartment.FieldByName("NAME"),
                          compartment.FieldByName("FORMULA"),
                          compartment.AsInteger("REFERENCECOUNTER")};
}

void SetOperandVariable(TProjectDataSet& operands, std::int32_t variablesKey) {
    operands.Edit();
    operands.SetFieldValue("VARIABLESKEY", IntToStr(variablesKey));
    operands.Post();
}

}  // namespace zelk
