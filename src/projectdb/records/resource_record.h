#pragma once
// The rows of the resource data set (Q_RESOURCE, over the table RESOURCE) as
// the store's resource row, and the writers of the columns that callers set
// on the row being edited.

#include "projectdb/project_data_set.h"
#include "projectdb/stores/member_store.h"
#include "shared/domain_enums.h"

#include <string>

namespace zelk {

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

}  // namespace zelk
