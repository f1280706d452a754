// The tools' edit modes: switching the mode with its cursor, and taking the
// feedback shapes away.

#include "neteditor/tools/net_tool_state.h"

namespace zelk {

// Turns a requested edit mode into the mode and cursor that really apply. SetBS_Mode weighs the
// request against the mode in force and the chosen tool: an edge being drawn shuts out the hover
// modes, and a chosen drawing tool stays the mode while the cursor tells whether it may insert.
// The mouse handlers pick their action by EditState.Mode and refuse an insertion by the remembered
// cursor, so a change to one has to keep the other in step.
bool IsOneOf(TEditSelection mode, std::initializer_list<TEditSelection> modes) {
    for (const TEditSelection m : modes)
        if (m == mode) return true;
    return false;
}

namespace {

bool IsDrawingTool(TEditSelection tool) {
    return IsOneOf(tool, {esPlace, esTransition, esConnector});
}

TPanelCursor ToolCursor(TEditSelection tool) {
    switch (tool) {
        case esPlace: return crPlaceCursor;
        case esTransition: return crTransitionCursor;
        case esEdgeStart: return crStartCursor;
        case esConnector: return crConnectorCursor;
        default: return crDefault;
    }
}

}  // namespace

// --- Modes -------------------------------------------------------------------------

void TNetToolState::SetCursorTo(TPanelCursor cursor) {
    // The cursor is remembered as well as shown, because DoOnMouseUp reads it back: crNoDrop there
    // means that the tool must not insert.
    FCursor = cursor;
    FHost.SetCursor(cursor);
}

void TNetToolState::DetectByTool(TPanelCursor cursor, TEditSelection mode) {
    TPanelEditState& s = EditState;
    if (IsDrawingTool(s.ToolMode)) {
        // Nothing is inserted onto an element.
        SetCursorTo(crNoDrop);
        // With esPlace as the tool and the pointer over a transition, the mode stays esPlace under
        // crNoDrop. The release then still reaches the insert case of DoOnMouseUp and is stopped
        // there by the cursor alone.
        s.Mode = s.ToolMode;
    } else if (s.ToolMode == esEdgeStart) {
        SetCursorTo(crStartCursor);
        s.Mode = esEdgeStart;
    } else {
        SetCursorTo(cursor);
        s.Mode = mode;
    }
}

void TNetToolState::SetBS_Mode(TEditSelection Mode) {
    TPanelEditState& s = EditState;
    // While an edge is drawn, the detect modes, esNothing and esArrow change neither mode nor
    // cursor, so passing over elements cannot end the edge.
    const bool drawingEdge = s.Mode == esEdgeContinue;
    if (Mode >= esChecked) {
        s.Mode = esNothing;
        return;
    }
    switch (Mode) {
        case esPlace:
        case esTransition:
        case esConnector:
            SetCursorTo(ToolCursor(Mode));
            s.Mode = Mode;
            return;
        case esCross:
        case esMask:
            SetCursorTo(crCross);
            s.Mode = Mode;
            return;
        case esMultiSelect:
            SetCursorTo(crSizeAll);
            s.Mode = Mode;
            return;
        case esEdgeStart:
            SetCursorTo(crStartCursor);
            s.Mode = Mode;
            FHost.GraphIsChanged();
            return;
        case esEdgeContinue:
            SetCursorTo(crEndCursor);
            FHost.GraphIsChanged();
            s.Mode = Mode;
            return;
        case esObjectMove:
        case esTextFieldMove:
            FHost.GraphIsChanged();
            SetCursorTo(crSizeAll);
            s.Mode = Mode;
            return;
        case esMoveNode:
            FHost.GraphIsChanged();
            SetCursorTo(crNodeMoveCursor);
            s.Mode = Mode;
            return;
        case esEdgeDetect:
            // A node in mid-drag keeps its size cursor here instead of getting the hand or the
            // tool's cursor from DetectByTool.
            if (s.Dragging && s.Mode == esMoveNode) {
                SetCursorTo(crSizeAll);
                s.Mode = esEdgeDetect;
                return;
            }
            if (!drawingEdge) DetectByTool(crHandPoint, esEdgeDetect);
            return;
        case esTextFieldDetect:
            if (!drawingEdge) DetectByTool(crUpArrow, Mode);
            return;
        case esPlaceDetect:
        case esTransitionDetect:
        case esConnectorDetect:
            if (!drawingEdge) DetectByTool(crDrag, Mode);
            return;
        default: break;
    }
    // esNothing, esClose, esArrow, esMoveEndNode.
    if (drawingEdge) {
        if (Mode == esClose || Mode == esMoveEndNode) {
            SetCursorTo(crDefault);
            s.Mode = Mode;
        }
        return;
    }
    // A request for esArrow after an insertion with esConnector chosen ends in esConnector again,
    // so the tool can be used repeatedly.
    if (IsDrawingTool(s.ToolMode) || s.ToolMode == esEdgeStart) {
        SetCursorTo(ToolCursor(s.ToolMode));
        s.Mode = s.ToolMode;
    } else if (s.ToolMode == esMask && s.Dragging) {
        SetCursorTo(crCross);
        s.Mode = esMask;
    } else {
        SetCursorTo(crDefault);
        s.Mode = Mode;
    }
}

// --- Feedback ----------------------------------------------------------------------

void TNetToolState::ClearFeedback() {
    // The flags have to fall together with the shapes: DoOnMouseUp tests RubberRectangleDrawn and
    // MoveBoxDrawn before it finishes a mask or a text move.
    FFeedback.RemoveShapes();
    EditState.SelectionBoxDrawn = false;
    EditState.RubberRectangleDrawn = false;
    EditState.MoveBoxDrawn = false;
}

}  // namespace zelk
