// The online data file beneath its containers. All file access is
// positioned (pread/pwrite), so no operation depends on a shared file
// position.

#include "onlinefile/online_file_store.h"

#include "onlinefile/online_file_codec.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

using namespace onlinecodec;

// --- Locks -------------------------------------------------------------------

// The lock of the open file for reading: FLock shared, and the advisory lock
// shared while any thread of this process reads. The first of these readers
// takes in what other processes changed (FollowFile); while the advisory
// lock is held no other process can change the file, so the readers joining
// it need not. Containers of a new file still waiting are laid out first,
// under FLock alone.
TOnlineFileStore::TReadLock::TReadLock(TOnlineFileStore& file) : FFile(file), FInner(file.FLock) {
    while (FFile.FPendingBytes != 0) {
        FInner.unlock();
        {
            std::unique_lock writer(FFile.FLock);
            FFile.LayOut();
        }
        FInner.lock();
    }
    std::lock_guard guard(FFile.FFileReadersLock);
    if (FFile.FFileReaders == 0) FFile.LockFile(LOCK_SH);
    ++FFile.FFileReaders;
}

TOnlineFileStore::TReadLock::~TReadLock() {
    std::lock_guard guard(FFile.FFileReadersLock);
    if (--FFile.FFileReaders == 0) FFile.UnlockFile();
}

// The lock of the open file for writing: FLock and the advisory lock
// exclusively; the file is then taken as other processes left it.
TOnlineFileStore::TWriteLock::TWriteLock(TOnlineFileStore& file) : FFile(file), FInner(file.FLock) {
    FFile.LockFile(LOCK_EX);
}

TOnlineFileStore::TWriteLock::~TWriteLock() { FFile.UnlockFile(); }

// Takes the advisory lock, then the file as other processes left it; when
// that fails, the lock is given back.
void TOnlineFileStore::LockFile(int operation) {
    if (FHandle < 0) return;  // the operation itself reports the closed file
    while (::flock(FHandle, operation) != 0) {
        if (errno == EINTR) continue;
        throw Exception(Format("Cannot lock online data file \"%s\": %s", FFileName,
                               std::strerror(errno)));
    }
    try {
        FollowFile();
    } catch (...) {
        UnlockFile();
        throw;
    }
}

void TOnlineFileStore::Refresh() {
    RequireLoaded();
    const TReadLock lock(*this);
}

void TOnlineFileStore::UnlockFile() noexcept {
    // Once the file is closed its lock is gone, and the handle number may
    // already belong to another file.
    if (FHandle >= 0) ::flock(FHandle, LOCK_UN);
}

// Takes in what other processes changed since this one last held the lock:
// data records appended or deleted, and a hardware change or a new container,
// which move the areas after it (the area table on disk always tells where
// the areas are, see InsertContainer). Called with the advisory lock held. A
// file being created is this process's own until it is closed.
void TOnlineFileStore::FollowFile() {
    if (!FLoaded || !FTempName.empty() || FHandle < 0) return;
    try {
        std::uint8_t b[OnlineFileHeaderSize];
        ReadHeaderBytes(b);
        TOnlineFileHeader h = FHeader;
        DecodeAreaTable(b, h);
        // The record count on disk may be old; it is counted from the file size.
        const auto countsEnd = h.AreaCount.begin() + cntData;
        const bool moved = h.AreaStart != FHeader.AreaStart ||
                           !std::equal(h.AreaCount.begin(), countsEnd, FHeader.AreaCount.begin());
        FHeader.AreaStart = h.AreaStart;
        std::copy(h.AreaCount.begin(), countsEnd, FHeader.AreaCount.begin());
        GetSequenceNumber();
        if (moved) BuildIndex();
    } catch (...) {
        // What this object holds no longer matches the file: it must be loaded again.
        FLoaded = false;
        throw;
    }
}

// --- Opening, creating, closing ------------------------------------------

TOnlineFileStore::TOnlineFileStore(const std::string& fileName, TOnlineOpenMode mode, bool load)
    : FFileName(fileName) {
    OpenExisting(mode);
    if (load) {
        try {
            LoadVersionsData();
        } catch (...) {
            CloseFile();
            throw;
        }
    }
}

