/*
 * Looks up language facts in a table with one slot per language; an empty slot or an out-of-range
 * value gets one shared default object.
 */
#include "shared/language_facts.h"

#include <array>

namespace zelk {

namespace {

using TFactsTable = std::array<const TLanguageFacts*, strLanguage.size()>;

// Built at the first call, so it is ready however early a registration runs.
TFactsTable& Table() {
    static TFactsTable table{};
    return table;
}

}  // namespace

const TLanguageFacts& LanguageFacts(TLanguage language) {
    static const TLanguageFacts none(spr_none_Language);
    const TFactsTable& table = Table();
    if (language >= table.size() || table[language] == nullptr) return none;
    return *table[language];
}

void RegisterLanguageFacts(const TLanguageFacts& facts) {
    if (facts.Language() < Table().size()) Table()[facts.Language()] = &facts;
}

}  // namespace zelk
