#include "translator/repository_files.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

std::atomic<unsigned> TempCounter{0};

// Why name is no plain file name; empty when it is one.
std::string FileNameFault(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it stands for a folder";
    for (const char c : name) {
        if (c == '/' || c == '\\') return Format("it holds \"%s\"", std::string(1, c));
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "it holds a control character";
    }
    return std::string();
}

// Writes all bytes to the descriptor; false with errno set on failure.
bool WriteAll(int handle, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(handle, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the pieces one after the other, small ones gathered in a buffer,
// and makes them durable; false with errno set on failure.
bool WritePieces(int handle, const std::vector<std::string_view>& pieces) {
    constexpr std::size_t kBufferSize = 64 * 1024;
    std::string buffer;
    buffer.reserve(kBufferSize);
    auto flush = [&] {
        const bool ok = WriteAll(handle, buffer.data(), buffer.size());
        buffer.clear();
        return ok;
    };
    for (const std::string_view piece : pieces) {
        if (buffer.size() + piece.size() <= kBufferSize) {
            buffer += piece;
            continue;
        }
        if (!flush()) return false;
        if (piece.size() >= kBufferSize) {
            if (!WriteAll(handle, piece.data(), piece.size())) return false;
        } else {
            buffer += piece;
        }
    }
    return flush() && ::fsync(handle) == 0;
}

}  // namespace

int OpenTemporaryBeside(const std::string& fileName, std::string& tempName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = Format("%s.%d-%u.tmp", fileName, static_cast<int>(::getpid()),
                          TempCounter.fetch_add(1));
        const int handle = ::open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0 || errno != EEXIST) return handle;
    }
    return -1;
}

TRepositoryFiles::TRepositoryFiles(const std::string& folder) : FFolder(folder) {
    CheckFolder(folder);
}

TRepositoryFiles::~TRepositoryFiles() {
    for (const TPending& pending : FPending)
        if (!pending.Temporary.empty()) ::unlink(pending.Temporary.c_str());
}

void TRepositoryFiles::CheckFolder(const std::string& folder) {
    auto refuse = [&folder](const std::string& why) {
        throw Exception(Format("The repository \"%s\" %s.", folder, why));
    };
    // An empty text would write into the root of the file system, which is
    // no resource's output folder either.
    if (folder.empty()) refuse("is empty: no output folder is set");
    if (folder.find_first_not_of('/') == std::string::npos)
        refuse("is the root of the file system");
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) refuse("does not exist");
        if (errno == ENOTDIR) refuse("is no folder");
        refuse(Format("cannot be reached: %s", std::strerror(errno)));
    }
    if (!S_ISDIR(st.st_mode)) refuse("is no folder");
    // Whether a file can be created there is only known by creating one.
    std::string probe;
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
    const bool inFolder =
        path.size() > FFolder.size() && path.compare(0, FFolder.size(), FFolder) == 0;
    const std::string name = inFolder ? path.substr(FFolder.size()) : std::string();
    if (!inFolder || !FileNameFault(name).empty())
        throw Exception(Format("The file \"%s\" of %s would lie outside the repository \"%s\".",
                               path, owner, FFolder));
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
    Claim(path, owner);
    std::string temporary;
    const int handle = OpenTemporaryBeside(path, temporary);
    if (handle < 0)
        throw Exception(Format("Cannot create file \"%s\": %s", path, std::strerror(errno)));
    const bool written = WritePieces(handle, pieces);
    const int error = errno;
    if (::close(handle) != 0 || !written) {
        ::unlink(temporary.c_str());
        throw Exception(Format("Cannot write file \"%s\": %s", path,
                               std::strerror(written ? errno : error)));
    }
    FPending.push_back({path, temporary});
}

void TRepositoryFiles::Remove(const std::string& path, const std::string& owner) {
    Claim(path, owner);
    FPending.push_back({path, std::string()});
}

void TRepositoryFiles::Commit() {
    std::size_t done = 0;
    auto failed = [this, &done](const char* what, const std::string& path) {
        const std::string reason = std::strerror(errno);
        FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(done));
        throw Exception(Format("Cannot %s file \"%s\": %s", what, path, reason));
    };
    for (; done < FPending.size(); ++done) {
        const TPending& pending = FPending[done];
        if (pending.Temporary.empty()) {
            if (::unlink(pending.Path.c_str()) != 0 && errno != ENOENT)
                failed("remove", pending.Path);
        } else if (std::rename(pending.Temporary.c_str(), pending.Path.c_str()) != 0) {
            failed("create", pending.Path);
        }
    }
    FPending.clear();
}

}  // namespace zelk
