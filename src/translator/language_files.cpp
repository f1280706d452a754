/*
 * Turns the texts gathered for a member into its files in the repository. Plan works out the file
 * names, claims them and keeps them under the member's build position; Save looks that position up
 * and writes only when it finds a plan, so Plan has to run first for the same position.
 * TLanguageFiles reaches the repository through TRepositoryFileWriter, which passes paths and
 * owners on and cuts item lists into pieces for writing. The program entry creates the
 * TLanguageFiles and also supplies the file names.
 */
#include "translator/language_files.h"

#include "shared/format.h"
#include "shared/string_list.h"
#include "translator/program_entry.h"
#include "translator/repository_files.h"
#include "translator/source_list.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zelk {

namespace {

const char kLineBreak[] = "\r\n";

// The pieces of a file of items: each item's lines, an empty item nothing.
std::vector<std::string_view> FilePieces(const TStringList& items) {
    // The pieces are views into the strings of items and into kLineBreak, so the list must stay
    // alive and unchanged while they are used.
    std::vector<std::string_view> pieces;
    // An item gives at most two pieces, its text and a line break.
    pieces.reserve(static_cast<std::size_t>(items.Count()) * 2);
    for (const std::string& item : items) {
        if (item.empty()) continue;
        pieces.emplace_back(item);
        // "a" gives the two pieces "a" and CR LF, while "a\r\n" gives only itself.
        if (item.back() != '\n' && item.back() != '\r') pieces.emplace_back(kLineBreak);
    }
    return pieces;
}

}  // namespace

// ---------------------------------------------------------------- TRepositoryFileWriter

TRepositoryFileWriter::TRepositoryFileWriter(TRepositoryFiles& files, const TSourceList& sources,
                                             const std::string& name,
                                             std::int32_t resourceCount,
                                             const std::string& version)
    : FFiles(files), FSources(sources), FName(name), FResourceCount(resourceCount),
      FVersion(version) {}

std::string TRepositoryFileWriter::PathOf(const std::string& name) const {
    return FFiles.PathOf(name);
}

void TRepositoryFileWriter::Claim(const std::string& path, const std::string& owner) {
    FFiles.Claim(path, owner);
}

void TRepositoryFileWriter::Write(const std::string& path, const std::string& owner,
                                  const TStringList& items) {
    FFiles.Write(path, owner, FilePieces(items));
}

void TRepositoryFileWriter::Remove(const std::string& path, const std::string& owner) {
    FFiles.Remove(path, owner);
}

std::string TRepositoryFileWriter::MemberOwner(const std::string& name) {
    return Format("member \"%s\"", name);
}

// ---------------------------------------------------------------- TLanguageFiles

TLanguageFiles::TLanguageFiles(const TProgramEntry& names, TRepositoryFileWriter& writer)
    : FNames(names), FWriter(writer) {}

TLanguageFiles::~TLanguageFiles() = default;

void TLanguageFiles::Plan(std::int32_t position, const TSourceEntry& member) {
    TMemberFiles files = FilesOf(member);
    // An empty name stands for no file and is not claimed.
    for (const std::string* file : {&files.Implementation, &files.Declaration})
        if (!file->empty()) FWriter.Claim(*file, files.Owner);
    // Stored only after the claims: when one of them raises, the position stays without a plan and
    // Save writes nothing for it.
    FPlan[position] = std::move(files);
}

void TLanguageFiles::Save(std::int32_t position, const TSourceEntry& member,
                          TStringList& implementation, TStringList& declaration) {
    const auto planned = FPlan.find(position);
    if (planned == FPlan.end()) return;
    Write(member, planned->second, implementation, declaration);
    // The lists are cleared only after Write has returned, so an exception there leaves the
    // gathered texts in place.
    declaration.Clear();
    implementation.Clear();
}

std::optional<bool> TLanguageFiles::EnableOnline(const TCustomIniFile&) const {
    return std::nullopt;
}

std::string TLanguageFiles::SavedNote() const { return std::string(); }

TLanguageFiles::TMemberFiles TLanguageFiles::FilesOf(const TSourceEntry& member) const {
    TMemberFiles files;
    files.Owner = TRepositoryFileWriter::MemberOwner(member.Name);
    // Both file names are formed from this one path, so the two files of a member differ only by
    // what the program entry makes of it.
    const std::string path = FWriter.PathOf(member.Name);
    files.Implementation = FNames.FormatImplementationFileName(path);
    files.Declaration = FNames.FormatDeclarationFileName(path);
    return files;
}

void TLanguageFiles::Write(const TSourceEntry&, const TMemberFiles& files,
                           TStringList& implementation, TStringList& declaration) {
    FWriter.Write(files.Implementation, files.Owner, implementation);
    if (!files.Declaration.empty()) FWriter.Write(files.Declaration, files.Owner, declaration);
}

// ---------------------------------------------------------------- the entry

std::unique_ptr<TLanguageFiles> TProgramEntry::CreateLanguageFiles(
    TRepositoryFileWriter& writer) const {
    // The new object keeps references to this entry and to the writer, so the writer too must
    // outlive it.
    return std::make_unique<TLanguageFiles>(*this, writer);
}

}  // namespace zelk
