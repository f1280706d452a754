#pragma once
// Instances and parameters: the formal parameters of a type member, the
// bindings of an instance's formal parameters to actual variables (INSTANCES
// rows), their faults for the project check, and writing and deleting them.
// The readers of the check give typed rows; the others still give work
// queries over the schema's procedures. Writers follow the commit policy of
// the session's lock mode.

#include "projectdb/stores/store_session.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// A binding of an instance's formal variable to an actual variable, with
// the names and usages the parameter grid shows, and the member it is in.
struct TInstanceBinding {
    std::int32_t MemberKey = -1;
    std::int32_t ActualVariableID = -1;
    std::string ActualVariable;
    std::string Usage;
    std::string DataType;
    std::string ActualMember;
    std::int32_t FormalVariableID = -1;
    std::int32_t MemberTypeID = -1;
    std::string FormalVariable;
    std::string FormalUsage;
    // The local instance member the actual variable belongs to; none when
    // the binding names no such member.
    std::optional<std::int32_t> LocalInstanceMemberID;
};

// What a type member of a resource's instances and calls offers: its kind,
// the count of its formal parameters (the rows GetFormalParameterFromMember
// gives) and of the distinct names among them with usage Input, Output or
// Input/Output (0 for none).
struct TFormalParameterCount {
    std::int32_t TypeKey = -1;
    std::string MemberType;
    std::int32_t Parameters = 0;
    std::int32_t Formals = 0;
};

// An INSTANCES row that shares member and formal variable with another.
struct TInstanceFailure {
    std::int32_t MemberKey = -1;
    std::int32_t FormalKey = -1;
    std::int32_t InstanceKey = -1;
};

// A binding of an address output bound more than once in the project: the
// access name, data type and usage, the member declaring the variable and
// the member binding it.
struct TDoubleAddressOutput {
    std::string Name;
    std::string DataType;
    std::string StorageType;
    std::string Declaration;
    std::string Implementation;
};

class TInstanceStore {
public:
    explicit TInstanceStore(IStoreSession& session) : FSession(session) {}
    TInstanceStore(const TInstanceStore&) = delete;
    TInstanceStore& operator=(const TInstanceStore&) = delete;

    // Readers: open work queries with every row fetched.
    TWorkQueryPtr GetFormalParameterFromMember(std::int32_t memberKey);
    TWorkQueryPtr GetOrderedFormalParameterFromMember(std::int32_t memberKey);
    TWorkQueryPtr GetParameterFromMember(std::int32_t memberKey, TAccessKind kind);
    TWorkQueryPtr GetParameterFromMemberOrderedByVarName(std::int32_t memberKey, TAccessKind kind);
    TWorkQueryPtr GetAssignedActualToFormalParams(std::int32_t memberKey);
    TWorkQueryPtr GetParameterFromStructType(std::int32_t memberKey, std::int32_t parentKey);
    // The bindings of the member (of the one formal variable).
    TWorkQueryPtr ParameterExists(std::int32_t memberKey);
    TWorkQueryPtr ParameterExists(std::int32_t memberKey, std::int32_t formalKey);
    // The member's bindings under the titles of the parameter grid.
    TWorkQueryPtr GetActualAndFormalVarData(std::int32_t memberKey);
    TWorkQueryPtr GetInstancesByAccessID(std::int32_t accessKey);
    TWorkQueryPtr GetInstancesbyMemID_VarID(std::int32_t memberKey, std::int32_t variablesKey);
    // Formal: ACTUALSOURCEKEY and FORMALVARKEY; actual: MEMBERKEY and
    // ACTUALVARKEY. nullptr for another kind.
    TWorkQueryPtr GetInstanceIDByVarKey(std::int32_t firstKey, std::int32_t secondKey,
                                        TAccessKind kind);

    // Readers of the project check: each reads in one statement what the
    // check needs of a resource or of the whole project. Database errors
    // reach the caller.
    //
    // The bindings of every member of the resource as GetActualAndFormalVarData
    // gives them; by member in tree position order.
    std::vector<TInstanceBinding> GetActualAndFormalVarDataByResource(std::int32_t resourceKey);
    // Per type member of the resource's instances and calls, in key order.
    std::vector<TFormalParameterCount> GetFormalParameterCounts(std::int32_t resourceKey);
    // Bindings that share member and formal variable with another one, by
    // member and key.
    std::vector<TInstanceFailure> GetInstancefailures();
    // Bindings of address outputs bound more than once in the project, by
    // name and key.
    std::vector<TDoubleAddressOutput> GetDoubleAddressOutPutAsView();

    // Single values; -1 when there is none.
    std::int32_t GetInstanceIDByFormalVarKey(std::int32_t firstKey, std::int32_t secondKey,
                                             TAccessKind kind);
    bool ActualVariableExistsInInstances(std::int32_t variablesKey);
    // True when an address output of the resource is bound to more than one
    // formal output, or to none.
    bool GetDoubleAddressOutput(std::int32_t resourceKey);

    // Binds the formal variable in the member. When it is bound once
    // already, only a new actual member (1 or above) is written into that
    // binding, and the result is -1; otherwise the new binding's key (an
    // actual member of -1 is stored as none), -1 on failure (reported).
    std::int32_t InsertInInstances(std::int32_t memberKey, std::int32_t actualKey,
                                   std::int32_t actualSourceKey, std::int32_t formalKey,
                                   std::int32_t actualMemberKey);
    // Sets the actual member of the bindings matching the four keys; no
    // commit, errors reach the caller.
    void UpdateInstances(std::int32_t actualSourceKey, std::int32_t actualKey,
                         std::int32_t formalKey, std::int32_t memberKey,
                         std::int32_t actualMemberKey);
    // Deleters of bindings; commit after.
    // Of the variable, as actual or formal.
    bool DeleteInstancesByVarID(std::int32_t variablesKey);
    // Of the formal variable; -1: those without formal variable.
    bool DeleteInstancesByformalVarID(std::int32_t formalKey);
    // Those without actual variable, and those without member.
    bool DeleteInstancesByAccKey_isNull();
    bool DeleteInstancesByMemberID_isNULL();

private:
    IStoreSession& FSession;
};

}  // namespace zelk
