// How the S7-200 target writes a variable: as the operand of a statement,
// as an address, as a literal and as a comment; and the check of name
// lengths the S7-200 symbol table accepts.

#include "translator/targets/s7_200/s7_200_operands.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/tools.h"
#include "statemachine/expression.h"
#include "statemachine/operand.h"
#include "translator/resource_s7.h"
#include "translator/targets/s7_entries.h"

#include <cctype>
#include <cstdint>

namespace zelk {

namespace {

// The processors 212 to 216 address every variable directly; the 22x
// processors use the symbols of the symbol file.
bool AddressesDirectly() {
    // Both bounds count: "212" and "216" address directly, while "221" does not. A processor
    // number that cannot be read as an integer also gives false, which selects symbols in
    // FormatVariablenName.
    std::int32_t cpu = 0;
    return TryStrToInt(S7_200ProcessorNumber(), cpu) && cpu >= 212 && cpu <= 216;
}

// The data types an address area letter may be declared with, as the text
// of the error box; empty when the address passes.
const char* AreaMismatch(const std::string& address, TDataType type, bool elapsedTime) {
    // The address must not be empty. Both GetAddressString overloads deal with an empty one before
    // they get here.
    const char c0 = address[0];
    const char c1 = address.size() > 1 ? address[1] : '\0';
    const auto is = [type](std::initializer_list<TDataType> types) {
        for (TDataType t : types)
            if (t == type) return true;
        return false;
    };
    if (c0 == 'A' || c0 == 'E' || c0 == 'M' || c0 == 'V') {
        // A digit right after the area letter is a bit address such as "E0.1", so only dtBOOL
        // fits. With a width letter, as in "VW10", the type must have that width instead.
        if (std::isdigit(static_cast<unsigned char>(c1)))
            return is({dtBOOL}) ? nullptr : "\"BOOL\".";
        if (c1 == 'B') return is({dtBYTE, dtSINT}) ? nullptr : "\"BYTE\" or \"SINT\".";
        if (c1 == 'W') return is({dtWORD, dtINT}) ? nullptr : "\"WORD\" or \"INT\".";
        if (c1 == 'D')
            return is({dtDWORD, dtDINT, dtREAL, dtTIME})
                       ? nullptr
                       : "\"DWORD\", \"DINT\", \"REAL\" or \"TIME\".";
        return nullptr;
    }
    // The elapsed time of a timer is reached through the timer's own "T" address although its data
    // type is not dtTON, so elapsedTime lifts the type check here.
    if (c0 == 'T') return is({dtTON}) || elapsedTime ? nullptr : "\"TON\".";
    if (c0 == 'Z') return is({dtCTUD}) ? nullptr : "\"CTUD\".";
    return nullptr;
}

// The address of a variable or leaf that has one: a full address is
// checked against the data type, a bare number gets its area and width.
std::string AddressText(const std::string& name, const std::string& address, TStorageType storage,
                        TDataType type, const std::string& typeText, bool elapsedTime, bool& warn) {
    // The first character decides the path. "VW10" is checked and returned as typed, while "10" is
    // completed below from storage and data type.
    if (std::isalpha(static_cast<unsigned char>(address[0]))) {
        if (const char* types = AreaMismatch(address, type, elapsedTime)) {
            MessageDlg("Regarding variable \"" + name + "\" with Data Type \"" + typeText +
                           "\" :" + "\n\r" +
                           Format("Prefix %s in address %s must be declared with Data Type ",
                                  address.substr(0, 1), address) +
                           types,
                       mtError, {mbOK});
            // After the error box the caller gets an empty text, so a mismatched address is not
            // written.
            return std::string();
        }
        return address;
    }
    // Storage types outside the three addressed ones leave the area empty, so only the width, if
    // there is one, is put before the number.
    std::string area;
    switch (storage) {
    case ioAddrIn: area = "E"; break;
    case ioAddrOut: area = "A"; break;
    case ioAddrMem: area = "V"; break;
    default: break;
    }
    std::string width;
    // dtBOOL has no width letter: "0.1" in ioAddrIn becomes "E0.1". A dtINT at "10" in ioAddrMem
    // becomes "VW10".
    switch (type) {
    case dtBYTE:
    case dtSINT: width = "B"; break;
    case dtWORD:
    case dtINT: width = "W"; break;
    case dtDWORD:
    case dtDINT:
    case dtREAL:
    case dtTIME: width = "D"; break;
    // Timers and counters replace the area chosen from the storage, so "37" becomes "T37". This
    // must come before the test for "V" below, or a timer in ioAddrMem would raise that warning.
    case dtTON: area = "T"; break;
    case dtCTUD: area = "Z"; break;
    default: break;
    }
    // The warn flag is tested before the box opens, and YES clears it through the reference. The
    // caller must therefore pass a flag that outlives the call, as FormatVariablenName does with
    // InfoAbout_M, for the answer to hold. Either answer keeps the "V".
    if (area == "V" && warn &&
        MessageDlg("The automatically assigned \"V\" to the address " + address + "\n\r" +
                       "may be wrong. If it is, type in \"M..." + address +
                       "\" into the address field." + "\n\r" +
                       "If you want never see this message, then click the YES button.",
                   mtWarning, {mbYes, mbNo}) == mrYes)
        warn = false;
    return area + width + address;
}

// The value of an integer literal: decimal, or "2#", "8#" and "16#" forms.
// A text that is no integer raises EConvertError.
std::int64_t IntegerValue(const std::string& text) {
    const std::size_t hash = text.find('#');
    // Negative values can only be read on this path. In the forms with "#" a minus sign is
    // rejected, either as an unknown base or as an invalid digit.
    if (hash == std::string::npos) return StrToInt(text);
    const std::string base = text.substr(0, hash);
    const std::string digits = text.substr(hash + 1);
    // Radix 0 marks an unknown base. It makes read false from the start, so the text ends in the
    // exception below, as does one with nothing after the "#".
    const int radix = base == "2" ? 2 : base == "8" ? 8 : base == "16" ? 16 : 0;
    std::int64_t value = 0;
    bool read = radix != 0 && !digits.empty();
    for (char c : digits) {
        // Underscores only group digits: "2#1010_0001" reads as 161.
        if (c == '_') continue;
        // A character that is no hexadecimal digit gets the radix itself as its value, so the test
        // d >= radix rejects it together with digits too large for the base, such as "9" in
        // "8#19".
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c))
                          ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                          : radix;
        // The size is tested before the multiplication. The value is then at most 0xFFFFFFFF, and
        // one more digit keeps it below 2^36, so the 64-bit arithmetic cannot overflow.
        if (!read || d >= radix || value > 0xFFFFFFFFLL) {
            read = false;
            break;
        }
        value = value * radix + d;
    }
    if (!read) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// Hexadecimal digits of an integer literal; a negative value keeps only its
// last digits (two for a byte, four for a word, eight for a double word).
std::string Hex(const std::string& text, int digits) {
    const std::int64_t value = IntegerValue(text);
    // Values from zero up are neither padded nor cut to the digit count: 10 gives "A" for each
    // width.
    if (value >= 0) return Format("%llX", static_cast<unsigned long long>(value));
    // The cast yields the 32-bit two's complement, whose tail is the narrower form: -2 is
    // "FFFFFFFE", cut to "FE" for two digits and "FFFE" for four. The digit count must not exceed
    // eight.
    const std::string full = Format("%08X", static_cast<std::uint32_t>(value));
    return full.substr(full.size() - static_cast<std::size_t>(digits));
}

// The literal of a value by data type; bit strings holding a data-block
// reference stay as they are (for variables only).
std::string Literal(const std::string& value, TDataType type, bool keepDataBlock,
                    const char* unsupported) {
    const bool bitString = type == dtBYTE || type == dtWORD || type == dtDWORD;
    // This has to come before the switch, because a reference containing ".DB" is no integer and
    // the hexadecimal conversion would raise EConvertError.
    if (keepDataBlock && bitString && Contains(value, ".DB")) return value;
    switch (type) {
    case dtANY:
    case dtBOOL:
    case dtINT:
    case dtREAL:
    case dtTIME: return value;
    case dtBYTE:
    // An empty value stays empty and gets no prefix. Otherwise the number is rewritten in
    // hexadecimal, so "255" becomes "B#16#FF".
    case dtSINT: return value.empty() ? value : "B#16#" + Hex(value, 2);
    case dtWORD: return value.empty() ? value : "W#16#" + Hex(value, 4);
    case dtDWORD: return value.empty() ? value : "DW#16#" + Hex(value, 8);
    case dtDINT: return "L#" + value;
    // The caller supplies the message as a format whose "%s" takes the name of the data type.
    default: throw Exception(FormatChosen(unsupported, DataTypeText(type)));
    }
}

}  // namespace

