#pragma once
// The rows of the configuration data set (Q_CONFIGURATION, over the table
// CONFIGURATION) as the store's typed row, and the writer of its name.

#include "projectdb/project_data_set.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/stores/member_store.h"

#include <cstdint>
#include <string>

namespace zelk {

// The columns of the configuration data set that the windows show or edit.
struct TConfigurationColumns {
    static constexpr TDataSetColumn Key{"SERIALNO"};
    static constexpr TDataSetColumn Name{"NAME"};
    static constexpr TDataSetColumn Type{"CONFTYPES"};
    static constexpr TDataSetColumn VerticalPos{"VERTICALPOS"};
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
