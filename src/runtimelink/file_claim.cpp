#include "runtimelink/file_claim.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zelk {

TFileClaim::TFileClaim(const std::string& fileName) {
    FHandle = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (FHandle < 0) return;
    // A lock of the file description, not of the process: a second claim
    // in this process is refused as well, and closing any other handle of
    // the file leaves it alone.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    int result = 0;
    while ((result = ::fcntl(FHandle, F_OFD_SETLK, &lock)) != 0 && errno == EINTR) {
    }
    if (result == 0) return;
    FClaimedElsewhere = errno == EAGAIN || errno == EACCES;
    ::close(FHandle);
    FHandle = -1;
}

TFileClaim::~TFileClaim() {
    if (FHandle >= 0) ::close(FHandle);
}

}  // namespace zelk
