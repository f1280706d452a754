#pragma once
// The online data file (".onl"): everything the live display needs about one
// resource (types, instances, hardware settings) and the data records it logs
// cycle by cycle. TOnlineFile and the store beneath it (online_file_store.h)
// are the only code that reads or writes it; its layout is in
// online_file_layout.h.

#include "onlinefile/online_file_layout.h"
#include "onlinefile/online_file_store.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace zelk {

class TStringList;

// The containers and data records of an online data file, read and written.
class TOnlineFile : public TOnlineFileStore {
public:
    // Opens an existing file; with load true the header is read and checked
    // and the container index is built.
    TOnlineFile(const std::string& fileName, TOnlineOpenMode mode, bool load);
    // Creates (or replaces) the file for the resource called name, with its
    // hardware container (see TOnlineFileStore).
    TOnlineFile(const std::string& fileName, const std::string& name);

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

    // Text of the first resource container, filled by ReadInstance(.., cntResource, ..).
    std::string ResourceText() const;

private:
    void AddInstanceLike(std::int32_t key, std::int32_t value1, std::int32_t value2,
                         TContainerType area, const std::string& name, const std::string& text);
    TTypeContainer ReadTypeContainer(std::int32_t key, TContainerType area,
                                     const char* readerName, bool allTexts);
    void ReadRecord(TDataContainer& record);

    mutable std::mutex FResourceTextLock;
    std::string FResourceText;
};

}  // namespace zelk
