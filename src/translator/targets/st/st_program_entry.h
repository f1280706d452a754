#pragma once
// TProgramEntry_ST1131: the program entry of the Structured Text target, one
// per translated member. It writes the program organisation unit around the
// statements of its writer (TST1131, st_writer.h): the FUNCTION_BLOCK,
// FUNCTION or PROGRAM frame or the TYPE of a structure, and the variable
// sections with their declarations. Its naming operations (its base
// TST1131Names, st_names.h) turn variables, literals and addresses into
// Structured Text; the writer uses them too.
//
// Sections are written in this order: VAR CONSTANT, VAR_INPUT, VAR_OUTPUT,
// VAR_IN_OUT, VAR, VAR_TEMP, VAR_EXTERNAL (the vendor variants write
// neither VAR CONSTANT nor VAR_TEMP); a section with nothing declared is
// left out. The entry adds two variables of its own to the member's list:
// "OffSet" (the first byte of a function block's online presentation data)
// and "STATE" (the state number of a state machine). Texts of the engineer
// that stand in comments or string literals are made safe to stand there
// (st_texts.h).
//
// A program's body is the calls of its instances (st_instances.cpp). A
// resource is written with its global variables, tasks and program
// instances, and for the Phoenix variant with the online presentation's
// stream array and its sender (st_resource.cpp). The online presentation
// attachment that copies a member's values into the stream is in
// st_stream.cpp.

#include "translator/program_entry.h"
#include "translator/targets/st/st_names.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace zelk {

class TInstanceEntry;
class TMappedIniFile;
class TMsr;
class TStringList;

class TProgramEntry_ST1131 : public TProgramEntry, public TST1131Names {
public:
    TProgramEntry_ST1131(TMemberType memberType, TMsrList* msrList, TInstancesDict* instances,
                         const std::string& version, TCompilerMessages onMessages);
    ~TProgramEntry_ST1131() override;

    // --- Framework operations ---------------------------------------------------
    TSprache0Class GetPrapTypeSprachClass() const override;
    // Heading, declarations, the writer's state machine and statements,
    // END_FUNCTION_BLOCK.
    void TranslatePrAP(bool noOnline) override;
    // Heading, declarations, the instance calls and, with online
    // presentation, the attachment; END_PROGRAM also when writing fails.
    void TranslateTypeProgram(bool noOnline) override;
    // TYPE ... END_TYPE: a STRUCT of the member's variables, or, for a
    // member of fewer than two variables whose language definitions name a
    // type, that type under the member's name.
    void TranslateStructures() override;
    // A foreign function block (always without online presentation) or a
    // function; nothing for a system function block.
    void TranslateFunction(bool noOnline) override;
    // "RESOURCE <name> ON <processor>", its VAR_GLOBAL section, a TASK line
    // per task, the program instances "WITH" their tasks, END_RESOURCE (the
    // task and instance lines in the forms of IEC 61131-3, in the vendor
    // variants in the forms of their tools; st_resource.cpp). For
    // the Phoenix variant with online presentation (noOnline false) it first
    // checks the processor -- one that cannot send switches the online
    // presentation off (noOnline becomes true) -- and writes ahead the
    // stream's array type TONLPRES_ARRAY and the program Send_OnlPres that
    // fills and sends it, with its task ONLPRS. The link's address and the
    // sender task's interval and priority are asked in the build's pre-pass
    // (TaskDataDone false). A task without PRIORITY that a program instance
    // runs in, and values that cannot stand in a TASK line, raise Exception.
    void TranslateResource(bool& noOnline) override;
    std::string FormatDeclarationFileName(const std::string& path) const override;
    // The path followed by ".ST".
    std::string FormatImplementationFileName(const std::string& path) const override;
    std::string DeclarationFileExt() const override;
    bool SeparateFiles() const override;
    // The Structured Text file, for a configuration the configuration's
    // (st_files.h).
    std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const override;

    // --- Own operations -------------------------------------------------------------
    // The variable sections, then an empty line (the writer's first line).
    virtual void WriteVariablesDeclarationFB(bool noOnline);
    // "FUNCTION_BLOCK  <name>" with the date, time and version pragmas.
    void Write_BEGIN_FB(const std::string& name);
    void WriteTailFB();
    // The heading of a foreign function block or a function.
    void WriteImplementationFC(const std::string& name);
    void WriteStructByStorageType(TStorageType usage, const std::string& keyword);
    void WriteAllVariablesByStorageType(TStorageType usage);
    // Addressed variables of programs and resources, then the instances.
    void WriteInstancesVarDeclaration();

