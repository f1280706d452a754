#pragma once
// The files that save to file writes into a resource's output folder (the
// repository).
//
// The folder is checked before anything is written: it must be a folder in
// which a file can be created, and not the file system's root. Names of
// members and configurations become file names only when they stay plain
// file names inside it ("/", "\" and ".." cannot lead out of it). Each file
// belongs to one owner in a save, so that no member's file is written over
// by another's. Every file is written under a temporary name beside it and
// takes its own name only at Commit; what is not committed is removed, so a
// failure leaves no half-written file and the earlier file of the name
// whole.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelk {

class TRepositoryFiles {
public:
    // Checks the folder, a path ending in "/": not empty, not the root of
    // the file system, an existing folder, and one in which a file can be
    // created. Raises Exception "The repository \"<folder>\" <why>."
    // otherwise.
    explicit TRepositoryFiles(const std::string& folder);
    // Removes the temporaries that were not committed.
    ~TRepositoryFiles();
    TRepositoryFiles(const TRepositoryFiles&) = delete;
    TRepositoryFiles& operator=(const TRepositoryFiles&) = delete;

    const std::string& Folder() const { return FFolder; }

    // The folder followed by name, for a member's or configuration's name
    // that is a plain file name: not empty, without "/", "\" or control
    // characters, and neither "." nor "..". Raises Exception "The name
    // \"<name>\" cannot name a file in the repository: <why>." otherwise.
    std::string PathOf(const std::string& name) const;

    // Gives the file path to owner (a text naming the member or
    // configuration, as messages show it). Raises Exception when path is
    // not a plain file name directly in the folder, and when another owner
    // has the file already; names are compared without letter case, as the
    // writers' own file-name checks and Windows do.
    void Claim(const std::string& path, const std::string& owner);

    // Claims the file for owner and writes text to a new temporary beside
    // it, which Commit renames to path. Raises Exception when it cannot be
    // written; the temporary is then removed.
    void Write(const std::string& path, const std::string& owner, const std::string& text);
    // The same with the text given in pieces, written one after the other.
    void Write(const std::string& path, const std::string& owner,
               const std::vector<std::string_view>& pieces);
    // Claims the file for owner and removes it at Commit, when there is one.
    void Remove(const std::string& path, const std::string& owner);

    // Carries out the writes and removals since the last Commit, in order.
    // Raises Exception when a file cannot take its name (the later ones are
    // then removed by the destructor).
    void Commit();

private:
    struct TPending {
        std::string Path;
        std::string Temporary;  // empty for a removal
    };

    static void CheckFolder(const std::string& folder);

    std::string FFolder;
    // Upper-case file name -> owner.
    std::unordered_map<std::string, std::string> FOwners;
    std::vector<TPending> FPending;
};

}  // namespace zelk
