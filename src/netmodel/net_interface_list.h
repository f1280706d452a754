#pragma once
// TNetInterfaceList: the net interface script of one net (Petri net or PRAP
// net) held as lines: key lines ("KEY = value"), section headers ("[MODUL] 0")
// and section ends ("[END MODUL] 0"). It finds sections, reads and writes
// interface fields, counts and numbers sections, reads and writes the raw
// value lines (executed variables, paths, equivalence relations), keeps the
// "[NetCheck]" trailer and edits single fields in place under its editing
// state, asking the change handler first.
//
// Sections and key lines are matched as whole lines ("[MODUL] 1" never finds
// "[MODUL] 12", "ID = 1" never finds "ID = 10" or "CONDID = 1"); a field is
// read only from its own block. An index of the lines, rebuilt after every
// change of the lines, keeps the searches from rescanning the script.
//
// The net model (TNetDataFieldGraph) derives from it and overrides Clear.

#include "shared/domain_enums.h"
#include "shared/inter_field.h"
#include "shared/integer_list.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

// Line indexes of the sections around the field last evaluated; -1 when absent.
struct TSectionPositions {
    std::int32_t ModulLine = -1;
    std::int32_t TransitionLine = -1;
    std::int32_t TransitionEndLine = -1;
    std::int32_t PrePlacesEndLine = -1;
    std::int32_t PrePlacesLine = -1;
    std::int32_t PostPlacesEndLine = -1;
    std::int32_t PostPlacesLine = -1;
    std::int32_t ModulEndLine = -1;
    std::int32_t StepLine = -1;
    std::int32_t StepEndLine = -1;
    std::int32_t ConditionsLine = -1;
    std::int32_t ConditionsEndLine = -1;
    std::int32_t SourceLine = -1;
    std::int32_t SourceEndLine = -1;
};

class TNetInterfaceList {
public:
    TNetInterfaceList() = default;
    TNetInterfaceList(const TNetInterfaceList&) = delete;
    TNetInterfaceList& operator=(const TNetInterfaceList&) = delete;
    virtual ~TNetInterfaceList() = default;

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

    // --- Reading fields and values -------------------------------------------
    // Reads the field block that holds line *from* (or, when *from* is outside
    // any block, the next block) into the field; gives the last line read, or
    // -1 (reported) when the block has no valid ID, NAME or TYPE line.
    int SetField(TInterField& field, int from);
    // A new field read from the block of the first line containing the text;
    // null when there is none.
    std::unique_ptr<TInterField> FindField(const std::string& text);
    // A new field read from the block whose ID line is "ID = <number>".
    std::unique_ptr<TInterField> FindField(std::int32_t number);
    // A new field read from the first block of that TYPE (beyond line 1),
    // asking the list's change handler.
    std::unique_ptr<TInterField> FindField(TFieldTypes fieldType);
    // A new field for the k-th entry (from 1) of a section of module m (see
    // the net model); null when the module or the node type is not known.
    std::unique_ptr<TInterField> ReadInterfaceField(std::int32_t m, std::int32_t t,
                                                    TGraphicNodeType nodeType, int k);
    // Value of the first key line of the key in from..to (at most 255
    // characters); from then follows that line. None: empty, from + 1.
    std::string GetValues(int& from, int& to, const std::string& key) const;
    // Non-empty values of one kind of raw line (gntOccupancy, gntStabilityPath,
    // gntTransitionPath of destination d, gntEqual of the module); null when
    // the module is missing or the kind is another one.
    std::unique_ptr<TStringList> ReadRawData(std::int32_t m, std::int32_t n, std::int32_t d,
                                             TGraphicNodeType kind) const;
    // Replaces the raw lines of that kind by one line per list (executed
    // variables: the first list only); d names the destination of
    // gntTransitionPath. False for a null list, a missing section or another kind.
    bool WriteRawData(std::int32_t m, std::int32_t n, TGraphicNodeType kind,
                      const TIntListList* list, std::int32_t d = -1);
    // Re-read a field at its place; -1 (reported) when not found.
    int GetValues(TInterField& field);
    int GetValues(TInterField& field, int from);

    // --- Writing blocks ------------------------------------------------------
    // Inserts the full block at pos (clamped to the lines); pos ends on its
    // last line.
    bool InsertFieldAtPos(int& pos, const TInterField& field);
    // Appends the block for the script's net kind: full for Petri nets, ID,
    // NAME and TYPE for PRAP nets, nothing without a net kind.
    bool AddField(const TInterField& field);
    // The lines of a block: the full form, or only ID, NAME and TYPE.
    static std::vector<std::string> FieldLines(const TInterField& field, bool full);

