#pragma once
// The facts of Instruction List and Concept that the other libraries ask:
// an Instruction List resource starts without the address place holder,
// Concept is offered in the options window.

#include "shared/domain_enums.h"
#include "shared/language_facts.h"

namespace zelk {

class TIlFacts final : public TLanguageFacts {
public:
    using TLanguageFacts::TLanguageFacts;

    TOptionsGroup OptionsGroup() const override;
    const char* OptionsText() const override;
    std::optional<bool> PlaceHolderDefault() const override;
};

}  // namespace zelk
