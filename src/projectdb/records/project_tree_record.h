#pragma once
// The rows of the project tree's data set (Q_ProjectTree: each member in tree
// order with its level) and of the view of configuration and resource pairs
// (Q_ConfResOnly) as typed records.

#include "projectdb/project_data_set.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk {

// A member in tree order: its key, level below its root (0 for none), name
// and description as stored, its resource and configuration (-1 for none),
// its position and its kind as stored.
struct TProjectTreeRow {
    std::int32_t MemberKey = -1;
    int Level = 0;
    std::string Name;
    std::string Description;
    std::int32_t ResourceKey = -1;
    std::int32_t ConfigurationKey = -1;
    std::int32_t VerticalPos = -1;
    std::string MemberType;

    TMemberType Type() const { return Str2MemberType(MemberType); }
};

// The current row of the project tree's data set.
TProjectTreeRow ReadProjectTreeRow(const TProjectDataSet& tree);

// A configuration with one of its resources: their keys (-1 for none),
// names and types as stored, and the resource's language and folder.
struct TConfResRow {
    std::int32_t ConfigurationKey = -1;
    std::string ConfigurationName;
    std::string ConfigurationType;
    std::int32_t ResourceKey = -1;
    std::string ResourceName;
    std::string ResourceType;
    std::string Language;
    std::string LocalRepository;
};

// The current row of the configuration and resource view.
TConfResRow ReadConfResRow(const TProjectDataSet& confRes);
// Points the view, closed, at every pair in key order (configuration, then
// resource); its parameters go.
void SelectAllConfResPairs(TProjectDataSet& confRes);
// Points the view at the pair of the keys, open.
void OpenConfResPair(TProjectDataSet& confRes, std::int32_t configurationKey,
                     std::int32_t resourceKey);

}  // namespace zelk
