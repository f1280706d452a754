/*
 * Holds the small helpers for text, paths, number formats and time values, the checks of typed
 * literals, and the test that finds addresses assigned twice. The literal checks report through
 * MessageDlg and mostly still hand back a usable text; IntegerTest and RealTest also raise
 * EConvertError for text that is no number. AddressTest sorts an address by area and width and
 * passes it to TestBitAddress or TestRange, which turn it into bit numbers and record them in the
 * area's list in Globals(). The lists and the display flags are therefore state kept between
 * calls, and the result for an address depends on the addresses tested before it.
 */
#include "shared/tools.h"

#include "shared/ascii_chars.h"
#include "shared/box_text.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace zelk {

namespace {

// The test for empty is needed because all_of is true for an empty range.
bool IsAllDigits(const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsAsciiDigit); }

std::string RemoveAll(const std::string& text, char c) {
    std::string result = text;
    result.erase(std::remove(result.begin(), result.end(), c), result.end());
    return result;
}

// Prefix of the literal checks' messages naming the member.
std::string MemberPrefix(const std::string& member) {
    return member.empty() ? std::string() : Format("Regarding Member \"%s\":%s", member, BoxLineBreak);
}

}  // namespace

// Reads the whole trimmed text as a finite number, independent of the locale. The value may
// already have been written when the result is false: "1.2.3" stores 1.2 and then fails because
// characters are left over. Callers should use it only after true.
bool TryParseDecimal(const std::string& text, double& value) {
    std::string s = Trim(text);
    // from_chars takes no leading plus sign, so one is removed here; a second one still makes the
    // parse fail.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    // The character filter keeps out words such as "inf" and "nan", which from_chars would accept.
    const bool charsOk = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return IsAsciiDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    });
    if (!charsOk) return false;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

namespace {

// The leading part of text made of digits and ".".
std::string LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (IsAsciiDigit(text[i]) || text[i] == '.')) ++i;
    return text.substr(0, i);
}

// The text after position pos, leading characters other than digits skipped.
std::string RestFromDigit(const std::string& text, std::size_t pos) {
    while (pos < text.size() && !IsAsciiDigit(text[pos])) ++pos;
    return pos < text.size() ? text.substr(pos) : std::string();
}

}  // namespace

// --- Field and text helpers ---------------------------------------------

void CutFirstDataField(const std::string& separator, std::string& text, std::string& field) {
    // With "a,b,c" and "," the field becomes "a" and the text "b,c". An empty separator, or one
    // that does not occur, makes the whole text the last field and leaves the text empty, which is
    // how a loop over the fields ends. Text and field must be two different strings, or the field
    // is lost when the text is cut.
    const std::size_t pos = separator.empty() ? std::string::npos : text.find(separator);
    if (pos == std::string::npos) {
        field = text;
        text.clear();
        return;
    }
    field = text.substr(0, pos);
    text.erase(0, pos + separator.size());
}

void CutFirstDataField(std::string& text, std::string& field) { CutFirstDataField(",", text, field); }

std::string DeleteSpace(const std::string& text) { return RemoveAll(text, ' '); }

// Position counts from 1: "abcdef" with position 2 and count 3 becomes "aef". A position outside
// the text changes nothing, where erase itself would raise out_of_range; a count reaching past the
// end is cut off by erase.
void delete2(std::string& text, int position, int count) {
    if (position <= 0 || count <= 0 || static_cast<std::size_t>(position) > text.size()) return;
    text.erase(static_cast<std::size_t>(position) - 1, static_cast<std::size_t>(count));
}

int Max(int a, int b) { return a > b ? a : b; }

void Zeros(std::array<char, 256>& buffer) { buffer.fill(0); }

// Without an "@" find gives npos, and substr then returns the whole text.
std::string TestASCII(const std::string& text) { return text.substr(0, text.find('@')); }

std::string int2str(int value, int digits) { return Format("%.*d", digits, value); }

