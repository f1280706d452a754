// The design manager's build commands: Compile, Build with the address
// place holder check, Show Compilat and the build order.

#include "manager/design_manager.h"

#include "manager/build_refusals.h"
#include "manager/run_then_finish.h"
#include "projectdb/records/resource_record.h"
#include "shared/box_text.h"
#include "projectui/language_definitions.h"
#include "projectui/tree/project_tree.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

namespace {

// Carries out the build commands for the member selected in the project tree. Build settles the
// address place holder with the user first, while Compile goes straight to TranslateMember; there,
// refusals stop the work before PrepareResourceLanguage sets the global language and processor and
// DBCompiler1 translates. Show Compilat only collects stored texts into the code view, using the
// same preparation for each resource. The globals and the resource query hold one resource at a
// time, so they must be set again before each resource is handled.
inline constexpr char CompilerVersion[] = "1.4";
inline constexpr char DeclarationBanner[] =
    "//############################### DECLARATION #################################";
inline constexpr char ImplementationBanner[] =
    "//############################# IMPLEMENTATION ################################";

// The languages Build translates, by the address place holder they expect.
bool ExpectsPlaceHolderOff(TLanguage language) {
    // Compared with false rather than negated: the caller allows for a language that meets neither
    // this test nor ExpectsPlaceHolderOn.
    return LanguageFacts(language).BuildPlaceHolder() == false;
}

bool ExpectsPlaceHolderOn(TLanguage language) {
    return LanguageFacts(language).BuildPlaceHolder() == true;
}

std::string PlaceHolderQuestion(TLanguage language, bool disable) {
    const std::string lines[] = {
        std::string("CURRENT LANGUAGE: ") + strLanguage[language],
        disable ? "You are recommended to disable the address place holder!"
                : "You are recommended to enable the address place holder!",
        disable ? "Click YES and Open the OPTIONS of the resource and uncheck it."
                : "Click YES and Open the OPTIONS of the resource and check it.",
        disable ? "Click NO and the precompiler will translate by using place holders instead "
                  "of correct addresses."
                : "Click NO and the precompiler will translate and error messages will raise at "
                  "empty address fields."};
    std::string text;
    // The separator goes in front of each line but the first, so the text does not end in a line
    // break.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n\r") + line;
    return text;
}

}  // namespace

void TDesignManager::ReadOptions(std::int32_t configurationKey, std::int32_t resourceKey) {
    const TOptionsEditor options(&DBZelkData, configurationKey, resourceKey, ReadVersionFacts);
    ShowHints = options.Checks[ocShowHints];
    ShowWarnings = options.Checks[ocShowWarnings];
    CaseSensitive = options.Checks[ocCaseSensitive];
    // This option goes to the globals, where CheckAddressPlaceHolderAndBuild reads it, so the
    // options must be read before that check.
    Globals().AddressPlaceHolder = options.Checks[ocAddressPlaceHolder];
}

void TDesignManager::actCompileExecute() {
    const TSelectedKeys keys = SelectedKeys();
    std::string configuration;
    DBZelkData.Members().GetMemberNameByIndx(keys.Configuration, configuration);
    TranslateMember(keys.Member, keys.Resource, PreventOnlinePresentation, configuration);
}

void TDesignManager::actBuildExecute() {
    const TSelectedKeys keys = SelectedKeys();
    // The work and the commit are separate functions, so a return in the first leaves only that
    // function and not the whole command.
    RunThenFinish(
        [&] {
            const std::optional<TMemberRecord> member =
                DBZelkData.Members().GetMembersByIndex(keys.Member);
            if (!member)
                return;
            const TMemberType type = member->Type();
            if (type == etconfiguration) {
                const std::string configuration = member->Name;
                for (const TMemberRecord& resourceMember :
                     DBZelkData.Members().GetMembersByType({etResource})) {
                    const std::int32_t resourceKey = resourceMember.ResourceKey;
                    const std::int32_t memberKey = resourceMember.Key;
                    const std::optional<TResourceRow> resource =
                        DBZelkData.Members().GetResourceQuery(resourceKey);
                    // A resource without a row goes on with an empty language name; the language
                    // Str2Language gives for it then decides whether anything is built.
                    const std::string language = resource ? resource->Language : "";
                    // Read anew for each resource; otherwise the place holder setting of the one
                    // before would decide this check.
                    ReadOptions(keys.Configuration, resourceKey);
                    CheckAddressPlaceHolderAndBuild(Str2Language(language), memberKey,
                                                    resourceKey, configuration);
                }
                return;
            }
            std::string configuration;
            // Only a resource takes its parent's name as the configuration; for other members the
            // name stays empty.
            if (type == etResource)
                DBZelkData.Members().GetMemberNameByIndx(member->ParentKey, configuration);
            if (GetOptions)
                GetOptions();
            CheckAddressPlaceHolderAndBuild(Globals().ProjectLanguage, keys.Member, keys.Resource,
                                            configuration);
        },
        [this] {
            if (DBZelkData.InTransaction())
                DBZelkData.Transaction().CommitRetaining();
        });
}

