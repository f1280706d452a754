#pragma once
// The datagram of the online presentation stream as the live display reads
// it, written for the tests from the layout of the stream, not from any
// writer.
//
// TDatagramReader reads a datagram as the live display does: the six
// address bytes (port high byte first, the IPv4 octets) of configurations
// 21 and 23, then the body with its little-endian header words and the
// values little-endian at their body offsets. STEP 7 writes four header
// words, the third the instance offset less 8 for 21/23, less 10 for
// 22/24, and its data begin at body offset 8; Structured Text writes five,
// the stream length first and the fourth the instance offset less 10, and
// its data begin at body offset 10.
//
// TStreamLayout places values by the encoding rules of the layout: in
// resources and programs every BOOL run starts a fresh byte and other
// values follow without gaps, the member's data padded to an even length
// when it holds words (STEP 7 also when it holds nothing); in a
// function-block block the groups go
// on in an open BOOL byte, words after BOOL data start at an even body
// offset (a skipped byte is zero), an odd start with words leaves the
// block's first byte unused, and the block is padded to an even end when
// it holds words.

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::fixtures {

// A value's place in the body: byte offset, bit (BOOL) or width in bytes.
struct TPlace {
    std::int32_t Byte = 0;
    std::int32_t Bit = -1;   // -1: not a BOOL
    std::int32_t Width = 0;  // bytes of a non-BOOL
};

// Places values by the layout's encoding rules; each group a list of
// widths in bits (1, 8, 16, 32).
class TStreamLayout {
public:
    // A resource's or program's data from body offset start.
    static std::vector<TPlace> Member(std::int32_t start,
                                      const std::vector<std::vector<int>>& groups,
                                      std::int32_t& end, bool padEmpty = true) {
        std::vector<TPlace> places;
        std::int32_t at = start;
        bool wide = false, any = false;
        for (const auto& group : groups) {
            bool inBool = false;
            std::int32_t byte = 0, bit = 0;
            for (int width : group) {
                any = true;
                if (width == 1) {
                    if (!inBool || bit == 8) {
                        byte = at++;
                        bit = 0;
                        inBool = true;
                    }
                    places.push_back({byte, bit++, 0});
                    continue;
                }
                inBool = false;
                wide = wide || width > 8;
                places.push_back({at, -1, width / 8});
                at += width / 8;
            }
        }
        if ((wide || (!any && padEmpty)) && at % 2 != 0) ++at;
        end = at;
        return places;
    }

    // A function-block instance block whose type was placed from start;
    // the places relative to the block.
    static std::vector<TPlace> Block(std::int32_t start,
                                     const std::vector<std::vector<int>>& groups,
                                     std::int32_t& length) {
        bool wide = false;
        for (const auto& group : groups)
            for (int width : group) wide = wide || width > 8;
        std::int32_t at = start;
        if (at % 2 != 0 && wide) ++at;
        std::vector<TPlace> places;
        bool inBool = false;
        std::int32_t byte = 0, bit = 0;
        for (const auto& group : groups)
            for (int width : group) {
                if (width == 1) {
                    if (!inBool || bit == 8) {
                        byte = at++;
                        bit = 0;
                        inBool = true;
                    }
                    places.push_back({byte - start, bit++, 0});
                    continue;
                }
                if (inBool && width > 8 && at % 2 != 0) ++at;
                inBool = false;
                places.push_back({at - start, -1, width / 8});
                at += width / 8;
            }
        if (wide && at % 2 != 0) ++at;
        length = at - start;
        return places;
    }
};

class TDatagramReader {
public:
    // The configuration of a datagram that Structured Text writes.
    static constexpr int StructuredText = 0;

    TDatagramReader(const std::vector<std::uint8_t>& datagram, int config)
        : FBytes(datagram), FConfig(config) {
        FBody = config == 21 || config == 23 ? 6 : 0;
    }
    // The receiver's port and address from the six leading bytes.
    std::int32_t Port() const { return FBytes.at(0) << 8 | FBytes.at(1); }
    std::string Address() const {
        return std::to_string(FBytes.at(2)) + "." + std::to_string(FBytes.at(3)) + "." +
               std::to_string(FBytes.at(4)) + "." + std::to_string(FBytes.at(5));
    }
    std::int32_t HeaderWord(int k) const {
        return static_cast<std::int16_t>(Byte(2 * k) | Byte(2 * k + 1) << 8);
    }
    // The body offset of the first instance block.
    std::int32_t InstanceOffset() const {
        if (FConfig == StructuredText) return HeaderWord(3) + 10;
        return HeaderWord(2) + (FConfig == 21 || FConfig == 23 ? 8 : 10);
    }
    // The body offset of the resource's data.
    std::int32_t DataStart() const { return FConfig == StructuredText ? 10 : 8; }
    // The value at a body offset (little-endian), or a BOOL's bit.
    std::int64_t Value(const TPlace& place, std::int32_t base = 0) const {
        if (place.Bit >= 0) return Byte(base + place.Byte) >> place.Bit & 1;
        std::int64_t v = 0;
        for (int i = place.Width - 1; i >= 0; --i) v = v << 8 | Byte(base + place.Byte + i);
        return v;
    }
    std::int32_t Byte(std::int32_t offset) const { return FBytes.at(FBody + offset); }

private:
    std::vector<std::uint8_t> FBytes;
    int FConfig;
    std::size_t FBody = 0;
};

}  // namespace zelk::fixtures