std::string Slash2BackSlash(const std::string& path) {
    std::string result = path;
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

// Works on the two characters backslash and "n", not on a real line break. Each such pair is
// removed with nothing put in its place, and at the first pair that follows a dash the dash goes
// too, so a word split as "Trans-\nport" becomes "Transport".
std::string Comment(const std::string& text) {
    std::string s = text;
    const std::size_t dash = s.find("-\\n");
    if (dash != std::string::npos) s.erase(dash, 1);
    std::string result;
    result.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Skips the backslash here and the "n" through the loop's own step. The bound check lets a
        // backslash at the very end be kept as text.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n')
            ++i;
        else
            result += s[i];
    }
    return result;
}

// Only the first character is dropped, so whatever follows it is joined straight to base; base
// must therefore suit that join.
std::string Rel2AbsPath(const std::string& path, const std::string& base) {
    if (path.starts_with(Relative_Dir_Prefix)) return base + path.substr(1);
    return path;
}

// With base "C:\p" the path "C:\p\x.txt" becomes ".\x.txt", and the base itself becomes ".". The
// comparison is case-sensitive. Base is expected without a closing separator: with "C:\p\" the
// next character is "x", so the path comes back unchanged.
std::string Abs2RelPath(const std::string& path, const std::string& base) {
    // The base must end at a directory boundary: C:\p is no base of C:\pq.
    if (base.empty() || !path.starts_with(base)) return path;
    if (path.size() > base.size() && path[base.size()] != '\\' && path[base.size()] != '/') return path;
    return "." + path.substr(base.size());
}

// Points are removed from the left until count remain, so the last ones survive: "a.b.c" with
// count 1 gives "ab.c", which keeps a file extension.
std::string OnlyUseASCIICharSet(const std::string& text, int count) {
    std::string result = text;
    for (char& c : result)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '.') c = '_';
    auto points = std::count(result.begin(), result.end(), '.');
    // The test for points > 0 ends the loop when count is negative; without it find would give
    // npos and erase would raise.
    while (points > count && points > 0) {
        result.erase(result.find('.'), 1);
        --points;
    }
    return result;
}

// The underline flag turns blanks into "_" and drops the characters ()*-/, so the result holds
// only letters, digits and "_". Without it both are kept. Any other character without a case below
// is dropped.
std::string Umlaut(const std::string& text, bool underline) {
    std::string result;
    for (char c : Trim(text)) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_') {
            result += c;
        } else if (c == ' ') {
            result += underline ? '_' : ' ';
        } else if (std::strchr("()*-/", c) != nullptr) {
            if (!underline) result += c;
        } else {
            // The cast is needed because char may be signed, and a negative value would match none
            // of the cases. Each case matches one byte, so the text must be in a single-byte code
            // page; in UTF-8 both bytes of these letters reach default and vanish.
            switch (static_cast<unsigned char>(c)) {
            case 0xC4: result += "Ae"; break;
            case 0xD6: result += "Oe"; break;
            case 0xDC: result += "Ue"; break;
            case 0xE4: result += "ae"; break;
            case 0xF6: result += "oe"; break;
            case 0xFC: result += "ue"; break;
            case 0xDF: result += "ss"; break;
            default: break;
            }
        }
    }
    return result;
}

std::string st_2_op(const std::string& name) {
    // "<marker><digits>_<rest>" gives "Operation <rest>".
    const auto operation = [&name](const char* marker, std::string& result) {
        // The marker may stand anywhere in the name, and only its first occurrence is tried. For
        // "st_Efz_12_Drill" the tail is "12_Drill", the digits end at position 2 and the result is
        // "Operation Drill". Missing digits or nothing after the "_" leave the name as it is.
        const std::size_t at = name.find(marker);
        if (at == std::string::npos) return false;
        const std::string tail = name.substr(at + std::strlen(marker));
        const std::size_t sep = tail.find('_');
        if (sep == std::string::npos || !IsAllDigits(tail.substr(0, sep)) || sep + 1 >= tail.size())
            return false;
        result = "Operation " + tail.substr(sep + 1);
        return true;
    };
    std::string result;
    if (operation("st_Efz_", result) || operation("op_", result)) return result;
    return name;
}

