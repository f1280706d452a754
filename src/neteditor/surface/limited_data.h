#pragma once
// The small binary data a net panel keeps beside its drawing (its "Data",
// a net interface script, and the pictures of its nodes): at most 4096
// bytes, read whole from a file or a stream. A file is measured before it
// is read, a stream is read no further than one byte beyond the limit.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zelk {

inline constexpr std::size_t MaxDataSize = 4096;
// The box text (caption "Error") when the bytes are more.
inline constexpr const char* DataTooLargeText = "Sorry, only 4k available!";

enum TLimitedRead : std::uint8_t { lrRead, lrTooLarge, lrNotOpened };

// The stream's bytes up to its end; lrTooLarge (data unchanged) when there
// are more than MaxDataSize.
TLimitedRead ReadLimited(std::istream& stream, std::vector<std::uint8_t>& data);
// The file's bytes; lrNotOpened or lrTooLarge (data unchanged, nothing read)
// when it cannot be opened or is larger than MaxDataSize.
TLimitedRead ReadLimitedFile(const std::string& fileName, std::vector<std::uint8_t>& data);

}  // namespace zelk
