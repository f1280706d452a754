#pragma once
// TProgramEntry: the translation unit of one member in one target language.
// The compiler constructs the entry of the resource's language for each
// member (TProgramEntryClass, the language switch's view of an entry class),
// lets it prepare (Compile) and calls one translate operation by member
// type; the entry writes the member's declaration and implementation lines,
// the latter through its language object (language_objects.h).
//
// For the targets: the operations the design leaves abstract raise
// EAbstractError until a target fills them (the design creates entries that
// leave some unfilled); GetPrapTypeSprachClass must be filled by every
// target. Class operations are const virtual members that use no member
// data; the online-presentation helpers are static.
//
// The entry is the one door through which the core reaches a target: the
// build through the translate operations, save to file through the files of
// the language (CreateLanguageFiles, language_files.h).

#include "shared/controller/prap_graph.h"
#include "shared/domain_enums.h"
#include "translator/language_objects.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TInstancesDict;
class TLanguageFiles;
class TMsr;
class TMsrList;
class TRepositoryFileWriter;
class TStringList;

// The allowed length of the online presentation stream in bytes, and the
// length taken when the writers counted nothing.
inline constexpr std::int32_t MaxStreamLength = 1460;
inline constexpr std::int32_t DefaultStreamLength = 1450;

class TProgramEntry {
public:
    // The short constructor: the member's data and two empty line lists,
    // no language object.
    TProgramEntry(TMemberType memberType, TMsrList* msrList, TInstancesDict* instances,
                  const std::string& version, TCompilerMessages onMessages);
    virtual ~TProgramEntry();
    TProgramEntry(const TProgramEntry&) = delete;
    TProgramEntry& operator=(const TProgramEntry&) = delete;

    // The full constructor: an entry of class T with the language object
    // its GetPrapTypeSprachClass names -- without state machine for a
    // foreign function block or a function, with the state machine built
    // from dict and relation for a PRAP function-block type (both needed
    // then, EAccessViolation otherwise), none for other member types.
    template <class T>
    static std::unique_ptr<T> Create(TMemberType memberType, TMsrList* msrList,
                                     const TPrapSrcOpDict* dict, TInstancesDict* instances,
                                     const TEquivalenceRelation* relation, std::int32_t launchOp,
                                     const std::string& version, TCompilerMessages onMessages,
                                     bool noOnline) {
        auto entry = std::make_unique<T>(memberType, msrList, nullptr, version, onMessages);
        entry->Instances = instances;
        entry->CreateLanguageObject(dict, relation, launchOp, noOnline);
        return entry;
    }

    // Lets the language object prepare (PreparePrap) when there is one.
    void Compile();
    // The member's name (the name of its variable list).
    std::string GetName() const;
    // Whether a variable of the member has the storage now: the list is
    // read, so a storage changed after the variable was added counts.
    bool HasStorage(TStorageType storage) const;

    // --- Virtual operations -------------------------------------------------
    virtual std::string ConvertZaehl(const std::string& S) const { return S; }
    // A time literal of the mask "T#00h00m00s000ms" as decimal milliseconds.
    virtual std::string ConvertZeit(const std::string& S) const;
    // The language-object class of the target.
    virtual TSprache0Class GetPrapTypeSprachClass() const = 0;
    virtual std::string GetDataTypStr(const TMsr& variable) const;
    virtual TAlignmentAt GetAlignmentAt() const;
    virtual std::int32_t GetMaxBitCount() const;
    virtual void TranslatePrAP(bool noOnline);
    virtual void TranslateTypeProgram(bool noOnline);
    virtual void TranslateResource(bool& noOnline);
    virtual void TranslateStructures();
    virtual void TranslateFunction(bool noOnline);
    virtual std::string FormatDeclarationFileName(const std::string& path) const;
    virtual std::string FormatImplementationFileName(const std::string& path) const;
    virtual std::string ImplementationFileExt() const;
    virtual std::string DeclarationFileExt() const;
    virtual bool SeparateFiles() const;
    // The files of the language in one save to file, written through the
    // save's writer: here what most languages write (TLanguageFiles; defined
    // with it, as every target defines its own with its files); a target
    // whose language writes other or further files returns its own.
    virtual std::unique_ptr<TLanguageFiles> CreateLanguageFiles(
        TRepositoryFileWriter& writer) const;

