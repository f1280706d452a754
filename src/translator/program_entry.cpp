/*
 * Holds what the program entries of the target languages share: the text lists of a member, the
 * choice of its writer, time and connection conversions, and the layout of online presentation
 * data. CreateLanguageObject has to run before Compile, which runs the writer built there and does
 * nothing without one. GetDataOfBytes and WriteIncrementation read the project language from
 * Globals(), and the latter also moves the byte counter kept there. The operations at the end stop
 * with AbstractError, so a target has to supply its own.
 */
#include "translator/program_entry.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/msr_list.h"

#include <algorithm>
#include <vector>

namespace zelk {

namespace {

// count characters from the 1-based position, fewer at the end of the text.
std::string Copy(const std::string& text, std::size_t position, std::size_t count) {
    // Position 0 would wrap round in the unsigned subtraction below, and substr throws for a start
    // beyond the end, so both give an empty text here.
    if (position < 1 || position > text.size()) return std::string();
    return text.substr(position - 1, count);
}

// A decimal field of at most maxDigits digits whose value is within 0..max.
bool DecimalUpTo(const std::string& text, std::size_t maxDigits, std::int32_t max,
                 std::int32_t& value) {
    // The length is tested before the conversion: five digits give at most 99999, which fits the
    // 32-bit value. On refusal here value keeps its old content; a number above max is still
    // stored.
    if (text.empty() || text.size() > maxDigits || !StringDigitTest(text, false)) return false;
    value = StrToInt(text);
    return value <= max;
}

}  // namespace

// The member list must not be null by the time GetName, HasStorage or the writer creation run, as
// they dereference it untested.
TProgramEntry::TProgramEntry(TMemberType memberType, TMsrList* msrList, TInstancesDict* instances,
                             const std::string& version, TCompilerMessages onMessages)
    : Declaration(std::make_unique<TStringList>()),
      Implementation(std::make_unique<TStringList>()), MsrList(msrList), MemberType(memberType),
      Instances(instances), Version(version), OnMessages(std::move(onMessages)) {}

TProgramEntry::~TProgramEntry() = default;

// Foreign function blocks and functions need no graph, so dict and relation may be null for them.
// Other member types than the three handled leave LanguageObject as it was.
void TProgramEntry::CreateLanguageObject(const TPrapSrcOpDict* dict,
                                         const TEquivalenceRelation* relation,
                                         std::int32_t launchOp, bool noOnline) {
    switch (MemberType) {
    case etTypeForeignFB:
    case etFunction:
        LanguageObject =
            GetPrapTypeSprachClass().CreateShort(*MsrList, *Implementation, OnMessages);
        break;
    case etTypePrapFB:
        // Both pointers are dereferenced in the call below, so a missing graph has to end in an
        // exception first.
        if (!dict || !relation)
            throw EAccessViolation("A PRAP function-block type needs its PRAP graph.");
        LanguageObject = GetPrapTypeSprachClass().CreateFull(*MsrList, *Implementation, *dict,
                                                             *relation, launchOp, OnMessages,
                                                             noOnline);
        break;
    default: break;
    }
}

void TProgramEntry::Compile() {
    if (LanguageObject) LanguageObject->PreparePrap();
}

std::string TProgramEntry::GetName() const { return MsrList->MemberName; }

bool TProgramEntry::HasStorage(TStorageType storage) const {
    for (std::int32_t i = 0; i < MsrList->Count(); ++i)
        if (MsrList->GetMsr(i)->StorageType == storage) return true;
    return false;
}

// ---------------------------------------------------------------- time literals

void TProgramEntry::ConvertTimeStr(const std::string& S, std::int32_t& hours,
                                   std::int32_t& millis, std::int32_t& seconds,
                                   std::int32_t& minutes) {
    // The fields are read at fixed columns, and the separators at 3, 6 and 9 are skipped
    // unchecked, so leading zeros are required: 01:02:03.004 gives 1 hour, 2 minutes, 3 seconds, 4
    // milliseconds.
    std::string rest = S;
    std::string dropped;
    CutFirstDataField("#", rest, dropped);
    hours = StrToInt(Copy(rest, 1, 2));
    minutes = StrToInt(Copy(rest, 4, 2));
    seconds = StrToInt(Copy(rest, 7, 2));
    millis = StrToInt(Copy(rest, 10, 3));
}

std::int32_t TProgramEntry::ConvertTimeStr(const std::string& S) {
    std::int32_t hours = 0, millis = 0, seconds = 0, minutes = 0;
    // The outputs run hours, millis, seconds, minutes; as all have one type, a swapped pair would
    // compile unnoticed.
    ConvertTimeStr(S, hours, millis, seconds, minutes);
    // For 01:02:03.004 this is ((60 + 2) * 60 + 3) * 1000 + 4 = 3723004. Even 99 in each two-digit
    // field with 999 milliseconds gives 362439999, well within 32 bits.
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
}

std::string TProgramEntry::ConvertZeit(const std::string& S) const {
    return IntToStr(ConvertTimeStr(S));
}

// ---------------------------------------------------------------- online presentation

bool TProgramEntry::ConnectionCorrect(const std::string& port, const std::string& ip) {
    // Both are later written as fixed-width hex fields of the stream header,
    // where a larger value would overwrite its neighbour.
    std::int32_t value = 0;
    // Five digits still allow 65536 to 99999, which the maximum refuses; port 0 needs the separate
    // test.
    if (!DecimalUpTo(port, 5, 65535, value) || value < 1) return false;
    // Starting with one field makes three dots give four fields. Two dots in a row leave an empty
    // field, which DecimalUpTo refuses below.
    std::vector<std::string> fields(1);
    for (char c : ip) {
        if (c == '.')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() != 4) return false;
    for (const std::string& field : fields)
        if (!DecimalUpTo(field, 3, 255, value)) return false;
    return true;
}

// Returns the plain sum of bits without alignment: a BOOL, an INT and a TIME give 1 + 16 + 32 =
// 49. Names receives type and name in pairs, is appended to if it exists and stays null if nothing
// counts. The caller must initialise maxBits, since it is only ever raised.
std::int32_t TProgramEntry::GetDataOfBytes(TStorageType storage, const TMsrList& msrList,
                                           std::unique_ptr<TStringList>& names,
                                           std::int32_t& maxBits) {
    const TLanguage language = Globals().ProjectLanguage;
    std::int32_t bits = 0;
    for (std::int32_t i = 0; i < msrList.Count(); ++i) {
        const TMsr& v = *msrList.GetMsr(i);
        if (v.StorageType != storage ||
            !FilterVariablesForOnlinePresentation(v.Name, v.DataType, v.StorageType))
            continue;
        std::int32_t width = 0;
        switch (v.DataType) {
        case dtBOOL: width = 1; break;
        case dtBYTE:
        case dtSINT:
        case dtUSINT: width = 8; break;
        case dtWORD:
        case dtINT:
        case dtUINT:
        case dtBCD:
        case dtCTUD: width = 16; break;
        case dtDWORD:
        case dtDINT:
        case dtUDINT:
        case dtREAL:
        case dtTIME: width = 32; break;
        // In the other languages, and for the variable named strOffSet on S7-300/400, the width
        // stays 0 and the timer is left out.
        case dtTON:
            if ((language == Lng_S7_300 || language == Lng_S7_400) && v.Name != strOffSet)
                width = 16;
            else if (language == Lng_Structured_Text || language == Lng_ST_Phoenix)
                width = 32;
            break;
        // Listed separately so that an unspecified type is skipped without the warning of the
        // default case.
        case dtNotSpecified: break;
        default:
            if (msrList.MemberType == etTypeProgram)
                MessageDlg(std::string(strDataType[v.DataType]) + " not recognized" + "\n\r" +
                               "for variables in PROGRAM " + msrList.MemberName + ".",
                           mtWarning, mbOKOnly(), 0);
            break;
        }
        if (width == 0 || v.MemberType == etResource) continue;
        bits += width;
        if (!names) names = std::make_unique<TStringList>();
        names->Add(strDataType[v.DataType]);
        names->Add(v.Name);
        maxBits = std::max(maxBits, v.DataTypeSizeInBit());
    }
    return bits;
}

// From an even ByteCount this takes two bytes and clears the first: 4 becomes 5, the zero is
// written there, then 6. From an odd one it adds a single byte if forced, otherwise nothing. Both
// counters always move by the same amount.
void TProgramEntry::WriteIncrementation(bool force, const TMsrList& msrList, TStringList& lines,
                                        std::int32_t& count) {
    TGlobalSettings& g = Globals();
    if (g.ByteCount % 2 != 0) {
        if (force) {
            ++g.ByteCount;
            ++count;
        }
        return;
    }
    ++g.ByteCount;
    ++count;
    const bool s7 = g.ProjectLanguage == Lng_S7_300 || g.ProjectLanguage == Lng_S7_400;
    const bool st = g.ProjectLanguage == Lng_Structured_Text ||
                    g.ProjectLanguage == Lng_ST_Phoenix || g.ProjectLanguage == Lng_ST_BuR;
    const TMemberType member = msrList.MemberType;
    // Function-block types address the byte by count, relative to AR1 or strOffSet, whereas a
    // program uses the global ByteCount as an absolute position.
    if (member == etTypeForeignFB || member == etTypePrapFB) {
        if (s7) {
            lines.Add("L 0;");
            lines.Add("T MB[AR1,P#" + IntToStr(count) + ".0];");
        } else if (st) {
            lines.Add(std::string("ByteIndex := ") + strOffSet + "+" + IntToStr(count) + ";");
            lines.Add("ONLPRES_ARRAY[ByteIndex]:=BYTE#0;");
        }
    } else if (member == etTypeProgram) {
        if (s7) {
            lines.Add("L 0;");
            // ByteCount counts from 1 here, hence the subtraction: with FirstMB 100 and ByteCount
            // 5 the line clears MB104. The sum is formed in 64 bits.
            lines.Add("T MB" + IntToStr(static_cast<long long>(g.S7.FirstMB) + g.ByteCount - 1) +
                      ";");
        } else if (st) {
            lines.Add("ONLPRES_ARRAY[" + IntToStr(g.ByteCount) + "]:=BYTE#0;");
        }
    }
    // The counters advance even where no line was written, so the layout does not depend on the
    // language.
    ++g.ByteCount;
    ++count;
}

// ---------------------------------------------------------------- target operations

std::string TProgramEntry::GetDataTypStr(const TMsr&) const {
    // No return statement follows in the operations with a result, so AbstractError must not come
    // back.
    AbstractError("TProgramEntry.GetDataTypStr");
}
TAlignmentAt TProgramEntry::GetAlignmentAt() const { AbstractError("TProgramEntry.GetAlignmentAt"); }
std::int32_t TProgramEntry::GetMaxBitCount() const {
    AbstractError("TProgramEntry.GetMaxBitCount");
}
void TProgramEntry::TranslatePrAP(bool) { AbstractError("TProgramEntry.TranslatePrAP"); }
void TProgramEntry::TranslateTypeProgram(bool) {
    AbstractError("TProgramEntry.TranslateTypeProgram");
}
void TProgramEntry::TranslateResource(bool&) { AbstractError("TProgramEntry.TranslateResource"); }
void TProgramEntry::TranslateStructures() { AbstractError("TProgramEntry.TranslateStructures"); }
void TProgramEntry::TranslateFunction(bool) { AbstractError("TProgramEntry.TranslateFunction"); }
std::string TProgramEntry::FormatDeclarationFileName(const std::string&) const {
    AbstractError("TProgramEntry.FormatDeclarationFileName");
}
std::string TProgramEntry::FormatImplementationFileName(const std::string&) const {
    AbstractError("TProgramEntry.FormatImplementationFileName");
}
std::string TProgramEntry::ImplementationFileExt() const {
    AbstractError("TProgramEntry.ImplementationFileExt");
}
std::string TProgramEntry::DeclarationFileExt() const {
    AbstractError("TProgramEntry.DeclarationFileExt");
}
bool TProgramEntry::SeparateFiles() const { AbstractError("TProgramEntry.SeparateFiles"); }

}  // namespace zelk
