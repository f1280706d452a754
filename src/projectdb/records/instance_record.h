#pragma once
// The binding Q_INSTANCES stands on (an INSTANCES row, read as
// TInstanceRecord by the instance store), and writing it.

#include "projectdb/project_data_set.h"

#include <cstdint>

namespace zelk {

// Binds the binding the data set stands on to the actual variable and posts
// it.
void SetActualVariable(TProjectDataSet& instances, std::int32_t variablesKey);

}  // namespace zelk
