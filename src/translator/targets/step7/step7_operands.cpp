// The forms in which STEP 7 sources and symbol tables write a variable:
// operand text, type and literal. The absolute address of a symbol-table
// row is the symbol table's (step7_symbols.cpp).

#include "translator/targets/step7/step7_operands.h"

#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/tools.h"
#include "statemachine/expression.h"
#include "statemachine/operand.h"
#include "translator/s7_texts.h"
#include "translator/targets/step7/step7_time.h"

#include <charconv>
#include <cstdint>

namespace zelk {

namespace {

bool IsPointerAddress(const std::string& address) {
    const std::string upper = UpperCase(address);
    return Contains(upper, "[") || Contains(upper, "P#");
}

bool NamesDataBlock(const std::string& value) { return Contains(UpperCase(value), ".DB"); }

// A decimal integer with an optional sign; blanks around it are allowed.
bool ReadInteger(const std::string& text, std::int64_t& value) {
    std::string digits = Trim(text);
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    const auto [at, error] = std::from_chars(digits.data(), end, value);
    return error == std::errc() && at == end;
}

struct TRange {
    std::int64_t Low;
    std::int64_t High;
};

// The values a literal of the type may take. Bit strings also take the
// negative values of the signed type of their width, written as two's
// complement (BYTE -1 is B#16#FF).
TRange RangeOf(TDataType dataType) {
    switch (dataType) {
    case dtSINT: return {-128, 127};
    case dtBYTE: return {-128, 255};
    case dtINT: return {-32768, 32767};
    case dtWORD: return {-32768, 65535};
    case dtDINT: return {INT32_MIN, INT32_MAX};
    default: return {INT32_MIN, UINT32_MAX};  // DWORD
    }
}

// The value as an integer of the type's range; raises Exception otherwise.
std::int64_t CheckedInteger(TDataType dataType, const std::string& value, const std::string& name) {
    std::int64_t number = 0;
    if (!ReadInteger(value, number))
        throw Exception(Format("The value \"%s\" of \"%s\" is no %s number.", value, name,
                               strDataType[dataType]));
    const TRange range = RangeOf(dataType);
    if (number < range.Low || number > range.High)
        throw Exception(
            Format("The value \"%s\" of \"%s\" is out of the range of %s (%lld to %lld).", value,
                   name, strDataType[dataType], static_cast<long long>(range.Low),
                   static_cast<long long>(range.High)));
    return number;
}

std::string HexWord(const char* prefix, std::int64_t value, std::uint32_t mask) {
    return Format("%s%X", prefix, static_cast<unsigned>(static_cast<std::uint32_t>(value) & mask));
}

}  // namespace

// ---------------------------------------------------------------- operand text

std::string TStep7Operands::FormatVariablenName(const TMsr& variable) {
    switch (variable.StorageType) {
    case ioConstant: {
        const std::string value = GetInitialValue(variable);
        // A constant that stands for a pointer must name a data-block address.
        if (IsPointerAddress(variable.Address) && variable.DataType == dtANY &&
            !NamesDataBlock(value))
            throw Exception(Format("The initial value \"%s\" needs the data type ANY.", value));
        return value;
    }
    case ioIn:
    case ioOut:
    case ioInAndOut:
    case ioLocalStatic:
    case ioLocalTemp: return "#" + variable.Name;
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem: {
        if (IsPointerAddress(variable.Address))
            throw Exception("The address \"" + variable.Address +
                            "\" must be a direct one, \n\rthe Name \"" + variable.Name +
                            "\" ist not allowed as a symbol, because it is a pointer.\n\r\n\r"
                            "Put it into \xB4INITIAL VALUE\xB4 with USAGE=Constant and DATA TYPE = "
                            "ANY.");
        const std::size_t dot = variable.Name.rfind('.');
        if (dot == std::string::npos) return "\"" + variable.Name + "\"";
        return variable.Name.substr(dot + 1);
    }
    default: throw Exception("Error: Storage Type not specified for Variable " + variable.Name);
    }
}

// ---------------------------------------------------------------- literals

std::string TStep7Operands::Step7Literal(TDataType dataType, const std::string& value,
                                         const std::string& name, bool dataBlockValues) {
    switch (dataType) {
    case dtANY:
    case dtBOOL:
    case dtREAL: return value;
    case dtINT: {
        // Other forms of an INT literal pass as they are written.
        std::int64_t number = 0;
        if (ReadInteger(value, number)) CheckedInteger(dtINT, value, name);
        return value;
    }
    case dtBYTE:
    case dtSINT:
        if (dataBlockValues && NamesDataBlock(value)) return value;
        return HexWord("B#16#", CheckedInteger(dataType, value, name), 0xFFU);
    case dtWORD:
        if (dataBlockValues && NamesDataBlock(value)) return value;
        return HexWord("W#16#", CheckedInteger(dataType, value, name), 0xFFFFU);
    case dtDWORD:
        if (dataBlockValues && NamesDataBlock(value)) return value;
        return HexWord("DW#16#", CheckedInteger(dataType, value, name), 0xFFFFFFFFU);
    case dtDINT: CheckedInteger(dtDINT, value, name); return "L#" + value;
    case dtTIME: return TStep7Time::ConvertTIME2IECTime(value);
    default: throw Exception(Format("Datatype: \"%s\" not supported by S7", strDataType[dataType]));
    }
}

std::string TStep7Operands::GetInitialValue(const TMsr& variable) {
    return Step7Literal(variable.DataType, variable.InitialValue(), variable.Name, true);
}

std::string TStep7Operands::GetInitVal(const TExpression& constant) {
    return Step7Literal(constant.GetDataType(), constant.Value, constant.Name, false);
}

// ---------------------------------------------------------------- types

std::string TStep7Operands::Step7TypeText(const TMsr& variable, const std::string& otherwise,
                                          bool component) {
    switch (variable.DataType) {
    case dtSINT:
    case dtUSINT: return "BYTE";
    case dtUINT: return "WORD";
    case dtUDINT: return "DWORD";
    default: break;
    }
    if (component) return otherwise;
    switch (variable.DataType) {
    case dtBCD: return "WORD";
    case dtTON: return _STIMER;
    case dtCTUD: return _SCOUNTER;
    default: return otherwise;
    }
}

std::string TStep7Operands::SectionTypeText(const TMsr& variable) {
    // The S5 time the timer conversion of the statement writer holds.
    if (variable.Name == "TempTimerVariable") return strDataType[dtS5Time];
    // A block's multi-instance: its type is the block's symbol, quoted as in
    // its call (unquoted, "FB0" would read as the absolute block FB 0).
    if (variable.GetIsDerivedFB()) return Format("\"%s\"", variable.TypeName);
    return Step7TypeText(variable, variable.TypeName, false);
}

// ---------------------------------------------------------------- names

void TStep7Operands::Name_Length(const std::string& name, const std::string& memberName) {
    if (name.size() <= MaxNameLength) return;
    MessageDlg(Format("The NAME \"%s\" with %d characters is to long.\n\rSTEP 7 accepts names "
                      "until 24 characters, totally.\n\rPlease shorten it in the MEMBER \"%s\".",
                      name, static_cast<int>(name.size()), memberName),
               mtWarning, mbOKOnly());
}

}  // namespace zelk