// --- Number and time conversions ----------------------------------------

bool StringDigitTest(const std::string& text, bool show) {
    // An empty text counts as a failure. The show flag decides only about the message, not about
    // the result.
    const bool result = IsAllDigits(text);
    if (!result && show)
        MessageDlg(std::string("The string \"") + text + "\" contains others than only digits!" + BoxLineBreak +
                       "Correct it instantly.",
                   mtError, mbOKOnly());
    return result;
}

// Takes the low 16 bits as four decimal digits of four bits each: 0x1234 gives 1234. The digits
// are not checked, so a nibble of 0xA counts as 10.
int BCD2Int(std::uint32_t word) {
    return static_cast<int>((word & 0xF) + ((word >> 4) & 0xF) * 10 + ((word >> 8) & 0xF) * 100 +
                            ((word >> 12) & 0xF) * 1000);
}

// Bits 12 and 13 choose the factor and the low 12 bits hold three BCD digits: 0x2127 gives 127 *
// 1000 = 127000. A word with bit 14 or 15 set gives 0. The largest proper value, 999 * 10000, fits
// an int easily.
int S5Time2Int(std::uint32_t word) {
    if ((word & 0xC000) != 0) return 0;
    static constexpr int TimeBase[4] = {10, 100, 1000, 10000};
    return BCD2Int(word & 0x0FFF) * TimeBase[(word >> 12) & 3];
}

// Leading units that are zero are left out of the T# form: 65250 gives "T#01M05S250MS", or
// "00:01:05.250" as a clock. The clock form carries no sign.
std::string TIME2IECstring(std::int64_t milliseconds, bool clock) {
    const char* sign = milliseconds < 0 ? "-" : "";
    // Unsigned magnitude, so that the most negative value has one too.
    const std::uint64_t v = milliseconds < 0 ? 0 - static_cast<std::uint64_t>(milliseconds)
                                             : static_cast<std::uint64_t>(milliseconds);
    const int ms = static_cast<int>(v % 1000);
    const int s = static_cast<int>(v / 1000 % 60);
    const int m = static_cast<int>(v / 60000 % 60);
    const auto h = static_cast<unsigned long long>(v / 3600000);  // whole hours, not modulo 60
    if (h == 0 && m != 0 && s != 0)
        return clock ? Format("00:%.2d:%.2d.%.3d", m, s, ms) : Format("%sT#%.2dM%.2dS%.3dMS", sign, m, s, ms);
    if (h == 0 && m == 0 && s != 0)
        return clock ? Format("00:00:%.2d.%.3d", s, ms) : Format("%sT#%.2dS%.3dMS", sign, s, ms);
    // Also takes whole minutes below one hour, since the short forms above need seconds other than
    // zero: 120000 gives "T#00H02M00S000MS".
    if (h != 0 || m != 0 || s != 0)
        return clock ? Format("%.2llu:%.2d:%.2d.%.3d", h, m, s, ms)
                     : Format("%sT#%.2lluH%.2dM%.2dS%.3dMS", sign, h, m, s, ms);
    return clock ? Format("00:00:00.%.3d", ms) : Format("%sT#%.3dMS", sign, ms);
}

