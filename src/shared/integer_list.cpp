/*
 * Keeps ordered lists of 32-bit integers, duplicates allowed, and compares two of them for shared,
 * missing and contained values. TIntegerList holds plain values and does the searching; its
 * comparisons build a TValueIndex over one list and look up the values of the other.
 * TNewIntegerList holds one object per value, converts itself to a TIntegerList for searches and
 * comparisons, and converts resulting lists back. TIntListList and TPathList own whole lists and
 * copy them deeply.
 */
#include "shared/integer_list.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace zelk {

namespace {

// The last valid index is count - 1, so an empty list refuses every index.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) throw EListError(ListIndexErrorText(index));
}

// Where the values of one list stand, for a number of look-ups into it. A
// short list, or a few look-ups, scan it; otherwise the values are sorted
// once (with their first index), so comparing two long lists (paths of many
// thousand entries) costs n log n instead of n * m. The answers are those of
// the scan: the first index holding the value.
class TValueIndex {
public:
    // Only a reference to values is kept, so the list must outlive the index and stay unchanged
    // while it is used. lookups is the expected number of searches; it affects speed, not answers.
    TValueIndex(const std::vector<std::int32_t>& values, std::size_t lookups) : FValues(values) {
        // Once both counts are above their minimum, the product decides: 50 values with 20
        // look-ups make 1000, within ScanWork, and are scanned; 100 values with 20 look-ups make
        // 2000 and are sorted.
        if (values.size() <= ScanLength || lookups <= ScanLookups ||
            values.size() * lookups <= ScanWork)
            return;
        FSorted.reserve(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            FSorted.push_back({values[i], static_cast<int>(i)});
        // Pairs sort by value and then by index, so among equal values the lowest index comes
        // first.
        std::sort(FSorted.begin(), FSorted.end());
    }

    // First index of the value, -1 when it does not occur (also for a value
    // outside the 32-bit range).
    int IndexOf(std::int64_t value) const {
        if (FSorted.empty()) {
            for (std::size_t i = 0; i < FValues.size(); ++i)
                if (FValues[i] == value) return static_cast<int>(i);
            return -1;
        }
        // This must come before the cast below: 4294967301 would wrap to 5 and match a stored 5.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return -1;
        // Index -1 sorts before every stored index, so lower_bound lands on the first entry of the
        // value. Sorted, the values 5, 3, 5 become (3,1), (5,0), (5,2), and the key (5,-1) finds
        // (5,0), which gives index 0.
        const std::pair<std::int32_t, int> key{static_cast<std::int32_t>(value), -1};
        const auto it = std::lower_bound(FSorted.begin(), FSorted.end(), key);
        return it != FSorted.end() && it->first == value ? it->second : -1;
    }
    bool Has(std::int64_t value) const { return IndexOf(value) >= 0; }

private:
    static constexpr std::size_t ScanLength = 8;
    static constexpr std::size_t ScanLookups = 16;
    static constexpr std::size_t ScanWork = 1024;
    const std::vector<std::int32_t>& FValues;
    std::vector<std::pair<std::int32_t, int>> FSorted;
};

}  // namespace

// ---------------------------------------------------------------- TIntegerList

TIntegerList::TIntegerList(const TIntegerList* list) {
    if (list) FItems = list->FItems;
}

void TIntegerList::Delete(int index) {
    CheckIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

int TIntegerList::Add(std::int32_t value) {
    FItems.push_back(value);
    return Count() - 1;
}

void TIntegerList::Insert(int index, std::int32_t value) {
    // An index equal to Count() is allowed here and appends, so CheckIndex, which refuses it, does
    // not serve.
    if (index < 0 || index > Count()) throw EListError(ListIndexErrorText(index));
    FItems.insert(FItems.begin() + index, value);
}

std::int32_t TIntegerList::GetValue(int index) const {
    CheckIndex(index, Count());
    return FItems[static_cast<size_t>(index)];
}

void TIntegerList::SetValue(int index, std::int32_t value) {
    CheckIndex(index, Count());
    FItems[static_cast<size_t>(index)] = value;
}

std::int32_t TIntegerList::GetValueFromIndex(int index) const {
    // -1 may also be a stored value, so a caller that must tell the two apart has to check the
    // index itself.
    if (index < 0 || index >= Count()) return -1;
    return FItems[static_cast<size_t>(index)];
}

void TIntegerList::Copy(const TIntegerList* list) {
    // Copying a list onto itself keeps its values (clearing first would lose them).
    if (list == this) return;
    FItems.clear();
    if (list) FItems = list->FItems;
}

int TIntegerList::GetFirstIndexFromValue(std::int32_t value, int start) const {
    if (start > Count() - 1) return -1;
    for (int i = std::max(start, 0); i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)] == value) return i;
    return -1;
}

