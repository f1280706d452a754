#pragma once
// TCompiler: the driver of every build of the translator. Its host asks it
// to translate the members of a resource below a root member
// (TranslateTree); it builds the dependence tree and the build order
// (source_list.h), walks the order, and hands each member, by its member
// type, to the program entry of the resource's language (the language
// switch, language_switch.h). With the online presentation it first runs a
// pre-pass over the resource, the program types and the function-block
// types that counts the bytes of the online presentation stream and fixes
// the stream's length. It owns the progress window, routes every build
// message to OnCompilerMessages and lets the user cancel.
//
// The compiler does not know where members come from or where results go.
// That is the database side: the pure virtual operations under "The
// database side" below, which the project database fills (and the tests
// fill from memory). It gives the members of a resource, a member's
// variable list with its formulas parsed into statement lists, its
// instances, its source texts (net interface script and language
// definitions) and the resource's language, and it stores the generated
// lines and the changed language definitions.
//
// Every build ends through DoOnCompilingDone or DoOnCompilingBreak, whatever
// fails on the way: a database side that locks the project in
// DoOnStartCompiling unlocks it in both. Save to file (SaveGenerated,
// compiler_save.cpp) runs in the same bracket.

#include "shared/domain_enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class IBuilderForm;
class TEquivalenceRelation;
class TInstancesDict;
class TMsrList;
class TPrapSrcOpDict;
class TProgramEntry;
class TSourceList;
class TStringList;
struct TProgramEntryClass;

// The length of the online presentation stream for the data length the
// writers counted: one tenth more as reserve (rounded to the nearest
// integer, halves to even), but never more than MaxStreamLength; 0 gives
// DefaultStreamLength (both in program_entry.h). A data length above
// MaxStreamLength cannot be sent and raises Exception "The calculated
// Length of stream results <n> BYTE\n\rIt exceeds the allowed length of
// 1460 BYTE!".
std::int32_t OnlineStreamLength(std::int32_t length);

// The member types a build translates and save to file writes files for:
// the types and the resource. Instances, calls and tasks are only reached.
bool IsTranslatedMember(TMemberType type);

// A member's stored declaration text (SetCodeLists: the variable list's
// comma text as the first line, the declaration lines after it) as save to
// file takes it: Variables := the variable list's lines' text, Declaration
// := the text of the lines after the first (both empty for an empty text).
void SplitStoredDeclaration(const std::string& Stored, std::string& Variables,
                            std::string& Declaration);

class TCompiler {
public:
    TCompiler();
    virtual ~TCompiler();
    TCompiler(const TCompiler&) = delete;
    TCompiler& operator=(const TCompiler&) = delete;

    // --- Properties ---------------------------------------------------------
    // Target language of the resource being built; spr_none_Language at first.
    TLanguage Language() const { return FLanguage; }
    void SetLanguage(TLanguage Value) { FLanguage = Value; }
    // Set by the progress window's Cancel; the next build message stops the build.
    bool IsCanceling() const { return FIsCanceling; }
    // Version text handed to every program entry ("0.0" at first).
    const std::string& Version() const { return FVersion; }
    void SetVersion(const std::string& Value) { FVersion = Value; }
    // Case-sensitive variable names; handed to the database side with every
    // variable list it reads.
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    // The project text of the progress window; a member's description while
    // it is translated.
    const std::string& ProjectCaption() const { return FProjectCaption; }
    void SetProjectCaption(const std::string& Value) { FProjectCaption = Value; }
    // Stores the resource key and takes its language (SetLanguageByResID).
    void SetResID(std::int32_t ID);
    std::int32_t ResID() const { return FResID; }
    void SetRootID(std::int32_t ID) { FRootID = ID; }
    std::int32_t RootID() const { return FRootID; }

    // Every forwarded build message: kind, text and this compiler as sender.
    TOnProjectMessages OnCompilerMessages;

    // The dependence tree and build order of the current build.
    TSourceList& SourceList() const { return *FSourceList; }
    // The progress window (through translator_windows.h).
    IBuilderForm& BuilderForm() const { return *FBuilderForm; }

