#pragma once
// One section of a net graph file read at once: the values by key (keys
// compare without regard to case; the first line of a name counts, as in
// TMappedIniFile) and the numbered keys it holds ("Item0", "Position1" ...).
// Graph files come from other projects: a count in the file never makes a
// reader walk further than the keys that are there.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

class TMappedIniFile;

class TGraphFileSection {
public:
    TGraphFileSection(const TMappedIniFile& ini, const std::string& name);

    // The value, def when the key is missing.
    std::string ReadString(const std::string& key, const std::string& def) const;
    // The decimal value, def when the key is missing or its value no integer.
    std::int32_t ReadInteger(const std::string& key, std::int32_t def) const;

    struct TNumberedValue {
        std::int64_t Index;
        std::string Value;
    };
    // The keys prefix + index (the index in plain decimal) with an index
    // from first to last that are present, in index order.
    std::vector<TNumberedValue> Numbered(const std::string& prefix, std::int64_t first,
                                         std::int64_t last) const;

private:
    // Upper-case key -> value.
    std::unordered_map<std::string, std::string> FValues;
};

}  // namespace zelk
