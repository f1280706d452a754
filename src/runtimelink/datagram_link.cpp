/*
 * Takes one datagram at a time, cuts off the form's prefix and keeps the rest in Data, which
 * OnData then reads through the area methods. These keep no parsed state: each call works out the
 * area's place again from the header words, so a result fits only the Data and SkippedAreas of
 * that moment. A datagram that contradicts its own header ends in Refuse, whose exception leaves
 * through PacketRead unless OnData catches it.
 */
#include "runtimelink/datagram_link.h"

#include "shared/format.h"

#include <algorithm>
#include <cstring>

namespace zelk {

TDatagramLink::~TDatagramLink() = default;

void TDatagramLink::SetActive(bool value) {
    if (value) throw EHWLink("This link has no socket to listen on.", LinkName);
}

void TDatagramLink::PacketRead(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return;
    // The running OnData still reads Data, so a nested call has to leave before it replaces those
    // bytes.
    if (FBusy) {
        ++DroppedDatagrams;
        return;
    }
    FBusy = true;
    // The destructor also runs while an exception from OnData unwinds; without it one raising
    // cycle would leave FBusy set and every later datagram would be dropped.
    struct TCycleEnd {
        TDatagramLink& Link;
        ~TCycleEnd() {
            Link.SkippedAreas = 0;
            Link.FBusy = false;
        }
    } end{*this};
    ++ReadDatagrams;
    // A datagram shorter than the prefix leaves Data empty instead of forming a backward range: 3
    // bytes with a prefix of 4 lose all 3, and OnData still runs.
    const std::size_t prefix = std::min<std::size_t>(size, FForm->PrefixBytes);
    Data.assign(bytes + prefix, bytes + size);
    if (OnData) OnData(*this);
}

void TDatagramLink::Refuse(const std::string& what) const {
    throw EHWLink(
        Format("The datagram of %d bytes is refused: %s.", static_cast<int>(Data.size()), what),
        LinkName);
}

std::int32_t TDatagramLink::HeaderWord(std::int32_t k) const {
    const std::int64_t header = std::int64_t{FForm->HeaderWords} * FForm->WordBytes;
    if (static_cast<std::int64_t>(Data.size()) < header)
        Refuse(Format("it is shorter than its header of %d bytes", static_cast<int>(header)));
    const std::uint8_t* p = Data.data() + std::int64_t{k} * FForm->WordBytes;
    // Words are little-endian and signed: the bytes FE FF give -2, which AreaOf can then refuse as
    // negative.
    if (FForm->WordBytes == 2) return static_cast<std::int16_t>(p[0] | p[1] << 8);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
    return static_cast<std::int32_t>(v);
}

TDatagramLink::TArea TDatagramLink::Area(std::int32_t n) const {
    // A form whose windows lie whole in one area has no parts to leave out.
    return AreaOf(n, FForm->WindowArea >= 0 ? 0 : SkippedAreas);
}

TDatagramLink::TArea TDatagramLink::AreaOf(std::int32_t n, std::int32_t skipped) const {
    const TStreamForm& form = *FForm;
    const auto size = static_cast<std::int64_t>(Data.size());
    const std::int64_t header = std::int64_t{form.HeaderWords} * form.WordBytes;
    if (!form.AreaLengths) {
        // The programs' data from DataStart up to the blocks' data, which
        // run to the end. A header word of 0 (no program placed blocks)
        // leaves the programs' data to the end and no blocks.
        const std::int32_t word = HeaderWord(form.InstanceWord);
        if (word < 0)
            Refuse(Format("its header word %d, the start of the block data, is negative (%d)",
                          form.InstanceWord, word));
        // With 100 bytes, DataStart 4, InstanceBase 4 and a word of 40, the blocks start at 44:
        // areas 0 to 2 all give start 4 and length 40, area 3 gives start 44 and length 56.
        const std::int64_t blocks = word == 0 ? size : std::int64_t{word} + form.InstanceBase;
        if (blocks > size || blocks < form.DataStart)
            Refuse(Format("its header word %d puts the block data at byte %lld, outside its %d "
                          "bytes after the header",
                          form.InstanceWord, static_cast<long long>(blocks),
                          static_cast<int>(size - std::min(size, header))));
        if (n < 3) return {form.DataStart, blocks - form.DataStart};
        return {blocks, size - blocks};
    }
    if (form.WordBytes == 0) return {0, size};
    // The four lengths must fit the datagram, every one of them.
    std::int64_t total = header;
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::int32_t length = HeaderWord(k);
        if (length < 0) Refuse(Format("the length of its area %d is negative (%d)", k, length));
        total += length;
    }
    if (total > size)
        Refuse(Format("its area lengths end at byte %lld, past its end",
                      static_cast<long long>(total)));
    // An instance that left areas out reads the next ones in their place.
    const std::int32_t p = skipped >= n ? 0 : n - skipped;
    // With a header of 8 bytes and lengths 10, 4, 6 and 20, area 3 after one skipped area becomes
    // p = 2: start 8 + 10 + 4 = 22, length 6.
    std::int64_t start = header;
    for (std::int32_t k = 0; k < p; ++k) start += HeaderWord(k);
    return {start, HeaderWord(p)};
}

std::int32_t TDatagramLink::AreaOffset(std::int32_t n) const {
    return static_cast<std::int32_t>(Area(n).Start);
}

std::array<std::int64_t, 4> TDatagramLink::AreaLengths() const {
    std::array<std::int64_t, 4> lengths{};
    for (std::int32_t n = 0; n < 4; ++n) lengths[static_cast<std::size_t>(n)] = AreaOf(n, 0).Length;
    return lengths;
}

void TDatagramLink::ReadArea(std::int32_t n, std::int32_t offset, std::int32_t count,
                             std::uint8_t* destination) const {
    const TArea area = Area(n);
    // The sum is formed in 64 bits, so a large offset plus count cannot wrap round and pass the
    // check.
    if (offset < 0 || count < 0 || std::int64_t{offset} + count > area.Length)
        Refuse(Format("area %d of %lld bytes should hold %d bytes from its byte %d on", n,
                      static_cast<long long>(area.Length), count, offset));
    if (count > 0)
        std::memcpy(destination, Data.data() + area.Start + offset,
                    static_cast<std::size_t>(count));
}

}  // namespace zelk
