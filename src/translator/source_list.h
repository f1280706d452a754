#pragma once
// The dependence tree of the members of one resource and the build order
// derived from it.
//
// TSourceList holds one TSourceEntry per member taking part in a build, kept
// in project-tree order (VerticalPos ascending, equal positions in the order
// they were added). Checking from the root member walks the members each one
// depends on and writes the build order: the post-order of that walk, the
// root last, every member at most once. A member that has to be translated
// carries its negated key; the driver stores the positive key once it is
// built.
//
// The walk keeps an explicit stack, so that long chains of members do not
// exhaust the call stack, and finds the dependencies of a member through an
// index built once per walk, so that wide trees cost no repeated list scans.

#include "shared/dictionary.h"
#include "shared/domain_enums.h"
#include "shared/integer_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace zelk {

class TSourceList;

// One member of the resource in the dependence tree. Dates are day counts
// as doubles (0 for "never").
class TSourceEntry {
public:
    TSourceEntry(const std::string& AName, std::int32_t AKey, double ACompileDate,
                 double AStructureDate, double AVariableAccessDate, TMemberType AMemberType,
                 std::int32_t AParentKey, std::int32_t ATypeKey, std::int32_t ATask,
                 TSourceList* AOwner, std::int32_t AVerticalPos);
    TSourceEntry(const TSourceEntry&) = delete;
    TSourceEntry& operator=(const TSourceEntry&) = delete;
    virtual ~TSourceEntry() = default;

    // The member's key; it is the entry's key in its list and never changes.
    const std::int32_t Key;
    // For an instance or call, the key by which its type is found.
    std::int32_t TypeKey;
    TMemberType MemberType;
    // When the member was last translated; an instance takes the date of the
    // member that reached it during a check.
    double CompileDate;
    // The check has visited the entry.
    bool Checked = false;
    std::int32_t Task;
    std::int32_t ParentKey;
    std::string Name;
    double StructureDate;
    double VariableAccessDate;
    // Position in the project tree; the list is sorted by it.
    std::int32_t VerticalPos;

    TSourceList* Owner() const { return FOwner; }

    bool IsToBuild() const { return FIsToBuild; }
    // Stores the flag and enters the key into the owner's build order
    // (negated when true); without an owner only the flag is stored.
    void SetIsToBuild(bool Value);

    // False exactly when the member was translated after its last change of
    // structure and of variables.
    bool GetOutOfDate() const;

    // Checks this member and, first, every member it depends on, marking
    // what has to be built and appending to the owner's build order. Gives
    // whether a member that reaches this one with the date ParentDate has to
    // be rebuilt because of it. Raises Exception for an entry without owner
    // and for members that depend on each other in a cycle.
    bool Check(bool ForceAll, double ParentDate);

private:
    friend class TSourceList;

    TSourceList* FOwner;
    bool FIsToBuild = false;
};

class TSourceList : public TDictionary<TSourceEntry> {
public:
    TSourceList() = default;

    std::int32_t GetKeyOfEntry(const TSourceEntry& Entry) const override { return Entry.Key; }

    // Empties the build order, then the entries.
    void Clear();

    // Inserts the entry before the first entry with a greater VerticalPos
    // (appends when there is none) and makes this list its owner. Gives the
    // index, -1 for a null entry. A key already present raises EListError.
    int Add(std::unique_ptr<TSourceEntry> Entry);

    // The entry with the key, null when there is none.
    TSourceEntry* FindByID(std::int32_t ID) const { return GetItemByKey(ID); }
    // The entry with the key; Exception when there is none.
    TSourceEntry* GetEntryByID(std::int32_t ID) const;
    // The entry at an index (EListError outside the list).
    TSourceEntry* GetSourceEntry(int Index) const { return Items(Index); }

    // Appends, in list order, the key of every entry whose ParentKey is Key
    // and whose member type is in Types.
    void GetInstances(std::int32_t Key, TMemberTypes Types, TIntegerList& List) const;
    // Appends the key of the first entry, in list order, whose TypeKey is
    // TypeKey and whose member type is in Types.
    void GetType(std::int32_t TypeKey, TMemberTypes Types, TIntegerList& List) const;

    // Checks from the root member (ParentDate 0) and gives its result.
    // Exception when the root is not in the list.
    bool CheckFromRoot(std::int32_t RootID, bool ForceAll);

    // Appends -Key (ToBuild) or Key to the build order unless Key or -Key is
    // already there. Keys must be positive: the sign carries the state.
    void AddToSourceOrderList(std::int32_t Key, bool ToBuild);

    // The build order: one value per member reached, negative while the
    // member is to be built.
    const TIntegerList& SourceOrderList() const { return FSourceOrderList; }
    // Replaces the value at an index of the build order by the same key with
    // another sign (how the driver marks a member as built). EListError for
    // an index outside the order or a value of another key.
    void SetSourceOrderValue(int Index, std::int32_t Value);

private:
    friend class TSourceEntry;
    class TWalkIndex;

    // The check of TSourceEntry::Check, started at an entry of this list.
    bool Walk(TSourceEntry& start, bool ForceAll, double ParentDate);

    TIntegerList FSourceOrderList;
    std::unordered_set<std::int32_t> FOrderedKeys;  // keys present in FSourceOrderList
};

}  // namespace zelk