    // --- Helpers of the targets ---------------------------------------------
    // Hours, minutes, seconds and milliseconds of a time literal: after its
    // first "#" at the fixed places of "00h00m00s000ms". A text that does not
    // hold numbers there raises EConvertError.
    static void ConvertTimeStr(const std::string& S, std::int32_t& hours, std::int32_t& millis,
                               std::int32_t& seconds, std::int32_t& minutes);
    // The same as milliseconds in all.
    static std::int32_t ConvertTimeStr(const std::string& S);
    // Whether the address of the online presentation link can be written:
    // a port 1..65535 and an IPv4 address of four decimal fields 0..255.
    static bool ConnectionCorrect(const std::string& port, const std::string& ip);
    // The bits the online presentation stream carries for the variables of
    // one storage type (BOOL 1, 8-, 16- and 32-bit types by their width);
    // each counted variable adds its type text and name to names (created on
    // first use), maxBits grows to the widest. Another data type in a
    // program is shown in a warning box and not counted.
    static std::int32_t GetDataOfBytes(TStorageType storage, const TMsrList& msrList,
                                       std::unique_ptr<TStringList>& names,
                                       std::int32_t& maxBits);
    // Pads the stream to a word boundary: on an even ByteCount a zero byte is
    // written (function blocks at the relative count, programs at their place
    // in the stream) and both counts advance by two; on an odd one they
    // advance by one only when force is set.
    static void WriteIncrementation(bool force, const TMsrList& msrList, TStringList& lines,
                                    std::int32_t& count);

    std::unique_ptr<TSprache0> LanguageObject;  // null when none
    std::unique_ptr<TStringList> Declaration;
    std::unique_ptr<TStringList> Implementation;  // the language object's output
    TMsrList* MsrList;                            // not owned
    TMemberType MemberType;
    TInstancesDict* Instances;                    // not owned
    std::string Version;
    TCompilerMessages OnMessages;

protected:
    void CreateLanguageObject(const TPrapSrcOpDict* dict, const TEquivalenceRelation* relation,
                              std::int32_t launchOp, bool noOnline);
};

// A program-entry class as the language switch holds it: its two constructors.
struct TProgramEntryClass {
    using TCreateShort = std::unique_ptr<TProgramEntry> (*)(TMemberType, TMsrList*,
                                                            TInstancesDict*, const std::string&,
                                                            TCompilerMessages);
    using TCreateFull = std::unique_ptr<TProgramEntry> (*)(
        TMemberType, TMsrList*, const TPrapSrcOpDict*, TInstancesDict*,
        const TEquivalenceRelation*, std::int32_t, const std::string&, TCompilerMessages, bool);

    template <class T>
    static TProgramEntryClass Of() {
        return {[](TMemberType memberType, TMsrList* msrList, TInstancesDict* instances,
                   const std::string& version,
                   TCompilerMessages onMessages) -> std::unique_ptr<TProgramEntry> {
                    return std::make_unique<T>(memberType, msrList, instances, version,
                                               std::move(onMessages));
                },
                [](TMemberType memberType, TMsrList* msrList, const TPrapSrcOpDict* dict,
                   TInstancesDict* instances, const TEquivalenceRelation* relation,
                   std::int32_t launchOp, const std::string& version,
                   TCompilerMessages onMessages, bool noOnline) -> std::unique_ptr<TProgramEntry> {
                    return TProgramEntry::Create<T>(memberType, msrList, dict, instances,
                                                    relation, launchOp, version,
                                                    std::move(onMessages), noOnline);
                }};
    }

    TCreateShort CreateShort = nullptr;
    TCreateFull CreateFull = nullptr;
};

}  // namespace zelk
