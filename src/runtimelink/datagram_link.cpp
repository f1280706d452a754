#include "runtimelink/datagram_link.h"

#include "shared/format.h"
#include "shared/global_settings.h"

#include <algorithm>
#include <cstring>

namespace zelk {

TDatagramLink::~TDatagramLink() = default;

void TDatagramLink::SetActive(bool value) {
    if (value) throw EHWLink("This link has no socket to listen on.", LinkName);
}

void TDatagramLink::PacketRead(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return;
    if (FBusy) {
        ++DroppedDatagrams;
        return;
    }
    FBusy = true;
    struct TCycleEnd {
        TDatagramLink& Link;
        ~TCycleEnd() {
            Link.SkippedAreas = 0;
            Link.FBusy = false;
        }
    } end{*this};
    FForm = &StreamFormOf(Globals().ProjectLanguage, Globals().S7.SoftwareConfig);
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
    if (FForm->WordBytes == 2) return static_cast<std::int16_t>(p[0] | p[1] << 8);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
    return static_cast<std::int32_t>(v);
}

std::int32_t TDatagramLink::AreaOffset(std::int32_t n) const {
    const TStreamForm& form = *FForm;
    const std::int32_t header = form.HeaderWords * form.WordBytes;
    if (!form.AreaLengths) {
        if (n < 3) {
            HeaderWord(0);  // the header must be there
            return form.DataStart;
        }
        const std::int32_t word = HeaderWord(form.InstanceWord);
        if (word < 0)
            Refuse(Format("its header word %d, the start of the block data, is negative (%d)",
                          form.InstanceWord, word));
        return word + form.InstanceBase;
    }
    if (form.WordBytes == 0) return 0;
    // The four lengths must fit the datagram, every one of them.
    std::int64_t total = header;
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::int32_t length = HeaderWord(k);
        if (length < 0) Refuse(Format("the length of its area %d is negative (%d)", k, length));
        total += length;
    }
    if (total > static_cast<std::int64_t>(Data.size()))
        Refuse(Format("its area lengths end at byte %lld, past its end",
                      static_cast<long long>(total)));
    if (SkippedAreas >= n) return header;
    std::int32_t offset = header;
    for (std::int32_t k = 0; k < n - SkippedAreas; ++k) offset += HeaderWord(k);
    return offset;
}

void TDatagramLink::ReadArea(std::int32_t n, std::int32_t offset, std::int32_t count,
                             std::uint8_t* destination) const {
    const std::int64_t from = std::int64_t{AreaOffset(n)} + offset;
    if (offset < 0 || count < 0 || from + count > static_cast<std::int64_t>(Data.size()))
        Refuse(Format("area %d should hold %d bytes from byte %lld on", n, count,
                      static_cast<long long>(from)));
    if (count > 0) std::memcpy(destination, Data.data() + from, static_cast<std::size_t>(count));
}

}  // namespace zelk