// Turns a time literal into its milliseconds as text by cutting units off the front, from hours
// down to milliseconds. "T#1H2M3S4MS" adds 3600000, 120000, 3000 and 4 and gives "3723004". A
// refused value is reported and comes back in upper case without its prefix, so the caller gets no
// error other than a text that is not the converted number.
std::string ConvertTime(const std::string& timeText, const std::string& variable) {
    if (timeText.empty()) return std::string();
    // The prefix is taken in any case: t#5s is read as T#5S.
    std::string text = UpperCase(timeText);
    const std::size_t prefix = text.find("T#");
    if (prefix != std::string::npos) text.erase(prefix, 2);
    text = TrimLeft(text);
    const std::string typed = text;

    const auto refuse = [&](const std::string& reason) {
        MessageDlg("The value " + typed + " of the name " + variable + reason, mtError, mbOKOnly());
        return typed;
    };
    if (text.empty() || !IsAsciiDigit(text[0]))
        return refuse(std::string("does not match with a Time,") + BoxLineBreak +
                      "the first sign has to be a digit. Please fix it and try again.");
    const std::string unreadable = std::string(" does not match with a Time,") + BoxLineBreak +
                                   "its numbers can not be read. Please fix it and try again.";

    std::replace(text.begin(), text.end(), ',', '.');
    double total = 0;
    bool unitRead = false;
    // Adds number × factor, rounded; false when the number cannot be read.
    const auto add = [&](const std::string& number, double factor) {
        double value = 0;
        if (!TryParseDecimal(number, value)) return false;
        // Each part is rounded by itself, so the total stays a whole number and the cast at the
        // end cuts nothing off.
        total += std::nearbyint(value * factor);
        unitRead = true;
        return true;
    };

    std::size_t pos = text.find('H');
    if (pos != std::string::npos) {
        if (!add(text.substr(0, pos), 3600000)) return refuse(unreadable);
        text = RestFromDigit(text, pos + 1);
    }
    pos = text.find('M');
    const std::size_t posMS = text.find("MS");
    // The "M" of "MS" must not be read as minutes: in "250MS" both searches stop at position 3, so
    // this block is skipped and the number is left for the milliseconds.
    if (pos != std::string::npos && (posMS == std::string::npos || pos < posMS || text.back() == 'M')) {
        if (!add(text.substr(0, pos), 60000)) return refuse(unreadable);
        text = RestFromDigit(text, pos + 1);
    }
    if (text.find('S') != std::string::npos) {
        std::string number = LeadingNumber(text);
        // A number directly followed by "MS" is no count of seconds; it stays in number and is
        // added as milliseconds below.
        if (!text.substr(number.size()).starts_with("MS")) {
            if (!add(number, 1000)) return refuse(unreadable);
            pos = number.size();
            while (pos < text.size() && !IsAsciiDigit(text[pos]) && text[pos] != '.') ++pos;
            text = text.substr(pos);
            number = LeadingNumber(text);
        }
        if (!number.empty() && !add(number, 1)) return refuse(unreadable);
    }

    // Must come before the conversion to text, because the total is a double and can grow far
    // beyond 32 bits.
    if (total > std::numeric_limits<std::int32_t>::max())
        return refuse(std::string(" exceeds the range of a Time,") + BoxLineBreak +
                      "at most 2147483647 ms are allowed. Please fix it and try again.");
    if (total < 0) return typed;
    // Tells a real zero from a text without units: "0S" gives "0", while a plain "250" has added
    // nothing and comes back as it is.
    if (total == 0) return unitRead ? std::string("0") : text;
    return IntToStr(static_cast<long long>(total));
}

// --- Literal checks -----------------------------------------------------

