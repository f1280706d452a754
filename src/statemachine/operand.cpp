/*
 * Builds the variables a translated member works with and turns each into one line of list text.
 * The TMsr constructor stores the full set of fields, and the subclass constructors call it with
 * fixed values for whatever their kind of variable does not have. Data type, member type and type
 * name together decide whether a variable counts as a function block, a structure instance or
 * something plain. Fixed tables describe the parameters of the standard blocks. Data-block
 * addresses are read by cutting one part after another off a working copy of the address text.
 */
#include "statemachine/operand.h"

#include "shared/comma_item.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"

#include <array>
#include <cctype>

namespace zelk {

namespace {

// Gives empty text for a value outside the table instead of reading past its end. A negative value
// is caught by the same test, because the cast turns it into a very large number.
template <class E, std::size_t N>
std::string TextOf(const std::array<const char*, N>& texts, E value) {
    return static_cast<std::size_t>(value) < N ? texts[static_cast<std::size_t>(value)] : "";
}

// Strict decimal number: optional sign, then digits only.
bool TryDecimal(const std::string& text, std::int32_t& value) {
    return text.find('$') == std::string::npos && TryStrToInt(text, value);
}

}  // namespace

// --- TOperand ---------------------------------------------------------------

TOperand::TOperand(const std::string& name, const std::string& address,
                   const std::string& initialValue, const std::string& comment,
                   TDataType dataType)
    : Name(name), Comment(comment), Address(address), DataType(dataType),
      FInitialValue(initialValue) {}

std::string TOperand::GetDataTypeAsString() const { return TextOf(strDataType, DataType); }

// Emptiness of the stored text is the only mark for "not set yet". Passing an empty value to an
// unset variable therefore changes nothing and still allows a later call to set it.
void TOperand::SetInitialValue(const std::string& value) {
    if (!FInitialValue.empty())
        throw Exception(Format(
            "Error: Try to override the initial value of the variable \"%s\", \"%s\" with \"%s\"",
            Name, FInitialValue, value));
    FInitialValue = value;
}

// --- TMsr -------------------------------------------------------------------

TMsr::TMsr(const std::string& name, const std::string& address, const std::string& initialValue,
           const std::string& comment, const std::string& measurement, TDataType dataType,
           const std::string& typeName, TStorageType storageType, std::int32_t varKey,
           TMemberType memberType, std::int32_t number, TListType listType)
    : TOperand(name, address, initialValue, comment, dataType), Number(number),
      ListType(listType), Measurement(measurement), StorageType(storageType), VarKey(varKey),
      MemberType(memberType), TypeName(typeName) {}

TMsr::~TMsr() = default;

// A variable is one line of the variable list text: a line break inside a
// field would split the line and make the text unreadable, so it becomes a
// blank (both are quoted alike).
static void AppendOneLine(std::string& text, const std::string& field) {
    if (field.find_first_of("\r\n") == std::string::npos) {
        AppendCommaItem(text, field);
        return;
    }
    std::string line = field;
    // Each character is replaced on its own, so a "\r\n" pair becomes two blanks and the length of
    // the field stays the same.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    AppendCommaItem(text, line);
}

// The fields are positional: storage type, data type, name, address, initial value, comment,
// measurement, key, list type, number. A separator is written even around an empty field, so later
// fields keep their place. MemberType and TypeName are not part of the line.
std::string TMsr::GetCommaText() const {
    std::string text;
    AppendCommaItem(text, TextOf(strStorageType, StorageType));
    text += ',';
    AppendCommaItem(text, TextOf(strDataType, DataType));
    for (const std::string* field : {&Name, &Address, &FInitialValue, &Comment, &Measurement}) {
        text += ',';
        AppendOneLine(text, *field);
    }
    text += ',';
    text += std::to_string(VarKey);
    text += ',';
    AppendCommaItem(text, TextOf(strListType, ListType));
    text += ',';
    text += std::to_string(Number);
    return text;
}

bool TMsr::IsFB() const { return GetIsDerivedFB() || GetIsStandardFB(); }

// Relies on the order in which the data types are declared: a type inserted between dtTON and
// dtRF_Trig would count as a standard block too.
bool TMsr::GetIsStandardFB() const { return DataType >= dtTON && DataType <= dtRF_Trig; }

// The member type has to be tested as well, because a differing type name alone proves little. A
// TMsrParam, for example, is built with an empty TypeName, which differs from "BOOL"-like texts,
// and only etNotSpecified keeps it from counting as a derived block.
bool TMsr::GetIsDerivedFB() const {
    return GetDataTypeAsString() != TypeName && MemberType != etNotSpecified &&
           MemberType != etInstanceStructure;
}

bool TMsr::GetIsDDT() const { return MemberType == etInstanceStructure; }

std::int32_t TMsr::DataTypeSizeInBit() const {
    switch (DataType) {
    case dtBOOL:
        return 1;
    case dtBYTE:
    case dtSINT:
    case dtUSINT:
        return 8;
    case dtWORD:
    case dtINT:
    case dtUINT:
    case dtBCD:
    case dtCTUD:
        return 16;
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtTIME:
        return 32;
    case dtLWORD:
    case dtLINT:
    case dtULINT:
    case dtLREAL:
        return 64;
    case dtTON:
        return LanguageFacts(Globals().ProjectLanguage).TimerBits();
    // Types without a size of their own end here, among them dtEnum and the edge triggers, so
    // callers must expect -1 before calculating with the result.
    default:
        return -1;
    }
}

// Works on the caller's text so that repeated calls walk through the address. With rest
// "DB10.DBW4" the first call returns 10 and leaves "DBW4"; the second drops "DB" and "W", returns
// 4 and leaves rest empty. Small letters are accepted as well. When the number is wrong, the part
// has already been cut off rest before the exception is raised.
std::int32_t TMsr::DBAddressPart(std::string& rest) const {
    if (UpperCase(rest).rfind("DB", 0) != 0) return -1;
    std::string part;
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) {
        part = rest;
        rest.clear();
    } else {
        part = rest.substr(0, dot);
        rest.erase(0, dot + 1);
    }
    part.erase(0, 2);
    if (!part.empty()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        // One size letter may stand between "DB" and the number, as in "DBW4"; the first part, as
        // in "DB10", has none.
        if (c == 'B' || c == 'D' || c == 'W' || c == 'X') part.erase(0, 1);
    }
    std::int32_t value = 0;
    if (!TryDecimal(part, value))
        throw Exception(Format("No or wrong DB Address-Part (%s) given for variable \"%s\"",
                               Address, Name));
    return value;
}

