/*
 * Reads a whole stream or file into a local buffer and hands it to the caller only on success, so
 * a refusal leaves the caller's vector as it was.
 */
#include "neteditor/surface/limited_data.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

namespace zelk {

TLimitedRead ReadLimited(std::istream& stream, std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> read;
    char c;
    // One byte beyond the limit is enough to refuse the stream.
    while (read.size() <= MaxDataSize && stream.get(c)) read.push_back(static_cast<std::uint8_t>(c));
    if (read.size() > MaxDataSize) return lrTooLarge;
    data = std::move(read);
    return lrRead;
}

TLimitedRead ReadLimitedFile(const std::string& fileName, std::vector<std::uint8_t>& data) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(fileName, error);
    if (error) return lrNotOpened;
    if (bytes > MaxDataSize) return lrTooLarge;
    std::ifstream file(fileName, std::ios::binary);
    if (!file) return lrNotOpened;
    // The stream read applies the limit again, so a file that grows after being measured is still
    // refused.
    return ReadLimited(file, data);
}

}  // namespace zelk
