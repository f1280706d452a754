// The design manager's Save to file: the stored code of a resource, with
// its online variable list, written into the resource's repository.

#include "manager/design_manager.h"

#include "manager/online_variable_list.h"
#include "shared/box_text.h"
#include "projectui/language_definitions.h"
#include "projectui/tree/project_tree.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/interaction/user_interaction.h"

#include <exception>

namespace zelk {

// For a configuration the resource members are saved one after another, each with their total
// count and the configuration's name as caption. Any other member saves just the resource it
// belongs to, with count 0 and that resource's name. Without a selected member nothing happens.
void TDesignManager::actSaveToFileExecute() {
    const TSelectedKeys keys = SelectedKeys();
    const std::optional<TMemberRecord> member = DBZelkData.Members().GetMembersByIndex(keys.Member);
    if (!member)
        return;
    if (member->Type() == etconfiguration) {
        const std::string configuration = member->Name;
        const std::vector<TMemberRecord> resources =
            DBZelkData.Members().GetMembersByType({etResource});
        for (const TMemberRecord& resource : resources)
            SaveResourceToFile(resource.ResourceKey, resource.Key,
                               static_cast<std::int32_t>(resources.size()), configuration, true);
    } else {
        const std::vector<TMemberRecord> resourceMembers =
            DBZelkData.Members().GetMembersByResourcKeyAndType(keys.Resource, etResource);
        const std::string caption = resourceMembers.empty() ? "" : resourceMembers[0].Name;
        SaveResourceToFile(keys.Resource, keys.Member, 0, caption, false);
    }
    // The list serves only the saving: each resource replaces it, and the last one is released
    // here.
    OnlineVariableList.reset();
}

void TDesignManager::SaveResourceToFile(std::int32_t resourceKey, std::int32_t memberKey,
                                        std::int32_t resourceCount, const std::string& caption,
                                        bool readLanguage) {
    const std::vector<TMemberRecord> resourceMembers =
        DBZelkData.Members().GetMembersByResourcKeyAndType(resourceKey, etResource);
    // ProjectLanguage is global and ReadResourceProcessor reads it further down, so it has to be
    // set first. The resources of a configuration can differ in language; a resource saved alone
    // uses the value already set.
    if (readLanguage) {
        const std::optional<TResourceRow> resource =
            DBZelkData.Members().GetResourceQuery(resourceKey);
        Globals().ProjectLanguage = Str2Language(resource ? resource->Language : "");
    }
    // True only when exactly one resource member was found and its key is not -1; none or several
    // give false.
    const bool single = resourceMembers.size() == 1 && resourceMembers[0].Key != -1;
    BuildOnlineVariableList(resourceKey);
    Globals().ProcessorType = ReadResourceProcessor(
        resourceMembers.empty() ? std::string() : resourceMembers[0].LanguageDefinitions);
    std::string repository;
    DBZelkData.Members().GetResourceRepository(resourceKey, repository);
    // Without its folder the resource is not saved: the component has said
    // so, and nothing goes anywhere else.
    if (repository.empty())
        return;
    // DBCompiler1 serves every resource in turn, so the folder must be set before each save, or
    // the previous resource's would still be in force.
    DBCompiler1.SetRepository(repository);
    // Only the save itself is guarded: an exception from the lookups above leaves the method and
    // ends the loop over the resources.
    try {
        DBCompiler1.SaveGenerated(resourceKey, resourceCount, memberKey, false, single,
                                  *OnlineVariableList, caption, PreventOnlinePresentation);
    } catch (const std::exception& e) {
        // The save has reported what stopped it; the next resource is saved
        // all the same.
        AddMessage(flError, std::string("[Error] ") + e.what());
    }
}

void TDesignManager::BuildOnlineVariableList(std::int32_t resourceKey) {
    TProjectOnlineQueries queries(DBZelkData);
    // The qualified name is needed, as a plain BuildOnlineVariableList would find this member
    // function instead of the free one. The assignment frees the list of the previous resource.
    OnlineVariableList =
        std::make_unique<TStringList>(zelk::BuildOnlineVariableList(queries, resourceKey));
}

std::string TDesignManager::ReadResourceProcessor(const std::string& languageDefinitions) {
    TStringList lines;
    lines.SetText(languageDefinitions);
    const TLanguage language = Globals().ProjectLanguage;
    const std::string processor = ProcessorOf(TMappedIniFile(lines), language);
    // The warning does not stop the save: the empty processor is returned, and SaveResourceToFile
    // stores it in Globals().ProcessorType and goes on.
    if (processor.empty())
        MessageDlg(
            BoxLines({std::string("You choosed the language ") + strLanguage[language] + " but",
                      "you forgot to enter a processor",
                      "into the concerning field of the resource", "and to click OK."}),
            mtWarning, {mbOK}, 0);
    return processor;
}

}  // namespace zelk
