#pragma once
// TProgramEntry_S7_200: the program entry of S7-200 resources. One entry
// translates one member into two line lists:
//   - the implementation lines, an S7-200 statement-list source: PRAP and
//     foreign function-block types, functions and program types become
//     subroutine blocks ("SUBROUTINE_BLOCK <name>:SBR<n>"), the resource
//     becomes the organisation block OB1 that calls the subroutines of its
//     instances;
//   - the declaration lines, the symbol file: one row per symbol with three
//     tab-separated fields (symbol, address or value, comment).
// The statements inside the blocks come from the statement writer TS7_200
// (s7_200_writer.h). The operand texts (how a variable is written as an
// operand, an address, a literal and a comment) are class operations of
// their own (s7_200_operands.h), shared with the statement writer, which
// calls them without an entry.

#include "translator/program_entry.h"
#include "translator/targets/s7_200/s7_200_operands.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TInstanceEntry;
class TStringList;

class TProgramEntry_S7_200 : public TProgramEntry, public TS7_200Operands {
public:
    TProgramEntry_S7_200(TMemberType memberType, TMsrList* msrList, TInstancesDict* instances,
                         const std::string& version, TCompilerMessages onMessages);
    ~TProgramEntry_S7_200() override;

    // The operand texts (FormatVariablenName, GetAddressString,
    // GetInitialValue, GetInitVal, Msr_Var_Comment, Name_Length) are the
    // entry's class operations from TS7_200Operands (s7_200_operands.h).

    // --- Target operations --------------------------------------------------
    TSprache0Class GetPrapTypeSprachClass() const override;
    TAlignmentAt GetAlignmentAt() const override { return alg16Bit; }
    std::int32_t GetMaxBitCount() const override { return 0; }
    // The number checks raise Exception "No number given to Subroutine
    // \"<name>\"" when the member has no subroutine number.
    void TranslatePrAP(bool noOnline) override;
    void TranslateTypeProgram(bool noOnline) override;
    void TranslateResource(bool& noOnline) override;
    void TranslateStructures() override {}
    void TranslateFunction(bool noOnline) override;

    // --- Files ----------------------------------------------------------------
    std::string FormatDeclarationFileName(const std::string& path) const override;
    std::string FormatImplementationFileName(const std::string& path) const override;
    std::string ImplementationFileExt() const override { return ".awl"; }
    std::string DeclarationFileExt() const override { return ".txt"; }
    bool SeparateFiles() const override { return false; }
    // Whether the symbol file is written: only the 22x processors import it.
    static bool HasDeclarationFile();
    // The source and, where HasDeclarationFile, the symbol file
    // (s7_200_files.cpp).
    std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const override;

    // --- Blocks (plain operations) -------------------------------------------
    void WriteDeclarationFB();
    void WriteInstanceDBs();
    void WriteImplementationFB(const std::string& name, const std::string& number);
    void WriteImplementationOB(const std::string& name);
    void WriteVariablesDeclarationFB();
    void WriteStructByStorageType(TStorageType storage, const std::string& keyword);
    void WriteAllVariablesByStorageType(TStorageType storage, bool flag);
    void WriteTaskDict();
    void WriteInstancesDict();
    void WriteInstance(TInstanceEntry& instance);
    void WriteParamDict(TInstanceEntry& instance);
    void WriteTailFB();
    void WriteTailOB();

    // The distinct declaration lines of the member, while the variable
    // sections are written.
    std::unique_ptr<TStringList> ParamLines;
    std::string SubRoutNumber;

private:
    // The member's subroutine number; raises when there is none.
    std::string CheckedSubRoutNumber() const;
    // Records the lowest generated V address so far in the member's
    // language definitions ("S7_2"/"VarAddress").
    void WriteVarAddress();
    std::string Definition(const std::string& key) const;
};

}  // namespace zelk
