// The findings that stop a build before it starts.

#include "manager/build_refusals.h"

#include "netmodel/net_interface_list.h"
#include "projectdb/work_query.h"
#include "projectui/language_definitions.h"
#include "shared/format.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/operand.h"
#include "translator/compiler.h"
#include "translator/language_switch.h"

#include <optional>
#include <set>

namespace zelk {

namespace {

// Joins the strStorageType names from ioConstant to ioExternal with ", " for the hint in an
// unspecified-usage finding. The loop counts through the enumerators as integers, so the table
// needs a name at each index of that range, and a usage placed outside it is not offered.
std::string ChosenUsages() {
    std::string usages;
    for (int u = ioConstant; u <= ioExternal; ++u)
        usages += std::string(usages.empty() ? "" : ", ") + strStorageType[u];
    return usages;
}

// Adds at most one line. The stored script is loaded into a fresh TNetInterfaceList and only its
// checked flag is asked for, so the finding concerns the net as last stored and not one still open
// in an editor.
void NetRefusal(TDBZelkData& data, std::int32_t key, const std::string& name,
                std::vector<std::string>& lines) {
    TStringList script;
    data.MemberTexts().GetStructurefile(key, script);
    TNetInterfaceList net;
    net.Assign(script);
    if (!net.GetNetChecked())
        lines.push_back(Format("PRAP FB \"%s\", its net: not checked correct (\"Graph is not "
                               "correct!\"); make \"Check Graph\" pass, then \"Save Graph\".",
                               name));
}

// The caller must have made sure that target.AddressRefusal is set, because it is called here
// without a test. AddressForm may be null.
void AddressRefusals(TDBZelkData& data, const TLanguageSwitchEntry& target,
                     const std::string& language, std::int32_t key, const std::string& name,
                     std::vector<std::string>& lines) {
    for (const TVariableRow& row : data.Variables().GetVarData(key, ltNotSpecified)) {
        const TStorageType usage = str2StorageType(TrimRight(row.Usage));
        if (!IsAddressedStorage(usage))
            continue;
        const std::string typeName = TrimRight(row.DataType);
        // A temporary TMsr, built only to put the question to the target. The data type is looked
        // up by its upper-case name, while the type name itself is passed on as written.
        const TMsr variable(TrimRight(row.Name), TrimRight(row.Address), "", "", "",
                            Str2DataType(UpperCase(typeName)), typeName, usage, 0, etNotSpecified,
                            -1, ltVar);
        // An empty answer means that the target takes the address.
        const std::string refusal = target.AddressRefusal(variable);
        if (refusal.empty())
            continue;
        lines.push_back(Format("Member \"%s\", variable \"%s\", address \"%s\": %s; %s takes %s.",
                               name, variable.Name, variable.Address, refusal, language,
                               target.AddressForm ? target.AddressForm : "another form"));
    }
}

// A name both declared in the member and given to one of its operations or
// conditions as a variable of its own: every target would declare it twice.
void TwiceDeclared(TDBZelkData& data, std::int32_t key, const std::string& name,
                   std::vector<std::string>& lines) {
    // Two passes are needed because a row of an operation or condition may come before the
    // declaration of the same name.
    const std::vector<TVariableRow> rows = data.Variables().GetVarData(key, ltNotSpecified);
    std::set<std::string> declared;
    for (const TVariableRow& row : rows)
        if (row.Kind == ltVar)
            declared.insert(TrimRight(row.Name));
    std::set<std::string> named;
    for (const TVariableRow& row : rows) {
        const TListType kind = row.Kind;
        const std::string variable = TrimRight(row.Name);
        // The insert stands last so that it runs only for a real double and reports each name
        // once. With the rows ltOVar "A", ltVar "A", ltPVar "A", the first row gives the line "an
        // operation's" and the third is skipped, since "A" is in the set by then.
        if ((kind != ltOVar && kind != ltPVar) || !declared.count(variable) ||
            !named.insert(variable).second)
            continue;
        lines.push_back(Format("Member \"%s\", variable \"%s\": declared twice, as a "
                               "declaration and as %s variable; answer \"Retry\" to \"Reuse "
                               "this Variable?\" or rename one of them.",
                               name, variable,
                               kind == ltOVar ? "an operation's" : "a condition's"));
    }
}

}  // namespace

// Whatever text str2StorageType maps to ioNotSpecified is reported, and the line shows the table's
// name for it instead of the stored text.
std::vector<std::string> UnspecifiedUsages(TDBZelkData& data, std::int32_t memberKey,
                                           const std::string& memberName) {
    std::vector<std::string> lines;
    for (const TVariableRow& row : data.Variables().GetVarData(memberKey, ltNotSpecified))
        if (str2StorageType(TrimRight(row.Usage)) == ioNotSpecified)
            lines.push_back(Format("Member \"%s\", variable \"%s\": usage \"%s\"; choose one of "
                                   "%s.",
                                   memberName, TrimRight(row.Name),
                                   strStorageType[ioNotSpecified], ChosenUsages()));
    return lines;
}

std::vector<std::string> BuildRefusals(TDBZelkData& data, std::int32_t resourceKey,
                                       std::int32_t rootMemberKey) {
    std::vector<std::string> lines;
    const std::optional<TResourceRow> resource = data.Members().GetResourceQuery(resourceKey);
    // A resource that is not found counts as spr_none_Language, so there is still a target entry
    // and the checks that do not ask the target run as usual.
    const TLanguage language = resource ? Str2Language(resource->Language) : spr_none_Language;
    const TLanguageSwitchEntry& target = LanguageSwitchEntry(language);
    const std::string languageName =
        language < strLanguage.size() ? strLanguage[language] : std::string();

    const std::vector<TMemberRecord> members = data.Members().GetMembersByResourcKey(resourceKey);
    // Only the root's own row can change this. If root 7 is a program, whole becomes false and
    // member 7 alone is checked; if root 99 is not in the list, whole stays true.
    bool whole = true;
    for (const TMemberRecord& member : members)
        if (member.Key == rootMemberKey)
            whole = member.Type() == etResource;
    for (const TMemberRecord& member : members) {
        const std::int32_t key = member.Key;
        if (!whole && key != rootMemberKey)
            continue;
        const TMemberType type = member.Type();
        // Structures are skipped here, so their variables get no usage or address finding either.
        if (!IsTranslatedMember(type) || type == etTypeStructure)
            continue;
        const std::string name = TrimRight(member.Name);
        if (type == etTypePrapFB)
            NetRefusal(data, key, name, lines);
        // The definitions are read only for a resource whose target has a processor test.
        if (type == etResource && target.ProcessorRefusal) {
            const std::unique_ptr<TMappedIniFile> definitions =
                ReadLanguageDefinitions(member.LanguageDefinitions);
            const std::string refusal = target.ProcessorRefusal(*definitions, name);
            if (!refusal.empty())
                lines.push_back(Format("RESOURCE \"%s\", field \"Processor\": %s", name, refusal));
        }
        TwiceDeclared(data, key, name, lines);
        for (std::string& line : UnspecifiedUsages(data, key, name))
            lines.push_back(std::move(line));
        // A target without this test takes part in the other checks only.
        if (target.AddressRefusal)
            AddressRefusals(data, target, languageName, key, name, lines);
    }
    return lines;
}

}  // namespace zelk
