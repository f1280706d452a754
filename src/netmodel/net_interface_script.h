#pragma once
// TNetInterfaceScript: the lines of a net interface script with their index
// and the look-ups over them. The lines are key lines ("KEY = value"),
// section headers ("[MODUL] 0") and section ends ("[END MODUL] 0"); the
// script finds lines, key lines and sections, counts the sections of a
// module and reads the numbers behind their headers.
//
// Sections and key lines are matched as whole lines ("[MODUL] 1" never finds
// "[MODUL] 12", "ID = 1" never finds "ID = 10" or "CONDID = 1"). An index of
// the lines, rebuilt after every change of the lines, keeps the searches from
// rescanning the script.
//
// The net interface list (net_interface_list.h) builds the field blocks, the
// handlers and the editing on it.

#include "shared/domain_enums.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

class TNetInterfaceScript {
public:
    TNetInterfaceScript() = default;
    TNetInterfaceScript(const TNetInterfaceScript&) = delete;
    TNetInterfaceScript& operator=(const TNetInterfaceScript&) = delete;
    virtual ~TNetInterfaceScript() = default;

    // --- The lines -----------------------------------------------------------
    int Count() const { return FLines.Count(); }
    // Index outside 0..Count-1 raises EListError.
    const std::string& Strings(int index) const { return FLines.Strings(index); }
    const std::string& operator[](int index) const { return FLines.Strings(index); }
    void SetStrings(int index, const std::string& s);
    int Add(const std::string& s);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    // Empties the lines; the model overrides it to empty its modules too.
    virtual void Clear();
    // Clear, then a copy of the lines.
    void Assign(const TStringList& lines);
    void AddStrings(const TStringList& lines);
    // Lines joined by CR LF / Clear, then the lines of the text.
    std::string Text() const { return FLines.Text(); }
    void SetText(const std::string& text);
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const { FLines.SaveToFile(fileName); }
    const TStringList& Lines() const { return FLines; }

    // --- Searches (0-based lines, -1 for "not found") ------------------------
    // First line in from..to (inclusive) containing the text. A negative from
    // counts as 0; a to of 0 or -1, or below from, gives -1; lines beyond
    // the end are skipped. The short forms search from 0 / to the last line.
    int LineOfStr(const std::string& text) const;
    int LineOfStr(int from, const std::string& text) const;
    int LineOfStr(int from, int to, const std::string& text) const;
    // As LineOfStr, but the whole line must equal the text.
    int LineOfEqualStr(int from, int to, const std::string& text) const;
    // First key line "key = ..." from *from* up to the last line but one; -1
    // for a negative from or an empty key.
    int GetNextKeyPosition(const std::string& key, int from) const;

    // Whole-line searches through the index (blanks around a line ignored).
    // First line in from..to (to -1: to the end) equal to the text.
    int LineOfSection(const std::string& text, int from = 0, int to = -1) const;
    // First key line of the key in from..to (to -1: to the end).
    int LineOfKey(const std::string& key, int from = 0, int to = -1) const;
    // The section line of a kind and number ("[MODUL] 3"); the empty text for
    // a negative number.
    static std::string SectionText(TStructureType kind, std::int32_t number);
    // Header and end line of module m; false when either is missing.
    bool ModulRange(std::int32_t m, int& first, int& last) const;

    // --- Numbers and counts --------------------------------------------------
    // Modules of the script (lines beginning "[MODUL]").
    int GetNumOfPetriNets() const;
    // From the NETKIND line; knNotSpecified without one.
    TKindOfNet GetNetKind() const;
    // Number behind the k-th (from 0) module header; -1 when k is outside or
    // the number is not a decimal integer.
    std::int32_t ModulAdressNumber(int k) const;
    // Number behind the k-th (from 1) transition / source header of module m.
    std::int32_t TransitionAdressNumber(std::int32_t m, int k) const;
    std::int32_t OperationAdressNumber(std::int32_t m, int k) const;
    // Number behind the k-th (from 1) destination header of operation n in module m.
    std::int32_t DestinationAdressNumber(std::int32_t m, std::int32_t n, int k) const;
    int GetNumofSteps(std::int32_t m) const;
    int GetNumofConditions(std::int32_t m) const;
    int GetNumofTransitions(std::int32_t m) const;
    int GetNumofOperation(std::int32_t m) const;
    int GetNumofPrePlaces(std::int32_t m, std::int32_t t) const;
    int GetNumofPostPlaces(std::int32_t m, std::int32_t t) const;
    int GetNumofDestination(std::int32_t m, std::int32_t n) const;
    bool ExistPrePlace(std::int32_t m, std::int32_t t) const;
    bool ExistPostPlace(std::int32_t m, std::int32_t t) const;

protected:
    // Key of a key line ("NAME = x" gives "NAME"), empty for other lines.
    static std::string KeyOfLine(const std::string& line);
    // True and the value when the line is a key line of the key.
    static bool KeyValue(const std::string& line, const std::string& key, std::string& value);
    static bool IsSectionLine(const std::string& line);
    // Strict decimal integer (optional sign, digits) in the 32-bit range;
    // blanks around it are ignored.
    static bool ParseDecimal(const std::string& text, std::int32_t& value);
    bool IsKeyLineAt(int index, const std::string& key) const;
    void DeleteLines(int first, int last);
    void InsertLines(int pos, const std::vector<std::string>& lines);
    // The key lines of the key in from..to, ascending; the k-th of them (from
    // 1), -1 when there are fewer.
    std::vector<int> KeyLines(const std::string& key, int from, int to) const;
    int NthKeyLine(const std::string& key, int from, int to, int k) const;
    int CountByKey(const std::string& key, int from, int to) const;
    // Header and end line of the source section of operation n in module m;
    // -1 when either is missing.
    int SourceSection(std::int32_t m, std::int32_t n, int& last) const;

private:
    struct TLineIndex {
        // Lines by their trimmed text, key lines by key, section lines by tag
        // ("[MODUL]"); each vector holds ascending line numbers.
        std::unordered_map<std::string, std::vector<int>> ByText;
        std::unordered_map<std::string, std::vector<int>> ByKey;
        std::unordered_map<std::string, std::vector<int>> ByTag;
    };
    const TLineIndex& Index() const;
    void Changed() { FIndexValid = false; }
    static const std::vector<int>* Find(const std::unordered_map<std::string, std::vector<int>>& map,
                                        const std::string& key);
    int FirstByText(const std::string& text, int from, int to) const;
    int CountByTag(const std::string& tag, int from, int to) const;
    int NthByTag(const std::string& tag, int from, int to, int k) const;
    std::int32_t NumberBehindTag(int line, const std::string& tag) const;

    TStringList FLines;
    mutable TLineIndex FIndex;
    mutable bool FIndexValid = false;
};

}  // namespace zelk
