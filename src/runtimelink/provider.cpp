#include "runtimelink/provider.h"

#include "runtimelink/instance.h"
#include "runtimelink/online_variable.h"
#include "runtimelink/resource.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zelk {

namespace {

bool IsS7_300_400() {
    return LanguageFacts(Globals().ProjectLanguage).StepSeven();
}

bool IsProgramOrResource(TMemberType memberType) {
    return memberType == etTypeProgram || memberType == etResource;
}

// A positive size rounded up to whole bytes, in bits.
std::int64_t Up8(std::int64_t bits) { return ((bits - 1) / 8 + 1) * 8; }

// A bit number of the controller area; raises when it leaves their range.
std::int32_t CheckedBit(std::int64_t bit, const std::string& what) {
    if (bit < 0 || bit > std::numeric_limits<std::int32_t>::max())
        throw Exception(Format("%s: bit %lld lies outside the controller area.", what,
                               static_cast<long long>(bit)));
    return static_cast<std::int32_t>(bit);
}

// The last bit of size bits from start (below start for a size below 1,
// which the block list refuses with its own message).
std::int32_t LastBit(std::int64_t start, std::int64_t size, const std::string& what) {
    CheckedBit(start, what);
    const std::int64_t last = start + size - 1;
    if (last < start)
        return static_cast<std::int32_t>(
            std::max<std::int64_t>(last, std::numeric_limits<std::int32_t>::min()));
    return CheckedBit(last, what);
}

// A value in the host's byte order at a byte of the buffer.
template <class T>
T Load(const std::uint8_t* at) {
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void Store(std::uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

std::int32_t CheckedOffset(std::int64_t offset) {
    if (offset < 0 || offset > std::int64_t{TResource::MaxDataSizeInByte} * 8)
        throw Exception(Format("The online data of the resource exceed %d bytes.",
                               TResource::MaxDataSizeInByte));
    return static_cast<std::int32_t>(offset);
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
    const auto it = std::partition_point(FBlocks.begin(), FBlocks.end(),
                                         [s](const auto& b) { return b->HWLastByte() + 1 < s; });
    return static_cast<std::int32_t>(it - FBlocks.begin());
}

void TDataBlockList::AddVariable(std::int32_t start, std::int32_t last) {
    if (last < start) throw Exception(Format("HWStartBit(%d) > HWLastBit(%d)", start, last));
    for (std::int32_t i = FirstCandidate(start); i < Count(); ++i) {
        if (Overlapping(i, start, last)) {
            Resize(i, start, last);
            return;
        }
        if (last / 8 < FBlocks[i]->HWStartByte()) {
            Insert(i, std::make_unique<TDataBlock>(start, last));
            return;
        }
    }
    Add(std::make_unique<TDataBlock>(start, last));
}

bool TDataBlockList::Overlapping(std::int32_t index, std::int32_t start, std::int32_t last) const {
    const TDataBlock& b = *GetDataBlock(index);
    const std::int32_t s = start / 8;
    const std::int32_t e = last / 8;
    const std::int32_t b0 = b.HWStartByte();
    const std::int32_t b1 = b.HWLastByte();
    return e + 1 == b0 || (b0 <= e && e <= b1) || (b0 <= s && s <= b1) || s == b1 + 1 ||
           (s <= b1 && b1 <= e) || (s <= b0 && b0 <= e);
}

void TDataBlockList::Resize(std::int32_t index, std::int32_t start, std::int32_t last) {
    TDataBlock& b = *GetDataBlock(index);
    if (start < b.HWStartBit()) b.SetHWStartBit(start);
    if (last > b.HWLastBit()) b.SetHWLastBit(last);
    while (index + 1 < Count()) {
        const TDataBlock& next = *FBlocks[index + 1];
        if (!Overlapping(index, next.HWStartBit(), next.HWLastBit())) break;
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
        offset = CheckedOffset(std::int64_t{offset} + block->SizeInBit());
    }
}

TDataBlock* TDataBlockList::GetDataBlock(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FBlocks[static_cast<std::size_t>(index)].get();
}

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
    if (last > b.HWLastBit()) return -1;
    return static_cast<std::int32_t>(it - FBlocks.begin()) - 1;
}

// --- TProvider: typed access -----------------------------------------------------

TProvider::TProvider(TProviderType providerType, TResource* resource)
    : ProviderType(providerType), Resource(resource) {}

TProvider::~TProvider() = default;

std::uint8_t* TProvider::VisuBytes(std::int32_t position, std::int32_t bits) {
    if (!Resource) throw Exception("This provider belongs to no resource.");
    TData& data = Resource->DisplayRecord.Data;
    const std::int64_t size =
        std::min<std::int64_t>(Resource->DataSizeInBit, std::int64_t{8} * data.size());
    const std::int64_t byte = position / 8;
    if (position < 0 || byte * 8 + bits > size)
        throw Exception(
            Format("Buffer position %d with %d bits lies outside the online data "
                   "of %lld bits.",
                   position, bits, static_cast<long long>(size)));
    return data.data() + byte;
}

bool TProvider::GetAsBOOL(std::int32_t position, std::int32_t mask) {
    return (GetAsBYTE(position) & mask) == mask;
}

void TProvider::SetAsBOOL(std::int32_t position, std::int32_t mask, bool value) {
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
    return static_cast<std::int8_t>(GetAsBYTE(position));
}

void TProvider::SetSINT(std::int32_t position, std::int16_t value) {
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

float TProvider::GetREAL(std::int32_t position) { return Load<float>(VisuBytes(position, 32)); }

void TProvider::SetREAL(std::int32_t position, float value) {
    Store(VisuBytes(position, 32), value);
}

// --- TProvider: instances and layout -------------------------------------------

const TInstance* TProvider::LastInstance() const {
    return Instances.empty() ? nullptr : Instances.back();
}

bool TProvider::VariableBelongsToUs(const TOnlineVariable& variable) const {
    const TStorageType storage = variable.StorageType;
    const TDataType type = variable.DataType;
    const TInstance* last = LastInstance();
    switch (ProviderType) {
    case provIn:
        return storage == ioAddrIn;
    case provOut:
        return storage == ioAddrOut;
    case provMem:
        return (storage == ioLocalStatic || storage == ioAddrMem) && last &&
               IsProgramOrResource(last->MemberType) &&
               ((type != dtTON && type != dtCTUD) || IsS7_300_400());
    case provLocal: {
        const bool own = storage == ioIn || storage == ioOut || storage == ioInAndOut ||
                         storage == ioLocalStatic ||
                         (IsS7_300_400() && (storage == ioLocalTemp || storage == ioAddrIn ||
                                             storage == ioAddrOut || storage == ioAddrMem));
        return own && last && !IsProgramOrResource(last->MemberType);
    }
    case provTimer:
        return (storage == ioIn || storage == ioAddrIn) && type == dtTON;
    case provCounter:
        return (storage == ioIn || storage == ioAddrIn) && type == dtCTUD;
    }
    return false;
}

void TProvider::InitIOVariable(TOnlineVariable& variable) {
    if (!variable.HasBits()) return;
    variable.SetProvider(this);
    const std::int32_t start = variable.HWStartBit();
    DataBlocks.AddVariable(start, LastBit(start, variable.GetSizeInBit(), variable.Name));
}

void TProvider::InsertInstance(TInstance& instance) {
    Instances.push_back(&instance);
    const auto section = [&](TStorageType storage, bool test) {
        for (std::int32_t i = instance.GetStartSec(storage); i <= instance.GetEndSec(storage);
             ++i) {
            TOnlineVariable& v = *instance.GetOnlineVariable(i);
            if (!test || VariableBelongsToUs(v)) InitIOVariable(v);
        }
    };
    switch (ProviderType) {
    case provIn:
        section(ioAddrIn, true);
        return;
    case provOut:
        section(ioAddrOut, false);
        return;
    case provMem:
    case provTimer:
    case provCounter:
        section(ioAddrMem, true);
        if (ProviderType == provMem) section(ioLocalStatic, true);
        return;
    case provLocal:
        break;
    }
    if (instance.MemberType != etTypeForeignFB && instance.MemberType != etTypePrapFB) return;

    // The local data of the function-block instances lie one after the
    // other in one growing block, each padded to its alignment.
    instance.LocalStartBit = 0;
    if (!DataBlocks.Empty() && instance.Alignment > 0) {
        const std::int64_t last = DataBlocks.GetDataBlock(0)->HWLastBit();
        const std::int64_t alignment = instance.Alignment;
        if ((DataBlocks.GetDataBlock(0)->HWLastByte() + std::int64_t{1}) * 8 % alignment != 0)
            DataBlocks.AddVariable(
                static_cast<std::int32_t>(last),
                CheckedBit(last + alignment - last % alignment - 1, instance.MemberName));
        instance.LocalStartBit = CheckedBit(
            std::int64_t{DataBlocks.GetDataBlock(0)->HWLastBit()} + 1, instance.MemberName);
    }
    if (instance.SizeInBit > 0)
        DataBlocks.AddVariable(
            instance.LocalStartBit,
            LastBit(instance.LocalStartBit, instance.SizeInBit, instance.MemberName));
    const std::int32_t from = instance.GetStartSec(ioIn);
    const std::int32_t to = instance.GetEndSec(IsS7_300_400() ? ioAddrMem : ioLocalStatic);
    for (std::int32_t i = from; i <= to; ++i) {
        TOnlineVariable& v = *instance.GetOnlineVariable(i);
        if (!v.HasBits()) continue;
        v.SetProvider(this);
        v.SetHWStartBit(CheckedBit(std::int64_t{v.HWStartBit()} + instance.LocalStartBit, v.Name));
    }
}

// --- TProvider: the buffer -------------------------------------------------------

std::uint8_t* TProvider::GetVisuBuffer(std::int32_t position) { return VisuBytes(position, 8); }

std::uint8_t* TProvider::GetLoggingBuffer() { return Resource->LoggingRecord.Data.data(); }

std::int32_t TProvider::GetSizeInBit() const {
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < DataBlocks.Count(); ++i)
        sum += DataBlocks.GetDataBlock(i)->SizeInBit();
    return CheckedOffset(sum);
}

void TProvider::CalculateBufferBitPos(std::int32_t& offset) {
    if (DataBlocks.Empty()) return;
    if (ProviderType == provLocal)
        DataBlocks.SetBufferStartBit(offset);
    else
        offset = 0;
    FWindowStart.clear();
    UpdateWindows();
    for (std::size_t k = 0; k < Instances.size(); ++k) {
        TInstance& instance = *Instances[k];
        for (std::int32_t i = 0; i < instance.Count(); ++i) {
            TOnlineVariable& v = *instance.GetOnlineVariable(i);
            if (v.HasBits() && VariableBelongsToUs(v))
                SetVariableBufferPos(static_cast<std::int32_t>(k), v);
        }
        if (ProviderType != provLocal)
            offset = CheckedOffset(std::int64_t{offset} + instance.SizeInBit);
    }
}

void TProvider::SetVariableBufferPos(std::int32_t instanceIndex, TOnlineVariable& variable) {
    const std::int64_t first = variable.HWStartBit();
    const std::int32_t b = DataBlocks.FindBlock(first, first + variable.GetSizeInBit() - 1);
    if (b < 0) throw Exception(Format("data mismatch in variable \"%s\"", variable.Name));
    const TDataBlock& block = *DataBlocks.GetDataBlock(b);
    if (instanceIndex < 0 || instanceIndex >= static_cast<std::int32_t>(Instances.size()))
        throw EListError(ListIndexErrorText(instanceIndex));
    const TInstance& instance = *Instances[static_cast<std::size_t>(instanceIndex)];
    const std::int64_t window = WindowStartBit(instanceIndex);
    const std::int64_t in = instance.InSizeInBit > 0 ? Up8(instance.InSizeInBit) : 0;
    const std::int64_t out = instance.OutSizeInBit > 0 ? Up8(instance.OutSizeInBit) : 0;
    switch (ProviderType) {
    case provIn:
        variable.SetBufferStartBit(CheckedOffset(first + window));
        return;
    case provOut:
        variable.SetBufferStartBit(CheckedOffset(first + window + in));
        return;
    case provMem:
        variable.SetBufferStartBit(CheckedOffset(first + window + in + out));
        return;
    case provLocal:
        variable.SetBufferStartBit(
            CheckedOffset(block.BufferStartBit() + first - block.HWStartBit()));
        return;
    case provTimer:
    case provCounter:
        return;
    }
}

void TProvider::UpdateWindows() {
    if (FWindowStart.size() == Instances.size() + 1) return;
    FWindowStart.assign(Instances.size() + 1, 0);
    FInstanceIndex.clear();
    for (std::size_t k = 0; k < Instances.size(); ++k) {
        FWindowStart[k + 1] = FWindowStart[k] + std::max(0, Instances[k]->SizeInBit);
        FInstanceIndex.emplace(Instances[k], static_cast<std::int32_t>(k));
    }
}

std::int32_t TProvider::InstanceIndex(const TInstance* instance, std::int32_t hint) {
    UpdateWindows();
    if (hint >= 0 && hint < static_cast<std::int32_t>(Instances.size()) &&
        Instances[static_cast<std::size_t>(hint)] == instance)
        return hint;
    const auto found = FInstanceIndex.find(instance);
    return found == FInstanceIndex.end() ? -1 : found->second;
}

std::int64_t TProvider::WindowStartBit(std::int32_t k) {
    UpdateWindows();
    return FWindowStart.at(static_cast<std::size_t>(k));
}

std::int32_t TProvider::HW2BufferStartBit(std::int32_t hardwareBit) const {
    const std::int32_t b = DataBlocks.FindBlock(hardwareBit, hardwareBit);
    if (b < 0) return -1;
    const TDataBlock& block = *DataBlocks.GetDataBlock(b);
    return block.BufferStartBit() + hardwareBit - block.HWStartBit();
}

std::uint16_t TProvider::SwapWORD(std::uint16_t w) {
    return static_cast<std::uint16_t>((w << 8) | (w >> 8));
}

std::uint32_t TProvider::SwapDWORD(std::uint32_t d) {
    return (d << 24) | ((d & 0xFF00u) << 8) | ((d >> 8) & 0xFF00u) | (d >> 24);
}

// --- TProviderList -----------------------------------------------------------------

std::int32_t TProviderList::Add(std::unique_ptr<TProvider> provider) {
    FProviders.push_back(std::move(provider));
    return Count() - 1;
}

TProvider* TProviderList::GetProvider(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FProviders[static_cast<std::size_t>(index)].get();
}

std::int32_t TProviderList::GetDataSize() const {
    std::int64_t sum = 0;
    for (const auto& p : FProviders) sum += p->GetSizeInBit();
    return CheckedOffset(sum);
}

TProvider* TProviderList::GetProviderByName(const std::string& name) const {
    for (const auto& p : FProviders)
        if (p->Name == name) return p.get();
    return nullptr;
}

}  // namespace zelk
