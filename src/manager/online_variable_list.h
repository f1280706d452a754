#pragma once
// The online variable list: the variables of a resource that the live
// display shows, as pairs of lines. The key line is owner "." name, the
// value line scope "." name followed by the initial value ("False", "0" or
// "0.0" after a ","). Save to file stores the list in the resource
// container of the online data file, where the live display reads it.
//
// The list is made over a small query interface, so that it can be checked
// without a database; TProjectOnlineQueries answers it from the project
// database, reading each table once per list.

#include "shared/domain_enums.h"
#include "shared/string_list.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

class TDBZelkData;

// A member row as the list needs it.
struct TOnlineMember {
    std::int32_t Key = -1;
    TMemberType Kind = etNotSpecified;
    std::string Name;
    std::int32_t TypeKey = -1;
    std::int32_t ParentKey = -1;
};

// A variable of a member's list of kind ltVar, its texts as stored.
struct TOnlineListVariable {
    std::string Name;
    std::string StorageType;
    std::string DataType;
};

// A variable of the project's access list of kind ltVar.
struct TOnlineAccessVariable {
    std::string Member;
    std::string Name;
    std::string DataType;
};

// A binding of a formal parameter of an instance or call to its actual
// variable.
struct TOnlineBinding {
    std::string Formal;
    std::string FormalUsage;
    std::string DataType;
    // The member whose variable is bound; 0 for none (then ActualMember).
    std::int32_t LocalInstance = 0;
    std::string ActualMember;
    std::string ActualVariable;
    std::int32_t MemberTypeKey = -1;
};

class IOnlineListQueries {
public:
    virtual ~IOnlineListQueries() = default;
    // The members of the resource in their vertical order.
    virtual std::vector<TOnlineMember> Members(std::int32_t resourceKey) = 0;
    // The member's row; none when there is no such member.
    virtual std::optional<TOnlineMember> Member(std::int32_t memberKey) = 0;
    // The member's name; empty when there is no such member.
    virtual std::string MemberName(std::int32_t memberKey) = 0;
    virtual std::vector<TOnlineListVariable> Variables(std::int32_t memberKey) = 0;
    virtual std::vector<TOnlineAccessVariable> AccessVariables() = 0;
    virtual std::vector<TOnlineBinding> Bindings(std::int32_t memberKey) = 0;
    // The names of the type's formal parameters in their order.
    virtual std::vector<std::string> FormalParameters(std::int32_t typeKey) = 0;
};

// The text after the name on a value line for a variable of the data type;
// none for a data type the live display does not show.
std::optional<std::string> OnlineInitialValue(TDataType dataType);

// The box shown for a program instance whose instance variable is missing.
std::string MissingProgramInstanceText(const std::string& resourceName,
                                       const std::string& typeName);

// The list of the resource. A program instance whose instance variable is
// missing shows MissingProgramInstanceText (an error with OK) and lists its
// variables under its own name.
TStringList BuildOnlineVariableList(IOnlineListQueries& queries, std::int32_t resourceKey);

// The queries over the project database. Each answer is read once and kept
// for the life of the object: one list is made from one state of the
// database.
class TProjectOnlineQueries : public IOnlineListQueries {
public:
    explicit TProjectOnlineQueries(TDBZelkData& data) : FData(data) {}

    std::vector<TOnlineMember> Members(std::int32_t resourceKey) override;
    std::optional<TOnlineMember> Member(std::int32_t memberKey) override;
    std::string MemberName(std::int32_t memberKey) override;
    std::vector<TOnlineListVariable> Variables(std::int32_t memberKey) override;
    std::vector<TOnlineAccessVariable> AccessVariables() override;
    std::vector<TOnlineBinding> Bindings(std::int32_t memberKey) override;
    std::vector<std::string> FormalParameters(std::int32_t typeKey) override;

private:
    TDBZelkData& FData;
    std::map<std::int32_t, std::optional<TOnlineMember>> FMembers;
    std::map<std::int32_t, std::vector<TOnlineListVariable>> FVariables;
    std::optional<std::vector<TOnlineAccessVariable>> FAccess;
    std::map<std::int32_t, std::vector<std::string>> FParameters;
};

}  // namespace zelk
