/*
 * Translates the file, container and data record headers between their structs and fixed-offset
 * byte images, field by field, so struct padding and host byte order never reach the disk. The
 * encoders start from zeroed bytes, which leaves reserved ranges and the unused tails of short
 * texts zero. The decoders only extract fields; range and type checks are left to callers such as
 * BuildIndex and GetSequenceNumber. The store passes these images to its positioned reads and
 * writes.
 */
#pragma once
// Inside the online data file's library only: the bytes of its headers, the
// offsets of their fields and the sizes the store works in.

#include "onlinefile/online_file_layout.h"
#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zelk::onlinecodec {

inline constexpr std::int64_t MoveBlockSize = 8192;
// Laying out the containers of a new file moves whole areas at once.
inline constexpr std::int64_t LayOutBlockSize = 1 << 20;
// The containers of a new file wait until they are more than this, or more
// than the file holds already.
inline constexpr std::int64_t LayOutThreshold = 1 << 20;
// The first block of an area's waiting containers.
inline constexpr std::int64_t PendingBlockSize = 1 << 16;
// These limits exclude the length byte, so a field takes one byte more: the resource name starts
// at 6 and takes 41 bytes, which puts the language at 47.
inline constexpr std::size_t ResNameMax = 40;
inline constexpr std::size_t LanguageMax = 30;
inline constexpr std::size_t NameMax = 255;

// Offsets inside the file header.
inline constexpr int HdrVersion = 3;
inline constexpr int HdrResName = 6;
inline constexpr int HdrLanguage = 47;
// Both tables hold one 4-byte entry per area: 78 + 11 * 4 = 122, and 122 + 44 = 166, where the
// resource key begins.
inline constexpr int HdrAreaStart = 78;
inline constexpr int HdrAreaCount = 122;
inline constexpr int HdrResKey = 166;
inline constexpr int HdrConfigKey = 170;
inline constexpr int HdrAddrPlaceHolder = 174;
inline constexpr int HdrCycleTime = 175;

// Offsets inside a container header.
inline constexpr int CntTotalSize = 260;
inline constexpr int CntType = 264;
inline constexpr int CntName = 265;
// A hardware container keeps its text length here, and its 525-byte header ends right after it;
// the next two values exist only in the 533-byte header.
inline constexpr int CntValue1 = 521;
inline constexpr int CntValue2 = 525;
inline constexpr int CntValue3 = 529;
// Data records have no name, so the time stamp takes the offset where other containers keep
// theirs.
inline constexpr int DataTimeStamp = 265;
inline constexpr int DataLengthPos = 273;

using Bytes = std::vector<std::uint8_t>;

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutI32(std::uint8_t* p, std::int32_t v) { PutU32(p, static_cast<std::uint32_t>(v)); }
inline std::uint32_t GetU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // The cast must come before the shift: a byte promotes to signed int, and 0x80 shifted by 24
    // would not fit there.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}
inline std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }

inline void PutDouble(std::uint8_t* p, double d) {
    std::uint64_t v;
    // Copying the bit pattern keeps the value exact and avoids aliasing a double through an
    // integer pointer.
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline double GetDouble(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// A short text field: a length byte, the characters, zeros to the field's end.
inline void PutShortText(std::uint8_t* p, std::size_t maxChars, const std::string& text) {
    // Longer text is cut without an error. Nothing is written behind the characters, so the caller
    // must pass a field that is already zero.
    const std::size_t n = std::min(text.size(), maxChars);
    p[0] = static_cast<std::uint8_t>(n);
    std::memcpy(p + 1, text.data(), n);
}
// False when the length byte claims more than the field holds.
inline bool GetShortText(const std::uint8_t* p, std::size_t maxChars, std::string& text) {
    // On failure text keeps its old value. With a limit of 255 the test cannot fail, which is why
    // DecodeContainerHeader ignores the result.
    if (p[0] > maxChars) return false;
    text.assign(reinterpret_cast<const char*>(p + 1), p[0]);
    return true;
}

inline bool IsInstanceArea(TContainerType area) {
    return area == cntProgInstance || area == cntFBInstance || area == cntStructureInstance ||
           area == cntResource;
}

inline std::int32_t HeaderSizeOf(TContainerType area) {
    return area == cntHardware ? HardwareHeaderSize : ContainerHeaderSize;
}

inline Bytes EncodeContainerHeader(const TContainerHeader& h) {
    // The image is always 533 bytes; for hardware, InsertContainer writes just the first 525, so
    // the text length has to be in Value1.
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

inline TContainerHeader DecodeContainerHeader(const std::uint8_t* b, bool withValues) {
    TContainerHeader h;
    h.Key = GetI32(b);
    h.TotalSize = GetI32(b + CntTotalSize);
    h.ContainerType = static_cast<TContainerType>(b[CntType]);
    GetShortText(b + CntName, NameMax, h.Name);
    // Pass false for hardware: its buffer may end at 525, before Value2. All three values then
    // stay 0, and BuildIndex reads the text length from the bytes itself.
    if (withValues) {
        h.Value1 = GetI32(b + CntValue1);
        h.Value2 = GetI32(b + CntValue2);
        h.Value3 = GetI32(b + CntValue3);
    }
    return h;
}

inline Bytes EncodeDataHeader(const TDataHeader& h) {
    Bytes b(DataHeaderSize, 0);
    PutI32(&b[0], h.Sequence);
    PutI32(&b[CntTotalSize], h.TotalSize);
    b[CntType] = h.ContainerType;
    PutDouble(&b[DataTimeStamp], h.TimeStamp);
    PutI32(&b[DataLengthPos], h.DataLength);
    return b;
}

inline TDataHeader DecodeDataHeader(const std::uint8_t* b) {
    TDataHeader h;
    h.Sequence = GetI32(b);
    h.TotalSize = GetI32(b + CntTotalSize);
    h.ContainerType = static_cast<TContainerType>(b[CntType]);
    h.TimeStamp = GetDouble(b + DataTimeStamp);
    h.DataLength = GetI32(b + DataLengthPos);
    return h;
}

// The sum arrives in 64 bits so that it cannot wrap before this test; 2147483647 still passes, one
// more throws.
inline std::int32_t CheckedTotal(const std::string& fileName, std::int64_t total) {
    if (total > INT32_MAX)
        throw Exception(Format("Online data file \"%s\": a container of %lld bytes is too large.",
                               fileName, static_cast<long long>(total)));
    return static_cast<std::int32_t>(total);
}

// b must have room for all 179 bytes, even when the caller, like WriteAreaTable, then writes only
// the area table from it.
inline void EncodeHeader(const TOnlineFileHeader& h, std::uint8_t* b) {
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

}  // namespace zelk::onlinecodec
