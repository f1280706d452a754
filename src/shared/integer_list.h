#pragma once
// Lists of 32-bit integers with the set operations the net analysis uses
// (TIntegerList, TPath), owning lists of them (TIntListList, TPathList) and
// the bounds-tolerant list of integer objects (TNewIntegerList).
//
// Operations that take another list accept a null pointer where the list
// may be absent; new lists handed to the caller are unique_ptr (null where
// the result is "none").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TIntegerList {
public:
    TIntegerList() = default;
    // A copy of the values of another list; null gives an empty list.
    explicit TIntegerList(const TIntegerList* list);
    TIntegerList(const TIntegerList&) = default;
    TIntegerList& operator=(const TIntegerList&) = default;
    virtual ~TIntegerList() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Index outside 0..Count-1 raises EListError.
    void Delete(int index);

    int Add(std::int32_t value);
    // Index outside 0..Count raises EListError (Count appends).
    void Insert(int index, std::int32_t value);
    // Index outside 0..Count-1 raises EListError.
    std::int32_t GetValue(int index) const;
    void SetValue(int index, std::int32_t value);
    // The value at the index, -1 when the index is outside the list.
    std::int32_t GetValueFromIndex(int index) const;

    // Clears, then appends the values of the other list (null leaves it empty).
    void Copy(const TIntegerList* list);

    // First index >= start holding the value, -1 if none.
    int GetFirstIndexFromValue(std::int32_t value, int start) const;
    int GetNextIndexFromValue(std::int32_t value, int start) const;
    int where(std::int32_t value) const;
    bool has(std::int32_t value) const;
    int hasEquals(std::int32_t value) const;
    // Index in this list of the first value of the other list (in its order,
    // each negated first when negated is true) found here; -1 if none.
    int hasValue(const TIntegerList* list, bool negated) const;

    // Every value of the other list occurs here (null gives true).
    bool ContainsEqualParts(const TIntegerList* list) const;
    // Same count and every value of the other list occurs here.
    bool IsIdentical(const TIntegerList* list) const;

    // The values of the other list (its order, its duplicates) that occur
    // here; null when there are none.
    std::unique_ptr<TIntegerList> IdenticalPart(const TIntegerList* list) const;
    // As above; rest gets the values of the other list that do not occur
    // here (null when there are none).
    std::unique_ptr<TIntegerList> IdenticalPart(const TIntegerList* list,
                                                std::unique_ptr<TIntegerList>& rest) const;
    // This list's values that do not occur in the other list, null when
    // there are none; a copy of this list (even empty) when the other is null.
    std::unique_ptr<TIntegerList> DifferentialPart(const TIntegerList* list) const;

    // Values in decimal joined by ",".
    std::string GetValuesAsString() const;
    std::string GetOnlyValuesAsString() const { return GetValuesAsString(); }
    // As above, the empty text for a null list.
    static std::string GetOnlyValuesAsString(const TIntegerList* list);

    // Appends the integers of a comma-separated text; fields that are no
    // decimal integer are skipped.
    void ImportList(const std::string& text);

    const std::vector<std::int32_t>& Values() const { return FItems; }

private:
    std::vector<std::int32_t> FItems;
};

// One path of a PRAP net: signed condition numbers along the way, a
// negative entry standing for the negated condition.
class TPath : public TIntegerList {
public:
    TPath() = default;
    explicit TPath(const TPath* path) : TIntegerList(path) {}
    TPath(const TPath&) = default;
    TPath& operator=(const TPath&) = default;
    // Replaces the values by those of the other path (null gives empty).
    void Copy(const TPath* path) { TIntegerList::Copy(path); }
};

// Owning list of integer lists.
class TIntListList {
public:
    TIntListList() = default;
    TIntListList(const TIntListList&) = delete;
    TIntListList& operator=(const TIntListList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Takes ownership; gives the index (-1 for a null list, which is not added).
    int Add(std::unique_ptr<TIntegerList> list);
    // Index outside 0..Count-1 raises EListError.
    TIntegerList* GetIntegerList(int index) const;
    // Appends a copy of each list of the other (the existing lists stay).
    void Copy(const TIntListList* other);
    // Appends a copy of one list (null appends an empty list).
    void CopyIntList(const TIntegerList* list);

private:
    std::vector<std::unique_ptr<TIntegerList>> FItems;
};

// Owning list of paths.
class TPathList {
public:
    TPathList() = default;
    // A copy of the other's paths (null gives an empty list).
    explicit TPathList(const TPathList* other);
    TPathList(const TPathList&) = delete;
    TPathList& operator=(const TPathList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Takes ownership; gives the index (-1 for a null path, which is not added).
    int Add(std::unique_ptr<TPath> path);
    // Index outside 0..Count-1 raises EListError.
    TPath* GetPath(int index) const;
    // Appends copies of the other's paths (the existing paths stay).
    void Copy(const TPathList* other);

private:
    std::vector<std::unique_ptr<TPath>> FItems;
};

// One 32-bit integer held as an object.
class TIntegerObject {
public:
    explicit TIntegerObject(std::int32_t value = 0) : FValue(value) {}
    std::int32_t GetValue() const { return FValue; }
    void SetValue(std::int32_t value) { FValue = value; }
    std::string GetValueAsString() const;

private:
    std::int32_t FValue;
};

// Owning list of TIntegerObject with the operations of TIntegerList, but
// access outside the list is tolerated (read gives 0, writes are ignored).
class TNewIntegerList {
public:
    TNewIntegerList() = default;
    // A copy of the values of another list; null gives an empty list.
    explicit TNewIntegerList(const TNewIntegerList* list);
    TNewIntegerList(const TNewIntegerList&) = delete;
    TNewIntegerList& operator=(const TNewIntegerList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

    int Add(std::int32_t value);
    // Ignored for an index outside 0..Count-1 (so it cannot append).
    void Insert(int index, std::int32_t value);
    // 0 for an index outside 0..Count-1.
    std::int32_t GetValue(int index) const;
    // Ignored for an index outside 0..Count-1.
    void SetValue(int index, std::int32_t value);
    std::int32_t GetValueFromIndex(int index) const;
    // Decimal text of the value at the index ("0" outside the list).
    std::string GetValueAsString(int index) const;

    void Copy(const TNewIntegerList* list);
    int GetFirstIndexFromValue(std::int32_t value, int start) const;
    int GetNextIndexFromValue(std::int32_t value, int start) const;
    int where(std::int32_t value) const;
    bool has(std::int32_t value) const;
    int hasEquals(std::int32_t value) const;
    int hasValue(const TNewIntegerList* list, bool negated) const;
    bool ContainsEqualParts(const TNewIntegerList* list) const;
    bool IsIdentical(const TNewIntegerList* list) const;
    std::unique_ptr<TNewIntegerList> IdenticalPart(const TNewIntegerList* list) const;
    std::unique_ptr<TNewIntegerList> IdenticalPart(const TNewIntegerList* list,
                                                   std::unique_ptr<TNewIntegerList>& rest) const;
    std::unique_ptr<TNewIntegerList> DifferentialPart(const TNewIntegerList* list) const;

    // Each entry as value, "|" and index; entries separated by " ,".
    std::string GetValuesAsString() const;
    // Values joined by ",".
    std::string GetOnlyValuesAsString() const;
    void ImportList(const std::string& text);

private:
    TIntegerList AsIntegerList() const;
    static std::unique_ptr<TNewIntegerList> FromIntegerList(const TIntegerList* list);

    std::vector<std::unique_ptr<TIntegerObject>> FItems;
};

}  // namespace zelk