// start itself is searched too, so going on after a hit means passing that hit plus one. In 7, 4,
// 7 a search for 7 from 1 gives 2, and from 3 gives -1.
int TIntegerList::GetNextIndexFromValue(std::int32_t value, int start) const {
    if (start >= Count()) return -1;
    return GetFirstIndexFromValue(value, start);
}

int TIntegerList::where(std::int32_t value) const {
    auto it = std::find(FItems.begin(), FItems.end(), value);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

bool TIntegerList::has(std::int32_t value) const { return where(value) != -1; }

int TIntegerList::hasEquals(std::int32_t value) const {
    return static_cast<int>(std::count(FItems.begin(), FItems.end(), value));
}

// Tries the values in the order of list, yet returns a position in this list: with 4, 7, 9 here
// and 9, 4 in list the answer is 2. With negated set, the opposite sign is looked for, so a 7 in
// list matches a -7 here.
int TIntegerList::hasValue(const TIntegerList* list, bool negated) const {
    if (!list) return -1;
    const TValueIndex here(FItems, list->FItems.size());
    for (std::int32_t v : list->FItems) {
        // Negation in 64 bits would not fit back; -INT32_MIN stays unmatched.
        const int i = here.IndexOf(negated ? -static_cast<std::int64_t>(v) : v);
        if (i >= 0) return i;
    }
    return -1;
}

// Asks whether each value of list occurs here, so a null or empty list gives true. Order and
// repetition in list do not matter: 1, 2 contains 2, 2.
bool TIntegerList::ContainsEqualParts(const TIntegerList* list) const {
    if (!list) return true;
    const TValueIndex here(FItems, list->FItems.size());
    return std::all_of(list->FItems.begin(), list->FItems.end(),
                       [&here](std::int32_t v) { return here.Has(v); });
}

// Order plays no part: 1, 2 and 2, 1 are identical. The null test is needed because
// ContainsEqualParts accepts a null list.
bool TIntegerList::IsIdentical(const TIntegerList* list) const {
    return list && list->Count() == Count() && ContainsEqualParts(list);
}

std::unique_ptr<TIntegerList> TIntegerList::IdenticalPart(const TIntegerList* list) const {
    std::unique_ptr<TIntegerList> rest;
    return IdenticalPart(list, rest);
}

std::unique_ptr<TIntegerList> TIntegerList::IdenticalPart(
    const TIntegerList* list, std::unique_ptr<TIntegerList>& rest) const {
    // rest is emptied before list is read, so list must not be the object that rest owns. A null
    // rest afterwards means that no value was left over or that list was null.
    rest.reset();
    if (!list) return nullptr;
    auto same = std::make_unique<TIntegerList>();
    auto other = std::make_unique<TIntegerList>();
    const TValueIndex here(FItems, list->FItems.size());
    // It is list that gets split, so both parts keep its order and duplicates: 1, 2, 3 here and 3,
    // 5, 1 in list give 3, 1 as the shared part and 5 as the rest.
    for (std::int32_t v : list->FItems) (here.Has(v) ? same : other)->Add(v);
    if (other->Count() > 0) rest = std::move(other);
    if (same->Count() == 0) return nullptr;
    return same;
}

// Keeps the values of this list that list lacks, in this list's order: 1, 2, 3 against 3 gives 1,
// 2. When nothing is left the result is null, but a null list gives a full copy, even of an empty
// list.
std::unique_ptr<TIntegerList> TIntegerList::DifferentialPart(const TIntegerList* list) const {
    if (!list) return std::make_unique<TIntegerList>(this);
    auto result = std::make_unique<TIntegerList>();
    const TValueIndex there(list->FItems, FItems.size());
    for (std::int32_t v : FItems)
        if (!there.Has(v)) result->Add(v);
    if (result->Count() == 0) return nullptr;
    return result;
}

std::string TIntegerList::GetValuesAsString() const {
    std::string text;
    text.reserve(FItems.size() * 4);
    char buffer[16];
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i > 0) text += ',';
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, FItems[i]);
        text.append(buffer, end);
    }
    return text;
}