std::string IntegerTest(TDataType dataType, const std::string& value, const std::string& variable,
                        const std::string& member) {
    // Gives the value without its "_" signs, so "1_000" becomes "1000". The three failures end
    // differently: a "," or "." is reported and the text returned, a text that cannot be converted
    // is reported and the exception passed on, and a value beyond the SINT or INT limits is
    // reported but still returned. A caller has to expect EConvertError.
    const std::string prefix = MemberPrefix(member);
    const std::string result = RemoveAll(value, '_');
    if (value.find_first_of(",.") != std::string::npos) {
        MessageDlg(prefix + "The Variable \"" + variable + "\" with Data Type " + strDataType[dataType] + BoxLineBreak +
                       " does not match the value: " + value,
                   mtError, mbOKOnly());
        return result;
    }
    std::int32_t number = 0;
    try {
        number = StrToInt(result);
    } catch (const EConvertError& e) {
        MessageDlg(prefix + Format("Variable \"%s\" raises following exception: %s", variable, e.Message()), mtError,
                   mbOKOnly());
        throw;
    }
    const char* limits = nullptr;
    if (dataType == dtSINT && (number < -128 || number > 127))
        limits = "exeeds the SINT limits -128 .. +127.";
    else if (dataType == dtINT && (number < -32768 || number > 32767))
        limits = "exeeds the INT limits -32768 .. +32767.";
    // DINT: every value beyond its limits already failed in the conversion.
    if (limits != nullptr)
        MessageDlg(prefix + Format("The Value %s%sof the variable \"%s\"%s%s", value, BoxLineBreak, variable, BoxLineBreak,
                                   limits),
                   mtError, mbOKOnly());
    return result;
}

std::string RealTest(const std::string& value, const std::string& variable, const std::string& member) {
    // Returns the value with "." as its decimal separator. A repeated separator is reported and
    // the text returned unfinished, an unreadable number raises EConvertError after the message,
    // and the later checks only inform.
    const std::string prefix = MemberPrefix(member);
    std::string v = RemoveAll(value, '_');
    for (const char separator : {'.', ','}) {
        if (std::count(v.begin(), v.end(), separator) > 1) {
            MessageDlg(prefix +
                           Format("More than one Separator \"%c\" not allowed in Variable \"%s\".", separator,
                                  variable) +
                           BoxLineBreak + "Please fix it and repeat the action.",
                       mtError, mbOKOnly());
            return v;
        }
    }
    const std::size_t point = v.find('.');
    const std::size_t comma = v.find(',');
    // With both separators present the first one is taken as the grouping sign and removed:
    // "1.234,5" becomes "1234,5", and the next line makes it "1234.5".
    if (point != std::string::npos && comma != std::string::npos) v.erase(std::min(point, comma), 1);
    std::replace(v.begin(), v.end(), ',', '.');

    double number = 0;
    if (!TryParseDecimal(v, number)) {
        const std::string text = prefix + Format("Variable \"%s\" is not a valid real type", variable);
        MessageDlg(text, mtError, mbOKOnly());
        throw EConvertError(text);
    }
    // Looks at the original value, because the commas in v have been replaced by now.
    if (value.find(',') != std::string::npos)
        MessageDlg(prefix + Format("The separator \",\" is not conform to IEC 61131-3 in Variable \"%s\".", variable) +
                       BoxLineBreak + "Please change it to \".\" and this message will be suppressed!",
                   mtInformation, mbOKOnly());
    if (number < -3.402823e38 || number > 3.402823e38)
        MessageDlg(prefix + Format("The Initial Value %s%sof the variable \"%s\"%sexeeds the limits -3.402823e+38 .. "
                                   "+3.402823e+38.",
                                   value, BoxLineBreak, variable, BoxLineBreak),
                   mtError, mbOKOnly());
    if (v.find('.') == std::string::npos) {
        v += ".0";
        MessageDlg(prefix + Format("The Initial Value %s%sof the variable \"%s\"%sis not conform to IEC 61131-3 REAL "
                                   "literal.%sPlease append \".0\" and this message never appears.",
                                   value, BoxLineBreak, variable, BoxLineBreak, BoxLineBreak),
                   mtInformation, mbOKOnly());
    }
    return v;
}

// An accepted value comes back exactly as written, without being unified to one spelling. The
// empty string stands for a refused value, so callers can test for it.
std::string BoolTest(const std::string& value, const std::string& variable, const std::string& member) {
    if (value == "1" || value == "0" || SameText(value, "TRUE") || SameText(value, "FALSE")) return value;
    MessageDlg(MemberPrefix(member) + Format("The Initial Value %s%sof the variable \"%s\"%sis not conform to IEC "
                                             "61131-3 BOOL literal.%sChoose: 1 | 0 | True | False ",
                                             value, BoxLineBreak, variable, BoxLineBreak, BoxLineBreak),
               mtError, mbOKOnly());
    return std::string();
}

