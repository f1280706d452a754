/*
 * Decides which members of a program must be translated again and in which order. Entries are kept
 * sorted by VerticalPos and refer to each other by key: ParentKey names the member that contains
 * them, TypeKey the type they use. CheckFromRoot hands the root to Walk, which visits dependencies
 * first and stores each result through SetIsToBuild, which also appends the key to the build
 * order, negated when the member is to be built. Walk sets Checked and overwrites the CompileDate
 * of instances, so a later check answers from these stored values while Checked remains set.
 */
#include "translator/source_list.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace zelk {

namespace {

// These sets tell Walk which entries count as dependencies of a member. Leaving a type out means
// that a change in such an entry no longer reaches the members above it.
const TMemberTypes kTypeUsers{etInstanceFB, etInstanceStructure, etCallFunction};
const TMemberTypes kFBTypes{etTypeForeignFB, etTypePrapFB, etTypeSystemFB, etInstanceStructure,
                            etFunction};
const TMemberTypes kProgramTypes{etTypeProgram};
const TMemberTypes kResourceParts{etInstanceProgram, etTypeStructure, etInstanceStructure};
const TMemberTypes kStructureInstances{etInstanceStructure};
const TMemberTypes kStructureTypes{etTypeStructure};
const TMemberTypes kFunctionUsers{etInstanceStructure, etCallFunction};

// Bounds the loop in TWalkIndex::Type. A member type with a value above etCallFunction would not
// be found there, so this must follow the enumeration.
constexpr int kMemberTypeCount = etCallFunction + 1;

}  // namespace

// ---------------------------------------------------------------------------
// TSourceEntry

TSourceEntry::TSourceEntry(const std::string& AName, std::int32_t AKey, double ACompileDate,
                           double AStructureDate, double AVariableAccessDate,
                           TMemberType AMemberType, std::int32_t AParentKey,
                           std::int32_t ATypeKey, std::int32_t ATask, TSourceList* AOwner,
                           std::int32_t AVerticalPos)
    : Key(AKey),
      TypeKey(ATypeKey),
      MemberType(AMemberType),
      CompileDate(ACompileDate),
      Task(ATask),
      ParentKey(AParentKey),
      Name(AName),
      StructureDate(AStructureDate),
      VariableAccessDate(AVariableAccessDate),
      VerticalPos(AVerticalPos),
      FOwner(AOwner) {}

// The flag can be set again, but the build order keeps the sign from the first call, because
// AddToSourceOrderList ignores a key it already holds.
void TSourceEntry::SetIsToBuild(bool Value) {
    FIsToBuild = Value;
    if (FOwner) FOwner->AddToSourceOrderList(Key, Value);
}

// Equal dates count as out of date: compiled at 10 with a structure date of 10 gives true. The
// compile date must be later than both others.
bool TSourceEntry::GetOutOfDate() const {
    return !(CompileDate > StructureDate && CompileDate > VariableAccessDate);
}

// An entry without an owner cannot be checked, since its dependencies are found through the list.
bool TSourceEntry::Check(bool ForceAll, double ParentDate) {
    if (!FOwner)
        throw Exception(
            Format("The member \"%s\" (key %d) belongs to no source list", Name, Key));
    return FOwner->Walk(*this, ForceAll, ParentDate);
}

// ---------------------------------------------------------------------------
// Index of the list for one walk: the entries per parent key in list order,
// and the first entry in list order per type key and member type.

class TSourceList::TWalkIndex {
public:
    // Filled in one pass, so that the walk does not scan the whole list for each member. The
    // pointers are borrowed: the list must not change while the index is in use. try_emplace keeps
    // the first entry of a slot, which is the one GetType would find.
    explicit TWalkIndex(const TSourceList& list) {
        for (int i = 0; i < list.Count(); ++i) {
            TSourceEntry* entry = list.Items(i);
            FChildren[entry->ParentKey].push_back(entry);
            FFirstOfType.try_emplace(TypeSlot(entry->TypeKey, entry->MemberType),
                                     Located{i, entry});
        }
    }

    // As TSourceList::GetInstances.
    void Instances(std::int32_t key, TMemberTypes types,
                   std::vector<TSourceEntry*>& result) const {
        auto it = FChildren.find(key);
        if (it == FChildren.end()) return;
        for (TSourceEntry* entry : it->second)
            if (types.Contains(entry->MemberType)) result.push_back(entry);
    }