TOnlineFileStore::TOnlineFileStore(const std::string& fileName, const std::string& name)
    : FFileName(fileName) {
    CreateTemporary();
    try {
        FHeader.ResourceName = name.substr(0, ResNameMax);
        FHeader.AreaStart.fill(OnlineFileHeaderSize);
        FHeader.AddrPlaceHolder = Globals().AddressPlaceHolder;
        FLoaded = true;
        WriteHeader();
    } catch (...) {
        CloseFile();
        ::unlink(FTempName.c_str());
        throw;
    }
}

TOnlineFileStore::~TOnlineFileStore() {
    try {
        Close();
    } catch (...) {
        // The design ignores a failing header write when the file is closed.
    }
}

void TOnlineFileStore::OpenExisting(TOnlineOpenMode mode) {
    FWritable = mode == omReadWrite;
    FHandle = ::open(FFileName.c_str(), (FWritable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (FHandle < 0)
        throw Exception(Format("Cannot open online data file \"%s\": %s", FFileName,
                               std::strerror(errno)));
    try {
        ReadFileSize();
    } catch (...) {
        CloseFile();
        throw;
    }
}

void TOnlineFileStore::ReadFileSize() {
    struct stat st {};
    if (::fstat(FHandle, &st) != 0)
        throw Exception(Format("Cannot read online data file \"%s\": %s", FFileName,
                               std::strerror(errno)));
    FFileSize = st.st_size;
}

void TOnlineFileStore::CreateTemporary() {
    FHandle = OpenTemporaryBeside(FFileName, FTempName);
    if (FHandle >= 0) {
        FWritable = true;
        FFileSize = 0;
        return;
    }
    const int err = errno;
    FTempName.clear();
    throw Exception(Format("Cannot create online data file \"%s\": %s", FFileName,
                           std::strerror(err)));
}

void TOnlineFileStore::CloseFile() noexcept {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
}

void TOnlineFileStore::Close() {
    if (FHandle < 0) return;
    const std::string temp = FTempName;
    if (temp.empty() && !(FWritable && FLoaded)) {
        // A file opened without its header, or only for reading, keeps its header.
        std::unique_lock lock(FLock);
        CloseFile();
        return;
    }
    try {
        TWriteLock lock(*this);
        LayOut();
        FTempName.clear();
        WriteHeader();
        if (temp.empty()) {
            CloseFile();
            return;
        }
        // A newly created file takes its name only once it is complete.
        if (::fsync(FHandle) != 0)
            throw Exception(Format("Cannot write online data file \"%s\": %s", FFileName,
                                   std::strerror(errno)));
        CloseFile();
        if (std::rename(temp.c_str(), FFileName.c_str()) != 0)
            throw Exception(Format("Cannot create online data file \"%s\": %s", FFileName,
                                   std::strerror(errno)));
    } catch (...) {
        CloseFile();
        if (!temp.empty()) ::unlink(temp.c_str());
        throw;
    }
}

void TOnlineFileStore::Discard() noexcept {
    const std::string temp = FTempName;
    FTempName.clear();
    DropPending();
    CloseFile();
    if (!temp.empty()) ::unlink(temp.c_str());
}

void TOnlineFileStore::Corrupt(const std::string& what) const {
    throw Exception(Format("Online data file \"%s\" is damaged: %s.", FFileName, what));
}

void TOnlineFileStore::RequireLoaded() const {
    if (FHandle < 0) throw Exception(Format("Online data file \"%s\" is closed.", FFileName));
    if (!FLoaded)
        throw Exception(Format("Online data file \"%s\": the header is not loaded.", FFileName));
}

// --- Header ----------------------------------------------------------------

void TOnlineFileStore::LoadVersionsData() {
    std::unique_lock lock(FLock);
    if (FHandle < 0) throw Exception(Format("Online data file \"%s\" is closed.", FFileName));
    LayOut();
    FLoaded = false;
    // Read under the shared advisory lock, so that no other process is
    // half-way through changing the header or the areas. (Nothing is loaded
    // yet, so there is nothing to follow.)
    LockFile(LOCK_SH);
    try {
        std::uint8_t b[OnlineFileHeaderSize];
        ReadHeaderBytes(b);
        if (std::memcmp(b, "onl", 3) != 0) Corrupt("it does not begin with \"onl\"");
        TOnlineFileHeader h;
        std::copy(b + HdrVersion, b + HdrVersion + 3, h.Version.begin());
        if (h.Version != std::array<std::uint8_t, 3>{0, 0, 1})
            Corrupt(Format("version %d.%d.%d is not supported (expected 0.0.1)", h.Version[0],
                           h.Version[1], h.Version[2]));
        if (!GetShortText(b + HdrResName, ResNameMax, h.ResourceName))
            Corrupt("the resource name is longer than its field");
        if (!GetShortText(b + HdrLanguage, LanguageMax, h.Language))
            Corrupt("the language text is longer than its field");
        DecodeAreaTable(b, h);
        h.ResKey = GetI32(b + HdrResKey);
        h.ConfigKey = GetI32(b + HdrConfigKey);
        h.AddrPlaceHolder = b[HdrAddrPlaceHolder] != 0;
        h.CycleTime = GetU32(b + HdrCycleTime);
        FHeader = h;
        GetSequenceNumber();
        BuildIndex();
    } catch (...) {
        UnlockFile();
        throw;
    }
    UnlockFile();
    FLoaded = true;
}

// Takes the file size and reads the bytes of the file header.
void TOnlineFileStore::ReadHeaderBytes(std::uint8_t* b) {
    ReadFileSize();
    if (FFileSize < OnlineFileHeaderSize)
        Corrupt(Format("it has %lld bytes, fewer than its %d-byte header",
                       static_cast<long long>(FFileSize), OnlineFileHeaderSize));
    ReadAt(0, b, OnlineFileHeaderSize);
}

// The area starts and counts of a file header; each area must start inside
// the file and not before the one ahead of it.
void TOnlineFileStore::DecodeAreaTable(const std::uint8_t* b, TOnlineFileHeader& h) const {
    for (int a = 0; a < ContainerTypeCount; ++a) {
        h.AreaStart[a] = GetI32(b + HdrAreaStart + 4 * a);
        h.AreaCount[a] = GetI32(b + HdrAreaCount + 4 * a);
        const std::int32_t lower = a == 0 ? OnlineFileHeaderSize : h.AreaStart[a - 1];
        if (h.AreaStart[a] < lower || h.AreaStart[a] > FFileSize)
            Corrupt(Format("area %d starts at %d, outside %d..%lld", a, h.AreaStart[a], lower,
                           static_cast<long long>(FFileSize)));
        if (h.AreaCount[a] < 0) Corrupt(Format("area %d has a negative count", a));
    }
}

void TOnlineFileStore::SaveVersionData() {
    TWriteLock lock(*this);
    LayOut();
    WriteHeader();
}

void TOnlineFileStore::WriteHeader() {
    RequireLoaded();
    std::uint8_t b[OnlineFileHeaderSize];
    EncodeHeader(FHeader, b);
    WriteAt(0, b, OnlineFileHeaderSize);
}

// Writes only the area starts and counts, which tell other processes where
// the areas are now.
void TOnlineFileStore::WriteAreaTable() {
    std::uint8_t b[OnlineFileHeaderSize];
    EncodeHeader(FHeader, b);
    WriteAt(HdrAreaStart, b + HdrAreaStart, HdrResKey - HdrAreaStart);
}

void TOnlineFileStore::SetResName(const std::string& name) {
    FHeader.ResourceName = name.substr(0, ResNameMax);
}

TLanguage TOnlineFileStore::GetResLanguage() const {
    // The field holds 30 characters, fewer than the longest language text
    // ("IEC 61131-1 ST: Bernecke + Rainer"): a full field is the cut-off
    // text of the one language whose text begins with it.
    if (FHeader.Language.size() == LanguageMax) {
        for (std::size_t i = 0; i < strLanguage.size(); ++i) {
            const std::string text = strLanguage[i];
            if (text.size() > LanguageMax && text.compare(0, LanguageMax, FHeader.Language) == 0)
                return static_cast<TLanguage>(i);
        }
    }
    return Str2Language(FHeader.Language);
}

void TOnlineFileStore::SetResLanguage(TLanguage language) {
    FHeader.Language = std::string(strLanguage.at(language)).substr(0, LanguageMax);
}

std::string TOnlineFileStore::GetVersionString() const {
    return Format("%d.%d.%d", FHeader.Version[0], FHeader.Version[1], FHeader.Version[2]);
}

std::int32_t TOnlineFileStore::GetCount(TContainerType area) const {
    return FHeader.AreaCount.at(area);
}

std::int32_t TOnlineFileStore::GetStartPos(TContainerType area) const {
    return FHeader.AreaStart.at(area);
}


// --- Opening checks and the index ------------------------------------------

// Counts the data records from the file size; the first record gives the
// size of all.
void TOnlineFileStore::GetSequenceNumber() {
    const std::int64_t start = FHeader.AreaStart[cntData];
    const std::int64_t dataBytes = FFileSize - start;
    FRecordSize = 0;
    if (dataBytes == 0) {
        FHeader.AreaCount[cntData] = 0;
        return;
    }
    if (dataBytes < DataHeaderSize)
        Corrupt(Format("its data area of %lld bytes is shorter than one record header",
                       static_cast<long long>(dataBytes)));
    std::uint8_t b[DataHeaderSize];
    ReadAt(start, b, DataHeaderSize);
    const TDataHeader h = DecodeDataHeader(b);
    if (h.TotalSize == 0)
        throw Exception(Format("Error in onlinefile! In ZeLk Manager build and save to file once "
                               "more.\n\rOnline data file \"%s\": the first data record has a "
                               "size of 0.",
                               FFileName));
    if (h.TotalSize < DataHeaderSize || h.TotalSize > dataBytes)
        Corrupt(Format("the first data record has a size of %d, outside %d..%lld", h.TotalSize,
                       DataHeaderSize, static_cast<long long>(dataBytes)));
    if (h.ContainerType != cntData)
        Corrupt(Format("the first data record has the container type %d", h.ContainerType));
    if (h.DataLength < 0 || h.DataLength > h.TotalSize - DataHeaderSize)
        Corrupt(Format("the first data record claims %d data bytes in a record of %d bytes",
                       h.DataLength, h.TotalSize));
    if (dataBytes % h.TotalSize != 0)
        throw Exception(Format("Error in onlinefile cannot recover .. exit\n\rOnline data file "
                               "\"%s\": its data area of %lld bytes is no whole number of "
                               "%d-byte records.",
                               FFileName, static_cast<long long>(dataBytes), h.TotalSize));
    FRecordSize = h.TotalSize;
    FHeader.AreaCount[cntData] = static_cast<std::int32_t>(dataBytes / h.TotalSize);
}

// Walks every area once and keeps the offset, key and size of each
// container. Each container must lie inside its area, carry the area's type
// and hold exactly the texts its header announces, so a later search never
// leaves the area or loops.
void TOnlineFileStore::BuildIndex() {
    for (int a = 0; a < cntData; ++a) {
        const auto area = static_cast<TContainerType>(a);
        auto& entries = FIndex[a];
        entries.clear();
        FKeyIndex[a].clear();
        const std::int64_t start = FHeader.AreaStart[a];
        const std::int64_t end = FHeader.AreaStart[a + 1];
        const std::int32_t headerSize = HeaderSizeOf(area);
        std::uint8_t b[ContainerHeaderSize];
        for (std::int64_t pos = start; pos < end;) {
            if (end - pos < headerSize)
                Corrupt(Format("the container at offset %lld of area %d is cut off",
                               static_cast<long long>(pos), a));
            ReadAt(pos, b, headerSize);
            const TContainerHeader h = DecodeContainerHeader(b, area != cntHardware);
            if (h.ContainerType != area)
                Corrupt(Format("the container at offset %lld of area %d has the type %d",
                               static_cast<long long>(pos), a, h.ContainerType));
            if (h.TotalSize < headerSize || h.TotalSize > end - pos)
                Corrupt(Format("the container at offset %lld has a size of %d, outside %d..%lld",
                               static_cast<long long>(pos), h.TotalSize, headerSize,
                               static_cast<long long>(end - pos)));
            std::int64_t texts = -1;
            if (area == cntHardware) {
                texts = GetI32(b + CntValue1);
            } else if (area == cntFBType) {
                if (h.Value1 >= 0 && h.Value2 >= 0 && h.Value3 >= 0)
                    texts = std::int64_t{h.Value1} + h.Value2 + h.Value3;
            } else if (area == cntFunction || area == cntCallFunction) {
                texts = h.TotalSize - headerSize;  // no texts of a known layout
            } else {
                texts = h.Value3;
            }
            if (texts < 0 || headerSize + texts != h.TotalSize)
                Corrupt(Format("the text lengths of the container at offset %lld do not match "
                               "its size of %d",
                               static_cast<long long>(pos), h.TotalSize));
            FKeyIndex[a].emplace(h.Key, static_cast<std::int32_t>(entries.size()));
            entries.push_back({static_cast<std::int32_t>(pos - start), h.Key, h.TotalSize});
            pos += h.TotalSize;
        }
        if (static_cast<std::int64_t>(entries.size()) != FHeader.AreaCount[a])
            Corrupt(Format("area %d holds %d containers, its header says %d", a,
                           static_cast<int>(entries.size()), FHeader.AreaCount[a]));
    }
}

// --- Searches ----------------------------------------------------------------

std::int32_t TOnlineFileStore::FindIndexByKey(std::int32_t key, TContainerType area) const {
    const auto& keys = FKeyIndex.at(area);
    const auto it = keys.find(key);
    return it == keys.end() ? -1 : it->second;
}

std::int64_t TOnlineFileStore::RecordPos(std::int32_t n) const {
    if (n < 0 || n >= FHeader.AreaCount[cntData]) return -1;
    return FHeader.AreaStart[cntData] + std::int64_t{n} * FRecordSize;
}

std::int64_t TOnlineFileStore::GetContainerPosByKey(std::int32_t key, TContainerType area,
                                               bool quiet) {
    std::int64_t pos = -1;
    if (area == cntData) {
        // Records are numbered from 0 without gaps: the key is the index.
        pos = RecordPos(key);
    } else {
        const std::int32_t i = FindIndexByKey(key, area);
        if (i >= 0) pos = FHeader.AreaStart[area] + FIndex[area][i].Offset;
    }
    if (pos < 0 && !quiet) throw Exception(Format("Key: \"%d\" not Found", key));
    return pos;
}

std::int64_t TOnlineFileStore::GetContainerPosByIndex(std::int32_t index, TContainerType area,
                                                 bool quiet) {
    std::int64_t pos = -1;
    if (area == cntData) {
        pos = RecordPos(index);
    } else if (index >= 0 && index < static_cast<std::int32_t>(FIndex.at(area).size())) {
        pos = FHeader.AreaStart[area] + FIndex[area][index].Offset;
    }
    if (pos < 0 && !quiet) throw Exception(Format("Index: \"%d\" not found", index));
    return pos;
}

// --- Areas -------------------------------------------------------------------

// Puts a container at the end of its area: in an existing file at once, in
// a new one among the containers waiting to be laid out.
void TOnlineFileStore::InsertContainer(const TContainerHeader& header,
                                  std::initializer_list<std::string_view> texts) {
    RequireLoaded();
    const TContainerType area = header.ContainerType;
    if (area != cntResource && FindIndexByKey(header.Key, area) >= 0)
        throw Exception("Containerkey already exists");
    const std::int64_t position = FHeader.AreaStart[area + 1];
    const Bytes encoded = EncodeContainerHeader(header);
    const std::int32_t headerSize = HeaderSizeOf(area);
    if (FTempName.empty()) {
        Bytes bytes(encoded.begin(), encoded.begin() + headerSize);
        for (std::string_view text : texts) bytes.insert(bytes.end(), text.begin(), text.end());
        InsertIntoFile(area, header.TotalSize, bytes);
    } else {
        if (FFileSize + FPendingBytes + header.TotalSize > INT32_MAX)
            throw Exception(Format("Online data file \"%s\" cannot grow beyond 2 GB.", FFileName));
        TPendingArea& pending = FPending[area];
        const std::size_t blocks = pending.Blocks.size();
        const std::size_t lastSize = blocks ? pending.Blocks.back().size() : 0;
        const std::int64_t size = pending.Size;
        try {
            AppendPending(pending, encoded.data(), static_cast<std::size_t>(headerSize));
            for (std::string_view text : texts) AppendPending(pending, text.data(), text.size());
        } catch (...) {
            pending.Blocks.resize(blocks);
            if (blocks) pending.Blocks.back().resize(lastSize);
            pending.Size = size;
            throw;
        }
        FPendingBytes += header.TotalSize;
        for (int a = area + 1; a < ContainerTypeCount; ++a)
            FHeader.AreaStart[a] += header.TotalSize;
        ++FHeader.AreaCount[area];
    }
    FKeyIndex[area].emplace(header.Key, static_cast<std::int32_t>(FIndex[area].size()));
    FIndex[area].push_back({static_cast<std::int32_t>(position - FHeader.AreaStart[area]),
                            header.Key, header.TotalSize});
    if (FPendingBytes >= std::max(LayOutThreshold, FFileSize)) LayOut();
}

// Opens an existing file at the end of the area for the container's bytes.
void TOnlineFileStore::InsertIntoFile(TContainerType area, std::int32_t totalSize, const Bytes& bytes) {
    const std::int64_t position = FHeader.AreaStart[area + 1];
    ResizeArea(position, 0, area, totalSize);
    ++FHeader.AreaCount[area];
    // Other processes find the areas by the table on disk (FollowFile), so an
    // existing file gets the moved table at once, not only when it is closed.
    try {
        WriteAt(position, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        WriteAreaTable();
    } catch (...) {
        --FHeader.AreaCount[area];
        try {
            ResizeArea(position, totalSize, area, 0);
            WriteAreaTable();
        } catch (...) {
        }
        throw;
    }
}

// Lays the waiting containers of a new file out. From the last area down to
// the first, each area moves up by the waiting bytes of the areas before it
// and its own waiting containers follow it; the places the upper areas move
// to lie above every lower area's bytes, so nothing is overwritten before it
// has moved. A failure leaves a file that cannot be completed.
void TOnlineFileStore::LayOut() {
    if (FPendingBytes == 0) return;
    try {
        RequireLoaded();
        std::int64_t below = FPendingBytes;  // waiting bytes of the areas before a
        std::int64_t end = FFileSize;        // where the area after a begins in the file
        for (int a = cntData; a >= 0; --a) {
            const TPendingArea& pending = FPending[a];
            below -= pending.Size;
            const std::int64_t start = FHeader.AreaStart[a];
            const std::int64_t laid = end - (start - below);
            end = start - below;
            if (below > 0 && laid > 0) {
                std::int64_t moved = 0;
                MoveBytes(start - below, start, laid, moved, LayOutBlockSize);
            }
            std::int64_t at = start + laid;
            for (const Bytes& block : pending.Blocks) {
                WriteAt(at, block.data(), static_cast<std::int64_t>(block.size()));
                at += static_cast<std::int64_t>(block.size());
            }
        }
    } catch (...) {
        FLoaded = false;
        DropPending();
        throw;
    }
    DropPending();
}

// Adds bytes to an area's waiting containers. A full block stays where it
// is and the next one is larger, up to LayOutBlockSize, so nothing waiting
// is ever copied again.
void TOnlineFileStore::AppendPending(TPendingArea& pending, const void* data, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (length > 0) {
        if (pending.Blocks.empty() || pending.Blocks.back().size() == pending.Blocks.back().capacity()) {
            pending.Blocks.emplace_back();
            pending.Blocks.back().reserve(static_cast<std::size_t>(
                std::clamp<std::int64_t>(pending.Size, PendingBlockSize, LayOutBlockSize)));
        }
        Bytes& block = pending.Blocks.back();
        const std::size_t n = std::min(length, block.capacity() - block.size());
        block.insert(block.end(), p, p + n);
        p += n;
        length -= n;
        pending.Size += static_cast<std::int64_t>(n);
    }
}

void TOnlineFileStore::DropPending() noexcept {
    for (TPendingArea& pending : FPending) pending = TPendingArea();
    FPendingBytes = 0;
}

// Makes the oldSize bytes at position newSize bytes long, moving the rest of
// the file, and shifts the starts of the areas after area.
void TOnlineFileStore::ResizeArea(std::int64_t position, std::int64_t oldSize, TContainerType area,
                             std::int64_t newSize) {
    const std::int64_t d = newSize - oldSize;
    if (d == 0) return;
    const std::int64_t q = position + oldSize;
    const std::int64_t oldEnd = FFileSize;
    if (oldEnd + d > INT32_MAX)
        throw Exception(Format("Online data file \"%s\" cannot grow beyond 2 GB.", FFileName));
    if (d > 0) {
        Truncate(oldEnd + d);
        std::int64_t moved = 0;
        try {
            MoveBytes(q, q + d, oldEnd - q, moved, MoveBlockSize);
        } catch (...) {
            // The top `moved` bytes already sit d higher: put them back.
            try {
                std::int64_t back = 0;
                MoveBytes(oldEnd - moved + d, oldEnd - moved, moved, back, MoveBlockSize);
                Truncate(oldEnd);
            } catch (...) {
            }
            throw;
        }
    } else {
        std::int64_t moved = 0;
        MoveBytes(q, q + d, oldEnd - q, moved, MoveBlockSize);
        Truncate(oldEnd + d);
    }
    for (int a = area + 1; a < ContainerTypeCount; ++a)
        FHeader.AreaStart[a] = static_cast<std::int32_t>(FHeader.AreaStart[a] + d);
}

// Moves length bytes from `from` to `to` in blocks: upward from the end
// down, downward from the start up, so no byte is overwritten before it is
// moved. `moved` counts the bytes already at their new place.
void TOnlineFileStore::MoveBytes(std::int64_t from, std::int64_t to, std::int64_t length,
                            std::int64_t& moved, std::int64_t blockSize) {
    Bytes buffer(static_cast<std::size_t>(std::min(blockSize, length)));
    while (moved < length) {
        const std::int64_t n = std::min(blockSize, length - moved);
        const std::int64_t offset = to > from ? length - moved - n : moved;
        ReadAt(from + offset, buffer.data(), n);
        WriteAt(to + offset, buffer.data(), n);
        moved += n;
    }
}


// --- Raw access ----------------------------------------------------------------

std::string TOnlineFileStore::ReadText(std::int64_t position, std::int32_t length) const {
    if (length < 0 || position + length > FFileSize)
        Corrupt(Format("a text of %d bytes at offset %lld runs past the end of the file", length,
                       static_cast<long long>(position)));
    std::string text(static_cast<std::size_t>(length), '\0');
    ReadAt(position, text.data(), length);
    return text;
}

void TOnlineFileStore::ReadAt(std::int64_t position, void* buffer, std::int64_t length) const {
    auto* p = static_cast<char*>(buffer);
    while (length > 0) {
        const ssize_t n = ::pread(FHandle, p, static_cast<std::size_t>(length), position);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw Exception(Format("Cannot read online data file \"%s\": %s", FFileName,
                                   std::strerror(errno)));
        if (n == 0)
            Corrupt(Format("it ends at offset %lld, before the data it announces",
                           static_cast<long long>(position)));
        p += n;
        position += n;
        length -= n;
    }
}

void TOnlineFileStore::WriteAt(std::int64_t position, const void* buffer, std::int64_t length) {
    const auto* p = static_cast<const char*>(buffer);
    while (length > 0) {
        const ssize_t n = ::pwrite(FHandle, p, static_cast<std::size_t>(length), position);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw Exception(Format("Cannot write online data file \"%s\": %s", FFileName,
                                   n < 0 ? std::strerror(errno) : "nothing written"));
        p += n;
        position += n;
        length -= n;
        FFileSize = std::max(FFileSize, position);
    }
}

void TOnlineFileStore::Truncate(std::int64_t size) {
    if (::ftruncate(FHandle, size) != 0)
        throw Exception(Format("Cannot resize online data file \"%s\": %s", FFileName,
                               std::strerror(errno)));
    FFileSize = size;
}

}  // namespace zelk
