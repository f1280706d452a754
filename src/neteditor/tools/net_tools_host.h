#pragma once
// What the tools ask of the net panel that holds them (INetToolsHost), with
// the cursors the panel shows over its drawing. The tools, their shared
// state and their edits all talk to the panel through it.

#include "neteditor/surface/net_editor_types.h"
#include "neteditor/tools/choice_list.h"
#include "neteditor/tools/panel_menu.h"
#include "shared/canvas.h"
#include "shared/io_const.h"

#include <array>
#include <cstdint>
#include <string>

namespace zelk {

// The cursors the panel shows over its drawing: the common ones and the six
// of the editing tools.
enum TPanelCursor : std::uint8_t {
    crDefault, crCross, crSizeAll, crHandPoint, crUpArrow, crDrag, crNoDrop,
    crStartCursor, crEndCursor, crPlaceCursor, crTransitionCursor, crConnectorCursor,
    crNodeMoveCursor
};

// The resource names of the six tool cursors (crStartCursor ...
// crNodeMoveCursor, in this order), by which the host loads them.
inline constexpr std::array<const char*, 6> ToolCursorNames = {
    "StartCursor", "EndCursor", "PlaceCursor", "TransitionCursor", "ConnectorCursor",
    "NodeMoveCursor"};

// What the tools ask of the panel that holds them. Points are pixel points
// of the paint box unless said otherwise.
class INetToolsHost {
public:
    virtual ~INetToolsHost() = default;

    // --- The panel's window (none: nothing shown, origin (0, 0)) ---
    virtual void SetCursor(TPanelCursor cursor) = 0;
    virtual TPoint ClientOrigin() const = 0;
    virtual void ShowPopupMenu(const TPopupMenu& menu, TPoint screenPos) = 0;
    virtual void ShowKonfiEditor(int zoomIndex, const TChooseEvent& onChoose) = 0;
    virtual void ShowConnverb(const TChoiceList& connectors, const TChooseEvent& onChoose) = 0;
    virtual void FocusGraphPanel() = 0;

    // --- The panel's menus and events ---
    virtual TPopupMenu& PopUpMenu1() = 0;
    virtual TPopupMenu& PopUpMenu2() = 0;
    virtual TPopupMenu& PopUpMenu3() = 0;
    virtual const TRightButtonDownEvent& RightButtonDownEvent() const = 0;
    virtual const TOnHintInformation& HintInformationEvent() const = 0;
    // The drawing changed, or an edit began that will change it.
    virtual void GraphIsChanged() = 0;

    // --- Status texts, hint, model ---
    virtual void SetStatusText(int index, const std::string& text) = 0;
    virtual void SetHint(const std::string& text) = 0;
    virtual void ShowZoom() = 0;
    // The picture event new elements take.
    virtual TGetPictureEvent PictureEvent() const = 0;
    // After an edit: the drawing into the model; then the bound model is
    // told its data changed.
    virtual void WriteDrawingToModel() = 0;
    virtual void ModelDataUpdated() = 0;
};

}  // namespace zelk