    // --- The build ------------------------------------------------------------
    // Builds the members below RootID of resource ResID: every member reached
    // with ForceAll, else the out-of-date ones and those depending on them;
    // NoOnline leaves the online presentation out. Mode is handed to the
    // translation of the function-block types (the host passes the member
    // name). A failure is reported as "Exception Raised: <message>" (flError)
    // and ends the build through DoOnCompilingBreak; gives true only for a
    // build that ended through DoOnCompilingDone. An exception outside the
    // Exception family passes on after the break path ran.
    bool TranslateTree(std::int32_t ResID, std::int32_t RootID, bool ForceAll, bool NoOnline,
                       const std::string& Mode);

    // The message sink of the build and of every program entry and language
    // object: lets the windows process pending events (so Cancel can be
    // pressed), raises EUserBreakException "Termination by User" once after a
    // Cancel, counts hints, warnings and errors in the progress window, shows
    // status, line and project texts there, and forwards flInfo, flHint,
    // flWarning, flError and flBuilderCaption to OnCompilerMessages.
    void DoOnCompilerMessages(TCompilerFlags Kind, const std::string& Msg);
    // The progress window's buttons: OK does nothing, Cancel sets IsCanceling.
    void DoOnCloseOK(IBuilderForm& Sender);
    void DoOnCloseCancel(IBuilderForm& Sender);

    // The program-entry class of Language (GetProgramEntryClass); raises the
    // language switch's error for a language that cannot be built.
    virtual const TProgramEntryClass& GetProgramEntrySprachClass() const;

    // --- Save to file (compiler_save.cpp) ---------------------------------------
    // The output folder of SaveGenerated: Path with "/" appended unless it
    // ends with one. An empty Path stays empty, and SaveGenerated refuses it.
    void SetRepository(const std::string& Path);
    const std::string& Repository() const { return FRepository; }

    // Writes the stored results of the members below RootID of resource
    // ResID into the repository, as the files of the resource's language
    // (which the language's program entry names and writes,
    // language_files.h), with the online data file named after the root
    // member (filled with the members when WithOnlineData is set). Nothing
    // is translated: a member still to build stops the save with
    // "!!! \"<name>\" OUT OF DATE !!!" (flError) and Exception "Cannot
    // export generated code".
    //
    // ResourceCount is the number of resources when a configuration is saved
    // (then Name is the configuration's name, which names the configuration
    // file of Structured Text), else 0 and Name is the resource's name;
    // AllFiles writes every type member's files on its own; OnlineVarList is
    // the resource's online presentation variable list; PreventOnline writes
    // "EnableOnline=false" into the resource's definitions.
    //
    // Before anything is written the repository must be a writable folder
    // and every name that becomes a file name must stay a file name in it;
    // two members never write one file. Each file is written under a
    // temporary name beside it and takes its name only when it is complete:
    // the files of a member once all of them are, the root's files and the
    // online data file once the whole save is. A failure leaves the earlier
    // files as they were, ends through DoOnCompilingBreak and passes on.
    void SaveGenerated(std::int32_t ResID, std::int32_t ResourceCount, std::int32_t RootID,
                       bool AllFiles, bool WithOnlineData, const TStringList& OnlineVarList,
                       const std::string& Name, bool PreventOnline);

    // Hands a net interface script over as a PRAP graph: the operations of
    // its module 0 into Dict, its stored equivalence classes appended to
    // Relation, its launch operation. "No Launch Operation found!" when it
    // has none.
    static void ConvertMTX2PrapGraph(TPrapSrcOpDict& Dict, TEquivalenceRelation& Relation,
                                     const TStringList& Script, std::int32_t& LaunchOp);

protected:
    // --- Start, end and break of a build ----------------------------------------
    // Clears IsCanceling and sends the project caption (flBuilderCaption).
    virtual void DoOnStartCompiling();
    // Empties the source list and switches the progress window to done.
    virtual void DoOnCompilingDone();
    // Switches the progress window to broken off.
    virtual void DoOnCompilingBreak();

    // --- The walk ----------------------------------------------------------------
    // "Build the dependence tree", FillSourceList and the check from the root.
    void BuildSourceTree(bool ForceAll);
    // The pre-pass of the online presentation (unless NoOnline), then every
    // member to build in build order; resets the build's global state at its
    // end, also on failure.
    void TranslateSourceTree(bool NoOnline, bool CaseSensitive, const std::string& Mode);
    // Asks the questions of the language once per build and dispatches the
    // member by its type; reports a failure with the member's name and
    // passes it on (a cancel unreported).
    void Translate(std::int32_t ID, bool& NoOnline, bool CaseSensitive, const std::string& Mode);

