/*
 * Picks each fact by Language(): Concept gets an options group and caption, Instruction List a
 * place holder default, other languages the neutral values.
 */
#include "translator/targets/il/il_facts.h"

namespace zelk {

TOptionsGroup TIlFacts::OptionsGroup() const {
    return Language() == Lng_Concept ? TOptionsGroup::OtherConventional : TOptionsGroup::None;
}

const char* TIlFacts::OptionsText() const {
    return Language() == Lng_Concept ? "Schneider AWL (Concept)" : "";
}

std::optional<bool> TIlFacts::PlaceHolderDefault() const {
    if (Language() == Lng_Instruction_List) return false;
    return std::nullopt;
}

}  // namespace zelk
