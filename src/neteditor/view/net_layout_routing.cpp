// The layout's edges: the automatic route of an edge clear of the edges
// drawn, the collision test (by an index of the edges while a layout
// routes), pushing a routed point off the edges, and routing the edges anew.

#include "neteditor/view/net_layout.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelk {

namespace {

// Moves a point off the edges give up after so many raster steps.
constexpr int MaxNodeChanges = 26;

// dynamic_cast of a null pointer yields null, so these three tests answer false for null.
// RebuildEdges relies on that when it asks about an edge end before checking the pointer.
bool OfPlace(const TNetObject* node) { return dynamic_cast<const TNetPlace*>(node) != nullptr; }
bool OfTransition(const TNetObject* node) {
    return dynamic_cast<const TNetTransition*>(node) != nullptr;
}
bool OfConnector(const TNetObject* node) {
    return dynamic_cast<const TNetConnector*>(node) != nullptr;
}

}  // namespace

// --- Collisions ----------------------------------------------------------------------

TNetLayout::TRoutingScope::TRoutingScope(TNetLayout& layout)
    : FLayout(layout), FOwn(!layout.FEdgeIndex) {
    // Scopes may nest. An inner one finds the index already there, leaves it as it is and does not
    // drop it on leaving, so the index lives exactly as long as the scope that built it.
    if (!FOwn) return;
    // The handle size is taken at the zoom of this moment and is not read again while the index
    // lives. Edges already in the drawing are entered here; later ones have to come through
    // AddEdge to be seen by the collision test.
    layout.FEdgeIndex = std::make_unique<TEdgeIndex>(HandleHalfSize(layout.PaintBox().Zoom));
    const TEdgeList& edges = layout.Drawing().Edges;
    for (int i = 0; i < edges.Count(); ++i) layout.FEdgeIndex->Add(*edges.GetItem(i));
}

TNetLayout::TRoutingScope::~TRoutingScope() {
    if (FOwn) FLayout.FEdgeIndex.reset();
}

// The list takes ownership, and the returned pointer only refers to the edge. The index is told as
// well, so that the next route already avoids this edge.
TNetEdge* TNetLayout::AddEdge(std::unique_ptr<TNetEdge> edge) {
    TNetEdge* added = Drawing().Edges.Add(std::move(edge));
    if (FEdgeIndex) FEdgeIndex->Add(*added);
    return added;
}

