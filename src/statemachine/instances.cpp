/*
 * Keeps a member's instances in calling order and gives typed access to the formal parameters of
 * each. TInstancesDict::Add takes over a finished entry and places it by SortNumber, so list
 * position stands for calling order, which FindByTaskKey relies on. An instance stores its
 * parameters in the TMsrList it derives from, and its typed methods cast what that list gives
 * back.
 */
#include "statemachine/instances.h"

#include "shared/exception.h"
#include "shared/string_list.h"

#include <utility>

namespace zelk {

namespace {

std::unique_ptr<TMappedIniFile> IniOverText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return std::make_unique<TMappedIniFile>(lines);
}

// A null passes through as the end of a walk, whereas a variable of another class raises
// EInvalidCast, so First and Next keep the two cases apart.
TFormalParam* AsFormalParam(TMsr* msr) {
    if (!msr) return nullptr;
    auto* param = dynamic_cast<TFormalParam*>(msr);
    if (!param) throw EInvalidCast("Invalid class typecast");
    return param;
}

}  // namespace

// --- TTaskEntry -------------------------------------------------------------

TTaskEntry::TTaskEntry(std::int32_t taskKey, std::int32_t typeKey, const std::string& name,
                       TMemberType memberType, const std::string& description,
                       const std::string& definitions)
    : TaskKey(taskKey), TypeKey(typeKey), Name(name), Description(description),
      Definitions(IniOverText(definitions)), MemberType(memberType) {}

TTaskEntry::~TTaskEntry() = default;

// --- TInstanceEntry ---------------------------------------------------------

TInstanceEntry::TInstanceEntry(const std::string& instanceName, const std::string& typeName,
                               const std::string& instanceDefinitions,
                               const std::string& typeDefinitions, std::int32_t typeKey,
                               std::int32_t memberKey, std::int32_t taskKey,
                               TMemberType memberType, std::int32_t sortNumber,
                               const std::string& description, bool insertBySection,
                               bool sortBySize, bool caseSensitive)
    : TMsrList(instanceName, instanceDefinitions, memberType, description, insertBySection,
               sortBySize, caseSensitive),
      Tasks(std::make_unique<TTaskDict>()), TypeKey(typeKey), MemberKey(memberKey),
      TypeName(typeName), TypeDefinitions(IniOverText(typeDefinitions)), TaskKey(taskKey),
      SortNumber(sortNumber) {}

TInstanceEntry::~TInstanceEntry() = default;

std::int32_t TInstanceEntry::Add(std::unique_ptr<TFormalParam> param) {
    return TMsrList::Add(std::move(param));
}

TFormalParam* TInstanceEntry::GetFormalParams(std::int32_t position) const {
    return GetItemAs<TFormalParam>(position);
}

TFormalParam* TInstanceEntry::First() const { return AsFormalParam(TMsrList::First()); }

TFormalParam* TInstanceEntry::Next(std::int32_t key) const {
    return AsFormalParam(TMsrList::Next(key));
}

// --- TInstancesDict ---------------------------------------------------------

TInstancesDict::TInstancesDict() : TaskDict(std::make_unique<TTaskDict>()) {}

// TaskDict goes first (members before the base), then the entries.
TInstancesDict::~TInstancesDict() = default;

// SortNumber is read at insertion: changing it later does not move the entry and would upset the
// ascending order the search needs.
std::int32_t TInstancesDict::Add(std::unique_ptr<TInstanceEntry> entry) {
    if (!entry) return -1;
    // The entries stand in SortNumber order: the place is found by halving,
    // not by a walk over all the instances added before (a program type
    // calling thousands of them).
    std::int32_t position = 0, end = Count();
    // Entries before position have a SortNumber up to the new one, those from end on a greater
    // one. With 10, 20, 20, 30 and a new 20 the middle is 2, then 3, and the result 3 lies behind
    // both equal entries.
    while (position < end) {
        const std::int32_t middle = position + (end - position) / 2;
        if (Items(middle)->SortNumber <= entry->SortNumber)
            position = middle + 1;
        else
            end = middle;
    }
    // The base is named explicitly, since a bare Add would call this method again.
    if (position == Count()) return TDictionary::Add(std::move(entry));
    TDictionary::Insert(position, std::move(entry));
    return position;
}

TInstanceEntry* TInstancesDict::FindByTaskKey(std::int32_t taskKey) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->TaskKey == taskKey) return Items(i);
    return nullptr;
}

}  // namespace zelk