    // --- Reading and translating one member, by kind ------------------------
    // Each reads the member through the database side ("read from db: %s"),
    // translates it and stores back the language definitions the writer set.
    void TranslatePRAPType(std::int32_t ID, bool NoOnline, bool CaseSensitive);
    void TranslateFunction(std::int32_t ID, bool NoOnline);
    void TranslateProgramType(std::int32_t ID, std::int32_t ResourceKey,
                              const std::string& ResourceName, bool NoOnline);
    // Fixes the stream length first (online presentation, pre-pass) and,
    // once the writers counted bytes, stores it as "LengthOfStream" of the
    // language's section; the mode "EXIT" ends there.
    void TranslateResource(std::int32_t ID, const std::string& Mode, bool& NoOnline);
    void TranslateStructure(std::int32_t ID, bool NoOnline);
    // The member's net interface script (GetSrcLists) as PRAP graph; a
    // script without a passed net check raises Exception naming the member.
    void ConvertMTX2PrapGraph(std::int32_t ID, const std::string& Name, TPrapSrcOpDict& Dict,
                              TEquivalenceRelation& Relation, std::int32_t& LaunchOp);

    // --- The translations proper ----------------------------------------------
    // Each constructs the program entry of the language, lets it translate
    // and hands its lines with the member's variables to SetCodeLists (as
    // whole texts, SetCodeTexts).
    void TranslatePrAPType(std::int32_t ID, TMsrList& MsrList, const TPrapSrcOpDict& Dict,
                           TInstancesDict& Instances, const TEquivalenceRelation& Relation,
                           std::int32_t LaunchOp, bool NoOnline);
    // Skips, without a message, a member without a section of the language
    // in its definitions when the language is one of the S7 targets.
    void TranslateFunction(std::int32_t ID, TMsrList& MsrList, bool NoOnline);
    void TranslateProgramType(std::int32_t ID, std::int32_t ResourceKey,
                              const std::string& ResourceName, TMsrList& MsrList,
                              TInstancesDict& Instances, bool NoOnline);
    virtual void TranslateResource(std::int32_t ID, TMsrList& MsrList, TInstancesDict& Instances,
                                   bool& NoOnline);
    void TranslateStructure(std::int32_t ID, TMsrList& MsrList);

    // --- The database side ---------------------------------------------------------
    // Takes the language of resource ID (SetLanguage of Str2Language of its
    // language text).
    virtual void SetLanguageByResID(std::int32_t ID) = 0;
    // Adds one TSourceEntry per member of the resource ResID() to the empty
    // list (the root member's among them).
    virtual void FillSourceList(TSourceList& List) = 0;
    // The member's variable list: its variables, language definitions and
    // description, its formulas parsed into the pre- and post-statement
    // lists (parse errors pass on). For a program type ParentKey and
    // ParentName name the resource whose plain variables it also reads
    // (-1 and empty otherwise).
    virtual std::unique_ptr<TMsrList> ReadMsrList(std::int32_t ID, std::int32_t ParentKey,
                                                  const std::string& ParentName,
                                                  bool CaseSensitive) = 0;
    // The instances of a program type, PRAP function-block type or
    // resource; null counts as none.
    virtual std::unique_ptr<TInstancesDict> ReadInstances(std::int32_t ID) = 0;
    // Appends the member's net graph text, net interface script and
    // language definitions text to the three lists.
    virtual void GetSrcLists(std::int32_t ID, TStringList& Graphic, TStringList& Structure,
                             TStringList& LanguageDefinitions) = 0;
    // Stores the result of a member: the implementation lines, and the
    // declaration lines under the variable list text of Variables.
    virtual void SetCodeLists(std::int32_t ID, TStringList& Implementation,
                              TStringList& Declaration, TStringList& Variables) = 0;
    // The same with the member's result as whole texts, each line ended by
    // CR LF: Implementation the implementation lines' text, Declaration the
    // declaration text as stored (the variables' comma text as its first
    // line, the declaration lines after it). Here through SetCodeLists; a
    // database side that holds the texts whole overrides it to store them
    // as they are, without a string per line.
    virtual void SetCodeTexts(std::int32_t ID, std::string Implementation,
                              std::string Declaration);
    // Stores the keys of the current language's section of the list's
    // language definitions that the writer set or changed.
    virtual void WriteLanguageDefinitions(std::int32_t ID, const TMsrList& MsrList) = 0;
    // The stored result of a member, for save to file: Variables := the
    // lines of the variable list text (the comma text stored as the first
    // declaration line; empty when there is none); the rest of the
    // declaration text appended to Declaration as one item; the
    // implementation text appended to Implementation as one item (a STEP 7
    // resource's global data block, up to its END_DATA_BLOCK, inserted as the
    // first item, so that it stands before the blocks that use it, and the
    // rest appended; an S7-200 resource's text inserted as the first item). A
    // member without stored text appends empty items.
    virtual void GetCodeLists(std::int32_t ID, TStringList& Implementation,
                              TStringList& Declaration, TStringList& Variables) = 0;

