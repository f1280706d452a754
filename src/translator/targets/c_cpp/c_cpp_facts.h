#pragma once
// The facts of C and C++ that the other libraries ask: the forms of the
// online presentation stream the generated code sends (the writer in
// c_cpp_stream.cpp lays the blocks out by the same forms the live link
// reads) and that the live display reads it.

#include "shared/language_facts.h"

namespace zelk {

extern const TStreamForm CppStream;
extern const TStreamForm CStream;

class TCCppFacts final : public TLanguageFacts {
public:
    using TLanguageFacts::TLanguageFacts;

    const char* ShortCut() const override;
    const TStreamForm& StreamForm(std::int32_t) const override;
    TLiveLink LiveLink(std::int32_t) const override { return TLiveLink::Stream; }
    const char* RealFormat() const override { return "%f"; }
};

}  // namespace zelk
