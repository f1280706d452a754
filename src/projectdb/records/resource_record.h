#pragma once
// The rows of the resource data set (Q_RESOURCE, over the table RESOURCE) as
// the store's resource row, and the writers of the columns that callers set
// on the row being edited.

#include "projectdb/project_data_set.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/stores/member_store.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk {

// The columns of the resource data set that the windows show or edit.
struct TResourceColumns {
    static constexpr TDataSetColumn Key{"SERIALNO"};
    static constexpr TDataSetColumn Name{"NAME"};
    static constexpr TDataSetColumn ConfigurationKey{"CONFIGURATIONKEY"};
    static constexpr TDataSetColumn Language{"LANGUAGE"};
    static constexpr TDataSetColumn LocalRepository{"LOCALREPOSITORY"};
    static constexpr TDataSetColumn Type{"RESTYPES"};
    static constexpr TDataSetColumn VerticalPos{"VERTICALPOS"};
};

// The current row (the row being edited or inserted while it is).
TResourceRow ReadResourceRow(const TProjectDataSet& resource);

// Writers of the row being edited or inserted, through the columns'
// validation; the empty text is NULL. The texts go through the columns'
// set-text handlers where the data set has them.
void SetResourceName(TProjectDataSet& resource, const std::string& name);
void SetResourceLanguage(TProjectDataSet& resource, TLanguage language);
void SetResourceLanguageText(TProjectDataSet& resource, TLanguage language);
void SetResourceRepositoryText(TProjectDataSet& resource, const std::string& folder);
void SetResourceProjectText(TProjectDataSet& resource, const std::string& project);
void SetResourceProject(TProjectDataSet& resource, const std::string& project);
void SetResourceConfigurationKey(TProjectDataSet& resource, std::int32_t configurationKey);

// Point the data set, closed, at every resource by key, or at the one of
// its :aNo parameter (as the data set stands when nobody shows it), with
// the columns of the resource table view.
void SelectAllResources(TProjectDataSet& resource);
void SelectOneResource(TProjectDataSet& resource);

}  // namespace zelk
