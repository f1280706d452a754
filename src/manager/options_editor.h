#pragma once
// What the resource options dialog ("Language Choice, Explanation to
// Resource") does, without the window: it reads a resource row's language,
// repository folder and option text, shows them as radio selections,
// checks, description and version lines, and writes them back with OK. The
// main window also makes it without a window to read a resource's options
// (GetOptions, Build).

#include "manager/resource_options.h"
#include "projectui/data_module_ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zelk {

inline constexpr char OptionsDlgCaption[] = "Language Choice, Explanation to Resource";
inline constexpr char LanguageNotSupported[] =
    "Sorry, the elected language will not completely be supported by this version.";
inline constexpr std::int32_t hcOptionsPreferences = 75;
inline constexpr std::int32_t hcOptionsDialog = 149;

// The radio groups of the languages.
enum TLanguageGroup : std::uint8_t { grpSiemens, grpOtherConv, grpIEC, grpOtherStandard };
inline constexpr int LanguageGroupCount = grpOtherStandard + 1;

struct TLanguageItem {
    const char* Text;
    // spr_none_Language for an item that chooses no language.
    TLanguage Language;
};
// The caption and the items of a radio group.
const char* LanguageGroupCaption(TLanguageGroup group);
std::span<const TLanguageItem> LanguageGroupItems(TLanguageGroup group);

// The check list of the debugger and compiler options.
enum TOptionCheck : std::uint8_t {
    ocShowHints, ocShowWarnings, ocCaseSensitive, ocAddressPlaceHolder
};
inline constexpr int OptionCheckCount = ocAddressPlaceHolder + 1;
inline constexpr std::array<const char*, OptionCheckCount> OptionCheckTexts = {
    "Show Hints", "Show Warnings", "Case Sensitive Variables ", "Address Place Holder"};

// The program's version and the date of its program file.
struct TVersionFacts {
    std::string Version;
    std::string Date;
};
using TReadVersionFacts = std::function<TVersionFacts()>;

class TOptionsEditor : public TDataModuleRef {
public:
    // CreateOptionsDlg: the resource row of the key (every resource, the
    // first one shown, for a key <= 0) with its options shown; an empty
    // version is filled from the facts. Without a component: "DataModule
    // not initialized!".
    TOptionsEditor(TDBZelkData* dataModule, std::int32_t configurationKey,
                   std::int32_t resourceKey, const TReadVersionFacts& versionFacts);

    std::int32_t ConfigurationKey;
    std::int32_t ResourceKey;
    TResourceOptions Options;
    bool Changed = false;
    // The selected item of each radio group; -1 for none.
    std::array<int, LanguageGroupCount> Selection = {-1, -1, -1, -1};
    std::array<bool, OptionCheckCount> Checks = {};
    std::string SharedDir;
    std::string ResourceName;
    std::vector<std::string> DescriptionLines;
    // "Version=..." and "Date=...".
    std::vector<std::string> VersionLines;
    // Taken when the dialog closes.
    bool HintsResult = false;
    bool WarningsResult = false;
    bool CaseResult = false;

    // The language of the selection (spr_none_Language for none); S7-200
    // is chosen with the note that it is not completely supported.
    TLanguage GetSelectedLanguage() const;
    // Selects the language's radio item (none for a language without one)
    // and makes it the project language.
    void ShowLanguage(TLanguage language);
    void ShowDebuggerOptions();
    // The address place holder default of a language that has one: its
    // check, its key and the process-wide setting.
    void SetAddressPlaceHolderDefault(TLanguage language);

    // --- The user's changes -----------------------------------------------------
    // An item of a group chosen: the other groups lose their selection.
    void LanguageGroupClick(TLanguageGroup group, int item);
    // A check changed: all four switches are written.
    void CheckListClickCheck(TOptionCheck check, bool checked);
    void DescriptionChange(const std::vector<std::string>& lines);
    // The version lines left: their "Version" and "Date" are written.
    void VersionExit(const std::vector<std::string>& lines);
    // Another folder sets Changed, so that OK stores it.
    void SharedDirChange(const std::string& folder);

    // --- The dialog's life ----------------------------------------------------------
    // Shown: lmUser (a transaction starts).
    void FormShow();
    // Closed: the three results.
    void FormClose();
    // Freed: lmUnlocked.
    void FormDestroy();
    // Writes language, repository folder and option text (the four
    // switches as checked) into the resource row and commits; nothing unless something changed or the row is being
    // edited. A resource whose language has no radio item keeps its
    // language. True when the row was written.
    bool btnOKClick();
    // Rolls back what the transaction holds.
    void btnCancelClick();

private:
    void ShowVersioning(const TReadVersionFacts& versionFacts);
    void ShowDescription();
    // The resource row in edit mode, read again on ResourceKey first.
    void EnsureEdit();
    std::string RowLanguage() const;
};

}  // namespace zelk
