#pragma once
// Providers and the bit buffer. A provider (TProvider) is the data source of
// one kind of controller area for the instances it serves: it decides which
// of their variables are its own, collects the controller ranges they
// occupy as sorted, merged data blocks, gives every variable its place in
// the resource's one bit buffer and offers typed access to the values of
// the display record. The link subclasses read the ranges from the
// controller and fill the other abstract operations.
//
// Buffer positions are bit numbers (byte * 8 + bit); values of a byte or
// more start at byte position div 8 and stand in the host's byte order.
// Every typed access is checked against the buffer: a position or width
// outside it raises instead of reading or writing past the record.

#include "runtimelink/online_variables.h"
#include "runtimelink/resource_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

class TInstance;
class TOnlineVariable;

// One contiguous controller range in whole bytes. HWStartBit and HWLastBit
// are kept unrounded; the byte forms and sizes follow them.
class TDataBlock {
public:
    TDataBlock(std::int32_t startBit, std::int32_t lastBit);

    std::int32_t HWStartBit() const { return FHWStartBit; }
    void SetHWStartBit(std::int32_t bit);
    std::int32_t HWLastBit() const { return FHWLastBit; }
    void SetHWLastBit(std::int32_t bit);
    std::int32_t HWStartByte() const { return FHWStartBit / 8; }
    std::int32_t HWLastByte() const { return FHWLastBit / 8; }
    std::int32_t SizeInByte() const { return HWLastByte() - HWStartByte() + 1; }
    std::int64_t SizeInBit() const { return std::int64_t{SizeInByte()} * 8; }
    // Place of the block's first byte in the bit buffer.
    std::int32_t BufferStartBit() const { return FBufferStartBit; }
    std::int32_t BufferStartByte() const { return FBufferStartBit / 8; }
    void SetBufferStartBit(std::int32_t bit) { FBufferStartBit = bit; }

private:
    std::int32_t FHWStartBit;
    std::int32_t FHWLastBit;
    std::int32_t FBufferStartBit = 0;
};

// The blocks of a provider, sorted by address; no two overlap or touch.
class TDataBlockList {
public:
    // Adds the range start..last (bits): it joins every block whose bytes it
    // overlaps or touches, or becomes a block of its own in address order.
    // Raises "HWStartBit(%d) > HWLastBit(%d)" when last < start.
    void AddVariable(std::int32_t start, std::int32_t last);
    // Whether the bytes of start..last overlap or touch those of block index.
    bool Overlapping(std::int32_t index, std::int32_t start, std::int32_t last) const;
    // Widens block index to take start..last and swallows the blocks after
    // it that it now touches.
    void Resize(std::int32_t index, std::int32_t start, std::int32_t last);
    // Gives the blocks consecutive places from offset on, moving it past them.
    void SetBufferStartBit(std::int32_t& offset);

    TDataBlock* GetDataBlock(std::int32_t index) const;
    void Insert(std::int32_t index, std::unique_ptr<TDataBlock> block);
    void Add(std::unique_ptr<TDataBlock> block);
    std::int32_t Count() const { return static_cast<std::int32_t>(FBlocks.size()); }
    bool Empty() const { return FBlocks.empty(); }
    // Index of the block holding the bits first..last, -1 when none does.
    std::int32_t FindBlock(std::int64_t first, std::int64_t last) const;

private:
    // Index of the first block that start may touch (its last byte is not
    // below start div 8 - 1); Count() when none.
    std::int32_t FirstCandidate(std::int32_t start) const;

    std::vector<std::unique_ptr<TDataBlock>> FBlocks;
};

class TProvider {
public:
    TProvider(TProviderType providerType, TResourceRecords* resource);
    virtual ~TProvider();
    TProvider(const TProvider&) = delete;
    TProvider& operator=(const TProvider&) = delete;