void TDesignManager::CheckAddressPlaceHolderAndBuild(TLanguage language, std::int32_t memberKey,
                                                     std::int32_t resourceKey,
                                                     const std::string& configurationName) {
    const bool off = ExpectsPlaceHolderOff(language);
    // A language with no expectation either way is not built, and no message is shown.
    if (!off && !ExpectsPlaceHolderOn(language))
        return;
    // Equality means a mismatch here, because off is true when the setting should be false. A
    // language that expects it off (off true) with the setting on (true) raises the question; with
    // the setting off (false) the build goes on.
    if (Globals().AddressPlaceHolder == off) {
        const TModalResult answer = MessageDlg(PlaceHolderQuestion(language, off), mtError,
                                               {mbYes, mbNo, mbHelp}, hcOptionsDialog);
        // Only No goes on, with the setting unchanged. Any other answer cancels this build, so the
        // user can change the options first.
        if (answer != mrNo)
            return;
    }
    TranslateMember(memberKey, resourceKey, PreventOnlinePresentation, configurationName);
}

void TDesignManager::TranslateMember(std::int32_t memberKey, std::int32_t resourceKey,
                                     bool preventOnlinePresentation,
                                     const std::string& configurationName) {
    // What the build could not translate stops it before it starts, all of
    // it in one message.
    const std::vector<std::string> refusals = BuildRefusals(DBZelkData, resourceKey, memberKey);
    // Returns before the globals or the compiler settings are touched, so a refused build leaves
    // them as they were.
    if (!refusals.empty()) {
        std::vector<std::string> lines = {BuildRefusedText};
        lines.insert(lines.end(), refusals.begin(), refusals.end());
        MessageDlg(JoinBoxLines(lines), mtError, mbOKOnly());
        return;
    }
    // Must come before the translation, as it replaces the language and processor that the
    // previous resource left in the globals.
    PrepareResourceLanguage(resourceKey);
    DBCompiler1.SetVersion(CompilerVersion);
    DBCompiler1.SetCaseSensitive(CaseSensitive);
    DBCompiler1.TranslateTree(resourceKey, memberKey, true, preventOnlinePresentation,
                              configurationName);
}

void TDesignManager::PrepareResourceLanguage(std::int32_t resourceKey) {
    // Cleared first, so a resource whose language names no processor, or which has no members,
    // does not keep the previous one's.
    Globals().ProcessorType.clear();
    // Fills Q_RESOURCE, which the next line reads; ShowResourceCode also relies on this row after
    // calling this method.
    DBZelkData.Sets().GetResourceSelectSQL(resourceKey);
    const TResourceRow resource = ReadResourceRow(DBZelkData.Q_RESOURCE());
    const TLanguage language = Str2Language(resource.Language);
    Globals().ProjectLanguage = language;
    if (LanguageFacts(language).ProcessorInDefinitions()) {
        const std::string& name = resource.Name;
        const std::vector<TMemberRecord> members =
            DBZelkData.Members().GetMembersByResourcKey(resource.Key);
        // The last member is the fallback when none bears the resource's name: of three members
        // without a match, index 2 is used. An empty list gives -1 and skips the lookup; with
        // several matches the first wins.
        int found = static_cast<int>(members.size()) - 1;
        for (std::size_t row = 0; row < members.size(); ++row)
            if (members[row].Name == name) {
                found = static_cast<int>(row);
                break;
            }
        if (found >= 0) {
            TStringList lines;
            lines.SetText(members[static_cast<std::size_t>(found)].LanguageDefinitions);
            Globals().ProcessorType = ProcessorOf(TMappedIniFile(lines), language);
        }
    }
    if (FView != nullptr)
        FView->SetCodeHighlighting(LanguageFacts(language).CCode());
}

