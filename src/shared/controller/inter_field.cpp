/*
 * Implements the guarded setters of a field, its unguarded text setters and the handling of its
 * position text. A guarded setter asks AcceptChange first and then either stores the value or goes
 * through ReportRefusal to DoStatusInformation. SetID and Copy both write the ID through StoreID,
 * which keeps a process-wide change count for lists indexed by ID. The position is held as one
 * text and cut at its first colon whenever a part is read, so the two parts have no fields of
 * their own.
 */
#include "shared/controller/inter_field.h"

#include "shared/format.h"

#include <atomic>

namespace zelk {

namespace {

const char* BoolText(bool value) { return value ? "TRUE" : "FALSE"; }

const char* FieldTypeText(TFieldTypes value) {
    // A value beyond the table gives the empty text instead of reading past its end.
    return value < StrFieldTypes.size() ? StrFieldTypes[value] : "";
}

// Changes of the IDs of marked fields, process-wide.
std::atomic<std::uint64_t> KeyChangeCount{0};

// Stores the new value; when OnChange refuses, reports while the new value is
// held and then puts the old one back.
template <class T>
void GuardedSet(T& slot, T value, bool accepted, const auto& report) {
    // AcceptChange() is an argument of the call, so OnChange has already run by now and saw the
    // old value in the field.
    const T old = slot;
    slot = value;
    if (!accepted) {
        report();
        slot = old;
    }
}

}  // namespace

// The members start from their defaults, so FKeyed is false while Copy runs and the new ID is not
// counted as a change.
TInterField::TInterField(const TInterField& field) { Copy(field); }

std::uint64_t TInterField::KeyChanges() { return KeyChangeCount.load(std::memory_order_relaxed); }

void TInterField::StoreID(std::int32_t value) {
    // Storing the same ID again leaves the count alone, so lists need not rebuild for nothing.
    // Relaxed order is enough for a bare count; it does not make the field itself ready for use by
    // several threads.
    if (FKeyed && FID != value) KeyChangeCount.fetch_add(1, std::memory_order_relaxed);
    FID = value;
}

// FKeyed stays as it is, because it tells whether a list holds this very object. A marked field
// that takes over another ID is therefore counted.
void TInterField::Copy(const TInterField& field) {
    StoreID(field.FID);
    FName = field.FName;
    FFieldType = field.FFieldType;
    FCondID = field.FCondID;
    FCondState = field.FCondState;
    FSOURCE = field.FSOURCE;
    FCurrentPos = field.FCurrentPos;
    FNodeType = field.FNodeType;
    FExtraValue = field.FExtraValue;
    OnChange = field.OnChange;
    OnStatusInformation = field.OnStatusInformation;
    FNumbers.Copy(&field.FNumbers);
}

bool TInterField::AcceptChange() {
    bool accept = true;
    // The handler gets the field but not the proposed value. accept starts as true, so a handler
    // that leaves it untouched agrees.
    if (OnChange) OnChange(piChange, this, accept);
    return accept;
}

void TInterField::ReportRefusal(const char* key, const std::string& value) {
    DoStatusInformation(flError, Format(KeyValue_Str, key, value) + " : Assignment not allowed!");
}

// GuardedSet would write FID directly and bypass the count in StoreID, so the ID is stored only
// after acceptance.
void TInterField::SetID(std::int32_t value) {
    if (AcceptChange())
        StoreID(value);
    else
        ReportRefusal(ID_Str, IntToStr(value));
}

void TInterField::SetName(const std::string& value) {
    if (AcceptChange())
        FName = TrimLeft(value);
    else
        ReportRefusal(Name_Str, value);
}

void TInterField::SetSOURCE(TNodeSource value) {
    GuardedSet(FSOURCE, value, AcceptChange(),
               [&] { ReportRefusal("SOURCE", SourceString(value)); });
}

void TInterField::SetFieldType(TFieldTypes value) {
    GuardedSet(FFieldType, value, AcceptChange(),
               [&] { ReportRefusal(TYPE_Str, FieldTypeText(value)); });
}

void TInterField::SetCondID(std::int32_t value) {
    GuardedSet(FCondID, value, AcceptChange(),
               [&] { ReportRefusal(CONDID_Str, IntToStr(value)); });
}

void TInterField::SetCondState(bool value) {
    GuardedSet(FCondState, value, AcceptChange(),
               [&] { ReportRefusal(CONDSTATE_Str, BoolText(value)); });
}

// An invalid text returns before OnChange is asked, and nothing is reported.
void TInterField::SetCondIdAsString(const std::string& text) {
    std::int32_t value;
    if (TryStrToInt(text, value)) SetCondID(value);
}

std::string TInterField::GetCondIdAsString() const { return IntToStr(FCondID); }

std::string TInterField::GetIDAsString() const { return IntToStr(FID); }

void TInterField::SetCondStateAsString(const std::string& text) {
    // Any text other than "TRUE" in some case, even an empty or misspelt one, sets false.
    FCondState = StringToBoolean(text);
}

std::string TInterField::GetCondStateAsString() const { return BoolText(FCondState); }

void TInterField::SetSourceAsStr(const std::string& text) {
    // Just one blank goes: a text with two leading blanks keeps the second and is compared with
    // it.
    FSOURCE = StringToNodeSource(!text.empty() && text.front() == ' ' ? text.substr(1) : text);
}

std::string TInterField::GetSOURCEAsStr() const { return SourceString(FSOURCE); }

// For "12:7" the colon is at index 2, so p is 3 and size is 4: part 1 gives start 1 and length 2,
// part 2 gives start 4 and length 1. For ":" both lengths are 0 though the starts are not, so
// callers must test the length too. Any other part number leaves 0 and 0.
void TInterField::ChckCurrentPos(int part, int& start, int& length) const {
    start = 0;
    length = 0;
    const auto colon = FCurrentPos.find(':');
    if (colon == std::string::npos) return;
    const int p = static_cast<int>(colon) + 1;
    const int size = static_cast<int>(FCurrentPos.size());
    if (part == 1) {
        start = 1;
        length = p - 1;
    } else if (part == 2) {
        start = p + 1;
        length = size - p;
    }
}

std::string TInterField::GetModulNrStr() {
    int start, length;
    ChckCurrentPos(1, start, length);
    if (start <= 0 || length <= 0) {
        DoStatusInformation(flInfo, "Modul " + FCurrentPos);
        return "";
    }
    // start counts from 1 and substr from 0, hence the subtraction.
    const std::string part = FCurrentPos.substr(static_cast<size_t>(start - 1),
                                                static_cast<size_t>(length));
    // A part that is present but no integer, as in "x:7", gives the empty text without a report.
    return ChckCorrectNumber(part) ? part : "";
}

std::string TInterField::GetTransitionNrStr() const {
    int start, length;
    ChckCurrentPos(2, start, length);
    if (start <= 0 || length <= 0) return "";
    const std::string part = FCurrentPos.substr(static_cast<size_t>(start - 1),
                                                static_cast<size_t>(length));
    return ChckCorrectNumber(part) ? part : "";
}

void TInterField::SetModulNrStr(const std::string& text) {
    // The whole position is rebuilt, so the transition part is read back first; if it is no valid
    // integer, it is replaced by the empty text.
    if (ChckCorrectNumber(text)) FCurrentPos = Format(InterfaceField_Str, text, GetTransitionNrStr());
}

void TInterField::SetTransitionNrStr(const std::string& text) {
    // Reading the module part back can report: on the initial position ":" this sends "Modul :" to
    // the status handler before the transition is stored.
    if (ChckCorrectNumber(text)) FCurrentPos = Format(InterfaceField_Str, GetModulNrStr(), text);
}

void TInterField::SetDirectCurrentPos(std::int32_t modul, std::int32_t transition) {
    FCurrentPos = IntToStr(modul) + ":" + IntToStr(transition);
}

std::int32_t TInterField::GetModulIndx() {
    // The module text is read twice, as callers have always seen it: a missing
    // module part is reported twice.
    const bool missing = GetModulNrStr().empty();
    const std::string text = GetModulNrStr();
    return missing ? 0 : StrToIntDef(text, 0);
}

void TInterField::DoStatusInformation(TGraphFlags kind, const std::string& text) {
    if (OnStatusInformation) OnStatusInformation(kind, text);
}

std::string TInterField::GetBaseFlagName() {
    // Copy leaves OnGetBaseIDName out, so a copied field gives the empty text until it gets a
    // handler of its own.
    return OnGetBaseIDName ? OnGetBaseIDName(this) : std::string();
}

bool TInterField::StringToBoolean(const std::string& text) { return UpperCase(text) == "TRUE"; }

std::string TInterField::SourceString(TNodeSource source) {
    return source < StrNodeSource.size() ? StrNodeSource[source] : nso_NotSpecified_Str;
}

TNodeSource TInterField::StringToNodeSource(const std::string& text) {
    // The index in StrNodeSource is the enum value, so the table must keep the order of
    // TNodeSource. The comparison is exact, including case.
    for (std::size_t i = 0; i < StrNodeSource.size(); ++i)
        if (text == StrNodeSource[i]) return static_cast<TNodeSource>(i);
    return nsoNotSpecified;
}

TKindOfNet TInterField::NetKindFromString(const std::string& text) {
    if (text.find(knPetri_Str) != std::string::npos) return knPetri;
    if (text.find(knPRAP_Str) != std::string::npos) return knPRAP;
    return knNotSpecified;
}

std::string TInterField::FramefromIndex(TGraphicNodeType nodeType) {
    switch (nodeType) {
    case gntModul: return StrStructureType[stMODUL];
    case gntTransition: return StrStructureType[stTRANSITION];
    case gntPrePlace: return StrStructureType[stPRE_PLACES];
    case gntPostPlace: return StrStructureType[stPOST_PLACES];
    case gntStep: return StrStructureType[stSTEP];
    default: return "";
    }
}

bool TInterField::ChckCorrectNumber(const std::string& text) {
    std::int32_t value;
    return !text.empty() && TryStrToInt(text, value);
}

}  // namespace zelk
