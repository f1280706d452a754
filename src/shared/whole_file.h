#pragma once
// Files a user keeps are written whole: under a temporary name of their own
// beside the file ("<file>.<pid>-<n>.tmp"), made durable, and renamed to the
// file's name only once complete. A write that fails (a full disk, a folder
// without rights) or a writer that is killed midway leaves the file that
// had the name as it was; a failed write also removes its temporary file.
// A file that is replaced keeps its permissions.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

// Opens a new file under a temporary name beside fileName, for reading and
// writing, and gives its descriptor and name; -1 (errno set) when none can
// be created.
int OpenTemporaryBeside(const std::string& fileName, std::string& tempName);

// Writes the pieces to the descriptor one after the other, small ones
// gathered, and makes them durable; false (errno set) on failure.
bool WritePieces(int handle, const std::vector<std::string_view>& pieces);

// Where a whole write failed, with the system's error number.
struct TWholeFileFault {
    enum TStep { wfNone, wfCreate, wfWrite, wfRename };
    TStep Step = wfNone;
    int Error = 0;
    explicit operator bool() const { return Step != wfNone; }
};

// Writes the text (or the pieces) as the file's whole new content.
TWholeFileFault WriteFileWhole(const std::string& fileName,
                               const std::vector<std::string_view>& pieces);
TWholeFileFault WriteFileWhole(const std::string& fileName, std::string_view text);
// The same for a writer that writes a file by its name itself (a printer to
// a PDF file): it is given the temporary file's name and gives false when it
// failed.
TWholeFileFault WriteFileWholeBy(const std::string& fileName,
                                 const std::function<bool(const std::string&)>& write);

}  // namespace zelk
