/*
 * Turns the raw bits of a controller variable into typed values and texts, and texts back into
 * bits. The object keeps no current value: the typed getters and setters fetch the provider
 * through Holder and pass it the buffer start bit. GetValue and SetValue choose the typed call by
 * data type, while a constant answers with its initial value and ignores writes. Before a BOOL can
 * be used, the hardware start bit must be set as well, because the bit mask comes from it.
 */
#include "runtimelink/online_variable.h"

#include "runtimelink/provider.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/tools.h"

#include <cfloat>
#include <cmath>

namespace zelk {

namespace {

// Milliseconds of an IEC time literal ("T#1s500ms"); a plain number is taken
// as milliseconds.
std::int32_t TimeValue(const std::string& text, const std::string& variable) {
    // ConvertTime yields text, which StrToInt then parses; the variable's name is handed along
    // with the literal.
    return StrToInt(ConvertTime(text, variable));
}

// A REAL typed with "." or "," as decimal separator.
float RealValue(const std::string& text) {
    std::string t = text;
    // A comma is replaced only when the text has no point: "1,5" becomes "1.5", while "1.234,5"
    // goes to the parser unchanged. Only the first comma is replaced.
    if (t.find('.') == std::string::npos) {
        const std::size_t comma = t.find(',');
        if (comma != std::string::npos) t[comma] = '.';
    }
    double value = 0;
    // The range is tested while the value is still a double, because converting one beyond the
    // range of float is undefined. 1e39 is refused here.
    if (!TryParseDecimal(t, value) || std::fabs(value) > FLT_MAX)
        throw EConvertError(Format("'%s' is not a valid floating point value", text));
    return static_cast<float>(value);
}

}  // namespace

TOnlineVariable::TOnlineVariable(const std::string& name, const std::string& address,
                                 const std::string& initialValue, const std::string& comment,
                                 const std::string& measurement, TDataType dataType,
                                 const std::string& typeName, TStorageType storageType,
                                 std::int32_t varKey, TMemberType memberType, std::int32_t number,
                                 TListType listType)
    : TMsr(name, address, initialValue, comment, measurement, dataType, typeName, storageType,
           varKey, memberType, number, listType) {}

// The % operator keeps the sign of its left side, hence the added 8 and the second modulo. Bit 19
// gives 3 and the mask 8; bit -3 gives -3, then 5, and the mask 32.
void TOnlineVariable::SetHWStartBit(std::int32_t bit) {
    FHWStartBit = bit;
    // Bits count from the start of the area, never below it.
    FBitMask = 1 << ((bit % 8 + 8) % 8);
}

// Position 0 is a valid place, so a flag of its own records that a position was given. IsPlaced
// asks for the provider too.
void TOnlineVariable::SetBufferStartBit(std::int32_t bit) {
    FBufferStartBit = bit;
    FPlaced = true;
}

// The size is tested before it is stored, so a type without one raises and leaves the earlier size
// in place.
void TOnlineVariable::SetSizeInBit() {
    const std::int32_t size = DataTypeSizeInBit();
    if (size == -1)
        throw Exception(Format("Cannot get size of datatype \"%s\"", GetDataTypeAsString()));
    FSizeInBit = size;
}

// Only -1 counts as unset. A size of 0 is returned normally, for variables that take up no bits.
std::int32_t TOnlineVariable::GetSizeInBit() const {
    if (FSizeInBit == -1)
        throw Exception(Format("internal error: Size of \"%s\" not initialized", Name));
    return FSizeInBit;
}

// All typed access passes through here, so a variable without a provider raises an error with its
// name instead of following a null pointer.
TProvider& TOnlineVariable::Holder() const {
    if (!FProvider)
        throw Exception(Format("The variable \"%s\" has no place in the online data.", Name));
    return *FProvider;
}

// --- Typed access -------------------------------------------------------------

bool TOnlineVariable::GetBOOL() const { return Holder().GetAsBOOL(FBufferStartBit, FBitMask); }
// BOOL access needs the mask besides the position. The mask is 0 until SetHWStartBit has run, so
// that call has to come before the first access.
void TOnlineVariable::SetBool(bool value) { Holder().SetAsBOOL(FBufferStartBit, FBitMask, value); }
std::uint8_t TOnlineVariable::GetBYTE() const { return Holder().GetAsBYTE(FBufferStartBit); }
void TOnlineVariable::SetBYTE(std::uint8_t value) { Holder().SetAsBYTE(FBufferStartBit, value); }
std::uint16_t TOnlineVariable::GetWORD() const { return Holder().GetAsWORD(FBufferStartBit); }
void TOnlineVariable::SetWORD(std::uint16_t value) { Holder().SetAsWORD(FBufferStartBit, value); }
std::uint32_t TOnlineVariable::GetDWORD() const { return Holder().GetAsDWORD(FBufferStartBit); }
void TOnlineVariable::SetDWORD(std::uint32_t value) { Holder().SetAsDWORD(FBufferStartBit, value); }
std::int16_t TOnlineVariable::GetSINT() const { return Holder().GetSINT(FBufferStartBit); }
// The value travels as 16 bits here although the type is SINT; fitting it to the buffer is left to
// the provider.
void TOnlineVariable::SetSINT(std::int16_t value) { Holder().SetSINT(FBufferStartBit, value); }
std::int16_t TOnlineVariable::GetINT() const { return Holder().GetINT(FBufferStartBit); }
void TOnlineVariable::SetINT(std::int16_t value) { Holder().SetINT(FBufferStartBit, value); }
std::int32_t TOnlineVariable::GetDINT() const { return Holder().GetDINT(FBufferStartBit); }
void TOnlineVariable::SetDINT(std::int32_t value) { Holder().SetDINT(FBufferStartBit, value); }
float TOnlineVariable::GetREAL() const { return Holder().GetREAL(FBufferStartBit); }
void TOnlineVariable::SetREAL(float value) { Holder().SetREAL(FBufferStartBit, value); }
std::int32_t TOnlineVariable::GetAsTIME() const { return Holder().GetTIME(FBufferStartBit); }
void TOnlineVariable::SetAsTIME(std::int32_t ms) { Holder().SetTIME(FBufferStartBit, ms); }
std::int32_t TOnlineVariable::GetTimerValue() const {
    return Holder().GetTimerValue(FBufferStartBit);
}
void TOnlineVariable::SetTimerValue(std::int32_t ms) {
    Holder().SetTimerValue(FBufferStartBit, ms);
}
std::uint16_t TOnlineVariable::GetCounterValue() const {
    return Holder().GetCounterValue(FBufferStartBit);
}
void TOnlineVariable::SetCounterValue(std::uint16_t value) {
    Holder().SetCounterValue(FBufferStartBit, value);
}

// --- Texts ----------------------------------------------------------------------

std::string TOnlineVariable::TIME2String(std::int64_t milliseconds) {
    return TIME2IECstring(milliseconds, false);
}

std::string TOnlineVariable::GetValue() const {
    // Answered before any access, so a constant needs neither provider nor position.
    if (StorageType == ioConstant) return InitialValue();
    switch (DataType) {
    case dtBOOL:
        return GetBOOL() ? strTRUE : strFALSE;
    // BYTE, WORD and DWORD are shown in hexadecimal, the integer types below in decimal.
    case dtBYTE:
        return Format("%x", GetBYTE());
    case dtWORD:
        return Format("%x", GetWORD());
    case dtDWORD:
        return Format("%x", GetDWORD());
    case dtSINT:
        return Format("%d", GetSINT());
    case dtINT:
        return Format("%d", GetINT());
    case dtDINT:
    case dtEnum:
        return Format("%d", GetDINT());
    case dtREAL:
        // The statement lists and Structured Text show seven decimals, C
        // and C++ six; the C locale groups no digits.
        if (const char* form = LanguageFacts(Globals().ProjectLanguage).RealFormat())
            return FormatChosen(form, static_cast<double>(GetREAL()));
        // Reached when the project language has no form for REAL values; the text is then empty
        // and the buffer is not read.
        return std::string();
    case dtTIME:
        return TIME2String(GetAsTIME());
    case dtTON:
        // Whatever goes wrong while reading, a missing provider included, ends in a fixed text, so
        // showing a timer raises nothing.
        try {
            return TIME2String(GetTimerValue());
        } catch (...) {
            return "T#000ms";
        }
    case dtCTUD:
        // The same fallback as for the timer: a counter that cannot be read shows zeros.
        try {
            return Format("%d", GetCounterValue());
        } catch (...) {
            return "000";
        }
    // Edge triggers have no value to show; SetValue likewise accepts and ignores a text for them.
    case dtR_Trig:
    case dtF_Trig:
        return std::string();
    default:
        throw Exception(Format("DataType \"%s\" not supported in TOnlineVariable.GetValue",
                               GetDataTypeAsString()));
    }
}

// The text is converted before the typed setter asks for the provider, so a text that cannot be
// converted raises and leaves the buffer as it was.
void TOnlineVariable::SetValue(const std::string& text) {
    if (StorageType == ioConstant) return;
    switch (DataType) {
    case dtBOOL:
        // The case of the letters does not matter, and any text other than TRUE stores false, "1"
        // included.
        SetBool(UpperCase(text) == "TRUE");
        return;
    case dtBYTE:
        // The cast keeps the low 8 bits: 300 is stored as 44. The WORD case keeps the low 16 bits
        // in the same way.
        SetBYTE(static_cast<std::uint8_t>(StrToInt(text)));
        return;
    case dtWORD:
        SetWORD(static_cast<std::uint16_t>(StrToInt(text)));
        return;
    case dtDWORD:
        // A negative number wraps to the upper half of the range: -1 is stored as 4294967295.
        SetDWORD(static_cast<std::uint32_t>(StrToInt(text)));
        return;
    case dtSINT:
        SetSINT(static_cast<std::int16_t>(StrToInt(text)));
        return;
    case dtINT:
        SetINT(static_cast<std::int16_t>(StrToInt(text)));
        return;
    case dtDINT:
    case dtEnum:
        SetDINT(StrToInt(text));
        return;
    case dtREAL:
        SetREAL(RealValue(text));
        return;
    case dtTIME:
    case dtTON:
        SetAsTIME(TimeValue(text, Name));
        return;
    case dtR_Trig:
    case dtF_Trig:
        return;
    // dtCTUD has no case above, so a text for a counter raises here, although GetValue can show
    // one.
    default:
        throw Exception(Format("DataType \"%s\" not supported in TOnlineVariable.SetValue",
                               GetDataTypeAsString()));
    }
}

// Testing IsPlaced first makes an unplaced variable a silent skip where Holder would raise. An
// initial value that cannot be converted still raises to the caller.
void TOnlineVariable::WriteInitialValue() {
    if (!InitialValue().empty() && IsPlaced()) SetValue(InitialValue());
}

}  // namespace zelk