std::string TIntegerList::GetOnlyValuesAsString(const TIntegerList* list) {
    return list ? list->GetValuesAsString() : std::string();
}

// The fields are read in place from the front to the back: cutting each one
// off the front of the rest would copy the rest once per field.
void TIntegerList::ImportList(const std::string& text) {
    std::string field;
    std::int32_t value = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        field.assign(text, start, end - start);
        // Fields that are no integer are skipped, empty ones and those with blanks included, and
        // the others are appended to what the list already holds: "1,,x,5" adds 1 and 5.
        if (TryStrToInt(field, value)) Add(value);
        start = end + 1;
    }
}

// ---------------------------------------------------------------- TIntListList

int TIntListList::Add(std::unique_ptr<TIntegerList> list) {
    if (!list) return -1;
    FItems.push_back(std::move(list));
    return Count() - 1;
}

TIntegerList* TIntListList::GetIntegerList(int index) const {
    CheckIndex(index, Count());
    return FItems[static_cast<size_t>(index)].get();
}

void TIntListList::Copy(const TIntListList* other) {
    if (!other) return;
    // Counted first so that copying a list onto itself doubles it once.
    const int n = other->Count();
    // Each entry is fetched anew because CopyIntList grows FItems: when a list is copied onto
    // itself the vector may move its pointers, while the lists they point to stay in place.
    for (int i = 0; i < n; ++i) CopyIntList(other->FItems[static_cast<size_t>(i)].get());
}

void TIntListList::CopyIntList(const TIntegerList* list) {
    FItems.push_back(std::make_unique<TIntegerList>(list));
}

// ---------------------------------------------------------------- TPathList

TPathList::TPathList(const TPathList* other) { Copy(other); }

int TPathList::Add(std::unique_ptr<TPath> path) {
    if (!path) return -1;
    FItems.push_back(std::move(path));
    return Count() - 1;
}

TPath* TPathList::GetPath(int index) const {
    CheckIndex(index, Count());
    return FItems[static_cast<size_t>(index)].get();
}

// Appends deep copies behind the entries already there, without clearing. The count is taken first
// so that copying onto itself ends.
void TPathList::Copy(const TPathList* other) {
    if (!other) return;
    const int n = other->Count();
    for (int i = 0; i < n; ++i)
        FItems.push_back(std::make_unique<TPath>(other->FItems[static_cast<size_t>(i)].get()));
}

// ---------------------------------------------------------------- TIntegerObject

std::string TIntegerObject::GetValueAsString() const { return IntToStr(FValue); }

// ---------------------------------------------------------------- TNewIntegerList

TNewIntegerList::TNewIntegerList(const TNewIntegerList* list) { Copy(list); }

int TNewIntegerList::Add(std::int32_t value) {
    FItems.push_back(std::make_unique<TIntegerObject>(value));
    return Count() - 1;
}

// Unlike TIntegerList, a bad index is ignored without an exception. Count() is a bad index here
// too, so appending takes Add.
void TNewIntegerList::Insert(int index, std::int32_t value) {
    if (index < 0 || index >= Count()) return;
    FItems.insert(FItems.begin() + index, std::make_unique<TIntegerObject>(value));
}

std::int32_t TNewIntegerList::GetValue(int index) const {
    // Outside the list this gives 0, where GetValueFromIndex gives -1; GetValueAsString therefore
    // gives "0" there.
    if (index < 0 || index >= Count()) return 0;
    return FItems[static_cast<size_t>(index)]->GetValue();
}

void TNewIntegerList::SetValue(int index, std::int32_t value) {
    if (index < 0 || index >= Count()) return;
    FItems[static_cast<size_t>(index)]->SetValue(value);
}

