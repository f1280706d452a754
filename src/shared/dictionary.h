#pragma once
// TDictionary: owned entries with unique 32-bit keys, the base of the keyed
// collections of the system.
//
// Entries keep the order in which they were added or inserted (what index
// access sees); First/Next walk them in ascending key order. Beside the list
// a key index (key -> entry) makes every look-up by key and every step of a
// key-order pass logarithmic. List positions of keys are kept in a cache
// that an insert or removal inside the list invalidates and the next
// position query rebuilds once, so a run of inserts stays cheap.
//
// A subclass supplies the key of an entry (GetKeyOfEntry). The key is read
// once, when the entry is added or inserted: an entry's key must not change
// while it is in the dictionary.
//
// An insert inside the list does not shift the entries behind it: inserts
// (and the adds after them) wait until a list position is next read or
// changed, and then all take their places in one pass, so a run of inserts
// costs about as much as appending. Reading by list position may therefore
// finish this work: like the position cache, it makes a const dictionary
// safe to read from one thread at a time only. A subclass may override discard, which runs
// before every add or insert with the new key: the base raises EListError for
// a key already present; a subclass may remove the old entry instead
// (DeleteKey), so that adding replaces it.

#include "shared/exception.h"
#include "shared/format.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zelk {

template <class T>
class TDictionary {
public:
    TDictionary() = default;
    TDictionary(const TDictionary&) = delete;
    TDictionary& operator=(const TDictionary&) = delete;
    virtual ~TDictionary() = default;

    // Key of an entry (not necessarily in the dictionary).
    virtual std::int32_t GetKeyOfEntry(const T& entry) const = 0;

    int Count() const { return static_cast<int>(FItems.size() + FWaiting.size()); }

    // Entry at a list index; an index outside 0..Count-1 raises EListError.
    T* Items(int index) const {
        CheckIndex(index);
        Place();
        return FItems[static_cast<size_t>(index)].get();
    }
    T* operator[](int index) const { return Items(index); }
    // Key of the entry at a list index (EListError outside the list).
    std::int32_t GetKey(int index) const { return GetKeyOfEntry(*Items(index)); }

    // The entry at a list index as the subclass U of T: EListError outside
    // the list, EInvalidCast when the entry is not a U.
    template <class U>
    U* GetItemAs(int index) const {
        U* item = dynamic_cast<U*>(Items(index));
        if (!item) throw EInvalidCast("Invalid class typecast");
        return item;
    }

    // Appends the entry after discard(key); gives its list index, -1 for null.
    int Add(std::unique_ptr<T> entry) {
        if (!entry) return -1;
        const std::int32_t key = Admit(*entry);
        T* item = entry.get();
        if (FWaiting.empty())
            FItems.push_back(std::move(entry));
        else
            FWaiting.push_back({Count(), std::move(entry)});
        IndexKey(key, item);
        if (FPositionsValid) FPositions[item] = Count() - 1;
        return Count() - 1;
    }

    // Inserts the entry at a list position (0..Count, else EListError) after
    // discard(key); a null entry is ignored. When discard removed an entry
    // before the position, the position is kept within the shortened list.
    void Insert(int index, std::unique_ptr<T> entry) {
        if (!entry) return;
        if (index < 0 || index > Count()) throw EListError(ListIndexErrorText(index));
        const std::int32_t key = Admit(*entry);
        if (index > Count()) index = Count();
        T* item = entry.get();
        const bool atEnd = index == Count();
        if (atEnd && FWaiting.empty())
            FItems.push_back(std::move(entry));
        else
            FWaiting.push_back({index, std::move(entry)});
        IndexKey(key, item);
        if (atEnd && FPositionsValid)
            FPositions[item] = index;
        else
            InvalidatePositions();
    }

    // Frees the entry at a list index (EListError outside the list).
    void Delete(int index) { Extract(index); }

    // Removes the entry at a list index and hands it to the caller.
    std::unique_ptr<T> Extract(int index) {
        CheckIndex(index);
        Place();
        std::unique_ptr<T> entry = std::move(FItems[static_cast<size_t>(index)]);
        const bool atEnd = index == Count() - 1;
        FItems.erase(FItems.begin() + index);
        FIndex.erase(GetKeyOfEntry(*entry));
        if (atEnd && FPositionsValid)
            FPositions.erase(entry.get());
        else
            InvalidatePositions();
        return entry;
    }

    void Clear() {
        FIndex.clear();
        FPositions.clear();
        FPositionsValid = true;
        FItems.clear();
        FWaiting.clear();
    }

    // List index of the entry with the key, -1 if none.
    int GetIndexOfKey(std::int32_t key) const {
        auto it = FIndex.find(key);
        if (it == FIndex.end()) return -1;
        if (!FPositionsValid) {
            Place();
            FPositions.clear();
            for (int i = 0; i < Count(); ++i) FPositions[FItems[static_cast<size_t>(i)].get()] = i;
            FPositionsValid = true;
        }
        return FPositions.at(it->second);
    }
    int IndexOf(std::int32_t key) const { return GetIndexOfKey(key); }

