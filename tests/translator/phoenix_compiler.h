#pragma once
// A compiler fed from memory whose ST Phoenix members save as that target
// does: the Structured Text file and the PLCopen XML project beside it,
// with the stored texts standing for the generated code.

#include "translator/memory_compiler.h"

namespace zelk::fixtures {

class TPhoenixCompiler : public TMemoryCompiler {
public:
    TPhoenixCompiler() { EchoLanguages.erase(Lng_ST_Phoenix); }
};

}  // namespace zelk::fixtures
