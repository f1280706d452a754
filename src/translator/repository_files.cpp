/*
 * Collects the writes and removals of a save and carries them out together. The constructor checks
 * the folder, Write and Remove pass through Claim before they add to FPending, and Commit works
 * through that list. The destructor deletes the temporaries still listed there. FOwners is not
 * emptied by Commit, so a claimed name stays with its owner as long as the object lives.
 */
#include "translator/repository_files.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

// Why name is no plain file name; empty when it is one.
std::string FileNameFault(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it stands for a folder";
    for (const char c : name) {
        if (c == '/' || c == '\\') return Format("it holds \"%s\"", std::string(1, c));
        // The cast matters where char is signed: the byte 0xE4 would be -28 there, less than 0x20,
        // and a letter would pass for a control character.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "it holds a control character";
    }
    return std::string();
}

}  // namespace

TRepositoryFiles::TRepositoryFiles(const std::string& folder) : FFolder(folder) {
    CheckFolder(folder);
}

TRepositoryFiles::~TRepositoryFiles() {
    for (const TPending& pending : FPending)
        if (!pending.Temporary.empty()) ::unlink(pending.Temporary.c_str());
}

void TRepositoryFiles::CheckFolder(const std::string& folder) {
    // refuse throws in every case, so the checks below need no else and can rely on those before
    // them.
    auto refuse = [&folder](const std::string& why) {
        throw Exception(Format("The repository \"%s\" %s.", folder, why));
    };
    // An empty text would write into the root of the file system, which is
    // no resource's output folder either.
    if (folder.empty()) refuse("is empty: no output folder is set");
    // Catches "//" as well as "/", since neither holds anything but slashes.
    if (folder.find_first_not_of('/') == std::string::npos)
        refuse("is the root of the file system");
    struct stat st {};
    // stat() follows symbolic links, so a link to a folder is accepted.
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) refuse("does not exist");
        if (errno == ENOTDIR) refuse("is no folder");
        refuse(Format("cannot be reached: %s", std::strerror(errno)));
    }
    if (!S_ISDIR(st.st_mode)) refuse("is no folder");
    // Whether a file can be created there is only known by creating one.
    std::string probe;
    // The folder ends in "/", so the probe file lands inside it and not next to it.
    const int handle = OpenTemporaryBeside(folder + ".zelk-save", probe);
    if (handle < 0) refuse(Format("is not writable: %s", std::strerror(errno)));
    ::close(handle);
    ::unlink(probe.c_str());
}

std::string TRepositoryFiles::PathOf(const std::string& name) const {
    const std::string fault = FileNameFault(name);
    if (!fault.empty())
        throw Exception(
            Format("The name \"%s\" cannot name a file in the repository: %s.", name, fault));
    return FFolder + name;
}

void TRepositoryFiles::Claim(const std::string& path, const std::string& owner) {
    // The path must be longer than the folder, so the folder itself is refused. With the folder
    // "/out/", the path "/out/a/b.c" passes this test but leaves the name "a/b.c", which is then
    // refused for its "/".
    const bool inFolder =
        path.size() > FFolder.size() && path.compare(0, FFolder.size(), FFolder) == 0;
    const std::string name = inFolder ? path.substr(FFolder.size()) : std::string();
    if (!inFolder || !FileNameFault(name).empty())
        throw Exception(Format("The file \"%s\" of %s would lie outside the repository \"%s\".",
                               path, owner, FFolder));
    // try_emplace keeps an owner already entered. "Main.c" and "MAIN.C" share one key, so a second
    // owner fails, while the same owner may claim the file again.
    const auto [it, added] = FOwners.try_emplace(UpperCase(name), owner);
    if (!added && it->second != owner)
        throw Exception(Format("%s and %s would both be saved as \"%s\": one would overwrite "
                               "the other.",
                               it->second, owner, name));
}

void TRepositoryFiles::Write(const std::string& path, const std::string& owner,
                             const std::string& text) {
    Write(path, owner, std::vector<std::string_view>{text});
}

void TRepositoryFiles::Write(const std::string& path, const std::string& owner,
                             const std::vector<std::string_view>& pieces) {
    // Claiming comes first, so a refused path leaves no temporary behind.
    Claim(path, owner);
    std::string temporary;
    const int handle = OpenTemporaryBeside(path, temporary);
    if (handle < 0)
        throw Exception(Format("Cannot create file \"%s\": %s", path, std::strerror(errno)));
    const bool written = WritePieces(handle, pieces);
    // Kept because close() may replace the errno of a failed write.
    const int error = errno;
    // close() stands first so that it runs even after a failed write; its own result counts too,
    // as some write errors are reported only there.
    if (::close(handle) != 0 || !written) {
        ::unlink(temporary.c_str());
        throw Exception(Format("Cannot write file \"%s\": %s", path,
                               std::strerror(written ? errno : error)));
    }
    FPending.push_back({path, temporary});
}

void TRepositoryFiles::Remove(const std::string& path, const std::string& owner) {
    Claim(path, owner);
    // The disk is not touched yet; the empty temporary name marks the entry as a removal.
    FPending.push_back({path, std::string()});
}

void TRepositoryFiles::Commit() {
    // Counts the entries carried out. If the third of five fails, done is 2, and the remaining
    // three stay in FPending for the destructor.
    std::size_t done = 0;
    auto failed = [this, &done](const char* what, const std::string& path) {
        const std::string reason = std::strerror(errno);
        FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(done));
        throw Exception(Format("Cannot %s file \"%s\": %s", what, path, reason));
    };
    // Order matters: a Remove followed by a Write of the same path ends with the new file in
    // place. rename() replaces an existing file in one step, but only within one file system,
    // which is why the temporaries lie beside their targets.
    for (; done < FPending.size(); ++done) {
        const TPending& pending = FPending[done];
        if (pending.Temporary.empty()) {
            // A file that is already missing counts as removed.
            if (::unlink(pending.Path.c_str()) != 0 && errno != ENOENT)
                failed("remove", pending.Path);
        } else if (std::rename(pending.Temporary.c_str(), pending.Path.c_str()) != 0) {
            failed("create", pending.Path);
        }
    }
    // Emptied so that a later Commit does not repeat these entries.
    FPending.clear();
}

}  // namespace zelk