    // The instance calls of a program in calling order, then its
    // VAR_EXTERNAL section cut down to the externals the calls use (the
    // section is removed when they use none). position receives the index
    // of the first call line, -1 when there is none; without calls the
    // declarations of the online presentation's ONLPRES_ARRAY and OffSetPgm
    // are dropped.
    virtual void WriteInstancesDict(std::int32_t& position);
    // One instance's call: "inst(", a line per parameter, ");" closing the
    // last one, then the assignments behind the call. Structures write
    // nothing; an instance without parameters is called as "inst();".
    void WriteInstance(const TInstanceEntry& instance);
    // The parameters of the call begun at the line headLine: inputs, outputs
    // and in-outs as "F := A," and "F => A," (outputs as "A := inst.F;"
    // behind the call in output mode 2; a function's result as
    // "A := f(" at the head). With online presentation the call takes the
    // program's running offset ("OffSet := OffSetPgm,") and hands the
    // advanced one back ("OffSetPgm := inst.OffSet;"). A formal and actual
    // of different data types raise Exception; a parameter without actual
    // is shown in a box and left out.
    void WriteParamDict(const TInstanceEntry& instance, std::int32_t headLine);
    // "RESOURCE <name> ON <processor>  (*<comment>*)" and the date line;
    // the processor is the key "Processor" of section "ST". A processor that
    // is no name raises Exception.
    virtual void WriteImplementationRes();
    // Why the processor of the resource's definitions cannot stand behind
    // ON (key "Processor" of section "ST"); empty when it can. A build
    // checks it before it starts, the writer once more.
    static std::string ProcessorRefusal(const TMappedIniFile& definitions,
                                        const std::string& resource);
    // The online presentation of a program: its byte range in the stream
    // recorded (RecordProgramStream), and its attachment written when it
    // declared the stream and the working variables.
    virtual void WriteAttachmentOnlPres(std::int32_t firstCallLine);
    // The online presentation attachment of a member into lines, by its
    // member type: a function block's values relative to its OffSet, which
    // it moves on by its block length (endOffset); a program's values at
    // ByteCount, with the start of its instances' offset chain before the
    // line firstCallLine (-1: no calls); a resource's stream header (five
    // words) and values from byte 0. A header value outside 0..1460 raises
    // Exception. Working variables the member did not need are removed from
    // the lines, and a member with nothing to send is marked "NO" in its key
    // "OnlPresCode".
    static void WriteAttachmentOnlPres(TStringList& lines, TMsrList& msrList,
                                       std::int32_t& endOffset, std::int32_t firstCallLine);

    bool PresentationOff = true;
    std::string CurrentSection;
    std::unique_ptr<TStringList> ExternalLines;  // a program's VAR_EXTERNAL lines
    std::unique_ptr<TStringList> CallLines;      // assignments behind an instance call
    std::unique_ptr<TStringList> OwnNames;       // a program's own names, upper case
    std::int32_t EndOffset = 0;

protected:
    // Whether the writer has a state machine, and whether it is combinational.
    bool HasStateMachine() const;
    bool IsCombinational() const;

private:
    // The Phoenix variant's online presentation ahead of the resource: the
    // processor check, the link's address, the stream's array type and the
    // program Send_OnlPres with the resource's attachment.
    void WriteOnlinePresentationSender(bool& noOnline);
    // The sender task's interval and priority, asked in the pre-pass.
    void AskSenderTask();
    void WriteTasks();
    void WriteProgramInstances();

    // Whether the first "_" field of the key "OnlPresCode" (section
    // "ST-Phoenix") of the member's language definitions is "YES": a program
    // that writes the online presentation attachment.
    bool OnlPresCodeYes() const;
    // The VAR_EXTERNAL lines the actual variable uses into ExternalLines.
    void CollectExternals(const std::string& actualName);
    // The text of a constant actual of the formal parameter.
    std::string ConstantActual(const TMsr& formal, const std::string& text) const;
    // Adds a declaration line unless the unit holds it already.
    void AddDeclaration(const std::string& line);
    void CloseSection(const std::string& keyword);
    // The declared value text of a variable's initial value.
    std::string InitialValueText(const TMsr& variable) const;
    void DeclareQualified(const TMsr& variable);
    void AddGeneratedVariable(const std::string& name, TStorageType usage,
                              const std::string& initialValue, const std::string& comment,
                              const std::string& measurement);

    std::unordered_set<std::string> FDeclared;  // the declaration lines, upper case
};

}  // namespace zelk
