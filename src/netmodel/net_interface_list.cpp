#include "netmodel/net_interface_list.h"

#include "shared/format.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace zelk {

namespace {

// The keys that belong to a field block after its ID line.
constexpr std::array<const char*, 5> BlockKeys = {"NAME", "TYPE", "CONDID", "CONDSTATE",
                                                  "[SOURCE]"};

bool IsBlockKey(const std::string& key) {
    return std::find(BlockKeys.begin(), BlockKeys.end(), key) != BlockKeys.end();
}

// Strict decimal integer (optional sign, digits) in the 32-bit range; blanks
// around it are ignored.
bool ParseDecimal(const std::string& text, std::int32_t& value) {
    const std::string t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i >= t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

const std::vector<int> NoLines;

// First entry of the ascending vector within from..to, -1 when none.
int FirstIn(const std::vector<int>& v, int from, int to) {
    auto it = std::lower_bound(v.begin(), v.end(), from);
    return it != v.end() && *it <= to ? *it : -1;
}

int CountIn(const std::vector<int>& v, int from, int to) {
    if (to < from) return 0;
    return static_cast<int>(std::upper_bound(v.begin(), v.end(), to) -
                            std::lower_bound(v.begin(), v.end(), from));
}

// k-th entry (from 1) within from..to, -1 when there are fewer.
int NthIn(const std::vector<int>& v, int from, int to, int k) {
    if (k < 1 || to < from) return -1;
    auto it = std::lower_bound(v.begin(), v.end(), from);
    const auto left = v.end() - it;
    if (k > left) return -1;
    const int line = *(it + (k - 1));
    return line <= to ? line : -1;
}

std::vector<int> AllIn(const std::vector<int>& v, int from, int to) {
    std::vector<int> result;
    for (auto it = std::lower_bound(v.begin(), v.end(), from); it != v.end() && *it <= to; ++it)
        result.push_back(*it);
    return result;
}

const char* FieldTypeText(TFieldTypes type) {
    return type < StrFieldTypes.size() ? StrFieldTypes[type] : "";
}

}  // namespace

// --- Lines -----------------------------------------------------------------

void TNetInterfaceList::SetStrings(int index, const std::string& s) {
    FLines.SetStrings(index, s);
    Changed();
}

int TNetInterfaceList::Add(const std::string& s) {
    Changed();
    return FLines.Add(s);
}

void TNetInterfaceList::Insert(int index, const std::string& s) {
    FLines.Insert(index, s);
    Changed();
}

void TNetInterfaceList::Delete(int index) {
    FLines.Delete(index);
    Changed();
}

void TNetInterfaceList::Clear() {
    FLines.Clear();
    Changed();
}

void TNetInterfaceList::Assign(const TStringList& lines) {
    Clear();
    AddStrings(lines);
}

void TNetInterfaceList::AddStrings(const TStringList& lines) {
    for (const auto& line : lines) FLines.Add(line);
    Changed();
}

void TNetInterfaceList::SetText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    Assign(lines);
}

void TNetInterfaceList::LoadFromFile(const std::string& fileName) {
    TStringList lines;
    lines.LoadFromFile(fileName);
    Assign(lines);
}

void TNetInterfaceList::DeleteLines(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    for (int i = last; i >= first; --i) FLines.Delete(i);
    Changed();
}

void TNetInterfaceList::InsertLines(int pos, const std::vector<std::string>& lines) {
    pos = std::clamp(pos, 0, Count());
    for (const auto& line : lines) FLines.Insert(pos++, line);
    Changed();
}

// --- Index -----------------------------------------------------------------

std::string TNetInterfaceList::KeyOfLine(const std::string& line) {
    const std::string t = TrimLeft(line);
    const auto p = t.find(" =");
    if (p == std::string::npos || p == 0) return "";
    if (p + 2 < t.size() && t[p + 2] != ' ') return "";
    return t.substr(0, p);
}

