#pragma once
// TNetEdits: the edits the tools make to the drawing. Inserting places,
// transitions and connectors (a PRAP element with a new field of the bound
// model), moving elements with their edge ends, deleting elements and
// edges, drawing edges by the link rules, the way-point and connector
// commands of the edge and object menus, and dragging way points. It works
// on the state the tools share with it (edit state, modes, move list, hit
// tests and feedback), shows through the view and asks the panel through
// the tools' host.

#include "neteditor/document/net_document.h"
#include "neteditor/elements/move_nodes.h"
#include "neteditor/elements/net_drawing.h"
#include "neteditor/surface/edit_state.h"
#include "neteditor/surface/graph_panel.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/tools/choice_list.h"
#include "neteditor/view/net_view.h"
#include "shared/canvas.h"
#include "shared/io_const.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zelk {

class INetToolsHost;
class TInterField;
class TNetToolState;

// Object numbers of Petri-net places and transitions lie in 1..32000.
inline constexpr std::int32_t HighestPetriNumber = 32000;

class TNetEdits {
public:
    TNetEdits(TNetToolState& tools, INetToolsHost& host, TNetDocument& document, TNetView& view)
        : FTools(tools),
          FHost(host),
          FDocument(document),
          FView(view),
          FGraphPanel(view.Panel()) {}
    TNetEdits(const TNetEdits&) = delete;
    TNetEdits& operator=(const TNetEdits&) = delete;

    // --- Editing ---
    // Inserts a place, transition or connector at the pixel point (esPlace,
    // esTransition, esConnector), or moves the selected elements or text
    // field there (esObjectMove, esMultiSelect, esTextFieldMove). A PRAP
    // place or transition gets a new field of the bound model, inserted as
    // condition or operation; an element whose field the model refuses is
    // not inserted.
    void PaintNetObject(std::int32_t X, std::int32_t Y, TEditSelection Mode);
    // Deletes the place, connector or transition last hit, and its field
    // from the model. An element with edges is refused with EAccessViolation
    // "Object can not be deleted, because of existing edges!" (a connector
    // also when its partner has edges); nothing is changed then.
    void KillObject();
    // Deletes the chosen edge with its links.
    void KillLine();
    // Swaps Yes and No of the selected edge; nothing without one.
    void ChangeKindOfEdge();
    // Delete every selected edge, place or transition; a refusal stops
    // there (the ones before are deleted): it is shown, not passed on.
    void RemoveSelectedEdges();
    void RemoveSelectedPlaces();
    void RemoveSelectedTRansitions();
    // Snaps the pixel point to the nearest corner of its raster cell of
    // Size pixels; of corners equally near the last of (left, top), (right,
    // top), (left, bottom), (right, bottom) wins.
    void Recorrect(std::int32_t& X, std::int32_t& Y, std::int32_t Size) const;
    // A random object number in 1..32000 that no place, transition or
    // connector carries; -1 when every one is taken.
    std::int32_t NewPetriObjectNumber();

    // --- Edges and link rules ---
    // The link rules for an edge from one element to another (hit records
    // of places, transitions and connectors): 0 allowed; 1 refused, after a
    // box saying why.
    int CheckEdge(const TIsNetObject& From, const TIsNetObject& To);
    // Links the two elements by the edge being drawn: it takes the largest
    // edge number + 1 as number and name, From gets it as post line (To as
    // post object) and is its start, To gets it as pre line (From as pre
    // object) and is its end. Nothing without an edge being drawn.
    void LinkObjects(const TIsNetObject& From, const TIsNetObject& To);
    // Inserts the mouse-down point (snapped) as a way point into every edge
    // passing it (only the first when Shift was held at the mouse-down); the
    // last becomes the chosen edge, selected. None: "Edge not detected, try
    // again".
    void InsertNode();
    // Deletes the chosen way point from every edge meeting there.
    void KillNode();
    // The chosen edge keeps only its first and last way points.
    void KillAllNodes();
    // Unlinks the last-hit connector from its partner; refused without a
    // partner or while either has edges.
    void KillConnection();
    // Offers every connector without a partner but the last-hit one in the
    // connector choice dialog; refused when there is none.
    void ConnectConnector();
    // The dialog's choice: the chosen and the last-hit connector become
    // partners.
    void DoOnConnectConnector(const TChoiceList& Sender);
    // Indexes of the edges that have a way point at the world point.
    std::vector<int> NodeCheck(std::int32_t X, std::int32_t Y) const;
    // A left click while an edge is drawn or started.
    void EdgeClick(const TIsNetObject& hit, std::int32_t X, std::int32_t Y, bool shift);
    // The rubber line of the edge being drawn to (X, Y), snapped; false
    // (and the half-drawn edge discarded) when the move list is inconsistent.
    bool EdgeRubberLine(std::int32_t& X, std::int32_t& Y);
    // Takes the edge being drawn away with its segments.
    void AbandonEdge();