// Cuts up a copy, so Address itself stays as declared. A part is read only if the one before it
// was found. An exception from DBAddressPart passes through, and the outputs then hold the parts
// read up to that point.
bool TMsr::DBAddressValues(std::int32_t& db, std::int32_t& byte, std::int32_t& bit) const {
    db = byte = bit = -1;
    std::string rest = Address;
    db = DBAddressPart(rest);
    if (db != -1) byte = DBAddressPart(rest);
    if (byte != -1) bit = DBAddressPart(rest);
    return db != -1;
}

// --- Subclasses -------------------------------------------------------------

TMsrPVarOpVar::TMsrPVarOpVar(const std::string& name, const std::string& address,
                             const std::string& initialValue, const std::string& comment,
                             const std::string& measurement, TStorageType storageType,
                             TListType listType, std::int32_t number, std::int32_t varKey)
    : TMsr(name, address, initialValue, comment, measurement, dtBOOL, strDataType[dtBOOL],
           storageType, varKey, etNotSpecified, number, listType) {}

TMsrEnum::TMsrEnum(const std::string& name, const std::string& initialValue,
                   const std::string& typeName, TStorageType storageType, std::int32_t varKey)
    : TMsr(name, "", initialValue, "", "", dtEnum, typeName, storageType, varKey,
           etNotSpecified, -1, ltNotSpecified) {}

// The type name is set to the data type's own text; the link to the enumeration is kept through
// EnumVarKey alone.
TMsrEnumMember::TMsrEnumMember(const std::string& name, const std::string& comment,
                               std::int32_t enumVarKey, std::int32_t varKey)
    : TMsr(name, "", "", comment, "", dtEnum, strDataType[dtEnum], ioConstant, varKey,
           etNotSpecified, -1, ltNotSpecified),
      EnumVarKey(enumVarKey) {}

// Name carries the instance as prefix, so "T1" and "IN" give "T1.IN", while ParamName keeps the
// bare "IN" for lookups within the block.
TMsrParam::TMsrParam(TMsrFunctionBlock* owner, const std::string& instanceName,
                     const std::string& paramName, const std::string& address,
                     TDataType dataType, TStorageType storageType, std::int32_t varKey)
    : TMsr(Format("%s.%s", instanceName, paramName), address, "", "", "", dataType, "",
           storageType, varKey, etNotSpecified, -1, ltNotSpecified),
      ParamName(paramName), Owner(owner) {}

namespace {

constexpr TStdParam TonParams[] = {
    {"IN", dtBOOL, ioIn}, {"PT", dtTIME, ioIn}, {"Q", dtBOOL, ioOut}, {"ET", dtTIME, ioOut}};
constexpr TStdParam CtudParams[] = {
    {"CU", dtBOOL, ioIn},  {"CD", dtBOOL, ioIn},  {"R", dtBOOL, ioIn},  {"LD", dtBOOL, ioIn},
    {"PV", dtINT, ioIn},   {"QU", dtBOOL, ioOut}, {"QD", dtBOOL, ioOut}, {"CV", dtINT, ioOut}};
constexpr TStdParam TrigParams[] = {{"CLK", dtBOOL, ioIn}, {"Q", dtBOOL, ioOut}};

}  // namespace

// The result points into constant tables that last as long as the program, so it may be kept
// without copying. A new standard block needs a case here, or it is treated as having no
// parameters.
std::span<const TStdParam> StandardBlockParams(TDataType dataType) {
    switch (dataType) {
    case dtTON: return TonParams;
    case dtCTUD: return CtudParams;
    case dtR_Trig:
    case dtF_Trig:
    case dtRF_Trig: return TrigParams;
    default: return {};
    }
}

std::vector<std::string> StandardBlockParamNames(TDataType dataType) {
    std::vector<std::string> names;
    for (const TStdParam& p : StandardBlockParams(dataType)) names.emplace_back(p.Name);
    return names;
}

// Starts with etNotSpecified, so a type name that differs from the data type's text does not make
// it a derived block; a standard block data type still makes IsFB true.
TFormalParam::TFormalParam(const std::string& name, std::int32_t varKey, TDataType dataType,
                           const std::string& typeName, std::int32_t actualVarKey,
                           std::int32_t actualSourceKey, TStorageType storageType,
                           const std::string& actualName)
    : TMsr(name, "", "", "", "", dataType, typeName, storageType, varKey, etNotSpecified, -1,
           ltNotSpecified),
      ActualVarKey(actualVarKey), ActualSourceKey(actualSourceKey), ActualName(actualName) {}

}  // namespace zelk
