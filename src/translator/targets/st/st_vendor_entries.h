#pragma once
// The two vendor variants of Structured Text: Phoenix Contact (language
// ST-Phoenix) and Bernecker + Rainer (ST-BuR). Both use the Structured Text
// writer unchanged; where the shared Structured Text code differs by
// language it asks Globals().ProjectLanguage (IsStructuredTextVendor).
//
// The Phoenix entry writes, besides the Structured Text lines, the interface
// of every program organisation unit as PLCopen XML into its declaration
// lines: the opening "<pou ...>" tag and "<interface>", and for function
// blocks and functions the variable groups and "</interface>". The PLCopen
// XML project writer of save to file joins these fragments with the bodies
// into the project file (plcopen_xml.h), and closes each pou. Every name,
// comment and value is escaped, every type written as a type element
// (plcopen_xml_text.h).
//
// The B&R entry differs from the Phoenix entry by its writer class and by
// its files: the Structured Text file alone, no project.

#include "translator/targets/st/st_program_entry.h"
#include "translator/targets/st/st_writer.h"

#include <string>

namespace zelk {

class TPhoenixContactST : public TST1131 {
public:
    using TST1131::TST1131;
};

class TBernUndRain_ST : public TPhoenixContactST {
public:
    using TPhoenixContactST::TPhoenixContactST;
};

class TProgramEntry_PhoenixContactST : public TProgramEntry_ST1131 {
public:
    using TProgramEntry_ST1131::TProgramEntry_ST1131;

    TSprache0Class GetPrapTypeSprachClass() const override;
    // The functionBlock head, the declarations, the state machine, the
    // interface with the online presentation attachment, END_FUNCTION_BLOCK.
    void TranslatePrAP(bool noOnline) override;
    // The program head in the declaration lines, then the Structured Text
    // program; the project writer takes the interface from its text.
    void TranslateTypeProgram(bool noOnline) override;
    // A foreign function block (with the online presentation the argument
    // gives) or a function with its interface; nothing without a writer.
    void TranslateFunction(bool noOnline) override;
    // The path followed by ".xml": the project file of save to file.
    std::string FormatDeclarationFileName(const std::string& path) const override;
    // The Structured Text file and the PLCopen XML project (st_files.h).
    std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const override;
    // "RESOURCE <name> ON <processor>  (*<comment>*)" and the date line. The
    // processor is the key "Processor" of section "ST-Phoenix", blanks
    // removed and cut before its first ","; one that holds more than
    // letters, digits, "-" and "." raises Exception.
    void WriteImplementationRes() override;
    // Why the processor of section "ST-Phoenix" (up to its first ",")
    // cannot stand behind ON; empty when it can.
    static std::string ProcessorRefusal(const TMappedIniFile& definitions,
                                        const std::string& resource);

    // The functionBlock head and "<interface>" in the declaration lines, then
    // the Structured Text head lines.
    void Write_BEGIN_FB(const std::string& name);
    // The interface of a function block: with online presentation first its
    // byte range in the stream (keys "FirstByteCount" and "LastByteCount")
    // and its attachment into the implementation lines, and the external
    // stream array; then the groups of local, output, input and in-out
    // variables, and "</interface>".
    void WriteDeclarationFB(bool noOnline);
    // The interface of a function: its local and input variables, and
    // "</interface>".
    void WriteDeclarationFC();
    // The function head with its return type, then the VAR_INPUT and VAR
    // sections; outputs, in-outs and temporaries are shown in a box.
    void WriteVariablesDeclarationFC();

    // The time stamp of lastChange: the local date and time of the build
    // clock as ISO 8601, "yyyy-mm-ddThh:mm:ss".
    static std::string DateAndTimeFc();

    // The opening pou tag of a unit: name, pouType and lastChange.
    static std::string PouHead(const std::string& name, const char* pouType);
};

class TProgramEntry_BernUndRain_ST : public TProgramEntry_PhoenixContactST {
public:
    using TProgramEntry_PhoenixContactST::TProgramEntry_PhoenixContactST;

    TSprache0Class GetPrapTypeSprachClass() const override;
    // The Structured Text file alone (st_files.h).
    std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const override;
};

}  // namespace zelk
