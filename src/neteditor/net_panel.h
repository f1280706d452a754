#pragma once
// TNetPanel: the net editor and viewer, a face over its parts: the graph
// panel (the scrollable, zoomable drawing surface with its paint box), the
// document (the drawing, the net graph file, the binding to a net model,
// TNetInterface, not owned), the view (settings, colours, painting), the
// layouts from the model, the editing tools, printing, the live display's
// marking and the drawing written into the model. It holds the status texts,
// the pop-up menus and the node pictures, wires its parts together and
// answers what they ask of it.
//
// The window that shows the panel (qt/net_panel_widget.h) forwards its
// events and shows what the panel asks for through INetPanelView: status
// texts, pop-up menus, the hint, the cursor. Message boxes go through the
// user interaction.
//
// The drawing's model fields answer to the bound net interface, so a drawing
// never outlives its binding: binding another interface, or none, empties
// the drawing, and a host unbinds (SetNetInterface(nullptr)) before it frees
// the interface while the panel lives on.

#include "neteditor/tools/choice_list.h"
#include "neteditor/surface/graph_panel.h"
#include "neteditor/surface/limited_data.h"
#include "neteditor/elements/move_nodes.h"
#include "neteditor/elements/net_drawing.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/document/net_document.h"
#include "neteditor/document/net_model_link.h"
#include "neteditor/surface/node_pictures.h"
#include "neteditor/tools/net_tools.h"
#include "neteditor/tools/panel_menu.h"
#include "neteditor/marking/net_online_marking.h"
#include "neteditor/printing/net_printing.h"
#include "neteditor/view/net_layout.h"
#include "neteditor/view/net_view.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/canvas.h"
#include "shared/enum_set.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zelk {

class TInterField;

// What the window of a net panel shows when the panel asks.
class INetPanelView {
public:
    virtual ~INetPanelView() = default;
    // Status panel index shows the panel's text.
    virtual void StatusTextChanged(int index) = 0;
    // Shows the menu at a point of the screen; the window calls the handler
    // of the item chosen.
    virtual void ShowPopupMenu(const TPopupMenu& menu, TPoint screenPos) = 0;
    // The hint shown while the pointer rests on the drawing; empty: none.
    virtual void HintChanged() = 0;
    virtual void SetCursor(TPanelCursor cursor) = 0;
    // The panel's top-left corner in screen coordinates.
    virtual TPoint ClientOrigin() const = 0;
    // Shows the configuration dialog modally with the zoom item at
    // zoomIndex chosen; its OK reports the zoom list through onChoose.
    virtual void ShowKonfiEditor(int zoomIndex, const TChooseEvent& onChoose) = 0;
    // Shows the connector choice dialog modally with the connectors
    // offered; its OK reports the choice through onChoose.
    virtual void ShowConnverb(const TChoiceList& connectors, const TChooseEvent& onChoose) = 0;
    // Puts a bitmap of width x height pixels, filled with white and then
    // painted by paint on its canvas, onto the clipboard. A window without
    // a clipboard does nothing.
    virtual void CopyBitmapToClipboard(std::int32_t /*width*/, std::int32_t /*height*/,
                                       const std::function<void(TCanvas&)>& /*paint*/) {}
    // Shows the print preview window modally over the preview's logic. A
    // window without one shows nothing.
    virtual void ShowPrintPreView(TPrintPreView& /*preview*/) {}
};

class TNetPanel {
public:
    TNetPanel();
    TNetPanel(const TNetPanel&) = delete;
    TNetPanel& operator=(const TNetPanel&) = delete;
    ~TNetPanel();

