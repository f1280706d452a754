#pragma once
// TNetInterfaceList: the net interface script of one net (Petri net or PRAP
// net) with its field blocks, its handlers and its editing. On the lines and
// look-ups of the script (net_interface_script.h) it reads and writes
// interface fields, reads and writes the raw value lines (executed variables,
// paths, equivalence relations), keeps the "[NetCheck]" trailer and edits
// single fields in place under its editing state, asking the change handler
// first. A field is read only from its own block.
//
// The net model (TNetDataFieldGraph) derives from it and overrides Clear.

#include "netmodel/net_interface_script.h"
#include "shared/domain_enums.h"
#include "shared/controller/inter_field.h"
#include "shared/integer_list.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

class TNetInterfaceList : public TNetInterfaceScript {
public:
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
    // First line of the block holding *from* (its ID line), or the next ID
    // line when *from* is outside a block; -1 when none.
    int BlockStart(int from) const;
    // One past the last line of the block whose ID line is at start.
    int BlockEnd(int start) const;
    // First line after a module header that is no line of the header's own block.
    int AfterModulHeader(int modulLine, int modulEnd) const;
    bool AskChange(TNetInterfaceState state, TInterField* field);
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
};

}  // namespace zelk
