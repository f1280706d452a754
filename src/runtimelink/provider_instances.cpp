// The provider's work on the instances it serves: taking them into its
// care, and giving their variables their places in the bit buffer.

#include "runtimelink/provider.h"

#include "runtimelink/instance.h"
#include "runtimelink/online_variable.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"

#include <algorithm>
#include <limits>

namespace zelk {

namespace {

// Asks the global project language anew at each call. Both InsertInstance and VariableBelongsToUs
// depend on the answer, so the language must not change between inserting the instances and
// CalculateBufferBitPos.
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
    // Sums arrive in 64 bits, so one that leaves the 32-bit range is caught before the cast can
    // wrap it: 2147483647 passes, 2147483648 raises.
    if (bit < 0 || bit > std::numeric_limits<std::int32_t>::max())
        throw Exception(Format("%s: bit %lld lies outside the controller area.", what,
                               static_cast<long long>(bit)));
    return static_cast<std::int32_t>(bit);
}

// The last bit of size bits from start (below start for a size below 1,
// which the block list refuses with its own message).
std::int32_t LastBit(std::int64_t start, std::int64_t size, const std::string& what) {
    // Called only for its check. Afterwards start is at least 0: start 16 with size 8 gives 23,
    // with size 0 it gives 15.
    CheckedBit(start, what);
    const std::int64_t last = start + size - 1;
    if (last < start)
        return static_cast<std::int32_t>(
            std::max<std::int64_t>(last, std::numeric_limits<std::int32_t>::min()));
    return CheckedBit(last, what);
}

}  // namespace

// --- TProvider: instances and layout -------------------------------------------

const TInstance* TProvider::LastInstance() const {
    return Instances.empty() ? nullptr : Instances.back();
}

// The member type tested is that of the instance inserted last, not of the variable's owner.
// Without an instance the memory and local providers take nothing.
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

// A variable without bits gets neither a provider nor a place in the blocks.
void TProvider::InitIOVariable(TOnlineVariable& variable) {
    if (!variable.HasBits()) return;
    variable.SetProvider(this);
    const std::int32_t start = variable.HWStartBit();
    DataBlocks.AddVariable(start, LastBit(start, variable.GetSizeInBit(), variable.Name));
}

