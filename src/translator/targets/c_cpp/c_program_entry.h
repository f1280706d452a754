#pragma once
// TProgramEntry_C: the C target's program entry. Every member becomes a
// header "Name.h" and a source "Name.c": a structure "struct NameData" with
// the member's variables and the data of its instances, a cold-start
// function "Name_cold_start" that gives them their initial values and a
// cycle function "Name" that runs the member's code on that structure. The
// resource also reads and writes the process image around its cycle, built
// with online presentation sends the stream after writing it
// (c_cpp_stream.h), and has the program's main function, which calls it
// forever.
//
// The generated code includes "iec1131/iec1131_std_types.h",
// "iec1131/iec1131_std_fb.h" and "ioplc/ioplc.h" of the runtime (runtime/).

#include "translator/targets/c_cpp/c_cpp_program_entry.h"

#include <string>

namespace zelk {

class TInstanceEntry;

class TProgramEntry_C : public TProgramEntry_Custom_C_Cpp {
public:
    using TProgramEntry_Custom_C_Cpp::TProgramEntry_Custom_C_Cpp;

    // The statement writer TC (c_writer.cpp).
    TSprache0Class GetPrapTypeSprachClass() const override;
    std::string GetDataTypStr(const TMsr& variable) const override;
    void TranslateTypeProgram(bool noOnline) override;
    void TranslateResource(bool& noOnline) override;
    std::string ImplementationFileExt() const override { return ".c"; }
    std::string DeclarationFileExt() const override { return ".h"; }
    void WriteImplementation() override;
    void WriteDeclaration() override;
    void WriteFunctionImplementation() override;
    void WriteFunctionDeclaration() override;
    void WriteDefaultValues() override;
    std::string FormatVariablenName(const TMsr& variable, std::string& addressText) const override;
    std::string ConstantLine(const TMsr& constant, const std::string& value) const override;
    std::string StringConstantLine(const TMsr& constant) const override;

    // The type a block variable is called by: a standard block's data type
    // text ("TON"), a user block's type name.
    static std::string GetFBTypeString(const TMsr& variable);
    // The access text of the variable without the member's data pointer: its
    // name (a parameter "instance.formal", a literal its C value) or its
    // place in the process image ("ioplc_data.I.X[10].Bit3" for I10.3, the
    // address text then "IX10.3"). A missing or malformed address raises
    // Exception.
    static std::string AccessText(const TMsr& variable, std::string& addressText);
    // What AccessText raises for the variable; empty when it takes it.
    static std::string AddressRefusal(const TMsr& variable);
    // What the member's code reads or writes: the access text, through
    // "Data->" for the variables of the member's data.
    static std::string DataAccessText(const TMsr& variable);

    void WriteInstances() override;
    std::string FormatFunctionCallBody(const TInstanceEntry& instance) const override;

protected:
    std::string ActualText(const TMsr& actual) const override;

private:
    void WriteColdStartPrototype();
    // The cold start: the instances' cold starts, then the default values.
    void WriteColdStart();
    // A header up to its data structure: guard, includes, enumerations.
    void WriteHeaderStart(bool userTypes);
};

} // namespace zelk
