/*
 * Reads resource rows, writes single columns of the row being edited and sets the statements that
 * fetch such rows. Both selects share one column list, which covers what the reader asks for by
 * name. The writers take one of two routes, SetFieldValue or SetFieldText, and some columns have a
 * writer for each.
 */
#include "projectdb/records/resource_record.h"

#include "projectdb/records/data_set_row.h"
#include "shared/format.h"
#include "shared/language_facts.h"

namespace zelk {

namespace {

// Holds the eight columns ReadResourceRow reads, so a column added there belongs here too. The
// text ends without a blank; each suffix brings its own.
constexpr char ResourceColumns[] =
    "SELECT CONFIGURATIONKEY, NAME, LANGUAGE, LOCALREPOSITORY, PROJECT, RESTYPES, SERIALNO, "
    "VERTICALPOS FROM RESOURCE";

}  // namespace

TResourceRow ReadResourceRow(const TProjectDataSet& resource) {
    const TDataSetRow row(resource);
    TResourceRow record;
    record.Key = row.Int("SERIALNO");
    record.Name = row.Text("NAME");
    record.Type = row.Text("RESTYPES");
    record.Language = row.Text("LANGUAGE");
    record.LocalRepository = row.Text("LOCALREPOSITORY");
    record.Project = row.Text("PROJECT");
    record.ConfigurationKey = row.Int("CONFIGURATIONKEY");
    record.VerticalPos = row.Int("VERTICALPOS");
    return record;
}

void SetResourceName(TProjectDataSet& resource, const std::string& name) {
    resource.SetFieldValue("NAME", name);
}

// The language is stored as its text from strLanguage, indexed by the enum value, so the value
// must lie within that table.
void SetResourceLanguage(TProjectDataSet& resource, TLanguage language) {
    resource.SetFieldValue("LANGUAGE", std::string(strLanguage[language]));
}

void SetResourceLanguageText(TProjectDataSet& resource, TLanguage language) {
    resource.SetFieldText("LANGUAGE", strLanguage[language]);
}

void SetResourceRepositoryText(TProjectDataSet& resource, const std::string& folder) {
    resource.SetFieldText("LOCALREPOSITORY", folder);
}

void SetResourceProjectText(TProjectDataSet& resource, const std::string& project) {
    resource.SetFieldText("PROJECT", project);
}

void SetResourceProject(TProjectDataSet& resource, const std::string& project) {
    resource.SetFieldValue("PROJECT", project);
}

void SetResourceConfigurationKey(TProjectDataSet& resource, std::int32_t configurationKey) {
    resource.SetFieldValue("CONFIGURATIONKEY", IntToStr(configurationKey));
}

void SelectAllResources(TProjectDataSet& resource) {
    resource.Close();
    resource.SetSelectSQL(std::string(ResourceColumns) + " ORDER BY SERIALNO");
}

// Leaves :aNo unset: the caller gives it a value and then opens the data set.
void SelectOneResource(TProjectDataSet& resource) {
    resource.Close();
    resource.SetSelectSQL(std::string(ResourceColumns) + " WHERE SERIALNO = :aNo");
}

}  // namespace zelk
