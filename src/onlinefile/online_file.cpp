// Reading and writing the online data file. All file access is positioned
// (pread/pwrite), so no operation depends on a shared file position.

#include "onlinefile/online_file.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "shared/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

constexpr std::int64_t MoveBlockSize = 8192;
// Laying out the containers of a new file moves whole areas at once.
constexpr std::int64_t LayOutBlockSize = 1 << 20;
// The containers of a new file wait until they are more than this, or more
// than the file holds already.
constexpr std::int64_t LayOutThreshold = 1 << 20;
// The first block of an area's waiting containers.
constexpr std::int64_t PendingBlockSize = 1 << 16;
constexpr std::size_t ResNameMax = 40;
constexpr std::size_t LanguageMax = 30;
constexpr std::size_t NameMax = 255;

// Offsets inside the file header.
constexpr int HdrVersion = 3;
constexpr int HdrResName = 6;
constexpr int HdrLanguage = 47;
constexpr int HdrAreaStart = 78;
constexpr int HdrAreaCount = 122;
constexpr int HdrResKey = 166;
constexpr int HdrConfigKey = 170;
constexpr int HdrAddrPlaceHolder = 174;
constexpr int HdrCycleTime = 175;

// Offsets inside a container header.
constexpr int CntTotalSize = 260;
constexpr int CntType = 264;
constexpr int CntName = 265;
constexpr int CntValue1 = 521;
constexpr int CntValue2 = 525;
constexpr int CntValue3 = 529;
constexpr int DataTimeStamp = 265;
constexpr int DataLengthPos = 273;

using Bytes = std::vector<std::uint8_t>;

void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutI32(std::uint8_t* p, std::int32_t v) { PutU32(p, static_cast<std::uint32_t>(v)); }
std::uint32_t GetU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}
std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }

void PutDouble(std::uint8_t* p, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
double GetDouble(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// A short text field: a length byte, the characters, zeros to the field's end.
void PutShortText(std::uint8_t* p, std::size_t maxChars, const std::string& text) {
    const std::size_t n = std::min(text.size(), maxChars);
    p[0] = static_cast<std::uint8_t>(n);
    std::memcpy(p + 1, text.data(), n);
}
// False when the length byte claims more than the field holds.
bool GetShortText(const std::uint8_t* p, std::size_t maxChars, std::string& text) {
    if (p[0] > maxChars) return false;
    text.assign(reinterpret_cast<const char*>(p + 1), p[0]);
    return true;
}

bool IsInstanceArea(TContainerType area) {
    return area == cntProgInstance || area == cntFBInstance || area == cntStructureInstance ||
           area == cntResource;
}

std::int32_t HeaderSizeOf(TContainerType area) {
    return area == cntHardware ? HardwareHeaderSize : ContainerHeaderSize;
}

Bytes EncodeContainerHeader(const TContainerHeader& h) {
    Bytes b(ContainerHeaderSize, 0);
    PutI32(&b[0], h.Key);
    PutI32(&b[CntTotalSize], h.TotalSize);
    b[CntType] = h.ContainerType;
    PutShortText(&b[CntName], NameMax, h.Name);
    PutI32(&b[CntValue1], h.Value1);
    PutI32(&b[CntValue2], h.Value2);
    PutI32(&b[CntValue3], h.Value3);
    return b;
}

TContainerHeader DecodeContainerHeader(const std::uint8_t* b, bool withValues) {
    TContainerHeader h;
    h.Key = GetI32(b);
    h.TotalSize = GetI32(b + CntTotalSize);
    h.ContainerType = static_cast<TContainerType>(b[CntType]);
    GetShortText(b + CntName, NameMax, h.Name);
    if (withValues) {
        h.Value1 = GetI32(b + CntValue1);
        h.Value2 = GetI32(b + CntValue2);
        h.Value3 = GetI32(b + CntValue3);
    }
    return h;
}

Bytes EncodeDataHeader(const TDataHeader& h) {
    Bytes b(DataHeaderSize, 0);
    PutI32(&b[0], h.Sequence);
    PutI32(&b[CntTotalSize], h.TotalSize);
    b[CntType] = h.ContainerType;
    PutDouble(&b[DataTimeStamp], h.TimeStamp);
    PutI32(&b[DataLengthPos], h.DataLength);
    return b;
}

TDataHeader DecodeDataHeader(const std::uint8_t* b) {
    TDataHeader h;
    h.Sequence = GetI32(b);
    h.TotalSize = GetI32(b + CntTotalSize);
    h.ContainerType = static_cast<TContainerType>(b[CntType]);
    h.TimeStamp = GetDouble(b + DataTimeStamp);
    h.DataLength = GetI32(b + DataLengthPos);
    return h;
}

}  // namespace

double NowAsDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm lt{};
    localtime_r(&t, &lt);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const sys_days day = year{lt.tm_year + 1900} / month(lt.tm_mon + 1) / lt.tm_mday;
    const double days = static_cast<double>((day - sys_days{year{1899} / December / 30}).count());
    const double seconds = lt.tm_hour * 3600.0 + lt.tm_min * 60.0 + lt.tm_sec + ms / 1000.0;
    return days + seconds / 86400.0;
}