void TDesignManager::actShowCompilatExecute(bool enabled) {
    TStringList lines;
    // Empties the view before the enabled test, so switching the display off also removes the old
    // code.
    if (FView != nullptr)
        FView->SetCode(lines);
    if (!enabled)
        return;
    const TSelectedKeys keys = SelectedKeys();
    {
        // The inner block ends the busy cursor's life before the view is filled.
        TBusyCursor busy;
        const std::optional<TMemberRecord> member =
            DBZelkData.Members().GetMembersByIndex(keys.Member);
        if (member) {
            if (member->Type() == etconfiguration) {
                lines.Add("CONFIGURATION   " + member->Name);
                for (const TMemberRecord& resource :
                     DBZelkData.Members().GetMembersByType({etResource}))
                    ShowResourceCode(resource.ResourceKey, resource.Key, keys.Member, lines);
                lines.Add("END_CONFIGURATION");
            } else {
                // The -1 means that no configuration is shown: the member's own texts are used,
                // without the RESOURCE frame.
                ShowResourceCode(keys.Resource, keys.Member, -1, lines);
            }
        }
    }
    if (FView != nullptr) {
        FView->SetCode(lines);
        FView->ShowPage(pgCode);
    }
}

void TDesignManager::ShowResourceCode(std::int32_t resourceKey, std::int32_t memberKey,
                                      std::int32_t configurationMember, TStringList& lines) {
    PrepareResourceLanguage(resourceKey);
    // Valid only after PrepareResourceLanguage, which has just set it for this resource.
    const TLanguage language = Globals().ProjectLanguage;
    const bool configuration = configurationMember != -1;
    std::int32_t codeMember = memberKey;
    TStringList definitions;
    if (configuration) {
        // Within a configuration the text comes from the child that bears the resource's name, not
        // from memberKey. If there is none, the key stays -1 and the definitions stay empty.
        codeMember = -1;
        const std::string name = ReadResourceRow(DBZelkData.Q_RESOURCE()).Name;
        for (const TMemberRecord& member :
             DBZelkData.Members().GetMemberByParentIndex(configurationMember))
            if (member.Name == name) {
                codeMember = member.Key;
                definitions.SetText(member.LanguageDefinitions);
                break;
            }
    }
    // Structured text gets neither the RESOURCE heading nor the declaration part, only its
    // implementation.
    if (language != spr_none_Language && !LanguageFacts(language).StructuredText()) {
        if (configuration) {
            const TMappedIniFile ini(definitions);
            lines.Add("");
            lines.Add("RESOURCE  " + ReadResourceRow(DBZelkData.Q_RESOURCE()).Name + "  ON " +
                      ini.ReadString("S7", "Processor", "PROCESSOR zero"));
        }
        lines.Add(DeclarationBanner);
        TStringList declaration;
        DBZelkData.MemberTexts().GetDeclarationfile(codeMember, declaration);
        // The first stored line is dropped before the count is tested, so a text of that line
        // alone shows "No declarations."
        if (declaration.Count() > 0)
            declaration.Delete(0);
        if (declaration.Count() == 0) {
            lines.Add("No declarations.");
        } else {
            // The first remaining line decides for the whole text: without a tab in it, no line is
            // changed.
            if (declaration[0].find('\t') != std::string::npos)
                for (int index = 0; index < declaration.Count(); ++index) {
                    std::string line = declaration[index];
                    // The search resumes two characters on, behind the inserted comma and blank. A
                    // line of a, b and c parted by tabs becomes "a, b, c".
                    for (std::size_t tab = line.find('\t'); tab != std::string::npos;
                         tab = line.find('\t', tab + 2))
                        line.replace(tab, 1, ", ");
                    declaration.SetStrings(index, line);
                }
            lines.AddStrings(declaration);
        }
        lines.Add(ImplementationBanner);
    }
    lines.Add("");
    TStringList implementation;
    DBZelkData.MemberTexts().GetImplementationfile(codeMember, implementation);
    lines.AddStrings(implementation);
    if (configuration && !LanguageFacts(language).ConfigurationStoredWhole()) {
        // The last line gives way to END_RESOURCE: the end of the implementation or, when that is
        // empty, the blank line added before it.
        if (lines.Count() > 0)
            lines.Delete(lines.Count() - 1);
        lines.Add("END_RESOURCE");
        lines.Add("");
    }
}

void TDesignManager::actBuildSoonerExecute() {
    // A MoveTreeItem handler, when set, takes the place of the tree's own move, so the two never
    // both run.
    if (MoveTreeItem)
        MoveTreeItem(dirBackward);
    else
        ZelkTree.MoveItem(dirBackward);
}

void TDesignManager::actBuildLaterExecute() {
    if (MoveTreeItem)
        MoveTreeItem(dirForward);
    else
        ZelkTree.MoveItem(dirForward);
}

}  // namespace zelk
