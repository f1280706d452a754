/*
 * Turns typed values into ini text and back, and keeps such a text in memory as a list of sections
 * with an index beside it. The typed reads and writes all end in ReadString and WriteString, which
 * a subclass supplies, so the value forms do not depend on where the text is stored. In the mapped
 * file the sections hold the lines in order, while the index leads from an upper-case name to a
 * position in that order. Whatever adds or removes sections must keep the two in step.
 */
#include "shared/mapped_ini_file.h"

#include "shared/format.h"

#include <charconv>

namespace zelk {

namespace {

using namespace std::chrono;

constexpr std::int64_t SecondsPerDay = 86400;

// Reads exactly count decimal digits at text[pos].
bool Digits(const std::string& text, std::size_t pos, std::size_t count, int& value) {
    // Because of this check a caller may look at the character just behind the digits: at worst it
    // is the string's terminating null, which matches no separator and ends the parse.
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // The callers ask for at most four digits, so the int cannot overflow. After a failure
        // value may hold a part of the number.
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "YYYY-MM-DD" at text[pos].
bool ParseDate(const std::string& text, std::size_t pos, sys_days& result) {
    int y, m, d;
    if (!Digits(text, pos, 4, y) || text[pos + 4] != '-' || !Digits(text, pos + 5, 2, m) ||
        text[pos + 7] != '-' || !Digits(text, pos + 8, 2, d))
        return false;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    // The digits alone would let through a day such as 2023-02-30; the calendar check turns it
    // down.
    if (!ymd.ok()) return false;
    result = sys_days{ymd};
    return true;
}

// "hh:mm:ss" at text[pos].
bool ParseTime(const std::string& text, std::size_t pos, seconds& result) {
    int h, m, s;
    if (!Digits(text, pos, 2, h) || text[pos + 2] != ':' || !Digits(text, pos + 3, 2, m) ||
        text[pos + 5] != ':' || !Digits(text, pos + 6, 2, s))
        return false;
    // 24:00:00 and a leap second 23:59:60 are refused, so a parsed time lies within one day.
    if (h > 23 || m > 59 || s > 59) return false;
    result = hours{h} + minutes{m} + seconds{s};
    return true;
}

std::string DateText(sys_days value) {
    const year_month_day ymd{value};
    return Format("%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

std::string TimeText(seconds value) {
    std::int64_t s = value.count() % SecondsPerDay;
    // The remainder of a negative count is negative or zero in C++: -1 becomes 86399, written as
    // 23:59:59.
    if (s < 0) s += SecondsPerDay;
    return Format("%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
}

// A line break in a stored text would split its line when the text is re-read.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

// --- TCustomIniFile ----------------------------------------------------------

std::int32_t TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident,
                                         std::int32_t def) const {
    // The empty default makes a missing key look like an empty value; both then end in def.
    return StrToIntDef(ReadString(section, ident, ""), def);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident,
                                  std::int32_t value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident,
                              bool def) const {
    // The default travels as 1 or 0, so a text that is no integer, such as "true", gives def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

sys_days TCustomIniFile::ReadDate(const std::string& section, const std::string& ident,
                                  sys_days def) const {
    const std::string text = ReadString(section, ident, "");
    sys_days result;
    // ParseDate ignores what follows the date, so the length test is what rejects trailing text.
    // It stands first, and result is read after a successful parse only.
    return text.size() == 10 && ParseDate(text, 0, result) ? result : def;
}

sys_seconds TCustomIniFile::ReadDateTime(const std::string& section, const std::string& ident,
                                         sys_seconds def) const {
    const std::string text = ReadString(section, ident, "");
    sys_days date;
    seconds time;
    // Ten characters of date, one blank and eight of time make 19; the time therefore begins at
    // 11.
    if (text.size() != 19 || !ParseDate(text, 0, date) || text[10] != ' ' ||
        !ParseTime(text, 11, time))
        return def;
    return sys_seconds{date} + time;
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident,
                                 double def) const {
    // from_chars skips no leading blanks, hence the trimming.
    const std::string text = Trim(ReadString(section, ident, ""));
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must reach the end of the text: "1.5x" stops at the x and gives def, as does a
    // value out of range like "1e999".
    return text.empty() || ec != std::errc() || ptr != end ? def : value;
}

seconds TCustomIniFile::ReadTime(const std::string& section, const std::string& ident,
                                 seconds def) const {
    const std::string text = ReadString(section, ident, "");
    seconds result;
    return text.size() == 8 && ParseTime(text, 0, result) ? result : def;
}

void TCustomIniFile::WriteDate(const std::string& section, const std::string& ident,
                               sys_days value) {
    WriteString(section, ident, DateText(value));
}

void TCustomIniFile::WriteDateTime(const std::string& section, const std::string& ident,
                                   sys_seconds value) {
    // floor goes to the earlier midnight also before 1970, which keeps the rest between 0 and
    // 86399 seconds: one second before the epoch is 1969-12-31 23:59:59. A plain cast would round
    // towards zero and pair that time with 1970-01-01.
    const sys_days date = floor<days>(value);
    WriteString(section, ident, DateText(date) + " " + TimeText(value - date));
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident,
                                double value) {
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the returned pointer marks the end of the text.
    WriteString(section, ident, std::string(buffer, ec == std::errc() ? ptr : buffer));
}

void TCustomIniFile::WriteTime(const std::string& section, const std::string& ident,
                               seconds value) {
    WriteString(section, ident, TimeText(value));
}

// --- TMappedIniFile ----------------------------------------------------------

TMappedIniFile::TMappedIniFile(const TStringList& lines) : TCustomIniFile("InternalModel") {
    SetStrings(lines);
}

void TMappedIniFile::SetStrings(const TStringList& lines) {
    // This frees the lists of the old sections, so lines must not be a list obtained from this
    // object's AddSection.
    Clear();
    // Stays null until the first header, which is how lines before it are dropped. It remains
    // usable while further sections are added, since each list has its own heap allocation.
    TStringList* current = nullptr;
    for (const std::string& line : lines) {
        if (line.empty() || line.front() == ';') continue;
        // The brackets must be the first and last characters; a header with a blank before or
        // after it counts as an ordinary line. "[]" opens a section with an empty name.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            current = &AddSection(line.substr(1, line.size() - 2));
        else if (current != nullptr)
            current->Add(line);
    }
}

void TMappedIniFile::GetStrings(TStringList& lines) const {
    // Comment lines and empty lines skipped on reading were not stored, so they do not come back
    // here.
    for (const TSection& section : FSections) {
        lines.Add("[" + section.Name + "]");
        lines.AddStrings(*section.Lines);
        lines.Add("");
    }
}

void TMappedIniFile::Clear() {
    FSections.clear();
    FIndex.clear();
}

TStringList& TMappedIniFile::AddSection(const std::string& name) {
    FSections.push_back({name, std::make_unique<TStringList>()});
    // emplace leaves an existing entry alone, so with two sections of one name the index keeps
    // pointing to the first. The returned list stays valid until its section is erased or the file
    // is cleared.
    FIndex.emplace(UpperCase(name), FSections.size() - 1);
    return *FSections.back().Lines;
}

void TMappedIniFile::IndexSections() {
    FIndex.clear();
    // Walking upwards with emplace again lets the first of several equal names win.
    for (std::size_t i = 0; i < FSections.size(); ++i) FIndex.emplace(UpperCase(FSections[i].Name), i);
}

TStringList* TMappedIniFile::FindSection(const std::string& name) const {
    const auto found = FIndex.find(UpperCase(name));
    return found == FIndex.end() ? nullptr : FSections[found->second].Lines.get();
}

std::string TMappedIniFile::ReadString(const std::string& section, const std::string& ident,
                                       const std::string& def) const {
    const TStringList* lines = FindSection(section);
    if (lines == nullptr) return def;
    const int i = lines->IndexOfName(ident);
    if (i < 0) return def;
    // The name equals the key, so the value begins after the key and its "=".
    const std::string& line = lines->Strings(i);
    // Only the first "=" separates: the line "a=b=c" read for "a" gives "b=c".
    return line.substr(line.find('=') + 1);
}

void TMappedIniFile::WriteString(const std::string& section, const std::string& ident,
                                 const std::string& value) {
    // The cleaned names serve both the search and the storing, so a second write with the same raw
    // name finds the section and key of the first instead of adding another.
    const std::string name = OneLine(section);
    const std::string key = OneLine(ident);
    TStringList* lines = FindSection(name);
    if (lines == nullptr) lines = &AddSection(name);
    const std::string line = key + "=" + OneLine(value);
    const int i = lines->IndexOfName(key);
    if (i < 0)
        lines->Add(line);
    else
        lines->SetStrings(i, line);
}

void TMappedIniFile::ReadSection(const std::string& section, TStringList& strings) const {
    strings.Clear();
    const TStringList* lines = FindSection(section);
    if (lines == nullptr) return;
    // One entry per line, so a key that occurs twice is listed twice.
    for (int i = 0; i < lines->Count(); ++i) strings.Add(lines->Names(i));
}

void TMappedIniFile::ReadSections(TStringList& strings) const {
    strings.Clear();
    for (const TSection& section : FSections) strings.Add(section.Name);
}

void TMappedIniFile::ReadSectionValues(const std::string& section, TStringList& strings) const {
    // Cleared before the search, so a missing section gives an empty list and not the caller's old
    // contents.
    strings.Clear();
    if (const TStringList* lines = FindSection(section)) strings.AddStrings(*lines);
}

void TMappedIniFile::EraseSection(const std::string& section) {
    const auto found = FIndex.find(UpperCase(section));
    if (found == FIndex.end()) return;
    FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Erasing moves the later sections down by one, so their indexes must be built anew. With
    // sections A, B, A, erasing A leaves B at 0 and the second A at 1, and look-ups of A now find
    // that one.
    IndexSections();
}

void TMappedIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    TStringList* lines = FindSection(section);
    if (lines == nullptr) return;
    const int i = lines->IndexOfName(ident);
    // Removes the first matching line only; a later line with the same key then becomes the one
    // that reads find.
    if (i >= 0) lines->Delete(i);
}

}  // namespace zelk