    // As TSourceList::GetType.
    void Type(std::int32_t typeKey, TMemberTypes types,
              std::vector<TSourceEntry*>& result) const {
        const Located* first = nullptr;
        // Each member type has its own slot, so the lowest list index among the allowed types has
        // to be picked to get the same entry as a scan of the list.
        for (int t = 0; t < kMemberTypeCount; ++t) {
            if (!types.Contains(static_cast<TMemberType>(t))) continue;
            auto it = FFirstOfType.find(TypeSlot(typeKey, static_cast<TMemberType>(t)));
            if (it != FFirstOfType.end() && (!first || it->second.Index < first->Index))
                first = &it->second;
        }
        if (first) result.push_back(first->Entry);
    }

private:
    struct Located {
        int Index;
        TSourceEntry* Entry;
    };

    // The member type fills the low 8 bits and the key the bits above: key 5 with member type 3
    // gives 5 * 256 + 3 = 1283. The value is unique as long as member types stay below 256.
    static std::uint64_t TypeSlot(std::int32_t typeKey, TMemberType memberType) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(typeKey)) << 8) |
               memberType;
    }

    std::unordered_map<std::int32_t, std::vector<TSourceEntry*>> FChildren;
    std::unordered_map<std::uint64_t, Located> FFirstOfType;
};

// ---------------------------------------------------------------------------
// TSourceList

void TSourceList::Clear() {
    // The order list and the set of placed keys must be emptied together; a key left in the set
    // would keep a new member with that key out of the next build order.
    FSourceOrderList.Clear();
    FOrderedKeys.clear();
    TDictionary::Clear();
}

int TSourceList::Add(std::unique_ptr<TSourceEntry> Entry) {
    if (!Entry) return -1;
    Entry->FOwner = this;
    // Read before the entry is moved into the list, after which Entry is empty.
    const std::int32_t pos = Entry->VerticalPos;
    if (Count() == 0 || Items(Count() - 1)->VerticalPos <= pos)
        return TDictionary::Add(std::move(Entry));
    // The list is sorted by VerticalPos: find the first greater one.
    int low = 0, high = Count() - 1;
    // The last entry is known to be greater, so a place always exists. With positions 10, 20, 20,
    // 30 and a new 20, low goes 0, 2, 3 and the entry lands before the 30, behind its equals.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (Items(mid)->VerticalPos > pos)
            high = mid;
        else
            low = mid + 1;
    }
    Insert(low, std::move(Entry));
    return low;
}

TSourceEntry* TSourceList::GetEntryByID(std::int32_t ID) const {
    TSourceEntry* entry = FindByID(ID);
    if (!entry) throw Exception(Format("No member with the key %d in the source list", ID));
    return entry;
}

// Keys are appended in list order, and what List already holds stays in it.
void TSourceList::GetInstances(std::int32_t Key, TMemberTypes Types, TIntegerList& List) const {
    for (int i = 0; i < Count(); ++i) {
        const TSourceEntry* entry = Items(i);
        if (entry->ParentKey == Key && Types.Contains(entry->MemberType)) List.Add(entry->Key);
    }
}

void TSourceList::GetType(std::int32_t TypeKey, TMemberTypes Types, TIntegerList& List) const {
    for (int i = 0; i < Count(); ++i) {
        const TSourceEntry* entry = Items(i);
        if (entry->TypeKey == TypeKey && Types.Contains(entry->MemberType)) {
            List.Add(entry->Key);
            return;
        }
    }
}

bool TSourceList::CheckFromRoot(std::int32_t RootID, bool ForceAll) {
    TSourceEntry* root = FindByID(RootID);
    if (!root)
        throw Exception(
            Format("The root member (key %d) of the build is not in the source list", RootID));
    return root->Check(ForceAll, 0);
}

void TSourceList::AddToSourceOrderList(std::int32_t Key, bool ToBuild) {
    if (Key <= 0)
        throw EListError(Format(
            "The member key %d can not be placed in the build order: keys must be positive", Key));
    // The first placing counts: a key that comes again keeps its position and sign.
    if (!FOrderedKeys.insert(Key).second) return;
    // The sign carries the build flag, which is why keys must be positive: 7 is stored as -7 when
    // it is to be built.
    FSourceOrderList.Add(ToBuild ? -Key : Key);
}

void TSourceList::SetSourceOrderValue(int Index, std::int32_t Value) {
    // The value may change its sign but not its key, so the order and FOrderedKeys stay in step.
    const std::int32_t current = FSourceOrderList.GetValue(Index);  // EListError outside
    if (Value != current && Value != -current)
        throw EListError(Format("The build order holds %d at %d, not the key of %d", current,
                                Index, Value));
    FSourceOrderList.SetValue(Index, Value);
}