    // The texts save to file takes of a member: those of GetSrcLists and
    // the variable list of GetCodeLists each as its lines' text (every line
    // ended by CR LF), the implementation and declaration items as
    // GetCodeLists appends them. Here through the two list forms; a database
    // side that holds the texts whole overrides them to hand the texts on
    // without a string per line (SplitStoredDeclaration).
    virtual void GetSrcTexts(std::int32_t ID, std::string& Graphic, std::string& Structure,
                             std::string& LanguageDefinitions);
    virtual void GetCodeTexts(std::int32_t ID, TStringList& Implementation,
                              TStringList& Declaration, std::string& Variables);

private:
    friend class TSaveToFile;

    // The break path of a build or a save: unless Done was called, leaving
    // the scope ends it through DoOnCompilingBreak, whatever left it (a
    // failure of the break itself is reported as flError).
    class TBreakPath {
    public:
        explicit TBreakPath(TCompiler& compiler) : FCompiler(compiler) {}
        ~TBreakPath();
        TBreakPath(const TBreakPath&) = delete;
        TBreakPath& operator=(const TBreakPath&) = delete;
        void Done() { FDone = true; }

    private:
        TCompiler& FCompiler;
        bool FDone = false;
    };

    // The member's variable list through ReadMsrList, after "read from db".
    std::unique_ptr<TMsrList> ReadMember(std::int32_t ID, std::int32_t ParentKey,
                                         const std::string& ParentName);
    std::unique_ptr<TInstancesDict> ReadMemberInstances(std::int32_t ID);
    // The pre-pass of the online presentation over the resource at the root.
    void TranslateOnlinePrePass(std::int32_t RootKey, bool& NoOnline, bool CaseSensitive,
                                const std::string& Mode, std::vector<std::int32_t>& ProgramKeys);
    void AskOncePerBuild(bool NoOnline);
    // The instances of the function-block type that program types call.
    std::int32_t ProgramCalledInstances(std::int32_t TypeKey) const;
    void StoreCodeLists(std::int32_t ID, TProgramEntry& Entry, const TMsrList& MsrList);
    TCompilerMessages MessageSink();
    // Counts and forwards a message (the sink without events and cancel).
    void PassOnMessage(TCompilerFlags Kind, const std::string& Msg);
    // Reports a failure as an error; a Cancel pressed meanwhile does not
    // hide it (the build is ending anyway).
    void ReportFailure(const std::string& Msg);

    bool FIsCanceling = false;
    std::unique_ptr<IBuilderForm> FBuilderForm;
    std::string FProjectCaption;
    TLanguage FLanguage = spr_none_Language;
    std::unique_ptr<TSourceList> FSourceList;
    std::int32_t FResID = 0;
    std::int32_t FRootID = 0;
    // The output folder of save to file, ending in "/" unless empty.
    std::string FRepository;
    std::string FVersion = "0.0";
    // Build-order value being processed (negative while still to build).
    std::int32_t FCurrentID = 0;
    bool FCaseSensitive = false;
    // The first program type of the pre-pass got the code "YES_1".
    bool FOnlPresCodeSet = false;
};

}  // namespace zelk
