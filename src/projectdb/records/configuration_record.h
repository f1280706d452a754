#pragma once
// The rows of the configuration data set (Q_CONFIGURATION, over the table
// CONFIGURATION) as the store's typed row, and the writer of its name.

#include "projectdb/project_data_set.h"
#include "projectdb/stores/member_store.h"

#include <cstdint>
#include <string>

namespace zelk {

// The current row (the row being edited or inserted while it is).
TConfigurationRow ReadConfigurationRow(const TProjectDataSet& configuration);

// Writes the name of the row being edited, through the column's validation.
void SetConfigurationName(TProjectDataSet& configuration, const std::string& name);

// Point the data set, closed, at every configuration by key, or at the one
// of its :aNo parameter (as the data set stands when nobody shows it).
void SelectAllConfigurations(TProjectDataSet& configuration);
void SelectOneConfiguration(TProjectDataSet& configuration);

}  // namespace zelk
