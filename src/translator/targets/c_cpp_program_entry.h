#pragma once
// TProgramEntry_Custom_C_Cpp: the program entry shared by the C and C++
// targets. It writes what both languages share: the header of a user data
// type, constants, enumeration types, the structure members of a member's
// data, local temporaries, include lines and the order in which a member's
// code is put together; and it names the generated files, a header and a
// source per member, whose names are the member name cut to 32 characters.
//
// Two members of one build whose cut names are the same are refused: when
// the compiler keeps the build's file names (Globals().C_Cpp_FileNames), the
// second one fails instead of overwriting the first one's files.

#include "translator/program_entry.h"

#include <cstdint>
#include <string>

namespace zelk {

class TInstanceEntry;

class TProgramEntry_Custom_C_Cpp : public TProgramEntry {
public:
    using TProgramEntry::TProgramEntry;

    // The declaration text of a variable's type (for strings and arrays with
    // the name, as C declares them).
    std::string GetDataTypStr(const TMsr& variable) const override;
    TAlignmentAt GetAlignmentAt() const override { return alg32Bit; }
    std::int32_t GetMaxBitCount() const override { return 7; }
    void TranslatePrAP(bool noOnline) override;
    // The header of a user data type (array, structure, enumeration, string)
    // from the member's language definition of the current language.
    void TranslateStructures() override;
    void TranslateFunction(bool noOnline) override;
    // The path with its file name cut to 32 characters and the extension of
    // the entry.
    std::string FormatDeclarationFileName(const std::string& path) const override;
    std::string FormatImplementationFileName(const std::string& path) const override;
    bool SeparateFiles() const override { return true; }

    // --- Parts the languages fill ---------------------------------------------
    virtual void WriteImplementation();
    virtual void WriteDeclaration();
    virtual void WriteFunctionImplementation();
    virtual void WriteFunctionDeclaration();
    // "<access> = <value>;" per variable with a value of its own.
    virtual void WriteDefaultValues();
    virtual void WriteInstancesDict();
    // The access text of the variable; addressText receives its address as
    // the address test reads it (empty when it has none).
    virtual std::string FormatVariablenName(const TMsr& variable, std::string& addressText) const;
    // The lines of a constant and of a string constant.
    virtual std::string ConstantLine(const TMsr& constant, const std::string& value) const;
    virtual std::string StringConstantLine(const TMsr& constant) const;

    // --- Shared parts -------------------------------------------------------
    void WriteAllConstants(TStringList& lines);
    void WriteEnumTypDef(std::int32_t enumVarKey);
    void WriteAllEnumTypDefs();
    void WriteIncludeInstancesHeaders();
    void WriteDDT_IncludeTypeDef();
    // Warns (flWarning) when the address is taken by another variable of the
    // build, while the build keeps its addresses and no place holders are used.
    void Custom_AddressTest(const std::string& name, const std::string& address) const;
    void WriteAllVariablesByStorageType(TStorageType storage, bool bitField);
    void WriteStructByStorageType(TStorageType storage, const std::string& dataName);
    void WriteImplementationRunMethod();
    void WriteLocalTempVariables();
    void WriteVariableInStruct(std::int32_t index, bool bitField);

    // "<type> <name>" as C declares the variable.
    std::string Declarator(const TMsr& variable) const;
    // The member's header as include lines name it ("Name.h").
    std::string DeclarationName() const;
    // The include guard: the member name with its extension replaced by "_H".
    std::string Guard() const;
    bool HasStorage(TStorageType storage) const;
    bool HasVariablesOrInstances() const;
    static bool IsStructureInstance(const TInstanceEntry& instance);

protected:
    // Notes the member's file name for the build; Exception when another
    // member has it.
    void CheckFileName() const;
};

} // namespace zelk
