#pragma once
// A compiler fed from memory whose members save as ST Phoenix does: the
// Structured Text file and the PLCopen XML project beside it, with the echo
// entry's texts standing for the generated code.

#include "translator/memory_compiler.h"

#include <string>

namespace zelk::fixtures {

// The file operations ST Phoenix's program entry gives.
class TPhoenixFiles : public TEchoEntry {
public:
    using TEchoEntry::TEchoEntry;
    std::string FormatImplementationFileName(const std::string& path) const override {
        return path + ".ST";
    }
    std::string FormatDeclarationFileName(const std::string& path) const override {
        return path + ".xml";
    }
    bool SeparateFiles() const override { return false; }
};

class TPhoenixCompiler : public TMemoryCompiler {
public:
    using TCompiler::WriteXML_PhoenixContact;
    const TProgramEntryClass& GetProgramEntrySprachClass() const override {
        static const TProgramEntryClass files = TProgramEntryClass::Of<TPhoenixFiles>();
        return files;
    }
};

}  // namespace zelk::fixtures
