#pragma once
// TNetModelLink: the drawing of a PRAP net written into the bound model and
// checked. It converts the drawn operations' stability paths and
// destinations, the conditions and the classes into the model, carries an
// edited field or a launch operation into drawing and model, shows an
// operation's condition paths, and checks the net (conditions with a Yes
// and a No edge, one condition after every operation, a launch operation,
// stability paths, strongly connected operations, the model's cycle
// analysis). It works on the document and reads and marks the edit state
// (the operation last hit, check mode, the selection count); what else it
// needs of the panel it asks through INetModelHost.

#include "neteditor/document/net_document.h"
#include "neteditor/elements/net_nodes.h"
#include "neteditor/surface/edit_state.h"
#include "shared/domain_enums.h"
#include "shared/io_const.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

class TInterField;

// What the model link asks of the panel that holds it.
class INetModelHost {
public:
    virtual ~INetModelHost() = default;
    // A conversion of the drawing into the model, or a check, begins: the
    // findings it reports replace those of the one before.
    virtual void FindingsRenewed() = 0;
    virtual void Repaint() = 0;
    // The selection count of the edit state shows in the status bar.
    virtual void ShowSelectionCount() = 0;
};

// The tag of the element editor window's check button.
inline constexpr std::int32_t CheckButtonTag = 20;

class TNetModelLink {
public:
    TNetModelLink(INetModelHost& host, TNetDocument& document, TPanelEditState& state)
        : FHost(host), FDocument(document), FState(state) {}
    TNetModelLink(const TNetModelLink&) = delete;
    TNetModelLink& operator=(const TNetModelLink&) = delete;

    // --- Drawing to model (PRAP) ---
    // The drawn operations' stability paths and destinations, the
    // conditions and the classes written into the bound model (module 0
    // made when missing). Every path is searched before the model changes:
    // a wrong one stops with the model as it was. False for other net kinds.
    bool GraphicNet2IntModel();
    // After an edit: the drawing into the model (PRAP), the model's script
    // written anew.
    void WriteDrawingToModel();
    // The path's place numbers become condition identifiers, signs kept; in
    // check mode a condition on both branches is warned of. Always true.
    bool CorrectPathID(TPath* Path);
    // The field's name (lines split at backslash, n, blank) given to the
    // elements drawing it; an operation also takes its integer list as
    // executed variables (Modified, when given and still false, tells
    // whether they differed). The model's editing state ends inactive.
    void DataAccess(TInterField* Field, bool* Modified = nullptr);
    // One box per condition path after the last-hit operation, captioned
    // with the number of the operation it leads to; refusals for another
    // net kind, no operation, or an operation without successor.
    void GetOperationInfo();
    // The name split into text lines at every backslash, n, blank.
    static std::vector<std::string> SplitFieldName(const std::string& name);
    // The places standing for condition Old stand for New's field instead.
    void ChangeAncestor(std::int32_t Old, std::int32_t New);
    // Makes the field's operation the launch operation: the script's
    // initial-operation block replaced, the drawn transitions retyped, the
    // model's module header marked. Raises ERangeError while the model has
    // no script; a field the drawing and model do not hold is reported. The
    // model's editing state ends inactive. Null: only the old block goes.
    void SetObjectAdjective(TInterField* Field);
    // The model writes its script for the panel's net kind.
    bool StoreInterface();
    void DoOnDupNotifyEvent(TNetPlace* Sender);
    // The transition's drawn type and its field's. A field of the model
    // keeps its type: the transition draws a copy of it kept by the drawing,
    // so that the model's operations stay operations in its script.
    void RetypeOperation(TNetTransition& transition, TFieldTypes type);

    // --- Net check (PRAP) ---
    // Converts the drawing into the model and checks it: conditions with a
    // Yes and a No edge, one condition after every operation, a launch
    // operation, stability paths, strongly connected operations and the
    // model's cycle analysis. Every finding is a status line; faulty
    // elements are selected, status panel 5 shows their count. True when the
    // net passed.
    bool GetGraphIsCorrect();
    bool CheckGraph();
    // The check button (tag CheckButtonTag) switches check mode on and
    // checks; any other tag switches it off.
    void DoOnCheckChange(std::int32_t Tag);

private:
    // The path search from an operation's successor (a place, or the place
    // after a connector's partner); false when none ran.
    bool RunPathSearch(TNetObject& start, TPathList& paths, TIntegerList& targets, bool& unclear);
    TNetDrawing& Drawing() { return FDocument.Drawing(); }

    INetModelHost& FHost;
    TNetDocument& FDocument;
    TPanelEditState& FState;
};

}  // namespace zelk
