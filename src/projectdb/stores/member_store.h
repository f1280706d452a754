#pragma once
// Members, configurations and resources: the readers of the project tree
// (MEMBER, RESOURCE and CONFIGURATION rows), the inserts, moves and deletes.
// Writers follow the commit policy of the session's lock mode. The texts
// of a member row are the member text store's (member_text_store.h).

#include "projectdb/stores/keyed_name.h"
#include "projectdb/stores/store_session.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

class TInstanceStore;

// Where the current project entry sits: the whole project, one
// configuration or one resource.
enum TIndicatorType : std::uint8_t { itProject, itConfiguration, itResource };

// Where a member stands in the project tree: its level, its place in tree
// order and its parent's key (-1 for none).
struct TMemberPlace {
    std::int32_t MemberKey = -1;
    std::int32_t HorizontalPos = -1;
    std::int32_t VerticalPos = -1;
    std::int32_t ParentKey = -1;
    bool operator==(const TMemberPlace&) const = default;
};

// The shown name of a tree node: a resource node shows its resource's name,
// a configuration node its configuration's, any other its member's own;
// trailing blanks removed.
std::string MemberDisplayName(TMemberType type, const std::string& member,
                              const std::string& resourceName,
                              const std::string& configurationName);

// A MEMBER row: its key, name, kind as stored (Type() reads it), its
// description, resource, the texts, the dates as stored, its tree position,
// its task, type and parent (-1 for none).
struct TMemberRecord {
    std::int32_t Key = -1;
    std::string Name;
    std::string MemberType;
    std::string Description;
    std::int32_t ResourceKey = -1;
    std::string Structure;
    std::string Graphic;
    std::string Declaration;
    std::string Implementation;
    std::string LanguageDefinitions;
    std::string DateStructure;
    std::string DateCompilat;
    std::string LastVariableAccess;
    std::int32_t HorizontalPos = -1;
    std::int32_t VerticalPos = -1;
    std::int32_t Task = -1;
    std::int32_t TypeKey = -1;
    std::int32_t ParentKey = -1;
    // Whether GRAPHIC and STRUCTURE are both NULL (never stored, unlike an
    // empty text); false when the reader selects them not.
    bool SourcesNull = false;

    TMemberType Type() const { return Str2MemberType(MemberType); }
};

// A RESOURCE row: its key and name, its type, language and folder as
// stored, its project text (the resource's settings), its configuration and
// its tree position.
struct TResourceRow {
    std::int32_t Key = -1;
    std::string Name;
    std::string Type;
    std::string Language;
    std::string LocalRepository;
    std::string Project;
    std::int32_t ConfigurationKey = -1;
    std::int32_t VerticalPos = -1;
};

// A CONFIGURATION row: its key and name, its type and its project text
// (the configuration's settings) as stored, and its tree position.
struct TConfigurationRow {
    std::int32_t Key = -1;
    std::string Name;
    std::string Type;
    std::string Project;
    std::int32_t VerticalPos = -1;
};

// A row of the actual-project view: the keys of a configuration, of one of
// its resources and of one of that resource's members (-1 for none).
struct TActualProjectRow {
    std::int32_t ConfigurationKey = -1;
    std::int32_t ResourceKey = -1;
    std::int32_t MemberKey = -1;
};

// An instance of a resource, or a call of a function-call type: its name,
// kind and key, the name of its task (empty for none), the name and key of
// its type, and its parent's name.
struct TInstanceListEntry {
    std::string Name;
    TMemberType Kind = etNotSpecified;
    std::int32_t Key = -1;
    std::string Task;
    std::string Related;
    std::int32_t TypeKey = -1;
    std::string Parent;
};

// A member with the names of its resource and its resource's configuration
// as stored (empty for none).
struct TMemberWithOwners {
    std::int32_t Key = -1;
    std::string Name;
    TMemberType Kind = etNotSpecified;
    std::string ResourceName;
    std::string ConfigurationName;
};

class TMemberStore {
public:
    // Deleting a member deletes the bindings it leaves without member.
    TMemberStore(IStoreSession& session, TInstanceStore& instances)
        : FSession(session), FInstances(instances) {}
    TMemberStore(const TMemberStore&) = delete;
    TMemberStore& operator=(const TMemberStore&) = delete;

