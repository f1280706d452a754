/*
 * Turns the current row of two data sets into plain records and steers the configuration and
 * resource view. Both readers copy one row by column name and neither open nor move the data set,
 * so the caller positions it first. The view is either pointed at all pairs, left closed for the
 * caller to open, or reopened for one pair.
 */
#include "projectdb/records/project_tree_record.h"

#include "projectdb/records/data_set_row.h"

namespace zelk {

TProjectTreeRow ReadProjectTreeRow(const TProjectDataSet& tree) {
    const TDataSetRow row(tree);
    TProjectTreeRow record;
    record.MemberKey = row.Int("MEMID");
    // Level falls back to 0 and not to the -1 that marks a missing key.
    record.Level = row.Int("MEMLEVEL", 0);
    record.Name = row.Text("MEMBER");
    record.Description = row.Text("DESCRIPTION");
    record.ResourceKey = row.Int("RESOURCEKEY");
    record.ConfigurationKey = row.Int("CONFIGURATIONKEY");
    record.VerticalPos = row.Int("VERTICALPOS");
    record.MemberType = row.Text("MEMBERTYPE");
    return record;
}

TConfResRow ReadConfResRow(const TProjectDataSet& confRes) {
    const TDataSetRow row(confRes);
    TConfResRow record;
    record.ConfigurationKey = row.Int("CONFSERIAL");
    record.ConfigurationName = row.Text("CONFDESC");
    record.ConfigurationType = row.Text("CONFTYPES");
    record.ResourceKey = row.Int("RESSERIAL");
    record.ResourceName = row.Text("RESDESC");
    record.ResourceType = row.Text("RESTYPES");
    record.Language = row.Text("LANGUAGE");
    record.LocalRepository = row.Text("LOCALREPOSITORY");
    return record;
}

void SelectAllConfResPairs(TProjectDataSet& confRes) {
    confRes.Close();
    confRes.SetSelectSQL(
        "SELECT CONFTYPES, RESTYPES, CONFSERIAL, CONFDESC, RESSERIAL, RESDESC, LANGUAGE, "
        "LOCALREPOSITORY FROM CONFTYPES ORDER BY CONFSERIAL, RESSERIAL");
}

// Sets only parameters, so the data set must already hold a statement with :aConfID and :aResID;
// the one from SelectAllConfResPairs has neither.
void OpenConfResPair(TProjectDataSet& confRes, std::int32_t configurationKey,
                     std::int32_t resourceKey) {
    confRes.Close();
    confRes.SetParam("aConfID", std::int64_t{configurationKey});
    confRes.SetParam("aResID", std::int64_t{resourceKey});
    confRes.Open();
}

}  // namespace zelk
