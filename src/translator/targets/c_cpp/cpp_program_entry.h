#pragma once
// TProgramEntry_Cpp: the C++ target's program entry. Every member becomes a
// header "Name.h" and a source "Name.cpp". A PRAP function-block type, a
// program type or a resource is a class "Name" with a constructor (initial
// values, then Init()), Init() (its instances' Init() and the FirstRun
// variable), Run() (one cycle) and the public member "Data", a structure
// "struct NameData" with the member's variables and its instances. The
// resource also reads and writes the process image (the object "ioplc")
// around its cycle and, built with online presentation, sends the stream
// after writing it (c_cpp_stream.h); the program that runs it is the
// engineer's.
//
// Functions and foreign and system function-block types keep the C form: a
// structure "struct NameData" and a function "Name" on a pointer to it; a
// function gives its result (the variable of its name), a block has a cold
// start "Name_cold_start" like in C.
//
// The generated code includes "iec1131/iec1131_std_types.h",
// "iec1131/iec1131_std_fb.h" and "ioplc/ioplc.h" of the runtime (runtime/).

#include "translator/targets/c_cpp/c_cpp_program_entry.h"

#include <string>

namespace zelk {

class TInstanceEntry;

class TProgramEntry_Cpp : public TProgramEntry_Custom_C_Cpp {
public:
    using TProgramEntry_Custom_C_Cpp::TProgramEntry_Custom_C_Cpp;

    // The statement writer TCpp (cpp_writer.cpp).
    TSprache0Class GetPrapTypeSprachClass() const override;
    void TranslateTypeProgram(bool noOnline) override;
    void TranslateResource(bool& noOnline) override;
    std::string ImplementationFileExt() const override { return ".cpp"; }
    std::string DeclarationFileExt() const override { return ".h"; }
    void WriteImplementation() override;
    void WriteDeclaration() override;
    void WriteFunctionImplementation() override;
    void WriteFunctionDeclaration() override;
    std::string FormatVariablenName(const TMsr& variable, std::string& addressText) const override;

    // The text that reads or writes the variable in a member of the list:
    // a name ("Data.x" through the member's data, "Data.T1.Data.Q" for a
    // block's parameter, a literal its C++ value) or its place in the process
    // image ("ioplc.Data.I.W[2]" for an INT at I4.0, the address text then
    // "IW4", as the build's overlap test reads it). dataPrefix is how the
    // member reaches its data: "Data." in a class, "Data->" in C form. A
    // missing, malformed or misaligned address raises Exception.
    static std::string AccessText(const TMsr& variable, const TMsrList& list,
                                  const std::string& dataPrefix, std::string& addressText);
    // What AccessText raises for the address of an addressed variable;
    // empty when it takes it (and for every other variable).
    static std::string AddressRefusal(const TMsr& variable);
    // A block that has the C form in C++: a called function, a foreign or a
    // system block (as its parameter list says); standard blocks and PRAP
    // blocks are classes.
    static bool IsCFormBlock(const TMsr& block);
    // A member type written in C form.
    static bool IsCFormMember(TMemberType memberType);

    void WriteInstances() override;
    // "Data.I.Run();" for a class, the C call for an instance of C form.
    std::string FormatFunctionCallBody(const TInstanceEntry& instance) const override;

protected:
    // "Data." in a class, "Data->" in a member of C form.
    std::string DataPrefix() const override;
    // "I.Data." for an instance of a class, "I." for one of C form.
    std::string InstanceDataText(const TInstanceEntry& instance) const override;
    // "Data.Main.Data.".
    std::string ProgramDataText(const std::string& program) const override;
    // "Data.x" of the member's data, "Data.X.Data.Y" of its instance X.
    std::string ActualByNameText(const std::string& actual) const override;
    // "x" of the member's data, without "Data.".
    std::string StreamAccessText(const TMsr& variable) const override;
    // "c.Data.CV": a standard block is a class.
    std::string BlockPartText(const std::string& block, const std::string& part) const override;

private:
    // Whether the instance's type has the C form: a called function, or a
    // block whose variable in the member's list says so.
    bool IsCFormInstance(const TInstanceEntry& instance) const;
    // A header up to its data structure: guard, includes, enumerations.
    void WriteHeaderStart(bool standardBlocks);
    // Each instance started as its kind is: a class by Init(), a block of C
    // form by its cold start.
    void WriteInstanceInits();
    // The variable of the member's name that a function gives back; null
    // when there is none or it cannot be returned.
    const TMsr* FunctionResult() const;
};

} // namespace zelk
