#pragma once
// TStringList: the string list every library uses. Only the behaviours the
// design relies on: lines joined by CR LF, comma text with quoting,
// case-insensitive IndexOf, name=value access, sorting and the duplicates
// policy of a sorted list.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

enum TDuplicates : unsigned char { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines);

    int Count() const { return static_cast<int>(FLines.size()); }
    bool Empty() const { return FLines.empty(); }
    // Index outside 0..Count-1 raises EListError.
    const std::string& Strings(int index) const;
    void SetStrings(int index, const std::string& s);
    const std::string& operator[](int index) const { return Strings(index); }

    // Appends (or, when sorted, inserts at its sorted place); gives the index,
    // -1 for a duplicate ignored by a sorted list.
    int Add(const std::string& s);
    void AddStrings(const TStringList& other);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear() { FLines.clear(); }
    void Exchange(int a, int b);

    // First index of the text (case-insensitive unless CaseSensitive), -1 if none.
    int IndexOf(const std::string& s) const;

    // name=value access: the name is the part before the first "=".
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    int IndexOfName(const std::string& name) const;
    std::string Values(const std::string& name) const;
    // Sets the value of the first line named so; an empty value deletes the line.
    void SetValues(const std::string& name, const std::string& value);

    // Every line followed by CR LF.
    std::string Text() const;
    // Splits at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const std::string& text);

    // Items joined by ","; items holding a blank, a control character, a quote
    // or a comma are double-quoted with inner quotes doubled.
    std::string CommaText() const;
    // Parses a comma text: blanks and commas separate unquoted items.
    void SetCommaText(const std::string& text);

    void Sort();
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool c) { FCaseSensitive = c; }
    // Binary search of a sorted list: true when found; index = place found or
    // where the text would be inserted.
    bool Find(const std::string& s, int& index) const;

    // Raw bytes, lines as Text gives them. Raise Exception when the file
    // cannot be read or written. A file is written whole (whole_file.h): a
    // failed write leaves the file that had the name as it was.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    bool operator==(const TStringList& other) const { return FLines == other.FLines; }
    const std::vector<std::string>& Lines() const { return FLines; }
    std::vector<std::string>::const_iterator begin() const { return FLines.begin(); }
    std::vector<std::string>::const_iterator end() const { return FLines.end(); }

private:
    int CompareStrings(const std::string& a, const std::string& b) const;
    void AddOwned(std::string&& s);
    void CheckIndex(int index) const;

    std::vector<std::string> FLines;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

// What SetText of text followed by Text gives, without a string per line:
// every line of text ended by CR LF.
std::string LinesText(std::string_view text);
// What SetCommaText of commaText followed by Text gives: every item of the
// comma text ended by CR LF.
std::string CommaLinesText(std::string_view commaText);

// Frees the list a pointer holds when the guard goes out of scope: a list
// kept for one piece of work is gone on every path out of it.
class TStringListRelease {
public:
    explicit TStringListRelease(std::unique_ptr<TStringList>& list) : FList(list) {}
    ~TStringListRelease() { FList.reset(); }
    TStringListRelease(const TStringListRelease&) = delete;
    TStringListRelease& operator=(const TStringListRelease&) = delete;

private:
    std::unique_ptr<TStringList>& FList;
};

}  // namespace zelk
