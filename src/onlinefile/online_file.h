#pragma once
// The online data file (".onl"): everything the live display needs about one
// resource (types, instances, hardware settings) and the data records it logs
// cycle by cycle. TOnlineFile is the only code that reads or writes it.
//
// Layout (little-endian, no padding): a 179-byte file header, then eleven
// areas in TContainerType order, each a contiguous run of containers of its
// type; the data area runs to the end of the file.

#include "shared/domain_enums.h"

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

class TStringList;

enum TContainerType : std::uint8_t {
    cntHardware, cntFBType, cntProgType, cntFunction, cntStructureType, cntProgInstance,
    cntFBInstance, cntCallFunction, cntStructureInstance, cntResource, cntData
};
inline constexpr int ContainerTypeCount = cntData + 1;

// Sizes of the fixed parts on disk.
inline constexpr std::int32_t OnlineFileHeaderSize = 179;
inline constexpr std::int32_t ContainerHeaderSize = 533;
inline constexpr std::int32_t HardwareHeaderSize = 525;
inline constexpr std::int32_t DataHeaderSize = 277;
// The part every container starts with: key, reserved, size, type, name.
inline constexpr std::int32_t ContainerPrefixSize = 265;

// The file header as held in memory.
struct TOnlineFileHeader {
    std::array<std::uint8_t, 3> Version{0, 0, 1};
    std::string ResourceName;  // at most 40 characters
    std::string Language;      // at most 30 characters
    std::array<std::int32_t, ContainerTypeCount> AreaStart{};
    std::array<std::int32_t, ContainerTypeCount> AreaCount{};
    std::int32_t ResKey = -1;
    std::int32_t ConfigKey = -1;
    bool AddrPlaceHolder = false;
    std::uint32_t CycleTime = 0;
};

// Header of the containers of areas 1 to 9. The three values mean, by area:
// cntFBType the lengths of its three texts; cntProgType and cntStructureType
// 0, 0, text length; the instance areas and cntResource parent key, type key,
// text length.
struct TContainerHeader {
    std::int32_t Key = 0;
    std::int32_t TotalSize = 0;
    TContainerType ContainerType = cntHardware;
    std::string Name;  // at most 255 characters
    std::int32_t Value1 = 0;
    std::int32_t Value2 = 0;
    std::int32_t Value3 = 0;
};

struct TTypeContainer {
    TContainerHeader Header;
    std::string Text1;
    std::string Text2;
    std::string Text3;
};

struct THardwareHeader {
    std::int32_t Key = 0;
    std::int32_t TotalSize = 0;
    TContainerType ContainerType = cntHardware;
    std::string Name;
    std::int32_t TextLength = 0;
};

struct THardwareContainer {
    THardwareHeader Header;
    std::string Text;
};

struct TDataHeader {
    std::int32_t Sequence = 0;
    std::int32_t TotalSize = 0;
    TContainerType ContainerType = cntData;
    double TimeStamp = 0;  // days since 1899-12-30, the fraction the time of day
    std::int32_t DataLength = 0;
};

using TData = std::vector<std::uint8_t>;

struct TDataContainer {
    TDataHeader Header;
    TData Data;
};

// The current local date and time as days since 1899-12-30, as data records
// stamp it.
double NowAsDateTime();

enum TOnlineOpenMode : std::uint8_t { omRead, omReadWrite };

class TOnlineFile {
public:
    // Opens an existing file; with load true the header is read and checked
    // and the container index is built.
    TOnlineFile(const std::string& fileName, TOnlineOpenMode mode, bool load);
    // Creates (or replaces) the file for the resource called name. The new
    // file is written under a temporary name in the same folder and takes its
    // own name only when it is closed with its final header, so an earlier
    // file of that name stays whole until then.
    TOnlineFile(const std::string& fileName, const std::string& name);
    // Writes the header (a failure is ignored) and closes the file.
    ~TOnlineFile();
    TOnlineFile(const TOnlineFile&) = delete;
    TOnlineFile& operator=(const TOnlineFile&) = delete;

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

