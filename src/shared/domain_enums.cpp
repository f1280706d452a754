// Texts, conversions, check lists, the implicit conversion table, the name
// check and the address routines of the domain enumerations.

#include "shared/domain_enums.h"

#include "shared/ascii_chars.h"
#include "shared/box_text.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "shared/string_list.h"

#include <cstring>

namespace zelk {

namespace {

// CheckName measures names against this in bytes. Its message text spells out 64 on its own, so
// both have to change together.
constexpr std::size_t MaxNameLength = 64;

// Marks a cell without an implicit conversion step. It is the value the table also gives for types
// outside dtBOOL..dtTIME, so callers need one test for both cases.
constexpr TDataType N_ = dtNotSpecified;

// Rows and columns in the order dtBOOL..dtTIME.
constexpr TConvertDataTypeTable::TCells ConvertCells = {{
    {{dtBOOL, dtBYTE, dtBYTE, dtBYTE, dtBYTE, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_}},  // BOOL
    {{N_, dtBYTE, dtWORD, dtWORD, dtWORD, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_}},  // BYTE
    {{N_, N_, dtWORD, dtDWORD, dtDWORD, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_}},  // WORD
    {{N_, N_, N_, dtDWORD, dtLWORD, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_}},  // DWORD
    {{N_, N_, N_, N_, dtLWORD, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_}},  // LWORD
    {{N_, N_, N_, N_, N_, dtSINT, dtINT, dtINT, dtINT, N_, N_, N_, N_, N_, dtINT, dtINT, N_, N_}},  // SINT
    {{N_, N_, dtWORD, N_, N_, N_, dtINT, dtDINT, dtDINT, N_, N_, N_, N_, dtBCD, dtDINT, dtDINT, N_, dtDINT}},  // INT
    {{N_, N_, N_, dtDINT, N_, N_, N_, dtDINT, dtLINT, N_, N_, N_, N_, dtBCD, dtREAL, dtLINT, N_, dtTIME}},  // DINT
    {{N_, N_, N_, N_, N_, N_, N_, N_, dtLINT, N_, N_, N_, N_, N_, N_, dtLREAL, N_, N_}},  // LINT
    {{N_, N_, N_, N_, N_, N_, dtINT, dtUINT, dtUINT, dtUSINT, dtUINT, dtUINT, dtUINT, N_, dtUINT, dtUINT, N_, N_}},  // USINT
    {{N_, N_, dtUINT, N_, N_, N_, N_, dtDINT, dtDINT, N_, dtUINT, dtUDINT, dtUDINT, N_, dtDINT, dtUDINT, N_, N_}},  // UINT
    {{N_, N_, N_, N_, N_, N_, N_, N_, dtLINT, N_, N_, dtUDINT, dtULINT, N_, dtLINT, N_, N_, N_}},  // UDINT
    {{N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_}},  // ULINT
    {{N_, N_, dtWORD, dtWORD, N_, N_, dtINT, dtDINT, N_, N_, N_, N_, N_, dtBCD, N_, N_, N_, N_}},  // BCD
    {{N_, N_, N_, N_, N_, N_, N_, dtDINT, N_, N_, N_, N_, N_, N_, dtREAL, dtLREAL, N_, dtDINT}},  // REAL
    {{N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, dtLREAL, N_, N_}},  // LREAL
    {{N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, N_, dtEnum, N_}},  // Enum
    {{N_, N_, N_, N_, N_, N_, N_, dtDINT, N_, N_, N_, N_, N_, N_, dtDINT, dtDINT, N_, dtTIME}},  // TIME
}};

// First value whose text equals s exactly; ordinal 0 when none does.
template <class E, std::size_t N>
E FindText(const std::array<const char*, N>& texts, const std::string& s) {
    // The index is the ordinal, so each table must keep the order of its enumeration. A value
    // added before the last one without its text leaves a null pointer at the end of the table,
    // which the comparison cannot take. A miss looks the same as a match on the text of ordinal 0.
    for (std::size_t i = 0; i < N; ++i)
        if (s == texts[i]) return static_cast<E>(i);
    return static_cast<E>(0);
}

template <std::size_t N>
std::string CheckListOf(const std::array<const char*, N>& texts) {
    // Copies the table into a vector so that fixed texts and the lines of a string list get the
    // same quoting and separators.
    return QuotedCheckList(std::vector<std::string>(texts.begin(), texts.end()));
}

// SQL string literal: the text in single quotes, inner quotes doubled.
std::string QuotedSQLText(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        // Doubling keeps an inner quote from ending the literal: O'Neil becomes 'O''Neil'.
        if (c == '\'') result += '\'';
        result += c;
    }
    return result + "'";
}

}  // namespace

// A cell holds one step, so a full conversion is found by looking up again from each result. BOOL
// to LWORD runs BYTE, WORD, DWORD, LWORD, and TIME to REAL goes through DINT. The constexpr
// constructor and cells let the table be built before any dynamic initialization, so other static
// initializers can read it.
const TConvertDataTypeTable TConvertDataType(ConvertCells);