namespace {

std::int32_t CheckedTotal(const std::string& fileName, std::int64_t total) {
    if (total > INT32_MAX)
        throw Exception(Format("Online data file \"%s\": a container of %lld bytes is too large.",
                               fileName, static_cast<long long>(total)));
    return static_cast<std::int32_t>(total);
}

void EncodeHeader(const TOnlineFileHeader& h, std::uint8_t* b) {
    std::fill(b, b + OnlineFileHeaderSize, 0);
    std::memcpy(b, "onl", 3);
    std::copy(h.Version.begin(), h.Version.end(), b + HdrVersion);
    PutShortText(b + HdrResName, ResNameMax, h.ResourceName);
    PutShortText(b + HdrLanguage, LanguageMax, h.Language);
    for (int a = 0; a < ContainerTypeCount; ++a) {
        PutI32(b + HdrAreaStart + 4 * a, h.AreaStart[a]);
        PutI32(b + HdrAreaCount + 4 * a, h.AreaCount[a]);
    }
    PutI32(b + HdrResKey, h.ResKey);
    PutI32(b + HdrConfigKey, h.ConfigKey);
    b[HdrAddrPlaceHolder] = h.AddrPlaceHolder ? 1 : 0;
    PutU32(b + HdrCycleTime, h.CycleTime);
}

}  // namespace

// --- Locks -------------------------------------------------------------------