    // Writing containers.
    void AddFBType(std::int32_t key, const std::string& name, const std::string& text1,
                   const std::string& text2, const std::string& text3);
    void AddProgType(std::int32_t key, const std::string& name, const std::string& text);
    void AddStructureType(std::int32_t key, const std::string& name, const std::string& text);
    void AddInstance(std::int32_t key, std::int32_t parentKey, std::int32_t typeKey,
                     TContainerType area, const std::string& name, const std::string& text);
    void AddResource(std::int32_t key, const std::string& name, const std::string& text);
    void AddHardware(std::int32_t key, const std::string& name, const std::string& text);
    void ChangeHardware(std::int32_t index, const std::string& text);
    void AddDataContainer(TDataContainer& record);
    void InitDataContainer(TDataContainer& record, std::int32_t n);
    void DeleteDataContainers(std::int32_t from, std::int32_t to);

    // Reading containers.
    TTypeContainer ReadPrapType(std::int32_t key);
    TTypeContainer ReadProgType(std::int32_t key);
    TTypeContainer ReadStructureType(std::int32_t key);
    void ReadInstance(std::int32_t index, TContainerType area, std::int32_t& parentKey,
                      std::int32_t& typeKey, std::string& name, TStringList& lines);
    THardwareContainer ReadHardware(std::int32_t index);
    THardwareHeader ReadHardwareHeader(std::int32_t index);
    void ReadDataContainer(TDataContainer& record);
    TContainerHeader ReadTypeHeader(std::int32_t key, TContainerType area);
    TContainerHeader ReadInstanceHeaderByIndex(std::int32_t index, TContainerType area);
    // The first 265 bytes of the container at a file offset.
    TContainerHeader ReadContainerHeader(std::int64_t position);

    // File position of data record n, -1 when there is none.
    std::int64_t RecordPos(std::int32_t n) const;
    // File offset of a container, from the index; -1 when not found and quiet,
    // else the "not found" exception.
    std::int64_t GetContainerPosByKey(std::int32_t key, TContainerType area, bool quiet);
    std::int64_t GetContainerPosByIndex(std::int32_t index, TContainerType area, bool quiet);

    // Text of the first resource container, filled by ReadInstance(.., cntResource, ..).
    std::string ResourceText() const;

private:
    using Bytes = std::vector<std::uint8_t>;

    // The waiting containers of one area (see FPending).
    struct TPendingArea {
        std::vector<Bytes> Blocks;  // filled one after the other, never moved
        std::int64_t Size = 0;
    };

    struct TIndexEntry {
        std::int32_t Offset;  // from the start of its area
        std::int32_t Key;
        std::int32_t TotalSize;
    };

    class TReadLock;
    class TWriteLock;

    void OpenExisting(TOnlineOpenMode mode);
    void ReadFileSize();
    void CreateTemporary();
    void CloseFile() noexcept;
    [[noreturn]] void Corrupt(const std::string& what) const;
    void RequireLoaded() const;
    void GetSequenceNumber();
    void BuildIndex();
    void ReadHeaderBytes(std::uint8_t* header);
    void DecodeAreaTable(const std::uint8_t* header, TOnlineFileHeader& h) const;
    void WriteHeader();
    void WriteAreaTable();
    void LockFile(int operation);
    void UnlockFile() noexcept;
    void FollowFile();
    void ReadRecord(TDataContainer& record);

    void AddInstanceLike(std::int32_t key, std::int32_t value1, std::int32_t value2,
                         TContainerType area, const std::string& name, const std::string& text);
    void InsertContainer(const TContainerHeader& header,
                         std::initializer_list<std::string_view> texts);
    void InsertIntoFile(TContainerType area, std::int32_t totalSize, const Bytes& bytes);
    void AppendPending(TPendingArea& pending, const void* data, std::size_t length);
    void DropPending() noexcept;
    void LayOut();
    void ResizeArea(std::int64_t position, std::int64_t oldSize, TContainerType area,
                    std::int64_t newSize);
    void MoveBytes(std::int64_t from, std::int64_t to, std::int64_t length,
                   std::int64_t& moved, std::int64_t blockSize);
    TTypeContainer ReadTypeContainer(std::int32_t key, TContainerType area,
                                     const char* readerName, bool allTexts);
    std::string ReadText(std::int64_t position, std::int32_t length) const;
    void ReadAt(std::int64_t position, void* buffer, std::int64_t length) const;
    void WriteAt(std::int64_t position, const void* buffer, std::int64_t length);
    void Truncate(std::int64_t size);
    std::int32_t FindIndexByKey(std::int32_t key, TContainerType area) const;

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
    mutable std::mutex FResourceTextLock;
    std::string FResourceText;
};

}  // namespace zelk
