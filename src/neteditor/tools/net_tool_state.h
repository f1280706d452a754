#pragma once
// TNetToolState: what the editing tools and their edits of the drawing
// share. The edit state (the tool chosen, what the mouse does now, the
// elements last hit, the selected edge, the mouse points, the text field
// being moved), the switch between the edit modes with the cursor each one
// shows, the move list of the node being moved or the edge being drawn, and
// the hit tests and editing feedback that work on that state.

#include "neteditor/document/net_document.h"
#include "neteditor/elements/move_nodes.h"
#include "neteditor/surface/edit_state.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/tools/net_feedback.h"
#include "neteditor/tools/net_hit_tests.h"
#include "neteditor/tools/net_tools_host.h"
#include "neteditor/view/net_view.h"

#include <initializer_list>

namespace zelk {

// Whether the mode is one of the modes given.
bool IsOneOf(TEditSelection mode, std::initializer_list<TEditSelection> modes);

class TNetToolState {
public:
    TNetToolState(INetToolsHost& host, TNetDocument& document, TNetView& view)
        : FHost(host),
          FHits(document, view),
          FFeedback(document, view.Panel().PaintBox, EditState, FHits) {}
    TNetToolState(const TNetToolState&) = delete;
    TNetToolState& operator=(const TNetToolState&) = delete;

    TPanelEditState EditState;

    // What of the drawing lies at a point.
    TNetHitTests& Hits() { return FHits; }
    const TNetHitTests& Hits() const { return FHits; }
    // The editing feedback over the drawing, and the elements' text fields.
    TNetFeedback& Feedback() { return FFeedback; }
    const TNetFeedback& Feedback() const { return FFeedback; }

    // --- Edit modes ---
    // Sets the current mode with its cursor. Over an element a drawing tool
    // (place, transition, connector) is refused: the no-drop cursor and the
    // tool as mode; leaving the elements returns to the tool.
    void SetBS_Mode(TEditSelection Mode);
    TEditSelection GetBS_Mode() const { return EditState.Mode; }
    // The cursor shown over the drawing.
    TPanelCursor Cursor() const { return FCursor; }
    void SetCursorTo(TPanelCursor cursor);
    // Takes every feedback shape of the panel away.
    void ClearFeedback();

    // The edges of the node being moved (or the edge being drawn).
    const TMoveNodeList& MoveList() const { return FMoveList; }
    TMoveNodeList& MoveList() { return FMoveList; }
    // Whether an edge is being drawn (one entry in the move list).
    bool DrawingEdge() const { return FMoveList.size() == 1 && FMoveList.front().Drawn; }

protected:
    INetToolsHost& FHost;
    TNetHitTests FHits;
    TNetFeedback FFeedback;
    TPanelCursor FCursor = crDefault;
    TMoveNodeList FMoveList;

private:
    // Cursor and mode of a detect mode, by the tool.
    void DetectByTool(TPanelCursor cursor, TEditSelection mode);
};

}  // namespace zelk
