#pragma once
// The open online data file beneath its containers: opening, creating and
// closing it, its header, the index of its containers, the locks between the
// threads and the processes that share it, and the bytes of its areas (the
// containers of a new file waiting to be laid out, areas grown and shrunk).
// TOnlineFile (online_file.h) reads and writes the containers over it.

#include "onlinefile/online_file_layout.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelk {

class TOnlineFileStore {
public:
    // Opens an existing file; with load true the header is read and checked
    // and the container index is built.
    TOnlineFileStore(const std::string& fileName, TOnlineOpenMode mode, bool load);
    // Creates (or replaces) the file for the resource called name. The new
    // file is written under a temporary name in the same folder and takes its
    // own name only when it is closed with its final header, so an earlier
    // file of that name stays whole until then.
    TOnlineFileStore(const std::string& fileName, const std::string& name);
    // Writes the header (a failure is ignored) and closes the file.
    ~TOnlineFileStore();
    TOnlineFileStore(const TOnlineFileStore&) = delete;
    TOnlineFileStore& operator=(const TOnlineFileStore&) = delete;

    // Writes the header and closes the file; raises when that fails (a newly
    // created file is then removed). Later calls do nothing.
    void Close();
    // Closes the file without writing its header. A newly created file is
    // dropped: its temporary is removed and an earlier file of its name stays
    // as it was. Later calls do nothing.
    void Discard() noexcept;

    // Reads and checks the header, counts the data records and indexes the
    // containers of every area.
    void LoadVersionsData();
    // Writes the header, with the area table as the file holds it now.
    void SaveVersionData();
    // Takes in what other processes wrote since the last access: records
    // appended or deleted, areas moved.
    void Refresh();

    // Header fields.
    std::string GetResName() const { return FHeader.ResourceName; }
    void SetResName(const std::string& name);
    TLanguage GetResLanguage() const;
    void SetResLanguage(TLanguage language);
    std::string GetVersionString() const;
    std::int32_t GetResKey() const { return FHeader.ResKey; }
    void SetResKey(std::int32_t key) { FHeader.ResKey = key; }
    std::int32_t GetConfigKey() const { return FHeader.ConfigKey; }
    void SetConfigKey(std::int32_t key) { FHeader.ConfigKey = key; }
    std::uint32_t GetCycleTime() const { return FHeader.CycleTime; }
    void setCycleTime(std::uint32_t ms) { FHeader.CycleTime = ms; }
    bool GetAddrPlaceHolder() const { return FHeader.AddrPlaceHolder; }
    std::int32_t GetCount(TContainerType area) const;
    std::int32_t GetStartPos(TContainerType area) const;
    const std::string& FileName() const { return FFileName; }

    // File position of data record n, -1 when there is none.
    std::int64_t RecordPos(std::int32_t n) const;
    // File offset of a container, from the index; -1 when not found and quiet,
    // else the "not found" exception.
    std::int64_t GetContainerPosByKey(std::int32_t key, TContainerType area, bool quiet);
    std::int64_t GetContainerPosByIndex(std::int32_t index, TContainerType area, bool quiet);

protected:
    using Bytes = std::vector<std::uint8_t>;

    // The lock of the open file for reading: FLock shared, and the advisory
    // lock shared while any thread of this process reads. The first of these
    // readers takes in what other processes changed (FollowFile); while the
    // advisory lock is held no other process can change the file, so the
    // readers joining it need not. Containers of a new file still waiting
    // are laid out first, under FLock alone.
    class TReadLock {
    public:
        explicit TReadLock(TOnlineFileStore& file);
        ~TReadLock();
        TReadLock(const TReadLock&) = delete;
        TReadLock& operator=(const TReadLock&) = delete;

    private:
        TOnlineFileStore& FFile;
        std::shared_lock<std::shared_mutex> FInner;
    };

    // The lock of the open file for writing: FLock and the advisory lock
    // exclusively; the file is then taken as other processes left it.
    class TWriteLock {
    public:
        explicit TWriteLock(TOnlineFileStore& file);
        ~TWriteLock();
        TWriteLock(const TWriteLock&) = delete;
        TWriteLock& operator=(const TWriteLock&) = delete;

