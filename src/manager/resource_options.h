#pragma once
// The options of a resource, held as an ini text in the PROJECT column of
// its RESOURCE row: section "Debugger" with the switches "Hints",
// "Warnings", "Case Sensitive" and "Address Place Holder" ("on" or "off"),
// section "Versioning" with "Version" and "Date", section "Project" with the
// description as "Description0", "Description1", ... A missing "Hints" or
// "Warnings" reads as on, the other two switches are off unless "on".

#include "shared/domain_enums.h"
#include "shared/mapped_ini_file.h"

#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The description of an option text that has none.
inline constexpr char DefaultDescription[] = "Here you can add your information";

class TResourceOptions {
public:
    explicit TResourceOptions(const std::string& text = "");

    // The whole option text.
    std::string Text() const;
    void SetText(const std::string& text);

    bool Hints() const;
    bool Warnings() const;
    bool CaseSensitive() const;
    bool AddressPlaceHolder() const;
    // Writes the four switches.
    void WriteDebugger(bool hints, bool warnings, bool caseSensitive, bool addressPlaceHolder);
    void WriteAddressPlaceHolder(bool on);

    std::string Version() const;
    std::string Date() const;
    void WriteVersioning(const std::string& version, const std::string& date);

    // The values of the "Project" keys in their order.
    std::vector<std::string> Description() const;
    // The section "Project" written anew with one "Description<i>" per line.
    void WriteDescription(const std::vector<std::string>& lines);
    // The one key "Description" with DefaultDescription.
    void WriteDefaultDescription();

private:
    bool Switch(const char* key, const char* missing) const;

    TMappedIniFile FIni{TStringList()};
};

// The address place holder a language asks for: off for the S7 languages,
// the instruction list, Structured Text, C++ and C, on for Structured Text
// of PhoenixContact; none for any other language.
std::optional<bool> AddressPlaceHolderDefault(TLanguage language);

}  // namespace zelk