void TProvider::InsertInstance(TInstance& instance) {
    // The instance must be in the list before its variables are tested, because
    // VariableBelongsToUs takes the member type from LastInstance.
    Instances.push_back(&instance);
    const auto section = [&](TStorageType storage, bool test) {
        // Both ends are inclusive; a section whose end lies below its start is empty.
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
    // An instance of another type stays in the list and keeps its index and window, but its
    // variables are not moved.
    if (instance.MemberType != etTypeForeignFB && instance.MemberType != etTypePrapFB) return;

    // The local data of the function-block instances lie one after the
    // other in one growing block, each padded to its alignment.
    instance.LocalStartBit = 0;
    if (!DataBlocks.Empty() && instance.Alignment > 0) {
        const std::int64_t last = DataBlocks.GetDataBlock(0)->HWLastBit();
        const std::int64_t alignment = instance.Alignment;
        // Fills the block up to the next multiple of the alignment. With last bit 23 (byte 2) and
        // alignment 16, 24 % 16 is not 0, so bits 23 to 31 are added and the instance starts at
        // 32.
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
    // The range runs across all sections from ioIn to the chosen end, without asking
    // VariableBelongsToUs; for Step Seven it reaches further, to the memory addresses.
    const std::int32_t to = instance.GetEndSec(IsS7_300_400() ? ioAddrMem : ioLocalStatic);
    for (std::int32_t i = from; i <= to; ++i) {
        TOnlineVariable& v = *instance.GetOnlineVariable(i);
        if (!v.HasBits()) continue;
        v.SetProvider(this);
        // Turns a start counted within the instance into one counted within the common block: bit
        // 5 of an instance at 32 becomes 37. The step adds to the present value, so it must run
        // once per variable.
        v.SetHWStartBit(CheckedBit(std::int64_t{v.HWStartBit()} + instance.LocalStartBit, v.Name));
    }
}

// --- TProvider: places in the buffer -----------------------------------------------

void TProvider::CalculateBufferBitPos(std::int32_t& offset) {
    // Without blocks offset is left as the caller passed it. Otherwise the local provider places
    // its blocks from offset on, while the others restart at 0 and leave the sum of their instance
    // sizes in it.
    if (DataBlocks.Empty()) return;
    if (ProviderType == provLocal)
        DataBlocks.SetBufferStartBit(offset);
    else
        offset = 0;
    // UpdateWindows compares only the number of entries. Clearing the list forces new sums even if
    // just the size of an instance has changed.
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
            offset = TResourceRecords::CheckedOffset(std::int64_t{offset} + instance.SizeInBit);
    }
}

void TProvider::SetVariableBufferPos(std::int32_t instanceIndex, TOnlineVariable& variable) {
    const std::int64_t first = variable.HWStartBit();
    // The blocks must be complete by now: a variable whose bits lie in none of them raises instead
    // of getting a wrong place.
    const std::int32_t b = DataBlocks.FindBlock(first, first + variable.GetSizeInBit() - 1);
    if (b < 0) throw Exception(Format("data mismatch in variable \"%s\"", variable.Name));
    const TDataBlock& block = *DataBlocks.GetDataBlock(b);
    if (instanceIndex < 0 || instanceIndex >= static_cast<std::int32_t>(Instances.size()))
        throw EListError(ListIndexErrorText(instanceIndex));
    const TInstance& instance = *Instances[static_cast<std::size_t>(instanceIndex)];
    const std::int64_t window = WindowStartBit(instanceIndex);
    // The zero case is kept apart because Up8(0) would yield 8. An input area of 12 bits takes 16,
    // one of 8 bits takes 8.
    const std::int64_t in = instance.InSizeInBit > 0 ? Up8(instance.InSizeInBit) : 0;
    const std::int64_t out = instance.OutSizeInBit > 0 ? Up8(instance.OutSizeInBit) : 0;
    switch (ProviderType) {
    case provIn:
        variable.SetBufferStartBit(TResourceRecords::CheckedOffset(first + window));
        return;
    case provOut:
        variable.SetBufferStartBit(TResourceRecords::CheckedOffset(first + window + in));
        return;
    case provMem:
        // Within a window the inputs come first, then the outputs, then the memory. Memory bit 3
        // in a window at 64, with 16 input and 8 output bits, lands at 64 + 16 + 8 + 3 = 91.
        variable.SetBufferStartBit(TResourceRecords::CheckedOffset(first + window + in + out));
        return;
    case provLocal:
        // Local data keeps its distance from the start of its block; the instance's window plays
        // no part.
        variable.SetBufferStartBit(
            TResourceRecords::CheckedOffset(block.BufferStartBit() + first - block.HWStartBit()));
        return;
    case provTimer:
    case provCounter:
        return;
    }
}

void TProvider::UpdateWindows() {
    // The list holds one entry more than there are instances, so an equal count means it is still
    // in use.
    if (FWindowStart.size() == Instances.size() + 1) return;
    FWindowStart.assign(Instances.size() + 1, 0);
    FInstanceIndex.clear();
    for (std::size_t k = 0; k < Instances.size(); ++k) {
        // Each entry is the sum of the sizes before it: sizes 32, 0 and 16 give 0, 32, 32, 48. A
        // negative size counts as 0, so windows never run backwards.
        FWindowStart[k + 1] = FWindowStart[k] + std::max(0, Instances[k]->SizeInBit);
        FInstanceIndex.emplace(Instances[k], static_cast<std::int32_t>(k));
    }
}

// The hint spares the lookup when it is right; a wrong or negative one costs only the search. An
// instance not in the list gives -1.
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
    // An index equal to the number of instances is allowed and gives the end of the last window; a
    // negative or larger one raises std::out_of_range.
    return FWindowStart.at(static_cast<std::size_t>(k));
}

}  // namespace zelk
