// Reading and writing the containers and data records of the online data
// file, over its store.

#include "onlinefile/online_file.h"

#include "onlinefile/online_file_codec.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/string_list.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>

namespace zelk {

using namespace onlinecodec;

// Gives the local wall-clock time as a day count from 30 December 1899, the time of day being the
// fraction: noon on 1 January 2000 gives 36526.5. InitDataContainer stamps new records with it.
double NowAsDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm lt{};
    localtime_r(&t, &lt);
    // The broken-down local time stops at whole seconds, so the milliseconds are taken from the
    // clock value itself.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_year counts from 1900 and tm_mon from 0, while the calendar types want the real year and
    // a month from 1 to 12.
    const sys_days day = year{lt.tm_year + 1900} / month(lt.tm_mon + 1) / lt.tm_mday;
    const double days = static_cast<double>((day - sys_days{year{1899} / December / 30}).count());
    const double seconds = lt.tm_hour * 3600.0 + lt.tm_min * 60.0 + lt.tm_sec + ms / 1000.0;
    return days + seconds / 86400.0;
}

// --- Opening and creating ----------------------------------------------------

TOnlineFile::TOnlineFile(const std::string& fileName, TOnlineOpenMode mode, bool load)
    : TOnlineFileStore(fileName, mode, load) {}

// Creates a file rather than opening one. The name is also stored as the text of a hardware
// container with key 0.
TOnlineFile::TOnlineFile(const std::string& fileName, const std::string& name)
    : TOnlineFileStore(fileName, name) {
    try {
        AddHardware(0, "Hardware", name);
    } catch (...) {
        // The caller gets no object when the constructor throws, so the store has to be discarded
        // here before the error goes on.
        Discard();
        throw;
    }
}

// Gives a copy of the text that ReadInstance last took from a resource's first container; it is
// empty until then if nothing else sets it. The text has a lock of its own, so this call needs no
// file lock and cannot see a half-replaced string.
std::string TOnlineFile::ResourceText() const {
    std::lock_guard guard(FResourceTextLock);
    return FResourceText;
}

// --- Container headers -------------------------------------------------------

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

// Decodes the common prefix only and then fetches the text length from the first value slot
// itself, because that is the one value a hardware header uses.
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
    // The helper takes no lock; its public callers hold the read lock across the position look-up
    // and the reads, so the position stays valid in between.
    RequireLoaded();
    const std::int64_t pos = GetContainerPosByKey(key, area, false);
    std::uint8_t b[ContainerHeaderSize];
    ReadAt(pos, b, ContainerHeaderSize);
    TTypeContainer c;
    c.Header = DecodeContainerHeader(b, true);
    // The texts follow the header back to back, in order and without separators. With lengths 10
    // and 20 in Value1 and Value2, the third text starts 30 bytes after the header.
    std::int64_t textPos = pos + ContainerHeaderSize;
    if (allTexts) {
        c.Text1 = ReadText(textPos, c.Header.Value1);
        textPos += c.Header.Value1;
        c.Text2 = ReadText(textPos, c.Header.Value2);
        textPos += c.Header.Value2;
    } else if (c.Header.Value1 != 0 || c.Header.Value2 != 0) {
        // A kind with a single text keeps it as the third. Other lengths before it would mean that
        // the third text starts elsewhere, so reading stops instead of returning wrong bytes.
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

// For the instance areas the header values mean parent key, type key and text length, as
// AddInstance stores them. For a resource the index names the first of two adjacent containers,
// and the results come from the second.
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
            // The file has been read before this lock is taken, so callers of ResourceText wait
            // only for the move of the string.
            std::lock_guard guard(FResourceTextLock);
            FResourceText = std::move(text);
        }
        // With index 0, container 0 has supplied the resource text and container 1 now supplies
        // the keys, name and lines.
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

// Works without taking a lock, so that InitDataContainer can use it under the read lock it already
// holds. The record passed in is also the request: its header names the sequence and total size,
// and its data must already have the right length.
void TOnlineFile::ReadRecord(TDataContainer& record) {
    RequireLoaded();
    const std::int32_t sequence = record.Header.Sequence;
    const std::int32_t count = FHeader.AreaCount[cntData];
    if (sequence < 0 || sequence >= count)
        throw Exception(Format("Online data file \"%s\": there is no data record %d (it holds %d).",
                               FFileName, sequence, count));
    if (record.Header.TotalSize != FRecordSize)
        throw Exception("Internal Error in \"TOnlineFile.ReadDataContainer\" size mismatch");
    // All records have the same size, so the place is computed: with the area at 1000 and records
    // of 200 bytes, sequence 3 lies at 1600. The product is formed in 64 bits so that it cannot
    // overflow.
    const std::int64_t pos = FHeader.AreaStart[cntData] + std::int64_t{sequence} * FRecordSize;
    std::uint8_t b[DataHeaderSize];
    ReadAt(pos, b, DataHeaderSize);
    const TDataHeader h = DecodeDataHeader(b);
    // The length comes from the file, so it is checked against the record size before it decides
    // how many bytes are read.
    if (h.DataLength < 0 || h.DataLength > FRecordSize - DataHeaderSize)
        Corrupt(Format("data record %d claims %d data bytes in a record of %d bytes", sequence,
                       h.DataLength, FRecordSize));
    if (static_cast<std::int64_t>(record.Data.size()) != h.DataLength)
        throw Exception("Internal Error in \"TOnlineFile.ReadDataContainer\" size mismatch");
    ReadAt(pos + DataHeaderSize, record.Data.data(), h.DataLength);
    // The caller's header is replaced last; if a check or read above throws, it still holds the
    // request.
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
    // The sum is formed in 64 bits and goes through CheckedTotal before the single lengths are
    // narrowed to 32 bits below.
    h.TotalSize = CheckedTotal(FFileName, std::int64_t{ContainerHeaderSize} + text1.size() +
                                              text2.size() + text3.size());
    h.Value1 = static_cast<std::int32_t>(text1.size());
    h.Value2 = static_cast<std::int32_t>(text2.size());
    h.Value3 = static_cast<std::int32_t>(text3.size());
    InsertContainer(h, {text1, text2, text3});
}

