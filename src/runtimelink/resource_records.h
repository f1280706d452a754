#pragma once
// The bit buffer of a resource as its providers see it: the logging record,
// which every read cycle fills, the display record, which the windows show,
// and the size of their data. TResource holds them; a provider reads and
// writes them without knowing the rest of the resource.

#include "onlinefile/online_file_layout.h"

#include <cstdint>

namespace zelk {

struct TResourceRecords {
    // The most the bit buffer of a resource may hold.
    static constexpr std::int32_t MaxDataSizeInByte = 16 * 1024 * 1024;

    // A bit offset in the buffer; raises "The online data of the resource
    // exceed %d bytes." when it lies outside what the buffer may hold.
    static std::int32_t CheckedOffset(std::int64_t offset);

    std::int32_t DataSizeInBit = 0;
    TDataContainer LoggingRecord;
    TDataContainer DisplayRecord;
};

}  // namespace zelk
