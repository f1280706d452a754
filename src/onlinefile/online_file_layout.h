#pragma once
// The layout of the online data file (".onl"): everything the live display
// needs about one resource (types, instances, hardware settings) and the data
// records it logs cycle by cycle.
//
// Layout (little-endian, no padding): a 179-byte file header, then eleven
// areas in TContainerType order, each a contiguous run of containers of its
// type; the data area runs to the end of the file.

#include "shared/domain_enums.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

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

}  // namespace zelk