// The order of the arguments matters in the plain search: the whole stretch from A to B is tested,
// but only B is also tested for lying on an edge. Callers therefore pass the point they may still
// move as B.
bool TNetLayout::CheckCollision(const TPoint& A, const TPoint& B) const {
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

// Moves To away from From in a staircase, x first, then y in turn, until the stretch between them
// is free. With raster 8, From (0, 0) and To (40, 40) it tries (48, 40), (48, 48), (56, 48) and so
// on. After 26 moves, 13 on each axis, the point is returned even if it still collides. On equal
// coordinates the step is negative.
TPoint TNetLayout::SingleNodeChange(const TPoint& From, const TPoint& To) const {
    const std::int32_t raster = FView.GetRasterAsInteger();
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

// Finds a bend between two fixed points, so both legs must be free and the bend must not coincide
// with either end. Unlike SingleNodeChange it moves only towards larger x and y. At the move limit
// the last point is returned, free or not.
TPoint TNetLayout::DoubleNodeChange(const TPoint& P1, const TPoint& P2, const TPoint& Start) const {
    const std::int32_t raster = FView.GetRasterAsInteger();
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

// --- Routing -------------------------------------------------------------------------------

void TNetLayout::PathFinder(TNetObject& From, TNetObject& To, TNetEdge& Edge) {
    LayoutStatus("[Hint] Create Edge (" + Edge.GetObjName() + ") leaving (" + From.GetObjName() +
                 ") upwards to (" + To.GetObjName() + ")");
    const TPoint S{From.Position().X(), From.Position().Y()};
    const TPoint T{To.Position().X(), To.Position().Y()};
    // a is the side of a node in world units and h half of it: raster 8 and object size 3 give 24
    // and 12. Node positions are treated as the upper left corner, hence the + h for a centre.
    const std::int32_t a = FView.GetRasterAsInteger() * FView.ObjectSize();
    const std::int32_t h = a / 2;
    TPoint previous = S;
    const auto append = [&](TPoint p) {
        Edge.WayPoints.Add(WayPointText(p.X, p.Y));
        previous = p;
    };
    // The candidate, moved off the edges it would meet.
    const auto appendFree = [&](TPoint candidate) {
        // The leg is measured from the point appended last, which may itself have been moved, so
        // the order of the calls decides the route.
        if (CheckCollision(previous, candidate)) candidate = SingleNodeChange(previous, candidate);
        append(candidate);
    };
    const TEdgeConstraints constraints = FView.EdgeConstraints();
    const TPoint endCentre{T.X + h, T.Y + h};
    // With the target lower than the start, a straight line will do, with at most one bend when
    // the line between the centres is blocked. The end points are stored as node positions, not
    // centres.
    if (S.Y < T.Y) {
        append(S);
        if (!constraints.Contains(ec_direct)) {
            const TPoint startCentre{S.X + h, S.Y + h};
            if (CheckCollision(startCentre, endCentre))
                append(DoubleNodeChange(startCentre, endCentre, {S.X + h, S.Y + 3 * h}));
        }
        append(T);
        return;
    }
    // The target is level or higher, so the edge leaves below the start, passes sideways, climbs
    // and enters from above. With a = 24, S (100, 200), T (200, 50) and nothing in the way the
    // points are (100, 200), (112, 236), (162, 236), (162, 26), (212, 26), (200, 50). Constraints
    // leave out some of the inner points.
    append(S);
    if (constraints.Contains(ec_direct)) {
        append(T);
        return;
    }
    // append has set this to the corner S; the first leg has to be tested from the centre of the
    // node.
    previous = {S.X + h, S.Y + h};
    if (!constraints.Contains(ec_easy)) appendFree({S.X + h, S.Y + 3 * h});
    std::int32_t x;
    if (S.X < T.X) {
        x = (T.X - S.X) / 2 + S.X + h;
    } else {
        x = (S.X - T.X) / 2 + T.X + h;
        // For nodes in one column the middle is their common centre line, and the climbing leg
        // would run through both. Another h puts it on their right border: at X 100 and h 12 this
        // is 124 instead of 112.
        if (S.X == T.X) x += h;
    }
    appendFree({x, S.Y + 3 * h});
    if (!constraints.Contains(ec_downIn)) appendFree({x, T.Y - a});
    if (constraints.Empty()) {
        TPoint candidate{T.X + h, T.Y - a};
        // This point has two legs to keep clear, from the previous bend and into the target, so it
        // needs DoubleNodeChange and not appendFree.
        if (CheckCollision(previous, candidate) || CheckCollision(endCentre, candidate))
            candidate = DoubleNodeChange(previous, endCentre, candidate);
        append(candidate);
    }
    append(T);
}

// --- Rescaling -----------------------------------------------------------------------------

void TNetLayout::RebuildEdges() {
    TNetDrawing& d = Drawing();
    // Edges of connectors stay (their ends follow their nodes); the others
    // are routed anew, keeping their Y/N meaning.
    struct TMeaning {
        std::int32_t From, To;
        bool Inhibit;
    };
    std::vector<TMeaning> meanings;
    std::vector<std::int32_t> kept;
    // Runs backwards because Delete(i) shifts the edges behind it, which have been handled by
    // then.
    for (int i = d.Edges.Count() - 1; i >= 0; --i) {
        TNetEdge* edge = d.Edges.GetItem(i);
        TNetObject* from = edge->GetPreObject();
        TNetObject* to = edge->GetPostObject();
        if (OfConnector(from) || OfConnector(to)) {
            kept.push_back(edge->GetObjNr());
            const int last = edge->WayPoints.Count() - 1;
            if (from && last >= 0) edge->WayPoints.ReplaceWorld(from->Position().X(), from->Position().Y(), 0);
            // With a single way point the first is also the last; it then keeps the position of
            // the start node.
            if (to && last > 0) edge->WayPoints.ReplaceWorld(to->Position().X(), to->Position().Y(), last);
            continue;
        }
        // The meaning is copied before Delete, after which the edge must not be used. Only the
        // edge numbers are taken out of the nodes; PreObjects and PostObjects stay, as the loops
        // below read from them which edges to create.
        meanings.push_back({edge->PreLink, edge->PostLink, edge->IsInhibit});
        const std::int32_t number = edge->GetObjNr();
        if (from) RemoveValue(from->PostLines, number);
        if (to) RemoveValue(to->PreLines, number);
        d.Edges.Delete(i);
    }
    // Opened after the deletions, so that an index built here starts with the kept edges and
    // routes do not dodge edges that are gone.
    const TRoutingScope routing(*this);
    std::int32_t number = 0;
    const auto nextNumber = [&] {
        // Counts from 1 and passes over the numbers of kept edges: with 2 and 3 kept it gives 1,
        // 4, 5.
        do ++number;
        while (std::find(kept.begin(), kept.end(), number) != kept.end());
        return number;
    };
    const auto link = [&](TNetObject& from, TNetObject& to) {
        TNetEdge* edge = AddRoutedEdge(from, to, nextNumber(), nullptr);
        // Old and new edge are matched by the numbers of their end nodes, since the edge number
        // may have changed. A pair without an earlier edge keeps the setting it was created with.
        for (const TMeaning& m : meanings)
            if (m.From == from.GetObjNr() && m.To == to.GetObjNr()) edge->SetEdgeProp(m.Inhibit);
    };
    for (int i = 0; i < d.Transitions.Count(); ++i) {
        TNetTransition& t = *d.Transitions.GetItem(i);
        for (int j = 0; j < t.PreObjects.Count(); ++j)
            if (TNetObject* pre = t.PreObjects.GetItem(j); OfPlace(pre)) link(*pre, t);
        for (int j = 0; j < t.PostObjects.Count(); ++j)
            if (TNetObject* post = t.PostObjects.GetItem(j); OfPlace(post)) link(t, *post);
    }
    // A link may be recorded at the place alone, so the places are gone through too. SearchEdge
    // prevents a second edge where the transition's lists have already produced one.
    for (int i = 0; i < d.Places.Count(); ++i) {
        TNetPlace& p = *d.Places.GetItem(i);
        for (int j = 0; j < p.PreObjects.Count(); ++j)
            if (TNetObject* pre = p.PreObjects.GetItem(j);
                OfTransition(pre) && !d.Edges.SearchEdge(pre, &p))
                link(*pre, p);
        for (int j = 0; j < p.PostObjects.Count(); ++j)
            if (TNetObject* post = p.PostObjects.GetItem(j);
                OfTransition(post) && !d.Edges.SearchEdge(&p, post))
                link(p, *post);
    }
}

}  // namespace zelk
