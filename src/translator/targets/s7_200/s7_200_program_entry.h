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
// (s7_200_writer.h). The class operations of the operand texts (how a
// variable is written as an operand, an address, a literal and a comment)
// are shared with the statement writer, which calls them without an entry.

#include "translator/program_entry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TExpression;
class TInstanceEntry;
class TMsr;
class TStringList;

class TProgramEntry_S7_200 : public TProgramEntry {
public:
    TProgramEntry_S7_200(TMemberType memberType, TMsrList* msrList, TInstancesDict* instances,
                         const std::string& version, TCompilerMessages onMessages);
    ~TProgramEntry_S7_200() override;

    // --- Operand texts (class operations) -----------------------------------
    // The operand text of a variable inside a statement. A storage without
    // an operand form raises Exception "Error: Storage Type not specified for
    // Variable <name>".
    static std::string FormatVariablenName(const TMsr& variable);
    // The address of a variable (warn: whether a "V" put in front of a bare
    // number is shown; the answer Yes clears it). Empty after an address
    // whose area does not suit the data type (shown in an error box).
    static std::string GetAddressString(const TMsr& variable, bool& warn);
    // The address of an expression leaf; without an address by its storage.
    static std::string GetAddressString(const TExpression& leaf, bool& warn);
    // S7-200 literals of an initial value (variable) or a value text (leaf).
    static std::string GetInitialValue(const TMsr& variable);
    static std::string GetInitVal(const TExpression& leaf);
    // Comment and measurement text of a variable, behind "<prefix>:".
    static std::string Msr_Var_Comment(const std::string& prefix, const TMsr& variable);
    // Warns about a name longer than the 23 characters S7-200 accepts.
    static void Name_Length(const std::string& name, const std::string& memberName);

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

// The address of a new generated variable in V memory for any data type of
// the V-memory widths (bit, byte, word, double word): the byte, word and
// double-word types share the places of SINT, INT and DINT. Empty for other
// types and when the memory is used up.
std::string NextVariableAddress(TDataType dataType);

}  // namespace zelk