    // --- Parts ---
    TGraphPanel& GraphPanel() { return FGraphPanel; }
    const TGraphPanel& GraphPanel() const { return FGraphPanel; }
    TGraphPaintBox& PaintBox() { return FGraphPanel.PaintBox; }
    const TGraphPaintBox& PaintBox() const { return FGraphPanel.PaintBox; }
    // What the panel edits: the drawing, the graph file, the bound model
    // and the internal data.
    TNetDocument& Document() { return FDocument; }
    const TNetDocument& Document() const { return FDocument; }
    TNetDrawing& Drawing() { return FDocument.Drawing(); }
    const TNetDrawing& Drawing() const { return FDocument.Drawing(); }
    TNetGraphFile& GraphFile() { return FDocument.GraphFile(); }
    const TNetGraphFile& GraphFile() const { return FDocument.GraphFile(); }
    // The printout of the drawing, and its live display marking.
    TNetPrinting& Printing() { return *FPrinting; }
    const TNetPrinting& Printing() const { return *FPrinting; }
    TNetOnlineMarking& Marking() { return FMarking; }
    const TNetOnlineMarking& Marking() const { return FMarking; }
    // The drawing written into the bound model, and the net check.
    TNetModelLink& ModelLink() { return *FModelLink; }
    const TNetModelLink& ModelLink() const { return *FModelLink; }
    // The editing tools: the edit modes, the mouse and the keys.
    TNetTools& Tools() { return *FTools; }
    const TNetTools& Tools() const { return *FTools; }
    // The Petri and PRAP layouts from the bound model, and the routing of
    // the edges.
    TNetLayout& Layout() { return *FLayout; }
    const TNetLayout& Layout() const { return *FLayout; }

    // How the drawing shows: the view settings, the colours, the painting.
    TNetView& View() { return FNetView; }
    const TNetView& View() const { return FNetView; }

    // The window (not owned); none without one.
    void SetWindow(INetPanelView* view) { FView = view; }
    INetPanelView* Window() const { return FView; }

    // The background, edge and object menus.
    TPopupMenu PopUpMenu1;
    TPopupMenu PopUpMenu2;
    TPopupMenu PopUpMenu3;
    // "Editor" of the background menu: checked while the element editor
    // window shows.
    TMenuItem* Editorfenster1() { return PopUpMenu1.Find("Editorfenster1"); }

    // --- Properties ---
    TImages* NetImages() const { return FNetImages; }
    // Replaces the reference (not owned; none: no pictures); nothing is
    // copied or repainted.
    void SetNetImages(TImages* images) { FNetImages = images; }

    TNetInterface* GetNetInterface() const { return FDocument.GetNetInterface(); }
    // Binds the panel to the model (not owned): the model's build
    // notifications come to DoOnBuildEvent and its net kind becomes the
    // panel's. Another interface or none empties the drawing first.
    void SetNetInterface(TNetInterface* value);

    TKindOfNet NetKind() const { return FDocument.NetKind(); }
    void SetNetKind(TKindOfNet value) { FDocument.SetNetKind(value); }

    // --- Events ---
    // The drawing changed, or an edit began that will change it.
    TNotifyEvent OnGraphIsChanged;
    // A conversion of the drawing into the model, or a check, begins: the
    // findings it reports replace those of the one before.
    TNotifyEvent OnFindingsRenewed;
    TOnHintInformation OnHintInformation;
    TRightButtonDownEvent OnRightButtonDown;

    // --- Operations of the hosts ---
    // Hosts call it once the panel is set up: without a net interface the
    // box "Datainterface not loaded!" ("Error"); the panel stays a viewer.
    void Loaded();
    // Clears the drawing and the bound model, and repaints.
    void ClearGraphicPanel();
    // Written under the clipboard picture; the first 12 characters are kept.
    void SetLogoTerm(const std::string& text);
    const std::string& LogoTerm() const { return FLogoTerm; }
    // With a model: the bound model takes a copy of it and reads its script
    // for the panel's net kind; without: the bound model is emptied. Either
    // way the drawing is built anew and repainted. Nothing when unbound.
    void LoadInterfaceList(const TNetDataFieldGraph* model);
    // The picture of the first NetImages item of the field type; null when
    // none.
    const TPicture* GetPicture(TFieldTypes typeOf) const;
    // GetPicture as the picture event handed to every element.
    TGetPictureEvent PictureEvent() const;

