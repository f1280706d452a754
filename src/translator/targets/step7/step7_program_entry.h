#pragma once
// TProgramEntry_Step7: the program entry of the STEP 7 targets (S7-300 and
// S7-400). It translates one member into two line lists: the STEP 7 source
// (the implementation lines, saved as ".awl") with the blocks of the member,
// and the member's rows of the STEP 7 symbol table (the declaration lines,
// saved as ".sdf"). The statements inside the blocks come from the statement
// writer (step7_writer.h); the entry writes everything around them.
//
//   step7_operands.cpp   operand texts, literals, names (TStep7Operands,
//                        step7_operands.h, the entry's base)
//   step7_blocks.cpp     the translate operations, block frames, variable
//                        sections
//   step7_symbols.cpp    symbol-table rows, their addresses and the block
//                        numbers of a build
//   step7_instances.cpp  instance data blocks, multi-instances, instance calls
//   step7_resource.cpp   a resource: global data block, organisation blocks
//                        (step7_organisation_blocks.cpp)
//   step7_stream_sender.cpp  the resource's sending of the online
//                        presentation stream (TStep7StreamSender, which the
//                        resource's code makes and names)
//   step7_stream.cpp     the online presentation attachment: the code that
//                        copies live values into the stream area
//
// Every block number (FB, FC, DB, UDT, OB) given in the symbol table of a
// build is noted in the build's working list FB_FC_DB_Test with the symbol
// it belongs to; a number given twice to different symbols fails the member
// (STEP 7 would refuse the table). The list is the compiler's during a
// build; an entry used outside one notes its numbers in a list of its own.
//
// Prompts of the resource (connection, connection ID, interval): a prompt
// closed without OK keeps the value it showed; a value that is still not
// accepted then fails the member with a message saying what is missing.

#include "shared/string_list.h"
#include "translator/program_entry.h"
#include "translator/targets/step7/step7_operands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TInstanceEntry;
class TMsr;
class TStep7StreamSender;

class TProgramEntry_Step7 : public TProgramEntry, public TStep7Operands {
public:
    // The entry and its sender of the stream (step7_resource.cpp).
    TProgramEntry_Step7(TMemberType memberType, TMsrList* msrList, TInstancesDict* instances,
                        const std::string& version, TCompilerMessages onMessages);
    ~TProgramEntry_Step7() override;

    // Symbol-table comments are cut to this many characters.
    static constexpr std::size_t MaxCommentLength = 80;
    // The section of the STEP 7 keys in a member's language definitions.
    static constexpr char Section[] = "S7";
    // A program type's running offset of its instances in the stream.
    static constexpr char OffSetPgmDeclaration[] = "OffSetPgm : INT; //aut. inserted";

    // --- Operand texts (the others in step7_operands.h) -------------------------
    // The absolute address of a symbol-table row (step7_symbols.cpp): the
    // declared address with its area and width ("EB 5", "T 3"), checked
    // against the data type (a mismatch is shown in an error box and gives
    // the empty text) and against the addresses given before in this build
    // (a crossing is reported as flWarning); the place holder of the area
    // when AddressPlaceHolder is set. Empty without address.
    std::string GetAddressString(const TMsr& variable) const;

    // --- Program entry operations ---------------------------------------------
    TAlignmentAt GetAlignmentAt() const override { return alg16Bit; }
    std::int32_t GetMaxBitCount() const override { return 7; }
    // A PRAP function-block type: its instance data blocks, the function
    // block with its sections and the state machine. Without "FBNumber"
    // Exception "No FB number given to FB \"<name>\"".
    void TranslatePrAP(bool noOnline) override;
    // A program type: a function block ("FBNumber"), a function
    // ("FCNumber") or both, whose body calls the program's instances, with
    // the online presentation attachment. Without either number Exception
    // "Neither FB nor FC number given to programm \"<name>\"".
    void TranslateTypeProgram(bool noOnline) override;
    // A resource (step7_resource.cpp); may set noOnline when the CPU offers
    // no link for the online presentation.
    void TranslateResource(bool& noOnline) override;
    // A structure type: a user data type, or an entry of DDT_List for an
    // array or string type.
    void TranslateStructures() override;
    // A foreign function-block type, a system function-block type (its
    // symbol row only) or a function.
    void TranslateFunction(bool noOnline) override;
    // name + DeclarationFileExt / ImplementationFileExt.
    std::string FormatDeclarationFileName(const std::string& name) const override;
    std::string FormatImplementationFileName(const std::string& name) const override;
    std::string ImplementationFileExt() const override { return ".awl"; }
    std::string DeclarationFileExt() const override { return ".sdf"; }
    // A STEP 7 resource is one source file and one symbol table.
    bool SeparateFiles() const override { return false; }
    // The source and the symbol table; the resource's code shows itself live
    // where its processor offers a link (step7_files.cpp).
    std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const override;
    // The highest DB number of the target (filled by S7-300 only).
    virtual std::int32_t MaxDB_Nr() const;

    // --- Block frames -------------------------------------------------------------
    // Three header lines each: the block line, the title with the date and
    // time of the build clock, the version.
    void WriteImplementationFB(const std::string& name);
    void WriteProgrImplementationAsFC(const std::string& name);
    // The return type is the type of the variable named like the function,
    // "VOID" without one.
    void WriteImplementationFC(const std::string& name);
    void WriteImplementationDB(const std::string& name);
    // The online presentation tail of a function-block type when due, the
    // symbol rows of the library functions the block calls, the block end.
    void WriteTailFB();
    void WriteTailProgrAsFC();
    void WriteTailFC();
    void WriteVariablesDeclarationDB();
    void WriteTailDB();

