#pragma once
// The readers of the project check: each reads in one statement what the
// check needs of every member of a resource (or of the whole project), so
// that checking costs no query per member or variable. They give typed rows;
// database errors reach the caller.

#include "projectdb/stores/store_session.h"
#include "shared/domain_enums.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

// A member of the project with its place and its shown name: a resource
// node shows its resource's name, a configuration node its
// configuration's, any other its own; trailing blanks removed.
struct TCheckedMember {
    std::int32_t Key = -1;
    std::int32_t ResourceKey = -1;
    // The configuration of the member's resource.
    std::int32_t ConfigurationKey = -1;
    std::int32_t ParentKey = -1;
    std::int32_t TypeKey = -1;
    // Tree position; an empty one comes first, as in the database's order.
    std::int32_t VerticalPos = INT_MIN;
    TMemberType Type = etNotSpecified;
    std::string Name;
};

// A variable of a member with the number of bindings that name it as
// actual variable.
struct TBoundVariable {
    std::int32_t MemberKey = -1;
    std::int32_t VariablesKey = -1;
    std::string VarName;
    TDataType DataType = dtNotSpecified;
    TStorageType Usage = ioNotSpecified;
    std::int32_t Bindings = 0;
};

// A member's key and name, with the name in upper case as the database
// compares it.
struct TMemberName {
    std::int32_t Key = -1;
    std::string Name;
    std::string UpperName;
};

// A usage (as stored) of a variable whose access name holds a ".", with
// that name in upper case as the database compares it.
struct TStructureFieldUsage {
    std::string Field;
    std::string Usage;
};

// A VARIABLES row without access row: its key, member, list kind, comment,
// usage as stored and list index.
struct TOrphanedVariable {
    std::int32_t Key = -1;
    std::int32_t MemberKey = -1;
    TListType Kind = ltNotSpecified;
    std::string Comment;
    std::string Usage;
    std::int32_t ListIndex = -1;
};

// An access variable whose counter was set, with the member using it.
struct TCorrectedCounter {
    std::int32_t AccessKey = -1;
    std::string VarName;
    std::int32_t MemberKey = -1;
    std::int32_t NewValue = 0;
};

// A member's language definitions as stored.
struct TMemberLanguage {
    std::int32_t Key = -1;
    std::string Name;
    TMemberType Type = etNotSpecified;
    std::string LanguageDefinitions;
};

class TProjectCheckStore {
public:
    explicit TProjectCheckStore(IStoreSession& session) : FSession(session) {}
    TProjectCheckStore(const TProjectCheckStore&) = delete;
    TProjectCheckStore& operator=(const TProjectCheckStore&) = delete;

    // Every member, in key order.
    std::vector<TCheckedMember> GetAllMembersWithNames();
    // The variables of the list kind (ltNotSpecified: every kind) of the
    // resource's members of the kinds (an empty set: every kind), as
    // GetVarData gives them. By member in tree position order, then in key
    // order.
    std::vector<TBoundVariable> GetVarDataWithBindings(std::int32_t resourceKey,
                                                       const TMemberTypes& types,
                                                       TListType listType);
    // The resource's members of the kind, in tree position order.
    std::vector<TMemberName> GetMemberNamesByResourcKeyAndType(std::int32_t resourceKey,
                                                               TMemberType type);
    // The fields a structure instance may have: every distinct usage of the
    // variables whose access name holds a ".". The fields of an instance are
    // those whose name holds its name followed by "." in any letter case
    // (GetDistinctInstancesFields).
    std::vector<TStructureFieldUsage> GetStructureFieldUsages();
    // Every VARIABLES row without access row, by member, list index and key.
    std::vector<TOrphanedVariable> GetVariablesWithoutAccess();
    // UpDateCounter for every member of the resource: sets the counter of
    // their access variables whose counter is 0 to the new value, and gives
    // those it set (one row per use, by member in tree position order). No
    // commit; errors reach the caller.
    std::vector<TCorrectedCounter> UpDateCounterByResource(std::int32_t resourceKey,
                                                           std::int32_t newCounter);
    // The members of the kinds, in key order.
    std::vector<TMemberLanguage> GetLanguagefilesByType(const TMemberTypes& types);

private:
    IStoreSession& FSession;
};

}  // namespace zelk
