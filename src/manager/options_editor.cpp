/*
 * Moves a resource's options between its database row and plain fields that a dialog can show. The
 * constructor reads the row into Options and fills the version lines, description, checks and
 * radio selection; the change handlers then alter those fields and raise Changed, and btnOKClick
 * puts them into the row, posts it and commits. Language and address place holder are mirrored in
 * Globals(), so merely making an editor, even without a window, can change process-wide state.
 * FormShow and FormDestroy set and release the user lock around the edits.
 */
#include "manager/options_editor.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/resource_record.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"

namespace zelk {

namespace {

// The languages a group offers, in their order, as their facts place them;
// the conventional group ends with an item that chooses no language.
std::vector<TLanguageItem> GroupItems(TOptionsGroup group) {
    std::vector<TLanguageItem> items;
    // The index into strLanguage is also the TLanguage value, so the two must keep the same order.
    // An item's place in the result is the number that Selection later holds for it.
    for (std::size_t language = 0; language < strLanguage.size(); ++language) {
        const TLanguageFacts& facts = LanguageFacts(static_cast<TLanguage>(language));
        if (facts.OptionsGroup() == group)
            items.push_back({facts.OptionsText(), static_cast<TLanguage>(language)});
    }
    if (group == TOptionsGroup::OtherConventional)
        items.push_back({"Instruction List (Mitsubishi)", spr_none_Language});
    return items;
}

// The value of a "key=value" line; empty without "=".
std::string LineValue(const std::string& line) {
    // The first "=" splits, so a value may hold more of them: "Version=a=b" gives "a=b".
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

}  // namespace

const char* LanguageGroupCaption(TLanguageGroup group) {
    static constexpr const char* captions[] = {"Siemens", "Other", "IEC 61131-3", "Specials"};
    return captions[group];
}

std::span<const TLanguageItem> LanguageGroupItems(TLanguageGroup group) {
    // Built at the first call and kept for the rest of the program, which is why the spans handed
    // out stay valid. The vectors stand in the order of TLanguageGroup, the index used below.
    static const std::vector<TLanguageItem> groups[] = {
        GroupItems(TOptionsGroup::Siemens), GroupItems(TOptionsGroup::OtherConventional),
        GroupItems(TOptionsGroup::Iec61131), GroupItems(TOptionsGroup::OtherStandard)};
    if (group >= LanguageGroupCount) return {};
    return groups[group];
}

TOptionsEditor::TOptionsEditor(TDBZelkData* dataModule, std::int32_t configurationKey,
                               std::int32_t resourceKey, const TReadVersionFacts& versionFacts)
    : TDataModuleRef(dataModule), ConfigurationKey(configurationKey), ResourceKey(resourceKey) {
    TDBZelkData& data = GetDataModule();
    if (resourceKey > 0)
        data.Sets().GetResourceSelectSQL(resourceKey);
    else
        data.Sets().GetResourceSelectAllSQL();
    const TResourceRow row = ReadResourceRow(data.Q_RESOURCE());
    Options.SetText(row.Project);
    ResourceName = row.Name;
    ShowVersioning(versionFacts);
    ShowDescription();
    // Must run before ShowLanguage: it compares the row's language with Globals().ProjectLanguage,
    // which ShowLanguage overwrites.
    ShowDebuggerOptions();
    ShowLanguage(Str2Language(RowLanguage()));
    SharedDir = ReadResourceRow(data.Q_RESOURCE()).LocalRepository;
}

std::string TOptionsEditor::RowLanguage() const {
    return ReadResourceRow(GetDataModule().Q_RESOURCE()).Language;
}

void TOptionsEditor::ShowVersioning(const TReadVersionFacts& versionFacts) {
    std::string version = Options.Version();
    std::string date = Options.Date();
    if (version.empty()) {
        // An empty function is allowed and gives empty facts. Changed makes OK store the filled-in
        // version even if the user touches nothing.
        const TVersionFacts facts = versionFacts ? versionFacts() : TVersionFacts{};
        version = facts.Version;
        date = facts.Date;
        Options.WriteVersioning(version, date);
        Changed = true;
    }
    VersionLines = {Format("%s=%s", strVersion, version), Format("%s=%s", strDate, date)};
}

void TOptionsEditor::ShowDescription() {
    DescriptionLines = Options.Description();
    if (DescriptionLines.empty()) {
        // Unlike a filled-in version, the default text leaves Changed alone, so by itself it does
        // not make OK write the row.
        Options.WriteDefaultDescription();
        DescriptionLines = {DefaultDescription};
    }
}

void TOptionsEditor::ShowDebuggerOptions() {
    Checks[ocShowHints] = Options.Hints();
    Checks[ocShowWarnings] = Options.Warnings();
    Checks[ocCaseSensitive] = Options.CaseSensitive();
    const std::string language = RowLanguage();
    // A row language other than the current project language brings its preset, which replaces the
    // switch in the option text before the check below is read from it.
    if (strLanguage[Globals().ProjectLanguage] != language)
        SetAddressPlaceHolderDefault(Str2Language(language));
    Checks[ocAddressPlaceHolder] = Options.AddressPlaceHolder();
}

void TOptionsEditor::SetAddressPlaceHolderDefault(TLanguage language) {
    const std::optional<bool> preset = AddressPlaceHolderDefault(language);
    // Without a preset the check, the option text and the global setting all keep their values.
    if (!preset)
        return;
    Checks[ocAddressPlaceHolder] = *preset;
    Options.WriteAddressPlaceHolder(*preset);
    Globals().AddressPlaceHolder = *preset;
}

void TOptionsEditor::ShowLanguage(TLanguage language) {
    Selection = {-1, -1, -1, -1};
    for (int group = 0; group < LanguageGroupCount; ++group) {
        const auto items = LanguageGroupItems(static_cast<TLanguageGroup>(group));
        // The test against spr_none_Language keeps a row without a language from selecting the
        // conventional item that carries that value.
        for (std::size_t item = 0; item < items.size(); ++item)
            if (items[item].Language == language && language != spr_none_Language)
                Selection[static_cast<std::size_t>(group)] = static_cast<int>(item);
    }
    Globals().ProjectLanguage = language;
}

TLanguage TOptionsEditor::GetSelectedLanguage() const {
    const auto chosen = [this](TLanguageGroup group) -> std::optional<TLanguage> {
        const int item = Selection[group];
        if (item < 0)
            return std::nullopt;
        return LanguageGroupItems(group)[static_cast<std::size_t>(item)].Language;
    };
    // Later groups win over earlier ones: IEC over the two conventional groups, the specials over
    // IEC. LanguageGroupClick leaves one group selected, so this order matters only for a
    // Selection set by other means.
    TLanguage language = chosen(grpSiemens).value_or(spr_none_Language);
    // Item 0 is the one item of this group that sets a language here; with another item the result
    // stays at spr_none_Language unless a different group is selected.
    if (Selection[grpOtherConv] == 0)
        language = LanguageGroupItems(grpOtherConv)[0].Language;
    if (const auto iec = chosen(grpIEC))
        language = *iec;
    if (const auto special = chosen(grpOtherStandard))
        language = *special;
    // The message appears at every call with such a language, so a caller that asks twice shows it
    // twice.
    if (LanguageFacts(language).Incomplete())
        MessageDlg(LanguageNotSupported, mtInformation, mbOKOnly());
    return language;
}

void TOptionsEditor::LanguageGroupClick(TLanguageGroup group, int item) {
    Selection = {-1, -1, -1, -1};
    Selection[group] = item;
    Changed = true;
}

void TOptionsEditor::CheckListClickCheck(TOptionCheck check, bool checked) {
    Checks[check] = checked;
    Changed = true;
    Options.WriteDebugger(Checks[ocShowHints], Checks[ocShowWarnings], Checks[ocCaseSensitive],
                          Checks[ocAddressPlaceHolder]);
    // The case result follows the check at once, while hints and warnings are taken over in
    // FormClose.
    CaseResult = Checks[ocCaseSensitive];
}

void TOptionsEditor::DescriptionChange(const std::vector<std::string>& lines) {
    DescriptionLines = lines;
    Changed = true;
}

void TOptionsEditor::VersionExit(const std::vector<std::string>& lines) {
    VersionLines = lines;
    Changed = true;
    // Both start empty, so a line the user deleted clears its value: lines holding just
    // "Version=2" write version "2" and an empty date.
    std::string version, date;
    for (const std::string& line : lines) {
        const std::string key = line.substr(0, line.find('='));
        if (key == strVersion)
            version = LineValue(line);
        else if (key == strDate)
            date = LineValue(line);
    }
    Options.WriteVersioning(version, date);
}

void TOptionsEditor::SharedDirChange(const std::string& folder) {
    // Another folder is a change that OK stores.
    if (folder != SharedDir)
        Changed = true;
    SharedDir = folder;
}

void TOptionsEditor::FormShow() { GetDataModule().SetLockMode(lmUser); }

void TOptionsEditor::FormClose() {
    HintsResult = Checks[ocShowHints];
    WarningsResult = Checks[ocShowWarnings];
    CaseResult = Checks[ocCaseSensitive];
}

void TOptionsEditor::FormDestroy() { GetDataModule().SetLockMode(lmUnlocked); }

void TOptionsEditor::EnsureEdit() {
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& row = data.Q_RESOURCE();
    // An open row is closed and selected afresh, so the edit starts from the stored row of
    // ResourceKey.
    if (row.Active())
        row.Close();
    data.Sets().GetResourceSelectSQL(ResourceKey);
    row.Edit();
}

bool TOptionsEditor::btnOKClick() {
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& row = data.Q_RESOURCE();
    // A row already in edit or insert mode is written even if Changed is false. It must not go
    // through EnsureEdit, which would close it.
    const bool editing = row.State() == dsEdit || row.State() == dsInsert;
    if (!Changed && !editing)
        return false;
    if (!editing)
        EnsureEdit();
    // What the dialog shows is what is stored, defaults included.
    Options.WriteDebugger(Checks[ocShowHints], Checks[ocShowWarnings], Checks[ocCaseSensitive],
                          Checks[ocAddressPlaceHolder]);
    TLanguage language = GetSelectedLanguage();
    // A language without a radio item (none is selected) stays as it is:
    // writing "none" would leave a resource that cannot be built.
    const bool selected = Selection != std::array<int, LanguageGroupCount>{-1, -1, -1, -1};
    if (!selected)
        language = Str2Language(ReadResourceRow(row).Language);
    if (ReadResourceRow(row).Language != strLanguage[language]) {
        SetResourceLanguageText(row, language);
        // The preset of the new language overrides the check that WriteDebugger has just written,
        // so changing language and address place holder together stores the preset if there is
        // one.
        SetAddressPlaceHolderDefault(language);
        Globals().ProjectLanguage = language;
    } else {
        Globals().AddressPlaceHolder = Options.AddressPlaceHolder();
    }
    SetResourceRepositoryText(row, SharedDir);
    Options.WriteDescription(DescriptionLines);
    // The text is taken after switches, preset and description have gone into Options; a write to
    // Options below this line would miss the row.
    SetResourceProjectText(row, Options.Text());
    row.Post();
    if (data.InTransaction())
        data.Transaction().Commit();
    return true;
}

void TOptionsEditor::btnCancelClick() {
    TDBZelkData& data = GetDataModule();
    if (data.Q_RESOURCE().State() == dsEdit)
        data.Q_RESOURCE().Cancel();
    if (data.InTransaction())
        data.Transaction().Rollback();
}

}  // namespace zelk
