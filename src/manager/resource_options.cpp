/*
 * Keeps a resource's options as one parsed ini document, FIni, and turns it back into text on
 * request. The getters look their value up in FIni at each call and the writers change it in
 * place, so a getter sees a write at once. A change leaves the object only when the caller takes
 * Text() and stores it.
 */
#include "manager/resource_options.h"

#include "shared/format.h"
#include "shared/language_facts.h"

namespace zelk {

TResourceOptions::TResourceOptions(const std::string& text) { SetText(text); }

void TResourceOptions::SetText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    FIni.SetStrings(lines);
}

std::string TResourceOptions::Text() const {
    TStringList lines;
    FIni.GetStrings(lines);
    return lines.Text();
}

// Only the exact text of strON counts as on. Any other stored value is off, even for Hints and
// Warnings, whose fallback strON applies just to a missing key.
bool TResourceOptions::Switch(const char* key, const char* missing) const {
    return FIni.ReadString(strDebugger, key, missing) == strON;
}

bool TResourceOptions::Hints() const { return Switch(strHints, strON); }
bool TResourceOptions::Warnings() const { return Switch(strWarnings, strON); }
bool TResourceOptions::CaseSensitive() const { return Switch(strCaseSensitive, strOFF); }
bool TResourceOptions::AddressPlaceHolder() const {
    return Switch(strAddressPlaceHolder, strOFF);
}

void TResourceOptions::WriteDebugger(bool hints, bool warnings, bool caseSensitive,
                                     bool addressPlaceHolder) {
    FIni.WriteString(strDebugger, strHints, hints ? strON : strOFF);
    FIni.WriteString(strDebugger, strWarnings, warnings ? strON : strOFF);
    FIni.WriteString(strDebugger, strCaseSensitive, caseSensitive ? strON : strOFF);
    WriteAddressPlaceHolder(addressPlaceHolder);
}

void TResourceOptions::WriteAddressPlaceHolder(bool on) {
    FIni.WriteString(strDebugger, strAddressPlaceHolder, on ? strON : strOFF);
}

std::string TResourceOptions::Version() const { return FIni.ReadString(strVersioning, strVersion, ""); }
std::string TResourceOptions::Date() const { return FIni.ReadString(strVersioning, strDate, ""); }

void TResourceOptions::WriteVersioning(const std::string& version, const std::string& date) {
    FIni.WriteString(strVersioning, strVersion, version);
    FIni.WriteString(strVersioning, strDate, date);
}

std::vector<std::string> TResourceOptions::Description() const {
    TStringList values;
    FIni.ReadSectionValues(strProject, values);
    std::vector<std::string> lines;
    for (int index = 0; index < values.Count(); ++index) {
        const std::string& line = values[index];
        // The cut is at the first '=', so "Description0=a=b" gives "a=b". A line without '=' still
        // adds an empty string, which keeps the result as long as the section.
        const std::size_t equals = line.find('=');
        lines.push_back(equals == std::string::npos ? std::string() : line.substr(equals + 1));
    }
    return lines;
}

void TResourceOptions::WriteDescription(const std::vector<std::string>& lines) {
    // Without the erase a shorter text would leave old lines behind: writing one line over three
    // would keep "Description1" and "Description2", and Description() would return them too.
    FIni.EraseSection(strProject);
    for (std::size_t index = 0; index < lines.size(); ++index)
        FIni.WriteString(strProject, Format("%s%d", strDescription, static_cast<int>(index)),
                         lines[index]);
}

void TResourceOptions::WriteDefaultDescription() {
    FIni.WriteString(strProject, strDescription, DefaultDescription);
}

// An empty result is not the same as false: it gives the caller no default to apply.
std::optional<bool> AddressPlaceHolderDefault(TLanguage language) {
    return LanguageFacts(language).PlaceHolderDefault();
}

}  // namespace zelk
