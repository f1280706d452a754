/*
 * Narrows a bit offset to 32 bits after checking it; the limit itself, bit 134217728, passes as an
 * end position.
 */
#include "runtimelink/resource_records.h"

#include "shared/exception.h"
#include "shared/format.h"

namespace zelk {

std::int32_t TResourceRecords::CheckedOffset(std::int64_t offset) {
    if (offset < 0 || offset > std::int64_t{MaxDataSizeInByte} * 8)
        throw Exception(
            Format("The online data of the resource exceed %d bytes.", MaxDataSizeInByte));
    return static_cast<std::int32_t>(offset);
}

}  // namespace zelk