// The recursive check of the members, run on an explicit stack. For each
// member on the way: mark it checked, collect its dependencies (an instance
// takes the date of the member that reached it), start from "forced, already
// to build or out of date", add the answer of every dependency checked with
// this member's compile date, then store the flag, which appends the member
// to the build order after all its dependencies. A checked member answers
// whether it is to build or was translated after the member asking.
//
// A dependency that is still on the way from the root closes a cycle; the
// build is refused with the members of the cycle named, as a member cannot
// be translated after itself.
bool TSourceList::Walk(TSourceEntry& start, bool ForceAll, double ParentDate) {
    // A member compiled at 5 that depends on one compiled at 8 gets true, because it was
    // translated before its dependency.
    auto answer = [](const TSourceEntry& entry, double parentDate) {
        return entry.IsToBuild() || parentDate < entry.CompileDate;
    };
    if (start.Checked) return answer(start, ParentDate);

    // Next is the position of the dependency to look at next, and Flag gathers the answers so far,
    // so a member can be resumed after a dependency is finished.
    struct Frame {
        TSourceEntry* Entry;
        double ParentDate;
        std::vector<TSourceEntry*> Dependencies;
        size_t Next = 0;
        bool Flag = false;
    };

    const TWalkIndex index(*this);
    std::vector<Frame> stack;
    // Holds just the members whose frames are on the stack. Checked stays set afterwards, so this
    // set is what separates a cycle from a member already finished.
    std::unordered_set<const TSourceEntry*> onPath;

    auto enter = [&](TSourceEntry& entry, double parentDate) {
        // Set before the dependencies are visited, so that a cycle leads to the onPath test
        // instead of entering the member again without end.
        entry.Checked = true;
        Frame frame{&entry, parentDate, {}};
        auto& deps = frame.Dependencies;
        switch (entry.MemberType) {
            case etTypeForeignFB:
            case etTypePrapFB:
            case etTypeProgram:
                index.Instances(entry.Key, kTypeUsers, deps);
                break;
            case etInstanceFB:
            case etCallFunction:
                index.Type(entry.TypeKey, kFBTypes, deps);
                // Has to happen before GetOutOfDate is called below. If a program compiled at 5
                // reaches an instance, the instance gets 5; a type compiled at 8 then flags the
                // instance, and through it the program.
                entry.CompileDate = parentDate;
                break;
            case etInstanceProgram:
                index.Type(entry.TypeKey, kProgramTypes, deps);
                entry.CompileDate = parentDate;
                break;
            case etResource:
                index.Instances(entry.Key, kResourceParts, deps);
                break;
            case etTypeStructure:
                index.Instances(entry.Key, kStructureInstances, deps);
                break;
            case etInstanceStructure:
                index.Type(entry.TypeKey, kStructureTypes, deps);
                entry.CompileDate = parentDate;
                break;
            case etFunction:
                index.Instances(entry.Key, kFunctionUsers, deps);
                break;
            // Other member types have no dependencies and are judged by their own flag and dates.
            default:
                break;
        }
        frame.Flag = ForceAll || entry.IsToBuild() || entry.GetOutOfDate();
        onPath.insert(&entry);
        stack.push_back(std::move(frame));
    };

    auto cycleText = [&](const TSourceEntry& closing) {
        // Starts at the member that closes the cycle, leaving out the path from the root to it.
        // The text reads like "A" -> "B" -> "A".
        auto it = std::find_if(stack.begin(), stack.end(),
                               [&](const Frame& f) { return f.Entry == &closing; });
        std::string text;
        for (; it != stack.end(); ++it) text += "\"" + it->Entry->Name + "\" -> ";
        return text + "\"" + closing.Name + "\"";
    };

    enter(start, ParentDate);
    for (;;) {
        Frame& top = stack.back();
        if (top.Next < top.Dependencies.size()) {
            // Next moves on before enter is called, because pushing a frame may relocate the stack
            // and leave top dangling.
            TSourceEntry& dep = *top.Dependencies[top.Next++];
            if (!dep.Checked) {
                enter(dep, top.Entry->CompileDate);  // invalidates top
                continue;
            }
            if (onPath.count(&dep))
                throw Exception("Members depend on each other in a cycle: " + cycleText(dep));
            top.Flag = answer(dep, top.Entry->CompileDate) || top.Flag;
            continue;
        }
        // The entry reference and the date are taken out first, as pop_back destroys the frame;
        // the entry itself belongs to the list.
        TSourceEntry& done = *top.Entry;
        const double parentDate = top.ParentDate;
        done.SetIsToBuild(top.Flag);
        onPath.erase(&done);
        stack.pop_back();
        // Asked after the flag is stored, so a member that is to be built also flags the member
        // waiting below it on the stack.
        const bool result = answer(done, parentDate);
        if (stack.empty()) return result;
        stack.back().Flag = result || stack.back().Flag;
    }
}

}  // namespace zelk
