#pragma once
// TOnlineVariable: one variable of an online instance with its place in the
// controller area (HWStartBit) and in the resource's bit buffer
// (BufferStartBit). Its typed access goes through the provider that holds
// it, at its buffer position; GetValue and SetValue turn values into the
// texts the windows show and take.

#include "statemachine/operand.h"

#include <cstdint>
#include <string>

namespace zelk {

class TProvider;

class TOnlineVariable : public TMsr {
public:
    TOnlineVariable(const std::string& name, const std::string& address,
                    const std::string& initialValue, const std::string& comment,
                    const std::string& measurement, TDataType dataType, const std::string& typeName,
                    TStorageType storageType, std::int32_t varKey, TMemberType memberType,
                    std::int32_t number, TListType listType);

    // --- Place ---------------------------------------------------------------
    TProvider* Provider() const { return FProvider; }
    void SetProvider(TProvider* provider) { FProvider = provider; }
    // First bit in the controller area (byte * 8 + bit); also sets BitMask.
    std::int32_t HWStartBit() const { return FHWStartBit; }
    void SetHWStartBit(std::int32_t bit);
    // The bit of a BOOL inside its byte: 1 shl (HWStartBit mod 8).
    std::int32_t BitMask() const { return FBitMask; }
    std::int32_t Alignment() const { return FAlignment; }
    void SetAlignment(std::int32_t bits) { FAlignment = bits; }
    // First bit in the bit buffer.
    std::int32_t BufferStartBit() const { return FBufferStartBit; }
    void SetBufferStartBit(std::int32_t bit);
    // Whether a provider gave the variable its buffer position.
    bool IsPlaced() const { return FProvider != nullptr && FPlaced; }
    // The size of the data type (raises "Cannot get size of datatype" for a
    // type without one), or a size the layout decides.
    void SetSizeInBit();
    void SetSizeInBit(std::int32_t bits) { FSizeInBit = bits; }
    // Raises while no size was set.
    std::int32_t GetSizeInBit() const;
    // False for a variable of size 0 (a type its link does not carry): it
    // takes no place in any area or in the buffer.
    bool HasBits() const { return FSizeInBit != 0; }

    // --- Typed access at BufferStartBit -----------------------------------
    bool GetBOOL() const;
    void SetBool(bool value);
    std::uint8_t GetBYTE() const;
    void SetBYTE(std::uint8_t value);
    std::uint16_t GetWORD() const;
    void SetWORD(std::uint16_t value);
    std::uint32_t GetDWORD() const;
    void SetDWORD(std::uint32_t value);
    std::int16_t GetSINT() const;
    void SetSINT(std::int16_t value);
    std::int16_t GetINT() const;
    void SetINT(std::int16_t value);
    std::int32_t GetDINT() const;
    void SetDINT(std::int32_t value);
    float GetREAL() const;
    void SetREAL(float value);
    std::int32_t GetAsTIME() const;
    void SetAsTIME(std::int32_t milliseconds);
    std::int32_t GetTimerValue() const;
    void SetTimerValue(std::int32_t milliseconds);
    std::uint16_t GetCounterValue() const;
    void SetCounterValue(std::uint16_t value);

    // --- Texts ------------------------------------------------------------
    // The value as the windows show it (a constant: its initial value).
    std::string GetValue() const;
    // Stores a value typed by the user or taken from the initial value.
    void SetValue(const std::string& text);
    // Writes the initial value, when there is one, into a placed variable.
    void WriteInitialValue();
    // The IEC time literal of a number of milliseconds.
    static std::string TIME2String(std::int64_t milliseconds);

private:
    // The provider, or an error naming the variable when it has none.
    TProvider& Holder() const;

    TProvider* FProvider = nullptr;  // not owned
    std::int32_t FBitMask = 0;
    std::int32_t FHWStartBit = 0;
    std::int32_t FAlignment = 0;
    std::int32_t FSizeInBit = -1;  // -1: not set yet
    std::int32_t FBufferStartBit = 0;
    bool FPlaced = false;
};

}  // namespace zelk
