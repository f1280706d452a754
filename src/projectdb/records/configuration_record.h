#pragma once
// The rows of the configuration data set (Q_CONFIGURATION, over the table
// CONFIGURATION) as a typed record, and the writer of its name.

#include "projectdb/project_data_set.h"

#include <cstdint>
#include <string>

namespace zelk {

// A configuration row: its key, its name and type as stored, its project
// text and its tree position.
struct TConfigurationRow {
    std::int32_t Key = -1;
    std::string Name;
    std::string Type;
    std::string Project;
    std::int32_t VerticalPos = -1;
};

// The current row (the row being edited or inserted while it is).
TConfigurationRow ReadConfigurationRow(const TProjectDataSet& configuration);

// Writes the name of the row being edited, through the column's validation.
void SetConfigurationName(TProjectDataSet& configuration, const std::string& name);

// Point the data set, closed, at every configuration by key, or at the one
// of its :aNo parameter (as the data set stands when nobody shows it).
void SelectAllConfigurations(TProjectDataSet& configuration);
void SelectOneConfiguration(TProjectDataSet& configuration);

}  // namespace zelk
