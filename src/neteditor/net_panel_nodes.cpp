// The net panel's way-point nodes: the junction arrows where edges meet, and
// pushing a routed point off the other edges.

#include "neteditor/net_panel.h"

namespace zelk {

namespace {

// Moves a point off the edges give up after so many raster steps.
constexpr int MaxNodeChanges = 26;

}  // namespace

// --- Junctions -----------------------------------------------------------------------

void TNetPanel::DoOnDetectFitNodes(std::int32_t X, std::int32_t Y, std::int32_t EdgeNumber,
                                   bool& Accept) const {
    Accept = false;
    const TEdgeList& edges = Drawing().Edges;
    const TNetEdge* asking = edges.FindObject(EdgeNumber);
    if (!asking) return;
    const int j = asking->WayPoints.WayPointExists(X, Y);
    if (j <= 0) return;
    const TWayPoint* askingBefore = asking->WayPoints.GetItem(j - 1);
    for (int e = 0; e < edges.Count(); ++e) {
        const TNetEdge* other = edges.GetItem(e);
        if (other == asking || other->GetObjNr() == EdgeNumber) continue;
        const int i = other->WayPoints.WayPointExists(X, Y);
        if (i <= 0) continue;
        const TWayPoint* before = other->WayPoints.GetItem(i - 1);
        if (before->X() != askingBefore->X() || before->Y() != askingBefore->Y()) {
            Accept = true;
            return;
        }
    }
}

TOnDetectFitNodes TNetPanel::FitNodesEvent() const {
    return [this](std::int32_t X, std::int32_t Y, std::int32_t number, bool& accept) {
        DoOnDetectFitNodes(X, Y, number, accept);
    };
}

// --- Collisions ----------------------------------------------------------------------

TNetPanel::TRoutingScope::TRoutingScope(TNetPanel& panel) : FPanel(panel), FOwn(!panel.FEdgeIndex) {
    if (!FOwn) return;
    panel.FEdgeIndex = std::make_unique<TEdgeIndex>(HandleHalfSize(panel.PaintBox().Zoom));
    const TEdgeList& edges = panel.Drawing().Edges;
    for (int i = 0; i < edges.Count(); ++i) panel.FEdgeIndex->Add(*edges.GetItem(i));
}

TNetPanel::TRoutingScope::~TRoutingScope() {
    if (FOwn) FPanel.FEdgeIndex.reset();
}

TNetEdge* TNetPanel::AddEdge(std::unique_ptr<TNetEdge> edge) {
    TNetEdge* added = Drawing().Edges.Add(std::move(edge));
    if (FEdgeIndex) FEdgeIndex->Add(*added);
    return added;
}

bool TNetPanel::CheckCollision(const TPoint& A, const TPoint& B) const {
    if (FEdgeIndex) return FEdgeIndex->Collides(A, B);
    const TEdgeList& edges = Drawing().Edges;
    // Every edge is asked.
    bool collides = false;
    for (int i = 0; i < edges.Count(); ++i) {
        const TNetEdge& edge = *edges.GetItem(i);
        if (edge.Collisions(A, B) || edge.PointOnKante(B.X, B.Y)) collides = true;
    }
    return collides;
}

TPoint TNetPanel::SingleNodeChange(const TPoint& From, const TPoint& To) const {
    const std::int32_t raster = View().GetRasterAsInteger();
    const std::int32_t stepX = From.X < To.X ? raster : -raster;
    const std::int32_t stepY = From.Y < To.Y ? raster : -raster;
    TPoint p = To;
    bool alongX = true;
    for (int moves = 0; moves < MaxNodeChanges && CheckCollision(From, p); ++moves) {
        (alongX ? p.X : p.Y) += alongX ? stepX : stepY;
        alongX = !alongX;
    }
    return p;
}

TPoint TNetPanel::DoubleNodeChange(const TPoint& P1, const TPoint& P2, const TPoint& Start) const {
    const std::int32_t raster = View().GetRasterAsInteger();
    TPoint p = Start;
    bool alongX = true;
    const auto blocked = [&] {
        return p == P1 || p == P2 || CheckCollision(P1, p) || CheckCollision(P2, p);
    };
    for (int moves = 0; moves < MaxNodeChanges && blocked(); ++moves) {
        (alongX ? p.X : p.Y) += raster;
        alongX = !alongX;
    }
    return p;
}

}  // namespace zelk
