// The online variable list of a resource, and its queries over the project
// database.

#include "manager/online_variable_list.h"

#include "projectdb/db_zelk_data.h"
#include "shared/box_text.h"
#include "shared/tools.h"
#include "shared/user_interaction.h"

#include <algorithm>

namespace zelk {

namespace {

// Adds a pair: key line and value line.
void AddPair(TStringList& list, const std::string& key, const std::string& value) {
    // Key and value must go in together: the list alternates between them, and AddBindings halves
    // its line count to get the number of pairs.
    list.Add(key);
    list.Add(value);
}

// The pairs of the variables that the live display shows.
void AddVariables(TStringList& list, const std::vector<TOnlineListVariable>& variables,
                  const std::string& owner, const std::string& scope) {
    for (const TOnlineListVariable& variable : variables) {
        const TDataType dataType = Str2DataType(variable.DataType);
        if (!FilterVariablesForOnlinePresentation(variable.Name, dataType,
                                                  str2StorageType(variable.StorageType)))
            continue;
        // A type without an initial value adds no pair. An INT variable Count with owner Main1 and
        // scope Prog gives the key "Main1.Count" and the value "Prog.Count,0".
        if (const auto initial = OnlineInitialValue(dataType))
            AddPair(list, owner + "." + variable.Name, scope + "." + variable.Name + *initial);
    }
}

// The formal parameters without a binding, as ";<row>:<name>" each (rows
// counted from 1): the parameters are walked beside the bindings, and one
// that is not the next binding's formal is unbound.
std::string UnboundParameters(const std::vector<std::string>& parameters,
                              const std::vector<TOnlineBinding>& bindings) {
    std::string unbound;
    // With at least as many bindings as parameters nothing counts as unbound, and the names are
    // not compared.
    if (bindings.size() >= parameters.size())
        return unbound;
    // The cursor moves only on a match, so the bindings must come in the order of the parameters.
    // Parameters A, B, C with bindings A and C give ";2:B".
    std::size_t cursor = 0;
    for (std::size_t row = 0; row < parameters.size(); ++row) {
        if (cursor < bindings.size() && parameters[row] == bindings[cursor].Formal)
            ++cursor;
        else
            unbound += ";" + std::to_string(row + 1) + ":" + parameters[row];
    }
    return unbound;
}

// The names of the entries of an unbound text, in order.
std::vector<std::string> UnboundNames(const std::string& unbound) {
    std::vector<std::string> names;
    std::size_t at = unbound.find(';');
    while (at != std::string::npos) {
        // For ";2:B;4:D" the first entry has its colon at 2 and the next semicolon at 4, which
        // gives "B"; the last entry runs to the end of the text. An entry without a colon before
        // the next semicolon is skipped.
        const std::size_t next = unbound.find(';', at + 1);
        const std::size_t colon = unbound.find(':', at);
        if (colon != std::string::npos && (next == std::string::npos || colon < next))
            names.push_back(unbound.substr(
                colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1));
        at = next;
    }
    return names;
}

// Writes one pair per presentable binding of a member: the key names the formal parameter under
// the member, the value names the actual variable bound to it. After BOOL bindings it also places
// the unbound parameters and the pairs of a PRAP type. The start argument is the list's line count
// before this member's first pair.
void AddBindings(TStringList& list, IOnlineListQueries& queries, const TOnlineMember& member,
                 const std::string& typeName, const std::vector<std::string>& prapTypes,
                 int start) {
    const std::vector<TOnlineBinding> bindings = queries.Bindings(member.Key);
    if (bindings.empty())
        return;
    // The type key of the first binding stands for all of them; the empty case has already
    // returned.
    std::string unbound =
        UnboundParameters(queries.FormalParameters(bindings.front().MemberTypeKey), bindings);
    const bool prapType =
        std::find(prapTypes.begin(), prapTypes.end(), typeName) != prapTypes.end();
    for (std::size_t row = 0; row < bindings.size(); ++row) {
        const TOnlineBinding& binding = bindings[row];
        const TDataType dataType = Str2DataType(binding.DataType);
        if (!FilterVariablesForOnlinePresentation(binding.Formal, dataType,
                                                  str2StorageType(binding.FormalUsage)))
            continue;
        const std::string name = st_2_op(binding.Formal);
        // Zero means no local instance; the scope is then the actual member's name delivered with
        // the binding.
        const std::string scope = binding.LocalInstance != 0
                                      ? queries.MemberName(binding.LocalInstance)
                                      : binding.ActualMember;
        const auto initial = OnlineInitialValue(dataType);
        if (!initial)
            continue;
        AddPair(list, member.Name + "." + name, scope + "." + binding.ActualVariable + *initial);
        if (dataType != dtBOOL)
            continue;
        // Counts the pairs written for this member so far, including the one just added. With
        // unbound ";2:B" and BOOL bindings A and C of a type that is no PRAP type, the count is 1
        // after A and 2 after C, so B follows C. The search text includes both separators, so that
        // row 1 does not match row 11.
        const int pairs = (list.Count() - start) / 2;
        if (unbound.find(";" + std::to_string(pairs) + ":") != std::string::npos ||
            row + 1 == bindings.size()) {
            for (const std::string& parameter : UnboundNames(unbound))
                AddPair(list, member.Name + "." + parameter,
                        member.Name + "." + parameter + ",False");
            // All unbound names are written in one go; clearing the text keeps later rows from
            // writing them again.
            unbound.clear();
        }
        // The pair of the PRAP type carries the binding's own name, also at
        // a row after which unbound parameters were written.
        if (prapType)
            AddPair(list, typeName + "." + name, typeName + "." + name + ",False");
    }
}

}  // namespace

// The text starts with a comma because callers append it directly to the variable's name. An empty
// result keeps a variable of that type out of the list.
std::optional<std::string> OnlineInitialValue(TDataType dataType) {
    switch (dataType) {
    case dtBOOL: return ",False";
    case dtBYTE:
    case dtWORD:
    case dtDWORD:
    case dtLWORD:
    case dtSINT:
    case dtINT:
    case dtDINT:
    case dtLINT:
    case dtUSINT:
    case dtUINT:
    case dtUDINT:
    case dtULINT:
    case dtTON:
    case dtCTUD: return ",0";
    case dtREAL: return ",0.0";
    default: return std::nullopt;
    }
}

// The caller passes the name of the program instance's parent as the resource name.
std::string MissingProgramInstanceText(const std::string& resourceName,
                                       const std::string& typeName) {
    return BoxLines({"There is a mistake within the RESOURCE  " + resourceName,
                     "because the Type PROGRAM  " + typeName + "  does not exist.",
                     "Open the Instance of the PROGRAM and then click OK to close it,",
                     "repeat that with the PROGRAM itself.",
                     " Now open the RESOURCE. If the names of Instance of PROGRAM",
                     " and the the Type PROGRAM, resp., are not to see, call for help"});
}

// Walks the resource's members in query order and returns alternating key and value lines. A
// resource and a program instance contribute variables, while function block instances and
// function calls contribute their bindings.
TStringList BuildOnlineVariableList(IOnlineListQueries& queries, std::int32_t resourceKey) {
    TStringList list;
    std::vector<std::string> prapTypes;
    for (const TOnlineMember& member : queries.Members(resourceKey)) {
        // The default branch of the switch below relies on this filter: only etInstanceFB and
        // etCallFunction get that far.
        if (member.Kind != etInstanceFB && member.Kind != etInstanceProgram &&
            member.Kind != etResource && member.Kind != etCallFunction)
            continue;
        const int start = list.Count();
        const std::string typeName = queries.MemberName(member.TypeKey);
        const std::optional<TOnlineMember> parent = queries.Member(member.ParentKey);
        const std::string parentName = parent ? parent->Name : std::string();
        // Names are collected as the walk proceeds, so AddBindings knows only the PRAP types met
        // up to the current member. Duplicates do no harm, as the names are only searched.
        if (parent && parent->Kind == etTypePrapFB)
            prapTypes.push_back(parentName);

        switch (member.Kind) {
        case etResource:
            AddVariables(list, queries.Variables(member.Key), member.Name, member.Name);
            break;
        case etInstanceProgram: {
            // The instance's name comes from the first access variable that belongs to the parent
            // and has the program type as its data type.
            std::optional<std::string> instanceName;
            for (const TOnlineAccessVariable& variable : queries.AccessVariables())
                if (variable.Member == parentName && variable.DataType == typeName) {
                    instanceName = variable.Name;
                    break;
                }
            // The error does not stop the build: after the message the member's own name takes the
            // place of the instance name.
            if (!instanceName) {
                MessageDlg(MissingProgramInstanceText(parentName, typeName), mtError, {mbOK}, 0);
                instanceName = member.Name;
            }
            // The variables are read from the program type, not the instance, so keys carry the
            // instance name and values the type name.
            AddVariables(list, queries.Variables(member.TypeKey), *instanceName, typeName);
            break;
        }
        default: AddBindings(list, queries, member, typeName, prapTypes, start); break;
        }
    }
    return list;
}

// --- The project database
// -------------------------------------------------------------

namespace {

TOnlineMember MemberOfRow(const TMemberRecord& row) {
    // The values are assigned by position, so their order must follow the fields of TOnlineMember.
    return {row.Key, row.Type(), row.Name, row.TypeKey, row.ParentKey};
}

}  // namespace

std::vector<TOnlineMember> TProjectOnlineQueries::Members(std::int32_t resourceKey) {
    std::vector<TOnlineMember> members;
    for (const TMemberRecord& row : FData.Members().GetMembersByResourcKey(resourceKey)) {
        members.push_back(MemberOfRow(row));
        // Fills the cache that Member and MemberName read, so looking up a member of this resource
        // needs no further query.
        FMembers[members.back().Key] = members.back();
    }
    return members;
}

std::optional<TOnlineMember> TProjectOnlineQueries::Member(std::int32_t memberKey) {
    const auto known = FMembers.find(memberKey);
    if (known != FMembers.end())
        return known->second;
    std::optional<TOnlineMember> member;
    if (const std::optional<TMemberRecord> row = FData.Members().GetMembersByIndex(memberKey))
        member = MemberOfRow(*row);
    // A key without a row is stored too, as an empty optional, so the failed lookup is not
    // repeated.
    FMembers[memberKey] = member;
    return member;
}

std::string TProjectOnlineQueries::MemberName(std::int32_t memberKey) {
    const std::optional<TOnlineMember> member = Member(memberKey);
    return member ? member->Name : std::string();
}

std::vector<TOnlineListVariable> TProjectOnlineQueries::Variables(std::int32_t memberKey) {
    const auto known = FVariables.find(memberKey);
    if (known != FVariables.end())
        return known->second;
    // The entry is created before the rows are read, so a member without variables is also
    // remembered. The row's Usage is what AddVariables later reads as the storage type.
    std::vector<TOnlineListVariable>& variables = FVariables[memberKey];
    for (const TVariableRow& row : FData.Variables().GetVarData(memberKey, ltVar))
        variables.push_back({row.Name, row.Usage, row.DataType});
    return variables;
}

std::vector<TOnlineAccessVariable> TProjectOnlineQueries::AccessVariables() {
    // The optional tells "not read yet" from "read, but no rows". The build asks for this list at
    // each program instance, so it is read just once.
    if (!FAccess) {
        FAccess.emplace();
        for (const TVariableRow& row : FData.Variables().GetAccessListVar(ltVar))
            FAccess->push_back({row.MemberName, row.Name, row.DataType});
    }
    return *FAccess;
}

std::vector<TOnlineBinding> TProjectOnlineQueries::Bindings(std::int32_t memberKey) {
    std::vector<TOnlineBinding> bindings;
    // The rows belong to this call alone, hence the non-const reference and the moved strings. A
    // missing local instance becomes 0, the value AddBindings tests for.
    for (TInstanceBinding& b : FData.Instances().GetActualAndFormalVarData(memberKey))
        bindings.push_back({std::move(b.FormalVariable), std::move(b.FormalUsage),
                            std::move(b.DataType), b.LocalInstanceMemberID.value_or(0),
                            std::move(b.ActualMember), std::move(b.ActualVariable),
                            b.MemberTypeID});
    return bindings;
}

std::vector<std::string> TProjectOnlineQueries::FormalParameters(std::int32_t typeKey) {
    const auto known = FParameters.find(typeKey);
    if (known != FParameters.end())
        return known->second;
    // Kept per type, so instances of the same type share one query. The order of the rows must be
    // preserved, because UnboundParameters takes its row numbers from it.
    std::vector<std::string>& names = FParameters[typeKey];
    for (TTypeParameter& p : FData.Instances().GetParameterFromMember(typeKey, akFormalVariable))
        names.push_back(std::move(p.VarName));
    return names;
}

}  // namespace zelk