// Both leading values are 0, which ReadTypeContainer insists on for a type with one text.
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

// Adds one container per call. ReadInstance expects two adjacent ones for a resource, the first
// with the variable lists, so a resource takes two calls.
void TOnlineFile::AddResource(std::int32_t key, const std::string& name, const std::string& text) {
    AddInstanceLike(key, 0, 0, cntResource, name, text);
}

// Shared by the kinds with one text, whose length goes into Value3. The first two values are
// parent and type key for an instance and 0 for the others.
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

// Replaces the text of a hardware container and keeps its key and name. The area is resized first,
// then header and text are written, and last the index and file header follow.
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
    // The header is brought to exactly the hardware header's size, so the text begins where
    // ReadHardware looks for it.
    bytes.resize(HardwareHeaderSize);
    bytes.insert(bytes.end(), text.begin(), text.end());
    WriteAt(pos, bytes.data(), static_cast<std::int64_t>(bytes.size()));

    const std::int32_t d = h.TotalSize - oldSize;
    auto& entries = FIndex[cntHardware];
    entries[index].TotalSize = h.TotalSize;
    // Only the containers behind this one move. If the text grows from 100 to 130 bytes their
    // offsets rise by 30; a shorter text makes the difference negative.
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
    // The first record fixes the size for all later ones, since records are found by multiplying;
    // 0 means that no size is set yet.
    if (FRecordSize != 0 && h.TotalSize != FRecordSize)
        throw Exception(Format("Online data file \"%s\": a data record of %d bytes cannot join "
                               "its records of %d bytes.",
                               FFileName, h.TotalSize, FRecordSize));
    if (FFileSize + h.TotalSize > INT32_MAX)
        throw Exception(Format("Online data file \"%s\" cannot grow beyond 2 GB.", FFileName));
    // The caller's sequence is overwritten: numbers start at 0 and equal the record's position, so
    // the present count is the next one.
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
        // The write error is what the caller sees; a failure of the truncation is swallowed for
        // that reason.
        throw;
    }
    // Size and count change only after the write has succeeded, so a failed append leaves both as
    // they were.
    FRecordSize = h.TotalSize;
    ++FHeader.AreaCount[cntData];
}

// Prepares a record for n data bytes. In a file without records it is zero-filled and stamped with
// the present time; otherwise header and data are copied from record 0, and an n that does not fit
// the file's record size throws.
void TOnlineFile::InitDataContainer(TDataContainer& record, std::int32_t n) {
    // The upper limit keeps n plus the header size within 32 bits.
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

// Deletes the records from through to, both included, and closes the gap. With 10 records,
// deleting 2 to 4 gives k = 3: records 5 to 9 move to 2 to 6, and 7 remain.
void TOnlineFile::DeleteDataContainers(std::int32_t from, std::int32_t to) {
    TWriteLock lock(*this);
    RequireLoaded();
    LayOut();
    const std::int32_t count = FHeader.AreaCount[cntData];
    to = std::min(to, count - 1);
    from = std::max(from, 0);
    const std::int32_t k = to - from + 1;
    // Covers a reversed range, a range beyond the last record and a file without records, where to
    // becomes -1 and k at most 0.
    if (k <= 0) return;
    const std::int64_t start = FHeader.AreaStart[cntData];
    const std::int64_t size = FRecordSize;
    Bytes record(static_cast<std::size_t>(size));
    // Must run upwards: each target lies before its source, so a record is overwritten only after
    // it has been moved or when it is to be deleted.
    for (std::int32_t i = 0; to + 1 + i < count; ++i) {
        ReadAt(start + (to + 1 + std::int64_t{i}) * size, record.data(), size);
        // The sequence number stands in the record's first four bytes and drops by k, so that it
        // matches the new position.
        PutI32(record.data(), GetI32(record.data()) - k);
        WriteAt(start + (from + std::int64_t{i}) * size, record.data(), size);
    }
    // The data records are the end of the file, so cutting it removes the leftover copies.
    Truncate(start + (count - std::int64_t{k}) * size);
    FHeader.AreaCount[cntData] = count - k;
    // With no records left the size is free again, and the next AddDataContainer may set another.
    if (FHeader.AreaCount[cntData] == 0) FRecordSize = 0;
}
}  // namespace zelk