    // --- State, handlers, net check ------------------------------------------
    TNetInterfaceState State() const { return FState; }
    // Calls the state handler with the new state, then stores it.
    void SetState(TNetInterfaceState state);
    static std::string StateAsString(TNetInterfaceState state);
    // Asks the change handler; without one the change is accepted.
    void DoOnDataChange(TNetInterfaceState state, TInterField* field, bool& accept);
    void DoOnStatusInformation(TGraphFlags kind, const std::string& text);
    // "[NetCheck]" followed by a line containing "True".
    bool GetNetChecked() const;
    void SetNetChecked(bool value);

    // --- Field editing under the editing state -------------------------------
    std::unique_ptr<TInterField> BuildField(std::int32_t id, const std::string& name,
                                            TFieldTypes fieldType, std::int32_t condID,
                                            bool condState, TNodeSource source);
    bool Edit(TInterField& field);
    bool Edit(TInterField& field, bool autoEdit);
    bool InsertField(TGraphicNodeType nodeType, std::int32_t m, TInterField& field);
    bool InsertField(const std::string& sectionText, std::int32_t m, TInterField& field);
    bool ComposeField(TInterField& field, std::int32_t m, TGraphicNodeType nodeType);
    bool ComposeField(TInterField& field, std::int32_t m, const std::string& sectionText);
    bool DeleteField(TInterField& field, TGraphicNodeType nodeType);
    bool SetValue(TInterField& field);
    bool DeleteValue(TInterField& field, TGraphicNodeType nodeType);
    // Rewrites the block whose ID line is at pos; false at the first expected
    // key line that is missing.
    bool UpdateFields(int& pos, const TInterField& field);
    // Finds the sections of the field's position and reports each missing one.
    bool EvaluatePositions(TInterField& field);
    // The same without messages; the node type decides which sections must exist.
    bool EvaluatePositions(TInterField& field, TGraphicNodeType nodeType);
    const TSectionPositions& SectionPositions() const { return FPositions; }

    // --- Handlers (set by the owner, e.g. TNetInterface) ----------------------
    TNetStateChange OnStateChange;
    std::function<void(void* Sender)> OnUpDateData;
    TNetInterfaceChange OnDataChange;
    TStatusInformation OnStatusInformation;
    TGetString OnGetKindOfNet;

protected:
    // Key of a key line ("NAME = x" gives "NAME"), empty for other lines.
    static std::string KeyOfLine(const std::string& line);
    // True and the value when the line is a key line of the key.
    static bool KeyValue(const std::string& line, const std::string& key, std::string& value);
    static bool IsSectionLine(const std::string& line);
    bool IsKeyLineAt(int index, const std::string& key) const;
    // First line of the block holding *from* (its ID line), or the next ID
    // line when *from* is outside a block; -1 when none.
    int BlockStart(int from) const;
    // One past the last line of the block whose ID line is at start.
    int BlockEnd(int start) const;
    // First line after a module header that is no line of the header's own block.
    int AfterModulHeader(int modulLine, int modulEnd) const;
    bool AskChange(TNetInterfaceState state, TInterField* field);
    void DeleteLines(int first, int last);
    void InsertLines(int pos, const std::vector<std::string>& lines);
    bool EvaluatePositionsImpl(TInterField& field, TGraphicNodeType nodeType, bool report);
    bool SetValueMissingSection(TInterField& field, TGraphicNodeType nodeType);
    bool UpdateAt(int pos, TInterField& field, const std::string& message);
    static std::string TimeStamp();

    TNetInterfaceState FState = piInactive;
    // Scratch list of the model built on this script.
    TStringList FWorkList;
    TSectionPositions FPositions;

private:
    // Inserts a field in the insert state once compose has placed it.
    bool InsertComposed(TInterField& field, const std::function<bool()>& compose);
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
    int CountByKey(const std::string& key, int from, int to) const;
    int CountByTag(const std::string& tag, int from, int to) const;
    int NthByTag(const std::string& tag, int from, int to, int k) const;
    std::int32_t NumberBehindTag(int line, const std::string& tag) const;
    int SourceSection(std::int32_t m, std::int32_t n, int& last) const;

    TStringList FLines;
    mutable TLineIndex FIndex;
    mutable bool FIndexValid = false;
};

}  // namespace zelk
