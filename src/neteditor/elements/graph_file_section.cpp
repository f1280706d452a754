/*
 * Copies one section into a hash map and answers lookups from it, so the ini file is needed just
 * during construction. Keys are upper-cased both when stored and when asked for. Numbered finds
 * the keys made of a prefix and an index by walking the map, so its cost follows the keys present
 * and not the range asked for.
 */
#include "neteditor/elements/graph_file_section.h"

#include "shared/format.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"

#include <algorithm>

namespace zelk {

namespace {

// The number written in plain decimal (no sign, no leading zero, at most
// 18 digits); false for anything else.
bool PlainDecimal(const std::string& text, std::size_t from, std::int64_t& value) {
    const std::size_t length = text.size() - from;
    // Eighteen digits stay below the 64-bit limit of about 9.2 * 10^18, so the loop cannot
    // overflow. from must not lie beyond the end of the text, or the unsigned length would wrap.
    if (length == 0 || length > 18) return false;
    // Each index has one spelling: "0" passes and "01" does not, so Item1 and Item01 cannot both
    // claim index 1.
    if (text[from] == '0' && length > 1) return false;
    value = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

TGraphFileSection::TGraphFileSection(const TMappedIniFile& ini, const std::string& name) {
    TStringList lines;
    ini.ReadSectionValues(name, lines);
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // emplace leaves an existing key alone, which makes the first line win. Only the first "="
        // splits: "a=b=c" gives key A with the value "b=c".
        FValues.emplace(UpperCase(line.substr(0, equals)), line.substr(equals + 1));
    }
}

std::string TGraphFileSection::ReadString(const std::string& key, const std::string& def) const {
    const auto found = FValues.find(UpperCase(key));
    return found == FValues.end() ? def : found->second;
}

std::int32_t TGraphFileSection::ReadInteger(const std::string& key, std::int32_t def) const {
    const auto found = FValues.find(UpperCase(key));
    return found == FValues.end() ? def : StrToIntDef(found->second, def);
}

std::vector<TGraphFileSection::TNumberedValue> TGraphFileSection::Numbered(
    const std::string& prefix, std::int64_t first, std::int64_t last) const {
    std::vector<TNumberedValue> values;
    if (first > last) return values;
    const std::string head = UpperCase(prefix);
    for (const auto& [key, value] : FValues) {
        std::int64_t index = 0;
        // Keys that merely begin alike drop out: for the prefix "Item" the key ITEMS leaves "S",
        // which is no number.
        if (key.size() > head.size() && key.compare(0, head.size(), head) == 0 &&
            PlainDecimal(key, head.size(), index) && index >= first && index <= last)
            values.push_back({index, value});
    }
    // The map has no order of its own; sorting by number puts index 2 before index 10.
    std::sort(values.begin(), values.end(),
              [](const TNumberedValue& a, const TNumberedValue& b) { return a.Index < b.Index; });
    return values;
}

}  // namespace zelk