    // --- Typed access to the display record (positions in bits) ------------
    // The typed operations call each other through these slots, so a link
    // that changes the byte order of words and double words changes INT and
    // DINT as well.
    virtual bool GetAsBOOL(std::int32_t position, std::int32_t mask);
    virtual void SetAsBOOL(std::int32_t position, std::int32_t mask, bool value);
    virtual std::uint8_t GetAsBYTE(std::int32_t position);
    virtual void SetAsBYTE(std::int32_t position, std::uint8_t value);
    virtual std::uint16_t GetAsWORD(std::int32_t position);
    virtual void SetAsWORD(std::int32_t position, std::uint16_t value);
    virtual std::uint32_t GetAsDWORD(std::int32_t position);
    virtual void SetAsDWORD(std::int32_t position, std::uint32_t value);
    virtual std::int16_t GetSINT(std::int32_t position);
    virtual void SetSINT(std::int32_t position, std::int16_t value);
    virtual std::int16_t GetINT(std::int32_t position);
    virtual void SetINT(std::int32_t position, std::int16_t value);
    virtual std::int32_t GetDINT(std::int32_t position);
    virtual void SetDINT(std::int32_t position, std::int32_t value);
    virtual float GetREAL(std::int32_t position);
    virtual void SetREAL(std::int32_t position, float value);
    // Milliseconds of a timer.
    virtual std::int32_t GetTimerValue(std::int32_t position) = 0;
    virtual void SetTimerValue(std::int32_t position, std::int32_t value) = 0;
    virtual std::uint16_t GetCounterValue(std::int32_t position) = 0;
    virtual void SetCounterValue(std::int32_t position, std::uint16_t value) = 0;
    virtual std::int32_t GetTIME(std::int32_t position) = 0;
    virtual void SetTIME(std::int32_t position, std::int32_t value) = 0;

    // --- Instances and layout ----------------------------------------------
    // Takes an instance into this provider's care: its own variables get
    // this provider and their controller ranges become blocks.
    virtual void InsertInstance(TInstance& instance);
    virtual bool VariableBelongsToUs(const TOnlineVariable& variable) const;
    // The bit positions of an instance's variables by declaration order and
    // by their address texts: the link's own layouts. They use nothing of
    // the provider they are called on.
    virtual void LayoutByOrder(TInstance& instance) = 0;
    virtual void LayoutByAddress(TInstance& instance) = 0;
    // Reads this provider's ranges for an instance (or all, -1) into the
    // logging record.
    virtual void ReadFromHardware(std::int32_t index) = 0;

    // --- Buffer -----------------------------------------------------------
    // The display record's byte at position div 8.
    std::uint8_t* GetVisuBuffer(std::int32_t position);
    // The logging record's data bytes.
    std::uint8_t* GetLoggingBuffer();
    // Sum of the blocks' sizes.
    std::int32_t GetSizeInBit() const;
    // Places the blocks (local data) and the variables of every instance in
    // the buffer from offset on.
    void CalculateBufferBitPos(std::int32_t& offset);
    // Places one variable of instance index.
    void SetVariableBufferPos(std::int32_t instanceIndex, TOnlineVariable& variable);
    // The buffer bit of a controller bit, -1 when no block holds it.
    std::int32_t HW2BufferStartBit(std::int32_t hardwareBit) const;
    void InitIOVariable(TOnlineVariable& variable);
    static std::uint16_t SwapWORD(std::uint16_t w);
    static std::uint32_t SwapDWORD(std::uint32_t d);

    TProviderType ProviderType;
    // The records of the resource the provider belongs to; not owned.
    TResourceRecords* Resource;
    // The instances inserted, in insertion order; not owned.
    std::vector<TInstance*> Instances;
    TDataBlockList DataBlocks;
    // Compared by TResource::GetProvider; nothing in the system sets it.
    std::string Name;

protected:
    // The display record's bytes at position div 8, after checking that
    // bits bits from position lie in the buffer.
    std::uint8_t* VisuBytes(std::int32_t position, std::int32_t bits);
    // Position of an instance in Instances, -1 when it is not there; hint
    // is where it is looked for first.
    std::int32_t InstanceIndex(const TInstance* instance, std::int32_t hint = -1);
    // Start of instance k's window in bits: the sum of the positive sizes
    // of the instances before it.
    std::int64_t WindowStartBit(std::int32_t k);

private:
    // The instance inserted last, null before any.
    const TInstance* LastInstance() const;
    // Brings the window starts and the instance positions up to Instances.
    void UpdateWindows();

    // Window starts as prefix sums, so that placing or reading one costs no
    // walk over the instances before it; one more than Instances.
    std::vector<std::int64_t> FWindowStart;
    std::unordered_map<const TInstance*, std::int32_t> FInstanceIndex;
};

// The providers a resource adds per instance (local data); owning.
class TProviderList {
public:
    std::int32_t Add(std::unique_ptr<TProvider> provider);
    TProvider* GetProvider(std::int32_t index) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(FProviders.size()); }
    // Sum of GetSizeInBit over the list.
    std::int32_t GetDataSize() const;
    // The first provider whose Name equals the text, null when none.
    TProvider* GetProviderByName(const std::string& name) const;

private:
    std::vector<std::unique_ptr<TProvider>> FProviders;
};

}  // namespace zelk