std::string TS7_200Operands::FormatVariablenName(const TMsr& variable) {
    switch (variable.StorageType) {
    case ioConstant: return GetInitialValue(variable);
    case ioIn:
    case ioOut:
    case ioInAndOut:
    case ioLocalTemp:
        // For processor types containing "22", locals are written as "#" and their name, except
        // the elapsed time of a timer (".ET"), which is written by its address.
        if (Contains(Globals().ProcessorType, "22"))
            return Contains(variable.Name, ".ET") ? variable.Address : "#" + variable.Name;
        return variable.Name;
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem: {
        // Processors 212 to 216 get the address, with the lasting InfoAbout_M flag for the "V"
        // warning. The others get the symbol: only the part after the last dot, with a leading
        // blank, so "Motor.Start" becomes " Start".
        if (AddressesDirectly()) return GetAddressString(variable, Globals().InfoAbout_M);
        const std::size_t dot = variable.Name.rfind('.');
        return " " + (dot == std::string::npos ? variable.Name : variable.Name.substr(dot + 1));
    }
    default: throw Exception("Error: Storage Type not specified for Variable " + variable.Name);
    }
}

std::string TS7_200Operands::GetAddressString(const TMsr& variable, bool& warn) {
    // The placeholder wins over an address that was typed in, and skips both the type check and
    // the "V" warning.
    if (Globals().AddressPlaceHolder) return S7PlaceHolderAddress(variable.StorageType);
    // AddressText reads the first character, so an empty address must end here.
    if (variable.Address.empty()) return std::string();
    return AddressText(variable.Name, variable.Address, variable.StorageType, variable.DataType,
                       variable.TypeName, false, warn);
}