    private:
        TOnlineFileStore& FFile;
        std::unique_lock<std::shared_mutex> FInner;
    };

    [[noreturn]] void Corrupt(const std::string& what) const;
    void RequireLoaded() const;
    void WriteHeader();
    void WriteAreaTable();

    // Puts a container at the end of its area: in an existing file at once,
    // in a new one among the containers waiting to be laid out.
    void InsertContainer(const TContainerHeader& header,
                         std::initializer_list<std::string_view> texts);
    void LayOut();
    void ResizeArea(std::int64_t position, std::int64_t oldSize, TContainerType area,
                    std::int64_t newSize);
    void MoveBytes(std::int64_t from, std::int64_t to, std::int64_t length,
                   std::int64_t& moved, std::int64_t blockSize);
    std::string ReadText(std::int64_t position, std::int32_t length) const;
    void ReadAt(std::int64_t position, void* buffer, std::int64_t length) const;
    void WriteAt(std::int64_t position, const void* buffer, std::int64_t length);
    void Truncate(std::int64_t size);
    std::int32_t FindIndexByKey(std::int32_t key, TContainerType area) const;

    struct TIndexEntry {
        std::int32_t Offset;  // from the start of its area
        std::int32_t Key;
        std::int32_t TotalSize;
    };

    std::string FFileName;
    std::string FTempName;  // the file being written while a new file is created
    int FHandle = -1;
    bool FWritable = false;
    bool FLoaded = false;
    std::int64_t FFileSize = 0;
    std::int32_t FRecordSize = 0;  // size of every data record, 0 while there are none
    TOnlineFileHeader FHeader;
    // Built once when the file is loaded and kept up to date by every change,
    // so a container is found without walking the headers before it.
    std::array<std::vector<TIndexEntry>, ContainerTypeCount> FIndex;
    // Key -> first index within the area.
    std::array<std::unordered_map<std::int32_t, std::int32_t>, ContainerTypeCount> FKeyIndex;

private:
    // The waiting containers of one area (see FPending).
    struct TPendingArea {
        std::vector<Bytes> Blocks;  // filled one after the other, never moved
        std::int64_t Size = 0;
    };

    void OpenExisting(TOnlineOpenMode mode);
    void ReadFileSize();
    void CreateTemporary();
    void CloseFile() noexcept;
    void GetSequenceNumber();
    void BuildIndex();
    void ReadHeaderBytes(std::uint8_t* header);
    void DecodeAreaTable(const std::uint8_t* header, TOnlineFileHeader& h) const;
    void LockFile(int operation);
    void UnlockFile() noexcept;
    void FollowFile();

    void InsertIntoFile(TContainerType area, std::int32_t totalSize, const Bytes& bytes);
    void AppendPending(TPendingArea& pending, const void* data, std::size_t length);
    void DropPending() noexcept;

    // While a new file is created it is this process's own: the containers
    // added wait here, each area's in the order added, and are laid out in
    // one pass (LayOut) instead of moving the later areas of the file for
    // each one. The header and the index already count them: the file as it
    // stands is the file laid out without them. They are laid out when the
    // file is closed, before anything reads or changes what the file holds,
    // and once they are more than the file holds, so every byte moves a
    // bounded number of times and they never take much more memory than the
    // file's size.
    std::array<TPendingArea, ContainerTypeCount> FPending;
    std::int64_t FPendingBytes = 0;

    // The multi-reader, exclusive-writer lock of this open file, in two
    // layers: FLock between the threads of this process, and an advisory
    // lock on the file itself (flock, shared to read, exclusive to write)
    // between processes, such as the online runtime and the live display on
    // one file. The threads reading at once share one advisory lock, taken by
    // the first and released by the last of them (FFileReaders). Reads
    // position and read in one call (pread), so readers holding the lock
    // together do not disturb each other.
    mutable std::shared_mutex FLock;
    std::mutex FFileReadersLock;
    int FFileReaders = 0;
};

}  // namespace zelk