    // Readers: rows of MEMBER (every column unless said otherwise), in key
    // order unless said otherwise; a reader of one key gives none when
    // there is no such row. Database errors reach the caller.
    std::vector<TMemberRecord> GetAllMembers();
    std::optional<TMemberRecord> GetMembersByIndex(std::int32_t memberKey);
    // An empty set gives every member.
    std::vector<TMemberRecord> GetMembersByType(const TMemberTypes& types);
    // The same with Key, Name, MemberType and ParentKey only, for look-ups
    // by name that need none of the member texts.
    std::vector<TMemberRecord> GetMemberNamesByType(const TMemberTypes& types);
    // Ordered by VERTICALPOS (then key), as are the readers below it.
    std::vector<TMemberRecord> GetMembersByResourcKey(std::int32_t resourceKey);
    std::vector<TMemberRecord> GetMembersByResourcKeyAndType(std::int32_t resourceKey,
                                                             TMemberType type);
    std::vector<TMemberRecord> GetMembersByResourcKeyAndTypeAndName(std::int32_t resourceKey,
                                                                    TMemberType type,
                                                                    const std::string& name);
    // The members of the configuration's resources, by resource and then
    // tree position; without LanguageDefinitions, LastVariableAccess and
    // ParentKey.
    std::vector<TMemberRecord> GetMembersByConfigurationID(std::int32_t configurationKey);
    // Name, Kind, Task and Related of the configuration's members, in the
    // same order; the other fields stay as they are in a new entry.
    std::vector<TInstanceListEntry> GetMembersListByConfigurationID(std::int32_t configurationKey);
    // The resource's instances, in tree position order.
    std::vector<TInstanceListEntry> GetInstanceListByResourceID(std::int32_t resourceKey);
    // Every member by key, with its resource's and configuration's names;
    // none when no query can be set up.
    std::vector<TMemberWithOwners> GetMembersWithOwners();
    std::vector<TMemberRecord> GetMemberByParentIndex(std::int32_t memberKey);
    // Rows of the same order that leave texts out (empty), for readers that
    // need none of them: the sources of a member without what a build
    // stores (Declaration and Implementation); and the fields of a member
    // that are no texts with LanguageDefinitions, of the member and of the
    // members below it, where a task, parent or position that is NULL is 0
    // as the build counts it.
    std::optional<TMemberRecord> GetMemberSourcesByIndex(std::int32_t memberKey);
    std::optional<TMemberRecord> GetMemberDefinitionsByIndex(std::int32_t memberKey);
    std::vector<TMemberRecord> GetMemberDefinitionsByParentIndex(std::int32_t memberKey);
    std::vector<TMemberRecord> GetMemberInstancesByTypeID(std::int32_t typeKey);
    // The resource's members for the compiler, in tree position order,
    // without Description and the texts other than LanguageDefinitions; the
    // keys and the position that are NULL are 0 here. The statement is
    // prepared before it runs: none when it cannot be prepared.
    std::optional<std::vector<TMemberRecord>> GetAllMembersForCompilation(std::int32_t resourceKey);
    // The resource of the key; none when there is no such resource.
    std::optional<TResourceRow> GetResourceQuery(std::int32_t resourceKey);
    std::optional<TConfigurationRow> GetConfiguration(std::int32_t configurationKey);
    // Only the Name and the Project of the resource or configuration.
    std::optional<TResourceRow> GetResourceProject(std::int32_t resourceKey);
    std::optional<TConfigurationRow> GetConfigurationProject(std::int32_t configurationKey);

    // Single values; -1 or the empty text when there is none.
    std::int32_t GetConfigurationIndex(const std::string& name);
    std::int32_t GetResourceIndex(const std::string& name);
    std::int32_t GetResourceIndex(std::int32_t configurationKey);
    TProjectType GetConfigurationType(std::int32_t configurationKey);
    TProjectType GetResourceType(std::int32_t resourceKey);
    TIndicatorType GetProjectIndicator();
    // The rows the actual-project view holds as last read; none while it is
    // closed.
    std::vector<TActualProjectRow> ActualProjectRows();
    void GetResourceDescription(std::int32_t resourceKey, std::string& name);
    // The shown name of a tree node: a resource node shows its resource's
    // name, a configuration node its configuration's.
    void GetMemberNameByIndx(std::int32_t memberKey, std::string& name);
    void GetResourceNameByMemberIndx(std::int32_t memberKey, std::string& name);
    // The resource's folder with a path delimiter at its end; empty (and
    // reported) when the folder does not exist.
    void GetResourceRepository(std::int32_t resourceKey, std::string& folder);
    // Appends the structure, block, program and function types under the
    // parent that the list does not name yet.
    void AddStructureTypes(std::vector<TKeyedName>& list, std::int32_t parentKey);