// The lock of the open file for reading: FLock shared, and the advisory lock
// shared while any thread of this process reads. The first of these readers
// takes in what other processes changed (FollowFile); while the advisory
// lock is held no other process can change the file, so the readers joining
// it need not. Containers of a new file still waiting are laid out first,
// under FLock alone.
class TOnlineFile::TReadLock {
public:
    explicit TReadLock(TOnlineFile& file) : FFile(file), FInner(file.FLock) {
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
    ~TReadLock() {
        std::lock_guard guard(FFile.FFileReadersLock);
        if (--FFile.FFileReaders == 0) FFile.UnlockFile();
    }
    TReadLock(const TReadLock&) = delete;
    TReadLock& operator=(const TReadLock&) = delete;

private:
    TOnlineFile& FFile;
    std::shared_lock<std::shared_mutex> FInner;
};

// The lock of the open file for writing: FLock and the advisory lock
// exclusively; the file is then taken as other processes left it.
class TOnlineFile::TWriteLock {
public:
    explicit TWriteLock(TOnlineFile& file) : FFile(file), FInner(file.FLock) {
        FFile.LockFile(LOCK_EX);
    }
    ~TWriteLock() { FFile.UnlockFile(); }
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;

private:
    TOnlineFile& FFile;
    std::unique_lock<std::shared_mutex> FInner;
};

// Takes the advisory lock, then the file as other processes left it; when
// that fails, the lock is given back.
void TOnlineFile::LockFile(int operation) {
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

void TOnlineFile::Refresh() {
    RequireLoaded();
    const TReadLock lock(*this);
}

void TOnlineFile::UnlockFile() noexcept {
    // Once the file is closed its lock is gone, and the handle number may
    // already belong to another file.
    if (FHandle >= 0) ::flock(FHandle, LOCK_UN);
}

// Takes in what other processes changed since this one last held the lock:
// data records appended or deleted, and a hardware change or a new container,
// which move the areas after it (the area table on disk always tells where
// the areas are, see InsertContainer). Called with the advisory lock held. A
// file being created is this process's own until it is closed.
void TOnlineFile::FollowFile() {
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

TOnlineFile::TOnlineFile(const std::string& fileName, TOnlineOpenMode mode, bool load)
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

TOnlineFile::TOnlineFile(const std::string& fileName, const std::string& name)
    : FFileName(fileName) {
    CreateTemporary();
    try {
        FHeader.ResourceName = name.substr(0, ResNameMax);
        FHeader.AreaStart.fill(OnlineFileHeaderSize);
        FHeader.AddrPlaceHolder = Globals().AddressPlaceHolder;
        FLoaded = true;
        WriteHeader();
        AddHardware(0, "Hardware", name);
    } catch (...) {
        CloseFile();
        ::unlink(FTempName.c_str());
        throw;
    }
}

TOnlineFile::~TOnlineFile() {
    try {
        Close();
    } catch (...) {
        // The design ignores a failing header write when the file is closed.
    }
}

void TOnlineFile::OpenExisting(TOnlineOpenMode mode) {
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

void TOnlineFile::ReadFileSize() {
    struct stat st {};
    if (::fstat(FHandle, &st) != 0)
        throw Exception(Format("Cannot read online data file \"%s\": %s", FFileName,
                               std::strerror(errno)));
    FFileSize = st.st_size;
}

void TOnlineFile::CreateTemporary() {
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

void TOnlineFile::CloseFile() noexcept {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
}

void TOnlineFile::Close() {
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

void TOnlineFile::Discard() noexcept {
    const std::string temp = FTempName;
    FTempName.clear();
    DropPending();
    CloseFile();
    if (!temp.empty()) ::unlink(temp.c_str());
}

void TOnlineFile::Corrupt(const std::string& what) const {
    throw Exception(Format("Online data file \"%s\" is damaged: %s.", FFileName, what));
}

void TOnlineFile::RequireLoaded() const {
    if (FHandle < 0) throw Exception(Format("Online data file \"%s\" is closed.", FFileName));
    if (!FLoaded)
        throw Exception(Format("Online data file \"%s\": the header is not loaded.", FFileName));
}

// --- Header ----------------------------------------------------------------

void TOnlineFile::LoadVersionsData() {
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
void TOnlineFile::ReadHeaderBytes(std::uint8_t* b) {
    ReadFileSize();
    if (FFileSize < OnlineFileHeaderSize)
        Corrupt(Format("it has %lld bytes, fewer than its %d-byte header",
                       static_cast<long long>(FFileSize), OnlineFileHeaderSize));
    ReadAt(0, b, OnlineFileHeaderSize);
}

// The area starts and counts of a file header; each area must start inside
// the file and not before the one ahead of it.
void TOnlineFile::DecodeAreaTable(const std::uint8_t* b, TOnlineFileHeader& h) const {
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

void TOnlineFile::SaveVersionData() {
    TWriteLock lock(*this);
    LayOut();
    WriteHeader();
}

void TOnlineFile::WriteHeader() {
    RequireLoaded();
    std::uint8_t b[OnlineFileHeaderSize];
    EncodeHeader(FHeader, b);
    WriteAt(0, b, OnlineFileHeaderSize);
}

// Writes only the area starts and counts, which tell other processes where
// the areas are now.
void TOnlineFile::WriteAreaTable() {
    std::uint8_t b[OnlineFileHeaderSize];
    EncodeHeader(FHeader, b);
    WriteAt(HdrAreaStart, b + HdrAreaStart, HdrResKey - HdrAreaStart);
}

void TOnlineFile::SetResName(const std::string& name) {
    FHeader.ResourceName = name.substr(0, ResNameMax);
}

TLanguage TOnlineFile::GetResLanguage() const {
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

void TOnlineFile::SetResLanguage(TLanguage language) {
    FHeader.Language = std::string(strLanguage.at(language)).substr(0, LanguageMax);
}

std::string TOnlineFile::GetVersionString() const {
    return Format("%d.%d.%d", FHeader.Version[0], FHeader.Version[1], FHeader.Version[2]);
}

std::int32_t TOnlineFile::GetCount(TContainerType area) const {
    return FHeader.AreaCount.at(area);
}

std::int32_t TOnlineFile::GetStartPos(TContainerType area) const {
    return FHeader.AreaStart.at(area);
}

std::string TOnlineFile::ResourceText() const {
    std::lock_guard guard(FResourceTextLock);
    return FResourceText;
}

// --- Opening checks and the index ------------------------------------------

// Counts the data records from the file size; the first record gives the
// size of all.
void TOnlineFile::GetSequenceNumber() {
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
void TOnlineFile::BuildIndex() {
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

std::int32_t TOnlineFile::FindIndexByKey(std::int32_t key, TContainerType area) const {
    const auto& keys = FKeyIndex.at(area);
    const auto it = keys.find(key);
    return it == keys.end() ? -1 : it->second;
}

std::int64_t TOnlineFile::RecordPos(std::int32_t n) const {
    if (n < 0 || n >= FHeader.AreaCount[cntData]) return -1;
    return FHeader.AreaStart[cntData] + std::int64_t{n} * FRecordSize;
}

std::int64_t TOnlineFile::GetContainerPosByKey(std::int32_t key, TContainerType area,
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

std::int64_t TOnlineFile::GetContainerPosByIndex(std::int32_t index, TContainerType area,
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

TContainerHeader TOnlineFile::ReadContainerHeader(std::int64_t position) {
    LayOut();
    std::uint8_t b[ContainerPrefixSize];
    ReadAt(position, b, ContainerPrefixSize);
    return DecodeContainerHeader(b, false);
}

TContainerHeader TOnlineFile::ReadTypeHeader(std::int32_t key, TContainerType area) {
    LayOut();
    std::uint8_t b[ContainerHeaderSize];
    ReadAt(GetContainerPosByKey(key, area, false), b, ContainerHeaderSize);
    return DecodeContainerHeader(b, true);
}

TContainerHeader TOnlineFile::ReadInstanceHeaderByIndex(std::int32_t index, TContainerType area) {
    LayOut();
    std::uint8_t b[ContainerHeaderSize];
    ReadAt(GetContainerPosByIndex(index, area, false), b, ContainerHeaderSize);
    return DecodeContainerHeader(b, true);
}

THardwareHeader TOnlineFile::ReadHardwareHeader(std::int32_t index) {
    LayOut();
    std::uint8_t b[HardwareHeaderSize];
    ReadAt(GetContainerPosByIndex(index, cntHardware, false), b, HardwareHeaderSize);
    const TContainerHeader c = DecodeContainerHeader(b, false);
    THardwareHeader h;
    h.Key = c.Key;
    h.TotalSize = c.TotalSize;
    h.ContainerType = c.ContainerType;
    h.Name = c.Name;
    h.TextLength = GetI32(b + CntValue1);
    return h;
}

// --- Reading containers ------------------------------------------------------

TTypeContainer TOnlineFile::ReadTypeContainer(std::int32_t key, TContainerType area,
                                              const char* readerName, bool allTexts) {
    RequireLoaded();
    const std::int64_t pos = GetContainerPosByKey(key, area, false);
    std::uint8_t b[ContainerHeaderSize];
    ReadAt(pos, b, ContainerHeaderSize);
    TTypeContainer c;
    c.Header = DecodeContainerHeader(b, true);
    std::int64_t textPos = pos + ContainerHeaderSize;
    if (allTexts) {
        c.Text1 = ReadText(textPos, c.Header.Value1);
        textPos += c.Header.Value1;
        c.Text2 = ReadText(textPos, c.Header.Value2);
        textPos += c.Header.Value2;
    } else if (c.Header.Value1 != 0 || c.Header.Value2 != 0) {
        throw Exception(Format("Internal error in \"TOnlineFile.%s\"", readerName));
    }
    c.Text3 = ReadText(textPos, c.Header.Value3);
    return c;
}

TTypeContainer TOnlineFile::ReadPrapType(std::int32_t key) {
    TReadLock lock(*this);
    return ReadTypeContainer(key, cntFBType, "ReadPrapType", true);
}

TTypeContainer TOnlineFile::ReadProgType(std::int32_t key) {
    TReadLock lock(*this);
    return ReadTypeContainer(key, cntProgType, "ReadProgType", false);
}

TTypeContainer TOnlineFile::ReadStructureType(std::int32_t key) {
    TReadLock lock(*this);
    return ReadTypeContainer(key, cntStructureType, "ReadStructureType", false);
}

void TOnlineFile::ReadInstance(std::int32_t index, TContainerType area, std::int32_t& parentKey,
                               std::int32_t& typeKey, std::string& name, TStringList& lines) {
    TReadLock lock(*this);
    RequireLoaded();
    if (!IsInstanceArea(area)) throw Exception("These data are not an Instance");
    if (area == cntResource) {
        // The resource is two containers: the first holds the variable lists.
        const TContainerHeader first = ReadInstanceHeaderByIndex(index, area);
        std::string text = ReadText(GetContainerPosByIndex(index, area, false) +
                                        ContainerHeaderSize,
                                    first.Value3);
        {
            std::lock_guard guard(FResourceTextLock);
            FResourceText = std::move(text);
        }
        ++index;
    }
    const std::int64_t pos = GetContainerPosByIndex(index, area, false);
    std::uint8_t b[ContainerHeaderSize];
    ReadAt(pos, b, ContainerHeaderSize);
    const TContainerHeader h = DecodeContainerHeader(b, true);
    parentKey = h.Value1;
    typeKey = h.Value2;
    name = h.Name;
    lines.SetText(ReadText(pos + ContainerHeaderSize, h.Value3));
}

THardwareContainer TOnlineFile::ReadHardware(std::int32_t index) {
    TReadLock lock(*this);
    RequireLoaded();
    THardwareContainer c;
    c.Header = ReadHardwareHeader(index);
    c.Text = ReadText(GetContainerPosByIndex(index, cntHardware, false) + HardwareHeaderSize,
                      c.Header.TextLength);
    return c;
}

void TOnlineFile::ReadDataContainer(TDataContainer& record) {
    TReadLock lock(*this);
    ReadRecord(record);
}

void TOnlineFile::ReadRecord(TDataContainer& record) {
    RequireLoaded();
    const std::int32_t sequence = record.Header.Sequence;
    const std::int32_t count = FHeader.AreaCount[cntData];
    if (sequence < 0 || sequence >= count)
        throw Exception(Format("Online data file \"%s\": there is no data record %d (it holds %d).",
                               FFileName, sequence, count));
    if (record.Header.TotalSize != FRecordSize)
        throw Exception("Internal Error in \"TOnlineFile.ReadDataContainer\" size mismatch");
    const std::int64_t pos = FHeader.AreaStart[cntData] + std::int64_t{sequence} * FRecordSize;
    std::uint8_t b[DataHeaderSize];
    ReadAt(pos, b, DataHeaderSize);
    const TDataHeader h = DecodeDataHeader(b);
    if (h.DataLength < 0 || h.DataLength > FRecordSize - DataHeaderSize)
        Corrupt(Format("data record %d claims %d data bytes in a record of %d bytes", sequence,
                       h.DataLength, FRecordSize));
    if (static_cast<std::int64_t>(record.Data.size()) != h.DataLength)
        throw Exception("Internal Error in \"TOnlineFile.ReadDataContainer\" size mismatch");
    ReadAt(pos + DataHeaderSize, record.Data.data(), h.DataLength);
    record.Header = h;
}

// --- Writing containers ------------------------------------------------------

void TOnlineFile::AddFBType(std::int32_t key, const std::string& name, const std::string& text1,
                            const std::string& text2, const std::string& text3) {
    TWriteLock lock(*this);
    TContainerHeader h;
    h.Key = key;
    h.ContainerType = cntFBType;
    h.Name = name;
    h.TotalSize = CheckedTotal(FFileName, std::int64_t{ContainerHeaderSize} + text1.size() +
                                              text2.size() + text3.size());
    h.Value1 = static_cast<std::int32_t>(text1.size());
    h.Value2 = static_cast<std::int32_t>(text2.size());
    h.Value3 = static_cast<std::int32_t>(text3.size());
    InsertContainer(h, {text1, text2, text3});
}

void TOnlineFile::AddProgType(std::int32_t key, const std::string& name, const std::string& text) {
    AddInstanceLike(key, 0, 0, cntProgType, name, text);
}

void TOnlineFile::AddStructureType(std::int32_t key, const std::string& name,
                                   const std::string& text) {
    AddInstanceLike(key, 0, 0, cntStructureType, name, text);
}

void TOnlineFile::AddInstance(std::int32_t key, std::int32_t parentKey, std::int32_t typeKey,
                              TContainerType area, const std::string& name,
                              const std::string& text) {
    if (!IsInstanceArea(area)) throw Exception("These data are not an Instance");
    AddInstanceLike(key, parentKey, typeKey, area, name, text);
}

void TOnlineFile::AddResource(std::int32_t key, const std::string& name, const std::string& text) {
    AddInstanceLike(key, 0, 0, cntResource, name, text);
}

void TOnlineFile::AddInstanceLike(std::int32_t key, std::int32_t value1, std::int32_t value2,
                                  TContainerType area, const std::string& name,
                                  const std::string& text) {
    TWriteLock lock(*this);
    TContainerHeader h;
    h.Key = key;
    h.ContainerType = area;
    h.Name = name;
    h.TotalSize = CheckedTotal(FFileName, std::int64_t{ContainerHeaderSize} + text.size());
    h.Value1 = value1;
    h.Value2 = value2;
    h.Value3 = static_cast<std::int32_t>(text.size());
    InsertContainer(h, {text});
}

void TOnlineFile::AddHardware(std::int32_t key, const std::string& name, const std::string& text) {
    TWriteLock lock(*this);
    TContainerHeader h;
    h.Key = key;
    h.ContainerType = cntHardware;
    h.Name = name;
    h.TotalSize = CheckedTotal(FFileName, std::int64_t{HardwareHeaderSize} + text.size());
    h.Value1 = static_cast<std::int32_t>(text.size());  // the text length at 521
    InsertContainer(h, {text});
}

// Puts a container at the end of its area: in an existing file at once, in
// a new one among the containers waiting to be laid out.
void TOnlineFile::InsertContainer(const TContainerHeader& header,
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
void TOnlineFile::InsertIntoFile(TContainerType area, std::int32_t totalSize, const Bytes& bytes) {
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
void TOnlineFile::LayOut() {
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
void TOnlineFile::AppendPending(TPendingArea& pending, const void* data, std::size_t length) {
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

void TOnlineFile::DropPending() noexcept {
    for (TPendingArea& pending : FPending) pending = TPendingArea();
    FPendingBytes = 0;
}

// Makes the oldSize bytes at position newSize bytes long, moving the rest of
// the file, and shifts the starts of the areas after area.
void TOnlineFile::ResizeArea(std::int64_t position, std::int64_t oldSize, TContainerType area,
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
void TOnlineFile::MoveBytes(std::int64_t from, std::int64_t to, std::int64_t length,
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

void TOnlineFile::ChangeHardware(std::int32_t index, const std::string& text) {
    TWriteLock lock(*this);
    RequireLoaded();
    LayOut();
    const std::int64_t pos = GetContainerPosByIndex(index, cntHardware, false);
    THardwareHeader h = ReadHardwareHeader(index);
    const std::int32_t oldSize = h.TotalSize;
    h.TotalSize = CheckedTotal(FFileName, std::int64_t{HardwareHeaderSize} + text.size());
    h.TextLength = static_cast<std::int32_t>(text.size());
    ResizeArea(pos, oldSize, cntHardware, h.TotalSize);

    TContainerHeader c;
    c.Key = h.Key;
    c.TotalSize = h.TotalSize;
    c.ContainerType = cntHardware;
    c.Name = h.Name;
    c.Value1 = h.TextLength;
    Bytes bytes = EncodeContainerHeader(c);
    bytes.resize(HardwareHeaderSize);
    bytes.insert(bytes.end(), text.begin(), text.end());
    WriteAt(pos, bytes.data(), static_cast<std::int64_t>(bytes.size()));

    const std::int32_t d = h.TotalSize - oldSize;
    auto& entries = FIndex[cntHardware];
    entries[index].TotalSize = h.TotalSize;
    for (std::size_t i = index + 1; i < entries.size(); ++i) entries[i].Offset += d;
    WriteHeader();
}

// Appends a record at the end of the file. A failed write is cut off again,
// so the records before it stay readable.
void TOnlineFile::AddDataContainer(TDataContainer& record) {
    TWriteLock lock(*this);
    RequireLoaded();
    LayOut();
    TDataHeader& h = record.Header;
    if (h.DataLength < 0 || static_cast<std::int64_t>(record.Data.size()) != h.DataLength ||
        std::int64_t{h.TotalSize} != std::int64_t{DataHeaderSize} + h.DataLength)
        throw Exception(Format("Online data file \"%s\": the data record's sizes do not agree "
                               "(total %d, data length %d, %d data bytes).",
                               FFileName, h.TotalSize, h.DataLength,
                               static_cast<int>(record.Data.size())));
    if (FRecordSize != 0 && h.TotalSize != FRecordSize)
        throw Exception(Format("Online data file \"%s\": a data record of %d bytes cannot join "
                               "its records of %d bytes.",
                               FFileName, h.TotalSize, FRecordSize));
    if (FFileSize + h.TotalSize > INT32_MAX)
        throw Exception(Format("Online data file \"%s\" cannot grow beyond 2 GB.", FFileName));
    h.Sequence = FHeader.AreaCount[cntData];
    h.ContainerType = cntData;
    Bytes bytes = EncodeDataHeader(h);
    bytes.insert(bytes.end(), record.Data.begin(), record.Data.end());
    const std::int64_t oldSize = FFileSize;
    try {
        WriteAt(oldSize, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    } catch (...) {
        try {
            Truncate(oldSize);
        } catch (...) {
        }
        throw;
    }
    FRecordSize = h.TotalSize;
    ++FHeader.AreaCount[cntData];
}

void TOnlineFile::InitDataContainer(TDataContainer& record, std::int32_t n) {
    if (n < 0 || n > INT32_MAX - DataHeaderSize)
        throw Exception(Format("Online data file \"%s\": a data record cannot hold %d bytes.",
                               FFileName, n));
    record.Header.ContainerType = cntData;
    record.Header.TotalSize = n + DataHeaderSize;
    record.Header.Sequence = 0;
    record.Header.TimeStamp = NowAsDateTime();
    record.Header.DataLength = n;
    record.Data.assign(static_cast<std::size_t>(n), 0);
    TReadLock lock(*this);
    if (FHeader.AreaCount[cntData] > 0) ReadRecord(record);
}

void TOnlineFile::DeleteDataContainers(std::int32_t from, std::int32_t to) {
    TWriteLock lock(*this);
    RequireLoaded();
    LayOut();
    const std::int32_t count = FHeader.AreaCount[cntData];
    to = std::min(to, count - 1);
    from = std::max(from, 0);
    const std::int32_t k = to - from + 1;
    if (k <= 0) return;
    const std::int64_t start = FHeader.AreaStart[cntData];
    const std::int64_t size = FRecordSize;
    Bytes record(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; to + 1 + i < count; ++i) {
        ReadAt(start + (to + 1 + std::int64_t{i}) * size, record.data(), size);
        PutI32(record.data(), GetI32(record.data()) - k);
        WriteAt(start + (from + std::int64_t{i}) * size, record.data(), size);
    }
    Truncate(start + (count - std::int64_t{k}) * size);
    FHeader.AreaCount[cntData] = count - k;
    if (FHeader.AreaCount[cntData] == 0) FRecordSize = 0;
}

// --- Raw access ----------------------------------------------------------------

std::string TOnlineFile::ReadText(std::int64_t position, std::int32_t length) const {
    if (length < 0 || position + length > FFileSize)
        Corrupt(Format("a text of %d bytes at offset %lld runs past the end of the file", length,
                       static_cast<long long>(position)));
    std::string text(static_cast<std::size_t>(length), '\0');
    ReadAt(position, text.data(), length);
    return text;
}

void TOnlineFile::ReadAt(std::int64_t position, void* buffer, std::int64_t length) const {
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

void TOnlineFile::WriteAt(std::int64_t position, const void* buffer, std::int64_t length) {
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

void TOnlineFile::Truncate(std::int64_t size) {
    if (::ftruncate(FHandle, size) != 0)
        throw Exception(Format("Cannot resize online data file \"%s\": %s", FFileName,
                               std::strerror(errno)));
    FFileSize = size;
}

}  // namespace zelk