// --- Address check ------------------------------------------------------

namespace {

// The values index the array in IndexOf, so they must start at 0 without gaps, and a new area
// needs a larger array there.
enum TAddressArea { aaInput, aaOutput, aaMemory };

// Hash index beside an area list, so that a look-up is not a walk through the
// list. It belongs to one list object and is trusted while the list's count
// and last line are the ones it last saw; otherwise it is rebuilt from the list.
struct TBitIndex {
    // Used only to compare addresses; the list is neither owned nor read through this pointer.
    const TStringList* List = nullptr;
    int Count = -1;
    std::string LastLine;
    std::unordered_set<std::string> Bits;

    // Has to run before Contains and Add, since the lists live in the global settings and may
    // change between calls. A list that was emptied, for example, differs in its count, and the
    // set is built anew from it.
    void Sync(const TStringList& list) {
        const std::string last = list.Empty() ? std::string() : list.Strings(list.Count() - 1);
        if (List == &list && Count == list.Count() && LastLine == last) return;
        List = &list;
        Bits.clear();
        Bits.insert(list.begin(), list.end());
        Count = list.Count();
        LastLine = last;
    }
    bool Contains(const std::string& bit) const { return Bits.count(bit) != 0; }
    // Changes list and set together and notes the new count and last line, so that the next Sync
    // finds them equal and does not rebuild for every new bit. Should the list be sorted and place
    // the bit before its end, LastLine differs and the next Sync rebuilds.
    void Add(TStringList& list, const std::string& bit) {
        list.Add(bit);
        Bits.insert(bit);
        Count = list.Count();
        LastLine = bit;
    }
};

// The static array keeps the indexes from call to call. They are changed without a lock, so
// address tests belong on one thread.
TBitIndex& IndexOf(TAddressArea area) {
    static TBitIndex indexes[3];
    return indexes[area];
}

TStringList* AreaList(TAddressArea area) {
    TGlobalSettings& g = Globals();
    return area == aaInput ? g.InValueList : area == aaOutput ? g.OutValueList : g.MemValueList;
}

// Gives a reference, so that TestBitAddress can switch off the area's messages through it.
bool& AreaFlag(TAddressArea area) {
    TGlobalSettings& g = Globals();
    return area == aaInput ? g.DisplayInput : area == aaOutput ? g.DisplayOutput : g.DisplayMem;
}

const char* AreaWord(TAddressArea area) {
    return area == aaInput ? "input" : area == aaOutput ? "output" : "memory";
}

bool InvalidAddress(const std::string& address) {
    MessageDlg(Format("The address %s is not a valid address.", address), mtError, mbOKOnly());
    return false;
}

// A whole decimal number of digits only.
bool ParseNumber(const std::string& text, std::int64_t& value) {
    // The 32-bit limit keeps later sums such as n * 8 + i far inside the 64-bit range.
    std::int32_t n = 0;
    if (!IsAllDigits(text) || !TryStrToInt(text, n)) return false;
    value = n;
    return true;
}

std::string Crossing(TAddressArea area, const std::string& address) {
    return Format("The %s address %s has been assigned to another %s address too.", AreaWord(area), address,
                  AreaWord(area)) +
           BoxLineBreak;
}

// Checks one bit and records it when it is new. The key counts bits from 1: "M2.3" gives 2 * 8 + 3
// + 1 = 20. A number without a point is taken as the key itself, so "M20" meets the same bit. The
// number is checked before the list is looked up, so a malformed address is refused even without a
// list.
bool TestBitAddress(TAddressArea area, const std::string& address, const std::string& bitText) {
    std::int64_t bit = 0;
    const std::size_t point = bitText.find('.');
    if (point == std::string::npos) {
        if (!ParseNumber(bitText, bit)) return InvalidAddress(address);
    } else {
        std::int64_t byteNo = 0, bitNo = 0;
        if (!ParseNumber(bitText.substr(0, point), byteNo) || !ParseNumber(bitText.substr(point + 1), bitNo) ||
            bitNo > 7)
            return InvalidAddress(address);
        bit = byteNo * 8 + bitNo + 1;
    }
    TStringList* list = AreaList(area);
    if (list == nullptr) return true;
    TBitIndex& index = IndexOf(area);
    index.Sync(*list);
    const std::string key = IntToStr(bit);
    if (!index.Contains(key)) {
        index.Add(*list, key);
        return true;
    }
    bool& display = AreaFlag(area);
    // The flag governs only the message; a bit already taken gives false either way. Answering No
    // clears the flag for the whole area, which also makes TestRange accept its addresses
    // unchecked.
    if (display) {
        const std::string text = Crossing(area, address) + "(Complete address crossings show Compiler Notes)" +
                                 BoxLineBreak + "Do you want to see the next warnings?";
        if (MessageDlg(text, area == aaOutput ? mtWarning : mtInformation, {mbOK, mbNo}) == mrNo) display = false;
    }
    return false;
}

// Covers width bits from the given byte on, with the same keys as TestBitAddress: "MW2" takes 17
// to 32 and so crosses "M2.3" with key 20. When the area's flag is off or it has no list, the
// result is true and nothing is read or recorded.
bool TestRange(TAddressArea area, const std::string& address, int width, const std::string& numberText) {
    TStringList* list = AreaList(area);
    if (!AreaFlag(area) || list == nullptr) return true;
    std::int64_t n = 0;
    if (!ParseNumber(numberText, n)) return InvalidAddress(address);
    TBitIndex& index = IndexOf(area);
    index.Sync(*list);
    // Stops at the first bit already taken, so one address gives at most one message. Bits
    // recorded before that stay in the list: after "MB2", testing "MW1" adds 9 to 16 and stops at
    // 17.
    for (int i = 1; i <= width; ++i) {
        const std::string key = IntToStr(n * 8 + i);
        if (!index.Contains(key)) {
            index.Add(*list, key);
            continue;
        }
        const std::string hint = area == aaInput
                                     ? "(Complete address crossings show Compiler Notes)"
                                     : "Look for a solution of this problem! Complete address crossings show Compiler Notes.";
        MessageDlg(Crossing(area, address) + hint, area == aaOutput ? mtError : mtInformation, mbOKOnly());
        return false;
    }
    return true;
}

}  // namespace

