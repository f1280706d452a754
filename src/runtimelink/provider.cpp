/*
 * Merges the controller ranges of variables into sorted byte blocks and reads and writes typed
 * values in a resource's display record. Ranges enter through AddVariable, which widens a block,
 * swallows its neighbours or inserts a new block, so that the binary searches can rely on the
 * order. Once the ranges are complete, SetBufferStartBit lays the blocks end to end; widening a
 * block later would leave the places behind it stale. The typed accessors all end in VisuBytes,
 * which checks each position against the current record, and most of them go through the virtual
 * BYTE, WORD and DWORD slots.
 */
#include "runtimelink/provider.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <cstring>

namespace zelk {

namespace {

// A value in the host's byte order at a byte of the buffer.
template <class T>
T Load(const std::uint8_t* at) {
    T value{};
    // Copying bytes works at any address, whereas a cast pointer would need one aligned for T,
    // which a byte position does not promise.
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void Store(std::uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

}  // namespace

// --- TDataBlock ----------------------------------------------------------------

TDataBlock::TDataBlock(std::int32_t startBit, std::int32_t lastBit)
    : FHWStartBit(startBit), FHWLastBit(lastBit) {}

void TDataBlock::SetHWStartBit(std::int32_t bit) { FHWStartBit = bit; }
void TDataBlock::SetHWLastBit(std::int32_t bit) { FHWLastBit = bit; }

// --- TDataBlockList ------------------------------------------------------------

std::int32_t TDataBlockList::FirstCandidate(std::int32_t start) const {
    // The blocks are sorted and apart, so those ending more than a byte
    // before start can neither touch the range nor follow it.
    const std::int32_t s = start / 8;
    // With start 80 (byte 10), a block ending at byte 8 is skipped, while one ending at byte 9 is
    // kept because it touches the range.
    const auto it = std::partition_point(FBlocks.begin(), FBlocks.end(),
                                         [s](const auto& b) { return b->HWLastByte() + 1 < s; });
    return static_cast<std::int32_t>(it - FBlocks.begin());
}

void TDataBlockList::AddVariable(std::int32_t start, std::int32_t last) {
    if (last < start) throw Exception(Format("HWStartBit(%d) > HWLastBit(%d)", start, last));
    for (std::int32_t i = FirstCandidate(start); i < Count(); ++i) {
        // Tested before the insertion below, because a range ending one byte before the block must
        // join it. With blocks at bytes 0..1 and 4..5, adding bits 16..31 (bytes 2..3) widens the
        // first and then swallows the second, leaving bits 0..47.
        if (Overlapping(i, start, last)) {
            Resize(i, start, last);
            return;
        }
        if (last / 8 < FBlocks[i]->HWStartByte()) {
            Insert(i, std::make_unique<TDataBlock>(start, last));
            return;
        }
    }
    // Reached when the list is empty or every block ends more than a byte before start, so
    // appending keeps the order.
    Add(std::make_unique<TDataBlock>(start, last));
}

bool TDataBlockList::Overlapping(std::int32_t index, std::int32_t start, std::int32_t last) const {
    const TDataBlock& b = *GetDataBlock(index);
    const std::int32_t s = start / 8;
    const std::int32_t e = last / 8;
    const std::int32_t b0 = b.HWStartByte();
    const std::int32_t b1 = b.HWLastByte();
    // Compares whole bytes, so bits 3 and 5 of one byte count as overlapping. Bits 0..7 against a
    // block of bits 8..15 give e = 0 and b0 = 1, and the first test reports them as touching.
    return e + 1 == b0 || (b0 <= e && e <= b1) || (b0 <= s && s <= b1) || s == b1 + 1 ||
           (s <= b1 && b1 <= e) || (s <= b0 && b0 <= e);
}

void TDataBlockList::Resize(std::int32_t index, std::int32_t start, std::int32_t last) {
    TDataBlock& b = *GetDataBlock(index);
    if (start < b.HWStartBit()) b.SetHWStartBit(start);
    if (last > b.HWLastBit()) b.SetHWLastBit(last);
    // A wider end can reach several followers, so this repeats until a gap of at least one byte
    // remains. Blocks before index are not looked at; AddVariable passes the first one the range
    // can touch.
    while (index + 1 < Count()) {
        const TDataBlock& next = *FBlocks[index + 1];
        if (!Overlapping(index, next.HWStartBit(), next.HWLastBit())) break;
        // Copied out because the erase destroys the block next refers to. The reference b stays
        // valid, since the vector moves only the owning pointers.
        const std::int32_t nextStart = next.HWStartBit();
        const std::int32_t nextLast = next.HWLastBit();
        FBlocks.erase(FBlocks.begin() + index + 1);
        if (nextStart < b.HWStartBit()) b.SetHWStartBit(nextStart);
        if (nextLast > b.HWLastBit()) b.SetHWLastBit(nextLast);
    }
}

void TDataBlockList::SetBufferStartBit(std::int32_t& offset) {
    for (const auto& block : FBlocks) {
        block->SetBufferStartBit(offset);
        // Blocks at bytes 0..1 and 10 placed from offset 0 get bits 0 and 16, and offset ends at
        // 24. The sum is formed in 64 bits so that it cannot wrap before CheckedOffset sees it.
        offset = TResourceRecords::CheckedOffset(std::int64_t{offset} + block->SizeInBit());
    }
}

TDataBlock* TDataBlockList::GetDataBlock(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FBlocks[static_cast<std::size_t>(index)].get();
}

// Checks the index but not the address order, which the caller must keep. An index equal to
// Count() appends.
void TDataBlockList::Insert(std::int32_t index, std::unique_ptr<TDataBlock> block) {
    if (index < 0 || index > Count()) throw EListError(ListIndexErrorText(index));
    FBlocks.insert(FBlocks.begin() + index, std::move(block));
}

void TDataBlockList::Add(std::unique_ptr<TDataBlock> block) { FBlocks.push_back(std::move(block)); }

std::int32_t TDataBlockList::FindBlock(std::int64_t first, std::int64_t last) const {
    // The last block starting at or before first is the only one that can hold it.
    const auto it = std::partition_point(FBlocks.begin(), FBlocks.end(), [first](const auto& b) {
        return b->HWStartBit() <= first;
    });
    if (it == FBlocks.begin()) return -1;
    const TDataBlock& b = **(it - 1);
    // Compares the unrounded bits: a block of bits 3..12 does not hold bit 14, although both lie
    // in byte 1.
    if (last > b.HWLastBit()) return -1;
    return static_cast<std::int32_t>(it - FBlocks.begin()) - 1;
}

// --- TProvider: typed access -----------------------------------------------------

TProvider::TProvider(TProviderType providerType, TResourceRecords* resource)
    : ProviderType(providerType), Resource(resource) {}

TProvider::~TProvider() = default;

std::uint8_t* TProvider::VisuBytes(std::int32_t position, std::int32_t bits) {
    if (!Resource) throw Exception("This provider belongs to no resource.");
    TData& data = Resource->DisplayRecord.Data;
    // The smaller of the declared size and the bytes really present is the limit, so neither can
    // be overrun.
    const std::int64_t size =
        std::min<std::int64_t>(Resource->DataSizeInBit, std::int64_t{8} * data.size());
    const std::int64_t byte = position / 8;
    // The sign needs its own test, as -1 / 8 is 0. With 32 bits of data, a word at position 16
    // just fits, while one at 24 would need 40 bits and raises.
    if (position < 0 || byte * 8 + bits > size)
        throw Exception(
            Format("Buffer position %d with %d bits lies outside the online data "
                   "of %lld bits.",
                   position, bits, static_cast<long long>(size)));
    return data.data() + byte;
}

bool TProvider::GetAsBOOL(std::int32_t position, std::int32_t mask) {
    // The mask picks the bits; the low three bits of position are ignored. With several bits in
    // the mask all must be set, and a mask of 0 gives true.
    return (GetAsBYTE(position) & mask) == mask;
}

void TProvider::SetAsBOOL(std::int32_t position, std::int32_t mask, bool value) {
    // Reads the whole byte and writes it back, so that the neighbouring bits keep their values.
    std::uint8_t b = GetAsBYTE(position);
    if (value)
        b = static_cast<std::uint8_t>(b | mask);
    else
        b = static_cast<std::uint8_t>(b & ~mask);
    SetAsBYTE(position, b);
}

std::uint8_t TProvider::GetAsBYTE(std::int32_t position) { return *VisuBytes(position, 8); }

void TProvider::SetAsBYTE(std::int32_t position, std::uint8_t value) {
    *VisuBytes(position, 8) = value;
}

std::uint16_t TProvider::GetAsWORD(std::int32_t position) {
    return Load<std::uint16_t>(VisuBytes(position, 16));
}

void TProvider::SetAsWORD(std::int32_t position, std::uint16_t value) {
    Store(VisuBytes(position, 16), value);
}

std::uint32_t TProvider::GetAsDWORD(std::int32_t position) {
    return Load<std::uint32_t>(VisuBytes(position, 32));
}

void TProvider::SetAsDWORD(std::int32_t position, std::uint32_t value) {
    Store(VisuBytes(position, 32), value);
}

std::int16_t TProvider::GetSINT(std::int32_t position) {
    // The step through int8_t extends the sign: 0xFF becomes -1 instead of 255.
    return static_cast<std::int8_t>(GetAsBYTE(position));
}

void TProvider::SetSINT(std::int32_t position, std::int16_t value) {
    // Keeps the low eight bits, so -1 is stored as 0xFF and 300 as 44.
    SetAsBYTE(position, static_cast<std::uint8_t>(value & 0xFF));
}

std::int16_t TProvider::GetINT(std::int32_t position) {
    return static_cast<std::int16_t>(GetAsWORD(position));
}

void TProvider::SetINT(std::int32_t position, std::int16_t value) {
    SetAsWORD(position, static_cast<std::uint16_t>(value));
}

std::int32_t TProvider::GetDINT(std::int32_t position) {
    return static_cast<std::int32_t>(GetAsDWORD(position));
}

void TProvider::SetDINT(std::int32_t position, std::int32_t value) {
    SetAsDWORD(position, static_cast<std::uint32_t>(value));
}

// Loads the bytes directly instead of through GetAsDWORD, so a subclass that swaps double words
// must override the REAL pair as well.
float TProvider::GetREAL(std::int32_t position) { return Load<float>(VisuBytes(position, 32)); }

void TProvider::SetREAL(std::int32_t position, float value) {
    Store(VisuBytes(position, 32), value);
}

// --- TProvider: the buffer -------------------------------------------------------

std::uint8_t* TProvider::GetVisuBuffer(std::int32_t position) { return VisuBytes(position, 8); }

std::uint8_t* TProvider::GetLoggingBuffer() { return Resource->LoggingRecord.Data.data(); }

std::int32_t TProvider::GetSizeInBit() const {
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < DataBlocks.Count(); ++i)
        sum += DataBlocks.GetDataBlock(i)->SizeInBit();
    return TResourceRecords::CheckedOffset(sum);
}

std::int32_t TProvider::HW2BufferStartBit(std::int32_t hardwareBit) const {
    const std::int32_t b = DataBlocks.FindBlock(hardwareBit, hardwareBit);
    if (b < 0) return -1;
    const TDataBlock& block = *DataBlocks.GetDataBlock(b);
    return block.BufferStartBit() + hardwareBit - block.HWStartBit();
}

std::uint16_t TProvider::SwapWORD(std::uint16_t w) {
    // The shift works on a promoted int and the cast drops the excess: 0x1234 gives 0x123412, cut
    // to 0x3412.
    return static_cast<std::uint16_t>((w << 8) | (w >> 8));
}

std::uint32_t TProvider::SwapDWORD(std::uint32_t d) {
    return (d << 24) | ((d & 0xFF00u) << 8) | ((d >> 8) & 0xFF00u) | (d >> 24);
}

// --- TProviderList -----------------------------------------------------------------

std::int32_t TProviderList::Add(std::unique_ptr<TProvider> provider) {
    FProviders.push_back(std::move(provider));
    // The index stays valid because the list only grows at its end.
    return Count() - 1;
}

TProvider* TProviderList::GetProvider(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FProviders[static_cast<std::size_t>(index)].get();
}

std::int32_t TProviderList::GetDataSize() const {
    std::int64_t sum = 0;
    for (const auto& p : FProviders) sum += p->GetSizeInBit();
    return TResourceRecords::CheckedOffset(sum);
}

TProvider* TProviderList::GetProviderByName(const std::string& name) const {
    for (const auto& p : FProviders)
        if (p->Name == name) return p.get();
    return nullptr;
}

}  // namespace zelk