std::string TS7_200Operands::GetAddressString(const TExpression& leaf, bool& warn) {
    const bool placeHolder = Globals().AddressPlaceHolder;
    // Only addressed storage takes the placeholder. Constants and locals go on to be written by
    // value, name or their own address.
    if (placeHolder && IsAddressedStorage(leaf.StorageType))
        return S7PlaceHolderAddress(leaf.StorageType);
    if (leaf.Address.empty()) {
        switch (leaf.StorageType) {
        case ioConstant: return leaf.Value;
        case ioIn:
        case ioOut:
        case ioInAndOut:
        case ioLocalTemp:
            // Without "22" in the processor type a local cannot be written by name. The user is
            // told, and the text "NO ADDRESS" is returned in place of an operand, so the
            // translation goes on.
            if (!Contains(Globals().ProcessorType, "22")) {
                MessageDlg("In connection with the processor " + Globals().ProcessorType + "\n\r" +
                               "you must type in an address for " + leaf.Name,
                           mtInformation, {mbOK});
                return "NO ADDRESS";
            }
            return "#" + leaf.Name;
        case ioLocalStatic: return "#" + leaf.Name;
        default:
            // An addressed leaf without an address ends here when placeholders are off, whereas
            // the overload for TMsr returns an empty text in that case.
            throw Exception("Error: Storage Type or address not specified for Variable " +
                            leaf.Name);
        }
    }
    const TDataType type = leaf.GetDataType();
    // A name containing ".ET" marks the elapsed time of a timer, which lets a "T" address pass
    // with a type other than dtTON.
    return AddressText(leaf.Name, leaf.Address, leaf.StorageType, type, DataTypeText(type),
                       Contains(leaf.Name, ".ET"), warn);
}

std::string TS7_200Operands::GetInitialValue(const TMsr& variable) {
    // Initial values of variables may be data-block references, which are kept as they are;
    // GetInitVal passes false, so there such a text in a bit string is read as an integer and
    // raises EConvertError.
    return Literal(variable.InitialValue(), variable.DataType, true,
                   "Datatype: \"%s\" not supported by S7");
}

std::string TS7_200Operands::GetInitVal(const TExpression& leaf) {
    return Literal(leaf.Value, leaf.GetDataType(), false,
                   "Datatype: \"%s\" not supported by S7-200");
}

std::string TS7_200Operands::Msr_Var_Comment(const std::string& prefix, const TMsr& variable) {
    const std::string comment = Comment(variable.Comment);
    const std::string measurement = Comment(variable.Measurement);
    // The slash appears only between two non-empty texts. With prefix "IN" and the texts "speed"
    // and "rpm" the result is "IN:speed/rpm"; with both empty the prefix and its colon remain.
    const std::string body = !comment.empty() && !measurement.empty()
                                 ? comment + "/" + measurement
                                 : (comment.empty() ? measurement : comment);
    return prefix.empty() ? body : prefix + ":" + body;
}

void TS7_200Operands::Name_Length(const std::string& name, const std::string& memberName) {
    // A name of 23 characters passes and one of 24 brings the warning. The name itself is not
    // shortened, and the caller gets no sign of it.
    if (name.size() <= 23) return;
    MessageDlg("The NAME \"" + name + "\" with " + IntToStr(static_cast<long long>(name.size())) +
                   " characters is to long." + "\n\r" +
                   "STEP 7 - 200 accepts names until 23 characters, totally." + "\n\r" +
                   "Please shorten it in the MEMBER \"" + memberName + "\".",
               mtWarning, {mbOK});
}

std::string NextVariableAddress(TDataType dataType) {
    // Types of the same width are requested under one signed type, so dtUSINT asks as dtSINT and
    // dtBCD as dtINT. dtREAL and dtTIME ask under their own type, and types not listed, such as
    // dtTON, get an empty text.
    switch (dataType) {
    case dtBOOL: return GetNextVariableAddr(dtBOOL);
    case dtBYTE:
    case dtSINT:
    case dtUSINT: return GetNextVariableAddr(dtSINT);
    case dtWORD:
    case dtINT:
    case dtUINT:
    case dtBCD: return GetNextVariableAddr(dtINT);
    case dtDWORD:
    case dtDINT:
    case dtUDINT: return GetNextVariableAddr(dtDINT);
    case dtREAL:
    case dtTIME: return GetNextVariableAddr(dataType);
    default: return std::string();
    }
}

}  // namespace zelk
