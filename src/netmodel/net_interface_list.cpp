/*
 * Turns fields into the text lines of a net interface script and back, and passes changes and
 * messages on to the host's handlers. Reading goes from a section search to a line of the wanted
 * block; SetField then finds the block's limits and fills the field. Writing goes through
 * FieldLines, whose lines are inserted at a position or appended. Positions are line indexes with
 * -1 for "not found", and they must be corrected or looked up again after lines are inserted or
 * deleted. FState and FPositions are shared by the methods, so a method that changes the state for
 * a while has to put it back.
 */
#include "netmodel/net_interface_list.h"

#include "shared/clock.h"
#include "shared/format.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zelk {

namespace {

// The keys that belong to a field block after its ID line.
constexpr std::array<const char*, 5> BlockKeys = {"NAME", "TYPE", "CONDID", "CONDSTATE",
                                                  "[SOURCE]"};

// ID is not among these keys, so the ID line of the next field ends a block.
bool IsBlockKey(const std::string& key) {
    return std::find(BlockKeys.begin(), BlockKeys.end(), key) != BlockKeys.end();
}

// A type beyond the table gives an empty text instead of reading past its end.
const char* FieldTypeText(TFieldTypes type) {
    return type < StrFieldTypes.size() ? StrFieldTypes[type] : "";
}

}  // namespace

// --- Field blocks ----------------------------------------------------------

int TNetInterfaceList::BlockStart(int from) const {
    from = std::max(from, 0);
    if (from >= Count()) return -1;
    if (Trim(Strings(from)).empty()) return LineOfKey(ID_Str, from);
    for (int i = from; i >= 0; --i) {
        const std::string& line = Strings(i);
        if (Trim(line).empty()) continue;
        const std::string key = KeyOfLine(line);
        if (key == ID_Str) return i;
        // Stops at the first foreign line, so that the walk does not cross a section border into
        // the block of another field.
        if (!IsBlockKey(key)) break;
    }
    return LineOfKey(ID_Str, from);
}

// Empty lines inside a block are passed over; a key seen twice starts no
// second block of its own but ends this one.
int TNetInterfaceList::BlockEnd(int start) const {
    std::vector<std::string> seen;
    // The result is the line after the block, so an ID line standing alone gives start + 1.
    int end = start + 1;
    for (int i = start + 1; i < Count(); ++i) {
        const std::string& line = Strings(i);
        if (Trim(line).empty()) continue;
        const std::string key = KeyOfLine(line);
        if (!IsBlockKey(key) || std::find(seen.begin(), seen.end(), key) != seen.end()) break;
        seen.push_back(key);
        end = i + 1;
    }
    return end;
}

int TNetInterfaceList::AfterModulHeader(int modulLine, int modulEnd) const {
    // Gives the first section line below the header, or modulEnd when there is none. The lines in
    // between are the section's own field block; transitions are handled the same way as modules.
    int i = modulLine + 1;
    while (i < modulEnd && i < Count() && !IsSectionLine(Strings(i))) ++i;
    return i;
}

// Fills the field from the block around the given line, which may be any line of that block.
// Returns the block's last line, so a caller can read on behind it, or -1 after reporting an
// error. ID, NAME and TYPE are required. The values are set one by one, so after an error the
// field keeps those read before it.
int TNetInterfaceList::SetField(TInterField& field, int from) {
    // Restores the state on each return and also when a handler throws. Both assignments bypass
    // SetState, so OnStateChange stays silent while reading.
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
    if (start < 0 || !KeyValue(Strings(start), ID_Str, value) ||
        !ParseDecimal(value.substr(0, 255), id)) {
        DoOnStatusInformation(flError, "\"ID\" Reading Error: Position=" + position + " Net Error!");
        return -1;
    }
    field.SetID(id);

    const int end = BlockEnd(start);
    // Searches the whole block, so the keys may stand in any order. The text found is left in
    // value, which the next call overwrites, so it must be used before that.
    auto lineOf = [&](const char* key) {
        for (int i = start + 1; i < end; ++i)
            if (KeyValue(Strings(i), key, value)) return i;
        return -1;
    };
    if (lineOf(Name_Str) < 0) {
        DoOnStatusInformation(flError,
                              "\"NAME\" Reading Error: Position=" + position + " Net Error!");
        return -1;
    }
    field.SetName(value);
    // Source, condition ID and condition state are optional; when a key is missing, the field
    // keeps the value it had.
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

// Null means that the text was not found. A block that SetField cannot read completely still gives
// a field, holding the values read up to the error.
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

// Reads one field by its place in the net. Null means an unknown module or an unsupported node
// type; if just the section or entry is missing, a field comes back with its position and node
// type but no values read. The index k matters in sections holding several blocks and is ignored
// for modules and transitions.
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
    // The handlers capture this list, so the returned field must not raise events after the list
    // has been destroyed.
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
        return e < 0 ? -1 : NthKeyLine(ID_Str, h, e, k);
    };
    int line = -1;
    switch (nodeType) {
    case gntModul:
        // The search ends before the first inner section, so a module without a block of its own
        // does not pick up the ID of a step or transition.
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
        // The place list is searched within this transition alone, and an incomplete transition
        // gives no entry.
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
    // Only gntCondition is left here, as the first switch has turned away the other kinds.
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
    KeyValue(Strings(line), key, value);
    from = line + 1;
    return value.substr(0, 255);
}

