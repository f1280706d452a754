#pragma once
// The facts of the Structured Text languages (plain IEC 61131-3, Phoenix
// and B&R) that the other libraries ask. Plain Structured Text and Phoenix
// type their literals, write array elements as variables of their own and
// send the Structured Text stream; B&R shares only the family.

#include "shared/language_facts.h"

namespace zelk {

extern const TStreamForm StructuredTextStream;

class TStFacts final : public TLanguageFacts {
public:
    using TLanguageFacts::TLanguageFacts;

    const char* ShortCut() const override;
    bool StructuredText() const override { return true; }
    bool TypedLiterals() const override { return !BuR(); }
    bool ArrayElementsAsVariables() const override { return !BuR(); }
    std::int32_t TimerBits() const override { return BuR() ? -1 : 32; }
    const TStreamForm& StreamForm(std::int32_t) const override;
    TLiveLink LiveLink(std::int32_t) const override;
    const char* RealFormat() const override { return BuR() ? nullptr : "%8.7f"; }

private:
    bool BuR() const;
};

}  // namespace zelk
