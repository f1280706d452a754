/*
 * Replaces the content of a file in one step: the new bytes go to a temporary file in the same
 * folder, are synced to disk, and then take the target's name by a rename. The entry points differ
 * in who produces the bytes; each hands a callback to WriteThroughTemporary, which opens and
 * closes the descriptor, removes the temporary file after a failure, and reports the failed step
 * with its errno value.
 */
#include "shared/whole_file.h"

#include "shared/format.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

// Atomic, so that threads of one process draw different numbers; the process id in the name keeps
// processes apart.
std::atomic<unsigned> TempCounter{0};

// Writes all bytes to the descriptor; false with errno set on failure.
bool WriteAll(int handle, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // write may take fewer bytes than offered: if 60 of 100 bytes are taken, the next round
        // offers the remaining 40 from offset 60.
        const ssize_t n = ::write(handle, data + done, size - done);
        if (n < 0) {
            // A signal arrived before a byte was written, so the same range is offered again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int OpenTemporaryBeside(const std::string& fileName, std::string& tempName) {
    // Each attempt draws a new number. After 100 taken names the result is -1 with errno still
    // EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = Format("%s.%d-%u.tmp", fileName, static_cast<int>(::getpid()),
                          TempCounter.fetch_add(1));
        // O_EXCL makes open fail on an existing name, so a file that is already there is not
        // overwritten.
        const int handle = ::open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0 || errno != EEXIST) return handle;
    }
    return -1;
}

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
        // With 60000 bytes gathered, a piece of 6000 would pass 65536, so the buffer is written
        // first and the piece starts the next one. A piece of 70000 bypasses the buffer, but only
        // after the flush, which keeps the order.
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

namespace {

// Opens the temporary file beside the file, with the permissions of the
// file it replaces, and lets write fill it (the descriptor is closed after);
// renames it to the file's name when it was written whole.
TWholeFileFault WriteThroughTemporary(const std::string& fileName,
                                      const std::function<bool(int, const std::string&)>& write) {
    std::string temporary;
    const int handle = OpenTemporaryBeside(fileName, temporary);
    if (handle < 0) return {TWholeFileFault::wfCreate, errno};
    struct stat existing {};
    // When the target does not exist yet, stat fails and the new file keeps the mode it was
    // created with. The mask 07777 drops the file type bits.
    if (::stat(fileName.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(handle, existing.st_mode & 07777);
    const bool written = write(handle, temporary);
    // Saved before close, which may change errno.
    const int writeError = errno;
    const bool closed = ::close(handle) == 0;
    const int closeError = errno;
    // An error from close counts as a failed write, because some file systems report a delayed
    // write error only there.
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return {TWholeFileFault::wfWrite, written ? closeError : writeError};
    }
    // rename swaps the name atomically within one file system, which is why the temporary file
    // lies beside the target.
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return {TWholeFileFault::wfRename, renameError};
    }
    return {};
}

}  // namespace

TWholeFileFault WriteFileWhole(const std::string& fileName,
                               const std::vector<std::string_view>& pieces) {
    return WriteThroughTemporary(
        fileName, [&](int handle, const std::string&) { return WritePieces(handle, pieces); });
}

TWholeFileFault WriteFileWholeBy(const std::string& fileName,
                                 const std::function<bool(const std::string&)>& write) {
    return WriteThroughTemporary(fileName, [&](int handle, const std::string& temporary) {
        // What the writer wrote by the name is made durable too.
        errno = EIO;
        // The preset EIO gives the fault an error number even when the writer returns false
        // without setting errno.
        return write(temporary) && ::fsync(handle) == 0;
    });
}

TWholeFileFault WriteFileWhole(const std::string& fileName, std::string_view text) {
    return WriteFileWhole(fileName, std::vector<std::string_view>{text});
}

}  // namespace zelk
