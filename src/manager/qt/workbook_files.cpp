/*
 * Chooses the workbook reader by comparing the file's first bytes with two signatures, so a wrong
 * extension does no harm.
 */
#include "manager/qt/workbook_files.h"

#include "shared/format.h"

#include <array>
#include <cstring>
#include <fstream>

namespace zelk {

std::unique_ptr<TWorkbookReader> OpenWorkbookFile(const std::string& fileName,
                                                  std::uint64_t partLimit) {
    static constexpr char ZipSignature[] = "PK\x03\x04";
    static constexpr char CompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::array<char, 8> head{};
    std::ifstream file(fileName, std::ios::binary);
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file that cannot be opened counts 0 bytes and so ends in EWorkbookError. Four bytes
    // suffice for the zip test, while the compound file test needs all eight.
    const std::streamsize read = file.gcount();
    if (read >= 4 && std::memcmp(head.data(), ZipSignature, 4) == 0)
        return OpenXlsxWorkbook(fileName, partLimit);
    if (read == 8 && std::memcmp(head.data(), CompoundFileSignature, 8) == 0)
        return OpenXlsWorkbook(fileName, partLimit);
    throw EWorkbookError(Format(NoWorkbookText, fileName));
}

}  // namespace zelk