    // Writers, by the commit policy; the new key or true, -1 or false on
    // failure (reported). A failure undoes only the writer's own work: what
    // else a dialog holds pending in lmUser stays.
    std::int32_t InsertInConfiguration(const std::string& name, TProjectType type,
                                       std::int32_t verticalPos);
    std::int32_t InsertInResource(std::int32_t configurationKey, std::int32_t verticalPos,
                                  const std::string& name, const std::string& repository,
                                  TProjectType type, TLanguage language);
    std::int32_t InsertInResource(const std::string& resourceName, TProjectType resourceType,
                                  std::int32_t resourceVerticalPos, TLanguage language,
                                  const std::string& repository, TProjectType configurationType,
                                  std::int32_t configurationVerticalPos,
                                  const std::string& configurationName);
    std::int32_t InsertInMember(const std::string& name, const std::string& description,
                                TMemberType type, std::int32_t resourceKey,
                                std::int32_t verticalPos, std::int32_t horizontalPos,
                                std::int32_t parentKey, std::int32_t typeKey);
    std::int32_t InsertInMember(const std::string& name, const std::string& description,
                                TMemberType type, std::int32_t verticalPos,
                                std::int32_t horizontalPos, std::int32_t parentKey,
                                std::int32_t typeKey, const std::string& resourceName,
                                TProjectType resourceType, std::int32_t resourceVerticalPos,
                                TLanguage language, const std::string& repository,
                                std::int32_t configurationKey);
    // With a new configuration; its failure is not reported.
    std::int32_t InsertInMember(const std::string& name, const std::string& description,
                                TMemberType type, std::int32_t verticalPos,
                                std::int32_t horizontalPos, std::int32_t parentKey,
                                std::int32_t typeKey, const std::string& resourceName,
                                TProjectType resourceType, std::int32_t resourceVerticalPos,
                                TLanguage language, const std::string& repository,
                                TProjectType configurationType,
                                std::int32_t configurationVerticalPos,
                                const std::string& configurationName);
    bool UpdateProject(std::int32_t memberKey, std::int32_t horizontalPos,
                       std::int32_t verticalPos, std::int32_t parentKey);
    // The stored place of every member, in key order.
    std::vector<TMemberPlace> GetMemberPlaces();
    // UpdateProject for each place in one transaction: a place that fails
    // is undone alone, reported and skipped; one commit at the end by the
    // commit policy. The count of places written.
    int UpdateProjectPlaces(const std::vector<TMemberPlace>& places);
    bool UpdateMembers(std::int32_t memberKey, std::int32_t resourceKey);
    bool UpdateResources(std::int32_t resourceKey, std::int32_t configurationKey);
    // A failed delete undoes only its own work, reports and gives false.
    bool DeleteConfiguration(std::int32_t configurationKey);
    bool DeleteResource(std::int32_t resourceKey);
    // Deletes through Q_MEMBER, so that its guard asks first; false when the
    // member does not exist, the guard kept it or the deletion failed.
    bool DeleteMember(std::int32_t memberKey, bool report);

    // One "?" per kind in the set, joined by ", ", and the kinds' texts
    // appended to the parameters.
    static std::string MemberTypeMarks(const TMemberTypes& types, TFbParams& params);

private:
    // The members of the types (every member for none) in key order, with
    // the columns named (a fixed list of this file's, never outside text).
    std::vector<TMemberRecord> MembersOfTypes(const char* columns, const TMemberTypes& types);
    std::int32_t InsertThroughProcedure(const std::string& sql, const TFbParams& params,
                                        const char* failure);

    // The rows of a query over MEMBER; a column the query does not select
    // leaves its field as it is in a new record. NULL in an integer column
    // gives noValue.
    static std::vector<TMemberRecord> MemberRecords(const TWorkQuery& query,
                                                    std::int32_t noValue = -1);
    static std::optional<TMemberRecord> FirstMemberRecord(const TWorkQuery& query,
                                                          std::int32_t noValue = -1);

    IStoreSession& FSession;
    TInstanceStore& FInstances;
};

}  // namespace zelk