    // --- Variable sections --------------------------------------------------------
    // VAR_INPUT, VAR_OUTPUT, VAR_IN_OUT, VAR, VAR_TEMP, then BEGIN, NETWORK
    // and the line the statement writer fills.
    void WriteVariablesDeclarationFB();
    // The same without VAR (a function has no static data).
    void WriteVariablesDeclarationFC();
    // One section with its variables (and multi-instances for VAR) when it
    // has any; the declarations of the online presentation's own variables.
    void WriteStructByStorageType(TStorageType storage, const std::string& keyword);
    void WriteAllVariablesByStorageType(TStorageType storage);

    // --- Symbol table -------------------------------------------------------------
    // The member's block row and the rows of its address variables.
    void WriteDeclarationFB();
    // A function's or system function block's row and address rows.
    void WriteDeclarationFC();
    // The rows of the instance data blocks of the member's instances.
    void WriteDeclarationDB();
    // The row of a user data type.
    void WriteDeclarationUDT();
    // The rows of the member's call-function instances with an "FCNumber".
    void WriteInstanceDeclarationFC();

    // --- Instances ----------------------------------------------------------------
    // An instance data block for every instance with a "DBNumber".
    void WriteInstanceDBs();
    // Calls of all instances; firstCall becomes the index of the first call
    // of a block instance, -1 when the member has instances but calls none.
    void WriteInstancesDict(std::int32_t& firstCall);
    void WriteInstance(TInstanceEntry& instance, std::int32_t& firstCall);
    // The parameter lines of a call, inputs, return value, outputs,
    // special parameters and in/outs; the last one without comma.
    void WriteParamDict(TInstanceEntry& instance);
    // The multi-instances among the statics, structures first, each as
    // <instance> : "<type>"; with its type's quoted symbol.
    void WriteInstancesVarDeclaration();
    // Whether some instance has no "DBNumber" (is a multi-instance).
    bool NeedToWriteInstancesVarDeclaration() const;

    // --- Resource (step7_resource.cpp) ---------------------------------------------
    // The global data block, the connection data and the sending function.
    void WriteImplementationRes();
    // The tasks' symbol rows and the trigger of the stream.
    void WriteDeclarationOB();
    // Instance data blocks and one organisation block per task.
    void WriteTaskDict();
    void WriteImplementationOB(const std::string& name);
    // The start information of OB n as temporaries, then the block's start;
    // an OB without one raises Exception "SORRY, by the present version
    // unrecognized/unsupported OB NUMBER: \"<n>\"".
    void WriteVariablesDeclarationOB(std::int32_t obNumber);
    void WriteTailOB();

    // --- Online presentation stream (step7_stream.cpp) ---------------------------------
    // Writes one member's attachment into lines: the transfers of its live
    // values into the stream area from FirstMB on (a resource: the body
    // header and its own data; a program type: its data and the start of
    // the offset chain of its instances; a function-block type: its
    // instance block, relative to address register 1). ownBytes gets a
    // function-block type's block length. ByteCount (Globals) counts on.
    static void WriteAttachmentOnlPres(TStringList& lines, TMsrList& msrList,
                                       const std::string& resourceName, std::int32_t firstCall,
                                       std::int32_t& ownBytes, std::int32_t firstMB);

    bool NoOnline = false;           // the member is built without online presentation
    std::int32_t OwnStreamBytes = 0;  // the instance block length of a function-block type

protected:
    // The text of a STEP 7 key of the member (empty when missing).
    std::string S7Key(const char* key) const;
    // The same of an instance's own definitions and of its type's.
    static std::string InstanceKey(const TInstanceEntry& instance, const char* key);
    static std::string TypeKey(const TInstanceEntry& instance, const char* key);
    // Whether this member carries the online presentation.
    bool WithOnlineStream() const;
    // The symbol-table row of four quoted fields; the comment on one line
    // and cut to MaxCommentLength.
    static std::string SymbolRow(const std::string& symbol, const std::string& address,
                                 const std::string& dataType, const std::string& comment);
    // Notes the block (kind "FB", "FC", "DB", "UDT", "OB" and number) for
    // the symbol: false when the symbol has it already, true when it is new.
    // A number given to another symbol raises Exception with the text.
    bool UseBlock(const std::string& kind, const std::string& number,
                  const std::string& symbol, const std::string& failure);
    // The symbol rows of the library functions the block's code calls.
    void WriteLibraryRows();
    // The symbol rows of the member's address variables.
    void WriteAddressRows();

private:
    // The lines WriteParamDict writes.
    std::vector<std::string> ParamLines(TInstanceEntry& instance);
    // Whether the resource has a global data block (step7_resource.cpp).
    bool HasGlobalData() const;
    // The program's and function block's bookkeeping of the stream
    // (step7_stream.cpp).
    void WriteProgramStream(std::int32_t firstCall);
    void WriteFunctionBlockStream();

    friend class TStep7StreamSender;

    std::unique_ptr<TStringList> FOwnBlocks;      // the noted blocks outside a build
    std::unique_ptr<TStep7StreamSender> FSender;  // the resource's sending of the stream
};

}  // namespace zelk
