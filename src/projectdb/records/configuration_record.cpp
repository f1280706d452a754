/*
 * Reads the current configuration into a typed row and switches the data set between the full list
 * and a single configuration. Both selects close the data set before replacing its statement and
 * leave opening it to the caller.
 */
#include "projectdb/records/configuration_record.h"

#include "projectdb/records/data_set_row.h"

namespace zelk {

TConfigurationRow ReadConfigurationRow(const TProjectDataSet& configuration) {
    const TDataSetRow row(configuration);
    TConfigurationRow record;
    record.Key = row.Int("SERIALNO");
    record.Name = row.Text("NAME");
    record.Type = row.Text("CONFTYPES");
    record.Project = row.Text("PROJECT");
    record.VerticalPos = row.Int("VERTICALPOS");
    return record;
}

void SetConfigurationName(TProjectDataSet& configuration, const std::string& name) {
    configuration.SetFieldValue("NAME", name);
}

void SelectAllConfigurations(TProjectDataSet& configuration) {
    configuration.Close();
    configuration.SetSelectSQL(
        "SELECT CONFTYPES, NAME, PROJECT, SERIALNO, VERTICALPOS FROM CONFIGURATION ORDER BY "
        "SERIALNO");
}

// The caller has to give :aNo its value before opening; this function just sets the statement.
void SelectOneConfiguration(TProjectDataSet& configuration) {
    configuration.Close();
    configuration.SetSelectSQL("SELECT * FROM CONFIGURATION WHERE SERIALNO = :aNo");
}

}  // namespace zelk
