/*
 * Holds the lines of a net interface script and answers questions about them: where a section or
 * key stands, how many entries a section has, which number a header carries. Edits go to FLines
 * and call Changed(); look-ups go through Index(), which rebuilds its three maps from the lines
 * whenever FIndexValid is false. The maps give ascending line numbers, and the small range helpers
 * search these by bisection. The number and count queries first narrow the range to a section,
 * then count or pick entries inside it. A failed search yields -1, which the later steps accept as
 * input.
 */
#include "netmodel/net_interface_script.h"

#include "shared/controller/inter_field.h"
#include "shared/format.h"

#include <algorithm>

namespace zelk {

namespace {

// Stands in for a missing map entry, so Find can hand out a pointer that callers dereference
// without a null check.
const std::vector<int> NoLines;

// First entry of the ascending vector within from..to, -1 when none.
int FirstIn(const std::vector<int>& v, int from, int to) {
    // Bisection needs ascending entries; Index() ensures this by appending line numbers in line
    // order.
    auto it = std::lower_bound(v.begin(), v.end(), from);
    return it != v.end() && *it <= to ? *it : -1;
}

int CountIn(const std::vector<int>& v, int from, int to) {
    // Without this test a reversed range could give a negative count: for 3, 7, 9 with from 8 and
    // to 2 the difference would be 0 - 2.
    if (to < from) return 0;
    return static_cast<int>(std::upper_bound(v.begin(), v.end(), to) -
                            std::lower_bound(v.begin(), v.end(), from));
}

// k-th entry (from 1) within from..to, -1 when there are fewer.
int NthIn(const std::vector<int>& v, int from, int to, int k) {
    if (k < 1 || to < from) return -1;
    auto it = std::lower_bound(v.begin(), v.end(), from);
    const auto left = v.end() - it;
    // Compared before the iterator moves, because stepping past the end is undefined. With 3, 7,
    // 9, 14 and the range 5..10, k = 2 gives 9, k = 3 reaches 14 and fails the upper bound, and k
    // = 4 stops here.
    if (k > left) return -1;
    const int line = *(it + (k - 1));
    return line <= to ? line : -1;
}

// The result is a copy, so it stays usable after the index is rebuilt, unlike the pointer from
// Find.
std::vector<int> AllIn(const std::vector<int>& v, int from, int to) {
    std::vector<int> result;
    for (auto it = std::lower_bound(v.begin(), v.end(), from); it != v.end() && *it <= to; ++it)
        result.push_back(*it);
    return result;
}

}  // namespace

// Accepts one optional sign followed by digits only, with the ends trimmed first. On failure value
// keeps what the caller put there, which NumberBehindTag relies on for its -1.
bool TNetInterfaceScript::ParseDecimal(const std::string& text, std::int32_t& value) {
    const std::string t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Rejects empty text and a sign without digits.
    if (i >= t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        // Stopping here keeps v far from overflow however long the digits run. The limit is one
        // above the largest positive result so that -2147483648 still passes; the check after the
        // sign is applied then refuses +2147483648.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}


// --- Lines -----------------------------------------------------------------

void TNetInterfaceScript::SetStrings(int index, const std::string& s) {
    FLines.SetStrings(index, s);
    Changed();
}

int TNetInterfaceScript::Add(const std::string& s) {
    Changed();
    return FLines.Add(s);
}

void TNetInterfaceScript::Insert(int index, const std::string& s) {
    FLines.Insert(index, s);
    Changed();
}

void TNetInterfaceScript::Delete(int index) {
    FLines.Delete(index);
    Changed();
}

void TNetInterfaceScript::Clear() {
    FLines.Clear();
    Changed();
}

void TNetInterfaceScript::Assign(const TStringList& lines) {
    Clear();
    AddStrings(lines);
}

void TNetInterfaceScript::AddStrings(const TStringList& lines) {
    for (const auto& line : lines) FLines.Add(line);
    Changed();
}

// The text is split into a separate list first, so the present lines are replaced only in Assign.
// LoadFromFile works the same way, and a load that throws leaves the script as it was.
void TNetInterfaceScript::SetText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    Assign(lines);
}

void TNetInterfaceScript::LoadFromFile(const std::string& fileName) {
    TStringList lines;
    lines.LoadFromFile(fileName);
    Assign(lines);
}

void TNetInterfaceScript::DeleteLines(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    // Runs from the back so that the indexes still to be deleted do not shift. After clamping, an
    // empty range deletes nothing.
    for (int i = last; i >= first; --i) FLines.Delete(i);
    Changed();
}

void TNetInterfaceScript::InsertLines(int pos, const std::vector<std::string>& lines) {
    pos = std::clamp(pos, 0, Count());
    // Advancing pos with each insertion keeps the given order: three lines inserted at 4 end up at
    // 4, 5 and 6.
    for (const auto& line : lines) FLines.Insert(pos++, line);
    Changed();
}

// --- Index -----------------------------------------------------------------

std::string TNetInterfaceScript::KeyOfLine(const std::string& line) {
    const std::string t = TrimLeft(line);
    // Only the first " =" counts, and it must end the line or be followed by a space. "ID = 5" and
    // "ID =" give "ID", while "ID=5" and "ID =5" give no key.
    const auto p = t.find(" =");
    if (p == std::string::npos || p == 0) return "";
    if (p + 2 < t.size() && t[p + 2] != ' ') return "";
    return t.substr(0, p);
}

// The key must start the line after leading blanks, so a longer key that merely ends in the same
// letters does not match. Exactly one space after the equals sign is dropped and further blanks
// stay in the value. A bare "ID =" succeeds with an empty value; on false, value is untouched.
bool TNetInterfaceScript::KeyValue(const std::string& line, const std::string& key,
                                 std::string& value) {
    const std::string t = TrimLeft(line);
    const std::string head = key + " =";
    if (key.empty() || t.compare(0, head.size(), head) != 0) return false;
    if (t.size() == head.size()) {
        value.clear();
        return true;
    }
    if (t[head.size()] != ' ') return false;
    value = t.substr(head.size() + 1);
    return true;
}

bool TNetInterfaceScript::IsSectionLine(const std::string& line) {
    const std::string t = TrimLeft(line);
    // A bracketed line that also has the key form counts as a key line, the same precedence
    // Index() uses.
    return !t.empty() && t[0] == '[' && KeyOfLine(t).empty();
}

bool TNetInterfaceScript::IsKeyLineAt(int index, const std::string& key) const {
    std::string value;
    return index >= 0 && index < Count() && KeyValue(FLines.Strings(index), key, value);
}

// The returned reference points into the cache, so its contents change with the next rebuild.
const TNetInterfaceScript::TLineIndex& TNetInterfaceScript::Index() const {
    if (FIndexValid) return FIndex;
    FIndex.ByText.clear();
    FIndex.ByKey.clear();
    FIndex.ByTag.clear();
    for (int i = 0; i < Count(); ++i) {
        const std::string t = Trim(FLines.Strings(i));
        // Each line is filed under its whole trimmed text, blank lines under the empty string.
        // That is why LineOfSection turns away empty text.
        FIndex.ByText[t].push_back(i);
        const std::string key = KeyOfLine(t);
        if (!key.empty()) {
            FIndex.ByKey[key].push_back(i);
        } else if (!t.empty() && t[0] == '[') {
            const auto close = t.find(']');
            // The tag keeps its brackets and drops what follows: "[MODUL] 3" is filed under
            // "[MODUL]", so headers can be counted without knowing their numbers.
            if (close != std::string::npos) FIndex.ByTag[t.substr(0, close + 1)].push_back(i);
        }
    }
    FIndexValid = true;
    return FIndex;
}

const std::vector<int>* TNetInterfaceScript::Find(
    const std::unordered_map<std::string, std::vector<int>>& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? &NoLines : &it->second;
}

int TNetInterfaceScript::FirstByText(const std::string& text, int from, int to) const {
    return FirstIn(*Find(Index().ByText, text), from, to);
}

int TNetInterfaceScript::CountByKey(const std::string& key, int from, int to) const {
    return CountIn(*Find(Index().ByKey, key), from, to);
}

int TNetInterfaceScript::CountByTag(const std::string& tag, int from, int to) const {
    return CountIn(*Find(Index().ByTag, tag), from, to);
}

int TNetInterfaceScript::NthByTag(const std::string& tag, int from, int to, int k) const {
    return NthIn(*Find(Index().ByTag, tag), from, to, k);
}

// Expects a line already found by its tag, since only the length of the tag is used to cut it off.
// "[MODUL] 3" leaves " 3" and gives 3; a bare tag, a non-number or line -1 gives -1.
std::int32_t TNetInterfaceScript::NumberBehindTag(int line, const std::string& tag) const {
    if (line < 0 || line >= Count()) return -1;
    const std::string t = Trim(FLines.Strings(line));
    std::int32_t value = -1;
    if (t.size() <= tag.size() || !ParseDecimal(t.substr(tag.size()), value)) return -1;
    return value;
}

std::vector<int> TNetInterfaceScript::KeyLines(const std::string& key, int from, int to) const {
    return AllIn(*Find(Index().ByKey, key), from, to);
}

int TNetInterfaceScript::NthKeyLine(const std::string& key, int from, int to, int k) const {
    return NthIn(*Find(Index().ByKey, key), from, to, k);
}

// --- Searches --------------------------------------------------------------

int TNetInterfaceScript::LineOfStr(const std::string& text) const {
    return LineOfStr(0, Count() - 1, text);
}

int TNetInterfaceScript::LineOfStr(int from, const std::string& text) const {
    return LineOfStr(from, Count() - 1, text);
}

int TNetInterfaceScript::LineOfStr(int from, int to, const std::string& text) const {
    from = std::max(from, 0);
    // An upper bound of 0 or -1 means nothing to search here, whereas LineOfSection and LineOfKey
    // read a negative bound as the last line.
    if (to == 0 || to == -1 || to < from) return -1;
    to = std::min(to, Count() - 1);
    for (int i = from; i <= to; ++i)
        if (FLines.Strings(i).find(text) != std::string::npos) return i;
    return -1;
}

int TNetInterfaceScript::LineOfEqualStr(int from, int to, const std::string& text) const {
    from = std::max(from, 0);
    if (to == 0 || to == -1 || to < from) return -1;
    to = std::min(to, Count() - 1);
    // The index narrows the search to lines equal after trimming; the comparison below then also
    // demands the same blanks at both ends.
    for (int line : AllIn(*Find(Index().ByText, Trim(text)), from, to))
        if (FLines.Strings(line) == text) return line;
    return -1;
}

int TNetInterfaceScript::GetNextKeyPosition(const std::string& key, int from) const {
    if (from < 0 || key.empty()) return -1;
    return LineOfKey(key, from, Count() - 2);
}

// Compares whole trimmed lines, so a header numbered 1 is not mistaken for one numbered 10.
int TNetInterfaceScript::LineOfSection(const std::string& text, int from, int to) const {
    const std::string t = Trim(text);
    if (t.empty()) return -1;
    from = std::max(from, 0);
    if (to < 0 || to >= Count()) to = Count() - 1;
    return FirstByText(t, from, to);
}

int TNetInterfaceScript::LineOfKey(const std::string& key, int from, int to) const {
    if (key.empty()) return -1;
    from = std::max(from, 0);
    if (to < 0 || to >= Count()) to = Count() - 1;
    return FirstIn(*Find(Index().ByKey, key), from, to);
}

std::string TNetInterfaceScript::SectionText(TStructureType kind, std::int32_t number) {
    // Negative numbers and kinds outside the table give empty text, which LineOfSection answers
    // with -1. An unknown number therefore needs no check in the callers.
    if (number < 0 || kind >= stNoStructure) return "";
    return FormatChosen(StrStructureType[kind], static_cast<unsigned>(number));
}

bool TNetInterfaceScript::ModulRange(std::int32_t m, int& first, int& last) const {
    first = LineOfSection(SectionText(stMODUL, m));
    // The end is searched only when the header exists, because a start of -1 would be clamped to 0
    // and could find an end line elsewhere. The other section look-ups guard their ends likewise.
    last = first < 0 ? -1 : LineOfSection(SectionText(stMODUL_END, m), first);
    return first >= 0 && last >= 0;
}

// Gives the header line and sets last to the end line; last is -1 whenever the result is -1. The
// search stays inside module m, so an equal source number in another module is not picked up.
int TNetInterfaceScript::SourceSection(std::int32_t m, std::int32_t n, int& last) const {
    int first, mlast;
    last = -1;
    if (!ModulRange(m, first, mlast)) return -1;
    const int head = LineOfSection(SectionText(stSOURCE, n), first, mlast);
    if (head < 0) return -1;
    last = LineOfSection(SectionText(stSOURCE_END, n), head, mlast);
    return last < 0 ? -1 : head;
}

// --- Numbers and counts ----------------------------------------------------

int TNetInterfaceScript::GetNumOfPetriNets() const {
    return static_cast<int>(Find(Index().ByTag, "[MODUL]")->size());
}

TKindOfNet TNetInterfaceScript::GetNetKind() const {
    const int line = LineOfKey(NetKind_Str);
    // The whole line is passed on, key included, not just its value.
    return line < 0 ? knNotSpecified : TInterField::NetKindFromString(FLines.Strings(line));
}

// Here k counts from 0, while the transition, operation and destination queries count from 1. With
// modules 4 and 7 in this order, k = 1 gives 7.
std::int32_t TNetInterfaceScript::ModulAdressNumber(int k) const {
    const auto& modules = *Find(Index().ByTag, "[MODUL]");
    if (k < 0 || k >= static_cast<int>(modules.size())) return -1;
    return NumberBehindTag(modules[static_cast<std::size_t>(k)], "[MODUL]");
}

std::int32_t TNetInterfaceScript::TransitionAdressNumber(std::int32_t m, int k) const {
    int first, last;
    if (!ModulRange(m, first, last)) return -1;
    return NumberBehindTag(NthByTag("[TRANSITION]", first, last, k), "[TRANSITION]");
}

std::int32_t TNetInterfaceScript::OperationAdressNumber(std::int32_t m, int k) const {
    int first, last;
    // k is limited by the number of operation blocks, not of source sections: with five "[SOURCE]"
    // headers and three operations, k = 4 gives -1.
    if (!ModulRange(m, first, last) || k > GetNumofOperation(m)) return -1;
    return NumberBehindTag(NthByTag("[SOURCE]", first, last, k), "[SOURCE]");
}

std::int32_t TNetInterfaceScript::DestinationAdressNumber(std::int32_t m, std::int32_t n,
                                                        int k) const {
    int last;
    const int first = SourceSection(m, n, last);
    if (first < 0) return -1;
    return NumberBehindTag(NthByTag("[DESTINATION]", first, last, k), "[DESTINATION]");
}

// Looks for the step section in the whole script rather than inside the module's range. Each ID
// line counts as one entry, and a section without its end line counts as 0.
int TNetInterfaceScript::GetNumofSteps(std::int32_t m) const {
    const int first = LineOfSection(SectionText(stSTEP, m));
    const int last = first < 0 ? -1 : LineOfSection(SectionText(stSTEP_END, m), first);
    return last < 0 ? 0 : CountByKey(ID_Str, first, last);
}

int TNetInterfaceScript::GetNumofConditions(std::int32_t m) const {
    const int first = LineOfSection(SectionText(stCONDITION, m));
    const int last = first < 0 ? -1 : LineOfSection(SectionText(stCONDITION_END, m), first);
    return last < 0 ? 0 : CountByKey(ID_Str, first, last);
}

int TNetInterfaceScript::GetNumofTransitions(std::int32_t m) const {
    int first, last;
    return ModulRange(m, first, last) ? CountByTag("[TRANSITION]", first, last) : 0;
}

int TNetInterfaceScript::GetNumofOperation(std::int32_t m) const {
    int first, last;
    if (!ModulRange(m, first, last)) return 0;
    // Matches the full trimmed line, so any other spacing within "TYPE = OPERATION" is not
    // counted.
    return CountIn(*Find(Index().ByText, "TYPE = OPERATION"), first, last);
}

// Needs the module and the section to be complete with their end lines; otherwise the count is 0.
// GetNumofPostPlaces follows the same steps.
int TNetInterfaceScript::GetNumofPrePlaces(std::int32_t m, std::int32_t t) const {
    int first, last;
    if (!ModulRange(m, first, last)) return 0;
    const int head = LineOfSection(SectionText(stPRE_PLACES, t), first, last);
    const int end = head < 0 ? -1 : LineOfSection(SectionText(stPRE_PLACES_END, t), head, last);
    return end < 0 ? 0 : CountByKey(ID_Str, head, end);
}

int TNetInterfaceScript::GetNumofPostPlaces(std::int32_t m, std::int32_t t) const {
    int first, last;
    if (!ModulRange(m, first, last)) return 0;
    const int head = LineOfSection(SectionText(stPOST_PLACES, t), first, last);
    const int end = head < 0 ? -1 : LineOfSection(SectionText(stPOST_PLACES_END, t), head, last);
    return end < 0 ? 0 : CountByKey(ID_Str, head, end);
}

int TNetInterfaceScript::GetNumofDestination(std::int32_t m, std::int32_t n) const {
    int last;
    const int first = SourceSection(m, n, last);
    return first < 0 ? 0 : CountByTag("[DESTINATION]", first, last);
}

// Asks only for the section header, not its end or any entry, so it can be true while
// GetNumofPrePlaces gives 0. Without a module end line, last is -1 and the search runs to the end
// of the script.
bool TNetInterfaceScript::ExistPrePlace(std::int32_t m, std::int32_t t) const {
    const int first = LineOfSection(SectionText(stMODUL, m));
    if (first < 0) return false;
    const int last = LineOfSection(SectionText(stMODUL_END, m), first);
    return LineOfSection(SectionText(stPRE_PLACES, t), first, last) >= 0;
}

bool TNetInterfaceScript::ExistPostPlace(std::int32_t m, std::int32_t t) const {
    const int first = LineOfSection(SectionText(stMODUL, m));
    if (first < 0) return false;
    const int last = LineOfSection(SectionText(stMODUL_END, m), first);
    return LineOfSection(SectionText(stPOST_PLACES, t), first, last) >= 0;
}

}  // namespace zelk
