#pragma once
// TNetLayout: the drawing laid out from the bound net model. The Petri
// layout places the steps and transitions in layers from the start step
// (anew, or keeping the positions stored in the graph file); the PRAP layout
// draws one transition per operation and one place per use of a condition
// along its paths. Both route their edges clear of the edges already drawn
// (CheckCollision, SingleNodeChange, DoubleNodeChange), and the edges are
// routed anew when the positions or sizes change (RebuildEdges).
//
// The layout builds into the document's drawing by the view's settings and
// colours, reports its steps as status lines of the document, and retypes
// the launch operation through the model link; what else it needs of the
// panel that holds it (the edit state forgotten, the drawing stored, the
// picture event of new elements) it asks through
// INetLayoutHost.

#include "neteditor/document/net_document.h"
#include "neteditor/document/net_model_link.h"
#include "neteditor/elements/edge_index.h"
#include "neteditor/elements/net_drawing.h"
#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_nodes.h"
#include "neteditor/view/net_view.h"
#include "netmodel/net_data_field_graph.h"
#include "shared/canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TInterField;

// What the layout asks of the panel that holds it.
class INetLayoutHost {
public:
    virtual ~INetLayoutHost() = default;
    // A new drawing replaced the one edited: no selection, no element last
    // hit, no chosen edge or way point, an empty move list and no feedback
    // shapes.
    virtual void ForgetEditState() = 0;
    // A PRAP layout found a fault in the model's paths (true), or begins
    // (false).
    virtual void SetCheckError(bool value) = 0;
    // Writes the drawing into the held graph file.
    virtual void StoreData() = 0;
    // The picture event new elements take.
    virtual TGetPictureEvent PictureEvent() const = 0;
};

class TNetLayout {
public:
    TNetLayout(INetLayoutHost& host, TNetView& view, TNetDocument& document,
               TNetModelLink& modelLink);
    TNetLayout(const TNetLayout&) = delete;
    TNetLayout& operator=(const TNetLayout&) = delete;
    ~TNetLayout();

    // --- Petri-net layout from the model (module 0) ---
    // The whole drawing anew: places from the steps (the start step first),
    // transitions with their pre and post places, layers from the start
    // step, unreached elements in the columns after the widest row, scaled
    // by raster x AutoDistance, edges numbered from 1 and routed; each step
    // reports a status line. A model without transitions gives only places.
    void GetStaProData();
    // The same, keeping the positions and text offsets stored in the held
    // graph file and the way points of stored lines between the same two
    // elements; elements without a stored position go to the extra columns,
    // right of the stored drawing.
    void UpdateStaProData();
    // Appends the way points of an automatic route from From to To (world
    // units) by the edge constraints, clear of the other edges.
    void PathFinder(TNetObject& From, TNetObject& To, TNetEdge& Edge);

    // --- PRAP layout from the model (module 0) ---
    // The whole drawing anew: one transition per operation (the initial one
    // first when it heads its class), one place per use of a condition along
    // the stability and transition paths, layers below the chains that lead
    // to them, leftovers in extra columns, empty rows closed, edges with
    // their Yes/No meanings; the model's script and the graph file are
    // stored. A drawing that cannot be completed leaves the one shown.
    void GetPrapData();
    // One path list of the model for the operation number (module 0):
    // TI_operations its stability paths, TI_destinations the transition
    // paths to destination Index (Index becomes its operation number),
    // TI_equivalence, TI_all_conditions, TI_first_condition; nothing for
    // other kinds or unbound.
    TNetDataFieldGraph::TRawData GetInterfacePathLists(std::int32_t Number, TKindType Kind,
                                                       std::int32_t& Index) const;

    // --- Edges ---
    // The edges between places and transitions routed anew, numbered from
    // 1 past the numbers of the connectors' edges, which stay and follow
    // their nodes; each keeps its Yes/No meaning.
    void RebuildEdges();
    // World points: the segment A-B lies along an edge's segment or B lies
    // on an edge; false without edges.
    bool CheckCollision(const TPoint& A, const TPoint& B) const;
    // To moved off the edges seen from From: by raster steps towards the
    // side From lies away from, x and y in turn, at most 26 moves.
    TPoint SingleNodeChange(const TPoint& From, const TPoint& To) const;
    // Start moved by raster steps (x and y in turn, at most 26 moves) until
    // neither segment from P1 nor from P2 collides and it equals neither.
    TPoint DoubleNodeChange(const TPoint& P1, const TPoint& P2, const TPoint& Start) const;

private:
    // While a layout routes its edges, the collision test asks an index of
    // the drawing's edges (each edge the layout adds joins it) instead of
    // every edge; the scope that made the index ends it.
    class TRoutingScope {
    public:
        explicit TRoutingScope(TNetLayout& layout);
        ~TRoutingScope();
        TRoutingScope(const TRoutingScope&) = delete;
        TRoutingScope& operator=(const TRoutingScope&) = delete;

    private:
        TNetLayout& FLayout;
        bool FOwn;
    };
    TNetDrawing& Drawing() { return FDocument.Drawing(); }
    const TNetDrawing& Drawing() const { return FDocument.Drawing(); }
    TGraphPaintBox& PaintBox() { return FView.Panel().PaintBox; }
    // The edge joins the drawing's edges (and the index while routing).
    TNetEdge* AddEdge(std::unique_ptr<TNetEdge> edge);
    void LayoutStatus(const std::string& text);
    TNetPlace* AddLayoutPlace(TNetDrawing& drawing, const TInterField& field);
    TNetTransition* AddLayoutTransition(TNetDrawing& drawing, const TInterField& field);
    std::unique_ptr<TNetEdge> NewEdge(std::int32_t number);
    // A new edge from one node to the other, its number booked in both;
    // stored gives its way points, else it is routed.
    TNetEdge* AddRoutedEdge(TNetObject& from, TNetObject& to, std::int32_t number,
                            const TNetEdge* stored);
    bool LayoutElements(bool withStartMessage);
    void ScaleToGrid(TNetObject& element, std::int32_t column, std::int32_t row);
    // Edges along the transitions' pre and post objects, numbered from 1.
    void LinkLayoutEdges(const std::vector<const TNetEdge*>& stored);
    // The origin to the top left, the scroll room adapted, repainted.
    void ShowLaidOut();
    void FinishLayout(const char* lastStep);
    // --- PRAP ---
    struct TPrapLayout;
    TNetPlace* PrapCopy(TPrapLayout& layout, const TNetPlace& source);
    // The place standing for entry i of the path from S towards D.
    TNetPlace* ChoosePlace(TPrapLayout& layout, TNetTransition& S, TNetTransition& D,
                           const TPath& path, int i, TNetPlace* prev);
    void BuildChains(TPrapLayout& layout, TNetTransition& S, TNetTransition& D,
                     const TPathList& paths);
    void SetMeaningsAlong(TPrapLayout& layout, TNetTransition& S, TNetTransition& D,
                          const TPath& path);
    void LayOutPrap(TNetDataFieldGraph& model);
    void CloseEmptyRows();
    void FinishPrapLayout(TNetDataFieldGraph& model);

    INetLayoutHost& FHost;
    TNetView& FView;
    TNetDocument& FDocument;
    TNetModelLink& FModelLink;
    std::unique_ptr<TEdgeIndex> FEdgeIndex;
};

}  // namespace zelk
