#pragma once
// What mouse editing keeps between events, as plain data: the hit record of
// the hit tests and the edit state. The tools (tools/net_tools.h) hold and
// change it; the panel's feedback shapes and hit tests read it.

#include "neteditor/surface/net_editor_types.h"
#include "shared/canvas.h"

#include <cstdint>
#include <string>

namespace zelk {

// The hit record of the panel: the kind of element found (esPlaceDetect,
// esTransitionDetect, esConnectorDetect, esTextFieldDetect, esEdgeDetect;
// esNothing: none), its index in its list (a text field: the object number
// of the element that owns it; -1: none), and the element's painting size.
struct TIsNetObject {
    TEditSelection Kind = esNothing;
    int Index = -1;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const TIsNetObject&) const = default;
};
inline constexpr TIsNetObject NoObject{};

// What mouse editing keeps between events.
struct TPanelEditState {
    // The tool chosen in the element editor window, and what the mouse does now.
    TEditSelection ToolMode = esNothing;
    TEditSelection Mode = esArrow;
    int SelectionCount = 0;
    // List indexes of the place, transition and connector last hit by the
    // resting pointer, the right button or a double click; -1: none.
    int LastPlace = -1;
    int LastTransition = -1;
    int LastConnector = -1;
    // The selected edge, and the edge and way point under the last right
    // click; -1: none.
    int SelectedEdge = -1;
    int ChosenEdge = -1;
    int ChosenWayPoint = -1;
    // The last mouse point in pixels of the drawing ((-1, -1): none), the
    // mouse-down point in world units and on the screen, and the offset
    // between the mouse and the centre of the object grabbed.
    TPoint LastPoint{-1, -1};
    TPoint MouseDown{-1, -1};
    TPoint MouseDownScreen{-1, -1};
    TPoint GrabOffset{0, 0};
    // Object number of the text field being moved; -1: none.
    std::int32_t TextFieldNumber = -1;
    bool LeftPressed = false;
    bool Dragging = false;
    bool SelectionBoxDrawn = false;
    bool RubberRectangleDrawn = false;
    bool MoveBoxDrawn = false;
    bool ShiftAtMouseDown = false;
    bool CompleteCheck = false;
    bool CheckError = false;
    // Escape is held down in one of the panel's controls.
    bool EscapeHeld = false;
    // PaintGrid as it was before the 25 % zoom switched the grid off.
    bool SavedPaintGrid = true;
    // The operation number typed over an operation.
    std::string DigitBuffer;
    // What the pointer rests on: 1 a place, OperationEntryTag an operation
    // (the operation number may be typed), 0 anything else.
    std::int32_t PointerTag = 0;
};

// PaintBlackBox's answers.
inline constexpr int BoxFree = 1;
inline constexpr int BoxOccupied = 2;

// PointerTag while the pointer rests on an operation.
inline constexpr std::int32_t OperationEntryTag = 1234;

}  // namespace zelk