bool TNetInterfaceList::KeyValue(const std::string& line, const std::string& key,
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

bool TNetInterfaceList::IsSectionLine(const std::string& line) {
    const std::string t = TrimLeft(line);
    return !t.empty() && t[0] == '[' && KeyOfLine(t).empty();
}

bool TNetInterfaceList::IsKeyLineAt(int index, const std::string& key) const {
    std::string value;
    return index >= 0 && index < Count() && KeyValue(FLines.Strings(index), key, value);
}

const TNetInterfaceList::TLineIndex& TNetInterfaceList::Index() const {
    if (FIndexValid) return FIndex;
    FIndex.ByText.clear();
    FIndex.ByKey.clear();
    FIndex.ByTag.clear();
    for (int i = 0; i < Count(); ++i) {
        const std::string t = Trim(FLines.Strings(i));
        FIndex.ByText[t].push_back(i);
        const std::string key = KeyOfLine(t);
        if (!key.empty()) {
            FIndex.ByKey[key].push_back(i);
        } else if (!t.empty() && t[0] == '[') {
            const auto close = t.find(']');
            if (close != std::string::npos) FIndex.ByTag[t.substr(0, close + 1)].push_back(i);
        }
    }
    FIndexValid = true;
    return FIndex;
}

const std::vector<int>* TNetInterfaceList::Find(
    const std::unordered_map<std::string, std::vector<int>>& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? &NoLines : &it->second;
}

int TNetInterfaceList::FirstByText(const std::string& text, int from, int to) const {
    return FirstIn(*Find(Index().ByText, text), from, to);
}

int TNetInterfaceList::CountByKey(const std::string& key, int from, int to) const {
    return CountIn(*Find(Index().ByKey, key), from, to);
}

int TNetInterfaceList::CountByTag(const std::string& tag, int from, int to) const {
    return CountIn(*Find(Index().ByTag, tag), from, to);
}

int TNetInterfaceList::NthByTag(const std::string& tag, int from, int to, int k) const {
    return NthIn(*Find(Index().ByTag, tag), from, to, k);
}

std::int32_t TNetInterfaceList::NumberBehindTag(int line, const std::string& tag) const {
    if (line < 0 || line >= Count()) return -1;
    const std::string t = Trim(FLines.Strings(line));
    std::int32_t value = -1;
    if (t.size() <= tag.size() || !ParseDecimal(t.substr(tag.size()), value)) return -1;
    return value;
}

// --- Searches --------------------------------------------------------------

int TNetInterfaceList::LineOfStr(const std::string& text) const {
    return LineOfStr(0, Count() - 1, text);
}

int TNetInterfaceList::LineOfStr(int from, const std::string& text) const {
    return LineOfStr(from, Count() - 1, text);
}

int TNetInterfaceList::LineOfStr(int from, int to, const std::string& text) const {
    from = std::max(from, 0);
    if (to == 0 || to == -1 || to < from) return -1;
    to = std::min(to, Count() - 1);
    for (int i = from; i <= to; ++i)
        if (FLines.Strings(i).find(text) != std::string::npos) return i;
    return -1;
}

int TNetInterfaceList::LineOfEqualStr(int from, int to, const std::string& text) const {
    from = std::max(from, 0);
    if (to == 0 || to == -1 || to < from) return -1;
    to = std::min(to, Count() - 1);
    for (int line : AllIn(*Find(Index().ByText, Trim(text)), from, to))
        if (FLines.Strings(line) == text) return line;
    return -1;
}

int TNetInterfaceList::GetNextKeyPosition(const std::string& key, int from) const {
    if (from < 0 || key.empty()) return -1;
    return LineOfKey(key, from, Count() - 2);
}

int TNetInterfaceList::LineOfSection(const std::string& text, int from, int to) const {
    const std::string t = Trim(text);
    if (t.empty()) return -1;
    from = std::max(from, 0);
    if (to < 0 || to >= Count()) to = Count() - 1;
    return FirstByText(t, from, to);
}

int TNetInterfaceList::LineOfKey(const std::string& key, int from, int to) const {
    if (key.empty()) return -1;
    from = std::max(from, 0);
    if (to < 0 || to >= Count()) to = Count() - 1;
    return FirstIn(*Find(Index().ByKey, key), from, to);
}

std::string TNetInterfaceList::SectionText(TStructureType kind, std::int32_t number) {
    if (number < 0 || kind >= stNoStructure) return "";
    return FormatChosen(StrStructureType[kind], static_cast<unsigned>(number));
}

bool TNetInterfaceList::ModulRange(std::int32_t m, int& first, int& last) const {
    first = LineOfSection(SectionText(stMODUL, m));
    last = first < 0 ? -1 : LineOfSection(SectionText(stMODUL_END, m), first);
    return first >= 0 && last >= 0;
}

int TNetInterfaceList::SourceSection(std::int32_t m, std::int32_t n, int& last) const {
    int first, mlast;
    last = -1;
    if (!ModulRange(m, first, mlast)) return -1;
    const int head = LineOfSection(SectionText(stSOURCE, n), first, mlast);
    if (head < 0) return -1;
    last = LineOfSection(SectionText(stSOURCE_END, n), head, mlast);
    return last < 0 ? -1 : head;
}

// --- Numbers and counts ----------------------------------------------------

int TNetInterfaceList::GetNumOfPetriNets() const {
    return static_cast<int>(Find(Index().ByTag, "[MODUL]")->size());
}

TKindOfNet TNetInterfaceList::GetNetKind() const {
    const int line = LineOfKey(NetKind_Str);
    return line < 0 ? knNotSpecified : TInterField::NetKindFromString(FLines.Strings(line));
}

std::int32_t TNetInterfaceList::ModulAdressNumber(int k) const {
    const auto& modules = *Find(Index().ByTag, "[MODUL]");
    if (k < 0 || k >= static_cast<int>(modules.size())) return -1;
    return NumberBehindTag(modules[static_cast<std::size_t>(k)], "[MODUL]");
}

std::int32_t TNetInterfaceList::TransitionAdressNumber(std::int32_t m, int k) const {
    int first, last;
    if (!ModulRange(m, first, last)) return -1;
    return NumberBehindTag(NthByTag("[TRANSITION]", first, last, k), "[TRANSITION]");
}

std::int32_t TNetInterfaceList::OperationAdressNumber(std::int32_t m, int k) const {
    int first, last;
    if (!ModulRange(m, first, last) || k > GetNumofOperation(m)) return -1;
    return NumberBehindTag(NthByTag("[SOURCE]", first, last, k), "[SOURCE]");
}

std::int32_t TNetInterfaceList::DestinationAdressNumber(std::int32_t m, std::int32_t n,
                                                        int k) const {
    int last;
    const int first = SourceSection(m, n, last);
    if (first < 0) return -1;
    return NumberBehindTag(NthByTag("[DESTINATION]", first, last, k), "[DESTINATION]");
}

int TNetInterfaceList::GetNumofSteps(std::int32_t m) const {
    const int first = LineOfSection(SectionText(stSTEP, m));
    const int last = first < 0 ? -1 : LineOfSection(SectionText(stSTEP_END, m), first);
    return last < 0 ? 0 : CountByKey(ID_Str, first, last);
}

int TNetInterfaceList::GetNumofConditions(std::int32_t m) const {
    const int first = LineOfSection(SectionText(stCONDITION, m));
    const int last = first < 0 ? -1 : LineOfSection(SectionText(stCONDITION_END, m), first);
    return last < 0 ? 0 : CountByKey(ID_Str, first, last);
}

int TNetInterfaceList::GetNumofTransitions(std::int32_t m) const {
    int first, last;
    return ModulRange(m, first, last) ? CountByTag("[TRANSITION]", first, last) : 0;
}

int TNetInterfaceList::GetNumofOperation(std::int32_t m) const {
    int first, last;
    if (!ModulRange(m, first, last)) return 0;
    return CountIn(*Find(Index().ByText, "TYPE = OPERATION"), first, last);
}

int TNetInterfaceList::GetNumofPrePlaces(std::int32_t m, std::int32_t t) const {
    int first, last;
    if (!ModulRange(m, first, last)) return 0;
    const int head = LineOfSection(SectionText(stPRE_PLACES, t), first, last);
    const int end = head < 0 ? -1 : LineOfSection(SectionText(stPRE_PLACES_END, t), head, last);
    return end < 0 ? 0 : CountByKey(ID_Str, head, end);
}

int TNetInterfaceList::GetNumofPostPlaces(std::int32_t m, std::int32_t t) const {
    int first, last;
    if (!ModulRange(m, first, last)) return 0;
    const int head = LineOfSection(SectionText(stPOST_PLACES, t), first, last);
    const int end = head < 0 ? -1 : LineOfSection(SectionText(stPOST_PLACES_END, t), head, last);
    return end < 0 ? 0 : CountByKey(ID_Str, head, end);
}

int TNetInterfaceList::GetNumofDestination(std::int32_t m, std::int32_t n) const {
    int last;
    const int first = SourceSection(m, n, last);
    return first < 0 ? 0 : CountByTag("[DESTINATION]", first, last);
}

bool TNetInterfaceList::ExistPrePlace(std::int32_t m, std::int32_t t) const {
    const int first = LineOfSection(SectionText(stMODUL, m));
    if (first < 0) return false;
    const int last = LineOfSection(SectionText(stMODUL_END, m), first);
    return LineOfSection(SectionText(stPRE_PLACES, t), first, last) >= 0;
}

bool TNetInterfaceList::ExistPostPlace(std::int32_t m, std::int32_t t) const {
    const int first = LineOfSection(SectionText(stMODUL, m));
    if (first < 0) return false;
    const int last = LineOfSection(SectionText(stMODUL_END, m), first);
    return LineOfSection(SectionText(stPOST_PLACES, t), first, last) >= 0;
}

// --- Field blocks ----------------------------------------------------------

int TNetInterfaceList::BlockStart(int from) const {
    from = std::max(from, 0);
    if (from >= Count()) return -1;
    if (Trim(FLines.Strings(from)).empty()) return LineOfKey(ID_Str, from);
    for (int i = from; i >= 0; --i) {
        const std::string& line = FLines.Strings(i);
        if (Trim(line).empty()) continue;
        const std::string key = KeyOfLine(line);
        if (key == ID_Str) return i;
        if (!IsBlockKey(key)) break;
    }
    return LineOfKey(ID_Str, from);
}

// Empty lines inside a block are passed over; a key seen twice starts no
// second block of its own but ends this one.
int TNetInterfaceList::BlockEnd(int start) const {
    std::vector<std::string> seen;
    int end = start + 1;
    for (int i = start + 1; i < Count(); ++i) {
        const std::string& line = FLines.Strings(i);
        if (Trim(line).empty()) continue;
        const std::string key = KeyOfLine(line);
        if (!IsBlockKey(key) || std::find(seen.begin(), seen.end(), key) != seen.end()) break;
        seen.push_back(key);
        end = i + 1;
    }
    return end;
}

int TNetInterfaceList::AfterModulHeader(int modulLine, int modulEnd) const {
    int i = modulLine + 1;
    while (i < modulEnd && i < Count() && !IsSectionLine(FLines.Strings(i))) ++i;
    return i;
}

int TNetInterfaceList::SetField(TInterField& field, int from) {
    struct StateGuard {
        TNetInterfaceState& state;
        TNetInterfaceState saved;
        ~StateGuard() { state = saved; }
    } guard{FState, FState};
    FState = piChange;

    const std::string position = IntToStr(from);
    const int start = BlockStart(from);
    std::string value;
    std::int32_t id = 0;
    if (start < 0 || !KeyValue(FLines.Strings(start), ID_Str, value) ||
        !ParseDecimal(value.substr(0, 255), id)) {
        DoOnStatusInformation(flError, "\"ID\" Reading Error: Position=" + position + " Net Error!");
        return -1;
    }
    field.SetID(id);

    const int end = BlockEnd(start);
    auto lineOf = [&](const char* key) {
        for (int i = start + 1; i < end; ++i)
            if (KeyValue(FLines.Strings(i), key, value)) return i;
        return -1;
    };
    if (lineOf(Name_Str) < 0) {
        DoOnStatusInformation(flError,
                              "\"NAME\" Reading Error: Position=" + position + " Net Error!");
        return -1;
    }
    field.SetName(value);
    if (lineOf(StrGraphicNodeType[gntSource]) >= 0) field.SetSourceAsStr(value);
    if (lineOf(TYPE_Str) < 0) {
        DoOnStatusInformation(flError, "\"TYPE\" Reading Error: Position=" + position + " Net Error");
        return -1;
    }
    field.SetFieldType(Str2FieldTypes(Trim(value)));
    if (lineOf(CONDID_Str) >= 0) field.SetCondIdAsString(Trim(value));
    if (lineOf(CONDSTATE_Str) >= 0) field.SetCondStateAsString(Trim(value));
    return end - 1;
}

std::unique_ptr<TInterField> TNetInterfaceList::FindField(const std::string& text) {
    const int line = LineOfStr(text);
    if (line < 0) return nullptr;
    auto field = std::make_unique<TInterField>();
    SetField(*field, line);
    return field;
}

std::unique_ptr<TInterField> TNetInterfaceList::FindField(std::int32_t number) {
    const int line = LineOfSection(Format(KeyValue_Str, ID_Str, IntToStr(number)));
    if (line < 0) return nullptr;
    auto field = std::make_unique<TInterField>();
    SetField(*field, line);
    return field;
}

std::unique_ptr<TInterField> TNetInterfaceList::FindField(TFieldTypes fieldType) {
    const std::string text = FieldTypeText(fieldType);
    if (text.empty()) return nullptr;
    const int line = LineOfSection(Format(KeyValue_Str, TYPE_Str, text));
    if (line < 2) return nullptr;
    auto field = std::make_unique<TInterField>();
    field->OnChange = OnDataChange;
    SetField(*field, line);
    return field;
}

std::unique_ptr<TInterField> TNetInterfaceList::ReadInterfaceField(std::int32_t m, std::int32_t t,
                                                                   TGraphicNodeType nodeType,
                                                                   int k) {
    int first, last;
    if (!ModulRange(m, first, last)) return nullptr;
    switch (nodeType) {
    case gntModul: case gntTransition: case gntPrePlace: case gntPostPlace: case gntStep:
    case gntOperation: case gntCondition: break;
    default: return nullptr;
    }
    auto field = std::make_unique<TInterField>();
    field->SetCurrentPos(IntToStr(m) + ":" + IntToStr(t));
    field->SetNodeType(nodeType);
    field->OnChange = [this](TNetInterfaceState s, TInterField* f, bool& a) {
        DoOnDataChange(s, f, a);
    };
    field->OnStatusInformation = [this](TGraphFlags f, const std::string& s) {
        DoOnStatusInformation(f, s);
    };

    // k-th ID line inside a section given by its header and end texts.
    auto entryOf = [&](const std::string& head, const std::string& end, int from, int to) {
        const int h = LineOfSection(head, from, to);
        const int e = h < 0 ? -1 : LineOfSection(end, h, to);
        return e < 0 ? -1 : NthIn(*Find(Index().ByKey, ID_Str), h, e, k);
    };
    int line = -1;
    switch (nodeType) {
    case gntModul:
        line = LineOfKey(ID_Str, first + 1, AfterModulHeader(first, last) - 1);
        break;
    case gntTransition: {
        const int head = LineOfSection(SectionText(stTRANSITION, t), first, last);
        if (head >= 0) line = LineOfKey(ID_Str, head + 1, AfterModulHeader(head, last) - 1);
        break;
    }
    case gntPrePlace:
    case gntPostPlace: {
        const int head = LineOfSection(SectionText(stTRANSITION, t), first, last);
        const int end = head < 0 ? -1 : LineOfSection(SectionText(stTRANSITION_END, t), head, last);
        if (end >= 0) {
            const bool pre = nodeType == gntPrePlace;
            line = entryOf(SectionText(pre ? stPRE_PLACES : stPOST_PLACES, t),
                           SectionText(pre ? stPRE_PLACES_END : stPOST_PLACES_END, t), head, end);
        }
        break;
    }
    case gntStep:
        line = entryOf(SectionText(stSTEP, m), SectionText(stSTEP_END, m), first, last);
        break;
    case gntOperation:
        line = entryOf(SectionText(stSOURCE, t), SectionText(stSOURCE_END, t), first, last);
        break;
    default:
        line = entryOf(SectionText(stCONDITION, m), SectionText(stCONDITION_END, m), first, last);
        break;
    }
    if (line >= 0) SetField(*field, line);
    return field;
}

std::string TNetInterfaceList::GetValues(int& from, int& to, const std::string& key) const {
    const int line = from < 0 || to < 0 ? -1 : LineOfKey(key, from, std::min(to, Count() - 1));
    std::string value;
    if (line < 0) {
        ++from;
        return value;
    }
    KeyValue(FLines.Strings(line), key, value);
    from = line + 1;
    return value.substr(0, 255);
}

std::unique_ptr<TStringList> TNetInterfaceList::ReadRawData(std::int32_t m, std::int32_t n,
                                                            std::int32_t d,
                                                            TGraphicNodeType kind) const {
    if (kind != gntOccupancy && kind != gntStabilityPath && kind != gntTransitionPath &&
        kind != gntEqual)
        return nullptr;
    int first, last;
    if (!ModulRange(m, first, last)) return nullptr;
    auto result = std::make_unique<TStringList>();
    const std::string key = StrGraphicNodeType[kind];
    auto take = [&](int from, int to, bool onlyFirst) {
        for (int line : AllIn(*Find(Index().ByKey, key), from, to)) {
            std::string value;
            KeyValue(FLines.Strings(line), key, value);
            value = Trim(value);
            if (!value.empty()) result->Add(value);
            if (onlyFirst) break;
        }
    };
    if (kind == gntEqual) {
        take(first, last, false);
        return result;
    }
    int sourceEnd;
    const int source = SourceSection(m, n, sourceEnd);
    if (source < 0) return result;
    if (kind == gntTransitionPath) {
        const int head = LineOfSection(SectionText(stDESTINATION, d), source, sourceEnd);
        const int end =
            head < 0 ? -1 : LineOfSection(SectionText(stDESTINATION_END, d), head, sourceEnd);
        if (end >= 0) take(head, end, false);
    } else {
        take(source, sourceEnd, kind == gntOccupancy);
    }
    return result;
}

bool TNetInterfaceList::WriteRawData(std::int32_t m, std::int32_t n, TGraphicNodeType kind,
                                     const TIntListList* list, std::int32_t d) {
    if (!list) return false;
    if (kind != gntOccupancy && kind != gntStabilityPath && kind != gntTransitionPath &&
        kind != gntEqual)
        return false;
    int first, last;
    if (!ModulRange(m, first, last)) return false;
    int from = first, to = last;
    if (kind != gntEqual) {
        from = SourceSection(m, n, to);
        if (from < 0) return false;
        if (kind == gntTransitionPath) {
            const int head = LineOfSection(SectionText(stDESTINATION, d), from, to);
            const int end =
                head < 0 ? -1 : LineOfSection(SectionText(stDESTINATION_END, d), head, to);
            if (end < 0) return false;
            from = head;
            to = end;
        }
    }
    const std::string key = StrGraphicNodeType[kind];
    const std::vector<int> old = AllIn(*Find(Index().ByKey, key), from, to);
    for (auto it = old.rbegin(); it != old.rend(); ++it) FLines.Delete(*it);
    Changed();
    to -= static_cast<int>(old.size());

    // New lines go where the old ones stood; otherwise to their usual place.
    int pos = old.empty() ? -1 : old.front();
    if (pos < 0) {
        if (kind == gntEqual || kind == gntTransitionPath) {
            pos = to;
        } else {
            const int executed = LineOfKey(StrGraphicNodeType[gntOccupancy], from, to);
            const int id = LineOfKey(ID_Str, from, to);
            if (kind == gntStabilityPath && executed >= 0)
                pos = executed + 1;
            else
                pos = id >= 0 ? BlockEnd(id) : from + 1;
        }
    }
    std::vector<std::string> lines;
    const int count = kind == gntOccupancy ? std::min(list->Count(), 1) : list->Count();
    for (int i = 0; i < count; ++i)
        lines.push_back(Format(KeyValue_Str, key, list->GetIntegerList(i)->GetValuesAsString()));
    InsertLines(pos, lines);
    return true;
}

int TNetInterfaceList::GetValues(TInterField& field) {
    int line = -1;
    if (EvaluatePositions(field, field.NodeType())) {
        const auto& p = FPositions;
        const std::string id = Format(KeyValue_Str, ID_Str, field.GetIDAsString());
        switch (field.NodeType()) {
        case gntModul:
            line = LineOfKey(ID_Str, p.ModulLine + 1, AfterModulHeader(p.ModulLine, p.ModulEndLine) - 1);
            break;
        case gntTransition:
            line = LineOfKey(ID_Str, p.TransitionLine + 1,
                             AfterModulHeader(p.TransitionLine, p.TransitionEndLine) - 1);
            break;
        case gntPrePlace: line = LineOfSection(id, p.PrePlacesLine, p.PrePlacesEndLine); break;
        case gntPostPlace: line = LineOfSection(id, p.PostPlacesLine, p.PostPlacesEndLine); break;
        default: break;
        }
    }
    if (line < 0) {
        DoOnStatusInformation(flError, "Reading-Error in:" + field.Name());
        return -1;
    }
    return SetField(field, line);
}

int TNetInterfaceList::GetValues(TInterField& field, int from) {
    const std::string m = field.GetModulNrStr();
    std::int32_t number = -1;
    int first = -1, last = -1;
    if (!ParseDecimal(m, number) || !ModulRange(number, first, last) || from < first ||
        from > last) {
        DoOnStatusInformation(flError, "Error during Reading in Modul: " + m);
        return -1;
    }
    return SetField(field, from);
}

// --- Writing blocks --------------------------------------------------------

std::vector<std::string> TNetInterfaceList::FieldLines(const TInterField& field, bool full) {
    std::vector<std::string> lines = {
        Format(KeyValue_Str, ID_Str, field.GetIDAsString()),
        Format(KeyValue_Str, Name_Str, field.Name()),
        Format(KeyValue_Str, TYPE_Str, FieldTypeText(field.FieldType()))};
    if (!full) return lines;
    if (field.CondID() >= 0) {
        lines.push_back(Format(KeyValue_Str, CONDID_Str, field.GetCondIdAsString()));
        lines.push_back(Format(KeyValue_Str, CONDSTATE_Str, field.GetCondStateAsString()));
    }
    if (field.SOURCE() != nsoNotSpecified)
        lines.push_back(Format(KeyValue_Str, StrGraphicNodeType[gntSource], field.GetSOURCEAsStr()));
    return lines;
}

bool TNetInterfaceList::InsertFieldAtPos(int& pos, const TInterField& field) {
    const auto lines = FieldLines(field, true);
    pos = std::clamp(pos, 0, Count());
    InsertLines(pos, lines);
    pos += static_cast<int>(lines.size()) - 1;
    return true;
}

bool TNetInterfaceList::AddField(const TInterField& field) {
    const TKindOfNet kind = GetNetKind();
    if (kind == knNotSpecified) return true;
    InsertLines(Count(), FieldLines(field, kind == knPetri));
    return true;
}

// --- State, handlers, net check --------------------------------------------

void TNetInterfaceList::SetState(TNetInterfaceState state) {
    if (OnStateChange) OnStateChange(state);
    FState = state;
}

std::string TNetInterfaceList::StateAsString(TNetInterfaceState state) {
    switch (state) {
    case piInactive: return piInactive_Str;
    case piChange: return piChange_Str;
    case piUpDate: return piUpDate_Str;
    case piDelete: return piDelete_Str;
    case piInsert: return piInsert_Str;
    default: return "";
    }
}

void TNetInterfaceList::DoOnDataChange(TNetInterfaceState state, TInterField* field,
                                       bool& accept) {
    accept = true;
    if (OnDataChange) OnDataChange(state, field, accept);
}

bool TNetInterfaceList::AskChange(TNetInterfaceState state, TInterField* field) {
    bool accept = true;
    DoOnDataChange(state, field, accept);
    return accept;
}

void TNetInterfaceList::DoOnStatusInformation(TGraphFlags kind, const std::string& text) {
    if (OnStatusInformation) OnStatusInformation(kind, text);
}

bool TNetInterfaceList::GetNetChecked() const {
    const int line = LineOfSection("[NetCheck]");
    std::string value;
    return line >= 0 && line + 1 < Count() && KeyValue(FLines.Strings(line + 1), "Value", value) &&
           value.find("True") != std::string::npos;
}

void TNetInterfaceList::SetNetChecked(bool value) {
    const std::string text = value ? "Value = True" : "Value = False";
    const int line = LineOfSection("[NetCheck]");
    if (line < 0) {
        Add("[NetCheck]");
        Add(text);
    } else if (IsKeyLineAt(line + 1, "Value")) {
        SetStrings(line + 1, text);
    } else {
        Insert(line + 1, text);
    }
}

std::string TNetInterfaceList::TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d.%m.%y %H:%M:%S", &local);
    return buffer;
}

}  // namespace zelk
