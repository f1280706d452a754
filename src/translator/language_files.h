#pragma once
// The door from save to file to the target languages: the files of a
// language, written through the repository-file writer of the save.
//
// Save to file (compiler_save.cpp) names no target. Once per save it asks
// the program entry of the resource's language for the files of its
// language (TProgramEntry::CreateLanguageFiles) and hands them the
// repository-file writer of the save, their only way into the output
// folder. Before the first file is written it lets them name and claim the
// files of every member that writes files (Plan): each type member and the
// resource when all files are asked for or the language keeps separate
// files, else the root only, up to the first member that is out of date.
// Then it hands them every type member and the resource in build order
// (Save), with the stored texts gathered since the last member that wrote
// its files, one item per member; it asks them whether the resource's code
// can show itself live (EnableOnline), and, once the save is through, what
// the user should know of the files (SavedNote).
//
// TLanguageFiles itself writes what most languages write: a member's
// implementation lines as its implementation file and, where the language
// names one, its declaration lines as its declaration file (the program
// entry's FormatImplementationFileName and FormatDeclarationFileName of the
// member's name in the repository). A target whose language writes other
// or further files derives from it in its own folder and returns its class
// from its program entry.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zelk {

class TCustomIniFile;
class TProgramEntry;
class TRepositoryFiles;
class TSourceEntry;
class TSourceList;
class TStringList;

// What one save to file gives the files of its language: what is saved,
// and the files of the repository (TRepositoryFiles), each written under a
// temporary name that takes the file's name with the member's files, or
// with the root's once the whole save is through.
class TRepositoryFileWriter {
public:
    TRepositoryFileWriter(TRepositoryFiles& files, const TSourceList& sources,
                          const std::string& name, std::int32_t resourceCount,
                          const std::string& version);
    TRepositoryFileWriter(const TRepositoryFileWriter&) = delete;
    TRepositoryFileWriter& operator=(const TRepositoryFileWriter&) = delete;

    // --- The save -------------------------------------------------------------
    // The resource's name, or the configuration's when a configuration is
    // saved.
    const std::string& Name() const { return FName; }
    // The number of resources when a configuration is saved, else 0.
    std::int32_t ResourceCount() const { return FResourceCount; }
    // The members of the save with their build order.
    const TSourceList& Sources() const { return FSources; }
    // The version text handed to every program entry.
    const std::string& Version() const { return FVersion; }

    // --- The files --------------------------------------------------------------
    // The repository followed by name, for a name that is a plain file name
    // (TRepositoryFiles::PathOf).
    std::string PathOf(const std::string& name) const;
    // Gives the file to owner, a text naming its member or configuration as
    // messages show it (TRepositoryFiles::Claim).
    void Claim(const std::string& path, const std::string& owner);
    // Claims the file and writes the items into it: each item's lines, each
    // ended by a line break unless it ends with one; an empty item nothing.
    void Write(const std::string& path, const std::string& owner, const TStringList& items);
    // Claims the file and removes it, when there is one, with the files
    // written beside it.
    void Remove(const std::string& path, const std::string& owner);

    // The owner text of a member's files: member "<name>".
    static std::string MemberOwner(const std::string& name);

private:
    TRepositoryFiles& FFiles;
    const TSourceList& FSources;
    const std::string FName;
    const std::int32_t FResourceCount;
    const std::string FVersion;
};

class TLanguageFiles {
public:
    // names: the program entry whose class operations name the files; it
    // outlives these files.
    TLanguageFiles(const TProgramEntry& names, TRepositoryFileWriter& writer);
    virtual ~TLanguageFiles();
    TLanguageFiles(const TLanguageFiles&) = delete;
    TLanguageFiles& operator=(const TLanguageFiles&) = delete;

    // Names and claims the files that the member at position of the build
    // order writes there (FilesOf). Raises Exception for a name that cannot
    // name a file in the repository and for a file that another owner has.
    // A target that writes further files claims them here too.
    virtual void Plan(std::int32_t position, const TSourceEntry& member);

    // The member at position, a type member or the resource, with the texts
    // gathered: writes its files when Plan named them (Write) and empties the
    // two lists then; otherwise the texts stay for the next member that
    // writes.
    virtual void Save(std::int32_t position, const TSourceEntry& member,
                      TStringList& implementation, TStringList& declaration);

    // The value of "EnableOnline" in the resource's section of its language
    // definitions: whether its code can show itself live, as the target
    // decides it; none when the language writes no such key (here).
    virtual std::optional<bool> EnableOnline(const TCustomIniFile& definitions) const;

    // What the user is told of the files written, after the save's done
    // message; empty for nothing (here).
    virtual std::string SavedNote() const;

protected:
    // The files of one member; an empty name for none.
    struct TMemberFiles {
        std::string Owner;
        std::string Implementation;
        std::string Declaration;
    };

    // The implementation file and the declaration file of the member's name
    // in the repository, owned by the member.
    virtual TMemberFiles FilesOf(const TSourceEntry& member) const;
    // Writes the implementation lines and, when named, the declaration lines
    // each as its file.
    virtual void Write(const TSourceEntry& member, const TMemberFiles& files,
                       TStringList& implementation, TStringList& declaration);

    const TProgramEntry& FNames;
    TRepositoryFileWriter& FWriter;

private:
    // Position in the build order -> the member's files.
    std::map<std::int32_t, TMemberFiles> FPlan;
};

}  // namespace zelk