// Collects the values of one key as text. Null means an unsupported kind or an unknown module,
// while a missing source or destination section gives an empty list. gntEqual is read from the
// whole module, the others from source n, and d counts for gntTransitionPath alone.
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
        for (int line : KeyLines(key, from, to)) {
            std::string value;
            KeyValue(Strings(line), key, value);
            value = Trim(value);
            if (!value.empty()) result->Add(value);
            // Stops after the first line with the key, even if its value was empty.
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

// Replaces the lines of one key in its section with the given lists. Every check comes before the
// first deletion, so a false result leaves the script unchanged. An empty list removes the old
// lines without writing new ones.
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
        // SourceSection also sets to, so both ends of the range now belong to the source instead
        // of the module.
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
    const std::vector<int> old = KeyLines(key, from, to);
    for (auto it = old.rbegin(); it != old.rend(); ++it) Delete(*it);
    // The section's end line has moved up by the deleted lines; after three deletions an end at 20
    // is at 17.
    to -= static_cast<int>(old.size());

    // New lines go where the old ones stood; otherwise to their usual place.
    int pos = old.empty() ? -1 : old.front();
    if (pos < 0) {
        // These two kinds go just before the section's end line. An occupancy line follows the
        // source's ID block, and stability paths follow the occupancy line if there is one,
        // otherwise the ID block.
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
    // Occupancy has a single line, matching ReadRawData, which takes just the first one; further
    // lists are ignored.
    const int count = kind == gntOccupancy ? std::min(list->Count(), 1) : list->Count();
    for (int i = 0; i < count; ++i)
        lines.push_back(Format(KeyValue_Str, key, list->GetIntegerList(i)->GetValuesAsString()));
    InsertLines(pos, lines);
    return true;
}

// Rereads a field from the script by its position. A module or transition is found by the place of
// its block, so its ID may change; a place is found by its ID line. Other node types end in the
// reading error.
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
    // The start line must lie within the module named by the field's position, so a field is not
    // filled from another module.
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
    // The order ID, NAME, TYPE is relied on elsewhere: UpdateFields takes these lines by index,
    // and the initial operation's TYPE is expected within three lines below the header.
    std::vector<std::string> lines = {
        Format(KeyValue_Str, ID_Str, field.GetIDAsString()),
        Format(KeyValue_Str, Name_Str, field.Name()),
        Format(KeyValue_Str, TYPE_Str, FieldTypeText(field.FieldType()))};
    if (!full) return lines;
    // The two condition lines appear together or not at all, so a full block has three to six
    // lines.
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
    // A position outside the script is moved to its nearer end; Count() itself appends.
    pos = std::clamp(pos, 0, Count());
    InsertLines(pos, lines);
    // Leaves pos on the last inserted line: three lines inserted at 20 give 22.
    pos += static_cast<int>(lines.size()) - 1;
    return true;
}

// Appends the block at the end of the script without any section around it. Condition and source
// lines are written for knPetri alone; without a net kind nothing is written and the result is
// still true.
bool TNetInterfaceList::AddField(const TInterField& field) {
    const TKindOfNet kind = GetNetKind();
    if (kind == knNotSpecified) return true;
    InsertLines(Count(), FieldLines(field, kind == knPetri));
    return true;
}

// --- State, handlers, net check --------------------------------------------

void TNetInterfaceList::SetState(TNetInterfaceState state) {
    // The handler runs before the state changes, so it still finds the old one in FState, and a
    // handler that throws leaves it unchanged.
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
    // Overwrites the incoming value, so without a handler each change is accepted and a handler
    // has to refuse explicitly.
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
    // The value counts on the line directly below the heading, and "True" may stand anywhere in it
    // but must match in case.
    return line >= 0 && line + 1 < Count() && KeyValue(Strings(line + 1), "Value", value) &&
           value.find("True") != std::string::npos;
}

void TNetInterfaceList::SetNetChecked(bool value) {
    const std::string text = value ? "Value = True" : "Value = False";
    // A missing section is appended. An existing Value line is overwritten, so repeated calls add
    // nothing; any other line below the heading is kept and the value goes in front of it.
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
    // The process's clock, so that a fixed time stamps every file alike.
    const TLocalDateTime now = NowLocal();
    char buffer[32];
    // Day, month and two-digit year, then the time: 5 March 2007, 9:04:30 gives "05.03.07
    // 09:04:30".
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%02d %02d:%02d:%02d", now.Day, now.Month,
                  now.Year % 100, now.Hour, now.Minute, now.Second);
    return buffer;
}

}  // namespace zelk