    // The entry with the key, null if none.
    T* GetItemByKey(std::int32_t key) const {
        auto it = FIndex.find(key);
        return it == FIndex.end() ? nullptr : it->second;
    }
    T* Find(std::int32_t key) const { return GetItemByKey(key); }
    bool occurs(std::int32_t key) const {
        // Keys mostly come in ascending order: one past the highest needs no search.
        if (FIndex.empty() || key > FIndex.rbegin()->first) return false;
        return FIndex.count(key) > 0;
    }

    // Key-order pass: First, then Next(key of the current entry) until null,
    // visits the keys 0..2147483646 in ascending order. Next gives the entry
    // with the smallest key strictly greater than the given one, but never
    // the entry with the key 2147483647.
    T* First() const { return Next(-1); }
    T* Next(std::int32_t key) const {
        auto it = FIndex.upper_bound(key);
        if (it == FIndex.end() || it->first == std::numeric_limits<std::int32_t>::max())
            return nullptr;
        return it->second;
    }
    // The entry with the highest key (null when GetHighestKey names none).
    T* Last() const { return GetItemByKey(GetHighestKey()); }
    // The largest key, at least 0.
    std::int32_t GetHighestKey() const {
        if (FIndex.empty() || FIndex.rbegin()->first < 0) return 0;
        return FIndex.rbegin()->first;
    }

protected:
    // Called before every add or insert with the key of the new entry.
    virtual void discard(std::int32_t key) {
        if (occurs(key))
            throw EListError(Format(
                ": [Error] The last drown edge is forbidden (one too much) concerning the aim. "
                "(Only internal: Multiple Keys (%d) in Dictionaries not allowed.)",
                key));
    }

    // Frees the entry with the key; gives whether there was one. For
    // subclasses whose discard replaces the old entry.
    bool DeleteKey(std::int32_t key) {
        int index = GetIndexOfKey(key);
        if (index < 0) return false;
        Delete(index);
        return true;
    }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    }

    // Reads the key and lets discard clear the way; keys stay unique even
    // when an overridden discard keeps the old entry.
    std::int32_t Admit(const T& entry) {
        const std::int32_t key = GetKeyOfEntry(entry);
        discard(key);
        if (occurs(key)) TDictionary::discard(key);
        return key;
    }

    // Enters a key that is not yet in the index; a key above all others
    // goes in at the end without a search from the root.
    void IndexKey(std::int32_t key, T* item) { FIndex.emplace_hint(FIndex.end(), key, item); }

    // Invalid positions are kept empty; clearing the map again would wipe
    // its whole bucket table on every insert.
    void InvalidatePositions() {
        if (!FPositionsValid) return;
        FPositions.clear();
        FPositionsValid = false;
    }

    // An insert waiting for its place: the list position it was given.
    struct TWaiting {
        int Index;
        std::unique_ptr<T> Entry;
    };

    // Puts the waiting inserts in their places. The last one takes its
    // position in the final list; each earlier one the position it was given
    // among the places the later ones left free (take the later ones away
    // and the list is as it was right after that insert); the entries that
    // were in the list fill the places left, in their order.
    void Place() const {
        if (FWaiting.empty()) return;
        if (FWaiting.size() == 1) {
            TWaiting& only = FWaiting.front();
            FItems.insert(FItems.begin() + only.Index, std::move(only.Entry));
            FWaiting.clear();
            return;
        }
        const size_t n = FItems.size() + FWaiting.size();
        // Free places as a Fenwick tree of ones, to find the k-th free one.
        std::vector<int> tree(n + 1, 0);
        for (size_t i = 1; i <= n; ++i) {
            tree[i] += 1;
            const size_t parent = i + (i & (~i + 1));
            if (parent <= n) tree[parent] += tree[i];
        }
        size_t top = 1;
        while (top * 2 <= n) top *= 2;
        std::vector<std::unique_ptr<T>> placed(n);
        for (size_t w = FWaiting.size(); w-- > 0;) {
            // The place with FWaiting[w].Index free places before it.
            size_t at = 0;
            int before = FWaiting[w].Index;
            for (size_t step = top; step > 0; step /= 2) {
                if (at + step <= n && tree[at + step] <= before) {
                    at += step;
                    before -= tree[at];
                }
            }
            placed[at] = std::move(FWaiting[w].Entry);
            for (size_t i = at + 1; i <= n; i += i & (~i + 1)) --tree[i];
        }
        size_t next = 0;
        for (std::unique_ptr<T>& entry : placed)
            if (!entry) entry = std::move(FItems[next++]);
        FItems = std::move(placed);
        FWaiting.clear();
    }

    mutable std::vector<std::unique_ptr<T>> FItems;
    mutable std::vector<TWaiting> FWaiting;  // inserts in the order made
    std::map<std::int32_t, T*> FIndex;  // key -> entry
    mutable std::unordered_map<const T*, int> FPositions;  // entry -> list index
    mutable bool FPositionsValid = true;
};

}  // namespace zelk