std::int32_t TNewIntegerList::GetValueFromIndex(int index) const {
    if (index < 0 || index >= Count()) return -1;
    return FItems[static_cast<size_t>(index)]->GetValue();
}

std::string TNewIntegerList::GetValueAsString(int index) const { return IntToStr(GetValue(index)); }

void TNewIntegerList::Copy(const TNewIntegerList* list) {
    if (list == this) return;
    FItems.clear();
    if (!list) return;
    for (const auto& item : list->FItems) Add(item->GetValue());
}

int TNewIntegerList::GetFirstIndexFromValue(std::int32_t value, int start) const {
    // The plain copy keeps the positions, so an index found in it is valid here. Each such search
    // copies the whole list first, which adds up in loops.
    return AsIntegerList().GetFirstIndexFromValue(value, start);
}

int TNewIntegerList::GetNextIndexFromValue(std::int32_t value, int start) const {
    return AsIntegerList().GetNextIndexFromValue(value, start);
}

int TNewIntegerList::where(std::int32_t value) const { return AsIntegerList().where(value); }

bool TNewIntegerList::has(std::int32_t value) const { return where(value) != -1; }

int TNewIntegerList::hasEquals(std::int32_t value) const {
    return AsIntegerList().hasEquals(value);
}

int TNewIntegerList::hasValue(const TNewIntegerList* list, bool negated) const {
    if (!list) return -1;
    TIntegerList other = list->AsIntegerList();
    return AsIntegerList().hasValue(&other, negated);
}

bool TNewIntegerList::ContainsEqualParts(const TNewIntegerList* list) const {
    if (!list) return true;
    TIntegerList other = list->AsIntegerList();
    return AsIntegerList().ContainsEqualParts(&other);
}

bool TNewIntegerList::IsIdentical(const TNewIntegerList* list) const {
    return list && list->Count() == Count() && ContainsEqualParts(list);
}

std::unique_ptr<TNewIntegerList> TNewIntegerList::IdenticalPart(const TNewIntegerList* list) const {
    std::unique_ptr<TNewIntegerList> rest;
    return IdenticalPart(list, rest);
}

std::unique_ptr<TNewIntegerList> TNewIntegerList::IdenticalPart(
    const TNewIntegerList* list, std::unique_ptr<TNewIntegerList>& rest) const {
    rest.reset();
    if (!list) return nullptr;
    TIntegerList other = list->AsIntegerList();
    std::unique_ptr<TIntegerList> plainRest;
    auto same = AsIntegerList().IdenticalPart(&other, plainRest);
    rest = FromIntegerList(plainRest.get());
    return FromIntegerList(same.get());
}

std::unique_ptr<TNewIntegerList> TNewIntegerList::DifferentialPart(
    const TNewIntegerList* list) const {
    if (!list) return std::make_unique<TNewIntegerList>(this);
    TIntegerList other = list->AsIntegerList();
    auto diff = AsIntegerList().DifferentialPart(&other);
    return FromIntegerList(diff.get());
}

std::string TNewIntegerList::GetValuesAsString() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        // Each entry is written as value and index: 5, 7 gives "5|0 ,7|1". ImportList skips such
        // fields; GetOnlyValuesAsString writes the form it reads.
        if (i > 0) text += " ,";
        text += GetValueAsString(i) + "|" + IntToStr(i);
    }
    return text;
}

std::string TNewIntegerList::GetOnlyValuesAsString() const {
    return AsIntegerList().GetValuesAsString();
}

void TNewIntegerList::ImportList(const std::string& text) {
    TIntegerList imported;
    imported.ImportList(text);
    for (std::int32_t v : imported.Values()) Add(v);
}

TIntegerList TNewIntegerList::AsIntegerList() const {
    TIntegerList list;
    for (const auto& item : FItems) list.Add(item->GetValue());
    return list;
}

std::unique_ptr<TNewIntegerList> TNewIntegerList::FromIntegerList(const TIntegerList* list) {
    // A null part stays null, so the sign for "no values" survives the conversion.
    if (!list) return nullptr;
    auto result = std::make_unique<TNewIntegerList>();
    for (std::int32_t v : list->Values()) result->Add(v);
    return result;
}

}  // namespace zelk