// The defaults of the language facts that answer with a value of the
// enumerations here: they live beside those values, so that the facts need
// nothing of this file.
TDataType TLanguageFacts::LastOfferedDataType() const { return dtNotSpecified; }

TStorageType TLanguageFacts::TimerUsage(bool /*addressGiven*/) const { return ioNotSpecified; }

std::string LanguageShortCut(TLanguage language) { return LanguageFacts(language).ShortCut(); }

TLanguage Str2Language(const std::string& s) { return FindText<TLanguage>(strLanguage, s); }
TMemberType Str2MemberType(const std::string& s) { return FindText<TMemberType>(strMemberType, s); }
TStructTypes Str2StructTypes(const std::string& s) {
    return FindText<TStructTypes>(strStructTypes, s);
}
TStorageType str2StorageType(const std::string& s) {
    return FindText<TStorageType>(strStorageType, s);
}
TListType str2ListType(const std::string& s) { return FindText<TListType>(strListType, s); }
TFormulaType Str2FormulaType(const std::string& s) {
    return FindText<TFormulaType>(strFormulaType, s);
}
TOperators Str2Operators(const std::string& s) { return FindText<TOperators>(strOperators, s); }
TProjectType str2ProjectType(const std::string& s) {
    return FindText<TProjectType>(strProjectType, s);
}
TIEC1131StdFct str2TIEC1131StdFct(const std::string& s) {
    return FindText<TIEC1131StdFct>(strTIEC1131StdFct, s);
}
TAccessKind Str2AccessKind(const std::string& s) { return FindText<TAccessKind>(strAccessKind, s); }
// Only the left side is trimmed: " INT" gives dtINT, while "INT " and "int" give dtNotSpecified.
TDataType Str2DataType(const std::string& s) {
    return FindText<TDataType>(strDataType, TrimLeft(s));
}

std::string QuotedCheckList(const std::vector<std::string>& texts) {
    std::string result;
    for (std::size_t i = 0; i < texts.size(); ++i)
        result += QuotedSQLText(texts[i]) + (i + 1 < texts.size() ? ", " : " ");
    return result;
}

// This and the lists below come from the same tables the text-to-value functions search, so an
// accepted text converts back to its value. The text of ordinal 0 is in the list too.
std::string AllstrAccessKind() { return CheckListOf(strAccessKind); }
std::string AllstrListType() { return CheckListOf(strListType); }
std::string AllstrProjectType() { return CheckListOf(strProjectType); }
std::string AllstrStructTypes() { return CheckListOf(strStructTypes); }
std::string AllstrMemberType() { return CheckListOf(strMemberType); }
std::string AllStrFormulaType() { return CheckListOf(strFormulaType); }
std::string AllstrStorageType() { return CheckListOf(strStorageType); }
std::string AllstrDataType() { return CheckListOf(strDataType); }

std::string AllstrDataType(const TStringList* list) {
    std::string result = AllstrDataType();
    if (list == nullptr || list->Empty()) return result;
    // The names end up in the DDL of a check constraint: only valid type names pass.
    for (const std::string& name : *list) {
        std::string fault;
        // The first refused name raises the exception, so no partial list is returned. CheckName
        // ignores the member type passed here.
        if (!CheckName(name, etTypeStructure, fault))
            throw Exception(Format("Data type name \"%s\" is not accepted for the data type "
                                   "check list: %s",
                                   name, fault));
    }
    // The first part already ends in a blank, so a list holding MyType continues it as "'POINTER'
    // ,'MyType' ".
    return result + "," + QuotedCheckList(list->Lines());
}

bool CheckName(const std::string& name, TMemberType /*memberType*/, std::string& fault) {
    bool result = true;
    // Set before the checks, so fault holds text even when the name is accepted. Callers have to
    // go by the return value.
    fault = CheckNameDefaultFault;
    if (SameText(name, "none")) {
        result = false;
        fault = "The name \"none\" is an internal keyword and not allowed as a name.";
    }
    // Only the first eight characters are compared, and substr simply returns less for a shorter
    // name. "FirstRun2" passes, but "firstrun2" is refused because its head differs from
    // strFirstrun in case alone.
    const std::string head = name.substr(0, std::strlen(strFirstrun));
    if (SameText(head, strFirstrun) && head != strFirstrun) {
        result = false;
        fault = Format("The name \"%s\" must exactly be written: %s\n\rPlease correct it immediately!"
                       "\n\r\n\rRemember: Only Input or Input/Output declaration is valid as Usage.",
                       name, strFirstrun);
    }
    // The loop does not stop at a fault, so a later one overwrites the text of an earlier one.
    // "1a__b_" meets the leading digit, the double underline and the trailing underline, and
    // reports the last. Characters are tested byte by byte against ASCII, so accented letters are
    // refused.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') {
            result = false;
            fault = Format("The character \"%s\" of the name \"%s\" %s has to be a letter,a digit or an underline.",
                           std::string(1, c), name, BoxLineBreak);
        } else if (i == 0 && IsAsciiDigit(c)) {
            result = false;
            fault = Format("The first character of the name \"%s\"%shas to be a letter or an underline.", name,
                           BoxLineBreak);
        } else if (c == '_' && i + 1 < name.size() && name[i + 1] == '_') {
            result = false;
            fault = Format("Regarding the name %s:%s The character \"_\" must not be double: \"__\".", name,
                           BoxLineBreak);
        } else if (c == '_' && i + 1 == name.size()) {
            result = false;
            fault = Format("The last character of the name \"%s\"%shas to be a letter or a digit.%sAn underline is "
                           "not allowed!",
                           name, BoxLineBreak, BoxLineBreak);
        }
    }
    // Exactly 64 bytes pass, 65 do not. The box opens from within the check, also when
    // AllstrDataType(list) runs it over its names.
    if (name.size() > MaxNameLength) {
        result = false;
        MessageDlg(Format("The entered NAME %s must not be longer than 64 signs. Shorten it instantly!", name),
                   mtError, mbOKOnly());
    }
    return result;
}