    // Petri net: the layout keeping the stored positions
    // (Layout().UpdateStaProData); PRAP net: RetrieveData.
    void UpDateData();

    // --- Loading and storing ---
    // Rebuilds the drawing from the held graph file, whole or not at all (a
    // refused file changes nothing), the model rewriting its script; repaints.
    void RetrieveData();
    // Writes the drawing into the held graph file (made when none is held).
    void StoreData();
    // Forgets the held graph file and lays the net out again from the model
    // (a PRAP model re-reads its script first).
    void DeleteGraphfile();
    // Updates only the header keys of the held graph file (made when none
    // is held).
    void StoreGraphicInformation();
    // A bitmap of the whole drawing (origin 0, no grid, framed, with the logo
    // strip) onto the clipboard through the window; nothing without elements
    // or a window. The origin is restored on every way out.
    void Copy2ClipBoard();

    // --- Internal data ("Data", held by the document) ---
    // The bytes as script: the bound model takes it and the drawing is built
    // anew (LoadInterfaceList).
    void LoadInternalData();
    // After "You`re sure deleting internal Data-Model?" was answered OK: the
    // data, the drawing and the bound model are emptied, the Petri layout
    // runs and the panel repaints.
    void ClearInternalData();
    // The script file kept as data: a name loads the file when it exists;
    // the empty name clears the data (ClearInternalData).
    void SetDataName(const std::string& name);

    // --- The model ---
    // The model's build notification: flBuild builds the drawing from the
    // model, flRedraw updates it, flClear empties it and repaints.
    void DoOnBuildEvent(void* sender, TGraphFlags flag);

    // --- Status texts, hint, keys ---
    const TStatusPanel& StatusPanel(int index) const { return FStatusPanels.at(index); }
    void SetStatusText(int index, const std::string& text);
    // The hint of the drawing (empty: none); the window shows it while the
    // pointer rests.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& text);

private:
    void GraphIsChanged();

    void CreatePopupMenus();
    void ShowZoom();
    // Builds the drawing from the bound model (empty without one).
    void BuildFromModel();
    // Focuses the graph panel when its window shows.
    void FocusGraphPanel();

    TGraphPanel FGraphPanel;
    TNetDocument FDocument;
    TNetView FNetView{FGraphPanel, FDocument};
    TImages FOwnImages;
    TImages* FNetImages = &FOwnImages;
    INetPanelView* FView = nullptr;
    // What printing asks of the panel, answered by it.
    class TPrintHost;
    std::unique_ptr<TPrintHost> FPrintHost;
    std::unique_ptr<TNetPrinting> FPrinting;
    TNetOnlineMarking FMarking;
    // What the tools ask of the panel, answered by it.
    class TToolsHost;
    static std::unique_ptr<INetToolsHost> NewToolsHost(TNetPanel& panel);
    std::unique_ptr<INetToolsHost> FToolsHost;
    std::unique_ptr<TNetTools> FTools;
    // What the model link asks of the panel, answered by it.
    class TModelHost;
    static std::unique_ptr<INetModelHost> NewModelHost(TNetPanel& panel);
    std::unique_ptr<INetModelHost> FModelHost;
    std::unique_ptr<TNetModelLink> FModelLink;
    // What the layout asks of the panel, answered by it.
    class TLayoutHost;
    static std::unique_ptr<INetLayoutHost> NewLayoutHost(TNetPanel& panel);
    std::unique_ptr<INetLayoutHost> FLayoutHost;
    std::unique_ptr<TNetLayout> FLayout;

    std::array<TStatusPanel, StatusPanelCount> FStatusPanels;
    std::string FHint;
    std::string FLogoTerm = "ZELK";
};

}  // namespace zelk
