#pragma once
// Instances and parameters: the formal parameters of a type member, the
// bindings of an instance's formal parameters to actual variables (INSTANCES
// rows), their faults for the project check, and writing and deleting them.
// The readers give typed rows read from the schema's procedures; writers
// follow the commit policy of the session's lock mode.

#include "projectdb/stores/store_session.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// A formal parameter of a member: a variable of any of its lists with its
// access name, data type and usage as stored, and the variable's key.
struct TFormalParameter {
    std::string Name;
    std::string DataType;
    std::string Usage;
    std::int32_t VariablesKey = -1;
};

// A parameter of a type member: its usage, access name and data type as
// stored, its access row and variable, the variable coupled to it (-1 for
// none), the type member's name, and its place in the member's parameter
// list (none when it has none).
struct TTypeParameter {
    std::string Usage;
    std::string VarName;
    std::string DataType;
    std::int32_t AccessKey = -1;
    std::int32_t VariablesKey = -1;
    std::int32_t CoupledVariableKey = -1;
    std::string MemberName;
    std::optional<std::int32_t> MsrIndex;
};

// A field of a structure type as a parameter of a structure instance: the
// type's variable and access row, its name and data type as stored, its
// place in the type (-1 for none), and the instance's variable of the same
// name with its access row, address and usage as stored (-1 and empty
// when the instance has none).
struct TStructFieldParameter {
    std::int32_t VariablesKey = -1;
    std::string VarName;
    std::int32_t ActualAccessKey = -1;
    std::int32_t ActualVariablesKey = -1;
    std::int32_t AccessKey = -1;
    std::string Address;
    std::string Usage;
    std::string DataType;
    std::int32_t MsrIndex = -1;
};

// An INSTANCES row: a binding of the formal variable of a type member
// (ActualSourceKey) in an instance member to an actual variable and the
// member that holds it; -1 for none.
struct TInstanceRecord {
    std::int32_t Key = -1;
    std::int32_t MemberKey = -1;
    std::int32_t ActualVariableKey = -1;
    std::int32_t ActualSourceKey = -1;
    std::int32_t FormalVariableKey = -1;
    std::int32_t ActualMemberKey = -1;
};

// A binding as the member that uses an actual variable's access row sees
// it: the binding member's name and kind as stored (empty when it has no
// member), its type member (none when the binding names none), its formal
// variable and the member holding the actual variable (-1 for none).
struct TInstanceUse {
    std::string MemberName;
    std::string MemberType;
    std::optional<std::int32_t> ActualSourceKey;
    std::int32_t FormalVariableKey = -1;
    std::int32_t ActualMemberKey = -1;
};

// A binding of an instance's formal variable to an actual variable, with
// the names and usages the parameter grid shows, and the member it is in.
// ParameterExists also gives the type member the binding belongs to
// (ActualSourceKey); the other readers leave it -1.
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
    std::int32_t ActualSourceKey = -1;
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

    // Readers; database errors reach the caller.
    //
    // The member's variables of every list kind (the ordered one by name
    // and key, the other in the procedure's order).
    std::vector<TFormalParameter> GetFormalParameterFromMember(std::int32_t memberKey);
    std::vector<TFormalParameter> GetOrderedFormalParameterFromMember(std::int32_t memberKey);
    // The type member's formal (inputs, outputs, in/outs) or actual
    // parameters (addresses, statics, temporaries), with those of no usage;
    // by list place for foreign and system blocks, else by key (or by name
    // and key). Another kind gives none.
    std::vector<TTypeParameter> GetParameterFromMember(std::int32_t memberKey, TAccessKind kind);
    std::vector<TTypeParameter> GetParameterFromMemberOrderedByVarName(std::int32_t memberKey,
                                                                       TAccessKind kind);
    // The formal parameters that have a coupled variable.
    std::vector<TTypeParameter> GetAssignedActualToFormalParams(std::int32_t memberKey);
    // The fields of the structure type with the instance's variables of the
    // same name, by place in the type and key.
    std::vector<TStructFieldParameter> GetParameterFromStructType(std::int32_t memberKey,
                                                                  std::int32_t parentKey);
    // The bindings of the member (of the one formal variable), by formal
    // variable.
    std::vector<TInstanceBinding> ParameterExists(std::int32_t memberKey);
    std::vector<TInstanceBinding> ParameterExists(std::int32_t memberKey, std::int32_t formalKey);
    // The member's bindings as the parameter grid shows them, by formal
    // variable.
    std::vector<TInstanceBinding> GetActualAndFormalVarData(std::int32_t memberKey);
    // The bindings of the variables of the access row.
    std::vector<TInstanceUse> GetInstancesByAccessID(std::int32_t accessKey);
    // The bindings of the actual variable held by the member.
    std::vector<TInstanceRecord> GetInstancesbyMemID_VarID(std::int32_t memberKey,
                                                       std::int32_t variablesKey);
    // By key: formal, the bindings of the type member (firstKey) and formal
    // variable; actual, those of the instance member and actual variable.
    // Another kind gives none.
    std::vector<TInstanceRecord> GetInstanceIDByVarKey(std::int32_t firstKey, std::int32_t secondKey,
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