bool FilterVariablesForOnlinePresentation(const std::string& name, TDataType dataType,
                                          TStorageType storageType) {
    if (storageType == ioLocalTemp) return false;
    // Compares the whole name, so "OffSetPgm" is not dropped here. The parts below match at any
    // place in the name: "MOTOR_STATE" is left out because of "STATE".
    if (name == strOffSet) return false;
    for (const char* part : {"[", ".", "Const_st_Efz_", "STATE", "Const_op_", "st_Mfz_", "_R_OLD",
                             "_F_OLD", "_RKey", "_FKey"})
        if (Contains(name, part)) return false;
    return dataType != dtR_Trig && dataType != dtF_Trig && dataType != dtRF_Trig;
}

// The braces fill Bit first, then Byte, following the field order of TBitBytePos. Offset 19 gives
// bit 3 of byte 2.
TBitBytePos BitBytePos(std::int32_t bitOffset) { return {bitOffset % 8, bitOffset / 8}; }

bool FillBits2Byte(std::int32_t& bitOffset) {
    // The second modulo brings a negative remainder into 0..7, so the offset moves upwards there
    // too: -3 gives 5 and rises by 3 to 0, just as 13 rises to 16.
    const std::int32_t bit = ((bitOffset % 8) + 8) % 8;
    if (bit == 0) return false;
    bitOffset += 8 - bit;
    return true;
}

// Call it once per variable in declaration order with the same offset variable, since each address
// depends on what was placed before. From 0 with StepSeven, BOOL gives DBX0.0 and leaves 1. INT
// then fills up to 8, skips odd byte 1, gives DBW2 and leaves 32.
std::string CalculateBitPosition(TDataType dataType, TLanguage language,
                                  std::int32_t& bitOffset) {
    // Width in bits of the place the type takes; 0 for types without a place.
    std::int32_t width = 0;
    switch (dataType) {
    case dtBOOL: width = 1; break;
    case dtBYTE: case dtSINT: case dtUSINT: case dtCHAR: width = 8; break;
    case dtWORD: case dtINT: case dtUINT: case dtBCD: case dtCTUD: width = 16; break;
    case dtDWORD: case dtDINT: case dtUDINT: case dtREAL: case dtTIME: case dtDATE:
        width = 32;
        break;
    case dtLWORD: case dtLINT: case dtULINT: case dtLREAL: width = 64; break;
    default: break;
    }

    std::int32_t start = 0;
    if (width == 1) {
        // Single bits are not aligned, so consecutive BOOLs share a byte.
        start = bitOffset;
    } else if (width == 8) {
        FillBits2Byte(bitOffset);
        start = bitOffset;
    } else if (width > 8) {
        FillBits2Byte(bitOffset);
        // Valid only after the fill above, which has made the bit part 0. Wider types also need
        // just an even byte: a DWORD at offset 16 stays at byte 2.
        if (BitBytePos(bitOffset).Byte % 2 != 0) bitOffset += 8;  // words start on even bytes
        start = bitOffset;
    }
    // Types without a place add 0 and leave the offset alone. The address below is taken from
    // start because the offset now points behind the variable.
    bitOffset += width;

    const TBitBytePos pos = BitBytePos(start);
    // The language decides only the text. The placement above and the advanced offset are the same
    // for all languages.
    if (!LanguageFacts(language).StepSeven()) return Format("%d.%d", pos.Byte, pos.Bit);
    switch (width) {
    case 1: return Format("DBX%d.%d", pos.Byte, pos.Bit);
    case 8: return Format("DBB%d", pos.Byte);
    // dtCTUD takes its 16 bits like the other words but gets no address text.
    case 16: return dataType == dtCTUD ? std::string() : Format("DBW%d", pos.Byte);
    case 32: return Format("DBD%d", pos.Byte);
    case 64: return Format("DB?%d", pos.Byte);
    default: return "";
    }
}

}  // namespace zelk