    // --- Way-point nodes ---
    // Fills the move list with every edge that has an inner way point at the
    // pixel point, draws the rubber lines to their neighbours and starts the
    // node move (esMoveNode); gives the node's pixel position. No way point
    // there: the move list stays empty, (0, 0), the mode unchanged.
    TPoint NodeMovePrepare(std::int32_t X, std::int32_t Y);
    // The node move while dragging: the rubber lines follow the pointer.
    void DragNode(std::int32_t X, std::int32_t Y);
    // The node move ends: every edge of the move list takes the last point.
    void DropNode();

private:
    // The move list's rubber lines to the pixel point, drawn or taken away.
    void NodeRubberLines(const TNodePoints& points, TPoint to);
    void StartEdge(const TIsNetObject& hit);
    // Ends the edge-drawing mode: back to the arrow (or the tool).
    void LeaveEdgeDrawing();
    // Joins the new edge at the click to the edge hit there; false when no
    // junction could be made.
    bool JoinEdge(TNetEdge& edge, const TIsNetObject& hit, std::int32_t X, std::int32_t Y);
    // The place, transition or connector at the pixel point (hit record).
    TIsNetObject ElementAt(std::int32_t X, std::int32_t Y);
    // A new node of the panel's net kind and size at the pixel point.
    template <class Node>
    std::unique_ptr<Node> NewNodeAt(const TNetColorsRect& colors, std::int32_t X, std::int32_t Y);
    // A random free number and the name for a Petri-net node; false (and a
    // box "Refused!") when no number is left.
    bool NumberPetriNode(TNetObject& node, const std::string& name);
    void InsertPlace(std::int32_t X, std::int32_t Y);
    void InsertTransition(std::int32_t X, std::int32_t Y);
    void InsertConnector(std::int32_t X, std::int32_t Y);
    void MoveSelection(std::int32_t X, std::int32_t Y, TEditSelection Mode);
    // Moves the ends of the element's edges to its position; an edge whose
    // start moves in the same group moves whole by dx, dy world units.
    void MoveEdgeEnds(TNetObject& element, const std::vector<TNetObject*>* group,
                      std::int32_t dx, std::int32_t dy);
    // Unselects, erases, takes out and frees the element of the list.
    void RemoveElement(TGraphicItemList& list, int index);
    // Deletes the model field of a PRAP element as that node type.
    void DeleteField(TInterField& field, TGraphicNodeType nodeType);
    void ElementsDeleted();
    template <class Remove>
    void RemoveSelected(TGraphicItemList& list, Remove remove);
    TNetDrawing& Drawing() { return FDocument.Drawing(); }
    const TNetDrawing& Drawing() const { return FDocument.Drawing(); }
    TGraphPaintBox& PaintBox() { return FGraphPanel.PaintBox; }
    const TGraphPaintBox& PaintBox() const { return FGraphPanel.PaintBox; }

    TNetToolState& FTools;
    INetToolsHost& FHost;
    TNetDocument& FDocument;
    TNetView& FView;
    TGraphPanel& FGraphPanel;
    std::minstd_rand FRandom{std::random_device{}()};
};

}  // namespace zelk
