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
#include "translator/targets/c_cpp/c_cpp_online.h"

#include <cstdint>
#include <string>

namespace zelk {

class TInstanceEntry;

class TProgramEntry_Custom_C_Cpp : public TProgramEntry, public TCCppDataReach {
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
    // A header and a source per member; the resource's code always shows
    // itself live (c_cpp_files.cpp).
    std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const override;

    // --- Parts the languages fill ---------------------------------------------
    virtual void WriteImplementation();
    virtual void WriteDeclaration();
    virtual void WriteFunctionImplementation();
    virtual void WriteFunctionDeclaration();
    // "<access> = <value>;" per variable with a value of its own.
    virtual void WriteDefaultValues();
    // The statement that copies a STRING variable's initial value into its
    // characters at access; raises Exception when the value is longer than
    // the variable holds.
    std::string StringInitialisation(const TMsr& variable, const std::string& access) const;
    // The calls of a program's or a resource's instances: per instance (but
    // structures) its inputs, its call, its outputs.
    virtual void WriteInstancesDict();
    // The call line of an instance.
    virtual std::string FormatFunctionCallBody(const TInstanceEntry& instance) const;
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
    // The member's data structure "struct <member>Data": its variables by
    // storage, then its instances after the comment when given; the empty
    // line, when asked, before its end. Written also when empty: the data of
    // an instance must be complete.
    void WriteDataStructure(const char* instancesComment, bool emptyLineAtEnd);
    // The members of the data structure for the member's instances.
    virtual void WriteInstances();
    void WriteImplementationRunMethod();
    // The start of a member's source: the include of its header, then its
    // constants.
    void WriteSourceStart();
    // The assignments of the instance's parameters of the storage (inputs
    // before its call, outputs after it). A program's parameter bound to a
    // resource variable goes to the resource's hand-over lists instead; the
    // resource assigns it around the call of its program instance.
    void WriteParamByStorageType(TStorageType storage, const TInstanceEntry& instance);
    void WriteLocalTempVariables();
    void WriteVariableInStruct(std::int32_t index, bool bitField);

    // "<type> <name>" as C declares the variable.
    std::string Declarator(const TMsr& variable) const;
    // The member's header as include lines name it ("Name.h").
    std::string DeclarationName() const;
    // The include guard: the member name with its extension replaced by "_H".
    std::string Guard() const;
    bool HasVariablesOrInstances() const;
    static bool IsStructureInstance(const TInstanceEntry& instance);
    // A literal of a formula, written as its value.
    static bool IsLiteral(const TMsr& variable);
    // Whether the lines hold this line exactly.
    static bool ContainsLine(const TStringList& lines, const std::string& line);
    // The address of a variable of the process image as the build's overlap
    // test (Custom_AddressTest) reads it: area letter, width, byte and, for a
    // bit (".Bit3"), its number: "IW4", "IX10.3".
    static std::string OverlapAddress(const std::string& area, const std::string& width,
                                      const std::string& byte, const std::string& bitText);
    // What the access text of the target raises for the variable (its
    // address test before a build); empty when it takes the variable.
    using TAccessTextOf = std::string (*)(const TMsr& variable, std::string& addressText);
    static std::string AccessRefusal(TAccessTextOf accessText, const TMsr& variable);

    // --- Online presentation (c_cpp_online.h) -------------------------------
    // The member's part of its resource's online presentation stream.
    TCCppOnlinePresentation OnlinePresentation{*this, *this};

protected:
    // Notes the member's file name for the build; Exception when another
    // member has it.
    void CheckFileName() const;

    // --- How the languages reach data (TCCppDataReach; C forms here) -------
    std::string StreamAccessText(const TMsr& variable) const override;
    std::string BlockPartText(const std::string& block, const std::string& part) const override;
    std::string DataPrefix() const override;
    std::string InstanceDataText(const TInstanceEntry& instance) const override;
    std::string ProgramDataText(const std::string& program) const override;
    // What the member's code reads or writes for an actual parameter, and for
    // one named by its text.
    virtual std::string ActualText(const TMsr& actual) const;
    virtual std::string ActualByNameText(const std::string& actual) const;

    // The assignment lines a program type hands to the resource that runs it
    // (Globals().C_Cpp_InputVariable_ResAss and ..._OutputVariable_ResAss):
    // the build's lists, or made here on first use outside a build.
    static TStringList& ResourceInputs();
    static TStringList& ResourceOutputs();
    // After a resource's source: the build's lists are emptied, lists made
    // here are dropped (the types recorded for the online presentation too).
    static void FreeResourceHandOver();
};

} // namespace zelk
