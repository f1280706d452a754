/*
 * Edit opens the current binding for SetFieldValue, and Post stores the new variable key.
 */
#include "projectdb/records/instance_record.h"

#include "shared/format.h"

namespace zelk {

void SetActualVariable(TProjectDataSet& instances, std::int32_t variablesKey) {
    instances.Edit();
    instances.SetFieldValue("ACTUALVARKEY", IntToStr(variablesKey));
    instances.Post();
}

}  // namespace zelk
