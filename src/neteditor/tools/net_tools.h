#pragma once
// TNetTools: the editing tools of the net panel. On the state they share
// with their edits (TNetToolState: the edit state, the edit modes with their
// cursors, the move list, the hit tests and the feedback) they take the
// panel's mouse and keys, set the zoom steps and drive the element editor
// window.
//
// The tools edit the panel's document and show it through its view (the
// view's settings, colours, marks and repaints); what else they need of the
// panel that holds them (its window, menus, events and status texts) they
// ask through INetToolsHost. What lies at a point (TNetHitTests), the
// editing feedback (TNetFeedback) and the edits of the drawing (TNetEdits)
// are parts of their own.

#include "neteditor/document/net_document.h"
#include "neteditor/surface/edit_state.h"
#include "neteditor/surface/graph_panel.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/tools/choice_list.h"
#include "neteditor/tools/net_edits.h"
#include "neteditor/tools/net_tool_state.h"
#include "neteditor/tools/net_tools_host.h"
#include "neteditor/view/net_view.h"
#include "shared/canvas.h"
#include "shared/io_const.h"

#include <cstdint>
#include <string>

namespace zelk {

class TInterField;

// The element editor window, the tool window in which the user chooses what
// a click on the drawing does. Its tool buttons report through the tools'
// DoOnEditorBtnChange.
class IElementEditor {
public:
    virtual ~IElementEditor() = default;
    virtual bool Visible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Places the window's top-left corner at a point of the screen.
    virtual void MoveTo(TPoint screenPos) = 0;
    // Reports the tool button that is down (none: tag 0) through
    // DoOnEditorBtnChange.
    virtual void ReportTool() = 0;
};

class TNetTools : public TNetToolState {
public:
    TNetTools(INetToolsHost& host, TNetDocument& document, TNetView& view)
        : TNetToolState(host, document, view),
          FDocument(document),
          FView(view),
          FGraphPanel(view.Panel()),
          FEdits(*this, host, document, view) {}
    TNetTools(const TNetTools&) = delete;
    TNetTools& operator=(const TNetTools&) = delete;

    // The edits of the drawing that the mouse, the keys and the menus make.
    TNetEdits& Edits() { return FEdits; }
    const TNetEdits& Edits() const { return FEdits; }

    // The model field of the element last hit (connector, else transition,
    // else place); none for a PRAP connector, another net kind or unbound.
    TInterField* GetInterFieldAtPosition() const;

    // --- Selection ---
    // Unselects every element; no selected edge.
    void ClearSelection();
    void ShowSelectionCount();

    // --- Mouse (pixel points of the paint box) ---
    void DoOnMouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void DoOnMouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y);
    void DoOnMouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    // A double click on a place, transition or connector: OnRightButtonDown
    // with forced access, and the object menu when it accepts.
    void DoOnDblClick();
    // The background menu at a point of the screen: when OnRightButtonDown
    // accepts.
    void HandlePopupMenu(TPoint Point);
    // The pointer left the drawing: the digit buffer is emptied and, unless
    // something is dragged, the mode returns to the tool.
    void DoOnMouseLeave();

    // --- Keys and hints ---
    // A key pressed in one of the panel's own controls (never in another
    // window's); true when the panel took it. While the pointer rests on an
    // operation every key goes into the digit buffer: Enter hands its
    // operation number to ShowSelectedOpVar, more than two keys before it
    // are refused ("Only two digits accepted!"). With the graph panel
    // focused every key is the panel's: the arrow keys scroll, Delete
    // removes the selected edges, places and transitions; a focused scroll
    // bar handles its own keys.
    bool DoOnApplicationMessage(std::uint16_t key, TShiftState shift);
    // A key let go in one of the panel's controls (or the keyboard lost to
    // another window: VK_ESCAPE); Escape held at a click ends the edge being
    // drawn without linking it.
    void DoOnKeyUp(std::uint16_t key);
    // The hint becomes the text.
    void ShowVariablesHint(const std::string& Text);
    // Asks OnHintInformation for the text of the element's model field
    // (transitions: gntTransition, places: gntCondition) and shows it
    // under its heading; nothing without a handler or a field.
    void DoOnHintInformation(TInterField* Field, TPoint Point, TGraphicNodeType Kind);
    // The description of the operation variable whose number was typed:
    // Keys holds the key codes as decimal numbers separated by "." ("49.50":
    // number 12). Asks OnHintInformation and shows the answer in a box
    // captioned "Operation Variable Nr.: " + number.
    void ShowSelectedOpVar(const std::string& Keys);

    // --- Element editor window ---
    // The window (not owned); none without one.
    void SetElementEditor(IElementEditor* editor) { FElementEditor = editor; }
    IElementEditor* ElementEditorWindow() const { return FElementEditor; }
    // Hides the window when it shows, else shows it.
    void ElementEditor();
    // A tool button changed: its tag (a TEditSelection value, 0 for none)
    // becomes the tool; esClose hides the window.
    void DoOnEditorBtnChange(std::int32_t Tag);
    // The window shows at the last mouse-down point and reports its tool.
    void DoOnEditorShow();

    // --- Zoom ---
    void Resize25();
    void Resize50();
    void Resize75();
    void Resize100();
    void Resize150();
    void Resize200();
    // Shows the configuration dialog with the current zoom chosen.
    void KonfiEdit();
    // The configuration dialog's choice: only the zoom list (ZoomBoxTag)
    // counts; a zoom that differs by more than 0.05 is taken.
    void LoadKonfiData(const TChoiceList& Sender);

private:
    // The pixel point on the screen.
    TPoint ScreenPoint(std::int32_t X, std::int32_t Y) const;
    TPoint PanelOrigin() const;
    void LeftButtonDown(const TIsNetObject& hit, std::int32_t X, std::int32_t Y);
    void RightButtonDown(const TIsNetObject& hit, std::int32_t X, std::int32_t Y);
    // Announces the element under the resting pointer; false when none.
    bool AnnounceHit(const TIsNetObject& hit);
    // The digit buffer takes a key; Enter hands it on.
    void TypeOperationDigit(std::uint16_t key);
    // Sets a zoom step; Grid25 saves and hides the grid (once), else it is
    // restored.
    void SetZoomStep(double zoom, bool grid25);
    TNetDrawing& Drawing() { return FDocument.Drawing(); }
    TGraphPaintBox& PaintBox() { return FGraphPanel.PaintBox; }

    TNetDocument& FDocument;
    TNetView& FView;
    TGraphPanel& FGraphPanel;
    TNetEdits FEdits;
    IElementEditor* FElementEditor = nullptr;
};

}  // namespace zelk