// True means that no conflict was found, not that the address is well formed: texts too short,
// with another area letter or with an unknown width are passed as true. Letters count in upper
// case only. Testing has a lasting effect, so a second test of the same bit address gives false
// while the list is kept.
bool AddressTest(const std::string& address) {
    std::string text = DeleteSpace(address);
    if (!text.empty() && text[0] == '%') text.erase(0, 1);
    // Guarantees that text[0] and text[1] exist for the two switches below.
    if (text.size() < 2) return true;
    TAddressArea area;
    switch (text[0]) {
    case 'A': case 'Q': area = aaOutput; break;
    case 'E': case 'I': area = aaInput; break;
    case 'M': area = aaMemory; break;
    default: return true;
    }
    const char form = text[1];
    // A digit right after the area letter means a bit address, so "M2.3" and "MX2.3" are handled
    // alike.
    if (IsAsciiDigit(form)) return TestBitAddress(area, address, text.substr(1));
    if (form == 'X') return TestBitAddress(area, address, text.substr(2));
    switch (form) {
    case 'B': return TestRange(area, address, 8, text.substr(2));
    case 'W': return TestRange(area, address, 16, text.substr(2));
    case 'D': return TestRange(area, address, 32, text.substr(2));
    case 'L': return TestRange(area, address, 64, text.substr(2));
    default: return true;
    }
}

}  // namespace zelk
